// The waveform painter against a recording context: polyline batches, gaps, lone samples, the
// axis edge for values off the range, repeated points, min/max columns on a reversed axis, wide
// pens and a detached channel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "tests/graph/GraphFixture.h"
#include "tests/support/graph/RecordingDC.h"

namespace ost {
namespace {

using test::FakeChannel;
using test::RecordingDC;

// A time axis, a value axis over 0..100 on rows 0..100 and one painter, in a plot whose
// coordinates are the root's.
struct Painting {
  test::GraphParts<> parts;
  FakeChannel channel;
  CGGraphData* painter = nullptr;

  explicit Painting(int zoom, double bottom = 0, double top = 100, int width = 1) {
    parts.Build(nullptr, 0, 0, 800, 300, 0);
    parts.plot->SetPosSize(0, 0, 700, 101);
    parts.axes[0]->SetPosSize(0, 0, 5, 101);
    parts.axes[0]->SetRange(bottom, top);
    parts.time->SetPosSize(0, 200, 700, 5);
    parts.time->SetZoom(zoom);
    painter = new CGGraphData(parts.plot, 99, 3, width, parts.time, parts.axes[0], &channel, RGB(255, 0, 0));
  }
  ~Painting() { delete parts.graph; }
};

TEST(Painter, LongRunsGoInBatchesOf256SharingTheirEnds) {
  Painting p(1);
  std::vector<double> v(600);
  for (int i = 0; i < 600; ++i) v[static_cast<size_t>(i)] = i % 2 ? 40 : 60;
  p.channel.SetValues(v);
  RecordingDC rec(800, 300);
  p.painter->DrawRange(rec.dc(), 0, 599);
  ASSERT_EQ(rec.PolylineCounts(), (std::vector<int>{256, 256, 90}));
  EXPECT_EQ(rec.polylines[1].front().x, rec.polylines[0].back().x);
  EXPECT_EQ(rec.polylines[2].front().x, rec.polylines[1].back().x);
  EXPECT_EQ(rec.polylines[2].back().x, 599);
  EXPECT_EQ(rec.polylines[0][0].y, 40);  // 60 on 0..100 over 101 rows
}

TEST(Painter, GapsLoneSamplesAndOffScaleValues) {
  struct Case {
    std::vector<double> values;
    std::vector<uint8_t> statuses;
    std::vector<int> counts;
  } cases[] = {
      {{50, 50, 50}, {3, 0, 3}, {}},                    // a lone sample: its pixel alone
      {{10, 20, 30, 40, 50}, {0, 0, 9, 0, 0}, {2, 2}},  // any other status breaks the line
      {{10, 20, 30}, {0, 6, 0}, {3}},                   // above the range: at the edge, unbroken
      {{10, 20, 30}, {0, 7, 0}, {3}},
      {{10, 10, 10, 10, 10, 10}, {}, {2}},  // zoom 5: five samples share a column
  };
  for (const Case& c : cases) {
    Painting p(c.counts == std::vector<int>{2} ? 5 : 1);
    p.channel.SetValues(c.values);
    if (!c.statuses.empty()) p.channel.SetStatuses(c.statuses);
    RecordingDC rec(800, 300);
    p.painter->DrawRange(rec.dc(), 0, static_cast<int64_t>(c.values.size()) - 1);
    EXPECT_EQ(rec.PolylineCounts(), c.counts);
    if (c.statuses == std::vector<uint8_t>{3, 0, 3}) {
      EXPECT_EQ(rec.dc()->GetPixel(1, 50), RGB(255, 0, 0));
      EXPECT_EQ(rec.dc()->GetPixel(1, 51), RGB(255, 255, 255));
      EXPECT_EQ(rec.dc()->GetPixel(0, 50), RGB(255, 255, 255));
    }
    if (c.statuses == std::vector<uint8_t>{0, 6, 0}) {
      EXPECT_EQ(rec.polylines[0][1].y, -32767);
    }
    if (c.statuses == std::vector<uint8_t>{0, 7, 0}) {
      EXPECT_EQ(rec.polylines[0][1].y, 32766);
    }
  }
}

TEST(Painter, MinMaxColumnsIncludeTheMaxRowOnEitherScale) {
  for (bool reversed : {false, true}) {
    Painting p(10, reversed ? 100 : 0, reversed ? 0 : 100);
    std::vector<double> v(40, 50.0);
    v[3] = 30;
    v[7] = 70;
    p.channel.SetValues(v);
    RecordingDC rec(800, 300);
    p.painter->DrawRange(rec.dc(), 0, 39);
    // Column 0 covers 30..70: rows 70..30 on a normal scale, 30..70 reversed; both ends drawn.
    const int minRow = reversed ? 30 : 70, maxRow = reversed ? 70 : 30;
    EXPECT_EQ(rec.dc()->GetPixel(0, minRow), RGB(255, 0, 0)) << reversed;
    EXPECT_EQ(rec.dc()->GetPixel(0, maxRow), RGB(255, 0, 0)) << reversed;
    EXPECT_EQ(rec.dc()->GetPixel(0, reversed ? 71 : 29), RGB(255, 255, 255)) << reversed;
    EXPECT_EQ(rec.dc()->GetPixel(0, reversed ? 29 : 71), RGB(255, 255, 255)) << reversed;
    EXPECT_TRUE(rec.polylines.empty());
  }
}

// The pixels of dense min/max columns, thin and wide, on either scale, hashed word by word: the
// hashes were taken from the columns filled one rectangle at a time, and a faster fill must set
// the same words.
TEST(Painter, DenseMinMaxColumnsKeepTheirPixelsBitForBit) {
  uint64_t hash = 0xCBF29CE484222325ull;
  for (bool reversed : {false, true}) {
    for (int width : {1, 3}) {
      Painting p(37, reversed ? 100 : -10, reversed ? -10 : 100, width);
      std::vector<double> v(25000);
      for (size_t i = 0; i < v.size(); ++i)
        v[i] = 45 + 40 * std::sin(static_cast<double>(i) * 0.0031) + 9 * std::sin(static_cast<double>(i) * 0.77);
      p.channel.SetValues(v);
      RecordingDC rec(800, 300, RGB(20, 30, 40));
      p.painter->DrawRange(rec.dc(), 0, static_cast<int64_t>(v.size()) - 1);
      CBitmapPixels px(rec.bitmap().Surface());
      for (int y = 0; y < px.height(); ++y)
        for (int x = 0; x < px.width(); ++x)
          for (int i = 0; i < 4; ++i) {
            hash ^= (px.Row(y)[x] >> (8 * i)) & 0xFF;
            hash *= 0x100000001B3ull;
          }
      EXPECT_EQ(rec.dc()->GetBkColor(), RGB(255, 0, 0));
    }
  }
  EXPECT_EQ(hash, 0x2FAC78AB4136F625ull) << "hashes to 0x" << std::hex << std::uppercase << hash;
}

TEST(Painter, WidePensDrawBands) {
  Painting lone(-4, 0, 100, 5);
  lone.channel.SetValues({50, 50, 50});
  lone.channel.SetStatuses({3, 0, 3});
  RecordingDC rec(800, 300);
  lone.painter->DrawRange(rec.dc(), 0, 2);
  EXPECT_TRUE(rec.polygons.empty());
  for (int y = 48; y <= 52; ++y) EXPECT_EQ(rec.dc()->GetPixel(4, y), RGB(255, 0, 0)) << y;
  EXPECT_EQ(rec.dc()->GetPixel(4, 53), RGB(255, 255, 255));

  Painting run(-4, 0, 100, 5);
  std::vector<double> v(300);
  for (int i = 0; i < 300; ++i) v[static_cast<size_t>(i)] = 20 + i % 50;
  run.channel.SetValues(v);
  RecordingDC rec2(1400, 300);
  run.painter->DrawRange(rec2.dc(), 0, 299);
  // 128 samples a polygon (upper and lower edges), the next one starting at the last sample.
  EXPECT_EQ(rec2.PolygonCounts(), (std::vector<int>{256, 256, 92}));
  EXPECT_EQ(rec2.polygons[1][127].x, rec2.polygons[0][0].x);
}

TEST(Painter, DetachedOrEmptyPaintersDrawNothing) {
  Painting p(1);
  p.channel.SetValues({10, 20, 30});
  p.parts.plot->DetachChannels();
  RecordingDC rec(800, 300);
  p.painter->DrawRange(rec.dc(), 0, 2);
  p.painter->Draw(rec.dc());
  EXPECT_TRUE(rec.polylines.empty());
  EXPECT_EQ(rec.dc()->GetPixel(1, 80), RGB(255, 255, 255));

  Painting q(1);
  q.channel.SetValues({10, 20, 30});
  q.painter->DrawRange(rec.dc(), 3, 10);  // starts past the data
  q.painter->DrawRange(rec.dc(), 2, 1);   // empty
  EXPECT_TRUE(rec.polylines.empty());
  q.painter->DrawRange(rec.dc(), -5, 100);  // clamped to the data
  EXPECT_EQ(rec.PolylineCounts(), (std::vector<int>{3}));
}

}  // namespace
}  // namespace ost
