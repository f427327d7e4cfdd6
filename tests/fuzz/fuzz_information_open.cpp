// Any bytes opened for their information through the front end, as the search and the Open
// dialog's preview open whatever file they find: from memory and from a file, the reader that
// opens is asked every question of the reader interface (reads only). A file the whole-file
// reader opens opens for its information too, with the same header.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fileaccess/FileKind.h"
#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "fileaccess/frontend/InformationOpen.h"
#include "tests/support/FuzzInputFile.h"
#include "tests/support/ReaderExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ost;
  static const ost::test::FuzzInputFile input("information_open");
  if (!input.Write(data, size)) return 0;

  IFileAccess* fromBytes = nullptr;
  const int32_t r = OpenFileAccessForInformation(CSpanKindSource({data, size}), &fromBytes);
  if ((r == kFaOk) != (fromBytes != nullptr)) __builtin_trap();
  if (fromBytes) {
    test::ExerciseFileAccessOrAbort(*fromBytes);
    CloseFileAccess(fromBytes);
  }

  IFileAccess* info = OpenFileAccessForInformation(input.Wide());
  if ((info != nullptr) != (r == kFaOk)) __builtin_trap();  // the same answer from the file
  IFileAccess* whole = OpenFileAccess(input.Wide());
  if (whole && !info) __builtin_trap();
  if (whole && info) {
    _SFAFileHeader a, b;
    ClearRecord(a);
    ClearRecord(b);
    if (whole->GetFileHeader(&a) != info->GetFileHeader(&b) || std::memcmp(&a, &b, sizeof a) != 0) __builtin_trap();
  }
  CloseFileAccess(whole);
  if (info) test::ExerciseFileAccessOrAbort(*info);
  CloseFileAccess(info);
  return 0;
}
