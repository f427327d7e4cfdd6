// CGGraph: the container of one graph, a scroll manager whose scroll area is the plot area, with
// the value axes, the time axis, the mark band and the trip lines as children. It assigns the
// value axes to columns (column 0 next to the plot draws the grid), lays everything out on
// screen and paper, frames the plot, scrolls with the wheel, accepts dropped axis buttons and
// forwards per-channel settings to the painters and alarm bars. CGGraphEx adds a selected
// channel; CGTrendGraph an indicator column, a zoom that never compresses more than needed to
// show all data, a right-hand axis layout and two view modes.
#pragma once

#include <cstdint>

#include "ui/framework/Channel.h"
#include "ui/framework/Scroll.h"

namespace ost {

class CGAlarmGroup;
class CGGraphData;
class CGGraphScreen;
class CGIndicatorManager;
class CGMarkManager;
class CGTripManager;
class CGXAxis;
class CGYAxis;

class CGGraph : public CGScrollManager {
  CG_CLASS(CGGraph, CGScrollManager)

 public:
  CGGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, uint32_t frameStyle,
          int barThickness, int fontSize);

  virtual void FillPlotBackground(CDC* dc) {}
  virtual void SetChannelData(int index, CGChannel* channel);
  virtual void SetChannelState(int index, uint32_t state);
  virtual void SetChannelColor(int index, COLORREF color);
  virtual void NumberAxes();
  virtual void DetachChannels();
  virtual void SetAxesClamp(int clamp);
  virtual int SetLineWidth(int width);
  virtual int SetAxesMode(int level);
  virtual void LayoutAxes();
  virtual void LayoutAxesForPrint(int scale);

  void Draw(CDC* dc) override;
  void Layout() override;
  // Layout passes until the horizontal bar's state stops changing, at most 3 (a content that
  // fits only while the bar is hidden would toggle it for ever); the last state stays.
  void LayoutAll() override;
  void ScalePrintLayout(int scale) override;
  void ScalePrintLayoutAll(int scale) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  int SetFontSize(int size) override;
  void SetBackColor(COLORREF color) override;
  int OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) override;
  int CanScrollByWheel(uint32_t flags, int delta, const CGPoint64& point) override;
  int CanAcceptDrop(CGPrimitive* dragged, const CGPoint64& point, uint32_t flags) override;
  void AcceptDrop(CGPrimitive* dragged) override;
  void ScrollToX(int64_t x) override;

  // ---- Parts
  CGXAxis* GetTimeAxis() const { return timeAxis_; }
  CGMarkManager* GetMarkBand() const { return markBand_; }
  CGTripManager* GetTripLines() const { return tripLines_; }
  void RegisterTimeAxis(CGXAxis* axis) { timeAxis_ = axis; }
  void RegisterMarkBand(CGMarkManager* band) { markBand_ = band; }
  void RegisterTripLines(CGTripManager* trips) { tripLines_ = trips; }
  void UnregisterPart(const CGPrimitive* part);
  CGGraphScreen* GetPlotArea() const;

  // ---- Axes and painters
  CGYAxis* GetYAxis(int index) const;
  int GetYAxisCount() const;
  CGGraphData* GetPainter(int index) const;
  CGAlarmGroup* GetAlarmGroup(int index) const;
  CGYAxis* FindAxisInColumn(int column) const;
  int GetColumnLabelWidth(int column) const;
  int GetMaxLabelWidth() const;
  int GetMaxColumn() const;
  int FirstFreeColumn(int index) const;
  void SetColumnLabelWidth(int column, int width);
  void MoveColumn(int column, int64_t x);
  void MoveColumnForPrint(int column, int64_t x);
  void SetAxesPrintWidth(int64_t width);
  void UpdateAxisFormats();
  void SetAxesFineLabels(int fine);
  void SetAllAxisLabelWidth(int width);
  void MoveAllAxes(int64_t x);
  void PaintYAxes(CDC* dc);
  void SetChannelColors(int index, COLORREF color);
  void SetPlotGrey(int level);
  void SetPlotGridGrey(int level);
  void ShowAlarms(int show);
  // Forwarded to the trip lines.
  void SetFirstTrip(int channel, int shown, int exponent, int decimals, double value);
  void SetSecondTrip(int channel, int shown, int exponent, int decimals, double value);
  void SetFirstTripOnAxis(int channel, int shown, int exponent, int decimals, double value, CGYAxis* axis);
  void SetSecondTripOnAxis(int channel, int shown, int exponent, int decimals, double value, CGYAxis* axis);
  void SetFirstTripValue(int channel, int shown, int decimals, double value);
  void SetSecondTripValue(int channel, int shown, int decimals, double value);

  int GetFontSize() const { return fontSize_; }
  int GetLineWidth() const { return lineWidth_; }
  int GetAxesMode() const { return axesMode_; }

 protected:
  // Both vertical extents overlap (one's top above the other's bottom both ways).
  static bool Overlap(const CGYAxis* a, const CGYAxis* b);
  int64_t TripWidth() const;
  // The scroll notification: the plot scrolls, the time axis and the mark band repaint.
  void Scrolled(int64_t x);

  CGXAxis* timeAxis_ = nullptr;
  CGMarkManager* markBand_ = nullptr;
  CGTripManager* tripLines_ = nullptr;
  int fontSize_;
  int lineWidth_ = 1;
  int axesMode_ = -1;
};

class CGGraphEx : public CGGraph {
  CG_CLASS(CGGraphEx, CGGraph)

 public:
  using CGGraph::CGGraph;
  virtual void SelectChannel(int index);
  void NumberAxes() override;
  int GetSelectedChannel() const { return selected_; }

 protected:
  int selected_ = 0;
};

class CGTrendGraph : public CGGraphEx {
  CG_CLASS(CGTrendGraph, CGGraphEx)

 public:
  CGTrendGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, uint32_t frameStyle,
               int barThickness, int fontSize, int fitCount);

  // 1 when the mode changed.
  virtual int SetViewMode(int mode);
  void Layout() override;
  void LayoutAll() override;
  void LayoutAxes() override;
  void FillPlotBackground(CDC* dc) override;
  void SetChannelData(int index, CGChannel* channel) override;
  void SetChannelState(int index, uint32_t state) override;
  void SetChannelColor(int index, COLORREF color) override;
  int SetLineWidth(int width) override;
  void SelectChannel(int index) override;
  int OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) override;
  void SyncScrollBars() override;

  int GetZoom() const;
  // The zoom that shows the fit count on the plot width; a fit count below 1 keeps the zoom.
  int GetFitZoom() const;
  void ZoomKeepingCentre(int zoom);
  int GetTimeMode() const;
  void SetTimeMode(int mode);
  int GetViewMode() const { return viewMode_; }
  void SetAxisDisplayMode(int mode) { axisDisplayMode_ = mode; }
  void SetSavedCursorCount(int64_t count) { savedCursorCount_ = count; }
  CGIndicatorManager* GetIndicators() const { return indicators_; }
  void RegisterIndicators(CGIndicatorManager* column) { indicators_ = column; }

 private:
  int fitCount_;
  int64_t savedCursorCount_ = 0;
  int viewMode_ = 0;
  int axisDisplayMode_ = 1;
  CGIndicatorManager* indicators_ = nullptr;
};

}  // namespace ost
