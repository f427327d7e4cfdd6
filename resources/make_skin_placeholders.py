#!/usr/bin/env python3
"""Writes the placeholder skin bitmaps of the light and dark styles.

Usage: make_skin_placeholders.py RESOURCE_FOLDER

Each bitmap is RESOURCE_FOLDER/bitmaps/<id>.png, a horizontal strip of equal frames of the size
and colour depth its skin record gives (1-bit masks are 1-bit grey PNGs, everything else 8-bit
RGB). The real skin art replaces them file by file. Only the standard library is used.

Images: every frame is a flat colour of its own with a darker one-pixel border; the blue channel
of the inside tells the frame: blue = 8 + 10 x frame (frames 0 to 24), so one probe pixel says
which frame a widget drew. The red and green channels come from the id, so neighbouring widgets
differ, except on the faces that carry a text (READABLE_FACES), whose colours let it read. The
display-setting strips keep their older look, the frame number as that many dots, except the
check-texts strip (CHECK_TEXTS), a box with a tick when checked, and the paste toggles' faces
(TOGGLE_FACES), whose states differ in colour.
Masks: black on the border (transparent), white inside (opaque); a 24-bit mask has a grey ring
of 128 just inside the border, where the image blends half and half with the background. An
image drawn through a 1-bit mask is black where the mask is, as the transparent blit needs.

The check boxes (CHECK_IMAGES) are boxes with a tick in the on frames; the drop-down arrows
(ARROW_IMAGES) down triangles. The radio strips (off,
on, off disabled, on disabled) are round: a dark ring on a light disc,
with a dark dot in the middle when on, and a mask that keeps only the disc; their middle pixel
says on (dark) or off (light) instead of the frame's blue. The sorted column's mark strips are
an up triangle (ascending) and a down one (descending), paler when inactive, with masks that
keep only the triangle; the triangle's blue tells the frame as above. The icon buttons' own images (the
print/convert settings' Import, Export and Operation, normal and pressed) are plain glyphs on a
light square. The panels' and windows' icon buttons (copy, print and the statistics panel's
Recalculate, 419, 421 and 423) are one glyph on a light square each, drawn in every state.

The integration tool bar's buttons (425-446) are strips of four 30 x 30 frames with a 24-bit
mask each (image id odd, its mask the next id): a glyph on a light square, darker when on or
pressed, flat grey with a faint glyph when disabled and ringed in blue when hot. Period buttons
show a letter (D, W, M, Y); the others a small picture: bars, a trend line, the cursor line,
two stacked panes, a legend list, and arrows left and right.
"""
import struct
import sys
import zlib
from pathlib import Path

# The display-setting screen's strips, id: (kind, width of one image, height, images, colour):
#   the check-texts strip: unchecked, unchecked disabled, checked, checked disabled;
#   the toggle faces: normal, disabled, pressed, hot (nine-patch strips, no masks);
#   the overlay and the tool-bar masks: one image each.
BITMAPS = {
    22322: ("image", 16, 16, 4, (90, 140, 200)),
    22321: ("mask", 16, 16, 4, None),
    22433: ("image", 5, 13, 4, (70, 150, 90)),
    22434: ("image", 5, 13, 4, (150, 90, 70)),
    22431: ("image", 9, 10, 1, (220, 180, 40)),
    22432: ("mask", 9, 10, 1, None),
    20137: ("image", 6, 13, 4, (110, 190, 130)),
    20138: ("image", 6, 13, 4, (190, 130, 110)),
    20135: ("image", 9, 10, 1, (240, 210, 90)),
    20136: ("mask", 9, 10, 1, None),
    22428: ("mask", 10, 10, 1, None),
    22430: ("mask", 25, 10, 1, None),
    22420: ("mask", 10, 10, 1, None),
    22422: ("mask", 10, 10, 1, None),
    22427: ("mask", 10, 10, 1, None),
    22424: ("mask", 10, 10, 1, None),
    20132: ("mask", 10, 10, 1, None),
    20134: ("mask", 25, 10, 1, None),
    20122: ("mask", 10, 10, 1, None),
    20124: ("mask", 10, 10, 1, None),
    20130: ("mask", 10, 10, 1, None),
    20126: ("mask", 10, 10, 1, None),
    # The TLOG row header's flag icons: S, C and B, 12 x 12 each, and their mask.
    402: ("image", 12, 12, 3, (200, 90, 60)),
    401: ("mask", 12, 12, 3, None),
}


# The widget, list and sheet skins, id: (kind, frame width, height, frames, bits per pixel).
SKINS = {
    20001: ('image', 16, 16, 1, 24),
    20002: ('mask', 16, 16, 1, 24),
    20003: ('image', 8, 5, 1, 24),
    20004: ('mask', 8, 5, 1, 1),
    20005: ('image', 9, 9, 1, 24),
    20006: ('image', 11, 10, 1, 24),
    20007: ('image', 16, 16, 2, 24),
    20008: ('mask', 16, 16, 2, 24),
    20009: ('image', 8, 5, 2, 24),
    20010: ('mask', 8, 5, 2, 1),
    20011: ('image', 11, 20, 4, 24),
    20012: ('mask', 11, 20, 4, 1),
    20013: ('image', 11, 20, 4, 24),
    20014: ('mask', 11, 20, 4, 1),
    20015: ('image', 13, 13, 4, 24),
    20016: ('mask', 13, 13, 4, 24),
    20017: ('image', 13, 13, 4, 24),
    20018: ('image', 9, 24, 4, 24),
    20019: ('mask', 9, 24, 4, 1),
    20020: ('image', 9, 6, 2, 24),
    20021: ('mask', 9, 6, 2, 1),
    20022: ('image', 5, 17, 3, 24),
    20023: ('image', 5, 17, 3, 24),
    20024: ('image', 17, 5, 3, 24),
    20025: ('image', 7, 9, 3, 24),
    20026: ('image', 3, 9, 3, 24),
    20027: ('image', 19, 9, 3, 24),
    20028: ('image', 3, 5, 3, 24),
    20029: ('mask', 3, 5, 3, 1),
    20030: ('image', 19, 9, 3, 24),
    20031: ('image', 3, 5, 3, 24),
    20032: ('mask', 3, 5, 3, 1),
    20033: ('image', 9, 7, 3, 24),
    20034: ('image', 9, 3, 3, 24),
    20035: ('image', 9, 19, 3, 24),
    20036: ('image', 5, 3, 3, 24),
    20037: ('mask', 5, 3, 3, 1),
    20038: ('image', 9, 19, 3, 24),
    20039: ('image', 5, 3, 3, 24),
    20040: ('mask', 5, 3, 3, 1),
    20041: ('image', 9, 16, 3, 24),
    20042: ('image', 3, 16, 3, 24),
    20043: ('image', 16, 16, 3, 24),
    20044: ('image', 4, 8, 3, 24),
    20045: ('mask', 4, 8, 3, 24),
    20046: ('image', 16, 16, 3, 24),
    20047: ('image', 4, 8, 3, 24),
    20048: ('mask', 4, 8, 3, 24),
    20049: ('image', 16, 9, 3, 24),
    20050: ('image', 16, 3, 3, 24),
    20051: ('image', 16, 16, 3, 24),
    20052: ('image', 8, 4, 3, 24),
    20053: ('mask', 8, 4, 3, 24),
    20054: ('image', 16, 16, 3, 24),
    20055: ('image', 8, 4, 3, 24),
    20056: ('mask', 8, 4, 3, 24),
    20057: ('image', 1, 18, 2, 24),
    20058: ('image', 17, 10, 3, 24),
    20059: ('image', 5, 3, 3, 24),
    20060: ('mask', 5, 3, 3, 1),
    20061: ('image', 17, 8, 3, 24),
    20062: ('image', 5, 3, 3, 24),
    20063: ('mask', 5, 3, 3, 1),
    20064: ('image', 8, 7, 4, 24),
    20065: ('mask', 8, 7, 4, 1),
    20066: ('image', 8, 7, 2, 24),
    20067: ('mask', 8, 7, 2, 1),
    20068: ('image', 13, 13, 4, 24),
    20069: ('mask', 13, 13, 4, 24),
    20070: ('image', 8, 7, 2, 24),
    20071: ('mask', 8, 7, 2, 1),
    20072: ('image', 13, 13, 4, 24),
    20073: ('image', 15, 15, 3, 24),
    20074: ('mask', 15, 15, 3, 1),
    20075: ('image', 4, 7, 3, 24),
    20076: ('mask', 4, 7, 3, 1),
    20077: ('image', 15, 15, 3, 24),
    20078: ('mask', 15, 15, 3, 1),
    20079: ('image', 4, 7, 3, 24),
    20080: ('mask', 4, 7, 3, 1),
    20081: ('image', 15, 15, 3, 24),
    20082: ('mask', 15, 15, 3, 1),
    20083: ('image', 8, 7, 3, 24),
    20084: ('mask', 8, 7, 3, 24),
    20085: ('image', 15, 15, 3, 24),
    20086: ('mask', 15, 15, 3, 1),
    20087: ('image', 8, 7, 3, 24),
    20088: ('mask', 8, 7, 3, 24),
    20100: ('image', 3, 40, 4, 24),
    20101: ('image', 11, 20, 16, 24),
    20102: ('image', 13, 13, 4, 24),
    20103: ('image', 16, 16, 2, 24),
    20104: ('image', 8, 5, 2, 24),
    20105: ('mask', 8, 5, 2, 1),
    20106: ('mask', 16, 16, 2, 24),
    20107: ('image', 16, 16, 3, 24),
    20108: ('mask', 16, 16, 3, 24),
    20109: ('image', 3, 20, 8, 24),
    20111: ('image', 13, 13, 4, 24),
    20112: ('mask', 13, 13, 4, 24),
    20113: ('image', 13, 13, 4, 24),
    20114: ('image', 11, 20, 8, 24),
    20115: ('image', 13, 13, 4, 24),
    20117: ('image', 11, 11, 4, 24),
    20118: ('image', 18, 18, 4, 24),
    20119: ('mask', 18, 18, 4, 24),
    20120: ('image', 3, 18, 1, 24),
    20139: ('image', 3, 14, 4, 24),
    20140: ('mask', 3, 14, 4, 24),
    20333: ('image', 3, 14, 4, 24),
    20334: ('mask', 3, 14, 4, 24),
    21101: ('image', 15, 15, 1, 24),
    21103: ('image', 6, 6, 1, 24),
    21104: ('mask', 6, 6, 1, 1),
    21105: ('image', 15, 10, 1, 24),
    21106: ('image', 9, 6, 1, 24),
    21107: ('image', 15, 15, 2, 24),
    21109: ('image', 6, 6, 2, 24),
    21110: ('mask', 6, 6, 2, 1),
    21111: ('image', 50, 20, 4, 24),
    21113: ('image', 50, 20, 4, 24),
    21115: ('image', 11, 11, 4, 24),
    21116: ('mask', 11, 11, 4, 24),
    21117: ('image', 13, 13, 4, 24),
    21118: ('image', 5, 22, 4, 24),
    21119: ('image', 5, 5, 2, 24),
    21120: ('image', 15, 18, 3, 24),
    21121: ('image', 15, 18, 3, 24),
    21122: ('image', 18, 15, 3, 24),
    21123: ('image', 5, 13, 3, 24),
    21124: ('mask', 5, 13, 3, 1),
    21125: ('image', 3, 13, 3, 24),
    21126: ('image', 20, 13, 3, 24),
    21127: ('image', 5, 5, 3, 24),
    21128: ('mask', 5, 5, 3, 1),
    21129: ('image', 20, 13, 3, 24),
    21130: ('image', 5, 5, 3, 24),
    21131: ('mask', 5, 5, 3, 1),
    21132: ('image', 13, 5, 3, 24),
    21133: ('mask', 13, 5, 3, 1),
    21134: ('image', 13, 3, 3, 24),
    21135: ('image', 13, 20, 3, 24),
    21136: ('image', 5, 5, 3, 24),
    21137: ('mask', 5, 5, 3, 1),
    21138: ('image', 13, 20, 3, 24),
    21139: ('image', 5, 5, 3, 24),
    21140: ('mask', 5, 5, 3, 1),
    21141: ('image', 5, 16, 3, 24),
    21142: ('image', 3, 16, 3, 24),
    21143: ('image', 16, 16, 3, 24),
    21144: ('image', 6, 7, 3, 24),
    21145: ('mask', 6, 7, 3, 1),
    21146: ('image', 16, 16, 3, 24),
    21147: ('image', 6, 7, 3, 24),
    21148: ('mask', 6, 7, 3, 1),
    21149: ('image', 16, 5, 3, 24),
    21150: ('image', 16, 3, 3, 24),
    21151: ('image', 16, 16, 3, 24),
    21152: ('image', 7, 6, 3, 24),
    21153: ('mask', 7, 6, 3, 1),
    21154: ('image', 16, 16, 3, 24),
    21155: ('image', 7, 6, 3, 24),
    21156: ('mask', 7, 6, 3, 1),
    21157: ('image', 1, 18, 2, 24),
    21158: ('image', 17, 10, 3, 24),
    21159: ('image', 7, 5, 3, 24),
    21160: ('mask', 7, 5, 3, 1),
    21161: ('image', 17, 9, 3, 24),
    21162: ('image', 7, 5, 3, 24),
    21163: ('mask', 7, 5, 3, 1),
    21164: ('image', 5, 5, 4, 24),
    21165: ('mask', 5, 5, 4, 1),
    21166: ('image', 5, 5, 2, 24),
    21168: ('image', 11, 11, 4, 24),
    21169: ('mask', 11, 11, 4, 24),
    21170: ('image', 5, 5, 2, 24),
    21172: ('image', 13, 13, 4, 24),
    21173: ('image', 15, 15, 3, 24),
    21174: ('image', 4, 7, 3, 24),
    21175: ('mask', 4, 7, 3, 1),
    21176: ('image', 15, 15, 3, 24),
    21177: ('image', 4, 7, 3, 24),
    21178: ('mask', 4, 7, 3, 1),
    21179: ('image', 15, 15, 3, 24),
    21180: ('image', 8, 7, 3, 24),
    21181: ('mask', 8, 7, 3, 24),
    21182: ('image', 15, 15, 3, 24),
    21183: ('image', 8, 7, 3, 24),
    21184: ('mask', 8, 7, 3, 24),
    21201: ('image', 5, 40, 4, 24),
    21202: ('image', 13, 13, 4, 24),
    21203: ('image', 15, 15, 2, 24),
    21204: ('image', 6, 6, 2, 24),
    21205: ('mask', 6, 6, 2, 1),
    21206: ('image', 15, 15, 3, 24),
    21207: ('image', 5, 20, 8, 24),
    21208: ('image', 17, 20, 16, 24),
    21209: ('image', 11, 11, 4, 24),
    21210: ('mask', 11, 11, 4, 24),
    21211: ('image', 13, 13, 4, 24),
    21212: ('image', 17, 20, 8, 24),
    21213: ('image', 13, 13, 4, 24),
    22315: ('image', 11, 11, 4, 24),
    22316: ('image', 18, 18, 4, 24),
    22317: ('mask', 18, 18, 4, 24),
    22418: ('image', 3, 18, 1, 24),
    # The digital view, Light (23xxx) and Dark (24xxx): the time column's cell frames (even, odd,
    # selection end, inner selection, each enabled and disabled), the current column's corner
    # marks (four corners, active and inactive) with their masks, the time column's mark images
    # (inactive, kind 1, several) with their masks, and the alarm marks.
    23059: ('image', 3, 19, 8, 24),
    23060: ('image', 14, 14, 8, 24),
    23061: ('mask', 14, 14, 8, 24),
    23062: ('image', 13, 14, 8, 24),
    23063: ('mask', 13, 14, 8, 24),
    23064: ('image', 6, 15, 24, 24),
    24059: ('image', 5, 20, 8, 24),
    24060: ('image', 14, 14, 8, 24),
    24061: ('mask', 14, 14, 8, 24),
    24062: ('image', 13, 14, 8, 24),
    24063: ('mask', 13, 14, 8, 24),
    24064: ('image', 6, 15, 24, 24),
    25000: ('image', 7, 5, 4, 24),
    25001: ('mask', 7, 5, 4, 24),
    25002: ('image', 2, 18, 4, 24),
    # The on/off label lines: the frame strip (plain, bit 0, bit 2) and the check mark with its
    # mask, Light (25003-25005) and Dark (25106-25108).
    25003: ('image', 3, 17, 3, 24),
    25004: ('image', 18, 18, 1, 24),
    25005: ('mask', 18, 18, 1, 24),
    25006: ('image', 13, 13, 4, 24),
    25007: ('mask', 13, 13, 4, 24),
    25100: ('image', 7, 5, 4, 24),
    25101: ('mask', 7, 5, 4, 24),
    25102: ('image', 2, 18, 4, 24),
    25106: ('image', 5, 20, 3, 24),
    25107: ('image', 18, 18, 1, 24),
    25108: ('mask', 18, 18, 1, 24),
    25109: ('image', 13, 13, 4, 24),
    25110: ('mask', 13, 13, 4, 24),
    # The trend legends (check boxes, expand icons, toggle, title strip, extra icon button) and
    # the image marks' open and close buttons, Light (24xxx) and Dark (23xxx).
    23043: ('image', 1, 20, 1, 24),
    23049: ('image', 16, 16, 2, 24),
    23050: ('image', 16, 16, 4, 24),
    23051: ('mask', 16, 16, 4, 24),
    23052: ('image', 16, 16, 2, 24),
    23053: ('mask', 16, 16, 2, 24),
    23080: ('image', 17, 15, 4, 24),
    23081: ('mask', 17, 15, 4, 24),
    23082: ('image', 18, 15, 4, 24),
    23083: ('mask', 18, 15, 4, 24),
    24043: ('image', 1, 20, 1, 24),
    24049: ('image', 16, 16, 2, 24),
    24050: ('image', 16, 16, 4, 24),
    24051: ('mask', 16, 16, 4, 24),
    24052: ('image', 16, 16, 2, 24),
    24053: ('mask', 16, 16, 2, 24),
    24080: ('image', 17, 15, 4, 24),
    24081: ('mask', 17, 15, 4, 24),
    24082: ('image', 18, 15, 4, 24),
    24083: ('mask', 18, 15, 4, 24),
    25020: ('image', 16, 16, 1, 24),
    25130: ('image', 16, 16, 1, 24),
    # The report sheets: the status-mark icons (Er, Ov, Pw, Cg, Bo) with their mask, the channel
    # title frames (normal, disabled) of the Light (23058) and Dark (24058) styles, and the first
    # columns' title icons with their masks, Light (2501x) and Dark (2512x).
    407: ('image', 12, 12, 5, 24),
    408: ('mask', 12, 12, 5, 24),
    23058: ('image', 3, 42, 2, 24),
    24058: ('image', 5, 40, 2, 24),
    25016: ('image', 16, 16, 1, 24),
    25017: ('mask', 16, 16, 1, 24),
    25018: ('image', 16, 16, 1, 24),
    25019: ('mask', 16, 16, 1, 24),
    25126: ('image', 16, 16, 1, 24),
    25127: ('mask', 16, 16, 1, 24),
    25128: ('image', 16, 16, 1, 24),
    25129: ('mask', 16, 16, 1, 24),
    # The auxiliary windows: the progress window's frame and its close button strip with mask,
    # Light (25011-25013) and Dark (25120-25122); the copy and print buttons (419-422) of the
    # message image and File Information windows, and the statistics panel's Recalculate button (423, 424):
# their masks here, their pictures in PANEL_BUTTONS.
    25011: ('image', 3, 3, 1, 24),
    25012: ('image', 9, 9, 4, 24),
    25013: ('mask', 9, 9, 4, 24),
    25120: ('image', 5, 5, 1, 24),
    25121: ('image', 9, 9, 4, 24),
    25122: ('mask', 9, 9, 4, 24),
    420: ('mask', 24, 24, 1, 24),
    422: ('mask', 24, 24, 1, 24),
    424: ('mask', 24, 24, 1, 24),
}


# Images drawn through a 1-bit mask: the transparent blit (mask ANDed, image XORed) leaves the
# background only where the image is black, so these images are black where their mask is.
UNDER_ONE_BIT_MASK = {
    20003, 20009, 20011, 20013, 20018, 20020, 20028, 20031, 20036, 20039, 20059, 20062, 20064, 20066,
    20070, 20073, 20075, 20077, 20079, 20081, 20085, 20104, 21103, 21109, 21123, 21127, 21130, 21132,
    21136, 21139, 21144, 21147, 21152, 21155, 21159, 21162, 21164, 21174, 21177, 21204,
}


# The radio strips and their masks (the skinned radio buttons and the radio group boxes).
RADIO_IMAGES = {20015, 21115, 20068, 21168}
RADIO_MASKS = {20016, 21116, 20069, 21169}

# The icon buttons' own images, id: (glyph, pressed), each ICON_SIZE square, 24-bit, no mask.
ICON_SIZE = 24
ICONS = {
    603: ("import", False),
    604: ("import", True),
    605: ("export", False),
    606: ("export", True),
    607: ("operation", False),
    609: ("operation", True),
}


# The integration tool bar's strips, image id: (glyph, frame order). Radio and toggle buttons
# order their frames off, on, disabled off, disabled on; the previous and next buttons normal,
# disabled, pressed, hover.
TOOL_ICON_SIZE = 30
TOOL_ICONS = {
    425: ("D", "toggle"),
    427: ("W", "toggle"),
    429: ("M", "toggle"),
    431: ("Y", "toggle"),
    433: ("bars", "toggle"),
    435: ("trend", "toggle"),
    437: ("cursor", "toggle"),
    439: ("split", "toggle"),
    441: ("legend", "toggle"),
    443: ("previous", "push"),
    445: ("next", "push"),
}

# Letters of 5 x 7 cells, drawn three pixels to a cell.
LETTERS = {
    "D": ["1110.", "1..1.", "1...1", "1...1", "1...1", "1..1.", "1110."],
    "W": ["1...1", "1...1", "1...1", "1.1.1", "1.1.1", "11.11", "1...1"],
    "M": ["1...1", "11.11", "1.1.1", "1.1.1", "1...1", "1...1", "1...1"],
    "Y": ["1...1", "1...1", ".1.1.", "..1..", "..1..", "..1..", "..1.."],
}


def near_segment(x, y, a, b, width):
    """Whether (x, y) lies within width / 2 of the segment from a to b."""
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / float(dx * dx + dy * dy)))
    return ((x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2) ** 0.5 <= width / 2


def tool_icon_inked(glyph, x, y):
    """Whether the glyph covers (x, y) of a 30 x 30 tool-bar icon."""
    if glyph in LETTERS:
        cx, cy = (x - 7) // 3, (y - 4) // 3
        return 0 <= cx < 5 and 0 <= cy < 7 and x >= 7 and y >= 4 and LETTERS[glyph][cy][cx] == "1"
    if glyph == "bars":
        axis = (x == 5 and 5 <= y <= 24) or (y == 24 and 5 <= x <= 24)
        bars = any(left <= x <= left + 3 and top <= y <= 23 for left, top in ((8, 14), (14, 7), (20, 17)))
        return axis or bars
    if glyph == "trend":
        axis = (x == 5 and 5 <= y <= 24) or (y == 24 and 5 <= x <= 24)
        points = [(6, 20), (11, 12), (17, 17), (24, 7)]
        return axis or any(near_segment(x, y, points[i], points[i + 1], 2.2) for i in range(3))
    if glyph == "cursor":
        line = 14 <= x <= 15 and 7 <= y <= 22
        top = 3 <= y <= 6 and abs(x - 14.5) <= 6.5 - y
        bottom = 23 <= y <= 26 and abs(x - 14.5) <= y - 22.5
        return line or top or bottom
    if glyph == "split":
        def pane(top, bottom):
            return 5 <= x <= 24 and top <= y <= bottom and (x in (5, 24) or y in (top, bottom) or y == top + 1)
        return pane(5, 13) or pane(16, 24)
    if glyph == "legend":
        for row in (7, 14, 21):
            if 5 <= x <= 8 and row - 2 <= y <= row + 1:
                return True
            if 11 <= x <= 24 and row - 1 <= y <= row:
                return True
        return False
    if glyph == "previous":
        return 8 <= x <= 21 and abs(y - 14.5) <= (x - 8) * 0.75 + 0.5
    if glyph == "next":
        return 8 <= x <= 21 and abs(y - 14.5) <= (21 - x) * 0.75 + 0.5
    return False


def tool_icon_pixel(glyph, order, x, y, frame):
    """A frame of a tool-bar icon: light face, darker when on or pressed, a flat grey with a
    faint glyph when disabled, ringed in blue when hot."""
    if order == "toggle":
        on, disabled, hover = frame in (1, 3), frame >= 2, False
    else:
        on, disabled, hover = frame == 2, frame == 1, frame == 3
    size = TOOL_ICON_SIZE
    edge = min(x, y, size - 1 - x, size - 1 - y)
    if edge == 0:
        if hover:
            return (50, 110, 200)
        return (150, 150, 150) if disabled else (60, 80, 120) if on else (120, 130, 150)
    if hover and edge == 1:
        return (120, 170, 235)
    shift = 1 if on else 0  # on or pressed: the glyph one pixel down and right
    if tool_icon_inked(glyph, x - shift, y - shift):
        return (140, 140, 140) if disabled else (10, 30, 90) if on else (30, 60, 130)
    if disabled:
        return (180, 180, 180) if on else (208, 208, 208)
    if on:
        return (170, 190, 222)
    return (225, 235, 250) if hover else (235, 238, 242)


def tool_icon_mask(x, y):
    """Opaque inside, half blended on the outer ring so the face's corners soften."""
    size = TOOL_ICON_SIZE
    return 128 if x in (0, size - 1) or y in (0, size - 1) else 255


def frame_blue(index):
    return 8 + 10 * index


# The faces that carry a text: their red and green by frame, chosen so that the record's text
# colour of that state reads on them (a contrast ratio of 4.5 or more); the blue still tells the
# frame. Frames not named keep the colour of their id. Push buttons: normal, disabled, pressed,
# hover, each face its own and far enough from the normal one to be seen at a glance (a hot face
# lighter, a pressed one darker, a disabled one dull in Light and dim in Dark); tabs:
# unselected, selected (in Dark a lighter face than the unselected tabs), and the two disabled;
# button labels: enabled, disabled.
READABLE_FACES = {
    20011: {0: (224, 226), 1: (194, 196), 2: (40, 50), 3: (250, 244)},
    20018: {0: (60, 70), 1: (232, 236)},
    20057: {0: (235, 235)},
    21111: {0: (50, 50), 1: (20, 20), 2: (25, 25), 3: (72, 72)},
    21118: {0: (50, 50), 1: (90, 90)},
}


# The icon buttons' faces, which carry a picture rather than a text and show the button's state
# when its picture is one image for every state: red and green by frame (normal, disabled,
# pressed, hot): paler when disabled, darker when pressed, lighter when hot. Frames not named
# keep the colour of their id.
STATE_FACES = {
    20013: {0: (65, 127), 1: (150, 162), 2: (35, 80), 3: (100, 165)},
    21113: {0: (125, 67), 1: (72, 62), 2: (82, 42), 3: (165, 100)},
    # The list windows' column headers and filter buttons (Light, Dark): two pixels wide, so all
    # border, drawn at half these values; pressed a darker olive, hot a green one, both dark
    # enough for the pressed and hot texts to read.
    25002: {2: (80, 96), 3: (80, 240)},
    25102: {2: (100, 92), 3: (100, 220)},
}


# The trend legends' channel check boxes (unchecked, checked, and the two disabled), Light and
# Dark: the checked frames carry a dark tick, the disabled ones are grey with a grey tick; the
# middle pixel keeps the frame's blue.
LEGEND_CHECKS = {23050, 24050}


def legend_check_pixel(colour, x, y, width, height, index):
    disabled = index >= 2
    face = (170, 170, 170) if disabled else colour
    if min(x, y, width - 1 - x, height - 1 - y) == 0:
        result = tuple(c // 2 for c in face)
    elif index % 2 == 1 and (near_segment(x, y, (3.5, 8.0), (6.5, 11.5), 2.6) or
                             near_segment(x, y, (6.5, 11.5), (12.5, 3.5), 2.6)):
        result = (110, 110, 110) if disabled else (20, 30, 60)
    else:
        result = face
    if (x, y) == (width // 2, height // 2):
        result = result[:2] + (frame_blue(index),)
    return result


def skin_pixel(bitmap_id, kind, depth, x, y, width, height, index):
    edge = min(x, y, width - 1 - x, height - 1 - y)
    if kind == "mask":
        if edge == 0:
            return 0
        if depth == 24 and edge == 1:
            return 128
        return 255
    red = 64 + (bitmap_id * 37) % 160
    green = 64 + (bitmap_id * 91) % 160
    red, green = READABLE_FACES.get(bitmap_id, STATE_FACES.get(bitmap_id, {})).get(index, (red, green))
    colour = (red, green, frame_blue(index))
    if bitmap_id in LEGEND_CHECKS:
        return legend_check_pixel(colour, x, y, width, height, index)
    # A one-pixel-wide face is all border: a face that carries a text keeps its colour there.
    if edge == 0 and not (width == 1 and bitmap_id in READABLE_FACES):
        return (0, 0, 0) if bitmap_id in UNDER_ONE_BIT_MASK else tuple(c // 2 for c in colour)
    return colour


# The sorted column's mark strips (ascending active, inactive, descending active, inactive) and
# their masks, Light and Dark: an up triangle for ascending, a down one for descending.
SORT_MARK_IMAGES = {25000: ((60, 60), (150, 150)), 25100: ((230, 230), (120, 120))}
SORT_MARK_MASKS = {25001, 25101}


def sort_mark_pixel(bitmap_id, kind, x, y, width, height, index):
    middle = (width - 1) // 2
    if index < 2:
        inside = 1 <= y <= middle + 1 and abs(x - middle) <= y - 1
    else:
        inside = y <= middle and abs(x - middle) <= middle - y
    if kind == "mask":
        return 255 if inside else 0
    active, inactive = SORT_MARK_IMAGES[bitmap_id]
    if not inside:
        return (0, 0, 0)
    return (active if index % 2 == 0 else inactive) + (frame_blue(index),)


# The check boxes (off, on, off disabled, on disabled), Light and Dark: a box of the look's
# field colour with a border, a tick in the on frames, greyed when disabled (in Dark a dimmer
# field and border). The middle pixel's blue still tells the frame.
CHECK_IMAGES = {
    # id: (field, disabled field, border, disabled border, tick, disabled tick)
    20017: ((252, 252, 252), (214, 214, 214), (96, 96, 96), (96, 96, 96), (24, 24, 24), (120, 120, 120)),
    21117: ((60, 60, 60), (32, 32, 32), (150, 150, 150), (96, 96, 96), (240, 240, 240), (110, 110, 110)),
}


# The drop-down arrows (enabled, disabled) and their 1-bit masks: a down triangle from the
# second row, dark on the Light look's fields and light on the Dark look's, paler when disabled.
ARROW_IMAGES = {20003: ((40, 40, 40), (150, 150, 150)), 20009: ((40, 40, 40), (150, 150, 150)),
                21103: ((235, 235, 235), (110, 110, 110)), 21109: ((235, 235, 235), (110, 110, 110))}
ARROW_MASKS = {20004, 20010, 21104, 21110}


def arrow_pixel(bitmap_id, kind, x, y, width, height, index):
    row = y - 1
    inside = row >= 0 and row <= x <= width - 1 - row
    if kind == "mask":
        return 255 if inside else 0
    if not inside:
        return (0, 0, 0)
    colour = ARROW_IMAGES[bitmap_id][1 if index else 0]
    # The Light arrows are dark enough to carry the frame's blue all over; the Dark ones only in
    # the middle, where a probe reads it.
    if bitmap_id < 21000 or (x, y) == (width // 2, height // 2):
        colour = colour[:2] + (frame_blue(index),)
    return colour


def check_pixel(bitmap_id, kind, x, y, width, height, index):
    field, disabled_field, border, disabled_border, tick, disabled_tick = CHECK_IMAGES[bitmap_id]
    disabled, on = index >= 2, index % 2 == 1
    edge = min(x, y, width - 1 - x, height - 1 - y)
    if edge == 0:
        colour = disabled_border if disabled else border
    elif on and (near_segment(x, y, (2.5, 6.5), (5.0, 9.5), 2.6) or near_segment(x, y, (5.0, 9.5), (10.0, 2.5), 2.6)):
        colour = disabled_tick if disabled else tick
    else:
        colour = disabled_field if disabled else field
    if (x, y) == (width // 2, height // 2):
        colour = colour[:2] + (frame_blue(index),)
    return colour


def radio_pixel(bitmap_id, kind, x, y, width, height, index):
    """A radio frame: a light disc in a dark ring, a dark dot in the middle when on (odd
    frames), all greyed when disabled (frames 2 and 3)."""
    radius = width / 2
    distance = ((x - (width - 1) / 2) ** 2 + (y - (height - 1) / 2) ** 2) ** 0.5
    if kind == "mask":
        return 255 if distance <= radius - 0.5 else 128 if distance <= radius + 0.3 else 0
    disabled = index >= 2
    if distance > radius - 1.6:
        return (150, 150, 150) if disabled else (50, 60, 80)
    if index % 2 == 1 and distance <= radius * 0.45:
        return (130, 130, 130) if disabled else (20, 30, 60)
    return (215, 215, 215) if disabled else (250, 250, 250)


def icon_inked(glyph, x, y):
    """Whether the glyph covers (x, y) of a 24 x 24 icon."""
    if glyph == "operation":
        # A monitor: a framed screen on a foot.
        frame = 2 <= x <= 21 and 3 <= y <= 16 and (x in (2, 3, 20, 21) or y in (3, 4, 15, 16))
        foot = (10 <= x <= 13 and 17 <= y <= 18) or (6 <= x <= 17 and 19 <= y <= 20)
        return frame or foot
    # A tray at the bottom and an arrow into it (import) or out of it (export).
    tray = (3 <= x <= 20 and 19 <= y <= 20) or (x in (3, 4, 19, 20) and 14 <= y <= 20)
    if glyph == "import":
        shaft = 11 <= x <= 12 and 1 <= y <= 10
        head = 10 <= y <= 16 and abs(x - 11.5) <= 16 - y
    else:
        shaft = 11 <= x <= 12 and 8 <= y <= 17
        head = 1 <= y <= 7 and abs(x - 11.5) <= y - 1
    return tray or shaft or head


def icon_pixel(glyph, pressed, x, y):
    shift = 1 if pressed else 0  # pressed: the glyph one pixel down and right, a darker square
    if x in (0, ICON_SIZE - 1) or y in (0, ICON_SIZE - 1):
        return (120, 130, 150)
    if icon_inked(glyph, x - shift, y - shift):
        return (30, 60, 130)
    return (200, 210, 225) if pressed else (235, 238, 242)


# The panels' and windows' icon buttons, image id: glyph. Each is one ICON_SIZE picture the
# button draws in every state (its skinned face shows the state): a glyph on a light square.
# Their masks (the next ids) are in SKINS.
PANEL_BUTTONS = {419: "copy", 421: "print", 423: "recalculate"}


def panel_glyph(glyph, x, y):
    """What the glyph has at (x, y) of a 24 x 24 frame: "ink", "paper" or None."""
    def box(left, top, right, bottom):
        if left <= x <= right and top <= y <= bottom:
            return "ink" if x in (left, right) or y in (top, bottom) else "paper"
        return None
    if glyph == "copy":
        # Two sheets, the front one over the back one, with lines of text on the front.
        front = box(9, 8, 20, 21)
        if front == "paper" and y in (12, 15, 18) and 11 <= x <= 18:
            return "ink"
        return front or box(3, 2, 14, 15)
    if glyph == "print":
        # A printer: the sheet going in at the top, the body, the printed sheet coming out.
        out = box(6, 14, 17, 21)
        if out == "paper" and y in (17, 19) and 8 <= x <= 15:
            return "ink"
        if out:
            return out
        if 2 <= x <= 21 and 8 <= y <= 15:
            return "paper" if (x, y) in ((18, 10), (19, 10)) else "ink"
        return box(6, 2, 17, 8)
    # Recalculate: a ring of two arrows chasing each other round, each ring half ending in a
    # head (at the right pointing down, at the left pointing up).
    dx, dy = x - 11.5, y - 11.5
    distance = (dx * dx + dy * dy) ** 0.5
    if 5.4 <= distance <= 7.4 and not ((dx > 0 and -0.5 <= dy <= 3.5) or (dx < 0 and -3.5 <= dy <= 0.5)):
        return "ink"
    if 11 <= y <= 14 and abs(x - 17.9) <= 14.4 - y:
        return "ink"
    if 9 <= y <= 12 and abs(x - 5.1) <= y - 8.6:
        return "ink"
    return None


def panel_button_pixel(glyph, x, y):
    if x in (0, ICON_SIZE - 1) or y in (0, ICON_SIZE - 1):
        return (120, 130, 150)
    part = panel_glyph(glyph, x, y)
    if part == "ink":
        return (30, 60, 130)
    return (255, 255, 255) if part == "paper" else (235, 238, 242)


def pixel(kind, colour, x, y, width, height, index):
    border = x == 0 or y == 0 or x == width - 1 or y == height - 1
    if kind == "mask":
        return (0, 0, 0) if border else (255, 255, 255)
    if border:
        return tuple(c // 2 for c in colour)
    # The image number as dots along the middle row.
    if y == height // 2 and x % 2 == 1 and x // 2 < index:
        return (255, 255, 255)
    return colour


# The display-setting check-texts strip (unchecked, unchecked disabled, checked, checked
# disabled): the blue box of the normal frame, a dark tick when checked, grey when disabled.
CHECK_TEXTS = {22322}


# The display-setting paste toggles' nine-patch faces (normal, disabled, pressed, hot), on and
# off, Dark (22433, 22434) and Light (20137, 20138): the normal face in its own colour, grey when
# disabled, darker when pressed, lighter when hot.
TOGGLE_FACES = {22433, 22434, 20137, 20138}


def toggle_face_pixel(colour, x, y, width, height, index):
    if index == 1:
        face = (165, 165, 165)
    elif index == 2:
        face = tuple(c * 3 // 5 for c in colour)
    elif index == 3:
        face = tuple(c + (255 - c) * 7 // 20 for c in colour)
    else:
        face = colour
    if x == 0 or y == 0 or x == width - 1 or y == height - 1:
        return tuple(c // 2 for c in face)
    return face


def check_texts_pixel(colour, x, y, width, height, index):
    disabled, checked = index % 2 == 1, index >= 2
    face = (170, 170, 170) if disabled else colour
    if x == 0 or y == 0 or x == width - 1 or y == height - 1:
        return tuple(c // 2 for c in face)
    if checked and (near_segment(x, y, (3.5, 8.0), (6.5, 11.5), 2.6) or
                    near_segment(x, y, (6.5, 11.5), (12.5, 3.5), 2.6)):
        return (110, 110, 110) if disabled else (20, 30, 60)
    return face


def chunk(tag, data):
    return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)


def png(width, height, rows):
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def png_1bit(width, height, rows):
    """Rows of 0 / 255 values as a 1-bit grey PNG (bits packed from the most significant)."""
    packed = []
    for row in rows:
        line = bytearray((width + 7) // 8)
        for x, v in enumerate(row):
            if v:
                line[x // 8] |= 0x80 >> (x % 8)
        packed.append(b"\0" + bytes(line))
    header = struct.pack(">IIBBBBB", width, height, 1, 0, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(packed), 9))
            + chunk(b"IEND", b""))


def write(target, data):
    temporary = target.with_suffix(".png.tmp")
    temporary.write_bytes(data)
    temporary.replace(target)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = Path(sys.argv[1]) / "bitmaps"
    folder.mkdir(parents=True, exist_ok=True)
    for bitmap_id, (kind, width, height, count, colour) in sorted(BITMAPS.items()):
        draw = ((lambda k, *rest: check_texts_pixel(*rest)) if bitmap_id in CHECK_TEXTS else
                (lambda k, *rest: toggle_face_pixel(*rest)) if bitmap_id in TOGGLE_FACES else pixel)
        rows = [[draw(kind, colour, x % width, y, width, height, x // width) for x in range(width * count)]
                for y in range(height)]
        write(folder / f"{bitmap_id}.png", png(width * count, height, rows))
    for bitmap_id, (kind, width, height, count, depth) in sorted(SKINS.items()):
        draw = check_pixel if bitmap_id in CHECK_IMAGES else arrow_pixel if bitmap_id in ARROW_IMAGES.keys() | ARROW_MASKS else radio_pixel if bitmap_id in RADIO_IMAGES | RADIO_MASKS else (
            sort_mark_pixel if bitmap_id in SORT_MARK_IMAGES.keys() | SORT_MARK_MASKS else (
                lambda i, k, *rest: skin_pixel(i, k, depth, *rest)))
        rows = [[draw(bitmap_id, kind, x % width, y, width, height, x // width) for x in range(width * count)]
                for y in range(height)]
        if depth == 1:
            data = png_1bit(width * count, height, rows)
        else:
            if kind == "mask":
                rows = [[(v, v, v) for v in row] for row in rows]
            data = png(width * count, height, rows)
        write(folder / f"{bitmap_id}.png", data)
    for bitmap_id, (glyph, order) in sorted(TOOL_ICONS.items()):
        size = TOOL_ICON_SIZE
        rows = [[tool_icon_pixel(glyph, order, x % size, y, x // size) for x in range(size * 4)] for y in range(size)]
        write(folder / f"{bitmap_id}.png", png(size * 4, size, rows))
        masks = [[(v, v, v) for v in (tool_icon_mask(x % size, y) for x in range(size * 4))] for y in range(size)]
        write(folder / f"{bitmap_id + 1}.png", png(size * 4, size, masks))
    for bitmap_id, glyph in sorted(PANEL_BUTTONS.items()):
        rows = [[panel_button_pixel(glyph, x, y) for x in range(ICON_SIZE)] for y in range(ICON_SIZE)]
        write(folder / f"{bitmap_id}.png", png(ICON_SIZE, ICON_SIZE, rows))
    for bitmap_id, (glyph, pressed) in sorted(ICONS.items()):
        rows = [[icon_pixel(glyph, pressed, x, y) for x in range(ICON_SIZE)] for y in range(ICON_SIZE)]
        write(folder / f"{bitmap_id}.png", png(ICON_SIZE, ICON_SIZE, rows))


if __name__ == "__main__":
    main()
