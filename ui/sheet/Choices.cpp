/*
 * Lets each row of a sheet column hold a choice, either an item of a drop-down list or a colour.
 * Combo rows store an item index, and the getters and setters translate it to the item's text or
 * value; a release opens the in-place list, filled in the order that ListOrder gives. The extended
 * combo column narrows that list by a set assigned to the row or, without one, by a shown state
 * per item. Colour rows store the colour itself, change their look while pressed, and open the
 * system colour dialog on release. Events and dialogs can outlive the column, so the code checks
 * that it still exists before going on.
 */
#include "ui/sheet/Choices.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "platform/ColorDialog.h"
#include "ui/framework/ComboBox.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"
#include "ui/sheet/Labels.h"

namespace ost {

namespace {

void ClipToColumn(CDC* dc, const CGPrimitive* column) {
  RECT visible;
  column->GetVisibleRect(&visible);
  CGSetClipRect(dc, visible);
}

}  // namespace

// Gives a colour that stands out from the original, for the pressed look. If any channel is 128 or
// more, all are darkened to four fifths: 200, 100, 40 becomes 160, 80, 32. Otherwise all are
// raised: 100, 40, 0 becomes 189, 114, 64. The largest input there, 127, gives 222, so no channel
// overflows its byte.
COLORREF CGSheetVariedColor(COLORREF color) {
  int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  if ((r | g | b) & 0x80) {
    r = r * 4 / 5;
    g = g * 4 / 5;
    b = b * 4 / 5;
  } else {
    r = r * 5 / 4 + 64;
    g = g * 5 / 4 + 64;
    b = b * 5 / 4 + 64;
  }
  return 0x02000000 | RGB(r, g, b);
}

// ---- CGSComboBoxs

CGSComboBoxs::CGSComboBoxs(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                           int listHeight, int fontSize, unsigned titleId, int itemCount, const unsigned* itemIds,
                           const int* itemValues)
    : CGSKeyGadget(parent, id, state, hasRowStates, width, frameWidth, fontSize, titleId), listHeight_(listHeight) {
  RegisterRowArray(&rowItems_);
  SetItemsFromIds(itemCount, itemIds, itemValues);
}

CGSComboBoxs::CGSComboBoxs(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                           int listHeight, int fontSize, const char16_t* title, int itemCount, const unsigned* itemIds,
                           const int* itemValues)
    : CGSKeyGadget(parent, id, state, hasRowStates, width, frameWidth, fontSize, title), listHeight_(listHeight) {
  RegisterRowArray(&rowItems_);
  SetItemsFromIds(itemCount, itemIds, itemValues);
}

void CGSComboBoxs::FreeItems() {
  items_.clear();
  values_.clear();
  itemCount_ = 0;
}

// Storage only grows. Going from 5 items to 3 hides the last two, and going back to 5 shows them
// again with their old texts and values. Going to 6 discards everything, leaves the texts empty
// and numbers the values 0 to 5. So itemCount_, not the size of items_, is the limit for valid
// indices.
void CGSComboBoxs::SetItemCount(int count) {
  count = std::max(count, 0);
  if (count > static_cast<int>(items_.size())) {
    FreeItems();
    items_.resize(count);
    values_.resize(count);
    for (int i = 0; i < count; ++i) values_[i] = i;
  }
  itemCount_ = count;
}

// The count must be set first, since it may discard the old items. Null ids or null values leave
// that part as SetItemCount left it; after growing, each item's value is then its own index.
// Arrays that are given must hold count entries.
void CGSComboBoxs::SetItemsFromIds(int count, const unsigned* ids, const int* values) {
  SetItemCount(count);
  if (ids) {
    for (int i = 0; i < itemCount_; ++i) items_[i] = LoadLangString(ids[i]);
  }
  SetItemValues(count, values);
}

void CGSComboBoxs::SetItemsFromTexts(int count, const CString* texts, const int* values) {
  SetItemCount(count);
  if (texts) {
    for (int i = 0; i < itemCount_; ++i) items_[i] = texts[i];
  }
  SetItemValues(count, values);
}

void CGSComboBoxs::SetItemValues(int count, const int* values) {
  if (!values) return;
  for (int i = 0; i < count && i < itemCount_; ++i) values_[i] = values[i];
}

void CGSComboBoxs::SetItemValue(int index, int value) {
  if (index >= 0 && index < itemCount_) values_[index] = value;
}

void CGSComboBoxs::SetItem(int index, const CString& text, int value) {
  if (index < 0 || index >= itemCount_) return;
  items_[index] = text;
  values_[index] = value;
}

void CGSComboBoxs::GetItemText(int index, CString* out) const {
  if (index >= 0 && index < itemCount_) *out = items_[index];
}

void CGSComboBoxs::GetRowValueText(int64_t row, CString* out) const {
  if (row < 0 || row >= GetRowCount() || itemCount_ <= 0) return;
  // An index past the end wraps: 7 with 5 items shows item 2. The -1 that SetRowInt stores for an
  // unknown value stays negative, so the output is left alone and the cell is drawn without text.
  const int i = rowItems_.At(row) % itemCount_;
  if (i >= 0) *out = items_[i];
}

// Returns the item's value, not its index. An index that names no item leaves the output
// unchanged, without the wrapping that GetRowValueText does.
void CGSComboBoxs::GetRowInt(int64_t row, int* out) const {
  if (row < 0 || row >= GetRowCount()) return;
  const int i = rowItems_.At(row);
  if (values_.empty()) {
    *out = i;
  } else if (i >= 0 && i < itemCount_) {
    *out = values_[i];
  }
}

// Stores the index of the first item with this value. With values 10, 20, 30, setting 20 stores 1,
// while 25 stores -1, which means no item. As long as no items have been made, the number itself
// is stored as the index.
void CGSComboBoxs::SetRowInt(int64_t row, int value) {
  if (row < 0 || row >= GetRowCount()) return;
  if (values_.empty()) {
    rowItems_.Set(row, value);
    return;
  }
  int index = -1;
  for (int i = 0; i < itemCount_; ++i) {
    if (values_[i] == value) {
      index = i;
      break;
    }
  }
  rowItems_.Set(row, index);
}

// The loop runs on after a match, so the last of several equal texts wins, whereas SetRowInt takes
// the first equal value. A text that is not in the list keeps the old choice.
void CGSComboBoxs::SetRowValueText(int64_t row, const CString& text) {
  if (row < 0 || row >= GetRowCount()) return;
  for (int i = 0; i < itemCount_; ++i) {
    if (items_[i] == text) rowItems_.Set(row, i);
  }
}

void CGSComboBoxs::SetRowValueTextById(int64_t row, unsigned stringId) {
  SetRowValueText(row, LoadLangString(stringId));
}

void CGSComboBoxs::GetRowItemIndex(int64_t row, int* out) const {
  if (row >= 0 && row < GetRowCount()) *out = rowItems_.At(row);
}

void CGSComboBoxs::SetRowItemIndex(int64_t row, int index) {
  if (row >= 0 && row < GetRowCount()) rowItems_.Set(row, index);
}

void CGSComboBoxs::SetSelectedIndex(int index) { SetRowItemIndex(GetCurrentRow(), index); }

// The plain column offers all items and has no order of its own, hence the null pointer.
const int* CGSComboBoxs::ListOrder(int64_t row, int* count) {
  *count = itemCount_;
  return nullptr;
}

void CGSComboBoxs::OpenDropDown(int show) {
  // The handler of the begin event may destroy the column, so the guard is set up before the event
  // and asked before any member is used.
  CGElementGuard guard(this);
  FireEvent(CG_EVENT_EDIT_BEGINS);
  if (!guard.Alive()) return;
  const int64_t row = GetCurrentRow();
  RECT r;
  GetRowRect(row, &r);
  // Stays 0 if the current row is not valid, because GetRowItemIndex then writes nothing.
  int selected = 0;
  GetRowItemIndex(row, &selected);
  int count = 0;
  const int* order = ListOrder(row, &count);
  OpenInPlaceCombo(r, listHeight_, GetFont(), count, items_.data(), itemCount_, order, selected, show);
}

// Repaints the column and puts it on the window before the editing moves on, and does the latter
// only if the column still exists by then.
void CGSComboBoxs::EndEdit(int how) {
  CGElementGuard guard(this);
  PaintToBackBuffer();
  CopyToWindow();
  if (guard.Alive()) ContinueEditing(how);
}

void CGSComboBoxs::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const SSheetColors& c = SheetColors();
  const bool selected = IsRowSelected(row);
  const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  if (!IsRectEmpty(inner)) dc->FillSolidRect(inner, CGSheetCellFill(selected));
  if (GetFrameWidth() > 0) CGDraw3DFrame(dc, r, GetFrameWidth(), c.cellEdgeTopLeft, c.cellEdgeBottomRight);
  const uint32_t state = GetRowState(row);
  if (!(state & CG_STATE_VISIBLE)) return;
  RECT arrow{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  // The button is 15 wide and set in by 2: in a cell from 0 to 100 it lies between 83 and 98.
  arrow.left = arrow.right - 15;
  CGDrawDropButton(dc, arrow, (state & CG_STATE_ENABLED) != 0);
  CString text;
  GetRowValueText(row, &text);
  const RECT textRect{r.left, r.top, r.right - 15, r.bottom};
  CGDrawTextInRect(dc, textRect, 2, CG_ALIGN_LEFT, SheetCellTextColorFor(state, selected), GetFont(), text, 1);
}

void CGSComboBoxs::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  ClipToColumn(dc, this);
  RECT r;
  GetRowRect(row, &r);
  DrawCell(dc, r, row);
}

void CGSComboBoxs::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawCell(dc, r, row); });
}

void CGSComboBoxs::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  const bool armed = PressArmed();
  // Disarmed before anything else, so the press is over whether or not a list opens.
  SetPressArmed(false);
  if (!armed) return;
  // The row is scrolled into view first, because OpenDropDown places the list by the row's
  // rectangle.
  EnsureRowVisible(GetCurrentRow());
  OpenDropDown(1);
}

// ---- CGSComboBoxsEx

CGSComboBoxsEx::CGSComboBoxsEx(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                               int listHeight, int fontSize, unsigned titleId, int itemCount, const unsigned* itemIds,
                               const int* itemValues, int setCapacity)
    : CGSComboBoxs(parent, id, state, hasRowStates, width, frameWidth, listHeight, fontSize, titleId, itemCount,
                   itemIds, itemValues) {
  Init(setCapacity);
}

CGSComboBoxsEx::CGSComboBoxsEx(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                               int listHeight, int fontSize, const char16_t* title, int itemCount,
                               const unsigned* itemIds, const int* itemValues, int setCapacity)
    : CGSComboBoxs(parent, id, state, hasRowStates, width, frameWidth, listHeight, fontSize, title, itemCount, itemIds,
                   itemValues) {
  Init(setCapacity);
}

// With a capacity of 0 the row sets are not registered and GetRowItemSet answers -1, so every list
// follows the shown states.
void CGSComboBoxsEx::Init(int setCapacity) {
  setCapacity_ = std::max(setCapacity, 0);
  if (setCapacity_ > 0) RegisterRowArray(&rowSets_);
  // The base made the items before this part existed: the shown states and the order follow.
  shown_.assign(GetItemCount(), 3);
  order_.resize(GetItemCount());
  for (int i = 0; i < GetItemCount(); ++i) order_[i] = i;
}

void CGSComboBoxsEx::FreeItems() {
  shown_.clear();
  order_.clear();
  CGSComboBoxs::FreeItems();
}

void CGSComboBoxsEx::SetItemCount(int count) {
  // Compared before the base call, against the size the shown states have now. Growing resets
  // every item to shown and the order to 0, 1, 2 and so on; shrinking keeps the states, to match
  // the texts that the base keeps.
  const bool grows = count > static_cast<int>(shown_.size());
  CGSComboBoxs::SetItemCount(count);
  if (grows) {
    shown_.assign(std::max(count, 0), 3);
    order_.resize(std::max(count, 0));
    for (int i = 0; i < count; ++i) order_[i] = i;
  }
}

void CGSComboBoxsEx::SetRowItemSet(int64_t row, int set) {
  if (setCapacity_ > 0 && row >= 0 && row < GetRowCount()) rowSets_.Set(row, set);
}

int CGSComboBoxsEx::GetRowItemSet(int64_t row) const {
  if (setCapacity_ <= 0 || row < 0 || row >= GetRowCount()) return -1;
  return rowSets_.At(row);
}

// Sets are numbered in the order they are added, and that number is what SetRowItemSet expects.
// Once the capacity is reached, further sets are dropped. Null or empty indices still use up a
// number and give an empty list.
void CGSComboBoxsEx::AddItemSet(int count, const int* indices) {
  if (static_cast<int>(sets_.size()) >= setCapacity_) return;
  std::vector<int> set;
  if (indices && count > 0) set.assign(indices, indices + count);
  sets_.push_back(std::move(set));
}

void CGSComboBoxsEx::SetItemShown(int index, int state) {
  if (index >= 0 && index < GetItemCount() && index < static_cast<int>(shown_.size())) shown_[index] = state;
}

void CGSComboBoxsEx::SetItemsShown(int first, int last, int state) {
  for (int i = std::max(first, 0); i <= last && i < GetItemCount(); ++i) SetItemShown(i, state);
}

void CGSComboBoxsEx::SetAllItemsShown(int state) { SetItemsShown(0, GetItemCount() - 1, state); }

void CGSComboBoxsEx::SetAllRowItemSets(int set) {
  for (int64_t row = 0; row < GetRowCount(); ++row) SetRowItemSet(row, set);
}

// Only the state 3 counts as shown: states 3, 0, 3, 3, 1 give the indices 0, 2 and 3.
void CGSComboBoxsEx::ListShownItems(int* count, std::vector<int>* indices) const {
  indices->clear();
  for (int i = 0; i < GetItemCount() && i < static_cast<int>(shown_.size()); ++i) {
    if (shown_[i] == 3) indices->push_back(i);
  }
  *count = static_cast<int>(indices->size());
}

// A negative set means the row has none, and the shown states decide. A set number for which no
// set was added gives an empty list. The result points into order_, which each call rewrites, so
// it is good only until the next call.
const int* CGSComboBoxsEx::ListOrder(int64_t row, int* count) {
  const int set = GetRowItemSet(row);
  if (set < 0) {
    ListShownItems(count, &order_);
    return order_.data();
  }
  order_.clear();
  if (set < static_cast<int>(sets_.size())) {
    // Indices that name no item stay out of the list.
    for (int index : sets_[set]) {
      // With 4 items, a set of 2, 0, 9 gives 2, 0. The set's order is kept, and the shown states
      // are not consulted here.
      if (index >= 0 && index < GetItemCount()) order_.push_back(index);
    }
  }
  *count = static_cast<int>(order_.size());
  return order_.data();
}

// ---- CGSColors

CGSColors::CGSColors(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                     int swatchStyle, int fontSize, unsigned titleId, int count, const COLORREF* colors)
    : CGSheetArray(parent, id, state, hasRowStates, width, frameWidth, fontSize, titleId), swatchStyle_(swatchStyle) {
  Init(count, colors);
}

CGSColors::CGSColors(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                     unsigned titleId, int count, const COLORREF* colors)
    : CGSheetArray(parent, id, state, hasRowStates, width, frameWidth, fontSize, titleId) {
  Init(count, colors);
}

CGSColors::CGSColors(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                     const char16_t* title, int count, const COLORREF* colors)
    : CGSheetArray(parent, id, state, hasRowStates, width, frameWidth, fontSize, title) {
  Init(count, colors);
}

void CGSColors::Init(int count, const COLORREF* colors) {
  RegisterRowArray(&colors_);
  if (!colors) return;
  // Colours beyond the present rows are ignored, so the rows must exist by now for the list to
  // take effect.
  const int64_t n = std::min<int64_t>(count, GetRowCount());
  for (int64_t row = 0; row < n; ++row) colors_.Set(row, colors[row]);
}

void CGSColors::GetRowInt(int64_t row, int* out) const {
  if (row >= 0 && row < GetRowCount()) *out = static_cast<int>(colors_.At(row));
}

void CGSColors::SetRowInt(int64_t row, int color) {
  if (row >= 0 && row < GetRowCount()) colors_.Set(row, static_cast<COLORREF>(color));
}

void CGSColors::DrawCell(CDC* dc, const RECT& r, int64_t row, bool pressed) {
  const SSheetColors& c = SheetColors();
  COLORREF color = colors_.At(row);
  // With a swatch style the colour appears as a ring of 1 pixel around a filled area, and pressing
  // varies it. In a cell 40 wide the ring spans 2 to 38 and the area 4 to 36, leaving a gap of 1
  // between them. Style 0 fills the whole cell and shows the plain cell colour while pressed.
  if (swatchStyle_ != 0) {
    CGDrawSheetCellFace(dc, r, GetFrameWidth(), IsRowSelected(row));
    if (pressed) color = CGSheetVariedColor(color);
    const RECT ring{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    CGDraw3DFrame(dc, ring, 1, color, color);
    const RECT swatch{ring.left + 2, ring.top + 2, ring.right - 2, ring.bottom - 2};
    if (!IsRectEmpty(swatch)) dc->FillSolidRect(swatch, color);
  } else {
    CGFillRect3D(dc, r, std::max(GetFrameWidth(), 0), pressed ? c.cell : color, c.cellEdgeTopLeft,
                 c.cellEdgeBottomRight);
  }
}

void CGSColors::DrawRowCell(CDC* dc, int64_t row, bool pressed) {
  if (!dc || row < 0 || row >= GetRowCount()) return;
  ClipToColumn(dc, this);
  RECT r;
  GetRowRect(row, &r);
  DrawCell(dc, r, row, pressed);
}

void CGSColors::DrawRow(CDC* dc, int64_t row) {
  if (HasEffectiveState(CG_STATE_VISIBLE)) DrawRowCell(dc, row, false);
}

void CGSColors::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawCell(dc, r, row, false); });
}

// Paints the look into the back buffer and then shows the row; the stored colour does not change.
void CGSColors::ShowLook(int64_t row, bool pressed) {
  if (CDC* dc = CGGetBackDC(this)) DrawRowCell(dc, row, pressed);
  ShowRow(row);
}

void CGSColors::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  SetCurrentRow(RowFromPoint(point));
  const int64_t row = GetCurrentRow();
  if (!HasRowState(row, CG_STATE_ACTIVE)) {
    SetPressArmed(false);
    return;
  }
  SetPressArmed(true);
  ShowLook(row, true);
}

void CGSColors::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  const int64_t row = GetCurrentRow();
  if (!HasRowState(row, CG_STATE_ACTIVE)) return;
  const bool armed = RowFromPoint(point) == row;
  // Repaints only when the mouse leaves or re-enters the pressed row.
  if (armed == PressArmed()) return;
  SetPressArmed(armed);
  ShowLook(row, armed);
}

void CGSColors::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  const int64_t row = GetCurrentRow();
  // Read before it is cleared, as it decides below whether the dialog opens. Clearing it ahead of
  // the state test ends the press even on a row that has become inactive.
  const bool armed = PressArmed();
  SetPressArmed(false);
  if (!HasRowState(row, CG_STATE_ACTIVE)) return;
  // The normal look is restored before the dialog opens, so the cell does not stay pressed behind
  // it.
  ShowLook(row, false);
  if (!armed) return;
  CGElementGuard guard(this);
  COLORREF chosen = colors_.At(row);
  if (!SystemColorDialog().Show(SColorRequest{GetHostWindow(), colors_.At(row), CString()}, chosen)) return;
  // While the dialog was open the column may have gone or lost rows. The guard has to be asked
  // first, because GetRowCount must not be called on a column that no longer exists.
  if (!guard.Alive() || row >= GetRowCount()) return;
  colors_.Set(row, chosen);
  ShowLook(row, false);
  // Comes last, so a handler finds the new colour stored and drawn, and no member is used after
  // it. Cancelling the dialog returns earlier and fires nothing.
  FireEvent(CG_EVENT_VALUE_CHANGED);
}

}  // namespace ost
