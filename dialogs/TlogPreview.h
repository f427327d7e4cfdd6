// The TLOG file's part of the Open dialog's preview: whether a file is a TLOG file by its own
// head (the family test of the recorder files does not know it).
#pragma once

#include <cstdint>
#include <span>

#include "platform/CString.h"

namespace ost {

bool IsTlogPreviewFile(const CString& path);
// The same from the file's first bytes.
bool IsTlogPreviewHead(std::span<const uint8_t> firstBytes);

}  // namespace ost
