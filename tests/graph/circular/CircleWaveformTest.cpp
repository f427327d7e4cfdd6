// The circular chart's waveform area: its build (strip, splitter, chart), the layout of the
// value-axis strip beside the chart, the forwarders to the chart's parts, the five notification
// callbacks and the digital view's skin hooks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graph/circle/CircleData.h"
#include "graph/circle/CircleScreen.h"
#include "graph/circle/CircleTrip.h"
#include "graph/circular/NgCircleGraph.h"
#include "graph/circular/NgCircleMarkManager.h"
#include "graph/circular/NgCircleSpecGridAxis.h"
#include "graph/circular/NgCircleTrendAxis.h"
#include "graph/circular/NgCircleWaveform.h"
#include "graph/engine/NgLegendIF.h"
#include "graph/engine/NgYAxis.h"
#include "graph/engine/NgYAxisManager.h"
#include "graph/engine/NgYAxisScrlMgr.h"
#include "tests/graph/circular/CircularChart.h"
#include "tests/support/graph/RecordingDC.h"
#include "ui/framework/FontSizeType.h"
#include "ui/skin/Splitters.h"

namespace ost {
namespace {

// Fixture for an area without a graph factory, hence without a recording legend. Font size mode
// and notification callbacks are static state, so both are reset before the area is built.
struct Area {
  explicit Area(int axes = 3, int width = 900, int height = 600) {
    CGFontSizeType::SetMode(0);
    CGNgCircleWaveform::ResetNotifyCallbacks();
    area = std::make_unique<CGNgCircleWaveform>(nullptr, 0, 3, 0, 0, width, height);
    area->BuildParts(150, 1, axes);
  }
  std::unique_ptr<CGNgCircleWaveform> area;
};

// The strip, splitter and chart exist only after BuildParts, and the axis count has to reach both
// sides: three value axes in the strip and three ring axes in the chart.
TEST(CircleWaveform, BuildsStripSplitterAndChart) {
  Area a;
  ASSERT_NE(a.area->GetYAxisScrollManager(), nullptr);
  ASSERT_NE(a.area->GetSplitter(), nullptr);
  ASSERT_NE(a.area->GetChart(), nullptr);
  EXPECT_EQ(a.area->GetChart()->GetRingAxisCount(), 3);
  EXPECT_EQ(a.area->GetYAxisCount(), 3);
  EXPECT_EQ(a.area->GetDisplayKind(), 1);
}

TEST(CircleWaveform, StripWidthIsClampedAndTheChartFollowsTheSplitter) {
  Area a;
  // Never narrower than 50 (100 in Large mode), never wider than 200 (400).
  for (auto [asked, large, low, high] : {std::tuple{10, false, 50, 50}, {500, false, 50, 200}, {10, true, 100, 100}}) {
    // Mode and requested width are both set before Layout, which works out the positions read
    // below. A request for 10 must give exactly 50, or 100 in Large mode.
    CGFontSizeType::SetMode(large ? 1 : 0);
    a.area->SetYAxisAreaWidth(asked);
    a.area->Layout();
    const int64_t w = a.area->GetYAxisScrollManager()->GetWidth();
    EXPECT_GE(w, low) << asked;
    EXPECT_LE(w, high) << asked;
    // The three parts adjoin without a gap: the strip ends at w, the splitter begins there, and
    // the chart fills the rest up to the area's width of 900.
    const int64_t split = a.area->GetSplitter()->Rect().left;
    EXPECT_EQ(split, w);
    EXPECT_EQ(a.area->GetChart()->Rect().left, w + a.area->GetSplitter()->GetWidth());
    EXPECT_EQ(a.area->GetChart()->Rect().right, 900);
  }
  // Puts the shared mode back, so that the Large case does not reach other tests.
  CGFontSizeType::SetMode(0);
}

TEST(CircleWaveform, ForwardsToTheChartsParts) {
  Area a;
  CGNgCircleGraph* chart = a.area->GetChart();
  // The first two numbers become the time axis's window, read back below as 1 and 2.
  a.area->SetTimeWindow(1, 2, 3, 4);
  int64_t f = 0, l = 0;
  chart->GetNgTimeAxis()->GetWindow(f, l);
  EXPECT_EQ(f, 1);
  EXPECT_EQ(l, 2);
  a.area->SetPrintGridLevel(4);
  EXPECT_EQ(chart->GetNgTimeAxis()->GetPrintGridLevel(), 4);
  a.area->SetTimeGridDensity(9);
  // The density sets the screen grid level, which accepts 0 to 5; 9 is outside and falls back to
  // 0.
  EXPECT_EQ(chart->GetNgTimeAxis()->GetScreenGridLevel(), 0);
  a.area->SetTimeAxisValue(17);
  EXPECT_EQ(chart->GetNgTimeAxis()->GetValue(), 17);

  test::FakeMarkList list;
  list.marks = {test::FakeMarkList::Mark{5, 0, 10, u"m", 0x02000001, 0}};
  a.area->SetMarkList(&list);
  EXPECT_EQ(a.area->GetMarkList(), &list);
  int count = 0;
  SNgCircleMarkRecord records[1];
  a.area->GetMarkRecords(&count, records);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(records[0].id, 5);
  const COLORREF colours[1] = {0x02ABCDEF};
  a.area->RecolorMarks(1, colours);
  // The mark has colour index 0, which a table of one colour covers, so the list's own mark
  // changes colour.
  EXPECT_EQ(list.marks[0].colour, 0x02ABCDEFu);

  // A negative group is taken from the channel.
  a.area->SetSelection(-1, 2);
  // Start values that no lookup would produce, so the 2 has to come from the selection.
  int group = -5, channel = -5;
  a.area->GetSelection(&group, &channel);
  EXPECT_EQ(group, 2);
  a.area->SetLabelMode(2);
  a.area->ShowLegend(0, 0, 0);

  // Without a chart every forwarder does nothing.
  CGNgCircleWaveform bare(nullptr, 0, 3, 0, 0, 100, 100);
  bare.SetTimeWindow(1, 2, 3, 4);
  bare.SetMarks(0, 0, nullptr);
  // The count was 1 from the call above, so the 0 proves that it is written even without a chart;
  // the record array may be null.
  bare.GetMarkRecords(&count, nullptr);
  EXPECT_EQ(count, 0);
  int64_t start = -1;
  EXPECT_EQ(bare.CentreRange(0, 10, false, start), 0);
}

// The operations the circular display root drives besides the area's table: each reaches the
// part the area forwards it to, and without a chart none does anything.
TEST(CircleWaveform, TheRootsFurtherOperationsReachTheirParts) {
  Area a;
  CGNgCircleGraph* chart = a.area->GetChart();
  CGCircleScreen* screen = chart->GetScreen();
  ASSERT_NE(screen, nullptr);

  // Two similar setters with different reach: SetAxesValue goes to every ring axis in the chart,
  // SetAxisField only to the first value axis in the strip. Value axis 1 still reads 1, so it took
  // neither the 7 nor the 9.
  a.area->SetAxesValue(7);
  for (int i = 0; i < chart->GetRingAxisCount(); ++i) EXPECT_EQ(chart->GetRingAxis(i)->GetSettingWord(), 7) << i;
  a.area->SetAxisField(9);
  EXPECT_EQ(a.area->GetYAxisAt(0)->GetSettingWord(), 9);
  EXPECT_EQ(a.area->GetYAxisAt(1)->GetSettingWord(), 1) << "only the first axis";
  a.area->SetAxisOption(4);  // the first axis's value operation; the engine's axis keeps none

  a.area->SetWaveformsValue(5);
  // The count guards the loop: if no child were a data painter, the expectation inside would not
  // run and the test would pass without checking anything. CGCast skips the screen's other
  // children by returning null.
  int painters = 0;
  for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* data = CGCast<CGCircleData>(c)) {
      EXPECT_EQ(data->GetOwnerValue(), 5);
      ++painters;
    }
  }
  EXPECT_EQ(painters, 3);

  // Points per revolution are the revolution divided by the sample interval: 600 s at 10 s a
  // sample gives 60.
  a.area->SetSampleInterval(10);
  a.area->SetRevolutionSeconds(600);
  EXPECT_EQ(chart->GetTimeAxis()->GetPointsPerRevolution(), 60);

  // New records reach the value axes, the trip circles and the legend's axis table; the ring
  // axes take the value axes' range at the next layout.
  SNgYAxisSetting records[2]{};
  // The two records get different ranges, -10 to 40 and -20 to 80, so an axis that took its
  // neighbour's record would be noticed.
  for (int i = 0; i < 2; ++i) {
    records[i].shown = 1;
    records[i].lower = -10.0 * (i + 1);
    records[i].upper = 40.0 * (i + 1);
    records[i].tripShown[0] = 1;
    records[i].tripColours[0] = 0x020000FF;
    records[i].tripValues[0] = 15.0 + i;
  }
  a.area->SetChannelValues(2, records);
  SNgYAxisSetting back[2]{};
  a.area->GetAxisSettings(2, back);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(back[i].lower, records[i].lower) << i;
    EXPECT_EQ(back[i].upper, records[i].upper) << i;
    EXPECT_EQ(back[i].tripValues[0], records[i].tripValues[0]) << i;
  }
  // Without this layout the ring axes would still have their former range, although the value axes
  // already report the new one.
  a.area->LayoutAll();
  EXPECT_EQ(chart->GetRingAxis(1)->GetBottom(), -20.0);
  EXPECT_EQ(chart->GetRingAxis(1)->GetTop(), 80.0);

  // An area whose BuildParts was not called has no chart, axes or screen. These calls have nothing
  // to check afterwards; they pass by returning.
  CGNgCircleWaveform bare(nullptr, 0, 3, 0, 0, 100, 100);
  bare.SetAxesValue(1);
  bare.ShowScreenOverlay(false);
  bare.SetChannelValues(2, records);
  bare.SetAxisOption(1);
  bare.SetAxisField(1);
  bare.SetWaveformsValue(1);
  bare.SetSampleInterval(1);
}

// The screen's overlays (the value rings and the time grid) go from the picture when hidden and
// come back as they were when shown again; the disc itself stays.
TEST(CircleWaveform, TheScreenOverlayIsShownOrLeftOut) {
  // A single axis is enough here, since only the difference between the three pictures counts.
  Area a(1, 700, 600);
  a.area->SetBackColor(0x02FFFFFF);
  a.area->LayoutAll();
  // Paints the chart into a fresh bitmap each time, so nothing of an earlier picture can remain.
  // It reads every second pixel in both directions, 350 * 300 = 105000 samples.
  auto paint = [&](std::vector<COLORREF>& out) {
    test::RecordingDC dc(700, 600);
    a.area->GetChart()->Paint(dc.dc());
    out.clear();
    for (int y = 0; y < 600; y += 2)
      for (int x = 0; x < 700; x += 2) out.push_back(dc.dc()->GetPixel(x, y));
  };
  std::vector<COLORREF> shown, hidden, again;
  paint(shown);
  a.area->ShowScreenOverlay(false);
  EXPECT_EQ(a.area->GetChart()->GetScreen()->GetOverlayState(), 0u);
  paint(hidden);
  a.area->ShowScreenOverlay(true);
  paint(again);
  // A fatal check, because the loop below uses one index for both vectors.
  ASSERT_EQ(shown.size(), hidden.size());
  size_t differing = 0;
  for (size_t i = 0; i < shown.size(); ++i) differing += shown[i] != hidden[i];
  // Asks for more than 200 differing samples, so that a few stray pixels cannot pass for missing
  // rings and grid.
  EXPECT_GT(differing, 200u) << "the rings and the time grid are left out";
  // Sample for sample equality: hiding and showing again must not leave a lasting change in the
  // overlays.
  EXPECT_EQ(again, shown);
}

// One recorded notification: the slot it arrived in, 0 to 4, the area that sent it and its three
// values.
struct Call {
  int which;
  CGNgCircleWaveform* area;
  int v1, v2, v3;
};
// The callbacks are lambdas without captures, so they can record only into a variable outside the
// test. It keeps its contents between tests and is cleared at the start.
std::vector<Call> gCalls;

TEST(CircleWaveform, FiveNotificationCallbacks) {
  Area a;
  gCalls.clear();
  a.area->NotifyA(nullptr, 1, 2);  // none registered: nothing
  // The position in this argument list decides which Notify method a callback serves: the first
  // belongs to NotifyA, the fifth to NotifyE.
  CGNgCircleWaveform::SetNotifyCallbacks(
      [](CGNgCircleWaveform* w, int x, int y, int z) {
        gCalls.push_back({0, w, x, y, z});
      },
      [](CGNgCircleWaveform* w, int x, int y, int z) {
        gCalls.push_back({1, w, x, y, z});
      },
      [](CGNgCircleWaveform* w, int x, int y, int z) {
        gCalls.push_back({2, w, x, y, z});
      },
      [](CGNgCircleWaveform* w, int x, int y, int z) {
        gCalls.push_back({3, w, x, y, z});
      },
      [](CGNgCircleWaveform* w, int x, int y, int z) {
        gCalls.push_back({4, w, x, y, z});
      });
  a.area->NotifyA(nullptr, 1, 2);
  a.area->NotifyB(nullptr, 3, 4);
  a.area->NotifyC(nullptr);
  a.area->NotifyD(nullptr, 7, 8);
  a.area->NotifyE(nullptr, 9, 10);
  ASSERT_EQ(gCalls.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(gCalls[static_cast<size_t>(i)].which, i);
    EXPECT_EQ(gCalls[static_cast<size_t>(i)].area, a.area.get());
    // Each callback gets its last value twice: NotifyD with 7 and 8 arrives as 7, 8, 8.
    EXPECT_EQ(gCalls[static_cast<size_t>(i)].v2, gCalls[static_cast<size_t>(i)].v3);
  }
  EXPECT_EQ(gCalls[3].v1, 7);
  EXPECT_EQ(gCalls[3].v2, 8);
  // The callbacks are shared by all areas, so they are removed before the test ends; the count
  // staying at 5 shows that NotifyE no longer reaches one.
  CGNgCircleWaveform::ResetNotifyCallbacks();
  a.area->NotifyE(nullptr, 1, 1);
  EXPECT_EQ(gCalls.size(), 5u);
}

// A sum that works like a row of digits: the first hook adds 1, the second 10, the text hook 1000,
// and a wrong argument adds 100.
int gSkinCalls = 0;

TEST(CircleWaveform, DigitalSkinHooksPassThrough) {
  gSkinCalls = 0;
  // Called with null before any hook is set; a hook that did run would add 100 and spoil the
  // total.
  NgApplyDigitalSkinFirst(nullptr);  // unregistered: nothing
  SNgDigitalSkinHooks hooks;
  hooks.firstRecord = [](const void* r) { gSkinCalls += r ? 1 : 100; };
  hooks.secondRecord = [](const void* r) { gSkinCalls += r ? 10 : 100; };
  // Both texts are compared in their places, so swapped arguments would add 100 instead of 1000.
  hooks.texts = [](const CString& a, const CString& b) { gSkinCalls += a == u"x" && b == u"y" ? 1000 : 100; };
  NgSetDigitalSkinHooks(hooks);
  const int record = 0;
  NgApplyDigitalSkinFirst(&record);
  NgApplyDigitalSkinSecond(&record);
  NgApplyDigitalSkinTexts(u"x", u"y");
  // 1 + 10 + 1000: each hook ran exactly once and with the argument meant for it.
  EXPECT_EQ(gSkinCalls, 1011);
  // After the reset the text call must find no hook, so the total stays at 1011 and later tests do
  // not inherit these lambdas.
  NgResetDigitalSkinHooks();
  NgApplyDigitalSkinTexts(u"x", u"y");
  EXPECT_EQ(gSkinCalls, 1011);
}

}  // namespace
}  // namespace ost
