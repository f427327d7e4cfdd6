// Column kinds whose rows hold a choice: an index into one shared list of items (texts with
// integer values) chosen in the in-place drop-down list; the same with items that can be hidden
// and named item sets a row may be restricted to; and a colour per row, chosen in the colour
// dialog (platform/ColorDialog.h).
#pragma once

#include <vector>

#include "ui/sheet/SheetArray.h"

namespace ost {

// The pressed look of a colour swatch: dark channels lightened, light ones darkened.
COLORREF CGSheetVariedColor(COLORREF color);

class CGSComboBoxs : public CGSKeyGadget {
  CG_CLASS(CGSComboBoxs, CGSKeyGadget)

 public:
  // Items from the string ids, then their values (0, 1, 2 ... without values).
  CGSComboBoxs(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int listHeight,
               int fontSize, unsigned titleId, int itemCount, const unsigned* itemIds, const int* itemValues);
  CGSComboBoxs(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int listHeight,
               int fontSize, const char16_t* title, int itemCount, const unsigned* itemIds, const int* itemValues);

  // Opens the in-place list over the current row's cell, dropped at once when `show` is set.
  virtual void OpenDropDown(int show);
  virtual void SetItemCount(int count);
  virtual void FreeItems();

  void SetItemsFromIds(int count, const unsigned* ids, const int* values);
  void SetItemsFromTexts(int count, const CString* texts, const int* values);
  void SetItemValues(int count, const int* values);
  void SetItemValue(int index, int value);
  void SetItem(int index, const CString& text, int value);
  void GetItemText(int index, CString* out) const;
  int GetItemCount() const { return itemCount_; }

  // The text of item (index mod item count); unchanged for a negative index or no items.
  void GetRowValueText(int64_t row, CString* out) const override;
  void GetRowText(int64_t row, CString* out) const override { GetRowValueText(row, out); }
  // The chosen item's value (the index itself before there are items).
  void GetRowInt(int64_t row, int* out) const override;
  // The first item of the value, else -1 (the value itself before there are items).
  void SetRowInt(int64_t row, int value) override;
  // The last item whose text equals it; no such item leaves the row as it is.
  void SetRowValueText(int64_t row, const CString& text) override;
  void SetRowValueTextById(int64_t row, unsigned stringId);
  void GetRowItemIndex(int64_t row, int* out) const override;
  void SetRowItemIndex(int64_t row, int index) override;
  // The in-place list's choice for the current row.
  void SetSelectedIndex(int index) override;
  void BeginEdit() override { OpenDropDown(0); }
  // The column repainted and shown (no edit-ended event), then the Enter/Tab navigation.
  void EndEdit(int how) override;
  void DrawRow(CDC* dc, int64_t row) override;
  void Draw(CDC* dc) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;

 protected:
  // The list positions the in-place list shows (null: every item) and their count.
  virtual const int* ListOrder(int64_t row, int* count);
  const std::vector<CString>& Items() const { return items_; }

 private:
  void DrawCell(CDC* dc, const RECT& r, int64_t row);

  int itemCount_ = 0;
  std::vector<CString> items_;
  std::vector<int> values_;
  CGRowArray<int> rowItems_;
  int listHeight_;
};

class CGSComboBoxsEx : public CGSComboBoxs {
  CG_CLASS(CGSComboBoxsEx, CGSComboBoxs)

 public:
  CGSComboBoxsEx(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int listHeight,
                 int fontSize, unsigned titleId, int itemCount, const unsigned* itemIds, const int* itemValues,
                 int setCapacity);
  CGSComboBoxsEx(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int listHeight,
                 int fontSize, const char16_t* title, int itemCount, const unsigned* itemIds, const int* itemValues,
                 int setCapacity);

  virtual void SetRowItemSet(int64_t row, int set);
  // The row's set, -1 without set storage.
  virtual int GetRowItemSet(int64_t row) const;

  // A copy of the indices as the next set, while there is room for one.
  void AddItemSet(int count, const int* indices);
  void SetItemShown(int index, int state);
  void SetItemsShown(int first, int last, int state);
  void SetAllItemsShown(int state);
  void SetAllRowItemSets(int set);
  // The items whose shown state is exactly 3, in item order.
  void ListShownItems(int* count, std::vector<int>* indices) const;

  void SetItemCount(int count) override;
  void FreeItems() override;

 protected:
  // A negative set lists the shown items; a set lists its items, leaving out those that name
  // no item.
  const int* ListOrder(int64_t row, int* count) override;

 private:
  void Init(int setCapacity);

  int setCapacity_ = 0;
  std::vector<std::vector<int>> sets_;
  CGRowArray<int> rowSets_;
  std::vector<int> shown_;
  std::vector<int> order_;
};

class CGSColors : public CGSheetArray {
  CG_CLASS(CGSColors, CGSheetArray)

 public:
  // The first min(count, rows) rows take the colours, the others 0.
  CGSColors(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int swatchStyle,
            int fontSize, unsigned titleId, int count, const COLORREF* colors);
  CGSColors(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
            unsigned titleId, int count, const COLORREF* colors);
  CGSColors(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
            const char16_t* title, int count = 0, const COLORREF* colors = nullptr);

  virtual void DrawRowCell(CDC* dc, int64_t row, bool pressed);
  // The colour of a row (as an int).
  void GetRowInt(int64_t row, int* out) const override;
  void SetRowInt(int64_t row, int color) override;
  COLORREF GetRowColor(int64_t row) const { return colors_.At(row); }
  void DrawRow(CDC* dc, int64_t row) override;
  void Draw(CDC* dc) override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override { OnLButtonDown(flags, point); }
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  // The colour dialog for an armed press; a chosen colour fires event 1.
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;

 private:
  void Init(int count, const COLORREF* colors);
  void DrawCell(CDC* dc, const RECT& r, int64_t row, bool pressed);
  void ShowLook(int64_t row, bool pressed);

  CGRowArray<COLORREF> colors_;
  int swatchStyle_ = 0;
};

}  // namespace ost
