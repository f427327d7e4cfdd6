/*
 * Arranges and paints a circular chart: a square holding the plot, time axis and trips, value axes
 * in columns from the square's centre to the right, and a caption band beneath. Settings go to the
 * plot's screen, the time axis or the value axes, which are found by walking the children and
 * casting. LayoutAxes gives the axes their columns, and painting, printing and hit testing then
 * read them, so it has to run again after an axis changes its visibility or extent. Printing keeps
 * its own rectangles but reuses those columns. A wheel turn sets the scroll bar first, then the
 * screen's first index, and then repaints through the back buffer.
 */
#include "graph/circle/CircleGraph.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "graph/AxisBox.h"
#include "graph/circle/CircleAlarm.h"
#include "graph/circle/CircleData.h"
#include "graph/circle/CircleScreen.h"
#include "graph/circle/CircleTrendAxis.h"
#include "graph/circle/CircleTrip.h"
#include "graph/circle/CircleYAxis.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"
#include "ui/framework/Scroll.h"

namespace ost {

// The two unnamed arguments are accepted and ignored.
CGCircleGraph::CGCircleGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int, int,
                             int fontSize)
    : CGGroup(parent, id, state, x, y, width, height, 0, 1, 0x025E5E5E), fontSize_(fontSize) {}

int64_t CGCircleGraph::GetDataCount() const { return screen_ ? screen_->GetDataCount() : 0; }

// Both results are rows in root coordinates, not lengths: the top of the outer circle and the top
// of the inner one, straight above the centre. Without a screen both are 0.
void CGCircleGraph::GetRadii(int& outerTop, int& innerTop) const {
  outerTop = innerTop = 0;
  if (!screen_) return;
  RECT r;
  screen_->GetRectInRoot(&r);
  outerTop = r.top + screen_->GetOuterMargin();
  innerTop = screen_->CentreInRoot().y - screen_->GetInnerRadius();
}

void CGCircleGraph::GetPrintRadii(int& outerTop, int& innerTop) const {
  outerTop = innerTop = 0;
  if (!screen_) return;
  RECT r;
  screen_->GetPrintRectInRoot(&r);
  outerTop = r.top + screen_->GetPrintOuterMargin();
  innerTop = screen_->PrintCentreInRoot().y - screen_->GetPrintInnerRadius();
}

// The index counts value axes only, because n is decremented just when the cast succeeds; other
// children in between do not shift it. A negative index or one past the last axis gives null.
CGCircleYAxis* CGCircleGraph::GetValueAxis(int n) const {
  if (n < 0) return nullptr;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c); axis && n-- == 0) return axis;
  }
  return nullptr;
}

int CGCircleGraph::GetValueAxisCount() const {
  int n = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) n += CGCast<CGCircleYAxis>(c) ? 1 : 0;
  return n;
}

// The value is stored even when there is no time axis, and setting the same value again returns
// before the axis is touched.
void CGCircleGraph::SetRevolutionSeconds(int seconds) {
  if (seconds == revolutionSeconds_) return;
  revolutionSeconds_ = seconds;
  if (timeAxis_) timeAxis_->SetRevolutionSeconds(seconds);
}

void CGCircleGraph::SetSampleInterval(double seconds) {
  if (seconds == sampleInterval_) return;
  sampleInterval_ = seconds;
  if (timeAxis_) timeAxis_->SetSampleInterval(seconds);
}

void CGCircleGraph::SetLineWidth(int width) {
  if (width == lineWidth_) return;
  lineWidth_ = width;
  if (screen_) screen_->SetLineWidth(width);
}

// Unlike the screen line width, this one is not remembered here: without a screen the call has no
// effect.
void CGCircleGraph::SetPrintLineWidth(int width) {
  if (screen_) screen_->SetPrintLineWidth(width);
}

void CGCircleGraph::SetChannelData(int index, CGChannel* channel) {
  if (screen_) screen_->SetChannelData(index, channel);
}

void CGCircleGraph::SetChannelState(int index, uint32_t state) {
  if (screen_) screen_->SetDataState(index, state);
}

void CGCircleGraph::SetScreenAlarmsVisible(int visible) {
  if (screen_) screen_->SetAlarmsVisible(visible);
}

// The colour goes to both the curve's painter and the channel's alarms, so that the two stay
// alike. A screen that has no children yet is left alone.
void CGCircleGraph::SetChannelColor(int index, COLORREF color) {
  if (!screen_ || !screen_->GetFirstChild()) return;
  if (CGCircleData* data = screen_->GetPainter(index)) data->SetForeColor(color);
  if (CGCircleAlarmGroupManager* alarms = screen_->GetAlarmManager()) alarms->SetChannelColor(index, color);
}

void CGCircleGraph::SetTimeZone(const TIME_ZONE_INFORMATION& zone) {
  if (timeAxis_) timeAxis_->SetTimeZone(zone);
}

void CGCircleGraph::SetAxesClamp(int clamp) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c)) axis->SetClamp(clamp);
  }
}

// The level is set on an axis before its minor step is updated, so the update runs with the new
// level in place.
void CGCircleGraph::SetLabelLevel(int level) {
  if (level == labelLevel_) return;
  labelLevel_ = level;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c)) {
      axis->SetLabelLevel(static_cast<unsigned>(level));
      axis->UpdateMinorStep();
    }
  }
}

void CGCircleGraph::SetAllAxisDigits(int digits) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c)) axis->SetLabelWidth(digits);
  }
}

int CGCircleGraph::GetAlarmsVisible() const { return screen_ ? screen_->GetAlarmsVisible() : 0; }

int CGCircleGraph::GetAlarmBandPosition() const { return screen_ ? screen_->GetAlarmBandPosition() : 0; }

void CGCircleGraph::GetScreenSize(int& width, int& height) const {
  width = height = 0;
  if (!screen_) return;
  width = static_cast<int>(screen_->GetWidth());
  height = static_cast<int>(screen_->GetHeight());
}

void CGCircleGraph::MoveAllAxes(int x) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c)) axis->MoveTo(x, axis->Rect().top);
  }
}

void CGCircleGraph::MoveColumnForPrint(int column, int x) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c); axis && axis->GetColumn() == column) {
      axis->MovePrintTo(x, axis->PrintRect().top);
    }
  }
}

void CGCircleGraph::SetAxesPrintWidth(int width) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c)) axis->SetPrintWidth(width);
  }
}

// Rings come only from visible axes in column 0. Hidden axes carry column -1 after
// AssignAxisColumns, and axes pushed to further columns are left out as well.
void CGCircleGraph::PrintRings(CDC* dc) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c);
    if (axis && (axis->GetState() & CG_STATE_VISIBLE) && axis->GetColumn() == 0) axis->PrintRings(dc);
  }
}

void CGCircleGraph::SetPrintPageGrid(int columns, int rows, int columnWidth, int rowHeight, int xOffset, int yOffset) {
  pageGrid_ = PageGrid{columns, rows, columnWidth, rowHeight, xOffset, yOffset};
}

// Pages run row by row through the grid: with 3 columns, page 5 is column 2 (5 % 3) of row 1 (5 /
// 3). The check on the columns also keeps the division from dividing by zero, and the products are
// taken in 64 bits so that large page sizes do not overflow.
void CGCircleGraph::SetPrintPage(int page) {
  const PageGrid& g = pageGrid_;
  if (!screen_ || g.columns <= 0 || page < 0) return;
  screen_->SetPrintOffset(int64_t{page % g.columns} * g.columnWidth + g.xOffset,
                          int64_t{page / g.columns} * g.rowHeight + g.yOffset);
}

int CGCircleGraph::GetPageCount(CDC*) {
  // A grid of no columns or rows is no tiling: the chart prints as its one page.
  if (pageGrid_.columns <= 0 || pageGrid_.rows <= 0) return 1;
  // The product is formed in 64 bits and capped, since two large int factors could overflow.
  return static_cast<int>(std::min<int64_t>(int64_t{pageGrid_.columns} * pageGrid_.rows, INT32_MAX));
}

int CGCircleGraph::CanAcceptDrop(CGPrimitive* dragged, const CGPoint64&, uint32_t) {
  return CGIsKindOf(dragged, &CGAxisButton::kClassDesc) ? 1 : 0;
}

// The element is recorded before the event fires, so a handler can already find out what was
// dropped.
void CGCircleGraph::AcceptDrop(CGPrimitive* dragged) {
  CGSetDroppedElement(dragged);
  FireEvent(CG_EVENT_DROPPED);
}

// Outside display modes 4 and 6 only the selected axis is shown: all are hidden first, then one
// gets state 3. An index without an axis therefore leaves every value axis hidden. In modes 4 and
// 6 just the selection changes. Columns are not reassigned here.
void CGCircleGraph::SelectChannel(int index) {
  selectedChannel_ = index;
  if (displayMode_ != 4 && displayMode_ != 6) {
    for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
      if (CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c)) axis->SetState(0);
    }
    if (CGCircleYAxis* axis = GetValueAxis(index)) axis->SetState(3);
  }
}

// Places the visible axes greedily so that no two in one column overlap vertically. The selected
// axis claims column 0 first; the others follow in child order and take the lowest free column.
// With none selected, extents 0-100, 50-150 and 100-200 get columns 0, 1 and 0; with the second
// selected they get 1, 0 and 1.
void CGCircleGraph::AssignAxisColumns() {
  std::vector<CGCircleYAxis*> axes;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c)) {
      // Every column is cleared before any is given out, otherwise places from the previous layout
      // would block axes in this one. Hidden axes keep -1.
      axis->SetColumn(-1);
      axes.push_back(axis);
    }
  }
  const auto shown = [](const CGCircleYAxis* a) { return (a->GetState() & CG_STATE_VISIBLE) != 0; };
  CGCircleYAxis* selected = GetValueAxis(selectedChannel_);
  if (selected && shown(selected)) selected->SetColumn(0);
  for (CGCircleYAxis* axis : axes) {
    if (!shown(axis) || (axis == selected && axis->GetColumn() == 0)) continue;
    const CGRect64& r = axis->Rect();
    // The search needs no upper bound: each other axis occupies at most one column, so a free one
    // turns up after at most as many tries as there are axes.
    for (int column = 0;; ++column) {
      bool free = true;
      for (const CGCircleYAxis* other : axes) {
        if (other == axis || other->GetColumn() != column) continue;
        const CGRect64& o = other->Rect();
        // Strict comparisons let extents that merely touch share a column.
        if (o.top < r.bottom && r.top < o.bottom) {
          free = false;
          break;
        }
      }
      if (free) {
        axis->SetColumn(column);
        break;
      }
    }
  }
}

void CGCircleGraph::UpdateAxisFormats() {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c)) axis->UpdateLabelFormat();
  }
}

void CGCircleGraph::SetColumnDigits(int column, int digits) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c); axis && axis->GetColumn() == column) {
      axis->SetLabelWidth(digits);
    }
  }
}

void CGCircleGraph::MoveColumn(int column, int x) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c); axis && axis->GetColumn() == column) {
      axis->MoveTo(x, axis->Rect().top);
    }
  }
}

// Column 0 stands on the screen's vertical centre line and each further column to the right of the
// one before, leaving room for its widest label. With font size 12, centre 300 and 4 digits in
// column 1, column 0 is at 300 and column 1 at 300 + 5 + 6 * (4 + 2) + 5 = 346. Without a screen,
// columns and formats are still updated but nothing moves.
void CGCircleGraph::LayoutAxes() {
  AssignAxisColumns();
  UpdateAxisFormats();
  if (!screen_) return;
  const CGRect64& s = screen_->Rect();
  int64_t x = (s.left + s.right) / 2;
  // Stays -1 when no axis is visible, and the column loop below then does not run.
  int highest = -1;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c)) highest = std::max(highest, axis->GetColumn());
  }
  for (int i = 0; i <= highest; ++i) {
    int digits = 0;
    for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
      if (CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c); axis && axis->GetColumn() == i) {
        digits = std::max(digits, axis->GetLabelWidth());
      }
    }
    // All axes of a column get the same label width, the largest found among them.
    SetColumnDigits(i, digits);
    if (i > 0) x += (fontSize_ / 2) * (digits + 2) + 5;
    MoveColumn(i, static_cast<int>(x));
    x += 5;
  }
}

// Uses the columns as the last AssignAxisColumns left them and does not compute them anew. Print
// widths are made equal for all axes: the scale times the widest screen width, hidden axes
// included.
void CGCircleGraph::LayoutAxesForPrint(int scale) {
  if (!screen_) return;
  const CGRect64& s = screen_->PrintRect();
  int64_t x = (s.left + s.right) / 2;
  int highest = -1;
  int64_t widest = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c)) {
      highest = std::max(highest, axis->GetColumn());
      widest = std::max(widest, axis->GetWidth());
    }
  }
  for (int i = 0; i <= highest; ++i) {
    int digits = 0;
    for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
      if (CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c); axis && axis->GetColumn() == i) {
        digits = std::max(digits, axis->GetLabelWidth());
      }
    }
    if (i > 0) x += 5 * scale + (fontSize_ / 2) * (digits + 2);
    for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
      if (CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c); axis && axis->GetColumn() == i) {
        axis->MovePrintTo(x, axis->PrintRect().top);
      }
    }
  }
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c)) axis->SetPrintWidth(scale * widest);
  }
}

void CGCircleGraph::ScalePrintLayout(int scale) {
  CGGroup::ScalePrintLayout(scale);
  const CGRect64& p = PrintRect();
  // The height of the caption's text in print. Font heights can be negative in Windows, hence the
  // absolute value; without a print font the scaled base size stands in.
  const int64_t a = timeAxis_ && timeAxis_->GetPrintFont() ? std::abs(CGFont::GetHeight(timeAxis_->GetPrintFont()))
                                                           : int64_t{scale} * fontSize_;
  int64_t height = p.Height();
  const int64_t width = p.Width(), e = height - width;
  if (e < 0) {
    // Wider than high: the caption's height comes off the square. An area of 1000 by 800 with a =
    // 20 gives a side of 780 at y = 0 and leaves 20 rows beneath.
    height -= a;
  } else if (e < a) {
    height -= a - e;
  } else if (e < 2 * a) {
    // The square is centred in the reduced height, which shifts it up. For width 1000, height 1030
    // and a = 20 the height becomes 1020, the side 1000 and y 10, leaving 20 rows beneath. From 2
    // * a of spare height on, plain centring leaves enough.
    height -= 2 * a - e;
  }
  const int64_t side = std::max<int64_t>(std::min(height, width), 0);
  const int64_t x = width / 2 - side / 2, y = height / 2 - side / 2;
  // The value axes keep their place on the square's centre line as the square moves.
  if (screen_) {
    // Has to be read before the loop below gives the screen its new print rectangle, as dy is the
    // way from the old centre row to the new one. An old extent of 100 to 900 and a new square of
    // 780 at y = 0 give 390 - 500 = -110.
    const CGRect64 scaled = screen_->PrintRect();
    const int64_t dy = (y + side / 2) - (scaled.top + scaled.bottom) / 2;
    for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
      if (CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c))
        axis->MovePrintTo(axis->PrintRect().left, axis->PrintRect().top + dy);
    }
  }
  for (CGPrimitive* part : std::initializer_list<CGPrimitive*>{screen_, timeAxis_, tripManager_}) {
    if (part) part->SetPrintPosSize(x, y, side, side);
  }
  // The caption band is kept in root coordinates and takes everything from the square's lower edge
  // to the bottom of the chart.
  CGRect64 root;
  GetPrintRectInRoot(&root);
  printCaptionBand_ = RECT{static_cast<int>(root.left), static_cast<int>(root.top + y + side),
                           static_cast<int>(root.right), static_cast<int>(root.bottom)};
}

// The value axes are placed last, from the screen's final print rectangle, so that scaling the
// children cannot undo their positions and widths.
void CGCircleGraph::ScalePrintLayoutAll(int scale) {
  ScalePrintLayout(scale);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(c)) e->ScalePrintLayoutAll(scale);
  }
  LayoutAxesForPrint(scale);
}

// Without a time axis, one point stands in for the length of a revolution.
void CGCircleGraph::UpdateScrollBar() {
  if (!screen_ || !scrollBar_) return;
  const int64_t n = timeAxis_ ? timeAxis_->GetPointsPerRevolution() : 1;
  scrollBar_->SetRange(0, screen_->GetScrollCount(), n);
  scrollBar_->SetValue(screen_->GetFirstIndex());
}

// Fits the largest centred square above the caption band and, when shown, the scroll bar. For 600
// by 500 with a bar of 17 and a base font of 13, bottom is 483, h and the side are 463, and the
// square sits at x = 69, y = 0. A chart too small for the band gets a side of 0, not a negative
// one.
void CGCircleGraph::Layout() {
  const CGRect64& own = Rect();
  const int64_t width = own.Width(), height = own.Height();
  int64_t bottom = height;
  if (scrollBar_) {
    const int64_t barHeight = scrollBar_->GetHeight();
    scrollBar_->SetPosSize(0, height - barHeight, width, barHeight);
    UpdateScrollBar();
    // The state is read only after the bar's range has been updated, so a change of state made by
    // that update already counts. Only a bar in state 3 takes height from the chart.
    if (scrollBar_->GetState() == 3) bottom -= barHeight;
  }
  const int64_t b = CGGetBaseFontSize();
  const int64_t h = bottom - b - 7, side = std::max<int64_t>(std::min(h, width), 0);
  const int64_t x = width / 2 - side / 2, y = h / 2 - side / 2;
  if (screen_) screen_->SetPosSize(x, y, side, side);
  if (timeAxis_) timeAxis_->SetPosSize(x, y, side, side);
  if (tripManager_) tripManager_->SetPosSize(x, y, side, side);
  CGRect64 root;
  GetRectInRoot(&root);
  // The band in root coordinates, shrunk by 2 on every side.
  captionBand_ = RECT{static_cast<int>(root.left + 2), static_cast<int>(root.top + bottom - b - 7 + 2),
                      static_cast<int>(root.left + width - 2), static_cast<int>(root.top + bottom - 2)};
  CGGroup::Layout();
}

// The axes' columns depend on their own extents and on the screen's rectangle, so they are laid
// out after all children.
void CGCircleGraph::LayoutAll() {
  Layout();
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(c)) e->LayoutAll();
  }
  LayoutAxes();
}

void CGCircleGraph::SetBackColor(COLORREF color) {
  CGGroup::SetBackColor(color);
  if (screen_) screen_->SetBackColor(color);
  // The time axis turns white on dark backgrounds and black on light ones. The channel sum runs
  // from 0 to 765: a grey of 128 sums to 384 and still counts as dark, one of 129 sums to 387 and
  // counts as light.
  const int sum = GetRValue(color) + GetGValue(color) + GetBValue(color);
  if (timeAxis_) timeAxis_->SetForeColor(sum < 385 ? 0x02FFFFFF : CG_BLACK);
}

// Scrolls so that the revolution shown ends at the index. With 1000 points per revolution and 5000
// in all, index 3500 starts at 2500, index 300 at 0 and index 6000 at 4000, the last full
// revolution. Screen and bar are both set, but nothing is repainted.
void CGCircleGraph::ScrollToIndex(int64_t index) {
  if (!screen_) return;
  const int64_t n = timeAxis_ ? timeAxis_->GetPointsPerRevolution() : 1;
  // With fewer points than a revolution the upper limit is negative: 0 is applied last.
  const int64_t first = std::max<int64_t>(std::min(screen_->GetScrollCount() - n, std::max<int64_t>(0, index - n)), 0);
  screen_->SetFirstIndex(first);
  if (scrollBar_) scrollBar_->SetValue(first);
}

// Repaints at once but leaves the scroll bar alone, so a caller that needs the bar in step sets it
// itself, as OnMouseWheel does. Without a back buffer only the index changes.
void CGCircleGraph::ScrollTo(int64_t first) {
  if (!screen_) return;
  screen_->SetFirstIndex(first);
  if (CDC* back = CGGetBackDC(this)) {
    Paint(back);
    CopyToWindow();
  }
}

void CGCircleGraph::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  CBrush brush(GetBackColor());
  dc->FillRect(r, &brush);
}

void CGCircleGraph::Paint(CDC* dc) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisibleRect(&visible);
  if (IsRectEmpty(visible)) return;
  CGSetClipRect(dc, visible);
  Draw(dc);
  PaintParts(dc);
  if (scrollBar_ && scrollBar_->GetState() != 0) scrollBar_->Paint(dc);
}

// The selected axis is drawn after the others so that its scale ends up on top where they meet.
// Only column 0 is drawn.
void CGCircleGraph::PaintScales(CDC* dc) {
  CGCircleYAxis* selected = GetValueAxis(selectedChannel_);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c);
    if (axis && axis != selected && (axis->GetState() & CG_STATE_VISIBLE) && axis->GetColumn() == 0) {
      axis->DrawScaleInOwnRect(dc);
    }
  }
  if (selected && (selected->GetState() & CG_STATE_VISIBLE) && selected->GetColumn() == 0) {
    selected->DrawScaleInOwnRect(dc);
  }
}

// The order is the stacking order: plot, overlays, curves, scales, then the cursor above them. The
// time axis updates its index range first, because the curves take their angles from it.
void CGCircleGraph::PaintParts(CDC* dc) {
  if (!dc) return;
  if (timeAxis_) timeAxis_->UpdateIndexRange();
  if (screen_) {
    screen_->Paint(dc);
    screen_->DrawOverlays(dc);
  }
  if (screen_) screen_->PaintData(dc);
  if (GetFirstChild()) PaintScales(dc);
  if (screen_) screen_->PaintCursor(dc);
  RECT visible;
  GetVisibleRect(&visible);
  // The caption band lies below the square, so the clip is opened to the whole visible area again
  // in case painting the parts has narrowed it.
  CGSetClipRect(dc, visible);
  if (timeAxis_) timeAxis_->DrawCaptionBand(dc, captionBand_);
}

// Rebuilds the picture without the cursor, in the order of PaintParts, so that a cursor can be
// drawn afresh on top. Drawing is clipped to the screen's square, less 2 pixels at the right,
// until the scales are done.
void CGCircleGraph::RedrawUnderCursor(CDC* dc) {
  if (!dc) return;
  if (timeAxis_) timeAxis_->UpdateIndexRange();
  if (screen_) {
    RECT r;
    screen_->GetRectInRoot(&r);
    r.right -= 2;
    CGSetClipRect(dc, r);
    screen_->Draw(dc);
    screen_->DrawOverlays(dc);
    screen_->PaintData(dc);
  }
  if (GetFirstChild()) PaintScales(dc);
  RECT visible;
  GetVisibleRect(&visible);
  CGSetClipRect(dc, visible);
  // The caption's text is antialiased: drawn again over itself it would thicken with every
  // move of the cursor, so the band under the square is filled afresh first.
  if (timeAxis_ && screen_) {
    RECT own, square;
    GetRectInRoot(&own);
    screen_->GetRectInRoot(&square);
    CBrush brush(GetBackColor());
    // Adding 2 undoes the shrinking of the band in Layout, so the fill reaches the band's full
    // lower edge.
    dc->FillRect(RECT{own.left, square.bottom, own.right, captionBand_.bottom + 2}, &brush);
  }
  if (timeAxis_) timeAxis_->DrawCaptionBand(dc, captionBand_);
}

void CGCircleGraph::PrintScales(CDC* dc, CPrintInfo*) {
  CGCircleYAxis* selected = GetValueAxis(selectedChannel_);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c);
    if (axis && axis != selected && (axis->GetState() & CG_STATE_VISIBLE) && axis->GetColumn() == 0) {
      axis->PrintScaleInOwnRect(dc);
    }
  }
  if (selected && (selected->GetState() & CG_STATE_VISIBLE) && selected->GetColumn() == 0) {
    selected->PrintScaleInOwnRect(dc);
  }
}

// Follows the stacking order of PaintParts, with the caption placed in the band that
// ScalePrintLayout computed.
void CGCircleGraph::PrintParts(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  if (screen_) {
    screen_->PrintPaint(dc, info);
    screen_->PrintOverlays(dc, info);
    screen_->PrintData(dc, info);
  }
  if (GetFirstChild()) PrintScales(dc, info);
  if (screen_) screen_->PrintCursor(dc, info);
  if (timeAxis_) timeAxis_->PrintCaptionBand(dc, printCaptionBand_);
}

// Axes in column 0 are tried before the ordinary search, as their scales are painted over the
// screen and would otherwise lose the hit to it. They are tested with the point moved by the child
// offset, while the group gets the original point. Where several axes match, the first in child
// order wins.
CGPrimitive* CGCircleGraph::ChildAt(const CGPoint64& point, uint32_t bits) const {
  CGPoint64 offset{};
  GetChildOffset(&offset);
  const CGPoint64 p{point.x + offset.x, point.y + offset.y};
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c);
    if (axis && axis->GetColumn() == 0 && axis->HitTest(p, bits)) return axis;
  }
  return CGGroup::ChildAt(point, bits);
}

int CGCircleGraph::OnMouseWheel(uint32_t, int delta, const CGPoint64&) {
  if (!scrollBar_ || !screen_ || !scrollBar_->HasEffectiveState(3)) return 0;
  // One notch is 120, and turning the wheel up gives a positive delta, so dividing by -120 moves
  // towards the start: 120 is one step back, -240 two steps on. The cast restores the sign of a
  // 16-bit delta passed unsigned, 0xFF88 being -120. Less than a full notch divides to 0 and does
  // not scroll.
  scrollBar_->SetValue(screen_->GetFirstIndex() + (static_cast<int16_t>(delta) / -120) * scrollBar_->GetStep());
  scrollBar_->RedrawBar();
  int64_t value = 0;
  // The value is read back from the bar, so the screen scrolls to the position the bar actually
  // took.
  scrollBar_->GetValue(&value);
  ScrollTo(value);
  return 1;
}

int CGCircleGraph::CanScrollByWheel(uint32_t, int delta, const CGPoint64&) {
  if (!scrollBar_ || !screen_ || !HasEffectiveState(3) || !scrollBar_->HasEffectiveState(3)) return 0;
  // Turning up scrolls towards the first sample, which is possible only while the first index is
  // above 0.
  if (delta > 0) return screen_->GetFirstIndex() > 0;
  return screen_->GetFirstIndex() + screen_->GetWidth() < screen_->GetScrollCount();
}

}  // namespace ost
