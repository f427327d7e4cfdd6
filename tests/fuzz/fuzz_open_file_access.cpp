// Any bytes opened as a file through the front end, as the viewer, the search and the print
// service open whatever file they are given: detection picks the reader of every format it knows,
// and the reader that opens is asked every question of the reader and signature interfaces (reads
// only: nothing is written back) and the NKT-only queries; the header is read without a reader
// too. The input goes to one temporary file of the process, rewritten for each input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fileaccess/FileKind.h"
#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "fileaccess/frontend/FileFormats.h"
#include "platform/TextCodec.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/FuzzInputFile.h"
#include "tests/support/NktReaderExercise.h"
#include "tests/support/ReaderExercise.h"

namespace {

void ExerciseNktQueries(ost::IFileAccess* reader) {
  using namespace ost;
  for (int32_t channel : {-1, 0, 1, 400}) {
    SNktInputCorrection correction{};
    GetNktInputCorrection(reader, channel, &correction);
  }
  int32_t units = 0;
  GetNktUnitCount(reader, &units);
  for (int32_t unit : {-1, 0, units - 1, units}) {
    int32_t modules = 0;
    GetNktModuleCount(reader, unit, &modules);
    for (int32_t module : {-1, 0, modules - 1, modules}) {
      int32_t values[3];
      char16_t texts[4][40];
      GetNktModuleInfo(reader, unit, module, values, texts);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ost;
  static const ost::test::FuzzInputFile input("open_file_access");
  if (!input.Write(data, size)) return 0;

  int kind = -1;
  const bool found = IdentifyFileKind(input.Wide(), &kind);
  uint32_t family = 0;
  IdentifyFileFamily(input.Wide(), &family);
  _SFAFileHeader header;
  const int32_t headerResult = ReadFileHeader(input.Wide(), &header);
  // A file of no known kind has no header.
  if ((!found || kind == kFileKindUnknown) && headerResult != kFaBadArgument) __builtin_trap();

  IFileAccess* reader = OpenFileAccess(input.Wide());
  if (!reader) return 0;
  if (!found || kind == kFileKindUnknown) __builtin_trap();  // a reader only for a file of a known kind
  test::ExerciseFileAccessOrAbort(*reader);
  if (ISignin* signin = GetSigninInterface(reader)) test::ExerciseEventsAndSignin(*reader, *signin);
  ExerciseNktQueries(reader);
  CloseFileAccess(reader);
  return 0;
}
