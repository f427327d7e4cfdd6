/*
 * Draws a list column's header button, taking its title and width from a list view through the
 * column index. Certain notifications reload and redraw it; the three screen draw methods let the
 * base class paint the button and then put the caption on top. Printing takes two steps:
 * ScalePrintLayout picks the font and PrintDraw uses it.
 */
#include "screens/ColumnHeader.h"

#include "model/lists/ListView.h"
#include "platform/gdi/DC.h"
#include "screens/ListScreen.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {

CGColumnHeader::CGColumnHeader(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                               int fontSize, int column, IListView* listView)
    : CGSkListColumnBtn(parent, id, state, x, y, width, height, fontSize), column_(column), listView_(listView) {}

CString CGColumnHeader::GetCaption() const {
  CString caption;
  if (listView_) listView_->GetColumnTitle(column_, caption);
  return caption;
}

// The width and the text are set before the layout, and the redraw comes last so that it shows the
// result.
void CGColumnHeader::RefreshFromListView() {
  if (!listView_) return;
  SetWidth(listView_->GetColumnWidth(column_));
  SetText(GetCaption());
  LayoutAll();
  Redraw();
}

void CGColumnHeader::OnNotify(int code, void* data) {
  switch (code) {
    case 4:
    case 5:
    case 6:
    case 7:
    case 16:
      RefreshFromListView();
      return;
    default:
      CGSkListColumnBtn::OnNotify(code, data);
  }
}

// Reads the title from the list view on each draw, so the caption shown here does not depend on
// the text set by RefreshFromListView.
void CGColumnHeader::DrawCaption(CDC* dc, COLORREF color) {
  const CString caption = GetCaption();
  if (caption.IsEmpty()) return;
  RECT r;
  GetRectInRoot(&r);
  CGDrawTextInRect(dc, r, 0, CG_ALIGN_CENTER, color, GetFont(), caption, 0);
}

void CGColumnHeader::DrawNormal(CDC* dc) {
  CGSkListColumnBtn::DrawNormal(dc);
  const SSkListColumnBtnSkin& s = CGSkListColumnBtn::GetSkin();
  DrawCaption(dc, HasEffectiveState(CG_STATE_ACTIVE) ? s.TextColor : s.DisabledTextColor);
}

void CGColumnHeader::DrawPressed(CDC* dc) {
  CGSkListColumnBtn::DrawPressed(dc);
  DrawCaption(dc, CGSkListColumnBtn::GetSkin().PressedTextColor);
}

void CGColumnHeader::DrawDisabledOff(CDC* dc) {
  CGSkListColumnBtn::DrawDisabledOff(dc);
  DrawCaption(dc, CGSkListColumnBtn::GetSkin().HoverTextColor);
}

void CGColumnHeader::ScalePrintLayout(int scale) { printFont_ = CGGetFont(scale * CGGetBaseFontSize(), 0, 0); }

// Prints nothing until ScalePrintLayout has set the font.
void CGColumnHeader::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || !printFont_) return;
  CString caption;
  if (listView_) listView_->GetColumnPrintTitle(column_, caption);
  RECT r;
  GetPrintRectInRoot(&r);
  CGDrawTextInRect(dc, r, 0, CG_ALIGN_CENTER, kListPrintBlack, printFont_, caption, 0);
}

}  // namespace ost
