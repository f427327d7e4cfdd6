// The time windows of the two sources and the print page arithmetic, on sources of uniform data.
#include <gtest/gtest.h>

#include <cmath>

#include "screens/GraphRoot.h"
#include "superimposed/DualPrintPages.h"
#include "superimposed/DualTimeWindows.h"

namespace ost {
namespace {

// Data at start + n x interval for n in [0, count).
class UniformData : public IDualTimeData {
 public:
  UniformData(SPreciseTime start, double interval, int64_t count) : start_(start), interval_(interval), count_(count) {}
  int64_t DataNoAt(const SPreciseTime& t) const override {
    if (count_ <= 0) return -1;
    const double n = std::floor(DualSecondsBetween(t, start_) / interval_ + 0.5);
    return static_cast<int64_t>(std::clamp(n, 0.0, static_cast<double>(count_ - 1)));
  }
  SPreciseTime TimeOfDataNo(int64_t n) const override { return DualAddSeconds(start_, interval_ * n); }

 private:
  SPreciseTime start_;
  double interval_;
  int64_t count_;
};

constexpr int64_t kDay = 1'700'006'400;  // a midnight (UTC)
SPreciseTime At(int h, int m, int s = 0, double f = 0) { return {kDay + h * 3600 + m * 60 + s, f}; }

// Fills a source with data from `from` to `to` at the interval; group times = the data.
void SetSource(SDualWindows& w, int i, const UniformData& data, SPreciseTime from, SPreciseTime to, double interval) {
  SDualWindowSource& s = w.src[i];
  s.data = &data;
  s.range = {from, to};
  s.group = {from, to};
  s.interval = interval;
  s.divisionInterval = std::max(interval, 0.001);
}

void ExpectTime(const SPreciseTime& got, const SPreciseTime& want, const char* what) {
  EXPECT_TRUE(PreciseTimeEqual(got, want)) << what << ": " << got.seconds - kDay << "+" << got.fraction << " want "
                                           << want.seconds - kDay << "+" << want.fraction;
}

void ExpectSpan(const SDualSpan& got, const SDualSpan& want, const char* what) {
  ExpectTime(got.start, want.start, what);
  ExpectTime(got.end, want.end, what);
}

TEST(DualTimeWindows, DefaultPlacementOfOverlappingSourcesInBothModes) {
  const UniformData d0(At(10, 0), 1, 3601);
  const UniformData d1(At(10, 30), 1, 5401);
  for (int mode : {kTimeAxisIndividual, kTimeAxisSynchronous}) {
    SCOPED_TRACE(mode);
    SDualWindows w;
    w.mode = mode;
    w.span = 600;
    SetSource(w, 0, d0, At(10, 0), At(11, 0), 1);
    SetSource(w, 1, d1, At(10, 30), At(12, 0), 1);
    ASSERT_TRUE(DualRangesOverlap(w));
    PlaceDefault(w);
    ExpectSpan(w.src[0].window, {At(10, 30), At(10, 40)}, "window 0");
    ExpectSpan(w.src[1].window, {At(10, 30), At(10, 40)}, "window 1");
    if (mode == kTimeAxisIndividual) {
      ExpectSpan(w.src[0].scroll, {At(9, 50), At(11, 10)}, "scroll 0");
      ExpectSpan(w.src[1].scroll, {At(10, 20), At(12, 10)}, "scroll 1");
    } else {
      ExpectSpan(w.src[0].scroll, {At(10, 0), At(12, 0)}, "scroll 0");
      ExpectSpan(w.src[1].scroll, {At(10, 0), At(12, 0)}, "scroll 1");
    }
    // The synchronous save stores how far each scroll range reaches before its data; reading it
    // back rebuilds the same ranges and windows.
    const double x = DualAlignOffsetToSave(w);
    SDualWindows back = w;
    back.src[0].scroll = back.src[1].scroll = back.src[0].window = back.src[1].window = {};
    if (mode == kTimeAxisSynchronous) {
      RestoreSynchronous(back, w.src[0].window.start, w.src[1].window.start, x);
    } else {
      RestoreIndividual(back, w.src[0].window.start, w.src[1].window.start);
    }
    for (int i = 0; i < 2; ++i) {
      ExpectSpan(back.src[i].scroll, w.src[i].scroll, "restored scroll");
      ExpectSpan(back.src[i].window, w.src[i].window, "restored window");
    }
  }
}

TEST(DualTimeWindows, SynchronousSourcesApartAreAlignedAtTheirCentres) {
  const int64_t day = 86400;
  const UniformData d0({kDay, 0}, 1, 7201);
  const UniformData d1({kDay + 2 * day, 0}, 1, 3601);
  SDualWindows w;
  w.span = 600;
  SetSource(w, 0, d0, {kDay, 0}, {kDay + 7200, 0}, 1);
  SetSource(w, 1, d1, {kDay + 2 * day, 0}, {kDay + 2 * day + 3600, 0}, 1);
  ASSERT_FALSE(DualRangesOverlap(w));
  PlaceDefault(w);
  ExpectTime(w.src[0].window.start, {kDay + 3600 - 300, 0}, "centre 0");
  ExpectTime(w.src[1].window.start, {kDay + 2 * day + 1800 - 300, 0}, "centre 1");
  // Equal scroll lengths and equal distances from the range starts: a scroll bar moved by x
  // moves the other over the same x.
  EXPECT_DOUBLE_EQ(DualSecondsBetween(w.src[0].scroll.end, w.src[0].scroll.start),
                   DualSecondsBetween(w.src[1].scroll.end, w.src[1].scroll.start));
  EXPECT_DOUBLE_EQ(DualScrollOffset(w.src[0]), DualScrollOffset(w.src[1]));
}

TEST(DualTimeWindows, FitWindowKeepsTheWindowInside) {
  // Longer than the range: the window starts at the range start.
  ExpectSpan(FitWindow(At(10, 30), At(10, 0), At(10, 5), 600), {At(10, 0), At(10, 10)}, "long");
  ExpectSpan(FitWindow(At(9, 0), At(10, 0), At(11, 0), 600), {At(10, 0), At(10, 10)}, "before");
  ExpectSpan(FitWindow(At(10, 58), At(10, 0), At(11, 0), 600), {At(10, 50), At(11, 0)}, "after");
}

TEST(DualTimeWindows, CommonStepAndTheOffsetSnap) {
  const UniformData a({kDay, 0}, 0.5, 100);
  const UniformData b({kDay, 0}, 0.2, 100);
  SDualWindows w;
  SetSource(w, 0, a, {kDay, 0}, {kDay + 50, 0}, 0.5);
  SetSource(w, 1, b, {kDay, 0}, {kDay + 20, 0}, 0.2);
  EXPECT_DOUBLE_EQ(DualCommonStep(w), 0.1);
  w.src[0].interval = w.src[1].interval = 1;
  EXPECT_DOUBLE_EQ(DualCommonStep(w), 1);
  w.src[0].interval = 0.0005;
  EXPECT_DOUBLE_EQ(DualCommonStep(w), 0);

  // Individual mode, d = 2.96 s at G = 1 s: the source with the larger offset moves 0.04 s later.
  w.src[0].interval = 1;
  w.mode = kTimeAxisIndividual;
  w.span = 60;
  w.src[0].scroll = {{kDay - 60, 0}, {kDay + 110, 0}};
  w.src[0].window = {{kDay + 10, 0.96}, {kDay + 70, 0.96}};
  w.src[1].scroll = {{kDay - 60, 0}, {kDay + 80, 0}};
  w.src[1].window = {{kDay + 8, 0}, {kDay + 68, 0}};
  ASSERT_NEAR(DualOffsetDifference(w), 2.96, 1e-9);
  SnapAlignOffset(w);
  ExpectSpan(w.src[0].window, {{kDay + 11, 0}, {kDay + 71, 0}}, "snapped");
  ExpectSpan(w.src[1].window, {{kDay + 8, 0}, {kDay + 68, 0}}, "kept");

  // Under 1 ms there is no common step: nothing moves.
  w.src[1].interval = 0.0004;
  w.src[0].window = {{kDay + 10, 0.96}, {kDay + 70, 0.96}};
  SnapAlignOffset(w);
  ExpectTime(w.src[0].window.start, {kDay + 10, 0.96}, "no snap");
}

TEST(DualTimeWindows, ChangedSourceIndividualUsesTheDivisionInterval) {
  // A source of sub-millisecond data is placed against the other without dividing by zero: the
  // scroll range reaches (S / k + 1) x k beyond the data with k = 1 ms.
  const UniformData a(At(10, 0), 1, 3601);
  const UniformData b(At(10, 0), 0, 1);
  SDualWindows w;
  w.mode = kTimeAxisIndividual;
  w.span = 600;
  SetSource(w, 0, a, At(10, 0), At(11, 0), 1);
  SetSource(w, 1, b, At(10, 0), At(10, 0), 0);
  w.src[0].window = {At(10, 20), At(10, 30)};
  w.src[0].scroll = {At(9, 50), At(11, 10)};
  PlaceChangedSource(w, 1);
  ExpectSpan(w.src[1].scroll, {DualAddSeconds(At(10, 0), -600.001), DualAddSeconds(At(10, 0), 600.001)}, "scroll");
  ExpectSpan(w.src[1].window, {DualAddSeconds(At(10, 0), 0.001), DualAddSeconds(At(10, 10), 0.001)}, "fitted");
}

TEST(DualTimeWindows, ConvertedCursorTimesAndTheSampleNearACursor) {
  SDualWindows w;
  const UniformData d0(At(10, 0), 1, 3601);
  const UniformData d1(At(15, 30), 1, 3601);
  SetSource(w, 0, d0, At(10, 0), At(11, 0), 1);
  SetSource(w, 1, d1, At(15, 30), At(16, 30), 1);
  w.src[0].scroll = {At(10, 0), At(11, 0)};
  w.src[1].scroll = {At(15, 30), At(16, 30)};
  w.src[0].window = {At(10, 0), At(10, 10)};
  w.src[1].window = {At(15, 30), At(15, 40)};
  ExpectTime(DualConvertTime(w, 0, 1, At(10, 5)), At(15, 35), "A in source 1");
  ExpectTime(DualConvertTime(w, 1, 0, At(15, 35)), At(10, 5), "back");

  const SPreciseTime cursor = At(10, 5, 0, 0.4);
  EXPECT_EQ(DualFindDataNoNear(&d0, cursor, 2.0), 300);
  EXPECT_EQ(DualFindDataNoNear(&d0, cursor, 0.5), -1);
  // No print width: only a sample on the cursor time counts.
  EXPECT_EQ(DualFindDataNoNear(&d0, At(10, 5), 0), 300);
  EXPECT_EQ(DualFindDataNoNear(&d0, cursor, 0), -1);
}

TEST(DualPrintPages, PagesOfARangeAndTheTablesIndexedOnlyInside) {
  // A4 portrait at 600 dpi, a time axis 4200 pixels wide: 8.89 divisions; 60 s grid over 1 s
  // data gives pages of 533 s, and 2 hours take 14 of them, the last ending at the range end.
  const double n = DualPrintGridDivisions(4200, 600);
  EXPECT_NEAR(n, 8.89, 1e-9);
  const double T = DualPrintPageSpan(n, DualPrintGridSeconds(10), 1.0);
  EXPECT_DOUBLE_EQ(T, 533);
  EXPECT_EQ(DualPrintPageCount(7200, T), 14);
  const SPreciseTime p = At(10, 0), q = At(12, 0);
  ExpectSpan(DualPrintPageRange(p, q, T, 1), {p, DualAddSeconds(p, 533)}, "page 1");
  ExpectSpan(DualPrintPageRange(p, q, T, 14), {DualAddSeconds(p, 533 * 13), q}, "page 14");

  // No sampling interval, or a plot narrower than one sample: one page of the whole range.
  EXPECT_EQ(DualPrintPageSpan(n, 60, 0), 0);
  EXPECT_EQ(DualPrintPageSpan(0.001, 0.05, 1), 0);
  EXPECT_EQ(DualPrintPageCount(7200, 0), 1);
  ExpectSpan(DualPrintPageRange(p, q, 0, 3), {p, q}, "whole");
  EXPECT_EQ(DualPrintPageCount(1e12, 0.001), kDualMaxPrintPages);

  EXPECT_DOUBLE_EQ(DualPrintGridSeconds(40), 3600);  // row 16
  EXPECT_DOUBLE_EQ(DualPrintGridSeconds(-1), 3600);
  EXPECT_DOUBLE_EQ(DualPrintGridSeconds(0), 0.05);
  EXPECT_EQ(DualPrintFontIndex(11), 2);
  EXPECT_EQ(DualPrintFontIndex(10), 10);
  EXPECT_EQ(DualPrintLineIndex(5), 2);
  EXPECT_EQ(DualPrintLineIndex(-3), 2);
  EXPECT_DOUBLE_EQ(DualPrintGridDivisions(4200, 0), 1);

  // One page: the grid nearest a sixth of the range.
  EXPECT_DOUBLE_EQ(PickGridInterval(0, 3 * 3600), 1800);
  EXPECT_DOUBLE_EQ(PickGridInterval(0, 3600), 600);
  EXPECT_DOUBLE_EQ(PickGridInterval(0, 0.2), 0.05);
}

}  // namespace
}  // namespace ost
