// The texts and times of the learning-model window's periods.
//
// A period end is a local date-time of the data (the document's zone), written
// "yyyy/mm/dd hh:mm:ss.mmm" (23 characters). A period row holds the start, " - ", the end,
// "  (", the count label, ":", the number of samples and ")"; an empty row holds "-". Typed
// times are turned into UTC in the data's zone before the data is searched: a time of the
// repeated autumn hour is taken as its earlier (daylight) instant, so it lands on the first
// sample of that wall time, and the search runs over the samples' UTC times, which only grow.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/CString.h"
#include "platform/SystemTime.h"
#include "platform/TimeZone.h"

namespace ost {

class CGDataDoc;

inline constexpr int kPeriodTimeChars = 23;
inline constexpr int kPeriodRowCount = 3;
inline constexpr int kPeriodFirstYear = 1971;
inline constexpr int kPeriodLastYear = 2037;
inline constexpr unsigned kPeriodCountLabel = 2224;  // "Data Count"
inline constexpr const char16_t* kEmptyPeriodText = u"-";

// "%04d/%02d/%02d %02d:%02d:%02d.%03d" of the date-time.
CString FormatPeriodTime(const SYSTEMTIME& time);
// The fields of a 23-character text read by position (year 0-3, month 5-6, day 8-9, hour
// 11-12, minute 14-15, second 17-18, milliseconds 20-22); false for another length or a part
// that is not a decimal number.
bool ParsePeriodTime(std::u16string_view text, SYSTEMTIME& time);
// With `part` 0 the start (the first 23 characters of a text longer than 22), with 1 the end
// (characters 26-48 of a text longer than 48); "-" when the text is too short.
CString SplitPeriodText(const CString& text, int part);
// The row text of a start, an end and their count with the label.
CString JoinPeriodText(const CString& start, const CString& end, int64_t count, const CString& label);
// The count of a row text: the number between the last ':' and the closing ')'; -1 for "-".
int64_t PeriodTextCount(const CString& text);
// A year of 1970 or less becomes 1971, 2038 or more 2037.
int ClampPeriodYear(int year);

// The UTC instant (seconds since 1970 and milliseconds) of a wall time of the zone; of two
// instants with that wall time the earlier, and a wall time the zone skips is moved by the
// zone's standard rule. False for a time that is no date.
bool PeriodLocalToUtc(const TIME_ZONE_INFORMATION& zone, const SYSTEMTIME& local, int64_t& seconds, int& milliseconds);

// The first data number of the document whose time is not before the UTC instant; 0 before
// the first sample, the last data number after the last; -1 without data.
int64_t FindFirstDataNoFrom(const CGDataDoc& doc, int64_t seconds, int milliseconds);

}  // namespace ost
