/*
 * Paints a label column and tracks the pointer for its tooltip. Draw and DrawRow both end in
 * DrawCell, which measures the text and cuts it when it is too wide. A pointer move compares the
 * row under it with hovered_ and turns a change of row into a leave followed by an enter;
 * GetTooltipText later answers from hovered_.
 */
#include "panels/OmitLabels.h"

#include <algorithm>
#include <climits>

#include "platform/window/Cursor.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

int TextWidth(CGFont* font, const CString& text) {
  SIZE size{};
  // The fitting call can shorten its text in place, so it gets a copy, and a limit too large to
  // cut a label.
  CString whole = text;
  CGFitTextToWidth(&size, font, INT_MAX / 2, &whole);
  return size.cx;
}

}  // namespace

void CGZRSOmitLabels::DrawCell(CDC* dc, const RECT& r, int64_t row, const CString& text) {
  if (!dc) return;
  const bool selected = IsRowSelected(row);
  const int frame = GetFrameWidth();
  CGSkSheet::DrawSkinFrame(dc, r, selected, CGSkEvenRow(row), frame);
  const RECT inner{r.left + frame, r.top + frame, r.right - frame, r.bottom - frame};
  const int innerWidth = RectWidth(inner);
  CString shown = text;
  // The same 4 goes to DrawSkinText below; a cut text is fitted to innerWidth - 10, which leaves
  // room for the dots. With 100 inside, a 96-wide text stays whole and a 97-wide one is fitted to
  // 90.
  if (TextWidth(GetFont(), text) > innerWidth - 4) {
    SIZE cut{};
    CGFitTextToWidth(&cut, GetFont(), std::max(0, innerWidth - 10), &shown);
    const int dot = std::max(1, cut.cy / std::max(1, CGGetBaseFontSize()));
    const COLORREF color = CGSkSheet::CellTextColor(selected, GetRowState(row));
    CGDrawEllipsisDots(dc, POINT{inner.left + cut.cx + dot + 4, inner.top + (RectHeight(inner) - cut.cy) / 2 + cut.cy * 3 / 4},
                       color, dot);
  }
  CGSkSheet::DrawSkinText(dc, inner, selected, GetRowState(row), 4, GetAlignment(), GetFont(), shown);
}

void CGZRSOmitLabels::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  RECT r;
  GetRowRect(row, &r);
  DrawCell(dc, r, row, Label(row));
}

void CGZRSOmitLabels::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawCell(dc, r, row, Label(row)); });
}

bool CGZRSOmitLabels::IsRowShortened(int64_t row) const {
  return row >= 0 && row < GetRowCount() && TextWidth(GetFont(), Label(row)) > GetWidth() - 4;
}

void CGZRSOmitLabels::GetTooltipText(CString* out) const {
  if (out && hovered_ >= 0 && hovered_ < GetRowCount()) *out = Label(hovered_);
}

void CGZRSOmitLabels::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  if (HasEffectiveState(CG_STATE_ACTIVE)) {
    const int64_t row = RowFromPoint(point);
    if (row != hovered_) {
      // Leave runs first because it resets hovered_ to -1; after the enter it would wipe the new
      // row.
      if (hovered_ >= 0) OnMouseLeave(point);
      if (row >= 0) OnMouseEnter(point);
    }
  }
  CGSkSLabels::OnMouseMove(flags, point);
}

void CGZRSOmitLabels::OnMouseEnter(const CGPoint64& point) {
  CGSetSystemCursor(this, IDC_ARROW);
  hovered_ = RowFromPoint(point);
  if (IsRowShortened(hovered_)) CGSetTooltipTarget(this, this);
}

void CGZRSOmitLabels::OnMouseLeave(const CGPoint64& point) {
  if (hovered_ >= 0) {
    CGSetTooltipTarget(this, nullptr);
    hovered_ = -1;
  }
  CGSkSLabels::OnMouseLeave(point);
}

}  // namespace ost
