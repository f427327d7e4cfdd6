// The circular root: its rules as plain functions first (zoom table, centred revolution, print
// rows, page count and page ranges), then the real root over a loaded document: the built tree,
// zoom, cursors, the chart's cursor report, the tab change, the parameter commands and the
// print pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "graph/circle/CircleCursor.h"
#include "graph/circle/CircleData.h"
#include "model/document/Groups.h"
#include "graph/circle/CircleScreen.h"
#include "graph/circular/NgCircleSpecGridAxis.h"
#include "graph/circular/NgCircleTrendAxis.h"
#include "graph/engine/NgYAxis.h"
#include "graph/engine/NgYAxisManager.h"
#include "graph/engine/NgYAxisScrlMgr.h"
#include "graph/engine/NgZoom.h"
#include "graph/overlays/NgLegendList.h"
#include "model/document/DocumentPorts.h"
#include "model/params/ZezaDurarParam.h"
#include "screens/CircularRoot.h"
#include "screens/PrintHeader.h"
#include "screens/GraphRoot.h"
#include "tests/screens/LoadedDoc.h"
#include "tests/screens/ScreensFixtures.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/PageController.h"
#include "ui/skin/Splitters.h"

namespace ost {
namespace {

// The table holds spans in seconds. A step moves to the nearest table entry below (in) or above
// (out) the current span, so a span that is not itself an entry lands on its neighbour instead of
// being rejected.
TEST(CircularRules, ZoomStepsThroughTheSpanTableAndStopsAtItsEnds) {
  struct Case {
    int from, in, out;
  };
  // 5000 lies between the entries 3600 and 7200, so zooming in gives 3600 and zooming out gives
  // 7200. Beyond an end the span stays as it is and is not pulled to the last entry: 1 stays 1 on
  // zoom in, and 3000000 stays 3000000 on zoom out.
  for (const Case& c : {Case{7200, 3600, 21600}, Case{3600, 600, 7200}, Case{5000, 3600, 7200},
                        Case{2419200, 1209600, 2419200}, Case{1, 1, 60}, Case{3000000, 2419200, 3000000}}) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(RoundScaleZoomIn(c.from), c.in);
    EXPECT_EQ(RoundScaleZoomOut(c.from), c.out);
  }
}

// The third argument is the span in seconds, which the sampling interval turns into samples before
// it is added to the cursors. The fifth is the revolution's length in samples, taken off half the
// sum. With cursors 1000 and 2000 the midpoint 1500 ends up in the middle of 1200 .. 1799.
TEST(CircularRules, TheRevolutionCentresOnTheCursorsWithinTheData) {
  // e = (1000 + 2000 + 600) / 2 = 1800: the revolution covers 1200 .. 1799.
  EXPECT_EQ(CircularCentredStart(1000, 2000, 600, 1.0, 600, 5000), 1200);
  // e = 3300, 3300 - 3600 is below 0.
  EXPECT_EQ(CircularCentredStart(1000, 2000, 3600, 1.0, 3600, 5000), 0);
  // Never beyond the last revolution, and 0 when the data are shorter than one.
  EXPECT_EQ(CircularCentredStart(4800, 4900, 600, 1.0, 600, 5000), 4400);
  // Half the sum is 315, and both 315 - 600 and the last possible start, 100 - 600, are negative.
  // The lower limit 0 must therefore win over the upper one, or the start would be a negative data
  // number.
  EXPECT_EQ(CircularCentredStart(10, 20, 600, 1.0, 600, 100), 0);
  // A sampling interval of 0 divides as 1 ms.
  EXPECT_EQ(CircularCentredStart(0, 0, 1, 0.0, 0, 5000), 500);
}

// The row comes from a stored print setting and selects the length of one printed revolution. An
// unusable row still has to give a length above zero, because the page count divides by it.
TEST(CircularRules, PrintRowsOutsideFourToThirtyOneAreRowSixteen) {
  struct Case {
    int row;
    double seconds;
  };
  // Rows 4 and 31 are the ends of the valid range and keep their own lengths. Rows 3 and 32 lie
  // just outside and fall back to 3600 s, the length of row 16.
  for (const Case& c : {Case{16, 3600}, Case{24, 86400}, Case{29, 2419200}, Case{4, 1}, Case{31, 7776000},
                        Case{40, 3600}, Case{-1, 3600}, Case{2, 3600}, Case{3, 3600}, Case{32, 3600}}) {
    SCOPED_TRACE(c.row);
    EXPECT_DOUBLE_EQ(CircularRevolutionSeconds(c.row), c.seconds);
  }
}

// The count is the range divided by the revolution, rounded up: 90000 s at 3600 s fills exactly 25
// pages, and one second more opens a 26th. An empty or reversed range still gives one page.
TEST(CircularRules, PagesAreRevolutionsOfTheRangeAtLeastOneAndAtMostTheJobLimit) {
  EXPECT_EQ(CircularPageCount(25 * 3600.0, 3600), 25);
  EXPECT_EQ(CircularPageCount(25 * 3600.0 + 1, 3600), 26);
  EXPECT_EQ(CircularPageCount(0, 3600), 1);
  EXPECT_EQ(CircularPageCount(-5, 3600), 1);
  EXPECT_EQ(CircularPageCount(1e12, 1), kMaxPrintJobPages);
}

// The first two arguments are the range in seconds from the data's start, followed by the page
// number counted from 1 and the page count. The result keeps two pairs of data numbers: the
// revolution, which may lie partly or wholly outside the data, and the part of the curve to draw,
// which is limited to samples that exist.
TEST(CircularRules, APageKeepsItsDataNumbersAndDrawsOnlyTheData) {
  // Page 3 of 25 at 1 s and 3600 s: the revolution starts at t0 + 7200 s, the curve a sample
  // earlier.
  SCircularPageRange r = CircularPageRange(0, 90000, 3, 25, 3600, 0, 1.0, 100000);
  // (3 - 1) * 3600 = 7200, and the revolution's last number is 7200 + 3600 - 1 = 10799.
  EXPECT_EQ(r.revolutionFirst, 7200);
  EXPECT_EQ(r.revolutionLast, 10799);
  // 7199 is also the last number of page 2. The revolutions do not overlap, but the curves share
  // this sample, so the line from 7199 to 7200 is not lost between two pages.
  EXPECT_EQ(r.drawFirst, 7199);
  EXPECT_EQ(r.drawLast, 10799);
  // A group's first page draws from its own first sample, never from -1.
  r = CircularPageRange(0, 90000, 1, 25, 3600, 0, 1.0, 100000);
  EXPECT_EQ(r.drawFirst, 0);
  // The last page ends at the range's end.
  r = CircularPageRange(0, 90000 - 100, 25, 25, 3600, 0, 1.0, 100000);
  // Page 25 covers 86400 .. 89999, but the range stops at 89900, so the curve ends there.
  EXPECT_EQ(r.drawLast, 89900);
  // A range starting before the data keeps the revolution's numbers; the curve starts at 0.
  r = CircularPageRange(-1800, 7200, 1, 3, 3600, 0, 1.0, 100000);
  // The revolution is not moved to fit the data: it runs from -1800 to -1800 + 3600 - 1 = 1799.
  // Moving its start to 0 would turn the curve away from its place on the circle.
  EXPECT_EQ(r.revolutionFirst, -1800);
  EXPECT_EQ(r.drawFirst, 0);
  EXPECT_EQ(r.drawLast, 1799);
  // Pages past the data draw nothing.
  r = CircularPageRange(0, 90000, 20, 25, 3600, 0, 1.0, 3600);
  EXPECT_EQ(r.revolutionFirst, 19 * 3600);
  // An empty page is expressed as first greater than last. Here the page starts at 68400 while the
  // last of the 3600 samples is 3599. Code that uses the range has to test for this before it
  // draws.
  EXPECT_GT(r.drawFirst, r.drawLast);
  // One page: the revolution ends at the range's end.
  r = CircularPageRange(100, 1000, 1, 1, 3600, 0, 1.0, 5000);
  // A single page is anchored at its end, not at its start: 1000 - 3600 + 1 = -2599 is the first
  // number. The curve still starts at the range's own start, 100, with no earlier sample added.
  EXPECT_EQ(r.revolutionLast, 1000);
  EXPECT_EQ(r.revolutionFirst, 1000 - 3600 + 1);
  EXPECT_EQ(r.drawFirst, 100);
  EXPECT_EQ(r.drawLast, 1000);
  // A sampling interval of 0 counts as 1 ms.
  r = CircularPageRange(0, 10, 1, 1, 3600, 0, 0.0, 20000);
  // 10 s at 1 ms a sample is 10000 samples.
  EXPECT_EQ(r.drawLast, 10000);
}

using test::HearingRoot;

// Builds real roots on top of the skin that the base fixture sets up. The ports are installed for
// both kinds of root, because some tests open a graph root beside the circular one.
class CircularRootTest : public test::SkinTest {
 protected:
  void SetUp() override {
    test::SkinTest::SetUp();
    InstallCircularRootPorts();
    InstallGraphRootPorts();
  }
  void TearDown() override {
    // The font size mode is static and outlives the test. It is reset here and not only in the
    // tests, since a failed ASSERT leaves a test before its own last lines run.
    CGFontSizeType::SetMode(0);
    test::SkinTest::TearDown();
  }
  // The caller owns the root and deletes it while the document is still alive. A null result is
  // passed on, so the tests assert on it before use. The size is given by hand because there is no
  // real window to send it.
  static CGCircularRoot* Make(CGDataDoc& doc) {
    CGCircularRoot* root = CreateCircularRoot(&doc, 0, 3, nullptr, nullptr, 0);
    if (root) {
      root->OnSize(0, 900, 600);
    }
    return root;
  }
};

TEST_F(CircularRootTest, TheBuiltTreeHoldsTheChartOnTheCurrentGroupsPage) {
  // The list gives the channels of each group: group 0 has two, group 1 none and group 2 three.
  // Page and group numbers match, which is why the chart is looked for on page 2.
  test::GroupedDocument d({2, 0, 3});
  ASSERT_TRUE(d.loaded);
  d.doc.GetGroupDataManager()->SetCurrentGroupIndex(2);
  CGCircularRoot* root = Make(d.doc);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(GetViewRootClass(EViewRoot::kCircular), &CGCircularRoot::kClassDesc);
  ASSERT_NE(root->GetPageController(), nullptr);
  // There is a page for every group slot, not only for the loaded groups. An empty group is hidden
  // and not left out, so the numbers of the later pages do not shift.
  EXPECT_EQ(root->GetPageController()->GetPageCount(), kPrintGroupSlots);
  EXPECT_EQ(root->GetPageController()->GetPage(1)->GetState() & 1, 0u);  // no channels: hidden
  CGZRCircleWaveform* area = root->GetWaveform();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->GetId(), kCircleWaveformId);
  EXPECT_EQ(area->GetParent(), root->GetPageController()->GetPage(2));
  CGNgCircleGraph* chart = area->GetChart();
  ASSERT_NE(chart, nullptr);
  EXPECT_NE(CGCast<CGZRCircleGraph>(chart), nullptr);
  EXPECT_NE(CGCast<CGZRLegendList>(chart->GetLegend()), nullptr);
  EXPECT_EQ(chart->GetLegend()->GetWidth(), kCircleLegendWidth);
  ASSERT_NE(chart->GetNgTimeAxis(), nullptr);
  EXPECT_EQ(chart->GetNgTimeAxis()->GetId(), kCircleTimeAxisId);
  // The axis must also be reachable by its id from the root, not only through the chart's own
  // pointer.
  EXPECT_EQ(root->FindById(kCircleTimeAxisId), chart->GetNgTimeAxis());
  // All rings are built at once, whatever the group's channel count; this group has only three
  // channels.
  EXPECT_EQ(chart->GetRingAxisCount(), kCircleChannelCount);
  EXPECT_NE(area->GetYAxisScrollManager(), nullptr);
  EXPECT_NE(area->GetSplitter(), nullptr);
  ASSERT_NE(chart->GetScreen(), nullptr);
  EXPECT_EQ(chart->GetScreen()->GetPointCount(), 100);
  // The page header follows the tabs.
  EXPECT_NE(CGCast<CGPrintHeader>(root->GetPageController()->GetNextSibling()), nullptr);
  delete root;
}

TEST_F(CircularRootTest, TheRingsStartTwelvePixelsApartAndTheLargeLegendIsTwiceAsWide) {
  // The ring layout needs neither a root nor a document, so the area is built alone with the same
  // factory and counts.
  CGZRCircleWaveform area(nullptr, kCircleWaveformId, 3, 0, 0, 0, 0);
  area.BuildWith(GetCircularFactory(), kCircleLegendWidth, kCircleAxisCount, kCircleChannelCount);
  CGNgCircleGraph* chart = area.GetChart();
  ASSERT_NE(chart, nullptr);
  // The tops are 25, 37 and, for the last ring checked, 25 + 12 * 49 = 613.
  for (int i : {0, 1, 49}) EXPECT_EQ(chart->GetRingAxis(i)->Rect().top, 25 + 12 * i);

  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  // Set before the root is made, so that the legend is built with the large width; nothing here
  // applies the mode afterwards.
  CGFontSizeType::SetMode(1);
  CGCircularRoot* root = Make(d.doc);
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->GetWaveform(), nullptr);
  EXPECT_EQ(root->GetWaveform()->GetChart()->GetLegend()->GetWidth(), kCircleLegendWidthLarge);
  delete root;
}

// The strip's scroll area holds the value axes: its content is as wide as the axes, so the
// shown axes lie inside it.
TEST_F(CircularRootTest, TheValueAxesLieInsideTheYAxisStrip) {
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  CGCircularRoot* root = Make(d.doc);
  ASSERT_NE(root, nullptr);
  CGNgYAxisManager* axes = root->GetWaveform()->GetYAxisManager();
  ASSERT_NE(axes, nullptr);
  ASSERT_NE(axes->GetAxis(0), nullptr);
  ASSERT_NE(axes->GetAxis(0)->GetState() & CG_STATE_VISIBLE, 0u);
  EXPECT_GT(axes->GetWidth(), 0);
  // Both widths must agree, or the strip would scroll over a content that is wider or narrower
  // than the axes in it.
  EXPECT_EQ(axes->GetWidth(), root->GetWaveform()->GetYAxisScrollManager()->GetAxesWidth());
  // The group has two channels, so axes 0 and 1 are the ones that matter.
  for (int i : {0, 1}) EXPECT_LE(axes->GetAxis(i)->Rect().right, axes->GetWidth()) << i;
  delete root;
}

// The large font size doubles the chart's bars and buttons; Normal brings them back.
TEST_F(CircularRootTest, TheLargeFontSizeDoublesTheTabsBarsAndZoomButtons) {
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  CGCircularRoot* root = Make(d.doc);
  ASSERT_NE(root, nullptr);
  CGZRCircleWaveform* area = root->GetWaveform();
  ASSERT_NE(area, nullptr);
  CGNgYAxisManager* axes = area->GetYAxisManager();
  ASSERT_NE(axes, nullptr);
  ASSERT_GT(axes->GetAxisCount(), 0);
  // Reads the sizes anew at each call, so the same checks serve before and after a mode change.
  // The first and the last axis are checked to catch a resize that stops early. A failed ASSERT in
  // here leaves only the lambda, not the test.
  auto expectSizes = [&](int factor) {
    EXPECT_EQ(area->GetSplitter()->GetWidth(), 5 * factor);
    EXPECT_EQ(area->GetYAxisScrollManager()->GetBarThickness(), 16 * factor);
    EXPECT_EQ(area->GetChart()->GetScrollBar()->GetHeight(), 16 * factor);
    for (int i : {0, axes->GetAxisCount() - 1}) {
      ASSERT_NE(axes->GetAxis(i), nullptr);
      ASSERT_NE(axes->GetAxis(i)->GetZoom(), nullptr);
      EXPECT_EQ(axes->GetAxis(i)->GetZoom()->GetWidth(), 24 * factor) << i;
    }
  };
  expectSizes(1);
  CGFontSizeType::SetMode(1);
  // An existing root takes the new mode through this call. Sizes have to be worked out from the
  // mode and not from the current size, or going back to Normal would not restore them.
  root->ApplyFontSizeMode();
  expectSizes(2);
  CGFontSizeType::SetMode(0);
  root->ApplyFontSizeMode();
  expectSizes(1);
  delete root;
}

// The alarm band lies round the inner circle (inside) or just inside the outer data circle
// (outside), on the screen and on paper.
TEST_F(CircularRootTest, TheAlarmPositionMovesTheAlarmBand) {
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  d.doc.GetDisplayParams().SetShowAlarm(1);
  CGCircularRoot* root = Make(d.doc);
  ASSERT_NE(root, nullptr);
  CGCircleScreen* screen = root->GetWaveform()->GetChart()->GetScreen();
  ASSERT_NE(screen, nullptr);
  RECT inside{}, outside{};
  int width = 0;
  root->SetAlarmPosition(kCircleAlarmInside);
  EXPECT_FALSE(screen->AreAlarmsOutside());
  screen->GetAlarmBandRect(inside, width);
  // Half the band's width is its outer radius. Inside, the band rests on the inner circle and
  // grows outwards by its own thickness.
  EXPECT_EQ((inside.right - inside.left) / 2, screen->GetInnerRadius() + width);
  root->SetAlarmPosition(kCircleAlarmOutside);
  EXPECT_EQ(d.doc.GetDisplayParams().GetCircleAlarmPosition(), kCircleAlarmOutside);
  EXPECT_TRUE(screen->AreAlarmsOutside());
  screen->GetAlarmBandRect(outside, width);
  RECT plot;
  screen->GetRectInRoot(&plot);
  // The outer data circle fits the shorter side of the plot: half of that side less the margin.
  const int outer = std::min(plot.right - plot.left, plot.bottom - plot.top) / 2 - screen->GetOuterMargin();
  // Outside, the band's outer edge lies on the data circle itself, so its thickness extends
  // inwards and it stays within the plot.
  EXPECT_EQ((outside.right - outside.left) / 2, outer);
  EXPECT_GT(outside.right - outside.left, inside.right - inside.left);
  // The document's value reaches a new chart too (notification 11 and building).
  root->SetAlarmPosition(kCircleAlarmInside);
  // Written straight to the document and not through SetAlarmPosition, so the notification has to
  // carry the value to the chart.
  d.doc.GetDisplayParams().SetCircleAlarmPosition(kCircleAlarmOutside);
  root->OnNotify(11, nullptr);
  EXPECT_TRUE(screen->AreAlarmsOutside());
  delete root;
}

TEST_F(CircularRootTest, ZoomFollowsTheTableAndIsDisabledAtItsLimits) {
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  CGCircularRoot* root = Make(d.doc);
  ASSERT_NE(root, nullptr);
  CDisplayParamManager& params = d.doc.GetDisplayParams();
  params.SetRoundScale(7200);
  ASSERT_TRUE(root->CanZoomIn());
  root->ZoomIn();
  EXPECT_EQ(params.GetRoundScale(), 3600);
  EXPECT_EQ(root->GetWaveform()->GetRevolutionSeconds(), 3600);
  // The root stops at 3600 with this document although the table goes on to 600: the root's limit
  // is separate from the table's ends. SetRoundScale is not bound to the zoom steps, as the
  // centring test shows with 600.
  EXPECT_FALSE(root->CanZoomIn());
  EXPECT_TRUE(root->IsRoundScale(3600));
  root->ZoomOut();
  EXPECT_EQ(params.GetRoundScale(), 7200);
  params.SetRoundScale(2419200);
  EXPECT_FALSE(root->CanZoomOut());
  // At the limit the command itself does nothing, so a caller that does not ask CanZoomOut first
  // cannot change the span.
  root->ZoomOut();
  EXPECT_EQ(params.GetRoundScale(), 2419200);
  params.SetRoundScale(5000);
  root->ZoomIn();
  EXPECT_EQ(params.GetRoundScale(), 3600);
  // Set again because the zoom in above has already moved the span to 3600.
  params.SetRoundScale(5000);
  root->ZoomOut();
  EXPECT_EQ(params.GetRoundScale(), 7200);
  delete root;
}

TEST_F(CircularRootTest, ARoundScaleCentresTheRevolutionOnTheCursors) {
  test::LoadedDataDoc d(0x11, 5000);
  ASSERT_TRUE(d.loaded);
  d.doc.GetDisplayParams().GetCursorParam().SetCursorA(1000);
  d.doc.GetDisplayParams().GetCursorParam().SetCursorB(2000);
  CGCircularRoot* root = Make(d.doc);
  ASSERT_NE(root, nullptr);
  CGCircleScreen* screen = root->GetWaveform()->GetChart()->GetScreen();
  // The start is worked out from the document's cursors, not from the revolution shown before:
  // (1000 + 2000 + 600) / 2 - 600 = 1200.
  root->SetRoundScale(600);
  EXPECT_EQ(screen->GetFirstIndex(), 1200);
  // The shown revolution (the time axis takes it from the screen when the chart paints): data
  // numbers 1200 to 1799.
  CGCircleTrendAxis* axis = root->GetWaveform()->GetChart()->GetNgTimeAxis();
  // Nothing paints in this test, so the axis is asked to fetch its range by hand.
  axis->UpdateIndexRange();
  EXPECT_EQ(axis->GetFirstIndex(), 1200);
  EXPECT_EQ(axis->GetLastIndex(), 1799);
  // Half of 1000 + 2000 + 3600 is 3300, which is less than a revolution, so the start is held at
  // 0.
  root->SetRoundScale(3600);
  EXPECT_EQ(screen->GetFirstIndex(), 0);
  delete root;
}

TEST_F(CircularRootTest, MovingOneCursorOnTheChartTellsTheOtherWindowsWhichOne) {
  test::LoadedDataDoc d(0x11, 5000);
  ASSERT_TRUE(d.loaded);
  SCursorParam& cursor = d.doc.GetDisplayParams().GetCursorParam();
  cursor.SetCursorA(100);
  cursor.SetCursorB(200);
  CGCircularRoot* root = Make(d.doc);
  ASSERT_NE(root, nullptr);
  // A second root on the same document takes the place of another window and records the codes it
  // is sent.
  auto* other = new HearingRoot(&d.doc);
  CGZRCircleWaveform* area = root->GetWaveform();
  CGCircleCursor* chartCursor = area->GetChart()->GetScreen()->GetCursor();
  ASSERT_NE(chartCursor, nullptr);
  // This only moves the cursors on the chart; the event on the next line makes the root compare
  // them with the document. A is still 100 and B goes from 200 to 300, so B alone is stored and
  // reported.
  area->SetCursorIndexes(100, 300);
  chartCursor->FireEvent(CG_EVENT_VALUE_CHANGED);
  EXPECT_EQ(cursor.GetCursorB(), 300);
  EXPECT_EQ(other->heard, std::vector<int>{kNotifyCursorsB});
  other->heard.clear();
  // B already equals the document's 300, so this time only A differs. Had the first report not
  // been stored, B would be announced again.
  area->SetCursorIndexes(150, 300);
  chartCursor->FireEvent(CG_EVENT_VALUE_CHANGED);
  EXPECT_EQ(cursor.GetCursorA(), 150);
  EXPECT_EQ(other->heard, std::vector<int>{kNotifyCursorsA});
  delete root;
}

TEST_F(CircularRootTest, ATabClickSendsOneGroupChangeAndRebindsTheChart) {
  test::GroupedDocument d({2, 0, 3});
  ASSERT_TRUE(d.loaded);
  CGCircularRoot* root = Make(d.doc);
  ASSERT_NE(root, nullptr);
  auto* other = new HearingRoot(&d.doc);
  CGPageController* pages = root->GetPageController();
  pages->SelectPage(pages->GetPage(2));
  EXPECT_EQ(d.doc.GetCurrentGroupIndex(), 2);
  // Exactly one notification: the root's own handling of the change must not select the page again
  // and send a second one.
  EXPECT_EQ(other->Count(kNotifyGroupChanged), 1);
  EXPECT_EQ(root->GetWaveform()->GetParent(), pages->GetPage(2));
  EXPECT_TRUE(root->HasChannels());
  // A group without channels leaves an empty page; a later one brings the same chart back.
  CGZRCircleWaveform* chart = root->GetWaveform();
  // The manager is set directly and the code is delivered by hand, so this part tests the root's
  // reaction alone, without a tab click.
  d.doc.GetGroupDataManager()->SetCurrentGroupIndex(1);
  root->OnNotify(kNotifyGroupChanged, nullptr);
  EXPECT_FALSE(root->HasChannels());
  EXPECT_EQ(chart->GetState() & CG_STATE_VISIBLE, 0u);
  d.doc.GetGroupDataManager()->SetCurrentGroupIndex(0);
  root->OnNotify(kNotifyGroupChanged, nullptr);
  EXPECT_EQ(root->GetWaveform(), chart);
  EXPECT_EQ(chart->GetParent(), pages->GetPage(0));
  EXPECT_NE(chart->GetState() & CG_STATE_VISIBLE, 0u);
  delete root;
}

TEST_F(CircularRootTest, ParameterCommandsStoreTheValueAndTellTheGraphWindows) {
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  CGCircularRoot* root = Make(d.doc);
  ASSERT_NE(root, nullptr);
  // A graph root of the document hears the codes.
  struct GraphListener : CGGraphRoot {
    using CGGraphRoot::CGGraphRoot;
    // Records the code without calling the base class, so the listener does not react to what it
    // hears and the list holds just what the commands sent.
    void OnNotify(int code, void*) override { heard.push_back(code); }
    std::vector<int> heard;
  };
  auto* graph = new GraphListener(&d.doc, 0, 3, nullptr, nullptr, 0, 12);
  CDisplayParamManager& params = d.doc.GetDisplayParams();
  const int legend = params.GetLegendParam().GetShowLegend();
  root->ToggleLegend();
  EXPECT_NE(params.GetLegendParam().GetShowLegend(), legend);
  root->SetLegendMode(2);
  root->SetLegendMode(2);  // unchanged: nothing
  root->ToggleTimeGrid();
  root->SetTimeGridDensity(3);
  root->SetWaveThickness(5);
  root->SetYZoomMode(2);
  root->SetScaleIntervalMode(2);
  // Picks whichever position is not the current one. Setting the same value again would be silent
  // anyway and would prove nothing.
  root->SetAlarmPosition(params.GetCircleAlarmPosition() == 1 ? 2 : 1);  // no code
  // In order: legend toggle and legend mode (282 each), time grid toggle (310), time grid density
  // (283), wave thickness (285), Y zoom mode (286) and scale interval (325). The repeated legend
  // mode and the alarm position add nothing.
  EXPECT_EQ(graph->heard, (std::vector<int>{282, 282, 310, 283, 285, 286, 325}));
  EXPECT_EQ(params.GetLegendParam().GetLegendMode(), 2);
  EXPECT_EQ(params.GetTimeAxisParam().GetTAxisGridDensity(), 3);
  EXPECT_EQ(params.GetWaveThickness(), 5);
  EXPECT_EQ(params.GetYAxisParam().GetZoomMode(), 2);
  EXPECT_EQ(params.GetYAxisParam().GetScaleIntervalMode(), 2);
  ASSERT_NE(root->GetWaveform()->GetYAxisAt(0), nullptr);
  EXPECT_EQ(root->GetWaveform()->GetYAxisAt(0)->GetScaleMode(), 2) << "the chart's axes take the scale interval";
  graph->heard.clear();
  const int density = params.GetYAxisParam().GetGridDensity();
  root->SetYGridDensity(density);  // refused: unchanged
  root->SetYGridDensity(density + 1);
  EXPECT_EQ(params.GetYAxisParam().GetGridDensity(), density + 1);
  // A single 283 shows that the refused call was silent. The code is shared with the time grid
  // density, so a listener cannot tell from it which of the two densities changed.
  EXPECT_EQ(graph->heard, std::vector<int>{283});
  delete graph;
  delete root;
}

TEST_F(CircularRootTest, PagesOfAGroupFollowThePrintRangeAndTheIntervalRow) {
  test::LoadedDataDoc d(0x11, 100000);
  ASSERT_TRUE(d.loaded);
  CGCircularRoot* root = Make(d.doc);
  ASSERT_NE(root, nullptr);
  SPrintParam& print = d.doc.GetPrintParamRecord();
  // With this setting the page count follows the times passed to SetPrintRangeTimes.
  print.SetPrintRange(2);
  const SPreciseTime t0 = d.doc.GetStartTime();
  d.doc.SetPrintRangeTimes(t0, PreciseTimeAddSeconds(t0, 25 * 3600.0));
  // Row 16 is 3600 s, and the three invalid rows fall back to it, so 25 hours give 25 pages each
  // time.
  for (int row : {16, 40, -1, 2}) {
    print.SetCircularInterval(row);
    EXPECT_EQ(root->GetPageCount(nullptr), 25) << row;
  }
  print.SetCircularInterval(24);
  // Row 24 is a revolution of 86400 s: 25 hours fill one page and begin a second.
  EXPECT_EQ(root->GetPageCount(nullptr), 2);
  d.doc.SetPrintRangeTimes(t0, t0);
  EXPECT_EQ(root->GetPageCount(nullptr), 1);
  // A second a page over 100 days: the group and the job stop at 0xFFFE pages.
  print.SetCircularInterval(4);
  // 100 days are 8640000 revolutions of one second, far above the limit. The range is also much
  // longer than the loaded data, so the count depends on the range and not on the samples.
  d.doc.SetPrintRangeTimes(t0, PreciseTimeAddSeconds(t0, 100 * 86400.0));
  EXPECT_EQ(root->GetPageCount(nullptr), kMaxPrintJobPages);
  EXPECT_EQ(root->GetTotalPageCount(nullptr), kMaxPrintJobPages);
  // The drawing switch is set by a free function and so outlives this root; it is left on for the
  // tests that follow.
  CGSetDrawingEnabled(true);
  delete root;
}

TEST_F(CircularRootTest, TheRunnersSettingsTurnTheAlarmsOnAndTakeTheLegendAndZoom) {
  test::GroupedDocument d({3});
  ASSERT_TRUE(d.loaded);
  CGCircularRoot* root = Make(d.doc);
  ASSERT_NE(root, nullptr);
  CDisplayParamManager& params = d.doc.GetDisplayParams();
  // Turned off first, so that the 1 below can only come from applying the settings.
  params.SetShowAlarm(0);
  SZezaDurarParam settings(SAPTaskSetting{}, {});
  root->ApplyZezaDurarSettings(settings);
  EXPECT_EQ(params.GetShowAlarm(), 1);
  EXPECT_EQ(params.GetLegendParam().GetShowLegend(), settings.GetShowLegend());
  EXPECT_EQ(params.GetYAxisParam().GetZoomMode(), settings.GetYAxisZoomMode());
  delete root;
}

TEST_F(CircularRootTest, TheGraphWindowsCommandsReachTheCircularChart) {
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  CGCircularRoot* circular = Make(d.doc);
  CGGraphRoot* graph = CreateGraphRoot(&d.doc, 0, 3, nullptr, nullptr, 0);
  ASSERT_NE(circular, nullptr);
  ASSERT_NE(graph, nullptr);
  CGNgCircleGraph* chart = circular->GetWaveform()->GetChart();
  // The starting state is read and not assumed, because the toggle is only expected to reverse it.
  const bool shown = (chart->GetLegend()->GetState() & CG_STATE_VISIBLE) != 0;
  // The command is given to the graph root alone. The circular chart changes because both roots
  // belong to one document and the change is announced to its windows.
  graph->ToggleLegend();
  EXPECT_NE((chart->GetLegend()->GetState() & CG_STATE_VISIBLE) != 0, shown);
  graph->SetTimeGridDensity(2);
  EXPECT_EQ(circular->GetWaveform()->GetScreenGridLevel(), 2);
  delete graph;
  delete circular;
}

// The document's values reach the chart through the area's operations: the rebuild shows the
// screen's overlays again, and a channel name command brings the group's channel records to the
// value axes (and from them the rings).
TEST_F(CircularRootTest, TheRebuildShowsTheOverlaysAndANameCommandBringsTheGroupsRecords) {
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  CGCircularRoot* root = Make(d.doc);
  ASSERT_NE(root, nullptr);
  CGZRCircleWaveform* area = root->GetWaveform();
  CGCircleScreen* screen = area->GetChart()->GetScreen();
  EXPECT_EQ(screen->GetOverlayState(), CG_STATE_ACTIVE);
  // Hidden by hand first, so that the state checked after the notification is the work of the
  // rebuild and not left over from building.
  area->ShowScreenOverlay(false);
  root->OnNotify(kNotifyGroupContents, &d.doc);
  EXPECT_EQ(screen->GetOverlayState(), CG_STATE_ACTIVE);

  CGZRGroupData* group = d.doc.GetGroupDataManager()->GetCurrentGroup();
  ASSERT_NE(group, nullptr);
  std::array<SGroupPlaceState, kPlaceCount> states{};
  std::array<SGroupChannelRecord, kPlaceCount> settings{};
  int stateCount = 0, settingCount = 0;
  // The arrays' capacities go in and the numbers of filled records come out. Writing back takes
  // those counts, so the whole list is read, one record is changed and all of it is stored again.
  group->GetChannelInfoLists(kPlaceCount, states.data(), stateCount, kPlaceCount, settings.data(), settingCount);
  ASSERT_GT(settingCount, 0);
  settings[0].lower = -123;
  settings[0].upper = 456;
  group->SetChannelInfoLists(stateCount, states.data(), settingCount, settings.data());
  // Storing the records changes the group; the notification makes the chart read them. The
  // record's lower value becomes the axis bottom and its upper value the top.
  root->OnNotify(kNotifyChannelNameTagComment, &d.doc);
  ASSERT_NE(area->GetYAxisAt(0), nullptr);
  EXPECT_EQ(area->GetYAxisAt(0)->GetBottom(), -123);
  EXPECT_EQ(area->GetYAxisAt(0)->GetTop(), 456);
  // The ring takes its limits from the value axis, so it must follow the same record.
  EXPECT_EQ(area->GetChart()->GetRingAxis(0)->GetBottom(), -123);
  delete root;
}

}  // namespace
}  // namespace ost
