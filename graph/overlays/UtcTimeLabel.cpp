// The UTC time label and the calendar that keeps a whole SYSTEMTIME.
#include "graph/overlays/UtcTimeLabel.h"

#include <algorithm>
#include <cmath>

#include "foundation/ZoneTime.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/TextEntry.h"

namespace ost {

namespace {

// The fraction in units of 10^-digits, rounded; whole seconds it reaches (a fraction that
// rounds up to 1, or one outside 0..1) are carried into `seconds`.
int64_t RoundedFraction(double fraction, int digits, int64_t* seconds) {
  int64_t scale = 1;
  for (int i = 0; i < digits; ++i) scale *= 10;
  if (!std::isfinite(fraction)) return 0;
  // Far outside one second nothing sensible can be shown; such values count as 0.
  if (std::fabs(fraction) > 1e6) return 0;
  const auto units = static_cast<int64_t>(std::floor(fraction * static_cast<double>(scale) + 0.5));
  int64_t carry = units / scale;
  int64_t rest = units % scale;
  if (rest < 0) {
    rest += scale;
    --carry;
  }
  *seconds += carry;
  return rest;
}

}  // namespace

CGSkUtcTimeLabel::CGSkUtcTimeLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                   int decimals)
    : CGSkUtcTimeLabelPort(parent, id, state, x, y, width, height, decimals) {}

void CGSkUtcTimeLabel::SetUtcTime(int64_t seconds, double fraction) {
  utcSeconds_ = seconds;
  utcFraction_ = fraction;
  const int digits = std::clamp(GetFractionDigits(), 0, 9);
  int64_t whole = seconds;
  const int64_t units = RoundedFraction(fraction, digits, &whole);
  const SYSTEMTIME local = UtcSecondsToLocalTime(GetTimeZone(), whole);
  CString text;
  if (local.wYear == 0) {
    // Outside the years a SYSTEMTIME holds: no text rather than a made-up date.
    SetText(text);
    return;
  }
  FormatDateText(kDateYearMonthDay, CGGetDateOrder(), CGGetMonthStyle() == 1 ? 1 : 0, local, text);
  CString format;
  format.Format(u"\n%%02d:%%02d:%%02d.%%0%dd", digits);
  text.AppendFormat(format.c_str(), local.wHour, local.wMinute, local.wSecond, static_cast<int>(units));
  SetText(text);
}

CGSkUtcCalender::CGSkUtcCalender(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                 int margin, int buttonWidth, int fontSize)
    : CGSkCalendar(parent, id, state, x, y, width, height, margin, buttonWidth, fontSize) {}

void CGSkUtcCalender::GetDateParts(int* year, int* month, int* day) const {
  if (year && GetYearField()) GetYearField()->GetValue(year);
  if (month && GetMonthField()) GetMonthField()->GetValue(month);
  if (day && GetDayField()) GetDayField()->GetValue(day);
}

void CGSkUtcCalender::GetSystemTime(SYSTEMTIME* out) const {
  if (out) *out = systemTime_;
}

void CGSkUtcCalender::ShowParts(int year, int month, int day) {
  if (GetYearField()) GetYearField()->SetValue(year);
  if (GetMonthField()) GetMonthField()->SetValue(month);
  if (GetDayField()) GetDayField()->SetValue(day);
}

void CGSkUtcCalender::SetSystemTime(const SYSTEMTIME& time) {
  systemTime_ = time;
  ShowParts(time.wYear, time.wMonth, time.wDay);
}

void CGSkUtcCalender::SetDate(int year, int month, int day) {
  systemTime_.wYear = static_cast<uint16_t>(year);
  systemTime_.wMonth = static_cast<uint16_t>(month);
  systemTime_.wDay = static_cast<uint16_t>(day);
  systemTime_.wHour = 12;
  systemTime_.wMinute = 0;
  systemTime_.wSecond = 0;
  ShowParts(year, month, day);
}

void CGSkUtcCalender::SetDateFields(const SYSTEMTIME& date) { ShowParts(date.wYear, date.wMonth, date.wDay); }

}  // namespace ost
