// The viewer on its own Xvfb with two documents, its document windows driven with xdotool as a
// user drives them: a child maximised by its caption button and restored by the menu bar's,
// moved by its caption and sized by its corner, Window > Tile and the window list by their
// mnemonics, Window > Graph from a sheet window bringing the open graph window forward, and
// Ctrl+F4 closing single windows; each step's grab against its reviewed golden image.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/frame/FloatingToolWindow.h"
#include "platform/frame/MdiClient.h"
#include "platform/frame/MenuBar.h"
#include "platform/frame/StatusBar.h"
#include "platform/frame/ToolBar.h"
#include "tests/app/DesktopViewer.h"
#include "tests/app/sample/SampleFile.h"

namespace ost {
namespace {

using namespace std::chrono_literals;
using test::ExpectWindowGolden;
using test::Xdo;

SIZE WindowSize(const std::string& display, const std::string& window) {
  const test::CommandResult r =
      test::RunCommand("DISPLAY=" + display + " xdotool getwindowgeometry " + window + " 2>&1");
  const size_t at = r.output.find("Geometry: ");
  int cx = 0, cy = 0;
  if (at != std::string::npos) std::sscanf(r.output.c_str() + at, "Geometry: %dx%d", &cx, &cy);
  return SIZE{cx, cy};
}

POINT WindowPosition(const std::string& display, const std::string& window) {
  const test::CommandResult r =
      test::RunCommand("DISPLAY=" + display + " xdotool getwindowgeometry " + window + " 2>&1");
  const size_t at = r.output.find("Position: ");
  int x = 0, y = 0;
  if (at != std::string::npos) std::sscanf(r.output.c_str() + at, "Position: %d,%d", &x, &y);
  return POINT{x, y};
}

std::string At(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class FrameDesktop : public ::testing::Test {
 protected:
  void Click(POINT p) {
    Xdo(display_, "mousemove --window " + frame_ + " " + At(p) + " click 1");
    std::this_thread::sleep_for(300ms);
  }
  void DragBy(POINT from, int dx, int dy) {
    Xdo(display_, "mousemove --window " + frame_ + " " + At(from) + " mousedown 1");
    Xdo(display_, "mousemove --window " + frame_ + " " + At(POINT{from.x + dx / 2, from.y + dy / 2}));
    Xdo(display_, "mousemove --window " + frame_ + " " + At(POINT{from.x + dx, from.y + dy}) + " mouseup 1");
    std::this_thread::sleep_for(300ms);
  }
  void Keys(const std::string& keys) {
    Xdo(display_, "windowfocus --sync " + frame_ + " key --delay 150 " + keys);
    std::this_thread::sleep_for(500ms);
  }
  // The pointer out of the way, then the frame against its golden image.
  void ExpectGolden(const std::string& name) {
    Xdo(display_, "mousemove --window " + frame_ + " 1190 " + std::to_string(size_.cy - 40));
    ExpectWindowGolden(display_, frame_, dir_->path(), name, 60);
  }

  std::string display_, frame_;
  SIZE size_{};
  test::TempFolder* dir_ = nullptr;
};

TEST_F(FrameDesktop, DocumentWindowsMoveSizeMaximiseTileAndCloseOneByOne) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  test::OwnDesktop desktop;
  display_ = desktop.Display();
  ASSERT_FALSE(display_.empty());
  test::TempFolder dir("frame_desktop");
  dir_ = &dir;
  const std::string first = dir.path() + "/first.tsd", second = dir.path() + "/second.tsd";
  ASSERT_TRUE(test::WriteFile(first.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  ASSERT_TRUE(test::WriteFile(second.c_str(), test::BuildNktFile(test::SampleDisplayFile())));

  test::DesktopViewer viewer(desktop, dir.path(), {first, second});
  frame_ = viewer.Frame();
  ASSERT_FALSE(frame_.empty()) << viewer.ShownWindows();
  size_ = WindowSize(display_, frame_);
  ASSERT_GT(size_.cx, 600);
  // Where the program lays its two windows out: the same client area and cascade.
  const RECT area{0, kMenuBarHeight + 2 * kToolBarHeight, size_.cx, size_.cy - kStatusBarHeight};
  CMDIClient layout;
  layout.Layout(area);
  layout.AddChild(nullptr, nullptr, u"first");
  layout.AddChild(nullptr, nullptr, u"second");
  const SChildFrame& top = layout.Child(1);
  std::this_thread::sleep_for(1s);

  // The second file's window, on top, maximised by its caption button: its buttons end the
  // menu bar; the menu bar's restore button puts it back.
  Click(Centre(CMDIClient::CaptionButtonRect(top, EChildHit::kMaximize)));
  ExpectGolden("frame_desktop_maximised");
  const RECT restore =
      CMDIClient::ButtonRectIn(RECT{area.left, 0, area.right, kMenuBarHeight - 1}, EChildHit::kMaximize);
  Click(Centre(restore));

  // Moved by its caption, then sized smaller by its bottom-right corner.
  DragBy(POINT{top.rect.left + 60, top.rect.top + 9}, 150, 60);
  DragBy(POINT{top.rect.right + 150, top.rect.bottom + 60}, -300, -150);
  ExpectGolden("frame_desktop_moved_sized");

  // Window > Tile; then the window list's first entry brings the first file's window forward.
  Keys("alt+w t");
  ExpectGolden("frame_desktop_tiled");
  Keys("alt+w 1");
  // Its sheet window (Window > Sheet), then Window > Graph: the graph window comes forward and
  // no second one opens; Window > Cascade shows the three.
  Keys("alt+w s");
  Keys("alt+w g");
  Keys("alt+w c");
  ExpectGolden("frame_desktop_graph_from_sheet");

  // Ctrl+F4 closes the active window only: the first file keeps its sheet window.
  Keys("ctrl+F4");
  ExpectGolden("frame_desktop_one_closed");

  const test::CommandResult run = viewer.Close();
  EXPECT_EQ(run.status, 0) << run.output;
}

// File > Print Preview of the graph window: the preview takes the window's child frame,
// maximised (its buttons end the menu bar), a click on the page zooms in and draws it larger,
// and Escape closes the preview and puts the window back as it was.
TEST_F(FrameDesktop, APreviewMaximisesItsChildFrameZoomsAndClosesByEscape) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  test::OwnDesktop desktop;
  display_ = desktop.Display();
  ASSERT_FALSE(display_.empty());
  test::TempFolder dir("frame_desktop_preview");
  dir_ = &dir;
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  test::DesktopViewer viewer(desktop, dir.path(), {sample});
  frame_ = viewer.Frame();
  ASSERT_FALSE(frame_.empty()) << viewer.ShownWindows();
  size_ = WindowSize(display_, frame_);
  std::this_thread::sleep_for(1s);
  // File > Print Pre&view: its mnemonic is shared with Con&vert, so the second press reaches it.
  Keys("alt+f v v Return");
  ExpectGolden("frame_desktop_preview");
  // A click on the page: the next zoom step, the page twice as large.
  Click(POINT{size_.cx / 3, size_.cy / 2});
  ExpectGolden("frame_desktop_preview_zoomed");
  Keys("Escape");
  ExpectGolden("frame_desktop_preview_closed");
  // Ctrl+C in the graph window puts its image on the desktop's clipboard, read back as a PNG.
  if (test::ToolAvailable("xclip")) {
    Keys("ctrl+c");
    std::string size;
    for (int i = 0; i < 50 && size.empty(); ++i) {
      size = test::RunCommand(
                 "DISPLAY=" + display_ +
                 " timeout 5 xclip -o -selection clipboard -t image/png 2>/dev/null | identify -format %wx%h - "
                 "2>/dev/null")
                 .output;
      if (size.empty()) std::this_thread::sleep_for(100ms);
    }
    EXPECT_FALSE(size.empty()) << "no image on the clipboard";
  }
  const test::CommandResult run = viewer.Close();
  EXPECT_EQ(run.status, 0) << run.output;
}

// The main tool bar dragged by its grip off the frame floats in a tool window of its own
// ("Tool Bar"), the MDI client taking its row; a double-click on that window's caption docks it
// back at the top.
TEST_F(FrameDesktop, TheMainToolBarFloatsOffTheFrameAndDocksBackByItsCaption) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  test::OwnDesktop desktop;
  display_ = desktop.Display();
  ASSERT_FALSE(display_.empty());
  test::TempFolder dir("frame_desktop_docking");
  dir_ = &dir;
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  test::DesktopViewer viewer(desktop, dir.path(), {sample});
  frame_ = viewer.Frame();
  ASSERT_FALSE(frame_.empty()) << viewer.ShownWindows();
  size_ = WindowSize(display_, frame_);
  std::this_thread::sleep_for(1s);

  // The grip is the strip before the first button.
  DragBy(POINT{CToolBar::kGripLength / 2, kMenuBarHeight + kToolBarHeight / 2}, 420, 300);
  const std::string floating = test::WaitForWindow(display_, "Tool Bar");
  ASSERT_FALSE(floating.empty()) << viewer.ShownWindows();
  ASSERT_TRUE(test::WaitForPaint(display_, floating));
  ExpectWindowGolden(display_, floating, dir.path(), "frame_desktop_tool_bar_window", 40);
  // The frame's grab holds no pixels of the window over it: that part is masked.
  const POINT at = WindowPosition(display_, floating), origin = WindowPosition(display_, frame_);
  const SIZE size = WindowSize(display_, floating);
  const POINT from{at.x - origin.x, at.y - origin.y};
  Xdo(display_, "mousemove --window " + frame_ + " 1190 " + std::to_string(size_.cy - 40));
  ExpectWindowGolden(display_, frame_, dir.path(), "frame_desktop_tool_bar_floating", 60, "",
                     std::to_string(from.x) + "," + std::to_string(from.y) + " " + std::to_string(from.x + size.cx) +
                         "," + std::to_string(from.y + size.cy));

  // A double-click on its caption: the window goes and the bar is back in its row.
  Xdo(display_, "mousemove --window " + floating + " 120 " + std::to_string(kFloatingCaptionHeight / 2 + 1) +
                    " click --repeat 2 --delay 60 1");
  EXPECT_TRUE(test::WaitForWindowGone(display_, "Tool Bar")) << viewer.ShownWindows();
  ExpectGolden("frame_desktop_tool_bar_docked_back");

  const test::CommandResult run = viewer.Close();
  EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
}  // namespace ost
