// The compression runs of the zip module: file data into the archive (deflated or stored) and
// entry data out of it, with the CRC-32 and byte counts of the uncompressed data.
//
// zlib's streams are set up once per thread (with zlib's own allocator) and reset for every run,
// so a run makes no allocation of its own; the data moves in fixed blocks and a whole file is
// never held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/zip/ZipIo.h"

namespace ost::zip {

struct EntryData {
  uint32_t crc = 0;           // CRC-32 of the uncompressed data
  uint64_t uncompressed = 0;  // bytes of uncompressed data
  uint64_t compressed = 0;    // bytes as stored in the archive
};

// Deflates the rest of `source` into `out` as raw deflate data (an archive entry's data).
// Answers kZipOk or kZipFailed.
uint32_t DeflateInto(File& source, AppendWriter& out, EntryData& data);
// Copies the rest of `source` into `out` unchanged (a stored entry, or a plain file copy).
uint32_t StoreInto(File& source, AppendWriter& out, EntryData& data);

// Inflates `compressedSize` bytes of raw deflate data at `offset` of `archive` into `out`.
// kZipDamaged when the data is not a complete deflate stream or inflates to more than
// `expectedSize` bytes; kZipFailed when a read or write fails.
uint32_t InflateFromArchive(const File& archive, uint64_t offset, uint64_t compressedSize, uint64_t expectedSize,
                            AppendWriter& out, EntryData& data);
// Copies `size` bytes at `offset` of `archive` into `out` unchanged.
uint32_t CopyFromArchive(const File& archive, uint64_t offset, uint64_t size, AppendWriter& out, EntryData& data);

// Deflates data handed over in parts of any size into a file of bare deflate data, counting its CRC-32
// and sizes, so that the file can be packed as a prepared entry (ZipFolderWithPrepared) without
// being compressed a second time. Each stream has its own zlib state, so it may run while the
// thread packs or unpacks, and several may be open at once.
class DeflateStream {
 public:
  DeflateStream();
  ~DeflateStream();
  DeflateStream(const DeflateStream&) = delete;
  DeflateStream& operator=(const DeflateStream&) = delete;

  // Starts a stream into `out`, which stays the caller's and must outlive the stream; false
  // when zlib cannot be set up.
  bool begin(File& out);
  // Compresses `n` bytes; false when the output cannot be written (out.lastError() tells why).
  bool write(const void* data, size_t n);
  // Ends the deflate data and writes the rest; `data` receives the counts.
  bool finish(EntryData& data);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ost::zip
