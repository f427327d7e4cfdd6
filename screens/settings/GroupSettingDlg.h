// The Display Group Setting dialog (template 205, "Display Group Setting"): the shell of the
// CGGroupSettingRoot, answering the data document's IGroupSettingDialog.
//
//   auto* dialog = new CGroupSettingDlg(owner, nameMode);   // the root out of the stock
//   dialog->ReadGroups(doc);                                 // the 200 groups and the file kind
//   dialog->ReadChannels(doc);                               // data count, channels, flags
//   dialog->ShowGroup(doc.GetCurrentGroupIndex());
//   if (dialog->DoModal() == IDOK) { ... dialog->GetCurrentGroup(); dialog->ApplyToGroups(doc); }
//   delete dialog;                                           // the root back into the stock
//
// The constructor takes a parked root from the root master's stock (built once, the first time)
// and the destructor parks it again, so the root's copy buffer lives from one opening to the
// next while Paste starts disabled at every opening. The edits of an opening (names, places)
// live in the dialog until OK; Cancel, Escape and the close box drop them. Enter and the IDOK
// command run the root's OK first, so every way to IDOK stores the shown page. The sheet's
// column widths are restored from and stored into the sheet layouts under "Group Setting".
//
// The root's Scale Calc runs the root's scale calculation over the sheet's rows with the edited
// document's channels, and a channel cell's choice shows the Select Channel dialog; both are
// installed by the first dialog made. UI thread only; one dialog open at a time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "model/document/DocumentCommands.h"
#include "screens/settings/GroupSettingEdits.h"
#include "screens/settings/GroupSettingRoot.h"
#include "screens/settings/ScaleCalculation.h"
#include "ui/dialog/Dialog.h"

namespace ost {

class CGDataDoc;

inline constexpr unsigned kGroupSettingCaptionId = 1427;  // "Display Group Setting"

// The display setting's rows as the scale calculation reads and writes them.
class CSheetScaleRows : public IScaleCalcRows {
 public:
  explicit CSheetScaleRows(CGDisplaySetting& sheet) : sheet_(sheet) {}
  void GetSelection(int64_t& first, int64_t& last) const override;
  int GetRowChannel(int row) const override;
  double GetRowScaleMin(int row) const override;
  double GetRowScaleMax(int row) const override;
  void SetRowScale(int row, double minimum, double maximum) override;

 private:
  CGDisplaySetting& sheet_;
};

class CGroupSettingDlg : public CDialog, public IGroupSettingDialog {
 public:
  CGroupSettingDlg(HWND parent, int nameMode);
  ~CGroupSettingDlg() override;

  // The document's file-kind code and its groups (nothing without a group manager).
  void ReadGroups(const CGDataDoc& doc);
  void ReadGroups(const CGGroupDataManager* groups, uint32_t fileKind);
  // The data count, the channel count and the channel table of the document.
  void ReadChannels(const CGDataDoc& doc);
  void ReadChannels(const IChannelSource* document);
  void ShowGroup(int group);
  int GetSelectedGroup() const { return root_ ? root_->GetSelectedGroup() : 0; }
  // Every group's name (cut to 32) and its places into the document's groups.
  void WriteGroups(CGDataDoc& doc);
  void WriteGroups(CGGroupDataManager* groups, const IChannelSource* document);

  // ---- IGroupSettingDialog
  // Kept; the dialog does not use them.
  void SetAxisPlaces(const std::array<int32_t, 200>& places) override { axisPlaces_ = places; }
  int DoModal() override { return CDialog::DoModal(); }
  int GetCurrentGroup() const override { return GetSelectedGroup(); }
  const SGroupPlaces& GetRecords(int group) const override;
  void ApplyToGroups(CGDataDoc& doc) override { WriteGroups(doc); }

  CGGroupSettingRoot* GetGroupRoot() const { return root_; }
  CGGroupSettingEdits& GetEdits() { return *edits_; }
  int GetChannelNameMode() const { return nameMode_; }

  // The Scale Calc of a root: its scale calculation over the sheet's rows with the opening's
  // channels and name mode.
  static void RunScaleCalc(CGGroupSettingRoot* root);
  // The channel choice of the display setting: the Select Channel dialog over the open dialog.
  static int ChooseChannel(int nameMode, const std::vector<int>& indices, const std::vector<CString>& labels,
                           int current, bool* confirmed);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;

 private:
  static void OnRootEnd(void* context, int result);

  CGGroupSettingRoot* root_ = nullptr;
  std::unique_ptr<CGGroupSettingEdits> edits_;
  int nameMode_ = 0;
  std::array<int32_t, 200> axisPlaces_{};
  mutable SGroupPlaces records_{};
};

// Fills an opening from the document: its groups, its channels, and its current group shown
// (group 0 when it has none).
void ReadGroupSettingDialog(CGroupSettingDlg& dialog, const CGDataDoc& doc);
// What the viewer's command host answers for the data document's Display Group Setting: the
// dialog made over `parent` and filled from the document.
IGroupSettingDialog* CreateGroupSettingDialog(CGDataDoc& doc, HWND parent, int nameMode);

}  // namespace ost
