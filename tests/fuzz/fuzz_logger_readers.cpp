// Reads arbitrary bytes as a FENLOGGER file and as a FEN32Plus file: each reader that opens them
// is asked every question of the reader interface.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fileaccess/logger/FenLogFileAccess.h"
#include "fileaccess/logger/FenPlusFileAccess.h"
#include "tests/support/ReaderExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ost;
  const std::span<const uint8_t> bytes(data, size);
  CFENLFlieAccess logger;
  if (logger.OpenFromBytes(bytes) == kFaOk) test::ExerciseFileAccessOrAbort(logger);
  CFENPLUSFileAccess plus;
  if (plus.OpenFromBytes(bytes) == kFaOk) test::ExerciseFileAccessOrAbort(plus);
  return 0;
}
