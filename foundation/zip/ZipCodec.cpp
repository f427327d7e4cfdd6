#include "foundation/zip/ZipCodec.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "foundation/zip/Zip.h"

namespace ost::zip {

namespace {

constexpr size_t kBlock = 128 * 1024;
// Zip entries hold bare deflate data (no zlib header, no Adler-32 trailer): the streams are set
// up for it with a negative window size, 15 bits, and zlib's default memory level and strategy.
constexpr int kRawWindowBits = -15;
constexpr int kMemoryLevel = 8;

// The thread's compression arena: one deflate and one inflate stream, made on first use with
// zlib's own allocator and reset for each run, and the blocks the data moves through.
class ThreadArena {
 public:
  ThreadArena() : input_(new uint8_t[kBlock]), output_(new uint8_t[kBlock]) {}
  ~ThreadArena() {
    if (deflateReady_) deflateEnd(&deflater_);
    if (inflateReady_) inflateEnd(&inflater_);
  }
  ThreadArena(const ThreadArena&) = delete;
  ThreadArena& operator=(const ThreadArena&) = delete;

  static ThreadArena& ForThisThread() {
    thread_local ThreadArena arena;
    return arena;
  }

  z_stream* deflater() {
    if (deflateReady_) return deflateReset(&deflater_) == Z_OK ? &deflater_ : nullptr;
    std::memset(&deflater_, 0, sizeof deflater_);
    deflateReady_ = deflateInit2(&deflater_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindowBits, kMemoryLevel,
                                 Z_DEFAULT_STRATEGY) == Z_OK;
    return deflateReady_ ? &deflater_ : nullptr;
  }
  z_stream* inflater() {
    if (inflateReady_) return inflateReset(&inflater_) == Z_OK ? &inflater_ : nullptr;
    std::memset(&inflater_, 0, sizeof inflater_);
    inflateReady_ = inflateInit2(&inflater_, kRawWindowBits) == Z_OK;
    return inflateReady_ ? &inflater_ : nullptr;
  }
  uint8_t* input() { return input_.get(); }
  uint8_t* output() { return output_.get(); }

 private:
  z_stream deflater_{};
  z_stream inflater_{};
  bool deflateReady_ = false;
  bool inflateReady_ = false;
  std::unique_ptr<uint8_t[]> input_;
  std::unique_ptr<uint8_t[]> output_;
};

uint32_t Crc(uint32_t crc, const uint8_t* p, size_t n) {
  return static_cast<uint32_t>(crc32(crc, p, static_cast<uInt>(n)));
}

uint32_t MapInflateResult(int rc) {
  switch (rc) {
    case Z_DATA_ERROR:
    case Z_NEED_DICT:
    case Z_VERSION_ERROR: return kZipDamaged;
    default: return kZipFailed;
  }
}

}  // namespace

uint32_t DeflateInto(File& source, AppendWriter& out, EntryData& data) {
  ThreadArena& arena = ThreadArena::ForThisThread();
  z_stream* z = arena.deflater();
  if (!z) return kZipFailed;
  uint8_t* in = arena.input();
  uint8_t* buffer = arena.output();
  int flush = Z_NO_FLUSH;
  int rc = Z_OK;
  while (flush != Z_FINISH) {
    int64_t n = source.read(in, kBlock);
    if (n < 0) return kZipFailed;
    data.crc = Crc(data.crc, in, static_cast<size_t>(n));
    data.uncompressed += static_cast<uint64_t>(n);
    // A short block is the end of the file.
    flush = static_cast<size_t>(n) < kBlock ? Z_FINISH : Z_NO_FLUSH;
    z->next_in = in;
    z->avail_in = static_cast<uInt>(n);
    do {
      z->next_out = buffer;
      z->avail_out = static_cast<uInt>(kBlock);
      rc = deflate(z, flush);
      if (rc == Z_STREAM_ERROR) return kZipFailed;
      size_t produced = kBlock - z->avail_out;
      if (!out.append(buffer, produced)) return kZipFailed;
      data.compressed += produced;
    } while (z->avail_out == 0);
  }
  return rc == Z_STREAM_END ? kZipOk : kZipFailed;
}

uint32_t StoreInto(File& source, AppendWriter& out, EntryData& data) {
  uint8_t* in = ThreadArena::ForThisThread().input();
  for (;;) {
    int64_t n = source.read(in, kBlock);
    if (n < 0) return kZipFailed;
    if (n == 0) return kZipOk;
    data.crc = Crc(data.crc, in, static_cast<size_t>(n));
    data.uncompressed += static_cast<uint64_t>(n);
    data.compressed += static_cast<uint64_t>(n);
    if (!out.append(in, static_cast<size_t>(n))) return kZipFailed;
    if (static_cast<size_t>(n) < kBlock) return kZipOk;
  }
}

uint32_t InflateFromArchive(const File& archive, uint64_t offset, uint64_t compressedSize, uint64_t expectedSize,
                            AppendWriter& out, EntryData& data) {
  ThreadArena& arena = ThreadArena::ForThisThread();
  z_stream* z = arena.inflater();
  if (!z) return kZipFailed;
  uint8_t* in = arena.input();
  uint8_t* buffer = arena.output();
  uint64_t left = compressedSize;
  int rc = Z_OK;
  while (rc == Z_OK && left > 0) {
    size_t n = static_cast<size_t>(std::min<uint64_t>(left, kBlock));
    if (!archive.readAt(offset, in, n)) return kZipFailed;
    offset += n;
    left -= n;
    z->next_in = in;
    z->avail_in = static_cast<uInt>(n);
    do {
      z->next_out = buffer;
      z->avail_out = static_cast<uInt>(kBlock);
      rc = inflate(z, Z_NO_FLUSH);
      if (rc == Z_BUF_ERROR) rc = Z_OK;  // no progress possible: more input is needed
      if (rc != Z_OK && rc != Z_STREAM_END) return MapInflateResult(rc);
      size_t produced = kBlock - z->avail_out;
      // Never more than the entry says it holds.
      if (data.uncompressed + produced > expectedSize) return kZipDamaged;
      data.crc = Crc(data.crc, buffer, produced);
      data.uncompressed += produced;
      if (!out.append(buffer, produced)) return kZipFailed;
    } while (rc == Z_OK && z->avail_out == 0);
  }
  // Complete exactly when the deflate stream ended with the entry's last byte.
  if (rc != Z_STREAM_END || left != 0 || z->avail_in != 0) return kZipDamaged;
  return kZipOk;
}

uint32_t CopyFromArchive(const File& archive, uint64_t offset, uint64_t size, AppendWriter& out, EntryData& data) {
  uint8_t* in = ThreadArena::ForThisThread().input();
  while (size > 0) {
    size_t n = static_cast<size_t>(std::min<uint64_t>(size, kBlock));
    if (!archive.readAt(offset, in, n)) return kZipFailed;
    data.crc = Crc(data.crc, in, n);
    data.uncompressed += n;
    data.compressed += n;
    if (!out.append(in, n)) return kZipFailed;
    offset += n;
    size -= n;
  }
  return kZipOk;
}

struct DeflateStream::State {
  z_stream z{};
  bool ready = false;
  File* out = nullptr;
  EntryData counts;
  std::unique_ptr<uint8_t[]> buffer{new uint8_t[kBlock]};

  ~State() {
    if (ready) deflateEnd(&z);
  }

  // Runs deflate over the input zlib holds and writes every full (or, at the end, the last)
  // output block.
  bool pump(int flush) {
    int rc;
    do {
      z.next_out = buffer.get();
      z.avail_out = static_cast<uInt>(kBlock);
      rc = deflate(&z, flush);
      if (rc == Z_STREAM_ERROR) return false;
      const size_t produced = kBlock - z.avail_out;
      if (produced > 0 && !out->write(buffer.get(), produced)) return false;
      counts.compressed += produced;
    } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    return true;
  }
};

DeflateStream::DeflateStream() = default;
DeflateStream::~DeflateStream() = default;

bool DeflateStream::begin(File& out) {
  state_ = std::make_unique<State>();
  state_->out = &out;
  state_->ready = deflateInit2(&state_->z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindowBits, kMemoryLevel,
                               Z_DEFAULT_STRATEGY) == Z_OK;
  if (!state_->ready) state_.reset();
  return state_ != nullptr;
}

bool DeflateStream::write(const void* data, size_t n) {
  if (!state_) return false;
  const auto* p = static_cast<const uint8_t*>(data);
  state_->counts.crc = Crc(state_->counts.crc, p, n);
  state_->counts.uncompressed += n;
  // zlib counts its input in 32 bits: hand it over in blocks.
  while (n > 0) {
    const size_t k = std::min(n, kBlock);
    state_->z.next_in = const_cast<uint8_t*>(p);
    state_->z.avail_in = static_cast<uInt>(k);
    if (!state_->pump(Z_NO_FLUSH)) return false;
    p += k;
    n -= k;
  }
  return true;
}

bool DeflateStream::finish(EntryData& data) {
  if (!state_) return false;
  state_->z.next_in = nullptr;
  state_->z.avail_in = 0;
  const bool ok = state_->pump(Z_FINISH);
  data = state_->counts;
  state_.reset();
  return ok;
}

}  // namespace ost::zip
