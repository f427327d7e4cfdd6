/*
 * Converts between date texts, year-month-day fields, day numbers and weekdays for the
 * integration. Splitting works by character position and formatting pads month and day to two
 * digits, so texts with four-digit years compare in date order. SummationDayNumber and
 * SummationDateOfDayNumber are inverses for real dates, and the weekday is derived from the day
 * number. SummationStandardTime alone goes through mktime and so depends on the local zone.
 */
#include "integration/data/SummationCalendar.h"

#include <climits>
#include <ctime>

#include "platform/WideNumber.h"
#include "ui/framework/FrameworkText.h"

namespace ost {

int summation::DaysInMonth(int year, int month) {
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
      return 31;
    case 2:
      return IsLeapYear(year) ? 29 : 28;
    default:
      return 30;
  }
}

void WeekStart(int& year, int& month, int& day) {
  // Zeller's congruence, January and February counted as months 13 and 14 of the year before.
  int m = month;
  int y = year;
  if (m < 3) {
    m += 12;
    y -= 1;
  }
  const int k = y % 100;
  const int j = y / 100;
  // The final -1 turns Zeller's Saturday-based result into 0 for Sunday. For 2024/03/01, k is 24
  // and j is 20: 1 + 10 + 24 + 6 + 5 - 40 - 1 = 5, a Friday, so the day becomes -4 and then, with
  // February's 29 days, 25 February. The term -2 * j can make the sum negative, and % keeps that
  // sign, hence the correction below.
  int w = (day + (13 * m + 13) / 5 + k + k / 4 + j / 4 - 2 * j - 1) % 7;
  if (w < 0) w += 7;
  day -= w;
  if (day <= 0) {
    month -= 1;
    if (month < 1) {
      month = 12;
      year -= 1;
    }
    // Month and year have already stepped back, so this adds the length of the previous month.
    day += summation::DaysInMonth(year, month);
  }
}

int64_t SummationDayNumber(int year, int month, int day) {
  // Days from civil (Howard Hinnant's algorithm), on 64 bits so that no field can overflow.
  int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
  // Division truncates toward zero; the -399 makes it round down for negative years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Months count from March (0) to February (11), which puts the leap day at the end of the
  // counted year. 1970-01-01 is thus month 10 of 1969: doy 306, doe 135080, era 4, and 4 * 146097
  // + 135080 - 719468 = 0.
  const int64_t mp = (static_cast<int64_t>(month) + 9) % 12;
  const int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void SummationDateOfDayNumber(int64_t number, int& year, int& month, int& day) {
  const int64_t z = number + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the counted year before, so month must be set before this line
  // reads it.
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

int SummationWeekday(int year, int month, int day) {
  // 1970-01-01 was a Thursday.
  int64_t w = (SummationDayNumber(year, month, day) + 4) % 7;
  // Days before 1970 can leave a negative remainder: 1969-12-27 is day -5, giving -1 and then 6,
  // Saturday.
  if (w < 0) w += 7;
  return static_cast<int>(w);
}

int SummationTextToInt(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    // Holding the value at INT_MAX + 1 keeps long digit runs from overflowing 64 bits, and still
    // lets a negated value reach INT_MIN.
    if (value > INT_MAX) value = static_cast<int64_t>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

void SplitSummationDate(const CString& text, int& year, int& month, int& day) {
  year = SummationTextToInt(text.Left(4).view());
  month = SummationTextToInt(text.Mid(5, 2).view());
  day = SummationTextToInt(text.Right(2).view());
}

void SplitSummationDateChecked(const CString& text, int& year, int& month, int& day) {
  SplitSummationDate(text, year, month, day);
  // The day is not held against the month's length: "2023/02/30" passes, and SummationDayNumber
  // counts it as 2 March. The outputs are already written when this throws.
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31) throw CGException(E_FAIL);
}

namespace {

// Two digits of a value from 0 to 99, as "%02d" writes it.
char16_t* PutTwoDigits(char16_t* out, int value) { return out + WriteDecimal(out, value, 2, true); }

bool IsTwoDigits(int value) { return value >= 0 && value <= 99; }

}  // namespace

// The day of every hour read goes through here: the usual values are written digit by digit,
// any other through the formatter, with the same text.
CString FormatSummationDate(int year, int month, int day) {
  // Four-digit years split into two pairs, 2024 into 20 and 24. The buffer holds exactly ten
  // characters and no terminator, so the length is passed along.
  if (year >= 1000 && year <= 9999 && IsTwoDigits(month) && IsTwoDigits(day)) {
    char16_t text[10];
    char16_t* out = PutTwoDigits(PutTwoDigits(text, year / 100), year % 100);
    *out++ = u'/';
    out = PutTwoDigits(out, month);
    *out++ = u'/';
    out = PutTwoDigits(out, day);
    return CString(std::u16string_view(text, static_cast<size_t>(out - text)));
  }
  CString text;
  text.Format(u"%d/%02d/%02d", year, month, day);
  return text;
}

CString FormatSummationClock(int hour, int minute, int second) {
  if (IsTwoDigits(hour) && IsTwoDigits(minute) && IsTwoDigits(second)) {
    char16_t text[8];
    char16_t* out = PutTwoDigits(text, hour);
    *out++ = u':';
    out = PutTwoDigits(out, minute);
    *out++ = u':';
    out = PutTwoDigits(out, second);
    return CString(std::u16string_view(text, static_cast<size_t>(out - text)));
  }
  CString text;
  text.Format(u"%02d:%02d:%02d", hour, minute, second);
  return text;
}

void AssignSummationDate(CString& out, int year, int month, int day) {
  if (year >= 1000 && year <= 9999 && IsTwoDigits(month) && IsTwoDigits(day)) {
    // One unit more than the text, for the terminating zero that the assignment from a plain
    // pointer needs.
    char16_t text[11];
    char16_t* end = PutTwoDigits(PutTwoDigits(text, year / 100), year % 100);
    *end++ = u'/';
    end = PutTwoDigits(end, month);
    *end++ = u'/';
    end = PutTwoDigits(end, day);
    *end = 0;
    out = text;
    return;
  }
  out = FormatSummationDate(year, month, day);
}

void AssignSummationClock(CString& out, int hour, int minute, int second) {
  if (IsTwoDigits(hour) && IsTwoDigits(minute) && IsTwoDigits(second)) {
    char16_t text[9];
    char16_t* end = PutTwoDigits(text, hour);
    *end++ = u':';
    end = PutTwoDigits(end, minute);
    *end++ = u':';
    end = PutTwoDigits(end, second);
    *end = 0;
    out = text;
    return;
  }
  out = FormatSummationClock(hour, minute, second);
}

int GetWeekdayOfDateText(const CString& text) {
  int year = 0, month = 0, day = 0;
  SplitSummationDateChecked(text, year, month, day);
  return SummationWeekday(year, month, day);
}

int GetDaysInMonthOfDateText(const CString& text) {
  const int month = SummationTextToInt(text.Mid(5, 2).view());
  // Tested here because DaysInMonth would answer 30 for such a month.
  if (month < 1 || month > 12) return 31;
  return summation::DaysInMonth(SummationTextToInt(text.Left(4).view()), month);
}

int64_t SummationStandardTime(int year, int month, int day, int hour, int minute, int second) {
  struct tm local {};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // With 0, mktime reads the fields as standard time even in summer: where daylight saving adds an
  // hour, 12:00 gives the instant at which local clocks show 13:00.
  local.tm_isdst = 0;  // standard time
  return static_cast<int64_t>(mktime(&local));
}

}  // namespace ost
