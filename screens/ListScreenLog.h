// The operation-log list screen (1879): one row per shown entry of the document's operation
// log with its log number, time, user, kind and operation, and, with details shown, a
// "Display" button per row that opens the entry's detail dialog. On paper each entry prints its
// detail lines under the operation column; entries are never split unless one alone is taller
// than a page, which then starts a page and runs on.
//
// One button per row is kept (child i belongs to row i), but only the visible rows' buttons
// are painted and hit-tested. The pages of a print job are walked once, when the job lays the
// page out, and kept while the layout, the log and its shown list stay the same.
//
// The screen is the progress holder of the settings-file search; its destructor waits until no
// progress dialog uses it.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/Progress.h"
#include "screens/ListScreen.h"
#include "screens/SettingComparison.h"

namespace ost {

class CGGenericLog;
class CGLogManager;
class CGSkLogDispButton;
class CGSkListRoot;

inline constexpr int kLogListScreenId = 1879;
inline constexpr int kLogDisplayButtonText = 2485;

// The entry's detail dialog; the application installs the real one.
class ILogDetailDialog {
 public:
  virtual ~ILogDetailDialog() = default;
  // Runs modally for the entry.
  virtual void Run(CGDataDoc* doc, const CGGenericLog& entry) = 0;
};
// Null: a Display button does nothing.
void SetLogDetailDialog(ILogDetailDialog* dialog);
ILogDetailDialog* GetLogDetailDialog();

// The relative time of an entry against the start (S seconds, M milliseconds): the absolute
// seconds and milliseconds of the difference and whether it is negative.
struct SLogTimeDifference {
  int64_t seconds;
  int milliseconds;
  bool negative;
};
SLogTimeDifference LogTimeDifference(int64_t s, int ms, int64_t startSeconds, int startMs);

class CGSkListScreenLog : public CGSkListScreen, public CProgressHolderBase {
  CG_CLASS(CGSkListScreenLog, CGSkListScreen)

 public:
  CGSkListScreenLog(CGScrollManager* manager, int id, uint32_t state, int detailsShown, CGLogManager* log);
  ~CGSkListScreenLog() override;

  void SetTimeColumnWidth(int width) { timeWidth_ = width; }
  int GetTimeColumnWidth() const { return timeWidth_; }
  int GetSortDirection() const { return sortDirection_; }
  int GetSortKey() const { return sortKey_; }
  void GetSelectionRange(int64_t* first, int64_t* last) const {
    *first = selectionFirst_;
    *last = selectionLast_;
  }
  void SelectAllRows();
  // With `user` a click on a column: the same key reverses the direction, another starts at 1;
  // without it the key and direction come from the document. Stored there, then the log sorts.
  void SortByColumn(int key, bool user);
  // The count, time display and start time anew, laid out and repainted; nothing without a
  // document.
  void Refresh(CGDataDoc* doc);
  // 1 while settings changes can be compared: the list root's comparison-available flag (the
  // configuration program is installed) and no search has found the program missing since.
  // Then the rows of comparable settings changes are bold and a double click on one opens the
  // comparison.
  int IsComparisonAvailable() const;
  CSettingComparison& GetSettingComparison() { return comparison_; }
  // The button of a row; null outside.
  CGSkLogDispButton* GetDisplayButton(int64_t row) const;
  int GetDisplayButtonCount() const { return static_cast<int>(buttons_.size()); }
  // The texts of a row: 0 log number (empty when the entry has none), 1 time, 2 user, 3 kind,
  // 4 operation.
  CString GetCellText(int64_t row, int cell) const;
  // The first entry and its first line of each printed page (the walk of the current layout).
  struct SPageStart {
    int entry;
    int line;
  };
  const std::vector<SPageStart>& GetPageStarts();

  void SetLinkedRange(int64_t, int64_t) override {}
  int64_t GetLinkedStart() const override { return -1; }
  int64_t GetLinkedEnd() const override { return -1; }
  // Both -1 when either is negative, else in ascending order.
  void SetSelection(int64_t a, int64_t b) override;
  int GetContentWidth() const override;
  int GetRowHeight() const override;
  int64_t GetRowCount() const override;
  int64_t GetPrintRowCount() const override { return GetRowCount(); }
  void DrawRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) override;
  void PrintRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) override;

  // The base layout, then one button per row (with details shown) beside the operation column.
  void Layout() override;
  COLORREF GetBackColor() const override;
  // The screen, then the buttons of the visible rows.
  void Paint(CDC* dc) override;
  // Among the visible rows' buttons only.
  CGPrimitive* ChildAt(const CGPoint64& point, uint32_t bits) const override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override;
  void OnMouseDrag(uint32_t flags, const CGPoint64& point) override;
  // With the left button held over a pressed button, the move goes to it.
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  // 4 clears the selection and refreshes; 16 refreshes; other codes are ignored.
  void OnNotify(int code, void* data) override;
  void ScalePrintLayout(int scale) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  int GetPageCount(CDC* dc) override;

  // ---- IProgressHolder (the settings-file search)
  void GetProgressRange(double& minimum, double& maximum) override;
  void GetProgressPosition(double& position) override;
  void GetProgressTitle(CString& text) override { text.Empty(); }
  void GetProgressMessage(CDC* dc, CFont* font, int width, CString& text) override;

 private:
  const CGGenericLog* EntryOf(int64_t row) const;
  int Margin() const;
  void DrawCells(CDC* dc, const RECT& r, int64_t row, int scale, int inset, COLORREF color, CGFont* font);
  void DrawNumber(CDC* dc, const RECT& cell, const CGGenericLog& entry, int inset, COLORREF color, CGFont* font);
  // Line `line` of an entry on paper: 0 its cells, then its detail lines.
  void PrintEntryLine(CDC* dc, const RECT& r, int entry, int line);
  void WalkPages();
  static void OpenLogDetail(CGPrimitive* button, int code, void* data);
  CGSkListRoot* ListRoot() const;
  // The program was found missing: the root's flag drops and the rows are drawn plain again.
  void OnComparisonUnavailable();

  CGLogManager* log_;
  uint32_t timeMode_ = 0;
  int64_t startSeconds_ = 0;
  int startMs_ = 0;
  int64_t selectionFirst_ = -1;
  int64_t selectionLast_ = -1;
  CGPrimitive* pressedButton_ = nullptr;
  int timeWidth_ = 0;
  int detailsShown_;
  int sortKey_ = -1;
  int sortDirection_ = 0;
  double searchPosition_ = 0;
  int searchFileCount_ = 0;
  CString searchFileText_;
  std::vector<CGSkLogDispButton*> buttons_;
  CSettingComparison comparison_{true};
  // The page walk and what it was made for.
  std::vector<SPageStart> pageStarts_;
  bool pagesValid_ = false;
  int pagesRowsPerPage_ = -1;
  int64_t pagesEntryCount_ = -1;
};

}  // namespace ost
