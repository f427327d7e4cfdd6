// CViewerGraphView: the trend-graph window of a display or event document. Its own window lies
// over the child frame's content and hosts the document's graph root (tabs of the display groups,
// the colour overview and the trend graph); the display commands of menu 141 (cursor values,
// legend, zoom, grids, the whole data) go to the root, and the document's updates reach it.
#pragma once

#include "app/views/ZrView.h"

namespace ost {

class CGGraphRoot;
class IViewerDocument;

// The display commands the graph view carries out.
inline constexpr UINT kCmdGraphCursorValue = 30446;
inline constexpr UINT kCmdGraphLegend = 30441;
inline constexpr UINT kCmdGraphLegendChannel = 30442;
inline constexpr UINT kCmdGraphLegendAxis = 30443;
inline constexpr UINT kCmdGraphTimeGrid = 30271;
inline constexpr UINT kCmdGraphTimeGridFirst = 30272;  // standard, dense 1-4: 30272-30276
inline constexpr UINT kCmdGraphTimeGridLast = 30276;
inline constexpr UINT kCmdGraphZoomIn = 30261;
inline constexpr UINT kCmdGraphZoomOut = 30262;
inline constexpr UINT kCmdGraphAll = 30251;
inline constexpr UINT kCmdGraphClip = 30307;
inline constexpr UINT kCmdGraphThinWave = 30431;
inline constexpr UINT kCmdGraphMiddleWave = 30432;
inline constexpr UINT kCmdGraphThickWave = 30433;
inline constexpr UINT kCmdGraphOpaqueCursor = 30447;
inline constexpr UINT kCmdGraphTransparentCursor = 30448;
inline constexpr UINT kCmdGraphPrint = 57607;
inline constexpr UINT kCmdGraphPrintPreview = 57609;
// Y-axis zoom: full, slide, auto, free zone (modes 1-4).
inline constexpr UINT kCmdGraphYZoomFirst = 30303;
inline constexpr UINT kCmdGraphYZoomLast = 30306;
// Y-axis grid: standard, dense 1-4 (densities 1-5).
inline constexpr UINT kCmdGraphYGridFirst = 30311;
inline constexpr UINT kCmdGraphYGridLast = 30315;
// Y-axis scale interval: fixed, dense grid (modes 1, 2).
inline constexpr UINT kCmdGraphScaleFixed = 30320;
inline constexpr UINT kCmdGraphScaleDense = 30321;
inline constexpr UINT kCmdGraphCopy = 57634;

// The application-wide Y-axis scale interval (1 fixed, 2 dense grid; 0 while no window has set
// it, or after it was set to 0): every graph and circular window made takes it, and choosing it
// in one window sets it for all.
int GetYAxisScaleInterval();
void SetYAxisScaleInterval(int mode);

class CViewerGraphView : public CZrView {
 public:
  // `frame` is the main frame's window, the parent of the view's window.
  CViewerGraphView(IViewerDocument& doc, HWND frame) : doc_(doc), frame_(frame) {}
  ~CViewerGraphView() override;

  std::unique_ptr<CGZRRoot> CreateRoot(CGCore* document) override;
  bool ForwardsUpdates() const override { return true; }
  CString GetWindowTitle() const override;
  // The view's window is made (and its root) the first time, else moved onto the content; the
  // root's image is drawn on the frame's context there too (seen while the window is hidden).
  void OnDraw(CDC& dc, const RECT& content, const SFrameLook& look) override;
  // A resize reaches the root only once a paint has reached it; the first paint lays the root
  // out for the window's size then.
  void OnSize(UINT type, int cx, int cy) override;
  // A key-down before translation: the root's in-place edit takes the Ctrl keys (true: consumed).
  bool PreTranslateKey(uint32_t key, bool ctrlDown);
  bool IsPainted() const { return painted_; }
  // Makes the window over the rectangle and the root for the document; false when either fails.
  bool Place(const RECT& content) override;

  static bool Handles(UINT id);
  void OnUpdateCommand(CCmdUI& ui) const;
  bool OnCommand(UINT id);
  // The preview's Print button prints as the Print command does, with the print-range check.
  void RunPrintCommand() override { OnCommand(kCmdGraphPrint); }
  // The learning program answers the request of the view's document.
  ILearningRequest* FindLearningRequest() override;
  CGGraphRoot* GetGraphRoot() const;
  IViewerDocument& GetDocument() const { return doc_; }

 private:
  IViewerDocument& doc_;
  HWND frame_;
  bool painted_ = false;
};

}  // namespace ost
