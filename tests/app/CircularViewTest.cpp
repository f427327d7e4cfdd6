// The circular window's view: the round scale of each command, the circular root made for a data
// document (none for another document or when memory runs out while it is built, after error
// 0), and the view's commands and their states.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <vector>

#include "app/views/CircularView.h"
#include "app/frame/MainFrame.h"
#include "graph/circle/CircleScreen.h"
#include "graph/circular/NgCircleGraph.h"
#include "graph/circle/CircleCursor.h"
#include "graph/circle/CircleData.h"
#include "graph/circle/CircleGraph.h"
#include "graph/circle/CircleTrendAxis.h"
#include <cairo.h>
#include "platform/window/VirtualKeys.h"
#include "app/commands/ViewCommands.h"
#include "app/documents/ViewerDoc.h"
#include "platform/TextCodec.h"
#include "screens/GraphRoot.h"
#include "tests/app/ViewFixtures.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/ToolBarStrips.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/PageController.h"
#include "ui/skin/SkinStyles.h"
#include "platform/gdi/Image.h"
#include "tests/ui/skin/SkinFixture.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "platform/frame/Menu.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/Painting.h"
#include "screens/CircularRoot.h"
#include "tests/model/document/AllocationFault.h"
#include "tests/screens/LoadedDoc.h"
#include "ui/framework/Core.h"

namespace ost {
namespace {

TEST(CircularViewCommands, EachRoundScaleCommandNamesItsSeconds) {
  const int expected[] = {3600, 7200, 21600, 28800, 43200, 57600, 86400, 172800, 604800, 1209600, 2419200};
  for (UINT id = kCmdCircularRoundFirst; id <= kCmdCircularRoundLast; ++id)
    EXPECT_EQ(RoundScaleOfCommand(id), expected[id - kCmdCircularRoundFirst]) << id;
  EXPECT_EQ(RoundScaleOfCommand(30230), 0);
  EXPECT_EQ(RoundScaleOfCommand(30242), 0);
}

// Menu 140: every command of the circular view under "&Chart" before "&Window", the display
// document's menu around it.
TEST(CircularViewMenu, TheChartsCommandsStandUnderChartBeforeTheWindowMenu) {
  const CMenu menu = CircularViewMenu();
  const auto& popups = menu.Popups();
  ASSERT_GE(popups.size(), 3u);
  EXPECT_EQ(popups[popups.size() - 3].text, CString(u"&Chart"));
  EXPECT_EQ(popups[popups.size() - 2].text, CString(u"&Window"));
  std::vector<UINT> ids;
  for (UINT id = kCmdCircularRoundFirst; id <= kCmdCircularRoundLast; ++id) ids.push_back(id);
  for (UINT id : {30261u, 30262u, 30271u, 30272u, 30273u, 30274u, 30275u, 30276u, 30303u, 30304u, 30305u, 30306u,
                  30311u, 30312u, 30313u, 30314u, 30315u, 30320u, 30321u, 30431u, 30432u, 30433u, 30441u, 30442u,
                  30443u, 30451u, 30452u})
    ids.push_back(id);
  for (UINT id : ids) {
    const SMenuItem* item = menu.FindCommand(id);
    ASSERT_NE(item, nullptr) << id;
    EXPECT_TRUE(CViewerCircularView::Handles(id)) << id;
  }
  EXPECT_EQ(menu.FindCommand(30237)->text, CString(u"1 D&ay"));
  EXPECT_EQ(menu.FindCommand(30452)->text, CString(u"Alarm O&utside"));
  // The document's own commands stay.
  for (UINT id : {30502u, 30503u, 57607u, 57634u}) EXPECT_NE(menu.FindCommand(id), nullptr) << id;
}

class CircularView : public testing::Test {
 protected:
  void SetUp() override { SetDataDocApplication(&app); }
  void TearDown() override { SetDataDocApplication(nullptr); }
  HeadlessHost host;
  test::ErrorRecordingApplication app;
};

TEST_F(CircularView, TheViewsCommandsReachItsRoot) {
  test::LoadedDataDoc d(0x11, 1000);
  ASSERT_TRUE(d.loaded);
  CDisplayParamManager& params = d.doc.GetDisplayParams();
  {
    CViewerCircularView view;
    view.OnInitialUpdate(&d.doc);
    ASSERT_NE(view.GetCircularRoot(), nullptr);
    EXPECT_TRUE(app.errors.empty());
    EXPECT_EQ(d.doc.GetCircularRoot(), view.GetCircularRoot());
    EXPECT_FALSE(view.GetWindowTitle().IsEmpty());

    // Round scale: the command stores its seconds and checks its item.
    EXPECT_TRUE(view.OnCommand(30232));
    EXPECT_EQ(params.GetRoundScale(), 7200);
    CCmdUI two(30232), one(30231);
    view.OnUpdateCommand(two);
    view.OnUpdateCommand(one);
    EXPECT_TRUE(two.IsChecked());
    EXPECT_FALSE(one.IsChecked());
    // Zoom In from 7200 gives 3600 and is then disabled; Zoom Out is not.
    EXPECT_TRUE(view.OnCommand(kCmdCircularZoomIn));
    EXPECT_EQ(params.GetRoundScale(), 3600);
    CCmdUI in(kCmdCircularZoomIn), out(kCmdCircularZoomOut);
    view.OnUpdateCommand(in);
    view.OnUpdateCommand(out);
    EXPECT_FALSE(in.IsEnabled());
    EXPECT_TRUE(out.IsEnabled());
    // The alarm position only while alarms are shown; each checks its own position.
    params.SetShowAlarm(0);
    CCmdUI inside(kCmdCircularAlarmInside);
    view.OnUpdateCommand(inside);
    EXPECT_FALSE(inside.IsEnabled());
    params.SetShowAlarm(1);
    EXPECT_TRUE(view.OnCommand(kCmdCircularAlarmOutside));
    EXPECT_EQ(params.GetCircleAlarmPosition(), 1);
    CCmdUI outside(kCmdCircularAlarmOutside), inside2(kCmdCircularAlarmInside);
    view.OnUpdateCommand(outside);
    view.OnUpdateCommand(inside2);
    EXPECT_TRUE(outside.IsEnabled());
    EXPECT_TRUE(outside.IsChecked());
    EXPECT_FALSE(inside2.IsChecked());
    // The shared display commands.
    EXPECT_TRUE(view.OnCommand(30305));
    EXPECT_EQ(params.GetYAxisParam().GetZoomMode(), 3);
    EXPECT_TRUE(view.OnCommand(30274));
    EXPECT_EQ(params.GetTimeAxisParam().GetTAxisGridDensity(), 2);
    EXPECT_TRUE(view.OnCommand(30433));
    EXPECT_EQ(params.GetWaveThickness(), 5);
    CCmdUI print(kCmdCircularPrint);
    view.OnUpdateCommand(print);
    EXPECT_TRUE(print.IsEnabled());
    EXPECT_FALSE(view.OnCommand(30100));
  }
  EXPECT_EQ(d.doc.GetCircularRoot(), nullptr) << "the view deletes its root";
}

TEST_F(CircularView, AnotherDocumentOrMemoryRunningOutLeavesAnEmptyViewAfterErrorZero) {
  CGCore other;
  CViewerCircularView empty;
  empty.OnInitialUpdate(&other);
  EXPECT_EQ(empty.GetRoot(), nullptr);
  EXPECT_EQ(app.errors, std::vector<int>{0});
  EXPECT_FALSE(empty.OnCommand(30231));
  CPrintInfo info;
  EXPECT_EQ(empty.OnPreparePrinting(&info), 0);

  test::LoadedDataDoc d(0x11, 200);
  ASSERT_TRUE(d.loaded);
  // Count the allocations of one whole build; a failure in the root's own build (the root, its
  // texts, its tabs) leaves no root.
  int64_t total = 0;
  {
    CViewerCircularView probe;
    test::AllocationFault counting(0);
    probe.OnInitialUpdate(&d.doc);
    total = counting.Count();
    ASSERT_NE(probe.GetRoot(), nullptr);
  }
  ASSERT_GT(total, 10);
  for (int64_t failAt : {int64_t{1}, int64_t{2}, int64_t{20}}) {
    SCOPED_TRACE(failAt);
    app.errors.clear();
    CViewerCircularView view;
    {
      test::AllocationFault fault(failAt);
      view.OnInitialUpdate(&d.doc);
      ASSERT_TRUE(fault.Failed());
    }
    EXPECT_EQ(view.GetRoot(), nullptr);
    EXPECT_EQ(app.errors, std::vector<int>{0});
    EXPECT_EQ(d.doc.GetCircularRoot(), nullptr);
    EXPECT_FALSE(view.OnCommand(30231));
  }
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// A root of the document that counts the notifications it hears.
class CountingRoot : public CGRoot {
  CG_CLASS(CountingRoot, CGRoot)

 public:
  explicit CountingRoot(CGCore* parent) : CGRoot(parent, 0, 3, nullptr, 0) {}
  void OnNotify(int code, void* data) override {
    if (code == 10) ++groupChanges;
    if (code == 8 || code == 9) cursorCodes.push_back(code);
    CGRoot::OnNotify(code, data);
  }
  int groupChanges = 0;
  std::vector<int> cursorCodes;
};

class CircularFrame : public test::SampleFrameTest {
 protected:
  CircularFrame() : SampleFrameTest("circular_frame", true) {}

  // The sample opened and its circular window beside the graph window: that window's view, with
  // its root.
  void OpenCircularWindow(CViewerCircularView*& view) {
    ASSERT_EQ(frame_.OpenDocumentFile(CString(Utf8ToUtf16(sample_))), EOpenResult::kOpened);
    host_.PumpUntilIdle();
    ASSERT_TRUE(frame_.OnCommand(kCmdViewCircular));
    host_.PumpUntilIdle();
    view = ActiveView<CViewerCircularView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetCircularRoot(), nullptr);
  }
};

// Points of a circular view's chart: its centre in the root, a radius halfway between the inner
// circle and the plot's edge, and a point off the centre on the screen.
class ChartPoints {
 public:
  ChartPoints(const CViewerCircularView& view, const CGCircleScreen& screen) : window_(view.GetSafeHwnd()) {
    RECT plot;
    screen.GetRectInRoot(&plot);
    centre = POINT{(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2};
    r = (std::min(plot.right - plot.left, plot.bottom - plot.top) / 2 - screen.GetOuterMargin() +
         screen.GetInnerRadius()) /
        2;
  }
  POINT OnScreen(int dx, int dy) const {
    POINT p{centre.x + dx, centre.y + dy};
    ClientToScreen(window_, &p);
    return p;
  }
  POINT centre{};
  int r = 0;

 private:
  HWND window_;
};

// A click on another group's tab in the circular window, posted as the mouse's own messages,
// switches the document's group once: one notification 10 reaches every root of the document,
// and the graph window shows the new group too. A menu command of menu 140 reaches the root.
TEST_F(CircularFrame, AClickOnAGroupsTabSwitchesEveryWindowOfTheDocument) {
  CViewerCircularView* view = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenCircularWindow(view));
  CGCircularRoot* root = view->GetCircularRoot();
  ASSERT_NE(view->GetSafeHwnd(), nullptr);
  CGDataDoc* doc = FirstDataDoc();
  auto* graph = CGCast<CGGraphRoot>(doc->GetGraphRoot());
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(doc->GetCurrentGroupIndex(), 0);
  auto* counter = new CountingRoot(doc);

  CGTabPage* page = root->GetPageController()->GetPage(1);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->GetState() & CG_STATE_VISIBLE, 0u);
  RECT tab;
  page->GetTabRect(&tab);
  POINT at{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
  ClientToScreen(view->GetSafeHwnd(), &at);
  host_.Click(at);
  host_.PumpUntilIdle();
  EXPECT_EQ(doc->GetCurrentGroupIndex(), 1);
  EXPECT_EQ(counter->groupChanges, 1);
  EXPECT_EQ(root->GetWaveform()->GetParent(), page);
  int shown = -1;
  graph->GetPageController()->GetValue(&shown);
  EXPECT_EQ(shown, 1) << "the graph window follows the group";

  // Menu 140's commands reach the circular root through the frame.
  frame_.OnIdle();
  ASSERT_EQ(frame_.CurrentMenuId(), kCircularViewTemplateId);
  ASSERT_TRUE(frame_.OnCommand(30237));
  EXPECT_EQ(doc->GetDisplayParams().GetRoundScale(), 86400);
  EXPECT_EQ(root->GetWaveform()->GetRevolutionSeconds(), 86400);
  CCmdUI day(30237);
  frame_.UpdateCommand(day);
  EXPECT_TRUE(day.IsChecked());
  delete counter;
  frame_.CloseDocument(0);
}

// Posted drags on the chart: a press sets both cursors (code 9 to the other windows), dragging
// moves A (code 8); with Ctrl held a press moves B only (code 9). The document keeps each.
TEST_F(CircularFrame, DragsOnTheChartMoveTheCursorsAndTellTheOtherWindows) {
  CViewerCircularView* view = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenCircularWindow(view));
  CGCircularRoot* root = view->GetCircularRoot();
  CGDataDoc* doc = FirstDataDoc();
  const SCursorParam& cursors = doc->GetDisplayParams().GetCursorParam();
  auto* counter = new CountingRoot(doc);
  CGCircleScreen* screen = root->GetWaveform()->GetChart()->GetScreen();
  ASSERT_NE(screen, nullptr);
  const ChartPoints points(*view, *screen);
  const int r = points.r;
  const auto onScreen = [&](int dx, int dy) { return points.OnScreen(dx, dy); };
  host_.MouseDown(onScreen(r, 0));
  host_.PumpUntilIdle();
  ASSERT_EQ(counter->cursorCodes, std::vector<int>{9});
  const int64_t first = cursors.GetCursorA();
  EXPECT_GE(first, 0);
  EXPECT_EQ(cursors.GetCursorB(), first);
  host_.MoveMouse(onScreen(0, r));
  host_.PumpUntilIdle();
  host_.MouseUp(onScreen(0, r));
  host_.PumpUntilIdle();
  ASSERT_GE(counter->cursorCodes.size(), 2u);
  EXPECT_EQ(counter->cursorCodes[1], 8);
  EXPECT_NE(cursors.GetCursorA(), first);
  EXPECT_EQ(cursors.GetCursorB(), first) << "dragging moves A only";

  counter->cursorCodes.clear();
  const int64_t a = cursors.GetCursorA();
  host_.KeyDown(VK_CONTROL);
  host_.MouseDown(onScreen(-r, 0));
  host_.PumpUntilIdle();
  host_.MouseUp(onScreen(-r, 0));
  host_.KeyUp(VK_CONTROL);
  host_.PumpUntilIdle();
  ASSERT_FALSE(counter->cursorCodes.empty());
  EXPECT_EQ(counter->cursorCodes.back(), 9);
  EXPECT_EQ(cursors.GetCursorA(), a);
  EXPECT_NE(cursors.GetCursorB(), first);
  delete counter;
  frame_.CloseDocument(0);
}

// After a drag from 3 o'clock to half past four a full repaint of the window draws both
// cursors' lines, each in the cursor colour along its radius.
TEST_F(CircularFrame, AFullRepaintAfterADragShowsBothCursorLines) {
  CViewerCircularView* view = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenCircularWindow(view));
  CGCircularRoot* root = view->GetCircularRoot();
  CGDataDoc* doc = FirstDataDoc();
  const SCursorParam& cursors = doc->GetDisplayParams().GetCursorParam();
  CGCircleGraph* chart = root->GetWaveform()->GetChart();
  CGCircleScreen* screen = chart->GetScreen();
  ASSERT_NE(screen, nullptr);
  const ChartPoints points(*view, *screen);
  const int r = points.r;
  const auto onScreen = [&](int dx, int dy) { return points.OnScreen(dx, dy); };
  host_.MouseDown(onScreen(r, 0));
  host_.PumpUntilIdle();
  host_.MoveMouse(onScreen(r * 7 / 10, r * 7 / 10));
  host_.PumpUntilIdle();
  host_.MouseUp(onScreen(r * 7 / 10, r * 7 / 10));
  host_.PumpUntilIdle();
  const int64_t a = cursors.GetCursorA(), b = cursors.GetCursorB();
  ASSERT_GT(a, b);
  InvalidateRect(view->GetSafeHwnd(), nullptr, true);
  host_.PumpUntilIdle();

  cairo_surface_t* shot = host_.Capture(view->GetSafeHwnd());
  ASSERT_NE(shot, nullptr);
  cairo_surface_flush(shot);
  auto at = [&](POINT p) {
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(shot) +
                                                        p.y * cairo_image_surface_get_stride(shot));
    return row[p.x] & 0xFFFFFF;
  };
  const CGNgCursorStyle style = CGNgGetCursorStyle(1);
  const uint32_t line =
      (GetRValue(style.lineColor) << 16) | (GetGValue(style.lineColor) << 8) | GetBValue(style.lineColor);
  CGCircleTrendAxis* axis = chart->GetTimeAxis();
  ASSERT_EQ(axis->GetPointsPerRevolution(), 3600);
  ASSERT_EQ(axis->GetFirstIndex(), 0);
  const POINT centre = screen->CentreInRoot();
  // Pixels in the cursor colour on each line, between the inner and the outer circle; the shown
  // revolution is data 0 to 3599 from twelve o'clock clockwise.
  auto inkOn = [&](int64_t index) {
    const double angle = (90 - static_cast<double>(index) * 360 / 3600) * std::numbers::pi / 180;
    int hits = 0;
    for (int radius = screen->GetInnerRadius() + 4; radius < r; radius += 3) {
      const POINT p = CGCirclePolarPoint(centre, angle, radius);
      if (at(p) == line) ++hits;
    }
    return hits;
  };
  EXPECT_GT(inkOn(b), 5) << "B at " << b;
  EXPECT_GT(inkOn(a), 5) << "A at " << a;
  cairo_surface_destroy(shot);
  frame_.CloseDocument(0);
}

// The README's plant sample in its circular window: the recording's first hour round the dial,
// each trace inside the rings of its scale.
TEST_F(CircularFrame, ThePlantSampleShowsInsideItsRings) {
  std::string why;
  ASSERT_TRUE(test::WritePlantSample(sample_, why)) << why;
  CViewerCircularView* view = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenCircularWindow(view));
  ExpectFrameGolden("circular_plant_sample");
  frame_.CloseDocument(0);
}

}  // namespace
}  // namespace ost
