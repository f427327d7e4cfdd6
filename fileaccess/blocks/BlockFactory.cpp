#include "fileaccess/blocks/BlockFactory.h"

#include <algorithm>

namespace ost {

std::unique_ptr<CFileBlock> CBlockFactory::Create(const SBlockHeader& h) {
  return Create(h.storedId, static_cast<int32_t>(h.bodySize), h.single, h.trailer, h.version, h.byteOrder, h.further,
                h.crcMismatch);
}

std::unique_ptr<CFileBlock> CreatePlaceholderBlock(uint32_t storedId, int32_t bodySize, bool single, bool trailer,
                                                   uint32_t version, uint16_t byteOrder, uint32_t further,
                                                   int32_t crcMismatch) {
  if (single)
    return CreateBlockOf<CUnknownSingleBlock>(storedId, bodySize, trailer, version, byteOrder, further, crcMismatch);
  return CreateBlockOf<CUnknownCompoundBlock>(storedId, bodySize, trailer, version, byteOrder, further, crcMismatch);
}

CTableBlockFactory::CTableBlockFactory(std::span<const SBlockClassRow> rows, CBlockFactory* fallback)
    : rows_(rows), fallback_(fallback) {
  // A later row of an id already listed is never the one searched for.
  for (const SBlockClassRow& row : rows_) firstRows_.emplace_back(row.id, &row);
  std::stable_sort(firstRows_.begin(), firstRows_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  firstRows_.erase(std::unique(firstRows_.begin(), firstRows_.end(),
                               [](const auto& a, const auto& b) { return a.first == b.first; }),
                   firstRows_.end());
}

std::unique_ptr<CFileBlock> CTableBlockFactory::Create(uint32_t storedId, int32_t bodySize, bool single, bool trailer,
                                                       uint32_t version, uint16_t byteOrder, uint32_t further,
                                                       int32_t crcMismatch) {
  const uint32_t id = ClearScrambledBit(storedId);
  const auto it = std::lower_bound(firstRows_.begin(), firstRows_.end(), id,
                                   [](const auto& entry, uint32_t want) { return entry.first < want; });
  if (it != firstRows_.end() && it->first == id)
    if (auto block = it->second->create(storedId, bodySize, trailer, version, byteOrder, further, crcMismatch))
      return block;
  if (fallback_)
    return fallback_->Create(storedId, bodySize, single, trailer, version, byteOrder, further, crcMismatch);
  return CreatePlaceholderBlock(storedId, bodySize, single, trailer, version, byteOrder, further, crcMismatch);
}

CNKTBlockFactory& GetNktBlockFactory() {
  static CNKTBlockFactory factory;
  return factory;
}

}  // namespace ost
