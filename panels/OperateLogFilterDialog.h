// The operation-log filter drop-down (dialog 214): a popup without caption that the
// operation-log list opens under the "User", "Kind" or "Operation" header when its filter mark
// is clicked. Its root, CGOperateLogFilterRoot, holds a search box, the column's distinct values
// as check boxes in a scroll area, and the buttons OK, Cancel, Select All and Clear All.
//
//   typing   the in-place edit over the search box reports every change (EN_CHANGE of control
//            10000); the text is cut to 64 characters (caret after the 64th) and the boxes
//            whose caption holds it, ignoring case, stay shown; ticks do not change
//   OK       the ticks go to the log's filter, the log manager filters again, the list window
//            shows the rows that pass; the popup hides. OK is disabled while no box is ticked,
//            so the list can never be filtered to nothing
//   Cancel   hides; the next opening rebuilds the boxes from the unchanged filter
//
// The popup is made once per list root, hidden, and reused for each column. 345 x 240 pixels
// (690 x 480 Large); the root paints through a back buffer of the Large size, so a switch of the
// font-size mode never needs a new one. UI thread only.
#pragma once

#include <memory>

#include "screens/ListRoot.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/Root.h"

namespace ost {

class CGFilterScrollMgr;
class CGLogManager;
class CGSkFilterSelect;
class CGSkListRoot;

inline constexpr int kLogFilterSearchLabelId = 1025;
inline constexpr int kLogFilterSearchTextId = 1026;
inline constexpr int kLogFilterSelectId = 1027;
inline constexpr int kLogFilterOkId = 1028;
inline constexpr int kLogFilterCancelButtonId = 1029;
inline constexpr int kLogFilterSelectAllId = 1030;
inline constexpr int kLogFilterClearAllId = 1031;
inline constexpr int kLogFilterSearchLimit = 64;
inline constexpr int kOperateLogFilterTemplate = 214;

class CGOperateLogFilterRoot : public CGSkRoot {
  CG_CLASS(CGOperateLogFilterRoot, CGSkRoot)

 public:
  explicit CGOperateLogFilterRoot(CGCore* parent);

  // The widgets and the four click handlers; the list edits the log manager's filter.
  using CGSkRoot::Build;
  void Build(CGLogManager* log);
  void SetOwner(CGSkListRoot* owner) { owner_ = owner; }
  void SetLogManager(CGLogManager* log) { log_ = log; }
  CGSkListRoot* GetOwner() const { return owner_; }

  // The view for one filter column (2 user, 3 kind, 4 operation): scrolled to the top, the
  // search emptied, the boxes anew from the filter, OK enabled while a box is ticked.
  void ShowFilterKind(int kind);
  // The in-place edit's text changed: cut to 64 characters, into the search box, the boxes
  // narrowed to it; only while the edit is open over the search box.
  void OnSearchTextChanged();
  // OK shown and enabled (3) or shown only (1).
  void EnableOk(bool enabled);
  // The in-place edit (when it exists) and the search box emptied.
  void ClearSearchText();
  // The UI font on every direct child, then the five captions from the language.
  void ApplyLanguage();
  void ApplyUiFont();
  // Every box ticked or not, the ticked count with them; redrawn.
  void SetAllChecks(bool on);
  // The list window hears that its log's rows changed.
  void NotifyOwner();

  // The buttons' actions.
  void OnOk();
  void OnCancel();
  void OnSelectAll();
  void OnClearAll();

  CGSkFilterSelect* GetList() const { return list_; }
  CGFilterScrollMgr* GetScrollManager() const { return manager_; }

  void Draw(CDC* dc) override;
  void Layout() override;
  // The back buffer is allocated at the Large size on the first paint.
  void OnDraw(CDC* paintDC) override;

 private:
  CGLogManager* log_ = nullptr;
  CGSkListRoot* owner_ = nullptr;
  CGFilterScrollMgr* manager_ = nullptr;
  CGSkFilterSelect* list_ = nullptr;
};

class COperateLogFilterDlg : public CDialog, public IOperateLogFilterDialog {
 public:
  // `parent` owns the window (the list window's top-level window, or none).
  COperateLogFilterDlg(HWND parent, CGLogManager* log, CGSkListRoot* listRoot);
  ~COperateLogFilterDlg() override;

  // The hidden popup window; false when it could not be made.
  bool Create();

  // The list made ready for the column.
  void PrepareColumn(int kind);
  // IOperateLogFilterDialog
  void SetKind(int kind) override { PrepareColumn(kind); }
  void ShowAt(const RECT& rect) override;
  void Hide() override;
  void RefreshTexts() override;
  void SetFontSize(int size) override;

  CGOperateLogFilterRoot* GetFilterRoot() const { return root_.get(); }

 protected:
  bool OnInitDialog() override;
  // Enter does not close the popup; Escape hides it as Cancel does.
  void OnOK() override {}
  void OnCancel() override { Hide(); }
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  std::unique_ptr<CGOperateLogFilterRoot> root_;
  CGLogManager* log_;
  CGSkListRoot* listRoot_;
};

// What the viewer installs for the list windows (SetOperateLogFilterDialogMaker): the popup of a
// log for its list root, owned by the top-level window of the root's host; null for a root that
// is no list root or when the window cannot be made.
std::unique_ptr<IOperateLogFilterDialog> MakeOperateLogFilterDialog(CGLogManager& log, CGRoot& root);

}  // namespace ost
