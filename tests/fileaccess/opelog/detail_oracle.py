#!/usr/bin/env python3
"""An independent decoder of the operation-log detail areas, written from their layouts.

Reads lines "CODE AREA" (the code in hex, the 96-byte area in hex) from standard input and
prints for each one line: the detail line count, then the dump lines of the indexes -1 to 11 in
hex ("-" for an empty line), separated by blanks.
"""
import struct
import sys

AREA = 96


def u8(a, o): return a[o]
def i8(a, o): return struct.unpack_from("<b", a, o)[0]
def u16(a, o): return struct.unpack_from("<H", a, o)[0]
def i32(a, o): return struct.unpack_from("<i", a, o)[0]
def u32(a, o): return struct.unpack_from("<I", a, o)[0]
def i64(a, o): return struct.unpack_from("<q", a, o)[0]


def text(a, o, width=None):
    b = a[o:AREA if width is None else o + width]
    z = b.find(b"\0")
    return b if z < 0 else b[:z]


def num(v): return b"%d" % v


def channel(v):
    if v == 0:
        return b"All"
    kind, number = v & 0xFFFF, v >> 16
    if kind == 2:
        return b"CHA%03d" % number
    if kind == 3:
        return b"CHC%03d" % number
    return b"CH%04d" % number


def change8(a, o): return b"%d\t>\t%d" % (a[o], a[o + 1])
def change16(a, o): return b"%d\t>\t%d" % (u16(a, o), u16(a, o + 2))
def tchange(a, o, w): return text(a, o, w) + b"\t>\t" + text(a, o + w, w)


def bit(mask, i): return (mask >> i) & 1


# Each kind: a function of the area giving the line list; a line is (field, value) or None.

def k_error(a): return [("errNo", num(i32(a, 0)))]
def k_adcalib(a): return [("unitNo", num(u8(a, 0))), ("slotNo", num(u8(a, 1)))]
def k_aomodulecalib(a): return [("unitNo", num(u8(a, 0))), ("slotNo", num(u8(a, 1))), ("name", text(a, 2))]
def k_userinfo(a): return [("userNo", num(u16(a, 0)))]
def k_modechange(a): return [("kind", num(u8(a, 0)))]
def k_timerev(a): return [("diff", text(a, 0))]
def k_alarmack(a): return [("chId", channel(u32(a, 0))), ("level", num(i8(a, 4))), ("comment", text(a, 5, 80))]
def k_recover(a): return [("kind", num(i8(a, 0)))]
def k_manualsave(a): return [("kind", num(i8(a, 0)))]
def k_textfield(a): return [("fieldNo", num(u8(a, 0)))]
def k_ratechange(a): return [("timeDiv", text(a, 0))]
def k_timerreset(a): return [("timerNo", num(u8(a, 0)))]
def k_comch(a): return [("chId", channel(u32(a, 0))), ("kind", num(i8(a, 4))), ("val", text(a, 5))]
def k_relay(a): return [("chId", channel(u32(a, 0))), ("val", text(a, 4))]
def k_sw(a): return [("swNo", num(u16(a, 0))), ("val", text(a, 2))]
def k_generatekey(a): return [("kind", num(i8(a, 0)))]
def k_certification(a): return [("kind", num(i8(a, 0))), ("initKind", num(i8(a, 1)))]
def k_initialize(a): return [("initKind", b"%d/%d" % (u16(a, 0), u16(a, 2)))]
def k_signin(a): return [("level", num(u8(a, 0))), ("fileName", text(a, 1))]
def k_timerresetr3(a): return [("timerBit", num(i32(a, 0)))]
def k_expiration(a): return [("scNo", num(u16(a, 0))), ("title", text(a, 2))]
def k_aomanualoutput(a): return [("chId", channel(u32(a, 0))), ("val", text(a, 4))]
def k_sepainit(a): return [("kind", num(i32(a, 0)))]
def k_confchange(a): return [("kind", num(u16(a, 0))), ("fileName", text(a, 2))]
def k_folderchange(a): return [("chgFolder", tchange(a, 0, 24))]
def k_addresschange(a): return [("snd", num(i8(a, 0)))]
def k_loginchange(a): return [("userNo", num(u16(a, 0)))]


def k_module(a):
    return [("unitNo", num(u8(a, 0))), ("slotNo", num(u8(a, 1))), ("version", text(a, 2, 16)),
            ("name", text(a, 18, 16)), ("serial", text(a, 34))]


def k_modulecalib(a):
    return [("unitNo", num(u8(a, 4))), ("slotNo", num(u8(a, 5))), ("date", num(i32(a, 0))),
            ("userName", text(a, 6))]


def k_tarvupdate(a): return [("kind", num(u8(a, 0))), ("version", text(a, 1))]
def k_wunitchange(a): return [("unitNo", num(u8(a, 0))), ("serial", text(a, 2)), ("kind", num(u8(a, 1)))]
def k_wdevicechange(a): return [("unitNo", num(u8(a, 0))), ("serial", text(a, 1, 16) + b"\t>\t" + text(a, 17))]
def k_setdiff(a): return [("fileName1", text(a, 0, 40)), ("fileName2", text(a, 40, 40))]
def k_setcomment(a): return [("comment", text(a, 0))]
def k_ctrlconst(a): return [("constNo", num(u16(a, 0))), ("value", tchange(a, 3, 16))]
def k_prediction(a): return [("fileName", text(a, 0))]
def k_ctrltcount(a): return [("cntNo", num(u8(a, 0))), None]
def k_ctrlsinglemathreset(a): return [("chId", channel(u32(a, 0)))]
def k_ctrlalarmpause(a): return [("cntNo", b"All" if u8(a, 0) == 0 else num(u8(a, 0)))]


def k_message(a):
    kind, append = i8(a, 19), u8(a, 18)
    if kind not in (0, 1, 2):
        return []
    lines = []
    if append:
        lines.append(("time", b"%d:%d:%d" % (i64(a, 0), i32(a, 8), i32(a, 12))))
    if kind in (0, 1):
        lines.append(("msgNo", num(u16(a, 16))))
    lines.append(("isMsgAppend", num(append)))
    lines.append(("msgKind", num(kind)))
    return lines


def k_confsave(a):
    s = i8(a, 0)
    more = {0: [], 1: [], 5: [], 2: [("sclGrp", num(u8(a, 3)))],
            3: [("repKind", num(i8(a, 1))), ("repFileKind", num(i8(a, 2)))], 4: [("customNo", num(u8(a, 4)))]}
    if s not in more:
        return []
    return [("saveKind", num(s))] + more[s]


def k_confload(a):
    s = i8(a, 2)
    more = {0: [], 5: [], 1: [("paramKind", b"%d/%d" % (u16(a, 0), u16(a, 8)))], 2: [("sclGrp", num(u8(a, 5)))],
            3: [("repKind", num(i8(a, 3))), ("repFileKind", num(i8(a, 4)))], 4: [("customNo", num(u8(a, 6)))]}
    if s not in more:
        return []
    return [("saveKind", num(s))] + more[s]


def masked(mask, fields):
    return [f for i, f in enumerate(fields) if bit(mask, i)]


def k_multibatch(a): return masked(a[0], [("onOff", change8(a, 1)), ("batNum", change8(a, 3))])


def k_aotransoutput(a):
    t = u8(a, 4)
    rest = [("type", num(t)), ("val", text(a, 5))]
    if t == 1:
        return [("chId", channel(u32(a, 0)))] + rest
    return rest if t == 0 else []


def k_alarmdata(a):
    return [("chId", channel(u32(a, 0))), ("level", num(u8(a, 4)))] + masked(a[5] & 0x7F, [
        ("onOff", change8(a, 6)), ("type", change8(a, 8)), ("val", tchange(a, 10, 11)), ("hys", tchange(a, 32, 11)),
        ("detect", change8(a, 54)), ("outKind", change8(a, 56)), ("outNo", change16(a, 58))])


def k_alarmdelay(a):
    return [("chId", channel(u32(a, 0)))] + masked(a[4] & 7, [
        ("hour", change8(a, 5)), ("minute", change8(a, 7)), ("second", change8(a, 9))])


def k_calibdata(a):
    return [("chId", channel(u32(a, 0)))] + masked(a[4] & 3, [("mode", change8(a, 5)), ("pnt", change8(a, 7))])


def k_calibvalue(a):
    return [("chId", channel(u32(a, 0))), ("pnt", num(u8(a, 4)))] + masked(a[5] & 3, [
        ("in", tchange(a, 6, 11)), ("out", tchange(a, 28, 11))])


def k_calibrate(a):
    return [("chId", channel(u32(a, 0))), ("pnt", num(u8(a, 4)))] + masked(a[5] & 7, [
        ("uncorrect", tchange(a, 6, 11)), ("instrument", tchange(a, 28, 11)), ("sensor", tchange(a, 50, 11))])


def k_setschedule(a):
    ymd = b"%d/%d/%d\t>\t%d/%d/%d" % (u16(a, 2), a[6], a[8], u16(a, 4), a[7], a[9])
    return [("scNo", num(u16(a, 0)))] + masked(a[10], [
        ("onOff", change8(a, 12)), ("YMD", ymd), ("reminder", change8(a, 14)), ("cycle", change8(a, 16)),
        ("title", text(a, 22)), ("content", num(a[11])), ("buzzer", change8(a, 18)), ("ccset", change8(a, 20))])


def unit_lines(a, unit_at, serial):
    unit = u8(a, unit_at)
    if unit == 0:
        return [None, None, None]
    return [("unitNo", num(unit)), ("serial", serial), ("dataKind", num(u8(a, unit_at + 1)))]


def k_wdatachange(a):
    mask = a[6]
    return unit_lines(a, 4, text(a, 11)) + [
        ("chId", channel(u32(a, 0))),
        ("mode", change8(a, 7)) if bit(mask, 0) else None,
        ("pnt", change8(a, 9)) if bit(mask, 1) else None]


def k_wvaluechange(a):
    mask = a[8]
    return unit_lines(a, 4, text(a, 75)) + [
        ("chId", channel(u32(a, 0))), ("pnt", num(u8(a, 6))), ("mode", num(u8(a, 7))),
        ("in", tchange(a, 9, 11)) if bit(mask, 0) else None,
        ("out", tchange(a, 31, 11)) if bit(mask, 1) else None,
        ("tc", tchange(a, 53, 11)) if bit(mask, 2) else None]


def k_wtimeoutchange(a):
    mask = a[1]
    return [("unitNo", num(u8(a, 0))), ("serial", text(a, 26)),
            ("onoff", change8(a, 2)) if bit(mask, 0) else None,
            ("value", tchange(a, 4, 11)) if bit(mask, 1) else None]


def k_chgsection(a):
    fields = [("trigger", change8(a, 3)), ("chNo", tchange(a, 5, 11)), ("startVal", tchange(a, 27, 11)),
              ("startMode", change8(a, 49)), ("stopVal", tchange(a, 51, 11)), ("stopMode", change8(a, 73)),
              ("repeatMode", change8(a, 75)), ("dataNum", change16(a, 78))]
    return [f if bit(a[2], i) else None for i, f in enumerate(fields)]


def wunitlack(shown):
    def kind(a):
        places = [("errorNo", num(i32(a, 0))), ("dataNum", num(u16(a, 4))), ("fileName", text(a, 6, 40)),
                  ("unitNo", num(u8(a, 46)))]
        return [p if p[0] in shown else None for p in places]
    return kind


KINDS = {
    0x0B0000: ("Error", k_error), 0x0C0300: ("ADCalib", k_adcalib), 0x530300: ("AOModuleCalib", k_aomodulecalib),
    0x0D0200: ("UserInfo", k_userinfo), 0x0F0200: ("UserInfo", k_userinfo), 0x0E0301: ("ModeChange", k_modechange),
    0x090400: ("TimeRev", k_timerev), 0x110301: ("AlarmAck", k_alarmack), 0x120301: ("Message", k_message),
    0x1C0301: ("Recover", k_recover), 0x1F0301: ("ManualSave", k_manualsave), 0x230302: ("TextField", k_textfield),
    0x240301: ("RateChange", k_ratechange), 0x250301: ("TimerReset", k_timerreset),
    0x260301: ("TimerReset", k_timerreset), 0x270301: ("ComCh", k_comch), 0x280301: ("Relay", k_relay),
    0x290301: ("SW", k_sw), 0x2A0302: ("ConfSave", k_confsave), 0x2B0302: ("ConfLoad", k_confload),
    0x2C0302: ("GenerateKey", k_generatekey), 0x2D0302: ("Certification", k_certification),
    0x300302: ("Initialize", k_initialize), 0x3F0301: ("Signin", k_signin),
    0x4A0301: ("TimerResetR3", k_timerresetr3), 0x4B0301: ("TimerResetR3", k_timerresetr3),
    0x4C0301: ("MultiBatch", k_multibatch), 0x4D0300: ("Expiration", k_expiration),
    0x510301: ("AOTransOutput", k_aotransoutput), 0x520301: ("AOManualOutput", k_aomanualoutput),
    0x550301: ("SepaInit", k_sepainit), 0x310302: ("ConfChange", k_confchange),
    0x320302: ("AlarmData", k_alarmdata), 0x330302: ("AlarmDelay", k_alarmdelay),
    0x340302: ("CalibData", k_calibdata), 0x350302: ("CalibValue", k_calibvalue),
    0x4F0302: ("Calibrate", k_calibrate), 0x360302: ("FolderChange", k_folderchange),
    0x370302: ("AddressChange", k_addresschange), 0x380302: ("LoginChange", k_loginchange),
    0x4E0302: ("SetSchedule", k_setschedule), 0x390300: ("Module", k_module), 0x3A6400: ("Module", k_module),
    0x3B6400: ("Module", k_module), 0x3C6400: ("ModuleCalib", k_modulecalib),
    0x400300: ("TarvUpdate", k_tarvupdate), 0x740302: ("WDataChange", k_wdatachange),
    0x750302: ("WValueChange", k_wvaluechange), 0x780302: ("WTimeOutChange", k_wtimeoutchange),
    0x760300: ("WUnitChange", k_wunitchange), 0x770300: ("WDeviceChange", k_wdevicechange),
    0x790302: ("SetDiff", k_setdiff), 0x7A0302: ("SetComment", k_setcomment), 0x720302: ("CtrlConst", k_ctrlconst),
    0x7B0300: ("WUnitLack", wunitlack({"dataNum", "unitNo"})),
    0x7C0300: ("WUnitLack", wunitlack({"dataNum", "fileName", "unitNo"})),
    0x7D0300: ("WUnitLack", wunitlack({"errorNo", "unitNo"})),
    0x8A0302: ("ChgSection", k_chgsection), 0x8E0301: ("CtrlSingleMathReset", k_ctrlsinglemathreset),
    0x8F0301: ("CtrlAlarmPause", k_ctrlalarmpause), 0x900301: ("CtrlAlarmPause", k_ctrlalarmpause),
}
for n in range(129, 134):
    KINDS[2 + (3 << 8) + (n << 16)] = ("Prediction", k_prediction)
for n in range(139, 142):
    KINDS[1 + (3 << 8) + (n << 16)] = ("CtrlTCount", k_ctrltcount)


def main():
    for row in sys.stdin:
        code_text, area_text = row.split()
        code, area = int(code_text, 16), bytes.fromhex(area_text)
        assert len(area) == AREA
        if code not in KINDS:
            print("0 " + " ".join(["-"] * 13))
            continue
        name, kind = KINDS[code]
        lines = kind(area)
        out = []
        for index in range(-1, 12):
            line = lines[index] if 0 <= index < len(lines) else None
            out.append("-" if line is None else
                       (b"SNKTOpeDetail" + name.encode() + b"::" + line[0].encode() + b"\t" + line[1]).hex())
        print(str(len(lines)) + " " + " ".join(out))


main()
