// The date rules of the integration tool bar: both dates stay inside the data's range, each is
// moved to the start of its period, steps go one period back or forward, and the step buttons
// are enabled only while a step is possible (with comparison on, for both dates).
#include <algorithm>

#include "integration/screens/SummationToolBar.h"
#include "ui/framework/Calendar.h"
#include "ui/framework/FrameworkText.h"

namespace ost {

namespace {

// The calendar refuses dates before 1970; the week start of data from the first days of 1970
// lies in 1969. The date is still stored in the document; the calendar keeps its own.
void ShowOnCalendar(CGSkCalendar* calendar, int year, int month, int day) {
  try {
    calendar->SetDate(year, month, day);
  } catch (const CGException&) {
  }
}

// A list without a valid selection gives the fallback. The callers pass the first year or month of
// the data, so such a list counts as standing at the start of the data.
int ListValue(const CGComboBox* list, int fallback) {
  int value = 0;
  return list->GetValue(&value) == CG_VALUE_OK ? value : fallback;
}

// Dates are compared as whole days, and year, month and day are replaced together, so the result
// is the given date or one end of the range, never a mix of the two.
void ClampDayKey(int first[3], int last[3], int* y, int* m, int* d) {
  if (SummationDayKey(*y, *m, *d) < SummationDayKey(first[0], first[1], first[2])) {
    *y = first[0], *m = first[1], *d = first[2];
  } else if (SummationDayKey(*y, *m, *d) > SummationDayKey(last[0], last[1], last[2])) {
    *y = last[0], *m = last[1], *d = last[2];
  }
}

// The day plays no part, so a month the data covers only partly stays selectable. With data from
// 2024/03/15, March 2024 is kept and February 2024 becomes March.
void ClampMonthKey(const int first[3], const int last[3], int* y, int* m) {
  if (SummationMonthKey(*y, *m) < SummationMonthKey(first[0], first[1])) {
    *y = first[0], *m = first[1];
  } else if (SummationMonthKey(*y, *m) > SummationMonthKey(last[0], last[1])) {
    *y = last[0], *m = last[1];
  }
}

}  // namespace

// Moves a date back to the Sunday on or before it. For Friday 2024/03/01 h is 6 and weekday 5, so
// the day becomes -4, and the 29 days of February make it 2024/02/25.
void SummationWeekStart(int* year, int* month, int* day) {
  // Zeller's congruence with Sunday as 0.
  int y = *year, m = *month;
  // The formula counts January and February as months 13 and 14 of the year before. Only the local
  // copies change; the caller's date is still needed as it is for the carry below.
  if (m < 3) {
    m += 12;
    --y;
  }
  const int k = y % 100, j = y / 100;
  // The term 5 * j equals the usual -2 * j modulo 7 but keeps the sum from going negative, where %
  // would give a negative remainder.
  const int h = (*day + 13 * (m + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;  // 0 Saturday
  const int weekday = (h + 6) % 7;
  *day -= weekday;
  // At most 6 days are taken off, so one month back is enough. The month must change before its
  // length is looked up, because the days added belong to the earlier month.
  if (*day <= 0) {
    if (--*month < 1) {
      *month = 12;
      --*year;
    }
    *day += CGDaysInMonth(*year, *month);
  }
}

// Without a document the range is the single day 1990/01/01, so callers have a valid date to work
// with.
CGSummationToolBar::SDateRange CGSummationToolBar::DataRange() const {
  SDateRange range{{1990, 1, 1}, {1990, 1, 1}};
  if (doc_) {
    doc_->GetFirstDate(&range.first[0], &range.first[1], &range.first[2]);
    doc_->GetLastDate(&range.last[0], &range.last[1], &range.last[2]);
  }
  return range;
}

// Only the parts that matter to the period change: monthly leaves the day alone, yearly the month
// and day as well. An unknown period changes nothing.
void CGSummationToolBar::ClampDate(int period, int* year, int* month, int* day) const {
  SDateRange r = DataRange();
  switch (period) {
    case SUMMATION_DAILY:
      ClampDayKey(r.first, r.last, year, month, day);
      break;
    case SUMMATION_WEEKLY:
      // The ends of the range are moved to their Sundays too. With data from Friday 2024/03/01 the
      // first week starts on 2024/02/25; clamped against the raw first day, it would become 03/01,
      // which is no week start.
      SummationWeekStart(year, month, day);
      SummationWeekStart(&r.first[0], &r.first[1], &r.first[2]);
      SummationWeekStart(&r.last[0], &r.last[1], &r.last[2]);
      ClampDayKey(r.first, r.last, year, month, day);
      break;
    case SUMMATION_MONTHLY:
      ClampMonthKey(r.first, r.last, year, month);
      break;
    // std::clamp needs a lower bound that is not above the upper one; the inner max keeps that
    // true even if the last year lies before the first.
    case SUMMATION_YEARLY:
      *year = std::clamp(*year, r.first[0], std::max(r.first[0], r.last[0]));
      break;
    default:
      break;
  }
}

// Loads the lists for both dates and puts every control on the first date of the data. It stores
// nothing in the document itself; ApplyDates does that from the controls.
void CGSummationToolBar::FillDateControls() {
  const SDateRange r = DataRange();
  // Data from 2022 to 2024 gives 3 entries. A reversed range could give a negative count, which
  // would turn into a huge vector size in the casts below, so it is cut to 0.
  const int years = std::max(0, r.last[0] - r.first[0] + 1);
  std::vector<CString> yearTexts(static_cast<size_t>(years));
  std::vector<int> yearValues(static_cast<size_t>(years));
  for (int i = 0; i < years; ++i) {
    yearTexts[static_cast<size_t>(i)].Format(u"%d", r.first[0] + i);
    yearValues[static_cast<size_t>(i)] = r.first[0] + i;
  }
  CString monthTexts[12];
  int monthValues[12];
  for (int i = 0; i < 12; ++i) {
    monthTexts[i].Format(u"%d", i + 1);
    monthValues[i] = i + 1;
  }
  for (int w = 0; w < 2; ++w) {
    years_[w]->SetItems(years, yearTexts.data(), yearValues.data());
    years_[w]->SetValue(r.first[0]);
    months_[w]->SetItems(12, monthTexts, monthValues);
    months_[w]->SetValue(r.first[1]);
    ShowOnCalendar(calendars_[w], r.first[0], r.first[1], r.first[2]);
  }
}

// The second set of controls follows the first but also needs comparison to be on. Without a
// document the bar looks as for the daily period with comparison off.
void CGSummationToolBar::UpdateDateVisibility() {
  const int period = doc_ ? doc_->GetPeriod() : SUMMATION_DAILY;
  const uint32_t compare = doc_ && doc_->GetCompare() ? CG_STATE_ACTIVE : 0;
  const bool days = period == SUMMATION_DAILY || period == SUMMATION_WEEKLY;
  const bool months = period == SUMMATION_MONTHLY;
  const bool years = period == SUMMATION_MONTHLY || period == SUMMATION_YEARLY;
  calendars_[0]->SetState(days ? CG_STATE_ACTIVE : 0);
  calendars_[1]->SetState(days ? compare : 0);
  years_[0]->SetState(years ? CG_STATE_ACTIVE : 0);
  months_[0]->SetState(months ? CG_STATE_ACTIVE : 0);
  years_[1]->SetState(years ? compare : 0);
  months_[1]->SetState(months ? compare : 0);
}

void CGSummationToolBar::UpdateMonthItems(int year, CGSkComboBoxEx* monthList) {
  if (!monthList) return;
  const SDateRange r = DataRange();
  // All months are switched on first, since those switched off for a previously chosen year would
  // otherwise stay off. With data from 2023/11 to 2024/03, year 2023 keeps months 11 and 12, and
  // 2024 keeps 1 to 3.
  monthList->SetAllItemStates(CG_STATE_ACTIVE);
  for (int month = 1; month <= 12; ++month) {
    if ((year == r.first[0] && month < r.first[1]) || (year == r.last[0] && month > r.last[1])) {
      monthList->SetItemState(month - 1, 0);
    }
  }
}

void CGSummationToolBar::StoreDate(int which, int year, int month, int day) {
  if (!doc_) return;
  if (which == 0) {
    doc_->SetDate(year, month, day);
  } else {
    doc_->SetCompareDate(year, month, day);
  }
}

// Takes the date from the controls, brings it into range, then writes it to both the controls and
// the document so that they agree. It uses doc_ unchecked; ApplyDates has tested it.
void CGSummationToolBar::ApplyDate(int which, const SDateRange& range) {
  SDateRange r = range;
  int y = 0, m = 0, d = 0;
  switch (doc_->GetPeriod()) {
    case SUMMATION_DAILY:
      calendars_[which]->GetDate(&y, &m, &d);
      ClampDayKey(r.first, r.last, &y, &m, &d);
      ShowOnCalendar(calendars_[which], y, m, d);
      StoreDate(which, y, m, d);
      break;
    case SUMMATION_WEEKLY:
      calendars_[which]->GetDate(&y, &m, &d);
      ClampDate(SUMMATION_WEEKLY, &y, &m, &d);
      ShowOnCalendar(calendars_[which], y, m, d);
      StoreDate(which, y, m, d);
      break;
    case SUMMATION_MONTHLY:
      y = ListValue(years_[which], r.first[0]);
      m = ListValue(months_[which], r.first[1]);
      ClampMonthKey(r.first, r.last, &y, &m);
      years_[which]->SetValue(y);
      months_[which]->SetValue(m);
      // A month is stored by its first day, which may lie before the first day of data. That does
      // no harm to the monthly checks, as they compare year and month only.
      StoreDate(which, y, m, 1);
      break;
    case SUMMATION_YEARLY:
      y = ListValue(years_[which], r.first[0]);
      ClampDate(SUMMATION_YEARLY, &y, &m, &d);
      years_[which]->SetValue(y);
      StoreDate(which, y, 1, 1);
      break;
    default:
      break;
  }
}

void CGSummationToolBar::ApplyDates() {
  if (!doc_ || !calendars_[0]) return;
  const SDateRange r = DataRange();
  ApplyDate(0, r);
  if (doc_->GetCompare()) ApplyDate(1, r);
}

// Steps from the date in the controls, not the stored one. The result is clamped, so a step past
// either end stays on the end period.
void CGSummationToolBar::StepDate(int which, bool forward, const SDateRange& range) {
  SDateRange r = range;
  int y = 0, m = 0, d = 0;
  switch (doc_->GetPeriod()) {
    case SUMMATION_DAILY:
    case SUMMATION_WEEKLY: {
      const bool weekly = doc_->GetPeriod() == SUMMATION_WEEKLY;
      const int step = weekly ? 7 : 1;
      calendars_[which]->GetDate(&y, &m, &d);
      if (forward) {
        d += step;
        // A step is at most 7 days, so one carry is enough. The old month's length is subtracted
        // before m changes: 2024/12/29 plus 7 is day 36, which becomes 2025/01/05.
        if (d > CGDaysInMonth(y, m)) {
          d -= CGDaysInMonth(y, m);
          if (++m > 12) {
            m = 1;
            ++y;
          }
        }
      } else {
        d -= step;
        // Going back, the month changes first, because the days added are those of the earlier
        // month: 2024/03/03 less 7 is day -4, which becomes 2024/02/25.
        if (d <= 0) {
          if (--m < 1) {
            m = 12;
            --y;
          }
          d += CGDaysInMonth(y, m);
        }
      }
      if (weekly) {
        ClampDate(SUMMATION_WEEKLY, &y, &m, &d);
      } else {
        ClampDayKey(r.first, r.last, &y, &m, &d);
      }
      ShowOnCalendar(calendars_[which], y, m, d);
      StoreDate(which, y, m, d);
      break;
    }
    case SUMMATION_MONTHLY:
      y = ListValue(years_[which], r.first[0]);
      m = ListValue(months_[which], r.first[1]) + (forward ? 1 : -1);
      if (m < 1) {
        m = 12;
        --y;
      } else if (m > 12) {
        m = 1;
        ++y;
      }
      // Clamping follows the year carry, so that December plus one is compared as January of the
      // next year and falls back to December if the data ends there.
      ClampMonthKey(r.first, r.last, &y, &m);
      // The step may have entered another year, whose available months differ.
      UpdateMonthItems(y, months_[which]);
      years_[which]->SetValue(y);
      months_[which]->SetValue(m);
      StoreDate(which, y, m, 1);
      break;
    case SUMMATION_YEARLY:
      y = ListValue(years_[which], r.first[0]) + (forward ? 1 : -1);
      ClampDate(SUMMATION_YEARLY, &y, &m, &d);
      years_[which]->SetValue(y);
      StoreDate(which, y, 1, 1);
      break;
    default:
      break;
  }
}

void CGSummationToolBar::StepPeriod(bool forward) {
  if (!doc_ || !calendars_[0]) return;
  const SDateRange r = DataRange();
  StepDate(0, forward, r);
  if (doc_->GetCompare()) StepDate(1, forward, r);
}

// Works from the dates stored in the document, so it has to run after a date change has been
// stored.
void CGSummationToolBar::UpdateReportButtons() {
  if (!doc_ || !previous_) return;
  SDateRange r = DataRange();
  const bool compare = doc_->GetCompare();
  int s[3], c[3];
  doc_->GetDate(&s[0], &s[1], &s[2]);
  doc_->GetCompareDate(&c[0], &c[1], &c[2]);
  const int period = doc_->GetPeriod();
  // Stored weekly dates are Sundays, so the range ends must be as well. With data up to Friday
  // 2024/03/08 and the week of 03/03 selected, the raw last day would keep the next button active
  // with no week left.
  if (period == SUMMATION_WEEKLY) {
    SummationWeekStart(&r.first[0], &r.first[1], &r.first[2]);
    SummationWeekStart(&r.last[0], &r.last[1], &r.last[2]);
  }
  // Compares only what the period distinguishes, so a year stored as 2024/01/01 equals a first
  // data date of 2024/05/10.
  auto key = [period](const int* date) {
    switch (period) {
      case SUMMATION_DAILY:
      case SUMMATION_WEEKLY:
        return SummationDayKey(date[0], date[1], date[2]);
      case SUMMATION_MONTHLY:
        return SummationMonthKey(date[0], date[1]);
      default:
        return date[0];
    }
  };
  // One date at the end of the data is enough to stop the step for both; otherwise StepPeriod
  // would move one date and leave the other where it is.
  const bool noPrevious = key(r.first) >= key(s) || (compare && key(r.first) >= key(c));
  const bool noNext = key(s) >= key(r.last) || (compare && key(c) >= key(r.last));
  previous_->SetState(noPrevious ? CG_STATE_VISIBLE : CG_STATE_ACTIVE);
  next_->SetState(noNext ? CG_STATE_VISIBLE : CG_STATE_ACTIVE);
}

}  // namespace ost
