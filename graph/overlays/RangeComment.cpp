// Range comments: the layer, the comment's layout and measure, its label, arrows and bar, the
// drags, the auto-scroll and the mark band that paints them.
#include "graph/overlays/RangeComment.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "graph/engine/NgDataBuff.h"
#include "graph/engine/NgHTScrollBar.h"
#include "graph/engine/NgTAxisIF.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/WindowMessages.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr COLORREF kCommentGrey = RGB(94, 94, 94);
constexpr COLORREF kPrintBlack = 0x02000000;

// Null means nobody is told; each hook is tested before it is called.
RangeCommentTimeHook gTimeHook = nullptr;
RangeCommentMovedHook gMovedHook = nullptr;
RangeCommentTextHook gTextHook = nullptr;
// One colour pair serves all comments. CGZRRangeComment::Draw hands it to the parts again at each
// paint, so a change shows at the next repaint without a new layout.
COLORREF gFirstColour = RGB(255, 255, 153);
COLORREF gSecondColour = RGB(0, 0, 0);

// Limits to half the int range, not the whole, so that adding or subtracting two clamped values
// still fits an int.
int ClampInt(int64_t x) {
  return static_cast<int>(
      std::clamp<int64_t>(x, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
}

// A context for measuring: the root's back buffer, else a memory context.
class MeasureContext {
 public:
  // The memory context is made only when the root has no back buffer. If that fails too, get()
  // returns null, which LayoutAt answers with a height worked out from the font size.
  explicit MeasureContext(const CGPrimitive* element) {
    if (CGRoot* root = CGGetRoot(element)) dc_ = root->GetBackDC();
    if (!dc_ && own_.CreateCompatibleDC(nullptr)) dc_ = &own_;
  }
  CDC* get() const { return dc_; }

 private:
  CDC own_;
  // Borrowed from the root, or pointing at own_ inside this object, so the object must stay where
  // it was built.
  CDC* dc_ = nullptr;
};

int TextWidth(CDC* dc, const char16_t* text, int count) {
  return count > 0 ? dc->GetTextExtentPoint32(text, count).cx : 0;
}

// At least 1, even when the measuring call yields zero.
int FontHeight(CDC* dc) { return std::max<int>(1, dc->GetTextExtentPoint32(u"Ag", 2).cy); }

// Text of a record field: up to its terminator, at most the field less one unit.
CString FieldText(const char16_t* field, size_t units) {
  // The field's last unit is never read, so a field with no terminator still ends: of 4 units at
  // most 3 are taken.
  size_t n = 0;
  while (n + 1 < units && field[n]) ++n;
  return CString(std::u16string(field, n).c_str());
}

}  // namespace

// Replaces all three together; a null switches that notification off.
void SetRangeCommentHooks(RangeCommentTimeHook timeChanged, RangeCommentMovedHook moved,
                          RangeCommentTextHook textChanged) {
  gTimeHook = timeChanged;
  gMovedHook = moved;
  gTextHook = textChanged;
}

void SetRangeCommentColours(COLORREF first, COLORREF second) {
  gFirstColour = first;
  gSecondColour = second;
}

void GetRangeCommentColours(COLORREF* first, COLORREF* second) {
  if (first) *first = gFirstColour;
  if (second) *second = gSecondColour;
}

// Repeats the initial values of the globals above; the two places have to be changed together.
void ResetRangeCommentSettingsForTest() {
  SetRangeCommentHooks(nullptr, nullptr, nullptr);
  SetRangeCommentColours(RGB(255, 255, 153), RGB(0, 0, 0));
}

// NaN and the infinities become the middle, while finite values are limited to 0..1, so 1.3 gives
// 1.0. The record keeps its raw number; only the result is corrected.
double RangeCommentLayoutPosition(double position) {
  if (!std::isfinite(position)) return kAnnotationMiddle;
  return std::clamp(position, 0.0, 1.0);
}

// ---- The layer

CGZRRangeCommentMgr::CGZRRangeCommentMgr(CGCore* parent, int id, uint32_t state, int x, int y, int width,
                                         int height, INgTAxis* axis)
    : CGGroup(parent, id, state, x, y, width, height), axis_(axis) {}

CGZRRangeComment* CGZRRangeCommentMgr::GetComment(int index) const { return CGCast<CGZRRangeComment>(GetChild(index)); }

// The old comments are deleted first, so pointers to them are dead afterwards. A null `entries`
// leaves the layer empty. Each comment keeps the entry's record pointer and later writes through
// it, so the records must outlive the comments.
void CGZRRangeCommentMgr::SetRangeComments(int count, const SZRRangeCommentEntry* entries) {
  DeleteChildren();
  if (!entries) return;
  for (int i = 0; i < count; ++i) {
    auto* comment = CGTakeOrNew<CGZRRangeComment>(this, 0, u" (range comments)");
    if (!comment) return;
    // The parts must exist before SetEntry, which puts the text into the label and the position
    // into the bar.
    comment->MakeParts();
    comment->SetEntry(entries[i]);
  }
}

void CGZRRangeCommentMgr::Layout() {
  CGGroup::Layout();
  if (!axis_) return;
  SPreciseTime from, to;
  axis_->GetVisibleRange(from, to);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* comment = CGCast<CGZRRangeComment>(c);
    if (!comment) continue;
    // Both ends count as inside: with 10 to 20 visible, a comment from 5 to 10 overlaps and one
    // from 5 to 9 does not.
    const bool overlaps =
        !PreciseTimeGreater(comment->GetStart(), to) && !PreciseTimeGreater(from, comment->GetEnd());
    // HitTest compares its wanted bits with this state. Comments outside the range are still laid
    // out below, so their rectangles stay current.
    comment->SetState(overlaps ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
    comment->LayoutAt(1, false);
  }
}

bool CGZRRangeCommentMgr::HitTest(const CGPoint64& point, uint32_t bits) const {
  if ((GetState() & bits) != bits) return false;
  // Comment rectangles are relative to the layer, so the point is moved there first. The layer's
  // own rectangle is not tested: a point between comments misses.
  const CGPoint64 p(point.x - Rect().left, point.y - Rect().top);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* comment = CGCast<CGZRRangeComment>(c);
    if (comment && comment->HitTest(p, bits)) return true;
  }
  return false;
}

// A change of time, position or text alters the layout as well as the picture, so both are redone,
// for the whole graph when one is set and otherwise for the layer alone.
void CGZRRangeCommentMgr::Refresh() {
  CGPrimitive* target = graph_ ? graph_ : this;
  target->LayoutAll();
  target->Redraw();
}

void CGZRRangeCommentMgr::PaintComments(CDC* dc) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisibleRect(&visible);
  if (IsRectEmpty(visible)) return;
  // Saves the clip region along with the rest, so RestoreDC removes the clip set next and the
  // caller's drawing is not cut.
  const int saved = dc->SaveDC();
  CGSetClipRect(dc, visible);
  // Painted from last to first, so the first child ends on top. HitTest asks the first child
  // first, and the two orders have to agree for a click to reach the comment that is seen.
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    if (auto* comment = CGCast<CGZRRangeComment>(c)) comment->Paint(dc);
  }
  dc->RestoreDC(saved);
}

void CGZRRangeCommentMgr::PrintComments(CDC* dc, CPrintInfo* info, int scale) {
  if (!dc || !axis_ || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  SPreciseTime from, to;
  axis_->GetPrintSpan(from, to);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* comment = CGCast<CGZRRangeComment>(c);
    if (!comment) continue;
    if (PreciseTimeGreater(comment->GetStart(), to) || PreciseTimeGreater(from, comment->GetEnd())) continue;
    // Laid out for paper right before it is painted. The print flag sends the results to the print
    // rectangles, so the screen layout is not overwritten.
    comment->LayoutAt(std::max(scale, 1), true);
    comment->PrintPaint(dc, info);
  }
}

// ---- One comment

CGZRRangeComment::CGZRRangeComment(CGCore* parent, int id)
    : CGGroup(parent, id, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kCommentGrey) {}

void CGZRRangeComment::MakeParts() {
  // Four children are taken to be the finished set, which makes a second call harmless to the
  // existing parts; with another count they are rebuilt from nothing.
  if (GetChildCount() == 4) return;
  DeleteChildren();
  // The order of creation is a contract: Label, StartArrow, EndArrow and Bar find their part by
  // child index 0 to 3. It also sets the stacking, with the label foremost.
  new CGZRComment(this, 0);
  new CGZRRangeArrow(this, 1, 1);
  new CGZRRangeArrow(this, 2, 0);
  new CGZRRangeLine(this, 3);
}

CGZRRangeCommentMgr* CGZRRangeComment::Layer() const { return CGCast<CGZRRangeCommentMgr>(GetParent()); }
CGZRComment* CGZRRangeComment::Label() const { return CGCast<CGZRComment>(GetChild(0)); }
CGPrimitive* CGZRRangeComment::StartArrow() const { return CGCast<CGZRRangeArrow>(GetChild(1)); }
CGPrimitive* CGZRRangeComment::EndArrow() const { return CGCast<CGZRRangeArrow>(GetChild(2)); }
CGPrimitive* CGZRRangeComment::Bar() const { return CGCast<CGZRRangeLine>(GetChild(3)); }

void CGZRRangeComment::SetEntry(const SZRRangeCommentEntry& entry) {
  start_ = entry.start;
  end_ = entry.end;
  record_ = entry.record;
  // Without a record the times are set, but the label and bar keep what they had.
  if (!record_) return;
  if (CGZRComment* label = Label()) label->CGLabel::SetText(FieldText(record_->text, kNgRangeCommentTextUnits));
  // The bar holds the position as of the last release, and drags are measured from it.
  if (auto* bar = CGCast<CGZRRangeLine>(Bar())) bar->SetReleasedPosition(record_->verticalPosition);
}

void CGZRRangeComment::GetTimes(SPreciseTime* start, SPreciseTime* end) const {
  if (start) *start = start_;
  if (end) *end = end_;
}

// Gives the space the text needs, on one line or two, with `s` as the scale. Only sizes and a line
// count come back; the characters of each line are chosen again by BreakLines when the label is
// drawn.
SZRLabelSize CGZRRangeComment::Measure(CDC* dc, const CString& text, int fontSize, int maxWidth, int s) {
  SZRLabelSize size;
  const int n = text.GetLength();
  if (n == 0 || !dc) {
    // Empty text takes up height but sets no width, which makes LayoutAt use the span of the
    // arrows for the box.
    size.height = fontSize + 6 * s;
    return size;
  }
  const SIZE full = dc->GetTextExtent(text);
  if (full.cx <= maxWidth) {
    size.width = full.cx;
    size.height = full.cy;
    return size;
  }
  const char16_t* p = text.c_str();
  // Not even the last character fits, as with a very short or negative maxWidth, so the text stays
  // on one line at full width.
  if (TextWidth(dc, p + n - 1, 1) > maxWidth) {
    size.width = full.cx;
    size.height = 6 * s + full.cy;
    return size;
  }
  // The longest end part within half the full width and the maximum.
  const int limit = std::min(static_cast<int>(full.cx / 2), maxWidth);
  // Grows the tail one character at a time, leaving at least one for the first line. Ten
  // characters of 10 pixels with maxWidth 30 give a limit of 30 and k = 3. The first line then has
  // 7 characters, so the returned width is 70, above maxWidth.
  int k = 1;
  while (k + 1 < n && TextWidth(dc, p + n - (k + 1), k + 1) <= limit) ++k;
  if (TextWidth(dc, p + n - k, k) > limit) k = 1;
  const SIZE first = dc->GetTextExtentPoint32(p, n - k);
  const SIZE second = dc->GetTextExtentPoint32(p + n - k, k);
  size.width = std::max<int>(first.cx, second.cx);
  size.height = first.cy + second.cy + 2 * s;
  size.lines = 2;
  return size;
}

void CGZRRangeComment::Layout() {
  // The layer lays its comments out (it knows the state); a comment alone lays itself out.
  CGGroup::Layout();
}

// Turns times into x positions, measures the text, fits its box into the data range, then places
// the comment and its four parts. Everything is computed relative to the layer; the parts are made
// relative to the comment only when placed. Without an axis or with a part absent, the old
// rectangles stay.
void CGZRRangeComment::LayoutAt(int scale, bool print) {
  CGZRRangeCommentMgr* layer = Layer();
  INgTAxis* axis = layer ? layer->GetTimeAxis() : nullptr;
  CGZRComment* label = Label();
  CGPrimitive* startArrow = StartArrow();
  CGPrimitive* endArrow = EndArrow();
  CGPrimitive* bar = Bar();
  if (!axis || !label || !startArrow || !endArrow || !bar) return;
  const int64_t s = std::max(scale, 1);
  const int64_t H = std::max<int64_t>(print ? layer->GetPrintHeight() : layer->GetHeight(), 0);
  const double position = RangeCommentLayoutPosition(record_ ? record_->verticalPosition : kAnnotationMiddle);
  // Y is the comment's bottom edge, not its middle: a height of 200 and position 0.5 put the
  // bottom at 100, and the comment lies above it.
  const auto Y = static_cast<int64_t>(static_cast<double>(H) * position);

  CGRect64 axisRect;
  if (print) {
    axis->GetPrintRect(&axisRect);
  } else {
    axis->GetLayoutRect(&axisRect);
  }
  const auto toX = [&](const SPreciseTime& t) {
    return (print ? axis->PreciseTimeToPrintX(t) : axis->PreciseTimeToX(t)) - axisRect.left;
  };
  SPreciseTime dataStart, dataEnd;
  axis->GetDataRange(dataStart, dataEnd);
  int64_t L = toX(start_), R = toX(end_);
  const int64_t DL = toX(dataStart), DR = toX(dataEnd);
  // An end outside the data is pushed 13 units beyond the data edge, which takes its whole arrow
  // out of the data range. With DL = 0 and s = 1, L becomes -13 and the start arrow covers -16 to
  // -3.
  if (L < DL) L = DL - 13 * s;
  if (R > DR) R = DR + 13 * s;

  // Measured with a screen context, also when printing.
  MeasureContext measure(this);
  CDC* dc = measure.get();
  const int fontSize = static_cast<int>(CGGetBaseFontSize() * s);
  CString text;
  label->GetText(&text);
  // The room between the arrows, cut to the data range: L = 100, R = 200 and s = 1 leave 110 to
  // 190, so 80. For a short range it goes negative, which Measure takes as too narrow to break.
  const int64_t maxWidth = std::min(R - 10 * s, DR) - std::max(L + 10 * s, DL);
  SZRLabelSize size;
  if (dc) {
    // The label's own font when it has the size; a font of that size made otherwise (paper).
    CGFont* screenFont = label->GetFont();
    CFont font;
    CFont* use = nullptr;
    if (screenFont && std::abs(CGFont::GetHeight(screenFont)) == fontSize) {
      use = CGFont::GetFont(screenFont);
    } else {
      LOGFONTW lf{};
      if (screenFont) lf = screenFont->GetLogFont();
      // A negative height asks GDI for the character height rather than the cell height, in line
      // with the comparison of sizes above.
      lf.lfHeight = -fontSize;
      font.CreateFontIndirect(&lf);
      use = &font;
    }
    CFont* previous = dc->SelectObject(use);
    size = Measure(dc, text, fontSize, ClampInt(maxWidth), static_cast<int>(s));
    // Selected out before `font` is destroyed at the end of the block; a font must not be deleted
    // while a context holds it. This also leaves the root's back buffer as it was.
    dc->SelectObject(previous);
  } else {
    size.height = fontSize + 6 * static_cast<int>(s);
  }
  const int64_t w = size.width, th = size.height;

  // For empty text the box simply spans from the start arrow's left side to near the end arrow's
  // right side, with centred alignment.
  int64_t boxLeft = L - 3 * s, boxRight = R + 3 * s;
  int alignment = 3;
  if (w > 0) {
    // Centred over the range, half the width rounded up so the text never loses a pixel: L = 100,
    // R = 200, s = 1 and w = 41 give C = 150 and a box from 128 to 172.
    const int64_t C = (L - 3 * s + R + 3 * s) / 2;
    boxLeft = C - s - (w + 1) / 2;
    boxRight = C + s + (w + 1) / 2;
    // A box over a data edge is moved inside and aligned to that edge. The left edge is tested
    // first, so it wins when the box is too wide for both.
    if (boxLeft < DL) {
      boxLeft = DL;
      boxRight = DL + w + 2 * s;
      alignment = 1;
    } else if (boxRight > DR) {
      boxLeft = DR - 2 * s - w;
      boxRight = DR;
      alignment = 2;
    }
    // On paper the box is also kept within the printed range, but only at an end of the comment
    // that lies on the page; a comment that began before the page is not shifted at its left.
    if (print) {
      SPreciseTime printFrom, printTo;
      axis->GetPrintRange(printFrom, printTo);
      const int64_t PL = toX(printFrom), PR = toX(printTo);
      if (L >= PL && boxLeft < PL) {
        // The right side moves first, because the shift is computed from the old boxLeft. With PL
        // = 50, a box from 40 to 90 becomes 50 to 100.
        boxRight += PL - boxLeft;
        boxLeft = PL;
        alignment = 1;
      } else if (R <= PR && boxRight > PR) {
        boxLeft -= boxRight - PR;
        boxRight = PR;
        alignment = 2;
      }
    }
  }
  // 1 aligns the text left, 2 right, and 3 centres it.
  label->SetCommentAlignment(alignment);
  // The comment's frame covers both the text box and the arrows, whichever reaches further; GL is
  // subtracted from each part's x below.
  const int64_t GL = std::min(boxLeft, L - 3 * s);
  const int64_t GR = std::max(R + 3 * s, boxRight);
  const int64_t height = 12 * s + th;
  const auto place = [&](CGPrimitive* e, int64_t x, int64_t y, int64_t cx, int64_t cy) {
    if (print) {
      e->SetPrintPosSize(x, y, cx, cy);
    } else {
      e->SetPosSize(x, y, cx, cy);
    }
  };
  place(this, GL, Y - height, GR - GL + s, height);
  place(label, boxLeft - GL, 0, boxRight - boxLeft + s, th + 2 * s);
  // The second line may use only the gap between the arrows, cut to the data range. Its limits are
  // stored relative to the label's left side, so `from` can be negative when the box starts
  // further right than that gap.
  label->SetSecondLine(ClampInt(std::max(DL, L + 10 * s) - boxLeft), ClampInt(std::min(DR, R - 10 * s) - boxLeft),
                       print);
  place(bar, L - GL, th + s, R - L + s, 7 * s);
  // The start arrow runs from L - 3s to L + 10s and the end arrow from R - 9s to R + 4s. The extra
  // s in the frame's width is what makes room for the last unit of the end arrow.
  place(startArrow, L - 3 * s - GL, 12 * s + th - 15 * s, 13 * s, 15 * s);
  place(endArrow, R + 3 * s - 12 * s - GL, 12 * s + th - 15 * s, 13 * s, 15 * s);
}

void CGZRRangeComment::ScalePrintLayout(int scale) { LayoutAt(scale, true); }

void CGZRRangeComment::Draw(CDC* dc) {
  // No background of its own; the colour pair is applied at every paint.
  if (CGZRComment* label = Label()) label->SetColours(gFirstColour, gSecondColour);
  if (auto* a = CGCast<CGZRRangeArrow>(StartArrow())) a->SetColours(gFirstColour, gSecondColour);
  if (auto* a = CGCast<CGZRRangeArrow>(EndArrow())) a->SetColours(gFirstColour, gSecondColour);
  if (auto* b = CGCast<CGZRRangeLine>(Bar())) b->SetColours(gFirstColour, gSecondColour);
}

void CGZRRangeComment::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  // Last to first, so the label is printed over the arrows and the arrows over the bar.
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    if (auto* e = CGCast<CGPrimitive>(c)) e->PrintPaint(dc, info);
  }
}

bool CGZRRangeComment::HitTest(const CGPoint64& point, uint32_t bits) const {
  CGZRRangeCommentMgr* layer = Layer();
  INgTAxis* axis = layer ? layer->GetTimeAxis() : nullptr;
  if (!axis || (GetState() & bits) != bits) return false;
  CGRect64 axisRect;
  axis->GetLayoutRect(&axisRect);
  SPreciseTime dataStart, dataEnd;
  axis->GetDataRange(dataStart, dataEnd);
  const int64_t DL = axis->PreciseTimeToX(dataStart) - axisRect.left;
  const int64_t DR = axis->PreciseTimeToX(dataEnd) - axisRect.left;
  // Parts pushed out beyond the data edges do not react to the mouse, although they have
  // rectangles there.
  if (point.x < DL || point.x > DR) return false;
  return ChildAt(point, bits) != nullptr;
}

CGPrimitive* CGZRRangeComment::ChildAt(const CGPoint64& point, uint32_t bits) const {
  const CGPoint64 p(point.x - Rect().left, point.y - Rect().top);
  CGPrimitive* hit = nullptr;
  // The first match wins: the label, then the arrows, then the bar. Where an arrow lies over the
  // end of the bar, the arrow is therefore taken.
  for (CGCore* c = GetFirstChild(); c && !hit; c = c->GetNextSibling()) {
    auto* e = CGCast<CGPrimitive>(c);
    if (e && e->HitTest(p, bits)) hit = e;
  }
  if (!hit || !CGCast<CGZRRangeArrow>(hit)) return hit;
  // Near the data start the start arrow (pushed out to the left) gives way to the end arrow.
  CGZRRangeCommentMgr* layer = Layer();
  INgTAxis* axis = layer ? layer->GetTimeAxis() : nullptr;
  if (!axis) return hit;
  CGRect64 axisRect;
  axis->GetLayoutRect(&axisRect);
  SPreciseTime dataStart, dataEnd;
  axis->GetDataRange(dataStart, dataEnd);
  const int64_t DL = axis->PreciseTimeToX(dataStart) - axisRect.left;
  CGPrimitive* end = EndArrow();
  if (p.x < DL + 9 && end && end->HitTest(p, bits)) return end;
  return hit;
}

void CGZRRangeComment::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  CGGroup::OnLButtonUp(flags, point);
  // Called after the base handling, for each release that arrives here, whether or not the comment
  // moved.
  if (gMovedHook) gMovedHook(this);
}

// ---- The label

CGZRComment::CGZRComment(CGCore* parent, int id)
    : CGLabel(parent, id, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 0, 3, RGB(255, 255, 153), CGGetBaseFontSize(), 0,
              static_cast<const char16_t*>(nullptr)) {}

CGZRRangeComment* CGZRComment::Comment() const { return CGCast<CGZRRangeComment>(GetParent()); }

// Screen and paper extents are kept apart, so printing does not disturb the screen drawing and
// HitTest, which use the first pair.
void CGZRComment::SetSecondLine(int from, int to, bool print) {
  if (print) {
    printSecondFrom_ = from;
    printSecondTo_ = to;
  } else {
    secondFrom_ = from;
    secondTo_ = to;
  }
}

// Puts as many leading characters as fit on the first line and all the rest on the second, however
// long that is. Ten characters of 10 pixels in a width of 72 break into 7 and 3. The break can
// fall inside a word.
void CGZRComment::BreakLines(CDC* dc, const CString& text, int width, CString* first, CString* second) {
  const int n = text.GetLength();
  int fit = 0;
  if (TextWidth(dc, text.c_str(), n) <= width) {
    fit = n;
  } else {
    SIZE size{};
    // A negative width is measured as 0. If the call fails, nothing counts as fitting and the
    // whole text goes to the second line.
    if (!dc->GetTextExtentExPoint(text.c_str(), n, std::max(width, 0), &fit, nullptr, &size)) fit = 0;
    fit = std::clamp(fit, 0, n);
  }
  *first = text.Left(fit);
  *second = text.Mid(fit);
}

void CGZRComment::Draw(CDC* dc) {
  if (!dc) return;
  CString text;
  GetText(&text);
  if (text.IsEmpty()) return;
  RECT r;
  GetRectInRoot(&r);
  // The pixel taken off each side leaves room for the halo, which is drawn one pixel away from the
  // text.
  InflateRect(&r, -1, -1);
  CFont* previousFont = GetFont() ? dc->SelectObject(CGFont::GetFont(GetFont())) : nullptr;
  const int lineHeight = FontHeight(dc);
  CString first, second;
  BreakLines(dc, text, r.right - r.left, &first, &second);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const auto drawLine = [&](const CString& line, int left, int right, int top) {
    // The alignment decides what x means to TextOut: the centre, the left end or the right end of
    // the line.
    uint32_t align = TA_TOP | TA_CENTER;
    int x = (left + right) / 2;
    if (commentAlignment_ == 1) {
      align = TA_TOP | TA_LEFT;
      x = left;
    } else if (commentAlignment_ == 2) {
      align = TA_TOP | TA_RIGHT;
      x = right;
    }
    const uint32_t oldAlign = dc->SetTextAlign(align);
    static constexpr int kHalo[8][2] = {{0, -1}, {0, 1}, {1, 0}, {-1, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    dc->SetTextColor(haloColour_);
    // The text is drawn eight times around its place in the halo colour and then once in its own.
    // The real text has to come last, or the halo would cover it.
    for (const auto& d : kHalo) dc->TextOut(x + d[0], top + d[1], line);
    dc->SetTextColor(textColour_);
    dc->TextOut(x, top, line);
    dc->SetTextAlign(oldAlign);
  };
  drawLine(first, r.left, r.right, r.top);
  if (!second.IsEmpty()) {
    // The second line's limits were stored from the label's full left side, so the rectangle is
    // fetched again without the inset. The line is set against the bottom, not directly under the
    // first.
    RECT whole;
    GetRectInRoot(&whole);
    drawLine(second, whole.left + secondFrom_, whole.left + secondTo_, r.bottom - lineHeight);
  }
  dc->SetBkMode(oldMode);
  if (previousFont) dc->SelectObject(previousFont);
}

void CGZRComment::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  CString text;
  GetText(&text);
  if (text.IsEmpty()) return;
  RECT r;
  GetPrintRectInRoot(&r);
  // The inset grows with the band's print scale, as the layout does; it stays 1 when the label is
  // not in a layer under such a band.
  int p = 1;
  if (CGZRRangeComment* comment = Comment()) {
    if (CGZRRangeCommentMgr* layer = comment->Layer()) {
      if (auto* band = CGCast<CGNgMarkManager>(layer->GetParent())) p = band->GetPrintScale();
    }
  }
  InflateRect(&r, -p, -p);
  // Falls back to the screen font when no print font is set.
  CGFont* font = GetPrintFont() ? GetPrintFont() : GetFont();
  CFont* previousFont = font ? dc->SelectObject(CGFont::GetFont(font)) : nullptr;
  const int lineHeight = FontHeight(dc);
  CString first, second;
  BreakLines(dc, text, r.right - r.left, &first, &second);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(kPrintBlack);
  const uint32_t align = commentAlignment_ == 1 ? TA_LEFT : (commentAlignment_ == 2 ? TA_RIGHT : TA_CENTER);
  const uint32_t oldAlign = dc->SetTextAlign(align | TA_TOP);
  const auto xFor = [&](int left, int right) {
    return commentAlignment_ == 1 ? left : (commentAlignment_ == 2 ? right : (left + right) / 2);
  };
  dc->TextOut(xFor(r.left, r.right), r.top, first);
  if (!second.IsEmpty()) {
    RECT whole;
    // As on the screen, the stored limits count from the rectangle before its inset, here using
    // the pair saved by the print layout.
    GetPrintRectInRoot(&whole);
    dc->TextOut(xFor(whole.left + printSecondFrom_, whole.left + printSecondTo_), r.bottom - lineHeight, second);
  }
  dc->SetTextAlign(oldAlign);
  dc->SetBkMode(oldMode);
  if (previousFont) dc->SelectObject(previousFont);
}

bool CGZRComment::HitTest(const CGPoint64& point, uint32_t bits) const {
  if ((GetState() & bits) != bits || !Rect().PtInRect(point)) return false;
  const int fontHeight = std::max(1, std::abs(CGFont::GetHeight(GetFont())));
  // The number of lines is judged by height, since it is not stored. With a font height of 12 the
  // limit is 26: one line of 15 gives a label of 17, while two such lines give 15 + 15 + 2 + 2 =
  // 34.
  if (GetHeight() <= 2 * fontHeight + 2) return true;
  // Two lines: the first line's band across the label, or the second line's extent below it.
  if (point.y < Rect().top + fontHeight + 2) return true;
  const int64_t x = point.x - Rect().left;
  return x >= secondFrom_ && x < secondTo_;
}

void CGZRComment::OnLButtonDblClk(uint32_t flags, const CGPoint64& point) {
  RECT r;
  GetRectInRoot(&r);
  InflateRect(&r, 1, 1);
  CString text;
  GetText(&text);
  const int fontHeight = std::max(1, std::abs(CGFont::GetHeight(GetFont())));
  // The editor covers the label plus one pixel on each side. The last argument is 1 when the label
  // is high enough for two lines, by the same test as in HitTest.
  OpenInPlaceTextEdit(r, GetFont(), text, 0, GetHeight() > 2 * fontHeight + 2 ? 1 : 0);
}

void CGZRComment::SetEditText(const CString& text) {
  const CString cut = text.Left(kRangeCommentEditUnits);
  CGLabel::SetText(cut);
  CGZRRangeComment* comment = Comment();
  if (SNgRangeCommentRecord* record = comment ? comment->GetRecord() : nullptr) {
    // Keeps one unit free for the terminator.
    const size_t n = std::min<size_t>(static_cast<size_t>(cut.GetLength()), kNgRangeCommentTextUnits - 1);
    // Cleared as a whole first, so the copied text is always terminated and no end of a longer old
    // text stays in the record.
    std::fill(std::begin(record->text), std::end(record->text), u'\0');
    std::copy_n(cut.c_str(), n, record->text);
  }
}

void CGZRComment::EndEdit(int how) {
  CGLabel::EndEdit(how);
  if (CGZRRangeComment* comment = Comment()) {
    // The box and the frame are sized from the text, so they are laid out anew before the text
    // hook runs. The hook runs for each value of `how`.
    if (CGZRRangeCommentMgr* layer = comment->Layer()) layer->Refresh();
  }
  if (gTextHook) gTextHook(this);
}

// ---- Visible rectangles: clipped to the visible (printed) range

namespace {

// The x extent of the axis's visible range, in the root (page).
bool RangeExtent(const CGPrimitive* part, bool print, int64_t* left, int64_t* right) {
  auto* comment = CGCast<CGZRRangeComment>(part->GetParent());
  CGZRRangeCommentMgr* layer = comment ? comment->Layer() : nullptr;
  INgTAxis* axis = layer ? layer->GetTimeAxis() : nullptr;
  // On false the outputs are untouched; callers either return or set wide limits beforehand.
  if (!axis) return false;
  SPreciseTime from, to;
  if (print) {
    axis->GetPrintRange(from, to);
    *left = axis->PreciseTimeToPagePrintX(from);
    *right = axis->PreciseTimeToPagePrintX(to);
  } else {
    // One is added to the right below because a RECT's right edge is exclusive and the last
    // visible pixel should still be drawn.
    axis->GetVisibleRange(from, to);
    *left = axis->PreciseTimeToRootX(from);
    *right = axis->PreciseTimeToRootX(to) + 1;
  }
  return true;
}

// Leaves the rectangle alone when there is no axis to ask.
void ClipToRange(const CGPrimitive* part, bool print, RECT* r) {
  int64_t left, right;
  if (!RangeExtent(part, print, &left, &right)) return;
  r->left = std::max<int32_t>(r->left, ClampInt(left));
  r->right = std::min<int32_t>(r->right, ClampInt(right));
  // A part wholly outside becomes empty instead of inverted: 10 to 30 against a range of 50 to 90
  // gives 50 to 50.
  if (r->right < r->left) r->right = r->left;
}

}  // namespace

// ---- The arrows

CGZRRangeArrow::CGZRRangeArrow(CGCore* parent, int id, int isStart)
    : CGPrimitive(parent, id, CG_STATE_ACTIVE, 0, 0, 0, 0), isStart_(isStart) {}

CGZRRangeComment* CGZRRangeArrow::Comment() const { return CGCast<CGZRRangeComment>(GetParent()); }

void CGZRRangeArrow::GetVisibleRect(RECT* out) const {
  CGPrimitive::GetVisibleRect(out);
  ClipToRange(this, false, out);
}

void CGZRRangeArrow::GetVisiblePrintRect(RECT* out) const {
  CGPrimitive::GetVisiblePrintRect(out);
  ClipToRange(this, true, out);
}

void CGZRRangeArrow::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  // Trims the outer side so the upright, 3 pixels wide, is centred on the time it marks. For L =
  // 100 the arrow starts at 97, is trimmed to 99, and the upright covers pixels 99 to 101; the end
  // arrow mirrors this.
  if (isStart_) {
    r.left += 2;
  } else {
    r.right -= 2;
  }
  if (r.right <= r.left || r.bottom <= r.top) return;
  const int cy = (r.top + r.bottom) / 2;
  const RECT side = isStart_ ? RECT{r.left, r.top, r.left + 3, r.bottom} : RECT{r.right - 3, r.top, r.right, r.bottom};
  CGDrawFrameRect(dc, side, 1, 1, outline_, fill_);
  const int outer = isStart_ ? r.left : r.right - 1;
  const int inner = isStart_ ? r.right - 1 : r.left;
  // The tip touches the upright at the outer side and the base faces the middle of the comment.
  const POINT tri[3] = {{outer, cy}, {inner, cy - 4}, {inner, cy + 4}};
  CPen pen(PS_SOLID, 1, outline_);
  CBrush brush(fill_);
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  dc->Polygon(tri, 3);
  dc->SelectObject(oldBrush);
  // A line in the fill colour over the polygon's outline opens the tip towards the upright.
  CPen line(PS_SOLID, 1, fill_);
  dc->SelectObject(&line);
  dc->MoveTo(outer, cy);
  dc->LineTo(inner, cy);
  // The context's own pen goes back last, so neither local pen is still selected when both are
  // destroyed.
  dc->SelectObject(oldPen);
}

void CGZRRangeArrow::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  RECT r;
  GetPrintRectInRoot(&r);
  // The print layout makes the arrow 13 units wide, so this recovers the scale: a width of 78
  // gives p = 6.
  const int p = std::max(1, static_cast<int>(GetPrintWidth() / 13));
  // The trims bring the outer edge exactly onto the marked time: the start arrow begins at L - 3p
  // and gets 3p added, the end arrow stops at R + 4p and loses 4p.
  if (isStart_) {
    r.left += 3 * p;
    r.right -= p;
  } else {
    r.left += p;
    r.right -= 4 * p;
  }
  r.top += p;
  r.bottom -= p;
  // Wide limits to begin with, so that nothing is cut when RangeExtent finds no axis.
  int64_t rangeLeft = std::numeric_limits<int>::min() / 2, rangeRight = std::numeric_limits<int>::max() / 2;
  RangeExtent(this, true, &rangeLeft, &rangeRight);
  const int outer = isStart_ ? r.left : r.right;
  const int inner = isStart_ ? r.right : r.left;
  const int cy = (r.top + r.bottom) / 2;
  CPen pen(PS_SOLID, p, kPrintBlack);
  CPen* old = dc->SelectObject(&pen);
  if (outer >= rangeLeft && outer <= rangeRight) {
    dc->MoveTo(outer, r.top);
    dc->LineTo(outer, r.bottom);
  }
  // The two strokes of the head, each cut where it leaves the printed range.
  for (int dy : {-3 * p, 3 * p}) {
    if (outer < rangeLeft || outer > rangeRight) continue;
    const double ex = std::clamp<double>(inner, static_cast<double>(rangeLeft), static_cast<double>(rangeRight));
    // The share of the stroke that remains, applied to its height so a cut stroke keeps its slope.
    // With p = 10, outer = 100, inner = 190 and the range ending at 145, t is 0.5 and the stroke
    // ends 15 units off the centre, not 30. Equal ends would divide by zero, hence the 1.0.
    const double t = inner == outer ? 1.0 : (ex - outer) / (inner - outer);
    dc->MoveTo(outer, cy);
    dc->LineTo(static_cast<int>(ex), cy + static_cast<int>(std::lround(dy * t)));
  }
  dc->SelectObject(old);
}

void CGZRRangeArrow::OnMouseEnter(const CGPoint64& point) { CGSetSystemCursor(this, IDC_SIZEWE); }
void CGZRRangeArrow::OnMouseLeave(const CGPoint64& point) { CGSetSystemCursor(this, IDC_ARROW); }

void CGZRRangeArrow::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  CGZRRangeComment* comment = Comment();
  if (!comment) return;
  // Pointer x in the layer: the comment moves while its start is dragged.
  pressX_ = comment->Rect().left + point.x;
  // The layer x of the marked edge, 3 pixels in from the arrow's outer side; for the start arrow
  // that is L itself. Press point and anchor are kept separately, so the edge does not jump to the
  // pointer when a drag begins.
  anchorX_ = comment->Rect().left + Rect().left + (isStart_ ? 3 : GetWidth() - 3);
  CGSetSystemCursor(this, IDC_SIZEWE);
}

// Needs the values saved by OnLButtonDown. The result is limited twice, by the comment's other end
// and then by the data range, while pointerTime_ keeps the unlimited time for OnTimer.
bool CGZRRangeArrow::DraggedTime(const CGPoint64& point, SPreciseTime* out) {
  CGZRRangeComment* comment = Comment();
  CGZRRangeCommentMgr* layer = comment ? comment->Layer() : nullptr;
  INgTAxis* axis = layer ? layer->GetTimeAxis() : nullptr;
  if (!axis) return false;
  // The anchor plus the pointer's travel since the press: anchor 201, pressed at 205 and now at
  // 215 gives 211.
  const int64_t offset = anchorX_ + comment->Rect().left + point.x - pressX_;
  SPreciseTime t = axis->XToTimeClamped(offset);
  if (isStart_) {
    // A start dragged past the end stops on it, so the range can become empty but not reversed.
    if (!PreciseTimeGreater(comment->GetEnd(), t)) t = comment->GetEnd();
  } else {
    if (!PreciseTimeGreater(t, comment->GetStart())) t = comment->GetStart();
  }
  SPreciseTime dataStart, dataEnd;
  axis->GetDataRange(dataStart, dataEnd);
  if (PreciseTimeGreater(dataStart, t)) t = dataStart;
  if (PreciseTimeGreater(t, dataEnd)) t = dataEnd;
  pointerTime_ = axis->XToTime(offset);
  *out = t;
  return true;
}

void CGZRRangeArrow::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  CGZRRangeComment* comment = Comment();
  if (!comment) return;
  // Beyond the comment's width the timer takes over, so scrolling goes on while the pointer is
  // held still; coming back inside stops it.
  if (point.x < 0 || point.x > comment->GetWidth()) {
    CGStartTimer(this, 1, 50);
  } else {
    CGStopTimer(this);
  }
  SPreciseTime t;
  if (!DraggedTime(point, &t)) return;
  const SPreciseTime& current = isStart_ ? comment->GetStart() : comment->GetEnd();
  // Most small moves can end here without the cost of laying out the graph again.
  if (PreciseTimeEqual(t, current)) return;
  if (isStart_) {
    comment->SetStart(t);
  } else {
    comment->SetEnd(t);
  }
  // The layer needs no test here: DraggedTime succeeds only when there is one.
  comment->Layer()->Refresh();
}

void CGZRRangeArrow::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  CGZRRangeComment* comment = Comment();
  // Comes before any early return, so the auto-scroll cannot outlast the drag.
  CGStopTimer(this);
  if (!comment) return;
  SPreciseTime t;
  if (DraggedTime(point, &t)) {
    if (isStart_) {
      comment->SetStart(t);
    } else {
      comment->SetEnd(t);
    }
  }
  // Told before the refresh and even when the time is unchanged. The comment is used again right
  // after, so the hook must not delete it.
  if (gTimeHook) gTimeHook(comment, kRangeCommentTimeChanged, isStart_);
  if (CGZRRangeCommentMgr* layer = comment->Layer()) layer->Refresh();
}

// Auto-scroll for a drag beyond the view. While the pointer's time is outside the view but within
// the data, each tick moves the edge and the scroll bar by one step. Once it reaches a data edge
// or crosses the other end, the timer stops, after one last jump if the other end is out of view.
void CGZRRangeArrow::OnTimer(int id) {
  if (id != 1) return;
  CGZRRangeComment* comment = Comment();
  CGZRRangeCommentMgr* layer = comment ? comment->Layer() : nullptr;
  INgTAxis* axis = layer ? layer->GetTimeAxis() : nullptr;
  CGNgHTScrollBar* bar = layer ? layer->GetScrollBar() : nullptr;
  if (!axis || !bar) {
    CGStopTimer(this);
    return;
  }
  SPreciseTime vs, ve, ds, de;
  axis->GetViewRange(vs, ve);
  axis->GetDataRange(ds, de);
  const SPreciseTime P = pointerTime_;
  // The pointer has reached or passed the comment's other end.
  const bool crossed =
      isStart_ ? !PreciseTimeGreater(comment->GetEnd(), P) : !PreciseTimeGreater(P, comment->GetStart());
  const bool afterView = PreciseTimeGreater(P, ve) && PreciseTimeGreater(de, P);
  const bool beforeView = PreciseTimeGreater(vs, P) && PreciseTimeGreater(P, ds);
  if (!crossed && (afterView || beforeView)) {
    // Signed seconds from the view's edge to the pointer, negative before the view. With a view of
    // 100 to 200 and P = 230, h is 30, so the dragged edge goes to 230 and the bar moves on by 30.
    const double h = afterView ? NgSecondsBetween(P, ve) : NgSecondsBetween(P, vs);
    const SPreciseTime moved = PreciseTimeAddSeconds(afterView ? ve : vs, h);
    if (isStart_) {
      comment->SetStart(moved);
    } else {
      comment->SetEnd(moved);
    }
    bar->SetPosition(PreciseTimeAddSeconds(bar->GetTimePosition(), h));
    bar->OnAction();
    // The pointer's time moves along with the scroll, to 260 in that example. It thus stays
    // equally far outside a view that follows the bar, and the next tick makes the same step.
    pointerTime_ = PreciseTimeAddSeconds(P, h);
    return;
  }
  CGStopTimer(this);
  const bool atDataEdge = isStart_ ? !PreciseTimeGreater(P, ds) : !PreciseTimeGreater(de, P);
  // The pointer is simply back inside the view, so stopping the timer was enough.
  if (!atDataEdge && !crossed) return;
  const double span = NgSecondsBetween(ve, vs);
  const double tenth = span / 10.0;
  if (isStart_) {
    // The jump is needed only while the comment's other end lies beyond the view.
    if (!PreciseTimeGreater(comment->GetEnd(), ve)) return;
    const SPreciseTime limit = PreciseTimeGreater(comment->GetEnd(), de) ? de : comment->GetEnd();
    if (atDataEdge) {
      comment->SetStart(ds);
      bar->SetPosition(PreciseTimeSubSeconds(ds, tenth));
    } else {
      comment->SetStart(limit);
      // With a span of 100 seconds this is 90 seconds before the limit; the branch for the data
      // edge goes 10 seconds before the data start.
      bar->SetPosition(PreciseTimeAddSeconds(limit, tenth - span));
    }
  } else {
    // The mirror of the start case: nothing to do unless the comment's start lies before the view.
    if (!PreciseTimeGreater(vs, comment->GetStart())) return;
    const SPreciseTime limit = PreciseTimeGreater(ds, comment->GetStart()) ? ds : comment->GetStart();
    if (atDataEdge) {
      comment->SetEnd(de);
      bar->SetPosition(de);
    } else {
      comment->SetEnd(limit);
      bar->SetPosition(PreciseTimeSubSeconds(limit, tenth));
    }
  }
  // The position is set in each branch above before the bar is told to act on it.
  bar->OnAction();
}

// ---- The bar

CGZRRangeLine::CGZRRangeLine(CGCore* parent, int id) : CGPrimitive(parent, id, CG_STATE_ACTIVE, 0, 0, 0, 0) {}

CGZRRangeComment* CGZRRangeLine::Comment() const { return CGCast<CGZRRangeComment>(GetParent()); }

void CGZRRangeLine::GetVisibleRect(RECT* out) const {
  CGPrimitive::GetVisibleRect(out);
  ClipToRange(this, false, out);
}

void CGZRRangeLine::GetVisiblePrintRect(RECT* out) const {
  CGPrimitive::GetVisiblePrintRect(out);
  ClipToRange(this, true, out);
}

void CGZRRangeLine::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  // The bar is laid out 7 pixels high; taking 2 off the top and bottom leaves 3, as thick as the
  // arrows' uprights.
  r.top += 2;
  r.bottom -= 2;
  if (r.right <= r.left || r.bottom <= r.top) return;
  CGDrawFrameRect(dc, r, 1, 1, outline_, fill_);
}

void CGZRRangeLine::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  RECT r;
  GetPrintRectInRoot(&r);
  const int p = std::max(1, static_cast<int>(GetPrintHeight() / 7));
  r.top += 3 * p;
  r.bottom -= 3 * p;
  ClipToRange(this, true, &r);
  if (r.right <= r.left || r.bottom <= r.top) return;
  dc->FillSolidRect(r, kPrintBlack);
}

void CGZRRangeLine::OnMouseEnter(const CGPoint64& point) { CGSetSystemCursor(this, IDC_SIZENS); }
void CGZRRangeLine::OnMouseLeave(const CGPoint64& point) { CGSetSystemCursor(this, IDC_ARROW); }

void CGZRRangeLine::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  CGZRRangeComment* comment = Comment();
  if (!comment) return;
  // Pointer y in the layer: the comment moves while it is dragged.
  pressY_ = comment->Rect().top + point.y;
  // The edges at the moment of the press bound the whole drag; the current ones move with the
  // comment and could not serve.
  pressTop_ = comment->Rect().top;
  pressBottom_ = comment->Rect().bottom;
  CGSetSystemCursor(this, IDC_SIZENS);
}

bool CGZRRangeLine::DraggedPosition(const CGPoint64& point, double* out) const {
  CGZRRangeComment* comment = Comment();
  CGZRRangeCommentMgr* layer = comment ? comment->Layer() : nullptr;
  if (!comment || !layer || !comment->GetRecord()) return false;
  const int64_t H = layer->GetHeight();
  // A layer under one pixel has no room to move in (and dy / H would not be a number).
  if (H < 1) return false;
  int64_t dy = comment->Rect().top + point.y - pressY_;
  // Keeps the comment inside the layer. With H = 200, top 60 and bottom 88, dy stays within -60
  // and 112. From position 0.44, dy = -60 gives 0.14, so the bottom is at 28 and the top at 0.
  // When the comment is taller than the layer, the bottom limit, applied last, wins.
  dy = std::max(dy, -pressTop_);
  dy = std::min(dy, H - pressBottom_);
  *out = static_cast<double>(dy) / static_cast<double>(H) + RangeCommentLayoutPosition(releasedPosition_);
  return std::isfinite(*out);
}

void CGZRRangeLine::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  double position;
  if (!DraggedPosition(point, &position)) return;
  SNgRangeCommentRecord* record = Comment()->GetRecord();
  if (record->verticalPosition == position) return;
  // Written straight into the record, which LayoutAt reads. releasedPosition_ stays as it was,
  // because each move is computed from the press and would otherwise add up.
  record->verticalPosition = position;
  Comment()->Layer()->Refresh();
}

void CGZRRangeLine::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  double position;
  if (!DraggedPosition(point, &position)) return;
  SNgRangeCommentRecord* record = Comment()->GetRecord();
  // Compared before the write; afterwards the two would be equal.
  const bool changed = record->verticalPosition != position;
  record->verticalPosition = position;
  // The next drag starts from here, even if this one changed nothing.
  releasedPosition_ = position;
  if (changed) Comment()->Layer()->Refresh();
}

// ---- The mark band

void CGZRMarkRangeCommentMgr::DrawMarkLines(CDC* dc, int y1, int y2) {
  CGNgMarkManager::DrawMarkLines(dc, y1, y2);
  // Painted after the base's mark lines, so the comments lie over them.
  if (layer_) layer_->PaintComments(dc);
}

void CGZRMarkRangeCommentMgr::PrintMarkLines(CDC* dc, int y1, int y2) {
  CGNgMarkManager::PrintMarkLines(dc, y1, y2);
  // The band's print scale sets the unit in which LayoutAt sizes the printed comments.
  if (layer_) layer_->PrintComments(dc, nullptr, GetPrintScale());
}

}  // namespace ost
