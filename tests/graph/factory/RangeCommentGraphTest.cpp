// The range-comment graph built through a display screen's kind of factory: the layer's place
// among the graph's children, its hand-over to the mark band, its rectangles on screen and on
// paper, and the comments made from the entries.
#include <gtest/gtest.h>

#include <memory>

#include "graph/engine/NgGraphScreen.h"
#include "graph/factory/GraphFactoryEx.h"
#include "graph/overlays/NgMarkNote.h"
#include "graph/overlays/NgWaveform.h"
#include "graph/overlays/RangeCommentGraph.h"
#include "tests/graph/engine/PlotFixture.h"

namespace ost {
namespace {

using test::PlotTime;

// The tests build a waveform area through a factory that makes a range-comment graph and, if
// asked, a mark band that knows the comment layer. One test checks how the layer is linked to its
// siblings, time axis, scroll bar and band. The other feeds in two comment entries and follows
// them through layout, print layout and clearing.
class CommentFactory : public CGraphFactoryEx {
 public:
  // Read while the area is being built, so it has to be set before BuildWithFactory. When false,
  // the base factory's mark band is made and the cast to the comment band gives null.
  bool commentBand = true;
  CGPrimitive* CreateGraph(CGCore* p, int id, uint32_t state, int x, int y, int w, int h) override {
    return new CGZRRangeCommentGraph(p, id, state, x, y, w, h);
  }
  CGPrimitive* CreateMarkManager(CGCore* p, int a, int b, int c, int d, int e, int f) override {
    if (!commentBand) return CGraphFactoryEx::CreateMarkManager(p, a, b, c, d, e, f);
    return new CGZRMarkRangeCommentMgr(p, a, static_cast<uint32_t>(b), c, d, e, f);
  }
};

TEST(RangeCommentGraph, LayerFollowsTheNoteLayerAndGoesToTheBand) {
  // The second pass shows that the graph and its layer are complete even when the band is not a
  // comment band.
  for (const bool commentBand : {true, false}) {
    SCOPED_TRACE(commentBand);
    CommentFactory factory;
    factory.commentBand = commentBand;
    auto area = std::make_unique<CGNgWaveform>(nullptr, 0, 3, 0, 0, 1000, 500, 1, 0);
    area->BuildWithFactory(&factory, 150, 2, 2);
    auto* graph = CGCast<CGZRRangeCommentGraph>(area->GetGraph());
    ASSERT_NE(graph, nullptr);
    CGZRRangeCommentMgr* layer = graph->GetCommentLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetParent(), graph);
    // The sibling order is note layer, comment layer, plot screen, so a child inserted between any
    // two of them fails here.
    EXPECT_EQ(graph->GetMarkNoteLayer()->GetNextSibling(), layer);
    EXPECT_EQ(layer->GetNextSibling(), graph->GetNgPlotScreen());
    EXPECT_EQ(layer->GetTimeAxis(), static_cast<INgTAxis*>(graph->GetNgTimeAxis()));
    EXPECT_EQ(layer->GetGraph(), graph);
    EXPECT_EQ(layer->GetScrollBar(), graph->GetTimeScrollBar());
    auto* band = CGCast<CGZRMarkRangeCommentMgr>(graph->GetMarkRow());
    EXPECT_EQ(band != nullptr, commentBand);
    if (band) {
      EXPECT_EQ(band->GetCommentLayer(), layer);
    }
  }
}

TEST(RangeCommentGraph, LayerLiesOverThePlotAndHoldsTheEntriesComments) {
  CommentFactory factory;
  auto area = std::make_unique<CGNgWaveform>(nullptr, 0, 3, 0, 0, 1000, 500, 1, 0);
  area->BuildWithFactory(&factory, 150, 2, 2);
  auto* graph = CGCast<CGZRRangeCommentGraph>(area->GetGraph());
  ASSERT_NE(graph, nullptr);
  graph->SetDataRange(PlotTime(0), PlotTime(2000));
  graph->SetScrollRange(PlotTime(0), PlotTime(2000));
  // Half of the 2000 long data range is visible, which puts the entry at 100 to 300 in view and
  // the one at 1500 to 1600 outside.
  graph->SetVisibleRange(PlotTime(0), PlotTime(1000));
  SNgRangeCommentRecord records[2];
  records[0].verticalPosition = 0.5;
  records[1].verticalPosition = 0.25;
  // The entries point into records rather than hold them, so the array is a local that lives as
  // long as the test does.
  const SZRRangeCommentEntry entries[] = {{PlotTime(100), PlotTime(300), &records[0]},
                                          {PlotTime(1500), PlotTime(1600), &records[1]}};
  graph->SetRangeComments(2, entries);
  area->LayoutAll();
  CGZRRangeCommentMgr* layer = graph->GetCommentLayer();
  const CGNgGraphScreen* screen = graph->GetNgPlotScreen();
  // Guards the next comparison: two empty rectangles would be equal and prove nothing.
  ASSERT_GT(screen->GetHeight(), 0);
  EXPECT_EQ(layer->Rect(), screen->Rect());
  ASSERT_EQ(layer->GetCommentCount(), 2);
  // States 3 and 1 differ in the bit of value 2, which is set for the comment in view and clear
  // for the other. Both comments still count, so leaving the view does not remove one.
  EXPECT_EQ(layer->GetComment(0)->GetState(), 3u);  // in view
  EXPECT_EQ(layer->GetComment(1)->GetState(), 1u);  // outside the visible range
  area->SetPrintPosSize(0, 0, 3000, 2000);
  area->ScalePrintLayoutAll(3);
  EXPECT_EQ(layer->PrintRect(), screen->PrintRect());
  EXPECT_GT(layer->GetPrintWidth(), 0);
  // A count of zero with a null array is a valid call and empties the layer.
  graph->SetRangeComments(0, nullptr);
  EXPECT_EQ(layer->GetCommentCount(), 0);
}

}  // namespace
}  // namespace ost
