/*
 * Routes pointer and wheel input of the graph to its parts and places the cursor's value boxes on
 * screen and on paper. A wheel turn becomes a new start time, which the time bar takes and acts
 * on. Box placing runs in a fixed order: set the shared box width, run the base layout, choose a
 * side for the earlier and the later line, then keep the boxes that fit, the selected channel
 * first. Screen and paper share this path and differ in the rectangles, widths and flip calls they
 * use.
 */
#include "graph/overlays/NgGraphEx.h"

#include <algorithm>

#include "graph/engine/NgCursorValueEx.h"
#include "graph/engine/NgHTScrollBar.h"
#include "graph/engine/NgLegendIF.h"
#include "graph/engine/NgTAxis.h"
#include "graph/engine/NgTAxisIF.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

bool Usable(const CGPrimitive* p) { return p && CGHasState(p, CG_STATE_ACTIVE); }
// Gap between a cursor line and its box, added to the box width whenever room is tested.
constexpr int64_t kLeader = 20;

}  // namespace

// ---- CGNgGraphEx

void CGNgGraphEx::OnMouseOver(const CGPoint64& point) {
  if (!CGHasState(this, CG_STATE_ACTIVE)) return;
  CGPrimitive* target = ChildAt(point, CG_STATE_VISIBLE);
  CGPoint64 offset;
  GetChildOffset(&offset);
  // Rect() of the graph is compared with the raw point, the children with the point shifted by the
  // child offset.
  const CGPoint64 p(point.x + offset.x, point.y + offset.y);
  if (!target) {
    // The axis hears the pointer across the graph's whole width, beside the plot as well.
    CGNgTAxis* axis = GetNgTimeAxis();
    if (axis && point.x >= Rect().left && point.x < Rect().right && p.y >= axis->Rect().top &&
        p.y < axis->Rect().bottom)
      target = axis;
  }
  // The new hover child is stored before the old one hears the leave, so a handler that asks for
  // the hover child already gets the new one. Enter and leave are sent on a change only.
  if (target != GetHoverChild()) {
    CGPrimitive* old = GetHoverChild();
    SetHoverChild(target);
    if (old) old->OnMouseLeave(p);
    if (target) target->OnMouseEnter(p);
  }
  if (target) target->OnMouseOver(p);
}

int CGNgGraphEx::OnMouseWheel(uint32_t, int delta, const CGPoint64&) {
  CGNgHTScrollBar* bar = GetTimeScrollBar();
  const CGNgTAxis* axis = GetNgTimeAxis();
  if (!Usable(bar) || !axis) return 0;
  // A positive delta gives a positive x, which is subtracted below, so the range moves to earlier
  // times: 240 goes back two time steps.
  const double x = (delta / 120) * bar->GetTimeStep();
  SPreciseTime vs, ve;
  axis->GetVisibleRange(vs, ve);
  // A time moved backwards stops at time zero.
  bar->SetPosition(PreciseTimeSubSeconds(vs, x));
  bar->RedrawBar();
  bar->OnAction();
  return 1;
}

int CGNgGraphEx::CanScrollByWheel(uint32_t flags, int delta, const CGPoint64& point) {
  return CGNgGraph::CanScrollByWheel(flags, -delta, point);
}

// ---- Box sides

SNgBoxSides NgComputeBoxSides(int64_t l, int64_t r, int64_t e, int64_t g, int64_t o, bool same) {
  // l and r are the plot edges, e and g the x of the earlier and later line, o the box width plus
  // the gap. The examples below use l = 0, r = 500, o = 90.
  const bool ev = e >= l && e <= r;
  const bool gv = g >= l && g <= r;
  SNgBoxSides s;
  if (!ev && !gv) return s;
  // Right is preferred, left is second, and none is the answer when neither fits. x = 400 goes
  // right (490 < 500), x = 410 goes left because touching the edge does not count as fitting.
  auto single = [&](int64_t x) { return x + o < r ? kNgBoxRight : (l < x - o ? kNgBoxLeft : kNgBoxNone); };
  // Equal times share one line, so only the earlier side is chosen.
  if (same || ev != gv) {
    if (same || ev)
      s.earlier = single(e);
    else
      s.later = single(g);
    return s;
  }
  const bool laterRightFails = g + o >= r;
  // Both go right when the earlier box ends before the later line: e = 100, g = 300 gives 90 < 200
  // and 390 < 500.
  if (o < g - e && !laterRightFails) return {kNgBoxRight, kNgBoxRight};
  if (2 * o < g - e) return {kNgBoxRight, kNgBoxLeft};  // both boxes between the lines
  const bool earlierLeftFails = l >= e - o;
  // Lines too close for a box between them send the boxes outwards: e = 200, g = 250 gives left
  // and right.
  if (!laterRightFails && !earlierLeftFails) return {kNgBoxLeft, kNgBoxRight};
  // Only one box fits between the lines here, and the later one has no room on its right. e = 300,
  // g = 450 puts both left; with e = 50 and r = 200, g = 180 keeps only the earlier box, on the
  // right.
  if (o < g - e) return earlierLeftFails ? SNgBoxSides{kNgBoxRight, kNgBoxNone} : SNgBoxSides{kNgBoxLeft, kNgBoxLeft};
  // No box fits between the lines and at least one outer side fails, so at most one box remains: e
  // = 50, g = 100 drops the earlier box and puts the later one right.
  if (earlierLeftFails) return {kNgBoxNone, laterRightFails ? kNgBoxNone : kNgBoxRight};
  return {kNgBoxLeft, kNgBoxNone};
}

// ---- CGNgGraphCursorEx

CGNgCursorValueEx* CGNgGraphCursorEx::GetBox(int index) const { return CGCast<CGNgCursorValueEx>(GetChild(index)); }

namespace {

const CGNgGraph* GraphOf(const CGCore* c) {
  for (const CGCore* a = c ? c->GetParent() : nullptr; a; a = a->GetParent())
    if (const auto* g = CGCast<CGNgGraph>(a)) return g;
  return nullptr;
}

}  // namespace

void CGNgGraphCursorEx::GetSelection(int* group, int* channel) const {
  *group = *channel = -1;
  const CGNgGraph* graph = GraphOf(this);
  if (const INgLegendList* legend = graph ? graph->GetLegend() : nullptr) legend->GetLegendSelection(group, channel);
}

int CGNgGraphCursorEx::GetGroupOfChannel(int channel) const {
  const CGNgGraph* graph = GraphOf(this);
  const INgLegendList* legend = graph ? graph->GetLegend() : nullptr;
  return legend ? legend->FindGroupOfChannel(channel) : -1;
}

int CGNgGraphCursorEx::GetBoxWidth() const {
  const auto* first = CGCast<CGNgCursorValue>(GetFirstChild());
  if (!first) return 0;
  const bool large = !CGFontSizeType::IsNormal();
  if (first->GetChannelKind() != kNgDataKindMinMax) return large ? 140 : 70;
  bool exponent = false;
  // One box in this notation widens them all, since the width is common to every box.
  for (CGCore* c = GetFirstChild(); c && !exponent; c = c->GetNextSibling())
    if (const auto* box = CGCast<CGNgCursorValue>(c)) exponent = box->GetNotation() == 1;
  if (exponent) return large ? 300 : 150;
  return large ? 260 : 130;
}

int CGNgGraphCursorEx::GetPrintBoxWidth(int scale) const {
  const auto* first = CGCast<CGNgCursorValue>(GetFirstChild());
  if (!first) return 0;
  CString longest;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    const auto* box = CGCast<CGNgCursorValue>(c);
    if (!box) continue;
    // The longest text is picked by character count and only that one is measured.
    for (const CString* t : {&box->GetValueText(), &box->GetMaximumText()})
      if (t->GetLength() > longest.GetLength()) longest = *t;
  }
  // Six digits are the least width, so short values do not shrink the boxes.
  if (longest.GetLength() < 6) longest = CString(u"888888");
  const int s = std::max(scale, 1);
  const int size =
      GetPrintFontSize() > 0 && !GetPrintFontFollowsScreen() ? GetPrintFontSize() : CGGetBaseFontSize() * s;
  int width = 0;
  if (CDC* dc = CGGetBackDC(this)) {
    CGFont* font = CGGetFont(size, 0, 0);
    draw::Selection<CFont> keep(dc, CGFont::GetFont(font));
    width = dc->GetTextExtent(longest).cx;
  } else {
    width = CGTextByteLength(size / 2, longest);
  }
  // The factor leaves room for one value or for a minimum and maximum pair: a text 40 wide gives
  // 60 or 100.
  return static_cast<int>((first->GetChannelKind() == kNgDataKindMinMax ? 2.5 : 1.5) * width);
}

bool CGNgGraphCursorEx::BoxGoesRight(const RECT& screen, int64_t x) const {
  const int64_t room = int64_t{CGNgCursorValueEx::GetBoxWidth()} + kLeader;
  // Right also wins when the left side has no room. With a plot from 0 to 500 and room 90, x = 410
  // goes right, 411 left and 90 right.
  return x <= int64_t{screen.right} - room || x <= int64_t{screen.left} + room;
}

bool CGNgGraphCursorEx::BoxGoesRightOnPaper(const RECT& paper, int64_t x) const {
  const int64_t room = (int64_t{CGNgCursorValueEx::GetPrintBoxWidth()} + kLeader) * std::max(CGGetPrintScale(), 1);
  return x <= int64_t{paper.right} - room || x <= int64_t{paper.left} + room;
}

RECT CGNgGraphCursorEx::PlotRect(bool paper) const {
  RECT r{0, 0, 0, 0};
  if (paper) {
    GetScreenPrintRect(&r);
  } else if (const CGPrimitive* screen = ParentElement()) {
    screen->GetRectInRoot(&r);
  }
  return r;
}

namespace {

RECT BoxRect(const CGNgCursorValueEx* box, bool paper) {
  RECT r;
  if (paper)
    box->GetPrintRectInRoot(&r);
  else
    box->GetRectInRoot(&r);
  return r;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

bool Overlap(const RECT& a, const RECT& b) {
  // Boxes that merely touch do not overlap: 0 to 70 and 70 to 140 can both stay.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

void CGNgGraphCursorEx::SetBoxSides(bool earlier, int side, bool paper) {
  const bool aFirst = PreciseTimeLessOrEqual(GetTimeA(), GetTimeB());
  for (int i = 0; i < GetChildCount(); ++i) {
    CGNgCursorValueEx* box = GetBox(i);
    if (!box) continue;
    const bool isA = i % 2 == 0;
    // Children come in pairs, A at even and B at odd indexes. If A is the later time, a call for
    // the earlier side therefore handles the odd ones.
    if ((isA == aFirst) != earlier) continue;
    if (side == kNgBoxNone) {
      if (paper)
        box->SetPrintPosSize(0, 0, 0, 0);
      else
        box->SetPosSize(0, 0, 0, 0);
      box->SetState(0);
    } else if ((side == kNgBoxRight) != box->GetSide()) {
      if (paper)
        box->FlipPrintSide();
      else
        box->FlipSide();
    }
  }
}

bool CGNgGraphCursorEx::BoxesOverlap(const CGNgCursorValueEx* a, const CGNgCursorValueEx* b, bool paper) {
  return a && b && Overlap(BoxRect(a, paper), BoxRect(b, paper));
}

void CGNgGraphCursorEx::ResolveOverlap(CGNgCursorValueEx* fixed, CGNgCursorValueEx* mover, bool paper) {
  if (!BoxesOverlap(fixed, mover, paper)) return;
  auto flip = [&] { paper ? mover->FlipPrintSide() : mover->FlipSide(); };
  flip();
  // A flip that leaves the plot is undone, so the two boxes may still overlap afterwards.
  if (!Inside(BoxRect(mover, paper), PlotRect(paper))) flip();
}

void CGNgGraphCursorEx::HideAllBoxes() {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* box = CGCast<CGPrimitive>(c)) box->SetState(0);
}

void CGNgGraphCursorEx::ShowOnly(const std::vector<CGNgCursorValueEx*>& boxes) {
  HideAllBoxes();
  for (CGNgCursorValueEx* box : boxes)
    if (box) box->SetState(CG_STATE_ACTIVE);
}

std::vector<int> CGNgGraphCursorEx::PriorityOrder() const {
  const int n = GetChildCount() / 2;
  int group = -1, channel = -1;
  GetSelection(&group, &channel);
  std::vector<int> order;
  // Guards against listing a channel twice. With four channels, channel 2 selected and channels 0
  // and 2 in the selected group, the order is 2, 0, 1, 3.
  std::vector<bool> taken(static_cast<size_t>(n), false);
  auto take = [&](int i) {
    order.push_back(i);
    taken[static_cast<size_t>(i)] = true;
  };
  if (channel >= 0 && channel < n) take(channel);
  if (group >= 0)
    for (int i = 0; i < n; ++i)
      if (!taken[static_cast<size_t>(i)] && GetGroupOfChannel(i) == group) take(i);
  for (int i = 0; i < n; ++i)
    if (!taken[static_cast<size_t>(i)]) take(i);
  return order;
}

void CGNgGraphCursorEx::LayOutBoxes(bool paper) {
  INgTAxis* axis = GetTimeAxis();
  // Plain value boxes (a factory that made no compact ones) keep the plain cursor's placing.
  if (!axis || !GetBox(0)) return;
  const SPreciseTime& a = GetTimeA();
  const SPreciseTime& b = GetTimeB();
  const bool aFirst = PreciseTimeLessOrEqual(a, b);
  const bool same = PreciseTimeEqual(a, b);
  const RECT plot = PlotRect(paper);
  const int64_t o = paper ? int64_t{CGNgCursorValueEx::GetPrintBoxWidth()} + kLeader * std::max(CGGetPrintScale(), 1)
                          : int64_t{CGNgCursorValueEx::GetBoxWidth()} + kLeader;
  auto x = [&](const SPreciseTime& t) {
    return paper ? axis->PreciseTimeToPagePrintX(t) : axis->PreciseTimeToRootX(t);
  };
  // The lines are passed in time order, whichever of A and B comes first, as the side rules
  // expect.
  const SNgBoxSides sides = NgComputeBoxSides(plot.left, plot.right, x(aFirst ? a : b), x(aFirst ? b : a), o, same);
  SetBoxSides(true, sides.earlier, paper);
  SetBoxSides(false, sides.later, paper);
  // The boxes that fit, by priority, none over another.
  std::vector<CGNgCursorValueEx*> accepted;
  std::vector<RECT> rects;
  for (const int channel : PriorityOrder()) {
    // With equal times A counts as the earlier, so only the A box has a chosen side; B is not
    // accepted and ends hidden.
    for (int k = 0; k < (same ? 1 : 2); ++k) {
      CGNgCursorValueEx* box = GetBox(2 * channel + k);
      if (!box || !CGHasState(box, CG_STATE_VISIBLE)) continue;
      const RECT r = BoxRect(box, paper);
      if (!Inside(r, plot)) continue;
      // An accepted box is never moved or dropped for a later one, so on a clash the channel of
      // lower priority loses its box.
      if (std::any_of(rects.begin(), rects.end(), [&](const RECT& q) { return Overlap(q, r); })) continue;
      accepted.push_back(box);
      rects.push_back(r);
    }
  }
  ShowOnly(accepted);
}

void CGNgGraphCursorEx::LayoutAll() {
  // The width is static, shared by the boxes of every cursor, so each layout sets it anew before
  // the base layout and LayOutBoxes read it.
  CGNgCursorValueEx::SetBoxWidth(GetBoxWidth());
  if (!(GetState() & CG_STATE_VISIBLE)) return;
  CGNgGraphCursor::LayoutAll();
  LayOutBoxes(false);
}

void CGNgGraphCursorEx::ScalePrintLayoutAll(int scale) {
  CGNgCursorValueEx::SetPrintBoxWidth(GetPrintBoxWidth(scale));
  if (!(GetState() & CG_STATE_VISIBLE)) return;
  CGNgGraphCursor::ScalePrintLayoutAll(scale);
  LayOutBoxes(true);
}

void CGNgGraphCursorEx::PrintPaint(CDC* dc, CPrintInfo* info) {
  // The paper layout is redone at the current print scale, so box places and states are settled
  // before the base paints.
  ScalePrintLayoutAll(CGGetPrintScale());
  CGNgGraphCursor::PrintPaint(dc, info);
}

}  // namespace ost
