// CFileDialogEx: the viewer's file dialog, in which the user browses folders and picks a file
// but cannot change the file system from inside it: the platform's Open dialog in its
// restricted form (no dragging files out or dropping them in, no context menu, no renaming or
// deleting, and Delete, F2 and Ctrl+X, V and D do nothing while the focus is outside the
// file-name box; platform/FileDialog.h). A save dialog is the platform's save dialog.
//
// It takes the arguments of the shell's file dialog: open or save, default extension, file
// name, flags, filter text ("Caption|patterns|...||") and parent window. Filter patterns match
// names with the extension's letters in any case. The desktop's chooser has its own fonts and
// places list: there is no frame font height to set and no places bar to narrow for French and
// Russian. UI thread only.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/FileDialog.h"
#include "platform/window/Window.h"

namespace ost {

class CFileDialogEx {
 public:
  CFileDialogEx(bool openFileDialog, const CString& defaultExtension, const CString& fileName, uint32_t flags,
                const CString& filter, HWND parent);
  virtual ~CFileDialogEx() = default;
  CFileDialogEx(const CFileDialogEx&) = delete;
  CFileDialogEx& operator=(const CFileDialogEx&) = delete;

  // Runs the dialog: IDOK with the chosen path, else IDCANCEL.
  int DoModal();

  // The folder shown first (empty: the dialog's own choice).
  void SetInitialFolder(const CString& folder) { initialFolder_ = folder; }
  const CString& GetInitialFolder() const { return initialFolder_; }
  void SetTitle(const CString& title) { title_ = title; }
  // The chosen path after IDOK.
  const CString& GetPathName() const { return pathName_; }
  // The filter page shown when the dialog closed (from 1).
  int GetFilterIndex() const { return filterIndex_; }
  const CString& GetFilter() const { return filter_; }
  uint32_t GetFlags() const { return flags_; }
  bool IsOpenDialog() const { return open_; }

 protected:
  // The panel shown under the file list (null: none); asked once by DoModal.
  virtual IOpenFileDialogPanel* GetPanel() { return nullptr; }
  // Before the dialog shows.
  virtual void OnInitDialog() {}

 private:
  bool open_;
  CString defaultExtension_;
  CString fileName_;
  uint32_t flags_;
  CString filter_;
  [[maybe_unused]] HWND parent_;  // the owner the platform dialog is asked for; the chooser centres itself
  CString title_;
  CString initialFolder_;
  CString pathName_;
  int filterIndex_ = 1;
};

}  // namespace ost
