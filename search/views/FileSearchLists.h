// The File List and the Link List of the Search Open view as skinned dynamic sheets: a title bar
// with the list's caption and one show button per top-level column, the sortable heading row
// whose title clicks sort the list's result table, a single-row selection line, both skinned
// scroll bars, and one label column per column of the list (the six signature columns under the
// "Signin Status" group).
//
// The cells are not copied into the sheet: each label column asks the view for the text of a
// row when it draws it, so filling a list of any length only sets its row count.
//
// The view finds its lists by id (the File List 1067, the Link List 1068); a list tells the
// view of title clicks, hides of the sorted column, selection changes and double clicks.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "search/views/SearchListCells.h"
#include "ui/skin/SkinSheet.h"
#include "ui/skin/SkinSortColumns.h"

namespace ost {

class CGFileSearchRoot;
class CGSkSSingleSelLine;
class CSheetDispParamManager;
class CSheetSortParamManager;

inline constexpr int kFileListSheetId = 1067;
inline constexpr int kLinkListSheetId = 1068;
// The names the two lists' column states and sorts are stored under.
inline constexpr char16_t kFileListSheetName[] = u"Search file view sheet";
inline constexpr char16_t kLinkListSheetName[] = u"Search link view sheet";

class CGFileSearchListSheet;

// A label column of a list: its texts come from the view row by row as they are drawn.
class CGSearchListLabels : public CGSkSortSLabels {
  CG_CLASS(CGSearchListLabels, CGSkSortSLabels)

 public:
  CGSearchListLabels(CGCore* parent, int id, int columnIndex, int width, int fontSize, const char16_t* title);

  // Its position in the list's column table (SearchListColumns).
  int GetColumnIndex() const { return columnIndex_; }
  void GetRowText(int64_t row, CString* out) const override;
  void DrawRow(CDC* dc, int64_t row) override;
  void Draw(CDC* dc) override;

 private:
  CGFileSearchListSheet* ListSheet() const;
  int columnIndex_;
};

class CGFileSearchListSheet : public CGSkDynSheet {
  CG_CLASS(CGFileSearchListSheet, CGSkDynSheet)

 public:
  // The sheet with all its parts on `parent` over `rect` (parent coordinates), for list type 1
  // (File List) or 2 (Link List) of the view; lengths doubled when `large`.
  CGFileSearchListSheet(CGCore* parent, CGFileSearchRoot* view, int listType, const RECT& rect, bool large);

  int GetListType() const { return listType_; }
  CGFileSearchRoot* GetView() const { return view_; }
  const char16_t* GetSheetName() const { return listType_ == kLinkList ? kLinkListSheetName : kFileListSheetName; }

  // Places the sheet and gives the columns their widths and limits for the font-size mode;
  // widths the user dragged are kept in proportion to the mode.
  void Place(const RECT& rect, bool large);

  // The row count from the view's rows of this list, the selection cleared and the rows shown
  // from the top; laid out and redrawn with `redraw`.
  void ShowRows(bool redraw);
  // The first selected row, -1 without one.
  int64_t GetSelectedRow() const;

  // The text of a cell by the column's index in the list's column table.
  CString CellText(int64_t row, int columnIndex) const;

  // ---- Columns
  CGSkSortSColumn* GetHeader() const { return header_; }
  CGSkDynSTitleBar* GetTitleBarPart() const { return titleBar_; }
  CGSkSSingleSelLine* GetLine() const { return line_; }
  CGSGroup* GetSigninGroup() const { return group_; }
  CGSearchListLabels* GetColumn(int id) const;
  // The top-level columns in order (the group as one), then the group's members: the order of
  // the stored column states.
  std::vector<CGSheetArray*> StoredColumnOrder() const;

  // ---- Sort
  // The sorted column's id and its direction (File Name, 1 without one).
  void GetSort(int& columnId, int& direction) const;
  // Makes the column the sorted one with the direction, the previous one back to 0.
  void SetSort(int columnId, int direction);

  // ---- What the program stores
  // Each column's show state and width from the stored entries, only when the store holds as
  // many as the list has columns.
  void LoadColumns(const CSheetDispParamManager& store);
  void SaveColumns(CSheetDispParamManager& store) const;
  // The stored sort when it names a sortable column of the list, else File Name ascending.
  void LoadSort(const CSheetSortParamManager& store);
  void SaveSort(CSheetSortParamManager& store) const;

  // The hide button of the heading row was clicked: when the sorted column (or its group) is no
  // longer shown, the sort moves right (File Name when nothing is shown there), ascending, and
  // the list is sorted and filled again.
  void OnColumnHidden();

 private:
  static void OnTitleClicked(CGPrimitive* element, int code, void* data);
  static void OnHideClicked(CGPrimitive* element, int code, void* data);
  static void OnSelectionChanged(CGPrimitive* element, int code, void* data);
  static void OnRowDoubleClicked(CGPrimitive* element, int code, void* data);
  void ApplySortToView();

  CGFileSearchRoot* view_;
  int listType_;
  CGSkSortSColumn* header_ = nullptr;
  CGSkDynSTitleBar* titleBar_ = nullptr;
  CGSkSSingleSelLine* line_ = nullptr;
  CGSGroup* group_ = nullptr;
  std::vector<CGSearchListLabels*> columns_;  // by index in the column table
  int scale_ = 1;
};

// Makes both lists of the view: the File List on `filePage`, the Link List on `linkPage`, over
// the given rectangles (their parents' coordinates).
void CreateFileSearchLists(CGFileSearchRoot& view, CGCore* filePage, const RECT& fileRect, CGCore* linkPage,
                           const RECT& linkRect, bool large);
// The list of the type among the view's elements; null before it is made.
CGFileSearchListSheet* FindFileSearchList(CGFileSearchRoot& view, int listType);
// The view's rows of the list changed (emptied or filled): the list shows them, laid out and
// redrawn when its page is in front.
void ShowFileSearchListRows(CGFileSearchRoot& view, int listType);
// The dialog shell's calls when the dialog opens and closes.
void LoadFileSearchListColumns(CGFileSearchRoot& view, const CSheetDispParamManager& store);
void SaveFileSearchListColumns(CGFileSearchRoot& view, CSheetDispParamManager& store);
void LoadFileSearchListSorts(CGFileSearchRoot& view, const CSheetSortParamManager& store);
void SaveFileSearchListSorts(CGFileSearchRoot& view, CSheetSortParamManager& store);
// Both: the columns and the sorts of both lists.
void LoadFileSearchListStores(CGFileSearchRoot& view, const CSheetDispParamManager& columns,
                              const CSheetSortParamManager& sorts);
void SaveFileSearchListStores(CGFileSearchRoot& view, CSheetDispParamManager& columns, CSheetSortParamManager& sorts);

}  // namespace ost
