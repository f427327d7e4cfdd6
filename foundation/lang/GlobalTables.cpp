/*
 * Picks a time axis title from a fixed table by the axis's kind, its span and the date format; the
 * pointers returned lead to literals, so callers free nothing.
 */
#include "foundation/lang/GlobalTables.h"

#include <cstddef>

namespace ost {

const TimeAxisTitleTexts& GetTimeAxisTitleTexts() {
  static const TimeAxisTitleTexts texts{
      u"[h:m:s]",
      u"[DAY h:m:s]",
      {u"[M/D h:m]", u"[M/D h:m]", u"[D/M h:m]", u"[D.M h:m]"},
      {u"[Y/M/D]", u"[M/D/Y]", u"[D/M/Y]", u"[D.M.Y]"},
      {u"[Y/M]", u"[M/Y]", u"[M/Y]", u"[M.Y]"},
  };
  return texts;
}

const char16_t* SelectTimeAxisTitle(TimeAxisKind kind, bool elapsed, int64_t spanSeconds, int dateFormat) {
  constexpr int64_t kHour = 3600;
  constexpr int64_t kDay = 86400;
  constexpr int64_t kThirtyDays = 30 * kDay;
  const TimeAxisTitleTexts& t = GetTimeAxisTitleTexts();
  // The setting comes from the profile: an index the table does not have reads as the first.
  const size_t index = (dateFormat >= 0 && dateFormat < 4) ? static_cast<size_t>(dateFormat) : 0;
  if (elapsed) return t.elapsed;
  // The bounds are strict: 3599 seconds still show the time of day, 3600 take the date-and-time
  // row.
  if (spanSeconds < kHour) return t.timeOfDay;
  if (spanSeconds < kDay) return t.dateAndTime[index];
  // With format 1, 2,592,000 seconds give "[M/Y]" here but "[M/D/Y]" on the generic axis.
  if (kind == TimeAxisKind::TrendEngine && spanSeconds >= kThirtyDays) return t.yearMonth[index];
  return t.date[index];
}

}  // namespace ost
