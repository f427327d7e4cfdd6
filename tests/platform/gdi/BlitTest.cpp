// Blits: raster operations, the monochrome colour rule, masks, overlapping copies within one
// surface, stretching, and coordinates at the ends of the 32-bit range.
#include <gtest/gtest.h>

#include <climits>

#include "tests/platform/gdi/GdiTestSupport.h"

namespace ost {
namespace {

using test::Canvas;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Gives every pixel its own colour: red tells the column and green the row, so a shifted copy
// cannot pass by chance. Pixel 5, 3 gets 46, 41, 50. For the sizes used here red and green stay
// below 256, and blue is masked to a byte.
void Paint(Canvas& c, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) c.dc.SetPixel(x, y, RGB(x * 9 + 1, y * 13 + 2, (x * 7 + y * 5) & 0xFF));
}

TEST(Blit, RasterOperationsCombinePerChannel) {
  const COLORREF d = RGB(0xF0, 0x0F, 0x55), s = RGB(0xCC, 0x33, 0xAA), p = RGB(0x12, 0x34, 0x56);
  struct Case {
    uint32_t rop;
    // Computed on the whole COLORREF, since bitwise operations keep the channels apart. Inverting
    // also sets the unused top byte, which the mask clears again.
    COLORREF expected;
  } cases[] = {
      {SRCCOPY, s},
      {SRCAND, d & s},
      {SRCINVERT, d ^ s},
      {SRCPAINT, d | s},
      {NOTSRCCOPY, ~s & 0xFFFFFF},
      {DSTINVERT, ~d & 0xFFFFFF},
      {PATCOPY, p},
      {PATINVERT, p ^ d},
      {BLACKNESS, kBlack},
      {WHITENESS, kWhite},
      {0x00BB0226 /* MERGEPAINT: ~S | D */, (~s | d) & 0xFFFFFF},
      {0x00C000CA /* MERGECOPY: P & S */, p & s},
  };
  for (const auto& c : cases) {
    Canvas dst(1, 1, d), src(1, 1, s);
    CBrush brush(p);
    // The selected brush supplies P in the operations that use a pattern.
    dst.dc.SelectObject(&brush);
    ASSERT_TRUE(dst.dc.BitBlt(0, 0, 1, 1, &src.dc, 0, 0, c.rop)) << std::hex << c.rop;
    EXPECT_EQ(dst.At(0, 0), c.expected) << std::hex << c.rop;
  }
}

TEST(Blit, MonochromeSourcesTakeTheTextAndBackgroundColours) {
  // A 1-bit source: 0 bits paint the destination's text colour, 1 bits its background colour.
  uint8_t bits[2] = {0b01000000, 0};  // one row of two pixels: 0, 1
  CBitmap mono;
  ASSERT_TRUE(mono.CreateBitmap(2, 1, 1, 1, bits));
  CDC src;
  src.CreateCompatibleDC(nullptr);
  CBitmap* old = src.SelectObject(&mono);
  Canvas dst(2, 1);
  dst.dc.SetTextColor(RGB(10, 20, 30));
  dst.dc.SetBkColor(RGB(40, 50, 60));
  dst.dc.BitBlt(0, 0, 2, 1, &src, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.At(0, 0), RGB(10, 20, 30));
  EXPECT_EQ(dst.At(1, 0), RGB(40, 50, 60));
  // Puts the first bitmap back so that mono is no longer selected when it is destroyed.
  src.SelectObject(old);

  // Into a 1-bit bitmap, a colour pixel equal to the source's background becomes 1 (white).
  Canvas colour(2, 1, RGB(9, 9, 9));
  colour.dc.SetPixel(1, 0, RGB(1, 2, 3));
  // Going from colour to monochrome the background colour is read from the source context, whereas
  // the first half set its colours on the destination.
  colour.dc.SetBkColor(RGB(1, 2, 3));
  Canvas mask(2, 1, kBlack, 1);
  mask.dc.BitBlt(0, 0, 2, 1, &colour.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(mask.At(0, 0), kBlack);
  EXPECT_EQ(mask.At(1, 0), kWhite);
}

TEST(Blit, MaskAndThenImageShowTheImageWhereMaskBitsAreSet) {
  // The transparent-bitmap sequence: text colour white, background black, the mask with
  // SRCAND, then the image (black outside its shape) with SRCINVERT.
  const int w = 6, h = 4;
  test::TempFolder dir("gdi_mask");
  Canvas background(w, h);
  Paint(background, w, h);
  Canvas image(w, h, kBlack);
  CBitmap mask;
  // Rows of the bitmap are padded to 16 bits: six pixels need one byte but take two, hence 2 * h.
  std::vector<uint8_t> maskBits(2 * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x + y) % 3 == 0) {
        // The leftmost pixel is the highest bit, so x = 3 sets 0x10.
        maskBits[y * 2] |= static_cast<uint8_t>(0x80 >> x);
        image.dc.SetPixel(x, y, RGB(200, 100 + x, 50 + y));
      }
  ASSERT_TRUE(mask.CreateBitmap(w, h, 1, 1, maskBits.data()));
  CDC maskDC;
  maskDC.CreateCompatibleDC(nullptr);
  CBitmap* old = maskDC.SelectObject(&mask);
  Canvas screen(w, h);
  screen.dc.BitBlt(0, 0, w, h, &background.dc, 0, 0, SRCCOPY);
  screen.dc.SetTextColor(0x02FFFFFF);
  screen.dc.SetBkColor(0x02000000);
  // A 0 bit of the mask turns into the white text colour, and AND with white keeps the background.
  // A 1 bit turns into black and clears the pixel, making room for the image.
  screen.dc.BitBlt(0, 0, w, h, &maskDC, 0, 0, SRCAND);
  // XOR with a cleared pixel gives the image colour itself, and the image's black outside its
  // shape leaves the background unchanged. Without the AND step first, image and background would
  // mix.
  screen.dc.BitBlt(0, 0, w, h, &image.dc, 0, 0, SRCINVERT);
  maskDC.SelectObject(old);

  std::string png = dir.path() + "/masked.png";
  // The result goes through a PNG file and is read back by a separate decoder, so the check does
  // not rest on this library's own pixel access alone.
  ASSERT_TRUE(WritePng(screen.bitmap, CString(Utf8ToUtf16(png))));
  std::vector<std::pair<int, int>> points;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) points.push_back({x, y});
  auto pil = test::PilPixels(png, points);
  // Makes sure that every point was answered; the lookup below would otherwise insert an empty
  // string for a missing one.
  ASSERT_EQ(pil.size(), points.size());
  for (auto [x, y] : points) {
    COLORREF want = (x + y) % 3 == 0 ? image.At(x, y) : background.At(x, y);
    std::string rgb =
        std::to_string(GetRValue(want)) + "," + std::to_string(GetGValue(want)) + "," + std::to_string(GetBValue(want));
    EXPECT_EQ(pil[std::make_pair(x, y)], rgb) << x << "," << y;
  }
}

TEST(Blit, OverlappingCopiesWithinOneSurfaceEqualACopyThroughATemporary) {
  const int w = 16, h = 12;
  // SRCCOPY, and SRCINVERT which reads the destination too.
  for (uint32_t rop : {SRCCOPY, SRCINVERT})
    for (POINT shift :
         {POINT{3, 0}, POINT{-3, 0}, POINT{0, 2}, POINT{0, -2}, POINT{2, 3}, POINT{-4, -1}, POINT{5, -3}}) {
      Canvas c(w, h);
      Paint(c, w, h);
      Canvas expected(w, h);
      // Copied before anything moves, so that both canvases start from the same picture.
      expected.dc.BitBlt(0, 0, w, h, &c.dc, 0, 0, SRCCOPY);
      Canvas temp(10, 8);
      temp.dc.BitBlt(0, 0, 10, 8, &c.dc, 3, 2, SRCCOPY);
      expected.dc.BitBlt(3 + shift.x, 2 + shift.y, 10, 8, &temp.dc, 0, 0, rop);
      // Source and target share pixels, so copying in a fixed row or column order would read some
      // that were already overwritten. With the shift 5, -3 the target covers x 8 to 17 and y -1
      // to 6, which also brings clipping at two edges into play.
      c.dc.BitBlt(3 + shift.x, 2 + shift.y, 10, 8, &c.dc, 3, 2, rop);
      EXPECT_EQ(c.Raw(), expected.Raw()) << std::hex << rop << std::dec << " " << shift.x << "," << shift.y;
    }
}

TEST(Blit, EveryBlitIsClippedToBothSurfaces) {
  Canvas src(8, 8, kRed);
  struct Case {
    // Several cases have a position plus a size beyond the int range, such as INT_MAX - 2 plus 10,
    // so the clipping has to work without overflowing.
    int x, y, w, h, xs, ys;
  } cases[] = {
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0},
      {0, 0, INT_MAX, INT_MAX, INT_MIN, INT_MIN},
      {-3, -3, 8, 8, 0, 0},
      {0, 0, 8, 8, INT_MAX - 4, INT_MAX - 4},
      {INT_MAX - 2, INT_MAX - 2, 10, 10, 0, 0},
      {2, 2, 100000, 100000, 4, 4},
  };
  for (const auto& c : cases) {
    Canvas dst(8, 8);
    dst.dc.BitBlt(c.x, c.y, c.w, c.h, &src.dc, c.xs, c.ys, SRCCOPY);
    // Half the size plus one keeps the source extent positive and within range even for INT_MAX.
    dst.dc.StretchBlt(c.x, c.y, c.w, c.h, &src.dc, c.xs, c.ys, c.w / 2 + 1, c.h / 2 + 1, SRCCOPY);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        COLORREF p = dst.At(x, y);
        // The source is all red and the destination starts white, so any other colour would have
        // come from outside the source.
        EXPECT_TRUE(p == kRed || p == kWhite) << x << "," << y;
      }
  }
  // Where both surfaces overlap the copy lands exactly.
  Canvas dst(8, 8);
  // The target covers -3 to 4 in both directions, so 4, 4 is the last pixel written and 5, 5 keeps
  // its white.
  dst.dc.BitBlt(-3, -3, 8, 8, &src.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.At(4, 4), kRed);
  EXPECT_EQ(dst.At(5, 5), kWhite);
  Canvas dst2(8, 8);
  dst2.dc.BitBlt(2, 2, 100000, 100000, &src.dc, 4, 4, SRCCOPY);
  EXPECT_EQ(dst2.At(5, 5), kRed);
  EXPECT_EQ(dst2.At(6, 6), kWhite);  // beyond the source's 4 remaining pixels
}

TEST(Blit, HalftoneStretchAveragesWhereColorOnColorPicks) {
  Canvas stripes(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) stripes.dc.SetPixel(x, y, x % 2 ? kWhite : kBlack);
  Canvas halftone(2, 2), picked(2, 2);
  halftone.dc.SetStretchBltMode(HALFTONE);
  picked.dc.SetStretchBltMode(COLORONCOLOR);
  halftone.dc.StretchBlt(0, 0, 2, 2, &stripes.dc, 0, 0, 8, 8, SRCCOPY);
  picked.dc.StretchBlt(0, 0, 2, 2, &stripes.dc, 0, 0, 8, 8, SRCCOPY);
  // Each target pixel stands for four columns, two black and two white, so an average lies near
  // the middle. The wide range leaves the exact filter open, while the picking mode must return
  // one of the two source colours.
  int grey = GetRValue(halftone.At(0, 0));
  EXPECT_GT(grey, 64);
  EXPECT_LT(grey, 192);
  EXPECT_TRUE(picked.At(0, 0) == kBlack || picked.At(0, 0) == kWhite);
  // Mirrored by a negative width.
  Canvas ramp(4, 1);
  for (int x = 0; x < 4; ++x) ramp.dc.SetPixel(x, 0, RGB(x * 60, 0, 0));
  Canvas mirror(8, 1);
  mirror.dc.SetStretchBltMode(COLORONCOLOR);
  // Starting at 8 with width -8 covers pixels 0 to 7 from right to left. Each of the four source
  // pixels fills two, so red 0 lands at the right end and 3 * 60 = 180 at the left.
  mirror.dc.StretchBlt(8, 0, -8, 1, &ramp.dc, 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(GetRValue(mirror.At(7, 0)), 0);
  EXPECT_EQ(GetRValue(mirror.At(0, 0)), 180);
}

TEST(Blit, ImageThroughAGreyMaskBlendsByTheMaskLevel) {
  Canvas bg(3, 1, RGB(0, 0, 200));
  Canvas image(3, 1, RGB(200, 0, 0));
  Canvas mask(3, 1);
  mask.dc.SetPixel(0, 0, kWhite);
  mask.dc.SetPixel(1, 0, kBlack);
  mask.dc.SetPixel(2, 0, RGB(128, 128, 128));
  ASSERT_TRUE(bg.dc.DrawImageThroughMask(RECT{0, 0, 3, 1}, image.bitmap, POINT{0, 0}, mask.bitmap));
  EXPECT_EQ(bg.At(0, 0), RGB(200, 0, 0));
  EXPECT_EQ(bg.At(1, 0), RGB(0, 0, 200));
  COLORREF mixed = bg.At(2, 0);
  // The mask level 128 of 255 takes about half of each: 200 * 128 / 255 is about 100 red from the
  // image, and the remaining 127 parts leave about 100 blue. The tolerance of 2 allows for
  // rounding.
  EXPECT_NEAR(GetRValue(mixed), 100, 2);
  EXPECT_NEAR(GetBValue(mixed), 100, 2);
}

}  // namespace
}  // namespace ost
