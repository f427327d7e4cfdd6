// Selection widgets.
//
// CGComboBox: a drop-down list element. It draws a sunken field with the selected entry's text
// and a small arrow button, keeps its entries (a text and an integer value each) and its
// selection, and asks the root to open the in-place drop-down list over itself: dropped down on
// a click, closed when reached by Tab. The root hands the chosen entry back through
// SetSelectedIndex, with the events 7 and 1 around it. Entry arrays grow but never shrink while
// the box lives; replacing the entries keeps the selection, which may then point past them (no
// text shown, GetValue answers "no value").
//
// CGComboBoxEx: offers only part of its entries: those whose state is exactly 3, or one of
// several predefined value sets (lists of entry indices in display order).
//
// CGSelector: a container that shows exactly one of its children (a stack of pages), and
// either sizes its children to itself or itself to the shown child.
//
// Setters never repaint. UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/CString.h"
#include "ui/framework/Group.h"
#include "ui/framework/Primitive.h"

namespace ost {

// A raised 15-pixel drop-down button with its arrow (grey when disabled), as the combo box and
// the calendar draw it.
void CGDrawDropButton(CDC* dc, const RECT& button, bool enabled);

class CGComboBox : public CGPrimitive {
  CG_CLASS(CGComboBox, CGPrimitive)

 public:
  // Form 1: frame colours black (top-left) and 0x02E2E2E2 (bottom-right). `ids` holds `count`
  // string ids; `values` (may be null) the entries' values, else entry i has value i.
  CGComboBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int dropHeight,
             COLORREF textColor, COLORREF fillColor, int alignment, int fontSize, int count, const unsigned* ids,
             const int* values);
  // Form 2: with the frame colours.
  CGComboBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int dropHeight,
             COLORREF textColor, COLORREF fillColor, COLORREF topLeftColor, COLORREF bottomRightColor, int alignment,
             int fontSize, int count, const unsigned* ids, const int* values);
  ~CGComboBox() override;

  // ---- Entries
  // Opens the in-place list over the box; `showList` drops it down at once.
  virtual void OpenDropDown(int showList);
  virtual void SetItemsByIds(int count, const unsigned* ids, const int* values);
  virtual void SetItems(int count, const CString* texts, const int* values);
  virtual void SetItemTextsByIds(int count, const unsigned* ids);
  virtual void SetItemTexts(int count, const CString* texts);
  // Grows the arrays to n entries when they are smaller (new texts empty, values 0..n-1); the
  // count becomes n in every case (a smaller n keeps the old arrays, texts and values). False
  // when memory ran out (the box then has no entries).
  virtual bool AllocateItems(int count);
  virtual void FreeItems();

  // The output is untouched for an index outside the entries.
  void GetItemText(int index, CString* out) const;
  // A null text empties the entry's text.
  void SetItem(int index, const CString* text, int value);
  void SetItemValue(int index, int value);
  int GetItemCount() const { return itemCount_; }
  int GetAlignment() const { return alignment_; }
  int GetSelectedIndex() const { return selectedIndex_; }

  // ---- Overrides
  void Draw(CDC* dc) override;
  int GetBorderWidth() const override { return 1; }
  void SetForeColor(COLORREF color) override { textColor_ = color; }
  void SetBackColor(COLORREF color) override { fillColor_ = color; }
  // With values: the first entry of that value is selected, -1 when none; before any
  // allocation the value is the index.
  void SetValue(int value) override;
  using CGPrimitive::SetValue;
  // No check and no repaint: the in-place list calls it with the chosen entry.
  void SetSelectedIndex(int index) override { selectedIndex_ = index; }
  // With values: CG_VALUE_NONE while the selection lies outside the entries.
  int GetValue(int* out) const override;
  using CGPrimitive::GetValue;
  CGFont* GetFont() const override { return font_; }
  // 0 when the size is the current one; otherwise it is stored, the font fitted for 0 or less
  // or looked up, and the answer is 1.
  int SetFontSize(int size) override;
  void SetLogFont(const LOGFONTW& logFont) override;
  // The largest font that fits the selected text beside the arrow button, 4 to 96 pixels; the
  // base font size without a text. The font size setting is not changed.
  void FitFontToSize() override;
  bool IsFocusable() const override;
  CGPrimitive* FirstFocusable() override;
  CGPrimitive* LastFocusable() override;
  // Repaints the box; after Tab or Shift+Tab the next or previous focusable element edits.
  void EndEdit(int how) override;
  // The first entry with exactly that text becomes selected; no match changes nothing.
  void SetEditText(const CString& text) override;
  // The same with the text of a string id.
  void SetEditText(unsigned stringId);
  // The selected entry's text; untouched while nothing valid is selected.
  void GetEditText(CString* out) const override;
  // Opens the list closed (the box was reached by Tab).
  void BeginEdit() override { OpenDropDown(0); }
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override {}
  // A release over the box opens the list dropped down.
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override { OnLButtonDown(flags, point); }
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override {}

 protected:
  // The request to the root, with `count` list positions and an index map (null: all entries).
  void OpenList(int count, const int* indexMap, int showList);
  // Entries that have a text slot (the count, bounded by what was allocated).
  int UsableCount() const { return itemCount_ < capacity_ ? itemCount_ : capacity_; }
  int Capacity() const { return capacity_; }

 private:
  void Init(int fontSize, int count, const unsigned* ids, const int* values);

  int alignment_;
  int fontSize_ = -1;
  CGFont* font_ = nullptr;
  COLORREF textColor_;
  COLORREF fillColor_;
  COLORREF topLeftColor_;
  COLORREF bottomRightColor_;
  int dropHeight_;
  int itemCount_ = 0;
  int capacity_ = 0;
  std::unique_ptr<CString[]> itemTexts_;
  int selectedIndex_ = 0;
  std::unique_ptr<int[]> itemValues_;
};

class CGComboBoxEx : public CGComboBox {
  CG_CLASS(CGComboBoxEx, CGComboBox)

 public:
  // Every entry's value is its index; the table holds up to `maxValueSets` value sets.
  CGComboBoxEx(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int dropHeight,
               COLORREF textColor, COLORREF fillColor, int alignment, int fontSize, int count, const unsigned* ids,
               int maxValueSets);
  CGComboBoxEx(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int dropHeight,
               COLORREF textColor, COLORREF fillColor, COLORREF topLeftColor, COLORREF bottomRightColor, int alignment,
               int fontSize, int count, const unsigned* ids, int maxValueSets);

  // The set offered when the list opens; -1 offers the entries whose state is 3. A set that was
  // never added (at or past the count of sets) also offers by entry state.
  virtual void SelectValueSet(int index) { activeValueSet_ = index; }
  bool AllocateItems(int count) override;
  void FreeItems() override;
  void OpenDropDown(int showList) override;

  // Appends a copy of the n entry indices while the table has room; otherwise nothing.
  void AddValueSet(int count, const int* indices);
  void SetItemState(int index, int state);
  void SetItemStates(int first, int last, int state);
  void SetAllItemStates(int state);
  int GetItemState(int index) const;
  int GetValueSetCount() const { return static_cast<int>(valueSets_.size()); }
  int GetActiveValueSet() const { return activeValueSet_; }
  // The entry indices the list offers now, in list order.
  std::vector<int> OfferedItems() const;

 private:
  void InitStates(int maxValueSets);

  int maxValueSets_ = 0;
  std::vector<std::vector<int>> valueSets_;
  int activeValueSet_ = -1;
  std::vector<int> itemStates_;
  std::vector<int> offeredItems_;
};

class CGSelector : public CGGroup {
  CG_CLASS(CGSelector, CGGroup)

 public:
  CGSelector(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int fitChildren);

  // Hides and disables every child, then shows, enables and lays out the child at the index;
  // without `fitChildren` the selector takes that child's size. 0 when there is no such child.
  virtual int Select(int index);
  void Draw(CDC* dc) override {}
  // With `fitChildren`, every child gets the selector's whole rectangle (no layout event).
  void Layout() override;
  int GetValue(int* out) const override;
  using CGGroup::GetValue;
  void SetValue(int index) override { Select(index); }
  using CGGroup::SetValue;

  int GetFitChildren() const { return fitChildren_; }

 private:
  int selectedIndex_ = 0;
  int fitChildren_;
};

}  // namespace ost
