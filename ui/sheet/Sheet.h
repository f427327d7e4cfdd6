// The sheet: the framework's table. A CGSheet is a scroll manager holding, in fixed roles, the
// sheet screen (CGSheetScreen, which scrolls the data columns both ways), a row-title column on
// the left that scrolls only vertically, a column-title bar on top that scrolls only
// horizontally, and the two scroll bars. The parts register themselves when they are made with
// the sheet as parent.
//
// The sheet owns the row model every column shares: the row count (64-bit), the row height, the
// selection (two ends in either order, -1 = none), the current row and the hover row. Rows are
// inserted, deleted or recounted only through the sheet, which forwards the change to every
// column. It also paginates the table for printing in both directions: columns are never split
// between page columns, and every n-th row of the print range is printed.
//
//   auto* sheet = new CGSheet(root, 0, CG_STATE_ACTIVE, 0, 0, 400, 300, 1, 16, 100, 16);
//   auto* screen = new CGSheetScreen(sheet, 0, CG_STATE_ACTIVE);
//   new CGVScrollBar(sheet, ...); new CGHScrollBar(sheet, ...);   // then CreateParts
//   new CGSLine(sheet, ...); new CGSColumn(sheet, 0, CG_STATE_ACTIVE, 20);
//   new CGSLabels(screen, ...);                                    // the columns
//   sheet->LayoutAll();
//
// UI thread only; the colour table is process-wide.
#pragma once

#include <cstdint>

#include "ui/framework/Scroll.h"

namespace ost {

class CGSheetScreen;
class CGSheetArray;
struct CPrintInfo;

// The colours of every plain sheet column.
struct SSheetColors {
  COLORREF cellText = 0x02FFFFFF;
  COLORREF cell = 0x025E5E5E;
  COLORREF selectedText = 0x020000FF;
  COLORREF selectedCell = 0x025E4040;
  COLORREF disabledText = 0x02C0C0C0;
  COLORREF cellEdgeTopLeft = 0x02000000;
  COLORREF cellEdgeBottomRight = 0x02CACACA;
  COLORREF pressedText = 0x020000FF;
  COLORREF titleText = 0x02000000;
  COLORREF title = 0x02C0C0C0;
  COLORREF pressedTitleText = 0x020000FF;
  COLORREF pressedTitle = 0x02C0C0C0;
  COLORREF titleEdgeLight = 0x02FFFFFF;
  COLORREF titleEdgeDark = 0x025E5E5E;
};

// The table in use (one for the program).
SSheetColors& SheetColors();
// The text colour of a cell: disabled without the enabled bit, else selected or plain.
COLORREF SheetCellTextColorFor(uint32_t rowState, bool selected);

class CGSheet : public CGScrollManager {
  CG_CLASS(CGSheet, CGScrollManager)

 public:
  // A filled dark-grey manager; a row height below 1 counts as 1.
  CGSheet(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameWidth, int barThickness,
          int64_t rowCount, int rowHeight);

  // ---- Row operations, forwarded to every column
  // count <= 0 does nothing; a negative `at`, or one past the end, appends.
  virtual void InsertRows(int64_t at, int64_t count);
  // count <= 0, a negative `at` or at + count past the row count do nothing.
  virtual void DeleteRows(int64_t at, int64_t count);
  // A negative count counts as 0.
  virtual void SetRowCount(int64_t count);
  virtual void ScrollRowToCentre(int64_t row);
  // The rows between the two selection ends; 0 when either end is negative.
  virtual int64_t GetSelectedRowCount() const;
  // The row-title column's print width plus the screen's print content width.
  virtual int64_t GetPrintWidth() const;
  // The rows printed: the selection in range mode (empty without one), else every row; the last
  // aligned to the print interval.
  virtual void GetPrintRowRange(int64_t* first, int64_t* last) const;

  // ---- Parts
  CGSheetScreen* GetScreen() const;
  CGPrimitive* GetRowTitleGadget() const { return rowTitle_; }
  CGPrimitive* GetColumnTitleBar() const { return titleBar_; }
  void RegisterRowTitleGadget(CGPrimitive* gadget) { rowTitle_ = gadget; }
  void RegisterColumnTitleBar(CGPrimitive* bar) { titleBar_ = bar; }
  // Forgets a part that goes away.
  void ForgetPart(const CGPrimitive* part);

  // ---- The row model
  int64_t GetRowCount() const { return rowCount_; }
  int GetRowHeight() const { return rowHeight_; }
  void SetRowHeight(int height) { rowHeight_ = height < 1 ? 1 : height; }
  void GetSelection(int64_t* start, int64_t* end) const {
    *start = selStart_;
    *end = selEnd_;
  }
  void SetSelection(int64_t start, int64_t end) {
    selStart_ = start;
    selEnd_ = end;
  }
  int64_t GetCurrentRow() const { return currentRow_; }
  void SetCurrentRow(int64_t row) { currentRow_ = row; }
  int64_t GetHoverRow() const { return hoverRow_; }
  void SetHoverRow(int64_t row) { hoverRow_ = row; }
  int GetPrintRowHeight() const { return printRowHeight_; }
  int GetFirstPageNumber() const { return firstPageNumber_; }
  void SetFirstPageNumber(int page) { firstPageNumber_ = page; }
  int GetPrintRowInterval() const;
  // n <= 0 counts as 1; at most the rows of the print range (unchanged when there are none).
  void SetPrintRowInterval(int n);
  int GetPageHeight() const { return pageStepY_; }
  int GetPagesAcross() const { return pagesAcross_; }
  int GetPagesDown() const { return pagesDown_; }

  // Copies the band of rows, the row titles included, from the back buffer to the window.
  void ShowRows(int64_t first, int64_t last);
  // Scrolls the screen's column at the index (child order) to the row; nothing without one.
  void EnsureCellVisible(int columnIndex, int64_t row);
  void SetCellColors(COLORREF text, COLORREF cell, COLORREF selectedText, COLORREF selectedCell, COLORREF edgeTopLeft,
                     COLORREF edgeBottomRight);
  void SetTitleColors(COLORREF text, COLORREF title, COLORREF pressedText, COLORREF pressedTitle, COLORREF edgeLight,
                      COLORREF edgeDark);

  // ---- Framework operations
  // A halftone of the background in a 1-pixel frame; the corner square between two shown bars.
  void Draw(CDC* dc) override;
  void Layout() override;
  void ScalePrintLayoutAll(int scale) override;
  void ScalePrintLayout(int scale) override;
  // Selects the page of the job's current page number.
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  // The screen and the column titles follow; the sheet is shown again.
  void ScrollToX(int64_t x) override;
  // The screen and the row titles follow.
  void ScrollToY(int64_t y) override;
  void SelectPrintPage(int page) override;

 private:
  // A scroll by less than the view: what is drawn moves in the back buffer and only the rows
  // uncovered are drawn. False (nothing changed) when the parts do not allow it.
  bool ScrollByStrip(int64_t y);

  CGPrimitive* rowTitle_ = nullptr;
  CGPrimitive* titleBar_ = nullptr;
  int rowHeight_;
  int64_t rowCount_;
  int64_t selStart_ = -1;
  int64_t selEnd_ = -1;
  int64_t currentRow_ = 0;
  int64_t hoverRow_ = 0;
  int printRowHeight_ = 0;
  int firstPageNumber_ = 1;
};

// The scrolling area of the data columns: it lays them out side by side, each as tall as all
// rows, and prints them page column by page column.
class CGSheetScreen : public CGScroll {
  CG_CLASS(CGSheetScreen, CGScroll)

 public:
  // Registers as the sheet's scroll area.
  CGSheetScreen(CGCore* sheet, int id, uint32_t state);

  virtual void SetRowCount(int64_t count);
  virtual int GetPrintPagesAcross() const;
  virtual int64_t GetPrintPageX(int n) const;
  virtual void InsertRows(int64_t at, int64_t count);
  virtual void DeleteRows(int64_t at, int64_t count);
  virtual void ShowRows(int64_t first, int64_t last);

  CGSheet* GetSheet() const { return CGCast<CGSheet>(GetParent()); }
  // The band of rows in root coordinates (the screen's left and right).
  void GetRowsRect(int64_t first, int64_t last, CGRect64* out) const;
  void GetRowsRect(int64_t first, int64_t last, RECT* out) const;
  // The rows of the print range on the selected page; empty (first > last) without a sheet.
  void GetPrintedRowRange(int64_t* first, int64_t* last) const;
  int GetPrintRowHeight() const;
  int GetPrintRowInterval() const { return printRowInterval_; }
  void SetPrintRowInterval(int n) {
    if (n > 0) printRowInterval_ = n;
  }

  void Draw(CDC* dc) override;
  void Layout() override;
  // The visible columns first, then the screen (its size follows their widths).
  void LayoutAll() override;
  void ScalePrintLayoutAll(int scale) override;
  void ScalePrintLayout(int scale) override;
  // No background on paper; columns that do not lie wholly in the page column are skipped.
  void PrintPaint(CDC* dc, CPrintInfo* info) override;
  // The content size always comes from the columns.
  void UpdateContentSize() override { LayoutAll(); }

 private:
  int printRowInterval_ = 1;
};

// a * b saturated to the 64-bit range (row counts times row heights).
int64_t CGSheetMultiply(int64_t a, int64_t b);
// a + b held at the 64-bit limits.
int64_t CGSheetAdd(int64_t a, int64_t b);

}  // namespace ost
