// CGZRRangeCommentGraph: the extended trend graph with one range-comment layer. The layer is made
// after the graph's own parts and linked among its children right after the mark-note layer, so
// it is hit before the plot screen; it lies over the plot screen on screen and on paper, and it
// is painted by the mark band when the band is a CGZRMarkRangeCommentMgr (the comments are drawn
// in the marks' pass). The layer is a child of the graph and goes with it.
#pragma once

#include "graph/overlays/NgGraphEx.h"
#include "graph/overlays/RangeComment.h"

namespace ost {

class CGZRRangeCommentGraph : public CGNgGraphEx {
  CG_CLASS(CGZRRangeCommentGraph, CGNgGraphEx)

 public:
  using CGNgGraphEx::CGNgGraphEx;

  void BuildPartsWithFactory(IGraphFactory* factory, int legendWidth, int painterCount, int tripAxisCount) override;
  void Layout() override;
  void ScalePrintLayout(int scale) override;

  // The layer's comments again, one per entry in order (nothing without the layer).
  void SetRangeComments(int count, const SZRRangeCommentEntry* entries);
  CGZRRangeCommentMgr* GetCommentLayer() const { return layer_; }

 private:
  CGZRRangeCommentMgr* layer_ = nullptr;
};

}  // namespace ost
