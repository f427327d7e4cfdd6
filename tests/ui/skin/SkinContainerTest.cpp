// The skinned containers: the fast step right over the tab row, the controllers' button places
// and their hiding once the tabs fit, the tab caption cut with dots, and the group box's band.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/Draw.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Root.h"

namespace ost {
namespace {

using SkinContainers = test::SkinTest;

constexpr COLORREF Plain(COLORREF c) { return c & 0x00FFFFFF; }

TEST(SkinFastRight, StepsOfTenThenTheLastTabsThenNothing) {
  // 25 tabs of 50 in a 200-pixel area: 0, 10, 20, 21, then nothing.
  int index = 0;
  const int expected[] = {10, 20, 21, 21};
  for (int want : expected) {
    index = CGSkFastRightIndex(25, index, 200, 24 * 50, 50, index * 50);
    EXPECT_EQ(index, want);
  }
  struct Case {
    int count, index, area, lastX, lastWidth, firstX, next;
  } cases[] = {
      {25, 0, 200, 1200, 0, 0, 10},       // a last tab of width 0 moves by 10
      {25, 20, 100, 1200, -5, 1000, 24},  // negative width: by 10, kept below the count
      {3, 0, 100, 100, 50, 0, 1},         // two of three fit: the last two are shown
      {0, 0, 100, 0, 0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CGSkFastRightIndex(c.count, c.index, c.area, c.lastX, c.lastWidth, c.firstX), c.next) << c.index;
}

class TabScreen : public CGSkRoot {
 public:
  TabScreen(CGCore* parent, int pages, int width)
      : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0), pages_(pages), width_(width) {}
  void Build() override {
    controller = new CGSkPageFastController(this, 2, CG_STATE_ACTIVE, 10, 10, width_, 100, 50, 0, CG_INHERIT_COLOR, 0);
    controller->CreateScrollButtons(0);
    for (int i = 0; i < pages_; ++i) new CGSkTabPage(controller, 10 + i, CG_STATE_ACTIVE, 50, 12, u"Channel");
    box = new CGSkGroupBox(this, 3, CG_STATE_ACTIVE, 10, 130, 150, 50, 0, CG_INHERIT_COLOR, 12, u"");
  }
  CGSkPageFastController* controller = nullptr;
  CGSkGroupBox* box = nullptr;

 private:
  int pages_, width_;
};

TEST_F(SkinContainers, FastControllerPlacesItsButtonsAndHidesThemOnceTheTabsFit) {
  test::TestScreen screen({.client = {600, 200}});
  CGApplyLightSkin();
  auto* root = screen.Show<TabScreen>(25, 300);
  CGSkPageFastController* c = root->controller;
  const int s = c->GetTallestCaption() + 3;
  const int band = c->GetTabBandHeight();
  EXPECT_EQ(c->GetTabAreaWidth(), 300 - 4 * s);
  const struct {
    CGPrimitive* button;
    int slot;
  } places[] = {{c->GetScrollRightButton(), 1},
                {c->GetFastRightButton(), 2},
                {c->GetFastLeftButton(), 3},
                {c->GetScrollLeftButton(), 4}};
  for (const auto& p : places) {
    ASSERT_NE(p.button, nullptr);
    EXPECT_EQ(p.button->Rect(), CGRect64(300 - s * p.slot, (band - s) / 2, 300 - s * (p.slot - 1), (band - s) / 2 + s));
    EXPECT_EQ(p.button->GetState(), CG_STATE_ACTIVE);
  }
  // Fast right steps as the rule says over the real row.
  int expected = 0;
  for (int step = 0; step < 4; ++step) {
    const CGTabPage* first = c->GetVisiblePage(c->GetFirstVisibleTab());
    expected = CGSkFastRightIndex(25, expected, c->GetTabAreaWidth(), 24 * 50, 50, first->GetTabX());
    c->FastRight(c->GetFastRightButton());
    EXPECT_EQ(c->GetFirstVisibleTab(), expected) << step;
  }
  c->FastLeft(c->GetFastLeftButton());
  EXPECT_EQ(c->GetFirstVisibleTab(), std::max(0, expected - 10));

  // Wide enough: no buttons, all tabs from 0.
  c->SetSize(25 * 50, 100);
  c->Layout();
  EXPECT_EQ(c->GetFirstVisibleTab(), 0);
  for (const auto& p : places) EXPECT_EQ(p.button->GetState(), 0u);
}

TEST_F(SkinContainers, TabCaptionIsCutWithDotsOnePixelTooWide) {
  test::TestScreen screen;
  CGApplyDarkSkin();
  auto* root = screen.Show<TabScreen>(1, 200);
  auto* page = static_cast<CGSkTabPage*>(root->controller->GetPage(0));
  CGFont* font = page->GetFont();
  SIZE whole{};
  CString caption = u"Channel";
  CGFitTextToWidth(&whole, font, INT_MAX, &caption);
  const COLORREF color = CGSkTabPage::GetSkin().SelectedTabTextColor;
  const int shadow = CGSkTabPage::GetSkin().ShadowOffsetX;
  struct Case {
    int width;
    bool cut;
  } cases[] = {{whole.cx + shadow, false}, {whole.cx + shadow - 1, true}};
  for (const Case& c : cases) {
    test::Canvas canvas(300, 60, RGB(0, 0, 0));
    const RECT r{10, 10, 10 + c.width, 40};
    page->DrawTabText(&canvas.dc, CG_STATE_ACTIVE, 1, r, font, caption);
    CString cut = caption;
    SIZE size{};
    CGFitTextToWidth(&size, font, c.width - 6, &cut);
    const int h = CGFont::GetHeight(font);
    const int y = r.top + (30 - h) / 2 + h;
    int dots = 0;
    for (int i = 0; i < 3; ++i) dots += canvas.At(r.left + size.cx + 2 + 2 * i, y) == Plain(color);
    EXPECT_EQ(dots, c.cut ? 3 : 0) << c.width;
  }
}

TEST_F(SkinContainers, GroupBoxWithoutCaptionStillCutsItsFrameLine) {
  test::TestScreen screen;
  CGApplyLightSkin();
  auto* root = screen.Show<TabScreen>(1, 200);
  const int h = CGFont::GetHeight(root->box->GetFont());
  const COLORREF back = Plain(root->box->GetBackColor());
  // The frame's top edge begins h / 2 below the box's top (its first row is transparent in the
  // placeholder art); the 3-pixel band at x = 3 + h / 2 covers it, the line shows beside it.
  const int lineY = 130 + h / 2 + 1;
  EXPECT_EQ(screen.Pixel(10 + 3 + h / 2 + 1, lineY), back);
  EXPECT_NE(screen.Pixel(10 + 3 + h / 2 + 10, lineY), back);
}

class TogBoxScreen : public CGSkRoot {
 public:
  explicit TogBoxScreen(CGCore* parent) : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0) {}
  void Build() override {
    box = new CGSkTogGroupBox(this, 2, CG_STATE_ACTIVE, 10, 10, 150, 60, 0, CG_INHERIT_COLOR, 12, u"Group", 0);
  }
  CGSkTogGroupBox* box = nullptr;
};

// The check of a toggle group box previews the toggled look while pressed inside, shows the
// normal look while dragged out, and toggles on a release inside.
TEST_F(SkinContainers, ToggleGroupBoxPreviewFollowsThePointer) {
  test::TestScreen screen;
  CGApplyLightSkin();
  auto* root = screen.Show<TogBoxScreen>();
  const int h = CGFont::GetHeight(root->box->GetFont());
  const int a = 10 + h / 2;
  const int bandTop = std::max(10, 10 + h / 2 - 13 / 2);
  const POINT mark{a + 3 + 6, bandTop + 6};
  auto frame = [&] { return (static_cast<int>(GetBValue(screen.Pixel(mark.x, mark.y))) - 8) / 10; };
  EXPECT_EQ(frame(), 0);
  screen.Press(mark);
  EXPECT_EQ(frame(), 1);
  screen.Move({300, 180});
  EXPECT_EQ(frame(), 0);
  screen.Move(mark);
  EXPECT_EQ(frame(), 1);
  screen.Release(mark);
  int on = 0;
  root->box->GetValue(&on);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(frame(), 1);
}

}  // namespace
}  // namespace ost
