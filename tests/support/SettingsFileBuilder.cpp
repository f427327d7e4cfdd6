/*
 * Lays out settings records and superimposed-display files as raw bytes, with each field put at a
 * fixed offset through a ByteWriter. The header, link header, record and list-entry builders each
 * return one separate piece, while OvdFile returns a whole file. For the older versions,
 * BuildOlderVktRecord fills a record with seeded random bytes, sets its counts, and then uses the
 * offsets in kOlder to move its blocks onto DefaultVktRecord. Offsets of the current record
 * therefore stand both there and in DefaultVktRecord, and the two must change together. No state
 * is kept between calls.
 */
#include "tests/support/SettingsFileBuilder.h"

#include <cstring>
#include <random>
#include <string>

namespace ost::test {
namespace {

// The low half goes first: 0x0000000100000002 puts 2 at `at` and 1 at `at` + 4. Get64 joins the
// halves in the same order.
void U64(ByteWriter& b, size_t at, uint64_t v) {
  b.u32At(at, static_cast<uint32_t>(v));
  b.u32At(at + 4, static_cast<uint32_t>(v >> 32));
}
// The cast keeps the bit pattern, so -1 becomes eight 0xFF bytes.
void I64(ByteWriter& b, size_t at, int64_t v) { U64(b, at, static_cast<uint64_t>(v)); }

// Extends the target before taking its data pointer, because growing a buffer can move it. The
// source is not checked: fromAt + n must lie within `from`.
void Copy(ByteWriter& to, size_t toAt, const std::vector<uint8_t>& from, size_t fromAt, size_t n) {
  to.extendTo(toAt + n);
  std::memcpy(to.bytes().data() + toAt, from.data() + fromAt, n);
}

// Joins the bytes low first: 0x34, 0x12 gives 0x1234. The wider readers build on this one. None of
// them checks the index, so the last byte read must exist.
uint16_t Get16(const std::vector<uint8_t>& v, size_t at) { return static_cast<uint16_t>(v[at] | v[at + 1] << 8); }
uint32_t Get32(const std::vector<uint8_t>& v, size_t at) { return Get16(v, at) | uint32_t{Get16(v, at + 2)} << 16; }
uint64_t Get64(const std::vector<uint8_t>& v, size_t at) { return Get32(v, at) | uint64_t{Get32(v, at + 4)} << 32; }

// The default channel record of place `place` at `at`.
void DefaultChannel(ByteWriter& b, size_t at, int place) {
  // The fields fill 232 bytes, the step between channels in DefaultVktRecord. The first 184 line
  // up with the whole channel of the older 9288-byte groups, which BuildOlderVktRecord copies as
  // one run.
  b.u8At(at + 0, 0);
  b.zerosAt(at + 1, 3);
  b.u16At(at + 4, 0xFFFF);
  b.i16At(at + 6, 0);
  b.i16At(at + 8, static_cast<int16_t>(place));
  b.i16At(at + 10, 2);
  b.i16At(at + 12, 0);
  b.i16At(at + 14, 0);
  b.zerosAt(at + 16, 64);
  b.f64At(at + 80, -10.0);
  b.f64At(at + 88, 10.0);
  b.f64At(at + 96, 0.0);
  b.f64At(at + 104, 100.0);
  b.f64At(at + 112, 10.0);
  b.f64At(at + 120, -10.0);
  b.f64At(at + 128, 5.0);
  b.f64At(at + 136, -5.0);
  b.u32At(at + 144, 0x020000FF);
  b.u32At(at + 148, 0x02FF0000);
  b.u32At(at + 152, 0x020080FF);
  b.u32At(at + 156, 0x02FF8000);
  b.zerosAt(at + 160, 4);
  b.u32At(at + 164, 0x02C0C0C0);
  b.zerosAt(at + 168, 7);
  b.u8At(at + 175, 0);
  b.f64At(at + 176, 1.0);
  // An older 184-byte channel has no source for these 48 bytes, so they stay zero in its expected
  // record.
  b.zerosAt(at + 184, 48);
}

}  // namespace

// Zeroes the whole field first, so a short text is padded and the last unit stays 0. A field of 30
// units takes 60 bytes and at most 29 units of text. `units` must be at least 1, since units - 1
// is unsigned and would wrap.
void PutText16(ByteWriter& b, size_t at, const std::u16string& text, size_t units) {
  b.zerosAt(at, units * 2);
  const size_t n = std::min(text.size(), units - 1);
  for (size_t i = 0; i < n; ++i) b.u16At(at + 2 * i, static_cast<uint16_t>(text[i]));
}

std::u16string VktKindText(uint32_t kind) {
  switch (kind) {
    case 1: return u"Display Settings File";
    case 2: return u"Event Settings File";
    case 17: return u"Link Display Settings File";
    case 18: return u"Link Event Settings File";
    case 256: return u"Template Settings File";
    // An unlisted kind gives an empty text, which PutText16 turns into an all-zero field.
    default: return u"";
  }
}

std::vector<uint8_t> VktHeader(const VktHeaderSpec& s) {
  ByteWriter b = MarkedRecord(256);
  PutText16(b, 0, s.title, 60);
  b.u32At(120, s.version);
  b.u32At(124, s.kind);
  // A given kindText wins even when it is empty or belongs to another kind, so number and text can
  // be made to disagree.
  PutText16(b, 128, s.kindText.value_or(VktKindText(s.kind)), 30);
  b.u32At(188, s.formatWord);
  PutText16(b, 192, s.product, 30);
  b.u32At(252, 0x03030100);
  return b.bytes();
}

// The format word leads and the 520-byte name ends the header at 536. OlderLinkHeader has the name
// first and the format word last.
std::vector<uint8_t> VktLinkHeader(const VktLinkSpec& s) {
  ByteWriter b = MarkedRecord(536);
  b.u32At(0, 0x03100100);
  b.u32At(4, 0);
  b.i32At(8, s.joinNext);
  b.i32At(12, s.joinPrevious);
  PutText16(b, 16, s.fileName, 260);
  return b.bytes();
}

// Kind comes before version here, the reverse of VktHeader. The texts take 96 + 64 + 28 bytes,
// which puts the format word at 188, the same offset as in VktHeader.
std::vector<uint8_t> OlderHeader(const OlderHeaderSpec& s) {
  ByteWriter b = MarkedRecord(208);
  b.textAt(0, s.title, 96);
  b.textAt(96, s.product, 64);
  b.textAt(160, s.kindText, 28);
  b.u32At(188, s.formatWord);
  b.u32At(192, s.kind);
  b.u32At(196, s.version);
  b.zerosAt(200, 8);
  return b.bytes();
}

std::vector<uint8_t> OlderLinkHeader(const std::string& name, int32_t joinNext, int32_t joinPrevious,
                                     uint32_t formatWord) {
  ByteWriter b = MarkedRecord(272);
  b.textAt(0, name, 260);
  b.i32At(260, joinNext);
  b.i32At(264, joinPrevious);
  b.u32At(268, formatWord);
  return b.bytes();
}

// Each block starts where the previous one ends, so widening a field would shift the offsets after
// it, here and in BuildOlderVktRecord.
ByteWriter DefaultVktRecord() {
  ByteWriter b = MarkedRecord(kVktRecordSize);
  b.u32At(0, 0x03100100);
  b.i32At(4, 0);
  // The counts of marks, notes, images and range comments, at 8, 12, 16 and 20.
  b.i32At(8, 0);
  b.i32At(12, 0);
  b.i32At(16, 0);
  b.i32At(20, 0);
  I64(b, 24, -1);
  I64(b, 32, -1);
  b.u8At(40, 1);
  b.u8At(41, 70);
  b.u8At(42, 0);
  b.u8At(43, 1);
  b.u8At(44, 1);
  b.u8At(45, 1);
  b.u16At(46, 1);
  b.u16At(48, 0);
  b.u16At(50, 2);
  b.i32At(52, 3600);
  b.u32At(56, 0x1123);
  b.u16At(60, 4);
  b.u16At(62, 0);
  b.u16At(64, 1);
  b.zerosAt(66, 6);
  // Two tables of 200 two-byte values, one value per group in each. Older records have shorter
  // tables, for 50 or 60 groups.
  b.zerosAt(72, 400);
  b.zerosAt(472, 400);
  b.u16At(872, 1);
  b.u16At(874, 0);
  b.u16At(876, 1);
  b.u8At(878, 0);
  b.zerosAt(879, 1);
  b.zerosAt(880, 192);
  for (int g = 0; g < 200; ++g) {
    // A group is 88 bytes of its own fields and 50 channels of 232, so 11688 in all. Group 0
    // starts at 1072, group 1 at 12760, and the last one ends at 2338672, where the print
    // parameters begin.
    const size_t at = 1072 + static_cast<size_t>(g) * 11688;
    const std::string name = "GROUP " + std::to_string(g + 1);
    // The name is plain ASCII, so widening it character by character gives correct UTF-16.
    PutText16(b, at, std::u16string(name.begin(), name.end()), 40);
    b.i16At(at + 80, 0);
    b.i16At(at + 82, 0);
    b.i16At(at + 84, 4);
    b.zerosAt(at + 86, 2);
    for (int c = 0; c < 50; ++c) DefaultChannel(b, at + 88 + static_cast<size_t>(c) * 232, c);
  }
  b.u16At(2338672, 0);
  b.u16At(2338674, 0);
  b.u16At(2338676, 2);
  b.u16At(2338678, 1);
  b.u16At(2338680, 16);
  b.u16At(2338682, 0);
  b.u16At(2338684, 16);
  b.u16At(2338686, 0);
  b.u32At(2338688, 0x0200B4FF);
  b.u32At(2338692, 0x0200FF00);
  b.u8At(2338696, 0);
  b.zerosAt(2338697, 1);
  b.u16At(2338698, 50);
  b.i32At(2338700, 2);
  I64(b, 2338704, 0);
  I64(b, 2338712, 0);
  b.zerosAt(2338720, 512);
  b.zerosAt(2339232, 72);
  b.i32At(2339304, 0);
  b.i32At(2339308, 3);
  b.zerosAt(2339312, 8);
  // One byte per group. For an older record the first 60 are replaced by values taken from a bit
  // mask.
  for (size_t i = 0; i < 200; ++i) b.u8At(2339320 + i, 1);
  for (size_t i = 0; i < 72; ++i) b.u8At(2339520 + i, 1);
  // This offset equals kVktRecordBeforeAnalysis: the expected record of an older format is cut
  // here. The remaining 4 + 800 + 13600 + 4 bytes complete the 2354000.
  b.u32At(2339592, 0);
  b.zerosAt(2339596, 800);
  b.zerosAt(2340396, 200 * 68);
  b.zerosAt(2353996, 4);
  return b;
}

// Drops the first 8 bytes of the full entry, the format word and a zero word, so each field lies 8
// lower: the time is at 16 instead of 24.
std::vector<uint8_t> VktMarkRecord304(const VktMarkSpec& m) {
  const std::vector<uint8_t> entry = VktMarkEntry(m);
  return std::vector<uint8_t>(entry.begin() + 8, entry.end());
}

// The zeroed words at 20 and 44 keep the time and the data number at multiples of 8. The text
// fields hold at most 31 and 71 units.
std::vector<uint8_t> VktMarkEntry(const VktMarkSpec& m) {
  ByteWriter b = MarkedRecord(312);
  b.u32At(0, 0x03100100);
  b.u32At(4, 0);
  b.u32At(8, m.a);
  b.u32At(12, m.b);
  b.u32At(16, m.c);
  b.zerosAt(20, 4);
  I64(b, 24, m.time);
  b.u32At(32, m.milliseconds);
  b.zerosAt(36, 4);
  b.u32At(40, m.d);
  b.zerosAt(44, 4);
  I64(b, 48, m.dataNumber);
  PutText16(b, 56, m.firstText, 32);
  PutText16(b, 120, m.secondText, 72);
  b.u32At(264, m.e);
  b.u32At(268, m.f);
  b.u32At(272, m.g);
  b.u32At(276, m.kind);
  I64(b, 280, m.secondTime);
  b.u32At(288, m.secondMilliseconds);
  b.u32At(292, m.h);
  b.u32At(296, m.textColor);
  b.u32At(300, m.color);
  b.u32At(304, m.i);
  b.zerosAt(308, 4);
  return b.bytes();
}

std::vector<uint8_t> VktMarkNoteEntry(int32_t group, int64_t dataNumber, uint8_t fill) {
  ByteWriter b = MarkedRecord(688);
  b.u32At(0, 0x03100100);
  b.i32At(4, group);
  I64(b, 8, dataNumber);
  for (size_t i = 16; i < 688; ++i) b.u8At(i, fill);
  return b.bytes();
}

std::vector<uint8_t> VktRangeCommentEntry(int32_t group, int64_t start, int64_t end, int64_t third,
                                          const std::u16string& text) {
  ByteWriter b = MarkedRecord(144);
  b.u32At(0, 0x03100100);
  b.i32At(4, group);
  I64(b, 8, start);
  I64(b, 16, end);
  I64(b, 24, third);
  // Of the 56 units 55 can hold text, and the field ends the entry at 32 + 112 = 144.
  PutText16(b, 32, text, 56);
  return b.bytes();
}

std::vector<uint8_t> VktImageMarkEntry(uint16_t kind, int16_t subNumber, int64_t imageNumber) {
  ByteWriter b = MarkedRecord(16);
  b.u32At(0, 0x03100100);
  b.u16At(4, kind);
  b.i16At(6, subNumber);
  I64(b, 8, imageNumber);
  return b.bytes();
}

// --- older display records ----------------------------------------------------------------

namespace {

// Where each block lies in an older record, transcribed from the table of the older versions.
struct OlderBlocks {
  // Offsets count from the start of the older record. The block at yAt holds two tables of yGroups
  // two-byte values, so its other fields begin at yAt + 4 * yGroups. A row can be checked by sums:
  // in the last one 512 + 60 * 11688 = 701792, its printAt.
  uint32_t format, size, markSize;
  size_t groupAt, marksAt, notesAt, imagesAt;
  long commentsAt;  // -1: no range-comment count
  size_t cursorAt, timeAt, timeSize, yAt, yGroups, printAt, printSize;
  int printKind;  // 624, 632, 633 (632 with occupation), 647 (older 648), 648
  size_t windowAt, groupsAt, groupCount, groupSize;
  long itemsAt;  // -1: none
};

// Block order differs between rows: the first has the print block before the groups and the counts
// after them, the others have the counts near the start and the print block after the groups.
// 0x03090100 has no row, because its layout is handled as the current one cut at
// kVktRecordBeforeAnalysis.
const OlderBlocks kOlder[] = {
    {0x01010100, 465488, 232, 4, 465472, 465476, 465480, -1, 8, 40, 8, 48, 50, 256, 624, 624, 880, 1072, 50, 9288, -1},
    {0x01030100, 465496, 232, 4, 8, 12, 16, -1, 24, 56, 8, 64, 50, 464864, 632, 632, 272, 464, 50, 9288, -1},
    {0x02010100, 558416, 240, 4, 8, 12, 16, -1, 24, 56, 8, 64, 60, 557784, 632, 633, 312, 504, 60, 9288, -1},
    {0x02030100, 558488, 240, 4, 8, 12, 16, 20, 24, 56, 8, 64, 60, 557784, 632, 633, 312, 504, 60, 9288, 558416},
    {0x02040100, 558488, 304, 4, 8, 12, 16, 20, 24, 56, 8, 64, 60, 557784, 632, 633, 312, 504, 60, 9288, 558416},
    {0x03020100, 558496, 312, 4, 8, 12, 16, 20, 24, 56, 16, 72, 60, 557792, 632, 633, 320, 512, 60, 9288, 558424},
    {0x03030100, 558512, 312, 4, 8, 12, 16, 20, 24, 56, 16, 72, 60, 557792, 648, 647, 320, 512, 60, 9288, 558440},
    {0x03040100, 558512, 312, 4, 8, 12, 16, 20, 24, 56, 16, 72, 60, 557792, 648, 648, 320, 512, 60, 9288, 558440},
    {0x03080100, 702512, 312, 4, 8, 12, 16, 20, 24, 56, 16, 72, 60, 701792, 648, 648, 320, 512, 60, 11688, 702440},
};

// Also gives null for 0x03090100, so the callers below test for that format first.
const OlderBlocks* Find(uint32_t format) {
  for (const auto& o : kOlder)
    if (o.format == format) return &o;
  return nullptr;
}

// The standard fixes the output of mt19937 for a given seed, so the same format word gives the
// same record on each run and platform. Each byte is the low 8 bits of one draw.
std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  for (auto& byte : v) byte = static_cast<uint8_t>(rng());
  return v;
}

void PutLE32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

}  // namespace

std::vector<uint32_t> OlderVktFormats() {
  std::vector<uint32_t> formats;
  for (const auto& o : kOlder) formats.push_back(o.format);
  formats.push_back(0x03090100);
  return formats;
}

// An unknown format gives 0 instead of an error.
uint32_t OlderVktRecordSize(uint32_t format) {
  if (format == 0x03090100) return kVktRecordBeforeAnalysis;
  const OlderBlocks* o = Find(format);
  return o ? o->size : 0;
}

uint32_t OlderVktMarkSize(uint32_t format) {
  if (format == 0x03090100) return 312;
  const OlderBlocks* o = Find(format);
  return o ? o->markSize : 0;
}

// `format` must be one that OlderVktFormats lists, because the result of Find is used without a
// test. The older record is completed first and the expected one is read back from it, so a field
// set in r.older after its block was copied would leave the two out of step.
OlderVktRecord BuildOlderVktRecord(uint32_t format, int32_t marks, int32_t notes, int32_t images, int32_t comments) {
  OlderVktRecord r;
  r.older = RandomBytes(OlderVktRecordSize(format), format);
  PutLE32(r.older, 0, format);
  if (format == 0x03090100) {
    for (uint32_t at : {8u, 12u, 16u, 20u}) PutLE32(r.older, at, 0);
    PutLE32(r.older, 8, static_cast<uint32_t>(marks));
    PutLE32(r.older, 12, static_cast<uint32_t>(notes));
    PutLE32(r.older, 16, static_cast<uint32_t>(images));
    PutLE32(r.older, 20, static_cast<uint32_t>(comments));
    r.expected = MarkedRecord(kVktRecordBeforeAnalysis);
    Copy(r.expected, 0, r.older, 0, kVktRecordBeforeAnalysis);
    // The only field that differs between this format and the current one over these bytes.
    r.expected.u32At(0, 0x03100100);
    return r;
  }
  const OlderBlocks& o = *Find(format);
  PutLE32(r.older, o.marksAt, static_cast<uint32_t>(marks));
  PutLE32(r.older, o.notesAt, static_cast<uint32_t>(notes));
  PutLE32(r.older, o.imagesAt, static_cast<uint32_t>(images));
  if (o.commentsAt >= 0) PutLE32(r.older, static_cast<size_t>(o.commentsAt), static_cast<uint32_t>(comments));
  // A current group index in range.
  PutLE32(r.older, o.groupAt, 7);

  // Starting from the defaults settles what a field without an older source becomes: groups past
  // the older 50 or 60 keep names such as "GROUP 61", and the format word at 0 is already the
  // current one.
  ByteWriter e = DefaultVktRecord();
  e.bytes().resize(kVktRecordBeforeAnalysis);
  const auto& v = r.older;
  e.u32At(4, Get32(v, o.groupAt));
  e.u32At(8, Get32(v, o.marksAt));
  e.u32At(12, Get32(v, o.notesAt));
  e.u32At(16, Get32(v, o.imagesAt));
  // Without a count in the older record the default 0 stays, whatever `comments` was.
  if (o.commentsAt >= 0) e.u32At(20, Get32(v, static_cast<size_t>(o.commentsAt)));
  Copy(e, 24, v, o.cursorAt, 32);
  // The 8-byte block ends after the grid density, so bytes 64 to 71 keep their defaults, among
  // them the 1 at 64. The 16-byte block has the current layout and is copied whole.
  if (o.timeSize == 8) {
    e.u32At(56, Get32(v, o.timeAt));      // "Time Display Mode"
    e.u16At(60, Get16(v, o.timeAt + 4));  // "Index Of Grid Interval"
    e.u16At(62, Get16(v, o.timeAt + 6));  // "TAxis Grid Density"
  } else {
    Copy(e, 56, v, o.timeAt, 16);
  }
  const size_t n = o.yGroups;
  // Both tables spread out to the 200-group spacing. With yAt 64 and n 50, the second table is
  // read from 164 and written from 472; places past n keep the default 0.
  for (size_t i = 0; i < n; ++i) {
    e.u16At(72 + 2 * i, Get16(v, o.yAt + 2 * i));
    e.u16At(472 + 2 * i, Get16(v, o.yAt + 2 * n + 2 * i));
  }
  e.u16At(872, Get16(v, o.yAt + 4 * n));      // "YAxis Zoon Mode"
  e.u16At(874, Get16(v, o.yAt + 4 * n + 2));  // "Channel Name Mode"
  e.u16At(876, Get16(v, o.yAt + 4 * n + 4));  // "YAxis Grid Density"
  e.u8At(878, v[o.yAt + 4 * n + 6]);          // "YAxis Clip"

  // Print parameters: what the older block gives, 0 for everything else.
  const size_t p = o.printAt;
  const size_t c = 2338672;
  // The defaults have to go first, or a value such as the 3 at c + 636 would survive for kinds
  // that have no source for it.
  e.zerosAt(c, 648);
  if (o.printKind == 648) {
    // Stops at 640 because the last 8 bytes of the older block are the group mask, which is
    // unpacked below.
    Copy(e, c, v, p, 640);
  } else {
    Copy(e, c, v, p, 16);               // 8 values
    e.u32At(c + 16, Get32(v, p + 16));  // record mark colour
    e.u32At(c + 20, Get32(v, p + 20));  // viewer mark colour
    e.u8At(c + 24, v[p + 24]);          // colour mode
    I64(e, c + 32, static_cast<int64_t>(Get64(v, p + 32)));
    I64(e, c + 40, static_cast<int64_t>(Get64(v, p + 40)));
    Copy(e, c + 48, v, p + 48, 512);  // print text
    // Kind 624 supplies only 60 of these bytes; the other 12 stay zero from the clearing above.
    Copy(e, c + 560, v, p + 560, o.printKind == 624 ? 60 : 72);
    if (o.printKind == 633 || o.printKind == 647) e.u16At(c + 26, Get16(v, p + 30));  // occupation
    if (o.printKind == 647) e.u32At(c + 632, Get32(v, p + 632));                      // group mode
  }
  const uint64_t mask = (o.printKind == 648 || o.printKind == 647) ? Get64(v, p + 640) : 0;
  // Each mask bit becomes one byte: a mask of 5 gives 1, 0, 1 and then 0 up to the sixtieth group.
  // Kinds without a mask give 0 for these 60. Later groups get 1, which also keeps the shift below
  // 64.
  for (size_t i = 0; i < 200; ++i) e.u8At(2339320 + i, i < 60 ? static_cast<uint8_t>((mask >> i) & 1) : 1);

  Copy(e, 880, v, o.windowAt, 192);
  for (size_t g = 0; g < o.groupCount; ++g) {
    const size_t from = o.groupsAt + g * o.groupSize;
    const size_t to = 1072 + g * 11688;
    if (o.groupSize == 11688) {
      Copy(e, to, v, from, 11688);
      continue;
    }
    Copy(e, to, v, from, 80);               // name
    e.u16At(to + 80, Get16(v, from + 80));  // group value 1
    e.u16At(to + 82, Get16(v, from + 80));  // group value 2, the same
    e.u16At(to + 84, Get16(v, from + 84));  // group value 3
    // Source channels are 184 bytes apart and target channels 232, so channel 1 moves from offset
    // 272 of its group to offset 320.
    for (size_t ch = 0; ch < 50; ++ch) Copy(e, to + 88 + ch * 232, v, from + 88 + ch * 184, 184);
  }
  // Formats without this block keep the 72 default ones.
  if (o.itemsAt >= 0) Copy(e, 2339520, v, static_cast<size_t>(o.itemsAt), 72);
  r.expected = std::move(e);
  return r;
}

// --- superimposed-display file --------------------------------------------------------------

std::vector<uint8_t> OvdFile(const OvdSpec& s) {
  ByteWriter b = MarkedRecord(324);
  PutText16(b, 0, u"Ostrevan DualSettings File", 60);
  b.u32At(120, s.formatWord);
  b.u32At(124, s.baseKind);
  b.u32At(128, s.superimposedKind);
  PutText16(b, 132, VktKindText(s.baseKind), 30);
  b.u32At(192, 0x03040100);
  PutText16(b, 196, VktKindText(s.superimposedKind), 30);
  b.u32At(256, 0x03040100);
  PutText16(b, 260, u"Ostrevan", 30);
  b.u32At(320, 0x03040100);
  // A time takes 16 bytes, which is the step between the four times in both layouts.
  auto time = [&b](size_t at, const OvdTime& t) {
    I64(b, at, t.seconds);
    b.f64At(at + 8, t.fraction);
  };
  size_t at = 324;
  if (s.formatWord == 0x03010100 || s.formatWord == 0x03020100) {
    // Zeroing the block first covers the gaps that no field below fills, such as bytes 114 to 115
    // and 156 to 163.
    b.zerosAt(at, 710);
    for (int i = 0; i < 11; ++i) b.u32At(at + 4 * i, s.placement[i]);
    time(at + 44, s.cursorA);
    time(at + 60, s.cursorB);
    time(at + 76, s.range1);
    time(at + 92, s.range2);
    b.i16At(at + 108, s.value1);
    b.i16At(at + 110, s.value2);
    b.u16At(at + 112, s.value3);
    b.f64At(at + 116, s.factor);
    b.u16At(at + 124, s.waveThickness);
    b.u8At(at + 126, s.showCursorValue);
    b.u8At(at + 127, s.transparency);
    b.u8At(at + 128, s.showAlarm);
    b.u8At(at + 129, s.showLegend);
    b.u32At(at + 132, s.timeDisplayMode);
    b.u32At(at + 136, s.timeAxisValue);
    b.u16At(at + 140, s.gridDensity);
    b.u16At(at + 142, s.gridIndex);
    b.u8At(at + 144, s.gridShow);
    b.u16At(at + 148, s.zoom);
    b.u16At(at + 150, s.yGridDensity);
    b.u16At(at + 152, s.channelNameMode);
    b.u16At(at + 154, s.yClip);
    for (int i = 0; i < 6; ++i) b.u16At(at + 164 + 2 * i, s.print[i]);
    b.u32At(at + 176, s.recordMarkColor);
    b.u32At(at + 180, s.viewerMarkColor);
    // Four bytes here but one in the current layout; yClip likewise takes two bytes against one.
    b.u32At(at + 184, s.colorMode);
    I64(b, at + 188, s.printStart);
    I64(b, at + 196, s.printEnd);
    // 253 units are 506 bytes, which end the block at 204 + 506 = 710.
    PutText16(b, at + 204, s.printText, 253);
    at += 710;
  } else {
    // Here `at` moves on after each block, so offsets are relative to the block. The blocks of 44,
    // 88, 16, 8 and 560 bytes make 716, so the sources start at 1040, against 1034 in the older
    // layout.
    for (int i = 0; i < 11; ++i) b.u32At(at + 4 * i, s.placement[i]);
    at += 44;
    time(at, s.cursorA);
    time(at + 16, s.cursorB);
    time(at + 32, s.range1);
    time(at + 48, s.range2);
    b.i16At(at + 64, s.value1);
    b.i16At(at + 66, s.value2);
    b.u16At(at + 68, s.value3);
    b.u16At(at + 70, s.waveThickness);
    b.f64At(at + 72, s.factor);
    b.u8At(at + 80, s.showCursorValue);
    b.u8At(at + 81, s.transparency);
    b.u8At(at + 82, s.showAlarm);
    b.u8At(at + 83, s.showLegend);
    b.zerosAt(at + 84, 4);
    at += 88;
    b.u32At(at, s.timeDisplayMode);
    b.u32At(at + 4, s.timeAxisValue);
    b.u16At(at + 8, s.gridDensity);
    b.u16At(at + 10, s.gridIndex);
    b.u8At(at + 12, s.gridShow);
    b.zerosAt(at + 13, 3);
    at += 16;
    b.u16At(at, s.zoom);
    b.u16At(at + 2, s.yGridDensity);
    b.u16At(at + 4, s.channelNameMode);
    b.u8At(at + 6, s.yClip);
    b.zerosAt(at + 7, 1);
    at += 8;
    for (int i = 0; i < 6; ++i) b.u16At(at + 2 * i, s.print[i]);
    b.u32At(at + 12, s.recordMarkColor);
    b.u32At(at + 16, s.viewerMarkColor);
    b.u8At(at + 20, s.colorMode);
    b.zerosAt(at + 21, 3);
    I64(b, at + 24, s.printStart);
    I64(b, at + 32, s.printEnd);
    b.i32At(at + 40, s.fontHeight);
    b.i32At(at + 44, s.legendPosition);
    PutText16(b, at + 48, s.printText, 256);
    at += 560;
  }
  // The second source has no fixed offset: it follows the first one's 540 bytes plus 512 for each
  // name.
  for (const OvdSourceSpec* src : {&s.base, &s.superimposed}) {
    PutText16(b, at, src->folder, 260);
    I64(b, at + 520, src->group);
    b.u8At(at + 528, src->legendMode);
    b.zerosAt(at + 529, 7);
    // storedCount changes only this number. With two names and a storedCount of 5 the field says
    // 5, yet 1024 bytes of names follow.
    b.i32At(at + 536, src->storedCount.value_or(static_cast<int32_t>(src->names.size())));
    at += 540;
    for (const auto& name : src->names) {
      PutText16(b, at, name, 256);
      at += 512;
    }
  }
  return b.bytes();
}

}  // namespace ost::test
