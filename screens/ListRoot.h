// CGSkListRoot: the root of a data document's list window. It owns a page controller with one
// tab page per list the document has (alarms, marks, image marks, events and control modes,
// control alarms, control actions, the operation log), each a CGList with its header row, bars
// and list screen. The root keeps the lists in step with the document: a selection in one list
// becomes the document's cursors, header clicks sort and are remembered in the document's sort
// status, and the current page prints under the page header with its page number.
//
// UI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "model/transfer/TransferPorts.h"
#include "platform/Locale.h"
#include "screens/ZRRoot.h"

namespace ost {

class CGDataDoc;
class CGList;
class CGPrintHeader;
class CGSkListScreen;
class CGSkListScreenLog;
class CGLogManager;
class CGSkPageController;
class SZezaDurarParam;

// The page (tab) ids of the list window.
inline constexpr int kAlarmListPageId = 1824;
inline constexpr int kMarkListPageId = 1856;
inline constexpr int kImageListPageId = 2560;
inline constexpr int kEventListPageId = 1888;
inline constexpr int kCtrlModeListPageId = 1904;
inline constexpr int kCtrlAlarmListPageId = 3072;
inline constexpr int kCtrlActListPageId = 3079;
inline constexpr int kLogListPageId = 1872;
// The operation log's header buttons.
inline constexpr int kLogOperationButtonId = 1877;
inline constexpr int kLogDetailButtonId = 1878;

// The print flags of the print runner's list entries.
inline constexpr int kPrintAlarmList = 0x10000;
inline constexpr int kPrintMarkList = 0x20000;
inline constexpr int kPrintOperationLog = 0x40000;

// The width of a time column's content: 10 (20 Large) plus the date, time and, with
// `withDataNumber` when shown, data-number parts in half base-font units.
int GetTimeColumnContentWidth(const CGDataDoc& doc, bool withDataNumber);

// The print scale that fits one operation-log row across the printable width: the log's
// columns (32h + 22h + 14h + the time column + 94h, the Operation column as every row prints
// it) into the width; at least 1.
int LogPrintScale(int printableWidth, int halfFont, int timeColumnWidth);

// The fixed tab width of the list pages by the UI language (primary language of the id):
// Chinese, English, Korean 110; German 140; Japanese 80; Russian 210; others 180; doubled Large.
int ListTabWidth(LANGID language, bool large);

// The operation log's modeless filter dialog (user, kind and operation filters).
class IOperateLogFilterDialog {
 public:
  virtual ~IOperateLogFilterDialog() = default;
  // The filter column shown: 2 user, 3 kind, 4 operation.
  virtual void SetKind(int kind) = 0;
  // Moved to the rectangle (screen coordinates), repainted and shown.
  virtual void ShowAt(const RECT& rect) = 0;
  virtual void Hide() = 0;
  // The UI language changed: its texts and lists anew.
  virtual void RefreshTexts() {}
  // The list root's font size, on the dialog's root and its parts.
  virtual void SetFontSize(int size) {}
};
// Makes the dialog of a log for its root; null when it cannot be made. The filter dialogs of
// the application are made through this (none without it).
using OperateLogFilterDialogMaker = std::unique_ptr<IOperateLogFilterDialog> (*)(CGLogManager& log, CGRoot& root);
void SetOperateLogFilterDialogMaker(OperateLogFilterDialogMaker maker);

// Where the filter dialog opens under a header button (`button` in root coordinates, `origin`
// the host's client origin on the screen): 345 x 240 (690 x 480 Large), below the button; the
// user filter at the button's left edge, the others 345 pixels left of its right edge.
RECT LogFilterDialogRect(int kind, POINT origin, const RECT& button, bool large);

class CGSkListRoot : public CGZRRoot, public IListWindowCopy {
  CG_CLASS(CGSkListRoot, CGZRRoot)

 public:
  CGSkListRoot(CGDataDoc* doc, int id, uint32_t state, HWND host, IRootHostView* view, int value, bool detailsShown,
               bool comparisonAvailable);
  ~CGSkListRoot() override;

  // The pages of the document's lists, page 0 selected, the screens bound, the page header.
  void Build() override;
  // The Detailed Info. header shown only with details.
  void ShowOperationLogElement();
  // Whether a page of one of the flags' lists exists.
  bool HasPrintableList(int flags) const;

  CGSkPageController* GetPageController() const { return pages_; }
  // The list page and screen of a page id; null when the document has no such list.
  CGList* FindList(int pageId) const;
  CGSkListScreen* FindScreen(int pageId) const;
  CGSkListScreenLog* GetLogScreen() const;
  // The index and id of the page on display (-1 without a page).
  int GetCurrentPageIndex() const;
  int GetDetailsShown() const { return detailsShown_; }
  int GetComparisonAvailable() const { return comparisonAvailable_; }
  void ClearComparisonAvailable() { comparisonAvailable_ = 0; }
  void SelectAllLogRows();

  // ---- The list window's commands
  // The time display commands (30211-30214, 30221-30223, 30216) on the document's time axis;
  // false for another id or without a document. A change marks the document modified and is
  // heard as notification 16 by this root and the document's sheet roots.
  bool OnTimeFormat(unsigned command);
  // Whether the time display command is enabled and checked.
  bool OnUpdateTimeFormat(unsigned command, bool* enabled, bool* checked) const;
  // Append Mark: not on the operation log's page, cursor A set and equal to cursor B.
  bool IsAppendMarkEnabled() const;
  // Delete Mark: not on the operation log's page, both cursors set.
  bool IsDeleteMarkEnabled() const;

  // ---- Events of the pages and headers
  void OnListSelectionChanged(CGSkListScreen* screen);
  void OnListPageChanged();
  void OnAlarmColumnClicked(int column);
  void OnLogColumnClicked(int key);
  // The filter dialog of a column (2 user, 3 kind, 4 operation) under its header button.
  void ShowOperationLogFilter(int kind);
  IOperateLogFilterDialog* GetFilterDialog() const { return filterDialog_.get(); }
  // The filter dialog's OK changed the log's rows: the filter marks, and the log's screen
  // counts its rows anew without a selection and is laid out and repainted.
  void OnLogFilterApplied();
  // A sortable header of the event, control-alarm or control-action page.
  void OnFlatColumnClicked(int pageId, int key, CGPrimitive* button);
  // Sorts the operation log by the stored key once, the first time its page shows.
  void SortLogOnce();
  // Every page's tab takes the fixed width of the thread locale's language.
  void ApplyTabWidths();
  // The time columns' captions and widths from the document's time display.
  void UpdateTimeHeaders();
  // The widths of the "Absolute Time" and "Relative Time" headings (+ 20) in the base font,
  // stored in the document; nothing without a document or host window.
  void MeasureTimeHeaderTexts();
  // A language text's width in the UI font's face at the height, plus `extra`; 0 without a
  // host window.
  int MeasureLangText(unsigned stringId, int height, int extra) const;
  // The sort marks of every list from the document's sort status (the operation log sorted
  // once when its page shows), and the filter-active marks of the log's filter headers.
  void UpdateSortMarks();
  void UpdateLogSortMarks();
  void UpdateLogFilterMarks();
  // The header rows' heights and the buttons' widths of the font size mode in force.
  void ApplyHeaderHeights();
  void ApplyBaseFontSize(int size);
  // The base font size of the UI language's font class, then the header rules with it.
  void ApplyUiFontSize();

  // ---- Language and font size
  void RegisterTexts() override;
  void ApplyLanguage() override;
  void ApplyFontSize() override;
  void ApplyLanguageLayout() override;

  // ---- Framework operations
  void OnNotify(int code, void* data) override;
  void ScalePrintLayout(int scale) override;
  void PrintPaint(CDC* dc, CPrintInfo* info) override;
  int GetPageCount(CDC* dc) override;
  void Copy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void PrintContents(CDC* dc, CPrintInfo* info) override;
  void Print(CDC* dc, CPrintInfo* info) override;
  // Prints the job's pages of the current page with the root's print rectangle set from the
  // page size and margins, at the given scale (the runner's entries pass their own).
  void PreparePrintLayout(CDC* dc, int scale);
  int GetLastPrintScale() const { return lastPrintScale_; }

  // ---- The print runner's list printing: one job of up to three lists (alarms, marks, the
  //      operation log, as the settings' list items ask), their pages one after the other.
  // Print scale, margins and rectangles for the DC, the lists collected and their pages counted.
  void BeginPrintWithSettings(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings);
  // The job's pages; 0 when no list was collected.
  int GetPrintPageTotal() const;
  // The job page of the print information's current page (1 to the total; any other prints
  // nothing), under the page number `pageShown`.
  void PrintPageWithSettings(CDC* dc, CPrintInfo* info, int pageShown, const SZezaDurarParam& settings);
  // The settings' channel name mode for the document's lists.
  void ApplyZezaDurarSettings(CDC* dc, const SZezaDurarParam& settings);
  // The page header at the top, the page below it and below the page-number band.
  void ScaleListPrintLayout(int scale);
  // The collected lists: tab-page indices and their page counts.
  int GetPrintListCount() const { return printListCount_; }
  int GetPrintListPage(int i) const { return printListPages_[i]; }
  int GetPrintListPageCount(int i) const { return printListCounts_[i]; }

  // ---- IListWindowCopy
  int GetCurrentPageId() const override;
  bool GetMarkScreenRange(int64_t& first, int64_t& second) const override;
  bool GetOperationLogSelection(int& first, int& last) const override;
  bool GetImageMarkScreenRange(int64_t& first, int64_t& second) const override;

 private:
  CGList* AddPage(int pageId, unsigned captionId, int headerHeight);
  void BuildAlarmListPage();
  void BuildFlatPage(int pageId, unsigned captionId, int screenKind);
  void BuildLogPage();
  void AddFlat(CGList* list, int id, unsigned captionId, int width, int sortable);
  // The document opened, activated or reloaded: title, time headers, marks, fonts, binding.
  void RefreshForDocument();

  int detailsShown_;
  int comparisonAvailable_;
  CGSkPageController* pages_ = nullptr;
  CGPrintHeader* header_ = nullptr;
  int lastPrintScale_ = 1;
  std::unique_ptr<IOperateLogFilterDialog> filterDialog_;
  int printListPages_[3] = {};
  int printListCounts_[3] = {};
  int printListCount_ = 0;
};

// Allocates and builds the root; null when memory runs out.
CGSkListRoot* CreateListRoot(CGDataDoc* doc, int id, uint32_t state, HWND host, IRootHostView* view, int value,
                             bool detailsShown, bool comparisonAvailable);

}  // namespace ost
