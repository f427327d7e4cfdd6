// The cursor value box's texts: numbers by notation and decimals, the state texts of a two-state
// channel, the status words in the thread locale's language, and the box's place.
#include <gtest/gtest.h>

#include "graph/engine/NgCursorValue.h"
#include "graph/engine/NgCursorValueEx.h"
#include "graph/engine/NgGraphCursor.h"
#include "platform/Locale.h"
#include "tests/support/graph/RecordingDC.h"
#include "ui/framework/Channel.h"
#include "ui/framework/FontSizeType.h"

namespace ost {
namespace {

// A channel whose step flag and data kind can be changed between calls. The box works on the bound
// object itself, so a new step or kind takes effect without another SetChannel. The step flag lets
// the state texts appear, and the kind decides whether the box shows one value or a minimum and a
// maximum.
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
  // The rows follow an order of precedence. A status other than 0 wins over the value, so 1.0 with
  // CG_SAMPLE_UNDER still reads -OVER, and status 5 reads like a value above the range. Then a
  // step channel within a small distance of 1 or 0 gets its state text, as with 0.99996. Otherwise
  // the number is written, and -3 decimals count as none, which rounds 12.7 to 13.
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
  // The state texts need both the switch and a step channel. With the switch off, even an exact
  // 1.0 on a step channel is written as a number.
  box.SetTwoStateTexts(false);
  channel.step = 1;
  EXPECT_EQ(box.FormatValue(0, 2, 0, 1.0), u"1.00");
}

// Exponent notation keeps at least one exponent digit: 1E+000 becomes 1E0, whatever the number
// of exponent digits the formatter writes, so values from 1 to 10 and zero keep theirs.
TEST(NgCursorValue, ExponentTextsKeepTheirLastDigit) {
  // No channel is bound: writing a number by notation and decimals does not need one.
  CGNgCursorValue box(nullptr, 0, 0, 0, 0, 90, 45);
  // The exponent loses its plus sign and its leading zeros, nothing else: 1e10 must stay 1E10 and
  // 1e100 must stay 1E100, while 2e-7 keeps its minus as 2E-7. Negative zero keeps its sign.
  struct Row {
    int decimals;
    double value;
    const char16_t* text;
  } rows[] = {
      {2, 0.0, u"0.00E0"},       {2, -0.0, u"-0.00E0"},
      {0, 0.0, u"0E0"},          {2, 1.0, u"1.00E0"},
      {2, -1.0, u"-1.00E0"},     {1, 5.5, u"5.5E0"},
      {2, -3.0, u"-3.00E0"},     {0, 9.0, u"9E0"},
      {2, 9.994, u"9.99E0"},     {2, 10.0, u"1.00E1"},
      {1, -10.0, u"-1.0E1"},     {0, 0.5, u"5E-1"},
      {2, -0.25, u"-2.50E-1"},   {1, 100.0, u"1.0E2"},
      {1, 150000, u"1.5E5"},     {0, 2e-7, u"2E-7"},
      {2, -2.5e-5, u"-2.50E-5"}, {0, 1e10, u"1E10"},
      {1, -1e-10, u"-1.0E-10"},  {0, 1e100, u"1E100"},
      {0, -1e-100, u"-1E-100"},  {3, 1.2345e300, u"1.234E300"},
      {2, 7.0, u"7.00E0"},       {1, 1e-9, u"1.0E-9"},
  };
  for (const Row& r : rows) {
    const CString text = box.FormatValue(1, r.decimals, CG_SAMPLE_VALID, r.value);
    EXPECT_EQ(text, r.text) << r.value << " with " << r.decimals;
  }
}

TEST(NgCursorValue, StatusWordsFollowTheThreadLocale) {
  CGNgCursorValue box(nullptr, 0, 0, 0, 0, 90, 45);
  struct Row {
    uint16_t language;
    const char16_t* under;
    const char16_t* over;
  } rows[] = {
      {LANG_GERMAN, u"-OVER", u"+OVER"}, {LANG_FRENCH, u"-OVER", u"+OVER"}, {LANG_RUSSIAN, u"ПЕРЕП.-", u"ПЕРЕП.+"}};
  for (const Row& r : rows) {
    // The same box serves all three languages, so the words have to be looked up at each call and
    // not kept from the first. If the locale can't be set, the row would test nothing, hence the
    // assertion.
    ASSERT_TRUE(SetThreadLocale(MAKELCID(MAKELANGID(r.language, SUBLANG_DEFAULT), 0)));
    EXPECT_EQ(box.FormatValue(0, 2, CG_SAMPLE_UNDER, 0), r.under) << r.language;
    EXPECT_EQ(box.FormatValue(0, 2, CG_SAMPLE_OVER, 0), r.over) << r.language;
  }
  // The locale stays with the thread, and the tests that follow run on this thread too.
  SetThreadLocale(LOCALE_USER_DEFAULT);
}

TEST(NgCursorValue, ReadingAndPlace) {
  TwoState channel;
  channel.kind = kNgDataKindMinMax;
  CGNgCursorValue box(nullptr, 0, 0, 0, 0, 90, 45);
  box.SetChannel(&channel);
  // Each of the two values has its own status: the minimum 1.25 is valid, while the maximum 9.0 is
  // marked as over the range and therefore shows the word instead of its number.
  box.SetReading(true, 100, 50, 0, CG_SAMPLE_OVER, 1.25, 9.0);
  EXPECT_EQ(box.GetTitle(), u"CH001");
  EXPECT_EQ(box.GetValueText(), u"1");  // the base channel has 0 decimals
  EXPECT_EQ(box.GetMaximumText(), u"+OVER");
  box.Layout();
  CGRect64 r;
  box.GetRect(&r);
  // The box stands 20 pixels to the right of the anchor, 100 + 20 = 120, and is centred on it: 45
  // / 2 = 22 in whole pixels, so its top is 50 - 22 = 28.
  EXPECT_EQ(r.left, 120);
  EXPECT_EQ(r.top, 28);
  EXPECT_EQ(r.bottom - r.top, 45);
  // A single value needs two text rows instead of three, so the height drops from 45 to 30.
  channel.kind = 1;
  box.SetReading(false, 100, 50, 0, 3.0);
  box.Layout();
  box.GetRect(&r);
  // On the left side the box ends 20 pixels before the anchor: 100 - 20 - 90 = -10. Layout does
  // not push it back inside the screen.
  EXPECT_EQ(r.left, -10);
  EXPECT_EQ(r.top, 35);
  EXPECT_EQ(r.bottom - r.top, 30);
  // The maximum from the earlier reading must not linger once the channel has a single value.
  EXPECT_TRUE(box.GetMaximumText().IsEmpty());
}

}  // namespace
}  // namespace ost

// ---- The panels on screen and on paper, and the extended box's geometry.

namespace ost {
namespace {

TEST(NgCursorValue, PanelGradientFrameAndColourMark) {
  // Skin colours are written alpha, red, green, blue, whereas a COLORREF holds red in its lowest
  // byte. The gradient therefore runs from red at the top to blue at the bottom, inside a green
  // frame.
  SNgCursorValueSkin skin{0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u};
  CGNgCursorValue::SetSkins(skin, SNgCursorValueSkin{});
  TwoState channel;
  CGNgCursorValue box(nullptr, 0, 3, 0, 0, 90, 45);
  box.SetChannel(&channel);
  box.SetColour(RGB(255, 255, 0));
  box.SetReading(true, 10, 30, 0, 7.0);
  box.Layout();  // (30, 15) to (120, 45)
  test::RecordingDC dc(200, 100, RGB(255, 255, 255));
  box.Draw(dc.dc());
  EXPECT_EQ(dc.dc()->GetPixel(30, 30), RGB(0, 255, 0));  // the frame
  // Two rows in from either edge the gradient has already begun to mix, with red near 238 of 255
  // at the top, so the checks are limits and not exact colours. x = 100 is well away from the
  // colour mark on the left.
  const COLORREF top = dc.dc()->GetPixel(100, 17), bottom = dc.dc()->GetPixel(100, 43);
  EXPECT_GT(GetRValue(top), 200);
  EXPECT_LT(GetBValue(top), 60);
  EXPECT_GT(GetBValue(bottom), 200);
  EXPECT_LT(GetRValue(bottom), 60);
  EXPECT_EQ(dc.dc()->GetPixel(33, 18), RGB(0, 0, 0));      // the mark's frame
  EXPECT_EQ(dc.dc()->GetPixel(38, 23), RGB(255, 255, 0));  // its inside
  // The skins belong to the class, so they would carry over into later tests.
  CGNgCursorValue::ResetSkins();
}

TEST(NgCursorValue, TransparencyRewritesTheAlphaOfTheSharedRecord) {
  // The three colours start with different alphas, FF, 80 and 00, to show that the new alpha
  // replaces the old one and is not multiplied into it.
  CGNgCursorValue::SetSkins(SNgCursorValueSkin{0xFF112233u, 0x80445566u, 0x00778899u},
                            SNgCursorValueSkin{0xFF000001u, 0xFF000002u, 0xFF000003u});
  CGNgCursorValue a(nullptr, 0, 0, 0, 0, 90, 45), b(nullptr, 0, 0, 0, 0, 90, 45);
  // Alpha is 255 * (100 - percent) / 100 cut to a whole number: 50 gives 127.5 and so 0x7F, 20
  // gives 204 or 0xCC. The step from 100 back to 0 shows that the colour bits survive full
  // transparency.
  struct Row {
    int percent;
    uint32_t alpha;
  } rows[] = {{100, 0x00}, {0, 0xFF}, {50, 0x7F}, {20, 0xCC}};
  for (const Row& r : rows) {
    a.SetTransparency(r.percent);
    const SNgCursorValueSkin& s = CGNgCursorValue::GetSkin(true);  // b reads the same record
    EXPECT_EQ(s.gradientTop, (r.alpha << 24) | 0x112233u) << r.percent;
    EXPECT_EQ(s.gradientBottom, (r.alpha << 24) | 0x445566u) << r.percent;
    EXPECT_EQ(s.frame, (r.alpha << 24) | 0x778899u) << r.percent;
  }
  EXPECT_EQ(CGNgCursorValue::GetSkin(false).frame, 0xFF000003u);  // the other set is untouched
  CGNgCursorValue::ResetSkins();
}

TEST(NgCursorValue, PrintLayoutScalesBesideTheAnchor) {
  TwoState channel;
  CGNgCursorValue box(nullptr, 0, 3, 0, 0, 90, 45);
  box.SetChannel(&channel);
  box.SetReading(true, 1000, 500, 0, 1.0);
  // The anchor (1000, 500) is taken as it is, while the distances are multiplied: gap 20 * 4 = 80,
  // width 90 * 4 = 360, height 30 * 4 = 120.
  box.ScalePrintLayout(4);
  CGRect64 r;
  box.GetPrintRect(&r);
  EXPECT_EQ(r.left, 1000 + 80);
  EXPECT_EQ(r.Width(), 360);
  EXPECT_EQ(r.Height(), 120);
  EXPECT_EQ(r.top, 500 - 60);
  box.SetReading(false, 1000, 500, 0, 1.0);
  // The print rectangle comes from this call, so it is repeated after the new reading. On the left
  // the box starts at 1000 - 440 = 560 and ends 80 before the anchor.
  box.ScalePrintLayout(4);
  box.GetPrintRect(&r);
  EXPECT_EQ(r.left, 1000 - 4 * (90 + 20));
}

TEST(NgCursorValueEx, LayoutExtentsAndFlips) {
  TwoState channel;
  CGNgCursorValueEx box(nullptr, 0, 3, 0, 0, 90, 45);
  box.SetChannel(&channel);
  // The class-wide width of 70 takes the place of the 90 given to the constructor.
  CGNgCursorValueEx::SetBoxWidth(70);
  box.SetReading(true, 200, 100, 0, 1.0);
  box.Layout();
  CGRect64 r;
  box.GetRect(&r);
  EXPECT_EQ(r, CGRect64(220, 85, 290, 115));
  int64_t left = 0, right = 0;
  box.GetExtentX(left, right);
  // The extent reaches from the anchor to the far edge of the box, so it takes in the 20-pixel gap
  // that the leader line crosses.
  EXPECT_EQ(left, 200);
  EXPECT_EQ(right, 290);
  // The result tells the side after the flip: false for left, true for right. The move is twice
  // the gap plus the width, 2 * 20 + 70 = 110, and the anchor at 200 then becomes the right end of
  // the extent.
  EXPECT_FALSE(box.FlipSide());
  box.GetRect(&r);
  EXPECT_EQ(r.left, 220 - 110);
  box.GetExtentX(left, right);
  EXPECT_EQ(right, 200);
  EXPECT_TRUE(box.FlipSide());
  CGFontSizeType::SetMode(1);
  // A change of mode does not move an existing box; Layout has to run again. The box stays centred
  // on y = 100, now 60 pixels high.
  box.Layout();
  box.GetRect(&r);
  EXPECT_EQ(r, CGRect64(220, 70, 290, 130));  // the Large mode doubles the height
  CGFontSizeType::SetMode(0);
  CGNgCursorValueEx::ResetBoxWidths();
}

TEST(NgCursorValueEx, LeaderLineOnTheCursorsSide) {
  SNgCursorSkin skin;
  skin.leaderColour = RGB(255, 0, 255);
  skin.textColour = RGB(255, 255, 255);
  // Both skin sets get the same colours, so the result does not depend on which one the box uses.
  CGNgGraphCursor::SetSkins(skin, skin);
  TwoState channel;
  CGNgCursorValueEx box(nullptr, 0, 3, 0, 0, 90, 45);
  box.SetChannel(&channel);
  test::RecordingDC dc(300, 100, RGB(0, 0, 0));
  box.SetReading(false, 150, 50, 0, 1.0);
  box.Layout();
  box.Draw(dc.dc());
  // On the left side the box ends at 150 - 20 = 130, and the leader line spans the gap up to the
  // anchor. 140 is its middle, 160 the mirrored point, which must stay free of it.
  EXPECT_EQ(dc.dc()->GetPixel(140, 50), RGB(255, 0, 255));
  EXPECT_NE(dc.dc()->GetPixel(160, 50), RGB(255, 0, 255));
  CGNgGraphCursor::ResetSkins();
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST(NgCursorValueEx, PrintBoxModeOneDrawsNoFrameAndNoFill) {
  TwoState channel;
  CGNgCursorValueEx box(nullptr, 0, 3, 0, 0, 90, 45);
  box.SetChannel(&channel);
  box.SetReading(true, 20, 50, 0, 1.0);
  box.ScalePrintLayout(1);
  CGRect64 r;
  box.GetPrintRect(&r);
  for (int mode : {0, 1}) {
    box.SetPrintBoxMode(mode);
    // The green page differs from both the black frame and the white fill, so an untouched pixel
    // can be told from a drawn one. Each mode gets a fresh page, because the frame of mode 0 would
    // otherwise still be there in mode 1.
    test::RecordingDC dc(200, 100, RGB(0, 128, 0));
    box.PrintDraw(dc.dc(), nullptr);
    const int middle = static_cast<int>((r.top + r.bottom) / 2);
    const COLORREF edge = dc.dc()->GetPixel(static_cast<int>(r.left), middle);
    // Three pixels in and four up from the lower left corner is past the frame and shows the fill.
    const COLORREF inside = dc.dc()->GetPixel(static_cast<int>(r.left + 3), static_cast<int>(r.bottom - 4));
    EXPECT_EQ(edge, mode == 1 ? RGB(0, 128, 0) : RGB(0, 0, 0)) << mode;
    EXPECT_EQ(inside, mode == 1 ? RGB(0, 128, 0) : RGB(255, 255, 255)) << mode;
  }
}

}  // namespace
}  // namespace ost
