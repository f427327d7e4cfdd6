// Small classes other screens build on: a colour swatch that opens the colour dialog when
// clicked, a group column whose printed title shrinks to fit, the sortable heading row of the
// skinned sheets (a 32-bit value per column: low 16 bits the sort direction, 0 none, 1 the
// first, 2 the reverse; high 16 bits a tag the column owns, 0xFFFF when only a direction was
// set, read as -1 by the label column), and the skinned label column that keeps its sort data there and reports double clicks (event 13).
#pragma once

#include <cstdint>
#include <map>

#include "ui/sheet/Toggles.h"
#include "ui/skin/SkinColumnHeader.h"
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

// The heading row of a skinned dynamic sheet whose title clicks sort the sheet: a release on a
// heading makes its column the sorted one (direction 1, the previous one back to 0), or turns
// the sorted column's direction between 1 and 2; the sorted column's heading carries the sort
// mark at its right end.
class CGSkSortSColumn : public CGSkDynSColumn {
  CG_CLASS(CGSkSortSColumn, CGSkDynSColumn)

 public:
  CGSkSortSColumn(CGCore* sheet, int id, uint32_t state, int height) : CGSkDynSColumn(sheet, id, state, height) {}

  // 1 and the whole value when the column has an entry, else 0 and `value` untouched.
  int GetSortState(const CGSheetArray* column, uint32_t* value) const;
  // 1 and the high 16 bits when the column has an entry, else 0 and `tag` untouched.
  int GetSortTag(const CGSheetArray* column, uint16_t* tag) const;
  // The low 16 bits; a new entry's tag is 0xFFFF. Returns the stored value.
  uint32_t* SetSortState(const CGSheetArray* column, int direction);
  // The high 16 bits; a new entry's direction is 0.
  void SetSortTag(const CGSheetArray* column, int tag);
  CGSheetArray* GetSortedColumn() const { return sorted_; }
  void SetSortedColumn(CGSheetArray* column) { sorted_ = column; }
  // A heading click on `column`: sorted in direction 1 with the previous sorted column back to 0,
  // or, when it is the sorted column, direction 2 after 1 and 1 otherwise.
  void SortBy(CGSheetArray* column);

  // The sort mark of every sort heading row: a strip of four images (first direction, the same
  // greyed, reverse direction, the same greyed) with its mask, each width x height.
  static void SetStyle(int imageId, int maskId, int width, int height);
  // No mark until the next SetStyle (the bitmaps belong to the root master's cache).
  static void ResetStyle();

  // The sort step for the clicked column, then the heading row's own release and a redraw.
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  // Event 8 on the pressed heading, and on the sorted column too when it is another.
  void OnAction() override;
  void DrawTitleCell(CDC* dc, const RECT& r, bool framed, int button, uint32_t state, CGFont* font,
                     const CString& text) override;
  void DrawPressedTitleCell(CDC* dc, const RECT& r, bool framed, int button, uint32_t state, CGFont* font,
                            const CString& text) override;
  void DrawHoverTitleCell(CDC* dc, const RECT& r, bool framed, int button, uint32_t state, CGFont* font,
                          const CString& text) override;
  // A column that goes loses its entry and is no longer the sorted one.
  void ForgetColumn(const CGSheetArray* column) override {
    values_.erase(column);
    if (sorted_ == column) sorted_ = nullptr;
    CGSkDynSColumn::ForgetColumn(column);
  }

 private:
  void DrawSortMark(CDC* dc, const RECT& cell);

  std::map<const CGSheetArray*, uint32_t> values_;
  CGSheetArray* sorted_ = nullptr;
};

// Registers `callback` for the click (event 2) of the first skinned hide button among the
// node's children; nothing without one.
void RegisterHideButtonClick(CGCore* node, CGEventCallback callback);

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
