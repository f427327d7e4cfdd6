// What lies over the waveforms: alarm rows, trip bands and labels, marks and their records,
// indicator triangles and the axis selector's zones.
#include <gtest/gtest.h>

#include <cmath>

#include "graph/AxisBox.h"
#include "graph/Indicator.h"
#include "tests/graph/GraphFixture.h"
#include "tests/support/graph/RecordingDC.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

using test::FakeChannel;
using test::RecordingDC;

// Columns of the row filled in the colour, on the row's second line.
std::vector<int> FilledColumns(RecordingDC& rec, int y, COLORREF color, int width) {
  // An exact colour match is required and x runs upwards, so comparing the whole list catches an
  // extra filled column as well as a missing one.
  std::vector<int> columns;
  for (int x = 0; x < width; ++x) {
    if (rec.dc()->GetPixel(x, y) == color) columns.push_back(x);
  }
  return columns;
}

// Each case draws one alarm row for 40 samples and reads back the filled columns. Plot and time
// axis both start at x 0, so a column follows from the sample number and the zoom alone.
TEST(Alarms, RunsFillTheirSamplesOrBuckets) {
  struct Case {
    // A negative zoom is pixels per sample, a positive one samples per pixel. At -5 sample 3 lies
    // at 3 times 5 = 15, and the run 3..4 fills 15 through 20, both ends included. At 10 sample 14
    // falls in column 14 / 10 = 1.
    int zoom, bit;
    std::vector<int> on;  // samples whose status has bit 0
    std::vector<int> columns;
  } cases[] = {
      {-5, 0, {3}, {15}},  // one sample at 5 pixels each: exactly its pixel
      {-5, 0, {3, 4}, {15, 16, 17, 18, 19, 20}},
      {1, 0, {2, 3, 7}, {2, 3, 7}},
      {10, 0, {14}, {1}},  // any sample of a 10-sample bucket fills the bucket
      {10, 0, {9, 10}, {0, 1}},
      {10, 9, {14}, {}},  // bit 9 never matches the 8-bit status
      {1, 40, {2}, {}},   // no bit at all
  };
  for (const Case& c : cases) {
    test::GraphParts<> parts;
    parts.Build(nullptr, 0, 0, 600, 300, 0);
    parts.plot->SetPosSize(0, 0, 400, 100);
    parts.time->SetPosSize(0, 200, 400, 5);
    parts.time->SetZoom(c.zoom);
    FakeChannel channel;
    channel.SetValues(std::vector<double>(40, 1.0));
    std::vector<uint8_t> alarms(40, 0);
    // For bit 9 the status has all its eight bits set, so an empty row can only come from the bit
    // number and not from a status that happened to be clear.
    for (int i : c.on) alarms[static_cast<size_t>(i)] = c.bit == 9 ? 0xFF : 1;
    channel.SetAlarms(alarms);
    CGAlarm row(nullptr, 0, 3, 0, 50, 400, 6, RGB(255, 0, 0), parts.time, &channel, c.bit);
    RecordingDC rec(400, 100);
    row.DrawRange(rec.dc(), 0, 39);
    EXPECT_EQ(FilledColumns(rec, 52, RGB(255, 0, 0), 400), c.columns) << "zoom " << c.zoom << " bit " << c.bit;
    // A bit number past the mask's width must give an empty mask, not one wrapped round to a lower
    // bit.
    if (c.bit == 40) {
      EXPECT_EQ(row.GetMask(), 0u);
    }
    delete parts.graph;
  }
}

TEST(Trips, LabelFontBandAndDrawnConditions) {
  // The font shrinks only when the text is wider than its room: 12 times 40 / 80 = 6, while a text
  // of 30 in 40 keeps 12. 12 times 10 / 200 would be 0, so the height stops at 1. With no
  // characters the height is left alone.
  struct FontCase {
    int textWidth, width, characters, height;
  } fonts[] = {{80, 40, 12, 6}, {30, 40, 12, 12}, {200, 10, 12, 1}, {80, 40, 0, 12}};
  for (const FontCase& f : fonts) {
    EXPECT_EQ(CGTrip::LabelFontHeight(12, f.textWidth, f.width, f.characters), f.height) << f.width;
  }

  // The halving is in whole numbers, so the band always has a middle row. Width 3 covers rows
  // -1..1 around the label position, width 0 still covers row 0, and width 4 covers -2..2, which
  // is five rows.
  for (int bandWidth : {3, 0, 4}) {
    test::GraphParts<> parts;
    parts.Build(nullptr, 0, 0, 600, 300, 10);
    parts.graph->LayoutAll();
    parts.trips->SetLineWidth(bandWidth);
    auto* trip = parts.trips->GetFirstTrip(0);
    POINT p;
    // Starts at 1 so that the call itself has to clear it for a trip on the axis.
    int outside = 1;
    trip->GetLabelPositionEx(p, outside);
    ASSERT_FALSE(outside);
    RecordingDC rec(600, 300, RGB(0, 0, 0));
    parts.trips->DrawTripBands(rec.dc(), 100, 101);
    // Four rows either side reach beyond the widest band, so a band that is too tall fails as
    // surely as one that is too short.
    for (int y = p.y - 4; y <= p.y + 4; ++y) {
      const bool inBand = y >= p.y - bandWidth / 2 && y < p.y + bandWidth / 2 + 1;
      // Of the halftone's two pixels at x 100 and 101 one is in the trip's colour.
      const bool coloured = rec.dc()->GetPixel(100, y) != RGB(0, 0, 0) || rec.dc()->GetPixel(101, y) != RGB(0, 0, 0);
      EXPECT_EQ(coloured, inBand) << "band " << bandWidth << " row " << y - p.y;
    }
    delete parts.graph;
  }

  // A hidden axis or one outside column 0: no band and no hit.
  for (int which : {0, 1, 2}) {
    test::GraphParts<> parts;
    parts.Build(nullptr, 0, 0, 600, 300, 10);
    parts.graph->LayoutAll();
    auto* trip = parts.trips->GetFirstTrip(0);
    if (which == 1) parts.axes[0]->SetState(0);
    if (which == 2) parts.axes[0]->SetColumn(1);
    // The label gets a known size, so that the hit point at x 5 on the label's row lies within it.
    trip->SetSize(40, 14);
    POINT p;
    int outside = 1;
    trip->GetLabelPositionEx(p, outside);
    CGPoint64 origin;
    trip->GetOriginInRoot(&origin);
    EXPECT_EQ(trip->IsDrawn(), which == 0);
    // The label position is in root coordinates, as the pixel reads below use it directly; the hit
    // test is given the row less the trip's own origin.
    EXPECT_EQ(trip->HitTest(CGPoint64(5, p.y - origin.y), 3), which == 0);
    RecordingDC rec(600, 300, RGB(0, 0, 0));
    parts.trips->DrawTripBands(rec.dc(), 100, 110);
    EXPECT_EQ(rec.dc()->GetPixel(100, p.y) != RGB(0, 0, 0) || rec.dc()->GetPixel(101, p.y) != RGB(0, 0, 0), which == 0);
    delete parts.graph;
  }
}

TEST(Trips, DraggingStaysOnTheAxisAndValuesOffItAreNotDrawn) {
  test::GraphParts<> parts;
  parts.Build(nullptr, 0, 0, 600, 300, 10);
  parts.graph->LayoutAll();
  auto* trip = parts.trips->GetFirstTrip(1);
  // Far above, far below and an ordinary row: whichever way the drag leaves the axis, the value
  // has to stay within 0..100.
  for (int y : {-5000, 5000, 100}) {
    trip->DragTo(y, 0);
    double v = 0;
    trip->GetValue(&v);
    EXPECT_GE(v, 0.0);
    EXPECT_LE(v, 100.0);
  }
  trip->DragTo(-5000, 0);
  double v = 0;
  trip->GetValue(&v);
  // Compared exactly: a drag past the top ends on the limit itself, not on a value computed from a
  // nearby row.
  EXPECT_EQ(v, 100.0);
  // Unlike a drag, a value that is set is not pulled back to the axis; 100.5 lies above the top of
  // 100 and the trip just stops being drawn.
  trip->SetValue(100.5);
  EXPECT_FALSE(trip->IsDrawn());
  // On paper the value is placed at its single-precision rounding.
  parts.axes[1]->SetPrintRect(CGRect64(0, 0, 5, 1000001));
  // The range is so narrow that the rounding shows. A million steps over 0.00001 make one row
  // 1e-11, so 100.000000001 lies 100 rows from 100, yet as a float it is exactly 100.
  parts.axes[1]->SetRange(100.0, 100.00001);
  trip->SetValue(100.000000001);
  POINT p;
  int outside = 1;
  trip->GetLabelPosition(p, outside);
  int status = 0;
  CGPoint64 origin;
  parts.axes[1]->GetPrintOriginInRoot(&origin);
  EXPECT_EQ(p.y, parts.axes[1]->ValueToPrintPixelY(static_cast<float>(100.000000001), status) + origin.y);
  delete parts.graph;
}

// The two helpers are not full inverses. An empty mask and a full one both give -1, while -1 turns
// back into the full mask only. With several bits set the lowest wins, so 3 and 5 give 3; an index
// past 63 gives no bit.
TEST(Marks, GroupMasks) {
  struct Case {
    uint64_t mask;
    int group;
  } lows[] = {{0, -1}, {~uint64_t{0}, -1}, {(1u << 3) | (1u << 5), 3}, {uint64_t{1} << 63, 63}, {1, 0}};
  for (const Case& c : lows) EXPECT_EQ(CGLowestBitIndex(c.mask), c.group) << std::hex << c.mask;
  EXPECT_EQ(CGBitFromIndex(64), 0u);
  EXPECT_EQ(CGBitFromIndex(100), 0u);
  EXPECT_EQ(CGBitFromIndex(-1), ~uint64_t{0});
  EXPECT_EQ(CGBitFromIndex(5), 32u);
  EXPECT_EQ(CGBitFromIndex(63), uint64_t{1} << 63);
}

TEST(Marks, GroupsDecideWhichMarksShow) {
  CGRootMaster master;
  master.CreateManagers();
  test::GraphParts<> parts;
  parts.Build(nullptr, 0, 0, 600, 300, 100);
  parts.graph->LayoutAll();
  auto* all = parts.marks->AddMarkToGroup(-1, 10, CString(u"all"), RGB(255, 255, 0));
  auto* two = parts.marks->AddMarkToGroup(2, 20, CString(u"two"), RGB(255, 255, 0));
  auto* none = parts.marks->AddMark(0, 30, CString(u"none"), RGB(255, 255, 0));
  // Group 64 has no bit in a 64-bit mask, so the mark ends up with no group and reports -1, the
  // same number as a mark that belongs to all groups.
  auto* beyond = parts.marks->AddMarkToGroup(64, 40, CString(u"64"), RGB(255, 255, 0));
  EXPECT_EQ(parts.marks->GetFirstChild(), beyond) << "the newest mark comes first";
  EXPECT_EQ(none->GetGroup(), -1);
  EXPECT_EQ(beyond->GetGroup(), -1);
  EXPECT_EQ(parts.marks->GetMarkCount(), 4);
  struct Case {
    // Marks of group -1 show under each selection, a mark of group 2 only when 2 is selected.
    // Selecting -1 therefore hides the existing mark of group 2 as well.
    int select;
    bool all, two;
  } cases[] = {{2, true, true}, {3, true, false}, {-1, true, false}, {0, true, false}};
  for (const Case& c : cases) {
    parts.marks->SelectGroup(c.select);
    EXPECT_EQ(CGHasState(all, 3), c.all) << c.select;
    EXPECT_EQ(CGHasState(two, 3), c.two) << c.select;
    EXPECT_TRUE(CGHasState(none, 3));
  }
  parts.marks->SelectGroup(-1);
  // Adding differs from selecting: with -1 selected a new mark of group 7 starts out shown,
  // although the selection itself hid the mark of group 2 above.
  auto* added = parts.marks->AddMarkToGroup(7, 50, CString(u"seven"), RGB(255, 255, 0));
  EXPECT_TRUE(CGHasState(added, 3)) << "added while every group is selected";

  // A mark left of the time axis is neither drawn nor hit.
  parts.time->SetZoom(-10);
  // At 10 pixels a sample the 100 samples need 99 times 10 + 1 = 991 pixels. The content size has
  // to follow the zoom first, to leave room for the scroll below.
  parts.plot->UpdateContentSize();
  // The mark at sample 10 lies at pixel 100 of the content, so a scroll of 150 puts it 50 pixels
  // left of the visible part.
  parts.plot->SetScrollPosition(150, 0);
  RecordingDC rec(600, 300, RGB(0, 0, 0));
  POINT p;
  int outside = 0;
  all->GetMarkPosition(p, outside);
  EXPECT_TRUE(outside);
  all->Draw(rec.dc());
  EXPECT_FALSE(all->HitTest(CGPoint64(p.x, p.y), 3));
  parts.marks->RemoveAll();
  EXPECT_EQ(parts.marks->GetMarkCount(), 0);
  delete parts.graph;
}

TEST(Marks, RecordQueries) {
  CGMarkDataManager records;
  const CString text(u"m");
  // The arguments are group, position, flags, kind, text and colour. The colours 1 to 5 serve here
  // to tell the records apart.
  auto* first = records.AddMark(1, 100, 0, 2, &text, 1);
  auto* second = records.AddMark(1, 100, 0, 2, &text, 2);
  records.AddMark(-1, 300, 0, 2, &text, 3);
  records.AddMark(2, 200, 0, 2, &text, 4);
  auto* unplaced = records.AddMark(1, -5, 0, 2, &text, 5);
  EXPECT_EQ(records.GetCount(), 4);
  // Two records share group and position; the one added first is found.
  EXPECT_EQ(records.FindMark(1, 100), first);
  EXPECT_NE(records.FindMark(1, 100), second);
  EXPECT_EQ(records.NextMarkPosition(1, 50), 100);
  // The search is strictly beyond the start, and for a group it also takes records of group -1,
  // hence 300. Counting in a range, further down, leaves those records out.
  EXPECT_EQ(records.NextMarkPosition(1, 100), 300) << "both records at 100 are skipped; group 2 is not asked";
  EXPECT_EQ(records.NextMarkPosition(-1, 100), 200);
  EXPECT_EQ(records.NextMarkPosition(1, 300), 300) << "none above: the start itself";
  EXPECT_EQ(records.PrevMarkPosition(1, 300), 100);
  EXPECT_EQ(records.CountMarksInRange(1, 0, 1000), 2) << "group -1 records are not counted for a group";
  EXPECT_EQ(records.CountMarksInRange(-1, 0, 1000), 4);
  int colors[4] = {};
  // The result is the number of colours written, in the order the records were added; the 4 is the
  // room in the array.
  EXPECT_EQ(records.GetColorsAt(1, 100, 4, colors), 2);
  EXPECT_EQ(colors[1], 2);
  records.RemoveMark(unplaced);
  EXPECT_EQ(records.GetCount(), 4) << "a record without a position was not counted";
  records.RemoveMarksInRange(2, 0, 250);
  EXPECT_EQ(records.GetCount(), 3) << "group 2's record in the range goes; group 1's stay, group -1's lies outside";
  // Removal reaches further than counting: the count for group 1 over this range was 2, but three
  // records go, the two at 100 and the one of group -1 at 300.
  records.RemoveMarksInRange(1, 0, 1000);
  EXPECT_EQ(records.GetCount(), 0) << "group 1 takes the records of group -1 with it";
  records.RemoveAll();
  EXPECT_EQ(records.GetCount(), 0);
}

TEST(Indicators, ColumnSizesAndTriangles) {
  CGIndicatorManager column(nullptr, 0, 3, 0, 0, 14, 200);
  // The axis begins at row 10 and has 101 rows for 0..100, one row per unit. The value 50 is thus
  // at 10 + 50 = 60.
  CGYAxis axis(nullptr, 0, 3, 0, 10, 5, 101, CG_BLACK);
  axis.SetRange(0.0, 100.0);
  FakeChannel inside, above, none;
  // The pointer follows the last sample: 50 gives row 60, whereas the 10 before it would give row
  // 100.
  inside.SetValues({10, 50});
  above.SetValues({150});
  auto* a = new CGIndicator(&column, 0, 3, 1, 1, &axis, &inside);
  auto* b = new CGIndicator(&column, 1, 3, 1, 1, &axis, &above);
  auto* c = new CGIndicator(&column, 2, 3, 1, 1, &axis, &none);
  column.Layout();
  for (auto* i : {a, b, c}) {
    EXPECT_EQ(i->GetWidth(), 12);
    EXPECT_EQ(i->GetHeight(), 13);
  }
  POINT p;
  int outside = 1;
  a->GetPointerPosition(p, outside);
  EXPECT_FALSE(outside);
  EXPECT_EQ(p.y, 60);
  b->GetPointerPosition(p, outside);
  EXPECT_TRUE(outside);
  // A channel without samples has no value to point at and is reported like one off the axis.
  c->GetPointerPosition(p, outside);
  EXPECT_TRUE(outside);
  RecordingDC rec(40, 200, RGB(255, 255, 255));
  column.Paint(rec.dc());
  EXPECT_EQ(rec.PolygonCounts().size(), 0u) << "filled polygons of the framework";
  EXPECT_EQ(rec.dc()->GetPixel(8, 60), RGB(255, 0, 0)) << "the triangle of the value inside the axis";
}

TEST(AxisBox, ZonePresetsAndEditedZones) {
  CGAxisBox box(nullptr, 0, 3, 0, 0, 100, 200, 2);
  std::vector<CGAxisButton*> buttons;
  for (int i = 0; i < 4; ++i) buttons.push_back(new CGAxisButton(&box, i, 3, 0, 0, 10, 200, RGB(0, 0, 255)));
  box.SetZoneMode(6);
  // Stacked zones leave gaps of 0.025 and share the rest: four heights of 0.23125 and three gaps
  // make exactly 1.
  const double starts[4] = {0, 0.25625, 0.5125, 0.76875};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(buttons[static_cast<size_t>(i)]->zoneTop, starts[i], 1e-12) << i;
    EXPECT_NEAR(buttons[static_cast<size_t>(i)]->zoneHeight, 0.23125, 1e-12) << i;
  }
  // Cascaded zones are each shifted by 0.025 until the shifts add up to 0.3, which 13 buttons just
  // reach with 12 shifts. With 14 the step shrinks to 0.3 / 13, so the height stays at 0.7. The
  // hidden button must not be counted, or 13 would already get the smaller step.
  for (int n : {13, 14}) {
    CGAxisBox cascade(nullptr, 0, 3, 0, 0, 100, 200, 2);
    std::vector<CGAxisButton*> shown;
    for (int i = 0; i < n; ++i) shown.push_back(new CGAxisButton(&cascade, i, 3, 0, 0, 10, 200, RGB(0, 0, 255)));
    new CGAxisButton(&cascade, n, 0, 0, 0, 10, 200, RGB(0, 0, 255));  // hidden: full height
    cascade.SetZoneMode(3);
    const double g = n == 13 ? 0.025 : 0.3 / 13;
    EXPECT_NEAR(shown[1]->zoneTop, g, 1e-12);
    EXPECT_NEAR(shown[1]->zoneHeight, 1 - (n - 1) * g, 1e-12);
  }
  // An edited zone: edges put in order, top at most 0.99, height at least 0.01.
  struct Case {
    // Edges are taken as shares of a zone of 200 rows. 199 gives 0.995, cut to 0.99, and 150..50
    // is read as 50..150, so 0.25 and 0.5. A bottom of 400 is cut at the zone's end, leaving 1 -
    // 0.95 = 0.05.
    int64_t top, bottom;
    double zoneTop, zoneHeight;
  } cases[] = {{199, 200, 0.99, 0.01}, {150, 50, 0.25, 0.5}, {0, 200, 0.0, 1.0}, {190, 400, 0.95, 0.05}};
  for (const Case& c : cases) {
    CGAxisButton button(nullptr, 0, 3, 0, 0, 10, 10, RGB(0, 0, 255));
    button.SetRect(CGRect64(0, c.top, 10, c.bottom));
    button.UpdateZoneFromRect(0, 200);
    EXPECT_NEAR(button.zoneTop, c.zoneTop, 1e-12) << c.top << ".." << c.bottom;
    EXPECT_NEAR(button.zoneHeight, c.zoneHeight, 1e-12) << c.top << ".." << c.bottom;
  }
  CGAxisButton kept(nullptr, 0, 3, 0, 0, 10, 10, RGB(0, 0, 255));
  kept.zoneTop = 0.3;
  kept.zoneHeight = 0.4;
  kept.UpdateZoneFromRect(0, 0);
  EXPECT_EQ(kept.zoneTop, 0.3) << "a zone height of 0 keeps the zone";
  EXPECT_EQ(kept.zoneHeight, 0.4);
  // The percentages count from the bottom while zones count from the top: 20..70 becomes a top of
  // 1 - 0.7 = 0.3 and a height of 0.5. The return value is that top in percent, and the result
  // goes to the saved zone.
  EXPECT_EQ(kept.SetZonePercent(20, 70), 30);
  EXPECT_NEAR(kept.savedTop, 0.3, 1e-12);
  EXPECT_NEAR(kept.savedHeight, 0.5, 1e-12);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST(Marks, BandFromRecordsAndBack) {
  test::GraphParts<> parts;
  parts.Build(nullptr, 0, 0, 600, 300, 100);
  CGMarkDataManager records;
  const CString a(u"a"), b(u"b");
  records.AddMark(3, 10, 1, 5, &a, RGB(1, 1, 1));
  records.AddMark(-1, 20, 0, 2, &b, RGB(2, 2, 2));
  // Records are added one by one and each new mark goes to the front, so the band holds them in
  // reverse order.
  parts.marks->AddMarksFromManager(records);
  EXPECT_EQ(parts.marks->GetMarkCount(), 2);
  // The newest first: the band's mark 0 is record 1's.
  auto* first = CGCast<CGMark>(parts.marks->GetChild(0));
  EXPECT_EQ(first->GetPosition(), 20);
  // Copying back replaces the old records and keeps the band's order, so a round trip leaves the
  // records reversed: record 0 is now the one at 20.
  records.CopyFrom(*parts.marks);
  EXPECT_EQ(records.GetMark(0)->GetPosition(), 20);
  EXPECT_EQ(records.GetMark(0)->GetKind(), 2);
  EXPECT_EQ(records.GetMark(0)->GetFlags(), 0);
  EXPECT_EQ(records.GetMark(1)->GetGroup(), 3);
  // The band's removal takes no group: the mark at 10 goes although it belongs to group 3.
  parts.marks->RemoveMarksInRange(0, 15);
  EXPECT_EQ(parts.marks->GetMarkCount(), 1);
  delete parts.graph;
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST(AxisBox, ZoneEditorOrdersDraggedEdgesAndPinnedHandlesActAsRadioButtons) {
  CGAxisBox box(nullptr, 0, 3, 0, 0, 100, 200, 2);
  auto* a = new CGAxisButton(&box, 0, 3, 0, 0, 10, 200, RGB(0, 0, 255));
  auto* b = new CGAxisButton(&box, 1, 3, 0, 0, 10, 200, RGB(0, 255, 0));
  // The editor mode works from the saved zone: 0.25 and 0.5 of the box's 200 rows give the bar
  // 50..150 after the layout.
  a->savedTop = 0.25;
  a->savedHeight = 0.5;
  box.SetZoneMode(5);
  EXPECT_EQ(a->mode, 1);
  box.Layout();
  ASSERT_EQ(a->Rect().top, 50);
  ASSERT_EQ(a->Rect().bottom, 150);
  static int zoneEvents = 0;
  // The handler captures nothing and so needs a static counter, which is initialised once per
  // process; a repeated run of the test has to reset it here.
  zoneEvents = 0;
  a->AddEventHandler(6, [](CGPrimitive*, int, void*) { ++zoneEvents; });
  // The top edge dragged 130 pixels down, past the bottom edge.
  a->OnLButtonDown(0, CGPoint64(5, 51));
  EXPECT_EQ(CGAxisButton::DraggedPart(), 1);
  a->OnMouseMove(0, CGPoint64(5, 181));
  a->OnLButtonUp(0, CGPoint64(5, 181));
  // The top moves from 50 to 180, below the bottom at 150. The edges swap, giving 150..180: 150 /
  // 200 = 0.75 and 30 / 200 = 0.15.
  EXPECT_NEAR(a->zoneTop, 0.75, 1e-12);
  EXPECT_NEAR(a->zoneHeight, 0.15, 1e-12);
  // One event for the whole drag, not one for each mouse message.
  EXPECT_EQ(zoneEvents, 1);
  int selected = -1;
  box.GetValue(&selected);
  EXPECT_EQ(selected, 0);
  // The whole bar is pushed back inside the zone.
  a->OnLButtonDown(0, CGPoint64(5, 165));
  EXPECT_EQ(CGAxisButton::DraggedPart(), 3);
  // Moved by 235 the bar would lie at 385..415; it stops with its bottom at the zone's end, so top
  // and height add up to 1.
  a->OnMouseMove(0, CGPoint64(5, 400));
  a->OnLButtonUp(0, CGPoint64(5, 400));
  EXPECT_NEAR(a->zoneTop + a->zoneHeight, 1.0, 1e-12);

  // A pinned drag handle is a radio button.
  box.SetZoneMode(4);
  EXPECT_EQ(b->mode, 2);
  b->pinned = 1;
  b->OnLButtonDown(0, CGPoint64(b->Rect().left + 2, 100));
  b->OnLButtonUp(0, CGPoint64(b->Rect().left + 2, 100));
  box.GetValue(&selected);
  EXPECT_EQ(selected, 1);
  // A negative start searches from the first button. The search only goes upwards, so once button
  // 1 is hidden a start at 1 finds nothing, though button 0 is still shown.
  EXPECT_EQ(box.FirstShownButton(-4), 0);
  b->SetState(0);
  EXPECT_EQ(box.FirstShownButton(1), -1);
  // The result tells whether the lock changed, so setting it a second time gives 0.
  EXPECT_EQ(box.SetLocked(1), 1);
  EXPECT_EQ(box.SetLocked(1), 0);
  EXPECT_EQ(a->IsBoxLocked(), 1);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST(AxisBox, PrintPlacesFollowTheZoneMode) {
  struct Case {
    int mode;
    std::vector<int64_t> lefts;
    // All lengths are doubled: margin 3 to 6, buttons 10 to 20. Stacked buttons share the left
    // edge 6, and the box is 6 + 20 + 4 = 30 wide. Side by side they step by 20 + 4 = 24, so the
    // last starts at 54 and the box ends at 54 + 24 = 78.
    int64_t width;
  } cases[] = {{6, {6, 6, 6}, 30}, {2, {6, 30, 54}, 78}};
  for (const Case& c : cases) {
    CGAxisBox box(nullptr, 0, 3, 0, 0, 100, 200, 2);
    box.leftMargin = 3;
    std::vector<CGAxisButton*> buttons;
    for (int i = 0; i < 3; ++i) buttons.push_back(new CGAxisButton(&box, i, 3, 0, 0, 10, 200, RGB(0, 0, 255)));
    box.SetZoneMode(c.mode);
    box.SetPrintRect(CGRect64(0, 0, 200, 400));
    box.ScalePrintLayout(2);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(buttons[static_cast<size_t>(i)]->PrintRect().left, c.lefts[static_cast<size_t>(i)]) << c.mode;
      EXPECT_EQ(buttons[static_cast<size_t>(i)]->GetPrintWidth(), 20);
    }
    EXPECT_EQ(box.GetPrintWidth(), c.width) << c.mode;
    // Stacked zones on paper: the second button's top at its share of the box's height.
    if (c.mode == 6) {
      // The cast drops the fraction, so the expected top is rounded down to a whole pixel.
      EXPECT_EQ(buttons[1]->PrintRect().top, static_cast<int64_t>(400 * buttons[1]->zoneTop));
    }
  }
}

}  // namespace
}  // namespace ost
