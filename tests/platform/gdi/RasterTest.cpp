// Which pixels lines, fills and shapes own on raster contexts, and the raster operations that
// must undo themselves.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "platform/gdi/Raster.h"
#include "tests/platform/gdi/GdiTestSupport.h"

namespace ost {
namespace {

using test::Canvas;
using Rows = std::vector<std::string>;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(Raster, FillRectOwnsLeftAndTopButNotRightAndBottom) {
  struct Case {
    RECT r;
    int painted;
  } cases[] = {
      {{2, 3, 6, 5}, 8},    // 4 x 2
      {{2, 3, 3, 4}, 1},    // one pixel
      {{2, 3, 2, 9}, 0},    // empty width
      {{6, 3, 2, 5}, 0},    // right before left: nothing, as on Windows
      {{-5, -5, 3, 2}, 6},  // clipped to the surface
  };
  for (const auto& c : cases) {
    Canvas canvas(8, 8);
    CBrush red(kRed);
    canvas.dc.FillRect(c.r, &red);
    int painted = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        bool inside = x >= c.r.left && x < c.r.right && y >= c.r.top && y < c.r.bottom;
        EXPECT_EQ(canvas.At(x, y) == kRed, inside) << x << "," << y;
        painted += canvas.At(x, y) == kRed;
      }
    EXPECT_EQ(painted, c.painted);
  }
}

TEST(Raster, FourLineToCallsGiveTheThreeDimensionalRing) {
  // The raised frame: first colour up the left and along the top, second colour down the
  // right and back along the bottom; exclusive end points decide the corners.
  Canvas c(10, 10);
  CPen first(PS_SOLID, 1, kRed), second(PS_SOLID, 1, kBlue);
  int l = 0, t = 0, r = 10, b = 10;
  c.dc.SelectObject(&first);
  c.dc.MoveTo(l, b - 1);
  c.dc.LineTo(l, t);
  c.dc.LineTo(r - 1, t);
  c.dc.SelectObject(&second);
  c.dc.LineTo(r - 1, b - 1);
  c.dc.LineTo(l, b - 1);
  EXPECT_EQ(c.At(9, 0), kBlue);  // top-right pixel: second colour
  EXPECT_EQ(c.At(0, 9), kRed);   // bottom-left pixel: first colour
  EXPECT_EQ(c.At(0, 0), kRed);
  EXPECT_EQ(c.At(9, 9), kBlue);
  for (int i = 1; i < 9; ++i) {
    EXPECT_EQ(c.At(0, i), kRed) << i;
    EXPECT_EQ(c.At(i, 0), kRed) << i;
    EXPECT_EQ(c.At(9, i), kBlue) << i;
    EXPECT_EQ(c.At(i, 9), kBlue) << i;
    EXPECT_EQ(c.At(i, i), i == 0 || i == 9 ? c.At(i, i) : kWhite) << i;
  }
}

TEST(Raster, LinesLeaveOutTheirLastPixel) {
  Canvas c(12, 6);
  CPen red(PS_SOLID, 0, kRed);
  c.dc.SelectObject(&red);
  c.dc.MoveTo(1, 1);
  c.dc.LineTo(6, 1);
  POINT zig[] = {{1, 3}, {4, 3}, {4, 5}};
  c.dc.Polyline(zig, 3);
  c.dc.MoveTo(10, 4);
  c.dc.LineTo(10, 4);  // zero length: nothing
  EXPECT_EQ(c.Map(kRed, {0, 0, 12, 6}), (Rows{
                                            "............",
                                            ".#####......",
                                            "............",
                                            ".####.......",
                                            "....#.......",
                                            "............",
                                        }));
  EXPECT_EQ(c.dc.GetCurrentPosition(), (POINT{10, 4}));
}

TEST(Raster, SlantedLinesRoundHalfStepsOneWay) {
  // From (0, 0) to (6, 3): the minor coordinate of step i is floor((2 * i * 3 + 6) / 12).
  Canvas c(8, 4);
  CPen red(PS_SOLID, 1, kRed);
  c.dc.SelectObject(&red);
  c.dc.MoveTo(0, 0);
  c.dc.LineTo(6, 3);
  EXPECT_EQ(c.Map(kRed, {0, 0, 8, 4}), (Rows{
                                           "#.......",
                                           ".##.....",
                                           "...##...",
                                           ".....#..",
                                       }));
}

TEST(Raster, RectangleOutlinesInsideItsBox) {
  Canvas c(12, 12);
  CPen red(PS_SOLID, 1, kRed);
  CBrush blue(kBlue);
  c.dc.SelectObject(&red);
  c.dc.SelectObject(&blue);
  c.dc.Rectangle(0, 0, 10, 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(c.At(0, i), kRed);
    EXPECT_EQ(c.At(9, i), kRed);
    EXPECT_EQ(c.At(i, 0), kRed);
    EXPECT_EQ(c.At(i, 9), kRed);
    EXPECT_EQ(c.At(10, i), kWhite);
    EXPECT_EQ(c.At(i, 10), kWhite);
  }
  EXPECT_EQ(c.At(1, 1), kBlue);
  EXPECT_EQ(c.At(8, 8), kBlue);

  // Without a pen the fill stops one pixel short on the right and at the bottom.
  Canvas n(12, 12);
  n.dc.SelectStockObject(NULL_PEN);
  n.dc.SelectObject(&blue);
  n.dc.Rectangle(0, 0, 10, 10);
  EXPECT_EQ(n.At(0, 0), kBlue);
  EXPECT_EQ(n.At(8, 8), kBlue);
  EXPECT_EQ(n.At(9, 5), kWhite);
  EXPECT_EQ(n.At(5, 9), kWhite);
}

TEST(Raster, EllipseStaysInsideItsBoxAndIsSymmetric) {
  Canvas c(14, 10);
  CPen red(PS_SOLID, 1, kRed);
  c.dc.SelectObject(&red);
  c.dc.SelectStockObject(NULL_BRUSH);
  c.dc.Ellipse(1, 1, 13, 9);
  Rows map = c.Map(kRed, {0, 0, 14, 10});
  EXPECT_EQ(map.front(), std::string(14, '.'));
  EXPECT_EQ(map.back(), std::string(14, '.'));
  for (const auto& row : map) {
    EXPECT_EQ(row[0], '.');
    EXPECT_EQ(row[13], '.');
    EXPECT_EQ(row, std::string(row.rbegin(), row.rend()));  // left-right symmetric
  }
  for (int y = 0; y < 10; ++y) EXPECT_EQ(map[y], map[9 - y]);  // top-bottom symmetric
  EXPECT_EQ(map[5][1], '#');
  EXPECT_EQ(map[5][12], '#');
  EXPECT_EQ(map[1][6], '#');
  EXPECT_EQ(map[8][7], '#');
}

TEST(Raster, PolygonFillModes) {
  // A pentagram: ALTERNATE leaves its centre empty, WINDING fills it.
  POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  for (int mode : {ALTERNATE, WINDING}) {
    Canvas c(21, 21);
    c.dc.SelectStockObject(NULL_PEN);
    CBrush blue(kBlue);
    c.dc.SelectObject(&blue);
    c.dc.SetPolyFillMode(mode);
    c.dc.Polygon(star, 5);
    EXPECT_EQ(c.At(10, 11) == kBlue, mode == WINDING) << mode;
    EXPECT_EQ(c.At(10, 3), kBlue) << mode;  // a point of the star
    EXPECT_EQ(c.At(1, 18), kWhite) << mode;
  }
  // A square's fill is half-open: the vertex column and row on the right and bottom stay out.
  Canvas c(12, 12);
  c.dc.SelectStockObject(NULL_PEN);
  CBrush blue(kBlue);
  c.dc.SelectObject(&blue);
  POINT square[] = {{2, 2}, {8, 2}, {8, 8}, {2, 8}};
  c.dc.Polygon(square, 4);
  EXPECT_EQ(c.At(2, 2), kBlue);
  EXPECT_EQ(c.At(7, 7), kBlue);
  EXPECT_EQ(c.At(8, 5), kWhite);
  EXPECT_EQ(c.At(5, 8), kWhite);
}

// The rule a polygon fill follows, row by row over every edge: the pixel centres from the first
// at or right of each crossing, between crossings by the fill mode.
gdi::SpanSet ReferenceFill(const std::vector<gdi::LinePoint>& pts, int mode, const gdi::PixelTarget& clip) {
  gdi::SpanSet set;
  int64_t minY = pts[0].y, maxY = pts[0].y;
  for (const auto& p : pts) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  for (int64_t y = std::max(minY, clip.clipTop); y < std::min(maxY, clip.clipBottom); ++y) {
    std::vector<std::pair<int64_t, int>> xs;
    for (size_t i = 0; i < pts.size(); ++i) {
      gdi::LinePoint p = pts[i], q = pts[(i + 1) % pts.size()];
      if (p.y == q.y) continue;
      const int dir = q.y > p.y ? 1 : -1;
      if (dir < 0) std::swap(p, q);
      if (y < p.y || y >= q.y) continue;
      const __int128 num = static_cast<__int128>(y - p.y) * (q.x - p.x), den = q.y - p.y;
      __int128 c = num / den;
      if (num % den != 0 && num > 0) ++c;
      xs.push_back({p.x + static_cast<int64_t>(c), dir});
    }
    std::sort(xs.begin(), xs.end());
    int winding = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      winding += xs[i].second;
      if (mode == WINDING ? winding != 0 : i % 2 == 0) {
        set.Add(y, std::max(xs[i].first, clip.clipLeft), std::min(xs[i + 1].first, clip.clipRight));
      }
    }
  }
  return set;
}

TEST(Raster, PolygonFillVisitsOnlyTheEdgesOfEachRowAndOwnsThePixelsOfTheRule) {
  // Random outlines, self-crossing ones and long thin bands among them, against the row-by-row
  // rule in both fill modes and under clips that cut them.
  std::mt19937 random(20261227);
  gdi::PixelTarget clips[2];
  clips[0].clipLeft = 0, clips[0].clipTop = 0, clips[0].clipRight = 200, clips[0].clipBottom = 200;
  clips[1].clipLeft = 37, clips[1].clipTop = 51, clips[1].clipRight = 121, clips[1].clipBottom = 140;
  for (int round = 0; round < 300; ++round) {
    const int n = 3 + static_cast<int>(random() % 300);
    const int64_t spread = round % 3 == 0 ? 5 : round % 3 == 1 ? 200 : 3000000000LL;
    std::vector<gdi::LinePoint> pts;
    for (int i = 0; i < n; ++i) {
      const int64_t x = static_cast<int64_t>(random() % (2 * spread + 1)) - spread + 100;
      const int64_t y = static_cast<int64_t>(random() % 220) - 10;
      pts.push_back({x, y});
    }
    for (int mode : {ALTERNATE, WINDING}) {
      for (const auto& clip : clips) {
        gdi::SpanSet fast;
        gdi::AddPolygonFill(fast, pts, mode, clip);
        EXPECT_EQ(fast.Rows(), ReferenceFill(pts, mode, clip).Rows()) << round << " " << mode;
      }
    }
  }
}

TEST(Raster, WidePensHaveRoundEndsAndTheirWidth) {
  for (int width : {2, 3, 6}) {
    Canvas c(40, 20);
    CPen pen(PS_SOLID, width, kRed);
    c.dc.SelectObject(&pen);
    c.dc.MoveTo(10, 10);
    c.dc.LineTo(30, 10);
    int rows = 0;
    for (int y = 0; y < 20; ++y) rows += c.At(20, y) == kRed;
    EXPECT_EQ(rows, width) << width;
    // Past the end point the pen's half width covers the axis ...
    EXPECT_EQ(c.At(30 + (width - 1) / 2, 10), kRed) << width;
  }
  // ... and a round end leaves the corners a square end would fill.
  Canvas c(40, 20);
  CPen pen(PS_SOLID, 6, kRed);
  c.dc.SelectObject(&pen);
  c.dc.MoveTo(10, 10);
  c.dc.LineTo(30, 10);
  EXPECT_EQ(c.At(32, 10), kRed);
  EXPECT_EQ(c.At(32, 7), kWhite);
  EXPECT_EQ(c.At(32, 12), kWhite);
}

TEST(Raster, DottedPenPeriodIsThreeOnThreeOff) {
  Canvas c(20, 3);
  CPen dot(PS_DOT, 1, kRed);
  c.dc.SelectObject(&dot);
  c.dc.SetBkMode(TRANSPARENT);
  c.dc.MoveTo(0, 1);
  c.dc.LineTo(10, 1);
  c.dc.LineTo(19, 1);  // the pattern goes on across LineTo calls
  EXPECT_EQ(c.Map(kRed, {0, 1, 20, 2}), (Rows{"###...###...###...#."}));
  // In OPAQUE mode the gaps take the background colour.
  Canvas o(12, 1, RGB(0, 255, 0));
  o.dc.SelectObject(&dot);
  o.dc.SetBkMode(OPAQUE);
  o.dc.SetBkColor(kBlue);
  o.dc.MoveTo(0, 0);
  o.dc.LineTo(12, 0);
  EXPECT_EQ(o.Map(kRed, {0, 0, 12, 1}), (Rows{"###...###..."}));
  EXPECT_EQ(o.Map(kBlue, {0, 0, 12, 1}), (Rows{"...###...###"}));
}

TEST(Raster, HalftonePhaseFollowsTheBrushOrigin) {
  for (POINT origin : {POINT{0, 0}, POINT{1, 0}, POINT{3, 5}}) {
    Canvas c(4, 2);
    c.dc.SetTextColor(kRed);
    c.dc.SetBkColor(kBlue);
    c.dc.SetBrushOrg(origin.x, origin.y);
    c.dc.FillRect(RECT{0, 0, 4, 2}, CDC::GetHalftoneBrush());
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) {
        bool text = ((x - origin.x) + (y - origin.y)) % 2 == 0;
        EXPECT_EQ(c.At(x, y), text ? kRed : kBlue) << x << "," << y << " origin " << origin.x;
      }
  }
}

TEST(Raster, XorDrawingTwiceRestoresThePixelsBitForBit) {
  Canvas c(40, 30);
  // A varied picture under the XOR drawings.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) c.dc.SetPixel(x, y, RGB(x * 6, y * 8, (x * y) & 0xFF));
  auto before = c.Raw();
  auto twice = [&](auto draw) {
    draw();
    EXPECT_NE(c.Raw(), before);
    draw();
    EXPECT_EQ(c.Raw(), before);
  };
  CPen pen(PS_SOLID, 1, RGB(0x55, 0xAA, 0x0F));
  CPen dot(PS_DOT, 1, RGB(0, 0, 0));
  twice([&] {
    c.dc.SelectObject(&pen);
    int old = c.dc.SetROP2(R2_XORPEN);
    c.dc.MoveTo(2, 3);
    c.dc.LineTo(37, 26);
    c.dc.SetROP2(old);
  });
  twice([&] { c.dc.DrawFocusRect(RECT{3, 4, 30, 20}); });
  twice([&] {
    c.dc.SelectObject(&dot);
    c.dc.SelectStockObject(NULL_BRUSH);
    int old = c.dc.SetROP2(R2_XORPEN);
    c.dc.Ellipse(5, 5, 35, 25);
    c.dc.SetROP2(old);
  });
}

TEST(Raster, FarCoordinatesStayInsideTheSurface) {
  Canvas c(16, 16);
  auto untouched = c.Raw();
  CPen pen(PS_SOLID, 1, kRed), wide(PS_SOLID, 7, kRed);
  CBrush brush(kBlue);
  c.dc.SelectObject(&brush);
  for (CPen* p : {&pen, &wide}) {
    c.dc.SelectObject(p);
    c.dc.MoveTo(INT_MIN, INT_MIN);
    c.dc.LineTo(INT_MAX, INT_MIN);
    c.dc.Ellipse(INT_MIN, INT_MIN, INT_MIN + 10, INT_MIN + 10);
    c.dc.Rectangle(INT_MAX - 5, 0, INT_MAX, 10);
  }
  EXPECT_EQ(c.Raw(), untouched);
  // A line across the whole range that passes through the surface draws only there.
  c.dc.SelectObject(&pen);
  c.dc.MoveTo(INT_MIN, 8);
  c.dc.LineTo(INT_MAX, 8);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(c.At(x, 8), kRed);
  c.dc.Ellipse(-2000000000, -2000000000, 2000000000, 2000000000);
  EXPECT_EQ(c.At(8, 3), kBlue);
  EXPECT_EQ(c.At(INT_MAX, INT_MAX), CLR_INVALID);
  EXPECT_EQ(c.At(INT_MIN, 0), CLR_INVALID);
}

}  // namespace
}  // namespace ost
