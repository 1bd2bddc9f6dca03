"""Writes the seed inputs of the reader's two fuzz targets, once; they are kept in the tree.

    /usr/bin/python3 tests/fuzz/make_image_seeds.py tests/fuzz/corpus [--screen SCREEN.png]

corpus/fuzz_read_image_file: tiny PNG files of every colour type, bit depth and interlacing the
decoder converts, and JPEG files (grey, colour, progressive, with an Exif orientation).
corpus/fuzz_read_picture: inputs in that target's own form (shape byte, width and height as
16-bit little-endian, flags, then pixels): a few small pictures, one row, one column, a dragged
frame, and, with --screen, the letters of a synthetic screenshot (for instance the first of
`ww_screen_samples OUT --level screenshot --count 1`), cropped so that the seed stays small.
Needs python3-pil (Debian).
"""
import argparse
import io
import pathlib
import struct

from PIL import Image


def png(image, **options):
    out = io.BytesIO()
    image.save(out, format="PNG", optimize=True, **options)
    return out.getvalue()


def jpeg(image, **options):
    out = io.BytesIO()
    image.save(out, format="JPEG", **options)
    return out.getvalue()


def gradient(mode, width, height):
    image = Image.new(mode, (width, height))
    bands = len(image.getbands())
    for y in range(height):
        for x in range(width):
            values = tuple((x * 37 + y * 71 + band * 101) % 256 for band in range(bands))
            image.putpixel((x, y), values if bands > 1 else values[0])
    return image


def exif_orientation(value):
    # Exif, big-endian TIFF, one IFD entry: the orientation as a SHORT.
    return (b"Exif\0\0MM\0\x2a\0\0\0\x08\0\x01" + struct.pack(">HHIH", 0x0112, 3, 1, value)
            + b"\0\0" + b"\0\0\0\0")


def image_file_seeds():
    grey = gradient("L", 8, 8)
    palette = gradient("RGB", 4, 4).convert("P", palette=Image.ADAPTIVE, colors=4)
    palette.info["transparency"] = 0
    sixteen = Image.new("I;16", (3, 3))
    for i in range(9):
        sixteen.putpixel((i % 3, i // 3), i * 7000)
    return {
        "grey.png": png(grey),
        "grey_1bit.png": png(gradient("L", 9, 3).convert("1")),
        "grey_16bit.png": png(sixteen),
        "grey_alpha.png": png(gradient("LA", 3, 5)),
        "rgb.png": png(gradient("RGB", 6, 2)),
        "rgba_interlaced.png": png(gradient("RGBA", 5, 3), interlace=1),
        "palette_transparent.png": png(palette, transparency=0),
        "grey.jpg": jpeg(gradient("L", 16, 8), quality=90),
        "colour_progressive.jpg": jpeg(gradient("RGB", 16, 16), quality=80, progressive=True),
        "turned.jpg": jpeg(gradient("L", 16, 8), quality=75, exif=exif_orientation(6)),
    }


def picture_input(shape, width, height, pixels, frame=None, limit=0):
    flags = (1 if frame else 0) | (limit << 4)
    head = bytes([shape]) + struct.pack("<HHB", width, height, flags)
    corners = struct.pack("<8f", *frame) if frame else b""
    return head + corners + bytes(pixels)


def picture_seeds(screen):
    seeds = {
        "small.bin": picture_input(0, 16, 12, (x * 5 % 256 for x in range(16 * 12))),
        "one_row.bin": picture_input(4, 300, 0, (x % 256 for x in range(300))),
        "one_column.bin": picture_input(5, 0, 300, (255 - x % 256 for x in range(300))),
        "dragged_frame.bin": picture_input(0, 40, 20, (x * 3 % 256 for x in range(800)),
                                           frame=(2, 3, 37, 2, 38, 18, 1, 17), limit=2),
    }
    if screen:
        image = Image.open(screen).convert("L")
        # The letters of a screenshot lie in the middle rows: keep a band around them.
        bbox = image.point(lambda v: 255 if v > 128 else 0).getbbox()
        if bbox:
            left, top, right, bottom = bbox
            image = image.crop((max(left - 12, 0), max(top - 12, 0), right + 12, bottom + 12))
        width, height = image.size
        seeds["screenshot.bin"] = picture_input(0, width, height, image.tobytes())
    return seeds


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("corpus", type=pathlib.Path)
    parser.add_argument("--screen", type=pathlib.Path)
    args = parser.parse_args()
    for target, seeds in (("fuzz_read_image_file", image_file_seeds()),
                          ("fuzz_read_picture", picture_seeds(args.screen))):
        folder = args.corpus / target
        folder.mkdir(parents=True, exist_ok=True)
        for name, data in seeds.items():
            (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
