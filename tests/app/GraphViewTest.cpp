// The graph window of the sample in the main frame, with the placeholder skins: the time scroll
// bar draws its thumb where the shown range lies in the recording, and a drag of the thumb moves
// the shown range by the share of the bar it was dragged over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/CommentPrintSettings.h"
#include "app/shell/DisplayOptions.h"
#include "app/frame/MainFrame.h"
#include "app/views/ViewerGraphView.h"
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
#include "screens/PrintHeader.h"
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

TEST_F(GraphViewFrame, TheTimeBarsThumbShowsTheRangeAndADragMovesItByTheSameShare) {
  CViewerGraphView* view = nullptr;
  CGNgGraph* graph = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenGraph(view, graph));
  CGNgHTScrollBar* bar = graph->GetTimeScrollBar();
  ASSERT_NE(bar->GetState(), 0u) << "an hour of data, a few seconds shown: the bar is shown";
  CGNgHTBar* thumb = Thumb(bar);
  ASSERT_NE(thumb, nullptr);
  ASSERT_GE(thumb->GetThumbOffset(), 0);
  const int64_t width = thumb->GetWidth();
  const int64_t length = thumb->GetThumbLength();
  ASSERT_GE(length, 8);
  ASSERT_GT(width, 100);

  // On screen the thumb stands out of its track: the pixel in its middle is not the track's.
  RECT track;
  thumb->GetRectInRoot(&track);
  const int y = (track.top + track.bottom) / 2;
  const int onThumb = track.left + static_cast<int>(thumb->GetThumbOffset() + length / 2);
  const int offThumb = track.left + static_cast<int>(width * 3 / 4);
  const std::string png = dir_.path() + "/graph.png";
  ASSERT_TRUE(host_.WritePng(view->GetSafeHwnd(), png));
  const auto pixels = test::PilPixels(png, {{onThumb, y}, {offThumb, y}});
  ASSERT_EQ(pixels.size(), 2u);
  EXPECT_NE(pixels.at({onThumb, y}), pixels.at({offThumb, y})) << "no thumb drawn on the time bar";

  // A drag of 200 pixels moves the shown range by 200 / (track - thumb) of the range it can move
  // over, to within a pixel step of the time axis.
  const double start = VisibleStart(graph), span = VisibleSpan(graph);
  const double movable = NgSecondsBetween(bar->GetRangeEnd(), bar->GetRangeStart()) - bar->GetSpan();
  POINT from{onThumb, y}, to{onThumb + 200, y};
  ClientToScreen(view->GetSafeHwnd(), &from);
  ClientToScreen(view->GetSafeHwnd(), &to);
  host_.MouseDown(from);
  host_.PumpUntilIdle();
  for (int step = 1; step <= 4; ++step) {
    host_.MoveMouse(POINT{from.x + 50 * step, from.y});
    host_.PumpUntilIdle();
  }
  host_.MouseUp(to);
  host_.PumpUntilIdle();
  const double expected = 200.0 / static_cast<double>(width - length) * movable;
  const double pixelStep = span / std::max(1, graph->GetTimeAxisWidth());
  EXPECT_NEAR(VisibleStart(graph) - start, expected, 2 * pixelStep + 1e-3);
  EXPECT_NEAR(VisibleSpan(graph), span, 1e-3) << "a drag moves the range, it does not zoom";
  // The thumb followed: it now starts about 200 pixels further right.
  host_.PumpUntilIdle();
  EXPECT_NEAR(static_cast<double>(thumb->GetThumbOffset()), 200.0, 2.0);
  frame_.CloseDocument(0);
}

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

// The ticked comment boxes of Comment Print Settings print at the right of every page header,
// each under its title; an unticked one does not, and the header's rows stay readable beside
// them. pdftotext reads the printed page.
TEST_F(GraphViewFrame, TheTickedCommentBoxesPrintUnderTheirTitles) {
  struct Reset {
    ~Reset() { SetPrintCommentBoxes({}); }
  } reset;
  SCommentPrintSettings settings;
  settings.comments[0] = u"Checked by";
  settings.checks[0] = 1;
  settings.comments[1] = u"Not ticked";
  settings.comments[4] = u"Approved";
  settings.checks[4] = 1;
  settings.fieldSize = 20;
  ApplyCommentPrintSettings(settings);
  ASSERT_EQ(GetPrintCommentBoxes().titles, (std::vector<CString>{u"Checked by", u"Approved"}));
  EXPECT_EQ(GetPrintCommentBoxes().sizeMm, 20);

  CViewerGraphView* view = nullptr;
  CGNgGraph* graph = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenGraph(view, graph));
  const std::string pdf = dir_.path() + "/boxes.pdf";
  PrintWithCtrlP(pdf);
  int status = -1;
  const std::string text = test::RunCommand("pdftotext -l 1 '" + pdf + "' - 2>&1", &status);
  ASSERT_EQ(status, 0) << text;
  EXPECT_NE(text.find("Checked by"), std::string::npos) << text;
  EXPECT_NE(text.find("Approved"), std::string::npos) << text;
  EXPECT_EQ(text.find("Not ticked"), std::string::npos) << text;
  EXPECT_NE(text.find("sample.tsd"), std::string::npos) << "the file name row: " << text;

  // None ticked: no box, no title.
  SCommentPrintSettings none = settings;
  none.checks = {};
  ApplyCommentPrintSettings(none);
  const std::string plain = dir_.path() + "/plain.pdf";
  PrintWithCtrlP(plain);
  const std::string again = test::RunCommand("pdftotext -l 1 '" + plain + "' - 2>&1", &status);
  ASSERT_EQ(status, 0) << again;
  EXPECT_EQ(again.find("Checked by"), std::string::npos) << again;
  frame_.CloseDocument(0);
}

// The squares are the settings' millimetres at the printer's resolution, beside each other, a
// title row above them; a row wider than half the header is narrowed to that half.
TEST(PrintCommentBoxes, SizedInMillimetresAndNarrowedToHalfTheHeader) {
  SPrintCommentBoxes boxes;
  boxes.titles = {u"A", u"B"};
  boxes.sizeMm = 15;
  SPrintCommentBoxLayout l = LayOutPrintCommentBoxes(boxes, 4000, 600, 40);
  EXPECT_EQ(l.count, 2);
  EXPECT_EQ(l.side, 354);  // 15 mm at 600 dpi
  EXPECT_EQ(l.Width(), 708);
  EXPECT_EQ(l.top, 40);  // below the first row, where the page number prints
  EXPECT_EQ(l.Height(), 40 + l.titleHeight + 354);
  EXPECT_GE(l.titleHeight, 40);
  boxes.titles.assign(10, u"T");
  boxes.sizeMm = 30;
  l = LayOutPrintCommentBoxes(boxes, 4000, 600, 40);
  EXPECT_EQ(l.side, 200);
  EXPECT_LE(l.Width(), 2000);
  // Nothing ticked, or no room: nothing.
  EXPECT_EQ(LayOutPrintCommentBoxes({}, 4000, 600, 40).Height(), 0);
  EXPECT_EQ(LayOutPrintCommentBoxes(boxes, 0, 600, 40).count, 0);
}

}  // namespace
}  // namespace ost
