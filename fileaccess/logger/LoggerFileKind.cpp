#include "fileaccess/logger/LoggerFileKind.h"

namespace ost {

bool IdentifyLoggerFile(const FileKindSource& f, uint32_t& family) {
  family = 0;
  uint8_t h[144];
  const size_t n = f.ReadAt(0, h, sizeof h);
  const bool ksc = n >= 6 && h[0] == 'K' && h[1] == 'S' && h[2] == 'C';
  if (ksc && n >= 9 && ((h[4] == 'E' && h[5] == 'L') || (h[4] == 'D' && h[5] == 'M')) && h[8] != 0) {
    family = 0x21010000;
    return true;
  }
  if (ksc && n >= 16 && h[4] == 'D' && h[5] == 'W') {
    family = 0x22010000;
    return true;
  }
  return false;
}

}  // namespace ost
