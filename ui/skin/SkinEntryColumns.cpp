/*
 * Paints the cells of the skinned text, value, combo-box, push-button and cyclic-label columns and
 * handles the pointer for the push buttons. DrawRow checks the row and fetches its rectangle, Draw
 * walks the visible rows, and both end in the same cell painter, so a single row and a full
 * repaint look alike. The push buttons go through DrawLook, and their pointer handlers paint a row
 * into the back buffer and then show it. Between events they rely on the hover row, the current
 * row and the press-armed flag.
 */
#include "ui/skin/SkinEntryColumns.h"

#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"
#include "ui/skin/SkinToggleColumns.h"

namespace ost {

namespace {

bool Even(int64_t row) { return (row & 1) == 0; }

// A negative width counts as 0. {0, 0, 100, 20} shrunk by 2 gives {2, 2, 98, 18}; a rectangle
// smaller than twice the width comes out inverted, since nothing is clamped.
RECT Shrunk(const RECT& r, int by) {
  const int f = by > 0 ? by : 0;
  return RECT{r.left + f, r.top + f, r.right - f, r.bottom - f};
}

void ClipToColumn(CDC* dc, const CGPrimitive* column) {
  RECT visible;
  column->GetVisibleRect(&visible);
  CGSetClipRect(dc, visible);
}

// Row numbers from pointer lookups can be -1, so the range is tested here before a row rectangle
// is requested.
bool Drawable(const CGSheetArray* column, CDC* dc, int64_t row) {
  return dc && row >= 0 && row < column->GetRowCount() && column->HasState(CG_STATE_VISIBLE);
}

// The pointer in the column's parent coordinates (where its rectangle lies).
bool CursorInParent(const CGPrimitive* column, CGPoint64* out) {
  CGPoint64 client;
  // On failure the output is left untouched, so callers must test the result before using the
  // point.
  if (!CGGetCursorPoint(column, &client)) return false;
  CGRect64 inRoot;
  column->GetRectInRoot(&inRoot);
  out->x = client.x - (inRoot.left - column->Rect().left);
  out->y = client.y - (inRoot.top - column->Rect().top);
  return true;
}

}  // namespace

// ---- CGSkSTexts

void CGSkSTexts::DrawSkinCell(CDC* dc, const RECT& r, int64_t row) {
  const bool selected = IsRowSelected(row);
  CString text;
  GetRowValueText(row, &text);
  // The text is replaced before any drawing, so DrawSkinText receives only the mask.
  if (GetState() & CG_STATE_MASKED_TEXT) {
    CString mask;
    CGMakePasswordMask(text, &mask);
    text = mask;
  }
  CGSkSheet::DrawSkinFrame(dc, r, selected, Even(row), GetFrameWidth());
  CGSkSheet::DrawSkinText(dc, Shrunk(r, GetFrameWidth()), selected, GetRowState(row), 4, CG_ALIGN_LEFT, GetFont(),
                          text);
}

void CGSkSTexts::DrawRow(CDC* dc, int64_t row) {
  if (!Drawable(this, dc, row)) return;
  RECT r;
  GetRowRect(row, &r);
  DrawSkinCell(dc, r, row);
}

void CGSkSTexts::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawSkinCell(dc, r, row); });
}

// ---- CGSkSValues

void CGSkSValues::DrawSkinCell(CDC* dc, const RECT& r, int64_t row) {
  const bool selected = IsRowSelected(row);
  RECT cell;
  // The parent's type selects the layout, so the same column draws differently inside a check-icon
  // group and on its own.
  if (const auto* group = CGCast<CGSkSCheckIconValues>(GetParent())) {
    // Inside the skinned check-icon group: no frame of its own, the group's edges left showing
    // on the top, right and bottom.
    const int f = std::max(0, group->GetFrameWidth());
    // The group's frame width applies here, not the column's. With a width of 1, {50, 0, 120, 20}
    // becomes {50, 1, 119, 19}: the left side is not inset.
    cell = RECT{r.left, r.top + f, r.right - f, r.bottom - f};
    const SSkSheetCellSkin& s = CGSkSheet::GetCellSkin();
    // DrawSkinFrame is not called in this branch, so the fill for selection and row parity has to
    // be chosen here.
    dc->FillSolidRect(cell, selected ? (Even(row) ? s.SelectedFillColor : s.SelectedOddFillColor)
                                     : (Even(row) ? s.FillColor : s.OddFillColor));
  } else {
    CGSkSheet::DrawSkinFrame(dc, r, selected, Even(row), GetFrameWidth());
    cell = Shrunk(r, GetFrameWidth());
  }
  CString text;
  GetRowValueText(row, &text);
  CGSkSheet::DrawSkinText(dc, cell, selected, GetRowState(row), 4, CG_ALIGN_RIGHT, GetFont(), text);
}

void CGSkSValues::DrawRow(CDC* dc, int64_t row) {
  if (!Drawable(this, dc, row)) return;
  RECT r;
  GetRowRect(row, &r);
  DrawSkinCell(dc, r, row);
}

void CGSkSValues::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawSkinCell(dc, r, row); });
}

// ---- The combo-box columns

void CGDrawSkinComboCell(CDC* dc, const RECT& r, const SSkSComboBoxsSkin& skin,
                         const CGSkinState<SSkSComboBoxsSkin>& state, bool selected, bool even, uint32_t rowState,
                         int frameWidth, CGFont* font, const CString& text) {
  CGSkSheet::DrawSkinFrame(dc, r, selected, even, frameWidth);
  // The inset is a fixed 2, whatever the frame width. A cell {0, 0, 100, 20} gives inner {2, 2,
  // 98, 18}, the button {82, 2, 98, 18} and the text {2, 2, 82, 18}.
  const RECT inner = Shrunk(r, 2);
  // One index serves both the button and the arrow strip: 0 for an enabled row, 1 for a disabled
  // one.
  const int index = CGSkRowEnabled(rowState) ? 0 : 1;
  RECT button{inner.right - 16, inner.top, inner.right, inner.bottom};
  const SSkinFrame& b = skin.Button;
  const CGSkinImageBitmaps& buttonImages = state.Images(0);
  CGSkSheet::DrawNinePatch(dc, button, b, buttonImages, index);
  const CGSkinImageBitmaps& arrowImages = state.Images(1);
  // The arrow is drawn after the button face, into the same rectangle, so that it lies on top.
  CGDrawStripImageMasked(dc, &button, arrowImages.Image(), arrowImages.Mask(), skin.Arrow.FrameWidth,
                         skin.Arrow.FrameHeight, index);
  const RECT textRect{inner.left, inner.top, inner.right - 16, inner.bottom};
  CGSkSheet::DrawSkinText(dc, textRect, selected, rowState, 2, CG_ALIGN_LEFT, font, text);
}

void CGSkSComboBoxs::DrawRow(CDC* dc, int64_t row) {
  if (!Drawable(this, dc, row)) return;
  RECT r;
  GetRowRect(row, &r);
  CString text;
  GetRowValueText(row, &text);
  CGDrawSkinComboCell(dc, r, GetSkin(), SkinState(), IsRowSelected(row), Even(row), GetRowState(row), GetFrameWidth(),
                      GetFont(), text);
}

void CGSkSComboBoxs::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) {
    CString text;
    GetRowValueText(row, &text);
    CGDrawSkinComboCell(dc, r, GetSkin(), SkinState(), IsRowSelected(row), Even(row), GetRowState(row),
                        GetFrameWidth(), GetFont(), text);
  });
}

void CGSkSComboBoxsEx::DrawRow(CDC* dc, int64_t row) {
  if (!Drawable(this, dc, row)) return;
  RECT r;
  GetRowRect(row, &r);
  CString text;
  GetRowValueText(row, &text);
  CGDrawSkinComboCell(dc, r, GetSkin(), SkinState(), IsRowSelected(row), Even(row), GetRowState(row), GetFrameWidth(),
                      GetFont(), text);
}

void CGSkSComboBoxsEx::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) {
    CString text;
    GetRowValueText(row, &text);
    CGDrawSkinComboCell(dc, r, GetSkin(), SkinState(), IsRowSelected(row), Even(row), GetRowState(row),
                        GetFrameWidth(), GetFont(), text);
  });
}

// ---- CGSkSPushButtons

void CGSkSPushButtons::DrawLook(CDC* dc, int64_t row, Look look) {
  if (!Drawable(this, dc, row)) return;
  // The clip is set on each call because the pointer handlers reach this method directly, with a
  // back-buffer DC they have not clipped.
  ClipToColumn(dc, this);
  RECT r;
  GetRowRect(row, &r);
  const SSkSPushButtonsSkin& s = GetSkin();
  const bool selected = IsRowSelected(row);
  const uint32_t state = GetRowState(row);
  const bool enabled = CGSkRowEnabled(state);
  // Only the normal look distinguishes disabled rows. The pressed and hover looks use their enum
  // value as the image index, so the enum and the image order must agree.
  const int lookIndex = look == kNormal ? (enabled ? 0 : 1) : static_cast<int>(look);
  CGSkSheet::DrawSkinFrame(dc, r, selected, Even(row), 0);
  const CGSkinImageBitmaps& face = SkinState().Images(0);
  // The strip is arranged in blocks of four looks: 4 is added for a selected row and 8 for an odd
  // one. A selected, odd, disabled row in the normal look uses image 4 + 8 + 1 = 13.
  CGSkSheet::DrawNinePatch(dc, r, s.Face, face, (selected ? 4 : 0) + (Even(row) ? 0 : 8) + lookIndex);
  const RECT content{r.left + s.Face.EdgeLeft, r.top + s.Face.EdgeTop, r.right - s.Face.EdgeRight,
                     r.bottom - s.Face.EdgeBottom};
  POINT shadow{s.ShadowOffsetX, s.ShadowOffsetY};
  POINT offset{0, 0};
  COLORREF color;
  switch (look) {
    case kPressed:
      offset = POINT{s.PressedOffsetX, s.PressedOffsetY};
      // The pressed offset is added to the shadow as well, so text and shadow keep their distance
      // as they move.
      shadow = POINT{offset.x + s.ShadowOffsetX, offset.y + s.ShadowOffsetY};
      color = selected ? s.SelectedPressedTextColor : s.PressedTextColor;
      break;
    case kHover: color = selected ? s.SelectedHoverTextColor : s.HoverTextColor; break;
    default:
      color = selected ? (enabled ? s.SelectedTextColor : s.SelectedDisabledTextColor)
                       : (enabled ? s.TextColor : s.DisabledTextColor);
  }
  CGFont* font = CGGetFont(GetFontSize(), s.FontStyle, 0);
  CGDrawTextInRect(dc, content, 4, GetAlignment(), shadow, s.ShadowColor, font, Label(row), 0);
  CGDrawTextInRect(dc, content, 4, GetAlignment(), offset, color, font, Label(row), 0);
}

void CGSkSPushButtons::DrawRowNormal(CDC* dc, int64_t row) { DrawLook(dc, row, kNormal); }
void CGSkSPushButtons::DrawRowPressed(CDC* dc, int64_t row) { DrawLook(dc, row, kPressed); }
void CGSkSPushButtons::DrawRowHover(CDC* dc, int64_t row) { DrawLook(dc, row, kHover); }

void CGSkSPushButtons::Draw(CDC* dc) {
  if (!dc) return;
  const CGPrimitive* parent = ParentElement();
  int64_t first, last;
  GetVisibleRows(&first, &last);
  // While this column holds the press, no row gets the hover look. The current row is drawn
  // pressed only with the pointer over it, so dragging off the button shows it released.
  if (parent && parent->GetPressedChild() == this) {
    CGPoint64 cursor;
    // If the cursor cannot be read, -1 matches no drawn row and all of them appear normal.
    const int64_t under = CursorInParent(this, &cursor) ? RowFromPoint(cursor) : -1;
    const int64_t pressed = GetCurrentRow();
    for (int64_t row = first; row <= last; ++row) {
      DrawLook(dc, row, row == under && row == pressed && HasRowState(row, CG_STATE_ACTIVE) ? kPressed : kNormal);
    }
    return;
  }
  // The hover row alone is not enough, because OnMouseLeave repaints that row without resetting
  // the number. The parent's hover child tells whether the pointer is still on this column.
  const bool hovered = parent && parent->GetHoverChild() == this;
  const int64_t hover = GetHoverRow();
  for (int64_t row = first; row <= last; ++row) {
    DrawLook(dc, row, hovered && row == hover && HasRowState(row, CG_STATE_ACTIVE) ? kHover : kNormal);
  }
}

void CGSkSPushButtons::ShowLook(int64_t row, Look look) {
  // Painting goes to the back buffer, and ShowRow then brings that row to the window; without a
  // back buffer both steps are skipped.
  CDC* dc = CGGetBackDC(this);
  if (!dc) return;
  DrawLook(dc, row, look);
  ShowRow(row);
}

void CGSkSPushButtons::OnMouseEnter(const CGPoint64& point) {
  CGPrimitive::OnMouseEnter(point);
  const int64_t row = RowFromPoint(point);
  if (row >= 0 && HasRowState(row, CG_STATE_ACTIVE)) {
    ShowLook(row, kHover);
    SetHoverRow(row);
  }
}

void CGSkSPushButtons::OnMouseOver(const CGPoint64& point) {
  const int64_t row = RowFromPoint(point);
  const int64_t old = GetHoverRow();
  // Moves within one row end here, which avoids a repaint for each pointer message.
  if (row == old) return;
  // Inactive rows are never given the hover look by these handlers, so there is nothing to undo
  // for them.
  if (old >= 0 && HasRowState(old, CG_STATE_ACTIVE)) ShowLook(old, kNormal);
  int64_t hover = row;
  if (row >= 0 && HasRowState(row, CG_STATE_ACTIVE)) {
    ShowLook(row, kHover);
  } else {
    // An inactive row is stored as -1. Moving from active row 2 to inactive row 3 paints 2 normal
    // and stores -1; going on to active row 4 paints 4 hovered and has no old row to restore.
    hover = -1;
  }
  SetHoverRow(hover);
}

void CGSkSPushButtons::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  const int64_t row = RowFromPoint(point);
  // The release counts only on an active row and after a press has armed it. Otherwise the method
  // leaves the look, the flag and the hover row as they are.
  if (row < 0 || !HasRowState(row, CG_STATE_ACTIVE) || !PressArmed()) return;
  // The pointer is still over the row, so it returns to the hover look, not the normal one.
  ShowLook(row, kHover);
  SetPressArmed(false);
  SetHoverRow(row);
  // The action runs only when the release is on the current row, which Draw treats as the pressed
  // one. It comes last because a handler may destroy the column; nothing is touched after it.
  if (row == GetCurrentRow()) OnAction();
}

void CGSkSPushButtons::OnMouseLeave(const CGPoint64& point) {
  CGPrimitive::OnMouseLeave(point);
  const int64_t hover = GetHoverRow();
  if (hover >= 0 && HasRowState(hover, CG_STATE_ACTIVE)) ShowLook(hover, kNormal);
}

// ---- CGSkSCyclicLabels

void CGSkSCyclicLabels::DrawSkinCell(CDC* dc, const RECT& r, int64_t row, int marker) {
  const bool selected = IsRowSelected(row);
  const uint32_t state = GetRowState(row);
  CGSkSheet::DrawSkinFrame(dc, r, selected, Even(row), GetFrameWidth());
  const RECT cell = Shrunk(r, GetFrameWidth());
  const RECT inner = Shrunk(cell, 2);
  // The marker is a square as high as the inner cell, at its right end. With a frame of 1, {0, 0,
  // 100, 20} gives inner {3, 3, 97, 17}, the square {83, 3, 97, 17} and a text area ending at 82.
  RECT square{inner.right - (inner.bottom - inner.top), inner.top, inner.right, inner.bottom};
  const SSkinImage& m = GetSkin().Marker;
  const CGSkinImageBitmaps& images = SkinState().Images(0);
  // A marker of 0 or more is used directly as the image index; -1 chooses image 0 or 1 by whether
  // the row is enabled.
  const int image = marker >= 0 ? marker : (CGSkRowEnabled(state) ? 0 : 1);
  const RECT textRect{cell.left, cell.top, square.left - 1, cell.bottom};
  CGDrawStripImageMasked(dc, &square, images.Image(), images.Mask(), m.FrameWidth, m.FrameHeight, image);
  // An explicit marker also means that the caller draws the label itself, as DrawRowRolling does
  // with its two.
  if (marker >= 0) return;
  if (const CString* label = LabelOf(row)) {
    CGSkSheet::DrawSkinText(dc, textRect, selected, state, 5, CG_ALIGN_LEFT, GetFont(), *label);
  }
}

void CGSkSCyclicLabels::DrawRowLabel(CDC* dc, int64_t row) {
  // Unlike DrawRow, this does not test the visible state, and it sets the clip itself.
  if (!dc || row < 0 || row >= GetRowCount()) return;
  ClipToColumn(dc, this);
  RECT r;
  GetRowRect(row, &r);
  DrawSkinCell(dc, r, row, -1);
}

void CGSkSCyclicLabels::DrawRow(CDC* dc, int64_t row) {
  if (!Drawable(this, dc, row)) return;
  RECT r;
  GetRowRect(row, &r);
  DrawSkinCell(dc, r, row, -1);
}

void CGSkSCyclicLabels::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawSkinCell(dc, r, row, -1); });
}

void CGSkSCyclicLabels::DrawRowRolling(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount()) return;
  RECT r, update;
  GetRowRect(row, &r);
  GetRowUpdateRect(row, &update);
  const int f = std::max(0, GetFrameWidth());
  // The band leaves out the top and bottom frame, so the shifted labels cannot paint over it.
  const RECT band{r.left, r.top + f, r.right, r.bottom - f};
  RECT clip;
  // If the update area misses the band, nothing is drawn and the DC's clip stays unchanged.
  if (!IntersectRect(&clip, &update, &band)) return;
  CGSetClipRect(dc, clip);
  DrawSkinCell(dc, r, row, 2);
  RECT cell = Shrunk(r, f);
  const int H = cell.bottom - cell.top;
  // Shows the roll halfway. For a cell from 1 to 19, H is 18: the current label moves up to -8 to
  // 10 and the next one takes 10 to 28. The clip cuts off what lies outside the row.
  OffsetRect(&cell, 0, -(H / 2));
  const bool selected = IsRowSelected(row);
  const uint32_t state = GetRowState(row);
  if (const CString* label = LabelOf(row)) {
    CGSkSheet::DrawSkinText(dc, cell, selected, state, 5, CG_ALIGN_LEFT, GetFont(), *label);
  }
  // Moving by the full H, not by half of it again, keeps the labels exactly one cell apart for odd
  // heights too: with H = 17 the shifts are -8 and +9.
  OffsetRect(&cell, 0, H);
  // Without a next label the lower half stays empty.
  if (const CString* next = LabelOf(row, 1)) {
    CGSkSheet::DrawSkinText(dc, cell, selected, state, 5, CG_ALIGN_LEFT, GetFont(), *next);
  }
}

}  // namespace ost
