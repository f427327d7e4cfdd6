// CGCircleCursor: the measuring cursor of the circular chart, a radial line from the outer value
// ring to the inner circle at the angle of a data index, with a small circle on every shown
// curve it crosses. Two positions as on the trend graph: a press moves both, Ctrl drags the
// second, Shift the first. Its hit area is the circle of half its height about its centre.
// CGNgCircleCursor takes its colours from the engine's cursor style and, while the chart shows
// min/max bands, marks each channel's span at the cursor with a capsule outline.
//
// UI thread only; the drag flag is shared by all circular cursors.
#pragma once

#include <cstdint>

#include "graph/GraphCursor.h"

namespace ost {

class CGCircleGraph;
class CGCircleScreen;
class CGCircleTrendAxis;

// The cursor colours of the engine's graph style.
struct CGNgCursorStyle {
  COLORREF lineColor = CG_CURSOR_LINE_COLOR;
  COLORREF markColor = CG_CURSOR_CIRCLE_COLOR;
};

// Where the engine's cursor style comes from once the engine installs it.
class ICGNgCursorStyleSource {
 public:
  virtual ~ICGNgCursorStyleSource() = default;
  // The record `which` (1 the first cursor, 0 the second); false while there is none.
  virtual bool GetSkin(int which, CGNgCursorStyle& out) const = 0;
};

// Null restores the plain cursor colours; answers the previous source.
ICGNgCursorStyleSource* CGNgSetCursorStyleSource(ICGNgCursorStyleSource* source);
// The current record: the source's, or the plain cursor colours.
CGNgCursorStyle CGNgGetCursorStyle(int which);

inline constexpr COLORREF CG_CIRCLE_PRINT_CURSOR_COLOR = 0x02990000;

class CGCircleCursor : public CGGraphCursor {
  CG_CLASS(CGCircleCursor, CGGraphCursor)

 public:
  CGCircleCursor(CGCore* parent, int id, uint32_t state);

  virtual void SetMarkStyle(int style) { markStyle_ = style; }

  void Draw(CDC* dc) override;
  void FillBackground(CDC* dc) override;
  void DrawBoth(CDC* dc) override;
  void DrawAtFirst(CDC* dc) override { DrawLine(dc, GetFirst()); }
  void DrawAtSecond(CDC* dc) override { DrawLine(dc, GetSecond()); }
  void DrawLine(CDC* dc, int64_t index) override;
  void PrintLines(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  bool HitTest(const CGPoint64& point, uint32_t bits) const override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void Layout() override {}
  void ScalePrintLayout(int) override {}
  void OnTimer(int) override {}

  // The data index under a point of the screen: by its angle about the chart centre, -1 taken
  // as 0, at most the point count - 1.
  int64_t PointToIndex(const CGPoint64& point) const;
  bool InHitCircle(const CGPoint64& point) const;
  int GetMarkStyle() const { return markStyle_; }
  int IsDragging() const { return dragging_; }
  // Which position the current drag moves: 1 the second, 0 the first.
  static int DraggedPosition();
  static void ResetDrag();

 protected:
  CGCircleScreen* Screen() const;
  CGCircleGraph* Graph() const;
  CGCircleTrendAxis* TimeAxis() const;
  int64_t ChartCount() const;
  // The index range the screen shows, clamped to [0, count - 1].
  void ShownRange(int64_t& first, int64_t& last, bool print) const;
  void DrawRadial(CDC* dc, POINT centre, double angle, int outerTop, int innerTop);
  // A 5-pixel circle on each shown curve (of `radius` x the print scale on paper).
  void DrawCircleMarks(CDC* dc, int64_t index, double angle, POINT centre, bool print, int radius,
                       bool normalise);
  void RepaintBack();
  void DrawOnWindow(int64_t index);

  int dragging_ = 0;
  int markStyle_ = 0;
};

class CGNgCircleCursor : public CGCircleCursor {
  CG_CLASS(CGNgCircleCursor, CGCircleCursor)

 public:
  using CGCircleCursor::CGCircleCursor;

  void DrawLine(CDC* dc, int64_t index) override;
  void PrintLines(CDC* dc) override;

  // The 14-point capsule round a span: half circles of radius `r` round the outer and the inner
  // end, bulging away from each other.
  static void SpanOutline(POINT outer, POINT inner, double angle, int r, POINT out[14]);

 protected:
  void DrawSpanMarks(CDC* dc, int64_t index, double angle, POINT centre, bool print);
};

}  // namespace ost
