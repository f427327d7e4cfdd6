#!/usr/bin/env python3
"""Writes the trend graph's own art: the value-axis zoom buttons, the header's toggle and
settings buttons, the selected axis's marker and the mark notes' icons.

Usage: make_graph_art.py RESOURCE_FOLDER

Each picture is drawn as SVG in resources/graph/<id>.svg, a strip of its frames side by side,
and rendered at its size by rsvg-convert (Debian's librsvg2-bin) to RESOURCE_FOLDER/bitmaps/
<id>.png, 8-bit RGB. A picture drawn through a mask also writes the mask, <mask id>.png: the
picture's coverage as grey (white opaque, black transparent, greys blended), the picture's own
colours where it covers anything and black elsewhere. An opaque picture is laid on the tile
colour. Without rsvg-convert every picture is a flat grey box and every mask opaque, so a build
still runs. Only the standard library and rsvg-convert are used.
"""
import shutil
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_toolbar_placeholders import bitmaps_folder, png, read_rgba_png  # noqa: E402

PICTURES = Path(__file__).resolve().parent / "graph"

# id: (width, height, mask id or None). Opaque pictures are laid on TILE.
ART = {
    26101: (20, 20, None),   # zoom in
    26102: (20, 20, None),   # zoom in, pressed
    26103: (20, 20, None),   # zoom out
    26104: (20, 20, None),   # zoom out, pressed
    26105: (64, 16, 26106),  # header toggle: collapsed, expanded, both disabled (16 x 16 each)
    26107: (16, 16, 26108),  # header settings button
    26109: (11, 7, 26110),   # the selected axis's marker
    26111: (11, 11, 26112),  # an open mark note's close icon
    26113: (16, 16, 26114),  # a closed mark note
}

TILE = (236, 236, 236)


def render(svg, width, height, renderer):
    data = subprocess.run([renderer, "-w", str(width), "-h", str(height), "-f", "png", str(svg)], check=True,
                          capture_output=True).stdout
    return read_rgba_png(data)


def write(path, width, height, rows):
    temporary = path.with_suffix(".tmp")
    temporary.write_bytes(png(width, height, rows))
    temporary.replace(path)


def main():
    folder = bitmaps_folder(__doc__)
    renderer = shutil.which("rsvg-convert")
    for image_id, (width, height, mask_id) in ART.items():
        if renderer:
            rgba = render(PICTURES / f"{image_id}.svg", width, height, renderer)
        else:
            rgba = [[(160, 160, 160, 255)] * width for _ in range(height)]
        if mask_id is None:
            rows = [[tuple((c * px[3] + t * (255 - px[3])) // 255 for c, t in zip(px[:3], TILE)) for px in row]
                    for row in rgba]
        else:
            rows = [[px[:3] if px[3] else (0, 0, 0) for px in row] for row in rgba]
            mask = [[(px[3],) * 3 for px in row] for row in rgba]
            write(folder / f"{mask_id}.png", width, height, mask)
        write(folder / f"{image_id}.png", width, height, rows)


if __name__ == "__main__":
    main()
