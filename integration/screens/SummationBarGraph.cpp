/*
 * Lays out, draws and hit-tests a panel that holds a time axis and two value axes. Build makes the
 * axes as children, and the getters find them again by type and order. Layout, or ScalePrintLayout
 * for paper, sizes them; MakeGeometry reads those sizes back, so bars, clicks and hover frames
 * share one set of numbers and depend on a layout having run. Column count and axis widths for the
 * layout come from the graph area when one is found, otherwise from the panel's own axes. DrawBars
 * serves both screen and paper, with its pixel constants multiplied by the print scale.
 */
#include "integration/screens/SummationBarGraph.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "integration/screens/SummationGraphPorts.h"
#include "integration/screens/SummationTAxis.h"
#include "integration/screens/SummationYAxis.h"
#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr COLORREF kPanelColor = 0x025E5E5E;

// Counts only the children that cast to T, so n = 1 with the value axis type gives the second
// value axis wherever the time axis stands among them. Null when there are too few.
template <class T>
T* NthChild(const CGCore* parent, int n) {
  for (CGCore* c = parent->GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* t = CGCast<T>(c)) {
      if (n-- == 0) return t;
    }
  }
  return nullptr;
}

int Trunc(double v) { return static_cast<int>(v); }

}  // namespace

void CGDrawStackedBar(CDC* dc, int x, int width, int count, const double* values, const COLORREF* colors, int extent,
                      int zeroLine, double minimum, double maximum, int minimumHeight) {
  // A count below 1 must stop here, because it would otherwise become the size of the vector.
  if (!dc || count <= 0 || width <= 0) return;
  std::vector<double> sums(count);
  double sum = 0;
  for (int i = 0; i < count; ++i) {
    sum += std::max(0.0, values[i]);
    sums[i] = sum;
  }
  // Paints from the full stack down, each rectangle reaching to the zero line, so that a later,
  // shorter one covers the lower part of the one before. Values 2, -1, 3 give the sums 2, 2, 5:
  // channel 2 is painted to the height of 5, channel 1 to that of 2, and channel 0 then covers
  // channel 1 completely.
  for (int k = count - 1; k >= 0; --k) {
    int64_t h = CGValueToPixelX(extent, minimum, maximum, sums[k]);
    if (h == 0 && values[k] > 0) h = minimumHeight;
    if (h <= 0) continue;
    CBrush brush(colors[k]);
    dc->FillRect(RECT{x, static_cast<int>(zeroLine - h), x + width, zeroLine}, &brush);
  }
}

// Filled by MakeGeometry. `lw`, `tw` and `rw` are the widths of the left, time and right axes;
// `positions` are column offsets from the time axis's left edge. `p0` and `a` are the left edge
// and width of the whole-period plot, `offset` and `wholeWidth` the margin and width of its bar.
struct CGSummationBarGraph::Geometry {
  int k = 1;           // print scale, 1 on screen
  int x = 0, top = 0;  // the graph's left and top edge
  int lw = 0, tw = 0, rw = 0, a = 0;
  int barWidth = 0, gap = 0, count = 0;
  std::vector<int> positions;
  int leftHeight = 0, rightHeight = 0;
  int fontSize = 0;
  int p0 = 0, offset = 0, wholeWidth = 0;
};

// The panel starts without axes. Until Build has run, the axis getters return null, and Layout and
// MakeGeometry give up early.
CGSummationBarGraph::CGSummationBarGraph(CGCore* parent)
    : CGSkGroup(parent, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kPanelColor) {}

// The getters tell the two value axes apart only by child order, so the left one has to be made
// first.
void CGSummationBarGraph::Build() {
  auto* time = new CGSummationTAxis(this);
  time->SetPeriodKind(0);
  (new CGSummationYAxis(this))->SetRange(0.0, 10.0);
  (new CGSummationYAxis(this))->SetRange(0.0, 100.0);
}

CGSummationTAxis* CGSummationBarGraph::GetTimeAxis() const { return NthChild<CGSummationTAxis>(this, 0); }
CGSummationYAxis* CGSummationBarGraph::GetLeftAxis() const { return NthChild<CGSummationYAxis>(this, 0); }
CGSummationYAxis* CGSummationBarGraph::GetRightAxis() const { return NthChild<CGSummationYAxis>(this, 1); }

// The kind is kept twice: here for the row queries to the document, and in the time axis for the
// columns. Both must change together, as with the date below.
void CGSummationBarGraph::SetPeriodKind(int kind) {
  kind_ = kind;
  if (CGSummationTAxis* t = GetTimeAxis()) t->SetPeriodKind(kind);
}

void CGSummationBarGraph::SetPeriodDate(int year, int month, int day) {
  year_ = year;
  month_ = month;
  day_ = day;
  if (CGSummationTAxis* t = GetTimeAxis()) t->SetDate(year, month, day);
}

void CGSummationBarGraph::SetValueRanges(double columnMaximum, double periodMaximum) {
  if (CGSummationYAxis* l = GetLeftAxis()) l->SetRange(0.0, 1.1 * columnMaximum);
  if (CGSummationYAxis* r = GetRightAxis()) r->SetRange(0.0, 1.1 * periodMaximum);
}

void CGSummationBarGraph::SetUnitText(const CString& text) {
  if (CGSummationYAxis* l = GetLeftAxis()) l->SetTitle(text);
  if (CGSummationYAxis* r = GetRightAxis()) r->SetTitle(text);
}

void CGSummationBarGraph::SetCursorColors(COLORREF cursor, COLORREF hover) {
  cursorColor_ = cursor;
  hoverColor_ = hover;
}

void CGSummationBarGraph::SelectColumn(int column) {
  if (ISummationGraphArea* area = FindSummationGraphArea(this)) {
    area->SelectColumn(column);
    return;
  }
  cursorColumn_ = column;
  Redraw();
}

// What this graph's own axis needs. Layout uses the area's answer instead when there is one.
int CGSummationBarGraph::GetLeftAxisWidth() const {
  const CGSummationYAxis* a = GetLeftAxis();
  return a ? a->GetRequiredWidth() : 0;
}

int CGSummationBarGraph::GetRightAxisWidth() const {
  const CGSummationYAxis* a = GetRightAxis();
  return a ? a->GetRequiredWidth() : 0;
}

// Used only to divide the width. With an area the count can exceed this graph's own columns, while
// drawing and hit testing go by the time axis's count.
int CGSummationBarGraph::ColumnCount() const {
  if (const ISummationGraphArea* area = FindSummationGraphArea(this)) return area->GetColumnCount();
  const CGSummationTAxis* t = GetTimeAxis();
  return t ? t->GetColumnCount() : 0;
}

void CGSummationBarGraph::Layout() {
  CGSummationTAxis* time = GetTimeAxis();
  CGSummationYAxis* left = GetLeftAxis();
  CGSummationYAxis* right = GetRightAxis();
  if (!time || !left || !right) return;
  const ISummationGraphArea* area = FindSummationGraphArea(this);
  const int lw = area ? area->GetLeftAxisWidth() : GetLeftAxisWidth();
  const int rw = area ? area->GetRightAxisWidth() : GetRightAxisWidth();
  // The time axis is laid out first because its height decides how much is left for the value
  // axes.
  time->Layout();
  const int64_t w = GetWidth();
  const int64_t h = GetHeight();
  const int64_t th = time->GetHeight();
  const int n = ColumnCount();
  left->SetPosSize(0, 0, lw, h - th);
  if (lw + rw + 30 < w) {
    const int64_t m = w - lw - rw - 30;
    // The fewer the columns, the larger the share of the whole-period plot. With m = 700, 24
    // columns give 100 / 1330 * 700, cut to 52, and leave 648 for the time axis; 12 columns give
    // 95 and leave 605.
    int64_t room = static_cast<int64_t>(100.0 / (50.0 * n + 130.0) * m);
    // At least 4 pixels, but never more than there are, so that the time axis's width cannot go
    // below 0.
    if (room < 4) room = std::min<int64_t>(4, m);
    const int64_t tw = std::max<int64_t>(0, m - room);
    time->SetPosSize(lw, h - th, tw, th);
    right->SetPosSize(lw + tw + 15, 0, rw, h - th);
  } else {
    // No room for either plot: the time axis gets width 0, which makes DrawBars skip the columns,
    // and the remaining width `a` in MakeGeometry comes out at 0 or less, which skips the
    // whole-period bar.
    time->SetPosSize(lw, h - th, 0, th);
    right->SetPosSize(w - rw - 15, 0, rw, h - th);
  }
}

// The same division as Layout in print units: the screen widths of the axes and the constants 15,
// 30 and 4 are multiplied by k. The graph's own print size must be set beforehand, since
// everything is taken from it.
void CGSummationBarGraph::ScalePrintLayout(int k) {
  CGSummationTAxis* time = GetTimeAxis();
  CGSummationYAxis* left = GetLeftAxis();
  CGSummationYAxis* right = GetRightAxis();
  if (!time || !left || !right) return;
  const ISummationGraphArea* area = FindSummationGraphArea(this);
  // Widened before multiplying, so the product is formed in 64 bits.
  const int64_t lw = static_cast<int64_t>(k) * (area ? area->GetLeftAxisWidth() : GetLeftAxisWidth());
  const int64_t rw = static_cast<int64_t>(k) * (area ? area->GetRightAxisWidth() : GetRightAxisWidth());
  time->ScalePrintLayout(k);
  const int64_t w = GetPrintWidth();
  const int64_t h = GetPrintHeight();
  const int64_t th = time->GetPrintHeight();
  const int n = ColumnCount();
  left->SetPrintPosSize(0, 0, lw, h - th);
  if (lw + rw + 30 * k < w) {
    const int64_t m = w - lw - rw - 30 * k;
    int64_t room = static_cast<int64_t>(100.0 / (50.0 * n + 130.0) * m);
    if (room < 4 * k) room = std::min<int64_t>(4 * k, m);
    const int64_t tw = std::max<int64_t>(0, m - room);
    time->SetPrintPosSize(lw, h - th, tw, th);
    right->SetPrintPosSize(lw + tw + 15 * k, 0, rw, h - th);
  } else {
    time->SetPrintPosSize(lw, h - th, 0, th);
    right->SetPrintPosSize(w - rw - 15 * k, 0, rw, h - th);
  }
}

// Returns false while an axis is missing. Positions are in root coordinates and reflect the last
// layout, so a size change shows only after the next one.
bool CGSummationBarGraph::MakeGeometry(bool print, Geometry* g) const {
  const CGSummationTAxis* time = GetTimeAxis();
  const CGSummationYAxis* left = GetLeftAxis();
  const CGSummationYAxis* right = GetRightAxis();
  if (!time || !left || !right) return false;
  g->k = print ? CGGetPrintScale() : 1;
  RECT r;
  if (print) {
    GetPrintRectInRoot(&r);
    g->lw = static_cast<int>(left->GetPrintWidth());
    g->tw = static_cast<int>(time->GetPrintWidth());
    g->rw = static_cast<int>(right->GetPrintWidth());
    g->leftHeight = static_cast<int>(left->GetPrintHeight());
    g->rightHeight = static_cast<int>(right->GetPrintHeight());
  } else {
    GetRectInRoot(&r);
    g->lw = static_cast<int>(left->GetWidth());
    g->tw = static_cast<int>(time->GetWidth());
    g->rw = static_cast<int>(right->GetWidth());
    g->leftHeight = static_cast<int>(left->GetHeight());
    g->rightHeight = static_cast<int>(right->GetHeight());
  }
  g->x = r.left;
  g->top = r.top;
  const int width = r.right - r.left;
  g->a = width - g->lw - g->tw - g->rw - 30 * g->k;
  const int n = time->GetColumnCount();
  // The array gets its n entries before its pointer is handed to the time axis to be filled.
  g->positions.assign(std::max(n, 0), 0);
  g->count = print ? time->GetPrintColumnPositions(&g->barWidth, &g->gap, n, g->positions.data())
                   : time->GetColumnPositions(&g->barWidth, &g->gap, n, g->positions.data());
  g->fontSize = left->GetFontSize();
  g->p0 = g->x + g->lw + g->tw + g->rw + 15 * g->k;
  // The bar takes 40 percent of the plot after a margin of 30 percent, which centres it: a = 200
  // gives margin 60 and width 80. A plot of 4 scaled pixels or fewer gets a margin of 1 and a bar
  // of 2.
  if (g->a > 4 * g->k) {
    g->offset = Trunc(g->a / 100.0 * 30);
    g->wholeWidth = Trunc(g->a / 100.0 * 40);
  } else {
    g->offset = g->k;
    g->wholeWidth = 2 * g->k;
  }
  return true;
}

// Without a document, or with no channels, m stays 0: the grids and the cursor are still drawn,
// only the bars are left out.
void CGSummationBarGraph::DrawBars(CDC* dc, bool print) {
  Geometry g;
  if (!dc || !MakeGeometry(print, &g)) return;
  CGSummationYAxis* left = GetLeftAxis();
  CGSummationYAxis* right = GetRightAxis();
  const int k = g.k;
  const int channels = document_ ? document_->GetGroupChannelCount(group_) : 0;
  std::vector<COLORREF> colors(std::max(channels, 0));
  std::vector<double> values(std::max(channels, 0));
  int m = 0;
  // The count returned is held between 0 and `channels`, because m later bounds the reads from
  // both vectors.
  if (channels > 0) m = std::max(0, std::min(channels, document_->GetGroupColors(group_, channels, colors.data())));
  const int fsk = k * g.fontSize;

  // Column bars.
  if (g.tw >= 1) {
    const int from = g.x + g.lw;
    const int limit = from + g.tw;
    if (print) {
      left->PrintGrid(dc, from, limit);
    } else {
      left->DrawGrid(dc, from, limit);
    }
    const int extent = g.leftHeight - fsk;
    const int zero = g.top + g.leftHeight - fsk / 2;
    int w = g.barWidth;
    for (int i = 0; i < g.count; ++i) {
      const int x = from + g.positions[i];
      if (x >= limit) break;
      // The bar that crosses the right edge is cut to fit: at limit 100, a bar at 95 that is 8
      // wide becomes 5 wide.
      if (x + w >= limit) w = limit - x;
      if (m > 0 && document_->GetRowValues(kind_, year_, month_, day_, group_, i, m, values.data())) {
        CGDrawStackedBar(dc, x, w, m, values.data(), colors.data(), extent, zero, left->GetMinimum(),
                         left->GetMaximum(), k);
      }
    }
    if (cursorShown_ && cursorColumn_ >= 0 && cursorColumn_ < g.count) {
      // Half the gap, rounded, but at most 3 scaled pixels, so the frame stays in the space
      // between bars. On screen a gap of 4 gives 2 and a gap of 10 gives 3.
      const int inset = print ? std::min(3 * k, Trunc(g.gap * 0.5 + k * 0.5)) : std::min(Trunc(g.gap * 0.5 + 0.5), 3);
      const int l = from + g.positions[cursorColumn_] - inset;
      if (l < limit) {
        CGDrawRoundRect(dc, RECT{l, g.top + 5 * k, l + w + 2 * inset, g.top + g.leftHeight - 5 * k}, 3 * k, 0,
                        cursorColor_, cursorColor_);
      }
    }
  }

  // The whole-period bar.
  if (g.a >= 1) {
    const int p1 = g.p0 + g.a;
    if (print) {
      right->PrintGrid(dc, g.p0, p1);
    } else {
      right->DrawGrid(dc, g.p0, p1);
    }
    int w = g.wholeWidth;
    const int x = g.p0 + g.offset;
    if (x < p1) {
      if (x + w >= p1) w = g.a - g.offset;
      const int extent = g.rightHeight - fsk;
      const int zero = g.top + g.rightHeight - fsk / 2;
      // Row -1 asks for the values of the whole period, the same number that marks this bar as the
      // cursor column.
      if (m > 0 && document_->GetRowValues(kind_, year_, month_, day_, group_, -1, m, values.data())) {
        CGDrawStackedBar(dc, x, w, m, values.data(), colors.data(), extent, zero, right->GetMinimum(),
                         right->GetMaximum(), k);
      }
      if (cursorShown_ && cursorColumn_ == -1) {
        const int inset =
            print ? std::min(3 * k, Trunc(g.offset * 0.5 + k * 0.5)) : std::min(Trunc(g.offset * 0.5 + 0.5), 3);
        const int l = g.p0 + g.offset - inset;
        if (l < p1) {
          CGDrawRoundRect(dc, RECT{l, g.top + 5 * k, l + w + 2 * inset, g.top + g.rightHeight - 5 * k}, 3 * k, 0,
                          cursorColor_, cursorColor_);
        }
      }
    }
  }
}

void CGSummationBarGraph::Draw(CDC* dc) {
  CGSkGroup::Draw(dc);
  DrawBars(dc, false);
}

// Leaves out the base class's drawing that Draw does first; only grids, bars and cursor go to
// paper.
void CGSummationBarGraph::PrintDraw(CDC* dc, CPrintInfo* info) { DrawBars(dc, true); }

int CGSummationBarGraph::ColumnAt(int px, int py) const {
  Geometry g;
  if (!MakeGeometry(false, &g)) return kNoColumn;
  const int from = g.x + g.lw;
  if (g.tw > 0 && px >= from && px < from + g.tw && py >= g.top + 5 && py < g.top + g.leftHeight - 5) {
    // Each bar answers for half a gap on either side, so neighbours meet without a dead strip.
    // With bars 10 wide, a gap of 4 and positions 2 and 16, offsets 3 to 14 are column 0 and 15 to
    // 28 column 1.
    int previous = from + g.gap / 2;
    for (int i = 0; i < g.count; ++i) {
      const int boundary = from + g.positions[i] + g.barWidth + g.gap / 2;
      if (previous < px && px <= boundary) return i;
      previous = boundary;
    }
  }
  if (g.a > 0 && px >= g.p0 && px < g.p0 + g.a && py >= g.top + 5 && py < g.top + g.rightHeight - 5) {
    // The bar's hit area takes in half its margin on both sides. For margin 60 and width 80 it
    // runs from 30 to 170, around a bar at 60 to 140.
    const int e = Trunc(g.p0 + g.offset * 0.5 + 0.5);
    if (e < px && px <= e + g.offset + g.wholeWidth) return -1;
  }
  return kNoColumn;
}

// Takes a point in the coordinates of Rect() to root coordinates by adding the difference of the
// two origins. With Rect() at 20 and the root rectangle at 120, x = 30 becomes 130.
CGPoint64 CGSummationBarGraph::ToWindow(const CGPoint64& point) const {
  RECT inRoot;
  GetRectInRoot(&inRoot);
  return CGPoint64(point.x + inRoot.left - Rect().left, point.y + inRoot.top - Rect().top);
}

void CGSummationBarGraph::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if (!cursorShown_) return;
  const CGPoint64 p = ToWindow(point);
  const int column = ColumnAt(static_cast<int>(p.x), static_cast<int>(p.y));
  // Compared with kNoColumn and not tested for a negative value, because -1 is a valid pick: the
  // whole-period bar.
  if (column != kNoColumn) SelectColumn(column);
}

void CGSummationBarGraph::OnMouseOver(const CGPoint64& point) {
  if (!cursorShown_) return;
  Geometry g;
  if (!MakeGeometry(false, &g)) return;
  const CGPoint64 p = ToWindow(point);
  const int column = ColumnAt(static_cast<int>(p.x), static_cast<int>(p.y));
  // Cleared first, so that no frame remains when the pointer is over the selected bar or over
  // none.
  hoverFrame_ = RECT{};
  if (column >= 0 && column != cursorColumn_) {
    const int inset = std::min(Trunc(g.gap * 0.5 + 0.5), 3);
    const int l = g.x + g.lw + g.positions[column] - inset;
    hoverFrame_ = RECT{l, g.top + 5, l + 2 * inset + g.barWidth, g.top + g.leftHeight - 5};
  } else if (column == -1 && cursorColumn_ != -1) {
    const int inset = std::min(Trunc(g.offset * 0.5 + 0.5), 3);
    const int l = g.p0 + g.offset - inset;
    hoverFrame_ = RECT{l, g.top + 5, l + 2 * inset + g.wholeWidth, g.top + g.rightHeight - 5};
  }
  CDC* dc = CGGetBackDC(this);
  if (!dc) return;
  RECT visible;
  GetVisibleRect(&visible);
  CGSetClipRect(dc, visible);
  Draw(dc);
  if (!IsRectEmpty(hoverFrame_)) CGDrawRoundRect(dc, hoverFrame_, 3, 0, hoverColor_, hoverColor_);
  // Draw covers only the group's own content, so the child axes are painted again on top before
  // the buffer is shown.
  for (CGPrimitive* axis : {static_cast<CGPrimitive*>(GetLeftAxis()), static_cast<CGPrimitive*>(GetRightAxis()),
                            static_cast<CGPrimitive*>(GetTimeAxis())}) {
    if (axis) axis->Paint(dc);
  }
  CopyToWindow();
}

// The frame is forgotten before the redraw.
void CGSummationBarGraph::OnMouseLeave(const CGPoint64& point) {
  CGSkGroup::OnMouseLeave(point);
  hoverFrame_ = RECT{};
  Redraw();
}

}  // namespace ost
