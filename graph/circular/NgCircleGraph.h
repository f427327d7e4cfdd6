// CGNgCircleGraph: the circular trend chart. The generic circular chart (screen, trip circles,
// time axis, scroll bar) extended with the trend engine's parts: a legend list made by the graph
// factory, the value-ring axes, the angular time axis with its explicit window, the mark layer
// over the document's marks, and a skinned scroll bar that moves by revolutions.
//
// Layout takes the scroll bar off the bottom, the legend off the right and the time-label strip
// off the bottom, then fits the circle into the rest; the ring axes share one extent along the
// upper radius. UI thread only; the bound channel array is borrowed from the caller.
#pragma once

#include <cstdint>

#include "graph/circle/CircleGraph.h"
#include "graph/engine/NgGraphIF.h"
#include "graph/sources/NgDisplayRecords.h"

namespace ost {

class CGNgChannel;
class CGNgCircleMarkManager;
class CGNgCircleSpecGridAxis;
class CGNgCircleTrendAxis;
class IGraphFactory;

inline constexpr int kNgCircleMaxAxes = 50;

// The shared vertical extent of the ring axes on the upper radius.
struct SNgRingExtent {
  int top = 0;
  int length = 1;
};

// From the plot screen's top, height and margins (outer: rim to screen edge, inner: the inner
// circle's radius): top = screen top + outer + e, length = height / 2 - (outer + e + inner),
// with e 1 (Normal) or 2 (Large); on screen the top is at least 28 (56 Large), always length >= 1.
SNgRingExtent NgCircleRingExtent(int screenTop, int screenHeight, int outerMargin, int innerRadius, bool large,
                                 bool print);

// Centres [a, b] within a revolution of r points: the start and the points around the range.
int64_t NgCircleCentreRange(int64_t r, int64_t a, int64_t b, bool keepEnd, int64_t& start);

class CGNgCircleGraph : public CGCircleGraph, public INgGraph {
  CG_CLASS(CGNgCircleGraph, CGCircleGraph)

 public:
  CGNgCircleGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frame, int fontSize);

  // Screen, legend (through the factory, when one is given), trip circles, marks, scroll bar,
  // time axis and one ring axis per value axis (at most 50), in that order.
  int BuildParts(IGraphFactory* factory, int legendWidth, int axisCount, int displayKind);

  // The plot screen the build makes; a derived chart may make its own kind.
  virtual CGCircleScreen* CreateScreen();

  void BindChannels(int count, CGNgChannel* const* channels);
  // Ring axis i takes record i (and the state texts of a step channel); axes n on are hidden.
  void SetAxisSettings(int n, const SNgYAxisSetting* records);
  // Ring visibility by display kind: 1, 2 the selected group's axis only; 3 the Y axes'
  // visibility; 4 the visible Y axes whose axis number is the selected group's. `yVisible` and
  // `yNumber` describe the waveform area's Y axes (n of them; may be null for kinds 1, 2).
  void SetDisplayKind(int kind, int n = 0, const bool* yVisible = nullptr, const int* yNumber = nullptr);
  void SetSelectedGroup(int group);
  int GetSelectedGroup() const { return group_; }
  void SetLabelMode(int mode);
  void SetStateTextFlag(bool on);
  void SetLegendVisible(bool on);

  virtual void RecolorMarks(int n, const COLORREF* colours);
  virtual void SetTimeWindow(int64_t first, int64_t last, int64_t printFirst, int64_t printLast);
  int64_t CentreRange(int64_t a, int64_t b, bool keepEnd, int64_t& start) const;

  void Layout() override;
  void PaintParts(CDC* dc) override;
  // The page: screen, rings, time grid and trips, marks, scales, waveforms, cursor, the time
  // labels and the legend.
  void PrintParts(CDC* dc, CPrintInfo* info) override;
  // The base's print square; the mark layer takes the same square.
  void ScalePrintLayout(int scale) override;
  void ScalePrintLayoutAll(int scale) override;
  void SetBackColor(COLORREF color) override;
  void SetForeColor(COLORREF color) override;

  // INgGraph
  int16_t GetLegendLayoutKind() override { return 3; }
  // The legend's item size is the legend's own; this chart does not reach into it.
  void GetLegendItemSize(int printScale, int& width, int& height) override { width = height = 0; }
  bool IsLegendShrunk() override { return legendShrunk_; }

  CGPrimitive* GetLegend() const { return legend_; }
  CGNgCircleMarkManager* GetMarkManager() const { return marks_; }
  CGNgCircleTrendAxis* GetNgTimeAxis() const;
  CGNgCircleSpecGridAxis* GetRingAxis(int i) const;
  int GetRingAxisCount() const;
  const RECT& GetTimeLabelStrip() const { return labelStrip_; }
  int GetDisplayKind() const { return displayKind_; }
  int GetBoundCount() const { return channelCount_; }

 private:
  void PlaceRingAxes();
  void PlacePrintParts();

  CGPrimitive* legend_ = nullptr;
  CGNgCircleMarkManager* marks_ = nullptr;
  int channelCount_ = 0;
  CGNgChannel* const* channels_ = nullptr;
  bool legendShrunk_ = false;
  int group_ = 0;
  int displayKind_ = 0;
  int labelMode_ = 1;
  bool stateTexts_ = false;
  RECT labelStrip_{};
};

}  // namespace ost
