// The circular painters: batches of 256 points sharing their ends, gaps and lone samples, the
// logarithmic gap, the clamp pixel, step lines (arc, radial step, arc), the reduction of dense
// min/max data to one pair per pixel of circumference, step sectors and degenerate sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "graph/circle/CircleData.h"
#include "tests/graph/circle/CircleChart.h"
#include "tests/support/graph/FakeChannel.h"
#include "tests/support/graph/RecordingDC.h"

namespace ost {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = 0x020000FF;

class StepChannel : public test::FakeChannel {
 public:
  int IsStepLine() const override { return 1; }
};

// A chart of `size` pixels with one value axis from the inner circle (radius 20) to radius
// 120 (0 at radius 20, 100 at radius 119) and one painter over the whole screen.
struct PainterChart {
  explicit PainterChart(int samples, int size = 300, int points = 3600) : chart(size) {
    CGCircleData::ResetBuffer();
    const int c = size / 2;
    rings = new CGCircleYAxis(chart.graph.get(), 0, 3, c, c - 120, 8, 100, 0x02FFFFFF);
    rings->SetRange(0.0, 100.0);
    data = new CGNgCircleData(chart.screen, 0, 3, 1, chart.axis, rings, &channel, kRed);
    data->SetPosSize(0, 0, size, size);
    data->SetDisplayMode(1);
    chart.axis->SetRevolutionSeconds(points);
    // Neighbours always differ, so no point repeats its predecessor.
    std::vector<double> values(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) values[static_cast<size_t>(i)] = Value(i);
    channel.SetValues(values);
    chart.axis->UpdateIndexRange();
  }
  static double Value(int i) { return i % 2 ? 30 : 70; }
  // The radius of a value on the rings, the centre being the screen's.
  int Radius(double v) const {
    int status = 0;
    return chart.screen->CentreInRoot().y - rings->ValueToPixelY(v, status);
  }
  test::CircleChart chart;
  StepChannel steps;
  test::FakeChannel channel;
  CGCircleYAxis* rings = nullptr;
  CGNgCircleData* data = nullptr;
};

TEST(CirclePainter, LongRunsGoInBatchesSharingTheirEnds) {
  PainterChart p(600, 300, 600);
  test::RecordingDC dc(300, 300);
  p.data->Draw(dc.dc());
  ASSERT_EQ(dc.PolylineCounts(), (std::vector<int>{256, 256, 90}));
  for (size_t k = 1; k < dc.polylines.size(); ++k) {
    EXPECT_EQ(dc.polylines[k].front().x, dc.polylines[k - 1].back().x);
    EXPECT_EQ(dc.polylines[k].front().y, dc.polylines[k - 1].back().y);
  }
  // The newest sample stands straight above the centre at its radius.
  const POINT last = dc.polylines.back().back();
  EXPECT_EQ(last.x, 150);
  EXPECT_EQ(150 - last.y, p.Radius(PainterChart::Value(599)));
  EXPECT_EQ(p.Radius(0), 21);
  EXPECT_EQ(p.Radius(100), 120);
}

TEST(CirclePainter, GapsLoneSamplesAndTheLogarithmicGap) {
  for (int width : {1, 5}) {
    PainterChart p(30);
    p.data->SetLineWidth(width);
    std::vector<uint8_t> statuses(30, 0);
    statuses[10] = 3;
    statuses[12] = 3;
    p.channel.SetStatuses(statuses);
    test::RecordingDC dc(300, 300);
    p.data->Draw(dc.dc());
    if (width == 1) {
      // 0..9 and 13..29 are lines; 11 alone is its pixel.
      EXPECT_EQ(dc.PolylineCounts(), (std::vector<int>{10, 17})) << width;
    } else {
      EXPECT_EQ(dc.PolygonCounts(), (std::vector<int>{20, 34})) << width;
    }
    const double angle = (29 - 11) * 2 * std::numbers::pi / 3600 + std::numbers::pi / 2;
    const POINT at = CGCirclePolarPoint(POINT{150, 150}, angle, p.Radius(PainterChart::Value(11)));
    EXPECT_EQ(dc.dc()->GetPixel(at.x, at.y), RGB(255, 0, 0)) << width;
    if (width == 5) {
      // The lone sample is a radial stroke from r - 2 to r + 2.
      const POINT outer = CGCirclePolarPoint(POINT{150, 150}, angle, p.Radius(PainterChart::Value(11)) + 2);
      EXPECT_EQ(dc.dc()->GetPixel(outer.x, outer.y), RGB(255, 0, 0));
    }
  }
  PainterChart log(20);
  log.rings->SetScaleKind(CG_SCALE_LOG);
  log.rings->SetRange(1.0, 100.0);
  std::vector<double> values(20, 10.0);
  for (size_t i = 0; i < values.size(); i += 2) values[i] = 50;
  values[7] = 0;
  values[8] = -4;
  log.channel.SetValues(values);
  test::RecordingDC dc(300, 300);
  log.data->Draw(dc.dc());
  EXPECT_EQ(dc.PolylineCounts(), (std::vector<int>{7, 11}));
}

TEST(CirclePainter, OffScaleValuesAndTheClampPixel) {
  const struct {
    int clamp;
    double value;
    int radius;  // of the newest point
  } cases[] = {
      {1, 1e9, 121},   // one pixel beyond the top row (radius 120)
      {1, -1e9, 20},   // the bottom row
      {0, 1e9, 0},     // the 16-bit row limit, far off; the points limited
      {0, 100, 120},
  };
  for (const auto& c : cases) {
    PainterChart p(5);
    p.rings->SetClamp(c.clamp);
    p.channel.SetValues(std::vector<double>(5, c.value));
    test::RecordingDC dc(300, 300);
    p.data->Draw(dc.dc());
    if (c.radius == 0) {
      ASSERT_FALSE(dc.polylines.empty());
      for (const POINT& q : dc.polylines[0]) {
        EXPECT_TRUE(q.x >= -32767 && q.x <= 32766 && q.y >= -32767 && q.y <= 32766) << q.x << "," << q.y;
      }
      continue;
    }
    EXPECT_EQ(dc.dc()->GetPixel(150, 150 - c.radius), RGB(255, 0, 0)) << c.clamp << " " << c.value;
  }
}

TEST(CirclePainter, StepLinesHoldTheValueHalfWay) {
  PainterChart p(20, 300, 40);  // 9 degrees between samples
  std::vector<double> values(20, 30.0);
  for (int i = 11; i < 20; ++i) values[static_cast<size_t>(i)] = 80;
  p.steps.SetValues(values);
  p.data->SetDataSource(&p.steps);
  p.chart.axis->UpdateIndexRange();
  test::RecordingDC dc(300, 300);
  p.data->Draw(dc.dc());
  const double pi = std::numbers::pi, step = 2 * pi / 40;
  const auto angle = [&](double i) { return (19 - i) * step + pi / 2; };
  const int r30 = p.Radius(30), r80 = p.Radius(80);
  // A red pixel at the point or one of its eight neighbours.
  const auto painted = [&](double i, int r) {
    const POINT q = CGCirclePolarPoint(POINT{150, 150}, angle(i), r);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dc.dc()->GetPixel(q.x + dx, q.y + dy) == RGB(255, 0, 0)) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(painted(5, r30));
  EXPECT_TRUE(painted(10.3, r30));   // held past sample 10
  EXPECT_FALSE(painted(10.9, r30));  // but not beyond half way
  EXPECT_TRUE(painted(10.5, (r30 + r80) / 2));  // the radial step
  EXPECT_TRUE(painted(10.7, r80));
  EXPECT_TRUE(painted(15, r80));
  EXPECT_FALSE(painted(10.3, r80));
  EXPECT_TRUE(dc.polylines.empty());

  // 0.01 radian at radius 100 is 1 pixel: a line, not an arc.
  test::RecordingDC small(300, 300);
  CGNgCircleData::DrawArc(small.dc(), POINT{150, 150}, 100, 1.0, 1.01);
  const POINT a = CGCirclePolarPoint(POINT{150, 150}, 1.0, 100);
  EXPECT_EQ(small.dc()->GetPixel(a.x, a.y), RGB(0, 0, 0));
}

TEST(CirclePainter, DenseMinMaxIsReducedToOnePairPerPixel) {
  PainterChart p(36000, 300, 36000);
  p.data->SetDisplayMode(2);
  test::RecordingDC dc(300, 300);
  p.channel.rangeCalls = 0;
  p.data->Draw(dc.dc());
  // f = 36000 / (300 pi), about 38 samples a group.
  const double f = 36000 / (300 * std::numbers::pi);
  EXPECT_NEAR(static_cast<double>(p.channel.rangeCalls), 36000 / f, 2);
  int pairs = 0;
  for (int n : dc.PolygonCounts()) {
    EXPECT_LE(n, 256);
    pairs += n / 2;
  }
  // Each batch after the first repeats its predecessor's last pair.
  const int batches = static_cast<int>(dc.polygons.size());
  EXPECT_NEAR(pairs - (batches - 1), 300 * std::numbers::pi, 3);

  // Few samples a pixel: every sample is a pair.
  PainterChart sparse(500, 300, 900);
  sparse.data->SetDisplayMode(2);
  test::RecordingDC dc2(300, 300);
  sparse.data->Draw(dc2.dc());
  EXPECT_EQ(sparse.channel.rangeCalls, 0);
  EXPECT_FALSE(dc2.polygons.empty());

  // A painter of no height has no circumference: nothing at all.
  PainterChart flat(500, 300, 36000);
  flat.data->SetDisplayMode(2);
  flat.data->SetPosSize(0, 0, 300, 0);
  test::RecordingDC dc3(300, 300);
  flat.data->Draw(dc3.dc());
  EXPECT_TRUE(dc3.polygons.empty());
  EXPECT_EQ(dc3.dc()->GetPixel(150, 60), kWhite);
}

TEST(CirclePainter, StepSectorsAndModesThatDrawNothing) {
  PainterChart p(12, 300, 24);
  std::vector<double> values(12, 40.0);
  p.steps.SetValues(values);
  p.steps.Store().minimums = std::vector<double>(12, 20.0);
  p.steps.Store().maximums = std::vector<double>(12, 60.0);
  p.data->SetDataSource(&p.steps);
  p.data->SetDisplayMode(2);
  test::RecordingDC dc(300, 300);
  p.data->Draw(dc.dc());
  EXPECT_FALSE(dc.polygons.empty());
  // The middle of the band between two samples is filled.
  const double pi = std::numbers::pi;
  const POINT mid = CGCirclePolarPoint(POINT{150, 150}, (11 - 5.5) * 2 * pi / 24 + pi / 2, 60);
  EXPECT_EQ(dc.dc()->GetPixel(mid.x, mid.y), RGB(255, 0, 0));

  // A sector with an inner radius of 0 still ends.
  test::RecordingDC zero(300, 300);
  CGNgCircleData::FillSector(zero.dc(), POINT{150, 150}, 0, 50, 2.0, 1.0);
  EXPECT_FALSE(zero.polygons.empty());

  for (int mode : {0, 3}) {
    PainterChart q(50);
    q.data->SetDisplayMode(mode);
    test::RecordingDC none(300, 300);
    q.data->Draw(none.dc());
    EXPECT_TRUE(none.polylines.empty() && none.polygons.empty()) << mode;
  }
  // No value rings, no channel, no samples: nothing.
  PainterChart r(50);
  r.data->SetRings(nullptr);
  test::RecordingDC none(300, 300);
  r.data->Draw(none.dc());
  r.data->SetRings(r.rings);
  r.channel.SetValues({});
  r.data->Draw(none.dc());
  EXPECT_TRUE(none.polylines.empty());
}

}  // namespace
}  // namespace ost
