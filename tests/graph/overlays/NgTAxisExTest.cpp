// The extended time axis: labels laid out per step (every tick, doubled steps in Large mode,
// every n-th Monday), hints with the weekday, the density rule for labels and relative grid and
// labels, fractions rounded before the split, the date box and the caption by the span flag and
// the mode, "Ready" when no label is under the mouse.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "graph/overlays/NgTAxisEx.h"
#include "platform/gdi/DC.h"
#include "tests/support/graph/RecordingDC.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

// 2024-01-01 00:00:00 UTC, a Monday.
constexpr double kMonday = 1704067200.0;

SPreciseTime At(double seconds) {
  const double whole = std::floor(seconds);
  return SPreciseTime{static_cast<int64_t>(whole), seconds - whole};
}

std::string Utf8(const CString& s) {
  std::string out;
  for (char16_t c : s.view()) out += static_cast<char>(c < 128 ? c : '?');
  return out;
}

class StatusRoot : public CGRoot {
 public:
  StatusRoot() : CGRoot(nullptr, 0, CG_STATE_ACTIVE, 1, RGB(255, 255, 255), nullptr, 0) {}
  void SetStatusText(const CString& text) override { status = text; }
  CString status;
};

class TAxisEx : public ::testing::Test {
 protected:
  void SetUp() override {
    CGFontSizeType::SetMode(0);
    order_ = CGGetDateOrder();
    CGSetDateOrder(0);
    CGSetMonthStyle(0);
  }
  void TearDown() override {
    CGFontSizeType::SetMode(0);
    CGSetDateOrder(order_);
    CGNgTAxis::ResetTexts();
  }
  // An axis 1,000 pixels wide in UTC over [start, start + span] with a major step.
  static void Prepare(CGNgTAxisEx& axis, double start, double span, double step) {
    axis.SetTimeZone(TIME_ZONE_INFORMATION{});
    axis.SetDataRange(At(start), At(start + span));
    axis.SetVisibleRange(At(start), At(start + span));
    axis.SetTickStep(step);
    axis.Layout();
  }
  int order_ = 0;
};

TEST_F(TAxisEx, TenSecondStepLabelsEveryTick) {
  CGNgTAxisEx axis(nullptr, 0, 3, 0, 60, 1000, 20, 0);
  Prepare(axis, kMonday, 600, 10);
  const auto& labels = axis.GetLabels();
  // Ticks from 0 to 600 s every 10 s, texts touching or not.
  ASSERT_EQ(labels.size(), 61u);
  for (size_t i = 0; i < labels.size(); ++i) {
    const int s = static_cast<int>(i) * 10;
    char text[32];
    std::snprintf(text, sizeof text, "00:%02d:%02d", s / 60, s % 60);
    EXPECT_EQ(Utf8(labels[i].label), text);
    const int64_t x = axis.TimeToRootX(kMonday + s);
    EXPECT_EQ((labels[i].rect.left + labels[i].rect.right) / 2, x) << i;
    EXPECT_EQ(labels[i].rect.top, 80 - axis.GetFontSize());
    EXPECT_GT(labels[i].rect.bottom, labels[i].rect.top);
    EXPECT_GT(labels[i].rect.right, labels[i].rect.left);
  }
  EXPECT_EQ(Utf8(labels[1].hint), "2024/01/01 (MON) 00:00:10");
}

TEST_F(TAxisEx, LargeModeLabelsEveryOtherTick) {
  CGFontSizeType::SetMode(1);
  CGNgTAxisEx axis(nullptr, 0, 3, 0, 60, 1000, 20, 0);
  Prepare(axis, kMonday, 3600, 60);
  const auto& labels = axis.GetLabels();
  ASSERT_EQ(labels.size(), 31u);
  EXPECT_EQ(Utf8(labels[0].label), "00:00:00");
  EXPECT_EQ(Utf8(labels[1].label), "00:02:00");
  EXPECT_EQ(Utf8(labels[30].label), "01:00:00");
  // The tick marks stay on every minute.
  std::vector<SNgGridLine> majors, minors;
  axis.CollectGridLines(0, 999, kMonday, kMonday + 3600, axis.GetTickStep(), 0.0, false, &majors, &minors);
  EXPECT_EQ(majors.size(), 61u);
}

TEST_F(TAxisEx, TwoWeekStepLabelsEverySecondMonday) {
  CGNgTAxisEx axis(nullptr, 0, 3, 0, 60, 1000, 20, 0);
  // From Thursday 2023-12-28 over ten weeks.
  Prepare(axis, kMonday - 4 * 86400, 70 * 86400, 1209600);
  const auto& labels = axis.GetLabels();
  ASSERT_EQ(labels.size(), 5u);
  const char* expected[] = {"2024/01/01", "2024/01/15", "2024/01/29", "2024/02/12", "2024/02/26"};
  for (size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(Utf8(labels[i].label), expected[i]);
    EXPECT_EQ(Utf8(labels[i].hint), std::string(expected[i]) + " (MON) 00:00:00");
  }
}

TEST_F(TAxisEx, HourStepHintHasDateWeekdayAndHour) {
  CGNgTAxisEx axis(nullptr, 0, 3, 0, 60, 1000, 20, 0);
  Prepare(axis, kMonday, 12 * 3600, 3600);
  const auto& labels = axis.GetLabels();
  ASSERT_EQ(labels.size(), 13u);
  EXPECT_EQ(Utf8(labels[5].label), "01/01 05:00");
  EXPECT_EQ(Utf8(labels[5].hint), "2024/01/01 (MON) 05:00:00");
  // Day steps start at the local midnight: a label a day at 00:00.
  Prepare(axis, kMonday + 3600, 10 * 86400, 86400);
  ASSERT_GE(axis.GetLabels().size(), 9u);
  EXPECT_EQ(Utf8(axis.GetLabels()[0].label), "2024/01/02");
  EXPECT_EQ(Utf8(axis.GetLabels()[0].hint), "2024/01/02 (TUE) 00:00:00");
}

TEST_F(TAxisEx, NoLabelsWhereTicksAreDenserThanPixels) {
  CGNgTAxisEx axis(nullptr, 0, 3, 0, 60, 1000, 20, 0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double step : {0.0, -1.0, nan, 0.001}) {
    // 0.001 s over a million seconds: a billion ticks on 1,000 pixels.
    Prepare(axis, kMonday, 1.0e6, step);
    EXPECT_TRUE(axis.GetLabels().empty()) << step;
  }
  // Before 1970 the day kinds have no local day start to begin from.
  Prepare(axis, -10 * 86400.0, 8 * 86400.0, 86400);
  EXPECT_TRUE(axis.GetLabels().empty());
}

TEST_F(TAxisEx, FractionsRoundBeforeTheSplit) {
  CGNgTAxisEx axis(nullptr, 0, 3, 0, 60, 1000, 20, 0);
  struct Case {
    double step;
    size_t length;  // "hh:mm:ss.d" or "hh:mm:ss.dd"
  } cases[] = {{0.1, 10}, {0.05, 11}};
  for (const Case& c : cases) {
    Prepare(axis, 1.0e9 + 0.3, 4.0, c.step);
    const auto& labels = axis.GetLabels();
    ASSERT_FALSE(labels.empty());
    for (size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(static_cast<size_t>(labels[i].label.GetLength()), c.length) << Utf8(labels[i].label);
      if (i > 0) {
        EXPECT_NE(labels[i].label, labels[i - 1].label);
      }
    }
  }
  // The labels of a whole second read ".0", never ".10".
  Prepare(axis, 1.0e9 + 0.3, 4.0, 0.1);
  bool sawWhole = false;
  for (const auto& l : axis.GetLabels()) sawWhole |= Utf8(l.label) == "01:46:41.0";
  EXPECT_TRUE(sawWhole);
}

TEST_F(TAxisEx, DateBoxRisesWhenTheSpanIsHidden) {
  for (int mode : {0, 1}) {
    CGFontSizeType::SetMode(mode);
    CGNgTAxisEx axis(nullptr, 0, 3, 0, 60, 1000, 20, 0);
    const POINT shown = axis.DateBoxPoint();
    axis.SetSpanShown(0);
    const POINT hidden = axis.DateBoxPoint();
    EXPECT_EQ(shown.y - hidden.y, mode == 0 ? 18 : 36);
    EXPECT_EQ(shown.y, 80 - axis.GetFontSize() + (mode == 0 ? 14 : 28));
    EXPECT_EQ(hidden.x, 1);
  }
}

TEST_F(TAxisEx, CaptionAndTitleFollowTheMode) {
  CGNgTAxisEx axis(nullptr, 0, 3, 0, 60, 1000, 20, 0);
  CString caption;
  axis.GetText(&caption);
  EXPECT_EQ(caption, CString(u"Absolute Time"));
  axis.SetTimeMode(CG_TIME_RELATIVE);
  axis.GetText(&caption);
  EXPECT_EQ(caption, CString(u"Relative Time"));
  EXPECT_EQ(axis.GetTitle(), CString(u"[DAY h:m:s]"));
  axis.GetTitleText();
  EXPECT_EQ(axis.GetPrintTitle(), CString(u"[DAY h:m:s]"));
  // New shared texts reach the caption at the next refresh.
  CString texts[kNgTAxisTextCount];
  for (int i = 0; i < kNgTAxisTextCount; ++i) texts[i] = CGNgTAxis::GetText(i);
  texts[1] = u"Elapsed";
  CGNgTAxis::SetTexts(texts);
  axis.RefreshTexts(nullptr);
  axis.GetText(&caption);
  EXPECT_EQ(caption, CString(u"Elapsed"));
  axis.SetTimeMode(CG_TIME_ABSOLUTE);
  EXPECT_EQ(axis.GetTitle(), CString(u"[h:m:s]"));
}

TEST_F(TAxisEx, RelativeModeCountsFromTheOriginWithTheDensityRule) {
  CGNgTAxisEx axis(nullptr, 0, 3, 0, 60, 1000, 20, 0);
  Prepare(axis, kMonday, 100, 10);
  axis.SetDayBase(static_cast<int64_t>(kMonday) - 5);
  axis.SetTimeMode(CG_TIME_RELATIVE);
  axis.GetLeftTime();
  EXPECT_DOUBLE_EQ(axis.GetSpanStart(), 5.0);
  EXPECT_DOUBLE_EQ(axis.GetSpanEnd(), 105.0);
  // A relative layout leaves the labels as they were.
  const size_t before = axis.GetLabels().size();
  axis.Layout();
  EXPECT_EQ(axis.GetLabels().size(), before);

  std::vector<int64_t> majors, minors;
  axis.CollectRelativeGridLines(0, 999, 5, 105, 10, 5, false, &majors, &minors);
  ASSERT_EQ(majors.size(), 10u);  // 10, 20, ... 100
  EXPECT_EQ(majors[0], axis.TimeToRootX(kMonday + 5));
  EXPECT_EQ(minors.size(), 18u);  // none between 5 and 10, then 15, 20, ... 100
  for (double step : {0.0, -1.0, 1.0e-4}) {
    axis.CollectRelativeGridLines(0, 999, 5, 105, step, 0.0, false, &majors, &minors);
    EXPECT_TRUE(majors.empty()) << step;
  }
  // A minor step denser than pixels is left out, the majors stay.
  axis.CollectRelativeGridLines(0, 999, 5, 105, 10, 1.0e-4, false, &majors, &minors);
  EXPECT_EQ(majors.size(), 10u);
  EXPECT_TRUE(minors.empty());

  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  std::vector<CGNgTAxisEx::SRelativeLabel> labels;
  const CGRect64 page(100, 0, 1100, 50);
  axis.CollectPrintRelativeLabels(&dc, page, 0, 100, 10, axis.GetFont(), &labels);
  ASSERT_FALSE(labels.empty());
  // Strictly inside the page, each 60 pixels past the previous text.
  for (size_t i = 0; i < labels.size(); ++i) {
    EXPECT_GT(labels[i].x, page.left);
    EXPECT_LT(labels[i].x, page.right - 1);
    if (i > 0) {
      EXPECT_GE(labels[i].x - labels[i - 1].x, 60 + dc.GetTextExtent(labels[i - 1].text).cx);
    }
  }
  for (double step : {0.0, -1.0, 1.0e-6}) {
    axis.CollectPrintRelativeLabels(&dc, page, 0, 100, step, axis.GetFont(), &labels);
    EXPECT_TRUE(labels.empty()) << step;
  }
}

TEST_F(TAxisEx, HoverShowsTheHintAndReadyElsewhere) {
  auto* root = new StatusRoot();
  root->SetPosSize(0, 0, 1000, 100);
  auto* axis = new CGNgTAxisEx(root, 0, 3, 0, 60, 1000, 20, 0);
  Prepare(*axis, kMonday, 12 * 3600, 3600);
  const _SNgTimeLabel label = axis->GetLabels().at(3);
  const CGPoint64 over{(label.rect.left + label.rect.right) / 2, (label.rect.top + label.rect.bottom) / 2};
  axis->OnMouseOver(over);
  EXPECT_EQ(Utf8(root->status), "2024/01/01 (MON) 03:00:00");
  ASSERT_NE(axis->GetHintText(), nullptr);
  EXPECT_EQ(*axis->GetHintText(), label.hint);
  axis->OnMouseOver(CGPoint64{over.x, 61});
  EXPECT_EQ(Utf8(root->status), "Ready");
  // The hint text keeps its last value.
  EXPECT_EQ(*axis->GetHintText(), label.hint);
  // Relative mode shows no hints.
  axis->SetTimeMode(CG_TIME_RELATIVE);
  root->status = u"";
  axis->OnMouseOver(over);
  EXPECT_EQ(Utf8(root->status), "Ready");
  delete root;
}

TEST_F(TAxisEx, DrawsTheStoredLabels) {
  CGNgTAxisEx axis(nullptr, 0, 3, 0, 10, 400, 40, 0);
  Prepare(axis, kMonday, 600, 60);
  test::RecordingDC canvas(400, 80, RGB(0, 0, 0));
  axis.Draw(canvas.dc());
  // Something in the axis colour inside the first full label's rectangle.
  const _SNgTimeLabel& l = axis.GetLabels().at(1);
  CDC* dc = canvas.dc();
  bool inked = false;
  for (int64_t y = l.rect.top; y < l.rect.bottom && !inked; ++y)
    for (int64_t x = l.rect.left; x < l.rect.right && !inked; ++x)
      inked = (dc->GetPixel(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF) != 0;
  EXPECT_TRUE(inked);
  // Relative mode draws with steps of 0 too, without labels or lines.
  axis.SetTickStep(0);
  axis.SetTimeMode(CG_TIME_RELATIVE);
  axis.Draw(canvas.dc());
  axis.DrawOwnGrid(canvas.dc(), 0, 10);
}

}  // namespace
}  // namespace ost
