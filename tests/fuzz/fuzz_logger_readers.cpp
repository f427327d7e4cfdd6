// Reads arbitrary bytes as a FENLOGGER file and as a FEN32Plus file: each reader that opens them
// is asked every question of the reader interface, and a reader opened over the bytes without
// copying them (as header reads open it) must open and give the header as the other does.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "fileaccess/FileAccessRecords.h"
#include "fileaccess/logger/FenLogFileAccess.h"
#include "fileaccess/logger/FenPlusFileAccess.h"
#include "tests/support/ReaderExercise.h"

namespace {

using namespace ost;

template <class Reader>
void ReadBothWays(std::span<const uint8_t> bytes) {
  Reader copied, over;
  const int32_t opened = copied.OpenFromBytes(bytes);
  if (over.OpenOverBytes(bytes) != opened) __builtin_trap();
  if (opened != kFaOk) return;
  _SFAFileHeader a, b;
  ClearRecord(a);
  ClearRecord(b);
  if (copied.GetFileHeader(&a) != over.GetFileHeader(&b) || std::memcmp(&a, &b, sizeof a) != 0) __builtin_trap();
  test::ExerciseFileAccessOrAbort(copied);
  test::ExerciseFileAccessOrAbort(over);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  ReadBothWays<CFENLFlieAccess>(bytes);
  ReadBothWays<CFENPLUSFileAccess>(bytes);
  return 0;
}
