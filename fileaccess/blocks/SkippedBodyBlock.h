// The blocks of a read that needs a file's few header blocks and not the rest (the header of a
// recording): every other single block is checked as its class checks it (its version, its
// size against the input, whether its body needs the key) and its body passed over, never read
// nor held. Such a block decodes as its class would (a scrambled body still needs the key) but
// answers no values, and it is never written. Compounds keep their class, so that every child's
// header is still walked and checked.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "fileaccess/blocks/BlockFactory.h"
#include "fileaccess/blocks/FileBlock.h"

namespace ost {

class CSkippedBodyBlock : public CFileBlock {
 public:
  // `accepted`: whether the block's class accepts the header (its Check); `scrambled`: whether
  // the class unscrambles the body on decoding.
  CSkippedBodyBlock(uint32_t storedId, int32_t bodySize, bool trailer, uint32_t version, uint16_t byteOrder,
                    uint32_t further, int32_t crcMismatch, bool accepted, bool scrambled)
      : CFileBlock(storedId, bodySize, trailer, version, byteOrder, further, crcMismatch),
        accepted_(accepted),
        scrambled_(scrambled) {}

  bool Check() const final { return accepted_; }
  int Read(CBlockInput& input, CBlockFactory& factory) override;
  int Decode(const uint8_t* key, int keyLength) override;
  bool Write(IBlockSerializer&, const uint8_t*, int) override { return false; }
  bool IsModified() const override { return false; }
  void ClearModified() override {}
  uint32_t GetFlags() const override { return HasTrailer() ? 0u : kFlagsNoTrailer; }

 private:
  bool accepted_;
  bool scrambled_;
};

// What the reader's class says of a header: whether it is a compound, whether it accepts the
// header (its Check, which tests the version) and whether its body is scrambled. The classes
// answer from the stored id, the version and the flag word alone, so the answer is kept, per
// thread, for the next header of the same kind: a read of many files makes its probes once.
struct SBlockClassProbe {
  const CBlockFactory* factory = nullptr;
  uint32_t storedId = 0;
  uint32_t version = 0;
  bool single = false;
  bool trailer = false;
  bool compound = false;
  bool accepted = false;
  bool scrambled = false;
};

// The answer of the class `reader` makes for the header; null when memory runs out. The answer
// lives as long as the thread, until a later probe of this thread fills the table again: take
// what is needed from it at once.
const SBlockClassProbe* ProbeBlockClass(CBlockFactory& reader, uint32_t storedId, bool single, bool trailer,
                                        uint32_t version, uint16_t byteOrder, uint32_t further, int32_t crcMismatch);

// What the ids given to a CSkippingBlockFactory are: the blocks kept (every other single block
// passed over), or the blocks passed over (every other block kept).
enum class SkipListKind { kKept, kPassedOver };

// A factory that makes the blocks whose ids (bit 0 clear) `kept` lists, and every compound, as
// the reader's own factory does, and every other single block as a skipped body standing for
// the reader's class; with SkipListKind::kPassedOver the list names the single blocks passed
// over instead, and every other block is made as the reader's factory makes it. The ids outlive
// it; the reader's factory lives as long as the program (the readers' own factories do), as
// what its classes say of a header is kept for later reads under its address.
class CSkippingBlockFactory : public CBlockFactory {
 public:
  CSkippingBlockFactory(std::span<const uint32_t> kept, CBlockFactory& reader,
                        SkipListKind listKind = SkipListKind::kKept)
      : kept_(kept), passedOver_(listKind == SkipListKind::kPassedOver), reader_(reader) {
    for (uint32_t id : kept_) keptBits_ |= KeptBit(id);
  }
  using CBlockFactory::Create;
  std::unique_ptr<CFileBlock> Create(uint32_t storedId, int32_t bodySize, bool single, bool trailer, uint32_t version,
                                     uint16_t byteOrder, uint32_t further, int32_t crcMismatch) final;

 protected:
  // The block that stands for a passed-over body: a CSkippedBodyBlock, or one of a format's own
  // kinds of it where the format's decoding asks more of such a block.
  virtual std::unique_ptr<CSkippedBodyBlock> MakeSkipped(uint32_t storedId, int32_t bodySize, bool trailer,
                                                         uint32_t version, uint16_t byteOrder, uint32_t further,
                                                         int32_t crcMismatch, bool accepted, bool scrambled);

 private:
  // One bit of 64 for an id, from the bits that tell the block kinds apart: an id whose bit is
  // clear in keptBits_ is none of the kept ones, with no search of them.
  static uint64_t KeptBit(uint32_t id) { return uint64_t{1} << ((id >> 8 ^ id >> 14 ^ id >> 20) & 63); }
  bool IsKept(uint32_t id) const;

  std::span<const uint32_t> kept_;
  bool passedOver_ = false;  // kept_ lists the blocks passed over
  uint64_t keptBits_ = 0;
  CBlockFactory& reader_;
};

}  // namespace ost
