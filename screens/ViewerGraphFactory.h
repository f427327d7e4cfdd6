// The viewer's trend-graph parts: CZRGraphFactory makes the range-comment graph, the viewer's
// legend list (with its extra legend button) and the mark band that also paints the range
// comments, and leaves every other part to the extended factory. One instance serves every graph
// screen of the process (GetViewerGraphFactory).
//
// CMarkTimeStrFormater writes a mark's time in the document's time base; the two range-comment
// functions hand the trend graph the range comments of one display group.
#pragma once

#include "foundation/PreciseTime.h"
#include "graph/factory/GraphFactoryEx.h"
#include "graph/overlays/RangeComment.h"

namespace ost {

class CGDataDoc;
struct STimeAxisParam;

class CZRGraphFactory : public CGraphFactoryEx {
 public:
  CGPrimitive* CreateGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height) override;
  CGPrimitive* CreateLegendList(CGCore* parent, int id, int state, int x, int y, int width, int height) override;
  CGPrimitive* CreateMarkManager(CGCore* parent, int id, int state, int x, int y, int width, int height) override;
};

// The process's viewer factory, made on first use and destroyed at exit.
CZRGraphFactory& GetViewerGraphFactory();

class CMarkTimeStrFormater : public IMarkTimeStrFormater {
 public:
  void SetDocument(const CGDataDoc* doc) { doc_ = doc; }
  void SetTimeAxisParam(const STimeAxisParam* param) { timeAxis_ = param; }
  // Absolute base: the mark's date and time in the document's zone (a time that is not
  // positive: the trigger time). Relative base: the offset from data number 0, "-" before an
  // offset before it. Empty without a document or time-axis parameters, and for any other base.
  void Format(CString& text, const SPreciseTime& time) override;

 private:
  const CGDataDoc* doc_ = nullptr;
  const STimeAxisParam* timeAxis_ = nullptr;
};

// Whole seconds and milliseconds of |seconds|, the milliseconds rounded and carried into the
// seconds (2.9996 gives 3 and 0).
void SplitSecondsRounded(double seconds, int64_t& whole, int& milliseconds);

// The range comments of a display group: how many there are (0 without a document), and the
// first n of them in list order with the times of their start and end data numbers and the
// document's record, answering how many were filled.
int CountRangeCommentsOfGroup(const CGDataDoc* doc, int group);
int GetRangeCommentsOfGroup(CGDataDoc* doc, int group, int n, SZRRangeCommentEntry* out);

}  // namespace ost
