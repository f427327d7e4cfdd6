/*
 * Shows a drop-down calendar in its own popup window and sends the day picked to the parent as the
 * time of its local midnight. Create must come first: it makes the window and the root that hosts
 * the calendar, and without that root ShowCalendar does nothing. The window procedure finds its
 * dialog through the window's user data and offers messages to the root; the message that ends the
 * in-place calendar also hides the popup and posts the day.
 */
#include "integration/screens/CalendarDlg.h"

#include <climits>

#include "platform/window/MessageQueue.h"
#include "platform/window/WindowMessages.h"
#include "ui/framework/Controls.h"
#include "ui/framework/InPlaceControls.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/ScreenHost.h"

namespace ost {

namespace {

constexpr char16_t kClassName[] = u"OstCalendarDrop";

bool RegisterDropClass(WNDPROC procedure) {
  WNDCLASS existing;
  // The class outlives a dialog, so a later one finds it registered and succeeds here.
  if (GetClassInfo(kClassName, existing)) return true;
  WNDCLASS cls;
  cls.lpfnWndProc = procedure;
  cls.lpszClassName = kClassName;
  return RegisterClass(cls);
}

}  // namespace

// Returns -1 for a day it cannot give. In UTC the last day that fits is 19 January 2038
// (2147472000); the 20th gives -1.
int64_t CalendarLocalMidnight(int year, int month, int day) {
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31) return -1;
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  // Lets mktime decide whether daylight saving holds that day; 0 would put summer midnights an
  // hour off.
  t.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&t);
  // The receiver takes the time as 32 bits: a later day would come out as another.
  if (seconds == static_cast<std::time_t>(-1) || seconds > INT32_MAX) return -1;
  return seconds;
}

CalendarRoot::CalendarRoot(HWND host) : CGSkRoot(CGRootMaster::GetInstance(), 0, CG_STATE_ACTIVE, host, 1) {}

CalendarDlg::CalendarDlg(HWND parent, int notifyId) : parent_(parent), notifyId_(notifyId) {}

// The fields and user data are cleared before anything is destroyed, so messages arriving during
// the teardown find no dialog and get default handling.
CalendarDlg::~CalendarDlg() {
  CalendarRoot* root = root_;
  root_ = nullptr;
  HWND hwnd = hwnd_;
  hwnd_ = nullptr;
  if (hwnd) SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
  delete root;
  if (hwnd) DestroyWindow(hwnd);
}

CalendarRoot* CalendarDlg::CreateCalendarRoot(CalendarDlg* dialog) {
  return dialog && dialog->hwnd_ ? new CalendarRoot(dialog->hwnd_) : nullptr;
}

// A repeated call keeps the existing window and its first parent.
bool CalendarDlg::Create(HWND parent) {
  if (hwnd_) return true;
  parent_ = parent;
  if (!RegisterDropClass(&CalendarDlg::Procedure)) return false;
  hwnd_ = CreateWindowEx(0, kClassName, u"", WS_POPUP, 0, 0, 0, 0, parent, 0, this);
  if (!hwnd_) return false;
  SetWindowLongPtr(hwnd_, GWLP_USERDATA, reinterpret_cast<intptr_t>(this));
  root_ = CreateCalendarRoot(this);
  // The popup takes the size of the calendar it holds.
  RECT r{};
  GetCalendarRect(&r);
  SetWindowPos(hwnd_, nullptr, 0, 0, RectWidth(r), RectHeight(r), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

void CalendarDlg::ShowCalendar(const SYSTEMTIME& date) {
  if (root_) root_->OpenInPlaceCalendar(POINT{0, 0}, &date);
}

// In screen coordinates; empty while there is no calendar window.
void CalendarDlg::GetCalendarRect(RECT* out) const {
  *out = RECT{};
  CCalendar* calendar = root_ ? root_->GetCalendar() : nullptr;
  if (calendar && calendar->GetWindow()) GetWindowRect(calendar->GetWindow(), out);
}

bool CalendarDlg::GetCalendarSelection(SYSTEMTIME* out) const {
  CCalendar* calendar = root_ ? root_->GetCalendar() : nullptr;
  if (!calendar || !calendar->GetWindow()) return false;
  SYSTEMTIME t{};
  SendMessage(calendar->GetWindow(), MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&t));
  t.wHour = t.wMinute = t.wSecond = t.wMilliseconds = 0;
  *out = t;
  return true;
}

void CalendarDlg::OnCalendarSelect() {
  ShowWindow(hwnd_, SW_HIDE);
  SYSTEMTIME picked{};
  if (!GetCalendarSelection(&picked)) return;
  const int64_t midnight = CalendarLocalMidnight(picked.wYear, picked.wMonth, picked.wDay);
  // Only -1 means failure: east of Greenwich 1 January 1970 is itself negative, -3600 at UTC+1.
  if (midnight == -1) return;
  chosenTime_ = static_cast<int32_t>(midnight);
  // Posted, not sent, so the parent acts on it after this call has returned.
  PostMessage(parent_, CALENDAR_WM_PICKED, static_cast<WPARAM>(notifyId_), static_cast<LPARAM>(chosenTime_));
}

LRESULT CalendarDlg::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CalendarDlg*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCT*>(lParam);
    if (create) SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<intptr_t>(create->lpCreateParams));
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  // Covers messages that arrive while Create has not yet set the root.
  if (!self || !self->root_) return DefWindowProc(hwnd, message, wParam, lParam);
  LRESULT result = 0;
  if (message == CG_WM_END_IN_PLACE) {
    // The calendar ends first (the root forgets its owner), then the day goes out.
    CGForwardToRoot(self->root_, hwnd, message, wParam, lParam, &result);
    self->OnCalendarSelect();
    return 0;
  }
  if (CGForwardToRoot(self->root_, hwnd, message, wParam, lParam, &result)) return result;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace ost
