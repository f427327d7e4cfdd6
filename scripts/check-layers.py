#!/usr/bin/python3
"""Lists the includes between the layers of the tree and fails on one that climbs.

The layers, top to bottom, as shared/CONVENTIONS.md orders them: app/ and runner/; panels/ (the
tool panels and information dialogs); search/views/ (the Search Open view) and
integration/screens/ (the integration screen), which run the dialogs below; dialogs/ (the file,
print and progress dialogs the shell runs); integration/data/ (the integration document, which
runs the Convert dialog of export/screens/); screens/ and settings/screens/ (the display-setting
screens) with superimposed/ (the superimposed display, whose graph layer superimposed/graph/ sits
with graph/); ui/dialog/ (the dialog shell the screens run
in); graph/, ui/sheet/ and ui/skin/ (the skinned widgets, whose filter list works on the
operation-log manager of model/); search/engine/ (the data-file search over the documents and
readers); model/; graph/sources/ (the abstract trend sources model/ implements);
ui/framework/ (and the rest of ui/, which model/ builds on); the readers (fileaccess/);
platform/gdi/ and platform/gtk/ (above foundation/), with platform/frame/ (the main frame's
menus, bars and document/view layer, drawn through platform/gdi/); foundation/; platform/ itself. A file may
include its own layer or any layer below it. Folders the layering does not place (the service,
the settings files, the exports...) are listed but not judged.

Usage: scripts/check-layers.py [--quiet] [root]   (exit status 1 when an include climbs)
"""
import os
import re
import sys

# (folder prefix, rank): the longest matching prefix places a path; a higher rank is higher up.
LAYERS = [
    ("app/", 9),
    ("app/startup/", 8.9),
    ("runner/", 9),
    ("dialogs/", 8.5),
    ("panels/", 8.7),
    ("search/", 8.6),
    ("integration/screens/", 8.6),
    ("integration/data/", 8.2),
    ("screens/", 8),
    ("settings/screens/", 8),
    ("export/screens/", 8),
    ("superimposed/", 8),
    ("ui/dialog/", 7.5),
    ("graph/", 7),
    ("superimposed/graph/", 7),
    ("ui/sheet/", 7),
    ("ui/skin/", 7),
    ("search/engine/", 6.5),
    ("model/", 6),
    ("graph/sources/", 5),
    ("ui/", 4),
    ("fileaccess/", 3),
    ("platform/gdi/", 2),
    ("platform/gtk/", 2),
    ("platform/frame/", 2),
    ("foundation/", 1),
    ("platform/", 0),
]
NAMES = {
    9: "app/runner",
    8.9: "app/startup",
    8.7: "panels",
    8.6: "search/views, integration/screens",
    8.5: "dialogs",
    8.2: "integration/data",
    8: "screens, settings/screens, export/screens, superimposed",
    7.5: "ui/dialog",
    7: "graph, superimposed/graph, ui/sheet, ui/skin",
    6.5: "search/engine",
    6: "model",
    5: "graph/sources",
    4: "ui/framework",
    3: "readers",
    2: "platform/gdi, platform/gtk, platform/frame",
    1: "foundation",
    0: "platform",
}
# Trees that are not part of the product's layering: their includes are not read.
SKIPPED = ("tests/", "bench/", "build", ".git/")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)


def rank(path):
    best = None
    for prefix, r in LAYERS:
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, r)
    return None if best is None else best[1]


def folder(path):
    return path.split("/", 1)[0] + "/"


def main(argv):
    quiet = "--quiet" in argv
    args = [a for a in argv if a != "--quiet"]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))
    pairs = {}
    climbs = []
    for top, dirs, files in os.walk(root):
        rel_top = os.path.relpath(top, root)
        rel_top = "" if rel_top == "." else rel_top + "/"
        dirs[:] = sorted(d for d in dirs if not (rel_top + d + "/").startswith(SKIPPED))
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = rel_top + name
            from_rank = rank(path)
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                text = f.read()
            for m in INCLUDE.finditer(text):
                included = m.group(1)
                to_rank = rank(included)
                line = text.count("\n", 0, m.start()) + 1
                key_from = NAMES[from_rank] if from_rank is not None else folder(path) + " (not placed)"
                key_to = NAMES[to_rank] if to_rank is not None else folder(included) + " (not placed)"
                if key_from == key_to:
                    continue
                pairs[(key_from, key_to)] = pairs.get((key_from, key_to), 0) + 1
                if from_rank is not None and to_rank is not None and to_rank > from_rank:
                    climbs.append(f"{path}:{line}: includes {included} ({key_from} -> {key_to})")
    if not quiet:
        print("includes between layers (from -> to: count)")
        for (a, b), n in sorted(pairs.items()):
            print(f"  {a} -> {b}: {n}")
    if climbs:
        print("includes that climb a layer:")
        for c in climbs:
            print("  " + c)
        return 1
    print("no include climbs a layer")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
