#!/usr/bin/python3
"""Places every source file of the tree on a floor and fails on an include that climbs.

The floors, top to bottom (a file may include its own floor or any floor below it):
  18 app/ with app/program/, runner/, service/program/ (the programs)
  17.5 app/frame/ (the main frame: its bars, layout, profile and further documents)
  17.4 app/commands/ (the frame's and the application's commands and their hosts)
  17.3 app/documents/ (the data, superimposed, integration and report documents, their templates)
  17.2 app/views/ (the graph, list, sheet, circular, superimposed, report and TLOG views)
  17.1 app/shell/ (what the rooms above reach of the frame: its host interface, menus, helpers,
     panels and document kinds; the error table, the progress thread, the display options and
     the shell's dialogs)
  17 app/startup/ (the viewer's command line, single instance and its channel, the parent
     channel, the start-up steps and the language switch)
  16 panels/ (the tool panels and information dialogs)
  15 search/views/ (the Search Open view), integration/screens/ (the integration screen)
  14 dialogs/ (the file, print and progress dialogs the shell runs)
  13 integration/data/ (the integration document, which runs the Convert dialog)
  12 reports/screens/, reports/kt/screens/ (the report screens), tlog/ (the TLOG files, their
     view and their conversion)
  11 screens/ (with the operation-log filter list), screens/settings/ (the display-setting
     screens), export/screens/ (the Convert and export dialogs), reports/widgets/ (the report
     sheets), superimposed/ (the superimposed display)
  10 ui/dialog/ (the dialog shell the screens run in)
   9 graph/, superimposed/graph/, ui/sheet/, ui/skin/ (the skinned widgets)
   8 search/engine/ (the data-file search over the documents and readers)
   7 export/convert/ (the convertors over the documents), reports/documents/, reports/kt/ (the
     report documents)
   6 model/ (documents, data, lists, parameters and the integration open conditions)
   5 graph/sources/ (the abstract trend sources model/ implements)
   4 ui/framework/ (and the rest of ui/, which model/ builds on), dataserver/ (the data server
     client), signature/ (the signed-file records)
   3 fileaccess/ (the readers), settings/ (the setting files), export/ with export/xls/ and
     export/xlsx/ (the file writers), reports/text/ (the text write handler), zezadurar/ (the
     runner's settings and service protocol), service/ (the print service), signature/kerberos/
   2 platform/gdi/, platform/gtk/, platform/frame/ (above foundation/; platform/frame/ holds the
     main frame's menus, bars and document/view layer, drawn through platform/gdi/)
   1 foundation/
   0 platform/ itself and resources/ (the generated resource ids)

Every .h and .cpp outside tests/ and bench/ must be placed (the longest matching prefix places a
path); a file no prefix places fails the check, as does an include that climbs. A second check
lists the pairs of top-level folders that include each other, which fail the check unless they
are written in SHARED_NAMES below (a folder whose rooms stand on floors on both sides of another
folder). A third lists the rooms of a folder written in ROOMS (its subfolders, and the folder's
own files as one room) that include each other, which always fail the check.

Usage: scripts/check-layers.py [--quiet] [root]   (exit status 1 on a climb, an unplaced file or
an unlisted pair of folders or rooms that include each other)
"""
import os
import re
import sys

# (floor, folder prefixes), top to bottom as the table above.
FLOORS = [
    (18, ("app/", "runner/", "service/program/")),
    (17.5, ("app/frame/",)),
    (17.4, ("app/commands/",)),
    (17.3, ("app/documents/",)),
    (17.2, ("app/views/",)),
    (17.1, ("app/shell/",)),
    (17, ("app/startup/",)),
    (16, ("panels/",)),
    (15, ("search/views/", "integration/screens/")),
    (14, ("dialogs/",)),
    (13, ("integration/data/",)),
    (12, ("reports/screens/", "reports/kt/screens/", "tlog/")),
    (11, ("screens/", "screens/settings/", "export/screens/", "reports/widgets/", "superimposed/")),
    (10, ("ui/dialog/",)),
    (9, ("graph/", "superimposed/graph/", "ui/sheet/", "ui/skin/")),
    (8, ("search/engine/",)),
    (7, ("export/convert/", "reports/documents/", "reports/kt/")),
    (6, ("model/",)),
    (5, ("graph/sources/",)),
    (4, ("ui/", "dataserver/", "signature/")),
    (3, ("fileaccess/", "settings/", "export/", "reports/text/", "zezadurar/", "service/",
         "signature/kerberos/")),
    (2, ("platform/gdi/", "platform/gtk/", "platform/frame/")),
    (1, ("foundation/",)),
    (0, ("platform/", "resources/")),
]
# Top-level folders whose rooms stand on floors on both sides of another folder, so that the two
# include each other by name only: (folder, folder): why.
SHARED_NAMES = {
    ("foundation/", "platform/"): "platform/gdi/, gtk/ and frame/ stand on foundation/",
}
# Folders whose rooms (their subfolders) stand on floors of their own: no two rooms of one of them
# may include each other, whatever their floors.
ROOMS = ("app/",)
# Trees that are not part of the product's layering: their includes are not read.
SKIPPED = ("tests/", "bench/", "build", ".git/")
SOURCE = (".h", ".cpp")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)


def place(path, floors=FLOORS):
    """The (prefix, floor) of the longest prefix that places path, or None."""
    best = None
    for floor, prefixes in floors:
        for prefix in prefixes:
            if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
                best = (prefix, floor)
    return best


def top(path):
    return path.split("/", 1)[0] + "/"


def room(path, rooms=ROOMS):
    """The room of a path inside one of the folders in rooms (the folder itself for its own
    files), or None."""
    for folder in rooms:
        if path.startswith(folder):
            rest = path[len(folder):]
            return folder + rest.split("/", 1)[0] + "/" if "/" in rest else folder
    return None


def floor_name(floor):
    return "floor %g" % floor


def check(root, quiet=True, out=print, floors=FLOORS, shared=SHARED_NAMES, rooms=ROOMS):
    """Reads the tree under root; returns (climbs, unplaced, pairs) and prints the findings
    (pairs: the folders and the rooms that include each other)."""
    counts = {}
    climbs = []
    unplaced = []
    folders = {}
    between = {}
    room_counts = {}
    for where, dirs, files in os.walk(root):
        rel = os.path.relpath(where, root)
        rel = "" if rel == "." else rel + "/"
        dirs[:] = sorted(d for d in dirs if not (rel + d + "/").startswith(SKIPPED))
        for name in sorted(files):
            if not name.endswith(SOURCE):
                continue
            path = rel + name
            if "/" not in path:
                unplaced.append(path)
                continue
            here = place(path, floors)
            if here is None:
                unplaced.append(path)
                continue
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                text = f.read()
            for m in INCLUDE.finditer(text):
                included = m.group(1)
                there = place(included, floors)
                if there is None:
                    continue  # a header beside the file or one of a library outside the tree
                if top(path) != top(included):
                    folders.setdefault((top(path), top(included)), path + " includes " + included)
                a, b = room(path, rooms), room(included, rooms)
                if a and b and a != b and top(a) == top(b):
                    between.setdefault((a, b), path + " includes " + included)
                    room_counts[(a, b)] = room_counts.get((a, b), 0) + 1
                if here[0] == there[0]:
                    continue
                key = (floor_name(here[1]), floor_name(there[1]))
                counts[key] = counts.get(key, 0) + 1
                if there[1] > here[1]:
                    line = text.count("\n", 0, m.start()) + 1
                    climbs.append(f"{path}:{line}: includes {included} "
                                  f"({here[0]} on {key[0]} -> {there[0]} on {key[1]})")
    pairs = []
    for (a, b), example in sorted(folders.items()):
        if a < b and (b, a) in folders and (a, b) not in shared:
            pairs.append(f"{a} <-> {b}: {example}; {folders[(b, a)]}")
    room_pairs = [f"{a} <-> {b}: {example}; {between[(b, a)]}"
                  for (a, b), example in sorted(between.items()) if a < b and (b, a) in between]
    gone = [f"{a} <-> {b}" for (a, b) in sorted(shared) if (a, b) not in folders or (b, a) not in folders]
    if not quiet:
        out("floors (top to bottom)")
        for floor, prefixes in floors:
            out(f"  {floor_name(floor)}: {', '.join(prefixes)}")
        out("includes between floors (from -> to: count)")
        for (a, b), n in sorted(counts.items()):
            out(f"  {a} -> {b}: {n}")
        out("folders that include each other through rooms on different floors")
        for (a, b), why in sorted(shared.items()):
            out(f"  {a} <-> {b}: {why}")
        for folder in rooms:
            out(f"rooms of {folder} (includes between them: count)")
            for (a, b), n in sorted(room_counts.items()):
                if a.startswith(folder):
                    out(f"  {a} -> {b}: {n}")
            if not room_pairs:
                out(f"  no two rooms of {folder} include each other")
    if unplaced:
        out("files on no floor:")
        for p in unplaced:
            out("  " + p)
    if climbs:
        out("includes that climb a floor:")
        for c in climbs:
            out("  " + c)
    if pairs:
        out("folders that include each other:")
        for p in pairs:
            out("  " + p)
    if room_pairs:
        out("rooms that include each other:")
        for p in room_pairs:
            out("  " + p)
    if gone:
        out("listed as including each other, but no longer do (strike them from the list):")
        for p in gone:
            out("  " + p)
    if not (unplaced or climbs or pairs or room_pairs or gone):
        out("every file on a floor, no include climbs a floor, no two folders or rooms include each other")
    return climbs, unplaced, pairs + room_pairs + gone


def main(argv):
    quiet = "--quiet" in argv
    args = [a for a in argv if a != "--quiet"]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))
    climbs, unplaced, pairs = check(root, quiet)
    return 1 if climbs or unplaced or pairs else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
