// CGSummationRoot: the integration screen in an MDI child window. A tabbed page container with a
// tab per group of the document (at most 200); the tab of the current group holds the graph
// area. On paper: the graph page, then the table pages of the selected date's period and, while
// comparison is on, of the comparison date's, each under a header block of four lines and the
// page number.
#pragma once

#include "integration/screens/SummationGraph.h"
#include "integration/screens/SummationScreenDoc.h"
#include "screens/ZRRoot.h"
#include "ui/skin/Containers.h"

namespace ost {

// The most groups that get a tab.
inline constexpr int SUMMATION_MAX_TABS = 200;

// The label of one table row: "2024/03/01 05:00" (daily), "2024/12/29 (SUN)" (weekly),
// "2024/03/05" (monthly), "2024/07" (yearly).
CString FormatSummationRowLabel(int period, int year, int month, int day, int row);
// Rows of a period for a date: 24, 7, the days of the month, 12; 0 for another period.
int SummationPrintRows(int period, int year, int month);

class CGSummationRoot : public CGZRRoot {
  CG_CLASS(CGSummationRoot, CGZRRoot)

 public:
  // `parent` is the document's framework node; `doc` its screen interface.
  CGSummationRoot(CGCore* parent, ISummationScreenDoc* doc, int id, uint32_t state, HWND host, IRootHostView* view,
                  int value);
  // Builds the screen; null (and nothing left behind) when memory runs out.
  static CGSummationRoot* Create(CGCore* parent, ISummationScreenDoc* doc, int id, uint32_t state, HWND host,
                                 IRootHostView* view, int value);

  void Build() override;
  // The shell's switch of the program to the current UI language, which re-applies the font
  // sizes and layout everywhere (run on 326 and 327; the application sets it, null: none).
  static void SetUiLanguageHook(void (*hook)());
  void ApplyFontSizes();
  void RefreshLegendCursor();
  void OnTabChanged();
  // The language-dependent texts again: hints, legend, text table, caption.
  void OnLanguageChanged();
  void ApplyUiFont();

  void Layout() override;
  void OnNotify(int code, void* data) override;

  // ---- Printing
  void Print(CDC* dc, CPrintInfo* info) override;
  int GetPageCount(CDC* dc) override;
  void ScalePrintLayoutAll(int scale) override;
  void ScalePrintLayout(int scale) override;
  void PrintPaint(CDC* dc, CPrintInfo* info) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void PrintContents(CDC* dc, CPrintInfo* info) override { PrintPaint(dc, info); }
  virtual void PrintTableGrid(CDC* dc, int columns, int rows);
  virtual void PrintTable(CDC* dc, int year, int month, int day, int columns, int firstColumn, int rows,
                          int firstRow);
  CString FormatPeriodRange(int year, int month, int day) const;
  // Table rows per page: the print height less the header block and the table's heading, in
  // rows of 20k, so that a full page ends inside the print rectangle. At least 1.
  int RowsPerPage() const;

  ISummationScreenDoc* GetDocument() const { return doc_; }
  CGSkPageController* GetPageController() const { return pages_; }
  CGSkTabPage* GetTabPage(int index) const;
  CGSummationGraph* GetGraph() const;
  CString GetCaption() const;

 private:
  int ChannelColumnsPerPage(int printWidth) const;

  ISummationScreenDoc* doc_;
  CGSkPageController* pages_ = nullptr;
  CGSkTabPage* tabs_[SUMMATION_MAX_TABS] = {};
  bool built_ = false;
};

}  // namespace ost
