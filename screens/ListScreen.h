// The list pages of a data document's list window: the page's scroll manager (CGList) with its
// header row, bars and one list screen, and the list screens' common base (CGSkListScreen).
//
// A list screen stacks rows of one height in a scroll area. The base owns what every list
// shares: the row background by selection and parity, the mouse selection (click, Shift+click,
// drag with automatic scrolling on timer 1), the two selection boundary lines, the shortening of
// cell texts with "...", and printing the rows page by page under the print scale. The kinds say
// what a row shows and how rows map to data numbers. Every change of the selection fires event 1
// (value changed).
//
// Rows are counted from 0. The selection is the half-open range between its two stored ends.
// UI thread only; the last drag point and the row colours are process-wide.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "ui/framework/Scroll.h"
#include "ui/skin/ListSkins.h"

namespace ost {

class CGDataDoc;
class CGFont;

// The colours of the list rows, as the current skin style gives them.
using SListColorSet = SSkListScreenSkin;

// The neutral grey behind the rows and under the list pages.
inline constexpr COLORREF kListBackColor = 0x025E5E5E;
// Black on paper.
inline constexpr COLORREF kListPrintBlack = 0x2000000;
// The automatic scrolling of a drag outside the screen: timer 1 every 50 ms.
inline constexpr int kListDragTimer = 1;
inline constexpr uint32_t kListDragIntervalMs = 50;
// The document notification that binds a screen; its data is the CGDataDoc*.
inline constexpr int kListNotifyBind = 4;

class CGSkListScreen : public CGSkListScroll {
  CG_CLASS(CGSkListScreen, CGSkListScroll)

 public:
  // Registers as the manager's scroll area; the screen font is the base font size, regular.
  CGSkListScreen(CGScrollManager* manager, int id, uint32_t state);

  // ---- What the kinds supply
  virtual void SetLinkedRange(int64_t first, int64_t last) = 0;
  virtual int64_t GetLinkedStart() const = 0;
  virtual int64_t GetLinkedEnd() const = 0;
  virtual int GetContentWidth() const = 0;
  virtual int GetRowHeight() const = 0;
  virtual int64_t GetRowCount() const = 0;
  virtual int64_t GetPrintRowCount() const = 0;

  // ---- Rows and selection
  // Each row clamped (ClampRow); a negative result clears the selection to (-1, -1); otherwise
  // both rows end up inside: (a, b + 1) for a <= b, (a + 1, b) for b < a.
  virtual void SetSelection(int64_t a, int64_t b);
  // The rows any part of which shows; first 0 and last -1 on an empty list.
  virtual void GetVisibleRows(int64_t* first, int64_t* last) const;
  // In root coordinates, the content width wide and one row high.
  virtual void GetRowRect(int64_t row, CGRect64* out) const;
  virtual void FillBackground(CDC* dc, const RECT& r);
  using CGSkListScroll::FillBackground;
  virtual void DrawRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) {}
  // The row's fill and borders by selection and parity, then its content.
  virtual void DrawRow(CDC* dc, const RECT& r, int64_t row);
  virtual bool IsRowSelected(int64_t row) const;
  // The rows whose data numbers lie in [first, last]; here none (the outputs stay as given).
  virtual void DataRangeToRows(int64_t first, int64_t last, int64_t* firstRow, int64_t* lastRow) const {}
  // Whether the kind maps data numbers to rows (DataRangeToRows answers); lists that do not
  // print all their rows under the print-range-only flag.
  virtual bool MapsDataRangeToRows() const { return false; }
  virtual void PrintRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) {}
  virtual void PrintRow(CDC* dc, const RECT& r, int64_t row);

  // A row at or past the count becomes count - 1 (so -1 on an empty list).
  int64_t ClampRow(int64_t row) const;
  // Stores the two ends, each limited to the row count (-1 stays -1).
  void SetSelectionRows(int64_t anchor, int64_t end);
  int64_t GetSelectionAnchor() const { return selectionAnchor_; }
  int64_t GetSelectionEnd() const { return selectionEnd_; }
  int64_t GetDragAnchor() const { return dragAnchor_; }
  int64_t GetDragEnd() const { return dragEnd_; }
  // The row under a point of the parent's coordinates; outside the rows it is clamped to the
  // first or last and `outside` is set.
  int64_t RowAtPoint(const CGPoint64& point, bool* outside) const;

  // ---- Texts and colours
  // The longest prefix followed by "..." not wider than `width` in the font replaces a text
  // that does not fit; empty when not even one character with "..." fits.
  static void EllipsizeText(CDC* dc, int width, CString* text, CGFont* font);
  COLORREF GetRowTextColor(bool selected) const;
  CGFont* GetScreenFont() const { return font_; }
  CGFont* GetPrintFont() const { return printFont_; }
  CGFont* GetFont() const override { return font_; }
  void SetLogFont(const LOGFONTW& logFont) override;

  // ---- The document and printing
  // The document the screen was last bound to (notification 4); null before.
  CGDataDoc* GetListDocument() const { return document_; }
  int GetRowsPerPage() const { return rowsPerPage_; }
  // The rows of a page (index from 0): first 0 and last -1 when it has none.
  void GetPageRows(int page, int64_t* first, int64_t* last) const;
  // The data numbers of the print parameters' start and end times; first > last when empty.
  void GetPrintDataRange(int64_t* first, int64_t* last) const;

  // ---- Framework operations
  void Draw(CDC* dc) override;
  // Content size from the kind; drag rows reset; the selection limited to the row count again.
  void Layout() override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  // With the left button held, a move is a drag of the selection.
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  virtual void OnMouseDrag(uint32_t flags, const CGPoint64& point);
  void OnTimer(int id) override;
  // Notification 4 keeps the document; every code goes on to the scroll area.
  void OnNotify(int code, void* data) override;
  // The print font at scale x the base font size, and the rows a page holds under the scale
  // (a scale below 1 counts as 1; never fewer than 0 rows).
  void ScalePrintLayout(int scale) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  int GetPageCount(CDC* dc) override;

  // The last drag point, shared by every list screen (only one is dragged at a time).
  static CGPoint64 GetLastDragPoint();

 protected:
  void SetListDocument(CGDataDoc* doc) { document_ = doc; }
  // Repaints the screen and fires event 1.
  void SelectionChanged();
  // The two boundary lines at the stored selection ends.
  void DrawSelectionBoundaries(CDC* dc);
  int GetPrintScale() const { return printScale_; }
  // Lays the screen out again, then the page holding it, which is repainted when shown.
  void Relayout();

  int64_t cachedRowCount_ = -1;

 private:
  // The page count and page rows over an explicit row range (the print-range-only rules).
  bool RangeOnly() const;
  bool RangeRows(int64_t* first, int64_t* last) const;

  CGFont* font_;
  int64_t dragAnchor_ = -1;
  int64_t dragEnd_ = -1;
  int64_t selectionAnchor_ = -1;
  int64_t selectionEnd_ = -1;
  CGFont* printFont_ = nullptr;
  int rowsPerPage_ = 0;
  int printScale_ = 1;
  CGDataDoc* document_ = nullptr;
};

// The scroll manager of one list page: the list screen as its area, the two bars, and the
// header row above the screen, moved with the horizontal scroll so the column buttons stay
// above their columns.
class CGList : public CGScrollManager {
  CG_CLASS(CGList, CGScrollManager)

 public:
  // A grey background (kListBackColor).
  CGList(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, uint32_t frameWidth,
         int barThickness);

  void SetHeaderRow(CGPrimitive* header) { header_ = header; }
  CGPrimitive* GetHeaderRow() const { return header_; }
  CGSkListScreen* GetListScreen() const { return CGCast<CGSkListScreen>(GetScrollArea()); }

  // The screen below the header, the bars along the right (beside the header too) and bottom
  // edges, the header as wide as the screen's content at the horizontal scroll position.
  void Layout() override;
  // The header row first, then the page itself and the screen.
  void ScalePrintLayoutAll(int scale) override;
  // The header's print rectangle at the top with its own height, the screen's below it.
  void ScalePrintLayout(int scale) override;
  // Black lines at the top and bottom of the header row.
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  // The header follows before the screen scrolls.
  void ScrollToX(int64_t x) override;
  void OnHorizontalScroll(int64_t position);
  int GetPageCount(CDC* dc) override;

 private:
  CGPrimitive* header_ = nullptr;
};

}  // namespace ost
