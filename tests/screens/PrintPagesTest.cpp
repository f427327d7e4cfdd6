// The multi-group page table: which groups a job prints, how a page finds its group, and the
// group switches made while a job runs.
#include <gtest/gtest.h>

#include <vector>

#include "tests/screens/ScreensFixtures.h"

namespace ost {
namespace {

struct PageCase {
  int offset;
  unsigned page;
  int group;
  int pageInGroup;
  int groupPages;
};

TEST(PrintPages, PagesOfTwoGroupsFindTheirGroupsAndPlaces) {
  CGDataDoc doc;
  test::TablePrintRoot root(&doc);
  const int groups[] = {4, 9};
  const int pages[] = {3, 2};
  root.SetPageTable(2, groups, pages, nullptr);
  const int saved = root.GetSavedGroup();
  const std::vector<PageCase> cases = {
      {0, 1, 4, 1, 3},
      {0, 2, 4, 2, 3},
      {0, 3, 4, 3, 3},
      {0, 4, 9, 1, 2},
      {0, 5, 9, 2, 2},
      {0, 6, saved, 0, 0},
      // Two pages of something else come first: page 3 is the first group's first.
      {2, 3, 4, 1, 3},
      {2, 7, 9, 2, 2},
      {2, 2, 4, 0, 0},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << " page " << c.page);
    root.SetPageOffset(c.offset);
    CPrintInfo info;
    info.m_nCurPage = c.page;
    EXPECT_EQ(root.GetGroupOfPage(&info), c.group);
    EXPECT_EQ(root.GetGroupPageCountOfPage(&info), c.groupPages);
    if (c.groupPages) {
      EXPECT_EQ(root.GetPageInGroup(&info), c.pageInGroup);
    }
  }
}

TEST(PrintPages, ExtraPagesComeBeforeEachGroupsOwnPages) {
  CGDataDoc doc;
  test::TablePrintRoot root(&doc);
  const int groups[] = {1, 2};
  const int pages[] = {2, 3};
  const int extra[] = {1, 2};
  root.SetPageTable(2, groups, pages, extra);
  struct Case {
    int page, group, inRun, inOwn;
    bool extra;
  };
  // Run: [g1 extra][g1 1][g1 2][g2 extra][g2 extra][g2 1][g2 2][g2 3]
  const std::vector<Case> cases = {{1, 1, 1, -1, true}, {2, 1, 2, 1, false}, {3, 1, 3, 2, false}, {4, 2, 1, -1, true},
                                   {5, 2, 2, 0, true},  {6, 2, 3, 1, false}, {8, 2, 5, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(root.GetGroupOfPageWithExtra(c.page), c.group);
    EXPECT_EQ(root.GetPageInGroupWithExtra(c.page), c.inRun);
    EXPECT_EQ(root.IsExtraPage(c.page), c.extra);
    if (!c.extra) {
      EXPECT_EQ(root.GetPageInOwnPages(c.page), c.inOwn);
    }
  }
  EXPECT_EQ(root.GetGroupOfPageWithExtra(9), root.GetSavedGroup());
  EXPECT_FALSE(root.IsExtraPage(9));

  test::TablePrintRoot empty(&doc);
  EXPECT_EQ(empty.GetPageInOwnPages(4), 4);
  // A document without data still divides by at least a millisecond.
  EXPECT_DOUBLE_EQ(empty.GetDivisionInterval(), 0.001);
}

TEST(PrintPages, GroupModesListOnlyGroupsWithChannels) {
  // Groups 0-5: group 1 exists without channels.
  test::GroupedDocument d({2, 0, 1, 3, 1, 2});
  ASSERT_TRUE(d.loaded);
  d.doc.GetGroupDataManager()->SetCurrentGroupIndex(3);
  uint8_t selected[200] = {};
  selected[1] = 1;  // no channels: never printed
  selected[4] = 1;
  selected[5] = 1;
  selected[150] = 1;  // does not exist
  d.doc.GetPrintParamRecord().SetSelectedGroups(200, selected);

  struct Case {
    int mode;
    std::vector<int> groups;
  };
  const std::vector<Case> cases = {{1, {0, 2, 3, 4, 5}}, {2, {4, 5}}, {0, {3}}, {7, {3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    test::TablePrintRoot root(&d.doc);
    d.doc.GetPrintParamRecord().SetPrintGroupMode(c.mode);
    root.CollectPrintGroupsByMode();
    std::vector<int> listed;
    for (int i = 0; i < root.GetGroupCount(); ++i) listed.push_back(root.GetPrintGroup(i));
    EXPECT_EQ(listed, c.groups);
  }

  // Mode 2 with only groups that cannot print selected: nothing to print.
  uint8_t none[200] = {};
  none[1] = 1;
  d.doc.GetPrintParamRecord().SetSelectedGroups(200, none);
  d.doc.GetPrintParamRecord().SetPrintGroupMode(2);
  test::TablePrintRoot root(&d.doc);
  EXPECT_EQ(root.GetTotalPageCount(nullptr), 0);
  EXPECT_FALSE(root.HasPrintGroups());
}

// The shell's side of a document: its modified flag.
class CModifiedFlagHost : public IHostDocument {
 public:
  CString GetPathName() const override { return CString(); }
  void SetPathName(const CString&, bool) override {}
  void SetModifiedFlag(bool value) override { modified = value; }
  bool IsModified() const override { return modified; }
  bool DoSave(const char16_t*) override { return false; }
  bool modified = false;
};

TEST(PrintPages, AJobSwitchesGroupsWithoutDrawingAndRestoresTheSavedOne) {
  CModifiedFlagHost host;
  test::GroupedDocument d({1, 1, 1}, &host);
  ASSERT_TRUE(d.loaded);
  host.modified = false;
  d.doc.GetGroupDataManager()->SetCurrentGroupIndex(1);
  d.doc.GetPrintParamRecord().SetPrintGroupMode(1);
  test::TablePrintRoot root(&d.doc, {{0, 3}, {1, 2}, {2, 4}});
  EXPECT_EQ(root.GetSavedGroup(), 1);

  EXPECT_EQ(root.GetTotalPageCount(nullptr), 9);
  ASSERT_EQ(root.told.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(root.told[i].group, i);
    EXPECT_FALSE(root.told[i].drawing);
  }
  CPrintInfo info;
  info.m_nCurPage = 6;
  root.SelectGroupOfPage(&info);
  EXPECT_EQ(d.doc.GetCurrentGroupIndex(), 2);
  EXPECT_FALSE(CGDrawingEnabled());

  root.told.clear();
  root.EndPrint();
  EXPECT_EQ(d.doc.GetCurrentGroupIndex(), 1);
  ASSERT_EQ(root.told.size(), 1u);
  EXPECT_TRUE(root.told[0].drawing);
  EXPECT_TRUE(CGDrawingEnabled());
  // Printing changes nothing the document stores: no question to save on close.
  EXPECT_FALSE(d.doc.IsModified());

  // A document changed before the job stays changed.
  host.modified = true;
  EXPECT_EQ(root.GetTotalPageCount(nullptr), 9);
  root.SelectGroupOfPage(&info);
  root.EndPrint();
  EXPECT_TRUE(d.doc.IsModified());
}

class FakeStatisticsPanel : public IStatisticsPrintPanel {
 public:
  bool IsShown() const override { return shown; }
  void SetDocument(CGDataDoc* doc) override { group = doc ? doc->GetCurrentGroupIndex() : -1; }
  void ScalePrintLayout(int) override {}
  int GetPrintPageCount(CDC*, int) override { return group == 2 ? 0x10003 : group + 1; }
  bool shown = true;
  int group = -1;
};

TEST(PrintPages, TheStatisticsPanelGivesEachGroupItsExtraPages) {
  test::GroupedDocument d({1, 1, 1});
  ASSERT_TRUE(d.loaded);
  d.doc.GetPrintParamRecord().SetPrintGroupMode(1);
  test::TablePrintRoot root(&d.doc, {{0, 2}, {1, 2}, {2, 2}});
  root.GetTotalPageCount(nullptr);
  FakeStatisticsPanel panel;
  panel.shown = false;
  SetStatisticsPrintPanel(&panel);
  EXPECT_EQ(root.GetTotalExtraPageCount(nullptr), 0);
  panel.shown = true;
  // The panel's count is taken as 16 bits: 0x10003 pages are 3.
  EXPECT_EQ(root.GetTotalExtraPageCount(nullptr), 1 + 2 + 3);
  SetStatisticsPrintPanel(nullptr);
  EXPECT_EQ(root.GetExtraPageCount(2), 3);
  EXPECT_TRUE(root.IsExtraPage(1));
  EXPECT_FALSE(root.IsExtraPage(2));
  EXPECT_EQ(root.GetGroupOfPageWithExtra(7), 1);  // pages 4-7: group 1 with its two extra pages
  EXPECT_EQ(root.GetGroupOfPageWithExtra(8), 2);
  root.EndPrint();
}

TEST(PrintPages, AJobHoldsAtMostTheDialogsLastPageNumber) {
  // 200 groups of 65,534 pages would wrap a 16-bit page count many times over.
  std::vector<int> channels(200, 1);
  test::GroupedDocument d(channels);
  ASSERT_TRUE(d.loaded);
  d.doc.GetPrintParamRecord().SetPrintGroupMode(1);
  std::map<int, int> pages;
  for (int g = 0; g < 200; ++g) pages[g] = 0xFFFE;
  test::TablePrintRoot root(&d.doc, pages);
  EXPECT_EQ(root.GetTotalPageCount(nullptr), kMaxPrintJobPages);
  EXPECT_EQ(root.GetGroupCount(), 200);
  // The last group's pages still find it.
  CPrintInfo info;
  info.m_nCurPage = 0xFFFE;
  EXPECT_EQ(root.GetGroupOfPage(&info), 0);
  CGSetDrawingEnabled(true);
}

}  // namespace
}  // namespace ost
