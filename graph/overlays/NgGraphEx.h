// CGNgGraphEx: the trend graph with the extended mouse handling. The wheel scrolls the other way
// (a notch away from the user goes back in time by the time bar's step) and goes through the time
// bar's action, so the bar fires its events as if it had been clicked; the wheel-acceptance
// query follows the reversed direction; the time axis gets hover events across the whole width
// of the graph, not only over its own rectangle.
//
// CGNgGraphCursorEx: the cursor pair with the compact value boxes (CGNgCursorValueEx). It sizes
// the boxes from their contents, decides for the earlier and the later cursor separately whether
// their boxes go right, left or nowhere so that they collide neither with each other nor with
// the plot's edges, and then shows only boxes that fit without overlapping, the selected channel
// and the channels of the selected axis group first. Box sides: 0 right of the line, 1 left, -1
// no box. The box widths are shared by every extended box (CGNgCursorValueEx::SetBoxWidth).
#pragma once

#include <cstdint>
#include <vector>

#include "graph/engine/NgGraphCursor.h"
#include "graph/overlays/NgGraph.h"

namespace ost {

class CGNgCursorValueEx;

class CGNgGraphEx : public CGNgGraph {
  CG_CLASS(CGNgGraphEx, CGNgGraph)

 public:
  using CGNgGraph::CGNgGraph;

  void OnMouseOver(const CGPoint64& point) override;
  int OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) override;
  int CanScrollByWheel(uint32_t flags, int delta, const CGPoint64& point) override;
};

inline constexpr int kNgBoxRight = 0;
inline constexpr int kNgBoxLeft = 1;
inline constexpr int kNgBoxNone = -1;

// The sides of the earlier and the later cursor's boxes: l and r the plot's left and right, e and
// g the earlier and the later cursor's x, o the room a box needs beside its line (box width +
// leader), same whether both cursors are at one time.
struct SNgBoxSides {
  int earlier = kNgBoxNone;
  int later = kNgBoxNone;
};
SNgBoxSides NgComputeBoxSides(int64_t l, int64_t r, int64_t e, int64_t g, int64_t o, bool same);

class CGNgGraphCursorEx : public CGNgGraphCursor {
  CG_CLASS(CGNgGraphCursorEx, CGNgGraphCursor)

 public:
  using CGNgGraphCursor::CGNgGraphCursor;

  void LayoutAll() override;
  void ScalePrintLayoutAll(int scale) override;
  void PrintPaint(CDC* dc, CPrintInfo* info) override;
  bool BoxGoesRight(const RECT& screen, int64_t x) const override;
  bool BoxGoesRightOnPaper(const RECT& paper, int64_t x) const override;

  // The legend list's selected axis group and channel; -1 each without a graph or legend.
  virtual void GetSelection(int* group, int* channel) const;
  // The axis group of a channel in the legend; -1 without a graph or legend.
  virtual int GetGroupOfChannel(int channel) const;
  // 0 without boxes; 70 (140 in the Large font mode) for plain values; min/max values 130 (260),
  // or 150 (300) when any box writes exponents.
  virtual int GetBoxWidth() const;
  // From the longest value or maximum text on paper ("888888" at least): 1.5 times its width,
  // 2.5 times for min/max values.
  virtual int GetPrintBoxWidth(int scale) const;

  // ---- Helpers of the layout, usable on their own
  CGNgCursorValueEx* GetBox(int index) const;
  int GetBoxCount() const { return GetChildCount(); }
  // Every box of the earlier (later) cursor to a side; side -1 hides it with an empty rectangle.
  void SetBoxSides(bool earlier, int side, bool paper);
  static bool BoxesOverlap(const CGNgCursorValueEx* a, const CGNgCursorValueEx* b, bool paper);
  // Moves `mover` to its other side when it overlaps `fixed`, and back when it would leave the plot.
  void ResolveOverlap(CGNgCursorValueEx* fixed, CGNgCursorValueEx* mover, bool paper);
  void HideAllBoxes();
  void ShowOnly(const std::vector<CGNgCursorValueEx*>& boxes);
  // The channel order in which boxes get their places.
  std::vector<int> PriorityOrder() const;

 private:
  void LayOutBoxes(bool paper);
  // The plot's rectangle in root coordinates on screen or on paper.
  RECT PlotRect(bool paper) const;
};

}  // namespace ost
