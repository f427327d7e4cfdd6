#include "ui/skin/SkinSortColumns.h"

#include "platform/ColorDialog.h"
#include "ui/framework/Draw.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"
#include "ui/sheet/Line.h"

namespace ost {

// ---- CGColorPicker

void CGColorPicker::Draw(CDC* dc) {
  if (!dc) return;
  RECT visible;
  GetVisibleRect(&visible);
  CGSetClipRect(dc, visible);
  RECT r;
  GetRectInRoot(&r);
  CGFillRect3D(dc, r, 1, color_, CG_DARK_GREY, CG_DARK_GREY);
}

void CGColorPicker::DrawIntoBackBuffer() {
  if (CDC* dc = CGGetBackDC(this)) Draw(dc);
}

void CGColorPicker::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if (HasEffectiveState(CG_STATE_ACTIVE)) DrawIntoBackBuffer();
}

void CGColorPicker::OnLButtonDblClk(uint32_t flags, const CGPoint64& point) {
  if (HasEffectiveState(CG_STATE_ACTIVE)) DrawIntoBackBuffer();
}

void CGColorPicker::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  if (!HasEffectiveState(CG_STATE_ACTIVE)) return;
  DrawIntoBackBuffer();
  CGElementGuard guard(this);
  COLORREF chosen = color_;
  if (!SystemColorDialog().Show(SColorRequest{GetHostWindow(), color_, CString()}, chosen)) return;
  if (!guard.Alive()) return;
  color_ = chosen;
  Redraw();
  FireEvent(CG_EVENT_VALUE_CHANGED);
}

// ---- CGZRSGroup

namespace {

int TextWidth(CDC* dc, CGFont* font, const CString& text) {
  if (!dc || !font) return 0;
  CFont* old = dc->SelectObject(CGFont::GetFont(font));
  const int cx = dc->GetTextExtent(text).cx;
  dc->SelectObject(old);
  return cx;
}

}  // namespace

CGFont* CGZRSGroup::GetFittingPrintTitleFont(CDC* dc) {
  CGFont* font = GetPrintFont();
  const int64_t room = GetPrintWidth() - 4 * int64_t{CGGetPrintScale()};
  if (room >= TextWidth(dc, font, GetTitle())) return font;
  for (int n = CGFont::GetHeight(font) - 1; n >= 4; --n) {
    font = CGGetFont(n, 0, 0);
    if (room >= TextWidth(dc, font, GetTitle())) break;
  }
  return font;
}

// ---- CGSkSortSColumn

bool CGSkSortSColumn::GetValue(const CGPrimitive* gadget, uint32_t* value) const {
  const auto it = values_.find(gadget);
  if (it == values_.end()) return false;
  *value = it->second;
  return true;
}

int CGSkSortSColumn::GetSortKey(const CGPrimitive* gadget) const {
  uint32_t v = 0;
  if (!GetValue(gadget, &v)) return -1;
  const uint32_t key = v >> 16;
  return key == 0xFFFF ? -1 : static_cast<int>(key);
}

int CGSkSortSColumn::GetSortDirection(const CGPrimitive* gadget) const {
  uint32_t v = 0;
  if (!GetValue(gadget, &v)) return 0;
  return static_cast<int>(v & 0xFFFF);
}

void CGSkSortSColumn::SetSortDirection(const CGPrimitive* gadget, int direction) {
  const auto [it, added] = values_.try_emplace(gadget, 0xFFFF0000u);
  it->second = (it->second & 0xFFFF0000u) | (static_cast<uint32_t>(direction) & 0xFFFF);
}

void CGSkSortSColumn::SetSortKey(const CGPrimitive* gadget, int key) {
  const auto [it, added] = values_.try_emplace(gadget, 0u);
  it->second = (it->second & 0xFFFF) | ((static_cast<uint32_t>(key) & 0xFFFF) << 16);
}

void CGSkSortSColumn::ToggleSort(const CGPrimitive* gadget) {
  const int direction = GetSortDirection(gadget);
  for (auto& [other, value] : values_) {
    if (other != gadget) value &= 0xFFFF0000u;
  }
  SetSortDirection(gadget, direction == 1 ? 2 : 1);
}

// ---- CGSkSortSLabels

CGSkSortSLabels::~CGSkSortSLabels() {
  if (CGSkSortSColumn* sort = SortColumn()) sort->Forget(this);
}

CGSkSortSColumn* CGSkSortSLabels::SortColumn() const {
  const CGSheet* sheet = GetSheet();
  return sheet ? CGCast<CGSkSortSColumn>(sheet->FindChildByClass(&CGSkSortSColumn::kClassDesc)) : nullptr;
}

int CGSkSortSLabels::GetSortDirection() const {
  const CGSkSortSColumn* sort = SortColumn();
  return sort ? sort->GetSortDirection(this) : 0;
}

int CGSkSortSLabels::GetSortKey() const {
  const CGSkSortSColumn* sort = SortColumn();
  return sort ? sort->GetSortKey(this) : -1;
}

void CGSkSortSLabels::SetSortDirection(int direction) {
  if (CGSkSortSColumn* sort = SortColumn()) sort->SetSortDirection(this, direction);
}

void CGSkSortSLabels::SetSortKey(int key) {
  if (CGSkSortSColumn* sort = SortColumn()) sort->SetSortKey(this, key);
}

void CGSkSortSLabels::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  CGSheet* sheet = GetSheet();
  auto* line = sheet ? CGCast<CGSLine>(sheet->GetRowTitleGadget()) : nullptr;
  if (!line) {
    CGSkSLabels::OnLButtonDown(flags, point);
    return;
  }
  // The point from the screen's content into the sheet's coordinates, on the line's left edge:
  // the row under it is the row the press was on.
  int64_t y = point.y;
  if (const CGScroll* screen = sheet->GetScrollArea()) y += screen->Rect().top - screen->GetScrollPosition().y;
  line->OnLButtonDown(flags, CGPoint64(line->Rect().left, y));
}

void CGSkSortSLabels::OnLButtonDblClk(uint32_t flags, const CGPoint64& point) {
  doubleClicked_ = true;
  CGSkSLabels::OnLButtonDblClk(flags, point);
}

void CGSkSortSLabels::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  if (doubleClicked_) {
    doubleClicked_ = false;
    CGElementGuard guard(this);
    FireEvent(CG_EVENT_SORT_DOUBLE_CLICK);
    if (!guard.Alive()) return;
  }
  CGSkSLabels::OnLButtonUp(flags, point);
}

}  // namespace ost
