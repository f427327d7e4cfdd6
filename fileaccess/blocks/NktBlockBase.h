// Pieces shared by the NKT block classes: the version bound and record view of a single block,
// bounded conversion of its fields, texts of fixed fields and string areas, and typed access to
// the children of a compound.
//
// A single class names its version bound, says when its body has a readable record (ViewFits)
// and which fields change with the byte order (FixedFields). Decode then converts those fields
// when the header's byte-order flag is 0 and sets the view; accessors answer kBlockBadArgument
// while the view is not set (no body, a body of the wrong size, or not decoded yet).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "fileaccess/blocks/FileBlock.h"
#include "fileaccess/blocks/NktValues.h"

namespace ost {

// Versions compare as signed 32-bit values, as the version check does.
constexpr bool NktVersionAtLeast(uint32_t version, uint32_t least) {
  return static_cast<int32_t>(version) >= static_cast<int32_t>(least);
}

// The text of a fixed field: its bytes up to the first NUL or the field's end.
std::string_view NktFieldText(const uint8_t* field, size_t width);
// The same with trailing blanks removed (texts that the format pads with blanks).
std::string_view NktTrimmedFieldText(const uint8_t* field, size_t width);
// A string of a string area, trailing blanks removed; a string the area does not hold stays a
// view with no data.
std::string_view NktAreaString(const char* s);

template <class Base, uint32_t Bound>
class TNktBlock : public Base {
 public:
  using Base::Base;

  bool Check() const override { return this->CheckVersion(Bound); }
  void ToHostOrder() override { SwapRecord(); }
  void ToFileOrder() override { SwapRecord(); }

 protected:
  // Whether the body, as it lies, has the size the class reads a record from.
  virtual bool ViewFits() const { return true; }
  // The fields converted when the record fits.
  virtual std::span<const SNktField> FixedFields() const { return {}; }
  // Called once the view is set: the string classes split their areas here.
  virtual void OnView() {}

  // The conversion of the fixed fields; every step is its own inverse, so ToHostOrder and
  // ToFileOrder share it. Classes with counts in their bodies override both directions.
  void SwapRecord() {
    if (ViewFits()) SwapFields(FixedFields());
  }
  void SwapFields(std::span<const SNktField> fields) { SwapNktFields(this->Body(), DataBytes(), fields); }
  size_t DataBytes() const { return this->Data().size(); }

  const uint8_t* View() const { return hasView_ ? this->Body() : nullptr; }
  uint8_t* MutableView() { return hasView_ ? this->Body() : nullptr; }

  int OnDecoded() override {
    hasView_ = this->Body() != nullptr && ViewFits();
    if (hasView_) OnView();
    return kBlockOk;
  }

 private:
  bool hasView_ = false;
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
  bool ViewFits() const override { return this->DataBytes() >= FixedSize; }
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

 protected:
  // The index-th child with the id, when it is of class C (a placeholder is not).
  template <class C>
  const C* Child(uint32_t id, int index = 0) const {
    return dynamic_cast<const C*>(FindChild(id, index));
  }
  template <class C>
  C* MutableChild(uint32_t id, int index = 0) {
    return dynamic_cast<C*>(FindChild(id, index));
  }
  // Calls op on the first child of class C with the id; kBlockBadArgument when there is none.
  template <class C, class... P, class... A>
  int Forward(uint32_t id, int (C::*op)(P...) const, A&&... args) const {
    const C* c = Child<C>(id);
    return c ? (c->*op)(std::forward<A>(args)...) : kBlockBadArgument;
  }
};

}  // namespace ost
