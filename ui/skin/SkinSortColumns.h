// Small classes other screens build on: a colour swatch that opens the colour dialog when
// clicked, a group column whose printed title shrinks to fit, the sort column of the report
// sheets (a 32-bit value per registered gadget: low 16 bits the sort direction, 0 none, 1
// ascending, 2 descending; high 16 bits the sort key, 0xFFFF read as -1 for none), and the
// skinned label column that keeps its sort data there and reports double clicks (event 13).
#pragma once

#include <cstdint>
#include <map>

#include "ui/sheet/Toggles.h"
#include "ui/skin/SkinSheetColumns.h"

namespace ost {

inline constexpr int CG_EVENT_SORT_DOUBLE_CLICK = 13;

class CGColorPicker : public CGPrimitive {
  CG_CLASS(CGColorPicker, CGPrimitive)

 public:
  CGColorPicker(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF color)
      : CGPrimitive(parent, id, state, x, y, width, height), color_(color) {}
  COLORREF GetColor() const { return color_; }
  void SetColor(COLORREF color) { color_ = color; }

  // The colour inside a 1-pixel grey frame, clipped to the visible rectangle.
  void Draw(CDC* dc) override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override;
  // Opens the colour dialog on the colour; OK takes the chosen one, redraws and fires event 1
  // (also for the same colour); Cancel changes nothing. Only while shown and enabled.
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;

 private:
  void DrawIntoBackBuffer();
  COLORREF color_;
};

class CGZRSGroup : public CGSGroup {
  CG_CLASS(CGZRSGroup, CGSGroup)

 public:
  using CGSGroup::CGSGroup;
  // The print font when the title fits the print width less 4 x the print scale, else the first
  // smaller height in which it fits, at least height 4.
  CGFont* GetFittingPrintTitleFont(CDC* dc) override;
};

class CGSkSortSColumn : public CGSheetGadget {
  CG_CLASS(CGSkSortSColumn, CGSheetGadget)

 public:
  CGSkSortSColumn(CGCore* sheet, int id, uint32_t state) : CGSheetGadget(sheet, id, state, 0, 0, 0, 0) {}

  // Whether the gadget has an entry, and its whole value.
  bool GetValue(const CGPrimitive* gadget, uint32_t* value) const;
  int GetSortKey(const CGPrimitive* gadget) const;
  int GetSortDirection(const CGPrimitive* gadget) const;
  // The low 16 bits; a new entry's key is 0xFFFF.
  void SetSortDirection(const CGPrimitive* gadget, int direction);
  // The high 16 bits; a new entry's direction is 0.
  void SetSortKey(const CGPrimitive* gadget, int key);
  // A title click: the gadget ascending, or between ascending and descending; every other
  // sorted gadget unsorted.
  void ToggleSort(const CGPrimitive* gadget);
  // A gadget that goes loses its entry.
  void Forget(const CGPrimitive* gadget) { values_.erase(gadget); }

 private:
  std::map<const CGPrimitive*, uint32_t> values_;
};

class CGSkSortSLabels : public CGSkSLabels {
  CG_CLASS(CGSkSortSLabels, CGSkSLabels)

 public:
  using CGSkSLabels::CGSkSLabels;
  ~CGSkSortSLabels() override;

  // From the sheet's sort column: direction 0 and key -1 without an entry or a sort column;
  // the setters do nothing without a sort column.
  int GetSortDirection() const;
  int GetSortKey() const;
  void SetSortDirection(int direction);
  void SetSortKey(int key);
  CGSkSortSColumn* SortColumn() const;

  // The press selects its row as a press on the sheet's line column at that height would;
  // without a line column it is the label column's own.
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override;
  // Event 13 once after a double click, then the label column's release.
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;

 private:
  bool doubleClicked_ = false;
};

}  // namespace ost
