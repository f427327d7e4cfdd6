// The page number of a printed page, judged by the PDF tools: "current/total" stands in the
// page-number rectangle, against its right edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/TextCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Printer.h"
#include "screens/ZRRoot.h"
#include "tests/screens/ScreensFixtures.h"
#include "tests/support/ToolRun.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

TEST(PageNumber, StandsRightAlignedInItsRectangle) {
  ASSERT_TRUE(test::UsePinnedFonts());
  ASSERT_TRUE(test::ToolAvailable("pdftotext") && test::ToolAvailable("pdftoppm"));
  CGRootMaster master;
  master.CreateManagers();
  test::TempDir dir;
  const std::string pdf = (dir.path() / "page.pdf").string();
  CDC printer;
  ASSERT_TRUE(CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{}, CString(Utf8ToUtf16(pdf))));
  CGDataDoc doc;
  CGZRRoot root(&doc, 0, 3, nullptr, nullptr, 0);
  const int width = printer.GetDeviceCaps(HORZRES);
  // Half an inch in from each side, one scaled line high.
  const int inch = printer.GetDeviceCaps(LOGPIXELSX);
  CGSetPrintScale(root.GetPrintScale(&printer));
  root.SetPageNumberRect(RECT{inch / 2, inch / 2, width - inch / 2, inch / 2 + 14 * CGGetPrintScale()});
  CPrintInfo info;
  info.SetMaxPage(12);
  info.m_nCurPage = 7;
  DOCINFOW docInfo;
  ASSERT_GT(printer.StartDoc(docInfo), 0);
  ASSERT_GT(printer.StartPage(), 0);
  root.DrawPageNumber(&printer, &info);
  ASSERT_GT(printer.EndPage(), 0);
  ASSERT_GT(printer.EndDoc(), 0);
  CGSetPrintScale(1);

  const test::CommandResult text = test::RunCommand("pdftotext '" + pdf + "' -");
  ASSERT_EQ(text.status, 0);
  EXPECT_NE(text.output.find("7/12"), std::string::npos) << text.output;

  // At 100 dpi: the ink lies in the right quarter of the page, in its top inch.
  const std::string pgm = (dir.path() / "page").string();
  ASSERT_EQ(test::RunCommand("pdftoppm -r 100 -gray -singlefile '" + pdf + "' '" + pgm + "'").status, 0);
  const std::string image = test::ReadWholeFile(pgm + ".pgm");
  int pageWidth = 0, pageHeight = 0, maxValue = 0, consumed = 0;
  ASSERT_EQ(std::sscanf(image.c_str(), "P5 %d %d %d%n", &pageWidth, &pageHeight, &maxValue, &consumed), 3);
  const size_t pixels = static_cast<size_t>(consumed) + 1;
  ASSERT_EQ(image.size(), pixels + size_t(pageWidth) * size_t(pageHeight));
  int left = pageWidth, right = -1, bottom = -1;
  for (int y = 0; y < pageHeight; ++y)
    for (int x = 0; x < pageWidth; ++x)
      if (static_cast<uint8_t>(image[pixels + size_t(y) * size_t(pageWidth) + size_t(x)]) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0) << "no ink";
  EXPECT_GT(left, pageWidth * 3 / 4);
  // Against the rectangle's right edge, half an inch (50 pixels) in.
  EXPECT_LT(right, pageWidth - 50);
  EXPECT_GT(right, pageWidth - 50 - 8);
  EXPECT_LT(bottom, 100);
}

}  // namespace
}  // namespace ost
