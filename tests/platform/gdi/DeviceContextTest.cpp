// Memory contexts, objects, capabilities, saved states, clipping, pixels and device-independent
// bits.
#include <gtest/gtest.h>

#include <climits>

#include "platform/gdi/PixelFormat.h"
#include "tests/platform/gdi/GdiTestSupport.h"

namespace ost {
namespace {

using test::Canvas;

// Halves go away from zero whatever the signs: 5 x 3 / 2 is 7.5 and gives 8, -7.5 gives -8, while
// 7 / 3 gives 2 and 8 / 3 gives 3. A quotient outside 32 bits answers -1, as a zero divisor does:
// INT_MIN x -1 would be 2147483648, one more than INT_MAX.
TEST(MulDiv, RoundsAHalfAwayFromZeroAndRefusesWhatCannotBe) {
  struct Case {
    int32_t a, b, c, result;
  } cases[] = {
      {5, 3, 2, 8},
      {-5, 3, 2, -8},
      {5, -3, 2, -8},
      {-5, -3, -2, -8},
      {7, 1, 3, 2},
      {8, 1, 3, 3},
      {600, 72, 600, 72},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // the 64-bit product does not overflow
      {INT_MAX, 2, 1, -1},                   // result beyond 32 bits
      {INT_MIN, 1, 1, INT_MIN},
      {INT_MIN, -1, 1, -1},
      {10, 10, 0, -1},  // divisor 0
  };
  for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << " " << c.b << " " << c.c;
}

TEST(Colors, FlagByteIsIgnoredAndCairoOrderIsBlueLow) {
  EXPECT_EQ(gdi::ColorToPixel(RGB(0x12, 0x34, 0x56)), 0xFF123456u);
  // A COLORREF holds red in its low byte and a pixel holds blue there, so 0x02563412 is red 0x12,
  // green 0x34, blue 0x56. The 0x02 on top must not reach the pixel's alpha byte, which is 0xFF
  // here.
  EXPECT_EQ(gdi::ColorToPixel(0x02563412), 0xFF123456u);
  EXPECT_EQ(gdi::PixelToColor(0xFF123456u), RGB(0x12, 0x34, 0x56));
  Canvas c(2, 1);
  c.dc.SetPixel(0, 0, 0x02C0C0C0);
  EXPECT_EQ(c.At(0, 0), RGB(0xC0, 0xC0, 0xC0));
  CBrush black(0x02000000);
  c.dc.FillRect(RECT{1, 0, 2, 1}, &black);
  // Read raw because At gives a COLORREF without the top byte, which would hide a wrong alpha.
  EXPECT_EQ(c.Raw()[1], 0xFF000000u);
}

TEST(MemoryDC, WorksWithoutAWindowAndStartsWithAOnePixelMonochromeBitmap) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  BITMAP bm;
  ASSERT_TRUE(dc.GetCurrentBitmap()->GetBitmap(&bm));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // A bitmap compatible with such a context is monochrome too, as on Windows; one compatible
  // with the screen has colour.
  CBitmap fromMemory, fromScreen;
  ASSERT_TRUE(fromMemory.CreateCompatibleBitmap(&dc, 8, 8));
  ASSERT_TRUE(fromScreen.CreateCompatibleBitmap(nullptr, 8, 8));
  EXPECT_EQ(fromMemory.BitsPixel(), 1);
  EXPECT_EQ(fromScreen.BitsPixel(), 24);
  // The depth of a compatible bitmap follows the bitmap selected at that moment: the same context
  // gave 1 bit above and gives 24 after this call.
  CBitmap* old = dc.SelectObject(&fromScreen);
  EXPECT_EQ(old->Width(), 1);
  CBitmap compatible;
  compatible.CreateCompatibleBitmap(&dc, 4, 4);
  EXPECT_EQ(compatible.BitsPixel(), 24);
  // fromScreen is declared after dc and so destroyed before it; the first bitmap goes back in
  // while both are alive.
  dc.SelectObject(old);
  // Text is measured with no surface or display at all.
  ASSERT_TRUE(test::UsePinnedFonts());
  EXPECT_GT(dc.GetTextExtent(u"measured").cx, 0);
}

TEST(MemoryDC, ScreenCapabilities) {
  // The sizes expected below are worked out from this screen size, so it is set before they are
  // asked for.
  SetScreenSize(1920, 1080);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 1920);
  EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 1080);
  EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 508);  // 1920 pixels at 96 dpi
  // 1080 pixels x 25.4 mm / 96 dpi is 285.75 mm, rounded to the nearest millimetre.
  EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), 286);
  EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 0);  // printers only
  EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASDISPLAY);
  EXPECT_EQ(dc.GetDeviceCaps(BITSPIXEL), 1);  // the bitmap it holds
}

TEST(Objects, SelectAnswersThePreviousOneAndGetObjectDescribesEach) {
  Canvas c(4, 4);
  CPen a(PS_DOT, 1, RGB(1, 2, 3)), b(PS_SOLID, 3, RGB(4, 5, 6));
  // A fresh context already holds the stock black pen, so even the first selection has a previous
  // object to answer.
  CPen* stock = c.dc.SelectObject(&a);
  EXPECT_EQ(stock, StockPen(BLACK_PEN));
  EXPECT_EQ(c.dc.SelectObject(&b), &a);
  EXPECT_EQ(c.dc.SelectObject(stock), &b);
  LOGPEN lp;
  EXPECT_EQ(a.GetObject(sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, static_cast<uint32_t>(PS_DOT));
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  // One byte too few gives 0 rather than a truncated record, so callers can tell failure from the
  // byte count of a success.
  EXPECT_EQ(a.GetObject(sizeof lp - 1, &lp), 0);  // short buffer

  LOGBRUSH lb;
  CBrush brush(RGB(9, 8, 7));
  ASSERT_TRUE(brush.GetObject(sizeof lb, &lb));
  EXPECT_EQ(lb.lbStyle, BS_SOLID);
  EXPECT_EQ(lb.lbColor, RGB(9, 8, 7));
  EXPECT_EQ(StockBrush(NULL_BRUSH)->GetLogBrush(&lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbStyle, BS_NULL);

  CFont font;
  // The escapement is in tenths of a degree, so 900 is text running straight up; the negative
  // height asks for a character height rather than a cell height.
  font.CreateFont(-13, 0, 900, 0, FW_BOLD, 1, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, u"ＭＳ ゴシック");
  LOGFONTW lf;
  ASSERT_EQ(font.GetObject(sizeof lf, &lf), static_cast<int>(sizeof lf));
  EXPECT_EQ(lf.lfHeight, -13);
  EXPECT_EQ(lf.lfEscapement, 900);
  EXPECT_EQ(std::u16string(lf.lfFaceName), u"ＭＳ ゴシック");

  for (int bits : {1, 24, 32}) {
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateDIBSection(13, 5, bits));
    BITMAP bm;
    ASSERT_EQ(bmp.GetObject(sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 13);
    EXPECT_EQ(bm.bmHeight, 5);
    EXPECT_EQ(bm.bmBitsPixel, bits);
    // Rows are counted in whole 16-bit words: 13 pixels take 2 bytes at 1 bit, 40 at 24 bits (39
    // rounded up) and 52 at 32 bits. The rows passed to SetDIBits are padded to 4 bytes instead.
    EXPECT_EQ(bm.bmWidthBytes, ((13 * bits + 15) / 16) * 2);
  }
  CBitmap bad;
  // Refused in turn: an empty width, a width beyond what a surface can have, and a depth other
  // than 1, 24 or 32.
  EXPECT_FALSE(bad.CreateDIBSection(0, 5, 24));
  EXPECT_FALSE(bad.CreateDIBSection(40000, 5, 24));
  EXPECT_FALSE(bad.CreateDIBSection(5, 5, 16));
  // Stock objects are shared by all contexts, so deleting one is refused.
  EXPECT_FALSE(StockPen(BLACK_PEN)->DeleteObject());
}

TEST(Objects, AContextKeepsDrawingWithAnObjectDeletedWhileSelected) {
  Canvas c(4, 1);
  {
    CBrush doomed(RGB(0, 200, 0));
    c.dc.SelectObject(&doomed);
    doomed.DeleteObject();
    c.dc.Rectangle(0, 0, 3, 1);
  }  // destroyed while selected: the context holds its own copy of the description
  c.dc.SelectStockObject(NULL_PEN);
  // The first rectangle is one pixel high, so its black outline covered (2, 0). Green there can
  // come only from this call, made after the brush was destroyed. With no pen the right and bottom
  // edges stay unpainted, hence the extra pixel each way.
  c.dc.Rectangle(0, 0, 5, 2);
  EXPECT_EQ(c.At(2, 0), RGB(0, 200, 0));
}

TEST(SavedStates, RestoreByNumberDropsLaterStates) {
  Canvas c(8, 8);
  c.dc.SetTextColor(RGB(1, 1, 1));
  int first = c.dc.SaveDC();
  c.dc.SetTextColor(RGB(2, 2, 2));
  c.dc.IntersectClipRect(1, 1, 4, 4);
  int second = c.dc.SaveDC();
  c.dc.SetTextColor(RGB(3, 3, 3));
  c.dc.SetViewportOrg(5, 5);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  // -1 means the latest saved state, here the second: its text colour, origin and clip come back
  // together, and the state leaves the stack.
  EXPECT_TRUE(c.dc.RestoreDC(-1));
  EXPECT_EQ(c.dc.GetTextColor(), RGB(2, 2, 2));
  EXPECT_EQ(c.dc.GetViewportOrg(), (POINT{0, 0}));
  RECT box;
  EXPECT_EQ(c.dc.GetClipBox(&box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{1, 1, 4, 4}));
  // The first state is still saved, so these two become numbers 2 and 3; restoring number 1 must
  // discard both.
  c.dc.SaveDC();
  c.dc.SaveDC();
  EXPECT_TRUE(c.dc.RestoreDC(first));
  EXPECT_EQ(c.dc.GetTextColor(), RGB(1, 1, 1));
  EXPECT_EQ(c.dc.GetClipBox(&box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 0, 8, 8}));
  // Restoring a state also removes it, so number 1 cannot be restored twice.
  EXPECT_FALSE(c.dc.RestoreDC(1));  // nothing saved any more
  EXPECT_FALSE(c.dc.RestoreDC(0));
}

TEST(Clipping, SelectIntersectAndGetClipBoxWithAViewportOrigin) {
  Canvas c(20, 20);
  c.dc.SetViewportOrg(5, 5);
  RECT box;
  EXPECT_EQ(c.dc.GetClipBox(&box), SIMPLEREGION);
  // The box is the 20 x 20 bitmap less the origin (5, 5): device 0 to 20 becomes logical -5 to 15.
  EXPECT_EQ(box, (RECT{-5, -5, 15, 15}));  // logical units
  EXPECT_EQ(c.dc.IntersectClipRect(0, 0, 10, 10), SIMPLEREGION);
  c.dc.GetClipBox(&box);
  EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
  CBrush red(RGB(255, 0, 0));
  c.dc.FillRect(RECT{-10, -10, 30, 30}, &red);
  // Logical (-1, -1) is device (4, 4): inside the bitmap, yet reading is refused because the clip
  // starts at device 5.
  EXPECT_EQ(c.At(-1, -1), CLR_INVALID);  // outside the clip
  EXPECT_EQ(c.At(0, 0), RGB(255, 0, 0));
  // The clip stays where it is on the device when the origin moves.
  c.dc.SetViewportOrg(0, 0);
  EXPECT_EQ(c.At(4, 4), CLR_INVALID);
  EXPECT_EQ(c.At(5, 5), RGB(255, 0, 0));
  // Right and bottom are exclusive: the clip covers device 5 to 14.
  EXPECT_EQ(c.At(15, 15), CLR_INVALID);
  // SelectClipRgn takes device units and replaces the clip; an empty one is NULLREGION.
  CRgn rgn;
  rgn.CreateRectRgn(2, 3, 4, 5);
  EXPECT_EQ(c.dc.SelectClipRgn(&rgn), SIMPLEREGION);
  c.dc.SetViewportOrg(1, 1);
  c.dc.GetClipBox(&box);
  // Device (2, 3, 4, 5) seen from an origin of (1, 1).
  EXPECT_EQ(box, (RECT{1, 2, 3, 4}));
  rgn.SetRectRgn(30, 30, 40, 40);
  EXPECT_EQ(c.dc.SelectClipRgn(&rgn), NULLREGION);
  EXPECT_EQ(c.dc.SelectClipRgn(nullptr), SIMPLEREGION);
  c.dc.SetViewportOrg(0, 0);
  // The clip is gone, so this pixel can be read at last; white shows that the large red fill did
  // not spill over.
  EXPECT_EQ(c.At(4, 4), RGB(255, 255, 255));
}

TEST(Pixels, SetPixelAndGetPixelAnswerInvalidOutside) {
  Canvas c(4, 4);
  EXPECT_EQ(c.dc.SetPixel(3, 3, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(c.At(3, 3), RGB(1, 2, 3));
  // The extreme coordinates check that the range test does not wrap around when it adds an origin.
  for (POINT p : {POINT{4, 0}, POINT{0, 4}, POINT{-1, 0}, POINT{INT_MAX, INT_MAX}, POINT{INT_MIN, INT_MIN}}) {
    EXPECT_EQ(c.dc.SetPixel(p.x, p.y, 0), CLR_INVALID);
    EXPECT_EQ(c.At(p.x, p.y), CLR_INVALID);
  }
  // On a 1-bit bitmap colours become black or white.
  Canvas mono(2, 1, RGB(0, 0, 0), 1);
  // The answer is the colour really stored, not the one asked for: light grey becomes white.
  EXPECT_EQ(mono.dc.SetPixel(0, 0, RGB(200, 200, 200)), RGB(255, 255, 255));
  EXPECT_EQ(mono.At(1, 0), RGB(0, 0, 0));
}

TEST(DibBits, TwentyFourBitBottomUpRowsRoundTrip) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateDIBSection(3, 2, 24));
  BITMAPINFO info;
  info.bmiHeader.biWidth = 3;
  info.bmiHeader.biHeight = 2;  // bottom-up
  info.bmiHeader.biBitCount = 24;
  // Rows of 9 bytes padded to 12, the bottom row first.
  std::vector<uint8_t> bits = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0};
  // The first stored row lands on y = 1. Its bytes 1, 2, 3 are blue, green, red, so pixel (0, 1)
  // reads RGB(3, 2, 1).
  EXPECT_EQ(SetDIBits(nullptr, bmp, 0, 2, bits.data(), &info), 2);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&bmp);
  EXPECT_EQ(dc.GetPixel(0, 1), RGB(3, 2, 1));  // bottom row, blue first
  EXPECT_EQ(dc.GetPixel(2, 0), RGB(18, 17, 16));
  dc.SelectObject(old);
  // Filled with 0xEE so that the comparison also proves that the padding bytes are written as
  // zeros.
  std::vector<uint8_t> back(24, 0xEE);
  EXPECT_EQ(GetDIBits(nullptr, bmp, 0, 2, back.data(), &info), 2);
  EXPECT_EQ(back, bits);
  // Top-down, one scan line from the second.
  info.bmiHeader.biHeight = -2;
  std::vector<uint8_t> row(12);
  EXPECT_EQ(GetDIBits(nullptr, bmp, 1, 5, row.data(), &info), 1);
  EXPECT_EQ(row[0], 1);
  // The header alone.
  BITMAPINFO query;
  EXPECT_EQ(GetDIBits(nullptr, bmp, 0, 0, nullptr, &query), 2);
  EXPECT_EQ(query.bmiHeader.biBitCount, 24);
  // Two rows of 12 bytes, padding included.
  EXPECT_EQ(query.bmiHeader.biSizeImage, 24u);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST(SurfaceDC, DrawsAtItsOriginWithinItsClipAndReportsWhatChanged) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 100);
  std::vector<RECT> reports;
  {
    CDC dc;
    RECT clip{10, 10, 60, 60};
    // The origin and the clip are in surface pixels. The callback refers to reports, which is
    // declared outside the block because the destructor of dc still calls it.
    ASSERT_TRUE(dc.AttachSurface(surface, POINT{20, 30}, &clip, [&](const RECT& r) { reports.push_back(r); }));
    EXPECT_FALSE(dc.IsPrinting());
    EXPECT_TRUE(dc.HasPixelAccess());
    RECT box;
    dc.GetClipBox(&box);
    EXPECT_EQ(box, (RECT{-10, -20, 40, 30}));  // the clip in the context's own pixels
    CBrush red(RGB(255, 0, 0));
    dc.FillRect(RECT{0, 0, 5, 5}, &red);
    // On the surface this is (55, 55) to (80, 90), cut to (60, 60) by the clip.
    dc.FillRect(RECT{35, 25, 60, 60}, &red);  // partly beyond the clip
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(45, 0), CLR_INVALID);
    dc.FinishDrawing();
    ASSERT_EQ(reports.size(), 1u);
    // One report joins both fills: (20, 30, 25, 35) and (55, 55, 60, 60) give their common
    // bounding box.
    EXPECT_EQ(reports[0], (RECT{20, 30, 60, 60}));  // surface pixels, clipped
    dc.FinishDrawing();                             // nothing new drawn: no report
    EXPECT_EQ(reports.size(), 1u);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
    dc.SelectObject(&pen);
    dc.MoveTo(1, 10);
    // The end point is not drawn: x = 1 to 5 is painted, surface 21 to 25.
    dc.LineTo(6, 10);
  }  // the destructor ends the drawing
  ASSERT_EQ(reports.size(), 2u);
  // A line's rectangle holds its end point too: the report may be larger than the pixels drawn,
  // never smaller.
  EXPECT_EQ(reports[1], (RECT{21, 40, 27, 41}));
  // Cairo must finish pending drawing before its pixels are read directly.
  cairo_surface_flush(surface);
  auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
  int stride = cairo_image_surface_get_stride(surface) / 4;
  // The top byte of an RGB24 pixel is undefined in Cairo, so it is masked off.
  EXPECT_EQ(data[30 * stride + 20] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(data[30 * stride + 19] & 0xFFFFFF, 0u);  // untouched (a new surface is black)
  EXPECT_EQ(data[59 * stride + 59] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(data[60 * stride + 60] & 0xFFFFFF, 0u);
  cairo_surface_destroy(surface);
  CDC bad;
  cairo_surface_t* a8 = cairo_image_surface_create(CAIRO_FORMAT_A8, 4, 4);
  EXPECT_FALSE(bad.AttachSurface(a8));
  // Attaching does not take over the caller's reference: the test destroys its surfaces itself.
  cairo_surface_destroy(a8);
}

}  // namespace
}  // namespace ost
