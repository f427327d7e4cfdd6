// The shape of the NKT string blocks that carry a fixed part and then a string area running to
// the trailer: units, modules, password certification and the server entries. Their fields
// are read wherever the body reaches (a missing or short body reads as zeros and empty texts).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fileaccess/blocks/NktBlockBase.h"

namespace ost {

template <uint32_t Bound, uint32_t FixedSize, size_t Count>
class TNktFixedStringsBlock : public TNktStringBlock<Bound> {
 public:
  using TNktStringBlock<Bound>::TNktStringBlock;

  // String i of the area with its trailing blanks removed; empty (data() null) when the area
  // does not hold it or the body has no string area.
  std::string_view String(size_t i) const { return i < Count ? strings_[i] : std::string_view(); }

 protected:
  void OnView() override {
    strings_ = {};
    const auto data = this->Data();
    if (data.size() <= FixedSize) return;
    const auto parts = this->SplitStrings(data.subspan(FixedSize), Count);
    for (size_t i = 0; i < Count; ++i) strings_[i] = NktAreaString(parts[i]);
  }

 private:
  std::array<std::string_view, Count> strings_{};
};

}  // namespace ost
