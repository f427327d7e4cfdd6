#include "dialogs/TlogPreview.h"

#include "dialogs/OpenFileDialog.h"
#include "dialogs/OpenFilePreview.h"

namespace ost {

bool IsTlogPreviewFile(const CString& path) { return false; }

void ShowTlogFilePreview(COpenFileDialog& dialog) { dialog.ClearPreview(); }

}  // namespace ost
