// CGSheetRoot: the screen of a data document's sheet window, the samples of the current display
// group as a table (the digital view): one tab per display group, the one digital sheet of the
// root on the current group's page (moved there and bound again when the group changes,
// disposed while the group has no channel), and the print page header.
//
// The root applies the document's display parameters to the sheet, carries the sheet view's
// time-format commands (date, clock and data-number column, shared with the list window through
// notification 16), keeps the document's cursors A and B in step with the rows the user selects,
// and prints the sheet page by page for every printed group, preceded by the statistics panel's
// pages when the panel is shown.
//
// The digital view's callbacks are process-wide: InstallSheetRootHooks sets them once and each
// finds its root from the element that calls.
#pragma once

#include <cstdint>

#include "foundation/PreciseTime.h"
#include "graph/digital/NgSheetFactory.h"
#include "screens/MultiGroupPrintRoot.h"

namespace ost {

class CGDataDoc;
class CGNgSDigital;
class CGPageController;
class CGPrintHeader;
class CGPrimitive;
class CGSheet;
class CGNgSTimeLine;
class SZezaDurarParam;

// The time-format commands of the sheet and list windows.
inline constexpr unsigned kCmdDateYYMMDD = 30211;
inline constexpr unsigned kCmdDateMMDD = 30212;
inline constexpr unsigned kCmdDateDays = 30213;
inline constexpr unsigned kCmdDateNone = 30214;
inline constexpr unsigned kCmdDataNo = 30216;
inline constexpr unsigned kCmdTimeHHMMSSmmm = 30221;
inline constexpr unsigned kCmdTimeHHMMSS = 30222;
inline constexpr unsigned kCmdTimeHHMM = 30223;

// The notification "time base or time display format changed".
inline constexpr int kNotifyTimeFormat = 16;

// The sheet's fixed sizes in the Normal font-size mode; the Large mode doubles most of them.
inline constexpr int kSheetRowHeight = 18;
inline constexpr int kSheetRowHeightLarge = 30;
inline constexpr int kSheetTabWidth = 64;

// The print dialog's selection flag (PRINTDLG::Flags).
inline constexpr uint32_t kPrintDialogSelection = 0x00000001;

// What the sheet root needs of the statistics panel to print its pages before the sheet's.
class IStatisticsPanelPages : public IStatisticsPrintPanel {
 public:
  // The panel root's rectangle on paper (page coordinates).
  virtual void SetPrintRect(const CGRect64& rect) = 0;
  // The panel readies itself for the page, then its root prints it.
  virtual void PreparePrintPage() = 0;
  virtual void PrintPage(CDC* dc, CPrintInfo* info) = 0;
  // The panel is shown without its window (the runner prints its pages unseen).
  virtual void ShowHidden() = 0;
};

// The data number of a time over the whole data: the nearest data number of a time inside the
// data, the first or the last for a time before or after it; -1 without data.
int64_t SheetDataNoOfTime(const CGDataDoc& doc, const SPreciseTime& time);

// The page range a print job takes from the typed From and To of the print dialog for a job of
// `total` pages: From below 1 is 1 and above the total the total; To below 1 is From and above
// the total the total; a From above To exchanges the two.
void CorrectTypedPageRange(int total, int& from, int& to);

class CGSheetRoot : public CGMultiGroupPrintRoot {
  CG_CLASS(CGSheetRoot, CGMultiGroupPrintRoot)

 public:
  CGSheetRoot(CGCore* parent, int id, uint32_t state, HWND host, IRootHostView* view, int value, int baseFontSize);
  ~CGSheetRoot() override;

  // The hooks, the group tabs and the page header (run once by CreateSheetRoot).
  void Build() override;
  void LayoutAll() override;
  void OnNotify(int code, void* data) override;
  void OnSize(UINT type, int cx, int cy) override;
  // The data between the cursors as text on the clipboard.
  void Copy() override;
  void ApplyFontSize() override;

  // ---- Printing
  // Page geometry, the print range given to the sheet, the statistics pages and the groups'
  // pages counted (at most kMaxPrintJobPages), and the page range the job prints.
  void Print(CDC* dc, CPrintInfo* info) override;
  void PrintContents(CDC* dc, CPrintInfo* info) override;
  void ScalePrintLayout(int scale) override;
  void PrintPaint(CDC* dc, CPrintInfo* info) override;
  // "page/total" with the job's whole page count as the total, also when the pages typed into
  // the print dialog narrow the job to a few of them (its maximum page is then the last typed).
  void DrawPageNumber(CDC* dc, CPrintInfo* info) override;
  // 1 without a current page or sheet; else the sheet's pages, at most kMaxPrintJobPages.
  int GetPageCount(CDC* dc) override;
  // The colour-print flag follows the print parameters.
  void LayoutForPrint(CDC* dc) override;

  // ---- What the document's notifications do
  void Rebuild();
  void OnGroupChanged();
  void ApplyYAxisChannel();
  void ApplyChannelNameMode();
  void ApplyShowAlarm();
  void Refresh();
  void ApplyCursorA();
  void ApplyCursorB();
  void ApplyTimeDisplayMode();
  void ApplyTwoValueMode();
  void ApplyBaseFontSize();
  void ApplyFontSizeMode();
  // The visible value columns as wide as their headers need (only with a drawing context).
  void FitDataColumns();

  // ---- Helpers
  // The digital sheet on the current group's page, or null.
  CGNgSDigital* GetDigitalSheet() const;
  // The data numbers of the print time range (a time outside the data takes the nearest data
  // number; 0, 0 without data).
  void GetPrintDataRange(int64_t& first, int64_t& last) const;
  // The range is kept for the job: a sheet placed for another group while the job runs takes it
  // too (a group switched to without a sheet gets a new one).
  void SetSheetPrintRange(int64_t first, int64_t last);
  // The end of a job: the kept range is let go, then the saved group made current again.
  void EndPrint() override;
  // The statistics panel's pages printed first (0 without the panel shown); kept as the page
  // offset.
  int GetStatisticsPageCount(CDC* dc);

  // ---- The sheet view's time-format commands (false for another command)
  bool OnTimeFormat(unsigned command);
  bool OnUpdateTimeFormat(unsigned command, bool* enabled, bool* checked) const;
  void ToggleDataNo() { OnTimeFormat(kCmdDataNo); }
  // Print and Print Preview: the current group has a channel.
  bool HasChannels() const;

  // ---- The print runner's entries
  void BeginPrintWithSettings(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings);
  // The groups' pages and the statistics panel's pages of each group.
  int GetPageCountWithExtra(CDC* dc);
  // One page of the job: the root's own page (its group, rows or statistics) is the info's current
  // page, counted over this root's pages; `page` is the job's number, which the page prints.
  void PrintPageWithSettings(CDC* dc, CPrintInfo* info, int page, const SZezaDurarParam& settings);
  void ApplyZezaDurarSettings(const SZezaDurarParam& settings);

  CGPageController* GetPageController() const { return pages_; }
  CGPrintHeader* GetPrintHeader() const { return header_; }
  int GetBaseFontSize() const { return baseFontSize_; }
  bool IsPageNumberShown() const { return pageNumberShown_; }
  // The document's sheet window title as the last rebuild made it.
  const CString& GetTitle() const { return title_; }

  // The digital view's process-wide callbacks, and the time line's row selection.
  static void OnChannelSelected(CGSheet* sheet);
  static void OnSelectionTimesChanged(CGSheet* sheet);
  static void OnTimeLineClick(CGNgSTimeLine* line);
  static void OnRowSelection(CGPrimitive* line, int code, void* data);

 private:
  CGNgSDigital* PlaceDigitalSheet(CGPrimitive* page);
  void SetCursorTimes(CGNgSDigital* sheet);
  void ApplyCursor(bool b);
  void NotifyOtherWindows(int code);
  // The children from the last to the first: the header as it is; the others on the page within
  // their group, or the statistics panel's page on one of the first pages.
  void PrintChildren(CDC* dc, CPrintInfo* info);
  static void OnPageChanged(CGPrimitive* controller, int code, void* data);

  CGPageController* pages_ = nullptr;
  CGPrintHeader* header_ = nullptr;
  int baseFontSize_;
  bool pageNumberShown_ = true;
  CString title_;
  bool printing_ = false;
  int64_t printFirst_ = 0;
  int64_t printLast_ = 0;
  // The job's whole page count, kept by Print for the page numbers (0 outside such a job).
  int jobPages_ = 0;
  CSheetFactoryEx2 factory_;
};

// Made with the framework's base font size and built, the document bound (4), then its cursor
// (9 when cursor B is set, else 8, unless neither is). Out of memory at any step lets
// std::bad_alloc out after the half-built root is deleted: the hosting view shows error 0.
CGSheetRoot* CreateSheetRoot(CGCore* document, int id, uint32_t state, HWND host, IRootHostView* view);

// The sheet root's class given to the documents.
void InstallSheetRootPorts();

}  // namespace ost
