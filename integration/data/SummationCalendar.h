// The Gregorian calendar of the integration: dates as "%d/%02d/%02d" texts (year, slash, month,
// slash, day), whose text order is date order, and whole-number day arithmetic on them. Nothing
// here asks the time zone: a day is a calendar day, whatever daylight saving does to its hours.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/SystemTime.h"  // IsLeapYear

namespace ost {

namespace summation {
// 31 for months 1, 3, 5, 7, 8, 10 and 12; February 28 or 29; 30 for every other value (the
// platform's DaysInMonth answers 0 there).
int DaysInMonth(int year, int month);
}  // namespace summation

// Moves the date back to the Sunday on or before it.
void WeekStart(int& year, int& month, int& day);

// Days since 1970-01-01 of a proleptic Gregorian date (negative before); the day may run past
// its month's end (31 April is 1 May).
int64_t SummationDayNumber(int year, int month, int day);
// The instant of a local date and time taken as standard time (mktime with no daylight saving).
int64_t SummationStandardTime(int year, int month, int day, int hour, int minute, int second);
// The date of a day number.
void SummationDateOfDayNumber(int64_t number, int& year, int& month, int& day);
// 0 Sunday to 6 Saturday.
int SummationWeekday(int year, int month, int day);

// The leading decimal integer of a text, as the C library's atoi reads it (blanks and a sign
// first; 0 when no digit follows). Values beyond int are clamped.
int SummationTextToInt(std::u16string_view text);

// The parts of a date text: year the first four characters, month characters 6-7, day the last
// two.
void SplitSummationDate(const CString& text, int& year, int& month, int& day);
// The same, raising CGException(E_FAIL) unless the year is from 1970, the month 1-12 and the day
// 1-31.
void SplitSummationDateChecked(const CString& text, int& year, int& month, int& day);
CString FormatSummationDate(int year, int month, int day);
// "%02d:%02d:%02d".
CString FormatSummationClock(int hour, int minute, int second);
// The same texts written into `out`, whose storage is kept: a text assigned again and again
// costs no allocation.
void AssignSummationDate(CString& out, int year, int month, int day);
void AssignSummationClock(CString& out, int hour, int minute, int second);

// 0 Sunday to 6 Saturday of a date text; CGException(E_FAIL) for a text that is not a date from
// 1970 on.
int GetWeekdayOfDateText(const CString& text);
// The days of the month of a date text (February by the leap-year rule; 31 for a month outside
// 1-12).
int GetDaysInMonthOfDateText(const CString& text);

}  // namespace ost
