// A plot screen on a test graph without overlays: a time axis under the plot, value axes beside
// it (0..100 over the plot's 200 rows) and channels whose samples come from tables. Each table
// sample i lies at kPlotOrigin + i x interval; its value and status word are given, and every
// read is counted.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "graph/engine/NgAlarm.h"
#include "graph/engine/NgDataBuff.h"
#include "graph/engine/NgGraphData.h"
#include "graph/engine/NgGraphScreen.h"
#include "graph/engine/NgTAxis.h"
#include "graph/engine/NgYAxis.h"

namespace ost::test {

// Puts together a complete plot in code and feeds it from tables, so that what is painted can be
// compared with known samples. The PlotFixture constructor creates the graph, its axes and the
// screen; Bind then attaches channels and fills the buffers. X and Y give the root pixel where a
// time or value belongs. The fixture holds no ownership of the channels: Bind passes on the
// pointers it is given. PlotTime and TableChannel count from the same origin, so sample i of a 1 s
// table is at PlotTime(i).
inline constexpr SPreciseTime kPlotOrigin{1000000, 0.0};
inline SPreciseTime PlotTime(double seconds) { return PreciseTimeAddSeconds(kPlotOrigin, seconds); }

// Looks samples up by index after converting the time with Position. Missing samples are reported
// through the status word, so callers must test it before using a value.
class TableChannel : public CGNgChannel {
 public:
  TableChannel(double interval, std::vector<double> values, std::vector<uint16_t> words = {}, int kind = 1)
      : interval_(interval), values_(std::move(values)), words_(std::move(words)), kind_(kind) {
    // Missing words become 0 and surplus ones are dropped, so an index valid for values_ is valid
    // for words_ too.
    words_.resize(values_.size(), 0);
  }

  // Exact and range reads add to this; nearest reads and sample counts do not.
  mutable int reads = 0;
  int step = 0;

  int GetDataKind() const override { return kind_; }
  double GetSampleInterval() const override { return interval_; }
  int IsStepLine() const override { return step; }
  int64_t CountSamplesBetween(const SPreciseTime& from, const SPreciseTime& to) const override {
    if (PreciseTimeGreater(from, to) || values_.empty()) return 0;
    // Rounds inwards: with a 1 s interval, 0.5 to 3.2 s counts samples 1 to 3. The tolerance keeps
    // a sample lying on the boundary from being lost to rounding error.
    const int64_t a = std::max<int64_t>(static_cast<int64_t>(std::ceil(Position(from) - 1e-6)), 0);
    const int64_t b = std::min<int64_t>(static_cast<int64_t>(std::floor(Position(to) + 1e-6)), Size() - 1);
    return b >= a ? b - a + 1 : 0;
  }
  void GetValueExact(const SPreciseTime& t, double& value, uint16_t& word) const override {
    ++reads;
    const int64_t i = Exact(t);
    if (i < 0) return void(word = kNgNoValueWord);
    value = values_[static_cast<size_t>(i)];
    word = words_[static_cast<size_t>(i)];
  }
  void GetMinMaxExact(const SPreciseTime& t, double& minimum, double& maximum, uint16_t& word) const override {
    ++reads;
    const int64_t i = Exact(t);
    if (i < 0) return void(word = kNgNoMinMaxWord);
    minimum = values_[static_cast<size_t>(i)];
    // The table has one value a sample, so the maximum is made up as 10 above it: a value of 30
    // reads as 30 to 40.
    maximum = minimum + 10.0;
    word = words_[static_cast<size_t>(i)];
  }
  void GetValueNearest(const SPreciseTime& t, SPreciseTime& sampleTime, double& value, uint16_t& word) const override {
    if (values_.empty()) return void(word = kNgNoValueWord);
    // llround takes halves away from zero, so position 2.5 gives sample 3. The clamp needs a
    // non-empty table, which the line above ensures.
    const int64_t i = std::clamp<int64_t>(std::llround(Position(t)), 0, Size() - 1);
    sampleTime = PlotTime(static_cast<double>(i) * interval_);
    value = values_[static_cast<size_t>(i)];
    word = words_[static_cast<size_t>(i)];
  }
  void GetMinMaxNearest(const SPreciseTime& t, SPreciseTime& sampleTime, double& minimum, double& maximum,
                        uint16_t& word) const override {
    GetValueNearest(t, sampleTime, minimum, word);
    maximum = minimum + 10.0;
  }
  void GetRangeMinMax(const SPreciseTime& from, const SPreciseTime& to, double& minimum, double& maximum,
                      uint16_t& word) const override {
    ++reads;
    minimum = maximum = 0.0;
    word = kNgNoMinMaxWord;
    // Rounds outwards, so the neighbours just outside the range are included: 0.5 to 3.2 s covers
    // samples 0 to 4, as far as the table reaches.
    const int64_t a = std::max<int64_t>(static_cast<int64_t>(std::floor(Position(from) + 1e-6)), 0);
    const int64_t b = std::min<int64_t>(static_cast<int64_t>(std::ceil(Position(to) - 1e-6)), Size() - 1);
    bool any = false;
    uint16_t alarms = 0;
    for (int64_t i = a; i <= b; ++i) {
      const double v = values_[static_cast<size_t>(i)];
      // The first sample replaces the starting 0.0; otherwise a table of values from 20 to 30
      // would report a minimum of 0.
      minimum = any ? std::min(minimum, v) : v;
      maximum = any ? std::max(maximum, v) : v;
      // The low four bits are gathered over the range: words 0x0001 and 0x0012 give 0x0003. Higher
      // bits are dropped.
      alarms |= words_[static_cast<size_t>(i)] & 0x000F;
      any = true;
    }
    // If no sample fell in the range, the word keeps the no-data mark set at the start.
    if (any) word = alarms;
  }

 private:
  int64_t Size() const { return static_cast<int64_t>(values_.size()); }
  double Position(const SPreciseTime& t) const { return NgSecondsBetween(t, kPlotOrigin) / interval_; }
  int64_t Exact(const SPreciseTime& t) const {
    const double x = Position(t), r = std::round(x);
    // The distance to the nearest index is turned back into seconds, so the tolerance of 0.00005 s
    // is the same for all intervals.
    if (std::fabs(x - r) * interval_ > 0.00005 || r < 0 || r >= static_cast<double>(values_.size())) return -1;
    return static_cast<int64_t>(r);
  }

  double interval_;
  std::vector<double> values_;
  std::vector<uint16_t> words_;
  int kind_;
};

class TestGraph : public CGPrimitive, public INgValueAxes {
 public:
  // The extra 20 rows hold the time axis below the plot.
  TestGraph(int width, int height) : CGPrimitive(nullptr, 0, 3, 0, 0, width, height + 20) {}
  int GetYAxisCount() const override { return static_cast<int>(axes.size()); }
  CGNgYAxis* GetYAxisAt(int i) const override {
    return i >= 0 && i < GetYAxisCount() ? axes[static_cast<size_t>(i)] : nullptr;
  }
  std::vector<CGNgYAxis*> axes;
};

// A graph of `width` x 200 plot pixels showing [0, span] seconds, with `count` channel places
// and two value axes (0..100), both in column 0 unless moved.
struct PlotFixture {
  PlotFixture(int width, double span, int count) : graph(width, 200) {
    time = new CGNgTAxis(&graph, 1, 3, 0, 200, width, 20, 0);
    for (int i = 0; i < 2; ++i) {
      auto* axis = new CGNgYAxis(&graph, 0, 3, 0, 0, 40, 200, 0);
      // 100 units over 200 rows makes two pixels a unit on both axes.
      axis->SetRange(0.0, 100.0);
      graph.axes.push_back(axis);
    }
    screen = new CGNgGraphScreen(&graph, 0, 3);
    screen->SetPosSize(0, 0, width, 200);
    screen->Build(count);
    screen->SetValueAxes(&graph);
    // A data range far wider than the tests' spans, set before the visible range, keeps the
    // visible range from being limited by it.
    time->SetDataRange(PlotTime(-1e9), PlotTime(1e9));
    time->SetVisibleRange(PlotTime(0), PlotTime(span));
    screen->SetTimeAxis(count, time);
    // The manager can be null, so alarms are turned on only where there is one.
    if (CGNgAlarmGroupManager* alarms = screen->GetNgAlarmManager()) alarms->SetShown(true);
    screen->LayoutAll();
  }

  // Binds the channels and shows them all, channel i against axis axisOf[i] (0 by default).
  void Bind(std::vector<CGNgChannel*> channels, std::vector<int> axisOf = {}, std::vector<COLORREF> colours = {}) {
    screen->BindChannels(static_cast<int>(channels.size()), channels.data());
    // Lets a test call Bind again with other channels without keeping the earlier states.
    states.clear();
    for (size_t i = 0; i < channels.size(); ++i) {
      SNgChannelDisplayState s;
      s.shown = 1;
      s.channelArrayIndex = static_cast<int32_t>(i);
      // The lists may be shorter than the channels: with axisOf = {1}, channel 0 uses axis 1 and
      // the rest axis 0. A missing colour becomes red in the same way.
      s.axisIndex = i < axisOf.size() ? axisOf[i] : 0;
      s.colour = i < colours.size() ? colours[i] : RGB(255, 0, 0);
      states.push_back(s);
    }
    screen->SetDisplayStates(static_cast<int>(states.size()), states.data());
    screen->SetSelection(0, 0);
    // Comes last, because the channels, states and selection must be in place before the buffers
    // are brought up to date.
    screen->UpdateBuffers();
  }

  // With a width of 400 and a span of 800 a pixel covers two seconds, so 100 s lies 50 pixels from
  // the axis start.
  int64_t X(double seconds) const { return time->PreciseTimeToRootX(PlotTime(seconds)); }
  // Measures on axis 0. For a channel bound to axis 1 the row holds while both axes keep the same
  // range and place.
  int Y(double value) const {
    int status = 0;
    return graph.axes[0]->ValueToPixelY(value, status);
  }

  TestGraph graph;
  CGNgTAxis* time = nullptr;
  CGNgGraphScreen* screen = nullptr;
  std::vector<SNgChannelDisplayState> states;
};

}  // namespace ost::test
