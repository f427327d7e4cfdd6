/*
 * Keeps a sheet of equally high rows together: a scrolled screen of columns, an optional row title
 * on the left, a title bar on top and the scroll bars. Row changes enter through CGSheet, which
 * updates its own count and passes them to the screen, which passes them to its columns, and to
 * the row title. Scrolling shifts what the back buffer already holds where it can and repaints
 * otherwise, and the window is copied from the buffer last. For printing, the layout must be
 * scaled before pages are counted, and a page is then chosen by setting the print scroll position.
 */
#include "ui/sheet/Sheet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/gdi/PrintInfo.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"
#include "ui/sheet/SheetArray.h"
#include "ui/sheet/Toggles.h"

namespace ost {

// One colour set serves all sheets. The reference is live, so a change through it affects the next
// paint of each sheet that reads these colours.
SSheetColors& SheetColors() {
  static SSheetColors colors;
  return colors;
}

// The disabled state wins over the selection: a selected row that is not enabled still gets the
// disabled colour.
COLORREF SheetCellTextColorFor(uint32_t rowState, bool selected) {
  const SSheetColors& c = SheetColors();
  if (!(rowState & CG_STATE_ENABLED)) return c.disabledText;
  return selected ? c.selectedText : c.cellText;
}

// Saturating product, so huge row counts end at a limit instead of wrapping round. An overflow
// means neither factor is zero, so equal signs give the maximum and unlike signs the minimum: 2^62
// * 4 answers the maximum, 2^62 * -4 the minimum.
int64_t CGSheetMultiply(int64_t a, int64_t b) {
  int64_t r;
  if (!__builtin_mul_overflow(a, b, &r)) return r;
  return (a < 0) == (b < 0) ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// Saturating sum. Only operands of the same sign can overflow, so the sign of b alone tells which
// limit was passed.
int64_t CGSheetAdd(int64_t a, int64_t b) {
  int64_t r;
  if (!__builtin_add_overflow(a, b, &r)) return r;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

namespace {

bool Shown(const CGPrimitive* e) { return CGHasState(e, CG_STATE_VISIBLE); }

int ClampInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// ---- CGSheet

CGSheet::CGSheet(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameWidth,
                 int barThickness, int64_t rowCount, int rowHeight)
    : CGScrollManager(parent, id, state, x, y, width, height, static_cast<uint32_t>(frameWidth), barThickness, 1,
                      CG_DARK_GREY),
      rowHeight_(rowHeight < 1 ? 1 : rowHeight),
      rowCount_(rowCount < 0 ? 0 : rowCount) {}

// Null when the scroll area is not a sheet screen; the callers test for that before using it.
CGSheetScreen* CGSheet::GetScreen() const { return CGCast<CGSheetScreen>(GetScrollArea()); }

// Compares addresses only and never looks into the part, then drops the sheet's pointer to it so
// that later layouts and scrolls do not reach it.
void CGSheet::ForgetPart(const CGPrimitive* part) {
  if (rowTitle_ == part) rowTitle_ = nullptr;
  if (titleBar_ == part) titleBar_ = nullptr;
}

// The sheet's count changes first, then the screen's columns and the row title, so all of them
// hold the same number of rows. A count of zero or less does nothing.
void CGSheet::InsertRows(int64_t at, int64_t count) {
  if (count <= 0) return;
  // Written as a subtraction because the sum itself could overflow.
  if (rowCount_ > std::numeric_limits<int64_t>::max() - count) return;
  rowCount_ += count;
  if (CGSheetScreen* screen = GetScreen()) screen->InsertRows(at, count);
  if (auto* rowTitle = CGCast<CGSheetArray>(rowTitle_)) rowTitle->InsertRows(at, count);
}

// The range must lie wholly inside the rows, otherwise nothing is deleted. With 10 rows, at 8 and
// count 3 stops because 8 > 7; a count above the row count makes the limit negative and stops too.
void CGSheet::DeleteRows(int64_t at, int64_t count) {
  // A negative start would move every column's entries from before its first row.
  if (count <= 0 || at < 0 || at > rowCount_ - count) return;
  rowCount_ -= count;
  if (CGSheetScreen* screen = GetScreen()) screen->DeleteRows(at, count);
  if (auto* rowTitle = CGCast<CGSheetArray>(rowTitle_)) rowTitle->DeleteRows(at, count);
}

// A negative count becomes 0. Columns that are direct children, such as a row title, get the count
// here; those inside the screen get it from the screen.
void CGSheet::SetRowCount(int64_t count) {
  rowCount_ = std::max<int64_t>(count, 0);
  for (int i = 0; i < GetChildCount(); ++i) {
    CGCore* c = GetChild(i);
    if (auto* column = CGCast<CGSheetArray>(c)) {
      column->SetRowCount(rowCount_);
    } else if (auto* screen = CGCast<CGSheetScreen>(c)) {
      screen->SetRowCount(rowCount_);
    }
  }
}

void CGSheet::ScrollRowToCentre(int64_t row) {
  CGSheetScreen* screen = GetScreen();
  if (!screen) return;
  // Row top plus half the difference between row and screen height. For row 100, rows of 20 and a
  // screen of 300 this is 2000 - 140 = 1860, which leaves 140 above the row and 140 below. Near
  // the first row the target is negative.
  const int64_t target =
      CGSheetAdd(CGSheetMultiply(row, rowHeight_), geometry_detail::SaturatingSub(rowHeight_, screen->GetHeight()) / 2);
  if (CGScrollBar* bar = GetVScrollBar()) {
    // The position is read back from the bar, so the screen follows the value the bar has taken
    // and the two agree.
    bar->SetValue(target);
    screen->SetScrollY(bar->GetPosition());
  } else {
    screen->SetScrollPosition(screen->GetScrollPosition().x, target);
  }
}

// The selection may run in either direction and includes both ends: start 7 and end 3 make 5 rows.
// A negative end means that nothing is selected.
int64_t CGSheet::GetSelectedRowCount() const {
  if (selStart_ < 0 || selEnd_ < 0) return 0;
  return std::max(selStart_, selEnd_) - std::min(selStart_, selEnd_) + 1;
}

int64_t CGSheet::GetPrintWidth() const {
  int64_t w = rowTitle_ ? rowTitle_->GetPrintWidth() : 0;
  if (CGSheetScreen* screen = GetScreen()) w += screen->GetPrintContentSize().cx;
  return w;
}

// Answers the first and last row to print, both included; 0 and -1 stand for nothing to print. In
// range mode the rows come from the selection, otherwise from the whole sheet.
void CGSheet::GetPrintRowRange(int64_t* first, int64_t* last) const {
  int64_t f = 0, l = rowCount_ - 1;
  if (CGGetRootPrintRangeMode(this)) {
    if (selStart_ < 0 || selEnd_ < 0) {
      *first = 0;
      *last = -1;
      return;
    }
    f = std::min(selStart_, selEnd_);
    l = std::max(selStart_, selEnd_);
  }
  const int64_t n = GetPrintRowInterval();
  // Moves the last row back to one that the interval really reaches: from 3 to 12 with an interval
  // of 4 the rows are 3, 7 and 11, so the last becomes 11.
  if (l >= f) l = f + n * ((l - f) / n);
  f = std::max<int64_t>(f, 0);
  l = std::min(l, rowCount_ - 1);
  *first = f;
  *last = l;
}

// Without a screen the answer is 1 and not 0, because the print range and the page count divide by
// it.
int CGSheet::GetPrintRowInterval() const {
  CGSheetScreen* screen = GetScreen();
  return screen ? screen->GetPrintRowInterval() : 1;
}

// The interval is held between 1 and the number of rows to print. Asking for 50 with 20 rows gives
// 20, which prints the first row alone. With no rows to print the old interval stays.
void CGSheet::SetPrintRowInterval(int n) {
  CGSheetScreen* screen = GetScreen();
  if (!screen) return;
  if (n <= 0) n = 1;
  const int64_t rows = CGGetRootPrintRangeMode(this) ? GetSelectedRowCount() : rowCount_;
  const int64_t interval = std::min<int64_t>(n, rows);
  if (interval > 0) screen->SetPrintRowInterval(static_cast<int>(interval));
}

// Copies the rows from the back buffer to the window without drawing them, so they must have been
// painted there before.
void CGSheet::ShowRows(int64_t first, int64_t last) {
  CGSheetScreen* screen = GetScreen();
  if (!screen) return;
  CGRect64 band;
  screen->GetRowsRect(first, last, &band);
  const CGRect64 visible = GetVisibleRect64();
  // Stretched to the sheet's left edge so that the row titles beside the screen are copied along
  // with the cells.
  band.left = visible.left;
  CGRect64 shown;
  if (!shown.IntersectRect(band, visible)) return;
  CGCopyBackToWindow(this, ClipToRECT(shown));
}

// The index counts all children of the screen, hidden ones included. An index out of range or a
// child that is not a sheet column does nothing.
void CGSheet::EnsureCellVisible(int columnIndex, int64_t row) {
  CGSheetScreen* screen = GetScreen();
  if (!screen || columnIndex < 0 || columnIndex >= screen->GetChildCount()) return;
  if (auto* column = CGCast<CGSheetArray>(screen->GetChild(columnIndex))) column->EnsureRowVisible(row);
}

// Writes to the shared colour set, so it changes the other sheets as well. Nothing is repainted
// here.
void CGSheet::SetCellColors(COLORREF text, COLORREF cell, COLORREF selectedText, COLORREF selectedCell,
                            COLORREF edgeTopLeft, COLORREF edgeBottomRight) {
  SSheetColors& c = SheetColors();
  c.cellText = text;
  c.cell = cell;
  c.selectedText = selectedText;
  c.selectedCell = selectedCell;
  c.cellEdgeTopLeft = edgeTopLeft;
  c.cellEdgeBottomRight = edgeBottomRight;
}

void CGSheet::SetTitleColors(COLORREF text, COLORREF title, COLORREF pressedText, COLORREF pressedTitle,
                             COLORREF edgeLight, COLORREF edgeDark) {
  SSheetColors& c = SheetColors();
  c.titleText = text;
  c.title = title;
  c.pressedTitleText = pressedText;
  c.pressedTitle = pressedTitle;
  c.titleEdgeLight = edgeLight;
  c.titleEdgeDark = edgeDark;
}

void CGSheet::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  const COLORREF back = GetBackColor();
  // The screen paints the same halftone over its own rectangle: only the bands around it are
  // filled here (a full-window fill is a large part of a sheet's paint).
  RECT screen{};
  if (CGPrimitive* area = GetScrollArea(); CGHasState(area, CG_STATE_VISIBLE)) area->GetRectInRoot(&screen);
  // The rectangle is still empty when the scroll area is hidden, and the whole sheet is then
  // filled. The empty test has to come first: the scroll area's colour is read only once it has
  // given a rectangle.
  if (IsRectEmpty(screen) || GetScrollArea()->GetBackColor() != back) {
    CGFillHalftoneRect(dc, r, back, CGBrightenColor(back), 0);
  } else {
    // The top and bottom bands take the full width, the side bands only the height of the screen,
    // so no part is filled twice.
    const RECT bands[4] = {{r.left, r.top, r.right, screen.top},
                           {r.left, screen.bottom, r.right, r.bottom},
                           {r.left, screen.top, screen.left, screen.bottom},
                           {screen.right, screen.top, r.right, screen.bottom}};
    for (const RECT& band : bands) {
      if (!IsRectEmpty(band)) CGFillHalftoneRect(dc, band, back, CGBrightenColor(back), 0);
    }
  }
  COLORREF light, dark;
  CGGetHighlightShadowColors(back, &light, &dark);
  CGDraw3DFrame(dc, r, 1, dark, light);
  CGScrollBar* v = GetVScrollBar();
  CGScrollBar* h = GetHScrollBar();
  if (CGHasState(v, CG_STATE_ACTIVE) && CGHasState(h, CG_STATE_ACTIVE)) {
    RECT vr, hr;
    v->GetRectInRoot(&vr);
    h->GetRectInRoot(&hr);
    // The two bars leave a square free at the bottom right, from the left of the vertical bar and
    // the top of the horizontal one; no child paints it, so the sheet does.
    const RECT corner{vr.left, hr.top, r.right, r.bottom};
    const SSheetColors& c = SheetColors();
    CGFillRect3D(dc, corner, 1, c.title, c.titleEdgeDark, c.titleEdgeLight);
  }
}

// Shares out the sheet's area: frame, bars, title bar, row title, and the rest for the screen.
// Hidden parts take no room, though the row title and title bar are still given a position and
// size.
void CGSheet::Layout() {
  const int64_t W = GetWidth();
  const int64_t H = GetHeight();
  const int64_t f = static_cast<int32_t>(GetFrameStyle() & 0xFFFF);
  const int64_t t = GetBarThickness();
  CGScrollBar* v = GetVScrollBar();
  CGScrollBar* hb = GetHScrollBar();
  int64_t w = W - 2 * f;
  int64_t h = H - 2 * f;
  const bool vShown = Shown(v);
  const bool hShown = Shown(hb);
  // A bar lies over the frame on its side, so only the part beyond the frame is taken off. With a
  // width of 400, frame 2 and bar 16 this leaves 400 - 4 - 14 = 382, which is 400 - 2 - 16.
  if (vShown) w -= t - f;
  if (hShown) h -= t - f;
  // Has to come before the row title's width is taken from w: the title bar reaches over the row
  // title too.
  if (titleBar_) titleBar_->SetPosSize(f, f, w, titleBar_->GetHeight());
  if (v) v->SetPosSize(W - t, 0, t, hShown ? H - t : H);
  if (hb) hb->SetPosSize(0, H - t, vShown ? W - t : W, t);
  int64_t x0 = f, y0 = f;
  if (Shown(rowTitle_)) {
    x0 += rowTitle_->GetWidth();
    w -= rowTitle_->GetWidth();
  }
  if (Shown(titleBar_)) {
    y0 += titleBar_->GetHeight();
    h -= titleBar_->GetHeight();
  }
  if (rowTitle_) rowTitle_->SetPosSize(f, y0, rowTitle_->GetWidth(), h);
  if (CGScroll* screen = GetScrollArea()) screen->SetPosSize(x0, y0, w, h);
}

// The same division in print units, with each size multiplied by the scale. Frame and scroll bars
// take no room on paper.
void CGSheet::ScalePrintLayout(int scale) {
  CGScrollManager::ScalePrintLayout(scale);
  const int64_t s = scale;
  const int64_t pw = PrintRect().Width();
  const int64_t ph = PrintRect().Height();
  const int64_t rw = Shown(rowTitle_) ? s * rowTitle_->GetWidth() : 0;
  const int64_t th = Shown(titleBar_) ? s * titleBar_->GetHeight() : 0;
  if (CGScroll* screen = GetScrollArea()) screen->SetPrintPosSize(rw, th, pw - rw, ph - th);
  if (rowTitle_) rowTitle_->SetPrintPosSize(0, th, s * rowTitle_->GetWidth(), ph - th);
  if (titleBar_) titleBar_->SetPrintPosSize(0, 0, pw, s * titleBar_->GetHeight());
  // Never below 1, since the printed row range divides by it.
  printRowHeight_ = ClampInt(std::max<int64_t>(1, s * rowHeight_));
}

void CGSheet::ScalePrintLayoutAll(int scale) {
  // The page counts below are worked out from the print sizes, so the scaling has to be done
  // first.
  CGScrollManager::ScalePrintLayoutAll(scale);
  CGSheetScreen* screen = GetScreen();
  if (!screen || !Shown(this)) {
    SetPrintPaging(0, 0, 0, 0, 0, 0);
    return;
  }
  const int across = screen->GetPrintPagesAcross();
  const int64_t r = std::max(1, printRowHeight_);
  // Pages are cut at whole rows. A print height of 1000 with rows of 30 gives 33 rows and a page
  // step of 990. A row higher than the page still counts as one row per page.
  const int64_t rowsPerPage = std::max<int64_t>(1, screen->GetPrintHeight() / r);
  const int64_t pageHeight = rowsPerPage * r;
  int64_t first = 0, last = -1;
  GetPrintRowRange(&first, &last);
  const int64_t n = GetPrintRowInterval();
  int64_t down = 0;
  if (pageHeight > 0 && last >= first) {
    // Counts the rows that the interval picks, then rounds the pages up. Rows 0 to 99 with an
    // interval of 3 are 34 printed rows, and at 33 a page they need 2 pages.
    const int64_t printed = (last - first) / n + 1;
    down = (printed + rowsPerPage - 1) / rowsPerPage;
  }
  SetPrintPaging(across, ClampInt(down), 0, ClampInt(pageHeight), 0, 0);
  // The last page starts a whole number of pages down and shows a whole print screen from
  // there; were the content shorter, its scroll position would be clamped back and repeat rows
  // of the page before (the screen is taller than a page when rows do not fill it).
  const CGSize64 content = screen->GetPrintContentSize();
  // With 4 pages of 990 and a print height of 1000 the content must reach 3 * 990 + 1000 = 3970,
  // even if its rows end at 3000.
  const int64_t lastPageEnd =
      down > 0 ? geometry_detail::Add(CGSheetMultiply(down - 1, pageHeight), screen->GetPrintHeight()) : 0;
  screen->SetPrintContentSize(content.cx, std::max(content.cy, lastPageEnd));
}

// Draws nothing itself: it turns the current page number into an index from 0 and scrolls the
// print screen there, so that the columns print the right part.
void CGSheet::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!info) return;
  SelectPrintPage(static_cast<int>(static_cast<int64_t>(info->m_nCurPage) - firstPageNumber_));
}

// Pages run across first and then down. With 3 pages across, page 7 is column 7 % 3 = 1 and row 7
// / 3 = 2, so y is two page steps.
void CGSheet::SelectPrintPage(int page) {
  CGSheetScreen* screen = GetScreen();
  // A count of zero across would divide by zero below.
  if (!screen || pagesAcross_ <= 0) return;
  if (page < 0) page = 0;
  const int64_t x = screen->GetPrintPageX(page % pagesAcross_);
  const int64_t y = static_cast<int64_t>(page / pagesAcross_) * pageStepY_;
  screen->SetPrintScrollPosition(x, y);
}

// The row title does not move sideways, so only the title bar is repainted with the screen. The
// copy to the window comes last, when both are up to date.
void CGSheet::ScrollToX(int64_t x) {
  if (CGScroll* screen = GetScrollArea()) screen->SetScrollX(x);
  if (titleBar_) titleBar_->PaintToBackBuffer();
  CopyToWindow();
}

namespace {

// The columns a strip repaint can draw row by row: shown sheet columns of their own, and group
// columns whose every column is one of its own that covers its cells whole (the group's row then
// shows exactly what its columns' rows show); nothing else in the screen.
bool RowByRow(const CGScroll* screen, const CGPrimitive* rowTitle) {
  for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling()) {
    const auto* column = CGCast<CGSheetArray>(c);
    // A child of another kind cannot be drawn by rows, so it rules out the strip repaint.
    if (!column) return false;
    if (!(column->GetState() & CG_STATE_VISIBLE)) continue;
    const bool group = CGIsKindOf(column, &CGSGroup::kClassDesc);
    for (CGCore* g = column->GetFirstChild(); g; g = g->GetNextSibling()) {
      const auto* inner = CGCast<CGSheetArray>(g);
      if (!inner) continue;
      if (!group || inner->GetFirstChild() || !inner->CoversCells()) return false;
    }
  }
  // Only the row title's own rows are redrawn in the strip; anything inside it would be left out,
  // so it must have no children.
  return !rowTitle || (CGIsKindOf(rowTitle, &CGSheetArray::kClassDesc) && rowTitle->GetFirstChild() == nullptr);
}

// Moves what the back buffer shows of the rectangle by dy (content up for dy > 0) and answers
// the strip left uncovered.
RECT ShiftBack(CDC* back, const RECT& r, int64_t dy) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int d = static_cast<int>(dy < 0 ? -dy : dy);
  if (dy > 0) {
    back->BitBlt(r.left, r.top, w, h - d, back, r.left, r.top + d, SRCCOPY);
    return RECT{r.left, r.bottom - d, r.right, r.bottom};
  }
  back->BitBlt(r.left, r.top + d, w, h - d, back, r.left, r.top, SRCCOPY);
  return RECT{r.left, r.top, r.right, r.top + d};
}

}  // namespace

// Scrolls by moving the painted rows in the back buffer and drawing just the uncovered ones. On
// false the scroll position is unchanged and the caller must repaint in full; on true the back
// buffer is ready and the caller still has to copy it to the window.
bool CGSheet::ScrollByStrip(int64_t y) {
  CGScroll* screen = GetScrollArea();
  CDC* back = CGGetBackDC(this);
  if (!screen || !back || !CGDrawingEnabled() || !screen->HasEffectiveState(CG_STATE_VISIBLE)) return false;
  if (!RowByRow(screen, rowTitle_)) return false;
  RECT view;
  screen->GetVisibleRect(&view);
  const int64_t old = screen->GetScrollPosition().y;
  // A move of the view's height or more leaves no painted row to keep, so it is left to the full
  // repaint.
  const int64_t dy = y - old;
  const int64_t h = view.bottom - view.top;
  // The background halftone repeats every two pixels: an odd shift would break its pattern.
  if (IsRectEmpty(view) || dy == 0 || dy % 2 != 0 || dy >= h || -dy >= h) return false;
  RECT titles{};
  if (CGHasState(rowTitle_, CG_STATE_VISIBLE) && rowTitle_->HasEffectiveState(CG_STATE_VISIBLE)) {
    rowTitle_->GetVisibleRect(&titles);
    // The row titles scroll with the screen only when they share its rows on the window.
    if (titles.top != view.top || titles.bottom != view.bottom) return false;
  }
  screen->SetScrollPosition(screen->GetScrollPosition().x, y);
  // The screen may settle on another position than the one asked for. The shift by dy would then
  // not match the rows, so the old position is put back before giving up.
  if (screen->GetScrollPosition().y != y) {
    screen->SetScrollPosition(screen->GetScrollPosition().x, old);
    return false;
  }
  // A clip left over from earlier drawing would cut the shift short.
  back->SelectClipRgn(nullptr);
  const RECT strip = ShiftBack(back, view, dy);
  if (!IsRectEmpty(titles)) ShiftBack(back, titles, dy);
  // The rows the strip shows, each drawn whole over the screen's background.
  const int64_t rh = rowHeight_;
  // Takes the strip back to content lines and widens it to whole rows. With rows of 20, a view
  // from 0 to 300, y 50 and dy 40, the strip 260 to 300 is content 310 to 350, rows 15 to 17.
  // Their band is 250 to 310, cut to 300 by the view.
  const int64_t top = y + (strip.top - view.top);
  const int64_t bottom = y + (strip.bottom - view.top);
  const int64_t first = std::max<int64_t>(0, top / rh);
  const int64_t last = std::min(rowCount_ - 1, (bottom - 1) / rh);
  CGRect64 band64(view.left, view.top + first * rh - y, view.right, view.top + (last + 1) * rh - y);
  RECT band = ClipToRECT(band64);
  // Past the last row the band holds no rows. The strip itself is used then, so that at least the
  // background is drawn there.
  if (!IntersectRect(&band, &band, &view)) band = strip;
  CGSetClipRect(back, band);
  // Paints the background alone; the columns' rows go over it afterwards.
  screen->Draw(back);
  for (CGCore* c = screen->GetLastChild(); c; c = c->GetPrevSibling()) {
    auto* column = CGCast<CGSheetArray>(c);
    if (!column || !(column->GetState() & CG_STATE_VISIBLE)) continue;
    // A column's rows may clip to the column itself: each column starts from the band again.
    CGSetClipRect(back, band);
    for (int64_t row = first; row <= last; ++row) column->DrawRow(back, row);
  }
  if (auto* rowTitle = CGCast<CGSheetArray>(rowTitle_); rowTitle && !IsRectEmpty(titles)) {
    for (int64_t row = first; row <= last; ++row) {
      RECT clip{titles.left, band.top, titles.right, band.bottom};
      CGSetClipRect(back, clip);
      rowTitle->DrawRow(back, row);
    }
  }
  return true;
}

// Tries the cheap way first. If that fails, the screen and the row title are brought up to date
// separately; in both cases the window is copied once at the end.
void CGSheet::ScrollToY(int64_t y) {
  if (!ScrollByStrip(y)) {
    if (CGScroll* screen = GetScrollArea()) screen->SetScrollY(y);
    if (rowTitle_) rowTitle_->PaintToBackBuffer();
  }
  CopyToWindow();
}

// ---- CGSheetScreen

CGSheetScreen::CGSheetScreen(CGCore* sheet, int id, uint32_t state) : CGScroll(sheet, id, state) {}

void CGSheetScreen::SetRowCount(int64_t count) {
  for (int i = 0; i < GetChildCount(); ++i) {
    if (auto* column = CGCast<CGSheetArray>(GetChild(i))) column->SetRowCount(count);
  }
}

// Changes the columns alone. Going through CGSheet checks the arguments and keeps the sheet's
// count and the row title in step.
void CGSheetScreen::InsertRows(int64_t at, int64_t count) {
  for (int i = 0; i < GetChildCount(); ++i) {
    if (auto* column = CGCast<CGSheetArray>(GetChild(i))) column->InsertRows(at, count);
  }
}

void CGSheetScreen::DeleteRows(int64_t at, int64_t count) {
  for (int i = 0; i < GetChildCount(); ++i) {
    if (auto* column = CGCast<CGSheetArray>(GetChild(i))) column->DeleteRows(at, count);
  }
}

namespace {

// The page-column walk over the visible columns: `visit` gets each column at which a new page
// column begins (a column wider than the page starts one of its own, never an empty one).
template <class F>
int WalkPageColumns(const CGSheetScreen* screen, F&& visit) {
  // With a page of 100 and columns of 40, 50, 30, 150 and 20, new page columns begin at 30, 150
  // and 20, visited as 1, 2 and 3, and the count is 4. The first page column is not visited, as
  // nothing comes before it.
  const int64_t page = screen->GetPrintWidth();
  int64_t a = 0;
  int k = 0;
  for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling()) {
    const CGPrimitive* column = CGCast<CGPrimitive>(c);
    if (!Shown(column)) continue;
    const int64_t w = column->GetPrintWidth();
    if (a > 0 && a + w > page) {
      ++k;
      a = w;
      if (visit(k, column)) return k;
    } else {
      a += w;
    }
  }
  // Adds the page column still being filled. Without visible columns the count stays 0.
  if (a > 0) ++k;
  return k;
}

}  // namespace

int CGSheetScreen::GetPrintPagesAcross() const {
  return std::max(1, WalkPageColumns(this, [](int, const CGPrimitive*) { return false; }));
}

// Page column 0 starts at 0 because the walk does not report it. A number past the last page
// column also answers 0.
int64_t CGSheetScreen::GetPrintPageX(int n) const {
  if (n <= 0) return 0;
  int64_t x = 0;
  WalkPageColumns(this, [&](int k, const CGPrimitive* column) {
    if (k != n) return false;
    x = column->PrintRect().left;
    return true;
  });
  return x;
}

// Unlike the sheet's method of the same name, this copies only the screen's own area and not the
// row titles.
void CGSheetScreen::ShowRows(int64_t first, int64_t last) {
  CGRect64 band;
  GetRowsRect(first, last, &band);
  CGRect64 shown;
  if (!shown.IntersectRect(band, GetVisibleRect64())) return;
  CGCopyBackToWindow(this, ClipToRECT(shown));
}

// Both rows are included, hence last + 1. With the screen's top at 50, a scroll of 30 and rows of
// 20, rows 2 to 3 lie from 60 to 100. The result is not cut to the visible part.
void CGSheetScreen::GetRowsRect(int64_t first, int64_t last, CGRect64* out) const {
  CGRect64 r;
  GetRectInRoot(&r);
  const CGSheet* sheet = GetSheet();
  const int64_t rh = sheet ? sheet->GetRowHeight() : 1;
  const int64_t top = r.top - GetScrollPosition().y;
  *out = CGRect64(r.left, top + CGSheetMultiply(first, rh), r.right, top + CGSheetMultiply(last + 1, rh));
}

void CGSheetScreen::GetRowsRect(int64_t first, int64_t last, RECT* out) const {
  CGRect64 r;
  GetRowsRect(first, last, &r);
  *out = ClipToRECT(r);
}

int CGSheetScreen::GetPrintRowHeight() const {
  const CGSheet* sheet = GetSheet();
  return sheet ? sheet->GetPrintRowHeight() : 0;
}

// The print scroll position counts printed rows, not sheet rows, as skipped rows leave no gap.
// With first row 0, interval 2, row height 30 and a scroll of 990, the page begins at row 2 * 33 =
// 66.
void CGSheetScreen::GetPrintedRowRange(int64_t* first, int64_t* last) const {
  const CGSheet* sheet = GetSheet();
  const int64_t r = GetPrintRowHeight();
  if (!sheet || r <= 0) {
    *first = 0;
    *last = -1;
    return;
  }
  int64_t f = 0, l = -1;
  sheet->GetPrintRowRange(&f, &l);
  const int64_t n = printRowInterval_;
  const int64_t y = std::max<int64_t>(GetPrintScrollPosition().y, 0);
  const int64_t firstPrinted = f + n * (y / r);
  // The rows after the first one on the page: a height of 1000 with rows of 30 gives 32, so 33
  // rows in all. Truncating towards zero gives 0 for a page lower than one row, which still prints
  // that row.
  const double perPage = std::trunc(static_cast<double>(GetPrintHeight()) / static_cast<double>(r) - 1.0);
  const int64_t lastPrinted = firstPrinted + n * static_cast<int64_t>(perPage);
  *first = firstPrinted;
  *last = std::min(lastPrinted, l);
}

void CGSheetScreen::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  const COLORREF back = GetBackColor();
  const COLORREF light = CGBrightenColor(back);
  const CGSheet* sheet = GetSheet();
  // The background under columns that cover their cells whole is never seen: the halftone goes
  // only where no such column lies (a full fill is a large part of a sheet's paint).
  std::vector<std::pair<int64_t, int64_t>> covered;
  for (CGCore* c = GetFirstChild(); sheet && c; c = c->GetNextSibling()) {
    const auto* column = CGCast<CGSheetArray>(c);
    if (!column || !(column->GetState() & CG_STATE_VISIBLE) || !column->CoversCells()) continue;
    CGRect64 cr;
    column->GetRectInRoot(&cr);
    covered.emplace_back(std::max<int64_t>(cr.left, r.left), std::min<int64_t>(cr.right, r.right));
  }
  if (covered.empty()) {
    CGFillHalftoneRect(dc, r, back, light, 0);
    return;
  }
  // The sweep below goes from left to right and needs the columns ordered by their left edge.
  std::sort(covered.begin(), covered.end());
  const int64_t rowsTop = int64_t{r.top} - GetScrollPosition().y;
  const int64_t rowsBottom =
      geometry_detail::Add(rowsTop, CGSheetMultiply(sheet->GetRowHeight(), sheet->GetRowCount()));
  // Columns hide the background only between the first and the last row. Five rows of 20 in a
  // screen 300 high leave the lower 200 to be filled across the full width.
  const int top = static_cast<int>(std::clamp<int64_t>(rowsTop, r.top, r.bottom));
  const int bottom = static_cast<int>(std::clamp<int64_t>(rowsBottom, r.top, r.bottom));
  if (top > r.top) CGFillHalftoneRect(dc, RECT{r.left, r.top, r.right, top}, back, light, 0);
  if (bottom < r.bottom) CGFillHalftoneRect(dc, RECT{r.left, bottom, r.right, r.bottom}, back, light, 0);
  int64_t x = r.left;
  for (auto [left, right] : covered) {
    if (left > x)
      CGFillHalftoneRect(dc, RECT{static_cast<int>(x), top, static_cast<int>(left), bottom}, back, light, 0);
    // The maximum keeps x from moving back when a column ends inside one already passed.
    x = std::max(x, right);
  }
  if (x < r.right) CGFillHalftoneRect(dc, RECT{static_cast<int>(x), top, r.right, bottom}, back, light, 0);
}

// Puts the visible columns side by side, each as high as all rows together. Hidden ones take no
// width.
void CGSheetScreen::Layout() {
  const CGSheet* sheet = GetSheet();
  if (!sheet) return;
  const int64_t height = CGSheetMultiply(sheet->GetRowHeight(), sheet->GetRowCount());
  int64_t x = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGPrimitive* column = CGCast<CGPrimitive>(c);
    if (!Shown(column)) continue;
    column->SetPosSize(x, 0, column->GetWidth(), height);
    x += column->GetWidth();
  }
  SetContentSize(x, height);
  // Set again because the content may have shrunk, so that the position is checked against the new
  // size.
  SetScrollPosition(GetScrollPosition().x, GetScrollPosition().y);
}

// Children first: the layout adds up the column widths, which their own layout may change.
void CGSheetScreen::LayoutAll() {
  if (!Shown(this)) return;
  for (int i = 0; i < GetChildCount(); ++i) {
    CGPrimitive* e = CGCast<CGPrimitive>(GetChild(i));
    if (Shown(e)) e->LayoutAll();
  }
  Layout();
}

void CGSheetScreen::ScalePrintLayout(int scale) {
  const CGSheet* sheet = GetSheet();
  if (!sheet) return;
  const int64_t height = CGSheetMultiply(CGSheetMultiply(sheet->GetRowHeight(), sheet->GetRowCount()), scale);
  int64_t x = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGPrimitive* column = CGCast<CGPrimitive>(c);
    if (!Shown(column)) continue;
    column->SetPrintPosSize(x, 0, column->GetPrintWidth(), height);
    x += column->GetPrintWidth();
  }
  SetPrintContentSize(x, height);
  SetPrintScrollPosition(GetPrintScrollPosition().x, GetPrintScrollPosition().y);
}

// Columns are scaled before they are placed, since placing reads their print widths. Hidden
// columns are scaled as well but get no place.
void CGSheetScreen::ScalePrintLayoutAll(int scale) {
  if (!Shown(this)) return;
  for (int i = 0; i < GetChildCount(); ++i) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(GetChild(i))) e->ScalePrintLayoutAll(scale);
  }
  ScalePrintLayout(scale);
}

void CGSheetScreen::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisiblePrintRect(&visible);
  if (IsRectEmpty(visible)) return;
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    CGPrimitive* e = CGCast<CGPrimitive>(c);
    if (!e) continue;
    // Pages break between columns, so a column that does not fit this page is left out here
    // instead of being printed cut off.
    if (auto* column = CGCast<CGSheetArray>(e); column && !column->FitsPrintPage()) continue;
    e->PrintPaint(dc, info);
  }
}

}  // namespace ost
