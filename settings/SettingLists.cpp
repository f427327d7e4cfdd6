/*
 * Turns list entries, the link header and window placements into fixed-size little-endian byte
 * images and back, each pair of functions sharing one set of field offsets. The mark goes through
 * two layers: the entry functions handle an 8-byte front and pass the remaining 304 bytes to the
 * record functions. Encoders of list entries and of the link header stamp the current format word.
 * The matching decoders neither test nor return it, so the caller has to settle the format first.
 * No state is kept between calls.
 */
#include "settings/SettingLists.h"

#include <cstring>

#include "settings/RecordImage.h"
#include "settings/SettingLayout.h"

namespace ost {
namespace {

// The mark's own record, offsets inside its 304 bytes (8 less than in the 312-byte entry).
namespace mark {
constexpr SField<uint32_t> kValueA{0};
constexpr SField<uint32_t> kValueB{4};
constexpr SField<uint32_t> kValueC{8};
// Bytes 12 to 15 before this field belong to no field, which keeps the 64-bit time on a multiple
// of 8. The same holds for 28 to 31, 36 to 39 and the tail from 300.
constexpr SField<int64_t> kTime{16};
constexpr SField<uint32_t> kMilliseconds{24};
constexpr SField<uint32_t> kValueD{32};
constexpr SField<int64_t> kDataNumber{40};
constexpr SText kFirstText{48, kMarkFirstTextUnits};
// The text has 144 bytes, or 72 units, before kValueE at 256; a larger unit count would run into
// that field.
constexpr SText kSecondText{112, kMarkSecondTextUnits};
constexpr SField<uint32_t> kValueE{256};
constexpr SField<uint32_t> kValueF{260};
constexpr SField<uint32_t> kValueG{264};
constexpr SField<uint32_t> kKind{268};
constexpr SField<int64_t> kSecondTime{272};
constexpr SField<uint32_t> kSecondMilliseconds{280};
constexpr SField<uint32_t> kValueH{284};
constexpr SField<uint32_t> kTextColor{288};
constexpr SField<uint32_t> kColor{292};
constexpr SField<uint32_t> kValueI{296};
}  // namespace mark

// Every entry that carries a format word starts with it.
constexpr SField<uint32_t> kEntryFormatWord{0};

namespace note {
constexpr SField<int32_t> kGroup{4};
// The note's own record starts here and is carried as raw bytes; only its first 8 bytes are
// interpreted, as the data number.
constexpr uint32_t kRecord = 8;
}  // namespace note

namespace comment {
constexpr SField<int32_t> kGroup{4};
constexpr SField<int64_t> kStart{8};
constexpr SField<int64_t> kEnd{16};
constexpr SField<int64_t> kThird{24};
constexpr SText kText{32, kRangeCommentTextUnits};
}  // namespace comment

namespace image {
constexpr SField<uint16_t> kKind{4};
constexpr SField<int16_t> kSubNumber{6};
constexpr SField<int64_t> kImageNumber{8};
}  // namespace image

namespace placement {
constexpr SField<uint32_t> kLength{0};
constexpr SField<uint32_t> kFlags{4};
constexpr SField<uint32_t> kShowCmd{8};
// Element i lies at 12 + 4 * i, so bottom (i = 7) is at 40 and ends the record at 44 bytes.
constexpr SArray<int32_t> kPoints{12, 8};  // minimised x, y; maximised x, y; left, top, right, bottom
}  // namespace placement

}  // namespace

void EncodeMarkRecord(const SSettingMark& m, std::span<uint8_t, kMarkRecordSize> out) {
  // No Set below reaches the gaps between the fields, so without this the caller's old buffer
  // contents would end up in the image.
  std::memset(out.data(), 0, out.size());
  const CRecordSpan r(out.data(), out.size());
  r.Set(mark::kValueA, m.valueA);
  r.Set(mark::kValueB, m.valueB);
  r.Set(mark::kValueC, m.valueC);
  r.Set(mark::kTime, m.time);
  r.Set(mark::kMilliseconds, m.milliseconds);
  r.Set(mark::kValueD, m.valueD);
  r.Set(mark::kDataNumber, m.dataNumber);
  r.SetText(mark::kFirstText, m.firstText);
  r.SetText(mark::kSecondText, m.secondText);
  r.Set(mark::kValueE, m.valueE);
  r.Set(mark::kValueF, m.valueF);
  r.Set(mark::kValueG, m.valueG);
  r.Set(mark::kKind, m.kind);
  r.Set(mark::kSecondTime, m.secondTime);
  r.Set(mark::kSecondMilliseconds, m.secondMilliseconds);
  r.Set(mark::kValueH, m.valueH);
  r.Set(mark::kTextColor, m.textColor);
  r.Set(mark::kColor, m.color);
  r.Set(mark::kValueI, m.valueI);
}

// Reads the fields that EncodeMarkRecord writes; a field added to one must be added to the other.
// Bytes in the gaps are dropped, so they come out as zero when the mark is encoded again.
SSettingMark DecodeMarkRecord(std::span<const uint8_t, kMarkRecordSize> in) {
  const CRecordSpan r = ReadSpan(in.data(), in.size());
  SSettingMark m;
  m.valueA = r.Get(mark::kValueA);
  m.valueB = r.Get(mark::kValueB);
  m.valueC = r.Get(mark::kValueC);
  m.time = r.Get(mark::kTime);
  m.milliseconds = r.Get(mark::kMilliseconds);
  m.valueD = r.Get(mark::kValueD);
  m.dataNumber = r.Get(mark::kDataNumber);
  m.firstText = r.GetText(mark::kFirstText);
  m.secondText = r.GetText(mark::kSecondText);
  m.valueE = r.Get(mark::kValueE);
  m.valueF = r.Get(mark::kValueF);
  m.valueG = r.Get(mark::kValueG);
  m.kind = r.Get(mark::kKind);
  m.secondTime = r.Get(mark::kSecondTime);
  m.secondMilliseconds = r.Get(mark::kSecondMilliseconds);
  m.valueH = r.Get(mark::kValueH);
  m.textColor = r.Get(mark::kTextColor);
  m.color = r.Get(mark::kColor);
  m.valueI = r.Get(mark::kValueI);
  return m;
}

void EncodeSettingMark(const SSettingMark& m, std::span<uint8_t, kSettingMarkSize> out) {
  // Clears the whole front before the format word goes into its first 4 bytes, leaving bytes 4 to
  // 7 zero. In the reverse order the word would be wiped.
  std::memset(out.data(), 0, 8);
  StoreLE32(out.data(), kSettingFormatWord);
  EncodeMarkRecord(m, out.subspan<8, kMarkRecordSize>());
}

SSettingMark DecodeSettingMark(std::span<const uint8_t, kSettingMarkSize> in) {
  // Skips the front unread. Offsets in the mark namespace count from byte 8 of the entry, so kTime
  // at 16 is byte 24 here.
  return DecodeMarkRecord(in.subspan<8, kMarkRecordSize>());
}

// The number is the first 8 bytes of the raw record, not a separate member, so changing it leaves
// the rest of the record alone. The casts keep the bit pattern: -1 is stored as eight 0xFF bytes.
int64_t SSettingMarkNote::DataNumber() const { return static_cast<int64_t>(LoadLE64(record.data())); }
void SSettingMarkNote::SetDataNumber(int64_t dataNumber) {
  StoreLE64(record.data(), static_cast<uint64_t>(dataNumber));
}

// Copies the record whole, so bytes with no meaning to this code survive decoding and encoding
// unchanged.
void EncodeSettingMarkNote(const SSettingMarkNote& n, std::span<uint8_t, kSettingMarkNoteSize> out) {
  const CRecordSpan r(out.data(), out.size());
  r.Set(kEntryFormatWord, kSettingFormatWord);
  r.Set(note::kGroup, n.group);
  r.CopyIn(note::kRecord, n.record.data(), n.record.size());
}

SSettingMarkNote DecodeSettingMarkNote(std::span<const uint8_t, kSettingMarkNoteSize> in) {
  const CRecordSpan r = ReadSpan(in.data(), in.size());
  SSettingMarkNote n;
  n.group = r.Get(note::kGroup);
  r.CopyOut(note::kRecord, n.record.data(), n.record.size());
  return n;
}

// The fields follow one another without a gap from byte 0 to the end of the text, so there is no
// padding to clear as there is in the mark.
void EncodeSettingRangeComment(const SSettingRangeComment& c, std::span<uint8_t, kSettingRangeCommentSize> out) {
  const CRecordSpan r(out.data(), out.size());
  r.Set(kEntryFormatWord, kSettingFormatWord);
  r.Set(comment::kGroup, c.group);
  r.Set(comment::kStart, c.start);
  r.Set(comment::kEnd, c.end);
  r.Set(comment::kThird, c.third);
  r.SetText(comment::kText, c.text);
}

SSettingRangeComment DecodeSettingRangeComment(std::span<const uint8_t, kSettingRangeCommentSize> in) {
  const CRecordSpan r = ReadSpan(in.data(), in.size());
  SSettingRangeComment c;
  c.group = r.Get(comment::kGroup);
  c.start = r.Get(comment::kStart);
  c.end = r.Get(comment::kEnd);
  c.third = r.Get(comment::kThird);
  c.text = r.GetText(comment::kText);
  return c;
}

void EncodeSettingImageMark(const SSettingImageMark& i, std::span<uint8_t, kSettingImageMarkSize> out) {
  const CRecordSpan r(out.data(), out.size());
  r.Set(kEntryFormatWord, kSettingFormatWord);
  // Only 1 and 2 are ever written: 1 stays 1, and any other kind, such as 0 or 7, becomes 2.
  r.Set(image::kKind, static_cast<uint16_t>(i.kind == 1 ? 1 : 2));
  r.Set(image::kSubNumber, i.subNumber);
  r.Set(image::kImageNumber, i.imageNumber);
}

SSettingImageMark DecodeSettingImageMark(std::span<const uint8_t, kSettingImageMarkSize> in) {
  const CRecordSpan r = ReadSpan(in.data(), in.size());
  SSettingImageMark i;
  // Takes the stored kind as it is, without the mapping of the encoder. An entry holding 5 decodes
  // to 5 and turns into 2 when encoded again.
  i.kind = r.Get(image::kKind);
  i.subNumber = r.Get(image::kSubNumber);
  i.imageNumber = r.Get(image::kImageNumber);
  return i;
}

void EncodeSettingLinkHeader(const SSettingLinkHeader& l, std::span<uint8_t, kSettingLinkHeaderSize> out) {
  const CRecordSpan r(out.data(), out.size());
  r.Set(link_header::kFormatWord, kSettingFormatWord);
  r.Set(link_header::kZero, 0u);
  r.Set(link_header::kJoinNext, l.joinNext);
  r.Set(link_header::kJoinPrevious, l.joinPrevious);
  r.SetText(link_header::kFileName, l.fileName);
}

// The format word in the first 4 bytes is not part of the result; a caller that needs it must read
// it from the bytes itself.
SSettingLinkHeader DecodeSettingLinkHeader(std::span<const uint8_t, kSettingLinkHeaderSize> in) {
  const CRecordSpan r = ReadSpan(in.data(), in.size());
  SSettingLinkHeader l;
  l.joinNext = r.Get(link_header::kJoinNext);
  l.joinPrevious = r.Get(link_header::kJoinPrevious);
  l.fileName = r.GetText(link_header::kFileName);
  return l;
}

// Writes member by member instead of copying the structure, so the 44-byte image does not depend
// on the structure's layout in memory. Four such records fill the window layout from byte 16 to
// its end at 192.
void EncodeWindowPlacement(const WINDOWPLACEMENT& p, std::span<uint8_t, kWindowPlacementSize> out) {
  const CRecordSpan r(out.data(), out.size());
  r.Set(placement::kLength, p.length);
  r.Set(placement::kFlags, p.flags);
  r.Set(placement::kShowCmd, p.showCmd);
  const int32_t points[8] = {p.ptMinPosition.x,        p.ptMinPosition.y,        p.ptMaxPosition.x,
                             p.ptMaxPosition.y,        p.rcNormalPosition.left,  p.rcNormalPosition.top,
                             p.rcNormalPosition.right, p.rcNormalPosition.bottom};
  for (uint32_t i = 0; i < 8; ++i) r.Set(placement::kPoints, i, points[i]);
}

WINDOWPLACEMENT DecodeWindowPlacement(std::span<const uint8_t, kWindowPlacementSize> in) {
  const CRecordSpan r = ReadSpan(in.data(), in.size());
  WINDOWPLACEMENT p;
  // The length comes from the bytes like every other member, so an all-zero record gives length 0.
  p.length = r.Get(placement::kLength);
  p.flags = r.Get(placement::kFlags);
  p.showCmd = r.Get(placement::kShowCmd);
  // The indexes must match the order of the points array in EncodeWindowPlacement: two points as
  // x, y, then the rectangle as left, top, right, bottom.
  auto at = [&](uint32_t i) { return r.Get(placement::kPoints, i); };
  p.ptMinPosition = {at(0), at(1)};
  p.ptMaxPosition = {at(2), at(3)};
  p.rcNormalPosition = {at(4), at(5), at(6), at(7)};
  return p;
}

}  // namespace ost
