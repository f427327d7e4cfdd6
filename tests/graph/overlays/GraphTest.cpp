// The trend graph: its parts built and linked in order (directly and through a factory), the
// screen layout of both font-size modes, showing a time by whole pixels, the wheel, the scroll
// range widened to the image marks, and the trip-line column's settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graph/engine/NgWaveformIF.h"
#include "graph/overlays/NgGraph.h"
#include "graph/overlays/NgGraphImage.h"
#include "graph/overlays/NgImageInfo.h"
#include "tests/graph/engine/PlotFixture.h"
#include "tests/graph/overlays/GraphFactory.h"
#include "tests/support/screen/ImageBuilders.h"
#include "ui/framework/FontSizeType.h"

namespace ost {
namespace {

using test::PlotTime;

// Names the direct children in sibling order. An unknown child becomes "other" instead of being
// skipped, so an unexpected part makes a comparison fail.
std::vector<std::string> ChildClasses(const CGCore* node) {
  std::vector<std::string> names;
  for (CGCore* c = node->GetFirstChild(); c; c = c->GetNextSibling()) {
    if (dynamic_cast<test::LegendStandIn*>(c))
      names.push_back("Legend");
    else if (CGCast<CGNgTripManager>(c))
      names.push_back("TripManager");
    else if (CGCast<CGNgMarkManager>(c))
      names.push_back("MarkManager");
    else if (CGCast<CGNgMarkNoteManager>(c))
      names.push_back("MarkNoteManager");
    else if (CGCast<CGNgGraphScreen>(c))
      names.push_back("GraphScreen");
    else if (CGCast<CGNgHTScrollBar>(c))
      names.push_back("TimeScrollBar");
    else if (CGCast<CGNgTAxis>(c))
      names.push_back("TimeAxis");
    else
      names.push_back("other");
  }
  return names;
}

// The font-size mode is shared by the whole program, so the destructor puts it back to 0 even when
// an assertion leaves the scope early. It does not remember an earlier mode, so two of these
// should not be nested.
struct FontMode {
  explicit FontMode(int mode) { CGFontSizeType::SetMode(mode); }
  ~FontMode() { CGFontSizeType::SetMode(0); }
};

class Graph : public ::testing::Test {
 protected:
  // The part ids are static and outlive a test. Resetting them here keeps an id such as 77 from
  // reaching the next test, also after a failed assertion.
  void TearDown() override { CGNgWaveformIF::ResetPartIds(); }
  // Replaces an earlier graph, so one test can build several. The defaults of 3 painters and 2
  // axes are what the counts of 6 value boxes and 8 trips rest on.
  void Build(bool withFactory, int legendWidth = 150, int painters = 3, int trips = 2) {
    graph_ = std::make_unique<CGNgGraph>(nullptr, 0, 3, 0, 0, 800, 400);
    if (withFactory)
      graph_->BuildPartsWithFactory(&factory_, legendWidth, painters, trips);
    else
      graph_->BuildParts(legendWidth, painters, trips);
  }
  // 577 pixels of time axis on the 800-pixel graph with a 150-pixel legend: one second a pixel.
  void ShowSeconds(double from, double to) {
    // The layout comes first so that the axis already has its width when the ranges arrive, and
    // the visible range is set last, inside the data and scroll ranges.
    graph_->LayoutAll();
    graph_->SetDataRange(PlotTime(0), PlotTime(2000));
    graph_->SetScrollRange(PlotTime(0), PlotTime(2000));
    graph_->SetVisibleRange(PlotTime(from), PlotTime(to));
  }
  // Answers in seconds after PlotTime(0), so expectations can be written as plain numbers.
  double VisibleStart() const {
    SPreciseTime s, e;
    graph_->GetNgTimeAxis()->GetVisibleRange(s, e);
    return NgSecondsBetween(s, PlotTime(0));
  }
  double VisibleEnd() const {
    SPreciseTime s, e;
    graph_->GetNgTimeAxis()->GetVisibleRange(s, e);
    return NgSecondsBetween(e, PlotTime(0));
  }

  // Members are destroyed in reverse order, so the graph goes before the factory that made its
  // parts.
  test::GraphFactory factory_;
  std::unique_ptr<CGNgGraph> graph_;
};

TEST_F(Graph, BuildsItsPartsInOrderAndLinksThem) {
  // Set before either build, because both graphs must give their time axis the id 77.
  CGNgWaveformIF::SetPartIds(0, 77);
  for (const bool withFactory : {false, true}) {
    SCOPED_TRACE(withFactory);
    Build(withFactory);
    std::vector<std::string> expected = {"TripManager", "MarkManager",   "MarkNoteManager",
                                         "GraphScreen", "TimeScrollBar", "TimeAxis"};
    // The legend exists only when a factory makes it, and then it is the first child; the other
    // six keep their order.
    if (withFactory) expected.insert(expected.begin(), "Legend");
    EXPECT_EQ(ChildClasses(graph_.get()), expected);
    CGNgGraphScreen* screen = graph_->GetNgPlotScreen();
    ASSERT_NE(screen, nullptr);
    CGNgTAxis* axis = graph_->GetNgTimeAxis();
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->GetId(), 77);
    // The cursor is the screen's first child and knows the axis; the bar is the graph's time bar.
    EXPECT_EQ(screen->GetFirstChild(), graph_->GetNgCursor());
    ASSERT_NE(graph_->GetNgCursor(), nullptr);
    EXPECT_EQ(graph_->GetNgCursor()->GetTimeAxis(), static_cast<INgTAxis*>(axis));
    EXPECT_EQ(graph_->GetNgCursor()->GetChildCount(), 6);  // two value boxes per painter
    EXPECT_EQ(graph_->GetHScrollBar(), graph_->GetTimeScrollBar());
    EXPECT_EQ(screen->GetNgTimeAxis(), axis);
    EXPECT_EQ(screen->GetPainterCount(), 3);
    EXPECT_EQ(graph_->GetMarkRow()->GetTimeAxis(), static_cast<INgTAxis*>(axis));
    // Two axes with four trip lines each.
    EXPECT_EQ(graph_->GetNgTripManager()->GetChildCount(), 8);
    EXPECT_EQ(graph_->GetImageManager() != nullptr, withFactory);
  }
  // The factory build ran last in the loop, so its graph is still held by graph_ and the legend
  // pointer is still valid.
  EXPECT_EQ(factory_.legend->calls.front(), "Build 150");
  // Thirteen entries: the legend, the trip manager, 2 x 4 trips, the two mark managers and the
  // screen.
  const std::vector<std::string> head(factory_.made_parts.begin(), factory_.made_parts.begin() + 13);
  EXPECT_EQ(head, (std::vector<std::string>{"LegendList", "TripManager", "Trip", "Trip", "Trip", "Trip", "Trip", "Trip",
                                            "Trip", "Trip", "MarkManager", "MarkNoteManager", "GraphScreen"}));
  // Gives the index of the first part of a kind; for a kind that was not made it gives the list's
  // length.
  auto at = [&](const std::string& kind) {
    return std::find(factory_.made_parts.begin(), factory_.made_parts.end(), kind) - factory_.made_parts.begin();
  };
  EXPECT_LT(at("GraphImageManager"), at("TimeScrollBar"));
  EXPECT_LT(at("TimeScrollBar"), at("TimeAxis"));
  EXPECT_LT(at("TimeAxis"), at("CursorValue"));
}

TEST_F(Graph, ForwardsBindingSelectionAndSkinToTheLegend) {
  Build(true);
  test::TableChannel a(1.0, {1, 2, 3});
  CGNgChannel* channels[] = {&a};
  graph_->BindChannels(1, channels);
  graph_->SetSelection(0, 0);
  graph_->SetPartsValue(1);
  graph_->SetLabelKind(2);
  // The whole list is compared, so an extra recorded call during the build or the forwarding fails
  // too.
  EXPECT_EQ(factory_.legend->calls,
            (std::vector<std::string>{"Build 150", "Bind 1", "Select 0 0", "Skin 1", "Label 2"}));
  // The skin value and the selection go to more than the legend: the time bar and the trip column
  // must have received them as well.
  EXPECT_TRUE(graph_->GetTimeScrollBar()->GetSkinSet());
  EXPECT_EQ(graph_->GetNgTripManager()->GetSelectedGroup(), 0);
}

// The font-size mode and legend width go in; the rectangles, as left, top, right and bottom, are
// what the 800 by 400 graph must produce.
struct LayoutCase {
  int mode, legend;
  CGRect64 bar, legendRect, marks, trips, axis, plot;
};

TEST_F(Graph, ScreenLayoutOfBothFontModes) {
  // In mode 0 the bar is 16 high, so the legend ends at 400 - 16 = 384 and starts at 800 - 150 =
  // 650. In mode 1 the bar is 32 high and the axis 40 instead of 20. In both, plot and axis share
  // left and right edges, which keeps times aligned, and the trip column stays 60 wide, one pixel
  // right of the axis.
  const LayoutCase cases[] = {
      {0,
       150,
       {0, 384, 800, 400},
       {650, 0, 800, 384},
       {0, 3, 650, 387},
       {588, 20, 648, 346},
       {10, 346, 587, 366},
       {10, 23, 587, 343}},
      {1,
       300,
       {0, 368, 800, 400},
       {500, 0, 800, 368},
       {0, 6, 500, 374},
       {438, 23, 498, 292},
       {10, 292, 437, 332},
       {10, 26, 437, 286}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.mode);
    // Must be in place before the build and stay alive through the checks, since the layout
    // depends on it.
    FontMode mode(c.mode);
    Build(true, c.legend);
    ShowSeconds(0, 100);  // a range to scroll over: the bar is shown
    // ShowSeconds laid the graph out before it set the ranges, so another pass is needed with the
    // ranges in place.
    graph_->LayoutAll();
    EXPECT_EQ(graph_->GetTimeScrollBar()->Rect(), c.bar);
    EXPECT_EQ(graph_->GetLegendElement()->Rect(), c.legendRect);
    EXPECT_EQ(graph_->GetMarkRow()->Rect(), c.marks);
    EXPECT_EQ(graph_->GetNgTripManager()->Rect(), c.trips);
    EXPECT_EQ(graph_->GetNgTimeAxis()->Rect(), c.axis);
    EXPECT_EQ(graph_->GetNgPlotScreen()->Rect(), c.plot);
    EXPECT_EQ(graph_->GetMarkNoteLayer()->Rect(), c.plot);
  }
}

TEST_F(Graph, ShowTimeMovesByWholePixelsAndSnapsToTheDataEdges) {
  Build(true);
  // A span of 577 seconds on 577 pixels makes one pixel one second, which the sums below rely on.
  ShowSeconds(100, 677);
  ASSERT_EQ(graph_->GetTimeAxisWidth(), 577);
  graph_->ShowTime(PlotTime(100.49));  // under half a pixel: no move
  EXPECT_DOUBLE_EQ(VisibleStart(), 100);
  graph_->ShowTime(PlotTime(100.5));  // half a pixel rounds up
  EXPECT_DOUBLE_EQ(VisibleStart(), 101);
  graph_->ShowTime(PlotTime(40.6));  // back: 60.4 pixels round to 60
  EXPECT_DOUBLE_EQ(VisibleStart(), 41);
  // The scroll bar's ScrollTo reaches the graph the same way.
  static_cast<ITimeScroller*>(graph_.get())->ScrollTo(PlotTime(50));
  EXPECT_DOUBLE_EQ(VisibleStart(), 50);

  // With snapping off the axis can keep the fractional edges used below.
  graph_->GetNgTimeAxis()->SetSnapToPixels(0);
  // Both data edges lie between whole seconds, so a view moved by whole pixels can come close to
  // them but not land on them.
  graph_->SetDataRange(PlotTime(0.4), PlotTime(1000.6));
  // From 50 the move is 373.2 pixels, rounded to 373, which gives 423 to 1000. Only the end is
  // then drawn out to 1000.6; the start stays, so the view grows to 577.6 seconds.
  graph_->ShowTime(PlotTime(423.2));  // the end lands 0.6 s (under a pixel) before the data end
  EXPECT_DOUBLE_EQ(VisibleStart(), 423);
  EXPECT_NEAR(VisibleEnd(), 1000.6, 1e-4);
  // Restores the plain 577-second view, because the step above stretched it.
  graph_->SetVisibleRange(PlotTime(100), PlotTime(677));
  // The move back is 99.4 pixels, rounded to 99, so the start lands on 1.0 and is pulled to 0.4.
  graph_->ShowTime(PlotTime(0.6));  // back to 1.0, under a pixel after the data start
  EXPECT_NEAR(VisibleStart(), 0.4, 1e-4);
}

TEST_F(Graph, ShowTimeWithoutAPixelStepShowsTheTimeAsGiven) {
  Build(false);
  graph_->SetDataRange(PlotTime(0), PlotTime(2000));
  // The width is set by hand, without a layout pass first, to reach the case where no pixel step
  // can be used.
  graph_->GetNgTimeAxis()->SetPosSize(0, 0, 1, 20);  // under 2 pixels
  graph_->GetNgTimeAxis()->SetVisibleRange(PlotTime(10), PlotTime(20));
  graph_->GetNgTimeAxis()->SetSnapToPixels(0);
  graph_->SetSize(0, 0);  // the pass below keeps the axis at its width
  graph_->ShowTime(PlotTime(13.3));
  EXPECT_NEAR(VisibleStart(), 13.3, 1e-4);
  // The ten-second span is kept: 13.3 + 10.
  EXPECT_NEAR(VisibleEnd(), 23.3, 1e-4);
}

TEST_F(Graph, WheelMovesWholeNotchesOfTheBarStep) {
  Build(true);
  ShowSeconds(100, 677);  // the bar's step is a tenth of the span: 57.7 s
  const CGPoint64 p{20, 20};
  // One notch is 120, so 119 is accepted but moves nothing. The -119 that follows brings the sum
  // back to 0, so the full notch below starts from a clean count.
  EXPECT_EQ(graph_->OnMouseWheel(0, 119, p), 1);
  EXPECT_DOUBLE_EQ(VisibleStart(), 100);
  EXPECT_EQ(graph_->OnMouseWheel(0, -119, p), 1);
  EXPECT_DOUBLE_EQ(VisibleStart(), 100);
  // A positive turn moves to later times: 57.7 pixels round to 58, so 100 becomes 158.
  graph_->OnMouseWheel(0, 120, p);  // 157.7 rounds to 158 pixels
  EXPECT_DOUBLE_EQ(VisibleStart(), 158);
  // Four notches back are 230.8 seconds, more than the 158 available.
  graph_->OnMouseWheel(0, -480, p);  // before the range start: the bar stops there
  EXPECT_DOUBLE_EQ(VisibleStart(), 0);
  // At the range start there is room only forwards, so the answer depends on the direction of the
  // turn.
  EXPECT_EQ(graph_->CanScrollByWheel(0, -120, p), 0);
  EXPECT_EQ(graph_->CanScrollByWheel(0, 120, p), 1);
  // With the bar hidden the wheel is refused in both calls, even though there is still room to
  // scroll forwards.
  graph_->GetTimeScrollBar()->SetState(0);
  EXPECT_EQ(graph_->CanScrollByWheel(0, 120, p), 0);
  EXPECT_EQ(graph_->OnMouseWheel(0, 120, p), 0);
}

// The layout handler below captures nothing, so it reaches its counter and the graph through these
// two globals.
int g_layoutEvents = 0;
CGNgGraph* g_graph = nullptr;

TEST_F(Graph, ImageMarksBeforeTheDataWidenTheScrollRangeAndNestedPassesStayBounded) {
  Build(true);
  const std::vector<uint8_t> png = test::PngImage(40, 30, [](int, int) { return RGB(200, 0, 0); });
  // This local group goes away before the fixture's graph does; the image band then drops its
  // pointer to it.
  CGNgImageInfoGroup group(nullptr, 0);
  graph_->SetImageMarks(&group);
  // The span of 20 to 40 seconds lies wholly before the data start at 100, so the picture is
  // centred on 30.
  CGNgImageInfo* image =
      group.AddImage(1, 0, 0, png.data(), static_cast<int64_t>(png.size()), PlotTime(20), PlotTime(40), 0.5);
  image->SetState(kNgImageShown);
  graph_->GetImageManager()->Rebuild();  // as the group's rebuild notice does
  graph_->LayoutAll();
  graph_->SetDataRange(PlotTime(100), PlotTime(1000));
  graph_->SetScrollRange(PlotTime(100), PlotTime(1000));
  graph_->SetVisibleRange(PlotTime(100), PlotTime(677));
  // The ranges were set after the last pass, so this one places the picture against them and
  // widens the scroll range.
  graph_->LayoutAll();
  SPreciseTime from, to, ss, se;
  graph_->GetImageManager()->GetShownImagesRange(from, to);
  // Without a picture reaching before 100 there would be nothing to widen, and the checks below
  // would prove nothing.
  ASSERT_TRUE(PreciseTimeLess(from, PlotTime(100)));
  graph_->GetNgTimeAxis()->GetScrollRange(ss, se);
  EXPECT_TRUE(PreciseTimeEqual(ss, from));
  // Only the start moves; the picture lies before the data, so the end keeps its value.
  EXPECT_TRUE(PreciseTimeEqual(se, PlotTime(1000)));
  EXPECT_TRUE(PreciseTimeEqual(graph_->GetTimeScrollBar()->GetRangeStart(), from));
  EXPECT_DOUBLE_EQ(VisibleStart(), 100);  // the view lay inside the new range: nothing moved

  // A layout handler that undoes the range and lays the graph out twice: each nesting level
  // fires once per pass, three levels deep.
  g_layoutEvents = 0;
  g_graph = graph_.get();
  graph_->AddEventHandler(CG_EVENT_LAYOUT, [](CGPrimitive*, int, void*) {
    ++g_layoutEvents;
    for (int i = 0; i < 2; ++i) {
      // Putting the narrow range back gives each nested pass the widening to do again.
      g_graph->SetScrollRange(PlotTime(100), PlotTime(1000));
      g_graph->LayoutAll();
    }
  });
  graph_->SetScrollRange(PlotTime(100), PlotTime(1000));
  graph_->LayoutAll();
  // The outer pass fires once, its handler runs two passes, and each of those runs two more: 7
  // events. The handlers on the third level also call LayoutAll, but those passes fire nothing,
  // which ends the nesting.
  EXPECT_EQ(g_layoutEvents, 1 + 2 + 4);
  // Removes the handler, which uses g_graph, before the fixture destroys the graph.
  graph_->FreeEventHandlers();
}

// ---- Trip-line column

TEST(TripManager, BuildsFourTripsPerAxisInTheTableColours) {
  CGNgTripManager column(nullptr, 0, 3, 0, 0, 60, 20, 1);
  column.BuildTrips(2);
  ASSERT_EQ(column.GetChildCount(), 8);
  // The colour depends on the position within the axis, so both axes repeat the same four.
  for (int axis = 0; axis < 2; ++axis)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(column.GetTrip(axis, k)->GetForeColor(), kNgTripColours[k]);
  EXPECT_EQ(column.GetTrip(2, 0), nullptr);
  // Each index needs its own check: counted flat, 0 x 4 + 4 would be a real child, the first trip
  // of the second axis.
  EXPECT_EQ(column.GetTrip(0, 4), nullptr);
  EXPECT_EQ(column.GetTrip(-1, 0), nullptr);
}

// Five decimals make a label that took them from the channel, 1.50000, differ from the
// three-decimal fallback, 1.500.
class DecimalChannel : public test::TableChannel {
 public:
  DecimalChannel() : TableChannel(1.0, {0.0}) {}
  int GetDecimals() const override { return 5; }
};

TEST(TripManager, DecimalsComeOnlyFromABoundChannelAtTheRecordsIndex) {
  DecimalChannel channel;
  CGNgChannel* channels[] = {&channel};
  // With one channel bound only index 0 is valid. Index 1 tests the exact edge, and the unbound
  // case shows that a valid index alone is not enough.
  struct Case {
    const char* name;
    bool bound;
    int32_t index;
    const char16_t* label;
  } cases[] = {
      {"bound", true, 0, u"1.50000"},        {"past the bound count", true, 1, u"1.500"},
      {"far past", true, 1 << 20, u"1.500"}, {"negative", true, -1, u"1.500"},
      {"unbound", false, 0, u"1.500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new column per case, so a binding from an earlier case cannot supply the decimals.
    CGNgTripManager column(nullptr, 0, 3, 0, 0, 60, 20, 1);
    column.BuildTrips(1);
    if (c.bound) column.BindChannels(1, channels);
    SNgYAxisSetting record;
    record.channelIndex = c.index;
    record.tripValues[2] = 1.5;
    record.tripShown[2] = 1;
    record.tripColours[2] = RGB(1, 2, 3);
    column.SetTrips(1, &record);
    CString label;
    column.GetTrip(0, 2)->FormatLabel(label);
    EXPECT_EQ(label, CString(c.label));
    // The colour comes from the record itself, so it must arrive even where the decimals fall
    // back.
    EXPECT_EQ(column.GetTrip(0, 2)->GetForeColor(), RGB(1, 2, 3));
  }
}

TEST(TripManager, SettingsRoundTripAndActiveTripsNeedAShownAxis) {
  CGNgTripManager column(nullptr, 0, 3, 0, 0, 60, 20, 1);
  column.BuildTrips(2);
  SNgYAxisSetting in[2];
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 4; ++k) {
      // Axis 0 gets 0 to 3 and axis 1 gets 10 to 13, so a mixed-up axis or line shows as a wrong
      // value.
      in[i].tripValues[k] = 10 * i + k;
      in[i].tripShown[k] = (i + k) % 2;
      in[i].tripColours[k] = RGB(i, k, 9);
    }
  column.SetTrips(2, in);
  SNgYAxisSetting out[2];
  column.GetTripSettings(2, out);
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(out[i].tripValues[k], in[i].tripValues[k]);
      EXPECT_EQ(out[i].tripShown[k], in[i].tripShown[k]);
      EXPECT_EQ(out[i].tripColours[k], in[i].tripColours[k]);
    }
  EXPECT_FALSE(column.HasActiveTrip());  // shown, but on no value axis
}

}  // namespace
}  // namespace ost
