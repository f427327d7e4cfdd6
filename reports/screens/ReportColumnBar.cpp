/*
 * Puts a column bar graph bound to the document into a page, refreshes the legend of a graph
 * already there, and passes style colours to two graph classes through static calls, which need no
 * graph to exist.
 */
#include "reports/screens/ReportColumnBar.h"

#include "reports/widgets/ColumnBarGraph.h"

namespace ost {

void RMVBuildColumnBarGraph(CGCore* page, CGRMVReportDocument* document) {
  if (!page) return;
  auto* graph = new CGABGraph(page, 0, CG_STATE_ACTIVE, 0, 0, 0, 0);
  graph->SetBackColor(0x02FFFFFF);
  graph->Build(document);
  graph->LayoutAll();
}

void RMVRefreshColumnBarNames(CGCore* page, int mode) {
  if (!page) return;
  if (auto* graph = CGCast<CGABGraph>(page->FindByClass(&CGABGraph::kClassDesc))) graph->RefreshLegend();
}

void ApplyReportGraphStyleColor(const COLORREF* colors) {
  if (!colors) return;
  CGABGraphIntroductor::ApplyStyleColor(colors);
  CGABGraphArea::ApplyStyleColor(colors);
}

}  // namespace ost
