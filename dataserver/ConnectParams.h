// The parameters from which a data-server connection is made (filled from the open-file-info
// file that the logging program hands over).
#pragma once

#include <cstdint>
#include <string>

#include "dataserver/FileInfo.h"

namespace ost {

struct SFileSrvConnectParams {
  std::u16string serverHostName;  // a name or a dotted address, at most 255 units
  // The login text. It is only obfuscated in the open-file-info file and travels in clear in
  // the login request: it is never logged or shown.
  std::u16string loginText;   // at most 71 units
  DSGuid loginId{};           // sent without conversion
  int32_t sessionNumber = 0;  // replaced by the number the login answers
  int32_t controlPort = 0;
  int32_t dataPort = 0;
  int32_t loginNumber = 0;
  uint32_t protocolVersion = 0;  // 0xMMmm0000
  DSGuid dataSetId{};            // also names the download folder
};

}  // namespace ost
