// Values on a desktop: the viewer on its own Xvfb prints the sample's trend graph twice to the
// PDF printer and every channel of the group stays on paper and in the sheet window printed
// after it; a file with channels of one byte, 64-bit, float and 32-bit values shows every value
// in the sheet window, read back from its printed pages by pdftotext.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>

#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "tests/app/DesktopViewer.h"
#include "tests/app/sample/SampleFile.h"

namespace ost {
namespace {

using namespace std::chrono_literals;
using test::Xdo;

// The text of a PDF's pages as pdftotext lays them out.
std::string PdfText(const std::string& pdf) { return test::RunCommand("pdftotext -layout '" + pdf + "' -").output; }

// The Sheet button of the tool bar, then Ctrl+P in the sheet window to `pdf`.
bool PrintSheet(const std::string& display, const std::string& window, const std::string& pdf) {
  Xdo(display, "mousemove --window " + window + " 686 32 click 1");
  std::this_thread::sleep_for(1s);
  return test::PrintToPdf(display, window, pdf);
}

TEST(ValuesDesktop, PrintingTheGraphKeepsEveryChannelOnPaperAndInTheSheet) {
  if (!test::DesktopToolsAvailable() || !test::ToolAvailable("pdftotext"))
    GTEST_SKIP() << "no Xvfb, xdotool, xwd, ImageMagick or pdftotext";
  test::OwnDesktop desktop;
  const std::string& display = desktop.Display();
  ASSERT_FALSE(display.empty());
  test::TempFolder dir("values_print_desktop");
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  test::DesktopViewer viewer(desktop, dir.path(), {sample});
  const std::string window = viewer.Frame();
  ASSERT_FALSE(window.empty());
  // The first group's four channels: each value axis is titled with its channel's name.
  const char* channels[] = {"CH0001", "CH0002", "CH0003", "CH0004"};
  for (int job = 0; job < 2; ++job) {
    SCOPED_TRACE(job);
    const std::string pdf = dir.path() + "/graph" + std::to_string(job) + ".pdf";
    ASSERT_TRUE(test::PrintToPdf(display, window, pdf));
    const std::string text = PdfText(pdf);
    for (const char* name : channels) EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
  }
  const std::string sheet = dir.path() + "/sheet.pdf";
  ASSERT_TRUE(PrintSheet(display, window, sheet));
  // Three channels across a page: the fourth starts on a later page.
  const std::string text = PdfText(sheet);
  for (const char* name : channels)
    EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text.substr(0, 3000);
  const test::CommandResult run = viewer.Close();
  EXPECT_EQ(run.status, 0) << run.output;
}

TEST(ValuesDesktop, EveryDataTypeShowsItsValuesInThePrintedSheet) {
  if (!test::DesktopToolsAvailable() || !test::ToolAvailable("pdftotext"))
    GTEST_SKIP() << "no Xvfb, xdotool, xwd, ImageMagick or pdftotext";
  // The sample with one value a scan and, in its first group, a channel of one byte a value,
  // one of 64-bit, one of float and one of 32-bit values.
  test::NktFileSpec spec = test::SampleDisplayFile();
  spec.data.kind = 0;
  const struct {
    uint32_t format;
    uint8_t decimals;
  } formats[] = {{2 | SNKTDataScan::kByteValuesBit, 0}, {8, 0}, {4 | SNKTDataScan::kFloatBit, 3}, {4, 2}};
  for (size_t p = 0; p < 4; ++p) {
    spec.channels[p].format = formats[p].format;
    spec.channels[p].decimals = formats[p].decimals;
  }
  test::OwnDesktop desktop;
  const std::string& display = desktop.Display();
  ASSERT_FALSE(display.empty());
  test::TempFolder dir("values_types_desktop");
  const std::string file = dir.path() + "/types.tsd";
  ASSERT_TRUE(test::WriteFile(file.c_str(), test::BuildNktFile(spec)));
  test::DesktopViewer viewer(desktop, dir.path(), {file});
  const std::string window = viewer.Frame();
  ASSERT_FALSE(window.empty());
  const std::string sheet = dir.path() + "/sheet.pdf";
  ASSERT_TRUE(PrintSheet(display, window, sheet));
  const std::string text = test::RunCommand("pdftotext -l 1 -layout '" + sheet + "' -").output;
  // The rows of scans 0, 11 and 22, whose statuses are all normal: each channel's value as
  // the builder laid it, at the sheet's four decimals.
  for (int scan : {0, 11, 22}) {
    SCOPED_TRACE(scan);
    char number[16];
    std::snprintf(number, sizeof number, "[%08d]", scan);
    std::istringstream lines(text);
    std::string line, row;
    while (std::getline(lines, line))
      if (row.empty() && line.find(number) != std::string::npos) row = line + " ";
    ASSERT_FALSE(row.empty()) << number << "\n" << text.substr(0, 3000);
    for (int p = 0; p < 4; ++p) {
      const uint64_t raw = test::NktSampleValue(spec.channels[static_cast<size_t>(p)], p, scan, 0);
      const double value = p == 0   ? static_cast<double>(static_cast<uint8_t>(raw))
                           : p == 1 ? static_cast<double>(static_cast<int64_t>(raw))
                           : p == 2 ? static_cast<double>(test::NktSampleFloat(p, scan, 0))
                                    : static_cast<int32_t>(raw) * 0.01;
      char cell[40];
      std::snprintf(cell, sizeof cell, " %.4f ", value);
      EXPECT_NE(row.find(cell), std::string::npos) << "channel " << p << " wants" << cell << "in: " << row;
    }
  }
  const test::CommandResult run = viewer.Close();
  EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
}  // namespace ost
