// The viewer on its own Xvfb with the second of three files a recorder wrote one after another in
// one folder: File > Link Next File joins the third, which Window > File Configuration then
// lists beside the opened one (its grab against a reviewed golden image), and the document,
// changed by the join, asks to be saved on the way out.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/app/DesktopViewer.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using namespace std::chrono_literals;
using test::Xdo;

TEST(LinkDesktop, LinkNextOnTheSecondOfThreeLinkedFilesJoinsTheThird) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  test::TempFolder dir("link_desktop");
  // Ten scans each, the next starting where the last ended, of one recording series.
  constexpr int64_t kBase = 1767225600;
  for (int i = 0; i < 3; ++i) {
    const std::string path = dir.path() + "/" + char('a' + i) + ".tsd";
    ASSERT_TRUE(test::WriteFile(path.c_str(), test::BuildNktFile(test::PlainRecordingNktFile(kBase, i * 10, 10))));
  }
  test::OwnDesktop desktop;
  const std::string& display = desktop.Display();
  ASSERT_FALSE(display.empty());

  test::DesktopViewer viewer(desktop, dir.path(), {dir.path() + "/b.tsd"});
  const std::string frame = viewer.Frame();
  EXPECT_FALSE(frame.empty()) << viewer.ShownWindows();
  std::string panel;
  if (!frame.empty()) {
    // File > Li&nk Next File; the keys are pressed again while the menu was not up yet.
    std::this_thread::sleep_for(500ms);
    Xdo(display, "windowfocus --sync " + frame + " key alt+f");
    std::this_thread::sleep_for(300ms);
    Xdo(display, "key n");
    std::this_thread::sleep_for(1s);
    for (int attempt = 0; attempt < 3 && panel.empty(); ++attempt) {
      Xdo(display, "windowfocus --sync " + frame + " key alt+w");
      std::this_thread::sleep_for(300ms);
      Xdo(display, "key Down Down Down Down Down Down Return");
      panel = test::WaitForWindow(display, "File Configuration", 30);
      if (panel.empty()) Xdo(display, "key Escape");
    }
    EXPECT_FALSE(panel.empty()) << viewer.ShownWindows();
    if (!panel.empty()) {
      EXPECT_TRUE(test::WaitForPaint(display, panel));
      // a.nkt before the link; b.nkt, the opened one, and c.nkt joined, both checked. The
      // folder's path (a temporary folder's) is painted over.
      test::ExpectWindowGolden(display, panel, dir.path(), "link_desktop_next_joined", 40, "", "54,2 579,22");
    }
  }
  bool asked = false;
  const test::CommandResult run = viewer.Close(&asked);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(asked) << "the join did not change the document";
}

}  // namespace
}  // namespace ost
