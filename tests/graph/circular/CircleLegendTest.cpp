// The circular chart and its waveform area with a legend: what they ask of the legend through
// its interface (build, binding, selection with its lookups, list modes, display states, label
// kind), the legend and label strip on paper with the legend's shrink, and the waveform area's
// channel entries, trip lines, time origin, cursor, clip flag, revolution span and the value
// axes' plot area beside the rings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graph/circle/CircleAlarm.h"
#include "graph/circle/CircleCursor.h"
#include "graph/circle/CircleData.h"
#include "graph/circle/CircleScreen.h"
#include "graph/circle/CircleTrendAxis.h"
#include "graph/circle/CircleTrip.h"
#include "graph/circular/NgCircleGraph.h"
#include "graph/circular/NgCircleMarkManager.h"
#include "graph/circular/NgCircleSpecGridAxis.h"
#include "graph/circular/NgCircleTrendAxis.h"
#include "graph/circular/NgCircleWaveform.h"
#include "graph/engine/NgYAxis.h"
#include "graph/engine/NgYAxisManager.h"
#include "tests/graph/GraphFixture.h"
#include "tests/graph/circular/RecordingLegend.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

using Calls = std::vector<std::string>;

// Fixture for a chart built with a recording legend. The factory is declared before the chart, so
// the chart is destroyed first and its factory outlives it. The legend pointer is only borrowed.
struct LegendChart {
  explicit LegendChart(int axes = 4) {
    // The font size mode is set through a static call and so outlasts a test; it is put back to 0
    // before the chart takes any measures from it.
    CGFontSizeType::SetMode(0);
    chart = std::make_unique<CGNgCircleGraph>(nullptr, 0, 3, 0, 0, 600, 600, 16, 14);
    chart->BuildParts(&factory, 150, axes, 1);
    // Read only after BuildParts, because it is the build that asks the factory for the legend.
    legend = factory.legend;
  }
  test::RecordingLegendFactory factory;
  std::unique_ptr<CGNgCircleGraph> chart;
  test::RecordingLegend* legend = nullptr;
};

// The call log is compared as a whole, so an additional or reordered call to the legend fails as
// well. The 150 given to BuildParts has to arrive unchanged.
TEST(CircleLegend, BuildAndBindingReachTheLegend) {
  LegendChart c;
  ASSERT_NE(c.legend, nullptr);
  EXPECT_EQ(c.chart->GetLegendList(), c.legend);
  // Both channel pointers are null; the test looks only at the count, in the log and in
  // GetBoundCount.
  CGNgChannel* channels[2] = {};
  c.chart->BindChannels(2, channels);
  EXPECT_EQ(c.legend->calls, (Calls{"Build 150", "Bind 2"}));
  EXPECT_EQ(c.chart->GetBoundCount(), 2);
}

// A negative half is filled in from the other one: group 2 alone becomes 2 and 7, channel 5 alone
// becomes 3 and 5. A complete pair passes unchanged, and a pair with neither half still reaches
// the legend as -1 -1.
TEST(CircleLegend, SelectionLooksUpTheMissingHalf) {
  struct Case {
    int group, channel;
    int wantGroup, wantChannel;
  };
  // The legend knows group 2's first channel (7) and channel 5's group (3).
  for (const Case& k : {Case{1, 4, 1, 4}, Case{2, -1, 2, 7}, Case{-1, 5, 3, 5}, Case{-1, -1, -1, -1}}) {
    // A fresh chart for each case, so that a selection left by the case before cannot satisfy this
    // one.
    LegendChart c;
    c.legend->entryOfGroup = {{2, 7}};
    c.legend->groupOfChannel = {{5, 3}};
    // Drops the build entry, leaving only what the selection itself causes.
    c.legend->calls.clear();
    c.chart->SetSelection(k.group, k.channel);
    const std::string want = "Select " + std::to_string(k.wantGroup) + " " + std::to_string(k.wantChannel);
    EXPECT_EQ(c.legend->calls, (Calls{want})) << k.group << " " << k.channel;
    EXPECT_EQ(c.chart->GetSelectedGroup(), k.wantGroup);
    // Display kind 1 shows the selected group's ring axis only.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.chart->GetRingAxis(i)->GetState() == 3, i == k.wantGroup) << i;
    // With no channel known, the last case skips these two getters; GetSelection below still has
    // to report -1 for both halves.
    if (k.wantChannel >= 0) {
      EXPECT_EQ(c.chart->GetSelectedChannel(), k.wantChannel);
      EXPECT_EQ(c.chart->GetScreen()->GetAlarmManager()->GetFrontGroup(), k.wantChannel);
    }
    // None of the cases expects 0, so these start values show that both outputs are really
    // written.
    int group = 0, channel = 0;
    c.chart->GetSelection(&group, &channel);
    EXPECT_EQ(group, k.wantGroup);
    EXPECT_EQ(channel, k.wantChannel);
  }
}

// SelectGroup succeeds only when the legend can name a channel of the group. Group 2 has no entry
// in the table and -1 is no group, so both return false without a Select call; group 1 leads to
// channel 6 and is selected as the pair 1 6.
TEST(CircleLegend, GroupAloneNeedsAChannelInIt) {
  LegendChart c;
  c.legend->entryOfGroup = {{1, 6}};
  c.legend->calls.clear();
  EXPECT_FALSE(c.chart->SelectGroup(-1));
  EXPECT_FALSE(c.chart->SelectGroup(2));
  EXPECT_TRUE(c.legend->calls.empty());
  EXPECT_TRUE(c.chart->SelectGroup(1));
  EXPECT_EQ(c.legend->calls, (Calls{"Select 1 6"}));
  EXPECT_EQ(c.chart->GetSelectedGroup(), 1);
}

// With a null factory there is no legend to look anything up. Channel 2 then yields group 2, while
// a group alone cannot be turned into a channel, so SelectGroup returns false.
TEST(CircleLegend, WithoutALegendTheChannelStandsForItsGroup) {
  CGFontSizeType::SetMode(0);
  CGNgCircleGraph chart(nullptr, 0, 3, 0, 0, 600, 600, 16, 14);
  chart.BuildParts(nullptr, 150, 4, 1);
  EXPECT_EQ(chart.GetLegendList(), nullptr);
  chart.SetSelection(-1, 2);
  int group = 0, channel = 0;
  chart.GetSelection(&group, &channel);
  EXPECT_EQ(group, 2);
  EXPECT_EQ(channel, 2);
  EXPECT_FALSE(chart.SelectGroup(1));
  EXPECT_EQ(chart.GetListMode(), 0);
  SNgChannelDisplayState states[2];
  // The requested count comes back even without a legend, but the entries read as not shown; with
  // the recording legend the same call gives shown = 1.
  EXPECT_EQ(chart.GetChannelStates(2, states), 2);
  EXPECT_EQ(states[0].shown, 0);
  // Nonzero start values prove that the size is set to 0 and not merely left alone.
  int w = 5, h = 5;
  chart.GetLegendItemSize(3, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

// Each setter must produce exactly one legend call, in the order made. GetListMode is also called
// before the log is compared and must leave no entry in it.
TEST(CircleLegend, ModesStatesAndLabelKindGoToTheLegend) {
  LegendChart c;
  c.legend->calls.clear();
  c.chart->SetListMode(2);
  EXPECT_EQ(c.chart->GetListMode(), 2);
  SNgChannelDisplayState states[3];
  EXPECT_EQ(c.chart->GetChannelStates(3, states), 3);
  EXPECT_EQ(states[2].shown, 1);
  c.chart->SetLabelKind(1);
  EXPECT_EQ(c.legend->calls, (Calls{"Mode 2", "States 3", "Label 1"}));
  int w = 0, h = 0;
  c.chart->GetLegendItemSize(3, w, h);
  EXPECT_EQ(w, 180);
  EXPECT_EQ(h, 30);
}

// The print layout on a 1200 x 1000 page rectangle at scale 2 (font 14: a = 28).
struct PrintCase {
  // The scales list holds the item scales the legend receives, in order: {2, 1} means that a first
  // attempt at the page scale was followed by a second at 1. The legend is 60 wide per unit of
  // scale, hence 120 or 60.
  int entries;
  bool legendShown;
  bool shrunk;
  std::vector<int> scales;
  int legendWidth;
};

// Three entries fit at scale 2. A hundred do not, so the layout falls back to scale 1 and reports
// the legend as shrunk. A hidden legend gets no item scale at all and takes no width from the
// page.
TEST(CircleLegend, PrintLayoutShrinksTheLegendAndPlacesTheLabelStrip) {
  for (const PrintCase& k : {PrintCase{3, true, false, {2}, 120}, PrintCase{100, true, true, {2, 1}, 60},
                             PrintCase{3, false, false, {}, 0}}) {
    LegendChart c;
    c.legend->entries = k.entries;
    c.chart->SetLegendVisible(k.legendShown);
    c.chart->SetPrintRect(CGRect64(0, 0, 1200, 1000));
    c.chart->ScalePrintLayout(2);
    EXPECT_EQ(c.chart->IsLegendShrunk(), k.shrunk) << k.entries;
    EXPECT_EQ(c.legend->itemScales, k.scales) << k.entries;
    if (k.legendShown) {
      // The legend stands flush with the right edge over the full page height: at scale 2 it runs
      // from 1080 to 1200, shrunk from 1140 to 1200.
      const CGRect64& l = c.legend->PrintRect();
      EXPECT_EQ(l.left, 1200 - k.legendWidth);
      EXPECT_EQ(l.Width(), k.legendWidth);
      EXPECT_EQ(l.top, 0);
      EXPECT_EQ(l.Height(), 1000);
    }
    // The strip: under the rest of the page, base font size + 7 high, shrunk by the scale.
    const int b = CGGetBaseFontSize();
    // The strip is inset by the scale, 2, on all four sides. Beside the 120 wide legend it
    // therefore runs from 2 to 1078.
    const RECT& strip = c.chart->GetPrintLabelStrip();
    EXPECT_EQ(strip.left, 2);
    EXPECT_EQ(strip.right, 1200 - k.legendWidth - 2);
    EXPECT_EQ(strip.top, 1000 - b - 7 + 2);
    EXPECT_EQ(strip.bottom, 1000 - 2);
    // Wider than high: the square loses a font height at the bottom and is centred.
    const int64_t width = 1200 - k.legendWidth, height = 1000 - b - 7 - 28;
    const CGRect64& s = c.chart->GetScreen()->PrintRect();
    EXPECT_EQ(s.Width(), height);
    EXPECT_EQ(s.Height(), height);
    // The two halves are divided separately, which matters for an odd height: a width of 1080 and
    // a height of 951 give 540 - 475 = 65, where halving the difference would give 64.
    EXPECT_EQ(s.left, width / 2 - height / 2);
    EXPECT_EQ(s.top, 0);
    // The time axis has to start where the square starts, or its spokes would be centred beside
    // the rings on paper.
    EXPECT_EQ(c.chart->GetTimeAxis()->PrintRect().left, s.left);
  }
}

// Covers the three branches of the bottom margin with a = 28, one case for each. The legend is
// hidden so that the full page width of 500 is left for the square.
TEST(CircleLegend, PrintSquareLeavesRoomForTheLabelsWhenHigherThanWide) {
  // t = height - width: below a the bottom rises by a - t, below 2a by 2a - t, else not at all.
  const int b = CGGetBaseFontSize();
  struct Case {
    int extra;  // rest height - rest width
    int loss;
  };
  // Losses traced: 10 is below 28, so 28 - 10 = 18; 40 is below 56, so 56 - 40 = 16; 100 is beyond
  // both limits and loses nothing.
  for (const Case& k : {Case{10, 18}, Case{40, 16}, Case{100, 0}}) {
    LegendChart c;
    c.chart->SetLegendVisible(false);
    // The label strip takes b + 7 off the page height, so adding it here leaves a rest of exactly
    // 500 + extra whatever the base font size is.
    c.chart->SetPrintRect(CGRect64(0, 0, 500, 500 + b + 7 + k.extra));
    c.chart->ScalePrintLayout(2);
    // The remaining heights are 492, 524 and 600. The first limits the square to 492 at top 0; the
    // other two leave it 500 wide, centred at tops 12 and 50.
    const int64_t height = 500 + k.extra - k.loss;
    EXPECT_EQ(c.chart->GetScreen()->PrintRect().Width(), std::min<int64_t>(500, height)) << k.extra;
    EXPECT_EQ(c.chart->GetScreen()->PrintRect().top, height / 2 - std::min<int64_t>(500, height) / 2) << k.extra;
  }
}

// Fixture for the whole waveform area with a recording legend. The factory again comes before its
// user so that it is destroyed after it; legend and chart are borrowed pointers that hold only
// while the area lives.
struct LegendArea {
  LegendArea() {
    CGFontSizeType::SetMode(0);
    // The notification callbacks belong to the class and not to one area, so any left by another
    // test are removed first.
    CGNgCircleWaveform::ResetNotifyCallbacks();
    area = std::make_unique<CGNgCircleWaveform>(nullptr, 0, 3, 0, 0, 900, 600);
    // The factory has to be in place before BuildParts, since the legend is made during the build.
    area->SetGraphFactory(&factory);
    // The argument order differs from the chart's own BuildParts: here the display kind, 1, comes
    // before the number of axes, 3.
    area->BuildParts(150, 1, 3);
    legend = factory.legend;
    chart = area->GetChart();
  }
  test::RecordingLegendFactory factory;
  std::unique_ptr<CGNgCircleWaveform> area;
  test::RecordingLegend* legend = nullptr;
  CGNgCircleGraph* chart = nullptr;
};

SNgYAxisSetting TripRecord(double base) {
  SNgYAxisSetting r;
  r.shown = 1;
  r.lower = 0;
  r.upper = 100;
  for (int j = 0; j < 4; ++j) {
    r.tripShown[j] = j % 2;
    r.tripColours[j] = 0x02000010u + static_cast<uint32_t>(j);
    r.tripValues[j] = base + j;
  }
  return r;
}

// The area has to pass each call on to the chart, which completes group 2 with channel 9 from the
// legend's table. Group 0 has no entry there, so selecting it alone fails.
TEST(CircleLegendArea, SelectionHighlightAndModesPassThrough) {
  LegendArea a;
  ASSERT_NE(a.legend, nullptr);
  a.legend->entryOfGroup = {{2, 9}};
  a.legend->calls.clear();
  a.area->SetSelection(2, -1);
  a.area->SetHighlight(1);
  a.area->SetLegendMode(2);
  EXPECT_EQ(a.area->GetLegendMode(), 2);
  EXPECT_EQ(a.legend->calls, (Calls{"Select 2 9", "Label 1", "Mode 2"}));
  int group = 0, channel = 0;
  a.area->GetSelection(&group, &channel);
  EXPECT_EQ(group, 2);
  EXPECT_EQ(channel, 9);
  // The highlight goes two ways: to the legend as its label kind and to each value axis beside the
  // chart.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a.area->GetYAxisAt(i)->GetLabelKind(), 1);
  EXPECT_TRUE(a.area->SelectGroup(2));
  EXPECT_FALSE(a.area->SelectGroup(0));
}

// Entries and axis records travel in one call but have separate counts, both logged by the legend.
// Entry 0 is shown and draws against value axis 1; entry 1 is not shown and its painter ends in
// state 0.
TEST(CircleLegendArea, ChannelEntriesReachScreenAndLegend) {
  LegendArea a;
  SNgYAxisSetting records[3] = {TripRecord(10), TripRecord(20), TripRecord(30)};
  SNgChannelDisplayState entries[3];
  entries[0] = SNgChannelDisplayState{1, 0, 0, 1, -1, 0x020000FFu};
  entries[1] = SNgChannelDisplayState{0, 1, 1, 0, -1, 0x0200FF00u};
  entries[2] = SNgChannelDisplayState{1, 2, 2, 0xFFFF, -1, 0x02FF0000u};
  a.legend->calls.clear();
  a.area->SetChannels(3, entries, 3, records);
  EXPECT_EQ(a.legend->calls, (Calls{"Channels 3 3"}));
  CGCircleScreen* screen = a.chart->GetScreen();
  auto* first = CGCast<CGCircleData>(screen->GetPainter(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetState(), 3u);
  EXPECT_EQ(first->GetForeColor(), 0x020000FFu);
  EXPECT_EQ(first->GetRings(), a.chart->GetValueAxis(1));
  EXPECT_EQ(screen->GetPainter(1)->GetState(), 0u);
  // An entry outside the displayed list draws against no ring.
  EXPECT_EQ(screen->GetPainter(2)->GetRings(), nullptr);

  // The entries alone leave the settings as they are.
  a.legend->calls.clear();
  // A record count of 0 with a null array has to be accepted, and ring axis 2 stays visible
  // although neither a record nor an entry for it is passed.
  a.area->SetChannelLayout(1, entries, 0, nullptr);
  EXPECT_EQ(a.legend->calls, (Calls{"Channels 1 0"}));
  EXPECT_EQ(a.chart->GetRingAxis(2)->GetState(), 3u);
}

TEST(CircleLegendArea, TripLinesComeFromTheRecordsAndGoBack) {
  LegendArea a;
  SNgYAxisSetting records[2] = {TripRecord(10), TripRecord(20)};
  a.area->SetAxisSettings(2, records);
  CGCircleTripManager* trips = a.chart->GetTripManager();
  ASSERT_NE(trips->GetTrip(7), nullptr);
  EXPECT_EQ(trips->GetTrip(5)->GetTripValue(), 21);
  EXPECT_EQ(trips->GetTrip(5)->GetForeColor(), 0x02000011u);
  EXPECT_EQ(trips->GetTrip(4)->GetState(), 0u);
  EXPECT_EQ(trips->GetTrip(5)->GetState(), 3u);

  // One channel's lines alone; the others keep theirs.
  a.area->SetChannelTrips(1, TripRecord(50));
  a.area->SetChannelTrips(-1, TripRecord(70));
  a.area->SetChannelTrips(50, TripRecord(70));
  EXPECT_EQ(trips->GetTrip(6)->GetTripValue(), 52);
  EXPECT_EQ(trips->GetTrip(2)->GetTripValue(), 12);

  // Reading back has to return the trip lines as they now stand, so axis 1 reports the 50s set for
  // its channel alone and not the 20s of the original records.
  SNgYAxisSetting back[2];
  a.area->GetAxisSettings(2, back);
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(back[0].tripValues[j], 10 + j);
    EXPECT_EQ(back[1].tripValues[j], 50 + j);
    EXPECT_EQ(back[1].tripColours[j], 0x02000010u + static_cast<uint32_t>(j));
    EXPECT_EQ(back[1].tripShown[j], j % 2);
  }
  EXPECT_EQ(back[1].legendExpanded, 1);
}

// Checks the two conversions against each other: a record turned into a trip setting and stored
// into a new record keeps its four lines. The exponent flag is reduced to 0 or 1, so 5 becomes 1.
TEST(CircleLegendArea, TripRecordFieldsMapOneByOne) {
  SNgYAxisSetting r = TripRecord(3);
  r.exponentFlag = 5;
  const SChannelTripSetting t = NgCircleTripSettingOf(r);
  EXPECT_EQ(t.exponentForm, 1);
  SNgYAxisSetting back;
  NgCircleStoreTripSetting(t, back);
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(back.tripShown[j], r.tripShown[j]);
    EXPECT_EQ(back.tripColours[j], r.tripColours[j]);
    EXPECT_EQ(back.tripValues[j], r.tripValues[j]);
  }
}

TEST(CircleLegendArea, TimeOriginCursorAndAlarms) {
  LegendArea a;
  CGCircleTrendAxis* axis = a.chart->GetTimeAxis();
  // 2024-06-10 06:13:20.25 UTC, with 0.5 s more.
  test::ZoneScope zone("UTC");
  a.area->SetTimeOrigin(SPreciseTime{1718000000, 0.25}, 0.5);
  // The origin is held as a midnight plus seconds of that day. 1718000000 splits into 1717977600
  // and 22400, and the fractions add up to 22400.75. The modulo matches local midnight only
  // because the zone is set to UTC.
  EXPECT_EQ(axis->GetOriginMidnight(), 1718000000 - 1718000000 % 86400);
  EXPECT_DOUBLE_EQ(axis->GetOriginTimeOfDay(), 1718000000 % 86400 + 0.75);
  // The start of the range replaces the origin completely; nothing of the earlier 0.75 s may
  // remain.
  a.area->SetTimeRange(SPreciseTime{1718000000, 0}, SPreciseTime{1718003600, 0});
  EXPECT_DOUBLE_EQ(axis->GetOriginTimeOfDay(), 1718000000 % 86400);

  a.area->SetCursorIndexes(12, 34);
  int64_t first = 0, second = 0;
  a.area->GetCursorIndexes(first, second);
  EXPECT_EQ(first, 12);
  EXPECT_EQ(second, 34);
  a.area->ShowCursor(false);
  EXPECT_EQ(a.chart->GetScreen()->GetCursor()->GetState(), 0u);
  a.area->ShowCursor(true);
  EXPECT_EQ(a.chart->GetScreen()->GetCursor()->GetState(), 3u);
  a.area->ShowAlarms(0);
  EXPECT_EQ(a.chart->GetAlarmsVisible(), 0);
  a.area->ShowAlarms(1);
  EXPECT_EQ(a.chart->GetAlarmsVisible(), 1);
  // Neither number belongs to one of the three channels, and the arrays are null; the calls only
  // have to return.
  a.area->SetChannelAlarms(-1, nullptr);
  a.area->SetChannelAlarms(99, nullptr);
}

// The strip and the chart are laid out separately, so a curve can be read off the value axes only
// if their plot area has the same top and height as the rings.
TEST(CircleLegendArea, ValueAxesBesideTheChartLineUpWithTheRings) {
  LegendArea a;
  for (bool large : {false, true}) {
    // The new mode takes effect in the extents through Layout, so it is set first. The smallest
    // top margin doubles with it, from 28 to 56.
    CGFontSizeType::SetMode(large ? 1 : 0);
    a.area->Layout();
    const SNgRingExtent& e = a.chart->GetRingExtent();
    EXPECT_GE(e.top, large ? 56 : 28);
    EXPECT_EQ(a.chart->GetRingAxis(0)->Rect().top, e.top);
    int64_t top = 0, height = 0;
    a.area->GetYAxisManager()->GetPlotArea(&top, &height);
    EXPECT_EQ(top, e.top);
    EXPECT_EQ(height, e.length);
  }
  // The mode is shared by the whole process; left at 1 it would change the measures of whatever
  // runs next.
  CGFontSizeType::SetMode(0);
}

TEST(CircleLegendArea, RevolutionFirstIndexModesAndLegendRefresh) {
  LegendArea a;
  // At one sample a second the points of a revolution equal its seconds, which is why 600 s is
  // expected to give 600 points below.
  a.chart->GetNgTimeAxis()->SetSampleInterval(1);
  EXPECT_EQ(a.area->GetRevolutionSeconds(), 3600);
  a.area->SetRevolutionSeconds(600);
  EXPECT_EQ(a.area->GetRevolutionSeconds(), 600);
  // The bar pages by the new revolution at once.
  EXPECT_EQ(a.chart->GetScrollBar()->GetPage(), a.chart->GetTimeAxis()->GetPointsPerRevolution());
  EXPECT_EQ(a.chart->GetTimeAxis()->GetPointsPerRevolution(), 600);

  a.area->SetFirstIndex(0);
  EXPECT_EQ(a.chart->GetScreen()->GetFirstIndex(), 0);
  // Starts at -1 so that a 0 afterwards must have come from the scroll bar.
  int64_t value = -1;
  a.chart->GetScrollBar()->GetValue(&value);
  EXPECT_EQ(value, 0);

  a.area->SetDisplayMode(4);
  EXPECT_EQ(a.chart->GetScreen()->GetDisplayMode(), 4);
  a.area->SetRelativeTime(CG_TIME_RELATIVE);
  EXPECT_EQ(a.chart->GetTimeAxis()->GetMode(), CG_TIME_RELATIVE);
  a.chart->GetNgTimeAxis()->SetScreenGridLevel(2);
  EXPECT_EQ(a.area->GetScreenGridLevel(), 2);
  a.area->SetStateTextFlag(true);
  EXPECT_TRUE(a.area->GetYAxisManager()->GetOption());
  a.area->SetStateTextFlag(false);
  EXPECT_FALSE(a.area->GetYAxisManager()->GetOption());
  a.area->RefreshLegend();
}

// The first argument of SetGraphState alone switches the cursor here, between state 0 (hidden) and
// 3 (shown). The clip flag has to arrive at all three ring axes as their clamp.
TEST(CircleLegendArea, GraphStateIsTheCursorAndClipReachesTheRings) {
  LegendArea a;
  a.area->SetGraphState(0, 0, 0);
  EXPECT_EQ(a.chart->GetScreen()->GetCursor()->GetState(), 0u);
  a.area->SetGraphState(1, 0, 0);
  EXPECT_EQ(a.chart->GetScreen()->GetCursor()->GetState(), 3u);
  a.area->SetClip(1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a.chart->GetRingAxis(i)->GetClamp(), 1) << i;
  a.area->SetClip(0);
  EXPECT_EQ(a.chart->GetRingAxis(2)->GetClamp(), 0);
}

TEST(CircleLegendArea, OwnMarksAreAddedAndRemovedByRange) {
  LegendArea a;
  CGNgCircleMarkManager* marks = a.chart->GetMarkManager();
  for (int64_t at : {10, 20, 30}) a.area->AddMark(1, at, CString(u"m"), 0x020000FF);
  EXPECT_EQ(marks->GetMarkCount(), 3);
  // Both ends of the range belong to it: 15 to 30 removes the marks at 20 and 30 and leaves the
  // one at 10, which the next range, ending at 9, just misses.
  a.area->RemoveMarksInRange(15, 30);
  EXPECT_EQ(marks->GetMarkCount(), 1);
  a.area->RemoveMarksInRange(0, 9);
  EXPECT_EQ(marks->GetMarkCount(), 1);
}

}  // namespace
}  // namespace ost
