// Drawings compared with golden images that were looked at once when they were made
// (OST_WRITE_GOLDEN=1 writes them anew). Shapes are our own exact raster and must match pixel
// for pixel; text and antialiased drawing go through FreeType and Cairo and may differ in a
// few edge pixels by more than 5 % of the colour range.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gdi/GdiPlus.h"
#include "tests/platform/gdi/GdiTestSupport.h"

namespace ost {
namespace {

using test::Canvas;

constexpr long kExact = 0;
// This is a count of pixels for the whole image; the 5 % is the separate fuzz argument passed to
// ExpectGolden.
constexpr long kTextTolerance = 40;  // pixels differing by more than 5 %

// The points where a radial at `angle` (radians, counter-clockwise from the right) leaves the
// box's ellipse, as the framework passes them.
POINT EllipsePoint(RECT r, double angle) {
  double w = r.right - r.left, h = r.bottom - r.top;
  // Sine is subtracted because y grows downwards. For the box (5, 5, 45, 45), angle 0 gives (45,
  // 25) and a quarter turn gives (25, 5). The cast drops the fraction of the offset, before the
  // box's corner is added.
  return POINT{r.left + static_cast<int>((std::cos(angle) + 1) * w / 2),
               r.top + static_cast<int>((1 - std::sin(angle)) * h / 2)};
}

TEST(Golden, ArcsPiesAndChords) {
  test::TempFolder dir("gdi_golden");
  Canvas c(200, 120);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 160));
  CBrush fill(RGB(255, 210, 120));
  c.dc.SelectObject(&pen);
  c.dc.SelectObject(&fill);
  // The last box is 41 pixels on a side and the others 40, so both odd and even diameters are
  // rasterised.
  RECT boxes[] = {{5, 5, 45, 45}, {55, 5, 95, 45}, {105, 5, 145, 45}, {155, 5, 196, 46}};
  // Start and end angles, drawn counter-clockwise: a quarter, three quarters, the lower half (from
  // the left through the bottom to the right) and a wedge across angle 0.
  double sweeps[][2] = {{0, M_PI / 2}, {M_PI / 4, 7 * M_PI / 4}, {M_PI, 0}, {-M_PI / 3, M_PI / 3}};
  for (int i = 0; i < 4; ++i) {
    POINT a = EllipsePoint(boxes[i], sweeps[i][0]), b = EllipsePoint(boxes[i], sweeps[i][1]);
    c.dc.Pie(boxes[i], a, b);
    RECT low = boxes[i];
    OffsetRect(&low, 0, 55);
    // The radial points are absolute positions, so they are worked out again for the shifted box.
    POINT la = EllipsePoint(low, sweeps[i][0]), lb = EllipsePoint(low, sweeps[i][1]);
    // The lower row alternates: boxes 0 and 2 get an open arc, 1 and 3 a filled chord.
    if (i % 2)
      c.dc.Chord(low.left, low.top, low.right, low.bottom, la.x, la.y, lb.x, lb.y);
    else
      c.dc.Arc(low, la, lb);
  }
  test::ExpectGolden(c.bitmap, "arcs_pies", kExact, 0, dir);
}

TEST(Golden, EllipsesAndWidePens) {
  test::TempFolder dir("gdi_golden");
  Canvas c(200, 120);
  CBrush fill(RGB(180, 230, 180));
  c.dc.SelectObject(&fill);
  int x = 4;
  for (int size : {3, 4, 7, 10, 17, 30}) {
    c.dc.Ellipse(x, 4, x + size, 4 + size);
    c.dc.Ellipse(x, 40, x + size + 9, 40 + size);  // wider than tall
    // The lower ellipse is size + 9 wide, so a step of size + 12 leaves 3 pixels between
    // neighbours.
    x += size + 12;
  }
  int left = 8;
  for (int width : {2, 3, 5, 8}) {
    CPen wide(PS_SOLID, width, RGB(160, 0, 0));
    CPen* old = c.dc.SelectObject(&wide);
    // Three points make two segments with a sharp bend, so the golden image fixes the join as well
    // as the ends for each width.
    POINT zig[] = {{left, 76}, {left + 14, 110}, {left + 26, 84}};
    left += 36;
    c.dc.Polyline(zig, 3);
    // The wide pen lives for one pass only, so the previous pen is selected again before it is
    // destroyed.
    c.dc.SelectObject(old);
  }
  CPen five(PS_SOLID, 5, RGB(0, 0, 0));
  c.dc.SelectObject(&five);
  c.dc.Rectangle(150, 70, 190, 100);
  c.dc.Ellipse(160, 76, 182, 96);
  test::ExpectGolden(c.bitmap, "ellipses_wide_pens", kExact, 0, dir);
}

TEST(Golden, RoundedFramesFromAngleArcs) {
  // The rounded frame of the framework: four AngleArc corners whose lines make the edges.
  test::TempFolder dir("gdi_golden");
  Canvas c(160, 70);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  c.dc.SelectObject(&pen);
  int x = 5;
  for (int r : {2, 4, 7, 12}) {
    RECT rc{x, 5, x + 34, 60};
    // Right and bottom of a RECT are exclusive while arcs pass through their coordinates, so the
    // frame uses the last pixel inside: 38 for a right edge of 39.
    int right = rc.right - 1, bottom = rc.bottom - 1;
    // AngleArc first draws a line from the current position to the start of its arc. Starting at
    // the right end of the top edge, the four calls therefore draw top, left, bottom and right
    // edges in turn, and the last arc ends where the frame began. Another start or order would
    // draw lines across it.
    c.dc.MoveTo(right - r, rc.top);
    c.dc.AngleArc(rc.left + r, rc.top + r, r, 90, 90);
    c.dc.AngleArc(rc.left + r, bottom - r, r, 180, 90);
    c.dc.AngleArc(right - r, bottom - r, r, 270, 90);
    c.dc.AngleArc(right - r, rc.top + r, r, 0, 90);
    x += 38;
  }
  test::ExpectGolden(c.bitmap, "angle_arc_corners", kExact, 0, dir);
}

TEST(Golden, RotatedAndCjkText) {
  // Comes before any text: glyph shapes depend on the fonts in use, and the comparison has no
  // meaning if they cannot be set up.
  ASSERT_TRUE(test::UsePinnedFonts());
  test::TempFolder dir("gdi_golden");
  Canvas c(320, 200);
  // Text leaves the pixels between its strokes alone, so lines that come close do not erase each
  // other.
  c.dc.SetBkMode(TRANSPARENT);
  struct Line {
    LOGFONTW font;
    int x, y;
    const char16_t* text;
  } lines[] = {
      {MakeLogFont(u"Arial", 18), 8, 4, u"Arial 18: Recorder 0123"},
      {MakeLogFont(u"Times New Roman", 18, FW_BOLD), 8, 26, u"Times bold: Trend"},
      {MakeLogFont(u"Courier New", -14, FW_NORMAL, ANSI_CHARSET, 0, true), 8, 48, u"Courier italic"},
      {MakeLogFont(u"ＭＳ ゴシック", 16, FW_NORMAL, SHIFTJIS_CHARSET), 8, 70, u"ＭＳ ゴシック: 記録計データ"},
      {MakeLogFont(u"宋体", 16, FW_NORMAL, GB2312_CHARSET), 8, 92, u"宋体: 记录仪数据 直"},
      {MakeLogFont(u"宋体", 16, FW_NORMAL, CHINESEBIG5_CHARSET), 8, 114, u"宋体 Big5: 記錄儀數據 直"},
      {MakeLogFont(u"DotumChe", 16, FW_NORMAL, HANGUL_CHARSET), 8, 136, u"DotumChe: 기록계 데이터"},
  };
  for (auto& l : lines) {
    CFont f;
    f.CreateFontIndirect(&l.font);
    CFont* old = c.dc.SelectObject(&f);
    c.dc.TextOut(l.x, l.y, l.text);
    // The font is local to the loop, so the canvas gets its former font back before this one is
    // destroyed.
    c.dc.SelectObject(old);
  }
  // Escapements are tenths of a degree counter-clockwise: 900 runs up from near the bottom, 2700
  // runs down from near the top and 450 climbs to the right. The start points leave room in those
  // directions.
  for (auto [escapement, x, y] : {std::tuple{900, 250, 190}, std::tuple{2700, 300, 10}, std::tuple{450, 150, 185}}) {
    LOGFONTW lf = MakeLogFont(u"Arial", 16, FW_NORMAL, ANSI_CHARSET, escapement);
    CFont f;
    f.CreateFontIndirect(&lf);
    CFont* old = c.dc.SelectObject(&f);
    c.dc.SetTextColor(RGB(0, 0, 160));
    c.dc.TextOut(x, y, u"Rotated text");
    c.dc.SelectObject(old);
  }
  test::ExpectGolden(c.bitmap, "rotated_cjk_text", kTextTolerance, 5, dir);
}

TEST(Golden, GradientsRoundedPathsAndTranslucentImages) {
  test::TempFolder dir("gdi_golden");
  Canvas c(220, 90, RGB(240, 240, 240));
  gdiplus::Graphics g(&c.dc);
  g.SetSmoothingMode(gdiplus::SmoothingModeAntiAlias);
  gdiplus::LinearGradientBrush vertical(gdiplus::PointF{0, 10}, gdiplus::PointF{0, 50},
                                        gdiplus::Color(192, 233, 238, 247), gdiplus::Color(192, 211, 216, 224));
  gdiplus::Pen frame(gdiplus::Color(255, 153, 153, 153), 2);
  g.DrawRectangle(&frame, 10, 10, 60, 40);
  // Drawn after the frame on purpose to this picture: at alpha 192 the fill blends with the inner
  // part of the 2-pixel outline, so swapping the two calls changes the image.
  g.FillRectangle(&vertical, 10, 10, 60, 40);
  // A balloon-like rounded frame.
  gdiplus::GraphicsPath path;
  float x = 85, y = 10, w = 60, h = 40, r = 8;
  path.AddArc(x, y, 2 * r, 2 * r, 180, 90);
  path.AddArc(x + w - 2 * r, y, 2 * r, 2 * r, 270, 90);
  path.AddArc(x + w - 2 * r, y + h - 2 * r, 2 * r, 2 * r, 0, 90);
  path.AddArc(x, y + h - 2 * r, 2 * r, 2 * r, 90, 90);
  path.CloseFigure();
  // The gradient spans the path's own height, 10 to 50, so the first and last colours fall on its
  // top and bottom edges.
  gdiplus::LinearGradientBrush warm(gdiplus::PointF{0, y}, gdiplus::PointF{0, y + h},
                                    gdiplus::Color(255, 255, 250, 205), gdiplus::Color(255, 240, 200, 120));
  g.FillPath(&warm, &path);
  gdiplus::Pen outline(gdiplus::Color(255, 120, 90, 40), 1);
  g.DrawPath(&outline, &path);
  // A picture at half alpha and through the grey matrix.
  auto pixels = gdi::NewBitmapData(16, 16, 24);
  {
    CBitmapPixels px(pixels->surface);
    for (int py = 0; py < 16; ++py)
      for (int pxl = 0; pxl < 16; ++pxl) px.Row(py)[pxl] = 0xFF000000u | ((pxl * 16u) << 16) | ((py * 16u) << 8) | 0x40;
  }
  gdiplus::Image picture(pixels);
  gdiplus::ColorMatrix half;
  // Only alpha is scaled, so the picture shows at half strength over the grey background.
  half.m[3][3] = 0.5f;
  gdiplus::ImageAttributes translucent;
  translucent.SetColorMatrix(&half);
  g.DrawImage(&picture, gdiplus::RectF{160, 10, 32, 32}, 0, 0, 16, 16, gdiplus::UnitPixel, &translucent);
  gdiplus::ColorMatrix grey;
  // Each channel becomes 0.33 x (red + green + blue). The brightest pixel, (240, 240, 64), gives
  // about 180, so nothing is cut off at 255.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) grey.m[row][col] = 0.33f;
  gdiplus::ImageAttributes greyed;
  greyed.SetColorMatrix(&grey);
  g.DrawImage(&picture, gdiplus::RectF{160, 50, 32, 32}, 0, 0, 16, 16, gdiplus::UnitPixel, &greyed);
  // A width that is not whole, a slant and half alpha together put partial coverage and blending
  // into the same pixels.
  gdiplus::Pen thin(gdiplus::Color(128, 200, 0, 0), 1.5f);
  g.DrawLine(&thin, 10, 70, 140, 85);
  test::ExpectGolden(c.bitmap, "gdiplus", kTextTolerance, 5, dir);
}

}  // namespace
}  // namespace ost
