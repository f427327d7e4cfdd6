// The TLOG window on a desktop: the viewer on its own Xvfb opens a builder-made .ktg file given
// on its command line (its grab against a reviewed image); a click on the Timer 2 tab shows
// that timer's records; File > Convert > Data To... writes the .xlsx that openpyxl reads back;
// Ctrl+P prints the window through the print dialog to the PDF printer's file (pdftotext).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/DesktopViewer.h"
#include "tests/support/TLogFileBuilder.h"

namespace ost {
namespace {

using namespace std::chrono_literals;
using test::ExpectWindowGolden;
using test::Xdo;

// Where the Timer 2 tab lies in the main window (the TLOG window maximised in the frame).
constexpr int kTimer2X = 95;
constexpr int kTimer2Y = 103;

// Two channels; records 0-3 in timer 1, records 4-6 in timer 2.
test::TLogSpec TwoTimers() {
  test::TLogSpec spec;
  spec.channels = {test::TLogChannelSpec{1, 1, "degC", "TEMP"}, test::TLogChannelSpec{2, 2, "%RH", "HUMID"}};
  for (int r = 0; r < 7; ++r) {
    test::TLogRecordSpec record;
    record.timerBits = r < 4 ? 0x01 : 0x02;
    record.time = test::TLogTimeOf(24, 5, 6, 7, 10 + r, 0);
    record.values = {static_cast<uint16_t>(100 + r), static_cast<uint16_t>(5000 + r)};
    spec.records.push_back(record);
  }
  return spec;
}

bool WaitForFile(const std::string& path) {
  for (int i = 0; i < 300; ++i) {
    if (std::filesystem::exists(path) && std::filesystem::file_size(path) > 0) {
      std::this_thread::sleep_for(300ms);
      return true;
    }
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

TEST(TLogDesktop, TheTimerTabsConvertDataAndCtrlPWorkAsAUserDrivesThem) {
  if (!test::DesktopToolsAvailable() || !test::ToolAvailable("pdftotext"))
    GTEST_SKIP() << "no Xvfb, xdotool, xwd, ImageMagick or pdftotext";
  if (test::RunCommand("/usr/bin/python3 -c 'import openpyxl' 2>&1").status != 0) GTEST_SKIP() << "no openpyxl";
  test::OwnDesktop desktop;
  const std::string& display = desktop.Display();
  ASSERT_FALSE(display.empty());
  test::TempFolder dir("tlog_desktop");
  const std::string ktg = dir.path() + "/T1.ktg";
  {
    const std::vector<uint8_t> bytes = test::BuildTLogFile(TwoTimers());
    std::ofstream out(ktg, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
  }
  test::DesktopViewer viewer(desktop, dir.path(), {ktg});
  const std::string frame = viewer.Frame();
  ASSERT_FALSE(frame.empty()) << viewer.ShownWindows();
  Xdo(display, "mousemove --window " + frame + " 1100 650");
  ExpectWindowGolden(display, frame, dir.path(), "viewer_tlog_timer1");
  // The Timer 2 tab, at the top left of the window's screen.
  Xdo(display, "mousemove --window " + frame + " " + std::to_string(kTimer2X) + " " + std::to_string(kTimer2Y) +
                   " click 1");
  Xdo(display, "mousemove --window " + frame + " 1100 650");
  ExpectWindowGolden(display, frame, dir.path(), "viewer_tlog_timer2");

  // File > Convert > Data To... (by the arrows, as the submenu is reached): the dialog proposes a file beside the TLOG file; OK writes it.
  Xdo(display, "windowfocus --sync " + frame + " key --delay 300 alt+f Down Down Down Down Down Right Return");
  const std::string convert = test::WaitForWindow(display, "Convert Data");
  EXPECT_FALSE(convert.empty()) << viewer.ShownWindows();
  if (!convert.empty()) {
    Xdo(display, "windowfocus --sync " + convert + " key Return");
    EXPECT_TRUE(test::WaitForWindowGone(display, "Convert Data"));
    std::string written;
    for (int i = 0; i < 300 && written.empty(); ++i) {
      for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().extension() == ".xlsx") written = entry.path().string();
      if (written.empty()) std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(written.empty()) << "no .xlsx beside " << ktg;
    ASSERT_TRUE(WaitForFile(written));
    const test::CommandResult read = test::RunCommand(
        "/usr/bin/python3 -c \"import openpyxl,sys; ws=openpyxl.load_workbook(sys.argv[1]).active; "
        "print('|'.join(str(c.value) for row in ws.iter_rows() for c in row if c.value is not None))\" '" +
        written + "' 2>&1");
    ASSERT_EQ(read.status, 0) << read.output;
    EXPECT_NE(read.output.find("TEMP"), std::string::npos) << read.output.substr(0, 600);
    EXPECT_NE(read.output.find("10.6"), std::string::npos) << read.output.substr(0, 600);  // timer 2's last
  }

  // Ctrl+P, the print dialog's output file, then OK by Return.
  const std::string pdf = dir.path() + "/tlog.pdf";
  if (test::PrintToPdf(display, frame, pdf)) {
    const std::string text = test::RunCommand("pdftotext -layout '" + pdf + "' -").output;
    EXPECT_NE(text.find("Page"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("10.6"), std::string::npos) << text.substr(0, 400);
  }
  const test::CommandResult run = viewer.Close();
  EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
}  // namespace ost
