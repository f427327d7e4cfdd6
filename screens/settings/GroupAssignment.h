// The Group assignment dialog (template 572, "Group assignment"): for each of the superimposed
// display's two waveforms, which of its data documents is shown (or none) and which display
// group of that document.
//
//   CDistributeGroupDlg dialog(owner);
//   dialog.SetSources(&sources[0], &sources[1]);   // read when the dialog opens
//   dialog.SetDocuments(dualDoc.GetDocuments());
//   CGDualDispGroup::SetFirstListHandler(...);      // the superimposed display's file-list
//                                                   // handler, which calls OnDualSourceFileChanged
//   if (dialog.DoModal() == IDOK) dialog.GetSources(&sources[0], &sources[1]);
//
// The root (CGDistributeGroupRoot) exists from OnInitDialog to the destructor. Each waveform row
// is a one-row CGDualDispGroup (framework ids 1025 and 1026): a caption "Waveform1:" /
// "Waveform2:", the file list ("None" with value 0, then each document's files text with its
// file number 1, 2, ...) and the group list (the groups that have channels, with their group
// indexes as values; "Group 01" with value 0 when none has). OK (1027) and Cancel (1028) end the
// dialog. The dialog forwards WM_SIZE to its root besides the shell's messages.
#pragma once

#include <vector>

#include "settings/DualDocument.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/LangRoot.h"

namespace ost {

class CGDualDispGroup;

inline constexpr int kAssignRowFirstId = 1025;
inline constexpr int kAssignRowSecondId = 1026;
inline constexpr int kAssignOkId = 1027;
inline constexpr int kAssignCancelId = 1028;

class CGDistributeGroupRoot : public CGMLLangRoot {
  CG_CLASS(CGDistributeGroupRoot, CGMLLangRoot)

 public:
  CGDistributeGroupRoot(CGCore* parent, HWND dialog);
  // The two rows and the two buttons.
  void Build() override;
  // The rows, their parts and the buttons at the positions of the font size mode.
  void Layout() override;

  // Row 0 or 1; null otherwise.
  CGDualDispGroup* GetRow(int row) const;
};

class CDistributeGroupDlg : public CDialog {
 public:
  explicit CDistributeGroupDlg(HWND parent);
  ~CDistributeGroupDlg() override;

  // The caller's records (not owned); the dialog reads them when it opens.
  void SetSources(SDualSource* first, SDualSource* second);
  void SetDocuments(const std::vector<IDualSourceDoc*>& documents) { documents_ = documents; }
  // The chosen sources: each row's file number (0 when its list has no value), its group index
  // (-1 when that list has none) and the document of the file number. Nothing without a root.
  void GetSources(SDualSource* first, SDualSource* second) const;
  // The document of a file number 1 .. the list's length; null for 0, negative or past the list.
  IDualSourceDoc* GetDocument(int fileNumber) const;
  // Fills the group list of row 0 or 1 for the document (emptied and disabled without one).
  void SetGroupList(IDualSourceDoc* document, int row);

  CGDistributeGroupRoot* GetAssignRoot() const { return root_; }

 protected:
  bool OnInitDialog() override;

 private:
  CGDistributeGroupRoot* root_ = nullptr;
  std::vector<IDualSourceDoc*> documents_;
  SDualSource* sources_[2] = {nullptr, nullptr};
};

// The Group-assignment part of the superimposed display's file-list handler: when the list is
// the file list of a row of a Group assignment root, the row's group list is refilled for the
// chosen document and selects that document's current group (disabled without a document), and
// the answer is true; false for any other list.
bool OnDualSourceFileChanged(CGPrimitive* fileList);

}  // namespace ost
