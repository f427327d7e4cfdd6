// What the benchmarks over files of recordings share (the header read and the search): one
// small file of each reader kind, a sparse NKT recording of any length, the folder temporary
// files go to, and the process's read counter (tests/support/ReadCounter.h).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fileaccess/FileKind.h"
#include "fileaccess/blocks/FileBlock.h"
#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "foundation/ByteView.h"
#include "foundation/Crc16.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/FenLoggerBuilder.h"
#include "tests/support/FenPlusBuilder.h"
#include "tests/support/KtDataImageBuilder.h"
#include "tests/support/KtFileBuilder.h"
#include "tests/support/KtaImageBuilder.h"
#include "tests/support/KtpFileBuilder.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/NlFileBuilder.h"
#include "tests/support/ReadCounter.h"
#include "tests/support/ZyFileBuilder.h"

namespace ost::bench {

using test::BytesReadSoFar;

struct KindSample {
  int kind;
  std::vector<uint8_t> bytes;
};

// One small file of each kind whose header the front end reads, several where a kind has
// versions or variants that read differently.
inline std::vector<KindSample> SmallRecordings() {
  using namespace ost::test;
  std::vector<KindSample> s;
  for (int version : {1, 2}) s.push_back({kFileKindKt, BuildKtLegacyFile(SampleKtLegacy(version, 1))});
  s.push_back({kFileKindPl, BuildKtDataImage(SampleKtImage(' ', 1, 16)).bytes});
  s.push_back({kFileKindKtp, BuildKtpFile(SampleKtpDataFile('0', 1)).bytes});
  s.push_back({kFileKindKta, BuildKtaImage(SampleKtaImage(false)).bytes});
  s.push_back({kFileKindKta, BuildKtaSecuredFile(SampleKtaSecured(true)).bytes});
  s.push_back({kFileKindNkt, BuildNktFile(RealisticNktFile(true, false))});
  s.push_back({kFileKindNkt, BuildNktFile(RealisticNktFile(false, true))});
  s.push_back({kFileKindNl, BuildNlFile(RealisticNlFile(true))});
  s.push_back({kFileKindZy, BuildZyFile(SampleZyFile(), true)});
  s.push_back({kFileKindFenLogger, BuildFenLogFile(SampleFenLogFixture(11)).bytes});
  s.push_back({kFileKindFen32Plus, BuildFenPlusFile(SampleFenPlusFixture()).bytes});
  return s;
}

// The folder for temporary files: $TMPDIR, else /tmp.
inline std::string TemporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

// An NKT recording of `bytes` bytes, written sparse: a 1 MB recording whose sample data body
// (and the data block around it) is grown by a hole before its trailer, so the file takes no
// room on the disk and its header and other blocks stay where a long recording has them. The
// samples past the first megabyte read as zeros; the grown body's CRC no longer matches (a
// damaged block, which neither the header nor the file's information depends on).
inline bool WriteSparseNkt(const std::string& path, uint64_t bytes) {
  std::vector<uint8_t> file = test::BuildNktFile(test::LargeNktFile(1 << 20));
  if (bytes <= file.size()) return false;
  const uint64_t grow = bytes - file.size();
  // The data block among the top-level blocks, then its sample data child.
  auto headerAt = [&](size_t at) { return ParseBlockHeader(file.data() + at); };
  auto grown = [&](size_t at) {
    const SBlockHeader h = headerAt(at);
    ByteWriter w = ByteWriter::Over({file.data() + at, kBlockHeaderSize}, EndianOf(h.byteOrder == 0));
    w.u32At(0, static_cast<uint32_t>(h.bodySize + kBlockHeaderSize + grow));
    w.u16At(22, Crc16Update(kCrc16Start, 22, file.data() + at));
  };
  size_t data = 0;
  while (data + kBlockHeaderSize <= file.size() && ClearScrambledBit(headerAt(data).storedId) != kNktDataBlockId)
    data += static_cast<size_t>(headerAt(data).bodySize) + kBlockHeaderSize;
  if (data + kBlockHeaderSize > file.size()) return false;
  const size_t dataEnd = data + kBlockHeaderSize + static_cast<size_t>(headerAt(data).bodySize);
  size_t sample = data + kBlockHeaderSize;
  while (sample < dataEnd && ClearScrambledBit(headerAt(sample).storedId) != kNktSampleDataBlockId)
    sample += static_cast<size_t>(headerAt(sample).bodySize) + kBlockHeaderSize;
  if (sample >= dataEnd) return false;
  const size_t trailer = sample + kBlockHeaderSize + static_cast<size_t>(headerAt(sample).bodySize) - kBlockTrailerSize;
  grown(data);
  grown(sample);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::write(fd, file.data(), trailer) == static_cast<ssize_t>(trailer);
  ok = ok && ::lseek(fd, static_cast<off_t>(trailer + grow), SEEK_SET) == static_cast<off_t>(trailer + grow);
  ok = ok && ::write(fd, file.data() + trailer, file.size() - trailer) == static_cast<ssize_t>(file.size() - trailer);
  return ::close(fd) == 0 && ok;
}

}  // namespace ost::bench
