// Range comments on the trend graph: a text over a span of time, drawn as a label above a bar
// from the start time to the end time with an arrow at each end. The user drags an arrow to move
// that end in time (scrolling the view every 50 ms while the pointer is beyond the comment), the
// bar to move the comment up or down, and double-clicks the label to edit its text. The comments
// belong to the document's records; the layer edits them in place and reports every change
// through process-wide hooks that the graph screens install.
//
// CGZRRangeCommentMgr is the layer (its children are the comments), CGZRRangeComment one comment
// with its label (CGZRComment), start and end arrows (CGZRRangeArrow) and bar (CGZRRangeLine).
// CGZRMarkRangeCommentMgr is the mark band that paints and prints the layer in the marks' pass.
//
// Soundness rules: a vertical position that is not finite is laid out as the middle and any
// other is kept to [0, 1] (the record itself is left as it is); the bar does not drag in a layer
// less than one pixel high; texts are cut to their fields (50 from the edit, 55 in the record).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/PreciseTime.h"
#include "graph/overlays/NgMark.h"
#include "graph/sources/NgMarkRecords.h"
#include "ui/framework/Group.h"
#include "ui/framework/Label.h"

namespace ost {

class CGNgHTScrollBar;
class CGZRRangeComment;
class CGZRComment;
class INgTAxis;

// One comment as the graph screen hands it over: its time span and the document's record.
struct SZRRangeCommentEntry {
  SPreciseTime start;
  SPreciseTime end;
  SNgRangeCommentRecord* record = nullptr;
};

// The change code of the time-changed hook.
inline constexpr int kRangeCommentTimeChanged = 8;
// Longest text the in-place edit hands over.
inline constexpr int kRangeCommentEditUnits = 50;

using RangeCommentTimeHook = void (*)(CGZRRangeComment* comment, int code, int startEnd);
using RangeCommentMovedHook = void (*)(CGZRRangeComment* comment);
using RangeCommentTextHook = void (*)(CGZRComment* label);

// Process-wide: the three hooks (a null one is not called) and the colour pair (first: text and
// fill, second: halo and outline).
void SetRangeCommentHooks(RangeCommentTimeHook timeChanged, RangeCommentMovedHook moved,
                          RangeCommentTextHook textChanged);
void SetRangeCommentColours(COLORREF first, COLORREF second);
void GetRangeCommentColours(COLORREF* first, COLORREF* second);
// No hooks and the default pair again.
void ResetRangeCommentSettingsForTest();

// The vertical position a comment is laid out at: 0.5 for one that is not finite, else the
// position kept to [0, 1].
double RangeCommentLayoutPosition(double position);

// The size of a label text measured for a maximum width (see CGZRRangeComment::Measure).
struct SZRLabelSize {
  int width = 0;
  int height = 0;
  int lines = 1;
};

class CGZRRangeCommentMgr : public CGGroup {
  CG_CLASS(CGZRRangeCommentMgr, CGGroup)

 public:
  CGZRRangeCommentMgr(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, INgTAxis* axis);

  // The layer paints nothing in the normal pass: the mark band paints it.
  void Draw(CDC* dc) override {}
  void Paint(CDC* dc) override {}
  // Comments overlapping the visible range get state 3, the others 1; then each lays out.
  void Layout() override;
  bool HitTest(const CGPoint64& point, uint32_t bits) const override;
  void ScalePrintLayoutAll(int scale) override {}
  void PrintPaint(CDC* dc, CPrintInfo* info) override {}

  // Disposes every comment and makes one per entry, in order.
  void SetRangeComments(int count, const SZRRangeCommentEntry* entries);
  // Clipped to the layer, every comment (the mark band's pass).
  void PaintComments(CDC* dc);
  // Every comment overlapping the print span, laid out at the print scale and printed.
  void PrintComments(CDC* dc, CPrintInfo* info, int scale);

  INgTAxis* GetTimeAxis() const { return axis_; }
  void SetTimeAxis(INgTAxis* axis) { axis_ = axis; }
  // The element laid out and redrawn after a change (the graph; the layer itself without one).
  void SetGraph(CGPrimitive* graph) { graph_ = graph; }
  CGPrimitive* GetGraph() const { return graph_; }
  void SetScrollBar(CGNgHTScrollBar* bar) { scrollBar_ = bar; }
  CGNgHTScrollBar* GetScrollBar() const { return scrollBar_; }
  int GetCommentCount() const { return GetChildCount(); }
  CGZRRangeComment* GetComment(int index) const;
  // Lays the graph out and redraws it.
  void Refresh();

 private:
  INgTAxis* axis_;
  CGPrimitive* graph_ = nullptr;
  CGNgHTScrollBar* scrollBar_ = nullptr;
};

class CGZRRangeComment : public CGGroup {
  CG_CLASS(CGZRRangeComment, CGGroup)

 public:
  CGZRRangeComment(CGCore* parent, int id);

  // Re-applies the colour pair to the label, bar and arrows.
  void Draw(CDC* dc) override;
  void Layout() override;
  // Only between the data range's start and end; then where a child is hit.
  bool HitTest(const CGPoint64& point, uint32_t bits) const override;
  // The first child hit; near the data start the end arrow before the start arrow.
  CGPrimitive* ChildAt(const CGPoint64& point, uint32_t bits) const override;
  // Forwards the release, then the comment-moved hook.
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void ScalePrintLayoutAll(int scale) override {}
  void ScalePrintLayout(int scale) override;
  void PrintPaint(CDC* dc, CPrintInfo* info) override;

  // Makes the four children when missing.
  void MakeParts();
  void SetEntry(const SZRRangeCommentEntry& entry);
  void GetTimes(SPreciseTime* start, SPreciseTime* end) const;
  void SetStart(const SPreciseTime& t) { start_ = t; }
  void SetEnd(const SPreciseTime& t) { end_ = t; }
  const SPreciseTime& GetStart() const { return start_; }
  const SPreciseTime& GetEnd() const { return end_; }
  SNgRangeCommentRecord* GetRecord() const { return record_; }
  CGZRRangeCommentMgr* Layer() const;
  CGZRComment* Label() const;
  CGPrimitive* StartArrow() const;
  CGPrimitive* EndArrow() const;
  CGPrimitive* Bar() const;
  // Lays the comment and its parts out on screen (scale 1) or on paper.
  void LayoutAt(int scale, bool print);

  // A text measured in `dc` (its font selected) for a maximum width M at scale s: empty gives
  // (0, font size + 6 s); a text within M its extent; a text whose last character alone is
  // wider than M its width and 6 s + its height; otherwise two lines split from the end, the
  // second the longest end part within min(width / 2, M).
  static SZRLabelSize Measure(CDC* dc, const CString& text, int fontSize, int maxWidth, int s);

 private:
  SPreciseTime start_, end_;
  SNgRangeCommentRecord* record_ = nullptr;
};

class CGZRComment : public CGLabel {
  CG_CLASS(CGZRComment, CGLabel)

 public:
  CGZRComment(CGCore* parent, int id);

  void Draw(CDC* dc) override;
  bool HitTest(const CGPoint64& point, uint32_t bits) const override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override;
  // The edited text, cut to 50 units, becomes the label's and (cut to 55) the record's text.
  void SetEditText(const CString& text) override;
  // The graph laid out and redrawn, then the text-changed hook.
  void EndEdit(int how) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

  void SetColours(COLORREF text, COLORREF halo) {
    textColour_ = text;
    haloColour_ = halo;
  }
  COLORREF GetHaloColour() const { return haloColour_; }
  COLORREF GetTextColour() const { return textColour_; }
  void SetCommentAlignment(int alignment) { commentAlignment_ = alignment; }
  int GetCommentAlignment() const { return commentAlignment_; }
  void SetSecondLine(int from, int to, bool print);
  int GetSecondLineFrom() const { return secondFrom_; }
  int GetSecondLineTo() const { return secondTo_; }
  // The two lines the label draws in a width: the longest prefix that fits, and the rest.
  static void BreakLines(CDC* dc, const CString& text, int width, CString* first, CString* second);

 private:
  CGZRRangeComment* Comment() const;

  COLORREF textColour_ = RGB(255, 255, 153);
  COLORREF haloColour_ = RGB(94, 94, 94);
  int commentAlignment_ = 3;
  int secondFrom_ = 0, secondTo_ = 0;
  int printSecondFrom_ = 0, printSecondTo_ = 0;
};

class CGZRRangeArrow : public CGPrimitive {
  CG_CLASS(CGZRRangeArrow, CGPrimitive)

 public:
  CGZRRangeArrow(CGCore* parent, int id, int isStart);

  void Draw(CDC* dc) override;
  void GetVisibleRect(RECT* out) const override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override {}
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnMouseEnter(const CGPoint64& point) override;
  void OnMouseLeave(const CGPoint64& point) override;
  // Timer 1: the auto-scroll step while the pointer is beyond the comment.
  void OnTimer(int id) override;
  void GetVisiblePrintRect(RECT* out) const override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

  int IsStart() const { return isStart_; }
  void SetColours(COLORREF fill, COLORREF outline) {
    fill_ = fill;
    outline_ = outline;
  }
  const SPreciseTime& GetPointerTime() const { return pointerTime_; }

 private:
  CGZRRangeComment* Comment() const;
  // The new time of the dragged end for a pointer x in the comment; false without an axis.
  bool DraggedTime(const CGPoint64& point, SPreciseTime* out);

  int isStart_;
  COLORREF fill_ = RGB(94, 94, 94);
  COLORREF outline_ = RGB(94, 94, 94);
  int64_t pressX_ = 0;
  int64_t anchorX_ = 0;
  SPreciseTime pointerTime_;
};

class CGZRRangeLine : public CGPrimitive {
  CG_CLASS(CGZRRangeLine, CGPrimitive)

 public:
  CGZRRangeLine(CGCore* parent, int id);

  void Draw(CDC* dc) override;
  void GetVisibleRect(RECT* out) const override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnMouseEnter(const CGPoint64& point) override;
  void OnMouseLeave(const CGPoint64& point) override;
  void GetVisiblePrintRect(RECT* out) const override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

  void SetColours(COLORREF fill, COLORREF outline) {
    fill_ = fill;
    outline_ = outline;
  }
  void SetReleasedPosition(double position) { releasedPosition_ = position; }

 private:
  CGZRRangeComment* Comment() const;
  // The position for a pointer y, kept so that the comment stays in the layer; false when the
  // bar cannot drag (no record, no layer, a layer under one pixel).
  bool DraggedPosition(const CGPoint64& point, double* out) const;

  COLORREF fill_ = RGB(94, 94, 94);
  COLORREF outline_ = RGB(94, 94, 94);
  int64_t pressY_ = 0;
  int64_t pressTop_ = 0, pressBottom_ = 0;
  double releasedPosition_ = kAnnotationMiddle;
};

// The mark band that also paints and prints the range-comment layer after its mark lines.
class CGZRMarkRangeCommentMgr : public CGNgMarkManager {
  CG_CLASS(CGZRMarkRangeCommentMgr, CGNgMarkManager)

 public:
  using CGNgMarkManager::CGNgMarkManager;
  void DrawMarkLines(CDC* dc, int y1, int y2) override;
  void PrintMarkLines(CDC* dc, int y1, int y2) override;
  void SetCommentLayer(CGZRRangeCommentMgr* layer) { layer_ = layer; }
  CGZRRangeCommentMgr* GetCommentLayer() const { return layer_; }

 private:
  CGZRRangeCommentMgr* layer_ = nullptr;
};

}  // namespace ost
