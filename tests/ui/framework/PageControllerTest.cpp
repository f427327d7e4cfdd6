// Page controllers and tab pages on a hosted screen: the row of tabs with its arrows, keeping
// the current tab in view, switching by SetValue and by a click with its events, shared
// content, natural and fixed tab widths, notification 4, and the looks on screen and on paper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/framework/WidgetSupport.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/PageController.h"
#include "ui/framework/Scroll.h"

namespace ost {
namespace {

struct Pages {
  CGPageController* controller = nullptr;
  CGTabPage* page[3] = {};
  CGPrimitive* content[3] = {};
};
Pages* g_pages = nullptr;

// Tabs 40, 60 and 50 wide with 12-pixel captions in a controller 120 wide.
void BuildPages(CGRoot* root) {
  Pages& p = *g_pages;
  p.controller = new CGPageController(root, 0, 3, 10, 10, 120, 80, 0, 1, RGB(212, 208, 200), 0);
  const char16_t* captions[3] = {u"One", u"Two", u"Three"};
  const int widths[3] = {40, 60, 50};
  for (int i = 0; i < 3; ++i) {
    p.page[i] = new CGTabPage(p.controller, 0, 3, widths[i], 1, RGB(230, 230, 250), CG_BLACK, 12, CString(captions[i]));
    p.content[i] = new CGGroup(p.page[i], 0, 3, 0, 0, 0, 0, 0, 1, RGB(255, 255, 255));
  }
  p.controller->CreateScrollButtons(1);
  p.controller->SetValue(0);
}

class PageControllers : public ::testing::Test {
 protected:
  void SetUp() override {
    g_pages = &p;
    screen.Show<test::BuiltRoot>(&BuildPages);
    events.Watch(p.controller, "pages", {CG_EVENT_BEFORE_COMMIT, CG_EVENT_VALUE_CHANGED});
  }
  Pages p;
  test::TestScreen screen{{.client = {200, 110}}};
  test::EventRecord events;
};

TEST_F(PageControllers, TheRowOfTabsOverflowsIntoArrowsAndKeepsTheCurrentTabInView) {
  CGPageController& c = *p.controller;
  EXPECT_EQ(c.GetTabBandHeight(), 20);
  EXPECT_EQ(p.page[0]->GetTabX(), 0);
  EXPECT_EQ(p.page[1]->GetTabX(), 40);
  EXPECT_EQ(p.page[2]->GetTabX(), 100);
  EXPECT_EQ(c.GetTabAreaWidth(), 90);
  EXPECT_EQ(c.GetScrollLeftButton()->Rect(), CGRect64(90, 0, 105, 15));
  EXPECT_EQ(c.GetScrollRightButton()->Rect(), CGRect64(105, 0, 120, 15));
  EXPECT_EQ(c.GetScrollLeftButton()->GetState(), 3u);
  EXPECT_EQ(c.GetFirstVisibleTab(), 0);
  EXPECT_EQ(p.content[0]->Rect(), CGRect64(3, 23, 117, 77));

  // Page 2 current: from page 1 the row up to page 2 would need 110 pixels, so page 2 is first.
  c.SetValue(2);
  c.LayoutAll();
  EXPECT_EQ(c.GetFirstVisibleTab(), 2);
  screen.Root()->Redraw();
  // The right arrow does nothing while page 2 is first; the left one steps to 1, then 0.
  screen.Click({10 + 112, 17});
  EXPECT_EQ(c.GetFirstVisibleTab(), 2);
  screen.Advance(1000);
  screen.Click({10 + 97, 17});
  EXPECT_EQ(c.GetFirstVisibleTab(), 1);
  screen.Advance(1000);
  screen.Click({10 + 97, 17});
  EXPECT_EQ(c.GetFirstVisibleTab(), 0);
  screen.Advance(1000);
  screen.Click({10 + 97, 17});
  EXPECT_EQ(c.GetFirstVisibleTab(), 0);
  // From 0 the right arrow steps while the row does not fit.
  screen.Advance(1000);
  screen.Click({10 + 112, 17});
  EXPECT_EQ(c.GetFirstVisibleTab(), 1);
  EXPECT_TRUE(events.events.empty());

  // Wide enough: no arrows, the first tab first.
  c.SetSize(200, 80);
  c.LayoutAll();
  EXPECT_EQ(c.GetScrollLeftButton()->GetState(), 0u);
  EXPECT_EQ(c.GetFirstVisibleTab(), 0);
  EXPECT_EQ(c.GetTabAreaWidth(), 150);
}

TEST_F(PageControllers, AClickOnAnotherTabFiresSevenThenOneOnce) {
  // The tab of page 1 (x 40..100 in the controller at 10).
  screen.Click({10 + 50, 20});
  EXPECT_EQ(p.controller->GetCurrentIndex(), 1);
  EXPECT_EQ(events.events, (std::vector<std::string>{"pages 7", "pages 1"}));
  EXPECT_EQ(p.content[1]->GetState(), 3u);
  EXPECT_EQ(p.content[0]->GetState(), 0u);
  // The current tab again: nothing.
  screen.Advance(1000);
  screen.Click({10 + 50, 20});
  EXPECT_EQ(events.events.size(), 2u);
  // A click in the body goes to the current page, not to another tab.
  screen.Advance(1000);
  screen.Click({10 + 20, 60});
  EXPECT_EQ(p.controller->GetCurrentIndex(), 1);
  EXPECT_EQ(events.events.size(), 2u);
}

TEST_F(PageControllers, NotificationFourLaysTheControllerOut) {
  p.controller->SetSize(300, 80);
  p.controller->OnNotify(4, nullptr);
  EXPECT_EQ(p.page[0]->Rect(), CGRect64(0, 0, 300, 80));
  EXPECT_EQ(p.controller->GetTabAreaWidth(), 150);
}

TEST_F(PageControllers, TheLooksMatchTheReviewedGoldenImages) {
  test::ExpectScreenGolden(screen, "page_controller");
  // Page 2 current: the row scrolled so that it is the first tab.
  p.controller->SetValue(2);
  p.controller->LayoutAll();
  screen.Root()->Redraw();
  test::ExpectScreenGolden(screen, "page_controller_scrolled");
  // Wide enough for all tabs: a disabled tab engraved, a caption too wide cut with three dots.
  p.page[1]->SetState(1);
  p.page[2]->SetText(CString(u"Three and more"));
  p.controller->SetSize(180, 80);
  p.controller->SetValue(0);
  p.controller->LayoutAll();
  screen.Root()->Redraw();
  test::ExpectScreenGolden(screen, "page_controller_wide");
}

TEST(TabPages, NaturalAndFixedWidths) {
  CGRootMaster master;
  master.CreateManagers();
  CGPageController c(nullptr, 0, 3, 0, 0, 400, 100, 0, 1, CG_GREY, 0);
  auto* ten = new CGTabPage(&c, 0, 3, 0, 13, CString(u"0123456789"));
  auto* empty = new CGTabPage(&c, 0, 3, 0, 13, CString());
  EXPECT_EQ(ten->GetNaturalTabWidth(), 67);
  EXPECT_EQ(ten->GetTabWidth(), 67);
  EXPECT_EQ(empty->GetNaturalTabWidth(), 16);
  // The caption's bytes in the configured code page: two double-byte characters count 4.
  const uint32_t codePage = CGGetCodePage();
  CGSetCodePage(932);
  auto* wideChars = new CGTabPage(&c, 0, 3, 0, 12, CString(u"ＡＢ"));
  CGSetCodePage(codePage);
  EXPECT_EQ(wideChars->GetNaturalTabWidth(), 4 * 6 + 7);
  // A fixed width above the widest caption gives every tab the widest natural width.
  CGPageController fixed(nullptr, 0, 3, 0, 0, 400, 100, 100, 1, CG_GREY, 0);
  auto* narrow = new CGTabPage(&fixed, 0, 3, 0, 12, CString(u"abcde"));    // 5 x 6 + 7 = 37
  auto* wide = new CGTabPage(&fixed, 0, 3, 0, 12, CString(u"abcdefghi"));  // 61
  fixed.LayoutAll();
  EXPECT_EQ(narrow->GetTabWidth(), 61);
  EXPECT_EQ(wide->GetTabWidth(), 61);
  EXPECT_EQ(fixed.GetPageCount(), 2);
  EXPECT_EQ(fixed.CountEnabledPages(), 2);
  EXPECT_EQ(fixed.GetMaxNaturalTabWidth(), 61);
}

TEST(TabPages, SharedContentMovesAndAnIndexWithoutAPageKeepsIt) {
  CGRootMaster master;
  master.CreateManagers();
  CGPageController c(nullptr, 0, 3, 0, 0, 300, 100, 0, 1, CG_GREY, 1);
  CGTabPage* pages[2] = {new CGTabPage(&c, 0, 3, 0, 12, CString(u"A")), new CGTabPage(&c, 0, 3, 0, 12, CString(u"B"))};
  auto* content = new CGGroup(pages[0], 0, 3, 0, 0, 0, 0);
  c.SetValue(1);
  EXPECT_EQ(content->GetParent(), pages[1]);
  EXPECT_EQ(c.GetCurrentIndex(), 1);
  c.SetValue(5);
  EXPECT_EQ(content->GetParent(), pages[1]);
  EXPECT_EQ(c.GetCurrentIndex(), 1);
  c.SetValue(0);
  EXPECT_EQ(content->GetParent(), pages[0]);
}

}  // namespace
}  // namespace ost
