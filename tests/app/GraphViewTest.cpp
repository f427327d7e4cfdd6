// The graph window of the sample in the main frame, with the placeholder skins: a channel hidden
// in the legend is stored in its group, counts as a change and stays hidden after a save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DisplayOptions.h"
#include "app/MainFrame.h"
#include "app/ViewerGraphView.h"
#include "graph/engine/NgDataBuff.h"
#include "graph/engine/NgHTScrollBar.h"
#include "graph/engine/NgTAxis.h"
#include "graph/overlays/NgGraph.h"
#include "graph/overlays/NgTree.h"
#include "model/document/DataDoc.h"
#include "model/params/AppSettings.h"
#include "model/document/Groups.h"
#include "graph/overlays/NgWaveform.h"
#include "platform/TextCodec.h"
#include "platform/window/HeadlessHost.h"
#include "screens/GraphRoot.h"
#include "tests/app/ViewFixtures.h"
#include "tests/platform/gdi/GdiTestSupport.h"

namespace ost {
namespace {

class GraphViewFrame : public test::SampleFrameTest {
 protected:
  GraphViewFrame() : SampleFrameTest("graph_view_frame", true) {}

  // The sample opened in its graph window: that window's trend graph.
  void OpenGraph(CViewerGraphView*& view, CGNgGraph*& graph) {
    // The style's skins as the style switch hands them out, resolved from the placeholder art.
    ApplyStyleSkins(kGuiStyleLight);
    ASSERT_EQ(frame_.OpenDocumentFile(CString(Utf8ToUtf16(sample_))), EOpenResult::kOpened);
    frame_.OnIdle();
    host_.PumpUntilIdle();
    view = FirstGraphView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetGraphRoot(), nullptr);
    CGNgWaveform* area = view->GetGraphRoot()->GetWaveform();
    ASSERT_NE(area, nullptr);
    graph = area->GetGraph();
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(graph->GetTimeScrollBar(), nullptr);
    ASSERT_NE(graph->GetNgTimeAxis(), nullptr);
  }
  CGNgHTBar* Thumb(CGNgHTScrollBar* bar) {
    return static_cast<CGNgHTBar*>(bar->FindChildByClass(&CGNgHTBar::kClassDesc, 0));
  }
  double VisibleStart(CGNgGraph* graph) {
    SPreciseTime s, e;
    graph->GetNgTimeAxis()->GetVisibleRange(s, e);
    return NgSecondsBetween(s, SPreciseTime{});
  }
  double VisibleSpan(CGNgGraph* graph) {
    SPreciseTime s, e;
    graph->GetNgTimeAxis()->GetVisibleRange(s, e);
    return NgSecondsBetween(e, s);
  }
};

// The shown channel nodes of the legend under `element`, in the order the tree holds them.
void CollectChannelNodes(CGCore* element, std::vector<CGNgChannelNode*>& nodes) {
  for (CGCore* c = element->GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* node = CGCast<CGNgChannelNode>(c);
    if (node && (node->GetEffectiveState() & CG_STATE_VISIBLE)) nodes.push_back(node);
    CollectChannelNodes(c, nodes);
  }
}

// The shown flags the current group keeps for its places.
std::vector<int> StoredShown(CGDataDoc& doc) {
  std::vector<SGroupPlaceState> states(50);
  std::vector<SGroupChannelRecord> settings(50);
  int stateCount = 0, settingCount = 0;
  doc.GetGroupDataManager()->GetCurrentGroup()->GetChannelInfoLists(50, states.data(), stateCount, 50,
                                                                     settings.data(), settingCount);
  std::vector<int> shown;
  for (int i = 0; i < stateCount; ++i) shown.push_back(states[size_t(i)].shown);
  return shown;
}

TEST_F(GraphViewFrame, HidingAChannelInTheLegendIsStoredInItsGroupAndCountsAsAChange) {
  CViewerGraphView* view = nullptr;
  CGNgGraph* graph = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenGraph(view, graph));
  CGDataDoc* doc = FirstDataDoc();
  const std::vector<int> before = StoredShown(*doc);
  ASSERT_GE(before.size(), 2u);
  ASSERT_EQ(before[1], 1);
  EXPECT_FALSE(doc->IsModified());
  std::vector<CGNgChannelNode*> nodes;
  CollectChannelNodes(view->GetGraphRoot(), nodes);
  ASSERT_GE(nodes.size(), 2u);
  RECT r;
  nodes[1]->GetRectInRoot(&r);
  POINT at{r.left + 8, (r.top + r.bottom) / 2};
  ClientToScreen(view->GetSafeHwnd(), &at);
  host_.Click(at);
  host_.PumpUntilIdle();
  std::vector<int> expected = before;
  expected[1] = 0;
  EXPECT_EQ(StoredShown(*doc), expected) << "only the channel clicked is hidden";
  EXPECT_TRUE(doc->IsModified());
  // What the graph pushes to the group before a save, a print or the Display Group Setting
  // dialog changes nothing the user did not change.
  view->GetGraphRoot()->StoreGraphYAxisToGroup();
  EXPECT_EQ(StoredShown(*doc), expected);
  // Saved (Save Display Setting) and opened again: the channel is still hidden.
  EXPECT_TRUE(frame_.OnCommand(57603));
  host_.PumpUntilIdle();
  EXPECT_FALSE(doc->IsModified());
  frame_.CloseDocument(0);
  host_.PumpUntilIdle();
  ASSERT_NO_FATAL_FAILURE(OpenGraph(view, graph));
  EXPECT_EQ(StoredShown(*FirstDataDoc()), expected);
  frame_.CloseDocument(0);
}

}  // namespace
}  // namespace ost
