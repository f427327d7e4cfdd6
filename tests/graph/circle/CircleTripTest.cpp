// The trip circles: the default level colours, dotted circles at the set point's radius, the
// top value on the outer end of the rings, hidden and off-column rings, records read back.
#include <gtest/gtest.h>

#include "graph/circle/CircleTrip.h"
#include "graph/circle/CircleYAxis.h"
#include "tests/graph/circle/CircleChart.h"
#include "tests/support/graph/RecordingDC.h"

namespace ost {
namespace {

TEST(CircleTrip, DottedCirclesInTheLevelColours) {
  test::CircleChart chart(300);
  auto* rings = new CGCircleYAxis(chart.graph.get(), 0, 3, 150, 30, 8, 100, 0x02FFFFFF);  // radii 21..120
  rings->SetRange(0.0, 100.0);
  auto* trips = new CGCircleTripManager(chart.graph.get(), 0, 3, 0, 0, 300, 300, 1);
  ASSERT_EQ(chart.graph->GetTripManager(), trips);
  trips->CreateTrips(1);
  SChannelTripSetting record;
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(trips->GetTrip(j)->GetForeColor(), CG_TRIP_LEVEL_COLORS[j]);
    record.shown[j] = 1;
  }
  const double values[4] = {100, 75, 50, 25};
  for (int j = 0; j < 4; ++j) record.setPoints[j] = values[j];
  trips->ApplyTripSettings(1, &record);
  test::RecordingDC dc(300, 300);
  EXPECT_EQ(trips->DrawTripCircles(dc.dc()), 4);
  // The top value lies on the outer end (radius 120); each circle in its own colour.
  const COLORREF expected[4] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0xA0, 0, 0xFF), RGB(0xFF, 0xB4, 0)};
  for (int j = 0; j < 4; ++j) {
    int status = 0;
    const int r = 150 - rings->ValueToPixelY(values[j], status);
    if (j == 0) {
      EXPECT_EQ(r, 120);
    }
    // A dotted pen: among the first pixels of the circle's right edge some carry the colour.
    int hits = 0;
    for (int dy = -4; dy <= 4; ++dy) hits += dc.dc()->GetPixel(150 + r - 1, 150 + dy) == expected[j];
    EXPECT_GT(hits, 0) << j;
    EXPECT_LT(hits, 9) << j;
  }

  SChannelTripSetting back;
  trips->GetTripSettings(1, &back);
  EXPECT_EQ(back.setPoints[2], 50);
  EXPECT_EQ(back.shown[3], 1);

  // Rings off column 0, or hidden, hide their circles; a hidden trip draws none.
  rings->SetColumn(1);
  EXPECT_EQ(trips->DrawTripCircles(dc.dc()), 0);
  rings->SetColumn(0);
  rings->SetState(0);
  EXPECT_EQ(trips->DrawTripCircles(dc.dc()), 0);
  rings->SetState(3);
  trips->GetTrip(1)->SetShown(0);
  EXPECT_EQ(trips->DrawTripCircles(dc.dc()), 3);
  // A value below the centre has no circle; a log ring's 0 cannot be converted.
  trips->GetTrip(0)->SetValue(-1000.0);
  EXPECT_EQ(trips->DrawTripCircles(dc.dc()), 2);
  rings->SetScaleKind(CG_SCALE_LOG);
  rings->SetRange(1.0, 100.0);
  trips->GetTrip(2)->SetValue(0.0);
  EXPECT_EQ(trips->DrawTripCircles(dc.dc()), 1);
}

}  // namespace
}  // namespace ost
