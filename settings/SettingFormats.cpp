#include "settings/SettingFormats.h"

#include <array>
#include <cstring>

#include "foundation/ByteOrder.h"
#include "platform/CodePage.h"
#include "settings/DisplayRecord.h"
#include "settings/SettingLayout.h"
#include "settings/SettingTexts.h"

namespace ost {
namespace {

using R = SettingRecordRule;
using M = SettingMarkRule;

constexpr SSettingFormat kFormats[] = {
    {0x01000000, 70720, 88, false, true, R::kRefused, M::kSkipped},
    {0x01000001, 71960, 72, false, true, R::kRefused, M::kSkipped},
    {0x01000002, 71960, 76, false, true, R::kRefused, M::kSkipped},
    {0x01000003, 119360, 120, false, true, R::kRefused, M::kSkipped},
    {0x01000004, 144960, 120, false, true, R::kRefused, M::kSkipped},
    {0x01000005, 145024, 120, false, true, R::kRefused, M::kSkipped},
    {0x01000006, 145096, 120, false, true, R::kRefused, M::kSkipped},
    {0x01010100, 465488, 232, false, false, R::kConverted, M::kSkipped},
    {0x01030100, 465496, 232, false, false, R::kConverted, M::kSkipped},
    {0x02010100, 558416, 240, false, false, R::kConverted, M::kSkipped},
    {0x02030100, 558488, 240, true, false, R::kConverted, M::kSkipped},
    {0x02040100, 558488, 304, true, false, R::kConverted, M::kWidened},
    {0x03020100, 558496, 312, true, false, R::kConverted, M::kCurrent},
    {0x03030100, 558512, 312, true, false, R::kConverted, M::kCurrent},
    {0x03040100, 558512, 312, true, false, R::kConverted, M::kCurrent},
    {0x03080100, 702512, 312, true, false, R::kConverted, M::kCurrent},
    {0x03090100, kRecordSizeBeforeAnalysis, 312, true, false, R::kCopied, M::kCurrent},
    {kSettingFormatWord, display_record::kSize, 312, true, false, R::kCurrent, M::kCurrent},
};

// The print blocks of the older versions; each gives part of the current 648-byte block.
enum class PrintBlock {
  k624,            // values, colours, colour mode, range, text, the first 60 header-item flags
  k632,            // the same with all 72 flags
  k632Occupation,  // and the image-mark occupation (an int16 at 30)
  k648Older,       // and the group mode and the group-selection mask
  k648,            // the current block's layout and the mask
};

constexpr uint32_t kNone = 0xFFFFFFFF;

// Where each block of an older display record lies.
struct SOlderLayout {
  uint32_t formatWord;
  uint32_t currentGroup, markCount, noteCount, imageCount, rangeCommentCount;
  uint32_t cursorBlock;             // 32 bytes: cursors A and B, the display values to "Round Scale"
  uint32_t timeAxis, timeAxisSize;  // 8 or 16 bytes
  uint32_t yAxis, yAxisGroups;      // 50 or 60 groups
  uint32_t print;
  PrintBlock printBlock;
  uint32_t windowLayout;                   // 192 bytes
  uint32_t groups, groupCount, groupSize;  // 9,288- or 11,688-byte groups
  uint32_t headerItems;                    // the document's 72 header-item flags
};

constexpr SOlderLayout kLayouts[] = {
    {0x01010100, 4, 465472, 465476, 465480, kNone, 8, 40, 8, 48, 50, 256, PrintBlock::k624, 880, 1072, 50, 9288, kNone},
    {0x01030100, 4, 8, 12, 16, kNone, 24, 56, 8, 64, 50, 464864, PrintBlock::k632, 272, 464, 50, 9288, kNone},
    {0x02010100, 4, 8, 12, 16, kNone, 24, 56, 8, 64, 60, 557784, PrintBlock::k632Occupation, 312, 504, 60, 9288, kNone},
    {0x02030100, 4, 8, 12, 16, 20, 24, 56, 8, 64, 60, 557784, PrintBlock::k632Occupation, 312, 504, 60, 9288, 558416},
    {0x02040100, 4, 8, 12, 16, 20, 24, 56, 8, 64, 60, 557784, PrintBlock::k632Occupation, 312, 504, 60, 9288, 558416},
    {0x03020100, 4, 8, 12, 16, 20, 24, 56, 16, 72, 60, 557792, PrintBlock::k632Occupation, 320, 512, 60, 9288, 558424},
    {0x03030100, 4, 8, 12, 16, 20, 24, 56, 16, 72, 60, 557792, PrintBlock::k648Older, 320, 512, 60, 9288, 558440},
    {0x03040100, 4, 8, 12, 16, 20, 24, 56, 16, 72, 60, 557792, PrintBlock::k648, 320, 512, 60, 9288, 558440},
    {0x03080100, 4, 8, 12, 16, 20, 24, 56, 16, 72, 60, 701792, PrintBlock::k648, 320, 512, 60, 11688, 702440},
};

uint32_t PrintBlockSize(PrintBlock b) {
  switch (b) {
    case PrintBlock::k624: return 624;
    case PrintBlock::k632:
    case PrintBlock::k632Occupation: return 632;
    default: return 648;
  }
}

const SOlderLayout* FindLayout(uint32_t formatWord) {
  for (const auto& l : kLayouts)
    if (l.formatWord == formatWord) return &l;
  return nullptr;
}

// The older group record of 9,288 bytes: name, one group value given to both group values 1
// and 2, group value 3, and 50 channel records of 184 bytes (the current channel record
// without the name of its bound file channel).
constexpr uint32_t kOlderChannelSize = 184;
constexpr SField<int16_t> kOlderGroupValue{80};
constexpr SField<int16_t> kOlderGroupValue3{84};
constexpr uint32_t kOlderFirstChannel = 88;

// Copies n bytes when both ranges lie in their spans.
void CopyBlock(const CRecordSpan& from, uint32_t fromOffset, const CRecordSpan& to, uint32_t toOffset, uint32_t n) {
  const CRecordSpan source = from.Sub(fromOffset, n);
  if (source.size() == n && n > 0) to.CopyIn(toOffset, source.data(), n);
}

void ConvertPrintBlock(const SOlderLayout& l, const CRecordSpan& older, const CRecordSpan& cur) {
  namespace dr = display_record;
  // The built 648-byte block: everything the older block does not give stays 0.
  uint8_t built[648] = {};
  const CRecordSpan p(built, sizeof built);
  const CRecordSpan o = older.Sub(l.print, PrintBlockSize(l.printBlock));
  if (l.printBlock == PrintBlock::k648) {
    CopyBlock(o, 0, p, 0, 648);
  } else {
    CopyBlock(o, 0, p, 0, 24);                                              // the 8 values and the two colours
    CopyBlock(o, 24, p, 24, 1);                                             // colour mode
    CopyBlock(o, 32, p, 32, 16 + 512);                                      // range start and end, print text
    CopyBlock(o, 560, p, 560, l.printBlock == PrintBlock::k624 ? 60 : 72);  // header-item flags
    if (l.printBlock == PrintBlock::k632Occupation || l.printBlock == PrintBlock::k648Older)
      p.Set(SField<int16_t>{26}, o.Get(SField<int16_t>{30}));
    if (l.printBlock == PrintBlock::k648Older) {
      CopyBlock(o, 632, p, 632, 4);  // group mode
      CopyBlock(o, 640, p, 640, 8);  // group-selection mask
    }
  }
  CopyBlock(p, 0, cur, dr::kPrintParams, 640);
  cur.Fill(dr::kPrintParams + 640, 0, 8);
  const uint64_t mask = p.Get(SField<uint64_t>{640});
  for (uint32_t i = 0; i < dr::kPrintGroupSelection.count; ++i)
    cur.Set(dr::kPrintGroupSelection, i, static_cast<uint8_t>(i < 60 ? (mask >> i) & 1 : 1));
}

void ConvertYAxisBlock(const SOlderLayout& l, const CRecordSpan& older, const CRecordSpan& cur) {
  namespace dr = display_record;
  const uint32_t n = l.yAxisGroups;
  const CRecordSpan y = older.Sub(l.yAxis, 4 * n + 8);
  const SArray<uint16_t> first{0, n};
  const SArray<uint16_t> second{2 * n, n};
  for (uint32_t i = 0; i < n; ++i) {
    cur.Set(dr::kFirstYAxisValues, i, y.Get(first, i));
    cur.Set(dr::kSecondYAxisValues, i, y.Get(second, i));
  }
  cur.Set(dr::kYAxisZoomMode, y.Get(SField<uint16_t>{4 * n}));
  cur.Set(dr::kChannelNameMode, y.Get(SField<uint16_t>{4 * n + 2}));
  cur.Set(dr::kYAxisGridDensity, y.Get(SField<uint16_t>{4 * n + 4}));
  cur.Set(dr::kYAxisClip, y.Get(SField<uint8_t>{4 * n + 6}));
}

void ConvertGroups(const SOlderLayout& l, const CRecordSpan& older, const CRecordSpan& cur) {
  namespace gr = group_record;
  for (uint32_t g = 0; g < l.groupCount; ++g) {
    const CRecordSpan from = older.Sub(l.groups + uint64_t{g} * l.groupSize, l.groupSize);
    const CRecordSpan to = cur.Sub(display_record::kFirstGroup + uint64_t{g} * gr::kSize, gr::kSize);
    if (l.groupSize == gr::kSize) {
      CopyBlock(from, 0, to, 0, gr::kSize);
      continue;
    }
    CopyBlock(from, 0, to, 0, gr::kName.bytes());
    const int16_t value = from.Get(kOlderGroupValue);
    to.Set(gr::kValue1, value);
    to.Set(gr::kValue2, value);
    to.Set(gr::kValue3, from.Get(kOlderGroupValue3));
    for (uint32_t c = 0; c < gr::kChannels; ++c)
      CopyBlock(from, kOlderFirstChannel + c * kOlderChannelSize, to, gr::kFirstChannel + c * channel_record::kSize,
                kOlderChannelSize);
  }
}

void ConvertLayout(const SOlderLayout& l, const CRecordSpan& older, const CRecordSpan& cur) {
  namespace dr = display_record;
  cur.Set(dr::kCurrentGroup, older.Get(SField<int32_t>{l.currentGroup}));
  cur.Set(dr::kMarkCount, older.Get(SField<int32_t>{l.markCount}));
  cur.Set(dr::kMarkNoteCount, older.Get(SField<int32_t>{l.noteCount}));
  cur.Set(dr::kImageMarkCount, older.Get(SField<int32_t>{l.imageCount}));
  if (l.rangeCommentCount != kNone) cur.Set(dr::kRangeCommentCount, older.Get(SField<int32_t>{l.rangeCommentCount}));
  CopyBlock(older, l.cursorBlock, cur, dr::kCursorA.offset, 32);
  // 8 bytes: "Time Display Mode", "Index Of Grid Interval", "TAxis Grid Density", in the order
  // of the current record; 16 bytes: the current time-axis values.
  CopyBlock(older, l.timeAxis, cur, dr::kTimeDisplayMode.offset, l.timeAxisSize);
  ConvertYAxisBlock(l, older, cur);
  ConvertPrintBlock(l, older, cur);
  CopyBlock(older, l.windowLayout, cur, dr::kWindowLayout, window_layout::kSize);
  ConvertGroups(l, older, cur);
  if (l.headerItems != kNone)
    CopyBlock(older, l.headerItems, cur, dr::kSelectHeaderItems.offset, dr::kSelectHeaderItems.count);
}

// An 8-bit text field converted with a code page: up to its first zero byte or its end, at
// most `maxUnits` units.
std::u16string EightBitField(std::span<const uint8_t> field, uint32_t codePage, size_t maxUnits) {
  size_t n = 0;
  while (n < field.size() && field[n] != 0) ++n;
  std::u16string text = MultiByteToWide(codePage, std::string_view(reinterpret_cast<const char*>(field.data()), n));
  if (text.size() > maxUnits) text.resize(maxUnits);
  return text;
}

}  // namespace

const SSettingFormat* FindSettingFormat(uint32_t formatWord) {
  for (const auto& f : kFormats)
    if (f.formatWord == formatWord) return &f;
  return nullptr;
}

bool ConvertOlderDisplayRecord(const SSettingFormat& format, std::span<const uint8_t> older, CRecordSpan current) {
  if (older.size() != format.displayRecordSize || current.size() < kRecordSizeBeforeAnalysis) return false;
  const CRecordSpan cur = current.Sub(0, kRecordSizeBeforeAnalysis);
  const CRecordSpan from = ReadSpan(older.data(), older.size());
  if (format.record == SettingRecordRule::kCopied) {
    CopyBlock(from, 0, cur, 0, kRecordSizeBeforeAnalysis);
  } else {
    const SOlderLayout* layout = FindLayout(format.formatWord);
    if (!layout || format.record != SettingRecordRule::kConverted) return false;
    FillDefaultDisplayRecord(cur);
    ConvertLayout(*layout, from, cur);
  }
  // The record is now one of the current layout.
  cur.Set(display_record::kFormatWord, kSettingFormatWord);
  return true;
}

bool CheckOlderSettingHeader(std::span<const uint8_t, kOlderHeaderSize> h, uint32_t codePage, uint32_t* kind,
                             uint32_t* formatWord) {
  const std::u16string title = EightBitField(h.subspan(0, 96), codePage, 128);
  const std::u16string product = EightBitField(h.subspan(96, 64), codePage, 96);
  const std::u16string kindText = EightBitField(h.subspan(160, 28), codePage, 96);
  const uint32_t storedFormat = LoadLE32(h.data() + 188);
  const uint32_t storedKind = LoadLE32(h.data() + 192);
  const uint32_t version = LoadLE32(h.data() + 196);
  if (version == kOlderHeaderVersion0) {
    const std::u16string_view expected = OlderSettingTitle(storedKind);
    if (expected.empty() || title != expected) return false;
    *kind = storedKind;
    *formatWord = 0x01000000;  // whatever the field holds
    return true;
  }
  if (version == kOlderHeaderVersion1) {
    if (product != kOlderProductStandard && product != kOlderProductExplorer) return false;
    if (kindText != SettingKindText(storedKind)) return false;
    *kind = storedKind;
    *formatWord = storedFormat;
    return true;
  }
  return false;
}

SSettingLinkHeader DecodeOlderLinkHeader(std::span<const uint8_t, kOlderLinkHeaderSize> h, uint32_t codePage,
                                         uint32_t* formatWord) {
  SSettingLinkHeader link;
  link.fileName = EightBitField(h.subspan(0, 260), codePage, kLinkFileNameUnits);
  link.joinNext = static_cast<int32_t>(LoadLE32(h.data() + 260));
  link.joinPrevious = static_cast<int32_t>(LoadLE32(h.data() + 264));
  *formatWord = LoadLE32(h.data() + 268);
  return link;
}

}  // namespace ost
