/*
 * Draws a list header button by letting the base class paint the face and then writing the caption
 * over it in the colour of the current look. With sortable_ at zero the pressed and hot looks fall
 * back to DrawNormal. Printing takes two steps in a fixed order: ScalePrintLayout chooses the
 * font, and PrintDraw draws nothing until it has.
 */
#include "screens/FlatButton.h"

#include "platform/gdi/DC.h"
#include "screens/ListScreen.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {

CGSkFlatButton::CGSkFlatButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                               int fontSize, unsigned captionId, int sortable)
    : CGSkListColumnBtn(parent, id, state, x, y, width, height, fontSize), sortable_(sortable) {
  if (captionId != 0) SetText(captionId);
}

void CGSkFlatButton::DrawCaption(CDC* dc, COLORREF color) {
  CString caption;
  GetText(&caption);
  if (caption.IsEmpty()) return;
  RECT r;
  GetRectInRoot(&r);
  CGDrawTextInRect(dc, r, 0, CG_ALIGN_CENTER, color, GetFont(), caption, 0);
}

void CGSkFlatButton::DrawNormal(CDC* dc) {
  // The base class paints first, because a caption drawn before it would be covered by the face.
  CGSkListColumnBtn::DrawNormal(dc);
  const SSkListColumnBtnSkin& s = CGSkListColumnBtn::GetSkin();
  DrawCaption(dc, HasEffectiveState(CG_STATE_ACTIVE) ? s.TextColor : s.DisabledTextColor);
}

void CGSkFlatButton::DrawPressed(CDC* dc) {
  if (!sortable_) {
    DrawNormal(dc);
    return;
  }
  CGSkListColumnBtn::DrawPressed(dc);
  DrawCaption(dc, CGSkListColumnBtn::GetSkin().PressedTextColor);
}

void CGSkFlatButton::DrawDisabledOff(CDC* dc) {
  if (!sortable_) {
    DrawNormal(dc);
    return;
  }
  CGSkListColumnBtn::DrawDisabledOff(dc);
  DrawCaption(dc, CGSkListColumnBtn::GetSkin().HoverTextColor);
}

void CGSkFlatButton::ScalePrintLayout(int scale) { printFont_ = CGGetFont(scale * CGGetBaseFontSize(), 0, 0); }

// Uses the print rectangle and the print font, so the caption on paper does not depend on the
// button's screen look.
void CGSkFlatButton::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || !printFont_) return;
  RECT r;
  GetPrintRectInRoot(&r);
  CString caption;
  GetText(&caption);
  CGDrawTextInRect(dc, r, 0, CG_ALIGN_CENTER, kListPrintBlack, printFont_, caption, 0);
}

}  // namespace ost
