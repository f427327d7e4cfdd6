/*
 * Checks the framework's drawing helpers by painting on small canvases and comparing exact pixels,
 * so that a changed rounding or an edge moved by one pixel shows. The colour helpers are tested as
 * plain arithmetic, the others through what they leave on a canvas that is white unless another
 * colour is given. Source bitmaps come from Paint, which colours each pixel by its position, so a
 * copied pixel tells where it came from. The mask blend is checked twice: on raw pixel buffers
 * against a scalar rule, and through a device context with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/gdi/PixelFormat.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "ui/framework/Draw.h"

namespace ost {
namespace {

using test::Canvas;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 24-bit bitmap whose pixel (x, y) has the colour `colorAt` gives.
template <class F>
void Paint(CBitmap* b, int w, int h, F colorAt) {
  // A failed ASSERT leaves only this helper, not the test that called it, and it compiles only in
  // a function returning void.
  ASSERT_TRUE(b->CreateDIBSection(w, h, 24));
  CBitmapPixels px(b->Surface());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.Row(y)[x] = gdi::ColorToPixel(colorAt(x, y));
}

TEST(DrawColors, HighlightShadowAndArithmetic) {
  // The highlight adds 63 to each channel and stops at 255: 10 gives 73, 200 gives 255. The shadow
  // is not a fixed step down, since 192 and 200 both give 128, while 64 and 10 give 0.
  struct Case {
    COLORREF in, light, dark;
  } cases[] = {{0x000000, RGB(63, 63, 63), 0},
               {RGB(192, 192, 192), RGB(255, 255, 255), RGB(128, 128, 128)},
               {0x2C0C0C0, RGB(255, 255, 255), RGB(128, 128, 128)},  // the flag byte is dropped
               {RGB(10, 64, 200), RGB(73, 127, 255), RGB(0, 0, 128)}};
  for (const Case& c : cases) {
    // No case expects 1, so an output left unwritten fails.
    COLORREF light = 1, dark = 1;
    CGGetHighlightShadowColors(c.in, &light, &dark);
    EXPECT_EQ(light, c.light) << std::hex << c.in;
    EXPECT_EQ(dark, c.dark) << std::hex << c.in;
  }
  COLORREF lighter;
  CGLightenColor(RGB(200, 10, 0), &lighter);
  // Each channel gains 98: 200 would be 298 and stops at 255, 10 becomes 108, 0 becomes 98.
  EXPECT_EQ(lighter, RGB(255, 108, 98));
  // 200 x 1.5 is 300 and stops at 255; a negative factor ends at 0 instead of wrapping round.
  EXPECT_EQ(CGScaleColor(RGB(100, 200, 50), 1.5), RGB(150, 255, 75));
  EXPECT_EQ(CGScaleColor(RGB(100, 200, 50), -1), RGB(0, 0, 0));
  // 16 - 20 is below zero and stops at 0, and the flag byte does not survive.
  EXPECT_EQ(CGAddToColor(0x2101010, -20), RGB(0, 0, 0));
  EXPECT_EQ(CGDarkenColor(RGB(255, 5, 0)), RGB(204, 4, 0));
  // A quarter more, with fractions dropped: 250 would be 312 and stops at 255, 3 gives 3.75 and
  // stays 3.
  EXPECT_EQ(CGBrightenColor(RGB(100, 250, 3)), RGB(125, 255, 3));
  // The mean of each channel, rounded down: 255 and 0 give 127, 1 and 2 give 1.
  EXPECT_EQ(CGMixColors(RGB(255, 0, 1), RGB(0, 255, 2)), RGB(127, 127, 1));
  EXPECT_EQ(ContrastTextColor(RGB(128, 128, 128)), 0x2FFFFFFu);  // 384: still dark
  // The channel sum is now 385, one over the limit, and the text turns black.
  EXPECT_EQ(ContrastTextColor(RGB(128, 128, 129)), CG_BLACK);
  COLORREF a = RGB(1, 1, 1), b = RGB(2, 2, 2);
  // Whichever of the two colours equals the third takes the other's value: first a becomes b's 2,
  // then b becomes a's 3.
  ResolveColorClash(&a, &b, RGB(1, 1, 1));
  EXPECT_EQ(a, RGB(2, 2, 2));
  a = RGB(3, 3, 3);
  ResolveColorClash(&a, &b, RGB(2, 2, 2));
  EXPECT_EQ(b, RGB(3, 3, 3));
}

TEST(DrawFrames, ThreeDimensionalRingsOwnTheirCorners) {
  Canvas c(10, 10);
  CGDraw3DFrame(&c.dc, RECT{0, 0, 10, 10}, 2, kRed, kBlue);
  // In each ring the first colour has the top left and bottom left corners, the second the top
  // right and bottom right. On row 0 red therefore stops at x = 8, and on row 9 it has x = 0
  // alone.
  EXPECT_EQ(c.Map(kRed, RECT{0, 0, 10, 10}),
            (std::vector<std::string>{"#########.", "########..", "##........", "##........", "##........",
                                      "##........", "##........", "##........", "##........", "#........."}));
  EXPECT_EQ(c.Map(kBlue, RECT{0, 0, 10, 10}),
            (std::vector<std::string>{".........#", "........##", "........##", "........##", "........##",
                                      "........##", "........##", "........##", "..########", ".#########"}));
}

TEST(DrawFrames, FrameRectFillsWhenTheFrameMeets) {
  Canvas c(10, 24);
  CGDrawFrameRect(&c.dc, RECT{1, 2, 6, 22}, 3, 1, kRed, kBlue);
  int red = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 10; ++x) red += c.At(x, y) == kRed;
  // The rectangle is 5 wide and 20 high. Two frame sides of 3 need 6 columns, so they meet and all
  // 100 pixels take the frame colour, with no inside left.
  EXPECT_EQ(red, 100);
  EXPECT_EQ(c.At(0, 2), kWhite);

  Canvas d(10, 10);
  // This overload takes a position and a size: columns 1 to 8, of which 1, 2 and 7, 8 are frame
  // and 3 to 6 inside.
  CGDrawFrameRect(&d.dc, 1, 1, 8, 8, 2, 1, kRed, kBlue);
  EXPECT_EQ(d.Map(kBlue, RECT{0, 0, 10, 10})[4], "...####...");
  EXPECT_EQ(d.Map(kRed, RECT{0, 0, 10, 10})[4], ".##....##.");

  Canvas e(8, 8);
  // The colours go left, top, right, bottom.
  CGDrawBorders(&e.dc, RECT{0, 0, 8, 8}, 2, kRed, kBlue, RGB(0, 255, 0), RGB(0, 0, 0));
  EXPECT_EQ(e.At(0, 0), kRed);   // left strip up to b - w
  EXPECT_EQ(e.At(2, 0), kBlue);  // top strip between the side strips
  EXPECT_EQ(e.At(7, 0), RGB(0, 255, 0));
  EXPECT_EQ(e.At(0, 7), RGB(0, 0, 0));  // bottom strip the whole width
  CGDrawBorders(&e.dc, RECT{0, 0, 8, 8}, 0, kBlue, kBlue, kBlue, kBlue);
  // A width of 0 draws nothing, so the earlier red stays.
  EXPECT_EQ(e.At(0, 0), kRed);
}

TEST(DrawGrid, LinesAtTheStepsAndNoneWhenTooDense) {
  struct Case {
    double minimum, maximum, step;
    std::vector<int> rows;
  } cases[] = {
      {0, 100, 25, {0, 25, 50, 75, 100}},
      {0, 100, 0, {}},
      {0, 100, -5, {}},
      {0, 100, 1e-9, {}},  // millions of lines: none
      {0, 100, 0.5, {}},   // two a pixel: none
      {0, 100, NAN, {}},
      {10, 20, 5, {0, 50, 100}},
  };
  for (const Case& k : cases) {
    // 101 rows, so that the lines at both ends of the range, rows 0 and 100, fall on the canvas.
    Canvas c(12, 101);
    CGDrawGridLines(&c.dc, 0, 0, 10, 100, k.minimum, k.maximum, k.step, PS_SOLID, kRed);
    std::vector<int> rows;
    for (int y = 0; y < 101; ++y) {
      if (c.At(5, y) == kRed) rows.push_back(y);
    }
    EXPECT_EQ(rows, k.rows) << k.step;
    // The line runs from x = 0 to 9. Where no line is expected, row 0 is probed instead.
    EXPECT_EQ(c.At(10, k.rows.empty() ? 0 : k.rows[0]), kWhite);  // the end pixel is left out
  }
  Canvas v(101, 3);
  CGFillVGridLines(&v.dc, 0, 0, 100, 3, 0, 100, 50, kBlue);
  EXPECT_EQ(v.Map(kBlue, RECT{0, 1, 101, 2})[0], "#" + std::string(49, '.') + "#" + std::string(49, '.') + "#");
  Canvas l(4, 101);
  CGDrawLogGridLines(&l.dc, 0, 0, 3, 100, 0, 1, PS_SOLID, kBlue);  // one decade: 1, 2, ... 10
  std::vector<int> rows;
  for (int y = 0; y < 101; ++y) {
    if (l.At(1, y) == kBlue) rows.push_back(y);
  }
  std::vector<int> expected;
  // The exponent falls from 1 at row 0 to 0 at row 100, so 10 is at row 0, 2 at row 70 and 1 at
  // row 100. Rows shrink as j grows, hence the sort before comparing.
  for (int j = 1; j <= 10; ++j) expected.push_back(static_cast<int>(std::floor((std::log10(j) - 1) / -1 * 100 + 0.5)));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(rows, expected);
}

// The blend runs eight pixels at a time with the rest one by one: every pixel, whatever its
// place in a row, offset or row width, is the plain per-pixel rule's, over every grey.
TEST(DrawBitmaps, MaskBlendOfEveryGreyAtEveryPlaceIsThePerPixelRule) {
  const auto rule = [](uint32_t p, uint32_t m, uint32_t b) {
    // The mean of the mask's channels chooses among three bands: above 248 the image pixel stays
    // as it is, up to 8 the background replaces it, and between them both are weighted.
    const uint32_t g = (((m >> 16) & 0xFF) + ((m >> 8) & 0xFF) + (m & 0xFF)) / 3;
    if (g > 248) return p;
    if (g <= 8) return 0xFF000000u | (b & 0xFFFFFFu);
    uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
      // The shift divides by 256, not 255, so white over white at grey 128 gives 65025 >> 8 = 254.
      // A faster version must keep this loss to match.
      const uint32_t c = (((p >> shift) & 0xFF) * g + ((b >> shift) & 0xFF) * (255 - g)) >> 8;
      out |= (c & 0xFF) << shift;
    }
    return out;
  };
  struct Case {
    int width, backWidth;
    POINT offset;
  };
  // Widths 1 and 7 have only a remainder, 8 is one full group, and 9 is a group and one pixel
  // more. The others add offsets and backgrounds narrower or wider than the image.
  for (const Case& c : {Case{1, 1, {0, 0}}, Case{7, 7, {0, 0}}, Case{8, 8, {0, 0}}, Case{9, 9, {0, 1}},
                        Case{300, 290, {5, 0}}, Case{300, 310, {-3, 2}}, Case{37, 20, {-9, 0}}}) {
    constexpr int kRows = 4;
    std::vector<uint32_t> image(static_cast<size_t>(c.width * kRows)), mask(image.size()),
        back(static_cast<size_t>(c.backWidth * kRows));
    for (size_t i = 0; i < image.size(); ++i) {
      const uint32_t n = static_cast<uint32_t>(i);
      // Greys 0..255 from unequal channels, so that the mean's rounding shows.
      mask[i] = 0xFF000000u | ((n * 7) % 256) << 16 | ((n * 3 + 1) % 256) << 8 | (n % 256);
      image[i] = 0xFF000000u | (n * 2654435761u & 0xFFFFFFu);
    }
    for (size_t i = 0; i < back.size(); ++i) back[i] = 0xFF000000u | ((static_cast<uint32_t>(i) * 40503u) & 0xFFFFFFu);
    // The blend writes into the image itself, so the expected pixels are worked out from a copy
    // before the call.
    std::vector<uint32_t> expected = image;
    const int64_t rows = std::min<int64_t>(kRows - c.offset.y, kRows);
    const int64_t columns = std::min<int64_t>(c.width - c.offset.x, c.backWidth);
    for (int64_t i = 0; i < rows; ++i) {
      // A negative x offset skips the background's first columns. For width 37, background 20 and
      // offset -9, j runs from 9 to 19 and changes image columns 0 to 10. Rows have no such clamp,
      // so a new case needs a y offset of 0 or more.
      for (int64_t j = std::max<int64_t>(0, -c.offset.x); j < columns; ++j) {
        const size_t at = static_cast<size_t>((c.offset.y + i) * c.width + c.offset.x + j);
        expected[at] = rule(image[at], mask[at], back[static_cast<size_t>(i * c.backWidth + j)]);
      }
    }
    ASSERT_TRUE(CGBlendWithMask(CGPixelBuffer{image.data(), c.width, kRows, c.width},
                                CGPixelBuffer{mask.data(), c.width, kRows, c.width},
                                CGPixelBuffer{back.data(), c.backWidth, kRows, c.backWidth}, c.offset));
    for (size_t i = 0; i < image.size(); ++i) {
      // ASSERT stops at the first wrong pixel; a broken blend could otherwise report up to 1200 of
      // them.
      ASSERT_EQ(image[i], expected[i]) << "width " << c.width << ", pixel " << i;
    }
  }
}

TEST(DrawBitmaps, MaskBlendPerPixel) {
  const COLORREF image = RGB(200, 100, 50), background = RGB(10, 20, 30);
  CBitmap img, mask;
  Paint(&img, 4, 1, [&](int, int) { return image; });
  // The last mask's mean is 755 / 3 = 251, just inside the band that keeps the image.
  const COLORREF masks[4] = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(128, 128, 128), RGB(250, 250, 255)};
  Paint(&mask, 4, 1, [&](int x, int) { return masks[x]; });
  Canvas c(6, 3, background);
  CGDrawMaskedBitmap(&c.dc, &img, &mask, POINT{0, 0}, RECT{1, 1, 5, 2});
  auto blend = [&](int g) {
    // For grey 128 the red channel is (200 x 128 + 10 x 127) >> 8 = 104, and the whole pixel is
    // RGB(104, 59, 39).
    auto ch = [g](int i, int b) { return static_cast<uint8_t>((i * g + b * (255 - g)) >> 8); };
    return RGB(ch(200, 10), ch(100, 20), ch(50, 30));
  };
  EXPECT_EQ(c.At(1, 1), image);       // white: the image
  EXPECT_EQ(c.At(2, 1), background);  // black: the background
  EXPECT_EQ(c.At(3, 1), blend(128));  // grey 128: (image x 128 + background x 127) >> 8
  EXPECT_EQ(c.At(4, 1), image);       // grey above 248 keeps the image
  EXPECT_EQ(c.At(0, 1), background);
  EXPECT_EQ(c.At(5, 1), background);

  // From an offset into the image and mask.
  Canvas d(3, 1, background);
  // The offset moves image and mask together: target x = 0 reads mask pixel 1, the black one.
  CGDrawMaskedBitmap(&d.dc, &img, &mask, POINT{1, 0}, RECT{0, 0, 3, 1});
  EXPECT_EQ(d.At(0, 0), background);
  EXPECT_EQ(d.At(1, 0), blend(128));
  EXPECT_EQ(d.At(2, 0), image);

  // Stretched through the mask: white and black halves stay themselves.
  CBitmap halves;
  Paint(&halves, 2, 1, [](int x, int) { return x == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0); });
  Canvas s(40, 4, background);
  CGStretchMaskedBitmap(&s.dc, &img, &halves, RECT{0, 0, 2, 1}, RECT{0, 0, 40, 4});
  // Each mask pixel covers 20 columns. The probes stay far from the seam at column 20, where
  // scaling may mix the halves.
  EXPECT_EQ(s.At(2, 2), image);
  EXPECT_EQ(s.At(37, 2), background);
}

TEST(DrawBitmaps, StripImagesAndCentring) {
  CBitmap strip;
  const COLORREF colors[3] = {kRed, RGB(0, 255, 0), kBlue};
  Paint(&strip, 48, 16, [&](int x, int) { return colors[x / 16]; });
  Canvas c(20, 20);
  RECT r{0, 0, 20, 20};
  CGDrawStripImage(&c.dc, &r, &strip, 16, 16, 2);
  // The rectangle is also an output: a 16 x 16 image in 20 x 20 leaves a margin of 2 on each side.
  EXPECT_EQ(r, (RECT{2, 2, 18, 18}));
  EXPECT_EQ(c.At(2, 2), kBlue);  // copied from x = 32
  EXPECT_EQ(c.At(17, 17), kBlue);
  EXPECT_EQ(c.At(1, 1), kWhite);
  EXPECT_EQ(c.At(18, 18), kWhite);

  RECT whole{0, 0, 20, 20};
  CBitmap small;
  Paint(&small, 5, 3, [](int, int) { return kRed; });
  Canvas d(20, 20);
  CGDrawBitmapCentered(&d.dc, &whole, &small);
  // (20 - 5) / 2 gives 7 and (20 - 3) / 2 gives 8, both rounded down.
  EXPECT_EQ(whole, (RECT{7, 8, 12, 11}));
  EXPECT_EQ(d.At(7, 8), kRed);
  CGDrawBitmap(&d.dc, nullptr, POINT{}, RECT{0, 0, 20, 20});  // a null bitmap draws nothing
  EXPECT_EQ(d.At(0, 0), kWhite);
}

TEST(DrawBitmaps, NinePatchPiecesWhereTheTablePutsThem) {
  // Two strip images of 30 x 30, each in nine 10 x 10 regions of their own colours.
  auto colorOf = [](int image, int rx, int ry) {
    // Red tells the column, green the row and blue which strip image, so a piece taken from the
    // wrong place or the wrong image fails.
    return RGB(static_cast<uint8_t>(40 + 60 * rx), static_cast<uint8_t>(40 + 60 * ry),
               static_cast<uint8_t>(90 * image));
  };
  CBitmap strip;
  Paint(&strip, 60, 30, [&](int x, int y) { return colorOf(x / 30, (x % 30) / 10, y / 10); });
  CBitmap mask;
  Paint(&mask, 60, 30, [](int, int) { return RGB(255, 255, 255); });
  // A fully white mask keeps the whole image, so both rounds must give the same pixels.
  for (const CBitmap* m : {static_cast<const CBitmap*>(nullptr), static_cast<const CBitmap*>(&mask)}) {
    Canvas c(120, 80);
    // The last argument, 1, picks the second image, which starts at x = 30 in the strip.
    CGDrawNinePatch(&c.dc, RECT{10, 10, 110, 70}, &strip, m, 30, 30, 10, 10, 10, 10, 1);
    const struct {
      int x, y, rx, ry;
    } probes[] = {{15, 40, 0, 1},  {60, 15, 1, 0},  {105, 40, 2, 1}, {60, 65, 1, 2}, {15, 15, 0, 0},
                  {105, 15, 2, 0}, {105, 65, 2, 2}, {15, 65, 0, 2},  {60, 40, 1, 1}};
    for (const auto& p : probes) {
      EXPECT_EQ(c.At(p.x, p.y), colorOf(1, p.rx, p.ry)) << p.x << "," << p.y << (m ? " masked" : "");
    }
    EXPECT_EQ(c.At(9, 9), kWhite);
    // The right and bottom edges are exclusive, so (110, 70) is already outside.
    EXPECT_EQ(c.At(110, 70), kWhite);
  }
}

TEST(DrawBitmaps, TransparentThroughAOneBitMask) {
  CBitmap img, mask;
  Paint(&img, 2, 1, [](int x, int) { return x == 0 ? kRed : RGB(0, 0, 0); });
  // The highest bit is the leftmost pixel. One row takes two bytes because CreateBitmap rows are
  // padded to 16 bits.
  const uint8_t rows[2] = {0x80, 0};  // set bits opaque: pixel 0 shows the image, pixel 1 not
  ASSERT_TRUE(mask.CreateBitmap(2, 1, 1, 1, rows));
  Canvas c(2, 1, kBlue);
  CGDrawMaskedBitmap(&c.dc, &img, &mask, POINT{0, 0}, RECT{0, 0, 2, 1});
  EXPECT_EQ(c.At(0, 0), kRed);
  // The image is black here, so blue proves that the pixel was left out and not copied.
  EXPECT_EQ(c.At(1, 0), kBlue);
}

}  // namespace
}  // namespace ost
