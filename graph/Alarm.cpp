/*
 * Draws rows of coloured bars that show, along the time axis, at which samples a channel's alarm
 * bit is set. Layout runs from the bottom up: each group stacks its visible rows, then the manager
 * takes the size of its largest visible group and sits on the plot's lower edge. Painting runs
 * from the top down, from manager to group to row, with the front group last so that it covers the
 * others. A row reads the alarm bits from its channel, merges neighbouring hits into runs and asks
 * the time axis where each run starts and ends. Printing follows the same path with its own sizes,
 * positions and colours.
 */
#include "graph/Alarm.h"

#include <algorithm>

#include "graph/GraphScreen.h"
#include "graph/TimeAxis.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

// Walks the children from last to first and holds the front group back until the end, so it is
// painted over the others. With four visible groups and front = 1 the order is 3, 2, 0, 1.
template <class F>
void ForEachVisibleGroup(const CGAlarmGroupManager* manager, int front, F f) {
  CGAlarmGroup* frontGroup = nullptr;
  int index = manager->GetChildCount();
  for (CGCore* c = manager->GetLastChild(); c; c = c->GetPrevSibling()) {
    // Counted before the filter below, so the index stays the child position that GetChild takes,
    // even when some children are hidden or are not groups.
    --index;
    CGAlarmGroup* group = CGCast<CGAlarmGroup>(c);
    // A hidden front group is dropped here as well; nothing is then held back and the others keep
    // their order.
    if (!group || !CGHasState(group, CG_STATE_VISIBLE)) continue;
    if (index == front) {
      frontGroup = group;
      continue;
    }
    f(group);
  }
  if (frontGroup) f(frontGroup);
}

// Gives an element its parent's visible rectangle instead of its own. Row, group and manager all
// use this, so the question climbs until it reaches the element that holds the manager.
void ParentVisible(const CGPrimitive* self, const CGPrimitive* parent, RECT* out, bool print) {
  if (!parent) {
    if (print) {
      // The qualified name bypasses virtual dispatch. The overrides call this helper, so a plain
      // call would recurse without end.
      self->CGPrimitive::GetVisiblePrintRect(out);
    } else {
      self->CGPrimitive::GetVisibleRect(out);
    }
    return;
  }
  if (print) {
    parent->GetVisiblePrintRect(out);
  } else {
    parent->GetVisibleRect(out);
  }
}

}  // namespace

// ---- Manager

CGAlarmGroupManager::CGAlarmGroupManager(CGCore* parent, int id, uint32_t state)
    : CGGroup(parent, id, state, 0, 0, 0, 0, 0, 1, CG_DARK_GREY) {}

// The index counts children, as front_ does. A child that is not a group is left alone.
void CGAlarmGroupManager::SetChannelData(int index, CGChannel* channel) {
  if (CGAlarmGroup* group = CGCast<CGAlarmGroup>(GetChild(index))) group->SetDataSource(channel);
}

void CGAlarmGroupManager::SetChannelColor(int index, COLORREF color) {
  if (CGAlarmGroup* group = CGCast<CGAlarmGroup>(GetChild(index))) group->SetForeColor(color);
}

void CGAlarmGroupManager::GetVisibleRect(RECT* out) const { ParentVisible(this, ParentElement(), out, false); }
void CGAlarmGroupManager::GetVisiblePrintRect(RECT* out) const { ParentVisible(this, ParentElement(), out, true); }

// The groups lie on top of each other, so the size is the maximum and not the sum. Groups 30 and
// 50 high in a plot 400 high give y = 350 and height 50.
void CGAlarmGroupManager::Layout() {
  int64_t width = 0, height = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    const CGAlarmGroup* group = CGCast<CGAlarmGroup>(c);
    if (!group || !CGHasState(group, CG_STATE_VISIBLE)) continue;
    width = std::max(width, group->GetWidth());
    height = std::max(height, group->GetHeight());
  }
  const CGPrimitive* plot = ParentElement();
  SetPosSize(0, (plot ? plot->GetHeight() : 0) - height, width, height);
}

// The children go first because Layout reads the widths and heights they have just worked out. A
// hidden manager skips the whole subtree, which keeps its old positions.
void CGAlarmGroupManager::LayoutAll() {
  if (!(GetState() & CG_STATE_VISIBLE)) return;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(c)) e->LayoutAll();
  }
  Layout();
}

void CGAlarmGroupManager::ScalePrintLayout(int scale) {
  int64_t width = 0, height = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    const CGAlarmGroup* group = CGCast<CGAlarmGroup>(c);
    if (!group || !CGHasState(group, CG_STATE_VISIBLE)) continue;
    width = std::max(width, group->GetPrintWidth());
    height = std::max(height, group->GetPrintHeight());
  }
  const CGPrimitive* plot = ParentElement();
  SetPrintPosSize(0, (plot ? plot->GetPrintHeight() : 0) - height, width, height);
}

// Same order as LayoutAll: the groups need their print sizes before the manager can take the
// largest.
void CGAlarmGroupManager::ScalePrintLayoutAll(int scale) {
  if (!(GetState() & CG_STATE_VISIBLE)) return;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(c)) e->ScalePrintLayoutAll(scale);
  }
  ScalePrintLayout(scale);
}

void CGAlarmGroupManager::Paint(CDC* dc) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisibleRect(&visible);
  if (IsRectEmpty(visible)) return;
  // Set once for the groups painted below, which share this rectangle because their own visible
  // rectangle comes from their parent.
  CGSetClipRect(dc, visible);
  ForEachVisibleGroup(this, front_, [&](CGAlarmGroup* group) { group->Paint(dc); });
}

void CGAlarmGroupManager::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  ForEachVisibleGroup(this, front_, [&](CGAlarmGroup* group) { group->PrintPaint(dc, info); });
}

void CGAlarmGroupManager::SetBarHeight(int height) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGAlarmGroup* group = CGCast<CGAlarmGroup>(c)) group->SetBarHeight(height);
  }
}

// The state goes to the group and to its rows, because layout and drawing test the visible bit of
// each row as well as that of the group.
void CGAlarmGroupManager::SetGroupState(int index, uint32_t state) {
  if (CGAlarmGroup* group = CGCast<CGAlarmGroup>(GetChild(index))) {
    group->SetState(state);
    group->SetRowsState(state);
  }
}

// Draws only the samples first..last, in the same order as Paint, so that a partial update keeps
// the front group on top.
void CGAlarmGroupManager::DrawRange(CDC* dc, int64_t first, int64_t last) {
  ForEachVisibleGroup(this, front_, [&](CGAlarmGroup* group) { group->DrawRange(dc, first, last); });
}

// ---- Group

CGAlarmGroup::CGAlarmGroup(CGCore* parent, int id, uint32_t state)
    : CGGroup(parent, id, state, 0, 0, 0, 0, 0, 1, CG_DARK_GREY) {}

void CGAlarmGroup::GetVisibleRect(RECT* out) const { ParentVisible(this, ParentElement(), out, false); }
void CGAlarmGroup::GetVisiblePrintRect(RECT* out) const { ParentVisible(this, ParentElement(), out, true); }

// Stacks the visible rows without gaps; a hidden row takes up no height. The width is that of the
// enclosing scroll area's content, or 0 when there is no such ancestor.
void CGAlarmGroup::Layout() {
  const CGScroll* area = CGCast<CGScroll>(CGFindAncestor(GetParent(), &CGScroll::kClassDesc));
  const int64_t width = area ? area->GetContentSize().cx : 0;
  int64_t y = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGAlarm* row = CGCast<CGAlarm>(c);
    if (!row || !CGHasState(row, CG_STATE_VISIBLE)) continue;
    row->SetPosSize(0, y, width, row->GetHeight());
    y += row->GetHeight();
  }
  SetPosSize(0, 0, width, y);
}

void CGAlarmGroup::ScalePrintLayout(int scale) {
  const CGScroll* area = CGCast<CGScroll>(CGFindAncestor(GetParent(), &CGScroll::kClassDesc));
  const int64_t width = area ? area->GetPrintWidth() : 0;
  int64_t y = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGAlarm* row = CGCast<CGAlarm>(c);
    if (!row || !CGHasState(row, CG_STATE_VISIBLE)) continue;
    // Printed rows are a quarter taller than the scaled screen rows. Multiplying before dividing
    // keeps the precision: scale 3 and height 5 give 75 / 4 = 18.
    const int64_t h = scale * row->GetHeight() * 5 / 4;
    row->SetPrintPosSize(0, y, width, h);
    y += h;
  }
  SetPrintPosSize(0, 0, width, y);
}

void CGAlarmGroup::SetDataSource(CGCore* source) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGAlarm* row = CGCast<CGAlarm>(c)) row->SetDataSource(source);
  }
}

void CGAlarmGroup::SetForeColor(COLORREF color) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGAlarm* row = CGCast<CGAlarm>(c)) row->SetForeColor(color);
  }
}

// Changes only the height stored in each row. Layout and ScalePrintLayout read it to place the
// rows and to size the group.
void CGAlarmGroup::SetBarHeight(int height) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGAlarm* row = CGCast<CGAlarm>(c)) row->SetHeight(height);
  }
}

void CGAlarmGroup::SetRowsState(uint32_t state) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGAlarm* row = CGCast<CGAlarm>(c)) row->SetState(state);
  }
}

void CGAlarmGroup::DrawRange(CDC* dc, int64_t first, int64_t last) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGAlarm* row = CGCast<CGAlarm>(c);
    if (row && CGHasState(row, CG_STATE_VISIBLE)) row->DrawRange(dc, first, last);
  }
}

// ---- Row

CGAlarm::CGAlarm(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF color,
                 CGTrendAxis* timeAxis, CGChannel* channel, int bit)
    : CGPrimitive(parent, id, state, x, y, width, height),
      color_(color),
      timeAxis_(timeAxis),
      channel_(channel),
      // A shift by a bit number outside 0..31 is undefined: such an alarm never matches.
      mask_(bit >= 0 && bit < 32 ? uint32_t{1} << bit : 0) {}

void CGAlarm::GetVisibleRect(RECT* out) const { ParentVisible(this, ParentElement(), out, false); }
void CGAlarm::GetVisiblePrintRect(RECT* out) const { ParentVisible(this, ParentElement(), out, true); }

// Without colour printing the bars turn black.
COLORREF CGAlarm::GetPrintColor() const { return CGIsColorPrint() ? color_ : CG_BLACK; }

// Tests one sample against the mask: bit 3 gives mask 8, which matches an alarm value of 10 (8 +
// 2). No channel means off.
bool CGAlarm::IsOnAt(int64_t index) const {
  if (!channel_) return false;
  // Starts at zero, so a sample for which no alarm value is written counts as off.
  uint8_t alarm = 0;
  int status = 3;
  channel_->GetAlarm(index, &alarm, &status);
  return (mask_ & alarm) != 0;
}

// Both ends are included and the search stops at the first hit. An empty range, first > last, is
// off.
bool CGAlarm::IsOnInRange(int64_t first, int64_t last) const {
  for (int64_t i = first; i <= last; ++i) {
    if (IsOnAt(i)) return true;
  }
  return false;
}

void CGAlarm::Draw(CDC* dc) {
  if (!timeAxis_) return;
  int64_t first = 0, last = 0;
  timeAxis_->GetVisibleIndexRange(first, last);
  DrawRange(dc, first, last);
}

void CGAlarm::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!timeAxis_) return;
  int64_t first = 0, last = 0;
  // Printing covers the axis's data range, where Draw takes the visible one.
  timeAxis_->GetDataIndexRange(first, last);
  PrintRange(dc, first, last);
}

// Needs a time axis; DrawRange has checked for one before it gets here. The extra 1 on the right
// keeps a run of a single sample at least one pixel wide.
void CGAlarm::FillRun(CDC* dc, int64_t s, int64_t e, int64_t ox, const RECT& row, const CBrush& brush) const {
  const int64_t left = timeAxis_->IndexToX(s) + ox, right = timeAxis_->IndexToX(e) + ox + 1;
  // The axis works in 64 bits and a RECT in int, so far-off ends are clamped; a plain cast could
  // wrap round and misplace the bar.
  const RECT r{static_cast<int>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX)), row.top + 1,
               static_cast<int>(std::clamp<int64_t>(right, INT32_MIN, INT32_MAX)), row.bottom};
  dc->FillRect(r, &brush);
}

void CGAlarm::DrawRange(CDC* dc, int64_t first, int64_t last) {
  if (!dc) return;
  RECT row;
  GetRectInRoot(&row);
  const CGGraphScreen* plot = CGCast<CGGraphScreen>(CGFindAncestor(GetParent(), &CGGraphScreen::kClassDesc));
  // The separator comes before the early returns, so a row without a channel or samples still
  // shows its line. It spans the whole plot whatever range was asked for.
  if (plot) {
    RECT p;
    plot->GetRectInRoot(&p);
    CGFillHalftoneRect(dc, RECT{p.left, row.top, p.right, row.top + 1}, plot->GetGridColor(), plot->GetBackColor(),
                       plot->GetHalftonePhase());
  }
  // Without a channel n is 0, so last becomes at most -1 and nothing is filled.
  const int64_t n = channel_ ? channel_->GetSampleCount() : 0;
  if (first >= n) return;
  first = std::max<int64_t>(first, 0);
  last = std::min(last, n - 1);
  if (last < first || !timeAxis_) return;
  CGPoint64 origin;
  if (plot) plot->GetOriginInRoot(&origin);
  const CBrush brush(color_);
  const int64_t z = timeAxis_->GetZoom();
  bool open = false;
  int64_t runStart = 0, runEnd = 0;
  // When zoomed out, z samples are tested as one block. With z = 4 and first = 0, alarms at
  // samples 5 and 9 switch on blocks 4..7 and 8..11, which merge into one run 4..11.
  const int64_t step = z > 1 ? z : 1;
  for (int64_t a = first; a <= last; a += step) {
    const int64_t end = a + step - 1;
    const bool on = z > 1 ? IsOnInRange(a, end) : IsOnAt(a);
    if (on) {
      if (!open) runStart = a;
      open = true;
      runEnd = end;
    } else if (open) {
      FillRun(dc, runStart, runEnd, origin.x, row, brush);
      open = false;
    }
  }
  // A run that reaches the end of the range has no later block to close it.
  if (open) FillRun(dc, runStart, runEnd, origin.x, row, brush);
}

// The print counterpart of DrawRange: it tests sample by sample without grouping by zoom, and
// takes its pixels from IndexToPixelInRange.
void CGAlarm::PrintRange(CDC* dc, int64_t first, int64_t last) {
  if (!dc || !timeAxis_) return;
  RECT row;
  GetPrintRectInRoot(&row);
  // Drawn before the range is checked, so an empty row still gets its separator.
  CGDrawLine(dc, row.left, row.top, row.right, row.top, 1, CG_BLACK);
  const int64_t n = channel_ ? channel_->GetSampleCount() : 0;
  first = std::max<int64_t>(first, 0);
  last = std::min(last, n - 1);
  if (last < first) return;
  const CGGraphScreen* plot = CGCast<CGGraphScreen>(CGFindAncestor(GetParent(), &CGGraphScreen::kClassDesc));
  CGPoint64 origin;
  if (plot) plot->GetPrintOriginInRoot(&origin);
  const CBrush brush(GetPrintColor());
  bool open = false;
  int64_t runStart = 0, runEnd = 0;
  auto fill = [&]() {
    const int64_t left = timeAxis_->IndexToPixelInRange(runStart) + origin.x;
    const int64_t right = timeAxis_->IndexToPixelInRange(runEnd) + origin.x + 1;
    dc->FillRect(RECT{static_cast<int>(left), row.top + 1, static_cast<int>(right), row.bottom}, &brush);
  };
  for (int64_t i = first; i <= last; ++i) {
    if (IsOnAt(i)) {
      if (!open) runStart = i;
      open = true;
      runEnd = i;
    } else if (open) {
      fill();
      open = false;
    }
  }
  // Closes a run that lasts up to the final sample.
  if (open) fill();
}

}  // namespace ost
