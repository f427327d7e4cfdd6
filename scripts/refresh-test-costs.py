#!/usr/bin/env python3
"""Writes tests/test-costs.txt from a finished run's CTest times.

    scripts/refresh-test-costs.py [BUILD_DIR]   (default build-san)

Keeps the tests that took at least a second, longest first, in CTest's own cost-file form
("name runs seconds"), which scripts/test.sh copies into a fresh build folder so that CTest
starts them first.
"""
import pathlib
import sys

root = pathlib.Path(__file__).resolve().parent.parent
build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else root / "build-san")
rows = []
for line in (build / "Testing/Temporary/CTestCostData.txt").read_text().splitlines():
    if line.strip() == "---":
        break
    parts = line.split()
    if len(parts) == 3 and float(parts[2]) >= 1.0:
        rows.append((float(parts[2]), parts[0]))
rows.sort(key=lambda r: (-r[0], r[1]))
text = "".join(f"{name} 1 {cost:.1f}\n" for cost, name in rows)
out = root / "tests/test-costs.txt"
tmp = out.with_suffix(".tmp")
tmp.write_text(text)
tmp.replace(out)
print(f"{len(rows)} tests written to {out.relative_to(root)}")
