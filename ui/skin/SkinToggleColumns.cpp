/*
 * Draws the cells of the skinned toggle, radio and check columns. A cell gets its fill and frame
 * from CGSkSheet's shared cell record, then an image chosen from a strip by value and row state,
 * then a label or icon where the column has one. The check-icon-value group replaces its base's
 * children with a skinned toggle column and a value column. The group paints the frame and its
 * toggle child fills only the area inside it, so the group has to be drawn before its children.
 */
#include "ui/skin/SkinToggleColumns.h"

#include "ui/framework/Draw.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {

namespace {

bool Even(int64_t row) { return (row & 1) == 0; }

RECT Shrunk(const RECT& r, int by) {
  const int f = by > 0 ? by : 0;
  return RECT{r.left + f, r.top + f, r.right - f, r.bottom - f};
}

// The strip order is off, on, disabled off, disabled on. Any value other than 0 counts as on, so
// value 5 in a disabled row gives 1 + 2 = 3.
int MarkIndex(int value, uint32_t rowState) {
  const int on = value ? 1 : 0;
  return CGSkRowEnabled(rowState) ? on : on + 2;
}

COLORREF StateFill(bool selected, bool even) {
  const SSkSheetCellSkin& s = CGSkSheet::GetCellSkin();
  if (selected) return even ? s.SelectedFillColor : s.SelectedOddFillColor;
  return even ? s.FillColor : s.OddFillColor;
}

// The skinned check-icon-value group the column lies in, or null.
const CGSkSCheckIconValues* IconValueGroup(const CGCore* column) {
  return CGCast<CGSkSCheckIconValues>(column->GetParent());
}

// The frame and the mark; answers the inner cell and the mark square.
void DrawRadioMark(CDC* dc, const RECT& r, bool selected, bool even, uint32_t state, int value, int frameWidth,
                   const SSkinImage& mark, const CGSkinImageBitmaps& bitmaps, RECT* inner, RECT* square) {
  // The frame call also fills the cell, so the mark has to follow it. The mark square is as wide
  // as the inner cell is high: a 100 x 20 cell with frame width 1 leaves 98 x 18 inside and a mark
  // of 18 x 18 at its left.
  CGSkSheet::DrawSkinFrame(dc, r, selected, even, frameWidth);
  *inner = Shrunk(r, frameWidth);
  *square = RECT{inner->left, inner->top, inner->left + (inner->bottom - inner->top), inner->bottom};
  // The strip call gets a pointer to a copy, so the square handed back to the caller stays as
  // computed.
  RECT at = *square;
  CGDrawStripImageMasked(dc, &at, bitmaps.Image(), bitmaps.Mask(), mark.FrameWidth, mark.FrameHeight,
                         MarkIndex(value, state));
}

}  // namespace

// ---- Radio marks

void CGSkSRadioButtons::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const bool selected = IsRowSelected(row);
  const uint32_t state = GetRowState(row);
  RECT inner, square;
  DrawRadioMark(dc, r, selected, Even(row), state, Value(row), GetFrameWidth(), GetSkin().Mark, SkinState().Images(0),
                &inner, &square);
  // The title stands beside the mark only in a column without a frame; a framed cell holds the
  // mark alone.
  if (GetFrameWidth() != 0 || GetTitle().IsEmpty()) return;
  const RECT text{square.right, inner.top, inner.right, inner.bottom};
  CGSkSheet::DrawSkinText(dc, text, selected, state, 2, CG_ALIGN_LEFT, GetFont(), GetTitle());
}

void CGSkSRadioIconButtons::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  RECT inner, square;
  DrawRadioMark(dc, r, IsRowSelected(row), Even(row), GetRowState(row), Value(row), GetFrameWidth(), GetSkin().Mark,
                SkinState().Images(0), &inner, &square);
  const CBitmap* icon = CGBitmap::GetBitmap(GetIcon());
  // Without an icon the cell keeps just its frame and mark.
  if (!icon) return;
  const SIZE size{icon->Width(), icon->Height()};
  // The icon keeps its own size and is centred in height: 16 pixels in an inner height of 18 start
  // 1 pixel below the top. It stands 2 pixels to the right of the mark.
  const int top = inner.top + ((inner.bottom - inner.top) - size.cy) / 2;
  const RECT at{square.right + 2, top, square.right + 2 + size.cx, top + size.cy};
  CGDrawMaskedBitmap(dc, icon, CGBitmap::GetBitmap(GetIconMask()), POINT{0, 0}, at);
}

// ---- Toggle icons

void CGSkSTogIconButtons::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const bool selected = IsRowSelected(row);
  const uint32_t state = GetRowState(row);
  RECT cell = r;
  if (const CGSkSCheckIconValues* group = IconValueGroup(this)) {
    const int f = std::max(0, group->GetFrameWidth());
    // The group has already drawn the frame, so its left, top and bottom strips are left free. The
    // right side is not shrunk, because the value column adjoins it there. With group frame width
    // 2, a cell of 0, 0, 20, 20 becomes 2, 2, 20, 18.
    cell = RECT{r.left + f, r.top + f, r.right, r.bottom - f};
    // A plain fill of the reduced cell, since DrawSkinFrame over the full rectangle would paint
    // over the group's frame.
    dc->FillSolidRect(cell, StateFill(selected, Even(row)));
  } else {
    CGSkSheet::DrawSkinFrame(dc, r, selected, Even(row), GetFrameWidth());
    cell = Shrunk(r, GetFrameWidth());
  }
  const int index = MarkIndex(Value(row), state);
  // The column's own image takes precedence over the skin's icon. The frame size is taken from the
  // same source as the bitmap, since it decides where each image of the strip begins.
  if (const CBitmap* own = CGBitmap::GetBitmap(GetImage())) {
    CGDrawStripImageMasked(dc, &cell, own, CGBitmap::GetBitmap(GetMask()), GetImageWidth(), GetImageHeight(), index);
  } else {
    const SSkinImage& icon = GetSkin().Icon;
    const CGSkinImageBitmaps& bitmaps = SkinState().Images(0);
    CGDrawStripImageMasked(dc, &cell, bitmaps.Image(), bitmaps.Mask(), icon.FrameWidth, icon.FrameHeight, index);
  }
}

// ---- Toggle labels

void CGSkSTogLabelButtons::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const SSkSTogLabelButtonsSkin& s = GetSkin();
  const bool selected = IsRowSelected(row);
  const uint32_t state = GetRowState(row);
  const int index = MarkIndex(Value(row), state);
  CString label;
  GetRowText(row, &label);
  // Check mode puts the mark in a square at the left and the label to its right, then returns
  // before the button face is drawn.
  if (GetCheckMode()) {
    CGSkSheet::DrawSkinFrame(dc, r, selected, Even(row), GetFrameWidth());
    const RECT cell = Shrunk(r, GetFrameWidth());
    RECT square{cell.left, cell.top, cell.left + (cell.bottom - cell.top), cell.bottom};
    const RECT text{square.right, cell.top, cell.right, cell.bottom};
    const CGSkinImageBitmaps& check = SkinState().Images(0);
    CGDrawStripImageMasked(dc, &square, check.Image(), check.Mask(), s.Check.FrameWidth, s.Check.FrameHeight, index);
    CGSkSheet::DrawSkinText(dc, text, selected, state, 3, CG_ALIGN_LEFT, GetFont(), label);
    return;
  }
  // Width 0 gives the fill without edges. It shows wherever the mask of the face drawn next leaves
  // pixels out.
  CGSkSheet::DrawSkinFrame(dc, r, selected, Even(row), 0);
  // Even rows use faces 0 to 3 and odd rows 4 to 7: a disabled row 3 that is on takes 3 + 4 = 7.
  CGSkSheet::DrawNinePatch(dc, r, s.Face, SkinState().Images(1), index + (Even(row) ? 0 : 4));
  const bool on = Value(row) != 0;
  // Chosen by the same two conditions as the face index, so the text colour matches the face under
  // it.
  const COLORREF color = CGSkRowEnabled(state) ? (on ? s.OnTextColor : s.OffTextColor)
                                               : (on ? s.OnDisabledTextColor : s.OffDisabledTextColor);
  CGDrawTextInRect(dc, r, 0, CG_ALIGN_CENTER, color, GetFont(), label, 0);
}

// ---- Radio box

void CGSKSRadioBoxs::Draw(CDC* dc) {
  if (!dc) return;
  // Only the cell backgrounds and frames are painted here; the buttons are not drawn by this
  // method.
  ForEachVisibleRow([&](int64_t row, const RECT& r) {
    CGSkSheet::DrawSkinFrame(dc, r, IsRowSelected(row), Even(row), GetFrameWidth());
  });
}

// ---- Check icon with value

CGSkSCheckIconValues::CGSkSCheckIconValues(CGCore* parent, int id, uint32_t state, int hasRowStates, int width,
                                           int frameWidth, int fontSize, const char16_t* title, int imageCount,
                                           int imageWidth, int imageHeight, int imageId, int maskId)
    : CGSCheckIconValues(parent, id, state, hasRowStates, width, frameWidth, fontSize, title, imageCount, imageWidth,
                         imageHeight, imageId, maskId) {
  // A virtual call made in the base constructor could not reach this class, so the skinned
  // children are created here, once the base part is complete.
  CreateColumns(imageCount, imageWidth, imageHeight, imageId, maskId);
}

void CGSkSCheckIconValues::CreateColumns(int imageCount, int imageWidth, int imageHeight, int imageId, int maskId) {
  // The plain group made plain children: the skinned ones take their places.
  while (CGCore* child = GetFirstChild()) delete child;
  const int h = GetRowHeight();
  const int hasStates = HasRowStates() ? 1 : 0;
  // The toggle column is a square of the row height and the value column takes the rest: a group
  // 100 wide with rows 20 high gives 20 and 80. Both have frame width 0 because the group draws
  // the frame around them.
  CGCheckAlloc(CGNew<CGSkSTogIconButtons>(this, 0, CG_STATE_ACTIVE, hasStates, h, 0, GetFontSize(), u"", imageCount,
                                          imageWidth, imageHeight, imageId, maskId),
               u" (check values)");
  CGCheckAlloc(CGNew<CGSkSValues>(this, 0, CG_STATE_ACTIVE, hasStates, static_cast<int>(GetWidth()) - h, 0,
                                  GetFontSize(), u"", -999999999.0, 999999999.0),
               u" (check values)");
  // The new children were made after any earlier row count was set, so the sheet's count is
  // applied again. Outside a sheet there is none to take.
  if (const CGSheet* sheet = GetSheet()) SetRowCount(sheet->GetRowCount());
}

void CGSkSCheckIconValues::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) {
    // Frames only: unlike DrawRow, this does not go on to draw the children.
    CGSkSheet::DrawSkinFrame(dc, r, IsRowSelected(row), Even(row), GetFrameWidth());
  });
}

void CGSkSCheckIconValues::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasState(CG_STATE_VISIBLE)) return;
  RECT r;
  GetRowRect(row, &r);
  // The group's fill covers the whole row cell, so it comes first and the visible children draw on
  // top of it.
  CGSkSheet::DrawSkinFrame(dc, r, IsRowSelected(row), Even(row), GetFrameWidth());
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* child = CGCast<CGSheetArray>(c);
    if (child && child->HasState(CG_STATE_VISIBLE)) child->DrawRow(dc, row);
  }
}

}  // namespace ost
