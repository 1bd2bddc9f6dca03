#!/usr/bin/python3
"""Writes a zip whose bytes depend only on the files it holds: one folder, the files in the
order given, each with the same time (SOURCE_DATE_EPOCH) and the same permissions, whoever
builds it, where and under which umask or time zone."""

import argparse
import os
import time
import zipfile


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", required=True)
    parser.add_argument("--folder", required=True, help="the one folder the zip unpacks to")
    parser.add_argument("--epoch", type=int, required=True, help="the time every file claims")
    parser.add_argument("files", nargs="+", help="NAME=PATH: PATH stored as FOLDER/NAME")
    options = parser.parse_args()

    # A zip keeps a time without a zone; the build's own zone must not change it. Zip's times
    # start in 1980.
    stamp = time.gmtime(max(options.epoch, 315532800))[:6]
    temporary = options.output + ".part"
    with zipfile.ZipFile(temporary, "w") as archive:
        for entry in options.files:
            name, path = entry.split("=", 1)
            info = zipfile.ZipInfo(f"{options.folder}/{name}", date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0  # as Windows' own zip writes it: no Unix owner or mode
            info.external_attr = 0x20  # the archive attribute alone
            with open(path, "rb") as file:
                archive.writestr(info, file.read(), compresslevel=9)
    os.replace(temporary, options.output)


if __name__ == "__main__":
    main()
