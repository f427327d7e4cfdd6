// CBlockFactory turns a parsed block header into an object of the class its id names; ids
// without a class become placeholders that keep the block as read, so a rewritten file keeps
// them. CNKTBlockFactory searches the NKT id table in order; the first matching row wins.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "fileaccess/blocks/FileBlock.h"

namespace ost {

class CBlockFactory {
 public:
  virtual ~CBlockFactory() = default;
  // Makes the block for a parsed header; null only when memory runs out. The stored id keeps
  // its bit 0 so that the block knows whether its body is scrambled.
  virtual std::unique_ptr<CFileBlock> Create(uint32_t storedId, int32_t bodySize, bool single, bool trailer,
                                             uint32_t version, uint16_t byteOrder, uint32_t further,
                                             int32_t crcMismatch) = 0;
  std::unique_ptr<CFileBlock> Create(const SBlockHeader& h);
};

// One row of an id table: an id (bit 0 clear) and the creator of its class.
struct SBlockClassRow {
  using Creator = std::unique_ptr<CFileBlock> (*)(uint32_t storedId, int32_t bodySize, bool trailer, uint32_t version,
                                                  uint16_t byteOrder, uint32_t further, int32_t crcMismatch);
  uint32_t id;
  Creator create;
};

// Creator of a row for class T.
template <class T>
std::unique_ptr<CFileBlock> CreateBlockOf(uint32_t storedId, int32_t bodySize, bool trailer, uint32_t version,
                                          uint16_t byteOrder, uint32_t further, int32_t crcMismatch) {
  try {
    return std::make_unique<T>(storedId, bodySize, trailer, version, byteOrder, further, crcMismatch);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// The placeholder for a header: single or compound by the flag word.
std::unique_ptr<CFileBlock> CreatePlaceholderBlock(uint32_t storedId, int32_t bodySize, bool single, bool trailer,
                                                   uint32_t version, uint16_t byteOrder, uint32_t further,
                                                   int32_t crcMismatch);

// A factory over an id table, searched in order; without a match, the fallback factory's block
// (a factory whose table extends another's), or a placeholder when there is no fallback.
class CTableBlockFactory : public CBlockFactory {
 public:
  explicit CTableBlockFactory(std::span<const SBlockClassRow> rows, CBlockFactory* fallback = nullptr);
  using CBlockFactory::Create;
  std::unique_ptr<CFileBlock> Create(uint32_t storedId, int32_t bodySize, bool single, bool trailer, uint32_t version,
                                     uint16_t byteOrder, uint32_t further, int32_t crcMismatch) override;
  std::span<const SBlockClassRow> Rows() const { return rows_; }

 private:
  std::span<const SBlockClassRow> rows_;
  // The first row of each id in an open table, found from a hash of the id by looking on from
  // its slot to the first empty one (a null row): each block read looks its id up once, a
  // probe or two instead of a search of the table. At most half the slots are used.
  static size_t SlotOf(uint32_t id, size_t mask) { return static_cast<size_t>((id * 0x9E3779B1u) >> 16) & mask; }
  std::vector<std::pair<uint32_t, const SBlockClassRow*>> slots_;
  size_t mask_ = 0;
  CBlockFactory* fallback_;
};

// The NKT block id table, in search order.
std::span<const SBlockClassRow> NktBlockTable();

class CNKTBlockFactory final : public CTableBlockFactory {
 public:
  CNKTBlockFactory() : CTableBlockFactory(NktBlockTable()) {}
};

// The program's NKT block factory, made on first use.
CNKTBlockFactory& GetNktBlockFactory();

}  // namespace ost
