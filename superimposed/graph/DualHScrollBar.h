// The time scroll bar of one source of the dual graph: the trend engine's time bar in a tall
// shape (synchronous time-axis mode) or a short one (individual mode). In individual mode the end
// of every scroll action asks the graph to snap the offset between the two sources; a tall bar
// never snaps.
#pragma once

#include <cstdint>

#include "graph/engine/NgHTScrollBar.h"

namespace ost {

// Snap kinds: 0 the thumb was released, 1 a move to earlier times, 2 a move to later times.
inline constexpr int kDualSnapNearest = 0;
inline constexpr int kDualSnapEarlier = 1;
inline constexpr int kDualSnapLater = 2;

class CGDualHScrollBar : public CGNgHTScrollBar {
  CG_CLASS(CGDualHScrollBar, CGNgHTScrollBar)

 public:
  CGDualHScrollBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, double stepSeconds);

  // Right button, left button and the bar (each state 3, height 16); answers 1.
  int Build(int k);
  int CreateParts(int frameStyle) override { return Build(frameStyle); }
  void Layout() override;
  // The position change goes to the graph with this bar, so the graph knows the source.
  void OnAction() override;

  bool IsTall() const { return tall_ != 0; }
  void SetTall(int tall) { tall_ = tall; }
  // Short bars only: the graph snaps with this kind, the bar's position and the bar.
  void SnapAfterScroll(int kind);

 private:
  static void OnLeftClicked(CGPrimitive* button, int code, void* data);
  static void OnRightClicked(CGPrimitive* button, int code, void* data);

  int tall_ = 1;
};

class CGDualHBar : public CGNgHTBar {
  CG_CLASS(CGDualHBar, CGNgHTBar)

 public:
  using CGNgHTBar::CGNgHTBar;

  void DrawSkin(CDC* dc, uint32_t state, int dragging) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;

  // The thumb of the dual bar (left -1: none), with R the range, P the page, U the position's
  // offset from the range start in seconds and B the bar's width.
  static SNgTimeThumb ComputeThumb(double range, double page, double offset, int64_t barWidth);
};

}  // namespace ost
