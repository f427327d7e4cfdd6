#!/usr/bin/python3
"""Writes binary report files (.rbi) of every variant, each beside the report-text lines a text
file of the same content has (<name>.lines, UTF-8, one line per line), for the reader's tests
and the fuzz seeds.

Usage: make_rbi.py OUTDIR

Layout (little-endian): file header 16 bytes, data header 18 bytes, C channel attributes of 4
bytes, C x M value entries (8 bytes, 16 in variant 2), in variant 0 S sub-row times (8 bytes)
and S x C sub-row entries (8 bytes), then the channel-information records (36 bytes in variant
1 version 3, else 32).
"""
import os
import struct
import sys

ITEMS = ["Inst", "Min", "Max", "Ave", "Sum", "Total"]
BITS = [0x01, 0x08, 0x10, 0x02, 0x04, 0x20]
HOURLY, DAILY, MONTHLY, WEEKLY = 0x2001, 0x2011, 0x2021, 0x2031
MARKERS = {0x7FFF7FFF: 0x10000, 0x80018001: 0x20000, 0x80028002: 0x40000,
           0x80038003: 0x80000, 0x80048004: 0x100000, 0x80058005: 0x200000}


def s32(v):
    return v - (1 << 32) if v & 0x80000000 else v


class Entry:
    def __init__(self, mantissa=0, exponent=0, present=1, flags=0, value=0.0):
        self.mantissa, self.exponent, self.present, self.flags, self.value = mantissa & 0xFFFFFFFF, exponent, present, flags, value

    def pack(self, size):
        head = struct.pack("<BBBb", 0, self.present, self.flags, self.exponent)
        if size == 8:
            return head + struct.pack("<I", self.mantissa)
        if self.value != 0.0:
            return head + b"\0" * 4 + struct.pack("<d", self.value)
        return head + b"\0" * 4 + struct.pack("<I", self.mantissa) + b"\0" * 4

    def scaled(self):
        m = s32(self.mantissa)
        return m * 10.0 ** self.exponent if self.exponent >= 0 else m / 10.0 ** (-self.exponent)


class Channel:
    def __init__(self, in_use=1, decimals=1, unit=b"kWh", chid=b"ID", tag=b"Tag", tagno=1,
                 a1=0, a2=0, a3=1, expform=0):
        self.in_use, self.decimals, self.unit, self.chid, self.tag = in_use, decimals, unit, chid, tag
        self.tagno, self.attr, self.expform = tagno, [0, a1, a2, a3], expform

    def info(self, variant, size):
        rec = struct.pack("<Bb", self.in_use, self.decimals) + self.unit.ljust(6, b"\0")[:6]
        if variant == 0:
            rec += self.chid.ljust(8, b"\0")[:8]
        else:
            rec += struct.pack("<H", self.tagno) + b"\0" * 6
        rec += self.tag.ljust(16, b"\0")[:16]
        if size == 36:
            rec += struct.pack("<i", self.expform)
        return rec


def text(raw, size):
    raw = raw[:size].split(b"\0")[0]
    return raw.decode("cp1252").rstrip(" ")


def time_text(t):
    y = 2000 + t[0] if t[0] < 70 else 1900 + t[0]
    return "%04d/%02d/%02d %02d:%02d:%02d" % (y, t[1], t[2], t[3], t[4], t[5])


def status_bits(e, pf):
    bits = 0x10000000 if pf else 0
    if not e.present:
        bits |= 0x1000000
    m = s32(e.mantissa)
    if e.flags & 0x80:
        if m < -999999999: bits |= 0x400000
        if m > 999999999: bits |= 0x800000
        if e.exponent < -99: bits |= 0x1000
        if e.exponent >= 100: bits |= 0x2000
    else:
        if e.flags & 4: bits |= 0x400
        if e.flags & 1: bits |= 0x100
        if e.flags & 2: bits |= 0x200
    return bits | MARKERS.get(e.mantissa, 0)


def status_text(bits):
    out = ""
    if bits & 0xC33100: out += "Ov"
    if bits & 0x1380A00: out += "Er"
    if bits & 0x10000400: out += "Pw"
    return out


class Report:
    def __init__(self, variant, version, kind, channels, values, row_time=(24, 3, 5, 7, 0, 0),
                 start=(24, 3, 1, 0, 0, 0), pf=0, subrows=(), magic=None, extra_info=0):
        self.variant, self.version, self.kind, self.channels = variant, version, kind, channels
        self.values, self.row_time, self.start, self.pf, self.subrows = values, row_time, start, pf, list(subrows)
        self.magic = magic or (b"KS" if variant == 0 else b"ML")
        self.extra_info = extra_info

    def item_list_typed(self):
        bits = 0
        for c in self.channels:
            bits |= c.attr[2]
        return [i for i in range(6) if bits & BITS[i]]

    def pack(self):
        C = len(self.channels)
        out = self.magic + b"\0\0RB" + struct.pack("<HHHhh", self.variant, self.kind, self.version, C, C + self.extra_info)
        out += struct.pack("<hh", 0, len(self.subrows)) + bytes(self.row_time) + bytes(self.start) + struct.pack("<h", self.pf)
        for c in self.channels:
            out += bytes(c.attr)
        size = 16 if self.variant == 2 else 8
        for e in self.values:
            out += e.pack(size)
        if self.variant == 0:
            for t, pf, _ in self.subrows:
                out += bytes(t) + struct.pack("<h", pf)
            for _, _, entries in self.subrows:
                for e in entries:
                    out += e.pack(8)
        isize = 36 if self.variant == 1 and self.version > 2 else 32
        for c in self.channels:
            out += c.info(self.variant, isize)
        out += b"\0" * (isize * self.extra_info)
        return out

    def lines(self):
        C = len(self.channels)
        used = [i for i, c in enumerate(self.channels) if c.in_use]
        sub = self.variant == 0 and len(self.subrows) > 0
        out = ["QOMB", "Report Data\tVersion xx.xx.xx", "Model\tVQ"]
        fd = {HOURLY: "Hourly", DAILY: "Daily+Hourly" if sub else "Daily",
              MONTHLY: "Monthly+Daily" if sub else "Monthly", WEEKLY: "Weekly"}.get(self.kind)
        out.append("File Data\t" + fd if fd else "")
        if self.variant == 0:
            present = set()
            for i in used:
                k = self.channels[i].attr[3]
                if k == 1: present |= {0}
                if k == 2: present |= {1, 2, 3}
                if k == 3: present |= {4} | (set() if self.kind == MONTHLY else {5})
            items = sorted(present)
        else:
            items = self.item_list_typed()
        out.append("\t".join(["Math Set"] + [ITEMS[i] for i in items]))
        out.append("Start Time\t" + time_text(self.start))
        ch, cid, tag, unit = ["Ch"], ["Ch Id"], ["Tag"], ["Unit"]
        for i in used:
            c = self.channels[i]
            if self.variant == 0:
                ch.append("CHA%02d" % (c.attr[2] + 1) if c.attr[1] == 0x80 else "CH%03d" % (c.attr[1] * 100 + c.attr[2] + 1))
                cid.append(text(c.chid, 8))
                unit.append(text(c.unit, 6))
            else:
                ch.append("TAG%04d" % c.tagno)
                cid.append("TAG%04d" % c.tagno)
                unit.append(text(c.unit, 6).replace("^", "\u00b0"))
            tag.append(text(c.tag, 16))
        out += ["\t".join(ch), "\t".join(cid), "\t".join(tag), "\t".join(unit)]

        def scaled(i, item, r):
            c = self.channels[i]
            k = c.attr[3]
            if r is None:
                table = {(0, 1): i, (1, 2): C + i, (2, 2): 2 * C + i, (3, 2): i, (4, 3): i, (5, 3): C + i}
                idx = table.get((item, k))
                if idx is None: return ""
                e, pf = self.values[idx], self.pf
            else:
                if (item, k) not in {(0, 1), (3, 2), (4, 3)}: return ""
                e, pf = self.subrows[r][2][r * 0 + i], self.subrows[r][1]
            if status_bits(e, pf): return ""
            d = c.decimals & 0xFF
            s = ("%%.%df" % (d if d <= 4 else 3)) % e.scaled()
            if len(s) > 15: s = "%.6e" % e.scaled()
            return s.replace("e", "E")

        def typed(i, m):
            item = items[m]
            c = self.channels[i]
            if not c.attr[2] & BITS[item]: return ""
            e = self.values[m * C + i]
            if e.flags != BITS[item]: return ""
            dbl = item in (3, 4, 5)
            if self.variant == 2 and dbl: return "%e" % e.value
            if e.mantissa in MARKERS: return ""
            v = e.scaled()
            if dbl: return "%e" % v
            if c.expform and self.variant == 1 and self.version > 2: return "%.4e" % v
            if c.decimals < 0: return "%e" % v
            return ("%%.%df" % c.decimals) % v

        def item_lines(r):
            res = []
            for m, item in enumerate(items):
                cells = [ITEMS[item]]
                for i in used:
                    cells.append(scaled(i, item, r) if self.variant == 0 else typed(i, m))
                res.append("\t".join(cells))
            return res

        if sub:
            for r, (t, pf, entries) in enumerate(self.subrows):
                out.append({DAILY: "Data Type\tHourly", MONTHLY: "Data Type\tDaily"}.get(self.kind, ""))
                out.append("Time\t" + time_text(t))
                st = ["Status"]
                for i in used:
                    e = entries[i]
                    st.append(status_text(status_bits(e, pf)) if e.present else "")
                out.append("\t".join(st))
                out += item_lines(r)
        dt = {HOURLY: "Hourly", DAILY: "Daily", WEEKLY: "Weekly", MONTHLY: "Monthly"}.get(self.kind)
        out.append("Data Type\t" + dt if dt else "")
        out.append("Time\t" + time_text(self.row_time))
        st = ["Status"]
        for i in used:
            if self.variant == 0:
                bits = 0
                for k in range(3):
                    e = self.values[k * C + i]
                    if e.present: bits |= status_bits(e, self.pf)
                st.append(status_text(bits))
            else:
                f = self.channels[i].attr[3]
                s = ("Ov" if f & 1 else "") + ("Pw" if f & 4 else "")
                if f & 0x82:
                    for m, item in enumerate(items):
                        if self.variant == 2 and item in (3, 4, 5): continue
                        mm = self.values[m * C + i].mantissa
                        if mm in (0x7FFF7FFF, 0x80018001) and "Ov" not in s: s += "Ov"
                        if mm in (0x80038003, 0x80048004, 0x80058005) and "Er" not in s: s += "Er"
                st.append(s)
        out.append("\t".join(st))
        out += item_lines(None)
        return out


def variant0(kind, subrows=0, pf=0):
    chans = [Channel(decimals=1, chid=b"A1", tag=b"Flow  ", a1=0, a2=0, a3=1),
             Channel(decimals=4, chid=b"A2", tag=b"Heat", a1=1, a2=4, a3=2),
             Channel(decimals=7, chid=b"A3", tag=b"Energy", a1=0x80, a2=2, a3=3),
             Channel(in_use=0, a3=1),
             Channel(decimals=0, chid=b"A5", tag=b"Marks", a1=0, a2=5, a3=3)]
    C = len(chans)
    vals = [Entry() for _ in range(3 * C)]
    vals[0] = Entry(12345, -2)                 # Inst 123.45
    vals[1] = Entry(123456789, 3)              # Ave: 17 characters in fixed point
    vals[C + 1] = Entry(123456789, 0)          # Min: stays fixed
    vals[2 * C + 1] = Entry(-5, 1, flags=0x01)  # Max: over-range flag, no value
    vals[2] = Entry(12345678, -3)              # Sum with 7 decimals shows 3
    vals[C + 2] = Entry(0x80028002)            # Total: no value, no mark
    vals[2 * C + 2] = Entry(0, 0, present=0)
    vals[4] = Entry(0x80038003)                # Sum: error marker
    vals[C + 4] = Entry(2000000000, 0, flags=0x80)  # Total: beyond the range
    rows = []
    for r in range(subrows):
        entries = [Entry(r * 10 + i, -1, present=0 if (r == 3 and i == 0) else 1) for i in range(C)]
        rows.append(((24, 3, 5 if kind == DAILY else 1 + r, r % 24, 0, 0), 1 if r == 5 else 0, entries))
    return Report(0, 0, kind, chans, vals, subrows=rows, pf=pf)


def variant_typed(variant, version, kind=HOURLY):
    chans = [Channel(decimals=2, unit=b"^C", tag=b"T1", tagno=1, a2=0x01 | 0x10 | 0x02, a3=0),
             Channel(decimals=-1, unit=b"m3", tag=b"T2", tagno=12, a2=0x01 | 0x04, a3=0x05),
             Channel(decimals=1, unit=b"kW", tag=b"T3", tagno=345, a2=0x01 | 0x08 | 0x10 | 0x20, a3=0x82,
                     expform=1),
             Channel(in_use=0, tagno=9, a2=0x01)]
    C = len(chans)
    items = [i for i in range(6) if any(c.attr[2] & BITS[i] for c in chans)]
    vals = []
    for m, item in enumerate(items):
        for i, c in enumerate(chans):
            e = Entry(1234 + 100 * m + i, -1, flags=BITS[item])
            if variant == 2 and item in (3, 4, 5):
                e.value = 1.5 + m + i
            vals.append(e)
    # Channel 3: an over-range marker and an error marker under the examine bits 0x82.
    vals[items.index(0) * C + 2] = Entry(0x7FFF7FFF, 0, flags=BITS[0])
    vals[items.index(1) * C + 2] = Entry(0x80048004, 0, flags=BITS[1])
    vals[items.index(0) * C + 1] = Entry(77, 0, flags=0x02)  # flag of another item: no value
    return Report(variant, version, kind, chans, vals)


def cases():
    yield "v0_daily_24", variant0(DAILY, subrows=24)
    yield "v0_hourly", variant0(HOURLY)
    yield "v0_monthly", variant0(MONTHLY)
    yield "v0_monthly_sub", variant0(MONTHLY, subrows=3)
    yield "v0_weekly_pf", variant0(WEEKLY, pf=1)
    yield "v0_other_kind", variant0(0x7777)
    r = variant0(HOURLY)
    r.row_time, r.start = (69, 12, 31, 23, 59, 58), (70, 1, 1, 0, 0, 0)
    yield "v0_years", r
    yield "v1_version1", variant_typed(1, 1)
    yield "v1_version3", variant_typed(1, 3, DAILY)
    yield "v2", variant_typed(2, 2, MONTHLY)
    yield "v2_weekly", variant_typed(2, 2, WEEKLY)
    r = variant_typed(1, 1)
    r.extra_info = 2
    yield "v1_extra_info", r


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, report in cases():
        with open(os.path.join(out, name + ".rbi"), "wb") as f:
            f.write(report.pack())
        with open(os.path.join(out, name + ".lines"), "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(report.lines()) + "\n")


if __name__ == "__main__":
    main()
