/*
 * Holds chosen top-level compounds as raw bytes and puts off building their child blocks until
 * something asks for them. The factory at the end picks the compounds; Read then copies the body
 * into memory and walks its headers and checksums without making a child. If every id met is in
 * the plain list, the real block is left to Made, which reads it from the held bytes; otherwise
 * Read builds it at once. Each of these passes goes through a CHeldInput, so held_, tail_, depth_
 * and checksCrc_ must be set before one is constructed.
 */
#include "fileaccess/blocks/HeldCompoundBlock.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "fileaccess/blocks/SkippedBodyBlock.h"
#include "foundation/ByteView.h"
#include "foundation/Crc16.h"

namespace ost {

// The held body as the input it was read from: its bytes, then as many bytes as the input had
// left after them, which are never read (a read that stays inside its compounds reads none of
// them; they only make every size check see what it saw in the file).
class CHeldCompoundBlock::CHeldInput final : public CBlockInput {
 public:
  explicit CHeldInput(const CHeldCompoundBlock& block)
      : bytes_(block.bytes_.get()), held_(block.held_), tail_(block.tail_) {
    SetChecksCrc(block.checksCrc_);
    // Replays the nesting level of the original input, so that kMaxBlockNesting still counts from
    // the top of the file and not from this body.
    for (int i = 0; i < block.depth_; ++i) EnterCompound();
  }
  uint32_t Read(void* buffer, uint32_t n) override {
    const auto take = static_cast<uint32_t>(std::min<uint64_t>(n, held_ - pos_));
    if (take) std::memcpy(buffer, bytes_ + pos_, take);
    pos_ += take;
    return take;
  }
  // With 100 bytes held, 500 behind them and 40 consumed, this gives 560. A child claiming 300
  // body bytes then fails as a size mismatch, as it would in the file, and not as a read failure.
  uint64_t Remaining() const override { return held_ - pos_ + tail_; }
  bool Skip(uint64_t n) override {
    if (n > held_ - pos_) return false;
    pos_ += n;
    return true;
  }
  // The next n held bytes where they lie, passed over; null when fewer are held.
  const uint8_t* Take(uint64_t n) {
    if (n > held_ - pos_) return nullptr;
    const uint8_t* at = bytes_ + pos_;
    pos_ += n;
    return at;
  }

 private:
  const uint8_t* bytes_;
  uint64_t held_;
  uint64_t tail_;
  uint64_t pos_ = 0;
};

// Both factories must outlive the block, since Made may call one long after Read. headerCrc_ keeps
// the header's own flag apart because the walk over the children can raise crcMismatch_.
CHeldCompoundBlock::CHeldCompoundBlock(uint32_t storedId, int32_t bodySize, bool single, bool trailer, uint32_t version,
                                       uint16_t byteOrder, uint32_t further, int32_t crcMismatch, bool accepted,
                                       CBlockFactory& inner, CBlockFactory& reader, std::span<const uint32_t> plain)
    : CFileBlock(storedId, bodySize, trailer, version, byteOrder, further, crcMismatch),
      accepted_(accepted),
      single_(single),
      headerCrc_(crcMismatch),
      inner_(&inner),
      reader_(reader),
      plain_(plain) {}

bool CHeldCompoundBlock::IsPlain(uint32_t id) const {
  return std::find(plain_.begin(), plain_.end(), id) != plain_.end();
}

int CHeldCompoundBlock::Read(CBlockInput& input, CBlockFactory&) {
  // The checks of CCompoundBlock::Read before its children.
  if (bodySize_ <= 0) return kBlockOk;
  if (input.Depth() >= kMaxBlockNesting) return kBlockReadFailure;
  if (static_cast<uint64_t>(bodySize_) > input.Remaining()) return kBlockReadFailure;
  try {
    bytes_ = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(bodySize_));
  } catch (const std::bad_alloc&) {
    return kBlockNoObject;
  }
  // A short read leaves held_ below bodySize_; the walk then runs out of bytes and answers
  // kBlockReadFailure, and the unfilled end of the buffer is never looked at.
  held_ = input.Read(bytes_.get(), static_cast<uint32_t>(bodySize_));
  tail_ = input.Remaining();
  checksCrc_ = input.ChecksCrc();
  depth_ = input.Depth();
  {
    CHeldInput in(*this);
    in.EnterCompound();
    bool plain = true;
    const int r = CheckChildren(in, bodySize_, crcMismatch_, plain);
    // The result counts only while plain is still true; a walk stopped by another id also returns
    // kBlockOk.
    if (plain) return r;
  }
  // A child of another id: the class's own read, at once.
  readAtOnce_ = true;
  // The abandoned walk may already have recorded a child's mismatch, so the flag goes back to the
  // header's value.
  crcMismatch_ = headerCrc_;
  made_ = inner_->Create(storedId_, bodySize_, single_, HasTrailer(), version_, byteOrder_, further_, headerCrc_);
  if (!made_) return kBlockNoObject;
  CHeldInput in(*this);
  return made_->Read(in, *inner_);
}

int CHeldCompoundBlock::CheckChildren(CHeldInput& in, int64_t size, int32_t& crc, bool& plain) {
  // CCompoundBlock::Read's loop, with ReadOneBlock and the single and compound reads of the
  // plain classes written out.
  int64_t consumed = 0;
  while (consumed < size) {
    if (size - consumed < static_cast<int64_t>(kBlockHeaderSize)) return kBlockSizeMismatch;
    // With size 100 and 40 consumed, room is 36: a child body of 36 fills the compound exactly,
    // one of 37 is refused.
    const int64_t room = size - consumed - kBlockHeaderSize;
    const uint8_t* raw = in.Take(kBlockHeaderSize);
    if (!raw) return kBlockReadFailure;
    const SBlockHeader h = ParseBlockHeader(raw, in.ChecksCrc());
    // A stored total of 20 gives a body size of -4. The upper bound keeps body plus header within
    // int32_t.
    if (h.bodySize < 0 || h.bodySize > INT32_MAX - static_cast<int64_t>(kBlockHeaderSize)) return kBlockSizeMismatch;
    // Tested before room because the order picks the result: running past the input is a read
    // failure, running past only the parent is a size mismatch.
    if (static_cast<uint64_t>(h.bodySize) > in.Remaining()) return kBlockReadFailure;
    if (h.bodySize > room) return kBlockSizeMismatch;
    if (!IsPlain(ClearScrambledBit(h.storedId))) {
      plain = false;
      return kBlockOk;
    }
    const SBlockClassProbe* probe =
        ProbeBlockClass(reader_, h.storedId, h.single, h.trailer, h.version, h.byteOrder, h.further, h.crcMismatch);
    if (!probe) return kBlockNoObject;
    if (!probe->accepted) return kBlockVersion;
    const bool compound = probe->compound, scrambled = probe->scrambled;
    int32_t childCrc = h.crcMismatch;
    if (compound) {
      // CCompoundBlock::Read of the child.
      if (h.bodySize > 0) {
        if (in.Depth() >= kMaxBlockNesting) return kBlockReadFailure;
        in.EnterCompound();
        const int r = CheckChildren(in, h.bodySize, childCrc, plain);
        in.LeaveCompound();
        // A foreign id at any depth ends the whole walk, so plain must be passed up even when r is
        // kBlockOk.
        if (r != kBlockOk || !plain) return r;
      }
    } else {
      // CSingleBlock::Read of the child.
      if (h.trailer && h.bodySize < static_cast<int64_t>(kBlockTrailerSize)) return kBlockSizeMismatch;
      const uint8_t* body = in.Take(static_cast<uint64_t>(h.bodySize));
      if (!body) return kBlockReadFailure;
      // For a 40-byte body the CRC covers bytes 0-37 and is stored at 38. The trailer size check
      // above keeps the subtraction from wrapping, and a header mismatch has already set childCrc.
      if (h.trailer && h.crcMismatch == 0 && in.ChecksCrc()) {
        const auto covered = static_cast<size_t>(h.bodySize) - 2;
        const ByteReader stored(body, static_cast<size_t>(h.bodySize), EndianOf(h.byteOrder == 0));
        if (stored.u16At(covered) != Crc16Update(kCrc16Start, covered, body)) childCrc = 1;
      }
      if (scrambled) scrambledChild_ = true;
    }
    consumed += h.bodySize + kBlockHeaderSize;
    // Nested calls write into their parent's childCrc, so damage deep inside climbs to the held
    // block.
    if (childCrc) crc = childCrc;
  }
  return kBlockOk;
}

int CHeldCompoundBlock::DecodeCheck(const uint8_t* key, int keyLength) const {
  if (readAtOnce_) return made_->DecodeCheck(key, keyLength);
  // CCompoundBlock::DecodeCheck of the plain children: only a scrambled body refuses, without
  // the key.
  return scrambledChild_ && (!key || keyLength != 4) ? kBlockBadArgument : kBlockOk;
}

int CHeldCompoundBlock::Decode(const uint8_t* key, int keyLength) {
  CFileBlock* made = Made();
  return made ? made->Decode(key, keyLength) : kBlockNoObject;
}

// Concurrent first callers wait for a single build. A null from Create also uses up once_, so
// later calls keep answering null.
CFileBlock* CHeldCompoundBlock::Made() const {
  std::call_once(once_, [this] {
    if (!made_) {
      made_ = reader_.Create(storedId_, bodySize_, single_, HasTrailer(), version_, byteOrder_, further_, headerCrc_);
      if (!made_) return;
      // The checks at open answered for this read: it reads every child as they did.
      CHeldInput in(*this);
      made_->Read(in, reader_);
    }
    // Runs for a block built in Read too, handing over the waiting state as it stands at the first
    // call.
    if (DecodeWaits()) made_->SetDecodeWaits(true);
  });
  return made_.get();
}

std::unique_ptr<CFileBlock> CHeldCompoundFactory::Create(uint32_t storedId, int32_t bodySize, bool single, bool trailer,
                                                         uint32_t version, uint16_t byteOrder, uint32_t further,
                                                         int32_t crcMismatch) {
  const uint32_t id = ClearScrambledBit(storedId);
  // Depth 0 limits holding to top-level blocks; nested ones go straight to the inner factory.
  if (input_.Depth() == 0 && std::find(held_.begin(), held_.end(), id) != held_.end()) {
    const SBlockClassProbe* probe =
        ProbeBlockClass(reader_, storedId, single, trailer, version, byteOrder, further, crcMismatch);
    if (!probe) return nullptr;
    if (probe->compound) {
      try {
        return std::make_unique<CHeldCompoundBlock>(storedId, bodySize, single, trailer, version, byteOrder, further,
                                                    crcMismatch, probe->accepted, inner_, reader_, plain_);
      } catch (const std::bad_alloc&) {
        return nullptr;
      }
    }
  }
  return inner_.Create(storedId, bodySize, single, trailer, version, byteOrder, further, crcMismatch);
}

}  // namespace ost
