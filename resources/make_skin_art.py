#!/usr/bin/env python3
"""Renders the skin art of the light and dark looks over the placeholder bitmaps.

Usage: make_skin_art.py RESOURCE_FOLDER

Runs after make_skin_placeholders.py, whose tables give each bitmap's frame size, frame count and
colour depth. Every image named in ART below is drawn from an SVG template of resources/skin/
(a raised face, a tab, a groove, a grip, a group frame, a cell, a column title, a check box, a
radio mark, a small picture, a picture on a tile, a progress part), one template per frame with
the colours of that frame's state, the frames side by side in one SVG that rsvg-convert (Debian's
librsvg2-bin) renders at the strip's size. Where the template leaves a pixel transparent the
image gets the look's window colour, or, for an image drawn through a 1-bit mask, black (the
transparent blit keeps the background where the image is black). An image's mask, when it has
one, is made from the same rendering's coverage: 1-bit masks opaque from half coverage, 24-bit
masks the coverage itself. Images not in ART keep the placeholder's drawing (the check boxes,
drop-down arrows, radios, sort marks and the tool bars' pictures are drawn there already).

Without rsvg-convert nothing is written and the placeholders stay.
"""
import concurrent.futures
import re
import shutil
import subprocess
import sys
from pathlib import Path
from string import Template

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_skin_placeholders as placeholders  # noqa: E402
from make_toolbar_placeholders import bitmaps_folder, read_rgba_png  # noqa: E402

TEMPLATES = Path(__file__).resolve().parent / "skin"

# The looks' window colours (their roots' back colours): what shows where a picture is not.
LIGHT_BACK = (232, 237, 239)
DARK_BACK = (36, 36, 36)


def hexc(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def grey(v):
    return (v, v, v)


# ---- The frames' states

# Push and icon buttons: normal, disabled, pressed, hot. Each face: top, bottom, edge, the
# highlight under the top edge (colour, opacity) and an inner ring (colour, opacity). The
# middles of the normal, pressed and hot faces carry their records' texts at 4.5:1 or more.
PUSH = {
    "light": {
        "n": ((248, 249, 251), (220, 225, 232), (128, 138, 154), (255, 255, 255), 0.9, (0, 0, 0), 0),
        "d": ((232, 233, 235), (220, 221, 223), (188, 190, 194), (255, 255, 255), 0.5, (0, 0, 0), 0),
        "p": ((40, 52, 72), (58, 72, 94), (22, 28, 40), (0, 0, 0), 0.3, (0, 0, 0), 0),
        "h": ((255, 255, 255), (226, 236, 250), (56, 110, 190), (255, 255, 255), 1.0, (120, 170, 235), 0.9),
    },
    "dark": {
        "n": ((82, 82, 88), (56, 56, 60), (18, 18, 20), (140, 140, 150), 0.6, (0, 0, 0), 0),
        "d": ((48, 48, 48), (44, 44, 44), (60, 60, 60), (0, 0, 0), 0, (0, 0, 0), 0),
        "p": ((16, 16, 18), (26, 26, 28), (70, 120, 70), (0, 0, 0), 0, (0, 0, 0), 0),
        "h": ((66, 76, 66), (48, 56, 48), (102, 204, 51), (120, 150, 120), 0.6, (70, 140, 50), 0.7),
    },
}

# Tabs: unselected, selected, disabled unselected, disabled selected (top, bottom, edge). The
# light look writes light texts on its unselected tabs and a dark one on the selected tab, which
# meets its page; the dark look a lighter selected tab, and black on a disabled selected one.
TABS = {
    "light": [((92, 104, 122), (62, 72, 88), (44, 52, 64)), ((252, 252, 252), LIGHT_BACK, (140, 148, 160)),
              ((158, 164, 172), (146, 152, 160), (128, 134, 142)), ((228, 230, 232), (222, 224, 226), (170, 174, 180))],
    "dark": [((56, 56, 58), (44, 44, 46), (20, 20, 20)), ((90, 90, 94), (76, 76, 80), (70, 70, 74)),
             ((34, 34, 34), (30, 30, 30), (44, 44, 44)), ((132, 132, 132), (120, 120, 120), (90, 90, 90))],
}

# Small raised parts (scroll bar and spin buttons, thumbs, page buttons, combo buttons): normal,
# disabled, pressed as (top, bottom, edge, ink of their arrow).
PART = {
    "light": {"n": ((246, 247, 249), (222, 226, 232), (150, 158, 172), (60, 70, 88)),
              "d": ((236, 237, 238), (230, 231, 232), (200, 202, 206), (178, 180, 184)),
              "p": ((190, 204, 224), (170, 186, 210), (90, 110, 150), (20, 30, 60))},
    "dark": {"n": ((84, 84, 88), (64, 64, 68), (22, 22, 24), (222, 222, 222)),
             "d": ((50, 50, 50), (46, 46, 46), (40, 40, 40), (100, 100, 100)),
             "p": ((124, 124, 130), (104, 104, 110), (40, 40, 44), (255, 255, 255))},
}

THUMB = {
    "light": {"n": ((206, 212, 222), (184, 192, 204), (128, 138, 156)),
              "d": ((226, 228, 230), (222, 224, 226), (204, 206, 210)),
              "p": ((150, 170, 200), (126, 148, 182), (80, 100, 140))},
    "dark": {"n": ((112, 112, 118), (92, 92, 98), (30, 30, 32)),
             "d": ((54, 54, 54), (50, 50, 50), (42, 42, 42)),
             "p": ((150, 150, 158), (132, 132, 140), (50, 50, 54))},
}

TRACK = {"light": {"n": ((226, 229, 233), (196, 200, 206), (244, 245, 247)),
                   "d": ((234, 235, 236), (218, 219, 220), (242, 242, 242)),
                   "p": ((214, 220, 230), (180, 188, 200), (240, 242, 246))},
         "dark": {"n": ((42, 42, 42), (26, 26, 26), (56, 56, 56)),
                  "d": ((38, 38, 38), (32, 32, 32), (44, 44, 44)),
                  "p": ((50, 50, 54), (28, 28, 30), (64, 64, 68))}}

STATES3 = ["n", "d", "p"]
STATES4 = ["n", "d", "p", "h"]


# ---- Frame builders: each returns (template name, parameters) for frame `index` of w x h.

def face(w, h, colours, radius):
    top, bottom, edge, shine, shineop, ring, ringop = colours
    r = max(0.0, min(radius, (min(w, h) - 1) / 2.0))
    return "face", dict(w=w, h=h, iw=w - 1, ih=h - 1, r=r, r1=r + 0.5, hx=max(r + 0.5, w - r - 0.5),
                        iw2=max(w - 3, 0), ih2=max(h - 3, 0), r2=max(r - 1, 0), top=hexc(top),
                        bottom=hexc(bottom), edge=hexc(edge), shine=hexc(shine), shineop=shineop, ring=hexc(ring),
                        ringop=ringop)


def push_face(look, radius):
    def frame(index, w, h):
        return face(w, h, PUSH[look][STATES4[index % 4]], radius)
    return frame


def part_face(look, radius, table=PART):
    def frame(index, w, h):
        c = table[look][STATES3[index % 3]]
        return face(w, h, (c[0], c[1], c[2], (255, 255, 255), 0.7 if look == "light" else 0.2, (0, 0, 0), 0), radius)
    return frame


def tab(look, radius):
    def frame(index, w, h):
        top, bottom, edge = TABS[look][index % 4]
        r = int(radius)
        return "tab", dict(w=w, h=h, r=r, rx=w - r - 0.5, xr=w - 0.5, hb=h + 1, r1=r + 1, hx=w - r - 1,
                           top=hexc(top), bottom=hexc(bottom), edge=hexc(edge),
                           shine="#ffffff", shineop=(0.6 if index % 2 else 0.15) if look == "light" else 0)
    return frame


def page_frame(look):
    """The border of a tab's page: the page's colour inside a one-pixel line, open nowhere."""
    back = LIGHT_BACK if look == "light" else DARK_BACK
    edge = (140, 148, 160) if look == "light" else (84, 84, 88)

    def frame(index, w, h):
        e = edge if index == 0 else mix(edge, back, 0.5)
        return "border", dict(w=w, h=h, iw2=w - 1, ih2=h - 1, r=1, lit=hexc(back), fill=hexc(back), fillop=1,
                              edge=hexc(e))
    return frame


def track(look, horizontal):
    def frame(index, w, h):
        fill, dark, lit = TRACK[look][STATES3[index % 3]]
        if horizontal:   # the thumb runs left and right: shaded along the top, lit along the bottom
            shade, light = f"M0 0.5H{w}", f"M0 {h - 0.5}H{w}"
        else:
            shade, light = f"M0.5 0V{h}", f"M{w - 0.5} 0V{h}"
        return "track", dict(w=w, h=h, fill=hexc(fill), shade=shade, dark=hexc(dark), light=light, lit=hexc(lit))
    return frame


def grip(look, across):
    """A splitter's grip. `across`: the bar runs up and down (the image's top row is the bar,
    stretched; the rows below hold the handle) or left and right (the first column)."""
    def frame(index, w, h):
        state = STATES3[index % 3]
        if look == "light":
            fill = {"n": (214, 218, 224), "d": (226, 228, 230), "p": (160, 180, 210)}[state]
            line, dot, lit = (176, 182, 192), (96, 104, 120), (255, 255, 255)
        else:
            fill = {"n": (48, 48, 50), "d": (40, 40, 40), "p": (84, 84, 90)}[state]
            line, dot, lit = (30, 30, 30), (150, 150, 156), (20, 20, 20)
        if state == "d":
            dot = mix(dot, fill, 0.6)
        dots, lights = [], []
        if across:
            lines = f"M0.5 0V{h}M{w - 0.5} 0V{h}"
            cx = (w - 2) // 2
            for k in (-4, 0, 4):
                cy = h // 2 + k - 1
                dots.append(f'<rect x="{cx}" y="{cy}" width="2" height="2"/>')
                lights.append(f'<rect x="{cx + 1}" y="{cy + 1}" width="1" height="1"/>')
        else:
            lines = f"M0 0.5H{w}M0 {h - 0.5}H{w}"
            cy = (h - 2) // 2
            for k in (-4, 0, 4):
                cx = w // 2 + k - 1
                dots.append(f'<rect x="{cx}" y="{cy}" width="2" height="2"/>')
                lights.append(f'<rect x="{cx + 1}" y="{cy + 1}" width="1" height="1"/>')
        return "grip", dict(w=w, h=h, fill=hexc(fill), lines=lines, line=hexc(line), dot=hexc(dot),
                            dotlight=hexc(lit), dots="".join(dots), lights="".join(lights))
    return frame


def group_frame(look):
    def frame(index, w, h):
        disabled = index % 2 == 1
        if look == "light":
            edge, lit = ((170, 176, 186), (250, 250, 250)) if not disabled else ((206, 208, 212), (246, 246, 246))
        else:
            edge, lit = ((86, 86, 90), (24, 24, 24)) if not disabled else ((58, 58, 58), (30, 30, 30))
        return "border", dict(w=w, h=h, iw2=w - 2, ih2=h - 2, r=1.5 if min(w, h) > 5 else 1, lit=hexc(lit),
                              fill="#000000", fillop=0, edge=hexc(edge))
    return frame


def arrow_points(direction, w, h, double=False):
    """A filled triangle (or two) pointing `direction` inside w x h."""
    def one(x0, x1):
        if direction == "left":
            return f"M{x1} 0L{x0} {h / 2}L{x1} {h}Z"
        if direction == "right":
            return f"M{x0} 0L{x1} {h / 2}L{x0} {h}Z"
        if direction == "up":
            return f"M0 {x1}L{w / 2} {x0}L{w} {x1}Z"
        return f"M0 {x0}L{w / 2} {x1}L{w} {x0}Z"
    if double:
        half = w / 2
        return one(0, half) + one(half, w)
    length = w if direction in ("left", "right") else h
    return one(0, length)


def arrow(look, direction, double=False, table=PART):
    def frame(index, w, h):
        ink = table[look][STATES3[index % 3]][3]
        return "glyph", dict(w=w, h=h, d=arrow_points(direction, w, h, double), ink=hexc(ink), stroke="none", sw=0)
    return frame


def label_face(look):
    """The button labels' one-pixel-wide face: shaded from top to bottom, flat when disabled."""
    def frame(index, w, h):
        if look == "light":
            top, bottom = ((252, 252, 252), (226, 230, 236)) if index == 0 else ((238, 238, 238), (230, 230, 230))
        else:
            top, bottom = ((70, 70, 74), (50, 50, 54)) if index == 0 else ((44, 44, 44), (40, 40, 40))
        return "cell", dict(w=w, h=h, n="", top=hexc(top), bottom=hexc(bottom), hb=h + 1, grid="#000000")
    return frame


def band(top, bottom):
    def frame(index, w, h):
        return "cell", dict(w=w, h=h, top=hexc(top), bottom=hexc(bottom), hb=h + 1, grid="#000000")
    return frame


def header(faces, edge, lit):
    """A title band (normal, disabled, pressed, hot): faces[state] is its (top, bottom), with a
    lit top line, and an edge along the bottom and as the divider at the right."""
    def frame(index, w, h):
        top, bottom = faces[STATES4[index % 4]]
        return "header", dict(w=w, h=h, top=hexc(top), bottom=hexc(bottom), edge=hexc(edge), lit=hexc(lit),
                              hb=h - 0.5, wr=w - 0.5)
    return frame


# A sheet's column title. Pressed and hot are dark: their texts are a bright blue in Light, a
# green in Dark.
COLUMN_TITLE = {
    "light": header({"n": ((250, 251, 252), (224, 228, 234)), "d": ((238, 238, 238), (232, 232, 232)),
                     "p": ((16, 22, 34), (26, 34, 50)), "h": ((36, 46, 66), (26, 34, 50))},
                    (150, 158, 170), (255, 255, 255)),
    "dark": header({"n": ((72, 72, 76), (52, 52, 56)), "d": ((44, 44, 44), (40, 40, 40)),
                    "p": ((20, 20, 22), (30, 30, 32)), "h": ((52, 60, 52), (40, 46, 40))},
                   (20, 20, 20), (96, 96, 100)),
}


# A sheet's rows: even and odd, selected or not, enabled or not (top, bottom, grid line).
ROWS = {
    "light": {"even": ((255, 255, 255), (255, 255, 255)), "odd": ((244, 246, 249), (244, 246, 249)),
              "selected": ((206, 224, 248), (190, 212, 242)), "disabled": ((238, 238, 238), (238, 238, 238)),
              "selected disabled": ((226, 230, 236), (218, 222, 228)), "grid": (214, 218, 224)},
    # The digital view's time column writes its selected rows in white.
    "light digital": {"even": ((255, 255, 255), (255, 255, 255)), "odd": ((244, 246, 249), (244, 246, 249)),
                      "selected": ((58, 96, 160), (46, 80, 140)), "disabled": ((238, 238, 238), (238, 238, 238)),
                      "selected disabled": ((150, 162, 184), (140, 152, 174)), "grid": (214, 218, 224)},
    "dark": {"even": ((46, 46, 46), (46, 46, 46)), "odd": ((54, 54, 56), (54, 54, 56)),
             "selected": ((44, 84, 140), (36, 70, 120)), "disabled": ((40, 40, 40), (40, 40, 40)),
             "selected disabled": ((56, 64, 80), (50, 58, 72)), "grid": (30, 30, 30)},
}


def row_cell(look):
    """index = selected x 2 + disabled + odd x 4."""
    def frame(index, w, h):
        selected, disabled, odd = bool(index & 2), bool(index & 1), bool(index & 4)
        key = ("selected disabled" if disabled else "selected") if selected else (
            "disabled" if disabled else "odd" if odd else "even")
        top, bottom = ROWS[look][key]
        return "cell", dict(w=w, h=h, top=hexc(top), bottom=hexc(bottom), hb=h - 0.5, grid=hexc(ROWS[look]["grid"]))
    return frame


def sheet_push(look, radius):
    """index = selected x 4 + odd x 8 + normal, disabled, pressed, hot."""
    def frame(index, w, h):
        return face(w, h, PUSH[look][STATES4[index % 4]], radius)
    return frame


def toggle_face(look, radius):
    """The toggle label buttons: off, on, off disabled, on disabled (then the odd rows'). Their
    texts are dark on both faces in Light and white on both in Dark: on is a blue face, light
    in Light and deep in Dark."""
    def frame(index, w, h):
        k = index % 4
        colours = PUSH[look]["d" if k >= 2 else "n"]
        if k % 2 == 1:
            tint = (120, 170, 235) if look == "light" else (30, 60, 110)
            colours = (mix(colours[0], tint, 0.5), mix(colours[1], tint, 0.6), mix(colours[2], tint, 0.4)) + colours[3:]
        return face(w, h, colours, radius)
    return frame


def check_box(look, order="on second"):
    """off, on, off disabled, on disabled; or ("disabled second") off, off disabled, on, on
    disabled."""
    def frame(index, w, h):
        if order == "on second":
            on, disabled = index % 2 == 1, index >= 2
        else:
            on, disabled = index >= 2, index % 2 == 1
        if look == "light":
            field, edge, ink = ((252, 252, 252), (96, 104, 120), (24, 40, 80)) if not disabled else (
                (224, 224, 224), (170, 170, 170), (130, 130, 130))
        else:
            field, edge, ink = ((60, 60, 62), (150, 150, 156), (240, 240, 240)) if not disabled else (
                (36, 36, 36), (80, 80, 80), (110, 110, 110))
        s = w / 13.0
        tick = f"M{2.8 * s} {6.6 * s}L{5.3 * s} {9.4 * s}L{10.2 * s} {3.2 * s}" if on else ""
        return "box", dict(w=w, h=h, iw=w - 1, ih=h - 1, field=hexc(field), edge=hexc(edge), tick=tick,
                           ink=hexc(ink), tw=max(1.6, 2.0 * s))
    return frame


def radio(look):
    """off, on, off disabled, on disabled."""
    def frame(index, w, h):
        on, disabled = index % 2 == 1, index >= 2
        if look == "light":
            field, edge, ink = ((252, 252, 252), (80, 90, 110), (24, 40, 80)) if not disabled else (
                (224, 224, 224), (170, 170, 170), (130, 130, 130))
        else:
            field, edge, ink = ((60, 60, 62), (160, 160, 166), (240, 240, 240)) if not disabled else (
                (36, 36, 36), (80, 80, 80), (110, 110, 110))
        return "radio", dict(w=w, h=h, c=w / 2, r=w / 2 - 0.5, field=hexc(field), edge=hexc(edge),
                             dot=w * 0.2 if on else 0, ink=hexc(ink))
    return frame


def glyph_frames(paths, inks, stroke=None, width=0):
    """A picture per frame: paths[index % len] filled with inks[index % len]."""
    def frame(index, w, h):
        ink = inks[index % len(inks)]
        return "glyph", dict(w=w, h=h, d=paths[index % len(paths)](w, h), ink=hexc(ink) if ink else "none",
                             stroke=hexc(stroke) if stroke else "none", sw=width)
    return frame


def tile_frames(pictures):
    """pictures[index]: (fill, edge, path(w, h), ink, stroke, stroke width)."""
    def frame(index, w, h):
        fill, edge, path, ink, stroke, sw = pictures[index % len(pictures)]
        return "tile", dict(w=w, h=h, iw=w - 1, ih=h - 1, r=min(2.5, w / 4), fill=hexc(fill), edge=hexc(edge),
                            d=path(w, h), ink=ink if isinstance(ink, str) else hexc(ink) if ink else "none", stroke=hexc(stroke) if stroke else "none",
                            sw=sw)
    return frame


def progress(look, part):
    def frame(index, w, h):
        if part == "frame":
            if look == "light":
                top, mid, bottom, edge = (214, 218, 224), (240, 242, 245), (250, 250, 250), (140, 148, 160)
            else:
                top, mid, bottom, edge = (22, 22, 22), (30, 30, 30), (34, 34, 34), (70, 70, 74)
            return "progress", dict(w=w, h=h, n="", iw=w - 1, ih=h - 1, top=hexc(top), mid=hexc(mid),
                                    bottom=hexc(bottom), edge=hexc(edge), edgeop=1)
        if look == "light":
            top, mid, bottom = (150, 200, 250), (60, 130, 210), (40, 100, 180)
        else:
            top, mid, bottom = (130, 210, 130), (60, 160, 70), (40, 120, 50)
        return "progress", dict(w=w, h=h, n="", iw=w - 1, ih=h - 1, top=hexc(top), mid=hexc(mid),
                                bottom=hexc(bottom), edge=hexc(bottom), edgeop=0.6)
    return frame


# ---- Small pictures (paths in a w x h box)

def p_plus(w, h):
    c, a = w / 2, w * 0.28
    return f"M{c - a} {h / 2 - 0.9}h{2 * a}v1.8h{-2 * a}zM{c - 0.9} {h / 2 - a}h1.8v{2 * a}h-1.8z"


def p_minus(w, h):
    c, a = w / 2, w * 0.28
    return f"M{c - a} {h / 2 - 0.9}h{2 * a}v1.8h{-2 * a}z"


def p_cross(w, h):
    a = w * 0.25
    return (f"M{a} {a + 1}l1 -1l{w / 2 - a} {w / 2 - a}l{w / 2 - a} {a - w / 2}l1 1l{a - w / 2} {w / 2 - a}"
            f"l{w / 2 - a} {w / 2 - a}l-1 1l{a - w / 2} {a - w / 2}l{a - w / 2} {w / 2 - a}l-1 -1"
            f"l{w / 2 - a} {a - w / 2}z")


def p_tri_right(w, h):
    return f"M{w * 0.35} {h * 0.22}L{w * 0.72} {h / 2}L{w * 0.35} {h * 0.78}Z"


def p_tri_down(w, h):
    return f"M{w * 0.22} {h * 0.35}L{w * 0.78} {h * 0.35}L{w / 2} {h * 0.72}Z"


def p_list(w, h):
    rows = "".join(f"M{w * 0.2} {h * y - 0.75}h{w * 0.12}v1.5h{-w * 0.12}zM{w * 0.4} {h * y - 0.75}h{w * 0.42}v1.5"
                   f"h{-w * 0.42}z" for y in (0.3, 0.5, 0.7))
    return rows


def p_axes(w, h):
    """A value axis with its ticks and a scale beside it: the legend by value axis."""
    out = f"M{w * 0.28} {h * 0.16}h1.6v{h * 0.68}h-1.6z"
    for y in (0.22, 0.5, 0.78):
        out += f"M{w * 0.16} {h * y - 0.7}h{w * 0.12}v1.4h{-w * 0.12}z"
        out += f"M{w * 0.46} {h * y - 0.8}h{w * 0.36}v1.6h{-w * 0.36}z"
    return out


def p_funnel(w, h):
    return f"M{w * 0.12} {h * 0.18}H{w * 0.88}L{w * 0.58} {h * 0.52}V{h * 0.86}L{w * 0.42} {h * 0.76}V{h * 0.52}Z"


def p_clock(w, h):
    c, r = w / 2, w * 0.36
    return (f"M{c} {c - r}A{r} {r} 0 1 1 {c - 0.01} {c - r}ZM{c - 0.7} {c - r * 0.7}h1.4v{r * 0.7}"
            f"h{r * 0.5}v1.4h{-r * 0.5 - 1.4}z")


def p_tag(w, h):
    return (f"M{w * 0.15} {h * 0.2}H{w * 0.6}L{w * 0.88} {h / 2}L{w * 0.6} {h * 0.8}H{w * 0.15}Z"
            f"M{w * 0.55} {h / 2 - 1}h2v2h-2z")


def p_bars(w, h):
    return "".join(f"M{w * x} {h * t}h{w * 0.16}V{h * 0.82}h{-w * 0.16}z" for x, t in ((0.16, 0.5), (0.42, 0.22),
                                                                                    (0.68, 0.38)))


def p_tick(w, h):
    return f"M{w * 0.18} {h * 0.52}L{w * 0.42} {h * 0.76}L{w * 0.84} {h * 0.24}"


def p_flag(w, h):
    return f"M{w * 0.22} {h * 0.1}h1.4v{h * 0.8}h-1.4zM{w * 0.22 + 1.4} {h * 0.12}H{w * 0.85}L{w * 0.68} {h * 0.32}L{w * 0.85} {h * 0.52}H{w * 0.22 + 1.4}Z"


def p_two_flags(w, h):
    return (f"M{w * 0.1} {h * 0.1}h1.2v{h * 0.8}h-1.2zM{w * 0.1 + 1.2} {h * 0.12}H{w * 0.55}L{w * 0.45} {h * 0.27}"
            f"L{w * 0.55} {h * 0.42}H{w * 0.1 + 1.2}Z"
            f"M{w * 0.5} {h * 0.3}h1.2v{h * 0.6}h-1.2zM{w * 0.5 + 1.2} {h * 0.32}H{w * 0.92}L{w * 0.8} {h * 0.47}"
            f"L{w * 0.92} {h * 0.62}H{w * 0.5 + 1.2}Z")


def p_picture(w, h):
    """A framed picture with a mountain in it: an image mark's open button."""
    x0, x1, y0, y1, t = w * 0.2, w * 0.8, h * 0.22, h * 0.78, 1.4
    return (f"M{x0} {y0}H{x1}V{y1}H{x0}ZM{x0 + t} {y0 + t}V{y1 - t}H{x1 - t}V{y0 + t}Z"
            f"M{x0 + t} {y1 - t}L{w * 0.42} {h * 0.45}L{w * 0.55} {h * 0.6}L{w * 0.63} {h * 0.5}L{x1 - t} {y1 - t}Z")


def p_corner(corner):
    """An L bracket in one corner: 0 top left, 1 bottom left, 2 top right, 3 bottom right."""
    def path(w, h):
        t = 3
        left, top = corner < 2, corner in (0, 2)
        x0 = 0 if left else w - t
        y0 = 0 if top else h - t
        arm_x = 0 if left else w * 0.35
        arm_y = 0 if top else h * 0.35
        return (f"M{x0} {arm_y}h{t}v{h * 0.65}h{-t}z"
                f"M{arm_x} {y0}h{w * 0.65}v{t}h{-w * 0.65}z")
    return path


def p_letter_bar(w, h):
    return f"M{w / 2 - 1} {h * 0.2}h2v{h * 0.4}h-2zM{w / 2 - 1} {h * 0.68}h2v2h-2z"


def p_up(w, h):
    return f"M{w / 2} {h * 0.2}L{w * 0.8} {h * 0.7}H{w * 0.2}Z"


def p_bolt(w, h):
    return f"M{w * 0.58} {h * 0.12}L{w * 0.28} {h * 0.55}H{w * 0.48}L{w * 0.4} {h * 0.9}L{w * 0.74} {h * 0.42}H{w * 0.54}Z"


def p_ring(w, h):
    c, r = w / 2, w * 0.26
    return f"M{c} {c - r}A{r} {r} 0 1 1 {c - 0.01} {c - r}Z"


def p_none(w, h):
    return ""


def p_cycle(step):
    """A ring of three segments, `step` + 1 of them filled: a label that cycles."""
    def path(w, h):
        import math
        c, r = w / 2, w * 0.38
        out = ""
        for k in range(step + 1):
            a0, a1 = -math.pi / 2 + k * 2 * math.pi / 3, -math.pi / 2 + (k + 1) * 2 * math.pi / 3 - 0.25
            out += (f"M{c} {c}L{c + r * math.cos(a0)} {c + r * math.sin(a0)}"
                    f"A{r} {r} 0 0 1 {c + r * math.cos(a1)} {c + r * math.sin(a1)}Z")
        return out
    return path


def alarm_marks(look):
    """index = (active ? 0 : 8) + (selected ? 4 : 0) + (inexact ? 2 : 0) + (selection end ? 0 : 1)."""
    def frame(index, w, h):
        active, selected, inexact = index % 16 < 8, bool(index & 4), bool(index & 2)
        if active:
            fill, edge = (214, 40, 40), (130, 20, 20)
        else:
            fill, edge = ((236, 238, 240), (170, 176, 186)) if look == "light" else ((58, 58, 60), (100, 100, 104))
        if selected:
            fill, edge = mix(fill, (40, 70, 130), 0.3), mix(edge, (20, 40, 90), 0.3)
        if inexact:
            fill = mix(fill, (255, 255, 255) if look == "light" else (0, 0, 0), 0.45)
        return "tile", dict(w=w, h=h, iw=w - 1, ih=h - 1, r=1, fill=hexc(fill), edge=hexc(edge), d="", ink="none",
                            stroke="none", sw=0)
    return frame


INK_L, INK_D = (40, 60, 110), (225, 230, 240)
GREY_L, GREY_D = (170, 170, 170), (100, 100, 100)

# id: (look, frame builder). Sizes and frame counts come from the placeholders' tables.
ART = {}


# The dark look's images (the others are the light look's).
DARK = set()


def add(ids, builder, look="light"):
    for i in ids if isinstance(ids, (list, tuple)) else [ids]:
        ART[i] = builder
        if look == "dark":
            DARK.add(i)


for look, ids in (("light", dict(push=20011, icon=20013, tab=20018, page=20020, label=20057)),
                  ("dark", dict(push=21111, icon=21113, tab=21118, page=21119, label=21157))):
    radius = 3 if look == "light" else 1.5
    add(ids["push"], push_face(look, radius), look=look)
    add(ids["icon"], push_face(look, radius), look=look)
    add(ids["tab"], tab(look, 3 if look == "light" else 0), look=look)
    add(ids["page"], page_frame(look), look=look)
    add(ids["label"], label_face(look), look=look)

# Scroll bars: thumbs, tracks, buttons and their arrows (first, second), thin and full.
for look, bars in (("light", [(20025, 20026, 20027, 20028, 20030, 20031, True),
                              (20033, 20034, 20035, 20036, 20038, 20039, False),
                              (20041, 20042, 20043, 20044, 20046, 20047, True),
                              (20049, 20050, 20051, 20052, 20054, 20055, False)]),
                   ("dark", [(21123, 21125, 21126, 21127, 21129, 21130, True),
                             (21132, 21134, 21135, 21136, 21138, 21139, False),
                             (21141, 21142, 21143, 21144, 21146, 21147, True),
                             (21149, 21150, 21151, 21152, 21154, 21155, False)])):
    for thumb, groove, first, first_icon, second, second_icon, horizontal in bars:
        add(thumb, part_face(look, 2.5 if look == "light" else 1.5, THUMB), look=look)
        add(groove, track(look, horizontal), look=look)
        add([first, second], part_face(look, 2.5 if look == "light" else 1), look=look)
        add(first_icon, arrow(look, "left" if horizontal else "up"), look=look)
        add(second_icon, arrow(look, "right" if horizontal else "down"), look=look)

# Spin buttons (up, down) with their arrows; page buttons (left, right, fast left, fast right).
for look, (up, up_icon, down, down_icon) in (("light", (20058, 20059, 20061, 20062)),
                                             ("dark", (21158, 21159, 21161, 21162))):
    add([up, down], part_face(look, 1.5 if look == "light" else 1), look=look)
    add(up_icon, arrow(look, "up"), look=look)
    add(down_icon, arrow(look, "down"), look=look)
for look, ids in (("light", (20073, 20075, 20077, 20079, 20081, 20083, 20085, 20087)),
                  ("dark", (21173, 21174, 21176, 21177, 21179, 21180, 21182, 21183))):
    left, left_icon, right, right_icon, fast_left, fast_left_icon, fast_right, fast_right_icon = ids
    add([left, right, fast_left, fast_right], part_face(look, 3 if look == "light" else 1), look=look)
    add(left_icon, arrow(look, "left"), look=look)
    add(right_icon, arrow(look, "right"), look=look)
    add(fast_left_icon, arrow(look, "left", True), look=look)
    add(fast_right_icon, arrow(look, "right", True), look=look)

# Combo and calendar buttons (the arrows are the placeholders' own), the sheet's combo buttons.
add([20001, 20007, 20103], part_face("light", 2.5))
add([21101, 21107, 21203], part_face("dark", 1), look="dark")

# Splitters and the spreader: the bar runs up and down for the spreader and the horizontal
# splitter, left and right for the vertical one.
add([20022, 20023], grip("light", True))
add(20024, grip("light", False))
add([21120, 21121], grip("dark", True), look="dark")
add(21122, grip("dark", False), look="dark")

# Group boxes (the plain, radio and check-box groups) and their marks.
add([20064, 20066, 20070], group_frame("light"))
add([21164, 21166, 21170], group_frame("dark"), look="dark")
add([20072, 20102, 20113, 20115], check_box("light"))
add([21172, 21202, 21211, 21213], check_box("dark"), look="dark")
add(20111, radio("light"))
add(21209, radio("dark"), look="dark")

# Progress bars: the sunken frame and the bar.
add(20005, progress("light", "frame"))
add(20006, progress("light", "bar"))
add(21105, progress("dark", "frame"), look="dark")
add(21106, progress("dark", "bar"), look="dark")

# The sheets: column titles, cells, push buttons, toggle label faces and the title bar's band.
add(20100, COLUMN_TITLE["light"])
add(21201, COLUMN_TITLE["dark"], look="dark")
add(20109, row_cell("light"))
add(21207, row_cell("dark"), look="dark")
add(20101, sheet_push("light", 3))
add(21208, sheet_push("dark", 1.5), look="dark")
add(20114, toggle_face("light", 3))
add(21212, toggle_face("dark", 1.5), look="dark")
add(20120, band((250, 251, 252), (222, 227, 234)))
add(22418, band((72, 72, 76), (48, 48, 52)), look="dark")
add(20139, push_face("light", 1))
add(20333, push_face("dark", 1), look="dark")

# The report sheets' channel titles (normal, disabled) and the on/off lines' frames.
add(23058, band((250, 251, 252), (222, 227, 234)))
add(24058, band((72, 72, 76), (48, 48, 52)), look="dark")

def button_pictures(look, path):
    """A small button's frames (normal, disabled, pressed, hot): its picture on the push
    button's face of each state, grey when disabled, in the pressed text's colour when pressed."""
    faces = PUSH[look]
    ink, off = (INK_L, GREY_L) if look == "light" else (INK_D, GREY_D)
    pressed = (0, 254, 215) if look == "light" else ink
    return tile_frames([(mix(faces[s][0], faces[s][1], 0.5), faces[s][2], path,
                         off if s == "d" else pressed if s == "p" else ink, None, 0) for s in STATES4])


# The hide and show buttons: a minus and a plus.
for look, hide, show in (("light", 20117, 20118), ("dark", 22315, 22316)):
    add(hide, button_pictures(look, p_minus), look=look)
    add(show, button_pictures(look, p_plus), look=look)

# The trend legends: the title band, the mode toggle (each channel, by value axis), the tree's expand
# icons (collapsed, expanded), the legend's extra button.
# The legend's title is white in both looks: a dark band under it in Light too.
add(23043, band((96, 108, 126), (62, 72, 88)))
add(24043, band((70, 70, 74), (46, 46, 50)), look="dark")
for look, toggle, expand, extra in (("light", 23049, 23052, 25020), ("dark", 24049, 24052, 25130)):
    ink = INK_L if look == "light" else INK_D
    face_colour, edge = ((246, 247, 249), (128, 138, 154)) if look == "light" else ((70, 70, 74), (20, 20, 20))
    on_face = (200, 214, 236) if look == "light" else (40, 70, 120)
    add(toggle, tile_frames([(face_colour, edge, p_list, ink, None, 0), (on_face, edge, p_axes, ink, None, 0)]), look=look)
    add(expand, glyph_frames([p_tri_right, p_tri_down], [ink]), look=look)
    add(extra, tile_frames([(face_colour, edge, p_bars, ink, None, 0)]), look=look)

# The image marks' open and close buttons.
for look, opener, closer in (("light", 23080, 23082), ("dark", 24080, 24082)):
    add(opener, button_pictures(look, p_picture), look=look)
    add(closer, button_pictures(look, p_cross), look=look)

# The digital view: the time column's cells, the current column's corner brackets (corner x 2 +
# inactive), the time column's marks (inactive, the kinds, several) and the alarm marks.
add(23059, row_cell("light digital"))
add(24059, row_cell("dark"), look="dark")
for look, corners, marks, alarms in (("light", 23060, 23062, 23064), ("dark", 24060, 24062, 24064)):
    active, inactive = (230, 120, 0), (150, 156, 166) if look == "light" else (110, 110, 116)
    add(corners, glyph_frames([p_corner(i // 2) for i in range(8)], [active, inactive]), look=look)
    kinds = [(150, 150, 150), (214, 40, 40), (230, 140, 0), (40, 150, 60), (40, 100, 210), (150, 70, 190),
             (20, 160, 170), (60, 60, 60)]
    add(marks, glyph_frames([p_flag] * 7 + [p_two_flags], kinds), look=look)
    add(alarms, alarm_marks(look), look=look)

# The list windows' filter icons (off, on, disabled off, disabled on) and the report sheets'
# first columns' title icons (the tag and unit, the date and time).
for look, funnel in (("light", 25006), ("dark", 25109)):
    ink, off = (INK_L, GREY_L) if look == "light" else (INK_D, GREY_D)
    add(funnel, glyph_frames([p_funnel], [mix(ink, (255, 255, 255) if look == "light" else (0, 0, 0), 0.45), ink,
                                          off, off]), look=look)
add([25016], glyph_frames([p_tag], [INK_L]))
add([25018], glyph_frames([p_clock], [INK_L]))
add([25126], glyph_frames([p_tag], [INK_D]), look="dark")
add([25128], glyph_frames([p_clock], [INK_D]), look="dark")

# The on/off label lines: their check mark.
add(25004, glyph_frames([p_tick], [None], stroke=(24, 40, 80), width=2.4))
add(25107, glyph_frames([p_tick], [None], stroke=(230, 235, 240), width=2.4), look="dark")

# The progress window's close button.
add(25012, button_pictures("light", p_cross))
add(25121, button_pictures("dark", p_cross), look="dark")

# The report sheets' status marks (Er, Ov, Pw, Cg, Bo) and the TLOG rows' flags (S, C, B).
add(407, tile_frames([((214, 40, 40), (140, 20, 20), p_letter_bar, (255, 255, 255), None, 0),
                      ((236, 140, 0), (160, 90, 0), p_up, (255, 255, 255), None, 0),
                      ((130, 60, 180), (80, 30, 120), p_bolt, (255, 255, 255), None, 0),
                      ((40, 110, 210), (20, 60, 140), p_ring, "none", (255, 255, 255), 1.6),
                      ((110, 110, 110), (60, 60, 60), p_cross, (255, 255, 255), None, 0)]))
add(402, glyph_frames([p_flag], [(40, 150, 60), (40, 100, 210), (214, 40, 40)]))

# The sheets' cycling labels' marker (three steps).
add(20107, glyph_frames([p_cycle(0), p_cycle(1), p_cycle(2)], [INK_L]))
add(21206, glyph_frames([p_cycle(0), p_cycle(1), p_cycle(2)], [INK_D]), look="dark")

# The trend legends' channel check boxes, the display setting's check texts.
add(23050, check_box("light"))
add(24050, check_box("dark"), look="dark")
add(22322, check_box("light", "disabled second"))


# The list windows' column headers and filter buttons, two pixels wide (the face, then the
# divider). Their texts are light (white, a yellow when hot, a bright green when pressed), so the
# faces are dark.
add(25002, header({"n": ((96, 108, 126), (66, 76, 92)), "d": ((150, 156, 164), (140, 146, 154)),
                   "p": ((34, 42, 56), (48, 58, 74)), "h": ((44, 98, 160), (30, 72, 124))},
                  (40, 46, 56), (130, 140, 156)))
add(25102, header({"n": ((70, 70, 74), (50, 50, 54)), "d": ((44, 44, 44), (40, 40, 40)),
                   "p": ((24, 24, 26), (34, 34, 36)), "h": ((40, 100, 40), (28, 76, 28))},
                  (20, 20, 20), (96, 96, 100)), look="dark")


def line_frames(look):
    """The on/off label lines' frames: plain, the on bit, the other bit (a pale green and a pale
    amber in Light, their deep tones in Dark), each in a one-pixel border."""
    def frame(index, w, h):
        if look == "light":
            fill = [(255, 255, 255), (214, 240, 214), (250, 232, 200)][index % 3]
            edge = (150, 158, 170)
        else:
            fill = [(46, 46, 46), (34, 70, 34), (76, 60, 26)][index % 3]
            edge = (90, 90, 94)
        return "tile", dict(w=w, h=h, iw=w - 1, ih=h - 1, r=0, fill=hexc(fill), edge=hexc(edge), d="", ink="none",
                            stroke="none", sw=0)
    return frame


add(25003, line_frames("light"))
add(25106, line_frames("dark"), look="dark")


def paste_face(look, on):
    """The display setting's paste toggles (nine-patch faces: normal, disabled, pressed, hot): off
    like a push button, on a blue one."""
    def frame(index, w, h):
        colours = PUSH[look][STATES4[index % 4]]
        if on and index % 4 != 1:
            tint = (70, 120, 200)
            colours = (mix(colours[0], tint, 0.45), mix(colours[1], tint, 0.55)) + colours[2:]
        return face(w, h, colours, 1)
    return frame


add(20137, paste_face("light", True))
add(20138, paste_face("light", False))
add(22433, paste_face("dark", True), look="dark")
add(22434, paste_face("dark", False), look="dark")


# The paste toggles' overlay: the copy flag, over the open and close faces.
add(20135, glyph_frames([p_flag], [(40, 60, 110)]))
add(22431, glyph_frames([p_flag], [(225, 230, 240)]), look="dark")

# The sheets' combo arrows (enabled, disabled), as the combo boxes' own.
add(20104, arrow("light", "down"))
add(21204, arrow("dark", "down"), look="dark")

# The progress window's frame: its colour inside a one-pixel border.
add(25011, tile_frames([(LIGHT_BACK, (128, 138, 154), p_none, None, None, 0)]))
add(25120, tile_frames([(DARK_BACK, (90, 90, 94), p_none, None, None, 0)]), look="dark")


# The display setting's tool buttons (and the report channel sheet's) are their masks alone,
# tinted by the button: the copy, copy-and-add, default, toggle, unit and unit-scroll pictures,
# drawn on the pixel grid.
def m_copy(w, h):
    return "M0 0h7v2H6V1H1v6h2v1H0zM3 2h7v8H3zM4 3v6h5V3z"


def m_copy_plus(w, h):
    return "M0 0h6v9H0zM1 1v7h4V1zM7 3h1v2h2v1H8v2H7V6H6V5h1z"


def m_default(w, h):
    return "M5 0.5a4.5 4.5 0 1 1 -4.5 4.5h1.6a2.9 2.9 0 1 0 2.9 -2.9v2L2 1.3 5 -1.3z"


def m_toggle(w, h):
    return "M1 2h5V0l4 3-4 3V4H1zM9 8H4v2L0 7l4-3v2h5z"


def m_unit(w, h):
    return "M1 1h2v3H1zM4 1h2v3H4zM7 1h2v3H7zM0 6h10v3H9V7H1v2H0z"


def m_unit_scroll(w, h):
    return ("M0 5l4-4v8zM25 5l-4-4v8z" + "".join(f"M{x} 1h2v3h-2z" for x in (8, 11.5, 15)) +
            "M7 6h11v3h-1V7H8v2H7z")


for copy, plus, default, toggle, unit, scroll in ((20122, 20124, 20126, 20130, 20132, 20134),
                                                  (22420, 22422, 22424, 22427, 22428, 22430)):
    for mask, path in ((copy, m_copy), (plus, m_copy_plus), (default, m_default), (toggle, m_toggle),
                       (unit, m_unit), (scroll, m_unit_scroll)):
        add(mask, glyph_frames([path], [(0, 0, 0)]))

# The marks the placeholders draw with a probe pixel in them, drawn clean: the check boxes, the
# radio marks, the drop-down arrows (enabled, disabled) and the sorted column's marks (ascending
# active and inactive, descending active and inactive).
add(20017, check_box("light"))
add(21117, check_box("dark"), look="dark")
add([20015, 20068], radio("light"))
add([21115, 21168], radio("dark"), look="dark")
add([20003, 20009], arrow("light", "down"))
add([21103, 21109], arrow("dark", "down"), look="dark")


def p_sort(up):
    def path(w, h):
        return f"M0 {h}L{w / 2} 0L{w} {h}Z" if up else f"M0 0L{w / 2} {h}L{w} 0Z"
    return path


add(25000, glyph_frames([p_sort(True), p_sort(True), p_sort(False), p_sort(False)],
                        [(50, 60, 80), (160, 166, 176)]))
add(25100, glyph_frames([p_sort(True), p_sort(True), p_sort(False), p_sort(False)],
                        [(235, 235, 235), (120, 120, 120)]), look="dark")

# Masks that do not follow their image's id.
MASK_OF = {20103: 20106, 407: 408, 402: 401, 22322: 22321, 20135: 20136, 22431: 22432}


def mask_id(image):
    if image in MASK_OF:
        return MASK_OF[image]
    table = placeholders.SKINS
    size = table.get(image)
    following = table.get(image + 1)
    if size and following and following[0] == "mask" and following[1:4] == size[1:4]:
        return image + 1
    return None


def geometry(image):
    if image in placeholders.SKINS:
        _, w, h, count, _ = placeholders.SKINS[image]
    else:
        _, w, h, count, _ = placeholders.BITMAPS[image]
    return w, h, count


TEMPLATE_CACHE = {}


def template_body(name):
    if name not in TEMPLATE_CACHE:
        text = (TEMPLATES / f"{name}.svg").read_text()
        inner = re.search(r"<svg[^>]*>(.*)</svg>", text, re.S).group(1)
        TEMPLATE_CACHE[name] = Template(inner)
    return TEMPLATE_CACHE[name]


def strip_svg(image):
    w, h, count = geometry(image)
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w * count}" height="{h}">']
    for index in range(count):
        name, params = ART[image](index, w, h)
        params = dict(params)
        params.setdefault("n", "")
        params["n"] = f"{image}_{index}"
        body = template_body(name).substitute(params)
        parts.append(f'<svg x="{index * w}" y="0" width="{w}" height="{h}" overflow="hidden">{body}</svg>')
    parts.append("</svg>")
    return "".join(parts)


def render(image, renderer):
    w, h, count = geometry(image)
    data = subprocess.run([renderer, "-w", str(w * count), "-h", str(h), "-f", "png"], input=strip_svg(image).encode(),
                          check=True, capture_output=True).stdout
    return read_rgba_png(data)


def kind_of(image):
    return (placeholders.SKINS.get(image) or placeholders.BITMAPS[image])[0]


def write_image(folder, image, rgba):
    w, h, count = geometry(image)
    if kind_of(image) == "mask":
        # A mask drawn for itself: opaque from half coverage (black and white; 1-bit where the
        # skin records say so).
        bits = [[255 if px[3] >= 128 else 0 for px in row] for row in rgba]
        one_bit = image in placeholders.SKINS and placeholders.SKINS[image][4] == 1
        data = (placeholders.png_1bit(w * count, h, bits) if one_bit else
                placeholders.png(w * count, h, [[(v, v, v) for v in row] for row in bits]))
        placeholders.write(folder / f"{image}.png", data)
        return
    back = DARK_BACK if image in DARK else LIGHT_BACK
    mask = mask_id(image)
    # The display-setting and TLOG masks are black-and-white RGB images; the skins' give their depth.
    depth = None if mask is None else placeholders.SKINS[mask][4] if mask in placeholders.SKINS else 0
    one_bit = depth in (0, 1)
    black_outside = image in placeholders.UNDER_ONE_BIT_MASK

    def colour(px):
        if one_bit and px[3] < 128:
            return (0, 0, 0) if black_outside else back
        if mask is not None and not one_bit:
            return px[:3] if px[3] else (0, 0, 0)
        return tuple((c * px[3] + b * (255 - px[3])) // 255 for c, b in zip(px[:3], back))

    rows = [[colour(px) for px in row] for row in rgba]
    placeholders.write(folder / f"{image}.png", placeholders.png(w * count, h, rows))
    if mask is not None:
        if one_bit:
            bits = [[255 if px[3] >= 128 else 0 for px in row] for row in rgba]
            data = (placeholders.png_1bit(w * count, h, bits) if depth == 1 else
                    placeholders.png(w * count, h, [[(v, v, v) for v in row] for row in bits]))
            placeholders.write(folder / f"{mask}.png", data)
        else:
            greys = [[(px[3],) * 3 for px in row] for row in rgba]
            placeholders.write(folder / f"{mask}.png", placeholders.png(w * count, h, greys))


def main():
    folder = bitmaps_folder(__doc__)
    renderer = shutil.which("rsvg-convert")
    if not renderer:
        return
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        rendered = dict(zip(sorted(ART), pool.map(lambda image: render(image, renderer), sorted(ART))))
    for image, rgba in rendered.items():
        write_image(folder, image, rgba)


if __name__ == "__main__":
    main()
