// The byte layout of the viewer's settings files (".vkt" display and event settings, ".lkt"
// link files, ".tkt" templates): the 256-byte header, the 536-byte link header, the
// 2,354,000-byte display record with its window layout, group and channel records. Offsets are
// from the start of each record; every value is little-endian, every text UTF-16LE.
#pragma once

#include <cstdint>

#include "settings/RecordImage.h"
#include "settings/SettingLists.h"

namespace ost {

// The format word every record of the current layout carries; files are written only in it.
inline constexpr uint32_t kSettingFormatWord = 0x03100100;
// The header version written, and the highest one accepted as a current header.
inline constexpr uint32_t kSettingHeaderVersion = 0x03040100;
// The value written at the header's last field (not examined when reading).
inline constexpr uint32_t kSettingHeaderTrailer = 0x03030100;

// File kinds: the header's kind word and the argument of the writer.
inline constexpr uint32_t kSettingKindDisplay = 1;
inline constexpr uint32_t kSettingKindEvent = 2;
inline constexpr uint32_t kSettingKindLinkDisplay = 17;
inline constexpr uint32_t kSettingKindLinkEvent = 18;
inline constexpr uint32_t kSettingKindTemplate = 256;
inline constexpr uint32_t kSettingKindLinkBit = 0x10;  // a link header follows the header

constexpr bool SettingKindHasLinkHeader(uint32_t kind) { return (kind & kSettingKindLinkBit) != 0; }
constexpr bool SettingKindHasLists(uint32_t kind) { return kind != kSettingKindTemplate; }

namespace setting_header {
inline constexpr uint32_t kSize = 256;
inline constexpr SText kTitle{0, 60};
inline constexpr SField<uint32_t> kHeaderVersion{120};
inline constexpr SField<uint32_t> kKind{124};
inline constexpr SText kKindText{128, 30};
inline constexpr SField<uint32_t> kFormatWord{188};
inline constexpr SText kProductName{192, 30};
inline constexpr SField<uint32_t> kTrailer{252};
}  // namespace setting_header

namespace link_header {
inline constexpr uint32_t kSize = 536;
inline constexpr SField<uint32_t> kFormatWord{0};
inline constexpr SField<uint32_t> kZero{4};
inline constexpr SField<int32_t> kJoinNext{8};
inline constexpr SField<int32_t> kJoinPrevious{12};
inline constexpr SText kFileName{16, 260};
}  // namespace link_header

// The MDI windows of the document when it was saved (192 bytes).
namespace window_layout {
inline constexpr uint32_t kSize = 192;
inline constexpr uint32_t kMaxWindows = 4;
inline constexpr SField<int16_t> kCount{0};
inline constexpr SArray<int16_t> kViewKinds{8, 4};  // 0 graph, 1 circular, 2 sheet, 3 list
inline constexpr uint32_t kPlacements = 16;         // 4 WINDOWPLACEMENT records of 44 bytes
inline constexpr uint32_t kPlacementSize = 44;
}  // namespace window_layout

// The display settings of one channel place of a group (232 bytes).
namespace channel_record {
inline constexpr uint32_t kSize = 232;
inline constexpr SField<uint8_t> kShown{0};
inline constexpr SField<uint16_t> kFileChannel{4};  // 0xFFFF: none
inline constexpr uint16_t kNoFileChannel = 0xFFFF;
inline constexpr SField<int16_t> kNumberFormat{6};
inline constexpr SField<int16_t> kYAxisNumber{8};
inline constexpr SField<int16_t> kYAxisMode{10};
inline constexpr SField<int16_t> kScaleType{12};
inline constexpr SField<int16_t> kTitleChoice{14};
inline constexpr SText kTitle{16, 32};
inline constexpr SField<double> kScaleMin{80};
inline constexpr SField<double> kScaleMax{88};
inline constexpr SField<double> kZoneMin{96};
inline constexpr SField<double> kZoneMax{104};
inline constexpr SArray<double> kTripValues{112, 4};
inline constexpr SArray<uint32_t> kTripColors{144, 4};
inline constexpr SArray<uint8_t> kTripUsed{160, 4};
inline constexpr SField<uint32_t> kColor{164};
inline constexpr SField<uint8_t> kGridUsed{175};
inline constexpr SField<double> kGridValue{176};
inline constexpr SText kFileChannelName{184, 24};
}  // namespace channel_record

// One display group: an 88-byte group header and 50 channel records (11,688 bytes).
namespace group_record {
inline constexpr uint32_t kSize = 11688;
inline constexpr uint32_t kChannels = 50;
inline constexpr SText kName{0, 40};
inline constexpr SField<int16_t> kValue1{80};
inline constexpr SField<int16_t> kValue2{82};
inline constexpr SField<int16_t> kValue3{84};
inline constexpr uint32_t kFirstChannel = 88;
}  // namespace group_record

namespace display_record {
inline constexpr uint32_t kSize = 2354000;
inline constexpr uint32_t kGroups = 200;

inline constexpr SField<uint32_t> kFormatWord{0};
inline constexpr SField<int32_t> kCurrentGroup{4};
inline constexpr SField<int32_t> kMarkCount{8};
inline constexpr SField<int32_t> kMarkNoteCount{12};
inline constexpr SField<int32_t> kImageMarkCount{16};
inline constexpr SField<int32_t> kRangeCommentCount{20};
inline constexpr SField<int64_t> kCursorA{24};  // data numbers, -1 none
inline constexpr SField<int64_t> kCursorB{32};
inline constexpr SField<uint8_t> kShowCursorValue{40};
inline constexpr SField<uint8_t> kCursorTransparency{41};
inline constexpr SField<uint8_t> kShowAlarm{42};
inline constexpr SField<uint8_t> kShowLegend{43};
inline constexpr SField<uint8_t> kLegendMode{44};
inline constexpr SField<uint8_t> kTwoValueMode{45};
inline constexpr SField<uint16_t> kWaveThickness{46};
inline constexpr SField<uint16_t> kImageMarkSize{48};
inline constexpr SField<uint16_t> kCircleGraphAlarmPosition{50};
inline constexpr SField<int32_t> kRoundScale{52};
inline constexpr SField<uint32_t> kTimeDisplayMode{56};
inline constexpr SField<uint16_t> kGridIntervalIndex{60};
inline constexpr SField<uint16_t> kTimeAxisGridDensity{62};
inline constexpr SField<uint16_t> kTimeAxisGridShow{64};
inline constexpr SArray<uint16_t> kFirstYAxisValues{72, 200};
inline constexpr SArray<uint16_t> kSecondYAxisValues{472, 200};
inline constexpr SField<uint16_t> kYAxisZoomMode{872};
inline constexpr SField<uint16_t> kChannelNameMode{874};
inline constexpr SField<uint16_t> kYAxisGridDensity{876};
inline constexpr SField<uint8_t> kYAxisClip{878};
inline constexpr uint32_t kWindowLayout = 880;
inline constexpr uint32_t kFirstGroup = 1072;

// Print parameters (2338672-2339319; the last 8 bytes are zero).
inline constexpr uint32_t kPrintParams = 2338672;
inline constexpr uint32_t kPrintParamsSize = 648;
inline constexpr SField<uint16_t> kPrintRange{2338672};
inline constexpr SField<uint16_t> kPrintPageMode{2338674};
inline constexpr SField<uint16_t> kPrintLineWidth{2338676};
inline constexpr SField<uint16_t> kPrintYAxisNumber{2338678};
inline constexpr SField<uint16_t> kPrintGrid{2338680};
inline constexpr SField<uint16_t> kPrintSubGrid{2338682};
inline constexpr SField<uint16_t> kPrintCircularInterval{2338684};
inline constexpr SField<uint16_t> kPrintCircularSubInterval{2338686};
inline constexpr SField<uint32_t> kPrintRecordMarkColor{2338688};
inline constexpr SField<uint32_t> kPrintViewerMarkColor{2338692};
inline constexpr SField<uint8_t> kPrintColorMode{2338696};
inline constexpr SField<uint16_t> kPrintImageMarkOccupation{2338698};
inline constexpr SField<int32_t> kPrintFontHeight{2338700};
inline constexpr SField<int64_t> kPrintRangeStart{2338704};  // whole seconds
inline constexpr SField<int64_t> kPrintRangeEnd{2338712};
inline constexpr SText kPrintText{2338720, 256};
inline constexpr SArray<uint8_t> kPrintHeaderItems{2339232, 72};
inline constexpr SField<int32_t> kPrintGroupMode{2339304};
inline constexpr SField<int32_t> kPrintLegendPosition{2339308};
inline constexpr SArray<uint8_t> kPrintGroupSelection{2339320, 200};
inline constexpr SArray<uint8_t> kSelectHeaderItems{2339520, 72};

// The document's table of the 200 analysis result channels, kept as opaque bytes: the count,
// then the 14,400-byte table (assignment and records) the document copies in and out.
inline constexpr uint32_t kAnalysisBlock = 2339592;
inline constexpr SField<uint32_t> kAnalysisChannelCount{2339592};
inline constexpr uint32_t kAnalysisTable = 2339596;
inline constexpr uint32_t kAnalysisTableSize = 14400;
inline constexpr SArray<int32_t> kAnalysisAssignment{2339596, 200};
inline constexpr uint32_t kAnalysisRecords = 2340396;  // 200 records of 68 bytes
inline constexpr uint32_t kAnalysisRecordSize = 68;
}  // namespace display_record

// The most bytes a load reads from a settings file: the header, the link header, the largest
// display record of any format, and the four lists, whose counts are signed 32-bit words, at the
// largest entry size each. A file announced as larger cannot be a settings file.
inline constexpr uint64_t kSettingFileMaxSize =
    uint64_t{setting_header::kSize} + kSettingLinkHeaderSize + display_record::kSize +
    uint64_t{INT32_MAX} * (kSettingMarkSize + kSettingMarkNoteSize + kSettingRangeCommentSize + kSettingImageMarkSize);

}  // namespace ost
