// Labels: fitted fonts, print fonts that step down until the text fits, the time and span
// texts with their carried fractions, the wrapping label's lines, and reviewed golden images of
// the labels on screen and printed.
#include <gtest/gtest.h>

#include <ctime>

#include "tests/ui/framework/WidgetSupport.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Label.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {
namespace {

class Labels : public test::WidgetTest {};

using test::BuiltRoot;
using test::Canvas;
using test::TestScreen;

CGLabel* FittedLabel(CGCore* parent, int w, int h, const char16_t* text) {
  // Without a margin the text is there before the font is fitted.
  return new CGLabel(parent, 0, CG_STATE_ACTIVE, 0, 0, w, h, 0, CG_BLACK, CG_ALIGN_LEFT, CG_BLACK, 0, 0, text);
}

TEST_F(Labels, FittedFontsFollowTheSizeAndTheTextLength) {
  struct Case {
    int w, h;
    const char16_t* text;
    int size;
  };
  const Case cases[] = {
      {100, 40, u"0123456789", 20},
      {100, 40, u"A", 40},
      {10, 30, u"012345678901234567890123456789", 4},
      {1000, 400, u"AB", 96},
      {100, 40, u"", CGGetBaseFontSize()},
  };
  CGGroup holder(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 10, 10);
  for (const Case& c : cases) {
    CGLabel* label = FittedLabel(&holder, c.w, c.h, c.text);
    EXPECT_EQ(CGFont::GetHeight(label->GetFont()), c.size) << c.w << "x" << c.h;
  }
  // Size 0 refits at every layout; a fixed size does not.
  CGLabel* label = FittedLabel(&holder, 100, 40, u"A");
  label->SetText(CString(u"0123456789"));
  label->Layout();
  EXPECT_EQ(CGFont::GetHeight(label->GetFont()), 20);
  EXPECT_EQ(label->SetFontSize(12), 1);
  EXPECT_EQ(label->SetFontSize(12), 0);
  label->SetText(CString(u"A"));
  label->Layout();
  EXPECT_EQ(CGFont::GetHeight(label->GetFont()), 12);
  EXPECT_EQ(label->SetBold(1), 1);
  EXPECT_EQ(label->SetBold(1), 0);
  EXPECT_EQ(label->GetFont()->GetLogFont().lfWeight, 700);
  EXPECT_EQ(label->SetAlignment(CG_ALIGN_LEFT), 0);
  EXPECT_EQ(label->SetAlignment(CG_ALIGN_RIGHT), 1);
}

TEST_F(Labels, APrintFontStepsDownUntilTheTextFitsAndStopsAtFour) {
  Canvas canvas(400, 100);
  CGLabel label(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 100, 20, 0, 0, CG_BLACK, CG_ALIGN_LEFT, CG_BLACK, 14, 0,
                u"A text that is far too long for its place");
  EXPECT_EQ(label.FitPrintFont(&canvas.dc), nullptr);
  label.SetPrintPosSize(0, 0, 300, 60);
  label.SetPrintFont(40);
  CGFont* fitted = label.FitPrintFont(&canvas.dc);
  ASSERT_NE(fitted, nullptr);
  const int height = CGFont::GetHeight(fitted);
  EXPECT_LT(height, 40);
  EXPECT_GT(height, 4);
  {
    CFont* old = canvas.dc.SelectObject(CGFont::GetFont(fitted));
    EXPECT_LE(canvas.dc.GetTextExtent(label.Text()).cx, 300);
    canvas.dc.SelectObject(CGFont::GetFont(CGGetFont(height + 1, 0, 0)));
    EXPECT_GT(canvas.dc.GetTextExtent(label.Text()).cx, 300);
    canvas.dc.SelectObject(old);
  }
  label.SetPrintPosSize(0, 0, 10, 60);
  label.SetPrintMargin(2);
  EXPECT_EQ(CGFont::GetHeight(label.FitPrintFont(&canvas.dc)), 4);
}

TEST_F(Labels, SpansShowHoursMinutesSecondsAndACarriedFraction) {
  CGSpanLabel span(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 100, 20, 2);
  struct Case {
    int64_t seconds;
    double fraction;
    const char16_t* text;
  };
  const Case cases[] = {
      {3725, 0.5, u"01:02:05.50"}, {-3725, 0.5, u"-01:02:05.50"}, {90000, 0, u"25:00:00.00"},
      {59, 0.999, u"00:01:00.00"}, {3599, 0.996, u"01:00:00.00"}, {0, -0.25, u"-00:00:00.25"},
      {10, 2.5, u"00:00:12.50"},   {0, 0, u"00:00:00.00"},
  };
  for (const Case& c : cases) {
    span.SetSpan(c.seconds, c.fraction);
    CString text;
    span.GetText(&text);
    EXPECT_EQ(text, c.text) << c.seconds << " " << c.fraction;
  }
  span.SetDecimals(0);
  span.SetSpan(5, 0.7);
  EXPECT_EQ(span.Text(), u"00:00:06.0");
  // The largest spans keep their hours whole.
  span.SetSpan(INT64_MIN, 0);
  EXPECT_EQ(span.Text().Left(20), u"-2562047788015215:30");
}

// The local time of 15 March 2024 at the given time of day.
int64_t LocalTime(int hour, int minute, int second) {
  struct tm t {};
  t.tm_year = 124;
  t.tm_mon = 2;
  t.tm_mday = 15;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return static_cast<int64_t>(mktime(&t));
}

TEST_F(Labels, TimesCarryTheirFractionIntoTheSecondsAndSplitAtTheLineFeed) {
  CGTimeLabel label(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 100, 40, 3);
  const int64_t t = LocalTime(9, 5, 7);
  CString date;
  CGFormatDate(0, static_cast<time_t>(t), &date);
  label.SetTime(t, 0.25);
  EXPECT_EQ(label.Text(), date + u"\n09:05:07.250");
  label.SetTime(t, 0.9996);
  EXPECT_EQ(label.Text(), date + u"\n09:05:08.000");
  // A carry past midnight moves the date too.
  const int64_t late = LocalTime(23, 59, 59);
  label.SetTime(late, 0.9999);
  CString next;
  CGFormatDate(0, static_cast<time_t>(late + 1), &next);
  EXPECT_EQ(label.Text(), next + u"\n00:00:00.000");
  // No fraction digits: the whole hour stays.
  label.SetDecimals(0);
  label.SetTime(t, 0.5);
  EXPECT_EQ(label.Text(), date + u"\n09:05:08.0");
}

TEST_F(Labels, AWrappingLabelBreaksWhereTheWidthEndsAndAtLineFeeds) {
  Canvas canvas(200, 50);
  CGFont* font = CGGetFont(14, 0, 0);
  CFont* old = canvas.dc.SelectObject(CGFont::GetFont(font));
  const int three = canvas.dc.GetTextExtent(CString(u"ABC")).cx;
  auto lines = [&](const char16_t* text, int width) {
    std::vector<std::u16string> out;
    CString remaining(text);
    while (!remaining.IsEmpty()) out.push_back(CGLabelEx::TakeLine(&canvas.dc, width, &remaining).str());
    return out;
  };
  using Lines = std::vector<std::u16string>;
  EXPECT_EQ(lines(u"ABCDEFG", three + 1), (Lines{u"ABC", u"DEF", u"G"}));
  EXPECT_EQ(lines(u"A\n\nB", 100), (Lines{u"A", u"", u"B"}));
  EXPECT_EQ(lines(u"\nA", 100), (Lines{u"", u"A"}));
  EXPECT_EQ(lines(u"AB\n", 100), (Lines{u"AB"}));
  // Narrower than any character: one character a line, so that every line advances.
  EXPECT_EQ(lines(u"WWW", 1), (Lines{u"W", u"W", u"W"}));
  // A pair of surrogates stays whole.
  EXPECT_EQ(lines(u"\U0001F600\U0001F600", 1), (Lines{u"\U0001F600", u"\U0001F600"}));
  canvas.dc.SelectObject(old);
}

// Every label: plain, filled, right-aligned and disabled; vertical both ways; the button face;
// the time and the span; the wrapping label; on screen and printed.
class LabelScreen : public test::PrintableRoot {
 public:
  using PrintableRoot::PrintableRoot;
  void Build() override {
    const COLORREF paper = RGB(250, 250, 240);
    new CGLabel(this, 0, CG_STATE_ACTIVE, 10, 10, 120, 20, 2, 0, 0, CG_ALIGN_LEFT, CG_BLACK, 14, 0, u"Plain label");
    new CGLabel(this, 0, CG_STATE_ACTIVE, 10, 34, 120, 20, 2, 1, paper, CG_ALIGN_RIGHT, RGB(0, 0, 160), 14,
                CG_FONT_BOLD, u"Filled, right");
    new CGLabel(this, 0, CG_STATE_VISIBLE, 10, 58, 120, 20, 2, 0, 0, CG_ALIGN_CENTER, RGB(200, 0, 0), 14, 0,
                u"Disabled");
    new CGVLabel(this, 0, CG_STATE_ACTIVE, 140, 10, 20, 90, 1, paper, CG_ALIGN_LEFT, CG_BLACK, 14, 0, 900, u"Up");
    new CGVLabel(this, 0, CG_STATE_ACTIVE, 166, 10, 20, 90, 0, 0, CG_ALIGN_CENTER, CG_BLACK, 14, 0, 2700, u"Down");
    new CGButtonLabel(this, 0, CG_STATE_ACTIVE, 10, 84, 120, 22, 14, u"Button label");
    auto* time = new CGTimeLabel(this, 0, CG_STATE_ACTIVE, 196, 10, 110, 40, 3);
    time->SetTime(LocalTime(9, 5, 7), 0.25);
    auto* span = new CGSpanLabel(this, 0, CG_STATE_ACTIVE, 196, 56, 110, 22, 2);
    span->SetSpan(-3725, 0.5);
    auto* wrapped = new CGLabelEx(this, 0, CG_STATE_ACTIVE, 10, 112, 296, 50, 1, 3, 1, RGB(0, 90, 160), paper,
                                  CG_ALIGN_LEFT, CG_BLACK, 13, 0, 15);
    wrapped->SetText(CString(u"A framed label wraps its text where the width ends,\nand at line feeds."));
  }
};

TEST_F(Labels, TheLabelsMatchTheirReviewedGoldenImagesOnScreenAndPrinted) {
  TestScreen screen({.client = {320, 170}});
  screen.Show<LabelScreen>();
  test::ExpectScreenGolden(screen, "labels");
  test::ExpectPrintedGolden(screen, "labels_printed", 100);
}

}  // namespace
}  // namespace ost
