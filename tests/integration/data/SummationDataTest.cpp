// The integration data: week, month and year entries built from days, the tables of a group,
// default groups and the calendar of the date texts.
#include <gtest/gtest.h>

#include <cstring>

#include "integration/data/SummationCalendar.h"
#include "integration/data/SummationData.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

// Days from `first` on, each hour h of channel c holding (day index + 1) * 100 + c + h / 100.
void AddDays(CGSummationData& data, int year, int month, int day, int count, int channels) {
  // Counting in day numbers lets a run cross the end of a month or year: 2020/12/30 with a count
  // of 4 ends at 2021/01/02.
  int64_t number = SummationDayNumber(year, month, day);
  for (int i = 0; i < count; ++i, ++number) {
    int y, m, d;
    SummationDateOfDayNumber(number, y, m, d);
    SSummationDayEntry entry(channels);
    SetSummationDateText(entry.date, FormatSummationDate(y, m, d));
    // Hours fill the rows 1 to 24. Row 0 is the day's total and is left to the data's own sums.
    // The last hour of the first day in channel 1 is row 24 and holds 100 + 1 + 0.23 = 101.23.
    for (int c = 0; c < channels; ++c)
      for (int h = 0; h < 24; ++h) entry.At(h + 1, c) = (i + 1) * 100 + c + h / 100.0;
    data.AddDay(entry);
  }
}

// One text of each kind is added per channel, so an index means the same channel in all four
// lists.
void AddChannels(CGSummationData& data, int n, const char16_t* unit = u"kWh") {
  for (int c = 0; c < n; ++c) {
    CString name;
    name.Format(u"CH%03d", c + 1);
    data.AddChannelNumberText(name);
    data.AddTagNumberText(u"ID" + name);
    data.AddTagCommentText(u"Tag" + name);
    data.AddUnitText(unit);
  }
  // The count is set apart from the texts, and it decides how many columns of a day are summed.
  data.SetChannelCount(n);
}

// A data of `channels` channels and one group of all of them, built from the days.
struct Fixture {
  CGSummationData data;
  Fixture(int year, int month, int day, int count, int channels = 2) {
    AddChannels(data, channels);
    AddDays(data, year, month, day, count, channels);
    data.RecomputeTotals();
    data.MakeDefaultGroups();
  }
};

// The 24 hours of AddDays in closed form: 24 times the whole part, plus 0 + 1 + ... + 23 = 276
// hundredths. Day index 0 in channel 1 gives 24 * 101 + 2.76 = 2426.76.
double DayTotal(int index, int channel) { return 24 * ((index + 1) * 100 + channel) + (0 + 23) * 24 / 2 / 100.0; }

// Weeks start on Sunday, so the 14 days split into 4, 7 and 3. A period's entry carries the date
// of the first day held in it, which is why the week, the month and the year all start at
// 2021/03/03.
TEST(SummationDataTest, PeriodEntriesOfTwoWeeksInMarch) {
  Fixture f(2021, 3, 3, 14);  // Wednesday 3 to Tuesday 16 March
  const auto& weeks = f.data.Weeks();
  ASSERT_EQ(weeks.size(), 3u);
  EXPECT_EQ(SummationDateString(weeks[0].date), u"2021/03/03");
  EXPECT_EQ(SummationDateString(weeks[1].date), u"2021/03/07");
  EXPECT_EQ(SummationDateString(weeks[2].date), u"2021/03/14");
  // The array maps a weekday, Sunday being 0, to an index in the list of days, with -1 where no
  // day is held.
  EXPECT_EQ(weeks[0].days[0], -1);  // no Sunday to Tuesday in the first week
  EXPECT_EQ(weeks[0].days[3], 0);   // Wednesday the 3rd
  EXPECT_EQ(weeks[2].days[2], 13);  // Tuesday the 16th
  EXPECT_EQ(weeks[2].days[3], -1);
  EXPECT_DOUBLE_EQ(weeks[0].totals[1], DayTotal(0, 1) + DayTotal(1, 1) + DayTotal(2, 1) + DayTotal(3, 1));

  const auto& months = f.data.Months();
  ASSERT_EQ(months.size(), 1u);
  EXPECT_EQ(SummationDateString(months[0].date), u"2021/03/03");
  EXPECT_EQ(months[0].daysInMonth, 31);
  // A month's array starts with the 1st at index 0, so the first day held, the 3rd, stands at
  // index 2.
  EXPECT_EQ(months[0].days[0], -1);
  EXPECT_EQ(months[0].days[1], -1);
  EXPECT_EQ(months[0].days[2], 0);
  const SSummationMonthEntry* month = nullptr;
  ASSERT_TRUE(f.data.FindMonth(2021, 3, &month));
  // The pointer leads to the entry in the data's own list. It can also be left out when only the
  // presence of the month matters.
  EXPECT_EQ(month, &months[0]);
  EXPECT_FALSE(f.data.FindMonth(2021, 4));
  ASSERT_EQ(f.data.Years().size(), 1u);
  EXPECT_EQ(SummationDateString(f.data.Years()[0].date), u"2021/03/03");

  SSummationWeeklyTable weekly;
  // 2021/02/28 is the Sunday on which the week of Wednesday 3 March begins, but the entry itself
  // is dated 2021/03/03.
  EXPECT_EQ(f.data.GetWeeklyTable(0, 2021, 2, 28, weekly), 0);  // before the data: the first week
  EXPECT_DOUBLE_EQ(weekly.totals[0], weeks[0].totals[0]);
  // Rows are weekdays and columns the group's channels. Row 3 is Wednesday the 3rd, while the
  // Sunday before it has no day and reads 0.
  EXPECT_DOUBLE_EQ(weekly.rows[3][1], DayTotal(0, 1));
  EXPECT_EQ(weekly.rows[0][1], 0.0);
  EXPECT_EQ(f.data.GetWeeklyTable(0, 2021, 3, 7, weekly), 0);
  EXPECT_DOUBLE_EQ(weekly.rows[0][0], DayTotal(4, 0));
  EXPECT_NE(f.data.GetWeeklyTable(0, 2021, 3, 8, weekly), 0);  // not a week's first day
  // A refused date also clears the table, so the totals of the call before cannot be taken for
  // this week's.
  EXPECT_EQ(weekly.totals[0], 0.0);

  SSummationMonthlyTable monthly;
  EXPECT_EQ(f.data.GetMonthlyTable(0, 2021, 3, monthly), 0);
  EXPECT_EQ(monthly.daysInMonth, 31);
  EXPECT_EQ(monthly.rows[1][0], 0.0);
  EXPECT_DOUBLE_EQ(monthly.rows[2][0], DayTotal(0, 0));
  EXPECT_DOUBLE_EQ(monthly.rows[15][1], DayTotal(13, 1));
  EXPECT_DOUBLE_EQ(monthly.totals[1], months[0].totals[1]);
}

// Of the four days, indexes 0 and 1 fall in December 2020 and indexes 2 and 3 in January 2021.
TEST(SummationDataTest, TurnOfTheYear) {
  Fixture f(2020, 12, 30, 4);
  ASSERT_EQ(f.data.Months().size(), 2u);
  EXPECT_EQ(SummationDateString(f.data.Months()[1].date), u"2021/01/01");
  ASSERT_EQ(f.data.Years().size(), 2u);
  EXPECT_EQ(SummationDateString(f.data.Years()[0].date), u"2020/12/30");
  EXPECT_EQ(SummationDateString(f.data.Years()[1].date), u"2021/01/01");
  SSummationYearlyTable yearly;
  EXPECT_EQ(f.data.GetYearlyTable(0, 2021, yearly), 0);
  EXPECT_DOUBLE_EQ(yearly.rows[0][0], DayTotal(2, 0) + DayTotal(3, 0));
  EXPECT_EQ(yearly.rows[1][0], 0.0);
  EXPECT_DOUBLE_EQ(yearly.totals[0], yearly.rows[0][0]);
  EXPECT_EQ(f.data.GetYearlyTable(0, 2019, yearly), 0);  // before the data: the first year
  // Row 11 is December. The request for 2019 was answered with 2020, so it sums the 30th and the
  // 31st.
  EXPECT_DOUBLE_EQ(yearly.rows[11][1], DayTotal(0, 1) + DayTotal(1, 1));
  EXPECT_NE(f.data.GetYearlyTable(0, 2022, yearly), 0);

  int y = 0, m = 0, d = 0;
  f.data.GetFirstDate(y, m, d);
  // Packing the parts into one number compares them in a single check: 2020, 12 and 30 become
  // 20201230.
  EXPECT_EQ(y * 10000 + m * 100 + d, 20201230);
  f.data.GetLastDate(y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20210102);
}

TEST(SummationDataTest, DailyTableOfADayHeldAndNot) {
  Fixture f(2021, 3, 5, 1, 3);
  SSummationDailyTable daily;
  EXPECT_EQ(f.data.GetDailyTable(0, 2021, 3, 5, daily), 0);
  EXPECT_EQ(daily.rowCount, 24);
  // Table rows start at hour 0, one lower than in a day entry, because the totals stand apart. Row
  // 23 of channel 2 is 100 + 2 + 0.23.
  EXPECT_DOUBLE_EQ(daily.rows[23][2], 102.23);
  EXPECT_DOUBLE_EQ(daily.totals[2], DayTotal(0, 2));
  EXPECT_EQ(daily.rows[24][2], 0.0);
  // The table filled by the first call is passed in again, so the zeros below show that a day not
  // held wipes it.
  EXPECT_NE(f.data.GetDailyTable(0, 2021, 3, 6, daily), 0);
  EXPECT_EQ(daily.rowCount, 0);
  for (double v : daily.totals) EXPECT_EQ(v, 0.0);
  for (auto& row : daily.rows)
    for (double v : row) EXPECT_EQ(v, 0.0);
}

// Default groups take 20 channels each in order, so 45 make 20, 20 and 5. Names count from 01 but
// numbers from 0: number 2 is "Group 03".
TEST(SummationDataTest, DefaultGroupsOfFortyFiveChannels) {
  CGSummationData data;
  AddChannels(data, 45);
  data.MakeDefaultGroups();
  ASSERT_EQ(data.GetGroupCount(), 3);
  EXPECT_EQ(data.GetGroupName(0), u"Group 01");
  EXPECT_EQ(data.GetGroupName(2), u"Group 03");
  EXPECT_EQ(data.GetGroupChannelCount(0), 20);
  EXPECT_EQ(data.GetGroupChannelCount(1), 20);
  EXPECT_EQ(data.GetGroupChannelCount(2), 5);
  EXPECT_EQ(data.GetGroupNumber(2), 2);
  EXPECT_EQ(data.GetGroupUnit(1), u"kWh");
  EXPECT_EQ(data.GetChannelColor(0, 19), 0x99FFBB);
  // Slot 4 of group 2 is channel index 2 * 20 + 4 = 44, whose name is CH045.
  EXPECT_EQ(data.GetChannelNumberText(2, 4), u"CH045");
  EXPECT_EQ(data.GetTagNumberText(2, 4), u"IDCH045");
  EXPECT_EQ(data.GetTagCommentText(0, 0), u"TagCH001");

  // Channel index 21, the second of group 2, has another unit than the group's first: it is
  // left out and the later members move up.
  CGSummationData mixed;
  for (int c = 0; c < 45; ++c) {
    CString name;
    name.Format(u"CH%03d", c + 1);
    mixed.AddChannelNumberText(name);
    mixed.AddUnitText(c == 21 ? u"m3" : u"kWh");
  }
  mixed.SetChannelCount(45);
  mixed.MakeDefaultGroups();
  // Group 1 spans the channel indexes 20 to 39. Without 21 it has 19 members and slot 1 holds 22.
  // Colours follow the slot, so the last member takes that of slot 18.
  EXPECT_EQ(mixed.GetGroupChannelCount(1), 19);
  EXPECT_EQ(mixed.GetGroupChannelIndex(1, 1), 22);
  EXPECT_EQ(mixed.GetChannelColor(1, 18), 0x9999CC);  // the 19th default colour
  // The search ignores case and still finds the channel that was left out of its group.
  EXPECT_EQ(mixed.FindChannel(u"ch022"), 21);
  EXPECT_EQ(mixed.FindChannel(u"CH046"), -1);
}

TEST(SummationDataTest, GroupsThatDoNotExist) {
  Fixture f(2021, 3, 5, 2);
  // Only group 0 exists, so these are an index below the range, the first one past it and one far
  // past it.
  for (int group : {-1, 1, 200}) {
    EXPECT_EQ(f.data.GetGroupName(group), u"");
    EXPECT_EQ(f.data.GetGroupUnit(group), u"");
    EXPECT_EQ(f.data.GetGroupChannelCount(group), -1);
    EXPECT_EQ(f.data.GetGroupNumber(group), 0);
    EXPECT_EQ(f.data.GetChannelColor(group, 0), 0xFFFFFF);
    EXPECT_EQ(f.data.GetChannelNumberText(group, 0), u"");
    SSummationDailyTable daily;
    EXPECT_NE(f.data.GetDailyTable(group, 2021, 3, 5, daily), 0);
    EXPECT_EQ(daily.rowCount, 0);
    SSummationWeeklyTable weekly;
    EXPECT_NE(f.data.GetWeeklyTable(group, 2021, 3, 5, weekly), 0);
    SSummationMonthlyTable monthly;
    EXPECT_NE(f.data.GetMonthlyTable(group, 2021, 3, monthly), 0);
    SSummationYearlyTable yearly;
    EXPECT_NE(f.data.GetYearlyTable(group, 2021, yearly), 0);
  }
  EXPECT_EQ(f.data.GetChannelColor(0, 2), 0xFFFFFF);  // slot past the members
  EXPECT_EQ(f.data.GetChannelUnit(2), u"");

  // A member whose channel is not among the columns (an integration group naming a channel the
  // files do not have) reads as zero.
  SSummationGroupRecord record;
  record.SetName(u"G");
  // The indexes -1 and 999 have no column among the two channels. The valid member stands between
  // them to show that a missing channel keeps its slot and does not shift its neighbours.
  record.AddMember(-1, 1);
  record.AddMember(1, 2);
  record.AddMember(999, 3);
  f.data.AddGroup(record);
  SSummationDailyTable daily;
  ASSERT_EQ(f.data.GetDailyTable(1, 2021, 3, 5, daily), 0);
  EXPECT_EQ(daily.totals[0], 0.0);
  EXPECT_DOUBLE_EQ(daily.totals[1], DayTotal(0, 1));
  EXPECT_EQ(daily.totals[2], 0.0);
  EXPECT_EQ(f.data.GetChannelNumberText(1, 0), u"");
}

// A day's totals, summed when the next day is added or by the totals' pass, are to the bit the
// hours 1 to 24 added in turn from 0: for values whose sum depends on that order, for a last day
// written again after a pass, and for a channel count below the days' columns (the sums beyond
// it read 0).
TEST(SummationDataTest, DayTotalsAreTheHoursAddedInTurnWhenEverTheyAreSummed) {
  // Comparing bits is stricter than comparing doubles, where -0.0 equals 0.0.
  const auto bits = [](double v) {
    uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  // The fixed seed repeats the same values on each run. Unsigned arithmetic wraps by definition,
  // and the shift drops the low bits, which are the least random in a generator of this kind.
  uint32_t seed = 977;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  // The sizes are far apart so that the order of adding shows: neighbouring doubles at 1e16 lie 2
  // apart, so 1e16 + 0.7 is 1e16 again.
  const double mixed[] = {0.1, 1e16, 0.7, -0.0, 3.3e-5, 12345.678, 2.5e15, 0.3};
  struct Case {
    int columns;
    int channels;
  } cases[] = {{5, 5}, {5, 3}, {1, 1}, {4, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.columns * 10 + k.channels);
    CGSummationData data;
    AddChannels(data, k.channels);
    // Six days from 26 February 2024 run over the leap day to 2 March.
    int64_t number = SummationDayNumber(2024, 2, 26);
    for (int i = 0; i < 6; ++i, ++number) {
      int y, m, d;
      SummationDateOfDayNumber(number, y, m, d);
      SSummationDayEntry entry(k.columns);
      SetSummationDateText(entry.date, FormatSummationDate(y, m, d));
      for (int h = 1; h <= 24; ++h)
        for (int c = 0; c < k.columns; ++c) entry.At(h, c) = mixed[next() % std::size(mixed)] * (1 + next() % 7);
      data.AddDay(std::move(entry));
    }
    const auto expect = [&](const char* when) {
      for (const SSummationDayEntry& day : data.Days())
        for (int c = 0; c < k.columns; ++c) {
          double sum = 0;
          for (int h = 1; h <= 24; ++h) sum += day.At(h, c);
          EXPECT_EQ(bits(day.At(0, c)), bits(c < k.channels ? sum : 0.0)) << when << " column " << c;
        }
    };
    data.SumDayTotals();
    expect("after the pass");
    // The last day already has a total from the first pass. The second pass has to sum its hours
    // again, not keep that total.
    data.GetLastDay()->At(7, 0) = 1e17;
    data.SumDayTotals();
    expect("last day written again");
  }
}

TEST(SummationDataTest, NoDaysNoEntries) {
  CGSummationData data;
  AddChannels(data, 3);
  data.RecomputeTotals();
  EXPECT_TRUE(data.Weeks().empty());
  EXPECT_TRUE(data.Months().empty());
  EXPECT_TRUE(data.Years().empty());
  int y = 7, m = 7, d = 7;
  data.GetFirstDate(y, m, d);
  // 7 + 7 + 7 is still 21: without days the arguments are left as they were.
  EXPECT_EQ(y + m + d, 21);
  data.Clear();
  EXPECT_EQ(data.GetChannelCount(), 0);
  EXPECT_EQ(data.GetGroupCount(), 0);
  data.MakeDefaultGroups();
  EXPECT_EQ(data.GetGroupCount(), 0);
}

TEST(SummationDataTest, CalendarOfDateTexts) {
  struct Case {
    const char16_t* date;
    int weekday;
    int days;
  } cases[] = {
      {u"2021/03/03", 3, 31}, {u"2021/03/07", 0, 31}, {u"2024/02/10", 6, 29}, {u"2100/02/01", 1, 28},
      {u"2000/02/29", 2, 29}, {u"1970/01/01", 4, 31}, {u"2021/04/30", 5, 30}, {u"2024/03/31", 0, 31},
  };
  // Weekdays count from Sunday as 0 to Saturday as 6. Of the century years, 2000 has a 29 February
  // and 2100 has not.
  for (const Case& c : cases) {
    EXPECT_EQ(GetWeekdayOfDateText(c.date), c.weekday) << CString(c.date).str().size();
    EXPECT_EQ(GetDaysInMonthOfDateText(c.date), c.days);
  }
  // The weekday throws for a year before 1970, for month 0 or 13, for day 0 or 32 and for an empty
  // text.
  for (const char16_t* bad : {u"1969/12/31", u"2021/00/05", u"2021/13/05", u"2021/03/00", u"2021/03/32", u""})
    EXPECT_THROW(GetWeekdayOfDateText(bad), CGException);

  struct Week {
    int y, m, d, ys, ms, ds;
  } weeks[] = {{2021, 3, 3, 2021, 2, 28}, {2021, 3, 7, 2021, 3, 7}, {2021, 1, 2, 2020, 12, 27},
               {2024, 3, 1, 2024, 2, 25}, {2000, 3, 4, 2000, 2, 27}, {1900, 1, 1, 1899, 12, 31}};
  // WeekStart changes its arguments in place, going back to the Sunday on or before the date:
  // Friday 2024/03/01 becomes 2024/02/25, across the leap day. Unlike the date texts, it also
  // takes years before 1970.
  for (const Week& w : weeks) {
    int y = w.y, m = w.m, d = w.d;
    WeekStart(y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, w.ys * 10000 + w.ms * 100 + w.ds) << w.y << w.m << w.d;
  }
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_FALSE(IsLeapYear(2100));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_EQ(summation::DaysInMonth(2024, 2), 29);
  EXPECT_EQ(summation::DaysInMonth(2100, 2), 28);
  // An impossible month has 30 days here but 31 when it comes from a date text, so the two
  // functions are not interchangeable.
  EXPECT_EQ(summation::DaysInMonth(2021, 13), 30);
  EXPECT_EQ(GetDaysInMonthOfDateText(u"2021/13/01"), 31);
}

}  // namespace
}  // namespace ost
