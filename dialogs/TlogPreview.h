// The TLOG file's part of the Open dialog's preview: whether a file is a TLOG file by its own
// head (the family test of the recorder files does not know it).
#pragma once

#include "platform/CString.h"

namespace ost {

bool IsTlogPreviewFile(const CString& path);

}  // namespace ost
