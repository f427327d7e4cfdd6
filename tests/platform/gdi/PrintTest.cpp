// Printer contexts on PDF surfaces, judged by poppler's tools: pages and paper, embedded fonts,
// the text, device pixels at 600 dpi, the job's order, files that are never left half-written,
// and the preview context.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/gdi/Printer.h"
#include "tests/platform/gdi/GdiTestSupport.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

// Prints into a temporary folder and judges the outcome from outside the drawing code. Path and
// File name the same place, one as the CString a context takes, the other as the std::string the
// command line tools take. Tests of the output finish the job with EndDoc, since the PDF is
// examined only after that, and then run poppler's tools on it; where pixels matter, the page is
// rendered at 600 dpi and a small Python script prints what it finds. The remaining tests look at
// return codes, device capabilities, the folder's contents or a preview canvas.
class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::UsePinnedFonts());
    ASSERT_TRUE(dir_.ok());
  }
  CString Path(const std::string& name) const { return CString(Utf8ToUtf16(dir_.path() + "/" + name)); }
  std::string File(const std::string& name) const { return dir_.path() + "/" + name; }
  // The empty braces make a default directory_iterator, which is the end position. Only direct
  // entries are counted, subfolders included.
  size_t FilesInFolder() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_.path()), {})); }

  test::TempFolder dir_{"gdi_print"};
};

// The value of a "Name:   value" line of pdfinfo.
std::string Field(const std::string& report, const std::string& name) {
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind(name + ":", 0) == 0) {
      // Starts right after the colon and skips the padding, so "Pages:   2" gives "2". A line with
      // nothing but spaces after the colon gives an empty string, as does a name that no line
      // starts with.
      size_t start = line.find_first_not_of(' ', name.size() + 1);
      return start == std::string::npos ? "" : line.substr(start);
    }
  return "";
}

DEVMODEW Mode(int16_t paper, int16_t orientation = DMORIENT_PORTRAIT, int16_t color = DMCOLOR_COLOR) {
  DEVMODEW m;
  m.dmPaperSize = paper;
  m.dmOrientation = orientation;
  m.dmColor = color;
  return m;
}

void SelectFont(CDC& dc, CFont& font, const char16_t* face, int height, uint8_t charSet = ANSI_CHARSET) {
  LOGFONTW lf = MakeLogFont(face, height, FW_NORMAL, charSet);
  font.CreateFontIndirect(&lf);
  dc.SelectObject(&font);
}

TEST_F(PrintTest, ThePrinterListHoldsOurPdfPrinter) {
  auto names = EnumPrinterNames();
  // This fixture installs no system printer list, so the PDF printer stands alone and is also the
  // default.
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], CString(u"Microsoft Print to PDF"));
  EXPECT_EQ(GetDefaultPrinterName(), names[0]);
  EXPECT_EQ(PrinterPaperSizes(names[0]).front().id, DMPAPER_A4);
  EXPECT_TRUE(PrinterSupportsColor(names[0]));
  CDC dc;
  EXPECT_FALSE(CreatePrinterDC(dc, u"Another printer", Mode(DMPAPER_A4), Path("x.pdf")));
  // Code 99 is not in the paper table, so there is no page size to build a context from.
  EXPECT_FALSE(CreatePrinterDC(dc, kPdfPrinterName, Mode(99), Path("x.pdf")));
}

TEST_F(PrintTest, CapabilitiesAreThoseOfA600DpiPage) {
  // Pixels are the paper's size at 600 dpi, rounded to the nearest: A4 is 210 / 25.4 * 600 =
  // 4960.6, so 4961, and 297 mm gives 7015.7, so 7016. Letter is exactly 8.5 * 600 = 5100 wide,
  // and its 215.9 mm are reported as 216.
  struct Case {
    int16_t paper, orientation;
    int horzRes, vertRes, horzMm, vertMm;
  } cases[] = {
      {DMPAPER_A4, DMORIENT_PORTRAIT, 4961, 7016, 210, 297},
      {DMPAPER_A4, DMORIENT_LANDSCAPE, 7016, 4961, 297, 210},
      {DMPAPER_LETTER, DMORIENT_PORTRAIT, 5100, 6600, 216, 279},
      {DMPAPER_A3, DMORIENT_PORTRAIT, 7016, 9921, 297, 420},
  };
  for (const auto& c : cases) {
    CDC dc;
    ASSERT_TRUE(CreatePrinterDC(dc, kPdfPrinterName, Mode(c.paper, c.orientation), Path("caps.pdf")));
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY) / 120, 5);  // the print scale of the screens
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), c.horzRes);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), c.vertRes);
    // Physical width equal to HORZRES, with an offset of zero, means the printable area starts at
    // the paper's left edge and spans its full width.
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), c.horzRes);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 0);
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), c.horzMm);
    EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), c.vertMm);
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_FALSE(dc.HasPixelAccess());
    // Text is measured before any job starts.
    CFont font;
    SelectFont(dc, font, u"Arial", 70);
    EXPECT_EQ(dc.GetTextExtent(u"Page").cy, 70);
  }
  // Making a context and measuring text must not touch the disk.
  EXPECT_EQ(fs::exists(File("caps.pdf")), false);
}

TEST_F(PrintTest, TwoPagesWithTheirPaperEmbeddedFontsAndText) {
  CDC dc;
  ASSERT_TRUE(CreatePrinterDC(dc, kPdfPrinterName, Mode(DMPAPER_A4), Path("job.pdf")));
  DOCINFOW doc;
  doc.lpszDocName = u"Recorder print";
  ASSERT_GT(dc.StartDoc(doc), 0);
  // The two fonts take turns: when the second page creates one of them again, the other is the one
  // selected in the context.
  CFont latin, japanese;
  for (int page = 1; page <= 2; ++page) {
    ASSERT_GT(dc.StartPage(), 0);
    SelectFont(dc, latin, u"Arial", 100);
    dc.TextOut(600, 600, page == 1 ? CString(u"First page 0123") : CString(u"Second page"));
    SelectFont(dc, japanese, u"ＭＳ ゴシック", 100, SHIFTJIS_CHARSET);
    dc.TextOut(600, 900, u"記録計");
    ASSERT_GT(dc.EndPage(), 0);
  }
  ASSERT_GT(dc.EndDoc(), 0);
  std::string pdf = File("job.pdf");
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(FilesInFolder(), 1u);  // no temporary file left
  std::string info = test::RunCommand("pdfinfo '" + pdf + "' 2>&1");
  EXPECT_EQ(Field(info, "Pages"), "2") << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  EXPECT_NE(info.find("Recorder print"), std::string::npos) << info;
  std::string fonts = test::RunCommand("pdffonts '" + pdf + "' 2>&1");
  // The job asked for Arial and ＭＳ ゴシック; the file names the fonts that were really used in their
  // place.
  EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("NotoSansMonoCJKjp"), std::string::npos) << fonts;
  // Every font is embedded: the "emb" column says yes on every line.
  std::istringstream lines(fonts);
  std::string line;
  int fontLines = 0;
  while (std::getline(lines, line)) {
    // Skips the table's heading and any line that names neither family, so that only font rows are
    // checked for embedding.
    if (line.find("Liberation") == std::string::npos && line.find("Noto") == std::string::npos) continue;
    ++fontLines;
    EXPECT_NE(line.find(" yes "), std::string::npos) << line;
  }
  // Guards the loop above, which would pass without checking anything if no row matched. One row
  // for each of the two faces is the least there can be.
  EXPECT_GE(fontLines, 2);
  std::string text = test::RunCommand("pdftotext '" + pdf + "' - 2>&1");
  EXPECT_NE(text.find("First page 0123"), std::string::npos) << text;
  EXPECT_NE(text.find("Second page"), std::string::npos) << text;
  EXPECT_NE(text.find("記録計"), std::string::npos) << text;
}

TEST_F(PrintTest, DevicePixelsLandOnThe600DpiGrid) {
  CDC dc;
  ASSERT_TRUE(CreatePrinterDC(dc, kPdfPrinterName, Mode(DMPAPER_A4), Path("grid.pdf")));
  ASSERT_GT(dc.StartDoc(DOCINFOW{}), 0);
  ASSERT_GT(dc.StartPage(), 0);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  dc.SelectObject(&pen);
  dc.MoveTo(600, 100);
  // LineTo leaves out its end point, so the line covers rows 100 to 499 and not 500.
  dc.LineTo(600, 500);
  CBrush black(RGB(0, 0, 0));
  // Right and bottom are exclusive, which makes the square 600 by 600, or 360000 pixels.
  dc.FillRect(RECT{600, 700, 1200, 1300}, &black);
  dc.EndPage();
  ASSERT_GT(dc.EndDoc(), 0);
  std::string out = File("grid");
  // At 600 dpi one image pixel is one device unit, and without smoothing no pixel is partly
  // covered, so the positions can be compared exactly. The crop keeps only the corner that was
  // drawn on.
  test::RunCommand("pdftoppm -r 600 -aa no -aaVector no -x 0 -y 0 -W 1400 -H 1400 -png -singlefile '" +
                   File("grid.pdf") + "' '" + out + "' 2>&1");
  std::string py = File("grid.py");
  // Row 650 separates the two shapes: the line ends at 499 and the square starts at 700, so
  // neither scan picks up the other. The script adds 1 to the largest coordinates to print
  // exclusive edges like those passed to FillRect.
  std::ofstream(py)
      << "from PIL import Image\n"
         "im = Image.open('"
      << out
      << ".png').convert('L')\n"
         "print('line', [x for x in range(1400) if im.getpixel((x, 300)) < 128])\n"
         "ys = [y for y in range(1400) if im.getpixel((600, y)) < 128 and y < 650]\n"
         "print('rows', ys[0], ys[-1])\n"
         "inside = [(x, y) for y in range(650, 1400) for x in range(500, 1300) if im.getpixel((x, y)) < 128]\n"
         "print('square', min(p[0] for p in inside), min(p[1] for p in inside), max(p[0] for p in inside) + 1,"
         " max(p[1] for p in inside) + 1, len(inside))\n";
  std::string result = test::RunCommand("/usr/bin/python3 " + py + " 2>&1");
  EXPECT_EQ(result, "line [600]\nrows 100 499\nsquare 600 700 1200 1300 360000\n");
}

TEST_F(PrintTest, OutOfOrderCallsGiveSpError) {
  CDC dc;
  ASSERT_TRUE(CreatePrinterDC(dc, kPdfPrinterName, Mode(DMPAPER_A4), Path("order.pdf")));
  // No job has been started yet, so all four calls must fail, and StartDoc must still work after
  // them.
  EXPECT_EQ(dc.StartPage(), SP_ERROR);
  EXPECT_EQ(dc.EndPage(), SP_ERROR);
  EXPECT_EQ(dc.EndDoc(), SP_ERROR);
  EXPECT_EQ(dc.AbortDoc(), SP_ERROR);
  ASSERT_GT(dc.StartDoc(DOCINFOW{}), 0);
  // A refused call must leave the state alone: the job still takes a page after the second
  // StartDoc, and the page can still be ended after the second StartPage.
  EXPECT_EQ(dc.StartDoc(DOCINFOW{}), SP_ERROR);
  EXPECT_EQ(dc.EndPage(), SP_ERROR);
  ASSERT_GT(dc.StartPage(), 0);
  EXPECT_EQ(dc.StartPage(), SP_ERROR);
  ASSERT_GT(dc.EndPage(), 0);
  ASSERT_GT(dc.EndDoc(), 0);
  EXPECT_EQ(dc.EndDoc(), SP_ERROR);
  CDC screen;
  // A memory context has no printer behind it and cannot start a job.
  screen.CreateCompatibleDC(nullptr);
  EXPECT_EQ(screen.StartDoc(DOCINFOW{}), SP_ERROR);
}

TEST_F(PrintTest, NoPartialFileIsEverLeftBehind) {
  std::ofstream(File("kept.pdf")) << "earlier print";
  // Runs a one-page job onto the target and returns the code of its last step. SP_ERROR can come
  // from a refused StartDoc as well as from a failed EndDoc. The context is destroyed on return,
  // so the folder can be examined straight after.
  auto jobOnto = [&](const CString& target, bool abort) {
    CDC dc;
    CreatePrinterDC(dc, kPdfPrinterName, Mode(DMPAPER_A4), target);
    if (dc.StartDoc(DOCINFOW{}) <= 0) return SP_ERROR;
    dc.StartPage();
    CBrush b(RGB(1, 2, 3));
    dc.FillRect(RECT{0, 0, 100, 100}, &b);
    dc.EndPage();
    return abort ? dc.AbortDoc() : dc.EndDoc();
  };
  // An aborted job leaves the earlier file as it was; so does a job dropped unfinished.
  EXPECT_GT(jobOnto(Path("kept.pdf"), true), 0);
  {
    // The inner block destroys the context with its job and page still open, before the file is
    // read back.
    CDC dc;
    CreatePrinterDC(dc, kPdfPrinterName, Mode(DMPAPER_A4), Path("kept.pdf"));
    dc.StartDoc(DOCINFOW{});
    dc.StartPage();
  }
  std::ifstream in(File("kept.pdf"));
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "earlier print");
  EXPECT_EQ(FilesInFolder(), 1u);
  // A folder that cannot take the file refuses the job; a target that is a folder fails at the
  // end, when the file would replace it.
  EXPECT_EQ(jobOnto(Path("missing/folder/out.pdf"), false), SP_ERROR);
  fs::create_directory(File("a folder"));
  // The job starts here, unlike the one above, so the count below also shows that a failed finish
  // removes what it had written.
  EXPECT_EQ(jobOnto(Path("a folder"), false), SP_ERROR);
  EXPECT_EQ(FilesInFolder(), 2u);  // kept.pdf and the folder, nothing else
  EXPECT_TRUE(fs::is_empty(File("a folder")));
}

TEST_F(PrintTest, VectorDevicesNeitherXorNorReadBack) {
  CDC dc;
  ASSERT_TRUE(
      CreatePrinterDC(dc, kPdfPrinterName, Mode(DMPAPER_A4, DMORIENT_PORTRAIT, DMCOLOR_MONOCHROME), Path("v.pdf")));
  ASSERT_GT(dc.StartDoc(DOCINFOW{}), 0);
  dc.StartPage();
  CBrush red(RGB(255, 0, 0));
  dc.FillRect(RECT{0, 0, 600, 600}, &red);
  // XOR needs the pixels already on the page, which a PDF surface cannot give back; the line must
  // be dropped and not drawn as plain ink.
  dc.SetROP2(R2_XORPEN);
  dc.MoveTo(0, 300);
  dc.LineTo(600, 300);  // nothing prints a rubber band
  dc.SetROP2(R2_COPYPEN);
  dc.DrawFocusRect(RECT{10, 10, 500, 500});
  EXPECT_EQ(dc.GetPixel(10, 10), CLR_INVALID);
  dc.EndPage();
  ASSERT_GT(dc.EndDoc(), 0);
  std::string out = File("v");
  test::RunCommand("pdftoppm -r 600 -aa no -aaVector no -x 0 -y 0 -W 600 -H 600 -png -singlefile '" + File("v.pdf") +
                   "' '" + out + "' 2>&1");
  std::string py = File("v.py");
  // The crop is exactly the filled 600 by 600 rectangle, so a single distinct colour in it proves
  // that nothing else was drawn. Red's grey is 0.299 * 255 = 76.
  std::ofstream(py) << "from PIL import Image\nim = Image.open('" << out
                    << ".png').convert('RGB')\n"
                       "print(im.getpixel((300, 300)), im.getpixel((10, 10)), len(set(im.getdata())))\n";
  // Red on a monochrome job is its grey; the XOR line and the focus frame left no mark.
  EXPECT_EQ(test::RunCommand("/usr/bin/python3 " + py + " 2>&1"), "(76, 76, 76) (76, 76, 76) 1\n");
}

TEST_F(PrintTest, AMaskThenItsImageIsOneMaskedImageOnPaper) {
  CDC dc;
  ASSERT_TRUE(CreatePrinterDC(dc, kPdfPrinterName, Mode(DMPAPER_A4), Path("mask.pdf")));
  ASSERT_GT(dc.StartDoc(DOCINFOW{}), 0);
  dc.StartPage();
  CBrush blue(RGB(0, 0, 255));
  dc.FillRect(RECT{0, 0, 64, 64}, &blue);
  // An 8 x 8 icon: mask bits set on the left half, image red there and black elsewhere.
  std::vector<uint8_t> bits(16, 0);
  // Rows of a monochrome bitmap are padded to 16 bits, hence two bytes a row and 16 for the eight
  // rows. 0xF0 sets the four leftmost pixels; the second byte is padding.
  for (int y = 0; y < 8; ++y) bits[y * 2] = 0xF0;
  CBitmap mask, image;
  mask.CreateBitmap(8, 8, 1, 1, bits.data());
  image.CreateDIBSection(8, 8, 24);
  CDC memory;
  memory.CreateCompatibleDC(nullptr);
  CBitmap* old = memory.SelectObject(&image);
  CBrush red(RGB(255, 0, 0));
  memory.FillRect(RECT{0, 0, 4, 8}, &red);
  CDC maskDC;
  maskDC.CreateCompatibleDC(nullptr);
  CBitmap* oldMask = maskDC.SelectObject(&mask);
  // In a blit from a monochrome bitmap, clear bits take the text colour and set bits the
  // background colour. The mask's left half therefore arrives black and its right half white.
  dc.SetTextColor(0x02FFFFFF);
  dc.SetBkColor(0x02000000);
  // On a raster, AND turns the left half black and keeps the blue on the right; XOR then puts red
  // on the left, and its black leaves the right alone. Paper has to show the same result, though
  // neither operation can read the page there. Both blits cover the same rectangle, mask first.
  dc.BitBlt(16, 16, 8, 8, &maskDC, 0, 0, SRCAND);
  dc.BitBlt(16, 16, 8, 8, &memory, 0, 0, SRCINVERT);
  memory.SelectObject(old);
  maskDC.SelectObject(oldMask);
  dc.EndPage();
  ASSERT_GT(dc.EndDoc(), 0);
  std::string out = File("mask");
  test::RunCommand("pdftoppm -r 600 -aa no -aaVector no -x 0 -y 0 -W 64 -H 64 -png -singlefile '" + File("mask.pdf") +
                   "' '" + out + "' 2>&1");
  std::string py = File("mask.py");
  std::ofstream(py) << "from PIL import Image\nim = Image.open('" << out
                    << ".png').convert('RGB')\n"
                       "print(im.getpixel((17, 20)), im.getpixel((22, 20)), im.getpixel((5, 5)))\n";
  // The icon starts at (16, 16) and is 8 wide, so x = 17 is in its masked half, x = 22 in its
  // transparent half, and (5, 5) is outside it.
  EXPECT_EQ(test::RunCommand("/usr/bin/python3 " + py + " 2>&1"), "(255, 0, 0) (0, 0, 255) (0, 0, 255)\n");
}

TEST_F(PrintTest, APreviewDrawsPrinterUnitsOnTheScreenAtAScale) {
  CDC printer;
  ASSERT_TRUE(CreatePrinterDC(printer, kPdfPrinterName, Mode(DMPAPER_A4), Path("never.pdf")));
  test::Canvas screen(200, 200);
  CDC preview;
  // A printer unit lands at 0.1 times its value plus (10, 20).
  ASSERT_TRUE(CreatePreviewDC(preview, printer, screen.bitmap.Surface(), 0.1, POINT{10, 20}));
  // The preview reports the printer's resolution and page size, not those of the 200 by 200
  // canvas, so layout code computes the same positions for both.
  EXPECT_EQ(preview.GetDeviceCaps(LOGPIXELSY), 600);
  EXPECT_EQ(preview.GetDeviceCaps(HORZRES), 4961);
  EXPECT_TRUE(preview.IsPrinting());
  CBrush black(RGB(0, 0, 0));
  // A clip rectangle in printer units is the same place on the preview.
  RECT clip{0, 0, 900, 2000};
  // The right edge of 900 becomes 900 * 0.1 + 10 = 100, so column 99 is the last one painted,
  // although the square itself would reach column 129.
  preview.SelectClipRect(&clip);
  preview.FillRect(RECT{600, 600, 1200, 1200}, &black);
  EXPECT_EQ(screen.At(70, 80), RGB(0, 0, 0));  // (600, 600) * 0.1 + (10, 20)
  // The square's bottom of 1200 becomes 1200 * 0.1 + 20 = 140, which is exclusive, so 139 is its
  // last row.
  EXPECT_EQ(screen.At(99, 139), RGB(0, 0, 0));
  EXPECT_EQ(screen.At(100, 100), RGB(255, 255, 255));  // beyond the clip's 900
  EXPECT_EQ(screen.At(69, 79), RGB(255, 255, 255));
  EXPECT_EQ(preview.GetPixel(650, 650), CLR_INVALID);
  // The printer context only lent its settings and never started a job, so its output path stays
  // unused.
  EXPECT_FALSE(fs::exists(File("never.pdf")));
}

}  // namespace
}  // namespace ost
