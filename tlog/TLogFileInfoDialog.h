// The "File Information" dialog of a TLOG document: eleven items (file name, device type, serial
// number, file message, channel counts, record count, start time, damage state, shown timer,
// comment), each with a check box that decides whether the item is printed in the page header.
// Only the comment can be edited, up to 128 characters.
//
//   STLogFileInfo info;  doc.GetInfo(info);
//   CTLogFileInfoDlg dialog(owner);  dialog.SetInfo(info);
//   if (dialog.DoModal() == IDOK) { dialog.GetInfo(info); doc.SetInfo(info); }
#pragma once

#include <array>
#include <cstdint>

#include "platform/CString.h"
#include "tlog/TLogDoc.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/Root.h"

namespace ost {

inline constexpr int DLG_TLOG_FILE_INFO = 213;
inline constexpr int kTLogInfoItems = kTLogPrintFlagCount;
inline constexpr int kTLogInfoCommentUnits = 128;

// Framework ids: check box 1025 + i, value 1036 + i (rows 0-9), the comment 1046, ":" 1047 + i.
inline constexpr int kTLogInfoCheckId = 1025;
inline constexpr int kTLogInfoValueId = 1036;
inline constexpr int kTLogInfoCommentId = 1046;
inline constexpr int kTLogInfoColonId = 1047;
inline constexpr int kTLogInfoButtonRowId = 1058;
inline constexpr int kTLogInfoOkId = 1059;
inline constexpr int kTLogInfoCancelId = 1060;

// The items in the order of the dialog's rows: print flags, then texts.
struct STLogFileInfo {
  std::array<int32_t, kTLogInfoItems> flags{};
  std::array<CString, kTLogInfoItems> texts;
};

class CGTLogFileInfoRoot : public CGSkRoot {
  CG_CLASS(CGTLogFileInfoRoot, CGSkRoot)

 public:
  explicit CGTLogFileInfoRoot(CGCore* parent);

  void Build() override;
  // The positions of the font size mode in force.
  void Layout() override;

  void SetBaseFontSize(int size) { baseFontSize_ = size; }
  int GetBaseFontSize() const { return baseFontSize_; }
  CGPrimitive* Widget(int id) const;

 private:
  int baseFontSize_;
  CGPrimitive* outer_ = nullptr;
  CGPrimitive* inner_ = nullptr;
};

class CTLogFileInfoDlg : public CDialog {
 public:
  explicit CTLogFileInfoDlg(HWND parent);
  ~CTLogFileInfoDlg() override;

  void SetInfo(const STLogFileInfo& info);
  // The flags and the comment; the other texts are left as they are.
  void GetInfo(STLogFileInfo& info) const;

  CGTLogFileInfoRoot* GetInfoRoot() const { return root_; }

 protected:
  bool OnInitDialog() override;

 private:
  CGTLogFileInfoRoot* root_;
};

}  // namespace ost
