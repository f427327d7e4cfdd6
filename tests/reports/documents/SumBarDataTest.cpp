/*
 * Tests the sum bars directly, without a report file: reading totals, status marks, bar times,
 * column labels and the maximum. The bar count and the date format are set before the times and
 * values, since an index outside the count is ignored and a time is parsed by the format. Time
 * zone and locale belong to the whole process, so the tests that change them set them back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>

#include "reports/documents/SumBarData.h"
#include "tests/support/ToolRun.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

// The process's TZ for the length of a test.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    // The value is copied before setenv can invalidate the pointer; tzset then makes the C library
    // take up the new zone.
    if (const char* old = std::getenv("TZ")) saved_ = old, had_ = true;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (had_) setenv("TZ", saved_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved_;
  // Kept apart from saved_ because an empty TZ means UTC, while an unset one means the system's
  // own zone.
  bool had_ = false;
};

TEST(SumBarData, SumValues) {
  struct Case {
    const char16_t* field;
    double value;
  };
  // The two values of size 9.999999E+99 read as 0 with either sign, so they cannot swamp the
  // maximum. A comma counts as a decimal point, and reading stops at the first character that does
  // not fit: "2.5E+01x" is 25.
  const Case cases[] = {
      {u"9.999999E+99", 0.0}, {u"-9.999999e+99", 0.0}, {u"", 0.0},   {u"1,5", 1.5},
      {u"12.25", 12.25},      {u"-3", -3.0},           {u"abc", 0.0}, {u"2.5E+01x", 25.0},
  };
  // Under the German locale the C library expects a decimal comma and would read "12.25" as 12, so
  // the result must not depend on the locale.
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    const bool set = std::setlocale(LC_ALL, locale) != nullptr;
    for (const Case& c : cases)
      EXPECT_DOUBLE_EQ(CGSumBarData::ReadSumValue(c.field), c.value) << locale << " " << CString(c.field).GetLength();
    if (!set) ADD_FAILURE() << "no locale " << locale;
  }
  std::setlocale(LC_ALL, "C");
}

TEST(SumBarData, StatusFlagsAndMarks) {
  struct Case {
    const char16_t* text;
    int flags;
    const char16_t* marks;
  };
  // The flags record each mark found, but of the marks used here only Pw and Cg come back as text:
  // "ErCg" sets two flags and returns "Cg". Separators are dropped and case matters.
  const Case cases[] = {
      {u"ErCg", kBarStatusEr | kBarStatusCg, u"Cg"},
      {u"Pw Cg", kBarStatusPw | kBarStatusCg, u"PwCg"},
      {u"BoOv", kBarStatusBo | kBarStatusOv, u""},
      {u"EEr", 0, u""},  // the first "E" is not followed by "r"
      {u"er", 0, u""},
      {u"", 0, u""},
  };
  for (const Case& c : cases) {
    CGSumChannel channel;
    channel.SetSampleCount(1);
    channel.SetStatus(0, c.text);
    EXPECT_EQ(channel.GetStatusWord(0), c.flags) << CString(c.text).GetLength();
    CString marks = u"stale";
    channel.GetStatusMarks(0, &marks);
    EXPECT_EQ(marks, c.marks);
    // With one sample, index 1 is out of range and must clear the output.
    channel.GetStatusMarks(1, &marks);
    EXPECT_EQ(marks, u"");
    channel.GetStatusMarks(0, nullptr);
  }
  // Colours are numbered from 1 and repeat after 24.
  EXPECT_EQ(SumChannelColor(25), SumChannelColor(1));
  EXPECT_EQ(SumChannelColor(1), 0x0000FFu);
  EXPECT_EQ(SumChannelColor(24), 0x7FFF00u);
}

// A bar time is local time by the process's zone; Python's zoneinfo judges the seconds.
TEST(SumBarData, BarTimesAreLocal) {
  if (!test::ToolAvailable("/usr/bin/python3")) GTEST_SKIP() << "no python3";
  // In March this zone is one hour ahead of UTC, so a conversion that took the text as UTC would
  // be 3600 seconds off.
  const ZoneScope zone("Europe/Berlin");
  const test::CommandResult judge = test::RunCommand(
      "/usr/bin/python3 -c \"import datetime, zoneinfo; print(int(datetime.datetime(2024, 3, 5, 7, 8, 9, "
      "tzinfo=zoneinfo.ZoneInfo('Europe/Berlin')).timestamp()))\"");
  ASSERT_EQ(judge.status, 0);
  const int64_t expected = std::stoll(judge.output);
  CGCore container;
  CGSumBarData bars(&container, kReportKindHourly);
  bars.SetBarCount(4);
  bars.SetDateFormat(u"yyyy/mm/dd HH:MM:SS_NNN");
  bars.SetBarTime(0, u"2024/03/05 07:08:09_000", 1);
  bars.SetBarTime(1, u"2024/03/05 07:08", 1);  // fewer than six numbers
  bars.SetBarTime(2, u"2024/03/05 07:08:09_000", 0);  // an elapsed time is not parsed
  bars.SetBarTime(7, u"2024/03/05 07:08:09_000", 1);  // outside the bars: ignored
  EXPECT_EQ(bars.GetBarTime(0), expected);
  EXPECT_EQ(bars.GetBarTime(1), 0);
  EXPECT_EQ(bars.GetBarTime(2), 0);
  // The text is kept even when it is not parsed; labels of elapsed times are cut from it.
  EXPECT_EQ(bars.GetBarTimeText(2), u"2024/03/05 07:08:09_000");
  CGSumBarData other(&container, kReportKindDaily);
  other.SetBarCount(1);
  other.SetDateFormat(u"DD/MM/YYYY hh:mm:ss");
  other.SetBarTime(0, u"2024/03/05 07:08:09_000", 1);
  // The text does not fit a day-first format, so the time stays 0.
  EXPECT_EQ(other.GetBarTime(0), 0);
}

// Every row of the column-label table.
TEST(SumBarData, ColumnLabels) {
  const ZoneScope zone("Europe/Berlin");
  const CString time = u"2024/03/05 07:08:09_000";
  struct Case {
    const char* what;
    std::vector<int> kinds;  // the container's bar data; the first is asked
    int clock;
    const char16_t* text;    // the bar's time text
    const char16_t* timeLabel;
    int dateParts;           // CGFormatDate parts of the date label; -1 none, -2 the text's first 4
  };
  // A daily bar's label depends on its neighbours in the container: the day when alone, the clock
  // time beside hourly bars, nothing beside batch bars. Elapsed times are cut from the text, five
  // characters starting eight before the "_" or the end: "0012:34:56_789" gives "12:34".
  const Case cases[] = {
      {"hourly", {2}, 1, time, u"07:08", 0},
      {"daily alone", {4}, 1, time, u"05", 1},
      {"daily then weekly", {4, 8}, 1, time, u"05", 1},
      {"daily then monthly", {4, 16}, 1, time, u"05", 1},
      {"daily then hourly", {4, 2}, 1, time, u"07:08", 0},
      {"daily then batch", {4, 32}, 1, time, u"", -1},
      {"weekly", {8}, 1, time, u"05", 1},
      {"monthly", {16}, 1, time, u"05", 1},
      {"daily custom", {64}, 1, time, u"05", 1},
      {"free clock time", {1}, 1, time, u"05", 1},
      {"free elapsed, with _", {1}, 0, u"0012:34:56_789", u"12:34", -2},
      {"batch without _", {32}, 0, u"2024/03/05 07:08:09", u"07:08", -2},
      {"kind 0", {0}, 1, time, u"", -1},
  };
  for (const Case& c : cases) {
    CGCore container;
    std::vector<CGSumBarData*> bars;
    for (int k : c.kinds) bars.push_back(new CGSumBarData(&container, k));
    CGSumBarData& asked = *bars[0];
    asked.SetBarCount(1);
    asked.SetDateFormat(u"YYYY/MM/DD hh:mm:ss_nnn");
    asked.SetBarTime(0, c.text, c.clock);
    CString label = u"stale";
    asked.GetTimeLabel(0, &label);
    EXPECT_EQ(label, c.timeLabel) << c.what;
    asked.GetDateLabel(0, &label);
    CString expected;
    // The expected text comes from the same formatter, so the check is about which date parts are
    // chosen, not how they are written.
    if (c.dateParts >= 0) CGFormatDate(c.dateParts, static_cast<time_t>(asked.GetBarTime(0)), &expected);
    if (c.dateParts == -2) expected = CString(c.text).Left(4);
    EXPECT_EQ(label, expected) << c.what;
    asked.GetTimeLabel(1, &label);
    EXPECT_EQ(label, u"") << c.what;
  }
}

TEST(SumBarData, ChannelsAndMaximum) {
  CGCore container;
  CGSumBarData bars(&container, kReportKindDaily);
  // Field 0 of each row is its title, so channel 0 reads field 1. The last record, the sum units,
  // is empty, and the "Unit" row applies.
  bars.CreateChannels(3, CTSVRecord(u"Ch\tA\tB\tC"), CTSVRecord(u"Ch Id\t1\t2"), CTSVRecord(u"Tag\tta\ttb\ttc"),
                      CTSVRecord(u"Unit\tkWh\tKWH\tm3"), CTSVRecord());
  bars.SetBarCount(2);
  bars.SetBarValues(0, CTSVRecord(u"Sum\t1\t2\t100"));
  bars.SetBarValues(1, CTSVRecord(u"Sum\t-5\t4"));
  // Bar 2 lies outside the two bars; if it were stored, the maximum would be 1000.
  bars.SetBarValues(2, CTSVRecord(u"Sum\t1000\t1000\t1000"));
  bars.UpdateMaximum();
  EXPECT_DOUBLE_EQ(bars.GetMaximum(), 4.0);  // m3 is another unit; -5 counts 0; "KWH" is the same
  CString text;
  CGSumChannel* b = bars.GetChannel(1);
  b->GetLabel(CG_LABEL_NAME, &text);
  EXPECT_EQ(text, u"B");
  b->GetLabel(CG_LABEL_TAG_NO, &text);
  EXPECT_EQ(text, u"2");
  b->GetLabel(CG_LABEL_COMMENT, &text);
  EXPECT_EQ(text, u"tb");
  b->GetLabel(7, &text);
  EXPECT_EQ(text, u"");
  // The "Ch Id" row has only two entries, so the third channel's number is empty.
  bars.GetChannel(2)->GetLabel(CG_LABEL_TAG_NO, &text);
  EXPECT_EQ(text, u"");
  EXPECT_EQ(bars.GetChannel(2)->GetColor(), SumChannelColor(3));
  double value = -1;
  int status = -1;
  // A bar out of range leaves both outputs untouched, so callers must set them beforehand.
  b->GetSample(5, &value, &status);
  EXPECT_EQ(value, -1);
  b->GetSample(1, &value, &status);
  EXPECT_EQ(value, 4.0);
  EXPECT_EQ(status, 0);
  // Bars without channels still have a defined maximum of 0.
  CGSumBarData empty(&container, kReportKindHourly);
  empty.SetBarCount(3);
  empty.UpdateMaximum();
  EXPECT_EQ(empty.GetMaximum(), 0.0);
}

}  // namespace
}  // namespace ost
