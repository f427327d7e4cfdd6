// The line-number column: the sheet's row-title column, outside the sheet screen at its left.
// It shows a formatted number per row (row + offset), scrolls vertically with the screen, and
// is where rows are selected with the mouse: a click selects a row, a Shift-click or a drag
// extends the selection to the row under the pointer, and dragging beyond the column's top or
// bottom scrolls the sheet every 50 ms on the framework timer.
//
// The number format may come from the language pack: it is used only when it has exactly one
// conversion of a 64-bit integer (CGIsRowNumberFormat), else "%I64d".
#pragma once

#include <cstdint>

#include "ui/sheet/SheetArray.h"

namespace ost {

// True when the text has exactly one conversion directive and it takes a 64-bit integer
// (an I64 or ll size and one of d i u o x X, without a '*' width or precision).
bool CGIsRowNumberFormat(const char16_t* format);

class CGSLine : public CGSheetArray {
  CG_CLASS(CGSLine, CGSheetArray)

 public:
  CGSLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
          unsigned titleId, int alignment, int numberOffset, unsigned formatId);
  CGSLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
          const char16_t* title, int alignment, int numberOffset, const char16_t* format);
  ~CGSLine() override;
  void Detach() override;

  // The row under the point without the x test, clamped to the rows.
  int64_t RowFromPointClamped(const CGPoint64& point) const;
  // The number text of a row (the format, then the configured decimal separator).
  void GetNumberText(int64_t row, CString* out) const;
  void SetFormat(const char16_t* format);
  const CString& GetFormat() const { return format_; }
  int GetNumberOffset() const { return numberOffset_; }
  int GetAlignment() const { return alignment_; }
  // The last drag point of a selection drag (one for the program).
  static CGPoint64 LastDragPoint();
  static void SetLastDragPoint(const CGPoint64& point);

  CGScroll* GetScrollArea() const override;
  void GetRowRect64(int64_t row, CGRect64* out) const override;
  int64_t RowFromPoint(const CGPoint64& point) const override;
  void GetPrintRowRect(int64_t row, RECT* out) const override;
  void GetVisibleRect(RECT* out) const override;
  void ResizeBy(int64_t delta) override;
  void DrawRow(CDC* dc, int64_t row) override;
  void Draw(CDC* dc) override;
  void PrintTitle(CDC* dc, int top, int bottom) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnTimer(int id) override;

 protected:
  // One cell: the number in the raised title look, or sunken when the row is selected.
  virtual void DrawCell(CDC* dc, const RECT& r, int64_t row);
  // The column and the screen repainted, the sheet shown, event 1.
  void SelectionChanged();

 private:
  CGSheet* ParentSheet() const { return CGCast<CGSheet>(GetParent()); }
  void Register();

  CString format_;
  int numberOffset_;
  int alignment_;
};

}  // namespace ost
