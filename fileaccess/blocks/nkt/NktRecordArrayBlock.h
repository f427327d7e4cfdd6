// The shape of the NKT single blocks whose data is records of one fixed size from offset 0:
// control information, program patterns and the control summaries. A partial record at the
// end is not used.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "fileaccess/blocks/nkt/NktBlockBase.h"
#include "fileaccess/blocks/nkt/NktBodyRules.h"

namespace ost {

template <uint32_t Bound, uint32_t RecordSize>
class TNktRecordArrayBlock : public TNktSingleBlock<Bound> {
 public:
  using Record = std::array<uint8_t, RecordSize>;
  using TNktSingleBlock<Bound>::TNktSingleBlock;

  void ToHostOrder() override {
    const uint32_t n = GetHeldCount();
    for (uint32_t i = 0; i < n; ++i)
      SwapNktFields(this->Body() + static_cast<size_t>(i) * RecordSize, RecordSize, RecordFields());
  }
  void ToFileOrder() override { ToHostOrder(); }

  uint32_t GetHeldCount() const { return this->Body() ? HeldRecordCount(this->DataSize(), UINT32_MAX, RecordSize) : 0; }
  // Copies record `index`: -1 without a decoded body, 6 unless 0 <= index < the records held.
  int GetRecord(int index, Record& out) const {
    out.fill(0);
    if (!this->HasView()) return kBlockBadArgument;
    if (index < 0 || static_cast<uint32_t>(index) >= GetHeldCount()) return kBlockIndex;
    return this->View().bytesAt(static_cast<size_t>(index) * RecordSize, out.data(), RecordSize) ? kBlockOk
                                                                                                 : kBlockBadArgument;
  }

 protected:
  // The multi-byte fields of one record.
  virtual std::span<const SNktField> RecordFields() const = 0;
};

// The count-then-record rule of the compounds over these blocks: the count comes from another
// child (`countResult` is its answer), the index is checked against it, and the leaf that holds
// the records (null when missing: -1) checks it again against what it holds.
template <class Leaf>
int CountedRecord(int countResult, int count, int index, const Leaf* leaf, typename Leaf::Record& out) {
  out.fill(0);
  if (countResult != kBlockOk) return countResult;
  if (index < 0 || index >= count) return kBlockIndex;
  if (!leaf) return kBlockBadArgument;
  return leaf->GetRecord(index, out);
}

}  // namespace ost
