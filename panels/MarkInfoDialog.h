// Mark Settings (dialog 222): whether a mark belongs to all groups or to the group on display,
// its text (at most 70 characters), its type (the list shows Left, Center, Right, Flag for the
// values 0, 2, 1, 3) and whether its time is shown. The dialog of Append Mark and Edit Mark; a mark
// whose scope and text may not change shows those two controls disabled, type and time still
// editable.
//
// CGMarkInfoRoot holds the controls; CMarkInfoDlgEx is the modal shell (292 x 192, 636 x 338 in
// the Large font mode, centred over its owner). Enter acts as OK only while OK is enabled; Escape
// cancels.
#pragma once

#include <memory>

#include "model/document/MarkDialog.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/Root.h"

namespace ost {

// The record the dialog exchanges: all groups, mark text, type, time shown (and the append flag,
// which the dialog does not change).
using SMarkSettings = SMarkDialogValues;

inline constexpr int kMarkScopeId = 1025;
inline constexpr int kMarkTextId = 1026;
inline constexpr int kMarkTypeId = 1027;
inline constexpr int kMarkTimeId = 1028;
inline constexpr int kMarkOkId = 1029;
inline constexpr int kMarkCancelId = 1030;
inline constexpr int kMarkTextLimit = 70;
inline constexpr unsigned kMarkSettingsTitle = 1428;  // "Mark Settings"

class CGMarkInfoRoot : public CGSkRoot {
  CG_CLASS(CGMarkInfoRoot, CGSkRoot)

 public:
  explicit CGMarkInfoRoot(CGCore* parent);

  void Build() override;
  void Layout() override;
  int SetFontSize(int size) override;
  int GetFontSize() const { return fontSize_; }
  void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;

  void SetValues(const SMarkSettings& values);
  // Fields of missing controls keep their values.
  void GetValues(SMarkSettings& values) const;
  // The scope and the text field enabled (state 3) or shown disabled (state 1).
  void SetScopeEnabled(bool enabled);
  CGPrimitive* Control(int id) const;

 private:
  int fontSize_;
};

class CMarkInfoDlgEx : public CDialog {
 public:
  // `editable` 0: the scope and the text are shown disabled.
  CMarkInfoDlgEx(HWND owner, int editable);
  ~CMarkInfoDlgEx() override;

  int GetMode() const { return editable_; }
  void SetSettings(const SMarkSettings& values);
  void GetSettings(SMarkSettings& values) const;
  CGMarkInfoRoot* GetMarkRoot() const { return root_.get(); }

 protected:
  bool OnInitDialog() override;
  // Enter and Escape go to the root, which decides.
  bool TakesKey(uint32_t key) const override { return root_ != nullptr; }

 private:
  std::unique_ptr<CGMarkInfoRoot> root_;
  int editable_;
};

}  // namespace ost
