#!/usr/bin/python3
"""Renders the 46 letters of the passwords from Debian's free fonts as 8 x 8 console tiles.

The reader must read a game font we do not have, so it learns from the pixel fonts Debian
packages: each font in fonts.tsv (beside this file) becomes one or more "fonts" of 8 x 8
game-pixel tiles, light = 1, drawn as a console font would draw them (strokes one pixel wide,
the letter in a 7 x 7 box with the tile's last column and row blank, unless the font's own
8 x 8 design says otherwise).

Output, one block per rendering:
    font<TAB>family<TAB>name
    <letter><TAB>16 hex digits        (up to 46 lines, class order; 8 rows top to bottom,
                                       one byte each, most significant bit leftmost)
A letter that comes out empty, missing from the font or the same as another letter of the
same rendering is left out and named on standard error. The bytes depend only on the fonts.
"""

import argparse
import csv
import gzip
import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

# Class order 0..45: Shift_JIS order, the odd positions' ア..ミ and the even positions' ソ..ン,
# which share ソ..ミ.
LETTERS = "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン"
assert len(LETTERS) == 46

TILE = 8
BOX = 7  # the letter's box inside the tile; the last column and row stay blank

HERE = os.path.dirname(os.path.abspath(__file__))


class FontError(Exception):
    pass


# ---------------------------------------------------------------------------------------------
# PCF: the X11 bitmap fonts. FreeType reads them, but PIL asks it for Unicode code points,
# which a JIS X 0208 font does not have, so the file is read here.

PCF_PROPERTIES = 1 << 0
PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8
PCF_COMPRESSED_METRICS = 0x100


class PcfFont:
    def __init__(self, path):
        opener = gzip.open if path.endswith(".gz") else open
        with opener(path, "rb") as f:
            self.data = f.read()
        if self.data[:4] != b"\x01fcp":
            raise FontError(f"{path}: not a PCF font")
        (count,) = struct.unpack_from("<i", self.data, 4)
        self.tables = {}
        for i in range(count):
            kind, fmt, size, offset = struct.unpack_from("<iiii", self.data, 8 + 16 * i)
            self.tables[kind] = (fmt, size, offset)
        self.path = path
        self.properties = self._properties()
        self.ascent, self.descent = self._font_extent()
        self.metrics = self._metrics()
        self.bitmaps = self._bitmaps()
        self.encoding = self._encoding()
        registry = self.properties.get("CHARSET_REGISTRY", "").upper()
        self.unicode = registry.startswith("ISO10646")
        self.jis = registry.startswith("JISX0208")
        if not (self.unicode or self.jis):
            raise FontError(f"{path}: charset {registry!r} holds no katakana")

    def _table(self, kind):
        if kind not in self.tables:
            raise FontError(f"{self.path}: no table {kind}")
        _, _, offset = self.tables[kind]
        (fmt,) = struct.unpack_from("<i", self.data, offset)
        order = ">" if fmt & 4 else "<"
        return fmt, order, offset + 4

    def _properties(self):
        fmt, o, pos = self._table(PCF_PROPERTIES)
        (n,) = struct.unpack_from(o + "i", self.data, pos)
        pos += 4
        props = [struct.unpack_from(o + "ibi", self.data, pos + 9 * i) for i in range(n)]
        pos += 9 * n
        if n & 3:
            pos += 4 - (n & 3)
        (string_size,) = struct.unpack_from(o + "i", self.data, pos)
        strings = self.data[pos + 4 : pos + 4 + string_size]

        def text(at):
            return strings[at : strings.index(b"\0", at)].decode("latin-1")

        return {text(name): (text(value) if is_string else value) for name, is_string, value in props}

    def _font_extent(self):
        kind = PCF_BDF_ACCELERATORS if PCF_BDF_ACCELERATORS in self.tables else PCF_ACCELERATORS
        fmt, o, pos = self._table(kind)
        return struct.unpack_from(o + "ii", self.data, pos + 8)

    def _metrics(self):
        fmt, o, pos = self._table(PCF_METRICS)
        result = []
        if fmt & PCF_COMPRESSED_METRICS:
            (n,) = struct.unpack_from(o + "h", self.data, pos)
            pos += 2
            for i in range(n):
                values = self.data[pos + 5 * i : pos + 5 * i + 5]
                result.append(tuple(v - 0x80 for v in values))
        else:
            (n,) = struct.unpack_from(o + "i", self.data, pos)
            pos += 4
            for i in range(n):
                result.append(struct.unpack_from(o + "hhhhh", self.data, pos + 12 * i))
        return result  # left bearing, right bearing, advance, ascent, descent

    def _bitmaps(self):
        fmt, o, pos = self._table(PCF_BITMAPS)
        (n,) = struct.unpack_from(o + "i", self.data, pos)
        offsets = struct.unpack_from(o + f"{n}i", self.data, pos + 4)
        start = pos + 4 + 4 * n + 16
        pad = 1 << (fmt & 3)
        unit = 1 << ((fmt >> 4) & 3)
        msb_byte = bool(fmt & 4)
        msb_bit = bool(fmt & 8)
        glyphs = []
        for i in range(n):
            left, right, _, ascent, descent = self.metrics[i]
            width, height = right - left, ascent + descent
            stride = (width + 8 * pad - 1) // (8 * pad) * pad
            rows = []
            for y in range(height):
                row = bytearray(self.data[start + offsets[i] + y * stride : start + offsets[i] + (y + 1) * stride])
                if msb_byte != msb_bit and unit > 1:
                    for k in range(0, len(row), unit):
                        row[k : k + unit] = row[k : k + unit][::-1]
                bits = []
                for byte in row:
                    for b in range(8):
                        bits.append((byte >> (7 - b)) & 1 if msb_bit else (byte >> b) & 1)
                rows.append(bits[:width])
            glyphs.append(rows)
        return glyphs

    def _encoding(self):
        fmt, o, pos = self._table(PCF_BDF_ENCODINGS)
        min2, max2, min1, max1, _ = struct.unpack_from(o + "hhhhh", self.data, pos)
        n = (max2 - min2 + 1) * (max1 - min1 + 1)
        indices = struct.unpack_from(o + f"{n}H", self.data, pos + 10)
        return min2, max2, min1, max1, indices

    def glyph_index(self, letter):
        if self.unicode:
            code = ord(letter)
            b1, b2 = code >> 8, code & 0xFF
        else:
            euc = letter.encode("euc_jp")
            b1, b2 = euc[0] & 0x7F, euc[1] & 0x7F
        min2, max2, min1, max1, indices = self.encoding
        if not (min1 <= b1 <= max1 and min2 <= b2 <= max2):
            return None
        index = indices[(b1 - min1) * (max2 - min2 + 1) + (b2 - min2)]
        return None if index == 0xFFFF else index

    def cell(self, letter):
        """The letter in its em cell (advance x font height), as rows of 0/1, or None."""
        index = self.glyph_index(letter)
        if index is None:
            return None
        left, _, advance, ascent, _ = self.metrics[index]
        height = self.ascent + self.descent
        grid = [[0] * advance for _ in range(height)]
        for y, row in enumerate(self.bitmaps[index]):
            for x, bit in enumerate(row):
                gx, gy = left + x, self.ascent - ascent + y
                if bit and 0 <= gx < advance and 0 <= gy < height:
                    grid[gy][gx] = 1
        return grid


# ---------------------------------------------------------------------------------------------
# Outline fonts (and the outline copies of pixel designs, misaki and unifont), through FreeType.


def outline_cells(path, size, mono):
    """Each letter drawn at `size` pixels in a common frame, as rows of 0..255, or None."""
    font = ImageFont.truetype(path, size, layout_engine=ImageFont.Layout.BASIC)
    mode = "1" if mono else "L"
    # A letter the font lacks draws its missing-glyph box; a private-use code point shows that box.
    missing = bytes(font.getmask("\ue8ff", mode))
    ascent, descent = font.getmetrics()
    cells = {}
    for letter in LETTERS:
        if bytes(font.getmask(letter, mode)) == missing:
            cells[letter] = None
            continue
        image = Image.new("L", (2 * size, ascent + descent + size // 2), 0)
        ImageDraw.Draw(image).text((0, 0), letter, font=font, fill=255, anchor="la")
        if mono:
            image = image.point(lambda v: 255 if v >= 128 else 0)
        width, height = image.size
        pixels = image.load()
        cells[letter] = [[pixels[x, y] for x in range(width)] for y in range(height)]
    return cells


# ---------------------------------------------------------------------------------------------
# From a letter at any size to the 8 x 8 tile.


def ink_box(cells, level):
    """The box (x0, y0, x1, y1) around the ink of all letters of one font."""
    xs, ys = [], []
    for grid in cells.values():
        if grid is None:
            continue
        for y, row in enumerate(grid):
            for x, v in enumerate(row):
                if v >= level:
                    xs.append(x)
                    ys.append(y)
    if not xs:
        return None
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def thin(grid):
    """Zhang-Suen thinning of a 0/1 grid: strokes one pixel wide, connections kept."""
    h, w = len(grid), len(grid[0])
    g = [[0] * (w + 2)] + [[0] + list(row) + [0] for row in grid] + [[0] * (w + 2)]
    changed = True
    while changed:
        changed = False
        for step in (0, 1):
            remove = []
            for y in range(1, h + 1):
                for x in range(1, w + 1):
                    if not g[y][x]:
                        continue
                    p = [g[y - 1][x], g[y - 1][x + 1], g[y][x + 1], g[y + 1][x + 1],
                         g[y + 1][x], g[y + 1][x - 1], g[y][x - 1], g[y - 1][x - 1]]
                    b = sum(p)
                    if b < 2 or b > 6:
                        continue
                    a = sum(1 for i in range(8) if p[i] == 0 and p[(i + 1) % 8] == 1)
                    if a != 1:
                        continue
                    if step == 0 and (p[0] * p[2] * p[4] or p[2] * p[4] * p[6]):
                        continue
                    if step == 1 and (p[0] * p[2] * p[6] or p[0] * p[4] * p[6]):
                        continue
                    remove.append((y, x))
            for y, x in remove:
                g[y][x] = 0
            changed = changed or bool(remove)
    return [row[1 : w + 1] for row in g[1 : h + 1]]


def tile_from_rows(rows):
    return [[rows[y][x] if y < len(rows) and x < len(rows[y]) else 0 for x in range(TILE)] for y in range(TILE)]


def skeleton_tile(grid, box, offset, level):
    """A letter larger than the tile: thinned, then each stroke pixel put where it falls in the
    letter's box, so that strokes stay one pixel wide and connected."""
    x0, y0, x1, y1 = box
    binary = [[1 if v >= level else 0 for v in row] for row in grid]
    skeleton = thin(binary)
    tile = [[0] * TILE for _ in range(TILE)]
    sx, sy = BOX / (x1 - x0), BOX / (y1 - y0)
    for y, row in enumerate(skeleton):
        for x, bit in enumerate(row):
            if bit:
                tx = int((x - x0 + 0.5) * sx) + offset[0]
                ty = int((y - y0 + 0.5) * sy) + offset[1]
                if 0 <= tx < TILE and 0 <= ty < TILE:
                    tile[ty][tx] = 1
    return tile


def ranked_tile(grid, box, offset, ink):
    """An outline letter averaged over the tile's pixels, its `ink` most covered pixels lit: a
    small rendering whose threshold gives strokes about as long as the thinned letter's."""
    x0, y0, x1, y1 = box
    h, w = len(grid), len(grid[0])
    image = Image.new("L", (w, h))
    image.putdata([v for row in grid for v in row])
    pixels = image.crop((x0, y0, x1, y1)).resize((BOX, BOX), Image.BOX).load()
    order = sorted((-pixels[x, y], y, x) for y in range(BOX) for x in range(BOX) if pixels[x, y] >= 26)
    tile = [[0] * TILE for _ in range(TILE)]
    for _, y, x in order[:ink]:
        tx, ty = x + offset[0], y + offset[1]
        if 0 <= tx < TILE and 0 <= ty < TILE:
            tile[ty][tx] = 1
    return tile


def renderings(row):
    """(name, {letter: 8 x 8 tile or None}) for each rendering of one fonts.tsv row."""
    path, kind = row["file"], row["render"]
    base = os.path.basename(path)
    if kind == "pixel8":
        # An 8 x 8 design kept as drawn.
        cells = outline_cells(path, 8, mono=True)
        return [(base, {k: (None if g is None else tile_from_rows([[1 if v else 0 for v in r] for r in g]))
                        for k, g in cells.items()})]
    if kind.startswith("pixel"):
        cells = outline_cells(path, int(kind[5:]), mono=True)
        level = 128
        variants = [("skel", (0, 0))]
    elif kind == "pcf":
        font = PcfFont(path)
        cells = {letter: font.cell(letter) for letter in LETTERS}
        cells = {k: (None if g is None else [[255 * v for v in r] for r in g]) for k, g in cells.items()}
        level = 128
        variants = [("skel", (0, 0))]
    elif kind == "outline":
        cells = outline_cells(path, 32, mono=False)
        level = 128
        variants = [("skel", (0, 0)), ("rank", (0, 0), 1.0), ("bold", (0, 0), 1.3)]
    else:
        raise FontError(f"{path}: unknown rendering {kind!r}")
    box = ink_box(cells, level)
    if box is None:
        raise FontError(f"{path}: no letter has ink")
    result = []
    for variant in variants:
        tiles = {}
        for letter, grid in cells.items():
            if grid is None:
                tiles[letter] = None
            else:
                skeleton = skeleton_tile(grid, box, variant[1], level)
                if variant[0] == "skel":
                    tiles[letter] = skeleton
                else:
                    ink = round(sum(map(sum, skeleton)) * variant[2])
                    tiles[letter] = ranked_tile(grid, box, variant[1], ink)
        result.append((f"{base}/{variant[0]}", tiles))
    return result


def hex_of(tile):
    return "".join(f"{sum(bit << (7 - x) for x, bit in enumerate(row)):02x}" for row in tile)


def checked(name, tiles):
    """The tiles worth learning from; the others are named on standard error."""
    kept = {}
    for letter in LETTERS:
        tile = tiles.get(letter)
        if tile is None:
            print(f"render_glyphs: {name}: {letter} is not in the font, left out", file=sys.stderr)
            continue
        ink = sum(map(sum, tile))
        if ink < 3:
            print(f"render_glyphs: {name}: {letter} came out empty ({ink} pixels), left out", file=sys.stderr)
            continue
        if ink > 40:
            print(f"render_glyphs: {name}: {letter} came out a blot ({ink} pixels), left out", file=sys.stderr)
            continue
        kept[letter] = hex_of(tile)
    by_bits = {}
    for letter, bits in kept.items():
        by_bits.setdefault(bits, []).append(letter)
    for bits, same in by_bits.items():
        if len(same) > 1:
            print(f"render_glyphs: {name}: {' '.join(same)} came out the same, left out", file=sys.stderr)
            for letter in same:
                del kept[letter]
    return kept


def read_table(path):
    with open(path, encoding="utf-8", newline="") as f:
        rows = [r for r in csv.DictReader((line for line in f if not line.startswith("#")), delimiter="\t")]
    for number, r in enumerate(rows, start=2):
        if r.get("role") not in ("train", "heldout") or not r.get("file"):
            raise FontError(f"{path}: row {number} needs a file and the role train or heldout")
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--role", choices=("train", "heldout", "all"), default="all")
    parser.add_argument("--fonts", default=os.path.join(HERE, "fonts.tsv"), help="the table of fonts")
    parser.add_argument("--output", "-o", help="the glyph file (standard output when not given)")
    args = parser.parse_args()
    try:
        rows = [r for r in read_table(args.fonts) if args.role in ("all", r["role"])]
        lines = []
        for row in rows:
            if not os.path.exists(row["file"]):
                raise FontError(f"{row['file']}: not installed (Debian package {row['package']})")
            for name, tiles in renderings(row):
                kept = checked(name, tiles)
                if not kept:
                    print(f"render_glyphs: {name}: no letter left, the rendering is left out", file=sys.stderr)
                    continue
                lines.append(f"font\t{row['family']}\t{name}")
                lines.extend(f"{letter}\t{bits}" for letter, bits in kept.items())
    except (FontError, OSError) as error:
        print(f"render_glyphs: {error}", file=sys.stderr)
        return 1
    text = "".join(line + "\n" for line in lines)
    if args.output:
        temporary = args.output + ".part"
        with open(temporary, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        os.replace(temporary, args.output)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
