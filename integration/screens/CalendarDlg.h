// The calendar drop-down of a date field: a captionless popup owned by the field's host window,
// with a root of its own that shows the framework's in-place month calendar, so that the field's
// own root is never covered. When the user picks a day the popup hides itself and posts
// CALENDAR_WM_PICKED to its parent with the field's id and the day's local midnight.
#pragma once

#include <cstdint>
#include <ctime>

#include "platform/SystemTime.h"
#include "platform/window/Window.h"
#include "ui/skin/Root.h"

namespace ost {

// wParam: the date field's id; lParam: the picked day's local midnight, seconds since 1970.
inline constexpr UINT CALENDAR_WM_PICKED = 0x450;

// The popup's root: no elements of its own, only the in-place calendar.
class CalendarRoot : public CGSkRoot {
  CG_CLASS(CalendarRoot, CGSkRoot)

 public:
  explicit CalendarRoot(HWND host);
  void Layout() override {}
};

class CalendarDlg {
 public:
  // `notifyId` comes back as wParam; the window is made by Create.
  CalendarDlg(HWND parent, int notifyId);
  // Deletes the root, then the window.
  ~CalendarDlg();
  CalendarDlg(const CalendarDlg&) = delete;
  CalendarDlg& operator=(const CalendarDlg&) = delete;

  // Makes the hidden popup owned by `parent` and its root; false when the window cannot be made.
  bool Create(HWND parent);
  HWND GetSafeHwnd() const { return hwnd_; }
  CalendarRoot* GetRoot() const { return root_; }
  int GetNotifyId() const { return notifyId_; }
  // Local midnight of the last day picked; 0 until one is.
  int32_t GetChosenTime() const { return chosenTime_; }

  // Opens the root's calendar at (0, 0) on the date.
  void ShowCalendar(const SYSTEMTIME& date);
  // The calendar window's rectangle on the screen (empty without one).
  void GetCalendarRect(RECT* out) const;
  // The calendar's selection with the time of day 0; false without a calendar.
  bool GetCalendarSelection(SYSTEMTIME* out) const;

  static CalendarRoot* CreateCalendarRoot(CalendarDlg* dialog);

 private:
  static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // A day was picked: hide, check, post.
  void OnCalendarSelect();

  HWND parent_;
  int notifyId_;
  HWND hwnd_ = nullptr;
  CalendarRoot* root_ = nullptr;
  int32_t chosenTime_ = 0;
};

// Local midnight of the day as seconds since 1970, as CalendarDlg posts it; -1 for a year before
// 1970, a month or day out of range, a day the C library cannot place, or a time past what 32
// bits hold (the receiver takes it as 32 bits).
int64_t CalendarLocalMidnight(int year, int month, int day);

}  // namespace ost
