/*
 * Turns the time ranges of a group's entries into coloured spans along a strip, and into numbered
 * boxes on paper. Spans and entries are paired by position only, so BindEntries runs before each
 * layout and a change of the entries' order moves entries from span to span. Mouse input on a span
 * changes its entry's state or order, and the result reaches the graph through the group's
 * listeners or a relayout. The time axis must be set before anything can be placed.
 */
#include "graph/overlays/NgImageBar.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "graph/engine/NgDataBuff.h"
#include "graph/engine/NgGraphFactory.h"
#include "graph/engine/NgTAxis.h"
#include "graph/overlays/NgImageInfo.h"
#include "graph/overlays/OverlaySupport.h"
#include "platform/gdi/DC.h"
#include "platform/window/WindowMessages.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {

namespace {

SNgImageBarSkin g_skin[2] = {kNgImageBarDarkSkin, kNgImageBarDarkSkin};

// floor(v + 0.5) kept inside 64 bits.
int64_t RoundHalfUp(double v) {
  // NaN and infinity have no integer value and casting them is undefined, so they become 0. The
  // limit stays below 2^63, about 9.22e18, for the same reason.
  if (!std::isfinite(v)) return 0;
  constexpr double kLimit = 9.0e18;
  return static_cast<int64_t>(std::floor(std::clamp(v, -kLimit, kLimit) + 0.5));
}

// How far from the axis a span's edges may lie, in pixels: far beyond any bar, and small enough
// that an edge plus a width plus the offsets of the parents stays well inside 64 bits.
constexpr double kSpanLimit = 0x1p50;

// A span's left x and width over an axis of `width` pixels showing `from` .. `from + seconds`.
// A span whose edges lie farther than kSpanLimit has them held there (a tiny view range over
// far times), so that adding its width to its left never overflows.
void PlaceSpan(const CGNgImageInfo& entry, const SPreciseTime& from, double seconds, double width, int64_t minWidth,
               int64_t& left, int64_t& spanWidth) {
  // With 100 seconds shown over 1000 pixels, an entry that starts 20 seconds in and lasts 0.1
  // seconds gets x 200 and w 1; a minimum width of 5 then makes it 5 pixels wide.
  const double x = NgSecondsBetween(entry.GetStartTime(), from) * width / seconds;
  const double w = width * NgSecondsBetween(entry.GetEndTime(), entry.GetStartTime()) / seconds;
  if (std::fabs(x) <= kSpanLimit && w <= kSpanLimit) {
    // Rounds halves away from zero on both sides of the axis start: -2.5 gives -3, where
    // RoundHalfUp alone would give -2.
    left = x < 0 ? -RoundHalfUp(-x) : RoundHalfUp(x);
    spanWidth = std::max(minWidth, RoundHalfUp(w));
    return;
  }
  // The right edge is worked out from its own time and held separately, so a span that runs off
  // both ends still covers the whole axis. Edges held at plus and minus 2^50 are at most 2^51
  // apart, which is the upper limit of the width.
  const double right = NgSecondsBetween(entry.GetEndTime(), from) * width / seconds;
  left = RoundHalfUp(std::clamp(x, -kSpanLimit, kSpanLimit));
  const int64_t r = RoundHalfUp(std::clamp(right, -kSpanLimit, kSpanLimit));
  spanWidth = std::clamp(r - left, std::min<int64_t>(minWidth, int64_t{1} << 50), int64_t{1} << 51);
}

}  // namespace

// ---- CGNgImageBarButton

void CGNgImageBarButton::Dispose() {
  entry_ = nullptr;
  hook_ = nullptr;
  pressed_ = 0;
  CGPrimitive::Dispose();
}

void CGNgImageBarButton::RedrawGraph() { RelayoutGraph(this); }

void CGNgImageBarButton::OnMouseEnter(const CGPoint64& point) {
  pressed_ = 0;
  // Only a shown entry takes the highlight; closed and opened ones keep their state under the
  // pointer, and OnMouseLeave undoes nothing but a highlight.
  if (entry_ && entry_->GetState() == kNgImageShown) {
    entry_->SetState(kNgImageHighlighted);
    RedrawGraph();
  }
}

void CGNgImageBarButton::OnMouseLeave(const CGPoint64& point) {
  pressed_ = 0;
  if (entry_ && entry_->GetState() == kNgImageHighlighted) {
    entry_->SetState(kNgImageShown);
    RedrawGraph();
  }
}

void CGNgImageBarButton::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if (!entry_) return;
  // The closed entry becomes shown on the press already, but nothing is redrawn here. pressed_
  // makes the release ask for the redraw even when the order does not change.
  if (entry_->GetState() == kNgImageClosed) entry_->SetState(kNgImageShown);
  pressed_ = 1;
}

void CGNgImageBarButton::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  // The entry is kept in a local because the hook below may dispose this span, which clears
  // entry_, while the redraw request still needs it.
  CGNgImageInfo* entry = entry_;
  if (!entry || !Rect().PtInRect(point)) {
    pressed_ = 0;
    return;
  }
  if (entry->GetState() == kNgImageShown) entry->SetState(kNgImageHighlighted);
  // Answers false when the entry already stands at that end, and then the spans need no new
  // layout.
  const bool changed = (flags & MK_SHIFT) ? entry->SendToBack() : entry->BringToFront();
  const bool wasPressed = pressed_ != 0;
  pressed_ = 0;
  if (changed) {
    // The highlight is taken back before the hook runs: the new layout may bind this span to
    // another entry, and the pointer move that follows highlights whatever now lies under the
    // pointer.
    if (entry->GetState() == kNgImageHighlighted) entry->SetState(kNgImageShown);
    CGElementGuard guard(this);
    if (hook_) hook_->OnSpanClicked(point);
    // Once the span is gone no member may be touched, so this path works on the local entry alone.
    if (!guard.Alive()) {
      entry->RequestRedraw();
      return;
    }
  }
  if (wasPressed || changed) entry->RequestRedraw();
}

bool CGNgImageBarButton::ClipVisible(CDC* dc, RECT* out) {
  // The clip is set to the visible part, but the caller gets the span's full rectangle, so that
  // the arrow and the checker pattern keep their place when the span is partly hidden.
  GetVisibleRect(out);
  if (IsRectEmpty(*out)) return false;
  CGSetClipRect(dc, *out);
  GetRectInRoot(out);
  return true;
}

void CGNgImageBarButton::DrawHighlighted(CDC* dc, COLORREF color) {
  RECT r;
  if (ClipVisible(dc, &r)) dc->FillSolidRect(r, color);
}

void CGNgImageBarButton::DrawShown(CDC* dc, COLORREF color) {
  RECT r;
  if (ClipVisible(dc, &r)) dc->FillSolidRect(r, color);
}

void CGNgImageBarButton::DrawClosed(CDC* dc, COLORREF fill, COLORREF mark) {
  RECT r;
  if (!ClipVisible(dc, &r)) return;
  dc->FillSolidRect(r, fill);
  // In 64 bits: a span wider than the 32-bit range has its edges at both ends of it.
  if (int64_t{r.right} - r.left < 8) return;
  // The sum is taken in double because two large int edges could overflow. Edges 10 and 31 give
  // 21, and the arrow runs from 18 to 24 along the top with its tip at 21 on the bottom row.
  const int c = static_cast<int>(std::trunc((static_cast<double>(r.left) + r.right) * 0.5 + 0.5));
  const POINT arrow[3] = {{c, r.bottom - 1}, {c + 3, r.top}, {c - 3, r.top}};
  CGDrawFilledPolygon(dc, 3, arrow, mark, mark);
}

void CGNgImageBarButton::DrawOpened(CDC* dc, COLORREF a, COLORREF b) {
  RECT visible, r;
  GetVisibleRect(&visible);
  if (!ClipVisible(dc, &r)) return;
  // The checker pattern runs from the span's own left edge, but only its visible cells are drawn:
  // a span far longer than the bar (an entry covering years at a fine zoom) costs no more than the
  // bar's width.
  const int64_t left = r.left, right = std::min<int64_t>(r.right, visible.right);
  int64_t x = left;
  // Starts up to two cells before the visible edge, in whole steps of 4 to keep the pattern in
  // phase. With left 0 and visible.left 103 it starts at 96; the clip cuts off what lies outside.
  if (visible.left > left) x = left + (int64_t{visible.left} - 4 - left) / 4 * 4;
  for (; x <= right; x += 4) {
    const int cx = static_cast<int>(x);
    dc->FillSolidRect(cx, r.top, 2, 2, b);
    dc->FillSolidRect(cx, r.top + 2, 2, 2, a);
    dc->FillSolidRect(cx + 2, r.top + 2, 2, 2, b);
    dc->FillSolidRect(cx + 2, r.top, 2, 2, a);
  }
}

// ---- CGNgGraphImageBar

CGNgGraphImageBar::CGNgGraphImageBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGGroup(parent, id, state, x, y, width, height, 0, 1, 0x25E5E5E) {}

CGNgGraphImageBar::~CGNgGraphImageBar() = default;

void CGNgGraphImageBar::SetSkin(const SNgImageBarSkin& first, const SNgImageBarSkin& second) {
  g_skin[0] = first;
  g_skin[1] = second;
}

// A nonzero flag picks the first set given to SetSkin, zero the second.
const SNgImageBarSkin& CGNgGraphImageBar::GetSkin(int skinFlag) { return g_skin[skinFlag ? 0 : 1]; }

void CGNgGraphImageBar::ResetSkinForTest() { g_skin[0] = g_skin[1] = kNgImageBarDarkSkin; }

void CGNgGraphImageBar::SetTimeAxis(CGNgTAxis* axis) { axis_ = axis; }

// Makes one span per entry, but does not bind them; that waits for the next layout. A span comes
// from the stock if there is one, else from the factory, else from CGNew. When a given factory
// answers null, that span is left out and the later ones move up in the pairing.
void CGNgGraphImageBar::MakeSpans(IGraphFactory* factory) {
  DeleteChildren();
  if (!group_) return;
  const int count = group_->GetEntryCount();
  for (int i = 0; i < count; ++i) {
    auto* span = static_cast<CGNgImageBarButton*>(CGTakeFromStock(&CGNgImageBarButton::kClassDesc, this));
    if (!span && factory) span = CGCast<CGNgImageBarButton>(factory->CreateImageBarButton(this, 0, 3, 0, 0, 0, 0));
    if (!span && !factory) {
      span = CGNew<CGNgImageBarButton>(this, 0, 3, 0, 0, 0, 0);
      if (!CGCheckAlloc(span, u" (image marks)")) return;
    }
    if (!span) continue;
    span->SetState(CG_STATE_ACTIVE);
    span->SetClickHook(this);
  }
}

void CGNgGraphImageBar::BuildParts(IGraphFactory* factory) {
  // A factory lives for one build: the spans made later are the standard ones.
  built_ = true;
  if (group_) MakeSpans(factory);
}

void CGNgGraphImageBar::SetGroup(CGNgImageInfoGroup* group) {
  group_ = group;
  DeleteChildren();
  // Before BuildParts has run only the group is kept, so that the first spans can still come from
  // the factory.
  if (built_ && group_) MakeSpans(nullptr);
}

void CGNgGraphImageBar::Rebuild(IGraphFactory* factory, CGNgImageInfoGroup* group) {
  group_ = group;
  MakeSpans(factory);
}

// The counter advances on spans alone, so other children do not shift the pairing. Spans beyond
// the last entry get null and are passed over by layout and painting.
void CGNgGraphImageBar::BindEntries() {
  int i = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* span = CGCast<CGNgImageBarButton>(c)) span->SetEntry(group_ ? group_->GetEntry(i++) : nullptr);
}

void CGNgGraphImageBar::LayoutAll() {
  BindEntries();
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* span = CGCast<CGNgImageBarButton>(c);
    CGNgImageInfo* entry = span ? span->GetEntry() : nullptr;
    if (!entry || !axis_) continue;
    SPreciseTime from, to;
    axis_->GetViewRange(from, to);
    const double seconds = NgSecondsBetween(to, from);
    if (!(seconds > 0)) continue;  // an empty range: the spans keep their places
    int64_t left = 0, width = 0;
    PlaceSpan(*entry, from, seconds, axis_->GetAxisWidth(), kNgImageBarHeight, left, width);
    // One row less than the bar's height keeps the spans off the bottom row, where DrawBaseline
    // draws.
    span->SetPosSize(left, 0, width, std::max<int64_t>(0, GetHeight() - 1));
  }
  CGGroup::LayoutAll();
}

void CGNgGraphImageBar::ScalePrintLayoutAll(int scale) {
  printScale_ = scale;
  CGPrimitive::ScalePrintLayoutAll(scale);
  BindEntries();
  if (!axis_) return;
  SPreciseTime from, to;
  axis_->GetPrintSpan(from, to);
  const double seconds = NgSecondsBetween(to, from);
  if (!(seconds > 0)) return;  // an empty print span leaves the print rectangles as they were
  const double width = axis_->GetPrintWidth();
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* span = CGCast<CGNgImageBarButton>(c);
    if (!span || !span->GetEntry()) continue;
    int64_t left = 0, spanWidth = 0;
    // The minimum width grows with the print scale: at scale 4 a very short span is still 20 units
    // wide, and a scale below 1 counts as 1.
    PlaceSpan(*span->GetEntry(), from, seconds, width, int64_t{5} * std::max(1, scale), left, spanWidth);
    span->SetPrintPosSize(left, 0, spanWidth, GetPrintHeight());
  }
}

void CGNgGraphImageBar::Paint(CDC* dc) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisibleRect(&visible);
  if (IsRectEmpty(visible)) return;
  CGSetClipRect(dc, visible);
  Draw(dc);
  const SNgImageBarSkin& skin = Skin();
  CGNgImageBarButton* highlighted = nullptr;
  // Children are painted from last to first, so the front entry covers the others where spans
  // overlap. The highlighted span is held back and painted after all of them.
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    auto* span = CGCast<CGNgImageBarButton>(c);
    if (!span || !span->GetEntry() || !(span->GetEffectiveState() & CG_STATE_VISIBLE)) continue;
    switch (span->GetEntry()->GetState()) {
      case kNgImageClosed: span->DrawClosed(dc, skin[0], skin[1]); break;
      case kNgImageShown: span->DrawShown(dc, skin[2]); break;
      case kNgImageOpened: span->DrawOpened(dc, skin[5], skin[4]); break;
      case kNgImageHighlighted: highlighted = span; break;
      default: break;
    }
  }
  if (highlighted) highlighted->DrawHighlighted(dc, skin[3]);
}

void CGNgGraphImageBar::DrawBaseline(CDC* dc, COLORREF color) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  if (r.bottom <= r.top) return;
  r.top = r.bottom - 1;
  CGFillHalftoneRect(dc, r, Skin()[6], color, 0);
}

void CGNgGraphImageBar::PrintLine(CDC* dc, int x1, int x2) {
  if (!dc) return;
  RECT r;
  GetPrintRectInRoot(&r);
  CPen pen(PS_DOT, 1, CG_BLACK);
  draw::Selection<CPen> selection(dc, &pen);
  dc->MoveTo(x1, r.bottom);
  dc->LineTo(x2, r.bottom);
}

RECT CGNgGraphImageBar::GetNumberRect(CDC* dc, CGNgImageBarButton* span, const CString& text) const {
  RECT bar, r;
  GetPrintRectInRoot(&bar);
  span->GetPrintRectInRoot(&r);
  // A span that ends at or before the bar's left edge is lengthened by the minimum width, so that
  // one lying just outside can still get a box.
  if (r.right <= bar.left) r.right += 5 * std::max(1, printScale_);
  RECT cut = IntersectRect(r, bar);
  if (IsRectEmpty(cut)) return RECT{};
  const int textWidth = dc ? dc->GetTextExtent(text).cx : 0;
  // A box too narrow for its number grows to the right at the bar's left edge, and to the left
  // elsewhere. For a text 14 wide on a bar starting at 0, a cut of 0-6 becomes 0-14 and a cut of
  // 500-506 becomes 492-506.
  if (cut.right - cut.left < textWidth) {
    if (cut.left == bar.left)
      cut.right = cut.left + textWidth;
    else
      cut.left = cut.right - textWidth;
  }
  return cut;
}

void CGNgGraphImageBar::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (!dc || !group_ || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  // Binds the entries and places the print rectangles anew, since both the order and the axis may
  // have changed since the last print layout.
  ScalePrintLayoutAll(printScale_);
  group_->ClearSorted();
  CGFont* font = CGGetFont(static_cast<int>(std::min<int64_t>(GetPrintHeight(), 32767)), 1, 0);
  draw::Selection<CFont> fontSelection(dc, CGFont::GetFont(font));
  struct Box {
    CGNgImageInfo* entry;
    RECT rect;
  };
  std::vector<Box> boxes;
  std::unordered_map<const CGNgImageInfo*, size_t> boxOf;
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    auto* span = CGCast<CGNgImageBarButton>(c);
    if (!span || !span->GetEntry() || !(span->GetEffectiveState() & CG_STATE_VISIBLE)) continue;
    CGNgImageInfo* entry = span->GetEntry();
    CString number;
    number.Format(u"%d", entry->GetNumber());
    const RECT r = GetNumberRect(dc, span, number);
    if (IsRectEmpty(r)) continue;
    boxOf.try_emplace(entry, boxes.size());
    boxes.push_back({entry, r});
    // InsertSorted passes over entries outside the view range, so those get neither a black box
    // here nor a number below.
    group_->InsertSorted(entry);
    if (entry->IsInViewRange()) dc->FillSolidRect(r, CG_BLACK);
  }
  const COLORREF oldColor = dc->SetTextColor(0x2FFFFFF);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  // The numbers are drawn in a second pass, after all the boxes, so that no box of an overlapping
  // span can cover a number. They go in rising order, which leaves the higher number on top.
  for (int i = 0; i < group_->GetSortedCount(); ++i) {
    CGNgImageInfo* entry = group_->GetSorted(i);
    const auto box = boxOf.find(entry);
    if (box == boxOf.end()) continue;
    CString number;
    number.Format(u"%d", entry->GetNumber());
    RECT r = boxes[box->second].rect;
    dc->DrawText(number, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
  }
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldColor);
}

void CGNgGraphImageBar::OnSpanClicked(const CGPoint64& point) {
  // The layout must come before the pointer move, which is to meet the spans with their new
  // entries. The bar's own left and top are then added because the point is relative to the bar.
  LayoutAll();
  SetHoverChild(nullptr);
  const CGRect64& r = Rect();
  OnMouseOver(CGPoint64{point.x + r.left, point.y + r.top});
}

}  // namespace ost
