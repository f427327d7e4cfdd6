// CPathDialog: the file dialog the conversion and report-export screens use to change an output
// file name (Save As) and to open a template (Open), on the platform's dialogs. Its OK button
// always reads "OK" from the program's own string table, whatever the language pack says.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/FileDialog.h"
#include "platform/window/Window.h"

namespace ost {

inline constexpr unsigned kPathDialogOkText = 2802;
inline constexpr unsigned kChangeFileNameTitle = 3252;  // "Change the file name"

class CPathDialog {
 public:
  // `open` true: an Open dialog; false: Save As. No default extension.
  CPathDialog(bool open, const CString& fileName, uint32_t flags, const CString& filter, HWND parent);

  // The dialog's title (empty: the dialog's own).
  void SetTitle(const CString& title) { title_ = title; }
  // The folder an Open dialog starts in (empty: the dialog's own choice).
  void SetStartFolder(const CString& folder) { startFolder_ = folder; }
  // IDOK with the chosen path, IDCANCEL.
  int DoModal();
  const CString& GetPathName() const { return path_; }
  bool IsOpen() const { return open_; }
  uint32_t GetFlags() const { return flags_; }
  HWND GetParent() const { return parent_; }
  // The OK button's caption.
  static CString GetOkText();

 private:
  bool open_;
  CString path_;
  uint32_t flags_;
  CString filter_;
  CString title_;
  CString startFolder_;
  HWND parent_;
};

}  // namespace ost
