// The "Convert Data" dialog of a TLOG document: which timers go into which file.
//
//   CTLogFileConvDlg dialog(owner);
//   dialog.SetPath(path); dialog.SetFileType(type); dialog.SetTimer(t, hasRecords, selected);
//   while (dialog.DoModal() == IDOK) { dialog.GetPath(); dialog.GetFileType(); ... }
//
// The root (CGTLogFileConvRoot) lives as long as the dialog object, so the path, the type and the
// check boxes stay as the user left them when the dialog is shown again. A path longer than 260
// units that a type change or the "..." dialog would make is refused: the path stays as it was.
#pragma once

#include "platform/CString.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/Root.h"

namespace ost {

inline constexpr int DLG_TLOG_CONVERT = 212;
// The units an output path may hold.
inline constexpr int kTLogPathUnits = 260;

// Framework ids of the screen's widgets.
inline constexpr int kTLogConvTimer1Id = 1025;  // 1025 + timer
inline constexpr int kTLogConvFileTypeId = 1028;
inline constexpr int kTLogConvPathId = 1029;
inline constexpr int kTLogConvFileTypeLabelId = 1030;
inline constexpr int kTLogConvFileLabelId = 1031;
inline constexpr int kTLogConvButtonRowId = 1032;
inline constexpr int kTLogConvOkId = 1033;
inline constexpr int kTLogConvCancelId = 1034;

class CGTLogFileConvRoot : public CGSkRoot {
  CG_CLASS(CGTLogFileConvRoot, CGSkRoot)

 public:
  explicit CGTLogFileConvRoot(CGCore* parent);

  void Build() override;
  // The positions of the font size mode in force.
  void Layout() override;

  // A path longer than kTLogPathUnits is refused (false, nothing changes).
  bool SetOutputPath(const CString& path);
  const CString& GetOutputPath() const { return path_; }
  void SetFileType(int type);
  int GetFileType() const { return fileType_; }
  void SetTimer(int timer, bool hasRecords, bool selected);
  bool IsTimerChecked(int timer) const;

  // ---- Reactions (the widgets' handlers call them; tests may too)
  void OnFileTypeChanged();
  void OnBrowse();

  CGPrimitive* Widget(int id) const;
  CGPrimitive* GetBrowseButton() const { return browse_; }

 private:
  CString path_;
  int fileType_ = -1;
  CGPrimitive* outer_ = nullptr;
  CGPrimitive* inner_ = nullptr;
  CGPrimitive* browse_ = nullptr;
};

class CTLogFileConvDlg : public CDialog {
 public:
  explicit CTLogFileConvDlg(HWND parent);
  ~CTLogFileConvDlg() override;

  void SetPath(const CString& path);
  void SetFileType(int type);
  // `timer` 0-2: a timer without records shows its box disabled and unticked.
  void SetTimer(int timer, bool hasRecords, bool selected);
  CString GetPath() const;
  // -1 without a view.
  int GetFileType() const;
  bool IsTimerChecked(int timer) const;

  CGTLogFileConvRoot* GetConvRoot() const { return root_; }

 protected:
  bool OnInitDialog() override;

 private:
  CGTLogFileConvRoot* root_;
};

}  // namespace ost
