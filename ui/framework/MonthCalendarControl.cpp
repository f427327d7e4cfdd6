// The month calendar: one month at a time with its weekdays, arrows to the neighbouring months,
// the selected day, today's mark, and selection by mouse and keys.
#include <algorithm>
#include <cstdio>

#include "platform/gdi/WindowDC.h"
#include "platform/window/Cursor.h"
#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Painting.h"
#include "platform/window/VirtualKeys.h"
#include "ui/framework/ControlSupport.h"

namespace ost::ctl {

namespace {

// The years a selection or a today mark may lie in. Valid rejects dates outside them, and Clamped
// pulls computed days back to the nearer end.
constexpr int kMinYear = 1601;
constexpr int kMaxYear = 9999;
constexpr int kMargin = 4;
constexpr const char16_t* kMonthNames[12] = {u"January",   u"February", u"March",    u"April",
                                             u"May",       u"June",     u"July",     u"August",
                                             u"September", u"October",  u"November", u"December"};
constexpr const char16_t* kDayNames[7] = {u"Su", u"Mo", u"Tu", u"We", u"Th", u"Fr", u"Sa"};

// A plain calendar date without a time of day. Nothing here checks its fields; that is left to
// Valid and Clamped.
struct Day {
  int year;
  int month;
  int day;
  bool operator==(const Day& o) const { return year == o.year && month == o.month && day == o.day; }
};

// Turns a date into a running day count, so that steps of a day or a week are plain additions.
// FromSerial reverses it: the serial of 31 December 1999 plus 1 comes back as 1 January 2000.
int64_t Serial(const Day& d) {
  return DaysFromCivil(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day));
}

Day FromSerial(int64_t serial) {
  int64_t y;
  unsigned m, d;
  CivilFromDays(serial, y, m, d);
  return Day{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

// The month is tested before DaysInMonth is called, so that call sees only 1 to 12. The time
// fields are ignored.
bool Valid(const SYSTEMTIME& t) {
  return t.wYear >= kMinYear && t.wYear <= kMaxYear && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
         t.wDay <= DaysInMonth(t.wYear, t.wMonth);
}

// Looks at the year only, so month and day must already fit each other. One month before January
// 1601 becomes 1 January 1601, and one month after December 9999 becomes 31 December 9999.
Day Clamped(Day d) {
  if (d.year < kMinYear) return Day{kMinYear, 1, 1};
  if (d.year > kMaxYear) return Day{kMaxYear, 12, 31};
  return d;
}

// The state behind one calendar window. The shown month is the month of the selected day: Select
// and WM_CREATE set both, so turning a page also moves the selection. The value of today counts
// only while hasToday is set, and its readers test that first.
struct MonthCalendarState : ControlBase {
  Day selected{2000, 1, 1};
  Day today{2000, 1, 1};
  bool hasToday = false;
  int shownYear = 2000;
  int shownMonth = 1;

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  // ---- Geometry (client coordinates)
  int CellWidth() {
    // Columns are as wide as the wider of the two sample texts plus 10 pixels, so the whole layout
    // follows the font.
    CDC& dc = Measure();
    return std::max(dc.GetTextExtent(u"00").cx, dc.GetTextExtent(u"We").cx) + 10;
  }
  int RowHeight() { return LineHeight() + 4; }
  int TitleHeight() { return LineHeight() + 8; }
  // The extra pixel is the line under the weekdays, which Paint draws at GridTop() - 1.
  int GridTop() { return kMargin + TitleHeight() + RowHeight() + 1; }
  // Seven columns by six weeks plus the today line, whose row is reserved even when no today is
  // set.
  SIZE MinimumSize() {
    return SIZE{7 * CellWidth() + 2 * kMargin, GridTop() + 6 * RowHeight() + RowHeight() + 4 + kMargin};
  }
  RECT PreviousArrow() { return RECT{kMargin, kMargin, kMargin + TitleHeight(), kMargin + TitleHeight()}; }
  // Placed against the right edge of the grid, not of the window, so a wider window leaves its
  // spare space on the right.
  RECT NextArrow() {
    const int right = kMargin + 7 * CellWidth();
    return RECT{right - TitleHeight(), kMargin, right, kMargin + TitleHeight()};
  }
  RECT TodayLine() {
    const int top = GridTop() + 6 * RowHeight() + 2;
    return RECT{kMargin, top, kMargin + 7 * CellWidth(), top + RowHeight()};
  }
  // The first day shown in the grid (a Sunday, in the week of the 1st or the week before).
  int64_t FirstCell() {
    // DayOfWeek counts from 0 for Sunday, so subtracting it steps back to the Sunday on or before
    // the 1st. 1 January 2000 was a Saturday (6), so its grid starts at 26 December 1999. At most
    // 6 leading days plus 31 make 37, which the 42 cells hold.
    const int64_t first = Serial(Day{shownYear, shownMonth, 1});
    return first - DayOfWeek(shownYear, shownMonth, 1);
  }
  // Cells run row by row from 0 to 41: index 9 is column 2 of row 1.
  RECT CellRect(int index) {
    const int cw = CellWidth(), rh = RowHeight();
    const int x = kMargin + (index % 7) * cw, y = GridTop() + (index / 7) * rh;
    return RECT{x, y, x + cw, y + rh};
  }

  void Show(const Day& d) {
    shownYear = d.year;
    shownMonth = d.month;
  }

  // A new selection (shown, and told to the parent when it changed).
  void Select(Day d, bool notify) {
    // The state is stored before the parent is notified, so a parent that asks for the selection
    // while handling the notice gets the new day. Selecting the same day again repaints but sends
    // no MCN_SELCHANGE.
    d = Clamped(d);
    const bool changed = !(d == selected);
    selected = d;
    Show(d);
    Invalidate();
    if (changed && notify) NotifySelection(MCN_SELCHANGE);
  }

  void NotifySelection(int code) {
    // One day is the whole selection, so start and end carry the same date.
    NMSELCHANGE change;
    change.nmhdr.code = code;
    change.stSelStart.wYear = static_cast<uint16_t>(selected.year);
    change.stSelStart.wMonth = static_cast<uint16_t>(selected.month);
    change.stSelStart.wDay = static_cast<uint16_t>(selected.day);
    change.stSelStart.wDayOfWeek = static_cast<uint16_t>(DayOfWeek(selected.year, selected.month, selected.day));
    change.stSelEnd = change.stSelStart;
    NotifyParent(&change.nmhdr);
  }

  // The same day of another month (the last day when the month is shorter).
  Day MonthsAway(int months) {
    // Counts months from year 0, so the division carries over year ends. From 31 January 2000, +1
    // gives 24001, which is year 2000, month 2, with the day cut to 29; -1 gives 23999, which is
    // 31 December 1999. The shortened day is not remembered: going back from 29 February gives 29
    // January. The year may leave the allowed range here; Select clamps it.
    int m = selected.year * 12 + (selected.month - 1) + months;
    const Day d{m / 12, m % 12 + 1, 1};
    return Day{d.year, d.month, std::min(selected.day, DaysInMonth(d.year, d.month))};
  }

  void Paint() {
    CPaintDC dc(hwnd);
    if (!dc.IsValid()) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    dc.FillSolidRect(client, kWindow);
    // The frame lies inside the client area, within the margin, so it takes no room from the grid.
    if (style & WS_BORDER) {
      CBrush frame(kBorder);
      dc.FrameRect(client, &frame);
    }
    CFont* old = dc.SelectObject(Font());
    // Text must not paint its own background, or it would cover the title band and the selection
    // fill.
    dc.SetBkMode(TRANSPARENT);
    const int cw = CellWidth(), rh = RowHeight(), th = TitleHeight();
    const int width = 7 * cw;
    // The title with its arrows.
    dc.FillSolidRect(RECT{kMargin, kMargin, kMargin + width, kMargin + th}, kFace);
    CString title;
    title.Format(u"%s %d", kMonthNames[shownMonth - 1], shownYear);
    dc.SetTextColor(kText);
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.TextOut(kMargin + width / 2, kMargin + (th - LineHeight()) / 2, title);
    for (int side = 0; side < 2; ++side) {
      const RECT a = side ? NextArrow() : PreviousArrow();
      const int cx = (a.left + a.right) / 2, cy = (a.top + a.bottom) / 2;
      // Each arrow is four one-pixel columns of heights 7, 5, 3 and 1. The left one runs from cx +
      // 1 down to cx - 2, the right one from cx - 2 up to cx + 1, so the tips point outwards.
      for (int i = 0; i < 4; ++i) {
        const int x = side ? cx - 2 + i : cx + 1 - i;
        dc.FillSolidRect(RECT{x, cy - 3 + i, x + 1, cy + 4 - i}, kText);
      }
    }
    // The weekdays and the line under them.
    const int headTop = kMargin + th;
    for (int i = 0; i < 7; ++i) dc.TextOut(kMargin + i * cw + cw / 2, headTop + 2, kDayNames[i]);
    dc.FillSolidRect(RECT{kMargin, GridTop() - 1, kMargin + width, GridTop()}, kBorder);
    // The days: those of the neighbouring months in grey, the selection filled, today framed.
    const int64_t first = FirstCell();
    for (int i = 0; i < 42; ++i) {
      const Day d = FromSerial(first + i);
      const RECT cell = CellRect(i);
      // Comparing the month alone is enough, since 42 days never reach the same month of another
      // year.
      const bool inMonth = d.month == shownMonth;
      // Fill first, then frame, then number: today's frame stays visible when today is also
      // selected.
      if (d == selected) dc.FillSolidRect(cell, kHighlight);
      if (hasToday && d == today) {
        CBrush red(kToday);
        dc.FrameRect(cell, &red);
      }
      CString number;
      number.Format(u"%d", d.day);
      dc.SetTextColor(d == selected ? kHighlightText : inMonth ? kText : kGrayText);
      dc.TextOut((cell.left + cell.right) / 2, cell.top + 2, number);
    }
    if (hasToday) {
      CString line;
      line.Format(u"Today: %04d/%02d/%02d", today.year, today.month, today.day);
      const RECT t = TodayLine();
      dc.SetTextColor(kText);
      dc.SetTextAlign(TA_LEFT | TA_TOP);
      dc.TextOut(t.left + 4, t.top + 2, line);
    }
    (void)rh;
    // The earlier font goes back before the paint context is destroyed at the end of the scope.
    if (old) dc.SelectObject(old);
  }

  // The arrows only change the selection; the today line and the day cells also send MCN_SELECT,
  // even when the day was already selected.
  void Click(POINT p) {
    if (PtInRect(PreviousArrow(), p)) {
      Select(MonthsAway(-1), true);
      return;
    }
    if (PtInRect(NextArrow(), p)) {
      Select(MonthsAway(1), true);
      return;
    }
    if (hasToday && PtInRect(TodayLine(), p)) {
      Select(today, true);
      NotifySelection(MCN_SELECT);
      return;
    }
    for (int i = 0; i < 42; ++i) {
      if (PtInRect(CellRect(i), p)) {
        // A click on a grey day selects it and so turns to its month.
        Select(FromSerial(FirstCell() + i), true);
        if (IsWindow(hwnd)) NotifySelection(MCN_SELECT);
        return;
      }
    }
  }

  void Key(int vk) {
    // Day and week steps go through the serial, so Left on 1 March 2000 selects 29 February and
    // shows that month. Return changes nothing and only sends MCN_SELECT.
    const int64_t s = Serial(selected);
    switch (vk) {
      case VK_LEFT: Select(FromSerial(s - 1), true); break;
      case VK_RIGHT: Select(FromSerial(s + 1), true); break;
      case VK_UP: Select(FromSerial(s - 7), true); break;
      case VK_DOWN: Select(FromSerial(s + 7), true); break;
      case VK_PRIOR: Select(MonthsAway(-1), true); break;
      case VK_NEXT: Select(MonthsAway(1), true); break;
      case VK_HOME: Select(Day{selected.year, selected.month, 1}, true); break;
      case VK_END: Select(Day{selected.year, selected.month, DaysInMonth(selected.year, selected.month)}, true); break;
      case VK_RETURN: NotifySelection(MCN_SELECT); break;
      default: break;
    }
  }
};

SYSTEMTIME ToSystemTime(const Day& d) {
  SYSTEMTIME t{};
  t.wYear = static_cast<uint16_t>(d.year);
  t.wMonth = static_cast<uint16_t>(d.month);
  t.wDay = static_cast<uint16_t>(d.day);
  t.wDayOfWeek = static_cast<uint16_t>(DayOfWeek(d.year, d.month, d.day));
  return t;
}

LRESULT MonthCalendarState::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      SYSTEMTIME now{};
      GetLocalTime(&now);
      // The clock supplies the first selection but not the today mark, which stays off until
      // MCM_SETTODAY. With a clock outside the valid years, 1 January 2000 stays selected.
      if (Valid(now)) selected = Day{now.wYear, now.wMonth, now.wDay};
      Show(selected);
      return 0;
    }
    case WM_PAINT: Paint(); return 0;
    case WM_SETFONT:
      SetFont(wParam);
      if (lParam) Invalidate();
      return 0;
    case WM_LBUTTONDOWN:
      // Takes the focus so that the keys work after a click.
      SetFocus(hwnd);
      Click(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_KEYDOWN: Key(static_cast<int>(wParam)); return 0;
    case WM_MOUSEWHEEL: {
      // Whole notches only: a delta of 240 goes two months back, one of 60 does nothing. A
      // positive delta means earlier months, hence the minus sign.
      const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      if (notches) Select(MonthsAway(-notches), true);
      return 0;
    }
    case MCM_GETCURSEL:
      if (auto* out = reinterpret_cast<SYSTEMTIME*>(lParam)) {
        *out = ToSystemTime(selected);
        return 1;
      }
      return 0;
    case MCM_SETCURSEL: {
      auto* t = reinterpret_cast<const SYSTEMTIME*>(lParam);
      if (!t || !Valid(*t)) return 0;
      // A selection set by message is not notified back to the parent. A null or invalid date
      // returns 0 and leaves the selection alone.
      Select(Day{t->wYear, t->wMonth, t->wDay}, false);
      return 1;
    }
    case MCM_SETTODAY: {
      auto* t = reinterpret_cast<const SYSTEMTIME*>(lParam);
      // A null or invalid date removes the mark and the today line.
      hasToday = t && Valid(*t);
      if (hasToday) today = Day{t->wYear, t->wMonth, t->wDay};
      Invalidate();
      return 0;
    }
    case MCM_GETTODAY:
      if (auto* out = reinterpret_cast<SYSTEMTIME*>(lParam); out && hasToday) {
        *out = ToSystemTime(today);
        return 1;
      }
      return 0;
    case MCM_GETMINREQRECT:
      if (auto* out = reinterpret_cast<RECT*>(lParam)) {
        // Depends on the current font, so the answer can change after WM_SETFONT.
        const SIZE s = MinimumSize();
        *out = RECT{0, 0, s.cx, s.cy};
        return 1;
      }
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

bool RegisterMonthCalendarClass() {
  return RegisterControlClass(CG_MONTH_CALENDAR_CLASS, &ControlProcedure<MonthCalendarState>, IDC_ARROW, 0);
}

}  // namespace ost::ctl
