// The six application-wide display options of the "&View" menu: GUI style, date format, month
// form, decimal point, time zone and font size mode. Each command sets its value (kept by the
// application settings and the framework), re-applies what the frame draws itself, and tells
// every open document and panel with a notification code, whose screens redraw themselves.
//
//   style     30405 Light / 30406 Dark            278  nothing when unchanged
//   date      30472 30473 30474 30471 30488 (0-4)  280  always
//   month     30489 digits / 30490 characters      280  always
//   decimal   30481 dot / 30482 comma              279  always
//   zone      30483 data / 30484 PC                297  nothing when unchanged
//   font      33067 Normal / 33066 Large           326 / 327, sent before the menu font changes
//
// Each style's skin set is built once per process on first use and applied to the skinned
// widgets and lists, then to the families that registered a port (AddStyleSkinPort).
// Print jobs run with Normal sizes: BeginPrintJob saves the font size mode and uses Normal (from
// Large, the framework's base font size too), EndPrintJob restores them and, when it was Large,
// broadcasts 327. UI thread only.
#pragma once

#include <functional>
#include <vector>

#include "platform/frame/Menu.h"
#include "platform/window/Window.h"
#include "ui/skin/Skin.h"

namespace ost {

inline constexpr UINT kCmdDateYmd = 30472;
inline constexpr UINT kCmdDateMdy = 30473;
inline constexpr UINT kCmdDateDmy = 30474;
inline constexpr UINT kCmdDateDmyDot = 30471;
inline constexpr UINT kCmdDateDmyDash = 30488;
inline constexpr UINT kCmdMonthDigits = 30489;
inline constexpr UINT kCmdMonthCharacters = 30490;
inline constexpr UINT kCmdDecimalDot = 30481;
inline constexpr UINT kCmdDecimalComma = 30482;
inline constexpr UINT kCmdTimeZoneData = 30483;
inline constexpr UINT kCmdTimeZonePc = 30484;
inline constexpr UINT kCmdFontSizeLarge = 33066;
inline constexpr UINT kCmdFontSizeNormal = 33067;

inline constexpr int kNotifyGuiStyle = 278;
inline constexpr int kNotifyDecimalPoint = 279;
inline constexpr int kNotifyDateFormat = 280;
inline constexpr int kNotifyTimeZoneChoice = 297;
inline constexpr int kNotifyFontNormal = 326;
inline constexpr int kNotifyFontLarge = 327;

inline constexpr int kTimeZoneData = 1;
inline constexpr int kTimeZonePc = 2;

// What the options need of the main frame.
class IDisplayOptionHost {
 public:
  virtual ~IDisplayOptionHost() = default;
  // Every open document, from the active child down the z-order; a data document takes the
  // current GUI style before it is told.
  virtual void NotifyDocuments(int code) = 0;
  // The visible panels: the statistics panel is told (with the topmost data document), the
  // others redrawn.
  virtual void NotifyVisiblePanels(int code) {}
  // Every panel's root, shown or not.
  virtual void NotifyPanels(int code) {}
  // The documents' data and the visible panels hear of the time-zone choice.
  virtual void BroadcastTimeZone(int code) { NotifyDocuments(code); }
  // The active display or event document shows its file's own zone.
  virtual bool IsTimeZoneChoiceAvailable() const = 0;
  // The frame's visual style (light or dark) and a redraw of the frame with its children.
  virtual void ApplyVisualStyle(bool light) {}
  // The active graph takes the document's cursor transparency again.
  virtual void ReapplyCursorTransparency() {}
  // The menu and bar font of the mode, the menu bar rebuilt; then the root master's UI font.
  virtual void RebuildUiFont(bool large) {}
  // The modeless dialogs that exist and are shown.
  virtual std::vector<HWND> VisibleModelessDialogs() const { return {}; }
};

// A style's skin set: the records of the skinned widgets and lists, with the base font size
// taken when the set was built.
struct SStyleSkinSet {
  int style = 0;
  int baseFontSize = 0;
  const SSkinStyle* widgets = nullptr;
};
// Built on first use, once per process (thread-safe).
const SStyleSkinSet& GetStyleSkinSet(int style);
// How often the set of a style was built (tests).
int StyleSkinSetBuilds(int style);
// Applies the style's set: the skinned widgets and lists, the trend graph's style records A and
// B, the circular chart's axis skins, then each registered port.
void ApplyStyleSkins(int style);
// The receivers of the display-setting screen's passed-on values: the circular chart's axis
// skins and the graph layer's time texts (once at start, before the first style and language).
void InstallDisplaySettingFeeds();
// The two 32-bit skin values (first and second grid colour) the circular chart's axes draw with
// in a style, first in the low half.
uint64_t CircleAxisSkinValues(int style);
// A family whose skins follow the style outside the skinned widgets (circular graph, digital
// view, display-setting, report and panel screens) registers its port here.
void AddStyleSkinPort(std::function<void(const SStyleSkinSet&)> port);
// The port of the family `name`: replaces the one registered under that name, else is added.
// A family that installs its looks each time it opens keeps one port, also after the ports
// were cleared.
void SetStyleSkinPort(const char* name, std::function<void(const SStyleSkinSet&)> port);
void ClearStyleSkinPorts();

class CDisplayOptions {
 public:
  explicit CDisplayOptions(IDisplayOptionHost& host) : host_(host) {}

  static bool Handles(UINT id);
  // One of the commands above: true when it was one.
  bool OnCommand(UINT id);
  // Checks and enables the command's item.
  void OnUpdate(CCmdUI& ui) const;

  void OnStyleLight();
  void OnStyleDark();
  void OnDateFormat(int format);
  void OnMonthFormat(int form);
  void OnDecimalPoint(int type);
  void OnTimeZone(int mode);
  void OnFontSizeLarge();
  void OnFontSizeNormal();

  // The documents, the visible panels and, for 326 and 327, every panel.
  void BroadcastToViews(int code);
  // WM_TIMECHANGE: forwarded unchanged to every visible modeless dialog; 0.
  LRESULT OnTimeChange(WPARAM wParam, LPARAM lParam);

  static void BeginPrintJob();
  void EndPrintJob();

 private:
  void ApplyStyle(int style);
  void SetFontSizeMode(int mode);

  IDisplayOptionHost& host_;
};

}  // namespace ost
