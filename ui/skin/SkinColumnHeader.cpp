/*
 * Draws the titles of a skinned sheet header and turns pointer events over them into look changes
 * and title clicks. Two members carry the state between events: hovered_ here and pressedTitle_
 * from the base header. Draw picks a look for each title it shows from these and the cursor, while
 * the pointer handlers repaint just the affected titles through PaintLook. The three cell painters
 * differ in image index, offsets and colours and meet in DrawFramedTitle. OnMouseOver and
 * OnMouseLeave paint the old title released before they change hovered_, because DrawReleasedTitle
 * reads it to find that title.
 */
#include "ui/skin/SkinColumnHeader.h"

#include "ui/framework/Draw.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/SkinSheet.h"

namespace ost {

namespace {

int TextWidth(CDC* dc, CGFont* font, const CString& text) {
  if (!dc || !font) return 0;
  // The previous font goes back into the DC before returning, so measuring leaves the caller's
  // selection as it was.
  CFont* old = dc->SelectObject(CGFont::GetFont(font));
  const int cx = dc->GetTextExtent(text).cx;
  dc->SelectObject(old);
  return cx;
}

}  // namespace

template <class Base>
CGFont* CGSkTitleLooks<Base>::FitTitleFont(CDC* dc, int available, const CString& text) {
  // An empty face name is passed on as null, not as an empty string.
  const char16_t* face = titleFont_.lfFaceName[0] ? reinterpret_cast<const char16_t*>(titleFont_.lfFaceName) : nullptr;
  const int style = TitleSkin().FontStyle;
  const int escapement = titleFont_.lfEscapement;
  int n = titleFont_.lfHeight;
  CGFont* font = CGGetFontByFace(face, n, style, escapement);
  int width = TextWidth(dc, font, text);
  // With a height of 12 and a text that first fits at 9, the fonts 12, 11, 10 and 9 are requested
  // and 9 is returned. At 4 the loop stops even if the text is still too wide, and a starting
  // height of 4 or less is used unchanged.
  while (width > available && n > 4) {
    --n;
    font = CGGetFontByFace(face, n, style, escapement);
    width = TextWidth(dc, font, text);
  }
  return font;
}

template <class Base>
bool CGSkTitleLooks<Base>::CursorInParent(CGPoint64* out) const {
  CGPoint64 client;
  if (!CGGetCursorPoint(this, &client)) return false;
  // The parent's coordinates begin where the header's rectangle in root coordinates begins,
  // less the header's own position in them.
  CGRect64 inRoot;
  this->GetRectInRoot(&inRoot);
  // Example: a header at 20 in its parent and at 120 in the root has a parent origin of 100, so a
  // cursor at 130 gives 30.
  out->x = client.x - (inRoot.left - this->Rect().left);
  out->y = client.y - (inRoot.top - this->Rect().top);
  return true;
}

template <class Base>
void CGSkTitleLooks<Base>::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  this->GetRectInRoot(&r);
  CGPoint64 cursor;
  const bool haveCursor = CursorInParent(&cursor);
  const bool enabled = Enabled();
  auto drawOne = [&](CGSheetArray* column) {
    // The pressed look needs the pointer over the title at this moment; a pressed title the
    // pointer has left falls through to the tests below.
    if (column == this->pressedTitle_ && enabled && haveCursor && this->IsOverTitle(column, cursor) &&
        column->IsTitleButton()) {
      column->DrawTitlePressed(dc, r.top, r.bottom);
    } else if (column == hovered_ && enabled && column->HasState(CG_STATE_ACTIVE)) {
      column->DrawTitleHover(dc, r.top, r.bottom);
    } else {
      column->DrawTitle(dc, r.top, r.bottom);
    }
  };
  if (CGSheetScreen* screen = this->Screen()) {
    const int64_t x0 = screen->GetScrollPosition().x;
    const int64_t x1 = x0 + screen->GetWidth();
    for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling()) {
      auto* column = CGCast<CGSheetArray>(c);
      if (!column || !(column->GetState() & CG_STATE_VISIBLE)) continue;
      // Columns that merely touch the edge of the view are skipped. With a scroll position of 100
      // and a width of 300, a column spanning 40 to 100 is left out and one spanning 390 to 450 is
      // drawn.
      if (column->Rect().right <= x0 || column->Rect().left >= x1) continue;
      drawOne(column);
    }
  }
  // Drawn after the scrolled titles, so it covers any of them that overlaps it. The partial
  // repaints below keep the same order.
  if (auto* rowTitle = CGCast<CGSheetArray>(this->RowTitle())) drawOne(rowTitle);
}

template <class Base>
void CGSkTitleLooks<Base>::DrawHoverTitle(CDC* dc) {
  if (!dc) return;
  RECT r;
  this->GetRectInRoot(&r);
  if (hovered_) hovered_->DrawTitleHover(dc, r.top, r.bottom);
  auto* rowTitle = CGCast<CGSheetArray>(this->RowTitle());
  if (rowTitle && rowTitle != hovered_) rowTitle->DrawTitle(dc, r.top, r.bottom);
}

template <class Base>
void CGSkTitleLooks<Base>::DrawReleasedTitle(CDC* dc) {
  if (!dc) return;
  RECT r;
  this->GetRectInRoot(&r);
  // Neither pointer is changed here; the callers do that afterwards. The comparisons below keep a
  // title that plays two roles from being drawn twice.
  CGSheetArray* pressed = this->pressedTitle_;
  if (hovered_) hovered_->DrawTitle(dc, r.top, r.bottom);
  if (pressed && pressed != hovered_) pressed->DrawTitle(dc, r.top, r.bottom);
  auto* rowTitle = CGCast<CGSheetArray>(this->RowTitle());
  if (rowTitle && rowTitle != hovered_ && rowTitle != pressed) rowTitle->DrawTitle(dc, r.top, r.bottom);
}

template <class Base>
void CGSkTitleLooks<Base>::DrawFramedTitle(CDC* dc, const RECT& r, bool framed, int image, const CString& text,
                                           POINT shadow, POINT offset, COLORREF color) {
  if (!dc) return;
  const SSkSColumnSkin& s = TitleSkin();
  // Without a frame neither background nor image is painted, and the text goes over whatever the
  // DC already holds.
  if (framed) {
    dc->FillSolidRect(r, this->GetBackColor());
    const CGSkinImageBitmaps& images = TitleImages();
    CGSkSheet::DrawNinePatch(dc, r, s.Title, images, image);
  }
  // The side edges of the image limit the font size only; the text is still centred in the whole
  // rectangle.
  CGFont* font = FitTitleFont(dc, (r.right - r.left) - s.Title.EdgeLeft - s.Title.EdgeRight, text);
  // The shadow goes first so that the text lies on top of it.
  CGDrawTextInRect(dc, r, 0, CG_ALIGN_CENTER, shadow, s.ShadowColor, font, text, 0);
  CGDrawTextInRect(dc, r, 0, CG_ALIGN_CENTER, offset, color, font, text, 0);
}

template <class Base>
void CGSkTitleLooks<Base>::DrawTitleCell(CDC* dc, const RECT& r, bool framed, int button, uint32_t state, CGFont*,
                                         const CString& text) {
  const SSkSColumnSkin& s = TitleSkin();
  const bool enabled = state == CG_STATE_ACTIVE;
  // Image 0 is the enabled title and 1 the disabled one; the pressed and hover painters use 2 and
  // 3. The disabled text colour is kept for titles that are buttons, so a plain title keeps its
  // normal colour.
  DrawFramedTitle(dc, r, framed, enabled ? 0 : 1, text, POINT{s.ShadowOffsetX, s.ShadowOffsetY}, POINT{0, 0},
                  button && !enabled ? s.DisabledTextColor : s.TextColor);
}

template <class Base>
void CGSkTitleLooks<Base>::DrawPressedTitleCell(CDC* dc, const RECT& r, bool framed, int, uint32_t, CGFont*,
                                                const CString& text) {
  const SSkSColumnSkin& s = TitleSkin();
  // Text and shadow move together: with a pressed offset of 1 and a shadow offset of 1, the text
  // is shifted by 1 and the shadow by 2.
  DrawFramedTitle(dc, r, framed, 2, text,
                  POINT{s.PressedOffsetX + s.ShadowOffsetX, s.PressedOffsetY + s.ShadowOffsetY},
                  POINT{s.PressedOffsetX, s.PressedOffsetY}, s.PressedTextColor);
}

template <class Base>
void CGSkTitleLooks<Base>::DrawHoverTitleCell(CDC* dc, const RECT& r, bool framed, int, uint32_t, CGFont*,
                                              const CString& text) {
  const SSkSColumnSkin& s = TitleSkin();
  DrawFramedTitle(dc, r, framed, 3, text, POINT{s.ShadowOffsetX, s.ShadowOffsetY}, POINT{0, 0}, s.HoverTextColor);
}

// ---- Pointer

template <class Base>
template <class F>
void CGSkTitleLooks<Base>::PaintLook(F&& paint) {
  // Without a back buffer nothing is painted, but the callers still update their state, which a
  // later Draw then shows.
  CDC* dc = CGGetBackDC(this);
  if (!dc) return;
  RECT visible;
  this->GetVisibleRect(&visible);
  CGSetClipRect(dc, visible);
  paint(dc);
  // The overlay has to follow each title repaint, since the titles may have been painted over it.
  PaintOverlay(dc);
  this->CopyToWindow();
}

template <class Base>
void CGSkTitleLooks<Base>::OnMouseEnter(const CGPoint64& point) {
  if (!Enabled()) return;
  CGSheetGadget::OnMouseEnter(point);
  CGSheetArray* gadget = this->TitleGadgetAt(point);
  if (gadget && gadget->IsTitleButton()) {
    hovered_ = gadget;
    PaintLook([&](CDC* dc) { DrawHoverTitle(dc); });
  }
}

template <class Base>
void CGSkTitleLooks<Base>::OnMouseOver(const CGPoint64& point) {
  CGElementGuard guard(this);
  Base::OnMouseOver(point);
  // The base handler may end in the destruction of this header, so no member is read until the
  // guard has been checked.
  if (!guard.Alive() || !Enabled()) return;
  CGSheetArray* gadget = this->TitleGadgetAt(point);
  if (gadget && gadget->IsTitleButton() && gadget != hovered_) {
    // hovered_ still names the old title here; assigning the new one first would leave the old
    // title in its hover look.
    PaintLook([&](CDC* dc) { DrawReleasedTitle(dc); });
    hovered_ = gadget;
    PaintLook([&](CDC* dc) { DrawHoverTitle(dc); });
  }
}

template <class Base>
void CGSkTitleLooks<Base>::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  // While a resize target is set, the press belongs to the resizing and must not mark a title as
  // pressed.
  if (Enabled() && !this->resizeTarget_) {
    CGSheetArray* gadget = this->TitleGadgetAt(point);
    if (gadget && gadget->IsTitleButton()) {
      this->pressedTitle_ = gadget;
      PaintLook([&](CDC* dc) { this->DrawPressedTitle(dc); });
      CGSheetArray::SetPressArmed(true);
      // With hovered_ cleared, Draw shows this title as normal, not hovered, once the pointer
      // slides off it.
      hovered_ = nullptr;
    } else {
      this->pressedTitle_ = nullptr;
    }
  }
  if (PassesPresses()) CGSheetGadget::OnLButtonDown(flags, point);
}

template <class Base>
void CGSkTitleLooks<Base>::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  CGElementGuard guard(this);
  if (PassesPresses()) {
    // The gadget handler may run a click handler that destroys the header, hence the check right
    // after it.
    CGSheetGadget::OnLButtonUp(flags, point);
    if (!guard.Alive()) return;
  }
  if (!Enabled() || this->resizeTarget_) return;
  CGSheetArray* gadget = this->TitleGadgetAt(point);
  const bool wasPressed = this->pressedTitle_ != nullptr;
  if (wasPressed) CGSheetArray::SetPressArmed(false);
  if (gadget && gadget->IsTitleButton()) {
    // This local copy outlives the member and decides below whether press and release met on the
    // same title; a release over another title only moves the hover.
    CGSheetArray* pressed = this->pressedTitle_;
    // The pressed title drawn released first when the release is over another one.
    if (pressed && pressed != gadget) PaintLook([&](CDC* dc) { DrawReleasedTitle(dc); });
    hovered_ = gadget;
    PaintLook([&](CDC* dc) { DrawHoverTitle(dc); });
    if (gadget == pressed) {
      OnAction();
      // OnAction fires an event whose handler may destroy the header, so the final reset of
      // pressedTitle_ must not be reached then.
      if (!guard.Alive()) return;
    }
  } else if (wasPressed) {
    PaintLook([&](CDC* dc) { DrawReleasedTitle(dc); });
  }
  this->pressedTitle_ = nullptr;
}

template <class Base>
void CGSkTitleLooks<Base>::OnMouseLeave(const CGPoint64& point) {
  if (Enabled() && hovered_ && hovered_->HasState(CG_STATE_ACTIVE)) {
    PaintLook([&](CDC* dc) { DrawReleasedTitle(dc); });
    hovered_ = nullptr;
  }
  Base::OnMouseLeave(point);
}

template <class Base>
void CGSkTitleLooks<Base>::OnAction() {
  CGSheetArray* pressed = this->pressedTitle_;
  this->pressedTitle_ = nullptr;
  if (!pressed) return;
  CGSheet* sheet = this->GetSheet();
  if (!sheet || pressed != this->RowTitle()) {
    pressed->FireEvent(CG_EVENT_TITLE_CLICKED);
    return;
  }
  int64_t start, end;
  sheet->GetSelection(&start, &end);
  // The selection may run upwards, so its ends are ordered first. In a sheet of 5 rows, a
  // selection from 4 to 0 counts as everything selected and is cleared; one from 1 to 4 is
  // extended to 0 to 4.
  const int64_t low = std::min(start, end), high = std::max(start, end);
  if (low == 0 && high == sheet->GetRowCount() - 1) {
    sheet->SetSelection(-1, -1);
  } else {
    sheet->SetSelection(0, sheet->GetRowCount() - 1);
  }
  // The selection is already changed when the event fires, so handlers see the new one. The guard
  // covers a handler that destroys the sheet.
  CGElementGuard guard(sheet);
  pressed->FireEvent(CG_EVENT_TITLE_CLICKED);
  if (guard.Alive()) sheet->Redraw();
}

// The member definitions are in this source file and the header declares these instances extern,
// so a further base class needs its own line here.
template class CGSkTitleLooks<CGSColumn>;
template class CGSkTitleLooks<CGDynSColumn>;

// ---- The dynamic header

void CGSkDynSColumn::CreateHideButton(int iconWidth, int iconHeight, int imageCount, int imageId,
                                      int disabledImageId) {
  auto* button =
      CGNew<CGSkHideButton>(this, 0, 0u, 0, 0, 11, 11, 0, (imageCount & 15) | 0x10, iconWidth, iconHeight, imageId, 0);
  if (!CGCheckAlloc(button, u" (column header)")) return;
  button->AddEventHandler(CG_EVENT_CLICKED, &CGDynSColumn::OnHideClicked);
}

void CGSkDynSColumn::PaintOverlay(CDC* dc) {
  // The button is found by position, as the header's first child, so no other child may be placed
  // before it.
  auto* button = CGCast<CGPrimitive>(GetFirstChild());
  if (dc && button && (button->GetState() & CG_STATE_VISIBLE)) button->Draw(dc);
}

}  // namespace ost
