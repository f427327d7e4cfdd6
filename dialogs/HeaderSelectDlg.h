// Select Header Item (template 220): which items of a data file's header information go into
// converted output. It edits the document's 72 conversion header-item flags and writes them on
// OK (the document is then modified); Cancel changes nothing.
//
// Five groups of toggles, each item editing one flag byte: Basic Info. (bytes 1-23, "Comm Ch."
// 10 and "Ext. Ch." 11), Batch Info. (25-29), Batch text (30-53), Signature Info. (54-59) and
// File Comment (60-67). Items and groups the last file cannot fill are hidden and stored as 0, so
// are bytes 0, 24 and 68-71, which have no item. Shown items sit in rows of three.
#pragma once

#include <cstdint>

#include "export/screens/ConvertDialog.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/Root.h"

namespace ost {

class CGDataDoc;

inline constexpr int kHeaderFlagCount = 72;
inline constexpr int kHeaderBasicGroupId = 1025;
inline constexpr int kHeaderBatchGroupId = 1026;
inline constexpr int kHeaderBatchTextGroupId = 1027;
inline constexpr int kHeaderSignatureGroupId = 1028;
inline constexpr int kHeaderCommentGroupId = 1029;
inline constexpr int kHeaderOkId = 1100;
inline constexpr int kHeaderCancelId = 1101;

// The flag byte an item's control id edits; -1 for an id that is no item.
int HeaderItemByte(int controlId);

class CGZRHeaderSelectRoot : public CGSkRoot {
  CG_CLASS(CGZRHeaderSelectRoot, CGSkRoot)

 public:
  CGZRHeaderSelectRoot(CGCore* parent, CGDataDoc* doc);
  // The groups and their items, shown or hidden by the last file, with their flags.
  void Build() override;
  void Layout() override;
  int SetFontSize(int size) override;
  int GetFontSize() const { return fontSize_; }
  // Every shown and enabled item of a shown group into its byte, the rest 0; the document takes
  // the flags and is marked modified.
  void StoreItems();
  // The client size Layout computed.
  SIZE GetClientSize() const { return client_; }
  CGPrimitive* Control(int id) const;
  // Shown along its path (its group shown too).
  bool IsItemShown(int controlId) const;

 private:
  CGDataDoc* doc_;
  int fontSize_;
  SIZE client_{624, 29};
};

class CZRHeaderSelectDlg : public CDialog {
 public:
  explicit CZRHeaderSelectDlg(CGDataDoc& doc);
  ~CZRHeaderSelectDlg() override;
  CGZRHeaderSelectRoot* GetSelectRoot() const { return root_; }
  // OK: the flags stored, the dialog ended with IDOK.
  void PressOk() { OnOK(); }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CGZRHeaderSelectRoot* root_;
};

// The Convert screen's header-select port.
class CHeaderSelectPort : public IHeaderSelectDialog {
 public:
  int Run(HWND owner, CGDataDoc& doc) override;
};
void InstallHeaderSelectDialog();

}  // namespace ost
