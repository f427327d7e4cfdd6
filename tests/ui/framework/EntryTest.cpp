// Entry fields: what typed texts commit as (integer, fixed-point, floating-point, free text,
// file names), the in-place edit opened by a click and moved by Tab, and a reviewed golden image.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

#include "tests/ui/framework/WidgetSupport.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/TextEntry.h"

namespace ost {
namespace {

using test::BuiltRoot;
using test::TestScreen;

class Entry : public test::WidgetTest {};

const CGTextEditStyle kStyle{1, CG_BLACK, CG_WHITE, CG_ALIGN_RIGHT, 14};

std::u16string EditText(const CGPrimitive& field) {
  CString text;
  field.GetEditText(&text);
  return text.str();
}

TEST_F(Entry, IntegerFieldsReadTheFirstTenCharactersWithinTheirLimits) {
  struct Case {
    int minimum, maximum;
    const char16_t* text;
    int value;
  };
  const Case cases[] = {
      {0, 0, u"\uFF0D\uFF11\uFF12", -12},  // full-width -12
      {0, 0, u"\uFF11,\uFF15", 1},         // full-width 1,5: the comma became a point
      {0, 0, u"12345678901", 1234567890},  // cut to ten characters
      {0, 0, u"-2147483648", -214748364},
      {0, 0, u"9999999999", INT_MAX},  // saturates
      {1, 12, u"abc", 1},              // no number: 0, then the limits
      {1, 12, u"40", 12},
      {5, 1, u"40", 40},  // crossed limits do not apply
  };
  CGIntValue field(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 80, 20, kStyle, 0, 0, 0, 0);
  for (const Case& c : cases) {
    field.SetRange(c.minimum, c.maximum);
    field.SetEditText(CString(c.text));
    int value = 0;
    EXPECT_EQ(field.GetValue(&value), CG_VALUE_OK);
    EXPECT_EQ(value, c.value) << Utf16ToUtf8(std::u16string_view(c.text));
  }
  // Zero-padded to the digits; SetValue clamps, SetRange does not re-clamp.
  CGIntValue padded(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 80, 20, kStyle, 4, 0, 100, 500);
  EXPECT_EQ(EditText(padded), u"0500");
  padded.SetValue(-42);
  EXPECT_EQ(EditText(padded), u"0000");
  padded.SetRange(-100, 100);
  padded.SetValue(-42);
  EXPECT_EQ(EditText(padded), u"-042");
  padded.SetValue(7.9);
  EXPECT_EQ(EditText(padded), u"0007");
  padded.SetRange(0, 0);
  padded.SetValue(1e12);  // saturated at the 32-bit range, not undefined
  int value = 0;
  padded.GetValue(&value);
  EXPECT_EQ(value, INT_MAX);
}

TEST_F(Entry, FixedPointFieldsScaleRoundAndSaturate) {
  CGIntValueEx one(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 80, 20, kStyle, 1, 0, 1000, 0);
  one.SetEditText(CString(u"1,25"));
  int value = 0;
  one.GetValue(&value);
  EXPECT_EQ(value, 13);
  EXPECT_EQ(EditText(one), u"1.3");
  CGSetDecimalSeparatorStyle(1);
  EXPECT_EQ(EditText(one), u"1,3");
  CGSetDecimalSeparatorStyle(0);

  CGIntValueEx two(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 80, 20, kStyle, 2, 0, 1000, 0);
  two.SetEditText(CString(u"99"));
  two.GetValue(&value);
  EXPECT_EQ(value, 1000);
  EXPECT_EQ(EditText(two), u"10.00");
  two.SetValue(5000);  // stored as it is
  two.GetValue(&value);
  EXPECT_EQ(value, 5000);
  double shown = 0;
  two.GetValue(&shown);
  EXPECT_EQ(shown, 50.0);
  two.SetRange(2.5, 7.25);
  int minimum = 0, maximum = 0;
  two.GetLimits(&minimum, &maximum);
  EXPECT_EQ(minimum, 250);
  EXPECT_EQ(maximum, 725);
  // Crossed limits: the minimum wins.
  two.SetRange(900, 100);
  two.SetEditText(CString(u"3"));
  two.GetValue(&value);
  EXPECT_EQ(value, 900);
  // "nan" and "inf" are no numbers: 0, then the limits.
  two.SetRange(-100000, 100000);
  for (const char16_t* text : {u"nan", u"inf", u"-inf", u"0x1p3"}) {
    two.SetEditText(CString(text));
    two.GetValue(&value);
    EXPECT_EQ(value, 0) << Utf16ToUtf8(std::u16string_view(text));
  }

  // Twelve decimals: 10^12 does not fit an int; values saturate instead of wrapping.
  CGIntValueEx many(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 80, 20, kStyle, 12, INT_MIN, INT_MAX, 0);
  many.SetValue(5.0);
  many.GetValue(&value);
  EXPECT_EQ(value, INT_MAX);
  many.SetValue(-1e300);
  many.GetValue(&value);
  EXPECT_EQ(value, INT_MIN);
  many.SetEditText(CString(u"0.000000000001"));
  many.GetValue(&value);
  EXPECT_EQ(value, 1);
  many.SetRange(-1e300, 1e300);
  many.GetLimits(&minimum, &maximum);
  EXPECT_EQ(minimum, INT_MIN);
  EXPECT_EQ(maximum, INT_MAX);
}

TEST_F(Entry, FloatingPointFieldsReadPlainDecimalsInEitherSeparator) {
  CGValue field(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 80, 20, kStyle, 2, 0, 0, 1234.5);
  CGSetDecimalSeparatorStyle(1);
  EXPECT_EQ(EditText(field), u"1234,50");
  CGSetDecimalSeparatorStyle(0);
  EXPECT_EQ(EditText(field), u"1234.50");
  struct Case {
    const char16_t* text;
    double value;
  };
  const Case cases[] = {
      {u"1,5", 1.5},
      {u"1,234.5", 1.234},
      {u"\uFF12\uFF0E\uFF15", 2.5},
      {u" -3e2x", -300},
      {u"nan", 0},
      {u"inf", 0},
      {u"0x1p3", 0},
      {u"", 0},
      {u"1e999", DBL_MAX},
  };
  for (const Case& c : cases) {
    field.SetEditText(CString(c.text));
    double value = -1;
    EXPECT_EQ(field.GetValue(&value), CG_VALUE_OK);
    EXPECT_EQ(value, c.value) << Utf16ToUtf8(std::u16string_view(c.text));
  }
  field.SetValue(-2.7);
  int whole = 0;
  field.GetValue(&whole);
  EXPECT_EQ(whole, -2);
  // Limits apply only while minimum < maximum.
  field.SetRange(0.0, 10.0);
  field.SetEditText(CString(u"12"));
  double value = 0;
  field.GetValue(&value);
  EXPECT_EQ(value, 10.0);
  field.SetEditText(CString(u"-1"));
  field.GetValue(&value);
  EXPECT_EQ(value, 0.0);
  field.SetRange(0, 0);
  field.SetValue(-7.0);
  field.GetValue(&value);
  EXPECT_EQ(value, -7.0);
  // The exponent form, shortened.
  field.SetExponentFormat(1);
  field.SetValue(12345.0);
  CString format;
  field.GetValueFormat(&format);
  EXPECT_EQ(format, u"%.2le");
  EXPECT_EQ(EditText(field), u"1.23E4");
}

TEST_F(Entry, TextFieldsCutToTheirLimitAndFileNamesRefuseWhatNoFileCanBeNamed) {
  CGText text(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 80, 20, kStyle, u"abcdefg", 5);
  EXPECT_EQ(EditText(text), u"abcde");
  // Byte mode in a double-byte code page: a character that would be split is dropped.
  const uint32_t codePage = CGGetCodePage();
  CGSetCodePage(932);
  text.SetLengthInCharacters(0);
  text.SetEditText(CString(u"ab\u3042\u3044"));  // a b (1 byte each) and two kana (2 bytes each)
  EXPECT_EQ(EditText(text), u"ab\u3042");
  text.SetEditText(CString(u"abcd\u3042"));
  EXPECT_EQ(EditText(text), u"abcd");
  CGSetCodePage(codePage);

  CGFileNameText name(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 80, 20, kStyle, u"before", 64);
  struct Case {
    const char16_t* text;
    bool taken;
  };
  const Case cases[] = {
      {u"report:1", false}, {u"lpt1", false},   {u"lpt1.csv", true}, {u"a;b", false},
      {u"a,b", false},      {u"Com1", false},   {u"COM10", true},    {u"clock$", false},
      {u"con", false},      {u"CON.TXT", true}, {u".", false},       {u"..", false},
      {u"...x", true},      {u"a/b", false},    {u"a\\b", false},    {u"", true},
  };
  for (const Case& c : cases) {
    name.SetEditText(CString(u"before"));
    name.SetEditText(CString(c.text));
    EXPECT_EQ(EditText(name), c.taken ? std::u16string(c.text) : u"before") << Utf16ToUtf8(std::u16string_view(c.text));
  }
}

TEST_F(Entry, AClickOpensTheInPlaceEditAndTabMovesItToTheNextField) {
  TestScreen screen({.scripted = true});
  CGIntValue* first = nullptr;
  CGValue* second = nullptr;
  screen.Show<BuiltRoot>([&](CGRoot* root) {
    first = new CGIntValue(root, 0, CG_STATE_ACTIVE, 10, 10, 80, 22, kStyle, 3, 0, 999, 42);
    second = new CGValue(root, 0, CG_STATE_ACTIVE, 10, 40, 80, 22, kStyle, 1, 0, 0, 2.5);
  });
  auto* script = screen.Scripted();
  screen.Press({20, 20});
  EXPECT_TRUE(script->opened.empty());  // the press opens nothing; the release does
  screen.Release({20, 20});
  ASSERT_EQ(script->opened.size(), 1u);
  EXPECT_EQ(script->opened[0].owner, first);
  EXPECT_EQ(script->opened[0].text, u"042");
  script->textEdit->CommitWith(CString(u"\uFF17\uFF17"), CG_COMMIT_TAB);
  screen.Pump();
  int value = 0;
  first->GetValue(&value);
  EXPECT_EQ(value, 77);
  ASSERT_EQ(script->opened.size(), 2u);
  EXPECT_EQ(script->opened[1].owner, second);
  EXPECT_EQ(script->opened[1].text, u"2.5");
  // Shift+Tab goes back.
  script->textEdit->CommitWith(CString(u"7,25"), CG_COMMIT_SHIFT_TAB);
  screen.Pump();
  double real = 0;
  second->GetValue(&real);
  EXPECT_EQ(real, 7.25);
  ASSERT_EQ(script->opened.size(), 3u);
  EXPECT_EQ(script->opened[2].owner, first);
}

// The entry fields: an integer, a fixed-point and a floating-point value, a text, a password
// text and a disabled field.
TEST_F(Entry, TheFieldsMatchTheReviewedGoldenImage) {
  TestScreen screen({.client = {200, 120}});
  screen.Show<BuiltRoot>([&](CGRoot* root) {
    new CGIntValue(root, 0, CG_STATE_ACTIVE, 10, 10, 80, 22, kStyle, 4, 0, 9999, 42);
    new CGIntValueEx(root, 0, CG_STATE_ACTIVE, 100, 10, 80, 22, kStyle, 2, 0, 99999, 12345);
    new CGValue(root, 0, CG_STATE_ACTIVE, 10, 40, 80, 22, kStyle, 3, 0, 0, -0.125);
    new CGText(root, 0, CG_STATE_ACTIVE, 100, 40, 80, 22, {2, CG_BLACK, RGB(255, 255, 220), CG_ALIGN_LEFT, 14}, u"Text",
               32);
    new CGText(root, 0, CG_STATE_ACTIVE | CG_STATE_MASKED_TEXT, 10, 70, 80, 22, kStyle, u"secret", 32);
    new CGIntValue(root, 0, CG_STATE_VISIBLE, 100, 70, 80, 22, kStyle, 0, 0, 0, 7);
  });
  test::ExpectScreenGolden(screen, "entries");
}

}  // namespace
}  // namespace ost
