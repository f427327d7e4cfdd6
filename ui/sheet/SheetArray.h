// The gadgets of a sheet. CGSheetGadget is anything that lives in a sheet and finds it;
// CGSheetArray is the column: one cell per row of its sheet, with a title, a font, a frame
// width, optional per-row state words (bit 1 shown, bit 2 enabled) and resize limits.
//
// A column maps the framework's generic value operations onto the sheet's current row, turns
// pointer positions into rows, scrolls rows into view, draws its title through the sheet's
// column header and prints its rows page by page. The column kinds add their per-row values
// (registered as row arrays, so that every row operation moves them together) and the look of
// the cells. CGSKeyGadget takes part in keyboard focus and opens an in-place editor on its
// current row; Enter and Shift+Enter move the editor to the next or previous enabled row, Tab
// and Shift+Tab to the next or previous focusable column.
//
// Presses in cells are armed while the pointer stays on the pressed row: one flag for the
// program (PressArmed), set by the press, updated while dragging, read and cleared by the
// kinds' release.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/CString.h"
#include "ui/framework/Primitive.h"
#include "ui/sheet/RowArray.h"
#include "ui/sheet/Sheet.h"

namespace ost {

class CGScroll;
class CGSColumn;

// Event codes of the sheet.
inline constexpr int CG_EVENT_TITLE_CLICKED = 8;
inline constexpr int CG_EVENT_COLUMN_SHOWN = 14;
inline constexpr int CG_EVENT_COLUMN_RESIZED = 15;

// How an in-place editor was closed.
inline constexpr int CG_EDIT_ENTER = 1;
inline constexpr int CG_EDIT_SHIFT_ENTER = 2;
inline constexpr int CG_EDIT_TAB = 3;
inline constexpr int CG_EDIT_SHIFT_TAB = 4;

class CGSheetGadget : public CGPrimitive {
  CG_CLASS(CGSheetGadget, CGPrimitive)

 public:
  CGSheetGadget(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
      : CGPrimitive(parent, id, state, x, y, width, height) {}
  // The nearest sheet ancestor, null without one.
  virtual CGSheet* GetSheet() const;
  void Draw(CDC* dc) override {}
};

class CGSheetArray;
// Adjusts a column's default width: (column, 0, in/out width).
using CGWidthCallback = void (*)(CGSheetArray* column, int reserved, int64_t* width);

class CGSheetArray : public CGSheetGadget {
  CG_CLASS(CGSheetArray, CGSheetGadget)

 public:
  // At (0, 0), the given width and height 0; the row count comes from the sheet above.
  CGSheetArray(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
               unsigned titleId);
  CGSheetArray(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
               const char16_t* title);
  // The column header forgets the column.
  ~CGSheetArray() override;

  // ---- Per-row operations (empty here unless said; the kinds fill them)
  virtual void SetRowTextById(int64_t row, unsigned stringId);
  virtual void SetRowText(int64_t row, const CString& text) {}
  virtual void GetRowText(int64_t row, CString* out) const {}
  virtual void GetRowValueText(int64_t row, CString* out) const {}
  virtual void SetRowDecimals(int64_t row, int decimals) {}
  virtual void SetRowExpFormat(int64_t row, int exponent) {}
  // Stored when the column has row states and the row is in range.
  virtual void SetRowState(int64_t row, uint32_t bits);
  virtual void SetRowInt(int64_t row, int value) {}
  virtual void SetRowDouble(int64_t row, double value) {}
  virtual void SetRowValueText(int64_t row, const CString& text) {}
  // 0 outside the rows; the own state, ANDed with the row's word when there are row states.
  virtual uint32_t GetRowOwnState(int64_t row) const;
  // 0 outside the rows; a group column parent's row state (or the effective state) AND the
  // row's word.
  virtual uint32_t GetRowState(int64_t row) const;
  virtual uint32_t GetColumnEffectiveState() const { return CGPrimitive::GetEffectiveState(); }
  virtual bool HasRowState(int64_t row, uint32_t bits) const { return (GetRowState(row) & bits) == bits; }
  virtual bool HasState(uint32_t bits) const { return HasEffectiveState(bits); }
  virtual void GetRowDouble(int64_t row, double* out) const {}
  virtual void GetRowInt(int64_t row, int* out) const {}
  // Right edge += delta, never left of the left edge; fires event 15.
  virtual void ResizeBy(int64_t delta);
  virtual int64_t GetDefaultWidth();
  // A negative `at`, or one past the end, appends.
  virtual void InsertRows(int64_t at, int64_t count);
  // A negative `at`, count <= 0 or at + count past the rows do nothing.
  virtual void DeleteRows(int64_t at, int64_t count);
  virtual void EnsureRowVisible(int64_t row);
  virtual void DrawTitle(CDC* dc, int top, int bottom);
  virtual void DrawTitlePressed(CDC* dc, int top, int bottom);
  virtual void DrawTitleHover(CDC* dc, int top, int bottom);
  virtual void DrawRow(CDC* dc, int64_t row) {}
  virtual void ShowRow(int64_t row);
  // The cell in root coordinates (clipped to the 32-bit range: drawing uses it); answers the
  // row's offset from the column top.
  virtual int64_t GetRowRect(int64_t row, RECT* out) const;
  virtual void GetRowItemIndex(int64_t row, int* out) const {}
  virtual void SetRowCount(int64_t count);
  virtual void SetRowItemIndex(int64_t row, int index) {}
  // From the current row round to the next (previous) row that is shown and enabled; after one
  // lap without one, the current row.
  virtual int64_t GetNextEnabledRow() const;
  virtual int64_t GetPrevEnabledRow() const;
  virtual COLORREF GetCellTextColor() const { return SheetColors().cellText; }
  virtual CGFont* GetFittingTitleFont(CDC* dc);
  virtual void SetAllRowsDouble(double value);
  virtual void SetAllRowsInt(int value);
  virtual void SetAllRowsText(const CString& text);
  virtual void SetAllRowsTextById(unsigned stringId);
  virtual void SetAllRowStates(uint32_t bits);
  virtual int GetTitleDepth() const;
  virtual CGScroll* GetScrollArea() const;
  // The row under a point in parent coordinates, or -1.
  virtual int64_t RowFromPoint(const CGPoint64& point) const;
  virtual void GetRowUpdateRect(int64_t row, RECT* out) const;
  virtual CGFont* GetFittingPrintTitleFont(CDC* dc);
  virtual void PrintTitle(CDC* dc, int top, int bottom);
  virtual void GetPrintRowRect(int64_t row, RECT* out) const;
  virtual bool FitsPrintPage() const;
  virtual int GetPrintRowHeight() const;
  // True when Draw paints every cell of its rows whole (the screen then leaves out the
  // background under the column); false here.
  virtual bool CoversCells() const { return false; }

  // ---- The shared row model
  int64_t GetRowCount() const { return rowCount_; }
  int64_t GetCapacity() const { return capacity_; }
  void SetCurrentRow(int64_t row);
  int64_t GetCurrentRow() const;
  int GetRowHeight() const;
  // The rows a drawing loop visits: first = scroll y / row height, last = first + view / row
  // height + 1, at most the last row.
  void GetVisibleRows(int64_t* first, int64_t* last) const;
  bool IsRowSelected(int64_t row) const;
  bool IsSelectionEnd(int64_t row) const;
  void SetHoverRow(int64_t row);
  int64_t GetHoverRow() const;
  void GetPrintedRowRange(int64_t* first, int64_t* last) const;
  int GetPrintRowInterval() const;
  void GetPrintRange(int64_t* first, int64_t* last) const;

  // ---- Title and resizing
  void SetTitleButton(int button) { titleButton_ = button; }
  int IsTitleButton() const { return titleButton_; }
  void SetResizable(bool resizable) { resizable_ = resizable; }
  bool IsResizable() const { return resizable_; }
  // The header flag of the column (on at construction); owners that build a fixed table turn it
  // off for their data columns.
  void SetHeaderFlag(bool flag) { headerFlag_ = flag; }
  bool GetHeaderFlag() const { return headerFlag_; }
  void SetHideable(bool hideable) { hideable_ = hideable; }
  bool IsHideable() const { return hideable_; }
  void SetWidthLimits(int64_t minimum, int64_t maximum) {
    minWidth_ = minimum;
    maxWidth_ = maximum;
  }
  void GetWidthLimits(int64_t* minimum, int64_t* maximum) const {
    *minimum = minWidth_;
    *maximum = maxWidth_;
  }
  void SetDefaultWidth(int64_t width) { defaultWidth_ = width; }
  void SetWidthCallback(CGWidthCallback callback) { widthCallback_ = callback; }
  const CString& GetTitle() const { return title_; }
  int GetFrameWidth() const { return frameWidth_; }
  int GetFontSize() const { return fontSize_; }
  CGFont* GetPrintFont() const { return printFont_; }
  bool HasRowStates() const { return hasRowStates_ != 0; }

  // The program's press-armed flag.
  static bool PressArmed();
  static void SetPressArmed(bool armed);

  // ---- Framework operations
  void SetState(uint32_t bits) override { CGSheetGadget::SetState(bits); }
  uint32_t GetState() const override { return CGSheetGadget::GetState(); }
  void Draw(CDC* dc) override {}
  void LayoutAll() override;
  void ScalePrintLayoutAll(int scale) override;
  void ScalePrintLayout(int scale) override;
  CGFont* GetFont() const override { return font_; }
  void SetLogFont(const LOGFONTW& logFont) override;
  void SetText(const CString& text) override { title_ = text; }
  void SetText(unsigned stringId) override;
  void GetText(CString* out) const override { *out = title_; }
  void SetValue(double value) override;
  void SetValue(int value) override;
  void SetValue(int64_t value) override;
  void SetEditText(const CString& text) override;
  void SetDecimals(int decimals) override;
  void SetExponentFormat(int exponent) override;
  int GetValue(double* out) const override;
  int GetValue(int* out) const override;
  void GetEditText(CString* out) const override;
  void SetRange(int64_t minimum, int64_t maximum) override {}
  void SetRange(int minimum, int maximum) override {}
  void SetRange(double minimum, double maximum) override {}
  void OnFocusFrom(CGPrimitive* previous) override;
  void EndEdit(int how) override;
  void BeginEdit() override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;

 protected:
  // The cell in 64-bit root coordinates; GetRowRect is it clipped. Scrolling a row into view
  // measures with it, so rows far down a sheet are reached.
  virtual void GetRowRect64(int64_t row, CGRect64* out) const;
  // A kind's per-row array joins the column: it grows, moves and resets with the rows. Call it
  // in the kind's constructor, after which the array holds the column's rows.
  void RegisterRowArray(CGRowArrayBase* array);
  // After an editor closed: Enter and Shift+Enter edit the next or previous enabled row, Tab
  // and Shift+Tab the next or previous focusable column.
  void ContinueEditing(int how);
  // The column header of the sheet, null without one.
  CGSColumn* GetColumnHeader() const;
  // The rows printed on the current page, each with its print rectangle.
  template <class F>
  void ForEachPrintedRow(F&& f) const {
    int64_t first = 0, last = -1;
    GetPrintedRowRange(&first, &last);
    const int64_t n = GetPrintRowInterval();
    for (int64_t row = first; row <= last && row >= 0 && row < rowCount_; row += n) {
      RECT r;
      GetPrintRowRect(row, &r);
      f(row, r);
    }
  }
  // The visible rows, each with its cell rectangle.
  template <class F>
  void ForEachVisibleRow(F&& f) const {
    int64_t first = 0, last = -1;
    GetVisibleRows(&first, &last);
    for (int64_t row = first; row <= last; ++row) {
      RECT r;
      GetRowRect(row, &r);
      f(row, r);
    }
  }
  CGRowArray<uint32_t> rowStates_{3};

 private:
  void Init(int hasRowStates, int frameWidth, int fontSize);
  // Grows every array to `rows`; false (after the box) when one could not.
  bool GrowArrays(int64_t rows);
  void DrawTitleWith(CDC* dc, int top, int bottom, int look);

  int titleButton_ = 0;
  int fontSize_ = 0;
  CGFont* font_ = nullptr;
  CString title_;
  int64_t rowCount_ = 0;
  int64_t capacity_ = 0;
  int frameWidth_ = 0;
  CGFont* printFont_ = nullptr;
  int hasRowStates_ = 0;
  bool resizable_ = true;
  bool hideable_ = true;
  bool headerFlag_ = true;
  int64_t defaultWidth_ = 0;
  int64_t minWidth_ = 0;
  int64_t maxWidth_ = 0;
  CGWidthCallback widthCallback_ = nullptr;
  std::vector<CGRowArrayBase*> rowArrays_;
};

class CGSKeyGadget : public CGSheetArray {
  CG_CLASS(CGSKeyGadget, CGSheetArray)

 public:
  using CGSheetArray::CGSheetArray;
  // The current row is shown and enabled.
  bool IsFocusable() const override;
  CGPrimitive* FirstFocusable() override { return IsFocusable() ? this : nullptr; }
  CGPrimitive* LastFocusable() override { return IsFocusable() ? this : nullptr; }
  // The pressed row becomes current; the press is armed when the row is enabled.
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override;
  // Armed while the pointer stays on the current row.
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
};

}  // namespace ost
