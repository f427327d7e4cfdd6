#include "screens/ListScreen.h"

#include <algorithm>
#include <climits>

#include "model/document/DataDoc.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/PrintInfo.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

CGPoint64 g_lastDragPoint;

constexpr int kShiftKey = 4;  // MK_SHIFT

int Clip32(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

int TextWidth(CDC* dc, const CString& text) { return dc->GetTextExtentPoint32(text.c_str(), text.GetLength()).cx; }

// The prefix of n characters followed by "...".
CString Candidate(const CString& text, int n) {
  CString c = text.Left(n);
  c += u"...";
  return c;
}

}  // namespace

// ---- CGSkListScreen

CGSkListScreen::CGSkListScreen(CGScrollManager* manager, int id, uint32_t state)
    : CGSkListScroll(manager, id, state), font_(CGGetFont(CGGetBaseFontSize(), 0, 0)) {}

CGPoint64 CGSkListScreen::GetLastDragPoint() { return g_lastDragPoint; }

int64_t CGSkListScreen::ClampRow(int64_t row) const {
  const int64_t count = GetRowCount();
  return row >= count ? count - 1 : row;
}

void CGSkListScreen::SetSelectionRows(int64_t anchor, int64_t end) {
  const int64_t count = std::max<int64_t>(GetRowCount(), 0);
  selectionAnchor_ = std::min(anchor, count);
  selectionEnd_ = std::min(end, count);
}

void CGSkListScreen::SetSelection(int64_t a, int64_t b) {
  a = ClampRow(a);
  b = ClampRow(b);
  if (a < 0 || b < 0) {
    selectionAnchor_ = selectionEnd_ = -1;
    return;
  }
  if (a <= b) {
    SetSelectionRows(a, b + 1);
  } else {
    SetSelectionRows(a + 1, b);
  }
}

bool CGSkListScreen::IsRowSelected(int64_t row) const {
  return std::min(selectionAnchor_, selectionEnd_) <= row && row < std::max(selectionAnchor_, selectionEnd_);
}

void CGSkListScreen::GetVisibleRows(int64_t* first, int64_t* last) const {
  const int64_t h = GetRowHeight();
  const int64_t count = GetRowCount();
  if (h <= 0 || count <= 0 || GetHeight() <= 0) {
    *first = 0;
    *last = -1;
    return;
  }
  const int64_t y = GetScrollPosition().y;
  *first = y / h;
  *last = std::min(*first + ((y % h) + GetHeight() - 1) / h + 1, count - 1);
}

void CGSkListScreen::GetRowRect(int64_t row, CGRect64* out) const {
  CGRect64 area;
  GetRectInRoot(&area);
  const int64_t h = GetRowHeight();
  const int64_t left = area.left - GetScrollPosition().x;
  const int64_t top = area.top + row * h - GetScrollPosition().y;
  *out = CGRect64(left, top, left + GetContentWidth(), top + h);
}

void CGSkListScreen::FillBackground(CDC* dc, const RECT& r) { CGFillRect3D(dc, r, 0, kListBackColor, 0, 0); }

COLORREF CGSkListScreen::GetRowTextColor(bool selected) const {
  const SListColorSet& c = GetListScreenSkin();
  if (HasEffectiveState(CG_STATE_ACTIVE)) return selected ? c.SelectedTextColor : c.TextColor;
  return selected ? c.DisabledSelectedTextColor : c.DisabledTextColor;
}

void CGSkListScreen::DrawRow(CDC* dc, const RECT& r, int64_t row) {
  const bool selected = IsRowSelected(row);
  const bool odd = (row & 1) != 0;
  const SListColorSet& c = GetListScreenSkin();
  const COLORREF fill = selected ? (odd ? c.SelectedOddRowColor : c.SelectedRowColor) : (odd ? c.OddRowColor : c.RowColor);
  const SSkBorderColors& b =
      selected ? (odd ? c.SelectedOddRowBorder : c.SelectedRowBorder) : (odd ? c.OddRowBorder : c.RowBorder);
  CGFillRectWithBorders(dc, r, 1, fill, b.Left, b.Top, b.Right, b.Bottom);
  DrawRowContent(dc, r, row, selected);
}

void CGSkListScreen::PrintRow(CDC* dc, const RECT& r, int64_t row) { PrintRowContent(dc, r, row, IsRowSelected(row)); }

void CGSkListScreen::Draw(CDC* dc) {
  RECT area;
  GetRectInRoot(&area);
  FillBackground(dc, area);
  int64_t first = 0, last = -1;
  GetVisibleRows(&first, &last);
  if (first <= last) {
    CGRect64 row;
    GetRowRect(first, &row);
    const int64_t h = GetRowHeight();
    for (int64_t r = first; r <= last; ++r) {
      DrawRow(dc, ClipToRECT(row), r);
      row.OffsetRect(0, h);
    }
  }
  DrawSelectionBoundaries(dc);
}

void CGSkListScreen::DrawSelectionBoundaries(CDC* dc) {
  const int64_t count = GetRowCount();
  const int64_t h = GetRowHeight();
  const SListColorSet& c = GetListScreenSkin();
  CGRect64 area;
  GetRectInRoot(&area);
  for (const int64_t e : {selectionAnchor_, selectionEnd_}) {
    if (e < 0 || e > count) continue;
    const int64_t y = area.top + e * h - GetScrollPosition().y;
    // Lines more than a pixel away from the screen cannot show; skip them before the 32-bit clip.
    if (y < area.top - 2 || y > area.bottom + 1) continue;
    const RECT outer{Clip32(area.left), Clip32(y - 1), Clip32(area.right), Clip32(y + 2)};
    CGFillRect3D(dc, outer, 0, c.MarkerColor, 0, 0);
    const RECT inner{Clip32(area.left), Clip32(y), Clip32(area.right), Clip32(y + 1)};
    CGFillRect3D(dc, inner, 0, c.MarkerInnerColor, 0, 0);
  }
}

void CGSkListScreen::Layout() {
  SetContentSize(GetContentWidth(), static_cast<int64_t>(GetRowHeight()) * std::max<int64_t>(GetRowCount(), 0));
  dragAnchor_ = dragEnd_ = -1;
  SetSelectionRows(selectionAnchor_, selectionEnd_);
  CGSkListScroll::Layout();
}

void CGSkListScreen::SetLogFont(const LOGFONTW& logFont) {
  if (CGFont* f = CGGetFontIndirect(logFont)) font_ = f;
}

int64_t CGSkListScreen::RowAtPoint(const CGPoint64& point, bool* outside) const {
  *outside = false;
  const int64_t h = GetRowHeight();
  const int64_t y = point.y - Rect().top + GetScrollPosition().y;
  int64_t row = h > 0 ? y / h : 0;
  if (y < 0) row = -1;  // the integer division rounds towards 0
  if (row < 0) {
    row = 0;
    *outside = true;
  }
  const int64_t count = GetRowCount();
  if (row >= count) {
    row = count - 1;
    *outside = true;
  }
  return row;
}

void CGSkListScreen::SelectionChanged() {
  Redraw();
  FireEvent(CG_EVENT_VALUE_CHANGED);
}

void CGSkListScreen::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if ((flags & kShiftKey) && dragAnchor_ != -1) {
    OnMouseDrag(flags, point);
    return;
  }
  bool outside = false;
  const int64_t row = RowAtPoint(point, &outside);
  dragAnchor_ = dragEnd_ = row;
  SetSelection(row, row);
  SelectionChanged();
}

void CGSkListScreen::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  if ((flags & MK_LBUTTON) && dragAnchor_ != -1) OnMouseDrag(flags, point);
}

void CGSkListScreen::OnMouseDrag(uint32_t flags, const CGPoint64& point) {
  g_lastDragPoint = point;
  if (HitTest(point, CG_STATE_VISIBLE)) {
    CGStopTimer(this);
  } else {
    CGStartTimer(this, kListDragTimer, kListDragIntervalMs);
  }
  bool outside = false;
  const int64_t row = RowAtPoint(point, &outside);
  if (row == dragEnd_) return;
  dragEnd_ = row;
  SetSelection(dragAnchor_, row);
  SelectionChanged();
}

void CGSkListScreen::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  CGStopTimer(this);
  if (dragAnchor_ == -1) return;
  bool outside = false;
  const int64_t row = RowAtPoint(point, &outside);
  if (row == dragEnd_) return;
  dragEnd_ = row;
  SetSelection(dragAnchor_, row);
  SelectionChanged();
}

void CGSkListScreen::OnTimer(int id) {
  if (id != kListDragTimer) {
    CGSkListScroll::OnTimer(id);
    return;
  }
  CGScrollManager* manager = nullptr;
  for (CGCore* p = GetParent(); p && !manager; p = p->GetParent()) manager = CGCast<CGScrollManager>(p);
  int64_t d = g_lastDragPoint.y - Rect().top;
  const int64_t height = GetHeight();
  const int64_t y = GetScrollPosition().y;
  const int64_t end = std::max<int64_t>(GetContentSize().cy - height, 0);
  auto scrollTo = [&](int64_t to) {
    if (!manager) return;
    manager->SetScrollPos(GetScrollPosition().x, std::clamp<int64_t>(to, 0, end));
  };
  if (d > height) {
    if (y < end) {
      scrollTo(y + d - height);
    } else {
      CGStopTimer(this);
      d = 0;
    }
  } else if (d < 0 && y > 0) {
    scrollTo(y + d);
  } else {
    CGStopTimer(this);
    d = 0;
  }
  bool outside = false;
  const int64_t row = RowAtPoint(g_lastDragPoint, &outside);
  if (row == dragEnd_ && d == 0) return;
  dragEnd_ = row;
  SetSelection(dragAnchor_, row);
  if (manager) {
    manager->Redraw();
  } else {
    Redraw();
  }
  if (d != 0) FireEvent(CG_EVENT_VALUE_CHANGED);
}

void CGSkListScreen::OnNotify(int code, void* data) {
  if (code == kListNotifyBind && data) document_ = static_cast<CGDataDoc*>(data);
  CGSkListScroll::OnNotify(code, data);
}

void CGSkListScreen::EllipsizeText(CDC* dc, int width, CString* text, CGFont* font) {
  if (!dc || !text) return;
  CFont* old = font ? dc->SelectObject(CGFont::GetFont(font)) : nullptr;
  if (TextWidth(dc, *text) > width) {
    // The candidates grow with n; the longest that fits is found by halving the range of n
    // between one that fits (lo, 0 = none) and one that does not (hi).
    int lo = 0;
    int hi = text->GetLength() + 1;
    while (hi - lo > 1) {
      const int mid = lo + (hi - lo) / 2;
      if (TextWidth(dc, Candidate(*text, mid)) <= width) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    // Half a surrogate pair is never kept.
    if (lo > 0 && text->GetAt(lo - 1) >= 0xD800 && text->GetAt(lo - 1) <= 0xDBFF) --lo;
    *text = lo > 0 ? Candidate(*text, lo) : CString();
  }
  if (old) dc->SelectObject(old);
}

// ---- Printing

void CGSkListScreen::ScalePrintLayout(int scale) {
  printScale_ = std::max(scale, 1);
  printFont_ = CGGetFont(printScale_ * CGGetBaseFontSize(), 0, 0);
  const int64_t rowHeight = static_cast<int64_t>(printScale_) * GetRowHeight();
  const int64_t rows = rowHeight > 0 ? GetPrintHeight() / rowHeight - 1 : 0;
  rowsPerPage_ = static_cast<int>(std::clamp<int64_t>(rows, 0, INT_MAX));
}

bool CGSkListScreen::RangeOnly() const {
  return document_ && document_->GetPrintParam().GetTimeRangeOnly() != 0;
}

void CGSkListScreen::GetPrintDataRange(int64_t* first, int64_t* last) const {
  *first = 0;
  *last = -1;
  if (!document_) return;
  const SPrintParam& p = document_->GetPrintParam();
  const SPreciseTime s = p.GetStartTime();
  const SPreciseTime e = p.GetEndTime();
  int64_t a = document_->GetDataNoAtTimeAll(s);
  if (PreciseTimeLess(document_->GetTimeOfDataNo(a), s)) ++a;
  int64_t b = document_->GetDataNoAtTimeAll(e);
  if (PreciseTimeGreater(document_->GetTimeOfDataNo(b), e)) --b;
  *first = a;
  *last = b;
}

// The rows of the print range: false when the range is empty or holds no row. Lists that do
// not map data numbers to rows print all their rows.
bool CGSkListScreen::RangeRows(int64_t* first, int64_t* last) const {
  *first = 0;
  *last = -1;
  const int64_t count = GetPrintRowCount();
  if (!MapsDataRangeToRows()) {
    *last = count - 1;
    return count > 0;
  }
  int64_t a = 0, b = -1;
  GetPrintDataRange(&a, &b);
  if (b < a) return false;
  DataRangeToRows(a, b, first, last);
  *last = std::min(*last, count - 1);
  return *first <= *last;
}

int CGSkListScreen::GetPageCount(CDC* dc) {
  const int64_t r = rowsPerPage_;
  if (r <= 0) return 1;
  int64_t pages = 0;
  if (RangeOnly()) {
    int64_t first = 0, last = -1;
    if (!RangeRows(&first, &last)) return 1;
    pages = (last - first + r) / r;
  } else {
    pages = (GetPrintRowCount() + r - 1) / r;
  }
  return pages <= 0 ? 1 : static_cast<int>(std::min<int64_t>(pages, INT_MAX));
}

void CGSkListScreen::GetPageRows(int page, int64_t* first, int64_t* last) const {
  const int64_t r = rowsPerPage_;
  *first = 0;
  *last = -1;
  if (r <= 0 || page < 0) return;
  if (!RangeOnly()) {
    *first = page * r;
    *last = std::min((page + 1) * r - 1, GetPrintRowCount() - 1);
    return;
  }
  int64_t a = 0, b = -1;
  if (!RangeRows(&a, &b)) return;
  if (document_->GetPrintParam().GetFixedPageSize()) {
    *first = b - a + 1 <= r ? a : b - r + 1;
    *last = b;
    return;
  }
  *first = a + page * r;
  *last = std::min(a + (page + 1) * r - 1, b);
}

void CGSkListScreen::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || !info) return;
  CGRect64 area;
  GetPrintRectInRoot(&area);
  const int left = Clip32(area.left), right = Clip32(area.right);
  CGDrawLine(dc, left, Clip32(area.top + 1), right, Clip32(area.top + 1), 1, kListPrintBlack);
  const int64_t h = static_cast<int64_t>(GetRowHeight()) * printScale_;
  CGRect64 row(area.left, area.top + 2, area.right, area.top + 2 + h);
  int64_t first = 0, last = -1;
  GetPageRows(static_cast<int>(info->m_nCurPage) - 1, &first, &last);
  for (int64_t i = first; i <= last; ++i) {
    PrintRow(dc, ClipToRECT(row), i);
    row.OffsetRect(0, h);
  }
  CGDrawLine(dc, left, Clip32(row.top), right, Clip32(row.top), 1, kListPrintBlack);
}

// ---- CGList

CGList::CGList(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, uint32_t frameWidth,
               int barThickness)
    : CGScrollManager(parent, id, state, x, y, width, height, frameWidth, barThickness, 1, kListBackColor) {}

void CGList::Layout() {
  const int64_t f = GetFrameStyle() & 0xFFFF;
  const int64_t t = GetBarThickness();
  const int64_t w = GetWidth();
  const int64_t h = GetHeight();
  const int64_t headerHeight = header_ ? header_->GetHeight() : 0;
  CGScrollBar* vBar = GetVScrollBar();
  CGScrollBar* hBar = GetHScrollBar();
  int64_t aw = w - 2 * f;
  int64_t ah = h - 2 * f;
  if (vBar && vBar->HasEffectiveState(CG_STATE_ACTIVE)) aw -= t;
  if (hBar && hBar->HasEffectiveState(CG_STATE_ACTIVE)) ah -= t;
  CGSkListScreen* screen = GetListScreen();
  if (screen) screen->SetPosSize(f + 1, headerHeight + f + 1, aw - 1, ah - headerHeight - 2);
  if (vBar) vBar->SetPosSize(w - f - t, f, t, ah);
  if (hBar) {
    hBar->SetPosSize(f, h - f - t, aw, t);
    if (screen) hBar->SetRange(0, screen->GetContentWidth(), screen->GetWidth());
  }
  if (header_) {
    const int64_t position = hBar ? hBar->GetPosition() : 0;
    header_->SetPosSize(f - position, f, screen ? screen->GetContentWidth() : aw, headerHeight);
  }
  FireEvent(CG_EVENT_LAYOUT);
}

void CGList::ScalePrintLayoutAll(int scale) {
  if (!(GetState() & CG_STATE_VISIBLE)) return;
  if (header_) {
    // The header row prints at its screen size times the scale; its buttons are arranged in it.
    header_->SetPrintSize(header_->GetWidth() * scale, header_->GetHeight() * scale);
    header_->ScalePrintLayoutAll(scale);
  }
  ScalePrintLayout(scale);
  if (CGSkListScreen* screen = GetListScreen()) screen->ScalePrintLayoutAll(scale);
}

void CGList::ScalePrintLayout(int scale) {
  const int64_t headerHeight = header_ ? header_->GetPrintHeight() : 0;
  if (header_) header_->SetPrintPosSize(0, 0, GetPrintWidth(), headerHeight);
  if (CGSkListScreen* screen = GetListScreen())
    screen->SetPrintPosSize(0, headerHeight, GetPrintWidth(), std::max<int64_t>(GetPrintHeight() - headerHeight, 0));
}

void CGList::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || !header_) return;
  CGRect64 r;
  header_->GetPrintRectInRoot(&r);
  const int left = Clip32(r.left), right = Clip32(r.right);
  CGDrawLine(dc, left, Clip32(r.top), right, Clip32(r.top), 1, kListPrintBlack);
  CGDrawLine(dc, left, Clip32(r.bottom), right, Clip32(r.bottom), 1, kListPrintBlack);
}

void CGList::OnHorizontalScroll(int64_t position) {
  if (!header_) return;
  // As Layout places it: the frame width left of the content's origin.
  header_->MoveTo((GetFrameStyle() & 0xFFFF) - position, header_->Rect().top);
  header_->Redraw();
}

void CGList::ScrollToX(int64_t x) {
  OnHorizontalScroll(x);
  CGScrollManager::ScrollToX(x);
}

int CGList::GetPageCount(CDC* dc) {
  CGSkListScreen* screen = GetListScreen();
  return screen ? screen->GetPageCount(dc) : 1;
}

void CGSkListScreen::Relayout() {
  LayoutAll();
  if (auto* parent = CGCast<CGPrimitive>(GetParent())) {
    parent->LayoutAll();
    if (parent->GetState() & CG_STATE_VISIBLE) parent->Redraw();
  }
}

}  // namespace ost
