// The alarm strip under the plot: runs of min/max samples, centred runs of value samples and
// per-column marks by the buffer's mode, a run closed at the last sample, the selected channel
// on top, the strip's height in both font size modes, and what a group without its parts draws.
#include <gtest/gtest.h>

#include <vector>

#include "tests/graph/engine/PlotFixture.h"
#include "tests/support/graph/RecordingDC.h"
#include "ui/framework/FontSizeType.h"

namespace ost {
namespace {

using test::PlotFixture;
using test::RecordingDC;
using test::TableChannel;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// One alarm word at one sample of n; the others carry none.
std::vector<uint16_t> AlarmAt(int n, int at, uint16_t bits) {
  // Only one word is set, so a test can name the exact pixels that should light up. The index is
  // not checked: at must lie in 0 .. n - 1.
  std::vector<uint16_t> words(static_cast<size_t>(n), 0);
  words[static_cast<size_t>(at)] = bits;
  return words;
}

// The colour of row k (0-3) of the strip at x.
COLORREF RowPixel(RecordingDC& rec, const CGNgAlarms* group, int k, int64_t x) {
  RECT r;
  group->GetRectInRoot(&r);
  // A 16-pixel strip gives q = 4, so row k is probed at top + 4k + 3, that is 3, 7, 11 and 15. The
  // half row plus one keeps the probe below the separator on the row's first line, which would
  // otherwise be read as the row's colour.
  const int q = (r.bottom - r.top) / 4;
  // The mask keeps the three colour bytes, so the result compares directly with RGB values.
  return rec.dc()->GetPixel(static_cast<int>(x), r.top + k * q + q / 2 + 1) & 0xFFFFFF;
}

// Bit k of bits belongs to row k, so 0b0101 lights rows 0 and 2. The stretch from .. to depends on
// the sample kind: a min/max sample at 100 s covers 99 to 100, a value sample at 600 s covers
// 599.5 to 600.5.
struct Case {
  const char* name;
  double interval, span;
  int kind, samples, at;
  uint16_t bits;
  int mode;
  double from, to;  // the filled stretch in seconds (x(from) .. x(to) inclusive)
};

TEST(NgAlarms, RunsByTheBuffersMode) {
  const Case cases[] = {
      // Min/max samples at 0.5 s a pixel: alarms 1 and 3 over the interval ending at the sample.
      {"min/max runs", 1.0, 200, 2, 200, 100, 0b0101, kNgModeMinMax, 99, 100},
      // Value samples at 3 samples a pixel: the interval centred on the sample.
      {"centred runs", 1.0, 1200, 1, 1200, 600, 0b0010, kNgModeValue, 599.5, 600.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotFixture plot(400, c.span, 1);
    // A constant value of 50 leaves the alarm word as the one thing that differs between samples.
    TableChannel channel(c.interval, std::vector<double>(static_cast<size_t>(c.samples), 50.0),
                         AlarmAt(c.samples, c.at, c.bits), c.kind);
    plot.Bind({&channel});
    CGNgAlarms* group = plot.screen->GetNgAlarmManager()->GetGroup(0);
    // The expected stretch holds for this mode alone, so a wrong mode ends the test before any
    // pixel is judged.
    ASSERT_EQ(group->GetBuffer()->GetMode(), c.mode);
    RecordingDC rec(420, 240, kBlack);
    plot.screen->GetNgAlarmManager()->Paint(rec.dc());
    const int64_t left = plot.X(c.from), right = plot.X(c.to);
    for (int k = 0; k < 4; ++k) {
      const bool on = (c.bits >> k) & 1;
      EXPECT_EQ(RowPixel(rec, group, k, left), on ? kRed : kBlack) << "row " << k;
      EXPECT_EQ(RowPixel(rec, group, k, right), on ? kRed : kBlack) << "row " << k;
      // The pixels just outside the stretch must keep the background. Without these two checks a
      // run drawn too wide would still pass.
      EXPECT_EQ(RowPixel(rec, group, k, left - 1), kBlack) << "row " << k;
      EXPECT_EQ(RowPixel(rec, group, k, right + 1), kBlack) << "row " << k;
    }
  }
}

TEST(NgAlarms, PerColumnMarksAtTenSecondsAPixel) {
  // 4000 s over 400 pixels put ten samples in a pixel. Min/max samples are kept singly up to one a
  // pixel, so the buffer falls back to columns here.
  PlotFixture plot(400, 4000, 1);
  TableChannel channel(1.0, std::vector<double>(4000, 50.0), AlarmAt(4000, 100, 0b0101), 2);
  plot.Bind({&channel});
  CGNgAlarms* group = plot.screen->GetNgAlarmManager()->GetGroup(0);
  ASSERT_EQ(group->GetBuffer()->GetMode(), kNgModeColumn);
  RecordingDC rec(420, 240, kBlack);
  plot.screen->GetNgAlarmManager()->Paint(rec.dc());
  // Column i covers [start - 1 s + 10 i, start - 1 s + 10 (i + 1)]: sample 100 is in column 10.
  EXPECT_EQ(RowPixel(rec, group, 0, 10), kRed);
  // 0b0101 marks rows 0 and 2 in the same column, while row 1 between them stays dark.
  EXPECT_EQ(RowPixel(rec, group, 2, 10), kRed);
  EXPECT_EQ(RowPixel(rec, group, 1, 10), kBlack);
  EXPECT_EQ(RowPixel(rec, group, 0, 9), kBlack);
  EXPECT_EQ(RowPixel(rec, group, 0, 11), kBlack);
}

TEST(NgAlarms, RunToTheLastSampleIsClosedAtTheEnd) {
  PlotFixture plot(400, 200, 1);
  // The alarm is set on all 150 samples and the view is 200 s long, so no later sample without the
  // alarm ever ends the run.
  TableChannel channel(1.0, std::vector<double>(150, 50.0), std::vector<uint16_t>(150, 0b1000), 2);
  plot.Bind({&channel});
  CGNgAlarms* group = plot.screen->GetNgAlarmManager()->GetGroup(0);
  RecordingDC rec(420, 240, kBlack);
  plot.screen->GetNgAlarmManager()->Paint(rec.dc());
  EXPECT_EQ(RowPixel(rec, group, 3, plot.X(149)), kRed);
  EXPECT_EQ(RowPixel(rec, group, 3, plot.X(0)), kRed);
  // The run must stop at sample 149 (149 s) and not stretch over the empty last 50 s of the plot.
  EXPECT_EQ(RowPixel(rec, group, 3, plot.X(149) + 1), kBlack);
}

TEST(NgAlarms, SelectedChannelIsOnTopAndNoneWithoutSelection) {
  PlotFixture plot(400, 200, 2);
  // Both channels raise the same alarm at the same sample, so their marks cover the same pixels
  // and the colour found there tells which channel was drawn last.
  TableChannel a(1.0, std::vector<double>(200, 50.0), AlarmAt(200, 50, 1), 2);
  TableChannel b(1.0, std::vector<double>(200, 50.0), AlarmAt(200, 50, 1), 2);
  plot.Bind({&a, &b}, {0, 0}, {kRed, kGreen});
  CGNgAlarms* group = plot.screen->GetNgAlarmManager()->GetGroup(0);
  struct Row {
    int selected;
    COLORREF colour;
  } rows[] = {{0, kRed}, {1, kGreen}, {-1, kBlack}};
  for (const Row& r : rows) {
    // With -1 nothing is selected and the pixel must stay black, although both channels carry the
    // alarm.
    plot.screen->SetSelection(0, r.selected);
    RecordingDC rec(420, 240, kBlack);
    // The whole screen is painted here, so its own background has to be black for the unmarked
    // case to compare equal.
    plot.screen->SetBackColor(kBlack);
    plot.screen->Paint(rec.dc());
    EXPECT_EQ(RowPixel(rec, group, 0, plot.X(50)), r.colour) << r.selected;
  }
}

TEST(NgAlarms, PrintedRunsReadTheChannelAtMostAFewSamplesAColumn) {
  struct Row {
    const char* name;
    int kind;
    double interval, span;
    double from, to;
  } rows[] = {{"min/max runs", 2, 1.0, 200, 99, 100}, {"centred runs", 1, 1.0, 1200, 599.5, 600.5}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const int n = static_cast<int>(r.span);
    // The cast applies to the sum before the division. Min/max: 199 / 2 = 99, plus 1 gives sample
    // 100, the end of its interval. Centred: 1200 / 2 = 600, already the middle.
    const int at = static_cast<int>(r.to + r.from) / 2 + (r.kind == 2 ? 1 : 0);
    PlotFixture plot(400, r.span, 1);
    TableChannel channel(r.interval, std::vector<double>(static_cast<size_t>(n), 50.0), AlarmAt(n, at, 0b0001), r.kind);
    plot.Bind({&channel});
    plot.graph.ScalePrintLayoutAll(1);
    plot.time->SetPrintSpan(test::PlotTime(0), test::PlotTime(r.span));
    plot.time->SetPrintRange(test::PlotTime(0), test::PlotTime(r.span));
    CGNgAlarms* group = plot.screen->GetNgAlarmManager()->GetGroup(0);
    RecordingDC rec(420, 240, RGB(255, 255, 255));
    // Binding and layout may have read the channel already, so the count starts afresh and covers
    // PrintDraw alone.
    channel.reads = 0;
    group->PrintDraw(rec.dc(), nullptr);
    // The limit is 4 * 402 + 2 = 1610 reads and depends on the columns, not on the samples. A scan
    // of all 200 samples for each of 400 columns would take 80,000.
    EXPECT_LE(channel.reads, 4 * (400 + 2) + 2);
    RECT p;
    group->GetPrintRectInRoot(&p);
    // An eighth of the height is the middle of row 0, and one more pixel matches the probe used on
    // screen.
    const int y = p.top + (p.bottom - p.top) / 8 + 1;
    const auto x = [&](double s) { return static_cast<int>(plot.time->PreciseTimeToPagePrintX(test::PlotTime(s))); };
    // On paper the run takes the group's print colour, not the channel's.
    const COLORREF ink = group->GetPrintColor() & 0xFFFFFF;
    EXPECT_EQ(rec.dc()->GetPixel(x(r.from), y) & 0xFFFFFF, ink);
    EXPECT_EQ(rec.dc()->GetPixel(x(r.to), y) & 0xFFFFFF, ink);
    // The probes outside lie two pixels away, not one as on screen, which leaves a pixel for the
    // rounding of page positions.
    EXPECT_EQ(rec.dc()->GetPixel(x(r.to) + 2, y) & 0xFFFFFF, RGB(255, 255, 255));
    EXPECT_EQ(rec.dc()->GetPixel(x(r.from) - 2, y) & 0xFFFFFF, RGB(255, 255, 255));
  }
}

TEST(NgAlarms, StripHeightFollowsTheFontSizeMode) {
  struct Row {
    int mode, height;
  } rows[] = {{0, 16}, {1, 32}};
  for (const Row& r : rows) {
    // The mode is shared by the whole process and is set before the fixture exists, so the strip
    // is built and laid out with it.
    CGFontSizeType::SetMode(r.mode);
    PlotFixture plot(400, 200, 1);
    CGNgAlarmGroupManager* strip = plot.screen->GetNgAlarmManager();
    EXPECT_EQ(strip->GetHeight(), r.height);
    CGRect64 rect;
    strip->GetRect(&rect);
    // The strip grows upwards from y = 200: its top is 184 in mode 0 and 168 in mode 1.
    EXPECT_EQ(rect.top, 200 - r.height);
    EXPECT_EQ(rect.right - rect.left, 400);
    EXPECT_EQ(strip->GetGroup(0)->GetHeight(), r.height);
  }
  // Later tests count on the small mode, so it is put back.
  CGFontSizeType::SetMode(0);
}

TEST(NgAlarms, WithoutTimeAxisOnlySeparatorsAndWithoutBufferNoRuns) {
  CGNgAlarmGroupManager strip(nullptr, 0, 3);
  strip.SetPosSize(0, 0, 100, 16);
  // A halftone line mixes the fore and back colours. With both white, a separator pixel is white
  // whichever of the two it takes.
  strip.SetForeColor(RGB(255, 255, 255));
  strip.SetBackColor(RGB(255, 255, 255));
  strip.CreateGroups(1);
  CGNgAlarms* group = strip.GetGroup(0);
  group->SetPosSize(0, 0, 100, 16);
  group->SetState(3);
  RecordingDC rec(120, 40, kBlack);
  group->Draw(rec.dc());
  // The separators above each row: white on white halftone.
  EXPECT_EQ(rec.dc()->GetPixel(10, 0) & 0xFFFFFF, RGB(255, 255, 255));
  EXPECT_EQ(rec.dc()->GetPixel(10, 4) & 0xFFFFFF, RGB(255, 255, 255));
  // Rows are 16 / 4 = 4 pixels high, so y = 2 and y = 6 lie between separators. They keep the
  // black of the DC: no run is drawn and the row is not filled.
  EXPECT_EQ(rec.dc()->GetPixel(10, 2) & 0xFFFFFF, kBlack);
  EXPECT_EQ(rec.dc()->GetPixel(10, 6) & 0xFFFFFF, kBlack);
  EXPECT_TRUE(IsAlarmBitSet(3, 0x0008));
  // Four alarms have the indexes 0 to 3. Index 4 answers false even with every bit of the word
  // set.
  EXPECT_FALSE(IsAlarmBitSet(4, 0xFFFF));
}

}  // namespace
}  // namespace ost
