// The image window's Print button path on our PDF printer, judged by poppler and PIL: with colour
// printing off every pixel of the page is grey (R = G = B), with it on the picture keeps its
// colour; the picture lies inside a margin of 60 x the print scale (300 pixels at 600 dpi) and
// keeps its aspect ratio.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "dialogs/AppPrinter.h"
#include "graph/overlays/NgImageInfo.h"
#include "model/document/DocumentPorts.h"
#include "panels/ImageDialog.h"
#include "platform/TextCodec.h"
#include "platform/gdi/PrintDialog.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/screen/ImageBuilders.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/ui/dialog/DialogFixture.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

class ImagePrint : public test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_TRUE(dir_.ok());
    CGSetMainWindow(frame_);
    AppPrinterSettings() = SAppPrinterSettings{};
  }
  void TearDown() override {
    SetSystemPrintDialog(nullptr);
    CGSetMainWindow(nullptr);
    DialogTest::TearDown();
  }
  std::string Pdf() const { return dir_.path() + "/image.pdf"; }

  test::TempFolder dir_{"imageprint"};
};

TEST_F(ImagePrint, GreyOrColourInsideTheMargin) {
  CGNgImageInfoGroup group(nullptr, 0);
  // A 2:1 picture, red on the left half and blue on the right.
  const std::vector<uint8_t> png =
      test::PngImage(200, 100, [](int x, int) { return x < 100 ? RGB(220, 30, 40) : RGB(30, 60, 200); });
  CGNgImageInfo* entry =
      group.AddImage(1, 0, 0, png.data(), static_cast<int64_t>(png.size()), SPreciseTime{0, 0}, SPreciseTime{1, 0}, 0.5);
  CImageDialog dialog(frame_);
  ASSERT_TRUE(dialog.Create());
  dialog.Show(entry, RECT{100, 100, 300, 300});
  desktop_.PumpUntilIdle();
  const bool kept = CGIsColorPrint();
  for (const bool colour : {false, true}) {
    SCOPED_TRACE(colour ? "colour" : "grey");
    std::filesystem::remove(Pdf());
    SPrintDialogAnswer answer;
    answer.printer = u"Microsoft Print to PDF";
    answer.outputFile = CString(Utf8ToUtf16(Pdf()));
    CScriptedPrintDialog printDialog({answer});
    SetSystemPrintDialog(&printDialog);
    CGSetColorPrint(colour);
    dialog.DoPrint();
    CGSetColorPrint(kept);
    ASSERT_TRUE(std::filesystem::exists(Pdf()));
    const std::string prefix = dir_.path() + (colour ? "/colour" : "/grey");
    test::RunCommand("pdftoppm -r 600 -png -singlefile '" + Pdf() + "' '" + prefix + "'");
    // The page's size, the box of what is not white, and whether any pixel is not grey.
    const std::string script = prefix + ".py";
    std::ofstream(script) << "from PIL import Image\n"
                             "im = Image.open('" + prefix + ".png').convert('RGB')\n"
                             "w, h = im.size\n"
                             "px = im.load()\n"
                             "box = [w, h, -1, -1]\n"
                             "coloured = 0\n"
                             "for y in range(0, h, 3):\n"
                             "  for x in range(0, w, 3):\n"
                             "    r, g, b = px[x, y]\n"
                             "    if r != g or g != b: coloured += 1\n"
                             "    if (r, g, b) != (255, 255, 255):\n"
                             "      box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]\n"
                             "print(w, h, box[0], box[1], box[2], box[3], coloured)\n";
    std::istringstream out(test::RunCommand("/usr/bin/python3 '" + script + "'"));
    int w = 0, h = 0, left = 0, top = 0, right = 0, bottom = 0, coloured = -1;
    ASSERT_TRUE(out >> w >> h >> left >> top >> right >> bottom >> coloured);
    EXPECT_EQ(coloured > 0, colour);
    // The picture is as wide as the page less 300 pixels on each side (sampled every third pixel),
    // centred vertically, twice as wide as high.
    EXPECT_NEAR(left, 300, 3);
    EXPECT_NEAR(right, w - 301, 3);
    EXPECT_GE(top, 300);
    EXPECT_NEAR(top + bottom, h - 1, 6);
    const double ratio = static_cast<double>(right - left) / std::max(1, bottom - top);
    EXPECT_NEAR(ratio, 2.0, 0.05);
  }
}

}  // namespace
}  // namespace ost
