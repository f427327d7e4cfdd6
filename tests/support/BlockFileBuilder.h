// Lays out block files byte by byte from the container format, for tests and fuzz seeds.
//
// A block is described by a BlockSpec: id, version, a single block's record data (already in
// the file's byte order: build it with a ByteWriter of the same order) or a compound's
// children. The builder writes headers with their CRC, trailers with the body CRC, and
// scrambles bodies that ask for it; each fault a test needs can be switched on per block.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "fileaccess/blocks/BlockFileWriter.h"

namespace ost::test {

struct BlockSpec {
  uint32_t id = 0;  // bit 0 clear; `scrambled` sets it in the file
  uint32_t version = 0x01010100;
  uint32_t further = 0;
  bool compound = false;
  bool trailer = true;
  bool scrambled = false;
  std::vector<uint8_t> data;        // single: record data in file byte order
  std::vector<BlockSpec> children;  // compound: child blocks

  // Faults.
  std::optional<uint32_t> totalSize;  // stored total size instead of the true one
  std::optional<uint32_t> flags;      // stored flag word instead of the usual one
  bool badHeaderCrc = false;
  bool badBodyCrc = false;
  std::vector<uint8_t> trailerPrefix;  // first trailer bytes instead of six zeros (up to 6)
};

BlockSpec Single(uint32_t id, std::vector<uint8_t> data, uint32_t version = 0x01010100);
BlockSpec Compound(uint32_t id, std::vector<BlockSpec> children, uint32_t version = 0x01010100);

class BlockFileBuilder {
 public:
  // bigEndian: byte-order flag 0 in every header; else the flag is 1 (host order).
  explicit BlockFileBuilder(bool bigEndian, uint32_t scrambleKey = 0) : big_(bigEndian), key_(scrambleKey) {}

  std::vector<uint8_t> Build(const std::vector<BlockSpec>& blocks) const;
  void Append(std::vector<uint8_t>& out, const BlockSpec& block) const;

 private:
  bool big_;
  uint32_t key_;
};

// A block nested `depth` compounds deep around one small single block.
BlockSpec NestedCompounds(int depth, uint32_t id = 0x7F000100);
// The same as bytes, laid without recursion (for nesting far deeper than any real file).
std::vector<uint8_t> NestedCompoundBytes(int depth, bool bigEndian, uint32_t id = 0x7F000100);

// A serializer that collects what blocks write, and can fail its n-th write to test callers'
// failure paths.
class CMemoryBlockSerializer final : public CBlockSerializerBase {
 public:
  bool Create() override;
  bool Close() override;
  bool IsOpen() const override { return open_; }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  // The n-th write (counting from 1) fails; 0 never.
  void FailWrite(int n) { failAt_ = n; }

 protected:
  bool Put(const uint8_t* bytes, uint32_t length) override;

 private:
  std::vector<uint8_t> bytes_;
  bool open_ = false;
  int writes_ = 0;
  int failAt_ = 0;
};

bool WriteFile(const char* path, const std::vector<uint8_t>& bytes);

}  // namespace ost::test
