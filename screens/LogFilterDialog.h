// The operation log's filter window: a window over the list window that shows the values of one
// filter column (the user, kind or operation texts of the log) as check boxes. OK writes the
// ticks back, has the log filtered again and the list window show the rows that pass (with the
// column's filter mark); Cancel and a click into the list window only hide it.
#pragma once

#include <memory>

#include "screens/ListRoot.h"
#include "ui/dialog/DialogTemplate.h"
#include "ui/skin/Root.h"

namespace ost {

class CGSkFilterSelect;
class CGSkPushButton;

inline constexpr int kLogFilterListId = 1027;
inline constexpr int kLogFilterCancelId = 2;

// The window's root: the list of boxes in its scroll manager, then OK and Cancel below it,
// placed for the root's size.
class CGLogFilterRoot : public CGSkRoot {
  CG_CLASS(CGLogFilterRoot, CGSkRoot)

 public:
  CGLogFilterRoot(CGCore* parent, CGLogManager& log);
  void Build() override;
  void OnSize(UINT type, int cx, int cy) override;
  // The list fills the window but for a 10-pixel margin (20 Large) and the button row.
  void PlaceParts();
  CGSkFilterSelect* GetList() const { return list_; }

 private:
  CGLogManager& log_;
  CGPrimitive* manager_ = nullptr;
  CGSkFilterSelect* list_ = nullptr;
  CGSkPushButton* ok_ = nullptr;
  CGSkPushButton* cancel_ = nullptr;
};

class CLogFilterDialog : public IOperateLogFilterDialog {
 public:
  // `owner` (the list window's top-level window, or none) owns the hidden window.
  CLogFilterDialog(CGLogManager& log, CGSkListRoot& listRoot, HWND owner);
  ~CLogFilterDialog() override;
  CLogFilterDialog(const CLogFilterDialog&) = delete;
  CLogFilterDialog& operator=(const CLogFilterDialog&) = delete;

  void SetKind(int kind) override;
  void ShowAt(const RECT& rect) override;
  void Hide() override;
  // The buttons' captions and the shown column's boxes in the new language.
  void RefreshTexts() override;
  // The root, its buttons and boxes in the size, laid out again.
  void SetFontSize(int size) override;

  // The ticks into the log's filter, the log filtered, the list window told; then hidden.
  void OnOk();
  void OnCancel() { Hide(); }
  HWND GetWindow() const { return window_; }
  CGLogFilterRoot* GetRoot() const { return root_; }

 private:
  CGSkListRoot& listRoot_;
  CGLogFilterRoot* root_ = nullptr;
  HWND window_ = nullptr;
};

// The maker the viewer installs (SetOperateLogFilterDialogMaker): the dialog of a log for a list
// root, owned by the top-level window of the root's host.
std::unique_ptr<IOperateLogFilterDialog> MakeLogFilterDialog(CGLogManager& log, CGRoot& root);

}  // namespace ost
