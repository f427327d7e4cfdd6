// The GDI+-shaped drawing: gradients, pixel-centre coordinates, antialiasing, translucency and
// colour matrices.
#include <gtest/gtest.h>

#include <set>

#include "platform/gdi/GdiPlus.h"
#include "platform/gdi/PixelFormat.h"
#include "tests/platform/gdi/GdiTestSupport.h"

namespace ost {
namespace {

using namespace gdiplus;
using test::Canvas;

TEST(GdiPlus, AVerticalGradientRunsFromItsFirstToItsSecondColour) {
  Canvas c(20, 60);
  Graphics g(&c.dc);
  LinearGradientBrush brush(PointF{0, 10}, PointF{0, 50}, Color(255, 255, 0, 0), Color(255, 0, 0, 255));
  // With the half-pixel offset whole coordinates lie on pixel edges, so the rectangle fills
  // exactly rows 10 to 49 and rows 9 and 50 stay white.
  g.SetPixelOffsetMode(PixelOffsetModeHalf);
  g.FillRectangle(&brush, 0, 10, 20, 40);
  EXPECT_EQ(c.At(5, 9), RGB(255, 255, 255));
  EXPECT_GE(GetRValue(c.At(5, 10)), 245);
  EXPECT_GE(GetBValue(c.At(5, 49)), 245);
  // The centre of row 30 is at 30.5, or 20.5 / 40 = 0.51 of the way: red is about 124 and blue
  // about 131.
  EXPECT_NEAR(GetRValue(c.At(5, 30)), 125, 8);
  EXPECT_NEAR(GetBValue(c.At(5, 30)), 130, 8);
  EXPECT_EQ(c.At(5, 50), RGB(255, 255, 255));
}

TEST(GdiPlus, WholeCoordinatesAreAtPixelCentres) {
  // By default a 1-pixel line at y = 10 covers row 10; with a half-pixel offset it straddles
  // rows 9 and 10.
  for (bool half : {false, true}) {
    Canvas c(40, 20);
    Graphics g(&c.dc);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    if (half) g.SetPixelOffsetMode(PixelOffsetModeHalf);
    Pen pen(Color(255, 0, 0, 0), 1);
    g.DrawLine(&pen, 5, 10, 35, 10);
    if (!half) {
      EXPECT_EQ(c.At(20, 10), RGB(0, 0, 0));
      EXPECT_EQ(c.At(20, 9), RGB(255, 255, 255));
      EXPECT_EQ(c.At(20, 11), RGB(255, 255, 255));
    } else {
      // Each row is half covered by black over white, which leaves about 128.
      EXPECT_NEAR(GetRValue(c.At(20, 9)), 128, 2);
      EXPECT_NEAR(GetRValue(c.At(20, 10)), 128, 2);
    }
  }
}

TEST(GdiPlus, AntialiasingBlendsTheEdgesOfSlantedLines) {
  for (SmoothingMode mode : {SmoothingModeNone, SmoothingModeAntiAlias}) {
    Canvas c(40, 40);
    Graphics g(&c.dc);
    g.SetSmoothingMode(mode);
    Pen pen(Color(255, 0, 0, 0), 2);
    g.DrawLine(&pen, 3, 5, 36, 30);
    std::set<COLORREF> colours;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) colours.insert(c.At(x, y));
    // Without smoothing a pixel is either line or background; with it, partly covered pixels take
    // shades in between.
    if (mode == SmoothingModeNone)
      EXPECT_EQ(colours.size(), 2u);
    else
      EXPECT_GT(colours.size(), 10u);
  }
}

TEST(GdiPlus, TranslucentColoursAndImagesBlendWithTheBackground) {
  Canvas c(30, 10);
  Graphics g(&c.dc);
  SolidBrush half(Color(128, 0, 0, 255));
  g.SetPixelOffsetMode(PixelOffsetModeHalf);
  g.FillRectangle(&half, 0, 0, 10, 10);
  // Alpha 128 keeps 127 / 255 of the white beneath: red falls to 127 while blue is 255 in both
  // colours and stays.
  EXPECT_NEAR(GetRValue(c.At(5, 5)), 127, 2);
  EXPECT_EQ(GetBValue(c.At(5, 5)), 255);

  auto red = gdi::NewBitmapData(4, 4, 24);
  {
    // The block ends the direct pixel access before the bitmap is wrapped in an Image and drawn.
    CBitmapPixels px(red->surface);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) px.Row(y)[x] = gdi::ColorToPixel(RGB(255, 0, 0));
  }
  Image image(red);
  ColorMatrix alpha;
  // The matrix starts as the identity, so only alpha is scaled: a quarter of red over white leaves
  // green at 0.75 x 255 = 191.
  alpha.m[3][3] = 0.25f;
  ImageAttributes quarter;
  quarter.SetColorMatrix(&alpha);
  ASSERT_EQ(g.DrawImage(&image, RectF{10, 0, 10, 10}, 0, 0, 4, 4, UnitPixel, &quarter), Ok);
  COLORREF q = c.At(15, 5);
  EXPECT_EQ(GetRValue(q), 255);
  EXPECT_NEAR(GetGValue(q), 191, 2);
  ColorMatrix grey;
  // Rows are source channels and columns results, so each result is 0.33 x (red + green + blue).
  // The picture is pure red, hence 84.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) grey.m[row][col] = 0.33f;
  ImageAttributes greyed;
  greyed.SetColorMatrix(&grey);
  ASSERT_EQ(g.DrawImage(&image, RectF{20, 0, 10, 10}, 0, 0, 4, 4, UnitPixel, &greyed), Ok);
  EXPECT_EQ(c.At(25, 5), RGB(84, 84, 84));  // 0.33 x 255 in every channel
  EXPECT_EQ(g.DrawImage(nullptr, 0, 0), InvalidParameter);
}

TEST(GdiPlus, ARoundedPathFillsInsideItsCorners) {
  Canvas c(60, 40);
  Graphics g(&c.dc);
  g.SetPixelOffsetMode(PixelOffsetModeHalf);
  GraphicsPath path;
  float x = 10, y = 5, w = 40, h = 30, r = 10;
  // Angles run clockwise from the right, so the arcs go round from the left edge through the top.
  // Each arc is joined to the one before by a straight line, and CloseFigure adds the left edge;
  // another order would cross the figure.
  path.AddArc(x, y, 2 * r, 2 * r, 180, 90);
  path.AddArc(x + w - 2 * r, y, 2 * r, 2 * r, 270, 90);
  path.AddArc(x + w - 2 * r, y + h - 2 * r, 2 * r, 2 * r, 0, 90);
  path.AddArc(x, y + h - 2 * r, 2 * r, 2 * r, 90, 90);
  path.CloseFigure();
  SolidBrush black(Color(255, 0, 0, 0));
  g.FillPath(&black, &path);
  // The pixel's centre (11.5, 6.5) is 12.0 from the corner's centre (20, 15), beyond the radius of
  // 10. Pixel (48, 33) is as far from the opposite corner's centre.
  EXPECT_EQ(c.At(11, 6), RGB(255, 255, 255));  // the corner is cut away
  EXPECT_EQ(c.At(30, 6), RGB(0, 0, 0));        // the straight top edge
  EXPECT_EQ(c.At(30, 20), RGB(0, 0, 0));
  EXPECT_EQ(c.At(48, 33), RGB(255, 255, 255));
  // The right edge is at 10 + 40 = 50, so this pixel lies just outside.
  EXPECT_EQ(c.At(51, 20), RGB(255, 255, 255));
}

}  // namespace
}  // namespace ost
