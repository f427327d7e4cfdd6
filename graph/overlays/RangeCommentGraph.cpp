/*
 * Creates the comment layer once the base graph has built its parts, then copies the plot screen's
 * screen and print rectangles to it on each layout. The methods that use the layer test it for
 * null, so a layout or SetRangeComments before the build leaves the comments out.
 */
#include "graph/overlays/RangeCommentGraph.h"

#include "graph/engine/NgTAxis.h"
#include "graph/overlays/NgMarkNote.h"
#include "ui/framework/Root.h"

namespace ost {

void CGZRRangeCommentGraph::BuildPartsWithFactory(IGraphFactory* factory, int legendWidth, int painterCount,
                                                  int tripAxisCount) {
  CGNgGraphEx::BuildPartsWithFactory(factory, legendWidth, painterCount, tripAxisCount);
  layer_ = CGNew<CGZRRangeCommentMgr>(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, GetNgTimeAxis());
  if (!CGCheckAlloc(layer_, u"CGZRRangeCommentMgr")) return;
  if (CGNgMarkNoteManager* notes = GetMarkNoteLayer())
    layer_->InsertAfter(notes);
  else
    layer_->AppendTo(this);
  layer_->SetGraph(this);
  layer_->SetScrollBar(GetTimeScrollBar());
  // For another kind of mark row the cast gives null and the layer gets no band.
  if (auto* band = CGCast<CGZRMarkRangeCommentMgr>(GetMarkRow())) band->SetCommentLayer(layer_);
}

void CGZRRangeCommentGraph::Layout() {
  // The base goes first so that the rectangle copied below is the newly laid out one.
  CGNgGraphEx::Layout();
  const CGNgGraphScreen* screen = GetNgPlotScreen();
  if (layer_ && screen) layer_->SetRect(screen->Rect());
}

void CGZRRangeCommentGraph::ScalePrintLayout(int scale) {
  CGNgGraphEx::ScalePrintLayout(scale);
  const CGNgGraphScreen* screen = GetNgPlotScreen();
  if (layer_ && screen) layer_->SetPrintRect(screen->PrintRect());
}

void CGZRRangeCommentGraph::SetRangeComments(int count, const SZRRangeCommentEntry* entries) {
  if (layer_) layer_->SetRangeComments(count, entries);
}

}  // namespace ost
