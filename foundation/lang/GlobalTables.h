// Program-wide tables and texts that several screens share. Each exists once for the process,
// made on first use (before any screen reads it) and kept until the program ends.
#pragma once

#include <array>
#include <cstdint>

namespace ost {

// The title texts of the time axes, indexed by the program-wide date-format setting where they
// depend on it: 0 year/month/day, 1 month/day/year, 2 day/month/year, 3 day.month.year.
struct TimeAxisTitleTexts {
  const char16_t* timeOfDay;                   // "[h:m:s]"
  const char16_t* elapsed;                     // "[DAY h:m:s]"
  std::array<const char16_t*, 4> dateAndTime;  // the year is not shown in this row
  std::array<const char16_t*, 4> date;
  std::array<const char16_t*, 4> yearMonth;
};

const TimeAxisTitleTexts& GetTimeAxisTitleTexts();

// The axes that title themselves from the table.
enum class TimeAxisKind {
  TrendEngine,   // the trend engine's time axis: the year-month row from 30 days on
  GenericTrend,  // the generic trend axis: the date row for every span from one day on
};

// The title of a time axis covering `spanSeconds`: the elapsed-time title when the axis shows
// elapsed time; else the time of day below one hour, the date-and-time row below one day, then
// the date row (and, on the trend engine's axis, the year-month row from 30 days on). A
// date-format index outside 0-3 takes 0.
const char16_t* SelectTimeAxisTitle(TimeAxisKind kind, bool elapsed, int64_t spanSeconds, int dateFormat);

// The profile section under which the viewer's menu bar keeps its state.
inline constexpr char16_t kMenuBarProfileSection[] = u"MenuBar";
// The print service's program name.
inline constexpr char16_t kPrintServiceProgramName[] = u"OstPrintService";

}  // namespace ost
