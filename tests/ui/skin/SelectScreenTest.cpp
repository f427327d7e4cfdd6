// The number selection screen: the none button's selection and caption, resizing the button
// set through the object stock, the wheel in whole notches, and a release outside a pressed
// number button.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/skin/Root.h"
#include "ui/skin/SelectScreen.h"

namespace ost {
namespace {

using SelectScreen = test::SkinTest;

// Shared by the tests in this file, so it is cleared before each gesture that is checked: 1
// records a change, 2 a click.
std::vector<int> g_events;
void Clicked(CGPrimitive*, int, void*) { g_events.push_back(2); }
void Changed(CGPrimitive*, int, void*) { g_events.push_back(1); }

class NumberScreen : public CGSkRoot {
 public:
  NumberScreen(CGCore* parent, int selected) : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0), selected_(selected) {}
  void Build() override {
    manager = new CGSelectScrollMgr(this, 2, CG_STATE_ACTIVE, 10, 10, 416, 120, 0, 16, 1, 0);
    std::vector<int> numbers;
    for (int i = 1; i <= 40; ++i) numbers.push_back(i);
    // The numbers live in a local vector, so the pointer handed over is valid only until this
    // method returns.
    manager->Build(2, selected_, static_cast<int>(numbers.size()), numbers.data(), nullptr, &Clicked, &Changed);
  }
  CGSelectScrollMgr* manager = nullptr;

 private:
  int selected_;
};

// Returns the buttons in child order and skips children of other types. Parked buttons are not
// among the children, so they do not show up here.
std::vector<CGSkSelectButton*> ButtonsOf(const CGSelectScreen* screen) {
  std::vector<CGSkSelectButton*> out;
  for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* b = CGCast<CGSkSelectButton>(c)) out.push_back(b);
  return out;
}

TEST_F(SelectScreen, NoneButtonUpdateThroughTheStockAndTheWheel) {
  test::TestScreen screen({.client = {440, 150}});
  CGApplyLightSkin();
  auto* root = screen.Show<NumberScreen>(-1);
  CGSkSelectButton* none = root->manager->GetNoneButton();
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->IsSelected());
  CString caption;
  none->GetText(&caption);
  EXPECT_EQ(caption, CString(u"-0001"));
  CGSelectScreen* grid = root->manager->GetScreen();
  // Keeps the first 40 pointers, so later checks can tell a reused button from a new one.
  const std::vector<CGSkSelectButton*> made = ButtonsOf(grid);
  for (CGSkSelectButton* b : made) EXPECT_FALSE(b->IsSelected());
  ButtonsOf(grid)[3]->GetText(&caption);
  EXPECT_EQ(caption, CString(u"00004"));

  // 40 to 7, then 7 to 3 (3-6 parked), then 3 to 7: parked buttons come back, none is made.
  const int numbers[] = {11, 12, 13, 14, 15, 16, 17};
  // The selected number is 13, which sits at index 2 of the list, hence the check on seven[2].
  grid->Update(2, 13, 7, numbers, nullptr);
  std::vector<CGSkSelectButton*> seven = ButtonsOf(grid);
  ASSERT_EQ(seven.size(), 7u);
  EXPECT_TRUE(seven[2]->IsSelected());
  grid->Update(2, 13, 3, numbers, nullptr);
  EXPECT_EQ(ButtonsOf(grid).size(), 3u);
  grid->Update(0, -1, 7, numbers, nullptr);  // no column count: two columns
  std::vector<CGSkSelectButton*> again = ButtonsOf(grid);
  ASSERT_EQ(again.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    // The first three were never parked and must keep their places; the others may return in any
    // order, so they are just looked up among the first 40.
    if (i < 3) {
      EXPECT_EQ(again[i], seven[i]) << i;
    }
    EXPECT_NE(std::find(made.begin(), made.end(), again[i]), made.end()) << i;
    EXPECT_EQ(again[i]->GetSelectNumber(), numbers[i]);
    EXPECT_FALSE(again[i]->IsSelected());
  }
  // Index 6 in two columns falls in row 3 counted from 0, and 60 is three rows of 20. A single
  // column would put it lower.
  EXPECT_EQ(again[6]->Rect().top, 60);
  EXPECT_EQ(grid->GetSelectedTop(), 0);

  // The wheel: 60 is no notch; 240 is two notches up, -240 two down (line step 10).
  grid->Update(2, -1, 40, std::vector<int>(40, 5).data(), nullptr);
  // Forty buttons in two columns make 20 rows, far taller than the 120-high view, so offset 100 is
  // within reach.
  root->LayoutAll();
  root->manager->ScrollToY(100);
  // The bar is set to the same value as the view, so the wheel starts from one agreed position.
  root->manager->GetVScrollBar()->SetValue(int64_t{100});
  struct Wheel {
    int delta;
    int64_t y;
  } wheels[] = {{60, 100}, {240, 80}, {-240, 100}};
  // The cases build on each other and must keep their order: 100 stays 100, two notches of 10 up
  // give 80, two down give 100 again.
  for (const Wheel& w : wheels) {
    // The wheel counts as handled even when, as with 60, nothing scrolls.
    EXPECT_EQ(root->manager->OnMouseWheel(0, w.delta, CGPoint64(50, 50)), 1);
    EXPECT_EQ(grid->GetScrollPosition().y, w.y) << w.delta;
  }
}

TEST_F(SelectScreen, ReleaseOutsideKeepsTheSelectionAndFiresChangeOnly) {
  test::TestScreen screen({.client = {440, 150}});
  CGApplyDarkSkin();
  // Number 3 is selected at the start, which is index 2 in the button list.
  auto* root = screen.Show<NumberScreen>(3);
  std::vector<CGSkSelectButton*> buttons = ButtonsOf(root->manager->GetScreen());
  ASSERT_TRUE(buttons[2]->IsSelected());
  CGRect64 r;
  buttons[1]->GetRectInRoot(&r);
  const POINT at{static_cast<int>(r.left) + 20, static_cast<int>(r.top) + 5};
  g_events.clear();
  screen.Press(at);
  // The selection moves on the press itself, before any release.
  EXPECT_TRUE(buttons[1]->IsSelected());
  EXPECT_FALSE(buttons[2]->IsSelected());
  // This point is left of the manager's edge at 10 and below its buttons, so the release misses
  // the pressed one.
  screen.Move({5, 140});
  screen.Release({5, 140});
  EXPECT_EQ(g_events, std::vector<int>{1});
  EXPECT_TRUE(buttons[1]->IsSelected());
  g_events.clear();
  screen.Click(at);
  // The button is already selected, so a full click reports the click without a change.
  EXPECT_EQ(g_events, std::vector<int>{2});
}

}  // namespace
}  // namespace ost
