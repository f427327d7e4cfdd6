// CGSkUtcTimeLabel shows a moment given as UTC seconds since 1970 and a fraction of a second as
// the date over the time of day in the label's own time zone; CGSkUtcCalender is the skinned
// date entry that also keeps a whole SYSTEMTIME and puts a date given by its parts at noon.
#pragma once

#include <cstdint>

#include "platform/SystemTime.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"

namespace ost {

class CGSkUtcTimeLabel : public CGSkUtcTimeLabelPort {
  CG_CLASS(CGSkUtcTimeLabel, CGSkUtcTimeLabelPort)

 public:
  CGSkUtcTimeLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int decimals);

  // Stores the moment and sets the text: the date (year, month and day in the configured order
  // and month style), a line break and "hh:mm:ss." with the fraction in the label's number of
  // decimals. The fraction is rounded to those decimals first, so a fraction that rounds up to
  // a whole second carries into the seconds; a fraction that is not finite shows as 0.
  void SetUtcTime(int64_t seconds, double fraction) override;
  int64_t GetUtcSeconds() const { return utcSeconds_; }
  double GetUtcFraction() const { return utcFraction_; }

 private:
  int64_t utcSeconds_ = 0;
  double utcFraction_ = 0;
};

class CGSkUtcCalender : public CGSkCalendar {
  CG_CLASS(CGSkUtcCalender, CGSkCalendar)

 public:
  CGSkUtcCalender(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int margin,
                  int buttonWidth, int fontSize);

  // The values of the year, month and day parts; a null output is skipped.
  void GetDateParts(int* year, int* month, int* day) const;
  void GetSystemTime(SYSTEMTIME* out) const;
  // Stores the time as given and shows its year, month and day.
  void SetSystemTime(const SYSTEMTIME& time);
  // Stores the date at 12:00:00 (day of week and milliseconds as they were) and shows it.
  void SetDate(int year, int month, int day) override;
  using CGSkCalendar::SetDate;
  // Shows the year, month and day of the record; the stored time stays.
  void SetDateFields(const SYSTEMTIME& date);

 private:
  void ShowParts(int year, int month, int day);

  SYSTEMTIME systemTime_{};
};

}  // namespace ost
