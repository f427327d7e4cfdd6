// CViewerCircularView: the circular window of a display or event document. It hosts the
// document's circular root (tabs of the display groups and the circular chart) by the hosting
// contract of CZrView; the frame draws it into the child's content. The display commands it
// shares with the graph view (time grid, Y-axis zoom and grid, scale interval, wave thickness,
// legend) and its own (round scale, zoom through the span table, alarm position) go to the root;
// Copy copies the screen, Print prints the current group or the groups the print settings name.
#pragma once

#include <memory>

#include "app/views/ZrView.h"
#include "platform/frame/Menu.h"

namespace ost {

class CGCircularRoot;

// The circular window's template and menu.
inline constexpr unsigned kCircularViewTemplateId = 140;

// The circular view's commands.
inline constexpr UINT kCmdCircularRoundFirst = 30231;  // 1 hour .. 4 weeks: 30231-30241
inline constexpr UINT kCmdCircularRoundLast = 30241;
inline constexpr UINT kCmdCircularZoomIn = 30261;
inline constexpr UINT kCmdCircularZoomOut = 30262;
inline constexpr UINT kCmdCircularTimeGrid = 30271;
inline constexpr UINT kCmdCircularTimeGridFirst = 30272;  // standard, dense 1-4: 30272-30276
inline constexpr UINT kCmdCircularTimeGridLast = 30276;
inline constexpr UINT kCmdCircularZoneFirst = 30303;  // full, slide, auto, free zone: 30303-30306
inline constexpr UINT kCmdCircularZoneLast = 30306;
inline constexpr UINT kCmdCircularYGridFirst = 30311;  // standard, dense 1-4: 30311-30315
inline constexpr UINT kCmdCircularYGridLast = 30315;
inline constexpr UINT kCmdCircularScaleFixed = 30320;
inline constexpr UINT kCmdCircularScaleDense = 30321;
inline constexpr UINT kCmdCircularThinWave = 30431;
inline constexpr UINT kCmdCircularMiddleWave = 30432;
inline constexpr UINT kCmdCircularThickWave = 30433;
inline constexpr UINT kCmdCircularLegend = 30441;
inline constexpr UINT kCmdCircularLegendChannel = 30442;
inline constexpr UINT kCmdCircularLegendAxis = 30443;
inline constexpr UINT kCmdCircularAlarmInside = 30451;
inline constexpr UINT kCmdCircularAlarmOutside = 30452;
inline constexpr UINT kCmdCircularPrint = 57607;
inline constexpr UINT kCmdCircularPrintPreview = 57609;
inline constexpr UINT kCmdCircularCopy = 57634;

// The round scale of a round-scale command (0 for another command).
int RoundScaleOfCommand(UINT id);

// Menu 140: the display document's menu with the circular chart's commands under "&Chart" (round
// scale, zoom, grids, Y-axis zoom and scale interval, line thickness, legend, alarm position),
// before "&Window".
CMenu CircularViewMenu();

class CViewerCircularView : public CZrView {
 public:
  // Without a frame the view has no window of its own: its root is made by OnInitialUpdate and
  // painted through a buffer onto the frame's context.
  CViewerCircularView() = default;
  // `frame` is the main frame's window, the parent of the view's window, made with the root the
  // first time the view is placed.
  CViewerCircularView(CGDataDoc* doc, HWND frame) : doc_(doc), frame_(frame) {}
  ~CViewerCircularView() override;
  bool Place(const RECT& content) override;

  // The circular root for the data document (null when memory runs out), with the application's
  // Y-axis scale interval applied.
  std::unique_ptr<CGZRRoot> CreateRoot(CGCore* document) override;
  CString GetWindowTitle() const override;
  // The root laid out to the content rectangle and painted there through a buffer of that size.
  void OnDraw(CDC& dc, const RECT& content, const SFrameLook& look) override;

  static bool Handles(UINT id);
  // The state of a command; disabled without a root.
  void OnUpdateCommand(CCmdUI& ui) const;
  // True when the view carried the command out (only with a root).
  bool OnCommand(UINT id);
  CGCircularRoot* GetCircularRoot() const;

 private:
  CGDataDoc* doc_ = nullptr;
  HWND frame_ = nullptr;
};

}  // namespace ost
