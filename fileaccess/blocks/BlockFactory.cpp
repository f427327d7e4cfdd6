#include "fileaccess/blocks/BlockFactory.h"

namespace ost {

std::unique_ptr<CFileBlock> CBlockFactory::Create(const SBlockHeader& h) {
  return Create(h.storedId, static_cast<int32_t>(h.bodySize), h.single, h.trailer, h.version, h.byteOrder,
                h.further, h.crcMismatch);
}

std::unique_ptr<CFileBlock> CreatePlaceholderBlock(uint32_t storedId, int32_t bodySize, bool single, bool trailer,
                                                   uint32_t version, uint16_t byteOrder, uint32_t further,
                                                   int32_t crcMismatch) {
  if (single)
    return CreateBlockOf<CUnknownSingleBlock>(storedId, bodySize, trailer, version, byteOrder, further, crcMismatch);
  return CreateBlockOf<CUnknownCompoundBlock>(storedId, bodySize, trailer, version, byteOrder, further, crcMismatch);
}

std::unique_ptr<CFileBlock> CTableBlockFactory::Create(uint32_t storedId, int32_t bodySize, bool single, bool trailer,
                                                       uint32_t version, uint16_t byteOrder, uint32_t further,
                                                       int32_t crcMismatch) {
  const uint32_t id = ClearScrambledBit(storedId);
  for (const SBlockClassRow& row : rows_) {
    if (row.id != id) continue;
    if (auto block = row.create(storedId, bodySize, trailer, version, byteOrder, further, crcMismatch)) return block;
    break;
  }
  if (fallback_) return fallback_->Create(storedId, bodySize, single, trailer, version, byteOrder, further, crcMismatch);
  return CreatePlaceholderBlock(storedId, bodySize, single, trailer, version, byteOrder, further, crcMismatch);
}

CNKTBlockFactory& GetNktBlockFactory() {
  static CNKTBlockFactory factory;
  return factory;
}

}  // namespace ost
