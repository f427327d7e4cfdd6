// The time scroll bar: its visibility rule, the clamped position, the thumb geometry, paging
// toward a pressed time and the arrows at the range start, and what reaches the graph.
#include <gtest/gtest.h>

#include <vector>

#include "graph/engine/NgDataBuff.h"
#include "graph/engine/NgHTScrollBar.h"
#include "tests/support/graph/RecordingDC.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

// Drives the time scroll bar in two ways: by direct calls on a bar without a parent, and by mouse
// input and timer ticks on a hosted screen. Times are written as seconds from one fixed base, and
// a recording scroller keeps what the bar sends out, so its list shows both the values and the
// number of actions. On the hosted screen a press reaches a part, the part moves the bar, and the
// bar calls the scroller. Painting stores the thumb's place, which the tests read back. The last
// tests turn to the pixel bar, its class-wide skins and its thumb.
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
    // The result does not say that the position was moved: asking for 5000 gives 900, the range
    // end less the span, and still returns false. It is true only in the rows where the span is
    // larger than the range, so that the last position would lie before the start.
    EXPECT_EQ(bar.SetPosition(T(r.ask)), r.clamped) << r.name;
    EXPECT_DOUBLE_EQ(S(bar.GetTimePosition()), r.position) << r.name;
  }
}

TEST(NgHTScrollBar, ThumbGeometry) {
  struct Row {
    double duration, span, offset;
    int64_t width, left, thumbWidth;
  } rows[] = {
      {1000, 100, 0, 200, 0, 20},     {1000, 100, 450, 200, 90, 20},
      {1000, 100, 900, 200, 180, 20}, {100000, 10, 99990, 200, 192, 8},  // under 8 px: 8 wide, ending at the right edge
      {1000, 1000, 0, 200, -1, 0},                                       // nothing to move over: no thumb
      {0, 0, 0, 200, -1, 0},
  };
  // Width and left edge are the span's and the offset's share of the bar: 100 of 1000 seconds on
  // 200 pixels is 20 wide, and offset 450 starts at 90. A span of 10 in 100000 would be 0.02
  // pixels, hence the minimum of 8 and the left edge at 200 - 8 = 192.
  for (const Row& r : rows) {
    const SNgTimeThumb t = NgComputeTimeThumb(r.duration, r.span, r.offset, r.width, 0);
    EXPECT_EQ(t.left, r.left) << r.duration << " " << r.offset;
    EXPECT_EQ(t.width, r.thumbWidth) << r.duration << " " << r.offset;
  }
  // A negative offset puts the thumb at 0 with the width handed in as the last argument, 33, not
  // the 20 that the ratio would give.
  const SNgTimeThumb before = NgComputeTimeThumb(1000, 100, -5, 200, 33);
  EXPECT_EQ(before.left, 0);
  EXPECT_EQ(before.width, 33);
  // The part codes used by paging and by the pressed part: 1 is on the thumb, 2 right of it, 3
  // left of it, and 0 means there is no thumb. This thumb covers pixels from 10 to 30.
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
    // One page is one span, cut at the target: from 3000 a full page would reach 4000, so it stops
    // at 3500 and stays there. Code 3 pages back in the same way, from 3500 to 2800 and not to
    // 2500.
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
  // Only the three arrow steps are in the list: the SetPosition calls above moved the bar without
  // telling the scroller.
  EXPECT_EQ(scroller.times, (std::vector<double>{0, 0, 0}));
  bar.StepBy(1);
  EXPECT_EQ(scroller.times.back(), 10);

  // The pixel is taken over the room the thumb can move in, and the time over the range less the
  // span: 45 / (100 - 10) * (10000 - 1000) = 4500. With a thumb as wide as the bar that divisor
  // would be 0.
  EXPECT_DOUBLE_EQ(S(bar.TimeAtPixel(45, 100, 10)), 4500);
  EXPECT_DOUBLE_EQ(S(bar.TimeAtPixel(45, 10, 10)), 0);  // no room: the range start
}

}  // namespace
}  // namespace ost

// ---- The bar with its parts on a hosted screen, driven by the fake clock.

namespace ost {
namespace {

class BarRoot : public CGRoot {
 public:
  explicit BarRoot(CGCore* parent) : CGRoot(parent, 0, 3, 1, RGB(40, 40, 40), nullptr, 0) {}
  void Build() override {
    // The bar starts at x 10 and is 216 wide, with a 16-pixel arrow at each end. Hence the 10 + 16
    // in the mouse positions below, which is where the 184-pixel thumb bar begins.
    bar = new CGNgHTScrollBar(this, 0, 3, 10, 10, 216, 16, 10.0);
    parts = bar->CreateParts(1);
    bar->SetTimeScroller(&scroller);
    bar->SetTimeRange(T(0), T(10000));
    bar->SetSpan(1000);
    bar->SetPosition(T(0));
  }
  CGNgHTScrollBar* bar = nullptr;
  int parts = 0;
  RecordingScroller scroller;
};

// Looks at direct children only and returns the first of the asked type, or null, so callers must
// test the result.
template <class Part>
Part* FindPart(CGCore* bar) {
  for (CGCore* c = bar->GetFirstChild(); c; c = c->GetNextSibling())
    if (Part* p = CGCast<Part>(c)) return p;
  return nullptr;
}

// The data points to an int pointer, not to the int itself, because the handler is registered with
// the address and size of the pointer. Hence the two dereferences.
void CountClicks(CGPrimitive*, int, void* data) { ++**static_cast<int**>(data); }

TEST(NgHTScrollBarParts, PartsAndTheirSkinSet) {
  test::TestScreen screen({.client = {240, 40}});
  auto* root = screen.Show<BarRoot>();
  EXPECT_EQ(root->parts, 1);
  auto* thumb = FindPart<CGNgHTBar>(root->bar);
  auto* left = FindPart<CGNgTScrollLeftButton>(root->bar);
  auto* right = FindPart<CGNgTScrollRightButton>(root->bar);
  ASSERT_TRUE(thumb && left && right);
  // The skinned layout: square arrows at the ends, the thumb bar between.
  EXPECT_EQ(left->GetWidth(), 16);
  EXPECT_EQ(thumb->GetWidth(), 184);
  EXPECT_TRUE(thumb->GetSkinSet() && left->GetSkinSet() && right->GetSkinSet());
  root->bar->SetSkinSet(false);
  EXPECT_FALSE(thumb->GetSkinSet() || left->GetSkinSet() || right->GetSkinSet());
  // The first paint stored the thumb: 1000 of 10000 seconds over 184 pixels.
  EXPECT_EQ(thumb->GetThumbOffset(), 0);
  // 1000 / 10000 * 184 is 18.4, cut to 18. That leaves 166 pixels to move over, the divisor used
  // in the tests below.
  EXPECT_EQ(thumb->GetThumbLength(), 18);

  CGNgHScrollBar plain(nullptr, 0, 3, 0, 0, 100, 16, 10);
  EXPECT_EQ(plain.CreateParts(1), 1);
  EXPECT_NE(FindPart<CGNgHBar>(&plain), nullptr);
  EXPECT_EQ(FindPart<CGNgHTBar>(&plain), nullptr);
}

TEST(NgHTScrollBarParts, HeldPressPagesEveryFiftyMillisecondsAndStopsAtThePressedTime) {
  test::TestScreen screen({.client = {240, 40}});
  auto* root = screen.Show<BarRoot>();
  auto* thumb = FindPart<CGNgHTBar>(root->bar);
  ASSERT_NE(thumb, nullptr);
  // Bar pixel 150 of 184: the target is the time at 150 - 18 / 2 = 141 of the 166 movable pixels.
  const double target = 141.0 / 166.0 * 9000.0;
  screen.Press({10 + 16 + 150, 18});
  EXPECT_EQ(thumb->GetPressedPart(), 2);
  EXPECT_NEAR(S(thumb->GetTarget()), target, 1e-3);
  EXPECT_EQ(root->scroller.times, (std::vector<double>{1000}));
  screen.Advance(49);
  EXPECT_EQ(root->scroller.times.size(), 1u);
  screen.Advance(1);
  EXPECT_DOUBLE_EQ(root->scroller.times.back(), 2000);
  // Seven more ticks, after the press and the first tick, make nine calls. The pages reach 7000 at
  // index 6, and the next is cut to the target of about 7644.6.
  screen.Advance(350);
  ASSERT_EQ(root->scroller.times.size(), 9u);
  EXPECT_DOUBLE_EQ(root->scroller.times[6], 7000);
  EXPECT_NEAR(root->scroller.times[7], target, 1e-3);  // the last page stops at the pressed time
  EXPECT_NEAR(root->scroller.times[8], target, 1e-3);  // later ticks set the same position again
  screen.Release({10 + 16 + 150, 18});
  EXPECT_EQ(thumb->GetPressedPart(), 0);
  const size_t released = root->scroller.times.size();
  // Four ticks would fit in this time, so an unchanged count shows that the release ended the
  // repeat.
  screen.Advance(200);
  EXPECT_EQ(root->scroller.times.size(), released);

  // A press left of the thumb near it moves only to the pressed time.
  root->bar->SetPosition(T(5000));
  // The thumb's offset is stored when it is painted, so it must be redrawn before it is read. At
  // 5000 it is 92: a press at 89 aims at 80 / 166 * 9000, about 4337, which is nearer than the
  // full page back to 4000.
  root->bar->RedrawBar();
  const int64_t left = thumb->GetThumbOffset();
  screen.Press({static_cast<int>(10 + 16 + left - 3), 18});
  EXPECT_EQ(thumb->GetPressedPart(), 3);
  EXPECT_NEAR(root->scroller.times.back(), (left - 3 - 9) / 166.0 * 9000.0, 1e-3);
  screen.Release({static_cast<int>(10 + 16 + left - 3), 18});
}

TEST(NgHTScrollBarParts, DraggingTheThumbActsOnlyWhenTheTimeChanges) {
  test::TestScreen screen({.client = {240, 40}});
  auto* root = screen.Show<BarRoot>();
  auto* thumb = FindPart<CGNgHTBar>(root->bar);
  ASSERT_NE(thumb, nullptr);
  screen.Press({10 + 16 + 5, 18});
  EXPECT_EQ(thumb->GetPressedPart(), 1);
  EXPECT_TRUE(root->scroller.times.empty());
  screen.Move({10 + 16 + 5, 19});  // the same column: the same time
  EXPECT_TRUE(root->scroller.times.empty());
  // The drag is measured from the grabbed pixel, not from the thumb's edge: 83 of 166 movable
  // pixels is half of 9000 seconds, so 4500.
  screen.Move({10 + 16 + 5 + 83, 18});
  ASSERT_EQ(root->scroller.times.size(), 1u);
  EXPECT_NEAR(root->scroller.times[0], 83.0 / 166.0 * 9000.0, 1e-3);
  screen.Release({10 + 16 + 5 + 83, 18});
}

TEST(NgHTScrollBarParts, HeldLeftArrowAtTheStartStaysButStillActsAndClicks) {
  test::TestScreen screen({.client = {240, 40}});
  auto* root = screen.Show<BarRoot>();
  auto* left = FindPart<CGNgTScrollLeftButton>(root->bar);
  auto* right = FindPart<CGNgTScrollRightButton>(root->bar);
  ASSERT_TRUE(left && right);
  int clicks = 0;
  int* counter = &clicks;
  left->AddEventHandler(CG_EVENT_CLICKED, &CountClicks, sizeof counter, &counter);
  screen.Press({12, 18});
  // Two repeats at 50 ms follow the action of the press itself, which makes three. The release
  // adds none.
  screen.Advance(100);
  screen.Release({12, 18});
  EXPECT_EQ(root->scroller.times, (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(clicks, 3);
  screen.Click({10 + 216 - 4, 18});
  EXPECT_DOUBLE_EQ(root->scroller.times.back(), 10);
  EXPECT_EQ(S(root->bar->GetTimePosition()), 10);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST(NgHScrollBar, SkinsGoToThePartsByRecordAndSet) {
  SNgScrollBarSkin first, second;
  first.Bar.Thumb.FrameWidth = 11;
  first.FirstButton.Frame.FrameWidth = 12;
  first.SecondButton.Frame.FrameWidth = 13;
  second.Bar.Thumb.FrameWidth = 21;
  second.FirstButton.Frame.FrameWidth = 22;
  second.SecondButton.Frame.FrameWidth = 23;
  // The first record goes to the set picked with true, the second to the one picked with false.
  // Each width is different, so a swapped part or set would show.
  CGNgHScrollBar::SetSkins(first, second);
  EXPECT_EQ(CGNgHBar::Skins().Pick(true).Get().Thumb.FrameWidth, 11);
  EXPECT_EQ(CGNgScrollLeftButton::Skins().Pick(true).Get().Frame.FrameWidth, 12);
  EXPECT_EQ(CGNgScrollRightButton::Skins().Pick(true).Get().Frame.FrameWidth, 13);
  EXPECT_EQ(CGNgHBar::Skins().Pick(false).Get().Thumb.FrameWidth, 21);
  EXPECT_EQ(CGNgScrollLeftButton::Skins().Pick(false).Get().Frame.FrameWidth, 22);
  EXPECT_EQ(CGNgScrollRightButton::Skins().Pick(false).Get().Frame.FrameWidth, 23);
  CGNgHScrollBar::ResetSkins();
  EXPECT_EQ(CGNgHBar::Skins().Pick(true).Get().Thumb.FrameWidth, 0);
}

// The pixel bar's thumb: page over range, at least 8 pixels, none where nothing divides.
TEST(NgHScrollBar, PixelThumbTestsItsDivisorsFirst) {
  CGNgHScrollBar bar(nullptr, 0, 3, 0, 0, 232, 16, 10);
  ASSERT_EQ(bar.CreateParts(1), 1);
  // There is no screen here to lay out the parts, so it is done by hand. The thumb bar then gets
  // 232 - 2 * 16 = 200 pixels.
  bar.Layout();
  CGNgHBar* thumb = FindPart<CGNgHBar>(&bar);
  ASSERT_NE(thumb, nullptr);
  ASSERT_EQ(thumb->GetWidth(), 200);
  struct Row {
    int64_t minimum, maximum, page, position;
    int64_t offset, length;
  } rows[] = {
      {0, 1000, 100, 0, 0, 20}, {0, 1000, 100, 900, 180, 20}, {0, 100000, 10, 99990, 192, 8},
      {0, 100, 100, 0, -1, 0},  // page = range: nothing to move over
      {5, 5, 0, 5, -1, 0},      // an empty range
  };
  test::RecordingDC dc(240, 20);
  for (const Row& r : rows) {
    bar.SetRange(r.minimum, r.maximum, r.page);
    bar.SetValue(r.position);
    // Drawing is what works out and stores the thumb, so each row must draw before it reads the
    // offset and length.
    thumb->DrawSkin(dc.dc(), 3, 0);
    EXPECT_EQ(thumb->GetThumbOffset(), r.offset) << r.maximum << " " << r.position;
    // An offset of -1 means no thumb, so the length is not compared in those rows.
    if (r.offset >= 0) {
      EXPECT_EQ(thumb->GetThumbLength(), r.length) << r.maximum;
    }
  }
}

}  // namespace
}  // namespace ost
