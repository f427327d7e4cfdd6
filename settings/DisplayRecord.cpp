#include "settings/DisplayRecord.h"

#include <algorithm>
#include <cstring>

#include "foundation/lang/LangStrings.h"
#include "resources/ResourceIds.h"
#include "settings/SettingLists.h"

namespace ost {
namespace {

void FillDefaultChannel(CRecordSpan c) {
  namespace ch = channel_record;
  c.Set(ch::kFileChannel, ch::kNoFileChannel);
  c.Set(ch::kYAxisMode, int16_t{2});
  c.Set(ch::kScaleMin, -10.0);
  c.Set(ch::kScaleMax, 10.0);
  c.Set(ch::kZoneMin, 0.0);
  c.Set(ch::kZoneMax, 100.0);
  const double trips[4] = {10.0, -10.0, 5.0, -5.0};
  const uint32_t colors[4] = {0x020000FF, 0x02FF0000, 0x020080FF, 0x02FF8000};
  for (uint32_t i = 0; i < 4; ++i) {
    c.Set(ch::kTripValues, i, trips[i]);
    c.Set(ch::kTripColors, i, colors[i]);
  }
  c.Set(ch::kColor, 0x02C0C0C0u);
  c.Set(ch::kGridValue, 1.0);
}

void FillDefaultGroup(CRecordSpan g, int number, const CRecordSpan& channelTemplate) {
  namespace gr = group_record;
  CString name;
  FormatLangString(&name, IDS_DEFAULT_GROUP_NAME, number);
  g.SetText(gr::kName, name.view());
  g.Set(gr::kValue3, int16_t{4});
  for (uint32_t place = 0; place < gr::kChannels; ++place) {
    const CRecordSpan c = g.Sub(gr::kFirstChannel + place * channel_record::kSize, channel_record::kSize);
    if (c.size() == 0) return;  // the record ends inside this group
    c.CopyIn(0, channelTemplate.data(), channel_record::kSize);
    c.Set(channel_record::kYAxisNumber, static_cast<int16_t>(place));
  }
}

}  // namespace

void FillDefaultDisplayRecord(CRecordSpan r) {
  namespace dr = display_record;
  r.Fill(0, 0, r.size());
  r.Set(dr::kFormatWord, kSettingFormatWord);
  r.Set(dr::kCursorA, int64_t{-1});
  r.Set(dr::kCursorB, int64_t{-1});
  r.Set(dr::kShowCursorValue, uint8_t{1});
  r.Set(dr::kCursorTransparency, uint8_t{70});
  r.Set(dr::kShowLegend, uint8_t{1});
  r.Set(dr::kLegendMode, uint8_t{1});
  r.Set(dr::kTwoValueMode, uint8_t{1});
  r.Set(dr::kWaveThickness, uint16_t{1});
  r.Set(dr::kCircleGraphAlarmPosition, uint16_t{2});
  r.Set(dr::kRoundScale, int32_t{3600});
  r.Set(dr::kTimeDisplayMode, uint32_t{0x1123});
  r.Set(dr::kGridIntervalIndex, uint16_t{4});
  r.Set(dr::kTimeAxisGridShow, uint16_t{1});
  r.Set(dr::kYAxisZoomMode, uint16_t{1});
  r.Set(dr::kYAxisGridDensity, uint16_t{1});

  uint8_t channel[channel_record::kSize] = {};
  const CRecordSpan channelTemplate(channel, sizeof channel);
  FillDefaultChannel(channelTemplate);
  for (uint32_t g = 0; g < dr::kGroups; ++g) {
    const CRecordSpan group = r.Sub(dr::kFirstGroup + uint64_t{g} * group_record::kSize, group_record::kSize);
    if (group.size() == 0) break;
    FillDefaultGroup(group, static_cast<int>(g + 1), channelTemplate);
  }

  r.Set(dr::kPrintLineWidth, uint16_t{2});
  r.Set(dr::kPrintYAxisNumber, uint16_t{1});
  r.Set(dr::kPrintGrid, uint16_t{16});
  r.Set(dr::kPrintCircularInterval, uint16_t{16});
  r.Set(dr::kPrintRecordMarkColor, uint32_t{0x0200B4FF});
  r.Set(dr::kPrintViewerMarkColor, uint32_t{0x0200FF00});
  r.Set(dr::kPrintImageMarkOccupation, uint16_t{50});
  r.Set(dr::kPrintFontHeight, int32_t{2});
  r.Set(dr::kPrintLegendPosition, int32_t{3});
  for (uint32_t i = 0; i < dr::kPrintGroupSelection.count; ++i) r.Set(dr::kPrintGroupSelection, i, uint8_t{1});
  for (uint32_t i = 0; i < dr::kSelectHeaderItems.count; ++i) r.Set(dr::kSelectHeaderItems, i, uint8_t{1});
}

bool WindowLayoutHasGraph(const CRecordSpan& layout) {
  const int count = std::clamp<int>(layout.Get(window_layout::kCount), 0, window_layout::kMaxWindows);
  for (int i = 0; i < count; ++i)
    if (layout.Get(window_layout::kViewKinds, static_cast<uint32_t>(i)) == 0) return true;
  return false;
}

CDisplayRecord::CDisplayRecord() : bytes_(new uint8_t[display_record::kSize]) { SetDefaults(); }

CRecordSpan CDisplayRecord::Group(uint32_t group) const {
  if (group >= display_record::kGroups) return {};
  return Span().Sub(display_record::kFirstGroup + uint64_t{group} * group_record::kSize, group_record::kSize);
}

CRecordSpan CDisplayRecord::Channel(uint32_t group, uint32_t place) const {
  if (place >= group_record::kChannels) return {};
  return Group(group).Sub(group_record::kFirstChannel + place * channel_record::kSize, channel_record::kSize);
}

CRecordSpan CDisplayRecord::WindowLayout() const {
  return Span().Sub(display_record::kWindowLayout, window_layout::kSize);
}

WINDOWPLACEMENT CDisplayRecord::GetWindowPlacement(uint32_t window) const {
  if (window >= window_layout::kMaxWindows) return {};
  const uint8_t* at = bytes_.get() + display_record::kWindowLayout + window_layout::kPlacements +
                      window * window_layout::kPlacementSize;
  return DecodeWindowPlacement(std::span<const uint8_t, kWindowPlacementSize>(at, kWindowPlacementSize));
}

void CDisplayRecord::SetWindowPlacement(uint32_t window, const WINDOWPLACEMENT& placement) {
  if (window >= window_layout::kMaxWindows) return;
  uint8_t* at = bytes_.get() + display_record::kWindowLayout + window_layout::kPlacements +
                window * window_layout::kPlacementSize;
  EncodeWindowPlacement(placement, std::span<uint8_t, kWindowPlacementSize>(at, kWindowPlacementSize));
}

void CDisplayRecord::SetDefaults() { FillDefaultDisplayRecord(Span()); }

void CDisplayRecord::SetDefaultsBeforeAnalysis() {
  FillDefaultDisplayRecord(Span().Sub(0, display_record::kAnalysisBlock));
}

}  // namespace ost
