#!/usr/bin/python3
"""Writes TLOG files (.ktg) with the struct module, each beside what a reader must make of it
(<name>.expect), computed here on their own: the CRCs, the device's model, the texts, the times
as standard local time of the zone named on the command line, the values and their statuses.

Usage: make_tlog.py OUTDIR ZONE        (ZONE as in TZ, for instance America/New_York)

Layout (big-endian, the two CRC-16/MODBUS words low byte first): header 96 bytes, settings of
the M measurement and N math channels (8 bytes each), their tags (16 bytes each), R records of
12 + 2M + 4N bytes, body CRC over everything between the header and itself.

The .expect lines, fields separated by blanks (texts as hex of their UTF-16LE, "-" if empty):
  is CODE
  open CODE
  crc CODE
  header CODE [DEVICE MODEL WORD8 VALUE10 SERIAL MESSAGE M N R START EIGHTHS NOTAG]
  channel INDEX COLOUR OFF DECIMALS UNIT TAG
  scan INDEX CODE [BITS TIME EIGHTHS F1 F2 F3 V... S... MV... MS...]
"""
import calendar
import datetime
import os
import struct
import sys
import zoneinfo

PALETTE = [(255, 0, 0), (0, 128, 0), (0, 0, 255), (138, 43, 226), (165, 42, 42), (255, 165, 0),
           (154, 205, 50), (173, 216, 230), (238, 130, 238), (128, 128, 128), (0, 255, 0),
           (0, 255, 255), (0, 0, 139), (255, 255, 0), (192, 192, 192), (128, 0, 128)]
MODELS = {0x752000: "KT100", 0x752001: "KT200", 0x752110: "RZ100", 0x752111: "RZ200",
          0x753020: "PL1000", 0x757020: "PL1000", 0x753021: "PL2000", 0x757021: "PL2000",
          0x754030: "KT100P", 0x754031: "KT200P", 0x755040: "HB100", 0x783080: "QW100"}
PAIRS = {0x20: (0x00, 0x01), 0x21: (0x10, 0x11), 0x30: (0x20, 0x21, 0x80), 0x40: (0x30, 0x31),
         0x50: (0x40,), 0x70: (0x20, 0x21)}
STATUS16 = {0x7FFF: 1, 0x8001: 2, 0x8002: 3, 0x8003: 4, 0x8004: 5, 0x8005: 6, 0x7F7F: 7,
            0x7FFA: 9, 0x8006: 10}
STATUS32 = {0x7FFF7FFF: 1, 0x80018001: 2, 0x80028002: 3, 0x80038003: 4, 0x80048004: 5,
            0x80058005: 6, 0x7F7F7F7F: 7}
BAD_TIME, DAMAGED, NOT_TLOG = 0x10007, 0x10008, 0x10006
ZONE = None


def crc16(data, crc=0xFFFF):
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def status16(raw):
    if 0x7E00 <= raw <= 0x81FF:
        return STATUS16.get(raw, 8)
    return 0


def status32(raw):
    if 0x7E000000 <= raw <= 0x81FFFFFF:
        return STATUS32.get(raw, 8)
    return 0


def signed(raw, bits):
    return raw - (1 << bits) if raw & (1 << (bits - 1)) else raw


def text_hex(raw, width):
    """The reader's text of a fixed field of ASCII bytes: up to the first zero, "^" shown as
    U+FF9F."""
    text = raw[:width].split(b"\0", 1)[0].decode("ascii").replace("^", "\uff9f")
    return text.encode("utf-16-le").hex() if text else "-"


def seconds(t):
    """A record time as the reader gives it: standard local time of ZONE, an hour less with the
    daylight flag; None when the year of the century is 38-79."""
    y, mo, d, h, mi, s, _eighths, dst = t
    y = y - 256 if y > 127 else y
    if 38 <= y <= 79:
        return None
    year = 2000 + y if y < 38 else 1900 + y
    local = datetime.datetime(year, mo, d, h, mi, s, tzinfo=ZONE)
    standard = local.utcoffset() - local.dst()
    utc = calendar.timegm((year, mo, d, h, mi, s)) - int(standard.total_seconds())
    return utc - 3600 if dst else utc


class Channel:
    def __init__(self, colour=0, decimals=1, unit=b"degC", tag=b"TAG"):
        self.colour, self.decimals, self.unit, self.tag = colour, decimals, unit, tag

    def setting(self):
        return struct.pack(">Bb6s", self.colour, self.decimals, self.unit)

    def expect(self, index, notag):
        off = self.colour & 0x80
        colour = 0
        if not off:
            r, g, b = PALETTE[self.colour] if self.colour < 16 else (0, 0, 0)
            colour = r | g << 8 | b << 16
        tag = "-" if notag else text_hex(self.tag, 16)
        return f"channel {index} {colour} {off} {self.decimals} {text_hex(self.unit, 6)} {tag}"


class Record:
    def __init__(self, bits, time, flags=(0, 0, 0), values=(), maths=()):
        self.bits, self.time, self.flags, self.values, self.maths = bits, time, flags, list(values), list(maths)

    def fit(self, m, n):
        """The record of a file of m measurement and n math channels."""
        return Record(self.bits, self.time, self.flags, (self.values + [0] * m)[:m], (self.maths + [0] * n)[:n])

    def pack(self):
        return (struct.pack(">B8B3B", self.bits, *self.time, *self.flags)
                + b"".join(struct.pack(">H", v) for v in self.values)
                + b"".join(struct.pack(">I", v) for v in self.maths))


class TLog:
    def __init__(self, name, channels, maths, records, family=0x75, group=0x30, model=0x20,
                 file_type=2, start=(24, 7, 15, 12, 0, 0, 3, 0), notag=0, swap_header_crc=False,
                 break_body_crc=False, serial=b"SN-0042", message=b"LINE ^3 TLOG"):
        self.__dict__.update(locals())
        del self.__dict__["self"]
        self.records = [r.fit(len(channels), len(maths)) for r in records]

    def header(self):
        h = struct.pack(">BB2sBBBBHh16s32sIIIhhHh8BB5x", self.family, self.group, b"QK", 0, self.model,
                        self.file_type, 0, 0xBEEF, -7, self.serial, self.message, 1, 2, 3,
                        len(self.channels), len(self.maths), 0, len(self.records), *self.start,
                        self.notag)
        crc = crc16(h)
        return h + (struct.pack(">H", crc) if self.swap_header_crc else struct.pack("<H", crc))

    def write(self, folder):
        chans = self.channels + self.maths
        body = (b"".join(c.setting() for c in chans) + b"".join(c.tag.ljust(16, b"\0")[:16] for c in chans)
                + b"".join(r.pack() for r in self.records))
        body_crc = crc16(body) ^ (1 if self.break_body_crc else 0)
        data = self.header() + body + struct.pack("<H", body_crc)
        with open(os.path.join(folder, self.name + ".ktg"), "wb") as f:
            f.write(data)
        with open(os.path.join(folder, self.name + ".expect"), "w") as f:
            f.write("\n".join(self.expect(data)) + "\n")

    def expect(self, data):
        known = (data[0] in (0x75, 0x78) and data[5] in PAIRS.get(data[1], ()) and data[2:4] == b"QK"
                 and data[6] == 2)
        lines = [f"is {0 if known else NOT_TLOG}"]
        if not known:
            return lines
        lines.append("open 0")
        header_ok = crc16(data[:94]) == struct.unpack_from("<H", data, 94)[0]
        body_ok = crc16(data[96:-2]) == struct.unpack_from("<H", data, len(data) - 2)[0]
        lines.append(f"crc {0 if header_ok and body_ok else DAMAGED}")
        start = seconds(self.start)
        device = data[0] << 16 | data[1] << 8 | data[5]
        if start is None:
            lines.append(f"header {BAD_TIME}")
        else:
            lines.append(" ".join(str(x) for x in [
                "header 0", device, MODELS.get(device, "Unknown"), 0xBEEF, -7, text_hex(self.serial, 16),
                text_hex(self.message, 32), len(self.channels), len(self.maths), len(self.records), start,
                self.start[6], self.notag]))
        for i, c in enumerate(self.channels):
            lines.append(c.expect(i, self.notag))
        for j, c in enumerate(self.maths):
            lines.append(c.expect(30 + j, self.notag))
        for k, r in enumerate(self.records):
            t = seconds(r.time)
            if t is None:
                lines.append(f"scan {k} {BAD_TIME}")
                continue
            fields = [r.bits, t, r.time[6], *r.flags]
            fields += [repr(signed(v, 16) * 10.0 ** -c.decimals) for v, c in zip(r.values, self.channels)]
            fields += [status16(v) for v in r.values]
            fields += [repr(signed(v, 32) * 10.0 ** -c.decimals) for v, c in zip(r.maths, self.maths)]
            fields += [status32(v) for v in r.maths]
            lines.append(f"scan {k} 0 " + " ".join(str(x) for x in fields))
        return lines


def main():
    global ZONE
    folder, ZONE = sys.argv[1], zoneinfo.ZoneInfo(sys.argv[2])
    channels = [Channel(0, 1, b"^C", b"TEMP ^1"), Channel(5, 0, b"%", b"HUMIDITY"),
                Channel(0x8F, 2, b"kPa", b"OFF CHANNEL"), Channel(16, -1, b"m", b"BLACK 16"),
                Channel(127, 3, b"mm/s", b"0123456789ABCDEF")]
    maths = [Channel(2, 2, b"kWh", b"MATH A"), Channel(13, 0, b"", b""), Channel(0x80, 3, b"L", b"MATH OFF")]
    records = [
        Record(0x01, (24, 7, 15, 12, 30, 45, 5, 0), (1, 2, 3),
               [0x8000, 0x81FF, 0x8200, 0x7E00, 0x7DFF], [0x80068006, 0x7E000000, 0x81FFFFFF]),
        Record(0x02, (24, 7, 15, 12, 30, 46, 6, 1), (0, 3, 0),
               [0x7FFF, 0x8001, 0x8002, 0x8003, 0x8004], [0x7FFF7FFF, 0x80018001, 0x80028002]),
        Record(0x04, (24, 7, 15, 13, 0, 0, 7, 0), (2, 0, 1),
               [0x8005, 0x7F7F, 0x7FFA, 0x8006, 0x0001], [0x80038003, 0x80048004, 0x80058005]),
        Record(0x83, (24, 1, 10, 23, 59, 59, 0, 0), (0, 0, 0),
               [0xFFFF, 0x1234, 0x8201, 0x7DFF, 0x8200], [0x7F7F7F7F, 0x82000000, 0xFFFFFFFE]),
        Record(0x05, (99, 12, 31, 0, 0, 1, 1, 0), (3, 3, 3),
               [0x0000, 0x7FFE, 0x8007, 0x8100, 0x81FE], [0x00000000, 0x7DFFFFFF, 0x12345678]),
        Record(0x06, (0, 2, 29, 6, 7, 8, 2, 1), (1, 1, 1),
               [100, 200, 300, 400, 500], [1, 2, 3]),
    ]
    TLog("basic", channels, maths, records).write(folder)
    TLog("unknown_device", channels[:2], [], records[:2], family=0x78, group=0x20, model=0x00).write(folder)
    TLog("qw100", channels[:1], maths[:1], records[:1], family=0x78, group=0x30, model=0x80).write(folder)
    TLog("header_crc_swapped", channels, maths, records, swap_header_crc=True).write(folder)
    TLog("body_damaged", channels[:2], maths[:1], records[:3], break_body_crc=True).write(folder)
    year50 = [records[0], Record(0x01, (50, 7, 15, 12, 0, 0, 0, 0), (0, 0, 0), records[0].values,
                                 records[0].maths), records[2]]
    TLog("record_year50", channels, maths, year50).write(folder)
    TLog("header_year50", channels[:1], [], records[:1], start=(50, 1, 1, 0, 0, 0, 0, 0)).write(folder)
    TLog("no_tags", channels, maths, records[:2], notag=1).write(folder)
    TLog("not_tlog", channels[:1], [], records[:1], file_type=3).write(folder)
    TLog("foreign_pair", channels[:1], [], records[:1], group=0x20, model=0x10).write(folder)
    # Enough channels for the decoder's blocks of eight 16-bit and four 32-bit values (30 and 7:
    # the last block of each overlaps the one before), every code in every position.
    codes16 = [0x7FFF, 0x8001, 0x8002, 0x8003, 0x8004, 0x8005, 0x7F7F, 0x7FFA, 0x8006, 0x8000, 0x81FF, 0x7E00,
               0x8200, 0x7DFF, 0x0000, 0xFFFF, 0x1234, 0xEDCB]
    codes32 = [0x7FFF7FFF, 0x80018001, 0x80028002, 0x80038003, 0x80048004, 0x80058005, 0x7F7F7F7F, 0x80068006,
               0x7E000000, 0x81FFFFFF, 0x82000000, 0x7DFFFFFF, 0x00000001, 0xFFFFFFFF, 0x7FFA7FFA]
    wide = [Channel(i % 16, i % 7 - 2, b"U%d" % i, b"W%02d" % i) for i in range(30)]
    wide_maths = [Channel(j, j % 5, b"M%d" % j, b"WM%02d" % j) for j in range(7)]
    wide_records = []
    for k in range(40):
        values = [codes16[(i + k) % len(codes16)] if (i * 7 + k) % 3 == 0 else (i * 1311 + k * 17) & 0xFFFF
                  for i in range(30)]
        maths = [codes32[(j + k) % len(codes32)] if (j + k) % 2 == 0 else (j * 7919 + k * 104729) * 977 & 0xFFFFFFFF
                 for j in range(7)]
        wide_records.append(Record(1 << (k % 3), (24, 7, 1 + k % 28, k % 24, k % 60, (k * 7) % 60, k % 8, k % 2),
                                   (k & 3, (k >> 2) & 3, (k >> 4) & 3), values, maths))
    wide_records.append(Record(1, (24, 7, 1, 0, 0, 0, 0, 0), (0, 0, 0), [0x1234] * 30, [0x12345678] * 7))
    TLog("wide", wide, wide_maths, wide_records).write(folder)
    # A header CRC whose two bytes are equal would read the same both ways round: the swapped
    # file must differ from a good one.
    h = TLog("x", channels, maths, records).header()
    assert h[94] != h[95]


if __name__ == "__main__":
    main()
