// The progress window on a desktop of its own, as the viewer runs it: the UI thread asks for the
// window and then spins through its operation without looking at its queue, while the progress
// thread runs the window over the GTK backend. The X tools judge it from outside: the bar moves
// between two grabs, the window is 200/255 opaque and kept above the others, a drag of its body
// moves it, and a click of its Cancel button cancels the operation and closes it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "app/shell/ProgressThread.h"
#include "dialogs/AuxWindowStyles.h"
#include "dialogs/ProgressDialog.h"
#include "foundation/MainFrameServices.h"
#include "foundation/Progress.h"
#include "platform/TextCodec.h"
#include "platform/ThreadId.h"
#include "platform/gdi/Image.h"
#include "platform/gtk/GtkBackend.h"
#include "platform/window/MessageQueue.h"
#include "tests/app/OwnDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"
#include "ui/framework/RootMaster.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTitle = "Progress walk";

// An operation of 1,000 steps whose position the spinning UI thread sets: it goes round below
// the end, so that the bar moves however slowly the walk goes and the window never completes.
class WalkHolder : public CProgressHolderBase {
 public:
  ~WalkHolder() override { WaitUntilDialogReleased(); }
  void GetProgressRange(double& minimum, double& maximum) override {
    minimum = 0;
    maximum = 1000;
  }
  void GetProgressPosition(double& value) override { value = position.load(); }
  void GetProgressTitle(CString& text) override { text = CString(Utf8ToUtf16(kTitle)); }
  void GetProgressMessage(CDC*, CFont*, int, CString& text) override { text = u"DATA0001.TSD"; }
  int GetUpdateInterval() override { return 20; }
  std::atomic<int> position{0};
};

// xdotool with the arguments on the display; a failure is the test's.
void Xdo(const std::string& display, const std::string& arguments) {
  const test::CommandResult r = test::RunCommand("DISPLAY=" + display + " xdotool " + arguments + " 2>&1");
  EXPECT_EQ(r.status, 0) << arguments << ": " << r.output;
}

// The visible windows titled exactly `title`, one id a line.
std::string WindowsTitled(const std::string& display, const std::string& title) {
  return test::RunCommand("DISPLAY=" + display + " xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null")
      .output;
}

struct SGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};

// The window's place on the screen (xdotool's shell form of it).
std::optional<SGeometry> GeometryOf(const std::string& display, const std::string& window) {
  const test::CommandResult r =
      test::RunCommand("DISPLAY=" + display + " xdotool getwindowgeometry --shell " + window + " 2>/dev/null");
  if (r.status != 0) return std::nullopt;
  SGeometry g;
  const auto value = [&](const char* key) {
    const size_t at = r.output.find(key);
    return at == std::string::npos ? -1 : std::atoi(r.output.c_str() + at + std::string(key).size());
  };
  g.x = value("X="), g.y = value("Y="), g.width = value("WIDTH="), g.height = value("HEIGHT=");
  if (g.width <= 0 || g.height <= 0) return std::nullopt;
  return g;
}

// The screen's pixels of a rectangle as RGB bytes; empty when the grab failed.
std::string Grab(const std::string& display, int x, int y, int width, int height) {
  const test::CommandResult r =
      test::RunCommand("DISPLAY=" + display + " xwd -root -silent 2>/dev/null | convert xwd:- -crop " +
                       std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" +
                       std::to_string(y) + " +repage -depth 8 rgb:- 2>/dev/null");
  return r.status == 0 && r.output.size() == size_t(width) * size_t(height) * 3 ? r.output : std::string();
}

template <typename Attempt>
bool Eventually(Attempt attempt, std::chrono::milliseconds bound = 20s) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!attempt()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// The first window of the title once it shows; empty when none did.
std::string WaitForWindow(const std::string& display, const std::string& title) {
  std::string found;
  Eventually([&] {
    const std::string ids = WindowsTitled(display, title);
    found = ids.substr(0, ids.find('\n'));
    return !found.empty();
  });
  return found;
}

// What the user's side saw, judged on the main thread once the operation ended.
struct SWalk {
  std::string window;
  std::string properties;
  bool barMoved = false;
  std::optional<SGeometry> before, after;
  bool cancelClicked = false;
  bool gone = false;
};

// The user: finds the window, reads its properties, grabs the bar twice, drags the window by its
// body and clicks Cancel.
void Walk(const std::string& display, WalkHolder& holder, SWalk& walk) {
  walk.window = WaitForWindow(display, kTitle);
  if (walk.window.empty()) return;
  Eventually([&] {
    walk.properties = test::RunCommand("DISPLAY=" + display + " xprop -id " + walk.window +
                                       " _NET_WM_WINDOW_OPACITY _NET_WM_STATE 2>&1")
                          .output;
    return walk.properties.find("_NET_WM_STATE_ABOVE") != std::string::npos &&
           walk.properties.find("_NET_WM_WINDOW_OPACITY(CARDINAL) = ") != std::string::npos;
  });
  walk.before = GeometryOf(display, walk.window);
  if (!walk.before) return;
  // The bar's place in the Normal size: 16, 42, 350 x 16.
  const SGeometry& at = *walk.before;
  const std::string first = Grab(display, at.x + 16, at.y + 42, 350, 16);
  walk.barMoved = !first.empty() && Eventually([&] {
    const std::string next = Grab(display, at.x + 16, at.y + 42, 350, 16);
    return !next.empty() && next != first;
  });

  // A drag from the body, clear of both buttons, moves the window with the pointer.
  const int fromX = at.x + 300, fromY = at.y + 100;
  Xdo(display, "mousemove --sync " + std::to_string(fromX) + " " + std::to_string(fromY));
  Xdo(display, "mousedown 1");
  std::this_thread::sleep_for(200ms);
  Xdo(display, "mousemove --sync " + std::to_string(fromX + 20) + " " + std::to_string(fromY + 15));
  std::this_thread::sleep_for(100ms);
  Xdo(display, "mousemove --sync " + std::to_string(fromX + 40) + " " + std::to_string(fromY + 30));
  std::this_thread::sleep_for(200ms);
  Xdo(display, "mouseup 1");
  Eventually([&] {
    walk.after = GeometryOf(display, walk.window);
    return walk.after && walk.after->x == at.x + 40 && walk.after->y == at.y + 30;
  });
  if (!walk.after) return;

  // Cancel: 151, 74, 80 x 20 in the window.
  Xdo(display, "mousemove --sync " + std::to_string(walk.after->x + 191) + " " + std::to_string(walk.after->y + 84));
  std::this_thread::sleep_for(200ms);
  Xdo(display, "click 1");
  walk.cancelClicked = Eventually([&] { return holder.IsCancelRequested(); }, 10s);
  walk.gone = Eventually([&] { return WindowsTitled(display, kTitle).empty(); });
}

TEST(ProgressDesktop, TheBarMovesWhileTheUiThreadSpinsAndTheWindowIsAboveDragsAndCancels) {
  for (const char* tool : {"Xvfb", "xdotool", "xprop", "xwd", "convert"})
    if (!test::ToolAvailable(tool)) GTEST_SKIP() << "no " << tool;
  test::OwnDesktop desktop;
  ASSERT_FALSE(desktop.Display().empty()) << "Xvfb did not start";
  setenv("DISPLAY", desktop.Display().c_str(), 1);
  setenv("GDK_BACKEND", "x11", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  ASSERT_TRUE(StartGtkBackend());

  // The UI thread's part: the root master, the skin art and the window's style, as the frame
  // applies them before any progress window is asked for.
  test::TempFolder art("progress_art");
  const char* source = std::getenv("OST_TEST_SOURCE_DIR");
  ASSERT_EQ(test::RunCommand("/usr/bin/python3 '" + std::string(source ? source : ".") +
                             "/resources/make_skin_placeholders.py' '" + art.path() + "' >/dev/null 2>&1")
                .status,
            0);
  {
    CGRootMaster master;
    master.CreateManagers();
    const CString previousFolder = ResourceFolder();
    SetResourceFolder(CString(Utf8ToUtf16(art.path())));
    CGResetWidgetSkins();
    CGApplySkinStyle(CGSkinStyleKind::light);
    ApplyAuxWindowStyles(GetAuxWindowStyles(false));

    // The holder outlives the thread, which cancels a window still open as it ends.
    WalkHolder holder;
    std::atomic<int> shown{0};
    CProgressThread thread(GetCurrentThreadId(), shown);
    thread.SetDialogRunner(&RunProgressDialog);
    ASSERT_TRUE(thread.Start());
    thread.InstallAsRunner();
    holder.ResetProgressFlags();
    ShowProgressDialog(holder);

    SWalk walk;
    std::atomic<bool> walked{false};
    std::thread user([&] {
      Walk(desktop.Display(), holder, walk);
      walked = true;
    });
    // The operation: steps on this thread, which never looks at its queue and never sleeps. Each
    // step sets the position under the frame's lock, as the viewer's operations do, and then
    // works (spins) a millisecond without it.
    const auto start = std::chrono::steady_clock::now();
    while (!holder.IsCancelRequested() && !walked.load() && std::chrono::steady_clock::now() - start < 60s) {
      const auto now = std::chrono::steady_clock::now();
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - start);
      {
        CMainFrameLockScope lock;
        holder.position = 50 + static_cast<int>(ms.count() / 4 % 900);
      }
      while (std::chrono::steady_clock::now() - now < 1ms) {
      }
    }
    user.join();
    // The operation over, the UI thread takes its messages again (a window still open is closed
    // by the thread's end).
    Eventually(
        [&] {
          MSG msg;
          while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
          return holder.IsDialogReleased() != 0;
        },
        10s);

    ASSERT_FALSE(walk.window.empty()) << "the progress window did not show";
    EXPECT_NE(walk.properties.find("_NET_WM_WINDOW_OPACITY(CARDINAL) = 3368601800"), std::string::npos)
        << "0xC8C8C8C8: " << walk.properties;
    EXPECT_NE(walk.properties.find("_NET_WM_STATE_ABOVE"), std::string::npos) << walk.properties;
    ASSERT_TRUE(walk.before);
    EXPECT_EQ(walk.before->width, 400);
    EXPECT_EQ(walk.before->height, 120);
    EXPECT_TRUE(walk.barMoved) << "the bar did not move while the UI thread spun";
    ASSERT_TRUE(walk.after);
    EXPECT_EQ(walk.after->x - walk.before->x, 40);
    EXPECT_EQ(walk.after->y - walk.before->y, 30);
    EXPECT_TRUE(walk.cancelClicked) << "the Cancel button's click did not reach the holder";
    EXPECT_TRUE(walk.gone);
    EXPECT_TRUE(holder.IsDialogReleased());
    EXPECT_EQ(thread.DialogCount(), 1);
    EXPECT_FALSE(holder.IsProgressCompleted() && !holder.IsCancelRequested());

    CGResetWidgetSkins();
    SetResourceFolder(previousFolder);
  }
  StopGtkBackend();
}

}  // namespace
}  // namespace ost
