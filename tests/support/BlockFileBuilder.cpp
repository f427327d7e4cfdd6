/*
 * Turns a tree of block descriptions into file bytes, and gives tests an in-memory serializer that
 * can fail on demand. Append does the laying: it finishes a block's body first, children by
 * recursion, because the header in front of it stores the total size. Build runs it over the
 * top-level blocks in order. Faults are put in before the header CRC is taken, so that CRC still
 * matches a replaced size or flag word unless it is spoiled itself.
 */
#include "tests/support/BlockFileBuilder.h"

#include <cstdio>

#include "foundation/BlockScrambler.h"
#include "foundation/ByteOrder.h"
#include "foundation/Crc16.h"

namespace ost::test {

BlockSpec Single(uint32_t id, std::vector<uint8_t> data, uint32_t version) {
  BlockSpec b;
  b.id = id;
  b.version = version;
  b.data = std::move(data);
  return b;
}

BlockSpec Compound(uint32_t id, std::vector<BlockSpec> children, uint32_t version) {
  BlockSpec b;
  b.id = id;
  b.version = version;
  b.compound = true;
  b.trailer = false;
  b.children = std::move(children);
  return b;
}

BlockSpec NestedCompounds(int depth, uint32_t id) {
  BlockSpec inner = Single(id + 0x10, {1, 2, 3, 4});
  for (int i = 0; i < depth; ++i) inner = Compound(id, {std::move(inner)});
  return inner;
}

std::vector<uint8_t> NestedCompoundBytes(int depth, bool bigEndian, uint32_t id) {
  BlockFileBuilder builder(bigEndian);
  std::vector<uint8_t> leaf = builder.Build({Single(id + 0x10, {1, 2, 3, 4})});
  // Each compound header is the same but for its total size: inner body + 24 per level.
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(depth) * 24 + leaf.size());
  for (int level = 0; level < depth; ++level) {
    BlockSpec c = Compound(id, {});
    // The compound has no children, so Append emits just its 24 header bytes, and the size must be
    // given by hand. The leaf takes 4 + 8 + 24 = 36 bytes; at depth 2 the stored sizes are 84,
    // then 60.
    c.totalSize = static_cast<uint32_t>(leaf.size() + 24u * static_cast<uint32_t>(depth - level));
    builder.Append(out, c);
  }
  out.insert(out.end(), leaf.begin(), leaf.end());
  return out;
}

std::vector<uint8_t> BlockFileBuilder::Build(const std::vector<BlockSpec>& blocks) const {
  std::vector<uint8_t> out;
  for (const auto& b : blocks) Append(out, b);
  return out;
}

void BlockFileBuilder::Append(std::vector<uint8_t>& out, const BlockSpec& b) const {
  std::vector<uint8_t> body;
  if (b.compound) {
    for (const auto& c : b.children) Append(body, c);
  } else {
    body = b.data;
    // Scrambling comes before the trailer is made, so the body CRC covers the scrambled bytes and
    // the trailer itself stays plain.
    if (b.scrambled) {
      BlockScrambleTableData table;
      BlockScrambleTable(table, key_);
      BlockScrambleApply(table, 0, body.size(), body.data(), body.data());
    }
    if (b.trailer) {
      uint8_t trailer[8] = {0, 0, 0, 0, 0, 0, 0, 0};
      // Prefix bytes past the sixth are ignored, since the CRC takes the last two.
      for (size_t i = 0; i < b.trailerPrefix.size() && i < 6; ++i) trailer[i] = b.trailerPrefix[i];
      uint16_t crc = Crc16Update(kCrc16Start, body.size(), body.data());
      crc = Crc16Update(crc, 6, trailer);
      if (b.badBodyCrc) crc ^= 0x5A5A;
      Store16(trailer + 6, crc, big_);
      body.insert(body.end(), trailer, trailer + 8);
    }
  }
  // 0x01000000 marks a block without a trailer, 0x00010000 a compound.
  uint32_t flags = b.compound ? (b.trailer ? 0x00010000u : 0x01010000u) : (b.trailer ? 0u : 0x01000000u);
  if (b.flags) flags = *b.flags;
  const uint32_t total = b.totalSize ? *b.totalSize : static_cast<uint32_t>(body.size() + 24);
  uint8_t h[24];
  Store32(h + 0, total, big_);
  Store32(h + 4, flags, big_);
  Store32(h + 8, b.scrambled ? (b.id | 1u) : b.id, big_);
  Store32(h + 12, b.version, big_);
  Store32(h + 16, b.further, big_);
  Store16(h + 20, big_ ? 0 : 1, big_);
  uint16_t crc = Crc16Update(kCrc16Start, 22, h);
  if (b.badHeaderCrc) crc ^= 0xA5A5;
  Store16(h + 22, crc, big_);
  out.insert(out.end(), h, h + 24);
  out.insert(out.end(), body.begin(), body.end());
}

bool CMemoryBlockSerializer::Create() {
  if (open_) {
    lastError_ = kWriterAlreadyOpen;
    return false;
  }
  open_ = true;
  bytes_.clear();
  state_ = kWriterIdle;
  lastPiece_ = kNone;
  return true;
}

bool CMemoryBlockSerializer::Close() {
  lastError_ = kWriterOk;
  if (!open_) {
    lastError_ = kWriterNotOpen;
    return false;
  }
  open_ = false;
  state_ = kWriterClosed;
  return true;
}

bool CMemoryBlockSerializer::Put(const uint8_t* bytes, uint32_t length) {
  // Writes are counted only while a failure is set, and Create does not restart the count. The
  // failing write stores nothing; later ones succeed again.
  if (failAt_ && ++writes_ == failAt_) return false;
  bytes_.insert(bytes_.end(), bytes, bytes + length);
  return true;
}

bool WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The close comes first so that it also happens after a short write, and a failed final flush
  // counts as a failure.
  return std::fclose(f) == 0 && ok;
}

}  // namespace ost::test
