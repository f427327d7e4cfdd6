// The time scroll bar: its visibility rule, the clamped position, the thumb geometry, paging
// toward a pressed time and the arrows at the range start, and what reaches the graph.
#include <gtest/gtest.h>

#include <vector>

#include "graph/engine/NgDataBuff.h"
#include "graph/engine/NgHTScrollBar.h"

namespace ost {
namespace {

SPreciseTime T(double seconds) { return PreciseTimeAddSeconds(SPreciseTime{1000000, 0.0}, seconds); }
double S(const SPreciseTime& t) { return NgSecondsBetween(t, T(0)); }

struct RecordingScroller : ITimeScroller {
  std::vector<double> times;
  void ScrollTo(const SPreciseTime& time) override { times.push_back(S(time)); }
};

TEST(NgHTScrollBar, VisibilityAndClampedPositions) {
  CGNgHTScrollBar bar(nullptr, 0, 3, 0, 0, 100, 16, 10.0);
  EXPECT_EQ(bar.GetState(), 0u);  // hidden until a range holds more than the span
  struct Row {
    const char* name;
    double start, end, span;
    bool shown;
    double ask, position;
    bool clamped;
  } rows[] = {
      {"span fits", 0, 1000, 100, true, 500, 500, false},
      {"beyond the end", 0, 1000, 100, true, 5000, 900, false},
      {"before the start", 0, 1000, 100, true, -50, 0, false},
      {"span equals the range", 0, 1000, 1000, false, 300, 0, false},
      {"span larger than the range", 0, 1000, 2000, false, 300, 0, true},
      {"span 0", 0, 1000, 0, false, 300, 300, false},
      {"empty range", 500, 500, 100, false, 300, 500, true},
  };
  for (const Row& r : rows) {
    bar.SetTimeRange(T(r.start), T(r.end));
    bar.SetSpan(r.span);
    EXPECT_EQ(bar.GetState() != 0, r.shown) << r.name;
    EXPECT_EQ(bar.SetPosition(T(r.ask)), r.clamped) << r.name;
    EXPECT_DOUBLE_EQ(S(bar.GetTimePosition()), r.position) << r.name;
  }
}

TEST(NgHTScrollBar, ThumbGeometry) {
  struct Row {
    double duration, span, offset;
    int64_t width, left, thumbWidth;
  } rows[] = {
      {1000, 100, 0, 200, 0, 20},       {1000, 100, 450, 200, 90, 20},    {1000, 100, 900, 200, 180, 20},
      {100000, 10, 99990, 200, 192, 8},  // under 8 px: 8 wide, ending at the right edge
      {1000, 1000, 0, 200, -1, 0},       // nothing to move over: no thumb
      {0, 0, 0, 200, -1, 0},
  };
  for (const Row& r : rows) {
    const SNgTimeThumb t = NgComputeTimeThumb(r.duration, r.span, r.offset, r.width, 0);
    EXPECT_EQ(t.left, r.left) << r.duration << " " << r.offset;
    EXPECT_EQ(t.width, r.thumbWidth) << r.duration << " " << r.offset;
  }
  const SNgTimeThumb before = NgComputeTimeThumb(1000, 100, -5, 200, 33);
  EXPECT_EQ(before.left, 0);
  EXPECT_EQ(before.width, 33);
  EXPECT_EQ(NgTimeBarPart(5, SNgTimeThumb{10, 20}), 3);
  EXPECT_EQ(NgTimeBarPart(31, SNgTimeThumb{10, 20}), 2);
  EXPECT_EQ(NgTimeBarPart(15, SNgTimeThumb{10, 20}), 1);
  EXPECT_EQ(NgTimeBarPart(15, SNgTimeThumb{-1, 20}), 0);
}

TEST(NgHTScrollBar, PagingStopsAtThePressedTimeAndArrowsStayInRange) {
  CGNgHTScrollBar bar(nullptr, 0, 3, 0, 0, 100, 16, 10.0);
  RecordingScroller scroller;
  bar.SetTimeScroller(&scroller);
  bar.SetTimeRange(T(0), T(10000));
  bar.SetSpan(1000);
  bar.SetPosition(T(0));
  const SPreciseTime target = T(3500);
  std::vector<double> steps;
  for (int tick = 0; tick < 6; ++tick) {  // the press and five timer ticks
    bar.SetPosition(bar.PageToward(target, 2));
    steps.push_back(S(bar.GetTimePosition()));
  }
  EXPECT_EQ(steps, (std::vector<double>{1000, 2000, 3000, 3500, 3500, 3500}));
  bar.SetPosition(bar.PageToward(T(2800), 3));
  EXPECT_DOUBLE_EQ(S(bar.GetTimePosition()), 2800);

  bar.SetPosition(T(0));
  for (int repeat = 0; repeat < 3; ++repeat) bar.StepBy(-1);
  EXPECT_DOUBLE_EQ(S(bar.GetTimePosition()), 0);
  EXPECT_EQ(bar.GetActionCount(), 3);  // each repeat still acts
  EXPECT_EQ(scroller.times, (std::vector<double>{0, 0, 0}));
  bar.StepBy(1);
  EXPECT_EQ(scroller.times.back(), 10);

  EXPECT_DOUBLE_EQ(S(bar.TimeAtPixel(45, 100, 10)), 4500);
  EXPECT_DOUBLE_EQ(S(bar.TimeAtPixel(45, 10, 10)), 0);  // no room: the range start
}

}  // namespace
}  // namespace ost
