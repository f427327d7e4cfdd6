/*
 * Numbers the sheet's rows in a column beside the scrolled cells and turns mouse presses and drags
 * there into the sheet's row selection. Vertical placement comes from the scroll area, so drawing,
 * hit testing and dragging follow its scroll position. The mouse handlers change the selection in
 * the sheet first, then SelectionChanged repaints and fires the event. A drag outside the column
 * leaves its point in the shared lastDragPoint and starts a timer, and OnTimer scrolls and extends
 * the selection from that point.
 */
#include "ui/sheet/Line.h"

#include <algorithm>
#include <vector>

#include "foundation/lang/LangStrings.h"
#include "platform/WideFormat.h"
#include "platform/gdi/PrintInfo.h"
#include "platform/window/WindowMessages.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr const char16_t* kDefaultFormat = u"%I64d";
constexpr int kAutoScrollTimer = 1;
constexpr uint32_t kAutoScrollMs = 50;
// One point for all columns: OnMouseMove stores it and OnTimer reads it, since a timer tick brings
// no pointer position of its own.
CGPoint64 lastDragPoint;

bool EndsWith(const CString& s, const char16_t* tail) {
  const int n = static_cast<int>(std::char_traits<char16_t>::length(tail));
  return s.GetLength() >= n && std::u16string_view(s.c_str() + s.GetLength() - n, n) == tail;
}

}  // namespace

// GetNumberText supplies a single 64-bit value, so a format that asks for more, or for another
// size, must not get through. "%5I64d" passes; "%d" fails for its size, "%I64d/%I64d" for its
// second conversion, and "%*I64d" because the '*' takes an argument of its own.
bool CGIsRowNumberFormat(const char16_t* format) {
  if (!format) return false;
  std::vector<CString> specs;
  CollectFormatSpecs(format, specs);
  if (specs.size() != 1) return false;
  const CString& spec = specs[0];
  if (std::u16string_view(spec.c_str(), spec.GetLength()).find(u'*') != std::u16string_view::npos) return false;
  for (const char16_t* size : {u"I64", u"ll"}) {
    for (const char16_t* type : {u"d", u"i", u"u", u"o", u"x", u"X"}) {
      if (EndsWith(spec, (std::u16string(size) + type).c_str())) return true;
    }
  }
  return false;
}

CGSLine::CGSLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                 unsigned titleId, int alignment, int numberOffset, unsigned formatId)
    : CGSheetArray(sheet, id, state, hasRowStates, width, frameWidth, fontSize, titleId),
      numberOffset_(numberOffset),
      alignment_(alignment) {
  SetFormat(formatId ? LoadLangString(formatId).c_str() : nullptr);
  Register();
}

CGSLine::CGSLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                 const char16_t* title, int alignment, int numberOffset, const char16_t* format)
    : CGSheetArray(sheet, id, state, hasRowStates, width, frameWidth, fontSize, title),
      numberOffset_(numberOffset),
      alignment_(alignment) {
  SetFormat(format);
  Register();
}

void CGSLine::Register() {
  if (CGSheet* sheet = ParentSheet()) sheet->RegisterRowTitleGadget(this);
}

CGSLine::~CGSLine() {
  if (CGSheet* sheet = ParentSheet()) sheet->ForgetPart(this);
}

void CGSLine::Detach() {
  if (CGSheet* sheet = ParentSheet()) sheet->ForgetPart(this);
  CGSheetArray::Detach();
}

// Null or a format that fails the check falls back to the default, so format_ holds exactly one
// 64-bit integer conversion whenever GetNumberText uses it.
void CGSLine::SetFormat(const char16_t* format) {
  format_ = CString(format && CGIsRowNumberFormat(format) ? format : kDefaultFormat);
}

CGPoint64 CGSLine::LastDragPoint() { return lastDragPoint; }
void CGSLine::SetLastDragPoint(const CGPoint64& point) { lastDragPoint = point; }

void CGSLine::GetNumberText(int64_t row, CString* out) const {
  const long long number = static_cast<long long>(row) + numberOffset_;
  *out = CString(FormatWide(format_.c_str(), number).c_str());
  CGApplyDecimalSeparator(out);
}

// ---- Geometry borrowed from the screen

CGScroll* CGSLine::GetScrollArea() const {
  const CGSheet* sheet = ParentSheet();
  return sheet ? sheet->GetScrollArea() : nullptr;
}

// Left and right come from the column, the top from the scroll area, whose rows the numbers must
// stay level with. With the screen's top at 40, rows of 20 and a scroll position of 50, row 3 runs
// from 40 + 60 - 50 = 50 to 70. Without a scroll area the rows are stacked from the column's own
// top.
void CGSLine::GetRowRect64(int64_t row, CGRect64* out) const {
  CGRect64& r = *out;
  GetRectInRoot(&r);
  const int64_t offset = CGSheetMultiply(row, GetRowHeight());
  if (const CGScroll* screen = GetScrollArea()) {
    CGRect64 s;
    screen->GetRectInRoot(&s);
    r.top = geometry_detail::Sub(geometry_detail::Add(s.top, offset), screen->GetScrollPosition().y);
  } else {
    r.top = geometry_detail::Add(r.top, offset);
  }
  r.bottom = geometry_detail::Add(r.top, GetRowHeight());
}

namespace {

// With the column's top at 40, a scroll position of 50 and rows of 20, y = 65 gives (65 - 40 + 50)
// / 20 = 3. The row may lie outside the existing ones, which the callers handle, and the row
// height must not be 0.
int64_t ScrolledRow(const CGSLine* line, const CGPoint64& point) {
  int64_t y = geometry_detail::SaturatingSub(point.y, line->Rect().top);
  if (const CGScroll* screen = line->GetScrollArea())
    y = geometry_detail::SaturatingSub(y, geometry_detail::Neg(screen->GetScrollPosition().y));
  return y / line->GetRowHeight();
}

}  // namespace

int64_t CGSLine::RowFromPoint(const CGPoint64& point) const {
  const int64_t x = point.x - Rect().left;
  if (x < 0 || x >= GetWidth()) return -1;
  const int64_t row = ScrolledRow(this, point);
  return row < 0 || row >= GetRowCount() ? -1 : row;
}

int64_t CGSLine::RowFromPointClamped(const CGPoint64& point) const {
  // With no rows the upper bound would be -1, below the lower one, which std::clamp does not
  // allow. The 0 returned then is not a valid row.
  if (GetRowCount() <= 0) return 0;
  return std::clamp<int64_t>(ScrolledRow(this, point), 0, GetRowCount() - 1);
}

void CGSLine::GetVisibleRect(RECT* out) const {
  CGSheetArray::GetVisibleRect(out);
  const CGSheet* sheet = GetSheet();
  if (!sheet) return;
  const CGScrollBar* bar = sheet->GetVScrollBar();
  const int64_t barWidth = CGHasState(bar, CG_STATE_VISIBLE) ? bar->GetWidth() : 0;
  CGRect64 r;
  GetRectInRoot(&r);
  const int64_t right = r.left + std::min(GetWidth(), std::max<int64_t>(0, sheet->GetWidth() - 2 - barWidth));
  if (out->right > right) out->right = static_cast<int>(std::max<int64_t>(right, out->left));
}

// A change that would use up the room left by the frame and scroll bar is dropped whole, not cut
// to fit: in a sheet 200 wide with a frame of 2 and a 16-pixel bar, width 181 is accepted and 182
// refused.
void CGSLine::ResizeBy(int64_t delta) {
  const CGSheet* sheet = GetSheet();
  if (!sheet) return;
  const CGScrollBar* bar = sheet->GetVScrollBar();
  const int64_t barWidth = CGHasState(bar, CG_STATE_VISIBLE) ? bar->GetWidth() : 0;
  const int64_t frame = static_cast<int32_t>(sheet->GetFrameStyle() & 0xFFFF);
  if (std::max<int64_t>(0, GetWidth() + delta) < sheet->GetWidth() - frame - barWidth) CGSheetArray::ResizeBy(delta);
}

// Rows are placed by their rank in the printed range, not by row number. With first row 10, an
// interval of 2 and a height of 30, row 16 is (16 - 10) / 2 = 3 steps, or 90, down from the first.
void CGSLine::GetPrintRowRect(int64_t row, RECT* out) const {
  CGRect64 r;
  GetPrintRectInRoot(&r);
  const int64_t h = GetPrintRowHeight();
  int64_t first = 0, last = -1;
  GetPrintRange(&first, &last);
  if (const auto* screen = CGCast<CGSheetScreen>(GetScrollArea())) {
    CGRect64 s;
    screen->GetPrintRectInRoot(&s);
    const int64_t step = CGSheetMultiply(h, (row - first) / GetPrintRowInterval());
    r.top = geometry_detail::Sub(geometry_detail::Add(s.top, step), screen->GetPrintScrollPosition().y);
  }
  r.bottom = geometry_detail::Add(r.top, h);
  *out = ClipToRECT(r);
}

// ---- Drawing

void CGSLine::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const SSheetColors& c = SheetColors();
  const bool selected = IsRowSelected(row);
  if (selected) {
    CGFillRect3D(dc, r, 1, c.pressedTitle, c.titleEdgeDark, c.titleEdgeLight);
  } else {
    CGFillRect3D(dc, r, 1, c.title, c.titleEdgeLight, c.titleEdgeDark);
  }
  CString text;
  GetNumberText(row, &text);
  CGDrawTextInRect(dc, r, 5, alignment_, selected ? c.pressedTitleText : c.titleText, GetFont(), text, 1);
}

void CGSLine::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  RECT r;
  GetRowRect(row, &r);
  DrawCell(dc, r, row);
}

void CGSLine::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawCell(dc, r, row); });
}

void CGSLine::PrintTitle(CDC* dc, int top, int bottom) {
  if (!dc) return;
  RECT r;
  GetPrintRectInRoot(&r);
  r.top = top;
  r.bottom = bottom;
  CGDrawRectEdges(dc, r, CG_EDGE_TOP | CG_EDGE_BOTTOM | CG_EDGE_LEFT | CG_EDGE_RIGHT, CG_BLACK);
  CGDrawTextInRect(dc, r, CG_ALIGN_CENTER, CG_BLACK, GetFittingPrintTitleFont(dc), GetTitle(), 1);
}

void CGSLine::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  const int margin = 5 * CGGetPrintScale();
  ForEachPrintedRow([&](int64_t row, const RECT& r) {
    CGDrawRectEdges(dc, r, CG_EDGE_BOTTOM | CG_EDGE_LEFT | CG_EDGE_RIGHT, CG_BLACK);
    CString text;
    GetNumberText(row, &text);
    CGDrawTextInRect(dc, r, margin, alignment_, CG_BLACK, GetPrintFont(), text, 1);
  });
}

// ---- Row selection

void CGSLine::SelectionChanged() {
  // The guard tells whether the column outlived the painting; without it the event could be fired
  // from a destroyed object.
  CGElementGuard guard(this);
  PaintToBackBuffer();
  CGSheet* sheet = GetSheet();
  if (sheet) {
    if (CGScroll* screen = sheet->GetScrollArea()) screen->PaintToBackBuffer();
    sheet->CopyToWindow();
  }
  if (guard.Alive()) FireEvent(CG_EVENT_VALUE_CHANGED);
}

void CGSLine::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if (!HasEffectiveState(CG_STATE_ACTIVE)) return;
  // A Shift press keeps the start row and goes through the drag code: with row 2 selected, a Shift
  // press on row 6 selects 2 to 6.
  if (flags & MK_SHIFT) {
    OnMouseMove(flags, point);
    return;
  }
  CGSheet* sheet = GetSheet();
  if (!sheet) return;
  const int64_t row = RowFromPoint(point);
  sheet->SetSelection(row, row);
  SelectionChanged();
}

void CGSLine::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  if (!HasEffectiveState(CG_STATE_ACTIVE)) return;
  lastDragPoint = point;
  if (Rect().PtInRect(point)) {
    CGStopTimer(this);
  } else if (CGGetRunningTimer() != kAutoScrollTimer) {
    CGStartTimer(this, kAutoScrollTimer, kAutoScrollMs);
  }
  CGSheet* sheet = GetSheet();
  if (!sheet) return;
  const int64_t row = RowFromPointClamped(point);
  int64_t start, end;
  sheet->GetSelection(&start, &end);
  // A press below the rows cleared the selection; there is no start to extend from.
  if (start < 0) return;
  // Moves within one row stop here, without a repaint or an event. The start row stays put while
  // the end may pass it: dragging from row 6 up to row 2 sets (6, 2).
  if (row != end && row >= 0) {
    sheet->SetSelection(start, row);
    SelectionChanged();
  }
}

void CGSLine::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  if (!HasEffectiveState(CG_STATE_ACTIVE)) return;
  CGStopTimer(this);
  CGSheet* sheet = GetSheet();
  if (!sheet) return;
  const int64_t row = RowFromPointClamped(point);
  int64_t start, end;
  sheet->GetSelection(&start, &end);
  if (start >= 0 && row != end) {
    sheet->SetSelection(start, row);
    SelectionChanged();
  }
}

void CGSLine::OnTimer(int id) {
  if (id != kAutoScrollTimer) {
    CGSheetArray::OnTimer(id);
    return;
  }
  CGSheet* sheet = GetSheet();
  CGScroll* screen = GetScrollArea();
  if (!sheet || !screen) return;
  const int64_t y = lastDragPoint.y - Rect().top;
  const int64_t H = GetHeight();
  const int64_t pos = screen->GetScrollPosition().y;
  // The distance beyond the edge, so scrolling speeds up the further out the pointer is: in a
  // column 200 high, a pointer 230 below its top scrolls 30 a tick, and one 12 above it scrolls by
  // -12. At either end of the content it stays 0 and the timer stops.
  int64_t d = 0;
  if (y > H) {
    if (pos < screen->GetContentSize().cy - screen->GetHeight()) d = y - H;
  } else if (y < 0 && pos >= 1) {
    d = y;
  } else {
    CGStopTimer(this);
  }
  bool scrolled = false;
  if (d != 0) {
    if (CGScrollBar* bar = sheet->GetVScrollBar()) {
      bar->SetValue(bar->GetPosition() + d);
      screen->SetScrollY(bar->GetPosition());
    } else {
      screen->SetScrollPosition(screen->GetScrollPosition().x, pos + d);
    }
    scrolled = screen->GetScrollPosition().y != pos;
  } else if (y > H || y < 0) {
    CGStopTimer(this);
  }
  // Looked up after scrolling: the pointer has not moved, but another row may lie under it now.
  const int64_t row = RowFromPointClamped(lastDragPoint);
  int64_t start, end;
  sheet->GetSelection(&start, &end);
  if (row == end && !scrolled) return;
  const bool changed = row != end;
  sheet->SetSelection(start, row);
  // SelectionChanged does not fit here: a tick also has to repaint the scroll bar, and one that
  // scrolls without changing the end row must not fire the event.
  CGElementGuard guard(this);
  PaintToBackBuffer();
  screen->PaintToBackBuffer();
  if (CGScrollBar* bar = sheet->GetVScrollBar()) bar->PaintToBackBuffer();
  sheet->CopyToWindow();
  if (changed && guard.Alive()) FireEvent(CG_EVENT_VALUE_CHANGED);
}

}  // namespace ost
