/*
 * Builds the Light and Dark values of the report gadgets once and pushes them into class-wide
 * state through static calls. Applying a style overwrites the earlier one, so no reset is needed
 * between two styles. The reset covers more classes than the apply call does.
 */
#include "reports/widgets/ReportWidgetSkins.h"

#include "reports/widgets/ItemSheet.h"
#include "reports/widgets/ManualSheetGadgets.h"
#include "reports/widgets/OnOffLabels.h"
#include "reports/widgets/ReportSheetGadgets.h"
#include "reports/widgets/WaitProgressBar.h"
#include "ui/skin/SkinStyles.h"

namespace ost {

namespace {

// Palette-relative colours, as the styles store them.
constexpr COLORREF PaletteRgb(int r, int g, int b) {
  // Same layout as the Win32 PALETTERGB macro: 0x02 in the top byte, then blue, green, red. (51,
  // 51, 51) gives 0x02333333. Each part must be 0 to 255, or it spills into its neighbour.
  return 0x02000000u | static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}

constexpr int32_t kBold = 1;

SReportWidgetSkins MakeLight() {
  SReportWidgetSkins s;
  s.ChannelTitle.Title = {23058, 0, 3, 42, 1, 1, 1, 1};
  s.ChannelTitle.FontStyle = kBold;
  s.ChannelTitle.TitleColor = PaletteRgb(51, 51, 51);
  s.ChannelTitle.DimmedTitleColor = PaletteRgb(51, 51, 51);
  s.DateTimeTitleIcon = {25018, 25019, 16, 16};
  s.TagUnitTitleIcon = {25016, 25017, 16, 16};
  return s;
}

SReportWidgetSkins MakeDark() {
  SReportWidgetSkins s;
  s.ChannelTitle.Title = {24058, 0, 5, 40, 2, 2, 2, 2};
  s.ChannelTitle.FontStyle = kBold;
  s.ChannelTitle.TitleColor = PaletteRgb(221, 221, 221);
  s.ChannelTitle.DimmedTitleColor = PaletteRgb(84, 84, 84);
  s.DateTimeTitleIcon = {25128, 25129, 16, 16};
  s.TagUnitTitleIcon = {25126, 25127, 16, 16};
  return s;
}

}  // namespace

const SReportWidgetSkins& GetReportWidgetSkins(CGSkinStyleKind kind) {
  static const SReportWidgetSkins light = MakeLight();
  static const SReportWidgetSkins dark = MakeDark();
  // Every kind other than dark gets the Light values. The returned reference stays valid until the
  // program ends.
  return kind == CGSkinStyleKind::dark ? dark : light;
}

void ApplyReportWidgetSkins(CGSkinStyleKind kind) {
  const SReportWidgetSkins& s = GetReportWidgetSkins(kind);
  CGReportSChannel::ApplySkin(s.ChannelTitle);
  CGSkManualSChannel::ApplySkin(s.ChannelTitle);
  CGSkTLogSNums::ApplySkin(s.ChannelTitle);
  CGReportSDateTimeLine::ApplyTitleIcon(s.DateTimeTitleIcon);
  CGReportSTagUnitLine::ApplyTitleIcon(s.TagUnitTitleIcon);
}

void ResetReportWidgetSkins() {
  CGReportSChannel::ResetTitleSkin();
  CGSkManualSChannel::ResetTitleSkin();
  CGSkTLogSNums::ResetTitleSkin();
  CGReportSDateTimeLine::ResetTitleIcon();
  CGReportSTagUnitLine::ResetTitleIcon();
  // The label line and the progress bar are not filled by ApplyReportWidgetSkins; after a reset
  // their values come back through ApplySheetWidgetStyle.
  CGSkSBoolLabelLine::ResetStyle();
  CGSkWaitProgressBar::ResetSkin();
}

}  // namespace ost
