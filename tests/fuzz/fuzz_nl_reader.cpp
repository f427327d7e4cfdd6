// Opens arbitrary bytes as an NL file through the reader and asks it every question, the alarm
// list included; the blocks of a file that failed to open are asked through their accessors.
// The information open of the same bytes (whose compounds wait in their bytes until asked for)
// is asked every question too.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fileaccess/blocks/BlockInput.h"
#include "fileaccess/nl/NlFileAccess.h"
#include "tests/support/NlBlockExercise.h"
#include "tests/support/ReaderExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ost;
  CNLFileAccess reader;
  if (reader.OpenBytes(std::span<const uint8_t>(data, size)) == kFaOk) test::ExerciseFileAccessOrAbort(reader);
  CNLFileAccess information;
  CMemoryBlockInput input(std::span<const uint8_t>(data, size));
  if (information.OpenForInformation(input) == kFaOk) test::ExerciseFileAccessOrAbort(information);
  test::ExerciseNlBlocks(std::vector<uint8_t>(data, data + size));
  return 0;
}
