// Scrolling on a hosted screen: bar ranges and visibility, the manager's settling layout, the
// wheel, held arrows on the fake clock, the track's thumb, paging and dragging, print pages,
// and a reviewed golden image of a scrolled view.
#include <gtest/gtest.h>

#include "tests/ui/framework/WidgetSupport.h"
#include "ui/framework/Scroll.h"

namespace ost {
namespace {

using test::BuiltRoot;
using test::EventRecord;
using test::TestScreen;

// A manager that counts its layouts.
class CountingManager : public CGScrollManager {
 public:
  CountingManager(CGCore* parent, int x, int y, int w, int h, int margin = 0)
      : CGScrollManager(parent, 0, CG_STATE_ACTIVE, x, y, w, h, margin, 16, 1, CG_DARK_GREY) {}
  void Layout() override {
    ++layouts;
    CGScrollManager::Layout();
  }
  int layouts = 0;
};

// An area whose content follows its own width through a rule of the test.
class RuledArea : public CGScroll {
 public:
  RuledArea(CGCore* parent, std::function<CGSize64(int64_t w, int64_t h)> rule)
      : CGScroll(parent, 0, CG_STATE_ACTIVE), rule_(std::move(rule)) {}
  void Layout() override {
    const CGSize64 content = rule_(GetWidth(), GetHeight());
    SetContentSize(content.cx, content.cy);
  }

 private:
  std::function<CGSize64(int64_t, int64_t)> rule_;
};

// A manager with an area of the given content and both bars with their parts, the bars hidden
// until the first layout shows them.
struct View {
  CountingManager* manager = nullptr;
  CGScroll* area = nullptr;
  CGVScrollBar* vBar = nullptr;
  CGHScrollBar* hBar = nullptr;
};

View MakeView(CGCore* parent, int x, int y, int w, int h, std::function<CGSize64(int64_t, int64_t)> rule) {
  View v;
  v.manager = new CountingManager(parent, x, y, w, h);
  v.area = new RuledArea(v.manager, std::move(rule));
  v.vBar = new CGVScrollBar(v.manager, 0, 0, 0, 0, 0, 0, 16);
  v.hBar = new CGHScrollBar(v.manager, 0, 0, 0, 0, 0, 0, 16);
  EXPECT_EQ(v.vBar->CreateParts(1), 1);
  EXPECT_EQ(v.hBar->CreateParts(1), 1);
  return v;
}

std::function<CGSize64(int64_t, int64_t)> Fixed(int64_t w, int64_t h) {
  return [w, h](int64_t, int64_t) { return CGSize64(w, h); };
}

TEST(Scrolling, BarRangesDecideVisibilityAndClampThePosition) {
  CGScrollBar bar(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 100, 16, 16);
  struct Case {
    int64_t minimum, maximum, page, request;
    uint32_t state;
    int64_t position;
  };
  const Case cases[] = {
      {0, 499, 200, 299, CG_STATE_ACTIVE, 299},  // the default range accepts 0..299
      {0, 499, 200, 300, CG_STATE_ACTIVE, 299},
      {0, 499, 200, -5, CG_STATE_ACTIVE, 0},
      {0, 100, 100, 50, 0, 0},  // content no larger than the view
      {0, 100, 150, 50, 0, 0},  // a page beyond the range: the minimum wins
      {0, 100, 0, 50, 0, 50},   // a view of 0 pixels hides the bar too
      {10, 60, 20, 100, CG_STATE_ACTIVE, 40},
  };
  for (const Case& c : cases) {
    bar.SetRange(c.minimum, c.maximum, c.page);
    bar.SetValue(c.request);
    int64_t position = -1;
    EXPECT_EQ(bar.GetValue(&position), CG_VALUE_OK);
    EXPECT_EQ(bar.GetState(), c.state) << c.maximum << " " << c.page;
    EXPECT_EQ(position, c.position) << c.maximum << " " << c.page << " " << c.request;
  }

  CGScroll area(nullptr, 0, CG_STATE_ACTIVE);
  area.SetPosSize(0, 0, 100, 50);
  area.SetContentSize(80, 200);
  area.SetScrollPosition(30, 500);
  EXPECT_EQ(area.GetScrollPosition(), CGPoint64(0, 150));
  area.SetScrollPosition(-10, -10);
  EXPECT_EQ(area.GetScrollPosition(), CGPoint64(0, 0));
  // Extreme sizes (a sheet of 2^63 rows, a view of negative height) clamp without overflowing.
  area.SetContentSize(INT64_MAX, INT64_MIN);
  area.SetPosSize(0, 0, -100, 100);
  area.SetScrollPosition(INT64_MAX, 5);
  EXPECT_EQ(area.GetScrollPosition(), CGPoint64(INT64_MAX, 0));
}

TEST(Scrolling, TheManagerLaysOutUntilTheBarsSettle) {
  TestScreen screen;
  View overflow, alternating, small;
  screen.Show<BuiltRoot>([&](CGRoot* root) {
    // Only the content's height overflows, but the vertical bar narrows the view below its width.
    overflow = MakeView(root, 0, 0, 100, 100, Fixed(95, 200));
    // Tall while the view is full width, short once the bar narrows it: never settles.
    alternating = MakeView(root, 110, 0, 100, 100,
                           [](int64_t w, int64_t h) { return w == 100 ? CGSize64(50, 300) : CGSize64(50, 50); });
    small = MakeView(root, 220, 0, 100, 100, Fixed(100, 100));
  });
  int h = -1, v = -1;
  overflow.manager->GetBarStates(&h, &v);
  EXPECT_EQ(h, static_cast<int>(CG_STATE_ACTIVE));
  EXPECT_EQ(v, static_cast<int>(CG_STATE_ACTIVE));
  EXPECT_EQ(overflow.manager->layouts, 3);
  int64_t w = 0, vh = 0;
  overflow.manager->GetViewSize(&w, &vh);
  EXPECT_EQ(w, 84);
  EXPECT_EQ(vh, 84);
  EXPECT_EQ(overflow.vBar->Rect(), CGRect64(84, 0, 100, 84));
  EXPECT_EQ(overflow.hBar->Rect(), CGRect64(0, 84, 84, 100));

  EXPECT_EQ(alternating.manager->layouts, 7);
  alternating.manager->GetBarStates(&h, &v);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(v, 0);

  small.manager->GetBarStates(&h, &v);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(small.manager->layouts, 1);
  small.manager->GetViewSize(&w, &vh);
  EXPECT_EQ(w, 100);
}

TEST(Scrolling, TheWheelStepsByWholeNotchesAfterAPressOnTheManager) {
  TestScreen screen;
  View view;
  EventRecord record;
  screen.Show<BuiltRoot>([&](CGRoot* root) {
    view = MakeView(root, 10, 10, 200, 150, Fixed(150, 1000));
    record.Watch(view.manager, "manager", {CG_EVENT_SCROLLED});
  });
  int64_t x = 0, y = -1;
  struct Case {
    int delta;
    int answer;
    int64_t y;
  };
  // From 100: a delta below one notch scrolls nothing; 240 is two steps up; the delta is read as
  // a signed 16-bit value.
  const Case cases[] = {{60, 1, 100}, {-60, 1, 100}, {240, 1, 68}, {-240, 1, 132}, {0xFFF88, 1, 116}};
  for (const Case& c : cases) {
    view.manager->SetScrollPos(0, 100);
    EXPECT_EQ(view.manager->OnMouseWheel(0, c.delta, CGPoint64(50, 50)), c.answer);
    view.manager->GetScrollPos(&x, &y);
    EXPECT_EQ(y, c.y) << c.delta;
  }
  // Through the root: nothing until a press made the manager the wheel target.
  view.manager->SetScrollPos(0, 100);
  screen.Wheel({60, 60}, -2);
  view.manager->GetScrollPos(&x, &y);
  EXPECT_EQ(y, 100);
  screen.Click({60, 60});
  screen.Wheel({60, 60}, -2);
  view.manager->GetScrollPos(&x, &y);
  EXPECT_EQ(y, 132);
  int64_t value = 0;
  view.vBar->GetValue(&value);
  EXPECT_EQ(value, 132);
  // An element in the area passes the wheel on to its manager.
  auto* child = new CGPrimitive(view.area, 0, CG_STATE_ACTIVE, 0, 0, 10, 10);
  EXPECT_EQ(child->OnMouseWheel(0, 120, CGPoint64(1, 1)), 0);
  view.manager->GetScrollPos(&x, &y);
  EXPECT_EQ(y, 116);
  // With the vertical bar hidden the wheel does nothing.
  view.vBar->SetState(0);
  EXPECT_EQ(view.manager->CanScrollByWheel(0, -120, CGPoint64(50, 50)), 0);
  EXPECT_EQ(view.manager->OnMouseWheel(0, -120, CGPoint64(50, 50)), 0);
  view.manager->GetScrollPos(&x, &y);
  EXPECT_EQ(y, 116);
}

TEST(Scrolling, AHeldArrowStepsAtOnceThenEveryFiftyMillisecondsUntilReleased) {
  TestScreen screen;
  View view;
  EventRecord record;
  screen.Show<BuiltRoot>([&](CGRoot* root) {
    view = MakeView(root, 10, 10, 200, 150, Fixed(150, 1000));
    record.Watch(view.manager, "manager", {CG_EVENT_SCROLLED});
    record.Watch(view.vBar, "bar", {CG_EVENT_VALUE_CHANGED});
  });
  CGPrimitive* down = view.vBar->GetSecondButton();
  ASSERT_NE(down, nullptr);
  CGRect64 r;
  down->GetRectInRoot(&r);
  const POINT at{static_cast<int32_t>(r.left + 5), static_cast<int32_t>(r.top + 5)};
  int64_t x = 0, y = 0;
  screen.Press(at);
  view.manager->GetScrollPos(&x, &y);
  EXPECT_EQ(y, 16);
  EXPECT_EQ(record.events, (std::vector<std::string>{"bar 1", "manager 9"}));
  screen.Advance(49);
  view.manager->GetScrollPos(&x, &y);
  EXPECT_EQ(y, 16);
  screen.Advance(1);
  view.manager->GetScrollPos(&x, &y);
  EXPECT_EQ(y, 32);
  screen.Advance(100);
  view.manager->GetScrollPos(&x, &y);
  EXPECT_EQ(y, 64);
  // Still repeating with the pointer outside; released there, it steps no more.
  screen.Move({300, 190});
  screen.Advance(50);
  screen.Release({300, 190});
  view.manager->GetScrollPos(&x, &y);
  EXPECT_EQ(y, 80);
  screen.Advance(500);
  view.manager->GetScrollPos(&x, &y);
  EXPECT_EQ(y, 80);
  EXPECT_EQ(CGGetRunningTimer(), 0);
  EXPECT_EQ(record.events.size(), 10u);
}

// A horizontal bar of 302 pixels without buttons: a track of 300.
struct Track {
  CGHScrollBar* bar = nullptr;
  CGHBar* track = nullptr;
};

TEST(Scrolling, TheThumbFollowsTheRangeAndPagingStopsAtThePressedPoint) {
  TestScreen screen({.client = {320, 100}});
  Track t;
  EventRecord record;
  screen.Show<BuiltRoot>([&](CGRoot* root) {
    t.bar = new CGHScrollBar(root, 0, CG_STATE_ACTIVE, 10, 10, 302, 16, 16);
    t.track = new CGHBar(t.bar, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 1);
    record.Watch(t.bar, "bar", {CG_EVENT_VALUE_CHANGED});
  });
  ASSERT_EQ(t.bar->GetTrack(), t.track);
  EXPECT_EQ(t.track->Rect(), CGRect64(1, 1, 301, 15));
  EXPECT_EQ(t.track->GetThumbLength(), 120);
  EXPECT_EQ(t.track->GetThumbOffset(), 0);
  t.bar->SetValue(int64_t{299});
  t.bar->RedrawBar();
  EXPECT_EQ(t.track->GetThumbOffset(), 180);
  EXPECT_EQ(t.track->HitZone(300), 1);  // the thumb's end pixel is on the thumb
  EXPECT_EQ(t.track->HitZone(179), 3);
  t.bar->SetValue(int64_t{0});
  t.bar->RedrawBar();
  EXPECT_EQ(t.track->HitZone(120), 1);
  EXPECT_EQ(t.track->HitZone(121), 2);

  // A press after the thumb at track pixel 250: one page at once (200), then towards the target
  // centred on the point, (250 - 60) / 180 x 299 = 315 clamped to 299, every 50 ms.
  screen.Press({11 + 250, 18});
  int64_t position = 0;
  t.bar->GetValue(&position);
  EXPECT_EQ(position, 200);
  screen.Advance(50);
  t.bar->GetValue(&position);
  EXPECT_EQ(position, 299);
  screen.Release({11 + 250, 18});

  // A press before the thumb at pixel 100 pages back to (100 - 60) / 180 x 299 = 66, not past it.
  screen.Press({11 + 100, 18});
  t.bar->GetValue(&position);
  EXPECT_EQ(position, 99);
  screen.Advance(200);
  t.bar->GetValue(&position);
  EXPECT_EQ(position, 66);
  screen.Release({11 + 100, 18});
  EXPECT_EQ(CGGetRunningTimer(), 0);

  // Dragging the thumb: live, clamped at the end, and no action for a move that changes nothing.
  t.bar->SetValue(int64_t{0});
  t.bar->RedrawBar();
  record.Clear();
  screen.Press({11 + 30, 18});
  EXPECT_EQ(t.track->IsDragging(), 1);
  screen.Move({11 + 30, 20});
  EXPECT_TRUE(record.events.empty());
  screen.Move({11 + 120, 18});
  t.bar->GetValue(&position);
  EXPECT_EQ(position, 149);  // 90 / 180 x 299
  screen.Move({319, 18});
  t.bar->GetValue(&position);
  EXPECT_EQ(position, 299);
  screen.Release({319, 18});
  EXPECT_EQ(t.track->IsDragging(), 0);
  EXPECT_EQ(record.events.size(), 2u);
}

TEST(Scrolling, SmallPagesAndShortTracks) {
  TestScreen screen({.client = {320, 100}});
  Track wide, short_, tiny;
  screen.Show<BuiltRoot>([&](CGRoot* root) {
    wide = {new CGHScrollBar(root, 0, CG_STATE_ACTIVE, 10, 10, 302, 16, 16), nullptr};
    wide.track = new CGHBar(wide.bar, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 1);
    wide.bar->SetRange(0, 100000, 10);
    wide.bar->SetValue(int64_t{99990});
    short_ = {new CGHScrollBar(root, 0, CG_STATE_ACTIVE, 10, 40, 10, 16, 16), nullptr};
    short_.track = new CGHBar(short_.bar, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 1);
    tiny = {new CGHScrollBar(root, 0, CG_STATE_ACTIVE, 10, 70, 8, 16, 16), nullptr};
    tiny.track = new CGHBar(tiny.bar, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 1);
  });
  // A very small page: an 8-pixel thumb ending at the track's end at the maximum.
  EXPECT_EQ(wide.track->GetThumbLength(), 8);
  EXPECT_EQ(wide.track->GetThumbOffset(), 292);
  // A track of 8 pixels is no longer than its thumb: dragging it means the minimum.
  short_.bar->SetValue(int64_t{120});
  short_.bar->RedrawBar();
  EXPECT_EQ(short_.track->GetThumbOffset(), 0);
  EXPECT_EQ(short_.track->PositionFromPixel(3, 8), 0);
  screen.Press({11 + 4, 48});
  screen.Move({11 + 7, 48});
  screen.Release({11 + 7, 48});
  int64_t position = -1;
  short_.bar->GetValue(&position);
  EXPECT_EQ(position, 0);
  // A track of 6 pixels has no room for the thumb: a press is in no zone and changes nothing.
  tiny.bar->SetValue(int64_t{120});
  screen.Press({11 + 5, 78});
  screen.Release({11 + 5, 78});
  tiny.bar->GetValue(&position);
  EXPECT_EQ(position, 120);
  EXPECT_EQ(tiny.track->HitZone(3), 0);
}

TEST(Scrolling, PrintPagesStepThroughColumnsAndRowsAndNeedColumns) {
  CountingManager manager(nullptr, 0, 0, 100, 100);
  auto* area = new CGScroll(&manager, 0, CG_STATE_ACTIVE);
  area->SetPrintPosSize(0, 0, 100, 100);
  area->SetPrintContentSize(1000, 1000);
  EXPECT_EQ(manager.GetPageCount(nullptr), 0);
  manager.SelectPrintPage(3);  // no columns: nothing selected, nothing divided
  EXPECT_EQ(area->GetPrintScrollPosition(), CGPoint64(0, 0));
  manager.SetPrintPaging(2, 3, 100, 80, 5, 7);
  EXPECT_EQ(manager.GetPageCount(nullptr), 6);
  manager.SelectPrintPage(3);
  EXPECT_EQ(area->GetPrintScrollPosition(), CGPoint64(105, 87));
  manager.SelectPrintPage(4);
  EXPECT_EQ(area->GetPrintScrollPosition(), CGPoint64(5, 167));
  CGPoint64 offset;
  area->GetPrintChildOffset(&offset);
  EXPECT_EQ(offset, CGPoint64(5, 167));
  // A part that goes is forgotten by its manager.
  delete area;
  EXPECT_EQ(manager.GetScrollArea(), nullptr);
  manager.SelectPrintPage(1);
}

// A scrolled view with both bars, a box in the content and the down arrow held.
TEST(Scrolling, AScrolledViewMatchesTheReviewedGoldenImage) {
  TestScreen screen({.client = {240, 160}});
  View view;
  screen.Show<BuiltRoot>([&](CGRoot* root) {
    view = MakeView(root, 10, 10, 220, 140, Fixed(300, 400));
    new test::Box(view.area, "content", CG_STATE_ACTIVE, 40, 60, 80, 50, RGB(220, 120, 40));
  });
  // The content size is known from the first layout on.
  view.manager->SetScrollPos(20, 30);
  screen.Root()->Redraw();
  CGRect64 r;
  view.vBar->GetSecondButton()->GetRectInRoot(&r);
  screen.Press({static_cast<int32_t>(r.left + 4), static_cast<int32_t>(r.top + 4)});
  test::ExpectScreenGolden(screen, "scroll_view");
  screen.Release({static_cast<int32_t>(r.left + 4), static_cast<int32_t>(r.top + 4)});
}

}  // namespace
}  // namespace ost
