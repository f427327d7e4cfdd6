#include "dialogs/FileDialogEx.h"

#include "platform/MessageBox.h"

namespace ost {

CFileDialogEx::CFileDialogEx(bool openFileDialog, const CString& defaultExtension, const CString& fileName,
                             uint32_t flags, const CString& filter, HWND parent)
    : open_(openFileDialog),
      defaultExtension_(defaultExtension),
      fileName_(fileName),
      flags_(flags),
      filter_(filter),
      parent_(parent) {}

int CFileDialogEx::DoModal() {
  OnInitDialog();
  CString chosen;
  bool ok = false;
  if (open_) {
    SOpenFileRequest request;
    request.title = title_;
    request.filter = filter_;
    request.filterIndex = filterIndex_;
    request.startFolder = initialFolder_;
    request.flags = flags_;
    request.restricted = true;
    request.panel = GetPanel();
    ok = SystemOpenFileDialog().Show(request, chosen, filterIndex_);
  } else {
    SSaveFileRequest request;
    request.proposedName = fileName_;
    request.filter = filter_;
    request.flags = flags_;
    request.title = title_;
    request.startFolder = initialFolder_;
    ok = SystemSaveFileDialog().Show(request, chosen);
  }
  if (!ok || chosen.IsEmpty()) return IDCANCEL;
  pathName_ = chosen;
  return IDOK;
}

}  // namespace ost
