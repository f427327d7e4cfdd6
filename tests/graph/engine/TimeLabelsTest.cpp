// The time axis's texts: span texts, tick labels by step (rounded before they are split), the
// titles by step and date order, and the date box of times before 1970.
#include <gtest/gtest.h>

#include <cmath>

#include "graph/engine/NgTAxis.h"
#include "tests/support/graph/RecordingDC.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

// Compares the strings that the time axis builds from fixed steps, times and date orders, then
// checks pixels of its date box. Span texts and titles come from calls that need no axis object,
// while tick labels need an axis with its time zone set, plus the date order and month style set
// beforehand. The title texts are shared by the whole class, so the test that replaces one has to
// restore them.
TEST(NgTAxisTexts, SpanTexts) {
  struct Row {
    double seconds;
    const char16_t* text;
  } rows[] = {{0.05, u"0.05sec/div"}, {0.5, u"0.5sec/div"},   {30, u"30sec/div"},     {90, u"1min/div"},
              {3600, u"1hour/div"},   {7200, u"2hours/div"},  {86400, u"1day/div"},   {172800, u"2days/div"},
              {2592000, u"1month/div"}, {7776000, u"3months/div"}};
  // The count of whole units is cut, not rounded: 90 seconds are 1.5 minutes and read 1min/div. A
  // month counts as 30 days, so 7776000 seconds are 3 months.
  for (const Row& r : rows) EXPECT_EQ(FormatSpanText(r.seconds), r.text) << r.seconds;
}

TEST(NgTAxisTexts, TickLabelsInTheZone) {
  CGNgTAxis axis(nullptr, 1, 3, 0, 0, 600, 20, 0);
  TIME_ZONE_INFORMATION tokyo{};
  // Bias is in minutes and is added to local time to get UTC, so -540 puts local time 9 hours
  // ahead and midnight UTC reads 09:00.
  tokyo.Bias = -540;
  axis.SetTimeZone(tokyo);
  CGSetDateOrder(0);
  CGSetMonthStyle(0);
  const double midnightUtc = 1767225600;  // 2026-01-01 00:00:00 UTC
  struct Row {
    double t, step;
    const char16_t* text;
  } rows[] = {
      {midnightUtc, 1, u"09:00:00"},
      {midnightUtc + 59.996, 0.05, u"09:01:00.00"},  // rounded before it is split: never "60.00"
      {midnightUtc + 59.96, 0.5, u"09:01:00.0"},
      {midnightUtc + 0.25, 0.05, u"09:00:00.25"},
      {midnightUtc + 3600, 3600, u"01/01 10:00"},
      {midnightUtc + 15 * 3600, 86400, u"2026/01/02"},
  };
  // The step picks both the fields and the decimals: 0.05 gives two, 0.5 gives one, so 59.96
  // becomes 60.0 and carries into the minute. A daily step shows the local date: 15:00 UTC is
  // already midnight of the next day here.
  for (const Row& r : rows) EXPECT_EQ(axis.FormatTickLabel(r.t, r.step), r.text) << r.t - midnightUtc;

  // Labels stand where the ticks are: hours on local standard-time hours.
  axis.SetVisibleRange(SPreciseTime{static_cast<int64_t>(midnightUtc), 0}, SPreciseTime{static_cast<int64_t>(midnightUtc) + 6 * 3600, 0});
  std::vector<SNgTickLabel> labels;
  axis.CollectLabels(0, 599, midnightUtc, midnightUtc + 6 * 3600, 3600, false, &labels);
  ASSERT_EQ(labels.size(), 7u);
  EXPECT_EQ(labels[0].text, u"01/01 09:00");
  EXPECT_EQ(labels[6].text, u"01/01 15:00");
  EXPECT_EQ(labels[6].x, 599);
  // A step of 0 has no ticks, and the call must also empty the vector, which still holds the seven
  // labels from before.
  axis.CollectLabels(0, 599, midnightUtc, midnightUtc + 6 * 3600, 0, false, &labels);
  EXPECT_TRUE(labels.empty());
}

TEST(NgTAxisTexts, TitlesByStepAndDateOrder) {
  struct Row {
    double step;
    int order;
    const char16_t* screen;
    const char16_t* paper;
  } rows[] = {
      {60, 0, u"[h:m:s]", u"[h:m:s]"},          {3600, 0, u"[M/D h:m]", u"[M/D h:m]"},
      {3600, 2, u"[D/M h:m]", u"[D/M h:m]"},    {3600, 4, u"[D-M h:m]", u"[D-M h:m]"},
      {86400, 1, u"[M/D/Y]", u"[M/D/Y]"},       {86400, 4, u"[D-M-Y]", u"[D-M-Y]"},
      {2592000, 3, u"[M.Y]", u"[M.Y]"},         {2592000, 4, u"[M-Y]", u"[M-Y]"},
      {7776000, 0, u"[Y/M]", u"[Y/M]"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(CGNgTAxis::TitleForStep(r.step, r.order, false), r.screen) << r.step << " " << r.order;
    EXPECT_EQ(CGNgTAxis::TitleForStep(r.step, r.order, true), r.paper) << r.step << " " << r.order;
  }
  // The whole table is copied first, so that replacing entry 18 leaves the other texts as they
  // were.
  CString texts[kNgTAxisTextCount];
  for (int i = 0; i < kNgTAxisTextCount; ++i) texts[i] = CGNgTAxis::GetText(i);
  texts[18] = u"[Std:Min:Sek]";
  CGNgTAxis::SetTexts(texts);
  EXPECT_EQ(CGNgTAxis::TitleForStep(60, 0, false), u"[Std:Min:Sek]");
  EXPECT_EQ(CGNgTAxis::TitleForStep(60, 0, true), u"[h:m:s]");  // paper titles do not follow the language
  // Without this reset the replaced title would stay in the class for later tests.
  CGNgTAxis::ResetTexts();

  // The axis text names the time mode.
  CGNgTAxis axis(nullptr, 1, 3, 0, 0, 100, 8, 1);
  CString caption;
  axis.GetText(&caption);
  EXPECT_EQ(caption, u"Absolute Time");
  axis.SetTimeMode(CG_TIME_RELATIVE);
  axis.GetText(&caption);
  EXPECT_EQ(caption, u"Relative Time");
}

TEST(NgTAxisTexts, NoDateBoxBefore1970) {
  test::RecordingDC rec(200, 40);
  CGNgTAxis axis(nullptr, 1, 3, 0, 0, 200, 20, 0);
  axis.DrawDateBox(rec.dc(), 2, 2, RGB(0, 0, 0), RGB(255, 0, 0), nullptr, -1);
  EXPECT_EQ(rec.dc()->GetPixel(4, 4), RGB(255, 255, 255));
  // Time 0 is the first one drawn. The same context can be reused because the call with -1 left it
  // untouched.
  axis.DrawDateBox(rec.dc(), 2, 2, RGB(0, 0, 0), RGB(255, 0, 0), nullptr, 0);
  EXPECT_EQ(rec.dc()->GetPixel(2, 2), RGB(0, 0, 0));   // the frame
  EXPECT_EQ(rec.dc()->GetPixel(3, 3), RGB(255, 0, 0));  // the fill
}

}  // namespace
}  // namespace ost
