// SPendingDocument: what the application holds for the next document made.
#pragma once

#include <cstdint>

#include "platform/CString.h"

namespace ost {

// The document number, host name and link-file path a parent program gave for the next
// document; the first document made afterwards takes them and clears them here.
struct SPendingDocument {
  uint32_t number = 0;
  CString hostName;
  CString linkFile;
};

}  // namespace ost
