// The colour bar's rows and the image-mark page printed on A4 PDF pages (600 dpi), rendered by
// pdftoppm without antialiasing and read by Debian's python3: grey rows with a light outline in
// a black-and-white job, palette colours in a colour job; the pictures in a 2 x 3 grid, grey in a
// black-and-white job, numbered below.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "graph/overlays/NgImageInfo.h"
#include "screens/ColorBar.h"
#include "screens/GraphImagePrinter.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/screens/BarChannel.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/ImageBuilders.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

using test::BarChannel;

// Prints "r,g,b" of each (x, y) given after the file name.
constexpr const char* kPixels = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGB')
args = sys.argv[2:]
print(' '.join('%d,%d,%d' % im.getpixel((int(args[i]), int(args[i + 1]))) for i in range(0, len(args), 2)))
)";

// The top left of the page (where the parts print) rendered at 600 dpi, then the colours at
// the device points.
std::vector<std::string> PagePixels(const std::string& dir, const std::string& pdf, const std::vector<POINT>& at) {
  const std::string page = dir + "/page";
  test::RunCommand("pdftoppm -r 600 -x 0 -y 0 -W 2600 -H 1600 -aa no -aaVector no -png -singlefile '" + pdf + "' '" +
                   page + "'");
  const std::string script = dir + "/pixels.py";
  std::ofstream(script) << kPixels;
  std::string command = "/usr/bin/python3 '" + script + "' '" + page + ".png'";
  for (const POINT& p : at) command += " " + std::to_string(p.x) + " " + std::to_string(p.y);
  const std::string out = test::RunCommand(command);
  std::vector<std::string> colours;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find_first_of(" \n", start);
    if (end == std::string::npos) end = out.size();
    if (end > start) colours.push_back(out.substr(start, end - start));
    start = end + 1;
  }
  return colours;
}

constexpr int kLeft = 300;
constexpr int kTop = 300;

// Three rows over constant channels (0, 50 and 100 of 0..100), printed at (300, 300) device px.
class BarPrintRoot : public CGRoot {
 public:
  explicit BarPrintRoot(CGCore* parent)
      : CGRoot(parent, 0, 3, 1, RGB(255, 255, 255), nullptr, 0), low(0, 100, 10), mid(0, 100, 10), high(0, 100, 10) {
    low.value = [](int64_t) { return 0.0; };
    mid.value = [](int64_t) { return 50.0; };
    high.value = [](int64_t) { return 100.0; };
  }
  void Build() override {
    screen = new CGColorBarScreen(this, 1, 3, 0, 0, 242, 40);
    for (BarChannel* c : {&low, &mid, &high}) new CGColorBarData(screen, 0, 3, c);
    new CGColorBarCursor(screen, 9, 3, 0.0, 9.0);
    screen->Layout();
  }
  void Print(CDC* dc, CPrintInfo* info) override {
    CGRoot::Print(dc, info);
    SetPrintRect(CGRect64(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)));
    screen->SetPrintPosSize(kLeft, kTop, 1200, 300);
    screen->ScalePrintLayout(CGGetPrintScale());
  }
  void ScalePrintLayout(int) override {}
  BarChannel low, mid, high;
  CGColorBarScreen* screen = nullptr;
};

TEST(PrintedColorBar, GreyRowsWithALightOutlineInBlackAndWhite) {
  struct Case {
    bool colour;
    const char* low;
    const char* mid;
    const char* high;
  };
  const Case cases[] = {{false, "0,0,0", "127,127,127", "249,249,249"}, {true, "0,0,255", "21,255,0", "255,0,0"}};
  for (const Case& c : cases) {
    test::TempFolder dir("printed_bar");
    CGSetColorPrint(c.colour);
    test::TestScreen host({.client = {260, 60}});
    auto* root = host.Show<BarPrintRoot>();
    const std::string pdf = dir.path() + "/bar.pdf";
    ASSERT_EQ(host.PrintToPdf(pdf), 1);
    CGSetColorPrint(false);
    // Rows of 12 x 5 device pixels stacked from the top, no gaps.
    const CGColorBarData* second = root->screen->GetRow(1);
    EXPECT_EQ(second->PrintRect(), CGRect64(0, 60, 1200, 120));
    const int x = kLeft + 600;
    const auto colours =
        PagePixels(dir.path(), pdf, {{x, kTop + 30}, {x, kTop + 90}, {x, kTop + 150}, {kLeft, kTop + 90}});
    ASSERT_EQ(colours.size(), 4u);
    EXPECT_EQ(colours[0], c.low);
    EXPECT_EQ(colours[1], c.mid);
    EXPECT_EQ(colours[2], c.high);
    EXPECT_EQ(colours[3], c.colour ? std::string(c.mid) : std::string("220,220,220"));  // the outline in grey only
  }
}

// Four 400 x 300 pictures (red, green, blue, yellow) on a 2000 x 1000 area of the page.
class ImagePageRoot : public CGRoot {
 public:
  explicit ImagePageRoot(CGCore* parent) : CGRoot(parent, 0, 3, 1, RGB(255, 255, 255), nullptr, 0), images(nullptr, 0) {
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
    for (int i = 0; i < 4; ++i) {
      const COLORREF colour = colours[i];
      const std::vector<uint8_t> png = test::PngImage(400, 300, [colour](int, int) { return colour; });
      images.AddImage(static_cast<uint64_t>(i + 1), i, 0, png.data(), static_cast<int64_t>(png.size()), {}, {}, 0.0);
    }
  }
  void Build() override { printer = new CGGraphImagePrinter(this, 1, 3, &images); }
  void Print(CDC* dc, CPrintInfo* info) override {
    CGRoot::Print(dc, info);
    SetPrintRect(CGRect64(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)));
    printer->SetPrintPosSize(kLeft, kTop, 2000, 1000);
    scale = CGGetPrintScale();
  }
  void ScalePrintLayout(int) override {}
  CGNgImageInfoGroup images;
  CGGraphImagePrinter* printer = nullptr;
  int scale = 0;
};

TEST(PrintedImagePage, PicturesInTheirGridGreyInBlackAndWhite) {
  ASSERT_TRUE(test::UsePinnedFonts());
  test::TempFolder dir("printed_images");
  CGSetColorPrint(false);
  test::TestScreen host({.client = {200, 100}});
  auto* root = host.Show<ImagePageRoot>();
  ASSERT_EQ(root->images.GetEntryCount(), 4);
  const std::string pdf = dir.path() + "/images.pdf";
  ASSERT_EQ(host.PrintToPdf(pdf), 1);
  ASSERT_EQ(root->scale, 5);
  // Gap 100 and caption 70 at scale 5: the grid is computed on the page's print area.
  const RECT area{kLeft, kTop, kLeft + 2000, kTop + 1000};
  const SImageGrid grid = ChooseImageGrid(4, area, 100, CGGetBaseFontSize() * 5, 400, 300);
  std::vector<POINT> centres;
  for (int i = 0; i < 4; ++i) {
    RECT cell;
    ASSERT_TRUE(ImageGridCell(area, grid, 100, CGGetBaseFontSize() * 5, i, &cell));
    centres.push_back({(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
  }
  const auto colours = PagePixels(dir.path(), pdf, centres);
  ASSERT_EQ(colours.size(), 4u);
  // 0.33 x (r + g + b): a single full channel gives 84, red and green 168.
  const char* expected[] = {"84,84,84", "84,84,84", "84,84,84", "168,168,168"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(colours[static_cast<size_t>(i)], expected[i]) << i;
  const std::string text = test::RunCommand("pdftotext '" + pdf + "' -");
  for (const char* number : {"(1)", "(2)", "(3)", "(4)"}) EXPECT_NE(text.find(number), std::string::npos) << text;
}

}  // namespace
}  // namespace ost
