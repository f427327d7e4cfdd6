// The graph printout with the frame's panels shown: the cursor table and the statistics print
// above the graph on the PDF printer (pdftotext), and not while they are hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "app/shell/AnalysisPanels.h"
#include "app/frame/MainFrame.h"
#include "app/commands/ViewCommands.h"
#include "platform/TextCodec.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/VirtualKeys.h"
#include "tests/app/ViewFixtures.h"
#include "tests/app/sample/SampleFile.h"

namespace ost {
namespace {

class PanelPrintTest : public test::SampleFrameTest {
 protected:
  PanelPrintTest() : SampleFrameTest("panel_print", true) {}
  // The active graph window printed with Ctrl+P; the first page's text (with each word's box
  // in `boxes` when asked).
  std::string PrintFirstPage(const std::string& name, std::string* boxes = nullptr) {
    const std::string pdf = dir_.path() + "/" + name + ".pdf";
    SetFocus(frame_.Window());
    PrintWithCtrlP(pdf);
    test::ExpectReadablePdf(pdf);
    if (boxes) *boxes = test::RunCommand("pdftotext -bbox -l 1 '" + pdf + "' - 2>&1");
    const std::string info = test::RunCommand("pdfinfo '" + pdf + "' 2>&1");
    const size_t at = info.find("Pages:");
    pages_ = at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
    return test::RunCommand("pdftotext -l 1 '" + pdf + "' - 2>&1");
  }
  int pages_ = -1;
};

TEST_F(PanelPrintTest, TheShownPanelsPrintAboveTheGraph) {
  ASSERT_EQ(frame_.OpenDocumentFile(CString(Utf8ToUtf16(sample_))), EOpenResult::kOpened);
  host_.PumpUntilIdle();
  const std::string plain = PrintFirstPage("plain");
  EXPECT_EQ(plain.find("Cursor A"), std::string::npos) << plain.substr(0, 400);
  EXPECT_EQ(plain.find("RMS"), std::string::npos) << plain.substr(0, 400);

  ASSERT_TRUE(frame_.OnCommand(kCmdControlPanel));
  ASSERT_TRUE(frame_.OnCommand(kCmdStatistics));
  host_.PumpUntilIdle();
  std::string boxes;
  const std::string shown = PrintFirstPage("shown", &boxes);
  EXPECT_NE(shown.find("Cursor A"), std::string::npos) << shown.substr(0, 600);
  EXPECT_NE(shown.find("RMS"), std::string::npos) << shown.substr(0, 600);
  // The statistics' section line stands under the cursor table's last row (its last "Min").
  const std::regex word(R"re(<word xMin="[0-9.]+" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re");
  double lastMin = -1, section = -1;
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it) {
    const std::string text = (*it)[3];
    if (text == "Min") lastMin = std::max(lastMin, std::stod((*it)[2]));
    if (text == "Section" && section < 0) section = std::stod((*it)[1]);
  }
  ASSERT_GT(lastMin, 0) << boxes.substr(0, 400);
  ASSERT_GT(section, 0) << boxes.substr(0, 400);
  EXPECT_GT(section, lastMin);
}

// The sheet printout puts the shown statistics' page before its own.
TEST_F(PanelPrintTest, TheShownStatisticsPrintBeforeTheSheet) {
  // Two minutes of the sample: a sheet of a few pages.
  test::NktFileSpec spec = test::SampleDisplayFile();
  spec.data.scans = 120;
  spec.data.lastTime.seconds = spec.data.firstTime.seconds + 119;
  ASSERT_TRUE(test::WriteFile(sample_.c_str(), test::BuildNktFile(spec)));
  ASSERT_EQ(frame_.OpenDocumentFile(CString(Utf8ToUtf16(sample_))), EOpenResult::kOpened);
  ASSERT_TRUE(frame_.OnCommand(kCmdViewSheet));
  host_.PumpUntilIdle();
  const std::string plain = PrintFirstPage("sheet");
  const int sheetPages = pages_;
  ASSERT_GT(sheetPages, 0);
  EXPECT_EQ(plain.find("RMS"), std::string::npos) << plain.substr(0, 400);
  ASSERT_TRUE(frame_.OnCommand(kCmdStatistics));
  host_.PumpUntilIdle();
  const std::string shown = PrintFirstPage("sheet_statistics");
  EXPECT_NE(shown.find("Section"), std::string::npos) << shown.substr(0, 400);
  EXPECT_NE(shown.find("RMS"), std::string::npos) << shown.substr(0, 400);
  EXPECT_EQ(pages_, sheetPages + 1);
}

}  // namespace
}  // namespace ost
