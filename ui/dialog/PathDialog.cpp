#include "ui/dialog/PathDialog.h"

#include "foundation/lang/ModuleResources.h"
#include "platform/MessageBox.h"

namespace ost {

CPathDialog::CPathDialog(bool open, const CString& fileName, uint32_t flags, const CString& filter, HWND parent)
    : open_(open), path_(fileName), flags_(flags), filter_(filter), parent_(parent) {}

CString CPathDialog::GetOkText() {
  const char16_t* own = FindModuleString(kPathDialogOkText);
  return own && *own ? CString(own) : CString(u"OK");
}

int CPathDialog::DoModal() {
  CString chosen;
  bool ok = false;
  if (open_) {
    SOpenFileRequest request;
    request.title = title_;
    request.filter = filter_;
    request.flags = flags_;
    request.startFolder = startFolder_;
    request.acceptLabel = GetOkText();
    int page = 1;
    ok = SystemOpenFileDialog().Show(request, chosen, page);
  } else {
    SSaveFileRequest request;
    request.proposedName = path_;
    request.filter = filter_;
    request.flags = flags_;
    request.title = title_;
    request.acceptLabel = GetOkText();
    ok = SystemSaveFileDialog().Show(request, chosen);
  }
  if (!ok || chosen.IsEmpty()) return IDCANCEL;
  path_ = chosen;
  return IDOK;
}

}  // namespace ost
