/*
 * Row-title columns that give the numbered column a check box or icon per row, or replace the
 * number with a text, plain or with a colour. In the check columns a press in the square at the
 * left edge toggles the check, and other presses go on to the inherited row selection. The shared
 * pressMode keeps that choice from press to release, so moves, timer ticks and the release are
 * handled in the same way as the press. The colour columns shrink the font until the text fits.
 */
#include "ui/sheet/Lines.h"

#include "ui/framework/Draw.h"
#include "ui/framework/DrawCheckBox.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

bool pressMode = false;

bool InRows(const CGSheetArray* column, int64_t row) { return row >= 0 && row < column->GetRowCount(); }

// The title face: raised, or sunken for a selected row.
void TitleFace(CDC* dc, const RECT& r, int rings, COLORREF fill, bool sunken) {
  const SSheetColors& c = SheetColors();
  if (sunken) {
    CGFillRect3D(dc, r, rings, fill, c.titleEdgeDark, c.titleEdgeLight);
  } else {
    CGFillRect3D(dc, r, rings, fill, c.titleEdgeLight, c.titleEdgeDark);
  }
}

}  // namespace

// ---- CGSCheckLine

CGSCheckLine::CGSCheckLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                           int fontSize, unsigned titleId, int numberOffset, unsigned formatId)
    : CGSLine(sheet, id, state, hasRowStates, width, frameWidth, fontSize, titleId, CG_ALIGN_RIGHT, numberOffset,
              formatId) {
  RegisterRowArray(&checks_);
}

CGSCheckLine::CGSCheckLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                           int fontSize, const char16_t* title, int numberOffset, const char16_t* format)
    : CGSLine(sheet, id, state, hasRowStates, width, frameWidth, fontSize, title, CG_ALIGN_RIGHT, numberOffset,
              format) {
  RegisterRowArray(&checks_);
}

bool CGSCheckLine::PressMode() { return pressMode; }
void CGSCheckLine::SetPressMode(bool on) { pressMode = on; }

void CGSCheckLine::SetRowInt(int64_t row, int value) {
  if (InRows(this, row)) checks_.Set(row, value);
}

// For a row outside the column *out keeps the caller's value, as in CGSLabelLine::GetRowText.
void CGSCheckLine::GetRowInt(int64_t row, int* out) const {
  if (InRows(this, row)) *out = checks_.At(row);
}

void CGSCheckLine::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const SSheetColors& c = SheetColors();
  const bool selected = IsRowSelected(row);
  TitleFace(dc, r, 1, c.title, selected);
  // A 3-pixel margin, then cut to a square: in a row 20 high the box is 14 by 14 and the number
  // starts 3 + 14 + 5 = 22 from the left edge. The number is placed from the box, so the column's
  // alignment does not apply.
  RECT box{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
  box.right = box.left + (box.bottom - box.top);
  CGDrawCheckBox(dc, box, c.title, checks_.At(row) != 0);
  CString text;
  GetNumberText(row, &text);
  const int y = r.top + (r.bottom - r.top - GetFontSize()) / 2;
  CGDrawTextAt(dc, box.right + 5, y, 0, selected ? c.pressedTitleText : c.titleText, GetFont(), text);
}

void CGSCheckLine::RedrawRow(int64_t row) {
  if (CDC* dc = CGGetBackDC(this)) DrawRow(dc, row);
  ShowRow(row);
}

void CGSCheckLine::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  // The check area is as wide as the row is high: with rows of 20, x = 19 toggles and x = 20
  // selects the row.
  if (point.x - Rect().left >= GetRowHeight()) {
    pressMode = false;
    CGSLine::OnLButtonDown(flags, point);
    return;
  }
  // Set before the row is tested, so that a press on an inactive row still keeps the following
  // moves from selecting rows.
  pressMode = true;
  const int64_t row = RowFromPoint(point);
  SetCurrentRow(row);
  if (!HasRowState(row, CG_STATE_ACTIVE)) {
    SetPressArmed(false);
    return;
  }
  // The check flips on the press already; the event waits for the release.
  checks_.Set(row, checks_.At(row) ? 0 : 1);
  RedrawRow(row);
  SetPressArmed(true);
}

void CGSCheckLine::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  if (!pressMode) {
    CGSLine::OnMouseMove(flags, point);
    return;
  }
  const int64_t row = GetCurrentRow();
  if (!HasRowState(row, CG_STATE_ACTIVE)) return;
  // RowFromPoint accepts the whole width of the column, so sliding from the box onto the number
  // still counts as over the row.
  const bool over = RowFromPoint(point) == row;
  // The check flips when the pointer leaves or re-enters the pressed row, and not in between:
  // pressing takes 0 to 1, dragging off restores 0, coming back gives 1 again. While the press is
  // unarmed the old value stands, so no event is due.
  if (over == PressArmed()) return;
  SetPressArmed(over);
  checks_.Set(row, checks_.At(row) ? 0 : 1);
  RedrawRow(row);
}

void CGSCheckLine::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  if (!pressMode) {
    CGSLine::OnLButtonUp(flags, point);
    return;
  }
  pressMode = false;
  if (HasRowState(RowFromPoint(point), CG_STATE_ACTIVE)) {
    // Copied and cleared before the event, so a handler finds no press pending; a press dragged
    // off its row is unarmed by then and fires nothing.
    const bool armed = PressArmed();
    SetPressArmed(false);
    if (armed) FireEvent(CG_EVENT_VALUE_CHANGED);
  }
}

void CGSCheckLine::OnTimer(int id) {
  // A check press must not scroll the sheet or extend the selection, so its ticks are ignored.
  if (!pressMode) CGSLine::OnTimer(id);
}

// ---- CGSCheckIconLine

CGSCheckIconLine::CGSCheckIconLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                                   int fontSize, unsigned titleId, int numberOffset, unsigned formatId, int imageCount,
                                   int imageWidth, int imageHeight, int imageId, int maskId)
    : CGSCheckLine(sheet, id, state, hasRowStates, width, frameWidth, fontSize, titleId, numberOffset, formatId),
      imageCount_(imageCount),
      imageWidth_(imageWidth),
      imageHeight_(imageHeight) {
  Init(imageId, maskId);
}

CGSCheckIconLine::CGSCheckIconLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                                   int fontSize, const char16_t* title, int numberOffset, const char16_t* format,
                                   int imageCount, int imageWidth, int imageHeight, int imageId, int maskId)
    : CGSCheckLine(sheet, id, state, hasRowStates, width, frameWidth, fontSize, title, numberOffset, format),
      imageCount_(imageCount),
      imageWidth_(imageWidth),
      imageHeight_(imageHeight) {
  Init(imageId, maskId);
}

void CGSCheckIconLine::Init(int imageId, int maskId) {
  if (imageId) image_ = CGGetBitmap(imageId);
  if (maskId) mask_ = CGGetBitmap(maskId);
}

void CGSCheckIconLine::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const SSheetColors& c = SheetColors();
  const bool selected = IsRowSelected(row);
  TitleFace(dc, r, 1, selected ? c.pressedTitle : c.title, selected);
  // The square is one row height wide, the same width OnLButtonDown takes as the check area, so a
  // press anywhere on the picture toggles it.
  const int h = GetRowHeight();
  RECT square{r.left, r.top, r.left + h, r.bottom};
  CGDrawStripImage(dc, &square, CGBitmap::GetBitmap(image_), imageWidth_, imageHeight_, GetCheck(row));
  CString text;
  GetNumberText(row, &text);
  const int y = r.top + (r.bottom - r.top - GetFontSize()) / 2;
  CGDrawTextAt(dc, r.left + h + 5, y, 0, selected ? c.pressedTitleText : c.titleText, GetFont(), text);
}

// ---- CGSLabelLine

CGSLabelLine::CGSLabelLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                           int fontSize, unsigned titleId, int alignment)
    : CGSLine(sheet, id, state, hasRowStates, width, frameWidth, fontSize, titleId, alignment, 0, 0u) {
  RegisterRowArray(&labels_);
}

// CGSLine gets offset 0 and no format, and the number is not shown: DrawCell and PrintDraw take
// the text from labels_.
CGSLabelLine::CGSLabelLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                           int fontSize, const char16_t* title, int alignment)
    : CGSLine(sheet, id, state, hasRowStates, width, frameWidth, fontSize, title, alignment, 0, nullptr) {
  RegisterRowArray(&labels_);
}

void CGSLabelLine::SetRowText(int64_t row, const CString& text) {
  if (InRows(this, row)) labels_.Set(row, text);
}

void CGSLabelLine::GetRowText(int64_t row, CString* out) const {
  if (InRows(this, row)) *out = labels_.At(row);
}

void CGSLabelLine::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const SSheetColors& c = SheetColors();
  const bool selected = IsRowSelected(row);
  // With a frame width of 0 no face is painted: the text goes over what the buffer already holds,
  // and the text colour alone marks a selected row.
  if (GetFrameWidth() > 0) TitleFace(dc, r, GetFrameWidth(), selected ? c.pressedTitle : c.title, selected);
  if (labels_.At(row).IsEmpty()) return;
  CGDrawTextInRect(dc, r, 5, GetAlignment(), selected ? c.pressedTitleText : c.titleText, GetFont(), labels_.At(row),
                   1);
}

void CGSLabelLine::DrawRow(CDC* dc, int64_t row) {
  if (!dc || !InRows(this, row) || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  RECT r;
  GetRowRect(row, &r);
  DrawCell(dc, r, row);
}

void CGSLabelLine::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  const int margin = 5 * CGGetPrintScale();
  ForEachPrintedRow([&](int64_t row, const RECT& r) {
    CGDrawRectEdges(dc, r, CG_EDGE_BOTTOM | CG_EDGE_LEFT | CG_EDGE_RIGHT, CG_BLACK);
    CGDrawTextInRect(dc, r, margin, GetAlignment(), CG_BLACK, GetPrintFont(), labels_.At(row), 1);
  });
}

// ---- CGSChannelLine

CGSChannelLine::CGSChannelLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                               int style, int fontSize, unsigned titleId)
    : CGSLabelLine(sheet, id, state, hasRowStates, width, frameWidth, fontSize, titleId, CG_ALIGN_RIGHT),
      style_(style) {
  Init();
}

CGSChannelLine::CGSChannelLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                               int fontSize, unsigned titleId)
    : CGSLabelLine(sheet, id, state, hasRowStates, width, frameWidth, fontSize, titleId, CG_ALIGN_RIGHT) {
  Init();
}

CGSChannelLine::CGSChannelLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                               int fontSize, const char16_t* title)
    : CGSLabelLine(sheet, id, state, hasRowStates, width, frameWidth, fontSize, title, CG_ALIGN_RIGHT) {
  Init();
}

void CGSChannelLine::Init() {
  RegisterRowArray(&colors_);
  // The rows made with the column are grey; rows inserted later black until coloured.
  for (int64_t row = 0; row < GetRowCount(); ++row) colors_.Set(row, 0x02C0C0C0);
}

void CGSChannelLine::SetRowColor(int64_t row, COLORREF color) {
  if (InRows(this, row)) colors_.Set(row, color);
}

namespace {

// A null dc or font measures as 0, which FitDown takes as fitting any room that is not negative.
// The old font is selected back so the caller's dc keeps its own.
int TextWidth(CDC* dc, CGFont* font, const CString& text) {
  if (!dc || !font) return 0;
  CFont* old = dc->SelectObject(CGFont::GetFont(font));
  const int cx = dc->GetTextExtent(text).cx;
  dc->SelectObject(old);
  return cx;
}

// The font, or the largest smaller plain one down to 4 in which the text fits the room.
CGFont* FitDown(CDC* dc, CGFont* font, int room, const CString& text) {
  // With a font 12 high and a text that fits at 9, the sizes 11, 10 and 9 are tried. If none fits,
  // the font of size 4 is returned although the text is still too wide; a font of height 4 or less
  // is returned unchanged.
  if (!font || TextWidth(dc, font, text) <= room) return font;
  CGFont* fitted = font;
  for (int size = CGFont::GetHeight(font) - 1; size >= 4; --size) {
    fitted = CGGetFont(size, 0, 0);
    if (TextWidth(dc, fitted, text) <= room) break;
  }
  return fitted;
}

}  // namespace

CGFont* CGSChannelLine::GetFittingFont(CDC* dc, const CString& text) {
  // The room is the cell less 2 pixels, and in style 1 also less the colour square: in a column
  // 100 wide with rows of 20, style 0 leaves 98 and style 1 leaves 78.
  const int64_t room = style_ == 1 ? GetWidth() - (GetRowHeight() + 2) : GetWidth() - 2;
  return FitDown(dc, GetFont(), static_cast<int>(room), text);
}

CGFont* CGSChannelLine::GetFittingPrintFont(CDC* dc, const CString& text) {
  int64_t room = GetPrintWidth() - 2 * CGGetPrintScale();
  if (style_ == 1) room -= GetPrintRowHeight();
  return FitDown(dc, GetPrintFont(), static_cast<int>(room), text);
}

void CGSChannelLine::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  if (style_ != 0 && style_ != 1) return;
  const SSheetColors& c = SheetColors();
  // The face stays raised whatever the selection, so this column does not mark selected rows.
  if (GetFrameWidth() > 0) TitleFace(dc, r, GetFrameWidth(), c.title, false);
  RECT text = r;
  if (style_ == 0) {
    // In a row 20 high the colour bar takes the lowest 3 pixels, from 17 to 20, and the text area
    // ends at 18.
    const RECT bar{r.left, r.bottom - 3, r.right, r.bottom};
    CGFillRect3D(dc, bar, 1, colors_.At(row), c.titleEdgeDark, c.titleEdgeLight);
    text.bottom -= 2;
  } else {
    const int h = r.bottom - r.top;
    // A row 20 high gets a 16 by 16 square, 2 pixels in from the cell's edges, and the text starts
    // at 20.
    const RECT square{r.left + 2, r.top + 2, r.left + h - 2, r.bottom - 2};
    CGDrawFrameRect(dc, square, 1, 1, CG_BLACK, colors_.At(row));
    text = RECT{r.left + h, r.top, r.right, r.bottom + 1};
  }
  CGFont* font = GetFittingFont(dc, Label(row));
  // The whole state is compared: a row with a further state bit set is drawn engraved too, like an
  // inactive one.
  if (GetRowState(row) == CG_STATE_ACTIVE) {
    CGDrawTextInRect(dc, text, CG_ALIGN_CENTER, c.titleText, font, Label(row), 1);
  } else {
    CGDrawEngravedText(dc, text, CG_ALIGN_CENTER, c.title, font, Label(row));
  }
}

void CGSChannelLine::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || (style_ != 0 && style_ != 1)) return;
  const int s = CGGetPrintScale();
  ForEachPrintedRow([&](int64_t row, const RECT& r) {
    // Without colour printing the bar or square is filled black, whatever colour the row has.
    const COLORREF color = CGIsColorPrint() ? colors_.At(row) : CG_BLACK;
    CGDrawRectEdges(dc, r, CG_EDGE_BOTTOM | CG_EDGE_LEFT | CG_EDGE_RIGHT, CG_BLACK);
    CGFont* font = GetFittingPrintFont(dc, Label(row));
    if (style_ == 0) {
      const RECT bar{r.left, r.bottom - 3 * s, r.right, r.bottom};
      CGDrawFrameRect(dc, bar, 1, 1, CG_BLACK, color);
      // On paper the text area ends where the bar starts; on the screen the two overlap by one
      // pixel.
      const RECT text{r.left, r.top, r.right, bar.top};
      CGDrawTextInRect(dc, text, CG_ALIGN_CENTER, CG_BLACK, font, Label(row), 1);
    } else {
      const int h = r.bottom - r.top;
      const RECT square{r.left + 2 * s, r.top + 2 * s, r.left + h - 2 * s, r.bottom - 2 * s};
      CGDrawFrameRect(dc, square, 1, 1, CG_BLACK, color);
      const RECT text{r.left + h, r.top, r.right, r.bottom};
      CGDrawTextInRect(dc, text, CG_ALIGN_CENTER, CG_BLACK, font, Label(row), 1);
    }
  });
}

}  // namespace ost
