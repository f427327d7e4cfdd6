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
#include "graph/circle/CircleTrip.h"
#include "graph/engine/NgGraphIF.h"
#include "graph/sources/NgDisplayRecords.h"

namespace ost {

class CGNgChannel;
class CGNgCircleMarkManager;
class CGNgCircleSpecGridAxis;
class CGNgCircleTrendAxis;
class IGraphFactory;
class INgLegendList;

inline constexpr int kNgCircleMaxAxes = 50;

// The trip fields of a value-axis setting record as the trip-line manager reads and writes them,
// field by field in the record's order: the exponent flag, then the four lines' shown kinds,
// colours and set points.
SChannelTripSetting NgCircleTripSettingOf(const SNgYAxisSetting& record);
void NgCircleStoreTripSetting(const SChannelTripSetting& trips, SNgYAxisSetting& record);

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

  // The chart keeps the array and hands it to the legend.
  void BindChannels(int count, CGNgChannel* const* channels);
  // Ring axis i takes record i (and the state texts of a step channel); axes n on are hidden;
  // the trip-line manager takes the records' trip fields.
  void SetAxisSettings(int n, const SNgYAxisSetting* records);
  // The trip fields of the first n records to the trip-line manager.
  void SetTripSettings(int n, const SNgYAxisSetting* records);
  // One channel's four trip lines (colour, line state and set point); a channel outside
  // [0, 50) changes nothing.
  void SetChannelTrips(int channel, const SNgYAxisSetting& record);
  // The trip fields of the first n records from the trip-line manager.
  void GetTripSettings(int n, SNgYAxisSetting* records) const;
  // The per-channel settings (when records are given), the plot screen's pens from the display
  // entries, then the legend.
  void SetChannels(int count, const SNgChannelDisplayState* entries, int n, const SNgYAxisSetting* records);

  // ---- The legend, through its abstract interface (each a no-op, or "none", without one)
  INgLegendList* GetLegendList() const;
  // A negative channel is the group's first shown channel, a negative group the channel's own
  // group (the legend's lookups; without a legend the channel's index stands for its group).
  // The chart keeps the group, re-applies ring visibility, selects the channel on the plot
  // screen and tells the legend both.
  void SetSelection(int group, int channel);
  // The group alone: applied when it is not negative and the legend finds a channel for it.
  bool SelectGroup(int group);
  // The legend's selection; without a legend the chart's own group and channel.
  void GetSelection(int* group, int* channel) const;
  void SetListMode(int mode);
  int GetListMode() const;
  // The legend's display states of the first n channels; answers n.
  int GetChannelStates(int n, SNgChannelDisplayState* states);
  void SetLabelKind(int kind);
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
  // On the print rectangle: the legend on the right (shrunk to two thirds of the scale when its
  // entries do not fit the height), the label strip under the circle, then the circle square
  // for the screen, time axis, mark layer and trips, and the ring axes' shared extent.
  void ScalePrintLayout(int scale) override;
  void ScalePrintLayoutAll(int scale) override;
  void SetBackColor(COLORREF color) override;
  void SetForeColor(COLORREF color) override;

  // INgGraph
  int16_t GetLegendLayoutKind() override { return 3; }
  // The legend's item on paper at the print scale; empty without a legend.
  void GetLegendItemSize(int printScale, int& width, int& height) override;
  bool IsLegendShrunk() override { return legendShrunk_; }

  CGPrimitive* GetLegend() const { return legend_; }
  CGNgCircleMarkManager* GetMarkManager() const { return marks_; }
  CGNgCircleTrendAxis* GetNgTimeAxis() const;
  CGNgCircleSpecGridAxis* GetRingAxis(int i) const;
  int GetRingAxisCount() const;
  const RECT& GetTimeLabelStrip() const { return labelStrip_; }
  const RECT& GetPrintLabelStrip() const { return printCaptionBand_; }
  // The ring axes' shared extent as the last layout and print layout placed it.
  const SNgRingExtent& GetRingExtent() const { return ringExtent_; }
  const SNgRingExtent& GetPrintRingExtent() const { return printRingExtent_; }
  int GetDisplayKind() const { return displayKind_; }
  int GetRevolutionSeconds() const { return revolutionSeconds_; }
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
  SNgRingExtent ringExtent_;
  SNgRingExtent printRingExtent_;
};

}  // namespace ost
