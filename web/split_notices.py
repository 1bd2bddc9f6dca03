#!/usr/bin/python3
"""Splits the package's copyright file into the two notices the page's folder carries.

A first visit keeps every file the page links, so the notices it links must stay small: those of
what index.html and wwcore.wasm hold (and the rest of the package's), with a line naming the
second file, which holds the notices of the fonts the reader of photos learnt its letters from.
That one is fetched only with the reader, whose weights in wwreader.wasm are made from them.

A stanza belongs to the reader when its Comment says the reader's module holds it and nothing of
the page's core does; each file carries the stand-alone licence paragraphs its stanzas name, so
that each reads whole without the other.

usage: split_notices.py COPYRIGHT PAGE_NOTICES READER_NOTICES
"""
import pathlib
import re
import sys
import textwrap

READER_MARKS = ("page's reader module", "wwreader.wasm")
CORE_MARKS = ("wwcore.wasm", "index.html")
HEADER_FIELDS = ("Format", "Upstream-Name", "Upstream-Contact", "Source")


def paragraphs(text):
    """The file's paragraphs, each as its lines, in order."""
    return [block.splitlines() for block in re.split(r"\n[ \t]*\n", text.strip("\n")) if block]


def field(lines, name):
    """A field's value with its continuation lines, or None."""
    for index, line in enumerate(lines):
        if line.startswith(name + ":"):
            value = [line[len(name) + 1:].strip()]
            for more in lines[index + 1:]:
                if not more[:1].isspace():
                    break
                value.append(more.strip())
            return value
    return None


def licence_names(expression):
    """The licences an expression names: "A or B and C" names three; "X with Y exception" one."""
    names = re.split(r",?\s+(?:or|and)\s+", expression.strip())
    return [name.strip() for name in names if name.strip()]


def is_reader_stanza(lines):
    comment = " ".join(field(lines, "Comment") or [])
    return (any(mark in comment for mark in READER_MARKS) and
            not any(mark in comment for mark in CORE_MARKS))


def wrapped(sentence):
    return [" " + line for line in textwrap.wrap(sentence, 78, break_on_hyphens=False)]


def with_comment_line(header, lines):
    """The header with `lines` ending its Comment, which is added where it has none."""
    starts = [i for i, line in enumerate(header) if line.startswith("Comment:")]
    if not starts:
        return header + ["Comment:"] + lines
    end = starts[0] + 1
    while end < len(header) and header[end][:1].isspace():
        end += 1
    return header[:end] + [" ."] + lines + header[end:]


def split(text, reader_name):
    """The page's notices and the reader's, as texts."""
    header, *rest = paragraphs(text)
    stanzas = [p for p in rest if field(p, "Files") is not None]
    licences = [p for p in rest if field(p, "Files") is None]
    reader = [p for p in stanzas if is_reader_stanza(p)]
    page = [p for p in stanzas if not is_reader_stanza(p)]

    def named_by(side):
        return {name for p in side for name in licence_names(field(p, "License")[0])}

    page_names, reader_names = named_by(page), named_by(reader)
    page_licences = [p for p in licences
                     if field(p, "License")[0] in page_names or
                     field(p, "License")[0] not in reader_names]
    reader_licences = [p for p in licences if field(p, "License")[0] in reader_names]

    pointer = wrapped(f"The notices of the fonts the reader of photos learnt its letters from "
                      f"(the reader's weights, in wwreader.wasm, are made from them) are in "
                      f"{reader_name}, which comes with the reader.")
    page_header = with_comment_line(header, pointer)
    reader_header = [line for line in header if line.split(":")[0] in HEADER_FIELDS]
    reader_header += ["Comment:"] + wrapped(
        "The fonts the reader of photos learnt its letters from: each stanza names a font where "
        "the build machine's Debian packages install it. The reader's weights, in wwreader.wasm, "
        "are made from their letters; no font file is shipped. The notices of the rest of the "
        "page are in copyright.txt.")

    def joined(side):
        return "\n\n".join("\n".join(p) for p in side) + "\n"

    return (joined([page_header] + page + page_licences),
            joined([reader_header] + reader + reader_licences))


def main(arguments):
    if len(arguments) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    source, page_out, reader_out = (pathlib.Path(a) for a in arguments)
    page_text, reader_text = split(source.read_text(encoding="utf-8"), reader_out.name)
    page_out.write_text(page_text, encoding="utf-8")
    reader_out.write_text(reader_text, encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv[1:])
