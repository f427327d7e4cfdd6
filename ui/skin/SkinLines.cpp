/*
 * Paints the skinned line columns on screen and, for the min/max column, in print. In the plain
 * columns DrawRow checks the row, clips and finds its rectangle, then DrawCell has CellStart paint
 * the cell image and puts text, check mark or channel colour inside the edges it answers. The
 * min/max column replaces that path for paired data: it walks the rows two at a time and hands
 * each pair, named by its even row, to DrawPair or PrintPair. Where a text may be too wide, its
 * width is measured first and the font made smaller.
 */
#include "ui/skin/SkinLines.h"

#include "platform/gdi/PrintInfo.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

bool Even(int64_t row) { return (row & 1) == 0; }

// Keeps a row that is partly scrolled out of view from painting outside the column.
void ClipToColumn(CDC* dc, const CGPrimitive* column) {
  RECT visible;
  column->GetVisibleRect(&visible);
  CGSetClipRect(dc, visible);
}

// The cell image of the line skin; answers the content rectangle inside its edges.
RECT CellStart(CDC* dc, const RECT& r, const CGSkinState<SSkSLineSkin>& skin, bool selected, uint32_t state,
               bool even) {
  const SSkinFrame& cell = skin.Get().Cell;
  CGSkSheet::DrawSkinImageCell(dc, r, cell, skin.Images(0), selected, state, even);
  // With edges of 2, a cell 0,0,100,20 leaves the content 2,2,98,18.
  return RECT{r.left + cell.EdgeLeft, r.top + cell.EdgeTop, r.right - cell.EdgeRight, r.bottom - cell.EdgeBottom};
}

// The height comes from the column and the style from the skin, so changing the skin does not
// change the text height.
CGFont* LineFont(const CGSheetArray* column, const SSkSLineSkin& skin) {
  return CGGetFont(column->GetFontSize(), skin.FontStyle, 0);
}

// Without a dc or font the width is 0, which fits any room of zero or more and so ends a search
// for a smaller font at once. The old font is selected again, so measuring leaves the dc's font as
// it was.
int TextWidth(CDC* dc, CGFont* font, const CString& text) {
  if (!dc || !font) return 0;
  CFont* old = dc->SelectObject(CGFont::GetFont(font));
  const int cx = dc->GetTextExtent(text).cx;
  dc->SelectObject(old);
  return cx;
}


}  // namespace

// ---- CGSkSLine

void CGSkSLine::DrawRow(CDC* dc, int64_t row) {
  // A row number outside the column or a hidden column paints nothing, so callers may pass a row
  // that no longer exists.
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  ClipToColumn(dc, this);
  RECT r;
  GetRowRect(row, &r);
  DrawCell(dc, r, row);
}

void CGSkSLine::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const bool selected = IsRowSelected(row);
  const uint32_t state = GetRowState(row);
  const RECT content = CellStart(dc, r, SkinState(), selected, state, Even(row));
  CString text;
  GetNumberText(row, &text);
  CGSkSheet::DrawShadowText(dc, content, GetSkin(), selected, state, LineFont(this, GetSkin()), 5, GetAlignment(),
                            text);
}

// ---- CGSkSSingleSelLine

int64_t CGSkSSingleSelLine::RowFromPoint(const CGPoint64& point) const {
  // The scroll position turns the height in view into a height in the whole column: top 100,
  // scrolled by 60, row height 20 and a point at 130 give 30 + 60 = 90, row 4.
  int64_t y = point.y - Rect().top;
  if (const CGScroll* screen = GetScrollArea()) y += screen->GetScrollPosition().y;
  // Tested before the division, because integer division rounds towards zero: -5 / 20 is 0 and
  // would pick the first row.
  if (y < 0) return -1;
  const int64_t row = y / GetRowHeight();
  return row >= GetRowCount() ? -1 : row;
}

void CGSkSSingleSelLine::DrawCellFace(CDC* dc, const RECT& r, bool selected, CGFont* font, const CString& text) {
  if (!dc || r.right <= r.left) return;
  const SSheetColors& c = SheetColors();
  // The two edge colours change places between the branches; that swap alone turns the raised
  // frame into a sunken one.
  if (selected) {
    CGFillRect3D(dc, r, 1, c.title, c.titleEdgeDark, c.titleEdgeLight);
  } else {
    CGFillRect3D(dc, r, 1, c.title, c.titleEdgeLight, c.titleEdgeDark);
  }
  if (IsTitleButton() && !HasEffectiveState(CG_STATE_ACTIVE)) {
    // The engraved text is given the face colour instead of a text colour, so here a selected cell
    // differs by its frame alone.
    CGDrawEngravedText(dc, r, CG_ALIGN_CENTER, c.title, font, text);
  } else {
    CGDrawTextInRect(dc, r, CG_ALIGN_CENTER, selected ? c.pressedTitleText : c.titleText, font, text, 1);
  }
}

// ---- CGSkSCheckIconLine

void CGSkSCheckIconLine::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  ClipToColumn(dc, this);
  RECT r;
  GetRowRect(row, &r);
  DrawCell(dc, r, row);
}

void CGSkSCheckIconLine::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const bool selected = IsRowSelected(row);
  const uint32_t state = GetRowState(row);
  const RECT content = CellStart(dc, r, SkinState(), selected, state, Even(row));
  // The icon's square is as wide as the content is high: content 2,2,98,18 gives a square from 2
  // to 18 and leaves 18 to 98 for the number.
  RECT square{content.left, content.top, content.left + (content.bottom - content.top), content.bottom};
  // Worked out before the square is passed by pointer to the image calls, so nothing done to it
  // there can move the text.
  const RECT textRect{square.right, content.top, content.right, content.bottom};
  const int check = GetCheck(row) ? 1 : 0;
  // Frame order in the strip: 0 unchecked, 1 checked, 2 unchecked and disabled, 3 checked and
  // disabled. A checked row that is disabled gives 2 + 1 = 3.
  const int index = CGSkRowEnabled(state) ? check : 2 + check;
  // The column's own image wins over the check skin. The index is the same for both, so an own
  // strip needs its four frames in the same order.
  if (const CBitmap* own = CGBitmap::GetBitmap(GetImage())) {
    CGDrawStripImageMasked(dc, &square, own, CGBitmap::GetBitmap(GetMask()), GetImageWidth(), GetImageHeight(), index);
  } else {
    const SSkinImage& image = GetCheckSkin().Check;
    const CGSkinImageBitmaps& bitmaps = CheckState().Images(0);
    CGDrawStripImageMasked(dc, &square, bitmaps.Image(), bitmaps.Mask(), image.FrameWidth, image.FrameHeight, index);
  }
  CString text;
  GetNumberText(row, &text);
  CGSkSheet::DrawShadowText(dc, textRect, GetSkin(), selected, state, LineFont(this, GetSkin()), 5, GetAlignment(),
                            text);
}

// ---- CGSkSLabelLine

void CGSkSLabelLine::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  ClipToColumn(dc, this);
  RECT r;
  GetRowRect(row, &r);
  DrawCell(dc, r, row);
}

void CGSkSLabelLine::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const bool selected = IsRowSelected(row);
  const uint32_t state = GetRowState(row);
  const RECT content = CellStart(dc, r, SkinState(), selected, state, Even(row));
  // Returns after the cell image is painted, so a label that has become empty is still covered.
  if (Label(row).IsEmpty()) return;
  CGSkSheet::DrawShadowText(dc, content, GetSkin(), selected, state, LineFont(this, GetSkin()), 5, GetAlignment(),
                            Label(row));
}

// ---- CGSkSChannelLine

void CGSkSChannelLine::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  ClipToColumn(dc, this);
  RECT r;
  GetRowRect(row, &r);
  DrawCell(dc, r, row);
}

CGFont* CGSkSChannelLine::GetFittingFont(CDC* dc, const CString& text) {
  const SSkSLineSkin& skin = GetSkin();
  // The room must match what DrawCell leaves. With width 100, edges of 2 and row height 20, style
  // 0 has 100 - 4 - 5 = 91 pixels; style 1 also loses the square's 20 - 2 - 2 - 2 = 14 and has 77.
  int64_t available = GetWidth() - (skin.Cell.EdgeLeft + skin.Cell.EdgeRight) - 5;
  if (GetStyle() == 1) available -= GetRowHeight() - skin.Cell.EdgeBottom - skin.Cell.EdgeTop - 2;
  int n = CGFont::GetHeight(GetFont());
  CGFont* font = CGGetFont(n, skin.FontStyle, 0);
  // At height 4 the loop stops and that font is used even if the text is still too wide. A column
  // font of 4 or less is never made smaller.
  while (TextWidth(dc, font, text) > available && n > 4) {
    --n;
    font = CGGetFont(n, skin.FontStyle, 0);
  }
  return font;
}

void CGSkSChannelLine::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const int style = GetStyle();
  // Tested before CellStart, so with another style not even the cell image is painted.
  if (style != 0 && style != 1) return;
  const uint32_t state = GetRowState(row);
  const RECT content = CellStart(dc, r, SkinState(), false, state, Even(row));
  const COLORREF frame = GetFrameSkin().ColorFrameColor;
  CGFont* font = GetFittingFont(dc, Label(row));
  RECT text = content;
  if (style == 0) {
    // Content from 2 to 18 puts the bar at 14 to 17, one pixel in from the edge, and the text
    // rectangle then ends at 15.
    const RECT bar{content.left + 1, content.bottom - 1 - 3, content.right - 1, content.bottom - 1};
    CGFillRectWithBorders(dc, bar, 1, GetRowColor(row), frame, frame, frame, frame);
    text.bottom -= 3;
  } else {
    RECT square{content.left + 1, content.top + 1, content.right - 1, content.bottom - 1};
    // The right side set above is replaced to make a square. Content from 2 to 18 gives 3 to 17, a
    // side of 14, the same width GetFittingFont takes off.
    square.right = square.left + (square.bottom - square.top);
    CGFillRectWithBorders(dc, square, 1, GetRowColor(row), frame, frame, frame, frame);
    text.left = square.right;
  }
  CGSkSheet::DrawShadowText(dc, text, GetSkin(), false, state, font, 5, CG_ALIGN_CENTER, Label(row));
}

// ---- CGSkSMinMaxChannelLine

CGSkSMinMaxChannelLine::CGSkSMinMaxChannelLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width,
                                               int frameWidth, int fontSize, const char16_t* title)
    : CGSkSChannelLine(sheet, id, state, hasRowStates, width, frameWidth, fontSize, title) {
  // Done in the body, when the member array has been constructed; the base constructor runs before
  // it exists.
  RegisterRowArray(&secondTexts_);
}

// The text is kept for odd rows too, but drawing and printing read the even row's, so a pair's
// text has to be set on its even row.
void CGSkSMinMaxChannelLine::SetRowSecondText(int64_t row, const CString& text) {
  if (row >= 0 && row < GetRowCount()) secondTexts_.Set(row, text);
}

void CGSkSMinMaxChannelLine::Draw(CDC* dc) {
  if (!MinMax()) {
    CGSkSChannelLine::Draw(dc);
    return;
  }
  if (!dc) return;
  // These starting values describe an empty range, so the loop does nothing if they are left
  // unchanged.
  int64_t first = 0, last = -1;
  GetVisibleRows(&first, &last);
  // Clearing the lowest bit starts on a whole pair: if row 5 is the first in view, drawing starts
  // at 4 and the pair's upper half is not lost.
  first &= ~int64_t{1};
  for (int64_t row = first; row <= last && row < GetRowCount(); row += 2) {
    RECT r;
    GetRowRect(row, &r);
    r.bottom = r.top + 2 * GetRowHeight();
    DrawPair(dc, r, row);
  }
}

void CGSkSMinMaxChannelLine::DrawRow(CDC* dc, int64_t row) {
  if (!MinMax()) {
    CGSkSChannelLine::DrawRow(dc, row);
    return;
  }
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  // Repainting either row repaints both: row 7 draws the pair 6 and 7.
  const int64_t even = row & ~int64_t{1};
  RECT r;
  GetRowRect(even, &r);
  r.bottom = r.top + 2 * GetRowHeight();
  DrawPair(dc, r, even);
}

// State, colour, name and second text are all read from the even row; the odd row adds nothing but
// its height. The "Max"/"Min" strip is 32 pixels wide and the bar 4 high at the normal font size,
// and both double otherwise.
void CGSkSMinMaxChannelLine::DrawPair(CDC* dc, const RECT& r, int64_t even) {
  const bool normal = CGFontSizeType::IsNormal();
  const int W = normal ? 32 : 64;
  const int h = normal ? 4 : 8;
  const uint32_t state = GetRowState(even);
  const SSkSLineSkin& skin = GetSkin();
  const CGSkinImageBitmaps& images = SkinState().Images(0);
  const int middle = static_cast<int>((int64_t{r.top} + r.bottom) / 2);
  // Without a frame the two labels and the cell images are left out, but the main part still ends
  // W pixels before the right edge, so names stay in the same place.
  if (GetFrameWidth() > 0) {
    const RECT upper{r.right - W, r.top, r.right, middle};
    const RECT lower{r.right - W, middle, r.right, r.bottom};
    // The upper cell takes the even look and the lower one the odd look, whatever the pair's
    // position.
    CGSkSheet::DrawSkinImageCell(dc, upper, skin.Cell, images, false, state, true);
    CGSkSheet::DrawShadowText(dc, upper, skin, false, state, GetFont(), 5, CG_ALIGN_CENTER, CString(u"Max"));
    CGSkSheet::DrawSkinImageCell(dc, lower, skin.Cell, images, false, state, false);
    CGSkSheet::DrawShadowText(dc, lower, skin, false, state, GetFont(), 5, CG_ALIGN_CENTER, CString(u"Min"));
  }
  const RECT main{r.left, r.top, r.right - W, r.bottom};
  if (GetFrameWidth() > 0) CGSkSheet::DrawSkinImageCell(dc, main, skin.Cell, images, false, state, false);
  const COLORREF frame = GetFrameSkin().ColorFrameColor;
  const RECT bar{main.left + 1, main.bottom - 1 - h, main.right - 1, main.bottom - 1};
  CGFillRectWithBorders(dc, bar, 1, GetRowColor(even), frame, frame, frame, frame);

  // For a main part from 0 to 40 and h = 4 the bar lies at 35 to 39, bottom is 37 and m is 18:
  // name in 0 to 18, second text in 18 to 37. The bar is painted earlier, so text reaching that
  // far down lies over it.
  const int bottom = main.bottom - h + 1;
  const int m = static_cast<int>((int64_t{main.top} + bottom) / 2);
  // The name in the column's font, or the largest smaller one that fits the main part.
  const CString& label = Label(even);
  CGFont* nameFont = GetFont();
  const int room = main.right - main.left;
  if (TextWidth(dc, nameFont, label) > room) {
    // Tries one height less at a time; if none fits, the last one tried, height 1, is used.
    for (int size = CGFont::GetHeight(GetFont()) - 1; size >= 1; --size) {
      nameFont = CGGetFont(size, 0, 0);
      if (TextWidth(dc, nameFont, label) <= room) break;
    }
  }
  const RECT nameRect{main.left, main.top, main.right, m};
  const RECT secondRect{main.left, m, main.right, bottom};
  const CString& second = secondTexts_.At(even);
  auto draw = [&](const RECT& at, CGFont* font, const CString& text) {
    if (CGSkRowEnabled(state)) {
      CGSkSheet::DrawShadowText(dc, at, skin, false, state, font, 5, CG_ALIGN_CENTER, text);
      return;
    }
    // Disabled: an engraved look, the copy one pixel down and right first.
    const RECT moved{at.left + 1, at.top + 1, at.right + 1, at.bottom + 1};
    CGSkSheet::DrawShadowText(dc, moved, skin, false, state, font, 5, CG_ALIGN_CENTER, text);
    CGSkSheet::DrawShadowText(dc, at, skin, false, state, font, 5, CG_ALIGN_CENTER, text);
  };
  draw(nameRect, nameFont, label);
  // The second text keeps the column's font however long it is; the name alone is fitted.
  draw(secondRect, GetFont(), second);
}

void CGSkSMinMaxChannelLine::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!MinMax()) {
    CGSChannelLine::PrintDraw(dc, info);
    return;
  }
  if (!dc) return;
  int64_t first = 0, last = -1;
  GetPrintedRowRange(&first, &last);
  // As on screen, a range that starts on an odd row is widened to include the maximum row above
  // it.
  first &= ~int64_t{1};
  const int d = GetPrintRowHeight();
  RECT r;
  GetPrintRowRect(first, &r);
  r.bottom = r.top + 2 * d;
  for (int64_t row = first; row <= last && row >= 0 && row < GetRowCount(); row += 2) {
    PrintPair(dc, r, row);
    // The rectangle is asked for once and then moved by two row heights, which relies on printed
    // rows being equally high.
    OffsetRect(&r, 0, 2 * d);
  }
}

// Uses the measures of DrawPair times the print scale, with lines and plain text in place of the
// skin: at scale 4 and normal size the label strip is 128 wide and the bar 16 high.
void CGSkSMinMaxChannelLine::PrintPair(CDC* dc, const RECT& r, int64_t even) {
  const int s = CGGetPrintScale();
  const bool normal = CGFontSizeType::IsNormal();
  const int W = s * (normal ? 32 : 64);
  const int h = s * (normal ? 4 : 8);
  const COLORREF color = CGIsColorPrint() ? GetRowColor(even) : CG_BLACK;
  const int middle = static_cast<int>((int64_t{r.top} + r.bottom) / 2);
  const RECT upper{r.right - W, r.top, r.right, middle};
  const RECT lower{r.right - W, middle, r.right, r.bottom};
  // No top edge is drawn, since the bottom edge of the pair above already lies there. The left
  // side is likewise closed by the main part's right edge.
  CGDrawRectEdges(dc, upper, CG_EDGE_BOTTOM | CG_EDGE_RIGHT, CG_BLACK);
  CGDrawTextInRect(dc, upper, CG_ALIGN_CENTER, CG_BLACK, GetPrintFont(), CString(u"Max"), 0);
  CGDrawRectEdges(dc, lower, CG_EDGE_BOTTOM | CG_EDGE_RIGHT, CG_BLACK);
  CGDrawTextInRect(dc, lower, CG_ALIGN_CENTER, CG_BLACK, GetPrintFont(), CString(u"Min"), 0);
  const RECT main{r.left, r.top, r.right - W, r.bottom};
  CGDrawRectEdges(dc, main, CG_EDGE_BOTTOM | CG_EDGE_LEFT | CG_EDGE_RIGHT, CG_BLACK);
  const RECT bar{main.left, main.bottom - h, main.right, main.bottom};
  dc->FillSolidRect(bar, color);
  // Drawn after the fill, which would otherwise cover the outline.
  CGDrawRectEdges(dc, bar, CG_EDGE_LEFT | CG_EDGE_RIGHT | CG_EDGE_TOP | CG_EDGE_BOTTOM, CG_BLACK);
  // Halves the height above the bar: a pair from 0 to 160 with h = 16 splits at 72, so the name
  // has 0 to 72 and the second text 72 to 144.
  const int split = static_cast<int>((int64_t{r.top} + r.bottom - h) / 2);
  const CString& label = Label(even);
  CGFont* nameFont = GetPrintFont();
  const int room = main.right - main.left;
  if (TextWidth(dc, nameFont, label) > room) {
    for (int size = CGFont::GetHeight(GetPrintFont()) - 1; size >= 1; --size) {
      nameFont = CGGetFont(size, 0, 0);
      if (TextWidth(dc, nameFont, label) <= room) break;
    }
  }
  CGDrawTextInRect(dc, RECT{main.left, main.top, main.right, split}, CG_ALIGN_CENTER, CG_BLACK, nameFont, label, 0);
  CGDrawTextInRect(dc, RECT{main.left, split, main.right, main.bottom - h}, CG_ALIGN_CENTER, CG_BLACK, GetPrintFont(),
                   secondTexts_.At(even), 0);
}

}  // namespace ost
