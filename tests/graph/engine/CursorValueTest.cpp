// The cursor value box's texts: numbers by notation and decimals, the state texts of a two-state
// channel, the status words in the thread locale's language, and the box's place.
#include <gtest/gtest.h>

#include "graph/engine/NgCursorValue.h"
#include "platform/Locale.h"
#include "ui/framework/Channel.h"

namespace ost {
namespace {

struct TwoState : CGNgChannel {
  int step = 1;
  int kind = 1;
  int IsStepLine() const override { return step; }
  int GetDataKind() const override { return kind; }
  void GetExtraText1(CString* text) const override { *text = u"OFF"; }
  void GetExtraText2(CString* text) const override { *text = u"ON"; }
};

TEST(NgCursorValue, ValueTexts) {
  TwoState channel;
  CGNgCursorValue box(nullptr, 0, 0, 0, 0, 90, 45);
  box.SetChannel(&channel);
  box.SetTwoStateTexts(true);
  struct Row {
    const char* name;
    int step;
    int notation, decimals, status;
    double value;
    const char16_t* text;
  } rows[] = {
      {"near 1 is the one-state text", 1, 0, 2, 0, 0.99996, u"ON"},
      {"near 0 is the zero-state text", 1, 0, 2, 0, 0.00004, u"OFF"},
      {"between falls back to the number", 1, 0, 1, 0, 0.5, u"0.5"},
      {"not a step channel", 0, 0, 2, 0, 1.0, u"1.00"},
      {"negative decimals", 0, 0, -3, 0, 12.7, u"13"},
      {"exponent notation", 0, 1, 1, 0, 150000, u"1.5E5"},
      {"below the range", 0, 0, 2, CG_SAMPLE_UNDER, 1.0, u"-OVER"},
      {"above the range", 0, 0, 2, CG_SAMPLE_OVER, 1.0, u"+OVER"},
      {"another status", 0, 0, 2, 5, 1.0, u"+OVER"},
  };
  for (const Row& r : rows) {
    channel.step = r.step;
    EXPECT_EQ(box.FormatValue(r.notation, r.decimals, r.status, r.value), r.text) << r.name;
  }
  box.SetTwoStateTexts(false);
  channel.step = 1;
  EXPECT_EQ(box.FormatValue(0, 2, 0, 1.0), u"1.00");
}

TEST(NgCursorValue, StatusWordsFollowTheThreadLocale) {
  CGNgCursorValue box(nullptr, 0, 0, 0, 0, 90, 45);
  struct Row {
    uint16_t language;
    const char16_t* under;
    const char16_t* over;
  } rows[] = {{LANG_GERMAN, u"-OVER", u"+OVER"}, {LANG_FRENCH, u"-OVER", u"+OVER"}, {LANG_RUSSIAN, u"ПЕРЕП.-", u"ПЕРЕП.+"}};
  for (const Row& r : rows) {
    ASSERT_TRUE(SetThreadLocale(MAKELCID(MAKELANGID(r.language, SUBLANG_DEFAULT), 0)));
    EXPECT_EQ(box.FormatValue(0, 2, CG_SAMPLE_UNDER, 0), r.under) << r.language;
    EXPECT_EQ(box.FormatValue(0, 2, CG_SAMPLE_OVER, 0), r.over) << r.language;
  }
  SetThreadLocale(LOCALE_USER_DEFAULT);
}

TEST(NgCursorValue, ReadingAndPlace) {
  TwoState channel;
  channel.kind = kNgDataKindMinMax;
  CGNgCursorValue box(nullptr, 0, 0, 0, 0, 90, 45);
  box.SetChannel(&channel);
  box.SetReading(true, 100, 50, 0, CG_SAMPLE_OVER, 1.25, 9.0);
  EXPECT_EQ(box.GetTitle(), u"CH001");
  EXPECT_EQ(box.GetValueText(), u"1");  // the base channel has 0 decimals
  EXPECT_EQ(box.GetMaximumText(), u"+OVER");
  box.Layout();
  CGRect64 r;
  box.GetRect(&r);
  EXPECT_EQ(r.left, 120);
  EXPECT_EQ(r.top, 28);
  EXPECT_EQ(r.bottom - r.top, 45);
  channel.kind = 1;
  box.SetReading(false, 100, 50, 0, 3.0);
  box.Layout();
  box.GetRect(&r);
  EXPECT_EQ(r.left, -10);
  EXPECT_EQ(r.top, 35);
  EXPECT_EQ(r.bottom - r.top, 30);
  EXPECT_TRUE(box.GetMaximumText().IsEmpty());
}

}  // namespace
}  // namespace ost
