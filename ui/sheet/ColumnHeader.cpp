/*
 * Shows the titles of a sheet's columns in a bar and turns pointer input on that bar into title
 * clicks and column resizing. OnMouseOver runs ahead of a press and decides its meaning: it stores
 * the grip under the pointer in resizeTarget_, and the button handlers treat the press as a drag
 * if that is set and as a title press otherwise. A title press lives in pressedTitle_ from button
 * down until the action has run, while the armed flag kept by CGSheetArray says whether the
 * pointer is still over it. Both pointers refer to columns the header does not own, so
 * ForgetColumn has to clear them when a column goes.
 */
#include "ui/sheet/ColumnHeader.h"

#include <cstdlib>

#include "platform/gdi/PrintInfo.h"
#include "platform/window/Cursor.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"

namespace ost {

CGSColumn::CGSColumn(CGCore* sheet, int id, uint32_t state, int height)
    : CGSheetGadget(sheet, id, state, 0, 0, 0, height) {
  if (auto* s = CGCast<CGSheet>(sheet)) s->RegisterColumnTitleBar(this);
}

CGSColumn::~CGSColumn() {
  if (auto* s = CGCast<CGSheet>(GetParent())) s->ForgetPart(this);
}

// The sheet is reached through GetParent(), so it is told to forget this part before the base
// class detaches.
void CGSColumn::Detach() {
  if (auto* s = CGCast<CGSheet>(GetParent())) s->ForgetPart(this);
  CGSheetGadget::Detach();
}

CGSheetScreen* CGSColumn::Screen() const {
  const CGSheet* sheet = GetSheet();
  return sheet ? sheet->GetScreen() : nullptr;
}

CGPrimitive* CGSColumn::RowTitle() const {
  const CGSheet* sheet = GetSheet();
  return sheet ? sheet->GetRowTitleGadget() : nullptr;
}

// ---- Drawing

void CGSColumn::DrawTitleCell(CDC* dc, const RECT& r, bool framed, int button, uint32_t state, CGFont* font,
                              const CString& text) {
  const SSheetColors& c = SheetColors();
  if (framed) CGFillRect3D(dc, r, 1, c.title, c.titleEdgeLight, c.titleEdgeDark);
  // A title that is no button keeps the plain text look whatever the column's state.
  if (button && state != CG_STATE_ACTIVE) {
    CGDrawEngravedText(dc, r, CG_ALIGN_CENTER, c.title, font, text);
  } else {
    CGDrawTextInRect(dc, r, CG_ALIGN_CENTER, c.titleText, font, text, 1);
  }
}

void CGSColumn::DrawPressedTitleCell(CDC* dc, const RECT& r, bool framed, int button, uint32_t state, CGFont* font,
                                     const CString& text) {
  const SSheetColors& c = SheetColors();
  // The light and dark edge colours trade places against DrawTitleCell, which makes the cell look
  // sunken.
  if (framed) CGFillRect3D(dc, r, 1, c.title, c.titleEdgeDark, c.titleEdgeLight);
  if (button && state != CG_STATE_ACTIVE) {
    CGDrawEngravedText(dc, r, CG_ALIGN_CENTER, c.title, font, text);
  } else {
    CGDrawTextInRect(dc, r, CG_ALIGN_CENTER, c.pressedTitleText, font, text, 1);
  }
}

// By default hovering looks the same as the released title; a derived header can override this.
void CGSColumn::DrawHoverTitleCell(CDC* dc, const RECT& r, bool framed, int button, uint32_t state, CGFont* font,
                                   const CString& text) {
  DrawTitleCell(dc, r, framed, button, state, font, text);
}

void CGSColumn::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  if (CGSheetScreen* screen = Screen()) {
    const int64_t x0 = screen->GetScrollPosition().x;
    const int64_t x1 = x0 + screen->GetWidth();
    for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling()) {
      auto* column = CGCast<CGSheetArray>(c);
      if (!column || !(column->GetState() & CG_STATE_VISIBLE)) continue;
      // Column rectangles are in the screen's scrolled content, as are x0 and x1. At scroll
      // position 100 with a width of 300, a column ending at 100 or starting at 400 is skipped.
      if (column->Rect().right <= x0 || column->Rect().left >= x1) continue;
      if (column == pressedTitle_ && CGSheetArray::PressArmed()) {
        column->DrawTitlePressed(dc, r.top, r.bottom);
      } else {
        column->DrawTitle(dc, r.top, r.bottom);
      }
    }
  }
  // Drawn after the columns, so that it covers the titles that have scrolled beneath it.
  if (auto* rowTitle = CGCast<CGSheetArray>(RowTitle())) {
    if (rowTitle == pressedTitle_ && CGSheetArray::PressArmed()) {
      rowTitle->DrawTitlePressed(dc, r.top, r.bottom);
    } else {
      rowTitle->DrawTitle(dc, r.top, r.bottom);
    }
  }
}

// Needs pressedTitle_ still set, so a caller must clear that pointer after the repaint and not
// before.
void CGSColumn::DrawReleasedTitle(CDC* dc) {
  if (!dc || !pressedTitle_) return;
  RECT r;
  GetRectInRoot(&r);
  pressedTitle_->DrawTitle(dc, r.top, r.bottom);
  auto* rowTitle = CGCast<CGSheetArray>(RowTitle());
  if (rowTitle && rowTitle != pressedTitle_) rowTitle->DrawTitle(dc, r.top, r.bottom);
}

void CGSColumn::DrawPressedTitle(CDC* dc) {
  if (!dc || !pressedTitle_) return;
  RECT r;
  GetRectInRoot(&r);
  pressedTitle_->DrawTitlePressed(dc, r.top, r.bottom);
  auto* rowTitle = CGCast<CGSheetArray>(RowTitle());
  if (rowTitle && rowTitle != pressedTitle_) rowTitle->DrawTitle(dc, r.top, r.bottom);
}

void CGSColumn::GetVisibleRect(RECT* out) const {
  CGSheetGadget::GetVisibleRect(out);
  const CGSheet* sheet = GetSheet();
  if (!sheet) return;
  const CGScrollBar* bar = sheet->GetHScrollBar();
  const int64_t barHeight = CGHasState(bar, CG_STATE_VISIBLE) ? bar->GetHeight() : 0;
  CGRect64 r;
  GetRectInRoot(&r);
  // The bar may reach down to the sheet's height less the scroll bar and 2 pixels: for a height of
  // 200 and a bar of 17, 181 below the header's top. The later max against out->top keeps the
  // rectangle from turning upside down.
  const int64_t limit = r.top + std::max<int64_t>(0, sheet->GetHeight() - barHeight - 2);
  if (out->bottom > limit) out->bottom = static_cast<int>(std::max<int64_t>(limit, out->top));
}

// ---- What lies under the pointer

bool CGSColumn::IsOverTitle(const CGSheetArray* gadget, const CGPoint64& point) const {
  return gadget && TitleGadgetAt(point) == gadget;
}

CGSheetArray* CGSColumn::TitleGadgetAt(const CGPoint64& point) const {
  if (point.y < Rect().top || point.y >= Rect().bottom) return nullptr;
  CGPrimitive* rowTitle = RowTitle();
  // The row title is tested ahead of the columns because it lies over them.
  if (rowTitle && rowTitle->GetState() == CG_STATE_ACTIVE && point.x >= rowTitle->Rect().left &&
      point.x < rowTitle->Rect().right) {
    return CGCast<CGSheetArray>(rowTitle);
  }
  if (point.x < Rect().left || point.x >= Rect().right) return nullptr;
  const CGSheetScreen* screen = Screen();
  if (!screen) return nullptr;
  // A row title that is visible but not active still hides the columns beneath it, so the point
  // hits nothing.
  if (rowTitle && (rowTitle->GetState() & CG_STATE_VISIBLE) && point.x < rowTitle->Rect().right) return nullptr;
  // Converts from sheet to scrolled content coordinates: x 250 with the screen at 50 and a scroll
  // of 100 becomes 300.
  const int64_t x = point.x - screen->Rect().left + screen->GetScrollPosition().x;
  for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* column = CGCast<CGSheetArray>(c);
    if (!column || (column->GetState() & CG_STATE_ACTIVE) != CG_STATE_ACTIVE) continue;
    if (x >= column->Rect().left && x < column->Rect().right) return column;
  }
  return nullptr;
}

namespace {

// A column that holds columns of its own: its children take part in resizing, never itself.
bool IsGroupColumn(const CGSheetArray* column) {
  for (CGCore* c = column->GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGIsKindOf(c, &CGSheetArray::kClassDesc)) return true;
  }
  return false;
}

// Adds up the widths in child order, carrying the running right edge through nested groups.
// Columns that cannot be resized still move the edge on, while those with state 0 take no room.
// The last edge within 8 pixels wins: with edges at 60 and 64, a pointer at 62 takes the second
// column, so a very narrow column can still be widened.
void WalkResizeEdges(const CGCore* parent, int64_t x, int64_t* edge, CGSheetArray** candidate) {
  for (CGCore* c = parent->GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* column = CGCast<CGSheetArray>(c);
    if (!column || column->GetState() == 0) continue;
    if (IsGroupColumn(column)) {
      WalkResizeEdges(column, x, edge, candidate);
      continue;
    }
    *edge += column->GetWidth();
    if (column->IsResizable() && std::llabs(*edge - x) < 9) *candidate = column;
  }
}

}  // namespace

CGSheetArray* CGSColumn::ResizeTargetAt(const CGPoint64& point) const {
  const int64_t x = point.x - Rect().left;
  CGPrimitive* rowTitle = RowTitle();
  const int64_t R = CGHasState(rowTitle, CG_STATE_VISIBLE) ? rowTitle->GetWidth() : 0;
  // Further left the pointer is over the row title, where the edges of columns scrolled beneath it
  // must not react.
  if (x < R - 8) return nullptr;
  CGSheetArray* candidate = nullptr;
  auto* rowTitleColumn = CGCast<CGSheetArray>(rowTitle);
  if (std::llabs(R - x) <= 8 && rowTitleColumn && rowTitleColumn->IsResizable()) candidate = rowTitleColumn;
  if (const CGSheetScreen* screen = Screen()) {
    // The first column starts at the row title's right edge, less the scroll. With R = 40, a
    // scroll of 30 and a width of 100, its grip is at 110. A column edge found here replaces the
    // row title as candidate.
    int64_t edge = R - screen->GetScrollPosition().x;
    WalkResizeEdges(screen, x, &edge, &candidate);
  }
  return candidate;
}

// ---- Pointer

void CGSColumn::ShowPressedLook(bool pressed) {
  CDC* dc = CGGetBackDC(this);
  if (!dc) return;
  RECT visible;
  GetVisibleRect(&visible);
  // The titles are painted outside a full Draw, so the clip has to be set here to keep them off
  // the horizontal scroll bar.
  CGSetClipRect(dc, visible);
  if (pressed) {
    DrawPressedTitle(dc);
  } else {
    DrawReleasedTitle(dc);
  }
  CopyToWindow();
}

void CGSColumn::RedrawSheet() {
  if (CGSheet* sheet = GetSheet()) {
    sheet->LayoutAll();
    sheet->Redraw();
  }
}

void CGSColumn::OnMouseOver(const CGPoint64& point) {
  if (GetState() != CG_STATE_ACTIVE) return;
  // The starting point from which a resize drag measures its first step.
  lastPoint_ = point;
  resizeTarget_ = ResizeTargetAt(point);
  CGSetSystemCursor(this, resizeTarget_ ? IDC_SIZEWE : IDC_ARROW);
  CGSheetGadget::OnMouseOver(point);
}

void CGSColumn::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if (GetState() == CG_STATE_ACTIVE && !resizeTarget_) {
    CGSheetArray* gadget = TitleGadgetAt(point);
    // Pressing a title that is no button, or empty space, drops the previous press.
    pressedTitle_ = gadget && gadget->IsTitleButton() ? gadget : nullptr;
    if (pressedTitle_) {
      CGSheetArray::SetPressArmed(true);
      ShowPressedLook(true);
    }
  }
  CGSheetGadget::OnLButtonDown(flags, point);
}

void CGSColumn::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  if (GetState() == CG_STATE_ACTIVE) {
    if (resizeTarget_) {
      const int64_t dx = point.x - lastPoint_.x;
      const int64_t width = resizeTarget_->GetWidth() + dx;
      int64_t minimum, maximum;
      resizeTarget_->GetWidthLimits(&minimum, &maximum);
      // A step outside the limits is refused whole and lastPoint_ stays, so the next step is
      // measured from the last accepted position. With width 100 and minimum 50, a move 60 to the
      // left proposes 40 and is refused; coming back to 45 left proposes 55 and is taken.
      if (width >= minimum && width <= maximum) {
        resizeTarget_->ResizeBy(dx);
        lastPoint_ = point;
        RedrawSheet();
      }
    } else if (pressedTitle_) {
      const bool armed = IsOverTitle(pressedTitle_, point) && pressedTitle_->IsTitleButton();
      // Repaints just when the pointer crosses the title's border, not on each move.
      if (armed != CGSheetArray::PressArmed()) {
        CGSheetArray::SetPressArmed(armed);
        ShowPressedLook(armed);
      }
    }
  }
  CGSheetGadget::OnMouseMove(flags, point);
}

void CGSColumn::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  if (GetState() == CG_STATE_ACTIVE && !resizeTarget_ && pressedTitle_) {
    const bool over = IsOverTitle(pressedTitle_, point) && pressedTitle_->IsTitleButton();
    CGSheetArray::SetPressArmed(false);
    ShowPressedLook(false);
    if (over) {
      // The event handler may destroy this header, in which case no member may be touched and the
      // base call is skipped too. pressedTitle_ is cleared after OnAction because OnAction reads
      // it.
      CGElementGuard guard(this);
      OnAction();
      if (!guard.Alive()) return;
    }
    pressedTitle_ = nullptr;
  }
  CGSheetGadget::OnLButtonUp(flags, point);
}

void CGSColumn::OnLButtonDblClk(uint32_t flags, const CGPoint64& point) {
  if (GetState() == CG_STATE_ACTIVE && resizeTarget_) {
    // ResizeBy takes a difference: a column 130 wide with a default of 80 is resized by -50.
    resizeTarget_->ResizeBy(resizeTarget_->GetDefaultWidth() - resizeTarget_->GetWidth());
    RedrawSheet();
    return;
  }
  CGSheetGadget::OnLButtonDblClk(flags, point);
}

void CGSColumn::OnMouseLeave(const CGPoint64& point) {
  resizeTarget_ = nullptr;
  CGSetSystemCursor(this, IDC_ARROW);
  CGSheetGadget::OnMouseLeave(point);
}

void CGSColumn::OnAction() {
  CGSheetArray* pressed = pressedTitle_;
  if (!pressed) return;
  CGSheet* sheet = GetSheet();
  if (!sheet || pressed != RowTitle()) {
    pressed->FireEvent(CG_EVENT_TITLE_CLICKED);
    return;
  }
  int64_t start, end;
  sheet->GetSelection(&start, &end);
  // A selection may run upwards, so the ends are ordered first: in a sheet of 10 rows, 9 to 0
  // counts as everything selected and is cleared.
  const int64_t low = std::min(start, end), high = std::max(start, end);
  if (low == 0 && high == sheet->GetRowCount() - 1) {
    sheet->SetSelection(-1, -1);
  } else {
    sheet->SetSelection(0, sheet->GetRowCount() - 1);
  }
  // The selection is already changed when the event fires, so a handler sees the new one. It may
  // also destroy the sheet, hence the check before the redraw.
  CGElementGuard guard(sheet);
  pressed->FireEvent(CG_EVENT_TITLE_CLICKED);
  if (guard.Alive()) sheet->Redraw();
}

// ---- Paper

void CGSColumn::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  RECT r;
  GetPrintRectInRoot(&r);
  if (const CGSheetScreen* screen = Screen()) {
    const int64_t x0 = screen->GetPrintScrollPosition().x;
    const int64_t x1 = x0 + screen->GetPrintWidth();
    for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling()) {
      auto* column = CGCast<CGSheetArray>(c);
      if (!column || !(column->GetState() & CG_STATE_VISIBLE)) continue;
      // Unlike on screen, a title is printed just where its column fits completely: on a page from
      // 0 to 1000, a column from 950 to 1050 is left out.
      if (column->PrintRect().left < x0 || column->PrintRect().right > x1) continue;
      column->PrintTitle(dc, r.top, r.bottom);
    }
  }
  if (auto* rowTitle = CGCast<CGSheetArray>(RowTitle())) rowTitle->PrintTitle(dc, r.top, r.bottom);
}

}  // namespace ost
