// The View menu's six display options: their commands, states and what each re-applies.
#include "app/shell/DisplayOptions.h"

#include <array>
#include <mutex>
#include <string>

#include "app/startup/WidgetStyles.h"
#include "dialogs/AuxWindowStyles.h"
#include "graph/circle/CircleTrendAxis.h"
#include "graph/circular/NgCircleSpecGridAxis.h"
#include "graph/circular/NgCircleTrendAxis.h"
#include "graph/factory/GraphStyles.h"
#include "model/params/AppSettings.h"
#include "platform/window/MessageQueue.h"
#include "screens/settings/DisplaySettingSkins.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

constexpr UINT kDateCommands[] = {kCmdDateYmd, kCmdDateMdy, kCmdDateDmy, kCmdDateDmyDot, kCmdDateDmyDash};

struct SStyleSets {
  std::array<std::once_flag, 2> once;
  std::array<SStyleSkinSet, 2> sets;
  std::array<int, 2> builds{};
};

SStyleSets& Sets() {
  static SStyleSets sets;
  return sets;
}

struct SStylePort {
  std::string name;  // empty for an unnamed port
  std::function<void(const SStyleSkinSet&)> apply;
};

std::vector<SStylePort>& Ports() {
  static std::vector<SStylePort> ports;
  return ports;
}

size_t StyleIndex(int style) { return style == kGuiStyleDark ? 1 : 0; }

}  // namespace

const SStyleSkinSet& GetStyleSkinSet(int style) {
  SStyleSets& s = Sets();
  const size_t i = StyleIndex(style);
  std::call_once(s.once[i], [&] {
    SStyleSkinSet& set = s.sets[i];
    set.style = static_cast<int>(i);
    set.baseFontSize = CGGetBaseFontSize();
    set.widgets = &CGGetSkinStyle(i == 1 ? CGSkinStyleKind::dark : CGSkinStyleKind::light);
    ++s.builds[i];
  });
  return s.sets[i];
}

int StyleSkinSetBuilds(int style) { return Sets().builds[StyleIndex(style)]; }

uint64_t CircleAxisSkinValues(int style) {
  // Light: black rings and red spokes on the white chart; Dark: light grey and a lighter red.
  const bool dark = style == kGuiStyleDark;
  const COLORREF first = dark ? 0x02C0C0C0 : CG_BLACK;
  const COLORREF second = dark ? 0x026060FF : 0x020000FF;
  return uint64_t(first) | (uint64_t(second) << 32);
}

static_assert(kGraphTimeTextCount == CG_CIRCLE_TEXT_COUNT, "the graph layer's time texts are the circular axis's table");

void InstallDisplaySettingFeeds() {
  SetCircleAxisSkinsFeed([](uint64_t valueRingAxis, uint64_t trendAxis) {
    CGNgCircleSpecGridAxis::SetGridColors(COLORREF(valueRingAxis), COLORREF(valueRingAxis >> 32));
    CGNgCircleTrendAxis::SetGridColors(COLORREF(trendAxis), COLORREF(trendAxis >> 32));
  });
  SetGraphTimeTextsFeed([](const CString (&texts)[kGraphTimeTextCount]) { CGCircleTrendAxis::SetTexts(texts); });
}

void ApplyStyleSkins(int style) {
  const SStyleSkinSet& set = GetStyleSkinSet(style);
  const bool dark = set.style == 1;
  CGApplySkinStyle(dark ? CGSkinStyleKind::dark : CGSkinStyleKind::light);
  // The trend graph's classes: scroll bars, cursors and their value boxes, the progress box,
  // axes, legends and marks.
  ApplyGraphSkinA(dark ? NgGraphDarkSkinA() : NgGraphLightSkinA());
  ApplyGraphSkinB(dark ? NgGraphDarkSkinB() : NgGraphLightSkinB());
  const uint64_t circleAxes = CircleAxisSkinValues(dark ? kGuiStyleDark : kGuiStyleLight);
  SetCircleAxisSkins(circleAxes, circleAxes);
  ApplySheetAndReportStyle(set.style);
  ApplyAuxWindowStyles(GetAuxWindowStyles(set.style == 1));
  for (const SStylePort& port : Ports()) port.apply(set);
}

void AddStyleSkinPort(std::function<void(const SStyleSkinSet&)> port) { Ports().push_back({{}, std::move(port)}); }

void SetStyleSkinPort(const char* name, std::function<void(const SStyleSkinSet&)> port) {
  for (SStylePort& existing : Ports()) {
    if (!existing.name.empty() && existing.name == name) {
      existing.apply = std::move(port);
      return;
    }
  }
  Ports().push_back({name, std::move(port)});
}
void ClearStyleSkinPorts() { Ports().clear(); }

bool CDisplayOptions::Handles(UINT id) {
  switch (id) {
    case 30405:
    case 30406:
    case kCmdDateYmd:
    case kCmdDateMdy:
    case kCmdDateDmy:
    case kCmdDateDmyDot:
    case kCmdDateDmyDash:
    case kCmdMonthDigits:
    case kCmdMonthCharacters:
    case kCmdDecimalDot:
    case kCmdDecimalComma:
    case kCmdTimeZoneData:
    case kCmdTimeZonePc:
    case kCmdFontSizeLarge:
    case kCmdFontSizeNormal: return true;
    default: return false;
  }
}

bool CDisplayOptions::OnCommand(UINT id) {
  for (int f = 0; f < 5; ++f)
    if (id == kDateCommands[f]) {
      OnDateFormat(f);
      return true;
    }
  switch (id) {
    case 30405: OnStyleLight(); return true;
    case 30406: OnStyleDark(); return true;
    case kCmdMonthDigits: OnMonthFormat(0); return true;
    case kCmdMonthCharacters: OnMonthFormat(1); return true;
    case kCmdDecimalDot: OnDecimalPoint(0); return true;
    case kCmdDecimalComma: OnDecimalPoint(1); return true;
    case kCmdTimeZoneData: OnTimeZone(kTimeZoneData); return true;
    case kCmdTimeZonePc: OnTimeZone(kTimeZonePc); return true;
    case kCmdFontSizeLarge: OnFontSizeLarge(); return true;
    case kCmdFontSizeNormal: OnFontSizeNormal(); return true;
    default: return false;
  }
}

void CDisplayOptions::OnUpdate(CCmdUI& ui) const {
  for (int f = 0; f < 5; ++f)
    if (ui.m_nID == kDateCommands[f]) {
      ui.SetCheck(GetDateFormat() == f);
      return;
    }
  switch (ui.m_nID) {
    case 30405: ui.SetCheck(GetGuiStyle() == kGuiStyleLight); return;
    case 30406: ui.SetCheck(GetGuiStyle() == kGuiStyleDark); return;
    case kCmdMonthDigits: ui.SetCheck(GetMonthFormat() == 0); return;
    case kCmdMonthCharacters: ui.SetCheck(GetMonthFormat() == 1); return;
    case kCmdDecimalDot: ui.SetCheck(GetDecimalPointType() == 0); return;
    case kCmdDecimalComma: ui.SetCheck(GetDecimalPointType() == 1); return;
    case kCmdTimeZoneData:
    case kCmdTimeZonePc:
      ui.SetCheck(GetTimeZoneMode() == (ui.m_nID == kCmdTimeZoneData ? kTimeZoneData : kTimeZonePc));
      ui.Enable(host_.IsTimeZoneChoiceAvailable());
      return;
    case kCmdFontSizeLarge: ui.SetCheck(CGFontSizeType::IsLarge()); return;
    case kCmdFontSizeNormal: ui.SetCheck(CGFontSizeType::IsNormal()); return;
    default: return;
  }
}

void CDisplayOptions::ApplyStyle(int style) {
  if (GetGuiStyle() == style) return;
  SetGuiStyle(style);
  host_.ApplyVisualStyle(style == kGuiStyleLight);
  ApplyStyleSkins(style);
  host_.ReapplyCursorTransparency();
  BroadcastToViews(kNotifyGuiStyle);
}

void CDisplayOptions::OnStyleLight() { ApplyStyle(kGuiStyleLight); }
void CDisplayOptions::OnStyleDark() { ApplyStyle(kGuiStyleDark); }

void CDisplayOptions::OnDateFormat(int format) {
  SetDateFormat(format);
  BroadcastToViews(kNotifyDateFormat);
}

void CDisplayOptions::OnMonthFormat(int form) {
  SetMonthFormat(form);
  BroadcastToViews(kNotifyDateFormat);
}

void CDisplayOptions::OnDecimalPoint(int type) {
  SetDecimalPointType(type);
  BroadcastToViews(kNotifyDecimalPoint);
}

void CDisplayOptions::OnTimeZone(int mode) {
  if (GetTimeZoneMode() == mode) return;
  SetTimeZoneMode(mode);
  host_.BroadcastTimeZone(kNotifyTimeZoneChoice);
}

void CDisplayOptions::SetFontSizeMode(int mode) {
  if (CGFontSizeType::GetModeSetting() == mode) return;
  CGFontSizeType::SetMode(mode);
  // The screens take the new sizes before the frame's own font changes.
  BroadcastToViews(mode == 1 ? kNotifyFontLarge : kNotifyFontNormal);
  host_.RebuildUiFont(CGFontSizeType::IsLarge());
  CGFontSizeType::SetModeSetting(CGFontSizeType::GetMode());
}

void CDisplayOptions::OnFontSizeLarge() { SetFontSizeMode(1); }
void CDisplayOptions::OnFontSizeNormal() { SetFontSizeMode(0); }

void CDisplayOptions::BroadcastToViews(int code) {
  host_.NotifyDocuments(code);
  host_.NotifyVisiblePanels(code);
  if (code == kNotifyFontNormal || code == kNotifyFontLarge) host_.NotifyPanels(code);
}

LRESULT CDisplayOptions::OnTimeChange(WPARAM wParam, LPARAM lParam) {
  for (HWND dialog : host_.VisibleModelessDialogs())
    if (IsWindow(dialog) && IsWindowVisible(dialog)) SendMessage(dialog, WM_TIMECHANGE, wParam, lParam);
  return 0;
}

namespace {
// The framework's base font size while a print job from Large mode runs; 0 when none is saved.
int g_baseFontSizeBeforePrint = 0;
}  // namespace

void CDisplayOptions::BeginPrintJob() {
  CGFontSizeType::SaveModeAndUseNormal();
  // Large mode's screens have raised the framework's base font size, which the printed header,
  // comment boxes and captions take their text size from: the page gets the Normal size too.
  if (CGFontSizeType::IsSavedModeLarge() && g_baseFontSizeBeforePrint == 0) {
    g_baseFontSizeBeforePrint = CGGetBaseFontSize();
    CGSetBaseFontSize(CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass()));
  }
}

void CDisplayOptions::EndPrintJob() {
  CGFontSizeType::RestoreMode();
  if (g_baseFontSizeBeforePrint != 0) {
    CGSetBaseFontSize(g_baseFontSizeBeforePrint);
    g_baseFontSizeBeforePrint = 0;
  }
  if (CGFontSizeType::IsLarge()) BroadcastToViews(kNotifyFontLarge);
}

}  // namespace ost
