// CBlockInput: where block bodies are read from, sequentially, with the bytes that remain
// always known. Every block decoder asks Remaining() before it sizes anything by a length from
// the file, so a hostile size field can never cause a read or an allocation beyond the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "fileaccess/FileKind.h"
#include "platform/CFile.h"

namespace ost {

// Where the body about to be read lies in a file that stays open after the read: a block whose
// body is large may then read it from there as it is asked for it instead of holding it.
struct SBodyPlace {
  std::shared_ptr<const CFile> file;
  uint64_t offset = 0;  // of the body's first byte
};

class CBlockInput {
 public:
  virtual ~CBlockInput() = default;
  // Reads up to n bytes; answers how many were read (fewer only at the end or on failure).
  virtual uint32_t Read(void* buffer, uint32_t n) = 0;
  // Bytes from the current position to the end of the data.
  virtual uint64_t Remaining() const = 0;
  // Moves on n bytes without handing them out (a body the caller does not need); false when
  // fewer than n remain. The default reads them into a small scratch buffer.
  virtual bool Skip(uint64_t n);

  // Nesting depth of the compound being read; compounds refuse to nest without bound.
  int Depth() const { return depth_; }
  void EnterCompound() { ++depth_; }
  void LeaveCompound() { --depth_; }

  // Whether the blocks read check their CRCs (the damage flags). A read whose answer reports
  // no damage (a header read) turns it off: nothing else depends on the CRCs.
  bool ChecksCrc() const { return checksCrc_; }
  void SetChecksCrc(bool on) { checksCrc_ = on; }

  // The place of the next body, for a body of `bodySize` bytes: false when the input cannot
  // hand one out (bytes in memory, a file closed after the read) or holds such bodies itself.
  virtual bool PlaceOfNextBody(int64_t bodySize, SBodyPlace& place) const {
    (void)bodySize, (void)place;
    return false;
  }

 private:
  int depth_ = 0;
  bool checksCrc_ = true;
};

// Blocks read from a byte span in memory (fuzzing, files already loaded).
class CMemoryBlockInput final : public CBlockInput {
 public:
  explicit CMemoryBlockInput(std::span<const uint8_t> data) : data_(data) {}
  uint32_t Read(void* buffer, uint32_t n) override;
  uint64_t Remaining() const override { return data_.size() - pos_; }
  bool Skip(uint64_t n) override;
  size_t Position() const { return pos_; }

 private:
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
};

// Blocks read from an open file. The length is taken once, when the input is made, as the
// reader of a whole file does; a file that shrinks meanwhile gives short reads, never a loop.
// The file is read ahead in stretches (never past that length), so that the many small headers
// and bodies of a block file cost a few reads of the file, not two each; the file's own
// position then runs ahead of the input's.
class CFileBlockInput final : public CBlockInput {
 public:
  explicit CFileBlockInput(CFile& file);
  // The same over a file that stays open after the read: bodies of at least `placedFrom`
  // bytes are given their place in it (PlaceOfNextBody).
  CFileBlockInput(std::shared_ptr<CFile> file, uint64_t placedFrom);
  uint32_t Read(void* buffer, uint32_t n) override;
  uint64_t Remaining() const override { return position_ < length_ ? length_ - position_ : 0; }
  // Within what was read ahead, or by a seek: a skipped body is never read.
  bool Skip(uint64_t n) override;
  uint64_t Length() const { return length_; }
  bool PlaceOfNextBody(int64_t bodySize, SBodyPlace& place) const override;

  static constexpr uint32_t kReadAhead = 64 * 1024;

 private:
  std::shared_ptr<CFile> shared_;
  uint64_t placedFrom_ = UINT64_MAX;
  CFile& file_;
  uint64_t length_ = 0;
  uint64_t position_ = 0;
  // Bytes read from the file and not yet handed out: ahead_[aheadPos_] is at position_.
  std::vector<uint8_t> ahead_;
  size_t aheadPos_ = 0;
};

// Blocks read from a file being classified (FileKindSource), so that detection and a header
// read share one open: the bytes the source holds in memory (its first bytes) are handed out
// where they lie, the rest of the file is read ahead in stretches of `readAhead` bytes through
// the source, and a skipped body is never read. The length is the source's.
class CSourceBlockInput final : public CBlockInput {
 public:
  explicit CSourceBlockInput(const FileKindSource& source, uint32_t readAhead = 16 * 1024);
  uint32_t Read(void* buffer, uint32_t n) override;
  uint64_t Remaining() const override { return position_ < length_ ? length_ - position_ : 0; }
  bool Skip(uint64_t n) override;

 private:
  // Points the window at the bytes from position_ on: the source's own where it holds them,
  // else a stretch read into the input's buffer. False at the end or when nothing was read.
  bool Refill();

  const FileKindSource& source_;
  uint64_t length_ = 0;
  uint64_t position_ = 0;
  uint32_t readAhead_;
  // window_[windowPos_] is at position_; windowEnd_ bytes of it hold data. The buffer of the
  // stretches is the input's own array when a stretch fits in it (a header read costs no
  // allocation), else made on the first stretch; it is never cleared, as every byte handed
  // out of it was read into it first.
  static constexpr uint32_t kInlineReadAhead = 16 * 1024;
  const uint8_t* window_ = nullptr;
  size_t windowPos_ = 0;
  size_t windowEnd_ = 0;
  uint8_t* buffer_ = nullptr;
  std::unique_ptr<uint8_t[]> heap_;
  uint8_t inline_[kInlineReadAhead];
};

}  // namespace ost
