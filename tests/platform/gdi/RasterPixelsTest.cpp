// The raster contexts' pixels, bit for bit, over a table of shapes, pens, brushes, raster
// operations and clips: each family of shapes is drawn in every combination onto a noisy
// surface (so that operations reading the destination show), and the surface's raw words,
// top byte included, are hashed. The expected hashes were taken from the one-pixel-at-a-time
// loops the fills and lines first ran as; faster loops must give the same words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "tests/platform/gdi/GdiTestSupport.h"

namespace ost {
namespace {

constexpr int kWidth = 61;
constexpr int kHeight = 47;

uint64_t Fnv(uint64_t hash, const std::vector<uint32_t>& words) {
  for (uint32_t w : words) {
    for (int i = 0; i < 4; ++i) {
      hash ^= (w >> (8 * i)) & 0xFF;
      hash *= 0x100000001B3ull;
    }
  }
  return hash;
}

// Deterministic noise in every word of the surface, top byte included.
void Noise(test::Canvas& canvas, uint32_t seed) {
  std::mt19937 random(seed);
  CBitmapPixels px(canvas.bitmap.Surface());
  for (int y = 0; y < px.height(); ++y)
    for (int x = 0; x < px.width(); ++x) px.Row(y)[x] = static_cast<uint32_t>(random());
}

struct Clip {
  bool on;
  RECT r;
};
const Clip kClips[] = {{false, {}}, {true, {7, 5, 50, 39}}, {true, {30, 0, 31, 47}}, {true, {0, 20, 61, 22}}};
// Copy, XOR, NOT, NOP and black, and the general truth table: merge pen (15), mask pen (9) and
// not-copy pen (4).
const int kRops[] = {R2_COPYPEN, R2_XORPEN, R2_NOT, 15, 9, R2_NOP, 4, R2_BLACK};

// Hashes the family drawn in every clip, raster operation, origin and surface depth.
uint64_t HashFamily(const std::function<void(CDC&, int variant)>& draw, int variants) {
  uint64_t hash = 0xCBF29CE484222325ull;
  uint32_t seed = 1;
  for (int bits : {24, 32}) {
    for (const Clip& clip : kClips) {
      for (int rop : kRops) {
        for (POINT origin : {POINT{0, 0}, POINT{-9, 4}}) {
          for (int v = 0; v < variants; ++v) {
            test::Canvas canvas(kWidth, kHeight, RGB(255, 255, 255), bits);
            Noise(canvas, seed++);
            canvas.dc.SetViewportOrg(origin.x, origin.y);
            if (clip.on) canvas.dc.IntersectClipRect(clip.r.left - origin.x, clip.r.top - origin.y,
                                                     clip.r.right - origin.x, clip.r.bottom - origin.y);
            canvas.dc.SetROP2(rop);
            canvas.dc.SetBkColor(RGB(10, 200, 30));
            canvas.dc.SetBkMode(v % 2 ? OPAQUE : TRANSPARENT);
            draw(canvas.dc, v);
            hash = Fnv(hash, canvas.Raw());
          }
        }
      }
    }
  }
  return hash;
}

// The pens of the line families: cosmetic solid, the styles, and wide.
CPen* PenOf(std::vector<std::unique_ptr<CPen>>& pens, int v) {
  static const int styles[] = {PS_SOLID, PS_DOT, PS_DASH, PS_DASHDOT, PS_SOLID, PS_SOLID};
  static const int widths[] = {0, 1, 1, 1, 1, 3};
  pens.push_back(std::make_unique<CPen>(styles[v % 6], widths[v % 6], RGB(200, 40, 90)));
  return pens.back().get();
}

struct Family {
  const char* name;
  int variants;
  std::function<void(CDC&, int)> draw;
  uint64_t expected;
};

TEST(RasterPixels, EveryFamilyKeepsItsPixelsBitForBit) {
  std::vector<std::unique_ptr<CPen>> pens;
  std::vector<std::unique_ptr<CBrush>> brushes;
  auto brushOf = [&](int v) {
    brushes.push_back(std::make_unique<CBrush>());
    if (v % 3 == 2) {
      LOGBRUSH lb;
      lb.lbStyle = BS_HATCHED;
      lb.lbColor = RGB(0, 90, 250);
      lb.lbHatch = static_cast<uintptr_t>(v % 6);
      brushes.back()->CreateBrushIndirect(lb);
    } else {
      brushes.back()->CreateSolidBrush(v % 3 ? RGB(250, 250, 0) : RGB(0, 90, 250));
    }
    return brushes.back().get();
  };
  const Family families[] = {
      {"fills", 6,
       [&](CDC& dc, int v) {
         const RECT rects[] = {{3, 2, 58, 44}, {-20, -5, 12, 70}, {40, 10, 41, 11}, {5, 30, 80, 31}, {20, 20, 20, 40},
                               {55, 40, 10, 5}};
         dc.FillRect(rects[v], brushOf(v));
         dc.FillRect(RECT{rects[v].left + 7, rects[v].top + 3, rects[v].right - 2, rects[v].bottom - 9}, brushOf(v + 1));
       },
       0x6CE2F8712F15D831ull},
      {"solid fills and blits", 4,
       [&](CDC& dc, int v) {
         dc.FillSolidRect(RECT{2 + v, 3, 50 - v, 40}, RGB(9, 80, 160));
         dc.SelectObject(brushOf(v));
         const uint32_t rops[] = {PATCOPY, PATINVERT, DSTINVERT, BLACKNESS};
         dc.PatBlt(6, 4 + v, 45, 30, rops[v]);
         dc.InvertRect(RECT{10, 10, 30 + v, 20});
       },
       0xB8D7ADD4CB71BBC2ull},
      {"axis lines", 12,
       [&](CDC& dc, int v) {
         dc.SelectObject(PenOf(pens, v));
         // Rows and columns both ways, one pixel long, running off the surface, as one path.
         dc.MoveTo(2, 3 + v);
         dc.LineTo(57, 3 + v);
         dc.LineTo(57, 40);
         dc.LineTo(4, 40);
         dc.LineTo(4, 6);
         dc.MoveTo(-30, 20 + v);
         dc.LineTo(90, 20 + v);
         dc.MoveTo(30 + v, 90);
         dc.LineTo(30 + v, -40);
         dc.MoveTo(10, 44);
         dc.LineTo(11, 44);
         dc.MoveTo(12, 45);
         dc.LineTo(12, 44);
         const POINT grid[] = {{8, 8}, {50, 8}, {50, 9}, {8, 9}, {8, 30}, {9, 30}, {9, 8}};
         dc.Polyline(grid, 7);
       },
       0x6F3637259602DBC3ull},
      {"slanted lines", 12,
       [&](CDC& dc, int v) {
         dc.SelectObject(PenOf(pens, v));
         dc.MoveTo(1, 1);
         dc.LineTo(59, 45 - v);
         dc.LineTo(3, 30);
         dc.LineTo(40, -20);
         dc.MoveTo(-50, 44);
         dc.LineTo(70 + v, 2);
         const POINT zig[] = {{5, 40}, {9, 33}, {13, 40}, {17, 33}, {21, 41}, {25, 30}};
         dc.Polyline(zig, 6);
       },
       0x2A9988A1F4201C9Eull},
      {"rectangles and ellipses", 12,
       [&](CDC& dc, int v) {
         dc.SelectObject(PenOf(pens, v));
         dc.SelectObject(brushOf(v));
         dc.Rectangle(3, 4, 40 + v, 30);
         dc.Rectangle(30, 20, 31, 21);
         dc.Ellipse(20 - v, 10, 58, 44);
         const POINT star[] = {{30, 2}, {40, 40}, {5, 15}, {55, 15}, {20, 40}};
         dc.SetPolyFillMode(v % 4 < 2 ? ALTERNATE : WINDING);
         dc.Polygon(star, 5);
         dc.Pie(2, 2, 30, 30, 30, 2, 2, 16);
       },
       0xCE656BB7F7AE588Bull},
  };
  for (const Family& f : families) {
    const uint64_t hash = HashFamily(f.draw, f.variants);
    EXPECT_EQ(hash, f.expected) << f.name << " hashes to 0x" << std::hex << std::uppercase << hash;
  }
}

// A batch of solid rectangles sets the pixels (top byte included) and the background colour that
// one FillSolidRect of each sets, for columns side by side, apart, out of order, repeated and
// running off the surface, with wider and empty rectangles among them, in every clip, origin
// and depth.
TEST(RasterPixels, ABatchOfSolidRectanglesSetsThePixelsOfOneFillEach) {
  std::vector<std::vector<RECT>> batches;
  std::vector<RECT> wave;
  for (int x = -3; x < 64; ++x) wave.push_back(RECT{x, 20 - (x * 7) % 19, x + 1, 25 + (x * 5) % 23});
  batches.push_back(wave);
  std::vector<RECT> shuffled = wave;
  std::mt19937 random(7);
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  batches.push_back(shuffled);
  batches.push_back({{5, 3, 6, 40},
                     {6, 3, 7, 40},
                     {7, 10, 8, 12},
                     {30, -10, 31, 90},
                     {29, 0, 30, 47},
                     {5, 8, 6, 9},
                     {2, 2, 20, 6},
                     {40, 40, 40, 44},
                     {44, 30, 45, 30},
                     {50, 30, 51, 29},
                     {12, 5, 13, 46}});
  std::vector<RECT> tall;
  for (int x = 0; x < 61; x += 2) tall.push_back(RECT{x, 0, x + 1, 47});
  for (int x = 1; x < 61; x += 2) tall.push_back(RECT{x, x % 7, x + 1, 40 + x % 5});
  batches.push_back(tall);
  for (int bits : {24, 32}) {
    for (const Clip& clip : kClips) {
      for (POINT origin : {POINT{0, 0}, POINT{-9, 4}}) {
        for (size_t b = 0; b < batches.size(); ++b) {
          SCOPED_TRACE(testing::Message() << "bits " << bits << " clip " << clip.r.left << "," << clip.r.top
                                          << " origin " << origin.x << " batch " << b);
          test::Canvas one(kWidth, kHeight, RGB(255, 255, 255), bits), batch(kWidth, kHeight, RGB(255, 255, 255), bits);
          for (test::Canvas* canvas : {&one, &batch}) {
            Noise(*canvas, 11);
            canvas->dc.SetViewportOrg(origin.x, origin.y);
            if (clip.on)
              canvas->dc.IntersectClipRect(clip.r.left - origin.x, clip.r.top - origin.y, clip.r.right - origin.x,
                                           clip.r.bottom - origin.y);
          }
          const COLORREF color = RGB(40, 220, 120);
          for (const RECT& r : batches[b]) one.dc.FillSolidRect(r, color);
          batch.dc.FillSolidRects(batches[b].data(), batches[b].size(), color);
          EXPECT_EQ(batch.Raw(), one.Raw());
          EXPECT_EQ(batch.dc.GetBkColor(), one.dc.GetBkColor());
        }
      }
    }
  }
}

}  // namespace
}  // namespace ost
