#include "ui/framework/ComboBox.h"

#include <algorithm>
#include <new>

#include "foundation/lang/LangStrings.h"
#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr COLORREF kDefaultTopLeft = 0x02000000;
constexpr COLORREF kDefaultBottomRight = 0x02E2E2E2;
constexpr COLORREF kArrowFill = 0x02CA9696;
constexpr COLORREF kDisabledText = 0x02C0C0C0;
constexpr int kArrowButtonWidth = 15;

// The little arrow of drop-down buttons: a filled triangle pointing down at the centre.
void DrawDropArrow(CDC* dc, const RECT& button, bool enabled) {
  const int cx = button.left + (button.right - button.left) / 2;
  const int cy = button.top + (button.bottom - button.top) / 2 + 1;
  const POINT triangle[3] = {{cx, cy}, {cx - 2, cy - 2}, {cx + 2, cy - 2}};
  if (enabled) {
    CGDrawFilledPolygon(dc, 3, triangle, kArrowFill, CG_BLACK);
  } else {
    CGDrawFilledPolygon(dc, 3, triangle, CG_DARK_GREY, CG_DARK_GREY);
  }
}

}  // namespace

void CGDrawDropButton(CDC* dc, const RECT& button, bool enabled) {
  CGFillRect3D(dc, button, 1, CG_GREY, 0x02CACACA, CG_DARK_GREY);
  DrawDropArrow(dc, button, enabled);
}

// ---- CGComboBox

CGComboBox::CGComboBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int dropHeight,
                       COLORREF textColor, COLORREF fillColor, int alignment, int fontSize, int count,
                       const unsigned* ids, const int* values)
    : CGComboBox(parent, id, state, x, y, width, height, dropHeight, textColor, fillColor, kDefaultTopLeft,
                 kDefaultBottomRight, alignment, fontSize, count, ids, values) {}

CGComboBox::CGComboBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int dropHeight,
                       COLORREF textColor, COLORREF fillColor, COLORREF topLeftColor, COLORREF bottomRightColor,
                       int alignment, int fontSize, int count, const unsigned* ids, const int* values)
    : CGPrimitive(parent, id, state, x, y, width, height),
      alignment_(alignment),
      textColor_(textColor),
      fillColor_(fillColor),
      topLeftColor_(topLeftColor),
      bottomRightColor_(bottomRightColor),
      dropHeight_(dropHeight) {
  Init(fontSize, count, ids, values);
}

void CGComboBox::Init(int fontSize, int count, const unsigned* ids, const int* values) {
  SetFontSize(fontSize);
  SetItemsByIds(count, ids, values);
}

CGComboBox::~CGComboBox() = default;

bool CGComboBox::AllocateItems(int count) {
  if (capacity_ < count) {
    FreeItems();
    itemTexts_.reset(new (std::nothrow) CString[count]);
    itemValues_.reset(new (std::nothrow) int[count]);
    if (!CGCheckAlloc(itemTexts_ && itemValues_ ? this : nullptr, u" (CGComboBox::AllocateItems)")) {
      FreeItems();
      itemCount_ = 0;
      return false;
    }
    for (int i = 0; i < count; ++i) itemValues_[i] = i;
    capacity_ = count;
  }
  itemCount_ = count;
  return true;
}

void CGComboBox::FreeItems() {
  itemTexts_.reset();
  itemValues_.reset();
  capacity_ = 0;
}

void CGComboBox::SetItemTexts(int count, const CString* texts) {
  if (!AllocateItems(count)) return;
  for (int i = 0; i < UsableCount() && texts; ++i) itemTexts_[i] = texts[i];
}

void CGComboBox::SetItemTextsByIds(int count, const unsigned* ids) {
  if (!AllocateItems(count)) return;
  for (int i = 0; i < UsableCount() && ids; ++i) {
    itemTexts_[i].Empty();
    LoadLangString(ids[i], &itemTexts_[i]);
  }
}

void CGComboBox::SetItems(int count, const CString* texts, const int* values) {
  SetItemTexts(count, texts);
  for (int i = 0; values && i < count && i < UsableCount(); ++i) itemValues_[i] = values[i];
}

void CGComboBox::SetItemsByIds(int count, const unsigned* ids, const int* values) {
  SetItemTextsByIds(count, ids);
  for (int i = 0; values && i < count && i < UsableCount(); ++i) itemValues_[i] = values[i];
}

void CGComboBox::GetItemText(int index, CString* out) const {
  if (index >= 0 && index < UsableCount()) *out = itemTexts_[index];
}

void CGComboBox::SetItem(int index, const CString* text, int value) {
  if (index < 0 || index >= UsableCount()) return;
  if (text) {
    itemTexts_[index] = *text;
  } else {
    itemTexts_[index].Empty();
  }
  itemValues_[index] = value;
}

void CGComboBox::SetItemValue(int index, int value) {
  if (index >= 0 && index < UsableCount()) itemValues_[index] = value;
}

void CGComboBox::SetValue(int value) {
  if (!itemValues_) {
    selectedIndex_ = value;
    return;
  }
  selectedIndex_ = -1;
  for (int i = 0; i < UsableCount(); ++i) {
    if (itemValues_[i] == value) {
      selectedIndex_ = i;
      return;
    }
  }
}

int CGComboBox::GetValue(int* out) const {
  if (!itemValues_) {
    *out = selectedIndex_;
    return CG_VALUE_OK;
  }
  if (selectedIndex_ < 0 || selectedIndex_ >= UsableCount()) return CG_VALUE_NONE;
  *out = itemValues_[selectedIndex_];
  return CG_VALUE_OK;
}

void CGComboBox::GetEditText(CString* out) const {
  if (selectedIndex_ >= 0 && selectedIndex_ < UsableCount()) *out = itemTexts_[selectedIndex_];
}

void CGComboBox::SetEditText(const CString& text) {
  for (int i = 0; i < UsableCount(); ++i) {
    if (itemTexts_[i] == text) {
      selectedIndex_ = i;
      return;
    }
  }
}

void CGComboBox::SetEditText(unsigned stringId) { SetEditText(LoadLangString(stringId)); }

int CGComboBox::SetFontSize(int size) {
  if (size == fontSize_) return 0;
  fontSize_ = size;
  if (size <= 0) {
    FitFontToSize();
  } else {
    font_ = CGGetFont(size, 0, 0);
  }
  return 1;
}

void CGComboBox::SetLogFont(const LOGFONTW& logFont) {
  if (font_ && font_->IsSameLogFont(logFont)) return;
  font_ = CGGetFontIndirect(logFont);
  fontSize_ = logFont.lfHeight;
}

void CGComboBox::FitFontToSize() {
  CString text;
  GetEditText(&text);
  const int length = text.GetLength();
  int size;
  if (length < 1) {
    size = CGGetBaseFontSize();
  } else {
    const int64_t width = GetWidth(), height = GetHeight();
    const int64_t fitted = std::min<int64_t>(height, ((width - height) / length) * 2);
    size = static_cast<int>(std::clamp<int64_t>(fitted, 4, 96));
  }
  font_ = CGGetFont(size, 0, 0);
}

bool CGComboBox::IsFocusable() const { return CGHasState(this, CG_STATE_ACTIVE); }
CGPrimitive* CGComboBox::FirstFocusable() { return IsFocusable() ? this : nullptr; }
CGPrimitive* CGComboBox::LastFocusable() { return IsFocusable() ? this : nullptr; }

void CGComboBox::Draw(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  const bool enabled = (GetEffectiveState() & CG_STATE_ENABLED) != 0;
  CGFillRect3D(dc, r, 1, fillColor_, topLeftColor_, bottomRightColor_);
  RECT button = r;
  InflateRect(&button, -2, -2);
  button.left = button.right - kArrowButtonWidth;
  CGDrawDropButton(dc, button, enabled);
  CString text;
  GetEditText(&text);
  RECT textRect = r;
  textRect.right -= kArrowButtonWidth;
  CGDrawTextInRect(dc, textRect, 4, alignment_, enabled ? textColor_ : kDisabledText, font_, text, 0);
}

void CGComboBox::OpenList(int count, const int* indexMap, int showList) {
  CGElementGuard guard(this);
  FireEvent(CG_EVENT_EDIT_BEGINS);
  if (!guard.Alive()) return;
  RECT r;
  GetRectInRoot(&r);
  OpenInPlaceCombo(r, dropHeight_, GetFont(), count, itemTexts_.get(), UsableCount(), indexMap, selectedIndex_,
                   showList);
}

void CGComboBox::OpenDropDown(int showList) { OpenList(UsableCount(), nullptr, showList); }

void CGComboBox::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  if (HitTest(point, CG_STATE_VISIBLE)) OpenDropDown(1);
}

void CGComboBox::EndEdit(int how) {
  PaintToBackBuffer();
  CopyToWindow();
  if (how != CG_COMMIT_TAB && how != CG_COMMIT_SHIFT_TAB) return;
  CGPrimitive* next = how == CG_COMMIT_TAB ? NextFocusable() : PreviousFocusable();
  if (!next) return;
  next->TakeFocus(this);
}

// ---- CGComboBoxEx

CGComboBoxEx::CGComboBoxEx(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int dropHeight,
                           COLORREF textColor, COLORREF fillColor, int alignment, int fontSize, int count,
                           const unsigned* ids, int maxValueSets)
    : CGComboBox(parent, id, state, x, y, width, height, dropHeight, textColor, fillColor, alignment, fontSize, count,
                 ids, nullptr) {
  InitStates(maxValueSets);
}

CGComboBoxEx::CGComboBoxEx(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int dropHeight,
                           COLORREF textColor, COLORREF fillColor, COLORREF topLeftColor, COLORREF bottomRightColor,
                           int alignment, int fontSize, int count, const unsigned* ids, int maxValueSets)
    : CGComboBox(parent, id, state, x, y, width, height, dropHeight, textColor, fillColor, topLeftColor,
                 bottomRightColor, alignment, fontSize, count, ids, nullptr) {
  InitStates(maxValueSets);
}

void CGComboBoxEx::InitStates(int maxValueSets) {
  maxValueSets_ = std::max(0, maxValueSets);
  // The base construction allocated the entries before this class's arrays existed.
  itemStates_.assign(Capacity(), 3);
  offeredItems_.resize(Capacity());
  for (int i = 0; i < Capacity(); ++i) offeredItems_[i] = i;
}

bool CGComboBoxEx::AllocateItems(int count) {
  if (Capacity() < count) {
    FreeItems();
    if (!CGComboBox::AllocateItems(count)) return false;
    try {
      itemStates_.assign(count, 3);
      offeredItems_.resize(count);
    } catch (const std::bad_alloc&) {
      CGShowOutOfMemory(u" (CGComboBoxEx::AllocateItems)");
      FreeItems();
      CGComboBox::AllocateItems(0);
      return false;
    }
    for (int i = 0; i < count; ++i) offeredItems_[i] = i;
    return true;
  }
  return CGComboBox::AllocateItems(count);
}

void CGComboBoxEx::FreeItems() {
  itemStates_.clear();
  offeredItems_.clear();
  CGComboBox::FreeItems();
}

void CGComboBoxEx::AddValueSet(int count, const int* indices) {
  if (static_cast<int>(valueSets_.size()) >= maxValueSets_) return;
  try {
    valueSets_.emplace_back(indices && count > 0 ? std::vector<int>(indices, indices + count) : std::vector<int>());
  } catch (const std::bad_alloc&) {
    CGShowOutOfMemory(u" (CGComboBoxEx::AddValueSet)");
  }
}

void CGComboBoxEx::SetItemState(int index, int state) {
  if (index >= 0 && index < GetItemCount() && index < static_cast<int>(itemStates_.size())) itemStates_[index] = state;
}

void CGComboBoxEx::SetItemStates(int first, int last, int state) {
  for (int i = first; i <= last; ++i) SetItemState(i, state);
}

void CGComboBoxEx::SetAllItemStates(int state) {
  for (int i = 0; i < GetItemCount(); ++i) SetItemState(i, state);
}

int CGComboBoxEx::GetItemState(int index) const {
  return index >= 0 && index < static_cast<int>(itemStates_.size()) ? itemStates_[index] : 0;
}

std::vector<int> CGComboBoxEx::OfferedItems() const {
  if (activeValueSet_ >= 0 && activeValueSet_ < static_cast<int>(valueSets_.size())) return valueSets_[activeValueSet_];
  std::vector<int> offered;
  const int n = std::min<int>(UsableCount(), static_cast<int>(itemStates_.size()));
  for (int i = 0; i < n; ++i) {
    if (itemStates_[i] == 3) offered.push_back(i);
  }
  return offered;
}

void CGComboBoxEx::OpenDropDown(int showList) {
  if (activeValueSet_ >= 0 && activeValueSet_ < static_cast<int>(valueSets_.size())) {
    const std::vector<int>& set = valueSets_[activeValueSet_];
    OpenList(static_cast<int>(set.size()), set.data(), showList);
    return;
  }
  // Offered by entry state (also for a set index that was never added, which would read past
  // the table).
  int n = 0;
  const int count = std::min<int>(UsableCount(), static_cast<int>(itemStates_.size()));
  for (int i = 0; i < count; ++i) {
    if (itemStates_[i] == 3) offeredItems_[n++] = i;
  }
  OpenList(n, offeredItems_.data(), showList);
}

// ---- CGSelector

CGSelector::CGSelector(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int fitChildren)
    : CGGroup(parent, id, state, x, y, width, height, 0, 0, CG_BLACK), fitChildren_(fitChildren) {}

int CGSelector::Select(int index) {
  selectedIndex_ = index;
  SetChildrenState(0);
  CGPrimitive* child = index >= 0 && index < GetChildCount() ? CGCast<CGPrimitive>(GetChild(index)) : nullptr;
  if (!child) return 0;
  child->SetState(CG_STATE_ACTIVE);
  child->LayoutAll();
  if (!fitChildren_) SetSize(child->GetWidth(), child->GetHeight());
  return 1;
}

void CGSelector::Layout() {
  if (!fitChildren_) return;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(c)) e->SetPosSize(0, 0, GetWidth(), GetHeight());
  }
}

int CGSelector::GetValue(int* out) const {
  *out = selectedIndex_;
  return CG_VALUE_OK;
}

}  // namespace ost
