// A graph as the screens build one: the frame, its plot area, the horizontal bar, the time
// axis, the mark band, the trip lines, one value axis, painter, alarm group and pair of trips
// per channel, and the cursor; each channel a fake channel over its own samples.
#pragma once

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "graph/Alarm.h"
#include "graph/Axis.h"
#include "graph/Graph.h"
#include "graph/GraphCursor.h"
#include "graph/GraphData.h"
#include "graph/GraphScreen.h"
#include "graph/Mark.h"
#include "graph/TimeAxis.h"
#include "graph/Trip.h"
#include "tests/support/graph/FakeChannel.h"
#include "ui/framework/Draw.h"

namespace ost::test {

inline constexpr COLORREF kChannelColors[3] = {0x020000FF, 0x0200C000, 0x02FF8000};

// The PC's zone for the test's time (restored when it goes).
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    if (const char* old = std::getenv("TZ")) {
      had_ = true;
      old_ = old;
    }
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (had_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

template <class GraphClass = CGGraph>
struct GraphParts {
  GraphClass* graph = nullptr;
  CGGraphScreen* plot = nullptr;
  CGHScrollBar* bar = nullptr;
  CGTrendAxis* time = nullptr;
  CGMarkManager* marks = nullptr;
  CGTripManager* trips = nullptr;
  CGAlarmGroupManager* alarms = nullptr;
  CGGraphCursor* cursor = nullptr;
  std::vector<CGYAxis*> axes;
  std::vector<CGGraphData*> painters;
  std::vector<std::unique_ptr<FakeChannel>> channels;

  // `samples` per channel: channel c is a sine-like wave in its own third of 0..100.
  template <class... Extra>
  void Build(CGCore* parent, int x, int y, int width, int height, int samples, Extra... extra) {
    graph = new GraphClass(parent, 1, CG_STATE_ACTIVE, x, y, width, height, 0, 14, 12, extra...);
    plot = new CGGraphScreen(graph, 2, CG_STATE_ACTIVE, 0x02808080, 0x02202020, samples);
    bar = new CGHScrollBar(graph, 3, CG_STATE_ACTIVE, 0, 0, 10, 14, 14);
    bar->CreateParts(1);
    time = new CGTrendAxis(graph, 4, CG_STATE_ACTIVE, 0, 0, 10, 5, CG_WHITE, 0, 0);
    time->SetDayBase(1718000000 - 1718000000 % 86400);
    marks = new CGMarkManager(graph, 5, CG_STATE_ACTIVE, 1, 1, 10, 18);
    trips = new CGTripManager(graph, 6, CG_STATE_ACTIVE, 0, 0, 40, 10, 3);
    alarms = new CGAlarmGroupManager(plot, 7, CG_STATE_ACTIVE);
    for (int c = 0; c < 3; ++c) {
      auto* axis = new CGYAxis(graph, 10 + c, CG_STATE_ACTIVE, 0, 20, 5, height - 80, kChannelColors[c]);
      axis->SetRange(0.0, 100.0);
      axes.push_back(axis);
      auto channel = std::make_unique<FakeChannel>();
      std::vector<double> v(static_cast<size_t>(samples));
      std::vector<uint8_t> a(static_cast<size_t>(samples));
      for (int i = 0; i < samples; ++i) {
        const int phase = (i * (3 + c)) % 40;
        v[static_cast<size_t>(i)] = 10 + c * 30 + (phase < 20 ? phase : 40 - phase);
        a[static_cast<size_t>(i)] = (i / 25) % 3 == static_cast<int>(c % 3) ? 1 : 0;
      }
      channel->SetValues(v);
      channel->SetAlarms(a);
      auto* painter = new CGGraphData(plot, 20 + c, CG_STATE_ACTIVE, 1, time, axis, channel.get(), kChannelColors[c]);
      painters.push_back(painter);
      auto* group = new CGAlarmGroup(alarms, 30 + c, CG_STATE_ACTIVE);
      new CGAlarm(group, 40 + c, CG_STATE_ACTIVE, 0, 0, 0, 4, kChannelColors[c], time, channel.get(), 0);
      new CGTrip(trips, 50 + 2 * c, CG_STATE_ACTIVE, axis, kChannelColors[c], 12, 20.0 + 30 * c);
      new CGTrip(trips, 51 + 2 * c, 0, axis, kChannelColors[c], 12, 0.0);
      channels.push_back(std::move(channel));
    }
    cursor = new CGGraphCursor(plot, 8, CG_STATE_ACTIVE);
    cursor->SetDataCount(samples);
  }
};

}  // namespace ost::test

#include "ui/framework/Root.h"

namespace ost::test {

// A screen holding one three-channel graph filling it.
class GraphRoot : public CGRoot {
 public:
  GraphRoot(CGCore* parent, int width, int height, int samples)
      : CGRoot(parent, 0, 3, 1, RGB(64, 64, 64), nullptr, 0), width_(width), height_(height), samples_(samples) {}
  void Build() override {
    parts.Build(this, 0, 0, width_, height_, samples_);
    parts.graph->SetBackColor(CG_DARK_GREY);
  }
  void Layout() override {
    if (parts.graph) parts.graph->SetSize(GetWidth(), GetHeight());
  }
  // The page: the screen's layout at the print scale.
  void Print(CDC* dc, CPrintInfo* info) override {
    CGRoot::Print(dc, info);
    ScalePrintLayoutAll(CGGetPrintScale());
  }
  void ScalePrintLayout(int k) override {
    SetPrintRect(CGRect64(0, 0, GetWidth() * k, GetHeight() * k));
    CGPrimitive::ScalePrintLayout(k);
  }
  GraphParts<> parts;

 private:
  int width_, height_, samples_;
};

}  // namespace ost::test
