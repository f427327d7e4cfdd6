#!/usr/bin/python3
"""The layer check on small trees: a clean tree passes; an include that climbs, a folder on no
floor, two folders that include each other and two rooms of a folder that include each other
are each found and named.

Usage: tests/scripts/check_layers_test.py
"""
import importlib.util
import os
import shutil
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no cache beside the script in the tree
HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-layers.py")
spec = importlib.util.spec_from_file_location("check_layers", SCRIPT)
check_layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layers)

FLOORS = [
    (2, ("top/", "split/high/")),
    (1, ("middle/",)),
    (0, ("bottom/", "split/low/")),
]


class CheckLayersTest(unittest.TestCase):
    def tree(self, files):
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        for path, includes in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write("".join(f'#include "{i}"\n' for i in includes) + "int x;\n")
        return root

    def run_check(self, files, shared=None, rooms=()):
        lines = []
        result = check_layers.check(self.tree(files), quiet=False, out=lines.append, floors=FLOORS,
                                    shared=shared or {}, rooms=rooms)
        return result, "\n".join(lines)

    def test_a_tree_whose_includes_run_down_passes(self):
        (climbs, unplaced, pairs), text = self.run_check({
            "top/Top.cpp": ["middle/Middle.h", "bottom/Bottom.h", "<vector>"],
            "middle/Middle.h": ["bottom/Bottom.h"],
            "bottom/Bottom.h": [],
            "tests/anywhere/Test.cpp": ["top/Top.h", "nowhere/Lost.h"],
        })
        self.assertEqual((climbs, unplaced, pairs), ([], [], []))
        self.assertIn("floor 2: top/, split/high/", text)
        self.assertIn("floor 2 -> floor 1: 1", text)

    def test_a_climbing_include_and_a_folder_on_no_floor_both_fail(self):
        (climbs, unplaced, pairs), text = self.run_check({
            "top/Top.cpp": ["middle/Middle.h"],
            "middle/Middle.h": ["bottom/Bottom.h"],
            "bottom/Bottom.h": ["top/Top.h"],
            "stray/Lost.cpp": ["bottom/Bottom.h"],
        })
        self.assertEqual(climbs, ["bottom/Bottom.h:1: includes top/Top.h "
                                  "(bottom/ on floor 0 -> top/ on floor 2)"])
        self.assertEqual(unplaced, ["stray/Lost.cpp"])
        self.assertIn("files on no floor:\n  stray/Lost.cpp", text)
        self.assertIn("includes that climb a floor:", text)

    def test_two_folders_that_include_each_other_fail_unless_listed(self):
        files = {
            "split/high/High.cpp": ["middle/Middle.h"],
            "middle/Middle.h": ["split/low/Low.h"],
            "split/low/Low.h": [],
        }
        (climbs, unplaced, pairs), text = self.run_check(files)
        self.assertEqual((climbs, unplaced), ([], []))
        self.assertEqual(pairs, ["middle/ <-> split/: middle/Middle.h includes split/low/Low.h; "
                                 "split/high/High.cpp includes middle/Middle.h"])
        self.assertIn("folders that include each other:", text)
        listed = {("middle/", "split/"): "split/high/ stands on middle/"}
        self.assertEqual(self.run_check(files, listed)[0], ([], [], []))
        # A listed pair that no longer includes each other is struck from the list.
        del files["split/high/High.cpp"]
        self.assertEqual(self.run_check(files, listed)[0][2], ["middle/ <-> split/"])

    def test_two_rooms_of_a_folder_that_include_each_other_fail_on_one_floor(self):
        files = {
            "top/Top.cpp": ["top/front/Front.h"],
            "top/front/Front.cpp": ["top/back/Back.h", "middle/Middle.h"],
            "top/back/Back.cpp": ["top/front/Front.h"],
            "middle/Middle.h": [],
        }
        (climbs, unplaced, pairs), text = self.run_check(files, rooms=("top/",))
        self.assertEqual((climbs, unplaced), ([], []))
        self.assertEqual(pairs, ["top/back/ <-> top/front/: top/back/Back.cpp includes top/front/Front.h; "
                                 "top/front/Front.cpp includes top/back/Back.h"])
        self.assertIn("rooms that include each other:", text)
        self.assertIn("  top/ -> top/front/: 1", text)
        # Includes one way only pass, and a folder not written in rooms is not judged by rooms.
        del files["top/back/Back.cpp"]
        (climbs, unplaced, pairs), text = self.run_check(files, rooms=("top/",))
        self.assertEqual((climbs, unplaced, pairs), ([], [], []))
        self.assertIn("no two rooms of top/ include each other", text)
        files["top/back/Back.cpp"] = ["top/front/Front.h"]
        self.assertEqual(self.run_check(files)[0], ([], [], []))


if __name__ == "__main__":
    unittest.main()
