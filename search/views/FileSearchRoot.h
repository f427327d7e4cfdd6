// The Search Open view: the condition controls' values, the condition records, the search run on
// the engine's worker with its progress dialog, the poll that waits for the end, dropped folders,
// and the daylight-saving hour fix of the start and end times.
//
// The engine is taken from the root master's stock when one is parked there and parked again
// when the view goes, so that its extension list, link limit and cached file information serve
// the next showing. The view keeps the three result tables the engine makes for it.
//
// The view is a progress holder: while a search of a large folder runs, the modal progress
// dialog polls it. Its released flag is the holder's own; the view is not destroyed while a
// dialog still uses it.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/Progress.h"
#include "platform/window/Input.h"
#include "search/engine/FileSearch.h"
#include "search/views/SearchConditionRecords.h"
#include "search/views/SearchListCells.h"
#include "ui/skin/Root.h"

namespace ost {

class CFileSearchCondManager;
class CGFileSearchListSheet;

// Control ids of the view (the element tree uses them).
enum FileSearchControlId : int {
  kIdConditionArea = 1026,
  kIdFolderField = 1033,
  kIdSearchButton = 1060,
  kIdOpenButton = 1061,
};

// Result pages.
enum FileSearchPage : int { kFileViewPage = 1, kLinkViewPage = 2 };

// The error code shown when the folder to search does not exist ("No such folder.").
inline constexpr int kErrorNoSuchFolder = 6;

// The extensions of the display and event files a new engine looks for.
inline constexpr char16_t kDisplayEventExtensions[] =
    u".tsd;.tse;.tds;.tev;.kld;.ksd;.kse;.kds;.kev;.kad;.kae;.kbd;.kbe;.pds;.pev;.yxe;.rld;.fen;.WLD;.WLC;.tsef;.tlk";
// The largest total data count of one joined link.
inline constexpr int kMaxLinkDataCount = 32000000;

class CGFileSearchRoot : public CGSkRoot, public CProgressHolderBase {
  CG_CLASS(CGFileSearchRoot, CGSkRoot)

 public:
  static constexpr int kSearchTimerId = 1124;
  static constexpr uint32_t kSearchTimerMs = 100;
  // More entries than this below the folder ask for the progress dialog.
  static constexpr int kProgressEntryCount = 100;

  // The skinned root on the host dialog; the engine from the stock or a new one; the tables.
  CGFileSearchRoot(CGCore* parent, HWND host);
  ~CGFileSearchRoot() override;

  void SetTimeZoneMode(int mode) { timeZoneMode_ = mode; }
  int GetTimeZoneMode() const { return timeZoneMode_; }
  int GetCurrentPage() const { return currentPage_; }
  void SetCurrentPage(int page) { currentPage_ = page == kLinkViewPage ? kLinkViewPage : kFileViewPage; }
  int GetPcZoneBias() const { return pcZoneBias_; }

  // What the condition controls show; the element tree reads and writes it.
  SFileSearchForm& Form() { return form_; }
  const SFileSearchForm& Form() const { return form_; }

  void LoadConditions(const CFileSearchCondManager& manager);
  // Throws CGException(E_INVALIDARG) for a date or time no control offers.
  void SaveConditions(CFileSearchCondManager& manager) const;
  int BuildConditions(UFSFileSearchCond (&records)[kMaxConditionRecords]) const;

  // The Search button.
  void StartSearch();
  // Sorts and fills the lists once the engine has ended, and enables the conditions again.
  virtual void OnSearchFinished();
  // Asks a running search to cancel and waits until the engine has ended.
  virtual void StopSearch();
  // The first dropped name that is an existing folder becomes the folder; the drop is finished.
  virtual void OnDropFiles(HDROP drop);
  // The system time or zone changed: the start and end hours are fixed when the PC's offset
  // moved. Answers 0.
  virtual int OnTimeChange();
  // Moves a start (end) hour that the daylight-saving start skips one hour on.
  void FixStartHour();
  void FixEndHour();
  // A change of a start or end date, hour or minute field.
  void OnStartTimeEdited();
  void OnEndTimeEdited();

  void OnTimer(int id) override;
  void OnHostDestroy() override { StopSearch(); }

  // The entries below the folder ("." and ".." skipped; a trailing separator ignored): a file
  // counts one, a sub folder its own entries when recursive, else one. Symbolic links are
  // counted as entries and never followed. Stops as soon as the count exceeds `limit`.
  static int CountFolderEntries(const CString& folder, bool recursive, int limit = kProgressEntryCount);

  CGFileSearch* GetEngine() const { return engine_; }
  // The table of the type (1, 18 or 34), in the order of every sort asked of it; null for any
  // other type.
  CGSearchTable* GetTable(int type) const;
  // The table the Link View shows: 18 with the integrated link view, else 34.
  int GetLinkTableType() const { return form_.linkDispMode ? kAllLinkTable : kPartialLinkTable; }
  // Whether the Search and Open buttons and the condition area are enabled.
  bool AreConditionsEnabled() const { return conditionsEnabled_; }
  bool IsSearchTimerRunning() const { return timerRunning_; }

  // ---- The lists
  // The cell texts of one list row, by column id in the list's column order.
  using RowTexts = std::vector<std::pair<int, CString>>;
  // Every cell text of every row, made on the first call after a fill (the lists draw theirs
  // one cell at a time, for the rows in view).
  const std::vector<RowTexts>& FileRows() const;
  const std::vector<RowTexts>& LinkRows() const;
  // The rows of a list and the text of one cell (by the column's index in SearchListColumns);
  // empty outside the rows.
  size_t GetListRowCount(int listType) const;
  CString GetListCellText(int listType, int64_t row, int columnIndex) const;
  // The sorted column of a list and its direction (1 ascending, 2 descending, 0 unsorted).
  void SetListSort(int listType, int columnId, int direction);
  void GetListSort(int listType, int& columnId, int& direction) const;
  // A header click changed the sort of the list in front: its table is sorted (both link tables
  // for the Link List) and the list filled again. Nothing without an engine or for direction 0;
  // while a search runs only the sort is kept, for the search's end.
  void OnHeaderSortChanged(int columnId, int direction);
  // The link table the toggles select, sorted by the Link List's column and shown again (while
  // a search runs, at its end).
  void RefillLinkList();

  // ---- The element tree (FileSearchControls.cpp)
  // The root group, the condition area, the result pages with both lists and the bottom bar,
  // with their handlers; the controls then show the form. Called once, after construction.
  void Build() override;
  // The controls placed by the client size, the font size mode and the language.
  void Layout() override;
  // The back buffer is made once at the largest client the dialog allows and kept on resizing.
  void OnDraw(CDC* paintDC) override;
  void OnSize(UINT type, int cx, int cy) override;
  // Each condition toggle enables its dependent controls when on, disables them when off.
  void UpdateConditionStates();
  // "Open" enabled while the list in front has a selected row.
  void UpdateOpenButton();
  // The first selected row of the list in front opened (the Open button, a double click on a
  // row); nothing without a selection.
  void OpenFirstSelected();
  CGPrimitive* GetControl(int id) const;
  // The sheet of a list (the content of its page), null before the lists are built.
  CGFileSearchListSheet* GetListSheet(int listType) const;
  // The handlers, by the control that fired.
  void OnControlChanged(int id);
  void OnBrowseFolder();
  void OnPageChanged();
  void OnLinkTogglesChanged();

  // ---- The progress holder
  void GetProgressRange(double& minimum, double& maximum) override;
  void GetProgressPosition(double& position) override;
  void GetProgressTitle(CString& text) override;
  void GetProgressMessage(CDC* dc, CFont* font, int width, CString& text) override;
  int OnProgressComplete() override;
  int OnProgressCancel() override;
  int GetUpdateInterval() override { return 100; }
  int CanCancel() override { return 1; }

  // How a search's progress dialog runs: modally on the calling thread until the search has
  // ended or was cancelled (the progress window by default). Tests put their own in its place;
  // an empty function restores the default. Answers the one replaced.
  using ProgressRunner = std::function<void(IProgressHolder& holder)>;
  static ProgressRunner SetProgressRunner(ProgressRunner runner);

 protected:
  // The element tree shows the conditions enabled or disabled (Search, Open and the condition
  // area) and the form changed (the controls take its values, the toggles' dependents follow).
  virtual void ShowConditionsEnabled(bool enabled);
  virtual void ShowFormChanged();
  // The lists' rows are emptied and filled here; the sheets show them (after these run).
  virtual void EmptyLists();
  virtual void FillFileList(CGSearchTable* table);
  virtual void FillLinkList(CGSearchTable* table);

 private:
  void BuildConditionArea(CGPrimitive* root);
  void BuildResultPages(CGPrimitive* root);
  void BuildBottomBar(CGPrimitive* root);
  // The form read back from the controls, and written into them.
  void ReadFormFromControls();
  void WriteFormToControls();
  void SetConditionsEnabled(bool enabled);
  // The sort key and direction of a list's sorted column (File Name ascending without one).
  void ListSortKey(int listType, int& key, bool& ascending) const;
  // The sorts a list asks for are queued per table order (the file table's files, each link
  // table's links and its rows) and done when that order is read, so that what is not shown
  // is not sorted; the same stable sorts in the same sequence give the same order.
  enum SortedOrder : int { kFileOrder, kAllLinkOrder, kAllRowOrder, kPartialLinkOrder, kPartialRowOrder, kOrderCount };
  struct SSortStep {
    int key = 0;
    bool ascending = true;
    bool operator==(const SSortStep&) const = default;
  };
  struct SSortQueue {
    std::vector<SSortStep> steps;
    bool sorted = false;  // `last` was the last sort done
    SSortStep last;
  };
  void SortTables(int listType);
  // The link table the toggles select, as the view holds it (its queued sorts not yet done).
  CGSearchTable* ShownLinkTable() const;
  void QueueSort(int order, const SSortStep& step);
  // Does the queued sorts of the order; `handedOut`: the table leaves the view.
  void ApplySorts(int order, bool handedOut = false) const;
  void ForgetSorts();
  struct SFilledList {
    // The links of a Link List row are read when a cell of theirs is made.
    std::vector<SSearchRowView> rows;
    std::vector<std::pair<const CGLinkInfo*, const CGLinkInfo*>> links;
    bool dual = false;
    int timeZoneMode = 1;
  };
  // The row with what it shows of its links.
  static SSearchRowView RowOf(const SFilledList& list, size_t index);
  static int ReadPcZoneBias();

  CGFileSearch* engine_ = nullptr;
  int currentPage_ = kFileViewPage;
  int pcZoneBias_ = 0;
  int timeZoneMode_ = 1;
  CGSearchTable* fileTable_ = nullptr;
  CGSearchTable* allLinkTable_ = nullptr;
  CGSearchTable* partialLinkTable_ = nullptr;
  int reportLinkConflicts_ = 1;
  SFileSearchForm form_;
  bool conditionsEnabled_ = true;
  bool timerRunning_ = false;
  SFilledList fileList_;
  SFilledList linkList_;
  mutable std::vector<RowTexts> fileRows_;
  mutable std::vector<RowTexts> linkRows_;
  mutable bool fileRowsMade_ = true;
  mutable bool linkRowsMade_ = true;
  mutable SSortQueue sorts_[kOrderCount];
  int fileSortColumn_ = kColFileName;
  int fileSortDirection_ = 1;
  int linkSortColumn_ = kColFileName;
  int linkSortDirection_ = 1;
  bool built_ = false;
  // While the form is written into the controls, their change events are not read back.
  bool writingForm_ = false;
};

}  // namespace ost
