#!/usr/bin/python3 -IS
"""Stands for the learning-model engine program in tests and benchmarks.

  fake_engine.py type=Train train=INPUT model=MODEL
  fake_engine.py type=Evaluate model=MODEL input=INPUT result=RESULT
  fake_engine.py type=Dump train=INPUT       (prints the rows' values, one row a line)

Every input file is judged with the csv module: CR LF line ends, the header of its kind, the
fixed time text and six-decimal values; a file that breaks the form ends the run with code 2.
A learned model is "ADMF tags=N" and the column means. The evaluation result of a row is the
sum of its values.

FAKE_ENGINE_MODE changes the behaviour: no-model, empty-model, exit-1, keep (learning touches
nothing), eval-fail (evaluation exits 1 without a result), silent-N (the N-th evaluation of
this log exits 0 and writes nothing). FAKE_ENGINE_LOG, when set, gets one line per run: the
arguments as JSON and, for an evaluation, the number of rows.
"""
import os
import sys

# csv.reader is the reader of the C module _csv; taken from there, a run does not pay for the
# regular expressions that the csv package imports for its dialect sniffer.
from _csv import reader as csv_reader

TIME = "2020/10/31 00:00"
DIGITS = set("0123456789")


def is_value(field):
    """' ' and a number as "%f" writes it: an optional '-', digits, '.', six digits."""
    if not field.startswith(" "):
        return False
    number = field[1:]
    if number.startswith("-"):
        number = number[1:]
    if number in ("nan", "inf"):
        return True
    whole, dot, decimals = number.partition(".")
    return bool(whole) and dot == "." and len(decimals) == 6 and set(whole + decimals) <= DIGITS


def fail(message):
    sys.stderr.write("fake engine: " + message + "\n")
    sys.exit(2)


def read_work_file(path, kind):
    with open(path, "r", encoding="ascii", newline="") as f:
        text = f.read()
    if not text.endswith("\r\n") or "\n" in text.replace("\r\n", ""):
        fail(path + ": lines must end with CR LF")
    rows = list(csv_reader(text.split("\r\n")[:-1]))
    if not rows:
        fail(path + ": no header")
    header = rows[0]
    count = len(header) - 1
    want = ["Time"] + [("value%d" % j) if kind == "evaluate" else ("Tag%04d" % (j + 1)) for j in range(count)]
    if header != want or count < 1:
        fail(path + ": header " + repr(header))
    values = []
    for n, row in enumerate(rows[1:], 1):
        if len(row) != count + 1 or row[0] != TIME:
            fail("%s: row %d %r" % (path, n, row))
        for field in row[1:]:
            if not is_value(field):
                fail("%s: row %d value %r" % (path, n, field))
        values.append([float(v) for v in row[1:]])
    return count, values


def main():
    args = dict(a.split("=", 1) for a in sys.argv[1:] if "=" in a)
    mode = os.environ.get("FAKE_ENGINE_MODE", "")
    log = os.environ.get("FAKE_ENGINE_LOG")
    kind = args.get("type")
    entry = {"argv": sys.argv[1:]}
    code = 0
    if kind == "Train":
        count, values = read_work_file(args["train"], "train")
        model = args["model"]
        if mode == "empty-model":
            open(model, "w").close()
        elif mode not in ("no-model", "keep"):
            means = [sum(col) / len(values) if values else 0.0 for col in zip(*values)] or [0.0] * count
            with open(model, "w") as f:
                f.write("ADMF tags=%d\n" % count)
                f.write(" ".join("%.6f" % m for m in means) + "\n")
        code = 1 if mode == "exit-1" else 0
    elif kind == "Evaluate":
        with open(args["model"]) as f:
            if not f.readline().startswith("ADMF tags="):
                fail("not a model")
        count, values = read_work_file(args["input"], "evaluate")
        entry["rows"] = len(values)
        calls = 0
        if log and os.path.exists(log):
            with open(log) as f:
                calls = sum(1 for line in f if '"rows"' in line)
        silent = mode.startswith("silent-") and calls + 1 == int(mode[7:])
        if mode == "eval-fail":
            code = 1
        elif not silent:
            with open(args["result"], "w", newline="") as f:
                f.write("Time,score\r\n")
                for row in values:
                    f.write("%s,%.6f\r\n" % (TIME, sum(row)))
    elif kind == "Dump":
        import csv

        if csv.reader is not csv_reader:
            fail("csv.reader is not the reader of _csv")
        count, values = read_work_file(args["train"], "train")
        for row in values:
            print(";".join("%g" % v for v in row))
    else:
        fail("unknown type " + repr(kind))
    if log:
        import json

        with open(log, "a") as f:
            f.write(json.dumps(entry) + "\n")
    sys.exit(code)


main()
