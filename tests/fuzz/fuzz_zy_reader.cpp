// Reads arbitrary bytes as a Zy file: a reader that opens them is asked every question of the
// reader interface, and the batch, printout and message questions of its format. The header
// read, which passes the samples and events over, must give the whole file's answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "fileaccess/FileKind.h"
#include "fileaccess/zy/ZyFileAccess.h"
#include "tests/support/ReaderExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ost;
  CZyFileAccess zy;
  const int32_t opened = zy.OpenFromBytes(std::span<const uint8_t>(data, size));
  _SFAFileHeader whole, quick;
  ClearRecord(whole);
  ClearRecord(quick);
  const int32_t wholeResult = opened != kFaOk ? opened : zy.GetFileHeader(&whole);
  if (ReadZyFileHeader(CSpanKindSource(std::span<const uint8_t>(data, size)), &quick) != wholeResult ||
      std::memcmp(&whole, &quick, sizeof whole) != 0)
    std::abort();
  if (opened != kFaOk) return 0;
  test::ExerciseFileAccessOrAbort(zy);
  _SFABatchInfo batch;
  zy.GetBatchInfo(&batch);
  for (int32_t i = -1; i <= 10; ++i) {
    _SFABatchComment comment;
    zy.GetBatchComment(i, &comment);
    _SFATextField field;
    zy.GetTextField(i, &field);
  }
  int32_t messages = 0;
  zy.GetMessageCount(&messages);
  for (int32_t i : {-1, 0, 1, messages - 1, messages}) {
    _SFAMessageInfo message;
    zy.GetMessage(i, &message);
  }
  return 0;
}
