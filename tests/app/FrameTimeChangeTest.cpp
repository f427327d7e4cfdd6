// The main frame notices a set clock or a changed zone and tells its shown modeless dialogs;
// its time-zone items wait for a document that shows its own zone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/shell/DisplayOptions.h"
#include "app/frame/MainFrame.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/ToolBarStrips.h"

namespace ost {
namespace {

int g_timeChanges = 0;
LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMECHANGE) ++g_timeChanges;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(FrameTimeChange, AChangedZoneReachesTheShownModelessDialogs) {
  ASSERT_TRUE(test::UsePinnedFonts());
  test::ToolBarStripScope strips;
  HeadlessHost host{SIZE{1280, 800}};
  CMainFrame frame;
  ASSERT_TRUE(frame.Create(RECT{0, 0, 1200, 720}));
  std::string zone = "UTC|0";
  int64_t wall = 1'700'000'000'000;
  frame.UseTimeChangeWatch(std::make_unique<CTimeChangeWatch>(CTimeChangeWatch::SSources{
      [&] { return wall + int64_t(host.Now()); }, [&] { return int64_t(host.Now()); }, [&] { return zone; }}));

  WNDCLASS cls;
  cls.lpfnWndProc = DialogProc;
  cls.lpszClassName = u"FrameTimeChangeDialog";
  RegisterClass(cls);
  HWND shown = CreateWindowEx(0, u"FrameTimeChangeDialog", u"", WS_VISIBLE, 0, 0, 40, 40, frame.Window(), 0, nullptr);
  HWND hidden = CreateWindowEx(0, u"FrameTimeChangeDialog", u"", 0, 0, 0, 40, 40, frame.Window(), 0, nullptr);
  frame.AddModelessDialog(shown);
  frame.AddModelessDialog(hidden);
  host.PumpUntilIdle();
  g_timeChanges = 0;

  host.AdvanceClock(CMainFrame::kTimeWatchMs);
  host.PumpUntilIdle();
  EXPECT_EQ(g_timeChanges, 0);
  zone = "JST|32400";
  host.AdvanceClock(CMainFrame::kTimeWatchMs);
  host.PumpUntilIdle();
  EXPECT_EQ(g_timeChanges, 1);
  wall -= 3'600'000;  // the clock set back an hour
  host.AdvanceClock(CMainFrame::kTimeWatchMs);
  host.PumpUntilIdle();
  EXPECT_EQ(g_timeChanges, 2);

  // No document: the zone choice is not offered.
  for (UINT id : {kCmdTimeZoneData, kCmdTimeZonePc}) {
    CCmdUI ui(id);
    frame.UpdateCommand(ui);
    EXPECT_FALSE(ui.IsEnabled()) << id;
  }
  frame.RemoveModelessDialog(shown);
  DestroyWindow(shown);
  DestroyWindow(hidden);
}

}  // namespace
}  // namespace ost
