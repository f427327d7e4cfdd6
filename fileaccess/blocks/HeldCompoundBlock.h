// The compounds of an information read that its queries seldom reach (the channels, the groups,
// the marks of a recording asked for its header and batch): such a top-level compound is checked
// at open as its class's read checks it, every child header, version, size and CRC in file order,
// but its children are not made; its bytes are held, and the block is made from them, as its
// class reads it, when a query first finds it. The open's answer, the damage flag and the
// decoding checks are the read's; only the objects wait.
//
// The check walks the children itself for the ids of `plain`: ids whose classes read as
// CSingleBlock and CCompoundBlock do and whose decoding can wait, refusing nothing but a
// scrambled body without the key. A child of any other id makes the compound read as its class
// reads it at once, from the held bytes, with the open's factory.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

#include "fileaccess/blocks/BlockFactory.h"
#include "fileaccess/blocks/FileBlock.h"

namespace ost {

class CHeldCompoundBlock final : public CFileBlock {
 public:
  // `accepted`: the class's Check of the header; `inner`: the open's factory, for a read at
  // once (it lives as long as the open); `reader`: the reader's own factory, which lives as long
  // as the program and makes the held block's class and children as `inner` makes them.
  CHeldCompoundBlock(uint32_t storedId, int32_t bodySize, bool single, bool trailer, uint32_t version,
                     uint16_t byteOrder, uint32_t further, int32_t crcMismatch, bool accepted, CBlockFactory& inner,
                     CBlockFactory& reader, std::span<const uint32_t> plain);

  bool Check() const override { return accepted_; }
  int Read(CBlockInput& input, CBlockFactory& factory) override;
  int HasCrcError() const override { return readAtOnce_ ? made_->HasCrcError() : crcMismatch_; }
  int Decode(const uint8_t* key, int keyLength) override;
  bool DecodeCanWait() const override { return readAtOnce_ ? made_->DecodeCanWait() : true; }
  int DecodeCheck(const uint8_t* key, int keyLength) const override;
  bool Write(IBlockSerializer&, const uint8_t*, int) override { return false; }
  bool IsModified() const override { return false; }
  void ClearModified() override {}
  uint32_t GetFlags() const override { return HasTrailer() ? kFlagsCompound : (kFlagsCompound | kFlagsNoTrailer); }
  bool IsCompound() const override { return true; }

  // The block as its class reads it from the held bytes, made on the first call (on any thread),
  // left to wait for its decoding when this block was; null when memory runs out.
  CFileBlock* Made() const;
  // Whether the block was read at once (a child of an id not plain).
  bool ReadAtOnce() const { return readAtOnce_; }

 private:
  class CHeldInput;
  // The children of a compound body of `size` bytes, as CCompoundBlock::Read reads them once it
  // has entered the body; `crc` gets the children's CRC flags as that read gives them to the
  // compound. `plain` is cleared, and the answer left meaningless, at a child of another id.
  int CheckChildren(CHeldInput& in, int64_t size, int32_t& crc, bool& plain);
  bool IsPlain(uint32_t id) const;

  bool accepted_;
  bool single_;
  bool checksCrc_ = true;
  bool scrambledChild_ = false;  // a child body that needs the key to decode
  bool readAtOnce_ = false;
  int32_t headerCrc_;
  int depth_ = 0;
  CBlockFactory* inner_;
  CBlockFactory& reader_;
  std::span<const uint32_t> plain_;
  std::unique_ptr<uint8_t[]> bytes_;
  uint64_t held_ = 0;  // bytes of the body held (fewer than its size only after a short read)
  uint64_t tail_ = 0;  // bytes the input had left after the body
  mutable std::unique_ptr<CFileBlock> made_;
  mutable std::once_flag once_;
};

// The open's factory with the top-level compounds of the ids of `held` (bit 0 clear) made as
// held blocks: every other block, and every child, is made by `inner`. The input is the one the
// open reads, so that a top-level header is told from a child's.
class CHeldCompoundFactory final : public CBlockFactory {
 public:
  CHeldCompoundFactory(const CBlockInput& input, CBlockFactory& inner, CBlockFactory& reader,
                       std::span<const uint32_t> held, std::span<const uint32_t> plain)
      : input_(input), inner_(inner), reader_(reader), held_(held), plain_(plain) {}
  using CBlockFactory::Create;
  std::unique_ptr<CFileBlock> Create(uint32_t storedId, int32_t bodySize, bool single, bool trailer, uint32_t version,
                                     uint16_t byteOrder, uint32_t further, int32_t crcMismatch) override;

 private:
  const CBlockInput& input_;
  CBlockFactory& inner_;
  CBlockFactory& reader_;
  std::span<const uint32_t> held_;
  std::span<const uint32_t> plain_;
};

}  // namespace ost
