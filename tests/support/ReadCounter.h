// The process's read counter, for tests and benchmarks that bound the bytes a read takes.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace ost::test {

// Bytes the process has read through read calls so far (its "rchar" counter); 0 where the
// kernel does not tell.
inline uint64_t BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

}  // namespace ost::test
