/*
 * Measures, fits and draws the texts and marks that several report gadgets have in common. Screen
 * and paper titles share the line geometry of UpperLine and LowerLine but treat a long name
 * differently: the screen cuts it with dots, the paper version shrinks the font through FitFont.
 * The functions keep no state of their own and work on the device context they are given.
 */
#include "reports/widgets/ReportDrawing.h"

#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/Primitive.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/sheet/Sheet.h"
#include "ui/skin/SkinSheet.h"

namespace ost::report_draw {

// Selects the font only for the measurement and puts the former one back. Without a font, the one
// already selected in the context is measured.
int TextWidth(CDC* dc, CGFont* font, const CString& text) {
  if (!dc || text.IsEmpty()) return 0;
  CFont* old = font ? dc->SelectObject(CGFont::GetFont(font)) : nullptr;
  const int cx = dc->GetTextExtent(text).cx;
  if (font) dc->SelectObject(old);
  return cx;
}

bool LargeMode() { return CGFontSizeType::IsLarge(); }

CGFont* FitFont(CDC* dc, CGFont* font, int width, const CString& text) {
  if (!font) return nullptr;
  LOGFONTW lf = font->GetLogFont();
  int height = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
  CGFont* fitted = font;
  while (height > 1 && TextWidth(dc, fitted, text) > width) {
    --height;
    // The sign is kept because GDI reads a negative height as character height and a positive one
    // as cell height; a start of -20 goes on to -19, then -18.
    lf.lfHeight = lf.lfHeight < 0 ? -height : height;
    CGFont* smaller = CGGetFontIndirect(lf);
    // When no smaller font can be made, the last one that worked is used, even if the text is
    // still too wide.
    if (!smaller) break;
    fitted = smaller;
  }
  return fitted;
}

// The two lines overlap by four pixels around the middle: in a cell from 0 to 40 the upper line is
// 2 to 22 and the lower 18 to 38.
RECT UpperLine(const RECT& cell) {
  const int mid = (cell.top + cell.bottom) / 2;
  return RECT{cell.left, cell.top + 2, cell.right, mid + 2};
}

RECT LowerLine(const RECT& cell) {
  const int mid = (cell.top + cell.bottom) / 2;
  return RECT{cell.left, mid - 2, cell.right, cell.bottom - 2};
}

void DrawChannelTitle(CDC* dc, const RECT& cell, bool background, uint32_t state, int titleStyle,
                      const SReportSTitleSkin& skin, const CGSkinImageBitmaps& images, CGFont* gadgetFont,
                      const CString& name, const CString& unit) {
  if (!dc) return;
  const bool enabled = state == CG_STATE_ACTIVE;
  if (background) CGSkSheet::DrawNinePatch(dc, cell, skin.Title, images, enabled ? 0 : 1);
  CGFont* font = CGGetFont(CGFont::GetHeight(gadgetFont), skin.FontStyle, 0);
  // The dimmed colour needs both a title style and a state other than active; without the style
  // only the frame image shows the disabled state.
  const COLORREF color = titleStyle && !enabled ? skin.DimmedTitleColor : skin.TitleColor;
  const RECT upper = UpperLine(cell);
  if (TextWidth(dc, font, name) > cell.right - cell.left) {
    CGDrawTextWithEllipsis(dc, RECT{cell.left, upper.top, cell.right - 10, upper.bottom}, color, font, name);
  } else {
    CGDrawTextInRect(dc, upper, 0, CG_ALIGN_CENTER, color, font, name, 1);
  }
  if (!unit.IsEmpty()) {
    CGDrawTextInRect(dc, LowerLine(cell), 0, CG_ALIGN_CENTER, color, font, u"[" + unit + u"]", 1);
  }
}

void PrintChannelTitle(CDC* dc, const RECT& cell, CGFont* printTitleFont, const CString& name, const CString& unit) {
  if (!dc) return;
  CGDrawRectEdges(dc, cell, CG_EDGE_TOP | CG_EDGE_BOTTOM | CG_EDGE_RIGHT, CG_BLACK);
  CGFont* fitted = FitFont(dc, printTitleFont, cell.right - cell.left, name);
  CGDrawTextInRect(dc, UpperLine(cell), 0, CG_ALIGN_CENTER, CG_BLACK, fitted, name, 1);
  if (!unit.IsEmpty()) {
    CGDrawTextInRect(dc, LowerLine(cell), 0, CG_ALIGN_CENTER, CG_BLACK, printTitleFont, u"[" + unit + u"]", 1);
  }
}

// Set bits are packed without gaps for clear ones. With bits 1 and 4 set and w = 15, icon 1 starts
// at the left edge and icon 4 at 30 pixels, each followed by its text. `texts` must have five
// entries, as the bit number is the index.
void DrawMarks(CDC* dc, const RECT& row, int bits, const CBitmap* image, const CBitmap* mask, int w,
               const CString* texts, COLORREF color, CGFont* font) {
  if (!dc) return;
  int x = row.left;
  for (int i = 0; i < 5; ++i) {
    if (!(bits & (1 << i))) continue;
    RECT icon{x, row.top, x + w, row.bottom};
    if (image) CGDrawStripImageMasked(dc, &icon, image, mask, 12, 12, i);
    const RECT text{x + w, row.top, x + 2 * w, row.bottom};
    CGDrawTextInRect(dc, text, 0, CG_ALIGN_LEFT, color, font, texts[i], 0);
    x += 2 * w;
  }
}

bool TitleHasBackground(const CGPrimitive* gadget) {
  const CGCore* parent = gadget ? gadget->GetParent() : nullptr;
  return CGIsKindOf(parent, &CGSheetScreen::kClassDesc) || CGIsKindOf(parent, &CGSheet::kClassDesc);
}

// The narrower clip stays on the context after the return; a caller that goes on to draw elsewhere
// has to restore it.
void ClipToVisible(CDC* dc, const CGPrimitive* element) {
  RECT visible;
  element->GetVisibleRect(&visible);
  dc->IntersectClipRect(visible);
}

}  // namespace ost::report_draw
