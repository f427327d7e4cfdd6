#include "fileaccess/blocks/BlockFactory.h"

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
  size_t slots = 16;
  while (slots < 2 * rows_.size()) slots *= 2;
  slots_.assign(slots, {0, nullptr});
  mask_ = slots - 1;
  // A later row of an id already listed is never the one searched for.
  for (const SBlockClassRow& row : rows_) {
    size_t at = SlotOf(row.id, mask_);
    while (slots_[at].second && slots_[at].first != row.id) at = (at + 1) & mask_;
    if (!slots_[at].second) slots_[at] = {row.id, &row};
  }
}

std::unique_ptr<CFileBlock> CTableBlockFactory::Create(uint32_t storedId, int32_t bodySize, bool single, bool trailer,
                                                       uint32_t version, uint16_t byteOrder, uint32_t further,
                                                       int32_t crcMismatch) {
  const uint32_t id = ClearScrambledBit(storedId);
  const SBlockClassRow* row = nullptr;
  for (size_t at = SlotOf(id, mask_); slots_[at].second; at = (at + 1) & mask_)
    if (slots_[at].first == id) {
      row = slots_[at].second;
      break;
    }
  if (row)
    if (auto block = row->create(storedId, bodySize, trailer, version, byteOrder, further, crcMismatch)) return block;
  if (fallback_)
    return fallback_->Create(storedId, bodySize, single, trailer, version, byteOrder, further, crcMismatch);
  return CreatePlaceholderBlock(storedId, bodySize, single, trailer, version, byteOrder, further, crcMismatch);
}

CNKTBlockFactory& GetNktBlockFactory() {
  static CNKTBlockFactory factory;
  return factory;
}

}  // namespace ost
