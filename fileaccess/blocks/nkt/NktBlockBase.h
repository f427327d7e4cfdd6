// Pieces shared by the NKT block classes: the version bound of a record block, texts of fixed
// fields and string areas, and the version bound of a compound.
//
// A single class names its version bound, the size its record needs (RecordSizeRule) and which
// fields change with the byte order (FixedFields); TRecordBlock of the container does the rest.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "fileaccess/blocks/FileBlock.h"
#include "fileaccess/blocks/NktValues.h"
#include "fileaccess/blocks/RecordBlock.h"

namespace ost {

// Versions compare as signed 32-bit values, as the version check does.
constexpr bool NktVersionAtLeast(uint32_t version, uint32_t least) {
  return static_cast<int32_t>(version) >= static_cast<int32_t>(least);
}

// The text of a fixed field: its bytes up to the first NUL or the field's end.
std::string_view NktFieldText(const uint8_t* field, size_t width);
// The same with trailing blanks removed (texts that the format pads with blanks).
std::string_view NktTrimmedFieldText(const uint8_t* field, size_t width);
// The same for the field of `width` bytes at `at` of a record; a field not wholly inside gives
// a view with no data and fails the reader.
std::string_view NktFieldTextAt(const ByteReader& r, uint64_t at, size_t width);
std::string_view NktTrimmedFieldTextAt(const ByteReader& r, uint64_t at, size_t width);
// A string of a string area, trailing blanks removed; a string the area does not hold stays a
// view with no data.
std::string_view NktAreaString(const char* s);

template <class Base, uint32_t Bound>
class TNktBlock : public TRecordBlock<Base> {
 public:
  using TRecordBlock<Base>::TRecordBlock;

  bool Check() const override { return this->CheckVersion(Bound); }
};

template <uint32_t Bound>
using TNktSingleBlock = TNktBlock<CSingleBlock, Bound>;
template <uint32_t Bound>
using TNktStringBlock = TNktBlock<CVarLenStrParserBlock, Bound>;

// A string class whose fixed part of FixedSize bytes is followed by a string area of Count
// strings, running to the trailer. The view needs the whole fixed part; the strings are split
// from the area with their trailing blanks removed.
template <uint32_t Bound, uint32_t FixedSize, size_t Count>
class TNktStringsBlock : public TNktBlock<CVarLenStrParserBlock, Bound> {
 public:
  using TNktBlock<CVarLenStrParserBlock, Bound>::TNktBlock;
  static constexpr uint32_t kFixedSize = FixedSize;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(FixedSize); }
  void OnView() override {
    const auto pointers = this->SplitStrings(this->Data().subspan(FixedSize), Count);
    for (size_t i = 0; i < Count; ++i) strings_[i] = NktAreaString(pointers[i]);
  }
  // String i; a view without data when the block has no view or the area lacks the string.
  int String(size_t i, std::string_view& text) const {
    text = strings_[i];
    return kBlockOk;
  }

 private:
  std::array<std::string_view, Count> strings_{};
};

// A compound class with its version bound.
template <uint32_t Bound>
class TNktCompoundBlock : public CCompoundBlock {
 public:
  using CCompoundBlock::CCompoundBlock;
  bool Check() const override { return CheckVersion(Bound); }
};

}  // namespace ost
