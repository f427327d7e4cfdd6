// The trend value axis's setting record in and out, hit zones, band drags in the free zone
// layout, the wheel at the 1e16 limits, the zoom control's levels against their base, and the
// print mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "graph/engine/NgYAxis.h"
#include "graph/engine/NgYAxisManager.h"
#include "graph/engine/NgZoom.h"
#include "platform/window/WindowMessages.h"
#include "ui/framework/Channel.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

// The common starting record: shown, expanded, with the full band of 0 to 100 percent. Fields not
// set here stay as SNgYAxisSetting constructs them; the zoom test counts on that for its level 1.
SNgYAxisSetting Record(double lower, double upper) {
  SNgYAxisSetting r;
  r.shown = 1;
  r.expandedState = kNgAxisExpanded;
  r.lower = lower;
  r.upper = upper;
  r.lowerBand = 0;
  r.upperBand = 100;
  r.colour = 0x02112233;
  return r;
}

TEST(NgYAxisSetting, AppliedAndGivenBack) {
  SNgYAxisSetting in = Record(-5, 5);
  for (size_t i = 0; i < std::size(in.name); ++i) in.name[i] = u'n';  // no terminator
  for (size_t i = 0; i < std::size(in.unit); ++i) in.unit[i] = u'u';
  // The record counts bands in percent up from the bottom, the axis in fractions down from the
  // top: upperBand 70 becomes a stored top of 1 - 0.7 = 0.3, lowerBand 20 a stored bottom of 1 -
  // 0.2 = 0.8.
  in.lowerBand = 20;
  in.upperBand = 70;
  in.carried1 = 3.5;
  in.carried2 = -1.25;
  in.tripShown[2] = 1;
  in.tripValues[2] = 4.5;
  in.tripColours[1] = 0x020000FF;
  in.channelIndex = 7;
  in.customStepFlag = 1;
  in.customStep = 2.5;
  in.gridDensity = 3;
  in.zoomLevel = 5;
  in.titleSource = 2;
  in.scaleKind = kNgScaleLog;

  CGNgYAxis axis(nullptr, 1, 3, 0, 0, 40, 100, 0);
  axis.BuildParts();
  axis.ApplySetting(in);
  EXPECT_EQ(axis.GetNameText().GetLength(), 128);  // read to the field's end, never past it
  EXPECT_EQ(axis.GetUnitText().GetLength(), 16);
  EXPECT_DOUBLE_EQ(axis.GetStoredBandTop(), 0.3);
  EXPECT_DOUBLE_EQ(axis.GetStoredBandBottom(), 0.8);
  EXPECT_EQ(axis.GetZoom()->GetLevel(), 5);
  // The record's level also becomes the base, so later zooming is measured from the range as
  // stored at level 5.
  EXPECT_EQ(axis.GetZoom()->GetBaseLevel(), 5);
  EXPECT_EQ(axis.GetZoom()->GetState(), 0u);
  EXPECT_DOUBLE_EQ(axis.GetReferenceSpan(), 0.0);  // logarithmic with a negative end: none

  SNgYAxisSetting out;
  out.channelIndex = 7;
  axis.GetSetting(out);
  // On the way out the last character of each field goes to the terminator: 128 come back as 127,
  // 16 as 15. Building a string from the bare array needs that terminator, as it reads up to the
  // first zero.
  EXPECT_EQ(std::u16string(out.name), std::u16string(127, u'n'));
  EXPECT_EQ(std::u16string(out.unit), std::u16string(15, u'u'));
  EXPECT_DOUBLE_EQ(out.lowerBand, 20);
  EXPECT_DOUBLE_EQ(out.upperBand, 70);
  EXPECT_EQ(out.carried1, 3.5);
  EXPECT_EQ(out.carried2, -1.25);
  EXPECT_EQ(out.tripShown[2], 1);
  EXPECT_EQ(out.tripValues[2], 4.5);
  EXPECT_EQ(out.tripColours[1], 0x020000FFu);
  EXPECT_EQ(out.channelIndex, 7);
  EXPECT_EQ(out.customStepFlag, 1);
  EXPECT_EQ(out.customStep, 2.5);
  EXPECT_EQ(out.gridDensity, 3);
  EXPECT_EQ(out.zoomLevel, 5);
  EXPECT_EQ(out.titleSource, 2);
  EXPECT_EQ(out.scaleKind, kNgScaleLog);
  EXPECT_EQ(out.colour, 0x02112233u);
  EXPECT_EQ(out.lower, -5);
  EXPECT_EQ(out.upper, 5);

  // Band edges that are not numbers keep the full band.
  SNgYAxisSetting bad = Record(0, 1);
  // A NaN compares false with every number, so a clamp made of comparisons alone can let it
  // through.
  bad.upperBand = std::nan("");
  bad.lowerBand = INFINITY;
  axis.ApplySetting(bad);
  EXPECT_EQ(axis.GetStoredBandTop(), 0.0);
  EXPECT_EQ(axis.GetStoredBandBottom(), 1.0);
}

TEST(NgYAxisHit, ZonesOfTheFrameAndTheLayoutRectangle) {
  CGNgYAxis axis(nullptr, 1, 3, 10, 50, 40, 100, 0);
  axis.BuildParts();  // margins 0, 2, 25, 10: the frame is (10, 25) - (52, 160)
  // Two rectangles decide the zone. The frame gives the edges: y 27 and 158 lie two rows inside
  // it. The layout rectangle, (10, 50) - (50, 150), gives the body and, when expanded, the pick
  // strip at its right. Row 40 lies between the top edge and the body, and x 51 is inside the
  // frame but past the layout rectangle, so neither hits.
  struct Row {
    int expanded;
    int x, y;
    int zone;
  } rows[] = {
      {kNgAxisCollapsed, 20, 27, kNgZoneTopEdge}, {kNgAxisCollapsed, 20, 158, kNgZoneBottomEdge},
      {kNgAxisCollapsed, 20, 40, kNgZoneNone},    {kNgAxisCollapsed, 20, 100, kNgZoneBody},
      {kNgAxisCollapsed, 45, 100, kNgZoneBody},   {kNgAxisExpanded, 45, 100, kNgZonePick},
      {kNgAxisExpanded, 20, 100, kNgZoneBody},    {kNgAxisExpanded, 5, 100, kNgZoneNone},
      {kNgAxisExpanded, 51, 100, kNgZoneNone},    {kNgAxisExpanded, 20, 24, kNgZoneNone},
  };
  for (const Row& r : rows) {
    axis.SetExpandedState(r.expanded);
    EXPECT_EQ(axis.HitZone(CGPoint64(r.x, r.y)), r.zone) << r.x << "," << r.y;
  }
  // The shown zoom control and the strip left of it as wide as the control.
  axis.SetExpandedState(kNgAxisExpanded);
  axis.GetZoom()->SetState(3);
  // The position counts from the layout rectangle's corner (10, 50), not the frame's: 10 + 16 =
  // 26, 50 + 30 = 80. The strip is another 24 wide, so it starts at 26 - 24 = 2, for the control's
  // rows only.
  axis.GetZoom()->SetPosSize(16, 30, 24, 40);  // x 26..50, y 80..120 in the parent
  EXPECT_EQ(axis.HitZone(CGPoint64(45, 100)), kNgZoneZoom);
  EXPECT_EQ(axis.HitZone(CGPoint64(11, 100)), kNgZoneZoom);  // widened to x 2
  EXPECT_EQ(axis.HitZone(CGPoint64(11, 130)), kNgZoneBody);
  EXPECT_EQ(axis.HitZone(CGPoint64(45, 130)), kNgZonePick);
}

// One expanded axis in a plot 400 high. Its band of 0.25 to 0.5 covers rows 100 to 200; margins of
// 25 above and 10 below make the frame rows 75 to 210.
struct FreeStrip {
  FreeStrip() : manager(nullptr, 0, 3, 0, 0, 200, 400) {
    axis = new CGNgYAxis(&manager, 0, 3, 0, 0, 40, 100, 0);
    axis->BuildParts();
    axis->SetExpandedState(kNgAxisExpanded);
    axis->SetRange(0.0, 100.0);
    axis->SetStoredBand(0.25, 0.5);
    manager.SetPlotArea(0, 400);
    manager.SetDisplayKind(kNgZoneFree);
    manager.LayoutColumns();
  }
  // Settings held by the class outlive the strip, so they are reset here before the next one is
  // built.
  ~FreeStrip() { CGNgYAxis::ResetClassSettings(); }
  CGNgYAxisManager manager;
  CGNgYAxis* axis;
};

TEST(NgYAxisDrag, BandsFollowTheDragWithinThePlot) {
  // The pressed row picks the part: 150 the body, 77 the top edge, 208 the bottom edge. Dragging
  // the body from 150 to 400 asks for rows 350 to 450; it is held at 300 to 400 with its height
  // kept. Dragging the bottom edge from 208 to 0 stops it at row 0, above the top at 100, and the
  // two change places: 0 to 0.25.
  struct Row {
    const char* name;
    int pressY, moveY;
    double top, bottom;
  } rows[] = {
      {"body moved down stops at the plot bottom", 150, 400, 0.75, 1.0},
      {"body moved up stops at the plot top", 150, -300, 0.0, 0.25},
      {"top edge pulled up to the plot top", 77, -200, 0.0, 0.5},
      {"bottom edge pulled down", 208, 308, 0.25, 0.75},
      {"bottom edge pushed above the top: put in order", 208, 0, 0.0, 0.25},
  };
  for (const Row& r : rows) {
    // A fresh strip for each row, since a drag changes the stored band the next one would start
    // from.
    FreeStrip strip;
    CGRect64 before = strip.axis->Rect();
    ASSERT_EQ(before.top, 100);
    strip.axis->OnLButtonDown(MK_LBUTTON, CGPoint64(10, r.pressY));
    strip.axis->OnMouseMove(MK_LBUTTON, CGPoint64(10, r.moveY));
    strip.axis->OnLButtonUp(0, CGPoint64(10, r.moveY));
    EXPECT_NEAR(strip.axis->GetBandTop(), r.top, 1e-9) << r.name;
    EXPECT_NEAR(strip.axis->GetBandBottom(), r.bottom, 1e-9) << r.name;
    EXPECT_NEAR(strip.axis->GetStoredBandTop(), r.top, 1e-9) << r.name;
    EXPECT_NEAR(strip.axis->GetStoredBandBottom(), r.bottom, 1e-9) << r.name;
  }
  // Outside the free zone layout a press and a move change no band.
  FreeStrip strip;
  // The full layout spreads the axis over the whole plot but leaves the stored band of the free
  // layout untouched, which is why the two tops differ below.
  strip.manager.SetDisplayKind(kNgZoneFull);
  strip.axis->OnLButtonDown(MK_LBUTTON, CGPoint64(10, 150));
  strip.axis->OnMouseMove(MK_LBUTTON, CGPoint64(10, 300));
  strip.axis->OnLButtonUp(0, CGPoint64(10, 300));
  EXPECT_EQ(strip.axis->GetStoredBandTop(), 0.25);
  EXPECT_EQ(strip.axis->GetBandTop(), 0.0);
}

TEST(NgYAxisWheel, MovesByTheDenseStepUpToTheLimits) {
  CGNgYAxis axis(nullptr, 1, 3, 0, 0, 40, 100, 0);
  axis.SetExpandedState(kNgAxisExpanded);
  axis.SetGridDensity(2);
  axis.SetRange(0.0, 100.0);
  EXPECT_EQ(axis.OnMouseWheel(0, 120, CGPoint64()), 1);
  EXPECT_EQ(axis.GetBottom(), 10.0);
  EXPECT_EQ(axis.GetTop(), 110.0);
  axis.OnMouseWheel(0, -120, CGPoint64());
  // Only the sign of the delta counts: -120 brought the bottom back to 0, and -240 takes one more
  // step of 10, not two.
  axis.OnMouseWheel(0, -240, CGPoint64());
  EXPECT_EQ(axis.GetBottom(), -10.0);

  // The top has 20 to go and the span of 80 must survive the stop, so both ends halt together.
  // Doubles near 1e16 lie 2 apart; these even ends are exact and can be compared with EXPECT_EQ.
  axis.SetRange(1e16 - 100, 1e16 - 20);
  for (int i = 0; i < 4; ++i) axis.OnMouseWheel(0, 120, CGPoint64());
  EXPECT_EQ(axis.GetTop(), 1e16);
  EXPECT_EQ(axis.GetBottom(), 1e16 - 80);
  axis.SetRange(-1e16 + 20, -1e16 + 100);
  for (int i = 0; i < 4; ++i) axis.OnMouseWheel(0, -120, CGPoint64());
  EXPECT_EQ(axis.GetBottom(), -1e16);

  CGNgYAxis log(nullptr, 1, 3, 0, 0, 40, 100, 0);
  log.SetExpandedState(kNgAxisExpanded);
  log.SetScaleKind(kNgScaleLog);
  log.SetRange(1.0, 1000.0);
  // The range covers decades 0 to 3. It stops with the upper decade at 16 and the lower at 13,
  // three decades wide as before. The 40 notches down are more than the 29 decades from 13 to -16
  // need.
  for (int i = 0; i < 20; ++i) log.OnMouseWheel(0, 120, CGPoint64());
  EXPECT_DOUBLE_EQ(log.GetUpperDecade(), 16.0);
  EXPECT_DOUBLE_EQ(log.GetLowerDecade(), 13.0);
  EXPECT_DOUBLE_EQ(log.GetTop(), 1e16);
  for (int i = 0; i < 40; ++i) log.OnMouseWheel(0, -120, CGPoint64());
  EXPECT_DOUBLE_EQ(log.GetLowerDecade(), -16.0);

  CGNgYAxis twoState(nullptr, 1, 3, 0, 0, 40, 100, 0);
  twoState.SetScaleKind(kNgScaleTwoState);
  twoState.SetRange(0.0, 1.0);
  // The wheel is reported as handled, yet a two-state range does not move.
  EXPECT_EQ(twoState.OnMouseWheel(0, 120, CGPoint64()), 1);
  EXPECT_EQ(twoState.GetTop(), 1.0);

  // A collapsed axis takes no wheel.
  axis.SetExpandedState(kNgAxisCollapsed);
  EXPECT_EQ(axis.CanScrollByWheel(0, 120, CGPoint64()), 0);
}

TEST(NgZoomControl, LevelsAgainstTheBaseLevel) {
  CGNgYAxis axis(nullptr, 1, 3, 0, 0, 40, 100, 0);
  axis.BuildParts();
  SNgYAxisSetting r = Record(0, 100);
  // Level n stands for n times the span of level 1, level -n for 1/n of it. Here 100 belongs to
  // base level 2, so level 1 gives 100 / 2 = 50 and level -2 gives 25, both about 50.
  r.zoomLevel = 2;
  axis.ApplySetting(r);
  CGNgZoom* zoom = axis.GetZoom();
  zoom->SetCentre(50);
  ASSERT_TRUE(zoom->ApplyLevel(1));  // half the stored span
  EXPECT_DOUBLE_EQ(axis.GetBottom(), 25);
  EXPECT_DOUBLE_EQ(axis.GetTop(), 75);
  ASSERT_TRUE(zoom->ApplyLevel(-2));  // a quarter
  EXPECT_DOUBLE_EQ(axis.GetBottom(), 37.5);
  EXPECT_DOUBLE_EQ(axis.GetTop(), 62.5);

  // Base 1: level 1 restores the span about the centre; the ends of the table stay.
  r.zoomLevel = 1;
  axis.ApplySetting(r);
  zoom->SetCentre(20);
  zoom->SetLevel(-20);
  // A step past the end of the table returns true with the level unchanged, unlike the refused
  // range below, which returns false.
  EXPECT_TRUE(zoom->Step(true, true));
  EXPECT_EQ(zoom->GetLevel(), -20);
  EXPECT_EQ(zoom->GetLevelText(), u"x20");
  zoom->SetLevel(20);
  EXPECT_TRUE(zoom->Step(false, true));
  EXPECT_EQ(zoom->GetLevel(), 20);
  EXPECT_EQ(zoom->GetLevelText(), u"x1/20");
  ASSERT_TRUE(zoom->ApplyLevel(1));
  EXPECT_NEAR(axis.GetTop() - axis.GetBottom(), 100.0, 1e-9);

  // A range that would pass 1e16 is refused: level and text stay.
  axis.ApplySetting(Record(0, 9e15));
  // The centre keeps its relative place in the range. At 0 it sits on the lower end, so level 2
  // would need 0 to 1.8e16.
  zoom->SetCentre(0);
  EXPECT_FALSE(zoom->Step(false, true));
  EXPECT_EQ(zoom->GetLevel(), 1);
  EXPECT_EQ(zoom->GetLevelText(), u"x1");
  EXPECT_EQ(axis.GetTop(), 9e15);

  // The wheel over a hidden control does nothing but is handled.
  zoom->SetState(0);
  EXPECT_EQ(zoom->OnMouseWheel(0, 120, CGPoint64()), 1);
  EXPECT_EQ(zoom->GetLevel(), 1);
  axis.ApplySetting(Record(0, 100));
  zoom->SetState(3);
  zoom->SetCentre(50);
  EXPECT_EQ(zoom->OnMouseWheel(0, 120, CGPoint64()), 1);
  // One step in from 1 lands on -2, with no 0 or -1 between.
  EXPECT_EQ(zoom->GetLevel(), -2);
  EXPECT_DOUBLE_EQ(axis.GetBottom(), 25);
}

TEST(NgYAxisPrint, PrintBandsAndRows) {
  CGNgYAxisManager manager(nullptr, 0, 3, 0, 0, 200, 400);
  auto* axis = new CGNgYAxis(&manager, 0, 3, 0, 0, 40, 100, 0);
  axis->SetRange(0.0, 100.0);
  axis->SetBand(0.25, 0.75);
  // Band and plot area give the paper rectangle: top 10 + 0.25 x 200 = 60, height 0.5 x 200 = 100.
  manager.SetPrintPlotArea(10, 200);
  manager.ScalePrintLayout(2);
  EXPECT_EQ(axis->PrintRect().top, 60);
  EXPECT_EQ(axis->PrintRect().Height(), 100);
  EXPECT_EQ(axis->PrintRect().Width(), 10);  // the tick strip only: 5 x the scale
  int status = 0;
  EXPECT_EQ(axis->ValueToPrintPixelY(100, status), 60);
  EXPECT_EQ(axis->ValueToPrintPixelY(0, status), 159);
  int a = 0, b = 0;
  // The 100 rows run from 60 to 159, so the span is 99: 25 falls at 60 + 0.75 x 99 = 134.25, row
  // 134, and 75 at 84.75, rounded to 85.
  axis->ValuePairToPrintY(25, 0, 75, 0, a, b, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(a, 134);
  EXPECT_EQ(b, 85);
  status = CG_SAMPLE_OVER;
  EXPECT_EQ(axis->ValueToPrintPixelY(5, status), -32768);
}

}  // namespace
}  // namespace ost
