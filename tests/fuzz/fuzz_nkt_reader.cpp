// Opens arbitrary bytes as an NKT file through the reader and asks it every question, then
// signs it in memory and writes it back through a memory serializer.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fileaccess/nkt/NktFileAccess.h"
#include "fileaccess/nkt/NktSecurityFileSerializeHelper.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktReaderExercise.h"
#include "tests/support/ReaderExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ost;
  CNKTFileAccess reader;
  if (reader.OpenBytes(std::span<const uint8_t>(data, size)) != kFaOk && reader.Blocks().empty()) return 0;
  test::ExerciseFileAccessOrAbort(reader);
  test::ExerciseEventsAndSignin(reader, reader);
  _SFASignatureInfo signature;
  ClearRecord(signature);
  signature.result = 1;
  signature.firstText[0] = u'u';
  reader.RecordUserAction(0);
  reader.AddSignature(1, &signature);
  test::CMemoryBlockSerializer out;
  out.Create();
  reader.SecureRewrite().SetSerializer(&out);
  const uint8_t key[4] = {0x21, 0x43, 0x65, 0x07};
  reader.SecureRewrite().WriteAllBlocks(key);
  out.Close();
  return 0;
}
