// CGGraphScreen: the plot area of a graph, the scroll area of the graph's scroll manager, as
// wide in content as the data at the current zoom. It paints the background, the time and value
// grids, the trip bands and the mark lines, then the alarm bars, the waveform painters (the
// selected one last, on top) and the cursor. A scroll by less than three quarters of the width
// shifts the back buffer and repaints only the exposed strip, drawing just the samples it covers.
#pragma once

#include <cstdint>

#include "ui/framework/Channel.h"
#include "ui/framework/Scroll.h"

namespace ost {

class CGAlarmGroupManager;
class CGGraph;
class CGGraphCursor;
class CGGraphData;
class CGTrendAxis;

class CGGraphScreen : public CGScroll {
  CG_CLASS(CGGraphScreen, CGScroll)

 public:
  CGGraphScreen(CGCore* parent, int id, uint32_t state, COLORREF gridColor, COLORREF backColor, int sampleCount);

  // Repaints the view strip [x, x + width) (plot pixels from the left edge).
  virtual void DrawBackground(CDC* dc, int64_t x, int64_t width);
  virtual void ClipToStrip(CDC* dc, int64_t x, int64_t width);
  virtual void SetPainterLineWidth(int width);
  virtual void DetachChannels();

  void Draw(CDC* dc) override;
  void Paint(CDC* dc) override;
  void PrintPaint(CDC* dc, CPrintInfo* info) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  // The content size from the zoom and the sample count.
  void Layout() override { UpdateContentSize(); }
  void UpdateContentSize() override;
  void SetForeColor(COLORREF color) override { gridColor_ = color; }
  COLORREF GetForeColor() const override { return gridColor_; }
  void SetBackColor(COLORREF color) override;
  COLORREF GetBackColor() const override { return backColor_; }
  void SetScrollX(int64_t x) override;

  int GetSampleCount() const { return sampleCount_; }
  void SetSampleCount(int count) { sampleCount_ = count; }
  int GetHalftonePhase() const;
  void SelectChannel(int index);
  int GetSelectedPainter() const { return selected_; }
  void SetChannelData(int index, CGChannel* channel);
  void SetChannelState(int index, uint32_t state);
  void SetAlarmBarHeight(int height);
  void ShowAlarms(int show);
  int GetAlarmAreaHeight() const;
  int GetAlarmAreaPrintHeight() const;
  int64_t GetFirstPainterCount() const;
  void PaintCursor(CDC* dc);
  void PaintRange(CDC* dc, int64_t first, int64_t last);

  CGGraphCursor* GetCursor() const { return cursor_; }
  void RegisterCursor(CGGraphCursor* cursor) { cursor_ = cursor; }
  void UnregisterCursor(const CGGraphCursor* cursor) {
    if (cursor_ == cursor) cursor_ = nullptr;
  }
  COLORREF GetGridColor() const { return gridColor_; }
  CGAlarmGroupManager* GetAlarmManager() const;
  // The i-th painter child (zero-based), null past the last.
  CGGraphData* GetPainter(int index) const;
  int GetPainterCount() const;
  CGGraph* Graph() const;
  CGTrendAxis* TimeAxis() const;

 private:
  // The visible painters from the last child to the first, the selected one after the others.
  template <class F>
  void ForEachPainterInPaintOrder(F f) const;
  // The value, time and trip grids and the mark lines over the strip [left, right) of R.
  void DrawGrids(CDC* dc, const RECT& plot, int left, int right);

  CGGraphCursor* cursor_ = nullptr;
  COLORREF gridColor_;
  COLORREF backColor_;
  int sampleCount_;
  int selected_ = 0;
  int alarmsShown_ = 1;
};

}  // namespace ost
