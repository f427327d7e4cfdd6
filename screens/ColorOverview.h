// The trend-graph screen's container and its colour overview. CGKtGraph stacks the colour
// overview (the colour bar over the whole file, with a drag bar to change its height) over the
// trend engine's waveform area. CGColorOverview keeps the colour bar bound to the current display
// group: on a group change it binds the 50 band rows to the group's 50 channel places (rows of
// empty places hidden) and takes the group's overview height; on a data-range change it gives
// the bar's cursor the times of the first and the last sample.
//
// CGKtSpreader is the drag bar: it moves one edge of its parent between a smallest and a largest
// size. While the button is held, three nested focus rectangles XOR-ed on the window (the front
// buffer, not the back buffer) show the parent's prospective rectangle; drawn twice they are
// gone bit for bit. On release the parent takes the rectangle and its parent is laid out again.
#pragma once

#include <cstdint>

#include "ui/skin/Containers.h"

namespace ost {

class CGColorBar;
class CGDataDoc;
class CGNgWaveform;

// Document notifications the overview follows.
inline constexpr int kNotifyDataRange = 2;
inline constexpr int kNotifyDocumentBound = 4;
inline constexpr int kNotifyMarks = 15;

// Id of the graph container the graph root builds (and reuses when it rebuilds).
inline constexpr int kKtGraphId = 1025;
// Band rows of a colour bar: one per channel place of a display group.
inline constexpr int kOverviewRows = 50;

class CGColorOverview : public CGSkRowColumn {
  CG_CLASS(CGColorOverview, CGSkRowColumn)

 public:
  CGColorOverview(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, uint32_t frameStyle,
                  int filled, COLORREF backColor, int layoutKind, uint32_t layoutFlags);

  // 2: data range; 4: rebind to the current group; 15: the marker row. The document is the
  // data document the overview lies under.
  void OnNotify(int code, void* data) override;
  // The bar takes the overview's printed height but the spreader's band.
  void ScalePrintLayout(int scale) override;

  void BindToCurrentGroup(CGDataDoc* doc);
  void RedrawMarkers();
  void RefreshDataRange(CGDataDoc* doc);

  CGColorBar* GetColorBar() const;

 private:
  // The marker row's range and the cursor's times from the document's data count.
  void ApplyDataRange(CGDataDoc* doc);
  CGDataDoc* Document() const;
};

class CGKtGraph : public CGSkRowColumn {
  CG_CLASS(CGKtGraph, CGSkRowColumn)

 public:
  CGKtGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);

  // The overview keeps its screen height (x scale) at the top of the printed graph; the
  // waveform area takes the rest.
  void ScalePrintLayout(int scale) override;
  CGColorOverview* GetColorOverview() const;
  CGNgWaveform* GetWaveform() const;
};

// Edges of the parent a spreader moves.
enum ESpreaderEdge : int { kSpreaderLeft = 0, kSpreaderRight = 1, kSpreaderTop = 2, kSpreaderBottom = 3 };

class CGKtSpreader : public CGPrimitive {
  CG_CLASS(CGKtSpreader, CGPrimitive)

 public:
  CGKtSpreader(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameWidth, int edge,
               int minimum, int maximum);

  void Draw(CDC* dc) override { DrawGrip(dc); }
  void SetRange(int minimum, int maximum) override { SetLimits(minimum, maximum); }
  using CGPrimitive::SetRange;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override { OnLButtonDown(flags, point); }
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnMouseEnter(const CGPoint64& point) override;
  void OnMouseLeave(const CGPoint64& point) override;
  void OnAction() override { FireEvent(CG_EVENT_CLICKED); }

  void SetLimits(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
  }
  void GetLimits(int* minimum, int* maximum) const {
    *minimum = minimum_;
    *maximum = maximum_;
  }
  // Two grip lines, each a 3-D frame on grey, with the parent's background between them.
  virtual void DrawGrip(CDC* dc);
  virtual void DrawGripTo(CDC* dc) { DrawGrip(dc); }
  // The parent's rectangle in root coordinates with the dragged edge moved by the pointer's
  // offset from the drag start, its size kept within the limits.
  virtual void ComputeTrackRect(const CGPoint64& start, const CGPoint64& current, RECT* out) const;
  int GetEdge() const { return edge_; }
  bool IsHorizontal() const { return edge_ == kSpreaderLeft || edge_ == kSpreaderRight; }

 private:
  void DrawOutline(CDC* dc, const CGPoint64& point) const;
  int64_t Along(const CGPoint64& p) const { return IsHorizontal() ? p.x : p.y; }
  void RestoreArrowOutsideHost(const CGPoint64& point) const;

  int frameWidth_;
  int edge_;
  int minimum_;
  int maximum_;
};

// The drag's points, shared by every spreader (one drag runs at a time, on the UI thread).
CGPoint64 GetSpreaderDragStart();
CGPoint64 GetSpreaderLastPoint();

// The overview's spreader as the graph screen makes it: 4 pixels high, moving the bottom edge,
// the overview between 4 and 200 pixels high.
inline constexpr int kOverviewSpreaderHeight = 4;
inline constexpr int kOverviewMinimumHeight = 4;
inline constexpr int kOverviewMaximumHeight = 200;

}  // namespace ost
