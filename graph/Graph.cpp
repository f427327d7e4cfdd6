/*
 * Places the parts of a graph and keeps them in step while it scrolls. A layout pass gives the
 * value axes columns, turns the column label widths into x positions, fixes the time axis from the
 * bottom and the mark band at the top, and gives the plot and the trip lines the space between.
 * The time axis, mark band and trip lines are registered pointers that may be null, so the layouts
 * stop early and the forwarding setters do nothing until the parts exist. Wheel and programmatic
 * scrolling meet in Scrolled, which moves the plot before it repaints the time axis and the band.
 * The derived graphs change the column numbering and mirror the layout, but reuse the column
 * helpers.
 */
#include "graph/Graph.h"

#include <algorithm>

#include "graph/Alarm.h"
#include "graph/Axis.h"
#include "graph/AxisBox.h"
#include "graph/GraphCursor.h"
#include "graph/GraphData.h"
#include "graph/GraphScreen.h"
#include "graph/Indicator.h"
#include "graph/Mark.h"
#include "graph/TimeAxis.h"
#include "graph/Trip.h"
#include "platform/window/WindowMessages.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

// Passes of LayoutAll while the horizontal bar's state keeps changing.
constexpr int kMaxLayoutPasses = 3;

// A missing bar reads as state 0, so callers can compare states without a null check.
int BarState(const CGScrollBar* bar) { return bar ? static_cast<int>(bar->GetState()) : 0; }

}  // namespace

CGGraph::CGGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, uint32_t frameStyle,
                 int barThickness, int fontSize)
    : CGScrollManager(parent, id, state, x, y, width, height, frameStyle, barThickness, 1, CG_DARK_GREY),
      fontSize_(fontSize) {}

// Compares addresses only and clears the pointer that matches, after which the null checks
// elsewhere in the class leave that part out.
void CGGraph::UnregisterPart(const CGPrimitive* part) {
  if (part == timeAxis_) timeAxis_ = nullptr;
  if (part == reinterpret_cast<const CGPrimitive*>(markBand_)) markBand_ = nullptr;
  if (part == reinterpret_cast<const CGPrimitive*>(tripLines_)) tripLines_ = nullptr;
}

CGGraphScreen* CGGraph::GetPlotArea() const { return CGCast<CGGraphScreen>(GetScrollArea()); }

// The loops over axes in this class end when this returns null, so an index past the last axis has
// to give null.
CGYAxis* CGGraph::GetYAxis(int index) const {
  return static_cast<CGYAxis*>(FindChildByClass(&CGYAxis::kClassDesc, index));
}

int CGGraph::GetYAxisCount() const { return CountChildrenByClass(&CGYAxis::kClassDesc); }

CGGraphData* CGGraph::GetPainter(int index) const {
  CGGraphScreen* plot = GetPlotArea();
  return plot ? plot->GetPainter(index) : nullptr;
}

CGAlarmGroup* CGGraph::GetAlarmGroup(int index) const {
  CGGraphScreen* plot = GetPlotArea();
  CGAlarmGroupManager* alarms = plot ? plot->GetAlarmManager() : nullptr;
  return alarms ? CGCast<CGAlarmGroup>(alarms->GetChild(index)) : nullptr;
}

// The comparisons are strict, so axes that only touch, such as 0 to 100 and 100 to 200, do not
// overlap and can share a column.
bool CGGraph::Overlap(const CGYAxis* a, const CGYAxis* b) {
  return a->Rect().top < b->Rect().bottom && b->Rect().top < a->Rect().bottom;
}

// Runs in ascending order because FirstFreeColumn looks only at axes before the given one, whose
// columns must already be set. Hidden axes get -1, which keeps them out of the column loops. Three
// visible axes spanning 0 to 100, 0 to 100 and 100 to 200 get columns 0, 1 and 0.
void CGGraph::NumberAxes() {
  for (int i = 0; CGYAxis* axis = GetYAxis(i); ++i) {
    axis->SetColumn(CGHasState(axis, CG_STATE_VISIBLE) ? FirstFreeColumn(i) : -1);
  }
}

// Tries columns from 0 upwards and takes the first where no earlier visible axis overlaps this one
// vertically.
int CGGraph::FirstFreeColumn(int index) const {
  const CGYAxis* axis = GetYAxis(index);
  if (!axis) return index;
  for (int c = 0; c < index; ++c) {
    bool free = true;
    for (int j = 0; j < index && free; ++j) {
      const CGYAxis* other = GetYAxis(j);
      if (CGHasState(other, CG_STATE_VISIBLE) && other->GetColumn() == c && Overlap(other, axis)) free = false;
    }
    if (free) return c;
  }
  // Each earlier axis has a column no higher than its own index, so the column equal to this index
  // is free when all lower ones are taken.
  return index;
}

// Several stacked axes may share a column; the last of them is returned. A negative column gives
// null, so hidden axes are not found through their -1.
CGYAxis* CGGraph::FindAxisInColumn(int column) const {
  if (column < 0) return nullptr;
  CGYAxis* found = nullptr;
  for (int i = 0; CGYAxis* axis = GetYAxis(i); ++i) {
    if (axis->GetColumn() == column) found = axis;
  }
  return found;
}

// The result is a label length, not pixels: the layouts multiply it by half the font size. It is 0
// for a column without axes.
int CGGraph::GetColumnLabelWidth(int column) const {
  int width = 0;
  for (int i = 0; CGYAxis* axis = GetYAxis(i); ++i) {
    if (axis->GetColumn() == column) width = std::max(width, axis->GetLabelWidth());
  }
  return width;
}

int CGGraph::GetMaxLabelWidth() const {
  int width = 0;
  for (int i = 0; CGYAxis* axis = GetYAxis(i); ++i) width = std::max(width, axis->GetLabelWidth());
  return width;
}

// Returns -1 when no axis has a column, so the layout loops that count down from it to 0 do not
// run.
int CGGraph::GetMaxColumn() const {
  int column = -1;
  for (int i = 0; CGYAxis* axis = GetYAxis(i); ++i) column = std::max(column, axis->GetColumn());
  return column;
}

void CGGraph::SetColumnLabelWidth(int column, int width) {
  for (int i = 0; CGYAxis* axis = GetYAxis(i); ++i) {
    if (axis->GetColumn() == column) axis->SetLabelWidth(width);
  }
}

// Only x changes; each axis keeps its top, since stacked axes in one column differ in height
// position.
void CGGraph::MoveColumn(int column, int64_t x) {
  for (int i = 0; CGYAxis* axis = GetYAxis(i); ++i) {
    if (axis->GetColumn() == column) axis->MoveTo(x, axis->Rect().top);
  }
}

void CGGraph::MoveColumnForPrint(int column, int64_t x) {
  for (int i = 0; CGYAxis* axis = GetYAxis(i); ++i) {
    if (axis->GetColumn() == column) axis->MovePrintTo(x, axis->PrintRect().top);
  }
}

void CGGraph::SetAxesPrintWidth(int64_t width) {
  for (int i = 0; CGYAxis* axis = GetYAxis(i); ++i) axis->SetPrintWidth(width);
}

void CGGraph::UpdateAxisFormats() {
  for (int i = 0; CGYAxis* axis = GetYAxis(i); ++i) axis->UpdateLabelFormat();
}

void CGGraph::SetAxesFineLabels(int fine) {
  for (int i = 0; CGYAxis* axis = GetYAxis(i); ++i) axis->SetFineLabels(fine);
}

void CGGraph::SetAllAxisLabelWidth(int width) {
  for (int i = 0; CGYAxis* axis = GetYAxis(i); ++i) axis->SetLabelWidth(width);
}

void CGGraph::MoveAllAxes(int64_t x) {
  for (int i = 0; CGYAxis* axis = GetYAxis(i); ++i) axis->MoveTo(x, axis->Rect().top);
}

void CGGraph::PaintYAxes(CDC* dc) {
  for (int i = 0; CGYAxis* axis = GetYAxis(i); ++i) {
    if (CGHasState(axis, CG_STATE_VISIBLE)) axis->Paint(dc);
  }
}

void CGGraph::SetChannelData(int index, CGChannel* channel) {
  if (CGGraphScreen* plot = GetPlotArea()) plot->SetChannelData(index, channel);
}

void CGGraph::SetChannelState(int index, uint32_t state) {
  if (CGGraphScreen* plot = GetPlotArea()) plot->SetChannelState(index, state);
}

// Colours the painters that draw against this axis, which can be several or none, and not the
// painter with the same index. Alarms are addressed by the channel index and are coloured even
// when the axis does not exist.
void CGGraph::SetChannelColor(int index, COLORREF color) {
  CGGraphScreen* plot = GetPlotArea();
  if (!plot) return;
  const CGYAxis* axis = GetYAxis(index);
  for (int i = 0; CGGraphData* painter = plot->GetPainter(i); ++i) {
    if (axis && painter->GetValueAxis() == axis) painter->SetForeColor(color);
  }
  if (CGAlarmGroupManager* alarms = plot->GetAlarmManager()) alarms->SetChannelColor(index, color);
}

// Unlike SetChannelColor, this takes the axis, the painter and the alarm group at the same index,
// each independently of whether the others exist.
void CGGraph::SetChannelColors(int index, COLORREF color) {
  if (CGYAxis* axis = GetYAxis(index)) axis->SetForeColor(color);
  if (CGGraphData* painter = GetPainter(index)) painter->SetForeColor(color);
  if (CGAlarmGroup* group = GetAlarmGroup(index)) group->SetForeColor(color);
}

void CGGraph::DetachChannels() {
  if (CGGraphScreen* plot = GetPlotArea()) plot->DetachChannels();
}

void CGGraph::SetAxesClamp(int clamp) {
  for (int i = 0; CGYAxis* axis = GetYAxis(i); ++i) axis->SetClamp(clamp);
}

// Returns 1 only when the width changed, so a caller can tell whether anything needs repainting.
int CGGraph::SetLineWidth(int width) {
  if (width == lineWidth_) return 0;
  lineWidth_ = width;
  if (CGGraphScreen* plot = GetPlotArea()) plot->SetPainterLineWidth(width);
  if (tripLines_) tripLines_->SetLineWidth(width);
  return 1;
}

// The stored level starts at -1, so a first call with level 0 still reaches the axes.
int CGGraph::SetAxesMode(int level) {
  if (level == axesMode_) return 0;
  axesMode_ = level;
  for (int i = 0; CGYAxis* axis = GetYAxis(i); ++i) axis->SetLabelLevel(static_cast<unsigned>(level));
  return 1;
}

void CGGraph::SetPlotGrey(int level) {
  level = std::clamp(level, 0, 255);
  // Multiplying by 0x010101 copies the level into all three colour bytes: 128 becomes 0x808080.
  if (CGGraphScreen* plot = GetPlotArea()) plot->SetBackColor(static_cast<COLORREF>(level) * 0x010101u);
}

void CGGraph::SetPlotGridGrey(int level) {
  level = std::clamp(level, 0, 255);
  if (CGGraphScreen* plot = GetPlotArea()) plot->SetForeColor(CG_BLACK + static_cast<COLORREF>(level) * 0x010101u);
}

void CGGraph::ShowAlarms(int show) {
  if (CGGraphScreen* plot = GetPlotArea()) plot->ShowAlarms(show);
}

void CGGraph::SetFirstTrip(int channel, int shown, int exponent, int decimals, double value) {
  if (tripLines_) tripLines_->SetFirstTrip(channel, shown, exponent, decimals, value);
}

void CGGraph::SetSecondTrip(int channel, int shown, int exponent, int decimals, double value) {
  if (tripLines_) tripLines_->SetSecondTrip(channel, shown, exponent, decimals, value);
}

void CGGraph::SetFirstTripOnAxis(int channel, int shown, int exponent, int decimals, double value, CGYAxis* axis) {
  if (tripLines_) tripLines_->SetFirstTripOnAxis(channel, shown, exponent, decimals, value, axis);
}

void CGGraph::SetSecondTripOnAxis(int channel, int shown, int exponent, int decimals, double value, CGYAxis* axis) {
  if (tripLines_) tripLines_->SetSecondTripOnAxis(channel, shown, exponent, decimals, value, axis);
}

void CGGraph::SetFirstTripValue(int channel, int shown, int decimals, double value) {
  if (tripLines_) tripLines_->SetFirstTripValue(channel, shown, decimals, value);
}

void CGGraph::SetSecondTripValue(int channel, int shown, int decimals, double value) {
  if (tripLines_) tripLines_->SetSecondTripValue(channel, shown, decimals, value);
}

// Works from the highest column, which ends up leftmost, to column 0 beside the plot. With font
// size 12 and label widths 4 for column 1 and 5 for column 0, column 1 goes to 36 + 5 = 41, s
// becomes 46, and column 0 goes to 46 + 42 + 5 = 93.
void CGGraph::LayoutAxes() {
  NumberAxes();
  // The formats are refreshed before any width is read, so the columns are sized for the labels
  // that will be drawn.
  UpdateAxisFormats();
  int64_t s = 0;
  for (int column = GetMaxColumn(); column >= 0; --column) {
    const int w = GetColumnLabelWidth(column);
    // Gives all axes of the column the widest label width, so stacked axes line up.
    SetColumnLabelWidth(column, w);
    s += fontSize_ / 2 * (w + 2);
    MoveColumn(column, s + 5);
    s += 10;
  }
}

// Gives the screen positions times k: the 5 before and the 5 after each axis are added separately
// here, but sum to the same 10. The example of LayoutAxes, 41 and 93, becomes 164 and 372 for k =
// 4.
void CGGraph::LayoutAxesForPrint(int k) {
  NumberAxes();
  UpdateAxisFormats();
  int64_t s = 0;
  for (int column = GetMaxColumn(); column >= 0; --column) {
    const int w = GetColumnLabelWidth(column);
    SetColumnLabelWidth(column, w);
    s += k * (fontSize_ / 2 * (w + 2) + 5);
    MoveColumnForPrint(column, s);
    s += k * 5;
  }
}

int64_t CGGraph::TripWidth() const { return tripLines_ ? tripLines_->GetWidth() : 0; }

// Everything is first placed as if the horizontal bar were shown, and corrected at the end if it
// is not. The order matters: the axis columns give the left edge, the time axis gives the width
// and the lower limit, the band gives the upper limit, and the plot and trip lines are derived
// from these.
void CGGraph::Layout() {
  CGScrollManager::Layout();
  LayoutAxes();
  CGGraphScreen* plot = GetPlotArea();
  // The base layout and the axis columns are done by now; the rest needs all parts and at least
  // one axis.
  if (!plot || !timeAxis_ || !markBand_ || !tripLines_ || GetYAxisCount() == 0) return;
  CGScrollBar* bar = GetHScrollBar();
  const int64_t width = GetWidth();
  const int64_t h = GetHeight() - (bar ? bar->GetHeight() : 0);
  const CGYAxis* column0 = FindAxisInColumn(0);
  // Without an axis in column 0, for instance when all are hidden, the plot starts 5 pixels from
  // the left edge.
  const int64_t x0 = (column0 ? column0->Rect().right : 0) + 5;
  const int64_t tripWidth = TripWidth();
  // Measured from the bottom, leaving two font heights below the axis. With height 400, bar 16,
  // font size 12 and axis height 5 the top is 384 - 24 - 5 - 5 = 350.
  timeAxis_->MoveTo(x0, h - 2 * fontSize_ - timeAxis_->GetHeight() - 5);
  // The width is held at 0 or more, so a very narrow graph does not produce a negative size.
  timeAxis_->SetSize(std::max<int64_t>(0, width - (x0 + tripWidth + 2)), 5);
  markBand_->MoveTo(1, 1);
  markBand_->SetWidth(width - 2);
  const int64_t bandBottom = markBand_->Rect().bottom;
  const int64_t plotHeight = std::max<int64_t>(0, timeAxis_->Rect().top - bandBottom - 5);
  plot->SetPosSize(x0, bandBottom + 1, timeAxis_->GetWidth(), plotHeight);
  tripLines_->SetPosSize(width - tripWidth - 1, bandBottom + 1, tripWidth, plotHeight);
  // The content size follows the plot's new size and has to be current before the scroll bars are
  // synchronised with it.
  plot->UpdateContentSize();
  SyncScrollBars();
  // The strip reserved for a bar that turned out hidden is given back: the time axis moves down
  // and the plot and trip lines grow by the bar height. In the example above the axis goes from
  // 350 to 366. The plot height changed, so its content size is updated once more.
  if (bar && !CGHasState(bar, CG_STATE_VISIBLE)) {
    const int64_t grow = bar->GetHeight();
    timeAxis_->MoveTo(timeAxis_->Rect().left, timeAxis_->Rect().top + grow);
    plot->SetHeight(plot->GetHeight() + grow);
    tripLines_->SetHeight(tripLines_->GetHeight() + grow);
    plot->UpdateContentSize();
  }
}

// The passes are needed because Layout can change the bar's state, which the next pass then starts
// from. An invisible graph is not laid out at all.
void CGGraph::LayoutAll() {
  if (!(GetState() & CG_STATE_VISIBLE)) return;
  CGScrollBar* bar = GetHScrollBar();
  for (int pass = 0; pass < kMaxLayoutPasses; ++pass) {
    const int before = BarState(bar);
    CGPrimitive::LayoutAll();
    // Without a bar nothing can toggle, so one pass is enough.
    if (!bar || BarState(bar) == before) break;
  }
}

// Names CGPrimitive explicitly, so the call goes past CGScrollManager, just as LayoutAll does.
void CGGraph::ScalePrintLayoutAll(int scale) { CGPrimitive::ScalePrintLayoutAll(scale); }

// The paper counterpart of Layout, with pixel distances multiplied by k. It has no bar correction,
// as no space is reserved for a scroll bar.
void CGGraph::ScalePrintLayout(int k) {
  CGScrollManager::ScalePrintLayout(k);
  // Set before the columns are placed, because the right edge of column 0, read below, depends on
  // the axis print width.
  SetAxesPrintWidth(5 * k);
  LayoutAxesForPrint(k);
  CGGraphScreen* plot = GetPlotArea();
  if (!plot || !timeAxis_ || !markBand_ || !tripLines_ || GetYAxisCount() == 0) return;
  const int64_t printWidth = GetPrintWidth(), printHeight = GetPrintHeight();
  const int64_t tripWidth = k * tripLines_->GetWidth();
  const CGYAxis* column0 = FindAxisInColumn(0);
  const int64_t x0 = 5 * k + (column0 ? column0->PrintRect().right : 0);
  const int64_t axisHeight = 5 * k;
  timeAxis_->SetPrintPosSize(x0, printHeight - 2 * k * fontSize_ - 3 * k - axisHeight,
                             std::max<int64_t>(0, printWidth - 2 * k - x0 - tripWidth), axisHeight);
  // Only the left edge, width and height are set here; the band keeps the print top it already
  // has, and the plot is placed below its resulting bottom.
  markBand_->SetPrintPosSize(k, markBand_->PrintRect().top, printWidth - 2 * k, k * markBand_->GetHeight());
  const int64_t bandBottom = markBand_->PrintRect().bottom;
  const int64_t plotHeight = std::max<int64_t>(0, timeAxis_->PrintRect().top - (bandBottom + 5 * k));
  plot->SetPrintPosSize(x0, bandBottom + k, timeAxis_->GetPrintWidth(), plotHeight);
  tripLines_->SetPrintPosSize(printWidth - k - tripWidth, bandBottom + k, tripWidth, plotHeight);
}

// The frame lies one pixel outside the plot on each side, so it does not cover plot pixels, and it
// is drawn after the base class so that the background does not cover it.
void CGGraph::Draw(CDC* dc) {
  CGScrollManager::Draw(dc);
  CGGraphScreen* plot = GetPlotArea();
  if (!dc || !plot) return;
  RECT r;
  plot->GetRectInRoot(&r);
  COLORREF light, dark;
  CGGetHighlightShadowColors(GetBackColor(), &light, &dark);
  CGDraw3DFrame(dc, RECT{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, 1, dark, light);
}

void CGGraph::PrintDraw(CDC* dc, CPrintInfo* info) {
  CGGraphScreen* plot = GetPlotArea();
  if (!dc || !plot) return;
  RECT r;
  plot->GetPrintRectInRoot(&r);
  CGDrawRectEdges(dc, RECT{r.left - 1, r.top - 1, r.right, r.bottom}, 15, CG_BLACK);
}

// Passes the size to direct children that are primitives. It runs no layout itself, so the graph's
// own distances that depend on the font size change with the next Layout.
int CGGraph::SetFontSize(int size) {
  if (size == fontSize_) return 0;
  fontSize_ = size;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(c)) e->SetFontSize(size);
  }
  return 1;
}

// Also replaces the plot background, so a grey set through SetPlotGrey lasts only until the next
// call of this.
void CGGraph::SetBackColor(COLORREF color) {
  CGScrollManager::SetBackColor(color);
  if (CGGraphScreen* plot = GetPlotArea()) plot->SetBackColor(color);
  const int sum =
      static_cast<int>(color & 0xFF) + static_cast<int>((color >> 8) & 0xFF) + static_cast<int>((color >> 16) & 0xFF);
  // Picks a time axis colour that contrasts with the background by the sum of its three
  // components. Grey 128 sums to 384 and gets white; grey 129 sums to 387 and gets black.
  if (timeAxis_) timeAxis_->SetForeColor(sum < 385 ? CG_WHITE : CG_BLACK);
}

int CGGraph::OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) {
  CGScrollBar* bar = GetHScrollBar();
  CGGraphScreen* plot = GetPlotArea();
  if (!bar || !plot || !bar->HasEffectiveState(CG_STATE_ACTIVE)) return 0;
  // A delta of 120 moves one step towards the start and -240 two steps towards the end. The
  // division is done in whole numbers before the multiplication by the step.
  const int64_t position = (static_cast<int16_t>(delta) / -120) * bar->GetStep() + plot->GetScrollPosition().x;
  bar->SetValue(position);
  bar->RedrawBar();
  int64_t value = 0;
  // The value is read back so that the plot scrolls to what the bar holds, not to the position
  // asked for.
  bar->GetValue(&value);
  Scrolled(value);
  return 1;
}

// Says yes only when there is room in the wheel's direction. With plot width 500 and content 800,
// scroll position 300 is the end: 300 + 500 is not below 800, so a negative delta is refused.
int CGGraph::CanScrollByWheel(uint32_t flags, int delta, const CGPoint64& point) {
  CGScrollBar* bar = GetHScrollBar();
  CGGraphScreen* plot = GetPlotArea();
  if (!bar || !plot || !HasEffectiveState(CG_STATE_ACTIVE) || !bar->HasEffectiveState(CG_STATE_ACTIVE)) return 0;
  const int64_t s = plot->GetScrollPosition().x;
  if (delta > 0) return s > 0;
  if (delta < 0) return s + plot->GetWidth() < plot->GetContentSize().cx;
  return 0;
}

int CGGraph::CanAcceptDrop(CGPrimitive* dragged, const CGPoint64& point, uint32_t flags) {
  return CGIsKindOf(dragged, &CGAxisButton::kClassDesc) ? 1 : 0;
}

void CGGraph::AcceptDrop(CGPrimitive* dragged) {
  // Stored before the event fires, so that a handler can already read the dropped element.
  CGSetDroppedElement(dragged);
  FireEvent(CG_EVENT_DROPPED);
}

void CGGraph::ScrollToX(int64_t x) { Scrolled(x); }

// The plot takes the new position even when the graph is hidden or has no back DC; only the
// repainting is skipped then. The axis and the band are painted into the back image first and
// reach the window together through CopyToWindow.
void CGGraph::Scrolled(int64_t x) {
  CGGraphScreen* plot = GetPlotArea();
  if (plot) plot->SetScrollX(x);
  CDC* back = CGGetBackDC(this);
  if (!back || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  if (timeAxis_) {
    timeAxis_->ClipToVisible(back);
    timeAxis_->FillBackground(back);
    timeAxis_->Paint(back);
  }
  if (markBand_) {
    markBand_->FillBackground(back);
    markBand_->Paint(back);
  }
  CopyToWindow();
}

// ---- CGGraphEx

void CGGraphEx::SelectChannel(int index) {
  // Kept here because NumberAxes reads it; the selected axis takes column 0 only when the axes are
  // numbered again.
  selected_ = index;
  if (CGGraphScreen* plot = GetPlotArea()) plot->SelectChannel(index);
}

// Gives the selected axis column 0 and the others the first column without an overlap. With two
// overlapping visible axes and channel 1 selected, axis 1 gets column 0 and axis 0 gets column 1.
void CGGraphEx::NumberAxes() {
  for (int i = 0; CGYAxis* axis = GetYAxis(i); ++i) {
    // The axes are laid out first because the overlap test reads their rectangles. All columns are
    // cleared before any is assigned, since the search below compares with later axes too and
    // would otherwise meet columns from the previous run.
    axis->LayoutAll();
    axis->SetColumn(-1);
  }
  if (CGYAxis* axis = GetYAxis(selected_); CGHasState(axis, CG_STATE_VISIBLE)) axis->SetColumn(0);
  for (int i = 0; CGYAxis* axis = GetYAxis(i); ++i) {
    if (!CGHasState(axis, CG_STATE_VISIBLE) || axis->GetColumn() != -1) continue;
    // Has no upper bound but ends: each other axis occupies at most one column, so with n axes a
    // free one is found by column n - 1.
    for (int c = 0;; ++c) {
      bool free = true;
      for (int j = 0; CGYAxis* other = GetYAxis(j); ++j) {
        if (other != axis && CGHasState(other, CG_STATE_VISIBLE) && other->GetColumn() == c && Overlap(other, axis)) {
          free = false;
          break;
        }
      }
      if (free) {
        axis->SetColumn(c);
        break;
      }
    }
  }
}

// ---- CGTrendGraph

CGTrendGraph::CGTrendGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                           uint32_t frameStyle, int barThickness, int fontSize, int fitCount)
    : CGGraphEx(parent, id, state, x, y, width, height, frameStyle, barThickness, fontSize), fitCount_(fitCount) {}

// A zoom of 1 or more is the number of samples per pixel; a negative zoom is the number of pixels
// per sample, as ZoomKeepingCentre applies it. Without a trend axis the result is 1.
int CGTrendGraph::GetZoom() const {
  const CGTrendAxis* axis = CGCast<CGTrendAxis>(timeAxis_);
  return axis ? axis->GetZoom() : 1;
}

// For a plot 500 wide, a fit count of 1500 gives 3, 100 gives -5 and 400 gives 1, because the
// ratio is cut to a whole number. The result is never 0 when the fit count is at least 1, and a
// plot of width 0 uses the count itself, which avoids a division by zero.
int CGTrendGraph::GetFitZoom() const {
  const CGGraphScreen* plot = GetPlotArea();
  const int64_t w = std::max<int64_t>(0, plot ? plot->GetWidth() : 0);
  const int64_t n = fitCount_;
  if (n < 1) return GetZoom();
  if (n >= w) return static_cast<int>(std::min<int64_t>(w == 0 ? n : n / w, INT32_MAX));
  const int64_t ratio = w / n;
  return ratio == 1 ? 1 : static_cast<int>(-std::min<int64_t>(ratio, INT32_MAX));
}

// Changes the zoom and scrolls so that the middle of the shown range stays in the middle of the
// plot. If both cursor positions are set, the midpoint between them is used instead. A zoom of 0
// is refused, since it would be a divisor.
void CGTrendGraph::ZoomKeepingCentre(int zoom) {
  CGTrendAxis* axis = CGCast<CGTrendAxis>(timeAxis_);
  CGGraphScreen* plot = GetPlotArea();
  if (!axis || !plot || zoom == 0) return;
  const int64_t s = plot->GetScrollPosition().x;
  // Must be read before SetZoom, because the conversion from x to index depends on the current
  // zoom.
  int64_t a = axis->XToIndex(s), b = axis->XToIndex(s + plot->GetWidth());
  axis->SetZoom(zoom);
  // The plot width and content size must match the new zoom before a scroll position is set.
  Layout();
  plot->UpdateContentSize();
  if (CGGraphCursor* cursor = plot->GetCursor(); cursor && cursor->GetFirst() != -1 && cursor->GetSecond() != -1) {
    a = cursor->GetFirst();
    b = cursor->GetSecond();
  }
  // Turns the centre index into a pixel offset from the aligned first index. With that index 0, a
  // = 200 and b = 600 the centre is 400: zoom 4 gives pixel 100 and zoom -4 gives pixel 1600. Half
  // the plot width is then subtracted to get the scroll position.
  int64_t p = (a + b) / 2 - axis->AlignedFirstIndex();
  p = zoom < 1 ? p * -static_cast<int64_t>(zoom) : p / zoom;
  plot->SetScrollPosition(p - plot->GetWidth() / 2, plot->GetScrollPosition().y);
  // Uses the position the plot reports after the call, so the bar agrees with the plot.
  if (CGScrollBar* bar = GetHScrollBar()) bar->SetValue(plot->GetScrollPosition().x);
}

// The fit zoom depends on the plot width, so a first layout has to come before it. Only a smaller
// value is applied: zoom 4 with fit 2 becomes 2, while zoom 2 with fit 4 stays. The second layout
// settles the bars and parts for the new zoom.
void CGTrendGraph::LayoutAll() {
  CGGraph::LayoutAll();
  const int f = GetFitZoom(), z = GetZoom();
  if (f < z) {
    ZoomKeepingCentre(f);
    CGGraph::LayoutAll();
  }
}

int CGTrendGraph::GetTimeMode() const {
  const CGTrendAxis* axis = CGCast<CGTrendAxis>(timeAxis_);
  return axis ? axis->GetTimeMode() : 0;
}

void CGTrendGraph::SetTimeMode(int mode) {
  if (CGTrendAxis* axis = CGCast<CGTrendAxis>(timeAxis_)) axis->SetTimeMode(mode);
}

// The base version numbers the axes and evens out the label widths; its positions are then
// replaced by ones counted from the right edge. At width 500, font size 12 and label widths 4 and
// 5 for columns 1 and 0, column 1 goes to 454 and column 0 to 402, so column 0 again lies next to
// the plot.
void CGTrendGraph::LayoutAxes() {
  CGGraph::LayoutAxes();
  int64_t x = GetWidth();
  for (int column = GetMaxColumn(); column >= 0; --column) {
    x -= fontSize_ / 2 * (GetColumnLabelWidth(column) + 2) + 10;
    MoveColumn(column, x);
  }
}

// The mirror image of CGGraph::Layout: trip lines at the left, then the plot, the indicators and
// the axes. It calls CGScrollManager directly, because the CGGraph version would place the parts
// the other way round.
void CGTrendGraph::Layout() {
  CGScrollManager::Layout();
  LayoutAxes();
  const CGYAxis* column0 = FindAxisInColumn(0);
  int64_t r = column0 ? column0->Rect().left : GetWidth();
  if (indicators_ && CGHasState(indicators_, CG_STATE_VISIBLE)) {
    const int64_t c = indicators_->GetWidth();
    indicators_->MoveTo(r - 1 - c, indicators_->Rect().top);
    // Leaves one pixel between plot and indicators. With r = 402 and an indicator width of 10 the
    // column starts at 391 and r becomes 395; the 5 subtracted below makes the plot end at 390.
    r = r - c + 3;
  }
  CGGraphScreen* plot = GetPlotArea();
  if (!plot || !timeAxis_ || !markBand_ || !tripLines_ || GetYAxisCount() == 0) return;
  CGScrollBar* bar = GetHScrollBar();
  const int64_t h = GetHeight() - (bar ? bar->GetHeight() : 0);
  markBand_->MoveTo(1, 1);
  markBand_->SetWidth(GetWidth() - 2);
  const int64_t x0 = TripWidth() + 2;
  timeAxis_->MoveTo(x0, h - 2 * fontSize_ - timeAxis_->GetHeight() - 3);
  timeAxis_->SetSize(std::max<int64_t>(0, r - x0 - 5), 5);
  const int64_t bandBottom = markBand_->Rect().bottom;
  const int64_t plotHeight = std::max<int64_t>(0, timeAxis_->Rect().top - bandBottom - 4);
  plot->SetPosSize(x0, bandBottom + 1, timeAxis_->GetWidth(), plotHeight);
  tripLines_->SetPosSize(1, bandBottom + 1, TripWidth(), plotHeight);
  // Done for a hidden column too, so its top and height are already right when it is shown.
  if (indicators_) {
    indicators_->MoveTo(indicators_->Rect().left, bandBottom + 1);
    indicators_->SetHeight(plotHeight);
  }
  plot->UpdateContentSize();
  SyncScrollBars();
  if (bar && !CGHasState(bar, CG_STATE_VISIBLE)) {
    const int64_t grow = bar->GetHeight();
    timeAxis_->MoveTo(timeAxis_->Rect().left, timeAxis_->Rect().top + grow);
    plot->SetHeight(plot->GetHeight() + grow);
    tripLines_->SetHeight(tripLines_->GetHeight() + grow);
    if (indicators_) indicators_->SetHeight(indicators_->GetHeight() + grow);
    plot->UpdateContentSize();
  }
}

// Fills the strip of the value axes at the plot's height, not the plot itself. Column 0 is the
// leftmost axis here, so its left edge starts the strip, which ends one pixel before the graph's
// right edge.
void CGTrendGraph::FillPlotBackground(CDC* dc) {
  const CGYAxis* column0 = FindAxisInColumn(0);
  const CGGraphScreen* plot = GetPlotArea();
  if (!dc || !column0 || !plot) return;
  CGRect64 g, a, p;
  GetRectInRoot(&g);
  column0->GetRectInRoot(&a);
  plot->GetRectInRoot(&p);
  dc->FillSolidRect(ClipToRECT(CGRect64(a.left, p.top, g.right - 1, p.bottom)), GetBackColor());
}

// The children of the indicator column are indexed like the channels; an index without an
// indicator still reaches the plot through the base class.
void CGTrendGraph::SetChannelData(int index, CGChannel* channel) {
  CGGraph::SetChannelData(index, channel);
  if (indicators_) {
    if (CGPrimitive* indicator = CGCast<CGPrimitive>(indicators_->GetChild(index))) indicator->SetDataSource(channel);
  }
}

void CGTrendGraph::SetChannelState(int index, uint32_t state) {
  CGGraph::SetChannelState(index, state);
  if (indicators_) {
    if (CGPrimitive* indicator = CGCast<CGPrimitive>(indicators_->GetChild(index))) indicator->SetState(state);
  }
}

void CGTrendGraph::SetChannelColor(int index, COLORREF color) {
  CGGraph::SetChannelColor(index, color);
  if (indicators_) {
    if (CGPrimitive* indicator = CGCast<CGPrimitive>(indicators_->GetChild(index))) indicator->SetForeColor(color);
  }
}

// Widths 3 and 5 give indicator columns of 14 and 18 and alarm bars of 6 and 8; other widths give
// 10 and 4. This part runs even for an unchanged width, as the comparison is in the base method,
// whose result is returned.
int CGTrendGraph::SetLineWidth(int width) {
  if (indicators_) {
    const int column = width == 3 ? 14 : (width == 5 ? 18 : 10);
    const int bar = width == 3 ? 6 : (width == 5 ? 8 : 4);
    indicators_->SetWidth(column);
    if (CGGraphScreen* plot = GetPlotArea()) plot->SetAlarmBarHeight(bar);
  }
  return CGGraph::SetLineWidth(width);
}

void CGTrendGraph::SelectChannel(int index) {
  CGGraphEx::SelectChannel(index);
  // In display modes 4 and 6 the axis states are left alone; in the others the selected axis
  // becomes active and the rest get state 0.
  if (axisDisplayMode_ != 4 && axisDisplayMode_ != 6) {
    for (int i = 0; CGYAxis* axis = GetYAxis(i); ++i) axis->SetState(i == index ? CG_STATE_ACTIVE : 0);
  }
  if (indicators_) indicators_->SetFrontIndicator(index);
}

int CGTrendGraph::OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) {
  if (flags & MK_LBUTTON) return 0;  // the wheel waits while the left button is held
  return CGGraph::OnMouseWheel(flags, delta, point);
}

// In view mode 1 the bar is switched off again after each synchronisation, whatever the base class
// decided. Layout then finds it hidden and gives its strip to the plot.
void CGTrendGraph::SyncScrollBars() {
  CGGraph::SyncScrollBars();
  if (viewMode_ == 1) {
    if (CGScrollBar* bar = GetHScrollBar()) bar->SetState(0);
  }
}

// Switches the states of the parts but runs no layout. Mode 0 does not touch the bar, which is
// left to the next SyncScrollBars; a mode other than 0 or 1 is only stored.
int CGTrendGraph::SetViewMode(int mode) {
  if (mode == viewMode_) return 0;
  viewMode_ = mode;
  CGGraphScreen* plot = GetPlotArea();
  CGGraphCursor* cursor = plot ? plot->GetCursor() : nullptr;
  if (mode == 0) {
    if (indicators_) indicators_->SetState(0);
    if (tripLines_) tripLines_->SetState(CG_STATE_ACTIVE);
    if (cursor) {
      cursor->SetState(CG_STATE_ACTIVE);
      // Mode 1 does not save the count, so it must have been supplied through SetSavedCursorCount.
      cursor->SetDataCount(savedCursorCount_);
    }
  } else if (mode == 1) {
    if (indicators_) indicators_->SetState(CG_STATE_ACTIVE);
    if (tripLines_) tripLines_->SetState(CG_STATE_VISIBLE);
    if (cursor) {
      cursor->SetState(0);
      // An index of -1 means that the position is not set, so returning to mode 0 starts without
      // cursor lines.
      cursor->SetFirst(-1);
      cursor->SetSecond(-1);
    }
    if (CGScrollBar* bar = GetHScrollBar()) bar->SetState(0);
  }
  return 1;
}

}  // namespace ost
