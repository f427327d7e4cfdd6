// Opens arbitrary bytes as an NKT file through the reader and asks it every question, then
// signs it in memory and writes it back through a memory serializer; once from the bytes in
// memory, and once from a file of them whose sample records are read from it as asked.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fileaccess/nkt/NktFileAccess.h"
#include "fileaccess/nkt/NktSecurityFileSerializeHelper.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktReaderExercise.h"
#include "tests/support/ReaderExercise.h"

namespace {

// The bytes as a file of their own in memory, opened by its path with every sample body read on
// demand; the file is gone with the descriptor.
int32_t OpenAsFile(ost::CNKTFileAccess& reader, const uint8_t* data, size_t size) {
  const int fd = ::memfd_create("fuzz_nkt_reader", MFD_CLOEXEC);
  if (fd < 0) return -1;
  int32_t r = -1;
  if (size == 0 || ::write(fd, data, size) == static_cast<ssize_t>(size)) {
    reader.SetSamplesOnDemandFrom(0);
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const std::u16string wide(path.begin(), path.end());
    r = reader.Open(wide.c_str());
  }
  ::close(fd);
  return r;
}

void Exercise(ost::CNKTFileAccess& reader) {
  using namespace ost;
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ost;
  {
    CNKTFileAccess reader;
    if (reader.OpenBytes(std::span<const uint8_t>(data, size)) == kFaOk || !reader.Blocks().empty()) Exercise(reader);
  }
  CNKTFileAccess fromFile;
  if (OpenAsFile(fromFile, data, size) == kFaOk || !fromFile.Blocks().empty()) Exercise(fromFile);
  return 0;
}
