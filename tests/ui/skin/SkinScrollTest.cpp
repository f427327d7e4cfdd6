// The skinned scroll bars and arrow buttons: the thumb rule with its guarded divisions, the
// layout without an inset, the skin frames the track and thumb draw, and the repeat intervals
// of the scroll, volume and tab arrows on the fake clock.
#include <gtest/gtest.h>

#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/Digital.h"
#include "ui/skin/ArrowButtons.h"
#include "ui/skin/Root.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/Widgets.h"

namespace ost {
namespace {

using SkinScroll = test::SkinTest;

int FrameOf(COLORREF pixel) { return (static_cast<int>(GetBValue(pixel)) - 8) / 10; }

TEST(SkinThumb, LengthOffsetAndNoThumb) {
  struct Case {
    int64_t minimum, maximum, page, position, length;
    int64_t offset, thumbLength;  // offset -1: no thumb
  } cases[] = {
      {0, 500, 100, 0, 200, 0, 40},
      {0, 500, 100, 400, 200, 160, 40},          // at the end
      {0, 500, 100, 200, 200, 80, 40},           // half way
      {0, 500, 1, 0, 200, 0, 8},                 // at least 8 long
      {0, 500, 100, 0, 7, -1, 8},                // a bar under 8 pixels: no room for a thumb
      {0, 500, 500, 0, 200, -1, 0},              // page = range: nothing to move over
      {10, 10, 5, 10, 200, -1, 0},               // no range at all
      {0, 0, 0, 0, 200, -1, 0},                  // a range of 0
      {0, 500, 100, -5, 200, -1, 0},             // a position below the minimum
      {0, 500, 100, 450, 200, 160, 40},          // past the end: kept inside
      {INT64_MIN, INT64_MAX, 1, 0, 200, 96, 8},  // the extremes do not overflow
  };
  for (const Case& c : cases) {
    const CGSkThumb t = CGSkComputeThumb(c.minimum, c.maximum, c.page, c.position, c.length);
    EXPECT_EQ(t.offset, c.offset) << c.position << " " << c.length;
    if (c.offset >= 0) {
      EXPECT_EQ(t.length, c.thumbLength) << c.position << " " << c.length;
    }
  }
}

TEST(SkinScrollLayout, SquareAndThinButtonsWithoutInset) {
  CGPrimitive parent(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 300, 300);
  auto* first = new CGPrimitive(&parent, 1, CG_STATE_ACTIVE, 0, 0, 0, 0);
  auto* second = new CGPrimitive(&parent, 2, CG_STATE_ACTIVE, 0, 0, 0, 0);
  auto* bar = new CGPrimitive(&parent, 3, CG_STATE_ACTIVE, 0, 0, 0, 0);
  struct Case {
    int64_t thickness, buttonLength, length;
    bool horizontal;
    CGRect64 first, second, bar;
  } cases[] = {
      {16, 16, 200, true, {0, 0, 16, 16}, {184, 0, 200, 16}, {16, 0, 184, 16}},
      {16, 32, 200, true, {0, 0, 32, 16}, {168, 0, 200, 16}, {32, 0, 168, 16}},  // thin: buttons 2t long
      {20, 20, 30, true, {0, 0, 20, 20}, {10, 0, 30, 20}, {20, 0, 20, 20}},      // t > W / 2: bar width 0
      {16, 16, 100, false, {0, 0, 16, 16}, {0, 84, 16, 100}, {0, 16, 16, 84}},
  };
  for (const Case& c : cases) {
    CGSkLayoutScrollParts(first, second, bar, c.thickness, c.buttonLength, c.length, c.horizontal);
    EXPECT_EQ(first->Rect(), c.first) << c.length;
    EXPECT_EQ(second->Rect(), c.second) << c.length;
    EXPECT_EQ(bar->Rect(), c.bar) << c.length;
  }
  // Without buttons the bar takes the whole length.
  CGSkLayoutScrollParts(nullptr, nullptr, bar, 16, 16, 200, true);
  EXPECT_EQ(bar->Rect(), CGRect64(0, 0, 200, 16));
}

// A manager with a skinned vertical bar over an area of 1000 pixels of content, and a tab
// button.
class ScrollScreen : public CGSkRoot {
 public:
  explicit ScrollScreen(CGCore* parent) : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0) {}
  void Build() override {
    manager = new CGScrollManager(this, 2, CG_STATE_ACTIVE, 10, 10, 150, 160, 0, 16, 1, 0x02808080);
    area = new CGScroll(manager, 3, CG_STATE_ACTIVE);
    bar = new CGSkVScrollBar(manager, 0, 0, 0, 0, 0, 0, 16);
    EXPECT_EQ(bar->CreateParts(1), 1);
    tab = new CGSkTabButtonRight(this, 5, CG_STATE_ACTIVE, 200, 10, 15, 15, 0, 150);
    tab->AddEventHandler(CG_EVENT_CLICKED, [](CGPrimitive*, int, void*) { ++tabClicks; });
  }
  void Layout() override {
    area->SetContentSize(130, 1000);
    CGSkRoot::Layout();
  }
  static inline int tabClicks = 0;
  CGScrollManager* manager = nullptr;
  CGScroll* area = nullptr;
  CGSkVScrollBar* bar = nullptr;
  CGSkTabButtonRight* tab = nullptr;
};

TEST_F(SkinScroll, ArrowsRepeatAtTheirIntervalsAndTheTrackDrawsItsFrames) {
  test::TestScreen screen;
  CGApplyLightSkin();
  auto* root = screen.Show<ScrollScreen>();
  ASSERT_TRUE(root->bar->GetState() & CG_STATE_VISIBLE);
  CGRect64 track;
  root->bar->GetTrack()->GetRectInRoot(&track);
  // The thumb at the top of the track in frame 0 of the thumb strip, the track below it in frame
  // 0 of its strip (both without masks in the light style; the thumb is 16 wide).
  EXPECT_EQ(FrameOf(screen.Pixel(static_cast<int>(track.left) + 8, static_cast<int>(track.top) + 4)), 0);
  const int64_t thumbEnd = root->bar->GetTrack()->GetThumbOffset() + root->bar->GetTrack()->GetThumbLength();
  EXPECT_GT(thumbEnd, 8);
  EXPECT_EQ(root->bar->GetTrack()->GetThumbOffset(), 0);

  // The down arrow: one step at once, then every 50 ms, no longer first delay.
  CGRect64 down;
  root->bar->GetSecondButton()->GetRectInRoot(&down);
  const POINT at{static_cast<int>(down.left) + 5, static_cast<int>(down.top) + 5};
  int64_t x = 0, y = 0;
  screen.Press(at);
  root->manager->GetScrollPos(&x, &y);
  EXPECT_EQ(y, 16);
  // Held: the pressed face (frame 2 of the button frame strip) at a corner of the button.
  EXPECT_EQ(FrameOf(screen.Pixel(static_cast<int>(down.left) + 1, static_cast<int>(down.top) + 1)), 2);
  screen.Advance(49);
  root->manager->GetScrollPos(&x, &y);
  EXPECT_EQ(y, 16);
  screen.Advance(1);
  root->manager->GetScrollPos(&x, &y);
  EXPECT_EQ(y, 32);
  // A tab button pressed while the scroll arrow holds the shared timer acts once only.
  ScrollScreen::tabClicks = 0;
  root->tab->OnLButtonDown(0, CGPoint64(205, 15));
  EXPECT_EQ(ScrollScreen::tabClicks, 1);
  screen.Advance(300);
  EXPECT_EQ(ScrollScreen::tabClicks, 1);
  root->tab->OnLButtonUp(0, CGPoint64(205, 15));  // stops the shared timer too
  screen.Release(at);
  root->manager->GetScrollPos(&x, &y);
  const int64_t released = y;
  screen.Advance(200);
  root->manager->GetScrollPos(&x, &y);
  EXPECT_EQ(y, released);

  // The tab button on its own: at once, then every 150 ms.
  ScrollScreen::tabClicks = 0;
  screen.Press({205, 15});
  EXPECT_EQ(ScrollScreen::tabClicks, 1);
  screen.Advance(149);
  EXPECT_EQ(ScrollScreen::tabClicks, 1);
  screen.Advance(1);
  EXPECT_EQ(ScrollScreen::tabClicks, 2);
  screen.Advance(150);
  EXPECT_EQ(ScrollScreen::tabClicks, 3);
  screen.Release({205, 15});
}

}  // namespace
}  // namespace ost
