#!/usr/bin/env python3
"""Turns strings.tsv into the resource symbol header and the built-in string table.

Writes <out>/resources/ResourceIds.h (the symbols as C++ constants) and <out>/ModuleStrings.cpp
(the string table sorted by id, and the two symbol-map resources: the program's resource header
as UTF-16LE text with a byte-order mark, the framework header as ASCII text).
"""
import sys
from pathlib import Path

ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\"}


def fail(line_no, message):
    sys.exit(f"strings.tsv:{line_no}: {message}")


def unescape(text, line_no):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\":
            if i + 1 >= len(text) or text[i + 1] not in ESCAPES:
                fail(line_no, f"unknown escape in {text!r}")
            out.append(ESCAPES[text[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def parse_id(text, line_no):
    try:
        value = int(text, 16) if text.lower().startswith("0x") else int(text, 10)
    except ValueError:
        fail(line_no, f"bad id {text!r}")
    if not 1 <= value <= 0xFFFF:
        fail(line_no, f"id {text} outside 1-65535")
    return value


def cpp_u16(text):
    out = []
    for ch in text:
        code = ord(ch)
        if ch in '"\\':
            out.append("\\" + ch)
        elif 0x20 <= code < 0x7F:
            out.append(ch)
        elif code > 0xFFFF:
            out.append(f"\\U{code:08X}")
        else:
            out.append(f"\\u{code:04X}" if code >= 0xA0 else f"\\x{code:X}\" u\"")
    return 'u"' + "".join(out) + '"'


def byte_array(data):
    lines = []
    for i in range(0, len(data), 16):
        lines.append("    " + ", ".join(f"0x{b:02X}" for b in data[i:i + 16]) + ",")
    return "\n".join(lines)


def main():
    source, out_dir = Path(sys.argv[1]), Path(sys.argv[2])
    symbols = {"resource": [], "afxres": []}
    seen = {"resource": set(), "afxres": set()}
    strings = {}
    for line_no, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        cells = line.split("\t")
        if len(cells) != 4:
            fail(line_no, "expected four tab-separated columns")
        header, symbol, id_text, text = cells
        if header not in symbols:
            fail(line_no, f"unknown header {header!r}")
        if not symbol.isidentifier() or symbol in seen["resource"] | seen["afxres"]:
            fail(line_no, f"bad or repeated symbol {symbol!r}")
        seen[header].add(symbol)
        value = parse_id(id_text, line_no)
        symbols[header].append((symbol, value, id_text))
        if text:
            if value in strings:
                fail(line_no, f"string id {value} given twice")
            strings[value] = unescape(text, line_no)

    (out_dir / "resources").mkdir(parents=True, exist_ok=True)
    header_lines = [
        "// Resource symbols of the program: generated from resources/strings.tsv at build time.",
        "#pragma once", "", "namespace ost {", ""]
    for header in ("afxres", "resource"):
        for symbol, value, id_text in symbols[header]:
            header_lines.append(f"inline constexpr unsigned {symbol} = {id_text};")
    header_lines += ["", "}  // namespace ost", ""]
    write_if_changed(out_dir / "resources" / "ResourceIds.h", "\n".join(header_lines))

    def define_text(header, note):
        rows = [note] + [f"#define {s:<40} {v}" for s, _, v in symbols[header]]
        return "\r\n".join(rows) + "\r\n"

    resource_h = b"\xff\xfe" + define_text(
        "resource", "// Resource symbols of the program").encode("utf-16-le")
    afxres_h = define_text("afxres", "// Standard command and string ids").encode("ascii")
    table = "\n".join(f"    {{{i}, {cpp_u16(t)}}}," for i, t in sorted(strings.items()))
    cpp = f"""// The built-in string table and symbol maps: generated from resources/strings.tsv.
#include "foundation/lang/ModuleResources.h"

namespace ost {{

namespace {{

constexpr ModuleString kStrings[] = {{
{table}
}};

// The program's resource header, UTF-16LE with a byte-order mark.
constexpr uint8_t kResourceHeader[] = {{
{byte_array(resource_h)}
}};

// The framework's standard ids, as ASCII text.
constexpr uint8_t kAfxHeader[] = {{
{byte_array(afxres_h)}
}};

constexpr ModuleResidMap kResidMaps[] = {{
    {{"IDR_RESIDMAP_AFXRES_H", kAfxHeader, sizeof kAfxHeader}},
    {{"IDR_RESIDMAP_RESOURCE_H", kResourceHeader, sizeof kResourceHeader}},
}};

}}  // namespace

std::span<const ModuleString> GetModuleStrings() {{ return kStrings; }}
std::span<const ModuleResidMap> GetModuleResidMaps() {{ return kResidMaps; }}

}}  // namespace ost
"""
    write_if_changed(out_dir / "ModuleStrings.cpp", cpp)


def write_if_changed(path, text):
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
