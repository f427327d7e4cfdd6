#!/usr/bin/env python3
"""Writes the placeholder tool-bar strips of the viewer's main frame.

Usage: make_toolbar_placeholders.py RESOURCE_FOLDER

Each strip is RESOURCE_FOLDER/bitmaps/<id>.png: 16 x 16 images side by side, one per button
that is not a separator, 8-bit RGB. The real art replaces them file by file. Only the standard
library is used.

A button whose command has a picture, resources/toolbar/<command id>.svg, shows it: rendered
to 16 x 16 by rsvg-convert (Debian's librsvg2-bin) and laid on a light tile. Every other image
is a rounded tile of its own colour with a one-pixel darker border and a white glyph: the image
number in 3 x 5 pixel digits, so a capture tells which button was drawn. Without rsvg-convert
every image is such a tile.
"""
import shutil
import struct
import subprocess
import sys
import zlib
from pathlib import Path

PICTURES = Path(__file__).resolve().parent / "toolbar"

# The commands of each strip's images, in the order of the bar's buttons that are not separators.
COMMANDS = {
    126: [57601, 30001, 57603, 57634, 30401, 30131, 30132, 30141, 30142, 30152, 30151, 30403, 30441, 30446,
          30261, 30262, 30303, 30304, 30305, 30306, 30310, 30270, 30307, 30501, 30502, 30503, 30504, 30505,
          30402, 30506, 30507, 30562, 32982, 30581, 30021, 30023, 30022, 30024, 57607, 57664],
    127: [30111, 30112, 30113, 30114, 30121, 30122, 30123, 30124],
    128: [30311, 30312, 30313, 30314, 30315],
    129: [30272, 30273, 30274, 30275, 30276],
    581: [30153, 30278, 30277, 30280, 30279],
}

# The tile a picture is laid on.
TILE = (236, 236, 236)

# Tool bar resource id: number of images.
STRIPS = {126: 40, 127: 8, 128: 5, 129: 5, 581: 5}

DIGITS = {
    "0": ["111", "101", "101", "101", "111"],
    "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"],
    "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"],
    "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"],
    "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"],
    "9": ["111", "101", "111", "001", "111"],
}


def colour(strip, index):
    # Spread the hues so that neighbouring buttons differ.
    r = 60 + (index * 53 + strip) % 150
    g = 70 + (index * 97 + strip * 3) % 140
    b = 90 + (index * 29 + strip * 7) % 130
    return r, g, b


def image_pixels(strip, index):
    base = colour(strip, index)
    dark = tuple(c // 2 for c in base)
    pixels = [[(0, 0, 0)] * 16 for _ in range(16)]
    for y in range(16):
        for x in range(16):
            corner = (x in (0, 15)) and (y in (0, 15))
            if corner:
                pixels[y][x] = (240, 240, 240)
            elif x in (0, 15) or y in (0, 15):
                pixels[y][x] = dark
            else:
                pixels[y][x] = base
    text = str(index)
    width = 4 * len(text) - 1
    left = (16 - width) // 2
    for n, ch in enumerate(text):
        for row, bits in enumerate(DIGITS[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    pixels[5 + row][left + 4 * n + col] = (255, 255, 255)
    return pixels


def read_rgba_png(data):
    """The rows of (r, g, b, a) of an 8-bit RGBA or RGB PNG, as rsvg-convert writes it (RGB when
    every pixel is opaque)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour_type not in (2, 6) or interlace != 0:
                raise ValueError("not an 8-bit RGBA or RGB PNG")
            channels = 4 if colour_type == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    n = channels
    raw, stride, rows, previous = zlib.decompress(idat), width * n, [], bytes(width * n)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - n] if i >= n else 0
            b = previous[i]
            c = previous[i - n] if i >= n else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        if n == 4:
            rows.append([tuple(line[x * 4:x * 4 + 4]) for x in range(width)])
        else:
            rows.append([tuple(line[x * 3:x * 3 + 3]) + (255,) for x in range(width)])
        previous = bytes(line)
    return rows


def picture_pixels(svg, renderer):
    """The command's picture rendered to 16 x 16 and laid on the tile."""
    data = subprocess.run([renderer, "-w", "16", "-h", "16", "-f", "png", str(svg)], check=True,
                          capture_output=True).stdout
    return [[blend(px) for px in row] for row in read_rgba_png(data)]


def blend(px):
    r, g, b, a = px
    return tuple((c * a + t * (255 - a)) // 255 for c, t in zip((r, g, b), TILE))


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def bitmaps_folder(usage):
    """RESOURCE_FOLDER/bitmaps of the art scripts' one argument, made when missing; without the
    argument the script ends with its usage."""
    if len(sys.argv) != 2:
        sys.exit(usage)
    folder = Path(sys.argv[1]) / "bitmaps"
    folder.mkdir(parents=True, exist_ok=True)
    return folder


def main():
    folder = bitmaps_folder(__doc__)
    renderer = shutil.which("rsvg-convert")
    for strip, count in STRIPS.items():
        images = []
        for i in range(count):
            svg = PICTURES / f"{COMMANDS[strip][i]}.svg"
            images.append(picture_pixels(svg, renderer) if renderer and svg.exists() else image_pixels(strip, i))
        rows = [[px for img in images for px in img[y]] for y in range(16)]
        target = folder / f"{strip}.png"
        temporary = target.with_suffix(".tmp")
        temporary.write_bytes(png(16 * count, 16, rows))
        temporary.replace(target)


if __name__ == "__main__":
    main()
