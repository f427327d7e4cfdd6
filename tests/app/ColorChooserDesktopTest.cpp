// The viewer on its own Xvfb, driven with xdotool: in Display Group Setting a click on the first
// channel's Color cell opens the desktop's colour chooser; a palette colour and Select choose
// it, OK and Ctrl+S put it into the sample's ".vkt".
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "settings/SettingFile.h"
#include "settings/SettingLayout.h"
#include "tests/app/DesktopViewer.h"
#include "tests/app/sample/SampleFile.h"

namespace ost {
namespace {

using namespace std::chrono_literals;
using test::Xdo;

// The colour of one pixel of the window as ImageMagick names it; "" when it cannot be grabbed.
std::string PixelOf(const std::string& display, const std::string& window, int x, int y) {
  const test::CommandResult r =
      test::RunCommand("DISPLAY=" + display + " xwd -silent -id " + window + " 2>/dev/null | convert xwd:- -crop 1x1+" +
                       std::to_string(x) + "+" + std::to_string(y) + " -format '%[pixel:p{0,0}]' info: 2>/dev/null");
  return r.status == 0 ? r.output : std::string();
}

TEST(ColorChooserDesktop, AColourCellOpensTheChooserAndTheChosenColourIsSaved) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  test::OwnDesktop desktop;
  const std::string& display = desktop.Display();
  ASSERT_FALSE(display.empty());
  test::TempFolder dir("colour_chooser_desktop");
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  const std::string settings = sample + ".vkt";

  test::DesktopViewer viewer(desktop, dir.path(), {sample});
  const std::string frame = viewer.Frame();
  EXPECT_FALSE(frame.empty());
  std::string chooser;
  std::string picked;
  if (!frame.empty()) {
    // The tool bar's Display Group Setting button (30401).
    Xdo(display, "mousemove --window " + frame + " 125 33 click 1");
    const std::string dialog = test::WaitForWindow(display, "Display Group Setting");
    EXPECT_FALSE(dialog.empty());
    if (!dialog.empty()) {
      EXPECT_TRUE(test::WaitForPaint(display, dialog));
      Xdo(display, "windowfocus --sync " + dialog);
      // A page to the right on the sheet's scroll bar, then the first row's Color cell, once the
      // sheet has scrolled (the place shows another column's cell until then).
      const std::string before = PixelOf(display, dialog, 576, 118);
      Xdo(display, "mousemove --window " + dialog + " 850 635 click 1");
      bool scrolled = false;
      for (int i = 0; i < 100 && !scrolled; ++i) {
        std::this_thread::sleep_for(100ms);
        const std::string now = PixelOf(display, dialog, 576, 118);
        scrolled = !now.empty() && now != before;
      }
      EXPECT_TRUE(scrolled) << "the sheet did not scroll";
      Xdo(display, "mousemove --window " + dialog + " 576 118 click 1");
      // The chooser has no title of its own: the desktop names it after the program.
      for (int i = 0; i < 100 && chooser.empty(); ++i) {
        for (const std::string& id : test::WindowsTitled(display, "Ostrevan"))
          if (id != frame) chooser = id;
        if (chooser.empty()) std::this_thread::sleep_for(100ms);
      }
      EXPECT_FALSE(chooser.empty()) << "no colour chooser; shown: " << viewer.ShownWindows();
      if (!chooser.empty()) {
        EXPECT_TRUE(test::WaitForPaint(display, chooser));
        // The palette's red of the third row, then Select.
        picked = PixelOf(display, chooser, 243, 94);
        Xdo(display, "mousemove --window " + chooser + " 243 94 click 1");
        std::this_thread::sleep_for(300ms);
        Xdo(display, "mousemove --window " + chooser + " 435 275 click 1");
        bool closed = false;
        for (int i = 0; i < 50 && !closed; ++i) {
          closed = test::WindowsTitled(display, "Ostrevan").size() == 1;
          if (!closed) std::this_thread::sleep_for(100ms);
        }
        EXPECT_TRUE(closed) << "the chooser stays open";
      }
      // OK, then the settings saved.
      Xdo(display, "mousemove --window " + dialog + " 120 664 click 1");
      EXPECT_TRUE(test::WaitForWindowGone(display, "Display Group Setting")) << "the dialog stays open";
      Xdo(display, "windowfocus --sync " + frame + " key ctrl+s");
      for (int i = 0; i < 150 && !std::filesystem::exists(settings); ++i) std::this_thread::sleep_for(100ms);
    }
  }
  const test::CommandResult run = viewer.Close();
  EXPECT_EQ(run.status, 0) << run.output;

  ASSERT_TRUE(std::filesystem::exists(settings)) << "no settings file; the viewer said: " << run.output;
  CSettingFile file;
  const std::u16string path(settings.begin(), settings.end());
  ASSERT_EQ(file.Load(path.c_str()), kSettingLoadDone);
  // The saved colour (0x00BBGGRR) as ImageMagick names the swatch's pixel.
  const uint32_t saved = file.Record().Channel(0, 0).Get(channel_record::kColor) & 0xFFFFFF;
  char name[32];
  std::snprintf(name, sizeof name, "srgb(%u,%u,%u)", saved & 0xFF, (saved >> 8) & 0xFF, (saved >> 16) & 0xFF);
  EXPECT_EQ(std::string(name), picked);
}

}  // namespace
}  // namespace ost
