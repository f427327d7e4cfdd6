// The legend column: hidden while the legend is off, its title by the legend mode, its width
// from the block, the title strip's height by the font size, and the scroll bar of a tall legend.
#include <gtest/gtest.h>

#include "integration/screens/SummationLegendCursorGroup.h"
#include "platform/TextCodec.h"
#include "tests/integration/screens/FakeSummationDoc.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/skin/LangRoot.h"

namespace ost {
namespace {

// Puts the legend column alone on a screen, at (10, 10) and with the height the test asks for.
// Layout sets no width, because the group takes that from its legend block, which is one of the
// things the tests check. The document is read when Refresh runs, so a test that changes
// legendMode has to call Refresh before it looks at the group.
class GroupRoot : public CGSkRoot {
 public:
  GroupRoot(CGCore* parent, ISummationScreenDoc* doc, int height)
      : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0), doc_(doc), height_(height) {}
  void Build() override {
    group = new CGSummationLegendCursorGroup(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, 0x025E5E5E);
    group->Build();
    group->SetDocument(doc_);
  }
  void Layout() override {
    group->MoveTo(10, 10);
    group->SetHeight(height_);
  }
  // What the graph area does before it places the group.
  void Refresh() {
    // The page is selected and its texts are filled in before LayoutAll, so the layout measures
    // the new content. UpdateComparison is not called here; in comparison mode these tests look at
    // the title alone.
    CGSummationLegendCursor* legend = group->GetLegendCursor();
    legend->SelectPage(doc_->GetLegendMode());
    legend->UpdateLegend();
    legend->UpdateCursorValues();
    LayoutAll();
    PaintToBackBuffer();
  }
  CGSummationLegendCursorGroup* group = nullptr;

 private:
  ISummationScreenDoc* doc_;
  int height_;
};

std::string TitleText(CGSummationLegendCursorGroup* group) {
  CString text;
  group->GetTitle()->GetText(&text);
  return Utf16ToUtf8(text.c_str());
}

TEST(SummationLegendCursorGroup, LegendOffHidesTheColumnAndTitlesFollowTheMode) {
  test::FakeSummationDoc doc;
  doc.AddGroup(u"G1", u"kWh", 3);
  doc.SetRow(SUMMATION_DAILY, 2024, 3, 1, 0, 0, {1.0, 2.0, 3.0});
  test::TestScreen screen({.client = {400, 300}});
  auto* root = screen.Show<GroupRoot>(&doc, 250);
  CGSummationLegendCursorGroup* group = root->group;

  doc.legendMode = SUMMATION_LEGEND_NAMES;
  root->Refresh();
  EXPECT_TRUE(CGHasState(group, CG_STATE_VISIBLE));
  EXPECT_EQ(TitleText(group), "Legend");
  EXPECT_EQ(group->GetWidth(), group->GetLegendCursor()->GetWidth() + 10);
  EXPECT_EQ(group->GetScrollManager()->Rect().top, 20);
  // The scroll area gets what the title strip leaves of the column: 250 - 20 = 230.
  EXPECT_EQ(group->GetScrollManager()->GetHeight(), 250 - 20);

  for (int mode : {SUMMATION_LEGEND_CURSOR, SUMMATION_LEGEND_COMPARISON}) {
    doc.legendMode = mode;
    root->Refresh();
    EXPECT_EQ(TitleText(group), "Cursor Value") << mode;
  }

  doc.legendMode = SUMMATION_LEGEND_OFF;
  root->Refresh();
  EXPECT_FALSE(CGHasState(group, CG_STATE_VISIBLE));
  EXPECT_EQ(group->GetWidth(), 0);
}

TEST(SummationLegendCursorGroup, LargeTitleStripIsFortyHigh) {
  // The font size mode is global, so it is set before the screen is built and put back at the end
  // for the tests that follow.
  CGFontSizeType::SetMode(1);
  test::FakeSummationDoc doc;
  doc.AddGroup(u"G1", u"kWh", 3);
  test::TestScreen screen({.client = {400, 300}});
  auto* root = screen.Show<GroupRoot>(&doc, 250);
  root->Refresh();
  EXPECT_EQ(root->group->GetScrollManager()->Rect().top, 40);
  EXPECT_EQ(root->group->GetTitle()->GetHeight(), 40);
  CGFontSizeType::SetMode(0);
}

TEST(SummationLegendCursorGroup, TallLegendShowsTheVerticalBar) {
  // With rows 16 high plus 6, three channels need about 54 to 70 pixels and fit the 180 left under
  // the title strip. Forty need more than 640, so the bar must appear.
  for (int channels : {3, 40}) {
    test::FakeSummationDoc doc;
    doc.AddGroup(u"G1", u"kWh", channels);
    test::TestScreen screen({.client = {400, 300}});
    auto* root = screen.Show<GroupRoot>(&doc, 200);
    root->Refresh();
    const bool barShown = CGHasState(root->group->GetVScrollBar(), CG_STATE_VISIBLE);
    EXPECT_EQ(barShown, channels == 40) << channels;
  }
}

}  // namespace
}  // namespace ost
