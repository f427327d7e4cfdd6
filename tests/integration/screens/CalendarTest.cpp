// The calendar drop-down: the local midnight it posts (Europe/Berlin, also on the days the
// clocks change), the days it refuses, and the popup's flow from opening the calendar to the
// message its parent gets, with the scripted in-place calendar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "integration/screens/CalendarDlg.h"
#include "platform/window/MessageQueue.h"
#include "tests/integration/screens/GraphFixture.h"
#include "tests/platform/PosixZone.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/skin/Root.h"

namespace ost {
namespace {

using test::GraphRoot;

using TimeZoneScope = test::ScopedTz;

TEST(CalendarMidnight, LocalMidnightsAndRefusedDays) {
  TimeZoneScope berlin("Europe/Berlin");
  // Judged by Python's zoneinfo: the day's 00:00 in Berlin.
  EXPECT_EQ(CalendarLocalMidnight(2024, 3, 1), 1709247600);
  EXPECT_EQ(CalendarLocalMidnight(2024, 3, 31), 1711839600);
  EXPECT_EQ(CalendarLocalMidnight(2024, 10, 27), 1729980000);
  EXPECT_EQ(CalendarLocalMidnight(1970, 1, 1), -3600);
  for (auto [y, m, d] : std::vector<std::tuple<int, int, int>>{
           {1969, 12, 31}, {2024, 0, 1}, {2024, 13, 1}, {2024, 3, 0}, {2024, 3, 32}, {2040, 1, 1}}) {
    EXPECT_EQ(CalendarLocalMidnight(y, m, d), -1) << y << "-" << m << "-" << d;
  }
}

// A window that keeps the picked-day messages it gets.
struct Recorder {
  struct Picked {
    WPARAM id;
    LPARAM time;
  };
  static std::vector<Picked>& Got() {
    static std::vector<Picked> got;
    return got;
  }
  static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CALENDAR_WM_PICKED) {
      Got().push_back({wParam, lParam});
      return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  Recorder() {
    WNDCLASS existing;
    if (!GetClassInfo(u"OstPickRecorder", existing)) {
      WNDCLASS cls;
      cls.lpfnWndProc = &Recorder::Procedure;
      cls.lpszClassName = u"OstPickRecorder";
      RegisterClass(cls);
    }
    hwnd = CreateWindowEx(0, u"OstPickRecorder", u"", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, 0, nullptr);
    Got().clear();
  }
  ~Recorder() { DestroyWindow(hwnd); }
  HWND hwnd = nullptr;
};

using CalendarDrop = test::GraphTest;

TEST_F(CalendarDrop, APickedDayReachesTheParentAsItsLocalMidnight) {
  TimeZoneScope berlin("Europe/Berlin");
  test::TestScreen screen({.client = {200, 100}, .scripted = true});
  CGSkRoot::SetControlFactory(screen.Scripted());
  screen.Show<GraphRoot>([](GraphRoot*) {});
  Recorder parent;
  ASSERT_NE(parent.hwnd, nullptr);
  {
    CalendarDlg drop(parent.hwnd, 1033);
    ASSERT_TRUE(drop.Create(parent.hwnd));
    ASSERT_NE(drop.GetRoot(), nullptr);
    EXPECT_FALSE(IsWindowVisible(drop.GetSafeHwnd()));
    EXPECT_EQ(drop.GetChosenTime(), 0);
    RECT r{};
    drop.GetCalendarRect(&r);
    EXPECT_GT(RectWidth(r), 0);
    SYSTEMTIME today{};
    today.wYear = 2024;
    today.wMonth = 2;
    today.wDay = 10;
    ShowWindow(drop.GetSafeHwnd(), SW_SHOWNOACTIVATE);
    drop.ShowCalendar(today);
    ASSERT_NE(screen.Scripted()->calendar, nullptr);
    ASSERT_FALSE(screen.Scripted()->opened.empty());
    EXPECT_EQ(screen.Scripted()->opened.back().date.wMonth, 2);
    // 1 March 2024: its local midnight, and the popup is hidden.
    screen.Scripted()->calendar->Pick(2024, 3, 1);
    screen.Pump();
    ASSERT_EQ(Recorder::Got().size(), 1u);
    EXPECT_EQ(Recorder::Got()[0].id, 1033u);
    EXPECT_EQ(Recorder::Got()[0].time, 1709247600);
    EXPECT_EQ(drop.GetChosenTime(), 1709247600);
    EXPECT_FALSE(IsWindowVisible(drop.GetSafeHwnd()));
    // The day the clocks go forward still gives its 00:00.
    drop.ShowCalendar(today);
    screen.Scripted()->calendar->Pick(2024, 3, 31);
    screen.Pump();
    ASSERT_EQ(Recorder::Got().size(), 2u);
    EXPECT_EQ(Recorder::Got()[1].time, 1711839600);
    // A day before 1970: nothing, and the chosen time stays.
    drop.ShowCalendar(today);
    screen.Scripted()->calendar->Pick(1969, 7, 20);
    screen.Pump();
    EXPECT_EQ(Recorder::Got().size(), 2u);
    EXPECT_EQ(drop.GetChosenTime(), 1711839600);
  }
  CGSkRoot::SetControlFactory(nullptr);
}

}  // namespace
}  // namespace ost
