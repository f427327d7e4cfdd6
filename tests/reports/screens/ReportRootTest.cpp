// The report screen built from report files: its pages by the file's kinds, the fills of both
// displays (dates, status marks, the All page's kinds), the batch comment dates, the .rbi
// header, the language refresh, the first-column ids each screen counts for itself and the
// tabs' widths.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "reports/documents/RMCReportDocument.h"
#include "reports/screens/RMVScreenText.h"
#include "reports/widgets/ColumnBarGraph.h"
#include "reports/screens/RMVSheets.h"
#include "reports/screens/ReportRoot.h"
#include "tests/reports/screens/ReportScreensFixture.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/PageController.h"
#include "ui/sheet/Toggles.h"

namespace ost {
namespace {

using F = test::ReportFields;

struct RootDeleter {
  void operator()(CGRMVRoot* root) const { delete root; }
};
using ReportRootPtr = std::unique_ptr<CGRMVReportRoot, RootDeleter>;

class ReportRoot : public test::ReportScreensTest {
 protected:
  static CString TextOf(CGCore* root, int id) {
    CString text;
    if (auto* e = CGCast<CGPrimitive>(root->FindById(id))) e->GetText(&text);
    return text;
  }
  // Loads the file into the document and builds its screen.
  ReportRootPtr Open(const test::ReportTextBuilder& b, const std::string& name = "r.tre") {
    docs.push_back(std::make_unique<CGRMCReportDocument>(nullptr, 0, nullptr));
    EXPECT_TRUE(docs.back()->LoadFile(Write(b, name)));
    ReportRootPtr root(CreateRMVReportRoot(docs.back().get(), 0, CG_STATE_ACTIVE, nullptr, nullptr, 0));
    // The displays fill when painted; these tests read them unpainted.
    RMVRunPendingFills(root.get());
    return root;
  }
  static std::vector<int> PageIds(CGRMVReportRoot* root) {
    std::vector<int> ids;
    CGPageController* controller = root->GetPageController();
    for (int i = 0; controller && i < controller->GetPageCount(); ++i) ids.push_back(controller->GetPage(i)->GetId());
    return ids;
  }
  static CGSheet* Sheet(CGRMVReportRoot* root, int pageId, int sheetId) {
    return RMVPageSheet(root->GetPage(pageId), sheetId);
  }
  // Every document outlives the screens made on it (declared first, deleted last).
  std::vector<std::unique_ptr<CGRMCReportDocument>> docs;
};

TEST_F(ReportRoot, PagesFollowTheKindsOfTheFile) {
  const F values{u"Inst", u"1", u"2"};
  struct Case {
    const char* name;
    std::vector<std::u16string> kinds;
    bool batchInfo;
    std::vector<int> pages;
  } cases[] = {
      {"hourly and free", {u"Free", u"Hourly"}, false, {kRMVPageHourly, kRMVPageFree, kRMVPageAll}},
      {"daily only", {u"Daily", u"Daily"}, false, {kRMVPageDaily}},
      {"batch with its information", {u"Batch"}, true, {kRMVPageBatch, kRMVPageBatchInfo}},
      {"information without batch records", {u"Daily"}, true, {kRMVPageDaily}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ReportTextBuilder b = ReportHeader(u"Hourly");
    for (const auto& kind : c.kinds) b.Block(kind, u"2024/03/05 01:00:00", u"\t", {values});
    if (c.batchInfo) b.Line({u"Batch Info Data", u"LOT", u"B7"});
    ReportRootPtr root = Open(b);
    ASSERT_TRUE(root);
    EXPECT_EQ(PageIds(root.get()), c.pages);
    EXPECT_EQ(root->GetPageController()->GetCurrentIndex(), 0);
  }
  // Sums make the COLUMN BAR page with its graph, after All.
  ReportRootPtr bars = Open(ReportHeader(u"Hourly+Daily", 2, u"KT2000", u"Sum")
                                .Block(u"Hourly", u"2024/03/05 01:00:00", u"\t", {F{u"Sum", u"1", u"2"}})
                                .Block(u"Daily", u"2024/03/05 00:00:00", u"\t", {F{u"Sum", u"3", u"4"}}));
  ASSERT_TRUE(bars);
  EXPECT_EQ(PageIds(bars.get()), (std::vector<int>{kRMVPageHourly, kRMVPageDaily, kRMVPageAll, kRMVPageColumnBar}));
  EXPECT_NE(bars->GetPage(kRMVPageColumnBar)->FindByClass(&CGABGraph::kClassDesc), nullptr);
  EXPECT_EQ(bars->GetPresentReportItems(), kRMVItemHourly | kRMVItemDaily | kRMVItemAll | kRMVItemColumnBar);
  // No records: the header lines only.
  ReportRootPtr empty = Open(ReportHeader(u"Hourly"));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->GetPageController(), nullptr);
  EXPECT_NE(empty->FindById(1028), nullptr);
  EXPECT_NE(empty->FindById(1025), nullptr);
}

TEST_F(ReportRoot, DisplaysShowDatesStatusesAndValues) {
  CGSetDateOrder(2);
  CGSetDecimalSeparatorStyle(1);
  ReportRootPtr root = Open(ReportHeader(u"Hourly+Daily")
                                .Block(u"Hourly", u"2024/03/05 10:00:00", u"Ov,Bo\t",
                                       {F{u"Inst", u"1.5", u"2"}, F{u"Sum", u"3", u"4"}})
                                .Block(u"Daily", u"2024/03/06 00:00:00", u"\tErr", {F{u"Inst", u"5", u"6"}, F{u"Sum", u"", u""}})
                                .Block(u"Mystery", u"2024/03/07 00:00:00", u"\t", {F{u"Inst", u"7", u"8"}, F{u"Sum", u"", u""}}));
  CGSetDecimalSeparatorStyle(0);
  ASSERT_TRUE(root);
  EXPECT_EQ(PageIds(root.get()), (std::vector<int>{kRMVPageHourly, kRMVPageDaily, kRMVPageAll}));

  // Vertical display of the Hourly page: one block of n + 1 = 3 rows.
  CGSheet* vertical = Sheet(root.get(), kRMVPageHourly, kRMVVerticalSheetId);
  ASSERT_NE(vertical, nullptr);
  EXPECT_EQ(vertical->GetRowCount(), 3);
  CGReportSDateTimeLine* first = RMVVerticalFirstColumn(vertical);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetDateText(0), u"05/03/2024");
  EXPECT_EQ(first->GetTimeText(0), u"10:00:00");
  EXPECT_EQ(first->GetKindLabel(1), u"Sum");
  const std::vector<CGReportSChannel*> channels = RMVChannelColumns(vertical);
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_EQ(channels[0]->GetBlockStatus(0), kRMVStatusOv | kRMVStatusBo);
  EXPECT_EQ(channels[1]->GetBlockStatus(0), 0);
  EXPECT_EQ(channels[0]->GetValueText(0), u"1,5");
  EXPECT_EQ(channels[1]->GetValueText(1), u"4");
  EXPECT_EQ(channels[0]->GetTitleText(), u"CH001");

  // Horizontal display: a row per channel, a group per record.
  CGSheet* horizontal = Sheet(root.get(), kRMVPageHourly, kRMVHorizontalSheetId);
  ASSERT_NE(horizontal, nullptr);
  EXPECT_EQ(horizontal->GetRowCount(), 2);
  EXPECT_FALSE(horizontal->GetState() & CG_STATE_VISIBLE);
  std::vector<CGSGroup*> groups = RMVRecordGroups(horizontal);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->GetTitle(), u"05/03/2024 10:00:00");
  EXPECT_EQ(RMVGroupStatus(groups[0])->GetRowStatus(0), 18);
  EXPECT_EQ(RMVGroupValues(groups[0]).size(), 2u);

  // The All page: every record in file order, the one of no known kind in its place with an
  // empty kind name; "Er" inside a longer word counts.
  CGSheet* all = Sheet(root.get(), kRMVPageAll, kRMVVerticalSheetId);
  auto* typed = CGCast<CGReportSDateTimeTypeLine>(RMVVerticalFirstColumn(all));
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->GetTypeText(0), u"Hourly");
  EXPECT_EQ(typed->GetTypeText(1), u"Daily");
  EXPECT_EQ(typed->GetTypeText(2), u"");
  EXPECT_EQ(typed->GetDateText(2), u"07/03/2024");
  EXPECT_EQ(RMVChannelColumns(all)[1]->GetBlockStatus(1), kRMVStatusEr);
  groups = RMVRecordGroups(Sheet(root.get(), kRMVPageAll, kRMVHorizontalSheetId));
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[1]->GetTitle(), u"06/03/2024 00:00:00 (Daily)");
  EXPECT_EQ(groups[2]->GetTitle(), u"07/03/2024 00:00:00 ()");
  EXPECT_EQ(RMVGroupValues(groups[2])[0]->GetValueText(1), u"8");

  // The channel-name mode relabels every sheet.
  root->SetChannelNameMode(2);
  EXPECT_EQ(RMVChannelColumns(all)[0]->GetTitleText(), u"Tag1");
  EXPECT_EQ(RMVHorizontalFirstColumn(Sheet(root.get(), kRMVPageDaily, kRMVHorizontalSheetId))->GetTagText(1), u"Tag2");
}

// A window of the given client size, to host a screen as the report views do.
HWND PlainWindow(int width, int height) {
  static const bool registered = [] {
    WNDCLASS cls;
    cls.lpfnWndProc = &DefWindowProc;
    cls.lpszClassName = u"OstReportTestHost";
    return RegisterClass(cls);
  }();
  (void)registered;
  return CreateWindowEx(0, u"OstReportTestHost", u"", WS_POPUP, 0, 0, width, height, nullptr, 0, nullptr);
}

// A tab is as wide as its caption plus the margin, at least the least width; a view not sized
// yet when its screen is built measures as a sized one does; without a host, the least width.
TEST_F(ReportRoot, TabsFitTheirCaptionsAlsoOnAHostWithoutArea) {
  test::TestScreen screen;
  HWND sized = PlainWindow(640, 400), empty = PlainWindow(0, 0);
  ASSERT_TRUE(sized && empty);
  const CString caption(u"COLUMN BAR");
  const int text = RMVMeasureText(sized, caption, 12);
  ASSERT_GT(text + 20, 80) << "the caption must need more than the least width";
  const struct {
    const char* name;
    HWND host;
    bool large;
    int width;
  } cases[] = {
      {"sized host", sized, false, text + 20},
      {"host without area", empty, false, text + 20},
      {"host without area, Large", empty, true, std::max(160, text + 40)},
      {"no host", nullptr, false, 80},
      {"no host, Large", nullptr, true, 160},
  };
  for (const auto& c : cases) EXPECT_EQ(RMVMeasureTabWidth(c.host, caption, 12, c.large), c.width) << c.name;
  EXPECT_EQ(RMVMeasureText(empty, caption, 12), text);

  // The report screen built on a host without area: its COLUMN BAR tab shows the whole caption.
  docs.push_back(std::make_unique<CGRMCReportDocument>(nullptr, 0, nullptr));
  ASSERT_TRUE(docs.back()->LoadFile(Write(ReportHeader(u"Hourly", 2, u"KT2000", u"Sum")
                                              .Block(u"Hourly", u"2024/03/05 01:00:00", u"\t", {F{u"Sum", u"1", u"2"}}),
                                          "bars.tre")));
  ReportRootPtr root(CreateRMVReportRoot(docs.back().get(), 0, CG_STATE_ACTIVE, empty, nullptr, 0));
  ASSERT_TRUE(root);
  CGTabPage* bars = root->GetPage(kRMVPageColumnBar);
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(bars->GetTabWidth(), RMVMeasureTabWidth(sized, caption, CGGetBaseFontSize(), false));
  root.reset();
  DestroyWindow(sized);
  DestroyWindow(empty);
}

// Blocks of different numbers of data lines: every record shows all of its own block's lines
// (a shorter block's further rows stay empty), whichever block is last; and the same file with
// LF line ends and no end after its last line reads alike.
TEST_F(ReportRoot, BlocksOfDifferentLengthsEachShowTheirOwnRows) {
  const test::ReportTextBuilder b =
      ReportHeader(u"Hourly")
          .Block(u"Hourly", u"2024/03/05 10:00:00", u"\t",
                 {F{u"Ave", u"1", u"2"}, F{u"Max", u"3", u"4"}, F{u"Min", u"5", u"6"}})
          .Block(u"Hourly", u"2024/03/05 11:00:00", u"\t", {F{u"Ave", u"7", u"8"}, F{u"Max", u"9", u"10"}})
          .Block(u"Hourly", u"2024/03/05 12:00:00", u"\t", {F{u"Ave", u"11", u"12"}});
  std::string lf = b.Bytes();
  for (size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at)) lf.erase(at, 1);
  ASSERT_EQ(lf.back(), '\n');
  lf.pop_back();
  for (const auto& [name, bytes] : {std::pair{"crlf.tre", b.Bytes()}, std::pair{"lf.tre", lf}}) {
    SCOPED_TRACE(name);
    std::ofstream(Path(name), std::ios::binary) << bytes;
    docs.push_back(std::make_unique<CGRMCReportDocument>(nullptr, 0, nullptr));
    ASSERT_TRUE(docs.back()->LoadFile(CString(Utf8ToUtf16(Path(name)))));
    ReportRootPtr root(CreateRMVReportRoot(docs.back().get(), 0, CG_STATE_ACTIVE, nullptr, nullptr, 0));
    ASSERT_TRUE(root);
    RMVRunPendingFills(root.get());
    ASSERT_EQ(docs.back()->m_blockKinds.size(), 3u);

    // Vertical: three records of 1 + 3 rows, labelled by the longest block's lines.
    CGSheet* vertical = Sheet(root.get(), kRMVPageHourly, kRMVVerticalSheetId);
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(vertical->GetRowCount(), 12);
    CGReportSDateTimeLine* first = RMVVerticalFirstColumn(vertical);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetKindLabel(0), u"Ave");
    EXPECT_EQ(first->GetKindLabel(1), u"Max");
    EXPECT_EQ(first->GetKindLabel(2), u"Min");
    const std::vector<CGReportSChannel*> columns = RMVChannelColumns(vertical);
    ASSERT_EQ(columns.size(), 2u);
    const char16_t* second[] = {u"2", u"4", u"6", u"8", u"10", u"", u"12", u"", u""};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(columns[1]->GetValueText(i), second[i]) << i;

    // Horizontal: each record's group has three value rows, its own block's lines in them.
    const std::vector<CGSGroup*> groups = RMVRecordGroups(Sheet(root.get(), kRMVPageHourly, kRMVHorizontalSheetId));
    ASSERT_EQ(groups.size(), 3u);
    ASSERT_EQ(RMVGroupValues(groups[0]).size(), 3u);
    EXPECT_EQ(RMVGroupValues(groups[0])[2]->GetValueText(0), u"5");
    EXPECT_EQ(RMVGroupValues(groups[1])[1]->GetValueText(1), u"10");
    EXPECT_EQ(RMVGroupValues(groups[2])[0]->GetValueText(0), u"11");
    EXPECT_EQ(RMVGroupValues(groups[2])[1]->GetValueText(0), u"");
  }
}

TEST_F(ReportRoot, UnreadableDatesShowAsTheyStand) {
  CGSetDateOrder(2);
  ReportRootPtr root = Open(ReportHeader(u"Hourly")
                                .Block(u"Hourly", u"2024/13/40 10:00:00", u"\t", {F{u"Inst", u"1", u"2"}})
                                .Block(u"Hourly", u"2024/03/05 11:00:00", u"\t", {F{u"Inst", u"3", u"4"}}));
  ASSERT_TRUE(root);
  CGSheet* vertical = Sheet(root.get(), kRMVPageHourly, kRMVVerticalSheetId);
  CGReportSDateTimeLine* first = RMVVerticalFirstColumn(vertical);
  EXPECT_EQ(first->GetDateText(0), u"2024/13/40");
  EXPECT_EQ(first->GetDateText(1), u"05/03/2024");
  EXPECT_EQ(RMVChannelColumns(vertical)[1]->GetValueText(1), u"4");
  EXPECT_EQ(RMVRecordGroups(Sheet(root.get(), kRMVPageHourly, kRMVHorizontalSheetId))[0]->GetTitle(),
            u"2024/13/40 10:00:00");
}

TEST_F(ReportRoot, TheAllPageFillsItsGroupsInOrderPastARecordWithoutTime) {
  ReportRootPtr root = Open(ReportHeader(u"Hourly+Daily")
                                .Line({u"Data Type", u"Hourly"})
                                .Line({u"Time", u""})
                                .Line({u"Status", u"", u""})
                                .Line({u"Inst", u"1", u"2"})
                                .Block(u"Daily", u"2024/03/06 00:00:00", u"\t", {F{u"Inst", u"5", u"6"}}));
  ASSERT_TRUE(root);
  const std::vector<CGSGroup*> groups = RMVRecordGroups(Sheet(root.get(), kRMVPageAll, kRMVHorizontalSheetId));
  ASSERT_EQ(docs.back()->m_blockTimes.size(), 2u);
  ASSERT_EQ(docs.back()->m_blockTimes[0], u"");
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->GetTitle(), u"2024/03/06 00:00:00 (Daily)");
  EXPECT_EQ(RMVGroupValues(groups[0])[0]->GetValueText(0), u"5");
  // The vertical display keeps both records.
  EXPECT_EQ(Sheet(root.get(), kRMVPageAll, kRMVVerticalSheetId)->GetRowCount(), 4);
}

TEST_F(ReportRoot, SettingChangesRefillWhatIsShownAndTheRestWhenShown) {
  ASSERT_TRUE(docs.emplace_back(std::make_unique<CGRMCReportDocument>(nullptr, 0, nullptr))
                  ->LoadFile(Write(ReportHeader(u"Hourly")
                                       .Block(u"Hourly", u"2024/03/05 10:00:00", u"\t", {F{u"Inst", u"1.5", u"2"}}),
                                   "r.tre")));
  CGRMCReportDocument* doc = docs.back().get();
  test::TestScreen screen({.client = {640, 400}});
  CGRMVReportRoot* root = CreateRMVReportRoot(doc, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0);
  ASSERT_TRUE(root);
  screen.Host(root);
  screen.Pump();
  CGSheet* vertical = Sheet(root, kRMVPageHourly, kRMVVerticalSheetId);
  CGSheet* horizontal = Sheet(root, kRMVPageHourly, kRMVHorizontalSheetId);
  EXPECT_EQ(RMVVerticalFirstColumn(vertical)->GetDateText(0), u"2024/03/05");
  // The hidden display waits for its first paint.
  EXPECT_EQ(RMVRecordGroups(horizontal)[0]->GetTitle(), u"");
  CGSetDateOrder(2);
  CGSetDecimalSeparatorStyle(1);
  root->OnNotify(kRMVNotifyDateFormat, doc);
  root->OnNotify(kRMVNotifyDecimalPoint, doc);
  screen.Pump();
  CGSetDecimalSeparatorStyle(0);
  EXPECT_EQ(RMVVerticalFirstColumn(vertical)->GetDateText(0), u"05/03/2024");
  EXPECT_EQ(RMVChannelColumns(vertical)[0]->GetValueText(0), u"1,5");
  EXPECT_EQ(TextOf(root, 1025), u" Start time : 05/03/2024 00:00:00");
  horizontal->SetState(CG_STATE_ACTIVE);
  vertical->SetState(0);
  root->Redraw();
  screen.Pump();
  EXPECT_EQ(RMVRecordGroups(horizontal)[0]->GetTitle(), u"05/03/2024 10:00:00");
}

TEST_F(ReportRoot, HeaderLinesAndBatchInformation) {
  CGSetDateOrder(4);
  ReportRootPtr root = Open(ReportHeader(u"Batch")
                                .Block(u"Batch", u"2024/03/05 10:00:00", u"\t", {F{u"Inst", u"1", u"2"}})
                                .Line({u"Batch Info Data", u"LOT9", u"B7"})
                                .Line({u"Batch Comment", u"2024/03/05 start", u"b", u"c"})
                                .Line({u"Batch Comment", u"", u"x", u""})
                                .Line({u"Text Field", u"T", u"D"}),
                            "b.tre");
  ASSERT_TRUE(root);
  EXPECT_EQ(TextOf(root.get(), 1025), u" Start time : 05-03-2024 00:00:00");
  EXPECT_EQ(TextOf(root.get(), 1047), u"05-03-2024 start,b,c");
  // A comment whose first text is empty keeps what the page was built with.
  EXPECT_EQ(TextOf(root.get(), 1048), u",x,");
  EXPECT_EQ(TextOf(root.get(), 1041), u"B7");
  EXPECT_EQ(TextOf(root.get(), 1043), u"LOT9");
  EXPECT_EQ(TextOf(root.get(), 1044), u"Comment1");
  // A binary report file shows no serial-number line.
  docs.back()->m_extension = u".rbi";
  root->SetSize(800, 600);
  root->LayoutAll();
  EXPECT_EQ(CGCast<CGPrimitive>(root->FindById(1028))->GetState(), 0u);
}

TEST_F(ReportRoot, EachScreenCountsItsOwnFirstColumns) {
  const test::ReportTextBuilder b = ReportHeader(u"Hourly+Daily")
                                        .Block(u"Hourly", u"2024/03/05 10:00:00", u"\t", {F{u"Inst", u"1", u"2"}})
                                        .Block(u"Daily", u"2024/03/05 00:00:00", u"\t", {F{u"Inst", u"1", u"2"}});
  ReportRootPtr first = Open(b);
  ReportRootPtr other = Open(b, "second.tre");
  for (CGRMVReportRoot* root : {first.get(), other.get()}) {
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetDisplayPageCount(), 3);
    // Hourly, Daily and All number 0, 1 and 2 on each screen.
    EXPECT_EQ(RMVHorizontalFirstColumn(Sheet(root, kRMVPageAll, kRMVHorizontalSheetId))->GetId(), 1126);
    EXPECT_EQ(RMVVerticalFirstColumn(Sheet(root, kRMVPageHourly, kRMVVerticalSheetId))->GetId(), 1224);
    // The language refresh finds its own, and writes the captions again.
    RMVVerticalFirstColumn(Sheet(root, kRMVPageDaily, kRMVVerticalSheetId))->SetText(CString(u"x"));
    root->GetPage(kRMVPageAll)->SetText(CString(u"y"));
    root->OnNotify(kRMVNotifyLanguage, nullptr);
    CString tab;
    root->GetPage(kRMVPageAll)->GetText(&tab);
    EXPECT_EQ(tab, u"All");
    CString caption;
    RMVVerticalFirstColumn(Sheet(root, kRMVPageDaily, kRMVVerticalSheetId))->GetText(&caption);
    EXPECT_EQ(caption, u"To Horizontal Display");
  }
}

TEST_F(ReportRoot, PresentItemsAndAFailedBuild) {
  ReportRootPtr root = Open(ReportHeader(u"Hourly")
                                .Block(u"Free", u"2024/03/05 10:00:00", u"\t", {F{u"Inst", u"1", u"2"}})
                                .Block(u"Daily", u"2024/03/05 00:00:00", u"\t", {F{u"Inst", u"1", u"2"}}));
  ASSERT_TRUE(root);
  EXPECT_EQ(root->GetPresentReportItems(), kRMVItemDaily | kRMVItemFree | kRMVItemAll);
  CGRMVRoot::FailNextBuildForTest();
  EXPECT_EQ(CreateRMVReportRoot(docs.back().get(), 0, CG_STATE_ACTIVE, nullptr, nullptr, 0), nullptr);
  // The next one builds again.
  EXPECT_TRUE(ReportRootPtr(CreateRMVReportRoot(docs.back().get(), 0, CG_STATE_ACTIVE, nullptr, nullptr, 0)));
}

}  // namespace
}  // namespace ost
