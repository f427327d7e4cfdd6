// The plot screen and its waveform painters on a recording context: dots, batches, steps, gaps,
// the draw order, the forms by the buffer's mode, positions cut to the drawing limit, what a
// printed line reads, and the factory build.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "graph/engine/NgGraphFactory.h"
#include "graph/engine/NgGraphImage.h"
#include "graph/engine/NgProgress.h"
#include "tests/graph/engine/PlotFixture.h"
#include "tests/support/graph/RecordingDC.h"
#include "ui/framework/Group.h"

namespace ost {
namespace {

using test::PlotFixture;
using test::RecordingDC;
using test::TableChannel;

constexpr COLORREF kRed = RGB(255, 0, 0);
// A sample with this status word has no value, so the painter must end the line before it and
// start a new one after it.
constexpr uint16_t kGap = kNgNoValueWord;

// Gives n values from 0 upward, value i being i * step, so Ramp(300, 0.3) ends at 89.7.
std::vector<double> Ramp(int n, double step) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(i * step);
  return v;
}

// One point makes no line, so the painter must mark a lone sample itself or it would vanish from
// the plot. The dot counts as one batch but leaves no polyline.
TEST(NgGraphData, LoneSampleBetweenGapsIsADot) {
  PlotFixture plot(400, 400, 1);
  TableChannel channel(1.0, {50, 50, 50, 50, 50}, {kGap, kGap, 0, kGap, kGap});
  plot.Bind({&channel});
  RecordingDC rec(420, 240);
  // The batch counter is static and shared by the painters, so it is reset just before the paint
  // that is to be counted.
  CGNgGraphData::ResetBatchCount();
  plot.screen->GetNgPainter(0)->Paint(rec.dc());
  EXPECT_TRUE(rec.polylines.empty());
  EXPECT_EQ(CGNgGraphData::GetBatchCount(), 1);
  const int x = static_cast<int>(plot.X(2)), y = plot.Y(50);
  EXPECT_EQ(rec.dc()->GetPixel(x, y) & 0xFFFFFF, kRed);
  // Two pixels to the right the colour must be gone, which keeps the mark a dot and not a short
  // dash.
  EXPECT_NE(rec.dc()->GetPixel(x + 2, y) & 0xFFFFFF, kRed);
}

// A polyline call takes at most 256 points here. The next batch starts by repeating the last point
// of the one before, so 300 samples go out as 256 + 45 = 301 points; without the repeat the curve
// would have a hole at the seam.
TEST(NgGraphData, ThreeHundredPointsGoOutAsJoinedBatches) {
  PlotFixture plot(400, 300, 1);
  TableChannel channel(1.0, Ramp(300, 0.3));
  plot.Bind({&channel});
  RecordingDC rec(420, 240);
  plot.screen->GetNgPainter(0)->Paint(rec.dc());
  // Asserted, not expected, because the lines below index both polylines.
  ASSERT_EQ(rec.PolylineCounts(), (std::vector<int>{256, 45}));
  EXPECT_EQ(rec.polylines[1].front().x, rec.polylines[0].back().x);
  EXPECT_EQ(rec.polylines[1].front().y, rec.polylines[0].back().y);
  EXPECT_EQ(rec.polylines[0].front().x, plot.X(0));
  EXPECT_EQ(rec.polylines[1].back().x, plot.X(299));
}

// In step form the value changes halfway between two samples. At 4 pixels a second the samples at
// 10 s and 20 s lie 40 pixels apart, so the jump from 10 to 50 stands 20 pixels after the first of
// them.
TEST(NgGraphData, StepsTurnAtTheMidpoints) {
  PlotFixture plot(400, 100, 1);
  TableChannel channel(10.0, {10, 10, 50, 50, 20});
  channel.step = 1;
  plot.Bind({&channel});
  RecordingDC rec(420, 240);
  plot.screen->GetNgPainter(0)->Paint(rec.dc());
  ASSERT_EQ(rec.polylines.size(), 1u);
  const auto x = [&](double s) { return static_cast<int>(plot.X(s)); };
  // The midpoint is taken between whole pixel positions with integer division. Halving the times
  // first and mapping them afterwards could differ by a pixel.
  const int m1 = (x(10) + x(20)) / 2, m2 = (x(30) + x(40)) / 2;
  // Five samples give seven points: each change of value adds a corner pair at the midpoint and
  // then the sample itself. The samples at 10 s and 30 s repeat the value before them and add no
  // point.
  const std::vector<POINT> expected{{x(0), plot.Y(10)}, {m1, plot.Y(10)}, {m1, plot.Y(50)},   {x(20), plot.Y(50)},
                                    {m2, plot.Y(50)},   {m2, plot.Y(20)}, {x(40), plot.Y(20)}};
  ASSERT_EQ(rec.polylines[0].size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(rec.polylines[0][i].x, expected[i].x) << i;
    EXPECT_EQ(rec.polylines[0][i].y, expected[i].y) << i;
  }
}

// A gap can come from the value (not a number, infinite) or from the status word. The expected
// counts are the points of each unbroken run.
TEST(NgGraphData, GapsBreakTheLine) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Row {
    const char* name;
    std::vector<double> values;
    std::vector<uint16_t> words;
    // A run of one sample is missing from these counts because it goes out as a dot. In the
    // "infinite" row 10 stands alone and only 30 and 40 form a line, giving {2}; in "other status"
    // the 10 is alone again and the last three samples give {3}.
    std::vector<int> counts;
  } rows[] = {
      {"not a number", {10, 20, nan, 40, 50}, {}, {2, 2}},
      {"infinite", {10, inf, 30, 40, -inf}, {}, {2}},
      {"no-data status", {10, 20, 30, 40, 50}, {0, 0, 0x3000, 0, 0}, {2, 2}},
      {"other status", {10, 20, 30, 40, 50}, {0, 0x5000, 0, 0, 0}, {3}},
      {"over and under range draw at the edges", {10, 20, 30, 40, 50}, {0, 0x6000, 0x7000, 0, 0}, {5}},
  };
  for (const Row& r : rows) {
    PlotFixture plot(400, 100, 1);
    TableChannel channel(20.0, r.values, r.words);
    plot.Bind({&channel});
    RecordingDC rec(420, 240);
    plot.screen->GetNgPainter(0)->Paint(rec.dc());
    EXPECT_EQ(rec.PolylineCounts(), r.counts) << r.name;
  }
}

// Covers two separate reasons to draw nothing: painter 0 has a buffer but no value axis, and
// painter 1 has no buffer at all. Both must return without counting a batch.
TEST(NgGraphData, NothingWithoutAValueAxisOrABuffer) {
  PlotFixture plot(400, 100, 2);
  TableChannel channel(1.0, Ramp(100, 1.0));
  plot.Bind({&channel});
  CGNgGraphData* painter = plot.screen->GetNgPainter(0);
  // Done after Bind, so the painter already has its buffer and lacks only the axis that turns
  // values into rows.
  painter->SetValueAxis(nullptr);
  RecordingDC rec(420, 240);
  CGNgGraphData::ResetBatchCount();
  painter->Paint(rec.dc());
  // The second place has no channel: its state is cleared.
  plot.screen->GetNgPainter(1)->DrawData(rec.dc(), test::PlotTime(0), test::PlotTime(100));
  EXPECT_TRUE(rec.polylines.empty());
  EXPECT_EQ(CGNgGraphData::GetBatchCount(), 0);
  EXPECT_EQ(plot.screen->GetNgPainter(1)->GetBuffer(), nullptr);
}

TEST(NgGraphData, DrawsByTheBuffersMode) {
  // A value a sample at one sample a pixel, min/max samples, and a plot over 4,096 pixels whose
  // samples would not fit the ring: that buffer holds columns and the painter draws columns.
  struct Row {
    const char* name;
    int width;
    double span;
    int kind;
    int mode;
    // True only for the value mode, which draws joined lines. The other two modes must reach the
    // bitmap without any polyline.
    bool lines;
  } rows[] = {
      {"values", 400, 400, 1, kNgModeValue, true},
      {"min/max samples", 400, 400, 2, kNgModeMinMax, false},
      {"columns", 400, 4000, 1, kNgModeColumn, false},
      {"wide plot", 5000, 20000, 1, kNgModeColumn, false},
  };
  for (const Row& r : rows) {
    PlotFixture plot(r.width, r.span, 1);
    // 30,000 samples a second apart outlast the widest view of 20,000 s, so no row runs out of
    // data.
    TableChannel channel(1.0, Ramp(30000, 0.001), {}, r.kind);
    plot.Bind({&channel});
    CGNgGraphData* painter = plot.screen->GetNgPainter(0);
    ASSERT_EQ(painter->GetBuffer()->GetMode(), r.mode) << r.name;
    // The point count must stay within the ring in every mode. The wide plot shows 20,000 samples,
    // which is why it has to fall back to columns.
    EXPECT_LE(painter->GetBuffer()->GetPointCount(), kNgBufferPoints) << r.name;
    RecordingDC rec(r.width + 20, 240, RGB(0, 0, 0));
    painter->Paint(rec.dc());
    EXPECT_EQ(!rec.polylines.empty(), r.lines) << r.name;
    // Something was drawn in the painter's colour near the bottom row (values near 0).
    bool red = false;
    // The scan stops at 400 columns so that values stay low. On the wide plot these cover 1,600 s
    // and reach only 1.6, while the curve climbs to 20 further right.
    for (int x = 0; x < std::min(r.width, 400) && !red; ++x) {
      for (int y = 190; y < 200 && !red; ++y) red = (rec.dc()->GetPixel(x, y) & 0xFFFFFF) == kRed;
    }
    EXPECT_TRUE(red) << r.name;
  }
}

// A point far outside the plot is moved to the drawing limit, and its y must move with it along
// the line. Cutting x alone would tilt the part that is visible.
TEST(NgGraphData, FarPointsAreCutToTheDrawingLimitAlongTheLine) {
  // Samples 2,000,000 s apart on a 100-second plot: the neighbour lies 8 million pixels away.
  constexpr double kApart = 2.0e6;
  PlotFixture plot(400, 100, 1);
  TableChannel channel(kApart, {0, 100});
  plot.Bind({&channel});
  // Show [apart - 50 s, apart + 50 s]: sample 0 far left, sample 1 in the middle.
  plot.time->SetVisibleRange(test::PlotTime(kApart - 50), test::PlotTime(kApart + 50));
  // The painter draws from the buffers, not from the channel, so they are refilled for the new
  // range before painting.
  plot.screen->SetForceUpdate();
  plot.screen->UpdateBuffers();
  RecordingDC rec(420, 240);
  plot.screen->GetNgPainter(0)->Paint(rec.dc());
  ASSERT_EQ(rec.polylines.size(), 1u);
  const auto& line = rec.polylines[0];
  // Sample 0 is outside the view but must still be kept as the left neighbour, or there would be
  // no line leading to sample 1.
  ASSERT_EQ(line.size(), 2u);
  EXPECT_EQ(line[0].x, -kNgDrawLimit);
  EXPECT_EQ(line[1].x, plot.X(kApart));
  // The cut point lies on the true line: the slope over the far x is kept.
  const double far = static_cast<double>(plot.X(0));
  // Here far is 7,999,800 pixels left of the plot's start and sample 1 is 200 pixels right of it,
  // so the full rise is spread over 8,000,000 pixels. The division is done in double to keep so
  // small a slope.
  const double slope = (plot.Y(100) - plot.Y(0)) / (static_cast<double>(plot.X(kApart)) - far);
  // One pixel of tolerance covers the rounding of the cut point and of the mapped rows.
  EXPECT_NEAR(line[0].y, plot.Y(0) + slope * (-static_cast<double>(kNgDrawLimit) - far), 1.0);
}

// The order starts with the selected channel, then the channels that share its number in Bind's
// second list, then the rest, each group by rising index. With 0, 1, 0, 1 and channel 2 selected
// this gives 2, 0, 1, 3. With no selection (-1) the list is empty and nothing is painted.
TEST(NgGraphScreen, DrawOrderPutsTheSelectedChannelOnTop) {
  PlotFixture plot(400, 100, 5);
  std::vector<std::unique_ptr<TableChannel>> channels;
  // Channel c is a flat line at 10 + 20c, that is 10, 30, 50 or 70, so the row of a polyline's
  // first point tells which channel drew it.
  for (int c = 0; c < 4; ++c)
    channels.push_back(std::make_unique<TableChannel>(10.0, std::vector<double>(11, 10.0 + 20.0 * c)));
  plot.Bind({channels[0].get(), channels[1].get(), channels[2].get(), channels[3].get()}, {0, 1, 0, 1});
  struct Row {
    int selected;
    std::vector<int> order;
  } rows[] = {{2, {2, 0, 1, 3}}, {1, {1, 3, 0, 2}}, {0, {0, 2, 1, 3}}, {-1, {}}};
  for (const Row& r : rows) {
    plot.screen->SetSelection(0, r.selected);
    std::vector<int> order;
    plot.screen->GetDrawOrder(&order);
    EXPECT_EQ(order, r.order) << r.selected;
    RecordingDC rec(420, 240);
    plot.screen->Paint(rec.dc());
    // Painted from the end of the list to its start: the first one last.
    std::vector<int> painted;
    for (const auto& line : rec.polylines) {
      for (int c = 0; c < 4; ++c) {
        if (line.front().y == plot.Y(10.0 + 20.0 * c)) painted.push_back(c);
      }
    }
    // For channel 2 the reversed list is 3, 1, 0, 2: the selected curve is painted last and covers
    // the others where they cross.
    std::vector<int> expected(r.order.rbegin(), r.order.rend());
    EXPECT_EQ(painted, expected) << r.selected;
  }
}

// An axis counts as selected when it is shown and stands in the same column as the selected axis,
// even if the selection names another index.
TEST(NgGraphScreen, ValueAxesShareTheSelectionByColumn) {
  PlotFixture plot(400, 100, 1);
  auto* third = new CGNgYAxis(&plot.graph, 0, 3, 0, 0, 40, 200, 0);
  plot.graph.axes.push_back(third);
  // Moves axis 1 out of column 0, so that only axis 0 and the new axis 2 still share a column.
  plot.graph.axes[1]->SetColumn(1);
  plot.screen->SetSelection(0, 0);
  EXPECT_TRUE(plot.screen->IsAxisSelected(0));
  EXPECT_FALSE(plot.screen->IsAxisSelected(1));
  EXPECT_TRUE(plot.screen->IsAxisSelected(2));  // column 0, like the selected one
  third->SetState(0);
  EXPECT_FALSE(plot.screen->IsAxisSelected(2));  // hidden
  // Index 7 is past the three axes, and the query must answer false for it.
  EXPECT_FALSE(plot.screen->IsAxisSelected(7));
}

// UpdateBuffers returns whether it had to refill. The checks build on each other, since each one
// starts from the range and buffers that the steps before it left behind.
TEST(NgGraphScreen, UpdateRangeAndForcedRefills) {
  PlotFixture plot(400, 100, 1);
  TableChannel channel(1.0, Ramp(200, 0.5));
  plot.Bind({&channel});
  // Bind has already filled the buffers for this range, so there is nothing to do.
  EXPECT_FALSE(plot.screen->UpdateBuffers());                                               // unchanged range
  // The end moves by 0.04 ms, which is below the tolerance and counts as no change.
  EXPECT_FALSE(plot.screen->SetUpdateRange(test::PlotTime(0), test::PlotTime(100.00004)));  // within 0.1 ms
  plot.screen->SetForceUpdate();
  EXPECT_TRUE(plot.screen->UpdateBuffers());
  // A new binding refills the new buffers for the same range.
  CGNgChannel* channels[] = {&channel};
  plot.screen->BindChannels(1, channels);
  // The painters take their buffers when the display states are set, so this call has to follow
  // each new binding.
  plot.screen->SetDisplayStates(1, plot.states.data());
  const int before = channel.reads;
  EXPECT_TRUE(plot.screen->UpdateBuffers());
  EXPECT_GT(channel.reads, before);
  plot.time->SetVisibleRange(test::PlotTime(10), test::PlotTime(110));
  EXPECT_TRUE(plot.screen->UpdateBuffers());
  // A shift by whole samples keeps the buffers; a new span refills them fully.
  plot.time->SetVisibleRange(test::PlotTime(20), test::PlotTime(120));
  EXPECT_FALSE(plot.screen->NeedsFullRefill());
  // The start stays at 20 s but the span grows from 100 s to 150 s. The time per pixel changes, so
  // the old buffer contents can't be shifted into place.
  plot.time->SetVisibleRange(test::PlotTime(20), test::PlotTime(170));
  EXPECT_TRUE(plot.screen->NeedsFullRefill());
  plot.screen->RefillBuffers();
  EXPECT_FALSE(plot.screen->NeedsFullRefill());
  // The ends may come in reverse order and both are counted: 10 s to 30 s at one sample a second
  // is 21 samples, not 20.
  EXPECT_EQ(plot.screen->CountShownSamples(test::PlotTime(30), test::PlotTime(10)), 21);
  plot.screen->SetVisibleSpan(test::PlotTime(5), test::PlotTime(5));
  // An empty span is replaced by one second, so code that divides by the span never meets zero.
  EXPECT_EQ(plot.screen->GetVisibleSpan(), 1.0);
  plot.screen->SetVisibleSpan(test::PlotTime(5), test::PlotTime(65));
  EXPECT_EQ(plot.screen->GetVisibleSpan(), 60.0);
}

// At one pixel and one sample a second, a scroll by 10 s should move the picture 10 pixels and
// read about 10 new samples. The limits allow two more for the neighbours at the edge.
TEST(NgGraphScreen, ScrollMovesThePictureAndReadsOnlyWhatCameIntoView) {
  PlotFixture plot(400, 400, 1);
  TableChannel channel(1.0, Ramp(2000, 0.05));
  plot.Bind({&channel});
  RecordingDC rec(420, 240);
  plot.screen->Paint(rec.dc());
  struct Row {
    // The jump by 350 s leaves only 50 columns of the old picture, so it is redrawn without a
    // copy. The buffer still keeps its overlap, and the reads stay near 350 instead of 400.
    double by;
    bool blit;
    int maxReads;
  } rows[] = {{10, true, 12}, {-25, true, 27}, {350, false, 352}};
  double start = 0;
  for (const Row& r : rows) {
    // The shifts add up, so the view starts at 10, then -15, then 335 seconds.
    start += r.by;
    plot.time->SetVisibleRange(test::PlotTime(start), test::PlotTime(start + 400));
    rec.Clear();
    // Cleared after the first paint and the range change, so that only the reads of the scroll
    // itself are counted.
    channel.reads = 0;
    plot.screen->ScrollView(rec.dc(), static_cast<int64_t>(r.by));
    EXPECT_LE(channel.reads, r.maxReads) << r.by;
    EXPECT_GT(channel.reads, 0) << r.by;
    ASSERT_EQ(rec.blits.size(), r.blit ? 1u : 0u) << r.by;
    if (r.blit) {
      const int d = static_cast<int>(std::fabs(r.by));
      EXPECT_EQ(rec.blits[0].destination.right - rec.blits[0].destination.left, 400 - d);
      // Moving forward in time copies from column d to the left. Moving back copies from column 0
      // to the right, which frees the strip at the left edge.
      EXPECT_EQ(rec.blits[0].source.x, r.by > 0 ? d : 0);
    }
    EXPECT_FALSE(rec.polylines.empty()) << r.by;
  }
}

// The box is not below the screen but beside its graph, as a child of the area that holds both.
// Binding has to look upward from the screen to find it.
TEST(NgGraphScreen, BindingGivesTheDataManagerTheWaveformAreasProgressBox) {
  CGGroup area(nullptr, 0, 3, 0, 0, 500, 300);
  auto* box = new CGNgProgress(&area, 0, 0, 10, 10, 300, 90);
  auto* graph = new CGGroup(&area, 0, 3, 0, 0, 500, 300);
  auto* screen = new CGNgGraphScreen(graph, 0, 3);
  screen->Build(1);
  TableChannel channel(1.0, Ramp(10, 1.0));
  CGNgChannel* channels[] = {&channel};
  screen->BindChannels(1, channels);
  EXPECT_EQ(screen->GetDataManager()->GetProgressBar(), box);
  // Without a parent there is no area to search, so binding must go through and leave the data
  // manager without a box.
  CGNgGraphScreen lone(nullptr, 0, 3);
  lone.Build(1);
  lone.BindChannels(1, channels);
  EXPECT_EQ(lone.GetDataManager()->GetProgressBar(), nullptr);
}

// A place finds its channel through channelArrayIndex in its state, not through its own position.
// The alarm group of the place must follow the same index, or alarms would appear for a different
// curve than the one drawn.
TEST(NgGraphScreen, PaintersTakeTheBufferOfTheChannelTheirStateNames) {
  PlotFixture plot(400, 100, 2);
  TableChannel low(10.0, std::vector<double>(11, 10.0)), high(10.0, std::vector<double>(11, 90.0));
  CGNgChannel* channels[] = {&low, &high};
  plot.screen->BindChannels(2, channels);
  SNgChannelDisplayState states[2];
  states[0].shown = states[1].shown = 1;
  states[0].axisIndex = states[1].axisIndex = 0;
  states[0].channelArrayIndex = 1;  // place 0 shows the second bound channel
  states[1].channelArrayIndex = 0;
  plot.screen->SetDisplayStates(2, states);
  EXPECT_EQ(plot.screen->GetNgPainter(0)->GetBuffer()->GetChannel(), &high);
  EXPECT_EQ(plot.screen->GetNgPainter(1)->GetBuffer()->GetChannel(), &low);
  EXPECT_EQ(plot.screen->GetNgAlarmManager()->GetGroup(0)->GetBuffer()->GetChannel(), &high);
  // A state that names no bound channel leaves the place without a buffer.
  states[1].channelArrayIndex = 9;
  // Place 1 showed the low channel until now. Index 9 is outside the two bound channels, so the
  // old buffer must be dropped, not kept.
  plot.screen->SetDisplayStates(2, states);
  EXPECT_EQ(plot.screen->GetNgPainter(1)->GetBuffer(), nullptr);
  EXPECT_EQ(plot.screen->GetNgAlarmManager()->GetGroup(1)->GetBuffer(), nullptr);
}

// Printing reads the channel anew, and its cost must depend on the paper columns and not on the
// amount of data. With 400 columns the limit is 4 * 402 + 2 = 1,610 reads.
TEST(NgGraphData, PrintingReadsAtMostAboutFourSamplesAColumn) {
  struct Row {
    const char* name;
    double interval;
    // At 0.25 s the 400 s range holds 1,600 samples, which just fits. At 0.001 s there are 1,000
    // samples a column, so the painter has to ask for columns instead of single samples.
    int64_t samples;
  } rows[] = {{"four a column", 0.25, 4000}, {"one a column", 1.0, 1000}, {"far more: columns", 0.001, 200000}};
  for (const Row& r : rows) {
    PlotFixture plot(400, 400, 1);
    TableChannel channel(r.interval, std::vector<double>(static_cast<size_t>(r.samples), 50.0));
    plot.Bind({&channel});
    plot.graph.ScalePrintLayoutAll(1);
    plot.time->SetPrintSpan(test::PlotTime(0), test::PlotTime(400));
    plot.time->SetPrintRange(test::PlotTime(0), test::PlotTime(400));
    CGNgGraphData* painter = plot.screen->GetNgPainter(0);
    const int64_t columns = painter->GetPrintColumnCount();
    ASSERT_EQ(columns, 400) << r.name;
    RecordingDC rec(420, 240);
    // Binding has read the channel as well, so the counter restarts here to measure the print
    // alone.
    channel.reads = 0;
    painter->PrintDraw(rec.dc(), nullptr);
    EXPECT_GT(channel.reads, 0) << r.name;
    EXPECT_LE(channel.reads, 4 * (columns + 2) + 2) << r.name;
  }
}

// The count is the print width times the print range divided by the print span, so an empty span
// would divide by zero.
TEST(NgGraphData, PrintColumnCountGuardsItsDivisor) {
  PlotFixture plot(400, 400, 1);
  plot.graph.ScalePrintLayoutAll(2);
  CGNgGraphData* painter = plot.screen->GetNgPainter(0);
  plot.time->SetPrintRange(test::PlotTime(0), test::PlotTime(100));
  plot.time->SetPrintSpan(test::PlotTime(50), test::PlotTime(50));  // empty span
  // With the empty span the count falls back to the plain print width.
  EXPECT_EQ(painter->GetPrintColumnCount(), plot.time->GetPrintWidth());
  plot.time->SetPrintSpan(test::PlotTime(0), test::PlotTime(50));
  // A range of 100 s at a span of 50 s a page width needs twice the columns.
  EXPECT_EQ(painter->GetPrintColumnCount(), 2 * plot.time->GetPrintWidth());
  plot.time->SetPrintSpan(test::PlotTime(0), test::PlotTime(1e-3));
  plot.time->SetPrintRange(test::PlotTime(0), test::PlotTime(1e9));
  // The quotient alone would be 1e12 pages' width, so the count is capped at 1,048,576 columns.
  EXPECT_EQ(painter->GetPrintColumnCount(), int64_t{1} << 20);
}

// A factory that records what it was asked to make and makes the engine's own parts.
class RecordingFactory : public IGraphFactory {
 public:
  std::vector<std::string> made;

  // Stands in for the image band and draws nothing. It writes down the calls it gets, so a test
  // can check their order.
  class Images : public CGNgImageBand {
   public:
    Images(CGCore* parent, int id, uint32_t state) : CGNgImageBand(parent, id, state, 0, 0, 0, 0) {}
    void BuildWithFactory(IGraphFactory*) override { built = true; }
    void SetTimeAxis(INgTAxis* axis) override { time = axis; }
    void SetSkinFlag(int) override {}
    void SetBarPrintHeight(int) override {}
    void DrawBarBaseline(CDC*) override { calls.push_back("baseline"); }
    void PaintBar(CDC*) override { calls.push_back("bar"); }
    void PrintBarLine(CDC*) override { calls.push_back("print line"); }
    void PrintPaintBar(CDC*) override { calls.push_back("print bar"); }
    void Draw(CDC*) override { calls.push_back("images"); }
    bool built = false;
    INgTAxis* time = nullptr;
    std::vector<std::string> calls;
  };

  CGNgDataManager* CreateDataManager(CGCore* parent, int id) override {
    made.push_back("data manager");
    return new CGNgDataManager(parent, id);
  }
  // Returning null checks that the build carries on when one part could not be made.
  CGPrimitive* CreateGraphCursor(CGCore* plot, int id, uint32_t state) override {
    made.push_back("cursor");
    return nullptr;  // memory ran out: the screen goes on without a cursor
  }
  CGPrimitive* CreateGraphData(CGCore* parent, int id, int state, int width) override {
    made.push_back("painter");
    return new CGNgGraphData(parent, id, static_cast<uint32_t>(state), width);
  }
  CGPrimitive* CreateAlarmGroupManager(CGCore* parent, int id, int state) override {
    made.push_back("alarm manager");
    return new CGNgAlarmGroupManager(parent, id, static_cast<uint32_t>(state));
  }
  CGPrimitive* CreateAlarms(CGCore* parent, int id, int state, int x, int y, int w, int h) override {
    // The height goes into the record too, so the test also fixes the size the screen asks for.
    made.push_back("alarms " + std::to_string(h));
    return new CGNgAlarms(parent, id, static_cast<uint32_t>(state), x, y, w, h);
  }
  CGPrimitive* CreateGraphImageManager(CGCore* parent, int id, int state, int, int, int, int) override {
    made.push_back("image manager");
    // Kept besides being returned, so the test can read the calls recorded by this object.
    images = new Images(parent, id, static_cast<uint32_t>(state));
    return images;
  }
  Images* images = nullptr;

  // Everything else is not part of a plot screen's build.
  CGPrimitive* CreateGraph(CGCore*, int, uint32_t, int, int, int, int) override { return Other(); }
  // This method can't return Other(), whose CGPrimitive pointer does not convert to the derived
  // type, so a call here leaves no entry in the list.
  CGNgTAxis* CreateTimeAxis(CGCore*, int, uint32_t, int, int, int, int) override { return nullptr; }
  CGPrimitive* CreateYAxisScrollManager(CGCore*, int, int, int, int, int, int, int, int) override { return Other(); }
  CGPrimitive* CreateYAxisScreen(CGCore*, int, uint32_t) override { return Other(); }
  CGPrimitive* CreateYAxisManager(CGCore*, int, int, int, int, int, int, int) override { return Other(); }
  CGPrimitive* CreateYAxis(CGCore*, int, int, int, int, int, int, int) override { return Other(); }
  CGNgProgress* CreateProgress(CGCore*, int, uint32_t, int, int, int, int) override { return nullptr; }
  CGPrimitive* CreateHSplitter(CGCore*, int, int, int, int, int, int, int, int, int) override { return Other(); }
  CGPrimitive* CreateHScrollBar(CGCore*, int, uint32_t, int, int, int, int, int) override { return Other(); }
  CGPrimitive* CreateLegendList(CGCore*, int, int, int, int, int, int) override { return Other(); }
  CGPrimitive* CreateTripManager(CGCore*, int, int, int, int, int, int, int) override { return Other(); }
  CGPrimitive* CreateMarkManager(CGCore*, int, int, int, int, int, int) override { return Other(); }
  CGPrimitive* CreateMarkNoteManager(CGCore*, int, int, int, int, int, int) override { return Other(); }
  CGPrimitive* CreateGraphScreen(CGCore*, int, uint32_t) override { return Other(); }
  CGPrimitive* CreateTimeScrollBar(CGCore*, int, uint32_t, int, int, int, int, double) override { return Other(); }
  CGPrimitive* CreateAxisLegend(CGCore*, int, int, int, int, int, int, int, int, int) override { return Other(); }
  CGPrimitive* CreateChannelLegend(CGCore*, int, int, int, int, int, int, int, int, int) override { return Other(); }
  CGPrimitive* CreateTrip(CGCore*, int, uint32_t, CGYAxis*, COLORREF, int, double) override { return Other(); }
  CGPrimitive* CreateCursorValue(CGCore*, int, uint32_t, int, int, int, int) override { return Other(); }
  CGPrimitive* CreateGraphImage(CGCore*, int, int, int, int, int, int) override { return Other(); }
  CGPrimitive* CreateGraphImageBar(CGCore*, int, int, int, int, int, int) override { return Other(); }
  CGPrimitive* CreateImageBarButton(CGCore*, int, int, int, int, int, int) override { return Other(); }
  CGIndicatorManager* CreateIndicatorManager(CGCore*, int, int, int, int, int, int) override { return nullptr; }
  CGPrimitive* CreateDualDispGroup(CGCore*, int, int, int, int, int, int) override { return Other(); }

 private:
  // Puts an entry in the list, so an unexpected request makes the comparison of the whole list
  // fail.
  CGPrimitive* Other() {
    made.push_back("other");
    return nullptr;
  }
};

// The build makes the data manager first, then the cursor, one painter a place, the alarm manager
// with one alarm strip a place, and the image manager last.
TEST(NgGraphScreen, FactoryBuildMakesThePartsInOrderAndDrawsTheImageManager) {
  test::TestGraph graph(400, 200);
  auto* time = new CGNgTAxis(&graph, 1, 3, 0, 200, 400, 20, 0);
  auto* screen = new CGNgGraphScreen(&graph, 0, 3);
  screen->SetPosSize(0, 0, 400, 200);
  RecordingFactory factory;
  screen->BuildWithFactory(&factory, 2);
  EXPECT_EQ(factory.made, (std::vector<std::string>{"data manager", "cursor", "painter", "painter", "alarm manager",
                                                    "alarms 16", "alarms 16", "image manager"}));
  ASSERT_NE(factory.images, nullptr);
  EXPECT_TRUE(factory.images->built);
  EXPECT_EQ(screen->GetImageManager(), factory.images);
  EXPECT_EQ(screen->GetPainterCount(), 2);
  EXPECT_EQ(screen->GetNgAlarmManager()->GetGroupCount(), 2);
  EXPECT_EQ(screen->GetCursor(), nullptr);
  screen->SetTimeAxis(2, time);
  EXPECT_EQ(factory.images->time, static_cast<INgTAxis*>(time));
  time->SetVisibleRange(test::PlotTime(0), test::PlotTime(100));
  screen->LayoutAll();
  factory.images->SetPosSize(0, 0, 400, 200);
  RecordingDC rec(420, 240);
  screen->Paint(rec.dc());
  // The screen must ask for the baseline, then the bar, and draw the images last, over both.
  EXPECT_EQ(factory.images->calls, (std::vector<std::string>{"baseline", "bar", "images"}));
  factory.images->calls.clear();
  graph.ScalePrintLayoutAll(1);
  screen->PrintDraw(rec.dc(), nullptr);
  // Printing uses its own pair of calls, and none of the screen calls may show up among them.
  EXPECT_EQ(factory.images->calls, (std::vector<std::string>{"print line", "print bar"}));
}

}  // namespace
}  // namespace ost
