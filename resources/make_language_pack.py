#!/usr/bin/env python3
"""Writes the language pack "Ostrevan.lang": a zip archive holding the language file
"Ostrevan.txt" of the languages the tree holds, today the built-in English alone.

Usage: make_language_pack.py STRINGS_TSV OUTPUT_LANG

The language file is tab-separated UTF-8: five header rows (the language's name with its
locale, its menu name, font face, font height and character set; the first three columns
empty), then one row a string (the program's own symbols and the framework's), "SYMBOL", "",
"string (x-stringtable)", then the text of each language, the English first. The texts keep strings.tsv's escapes (\\n, \\r, \\t and \\\\), which
the viewer reads back the same way. Symbols without a text are left out. The archive is written
beside its final name and renamed into place. Only the standard library is used.
"""
import sys
import zipfile
from pathlib import Path

# The languages, in column order: header cell, menu name, font face, font height, character set.
LANGUAGES = [("English [en-US]", "English", "", "", "0")]


def rows(strings_tsv):
    for line in Path(strings_tsv).read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#"):
            continue
        cells = line.split("\t")
        if len(cells) < 4 or cells[0] not in ("resource", "afxres") or cells[3] == "":
            continue
        yield f"{cells[1]}\t\tstring (x-stringtable)\t{cells[3]}"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    lines = ["\t\t\t" + "\t".join(lang[i] for lang in LANGUAGES) for i in range(5)]
    lines += rows(sys.argv[1])
    text = ("\n".join(lines) + "\n").encode("utf-8")
    target = Path(sys.argv[2])
    temporary = target.with_name(target.name + ".tmp")
    with zipfile.ZipFile(temporary, "w", compression=zipfile.ZIP_DEFLATED) as archive:
        info = zipfile.ZipInfo("Ostrevan.txt", date_time=(2026, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        archive.writestr(info, text)
    temporary.replace(target)


if __name__ == "__main__":
    main()
