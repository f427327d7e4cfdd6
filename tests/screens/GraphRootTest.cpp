// The graph root over a loaded document: one tab per group with channels, the tab change that
// makes a group current in every window of the document, the graph disposed for a group without
// channels and made again, the zoom limits, the legend mode, the cursors, the edit keys, and the
// channel and width choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graph/engine/NgDataManager.h"
#include "graph/engine/NgHTScrollBar.h"
#include "graph/overlays/NgGraph.h"
#include "graph/overlays/NgWaveform.h"
#include "graph/sources/NgDisplayRecords.h"
#include "model/document/DocumentPorts.h"
#include "platform/ThreadId.h"
#include "platform/window/MessageQueue.h"
#include "screens/ColorOverview.h"
#include "screens/GraphRoot.h"
#include "screens/PrintPageSpans.h"
#include "tests/screens/GraphRootSkinTest.h"
#include "tests/screens/ScreensFixtures.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/PageController.h"

namespace ost {
namespace {

TEST(GraphRootChoices, FirstShownChannelWalksCyclicallyFromTheStoredOne) {
  std::vector<SNgChannelDisplayState> states(10);
  states[2].shown = 1;
  // Place 7 is hidden, so the search tries 8, 9, 0 and 1 before it ends at 2. This is the case
  // that needs the wrap past the last place.
  EXPECT_EQ(FindFirstShownChannel(7, 10, states.data()), 2);
  states[8].shown = 1;
  EXPECT_EQ(FindFirstShownChannel(7, 10, states.data()), 8);
  EXPECT_EQ(FindFirstShownChannel(12, 10, states.data()), 2);  // outside: from 0
  // Places 2 and 8 are both shown by now. A start of -3 wrapped to 7 would answer 8, so the 2
  // proves that a start outside the range begins again at 0.
  EXPECT_EQ(FindFirstShownChannel(-3, 10, states.data()), 2);
  std::vector<SNgChannelDisplayState> none(10);
  EXPECT_EQ(FindFirstShownChannel(7, 10, none.data()), -1);
  // A count of 0 leaves no place to look at, although the array holds ten, and gives the same -1
  // as a group with everything hidden.
  EXPECT_EQ(FindFirstShownChannel(0, 0, none.data()), -1);
}

TEST(GraphRootChoices, AxisAreaWidthIsTheStoredOneOrFortyFivePerAxisUpTo200) {
  struct Case {
    int stored, axes, width;
  };
  // A stored width wins over the count: 120 stays although three axes would take 135. A stored 0
  // means that the width is worked out: 4 * 45 = 180 fits, 5 * 45 = 225 is cut to 200, and no axes
  // take no width.
  for (const Case& c : {Case{120, 3, 120}, Case{0, 1, 45}, Case{0, 4, 180}, Case{0, 5, 200}, Case{0, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.stored << " " << c.axes);
    EXPECT_EQ(ChooseYAxisAreaWidth(c.stored, c.axes), c.width);
  }
}

using test::HearingRoot;

class GraphRootTest : public test::GraphRootSkinTest {
 protected:
  // Counts the pages with the lowest state bit set. GetPage may give null for a slot, and such a
  // slot counts as not shown.
  static int ShownTabs(CGGraphRoot& root) {
    int shown = 0;
    for (int g = 0; g < kPrintGroupSlots; ++g)
      if (CGTabPage* page = root.GetPageController()->GetPage(g)) shown += page->GetState() & 1 ? 1 : 0;
    return shown;
  }
};

TEST_F(GraphRootTest, TwoGroupsWithChannelsGiveTwoTabsAndATabChangeMovesEveryWindow) {
  test::GroupedDocument d({0, 0, 3, 0, 0, 2});
  ASSERT_TRUE(d.loaded);
  // Set before the root is made, so that the first graph is already built on the page of group 2.
  d.doc.GetGroupDataManager()->SetCurrentGroupIndex(2);
  CGGraphRoot* root = GraphRootOf(d);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(GetViewRootClass(EViewRoot::kGraph), &CGGraphRoot::kClassDesc);
  EXPECT_EQ(ShownTabs(*root), 2);
  ASSERT_NE(root->GetGraph(), nullptr);
  EXPECT_EQ(root->GetGraph()->GetParent(), root->GetPageController()->GetPage(2));
  EXPECT_EQ(root->GetWaveform()->GetId(), 2);

  // Made after the graph root, so what it hears starts with the tab change below and holds nothing
  // from the building of the first window.
  auto* other = new HearingRoot(&d.doc);
  CGPageController* pages = root->GetPageController();
  // Selecting the page is the only thing done here. The document's group, the notice to the other
  // window and the move of the graph must all follow from it.
  pages->SelectPage(pages->GetPage(5));
  EXPECT_EQ(d.doc.GetCurrentGroupIndex(), 5);
  // Counted, not compared with a whole list: other codes may arrive as well, but the group change
  // must be heard exactly once.
  EXPECT_EQ(std::count(other->heard.begin(), other->heard.end(), kNotifyGroupChanged), 1);
  // The one graph moved to the new page and was bound to group 5.
  EXPECT_EQ(root->GetGraph()->GetParent(), pages->GetPage(5));
  EXPECT_EQ(root->GetWaveform()->GetId(), 5);
  EXPECT_EQ(pages->GetCurrentIndex(), 5);
}

TEST_F(GraphRootTest, AGroupWithoutChannelsDisposesTheGraphAndALaterOneMakesItAgain) {
  test::GroupedDocument d({2, 0, 1});
  ASSERT_TRUE(d.loaded);
  d.doc.GetGroupDataManager()->SetCurrentGroupIndex(0);
  CGGraphRoot* root = GraphRootOf(d);
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->GetGraph(), nullptr);
  // The index is set directly on the group manager, so the test hands the root its notification
  // itself.
  d.doc.GetGroupDataManager()->SetCurrentGroupIndex(1);
  root->OnNotify(kNotifyGroupChanged, nullptr);
  EXPECT_EQ(root->GetGraph(), nullptr);
  // The print command follows the graph: off while there is none, and on again once a later group
  // has brought it back.
  EXPECT_FALSE(root->UpdatePrintCommand());
  d.doc.GetGroupDataManager()->SetCurrentGroupIndex(2);
  root->OnNotify(kNotifyGroupChanged, nullptr);
  // The graph has to be fetched again after each group change. A pointer taken before the switch
  // to group 1 would refer to the disposed one.
  ASSERT_NE(root->GetGraph(), nullptr);
  EXPECT_EQ(root->GetGraph()->GetParent(), root->GetPageController()->GetPage(2));
  EXPECT_NE(root->GetGraph()->GetColorOverview(), nullptr);
  EXPECT_TRUE(root->UpdatePrintCommand());
}

TEST_F(GraphRootTest, ZoomStopsAtTheFirstAndTheLastGridInterval) {
  test::GroupedDocument d({2});
  // GraphRootOf checks the loading itself and gives null when it failed, so the assertion on the
  // root is enough before the document is used.
  CGGraphRoot* root = GraphRootOf(d);
  ASSERT_NE(root, nullptr);
  STimeAxisParam& axis = d.doc.GetDisplayParams().GetTimeAxisParam();
  axis.SetGridIntervalIndex(1);
  root->ZoomIn();
  EXPECT_EQ(axis.GetGridIntervalIndex(), 0);
  // Zooming in lowers the index, 1 to 0 above. A second step would reach -1, in front of the first
  // interval, so the index has to stay at 0.
  root->ZoomIn();
  EXPECT_EQ(axis.GetGridIntervalIndex(), 0);
  axis.SetGridIntervalIndex(kGridIndexLast);
  // Zooming out raises the index, so at the last interval it is the upper end that must hold.
  root->ZoomOut();
  EXPECT_EQ(axis.GetGridIntervalIndex(), kGridIndexLast);
  // The whole data: the shown range starts at the data.
  root->ShowAll();
  SPreciseTime start, end;
  ASSERT_TRUE(root->GetVisibleTimeRange(start, end));
  EXPECT_EQ(start.seconds, d.doc.GetStartTime().seconds);
}

TEST_F(GraphRootTest, AnUnchangedLegendModeNotifiesNobody) {
  test::GroupedDocument d({2});
  CGGraphRoot* root = GraphRootOf(d);
  ASSERT_NE(root, nullptr);
  SLegendParam& legend = d.doc.GetDisplayParams().GetLegendParam();
  // Written directly to the parameters, so that the root's call with 1 below finds nothing to
  // change.
  legend.SetLegendMode(1);
  // The circular roots hear of a legend change.
  auto* circular = new HearingRoot(&d.doc);
  // The notice goes to roots of the class registered for the circular view. Registering
  // HearingRoot's class lets the listener above stand in for one.
  SetViewRootClass(EViewRoot::kCircular, &HearingRoot::kClassDesc);
  root->SetLegendMode(1);
  EXPECT_TRUE(circular->heard.empty());
  root->SetLegendMode(2);
  // The registration is not tied to this test's objects and is taken back before the results are
  // checked. Only EXPECT lines come before it, and these do not leave the test early.
  SetViewRootClass(EViewRoot::kCircular, nullptr);
  EXPECT_EQ(circular->heard, std::vector<int>{kNotifyLegend});
  EXPECT_EQ(legend.GetLegendMode(), 2);
  EXPECT_EQ(root->GetWaveform()->GetLegendMode(), 2);
}

TEST_F(GraphRootTest, CursorAUnsetClearsBothCursorsOfTheGraph) {
  test::GroupedDocument d({2});
  CGGraphRoot* root = GraphRootOf(d);
  ASSERT_NE(root, nullptr);
  SCursorParam& cursor = d.doc.GetDisplayParams().GetCursorParam();
  // The document keeps cursors as data numbers and the waveform keeps them as times. The
  // notification makes the root convert them, here 10 and 20.
  cursor.SetCursorA(10);
  cursor.SetCursorB(20);
  root->OnNotify(kNotifyCursorsA, nullptr);
  SPreciseTime a, b;
  root->GetWaveform()->GetCursorTimes(a, b);
  EXPECT_EQ(a.seconds, d.doc.GetTimeOfDataNo(10).seconds);
  EXPECT_EQ(b.seconds, d.doc.GetTimeOfDataNo(20).seconds);
  // Only A is unset, and B is still 20 in the parameters. The graph must nevertheless drop both,
  // which it reports as times of zero seconds.
  cursor.SetCursorA(-1);
  root->OnNotify(kNotifyCursorsA, nullptr);
  root->GetWaveform()->GetCursorTimes(a, b);
  EXPECT_EQ(a.seconds, 0);
  EXPECT_EQ(b.seconds, 0);
}

TEST_F(GraphRootTest, EditKeysAreLeftAloneWithoutAnOpenEdit) {
  test::GroupedDocument d({2});
  CGGraphRoot* root = GraphRootOf(d);
  ASSERT_NE(root, nullptr);
  // False means that the key was not taken. V is tried with both values of the second argument.
  EXPECT_FALSE(root->OnEditKey('V', true));
  EXPECT_FALSE(root->OnEditKey('F', true));
  EXPECT_FALSE(root->OnEditKey('V', false));
}

TEST_F(GraphRootTest, TheStoredSelectionMovesToAShownChannel) {
  test::GroupedDocument d({3});
  ASSERT_TRUE(d.loaded);
  SYAxisParam& yAxis = d.doc.GetDisplayParams().GetYAxisParam();
  // Three channels have the places 0 to 2, so 40 fits none. It is stored before the root exists
  // because making the root is what has to correct it.
  yAxis.SetGroupAxis(0, 0, 40);  // beyond the group's channels
  CGGraphRoot* root = GraphRootOf(d);
  ASSERT_NE(root, nullptr);
  int32_t axis = 0, place = 0;
  yAxis.GetGroupAxis(0, axis, place);
  // Any place of the group will do. The test fixes the range and not which channel is chosen.
  EXPECT_GE(place, 0);
  EXPECT_LT(place, 3);
}


TEST(GraphPrinting, GridIntervalOfASpanIsTheNearerTableRow) {
  struct Case {
    double span, grid;
  };
  // The expected values fit a sixth of the span, taken to the nearer row: 60 / 6 = 10, while 1.4
  // goes to 1 and 1.6 to 2. Spans that are tiny, zero or negative end at the smallest row, 0.05,
  // and huge ones at the largest.
  for (const Case& c : {Case{60, 10}, Case{90, 10}, Case{0.1, 0.05}, Case{0, 0.05}, Case{-5, 0.05},
                        Case{6 * 7776000.0, 7776000}, Case{1e12, 7776000}, Case{6 * 1.4, 1}, Case{6 * 1.6, 2}}) {
    SCOPED_TRACE(testing::Message() << "span " << c.span);
    // The range starts at 1000 and not at 0, so the result has to come from the difference of the
    // two times.
    EXPECT_DOUBLE_EQ(PickGridInterval(1000.0, 1000.0 + c.span), c.grid);
  }
}

TEST(GraphPrinting, AnHourAtOneSecondOnA600DpiPlotTakesEightPagesTheLastEndingAtTheRange) {
  // 4000 px at 600 dpi: 8.47 divisions of 60 s (grid row 10): 508 points a page.
  EXPECT_NEAR(GetPlotDivisions(4000, 600), 8.4667, 1e-3);
  // A resolution of 0 cannot be divided by, and gives one division instead.
  EXPECT_DOUBLE_EQ(GetPlotDivisions(4000, 0), 1.0);
  // 3600 points at 508 a page are 7.09 pages, and the started page counts in full, hence 8.
  EXPECT_EQ(GraphPrintPageCount(3600, 4000, 600, 10, 1.0), 8);
  // Pages are numbered from 1 here, so page 8 starts after seven full ones, at 7 * 508 = 3556. Its
  // drawing ends at 3600, the end of the range, and so covers only 44 seconds.
  const SPrintPageSpan last = PrintPageWindow(0, 3600, 8, GetPlotDivisions(4000, 600), 60, 1.0);
  EXPECT_DOUBLE_EQ(last.start, 7 * 508.0);
  EXPECT_DOUBLE_EQ(last.drawnEnd, 3600);
  // An interval of 0 divides as 1 ms, an empty range still prints a page.
  EXPECT_EQ(GraphPrintPageCount(0, 4000, 600, 10, 1.0), 1);
  EXPECT_EQ(GraphPrintPageCount(3600, 4000, 600, 10, 0.0), GraphPrintPageCount(3600, 4000, 600, 10, 0.001));
}

TEST(GraphPrinting, PrintFontPixelsAt600Dpi) {
  // Pixels are points * dpi / 72, rounded: 20 pt gives 166.7 and so 167. Size 2 fits 7.5 pt, which
  // is 62.5 and so 63 at 600 dpi, and exactly 10 at 96 dpi.
  EXPECT_EQ(GetPrintFontPixels(2, 600), 63);
  EXPECT_EQ(GetPrintFontPixels(0, 600), 50);    // 6 pt
  EXPECT_EQ(GetPrintFontPixels(10, 600), 167);  // 20 pt
  EXPECT_EQ(GetPrintFontPixels(2, 96), 10);
}

TEST_F(GraphRootTest, OnePageOutsidePageModeOrWithoutAGraph) {
  test::GroupedDocument d({2, 0});
  CGGraphRoot* root = GraphRootOf(d);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetPageCount(nullptr), 1);  // page mode off by default or a graph of no print width
  // Group 1 has no channels, so the notification leaves the root without a graph. The count must
  // still be 1 and not 0.
  d.doc.GetGroupDataManager()->SetCurrentGroupIndex(1);
  root->OnNotify(kNotifyGroupChanged, nullptr);
  EXPECT_EQ(root->GetPageCount(nullptr), 1);
}


TEST_F(GraphRootTest, TheUsersCursorsAndSelectionGoToTheDocumentAndItsOtherWindows) {
  test::GroupedDocument d({3});
  CGGraphRoot* root = GraphRootOf(d);
  ASSERT_NE(root, nullptr);
  auto* other = new HearingRoot(&d.doc);
  CGNgWaveform* area = root->GetWaveform();
  // Only A gets a time. The empty time given for B must reach the document as -1, its mark for an
  // unset cursor.
  area->SetCursorTimes(d.doc.GetTimeOfDataNo(12), SPreciseTime{});
  // Setting the times only prepares the area. This call reports the move as the user's and carries
  // it to the document and the other window.
  area->OnCursorMoved(kNotifyCursorsA);
  const SCursorParam& cursor = d.doc.GetDisplayParams().GetCursorParam();
  EXPECT_EQ(cursor.GetCursorA(), 12);
  EXPECT_EQ(cursor.GetCursorB(), -1);
  EXPECT_EQ(other->heard, std::vector<int>{kNotifyCursorsA});
  // Unchanged cursors tell nobody.
  area->OnCursorMoved(kNotifyCursorsA);
  EXPECT_EQ(other->heard.size(), 1u);

  // Place 2 differs from the 0 that the variable below starts with, so the check cannot pass
  // unless the document really stored it.
  area->SetSelection(0, 2);
  area->OnSelectionChanged(area, 0, 0);
  int32_t axis = 0, place = 0;
  d.doc.GetDisplayParams().GetYAxisParam().GetGroupAxis(0, axis, place);
  EXPECT_EQ(place, 2);
  EXPECT_EQ(other->heard.back(), kNotifySelection);
}


TEST_F(GraphRootTest, AStyleChangeGivesTheGraphTheDocumentsColours) {
  test::GroupedDocument d({2});
  CGGraphRoot* root = GraphRootOf(d);
  ASSERT_NE(root, nullptr);
  // This changes the document's parameters alone. The notification makes the root hand the colour
  // on to the waveform's graph.
  d.doc.GetDisplayParams().SetBackgroundColour(kDarkBackgroundColour);
  root->OnNotify(278, nullptr);
  EXPECT_EQ(root->GetWaveform()->GetGraph()->GetBackColor(), kDarkBackgroundColour);
}


// Every scroll of the trend graph, by its time bar or by the wheel, leaves the group holding the
// range shown.
TEST_F(GraphRootTest, AScrolledGraphStoresItsRangeInTheGroup) {
  test::GroupedDocument d({3});
  CGGraphRoot* root = GraphRootOf(d);
  ASSERT_NE(root, nullptr);
  // Size and layout come first, so that the time bar and the wheel's point (10, 10) belong to a
  // graph with a real area.
  root->SetSize(800, 500);
  root->LayoutAll();
  const SPreciseTime first = d.doc.GetTimeOfDataNo(0), later = d.doc.GetTimeOfDataNo(20);
  // The view begins at the very first data, so a step of the bar has to move its start to a later
  // time.
  root->ShowTimeRange(&first, &later, false);
  CGNgGraph* graph = root->GetWaveform()->GetGraph();
  ASSERT_NE(graph, nullptr);
  CGNgHTScrollBar* bar = graph->GetTimeScrollBar();
  ASSERT_NE(bar, nullptr);
  CGZRGroupData* group = d.doc.GetGroupDataManager()->GetCurrentGroup();
  // Both lambdas compare the start of a range only; the end is read and dropped.
  const auto stored = [&] {
    SPreciseTime a, b;
    group->GetDisplayedRange(a, b);
    return PreciseTimeToSeconds(a);
  };
  const auto shown = [&] {
    SPreciseTime a, b;
    EXPECT_TRUE(root->GetVisibleTimeRange(a, b));
    return PreciseTimeToSeconds(a);
  };
  // The group's range is emptied, so that a match after the step can only come from the scroll
  // having stored it.
  group->SetDisplayedRange(SPreciseTime{}, SPreciseTime{});

  bar->StepBy(1);
  EXPECT_GT(shown(), PreciseTimeToSeconds(first));
  EXPECT_DOUBLE_EQ(stored(), shown()) << "the time bar's step";

  // Emptied once more, or the range left by the bar could hide a wheel that stores nothing.
  group->SetDisplayedRange(SPreciseTime{}, SPreciseTime{});
  const double before = shown();
  graph->OnMouseWheel(0, 120, CGPoint64(10, 10));
  // Only a change is asked for, not its direction.
  EXPECT_NE(shown(), before);
  EXPECT_DOUBLE_EQ(stored(), shown()) << "the wheel";
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// A built graph root sets the engine's after-long-load hook: the keys and clicks queued while the
// progress box was up are thrown away, and every other message is kept.
TEST_F(GraphRootTest, AfterALongLoadQueuedKeysAndClicksAreThrownAway) {
  test::GroupedDocument d({0, 0, 3});
  ASSERT_TRUE(d.loaded);
  CGGraphRoot* root = GraphRootOf(d);
  ASSERT_NE(root, nullptr);
  NgAfterLongLoadHook hook = CGNgDataManager::GetAfterLongLoadHook();
  ASSERT_NE(hook, nullptr);
  MSG msg;
  // Empties the thread's queue, so that messages from building the root are not counted among
  // those posted below.
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  constexpr UINT kKept = WM_APP + 7;
  // The message to keep stands between the input messages. Clearing the whole queue would lose it,
  // and stopping at the first other message would leave WM_CHAR and WM_MOUSEMOVE behind.
  for (UINT m : {UINT(WM_KEYDOWN), UINT(WM_LBUTTONDOWN), kKept, UINT(WM_CHAR), UINT(WM_MOUSEMOVE)})
    PostThreadMessage(GetCurrentThreadId(), m, 0, 0);
  hook(root);
  std::vector<UINT> left;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) left.push_back(msg.message);
  // Further messages of other kinds may be in the queue, so the test counts its own and checks the
  // rest only for being neither key nor mouse messages.
  EXPECT_EQ(std::count(left.begin(), left.end(), kKept), 1);
  for (UINT m : left) {
    EXPECT_FALSE(m >= WM_KEYFIRST && m <= WM_KEYLAST) << m;
    EXPECT_FALSE(m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) << m;
  }
}

}  // namespace
}  // namespace ost
