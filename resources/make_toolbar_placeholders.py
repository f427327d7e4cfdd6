#!/usr/bin/env python3
"""Writes the placeholder tool-bar strips of the viewer's main frame.

Usage: make_toolbar_placeholders.py RESOURCE_FOLDER

Each strip is RESOURCE_FOLDER/bitmaps/<id>.png: 16 x 16 images side by side, one per button
that is not a separator, 8-bit RGB. The real art replaces them file by file. Only the standard
library is used.

Every image is a rounded tile of its own colour with a one-pixel darker border and a white
glyph: the image number in 3 x 5 pixel digits, so a capture tells which button was drawn.
"""
import struct
import sys
import zlib
from pathlib import Path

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


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = Path(sys.argv[1]) / "bitmaps"
    folder.mkdir(parents=True, exist_ok=True)
    for strip, count in STRIPS.items():
        images = [image_pixels(strip, i) for i in range(count)]
        rows = [[px for img in images for px in img[y]] for y in range(16)]
        target = folder / f"{strip}.png"
        temporary = target.with_suffix(".tmp")
        temporary.write_bytes(png(16 * count, 16, rows))
        temporary.replace(target)


if __name__ == "__main__":
    main()
