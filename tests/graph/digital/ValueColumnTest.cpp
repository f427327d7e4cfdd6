// The value columns' texts: status words in two languages, numbers with the decimal separator
// and the exponent tidied, durations (64-bit, negative ones with a minus), on/off states of step
// channels, and random doubles through every display kind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "graph/digital/NgSData.h"
#include "platform/Locale.h"
#include "tests/graph/digital/DigitalFixture.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

using test::CountingChannel;

// A value column without a parent, bound to the channel when it is built. The tests change the
// channel's settings first and then build a new Column, so that Bind reads them.
struct Column {
  explicit Column(CountingChannel& channel) : data(nullptr, 0, CG_STATE_ACTIVE, 0, 100, 1, 12) {
    data.SetChannel(&channel);
    data.Bind();
  }
  CString Text(int status, double value) const {
    CString text;
    data.FormatValue(status, value, text);
    return text;
  }
  CGNgSNormalData data;
};

// Switches the thread's locale for a scope. `previous` is initialised before the body sets the new
// one; nested scopes unwind in reverse, so the inner one returns to the outer one's locale.
struct LocaleScope {
  explicit LocaleScope(LCID lcid) : previous(GetThreadLocale()) { SetThreadLocale(lcid); }
  ~LocaleScope() { SetThreadLocale(previous); }
  LCID previous;
};

// Works like LocaleScope, for the decimal separator: in the tests below style 1 is a comma and
// style 0 a point.
struct SeparatorScope {
  explicit SeparatorScope(int style) : previous(CGGetDecimalSeparatorStyle()) { CGSetDecimalSeparatorStyle(style); }
  ~SeparatorScope() { CGSetDecimalSeparatorStyle(previous); }
  int previous;
};

TEST(ValueColumn, StatusWordsInEnglishAndGerman) {
  CountingChannel channel;
  Column c(channel);
  const LocaleScope english(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), 0));
  // The same value, 1.5, goes in with each status, but only status 0 prints it. Numbers without a
  // word of their own, such as 1, 5, 13 and 15, share the "- OFF -" text.
  const struct {
    int status;
    const char16_t* text;
  } rows[] = {{0, u"1.50"},    {3, u""},         {6, u"+OVER"},    {7, u"-OVER"},    {8, u"SKIP"},
              {9, u"ILLEGAL"}, {10, u"LACK"},    {11, u"INVALID"}, {12, u"BURNOUT"}, {1, u"- OFF -"},
              {5, u"- OFF -"}, {13, u"- OFF -"}, {15, u"- OFF -"}};
  for (const auto& row : rows) EXPECT_EQ(c.Text(row.status, 1.5), CString(row.text)) << row.status;

  // The column built under the English locale is used again, so the words must be chosen when the
  // text is made and not when the channel is bound.
  const LocaleScope german(MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), 0));
  EXPECT_EQ(c.Text(8, 1.5), CString(u"AUS"));
  EXPECT_EQ(c.Text(10, 1.5), CString(u"FEHLT"));
  EXPECT_EQ(c.Text(12, 1.5), CString(u"BURN-OUT"));
  EXPECT_EQ(c.Text(4, 1.5), CString(u"- AUS -"));
  EXPECT_EQ(c.Text(3, 1.5), CString());
}

TEST(ValueColumn, NumbersTakeTheSeparatorAndATidyExponent) {
  CountingChannel channel;
  const SeparatorScope comma(1);
  Column fixed(channel);
  EXPECT_EQ(fixed.data.GetNumberFormat(), CString(u"%.2lf"));
  EXPECT_EQ(fixed.Text(0, 1234.4), CString(u"1234,40"));
  channel.notation = 1;
  channel.decimals = 3;
  Column exponent(channel);
  // `exponent` was built while the comma was in force and must still print a point: the separator
  // is looked up for each text, unlike the number format, which is read from the channel
  // beforehand.
  const SeparatorScope point(0);
  EXPECT_EQ(exponent.Text(0, 1234.4), CString(u"1.234E+03"));
  EXPECT_EQ(exponent.Text(0, -0.000123), CString(u"-1.230E-04"));
  channel.decimals = -3;  // a setting's negative decimals print none
  Column none(channel);
  EXPECT_EQ(none.data.GetNumberFormat(), CString(u"%.0lE"));
}

TEST(ValueColumn, DurationsBySecondsMinutesAndHours) {
  CountingChannel channel;
  // Kind 128 takes the value as seconds, 129 as minutes and 130 as hours. Rounding comes before
  // the split: 59.5 s becomes 60 and shows as 00:01:00. The minus stands once in front, and a
  // value that rounds to zero, like -0.2, has none. 4294967296 s is 49710 days and 23296 s, which
  // is 06:28:16.
  const struct {
    uint8_t kind;
    double value;
    const char16_t* text;
  } rows[] = {
      {128, 90061.4, u"1d 01:01:01"},
      {128, 59.5, u"00:01:00"},
      {128, 0.4, u"00:00:00"},
      {128, -4.2, u"-00:00:04"},
      {128, -0.2, u"00:00:00"},
      // Beyond 2^31 seconds the count of days keeps its 64 bits.
      {128, 4294967296.0, u"49710d 06:28:16"},
      {129, 1500, u"1d 01:00"},
      {129, 59, u"00:59"},
      {130, 30, u"1d 06"},
      {130, 5, u"05"},
      {130, -30, u"-1d 06"},
  };
  for (const auto& row : rows) {
    channel.displayKind = row.kind;
    Column c(channel);
    EXPECT_EQ(c.Text(0, row.value), CString(row.text)) << int(row.kind) << " " << row.value;
  }
  channel.displayKind = 128;
  Column c(channel);
  // Values that are not numbers go to the number format.
  EXPECT_EQ(c.Text(0, std::numeric_limits<double>::infinity()), CString(u"INF"));
  // 1e300 seconds do not fit a 64-bit count, so this value must not be converted to one. Only the
  // presence of a text is checked, not its digits.
  EXPECT_FALSE(c.Text(0, 1e300).IsEmpty());
}

TEST(ValueColumn, StepChannelsShowStates) {
  CountingChannel channel;
  channel.step = 1;
  channel.zeroText = u"Closed";
  channel.oneText = u"Open";
  Column plain(channel);
  // A step value counts as off when it is close to zero on either side and as on otherwise,
  // whatever its sign: -0.00004 gives 0, while -2.0 gives 1.
  EXPECT_EQ(plain.Text(0, -0.00004), CString(u"0"));
  EXPECT_EQ(plain.Text(0, 0.3), CString(u"1"));
  EXPECT_EQ(plain.Text(0, -2.0), CString(u"1"));
  // The switch works on a column already bound; until it is set, the channel's own texts are
  // ignored and the digits are shown.
  plain.data.SetStateTextsUsed(true);
  EXPECT_EQ(plain.Text(0, 0.00004), CString(u"Closed"));
  EXPECT_EQ(plain.Text(0, 0.3), CString(u"Open"));
  channel.oneText = u"";
  Column empty(channel);
  empty.data.SetStateTextsUsed(true);
  EXPECT_EQ(empty.Text(0, 0.3), CString(u"1"));
}

TEST(ValueColumn, BindReadsTheChannel) {
  CountingChannel channel;
  channel.label = u"Temperature";
  channel.unit = u"degC";
  channel.displayKind = 129;
  Column c(channel);
  EXPECT_EQ(c.data.GetLabel(), CString(u"Temperature"));
  CString unit;
  c.data.GetBracketedUnit(unit);
  EXPECT_EQ(unit, CString(u"[degC]"));
  EXPECT_EQ(c.data.GetDisplayKind(), 129);
  EXPECT_EQ(c.data.GetState(), CG_STATE_ACTIVE);
  channel.unit = u"";
  Column bare(channel);
  bare.data.GetBracketedUnit(unit);
  EXPECT_TRUE(unit.IsEmpty());
}

TEST(ValueColumn, RandomDoublesThroughEveryKind) {
  // The fixed seed repeats the same values on each run, so a failure can be reproduced.
  std::mt19937_64 random(48);
  std::uniform_int_distribution<uint64_t> bits;
  // The last two lie just beyond the 64-bit integer range, which ends near 9.22e18, where a
  // careless conversion of a duration would overflow.
  const double specials[] = {std::nan(""),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             1e300,
                             -1e300,
                             0.0,
                             -0.0,
                             std::numeric_limits<double>::denorm_min(),
                             9.3e18,
                             -9.3e18};
  for (uint8_t kind : {0, 128, 129, 130}) {
    for (int notation : {0, 1}) {
      for (int step : {0, 1}) {
        CountingChannel channel;
        channel.displayKind = kind;
        channel.notation = notation;
        channel.step = step;
        channel.decimals = 6;
        Column c(channel);
        for (double v : specials) {
          // No text is compared here; the call only has to return for each status with each
          // special value.
          for (int status = 0; status < 16; ++status) c.Text(status, v);
        }
        for (int i = 0; i < 2000; ++i) {
          // Random bit patterns, unlike random numbers from a range, reach tiny, huge and
          // non-number values alike. memcpy turns the bits into a double without breaking the
          // aliasing rules.
          const uint64_t b = bits(random);
          double v;
          std::memcpy(&v, &b, sizeof v);
          // The largest double has 309 digits before the separator; with a sign, the separator and
          // six decimals that makes 317 characters, so 400 leaves room.
          EXPECT_LT(c.Text(0, v).GetLength(), 400);
        }
      }
    }
  }
}

}  // namespace
}  // namespace ost
