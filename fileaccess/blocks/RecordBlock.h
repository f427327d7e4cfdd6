// TRecordBlock: a single block whose body is one record of fields at fixed offsets, read and
// written through the bounded reader and writer.
//
// A class names the size its record needs (RecordSizeRule: exactly or at least so many bytes) and
// which fields change with the byte order (FixedFields). Decode then converts those fields when
// the header's byte-order flag is 0 and sets the view. Accessors read the view: it is a failed
// reader while the view is not set (no body, a body that breaks the size rule, or not decoded
// yet), and every field is checked against it as it is read, so a class cannot read past its
// body whatever its size rule says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "fileaccess/blocks/FileBlock.h"
#include "fileaccess/blocks/NktValues.h"
#include "foundation/ByteView.h"

namespace ost {

// The size a record needs: a body (less its trailer) of exactly, or at least, `size` bytes.
struct SRecordSize {
  uint64_t size = 0;
  bool exact = false;
  constexpr bool Holds(size_t bytes) const { return exact ? bytes == size : bytes >= size; }
};
constexpr SRecordSize RecordOfExactly(uint64_t size) { return {size, true}; }
constexpr SRecordSize RecordOfAtLeast(uint64_t size) { return {size, false}; }

template <class Base>
class TRecordBlock : public Base {
 public:
  using Base::Base;

  void ToHostOrder() override { SwapRecord(); }
  void ToFileOrder() override { SwapRecord(); }
  // Setting the view refuses nothing: Decode's answer is its base's checks. A class whose
  // decoding can refuse more says so.
  bool DecodeCanWait() const override { return true; }

 protected:
  // The size the class reads a record from; any body by default (every read is bounded).
  virtual SRecordSize RecordSizeRule() const { return {}; }
  // The fields converted when the record fits.
  virtual std::span<const SNktField> FixedFields() const { return {}; }
  // Called once the view is set: the string classes split their areas here.
  virtual void OnView() {}

  // Whether the body, as it lies, has the size the class reads a record from.
  bool RecordFits() const { return RecordSizeRule().Holds(DataBytes()); }
  // The conversion of the fixed fields; every step is its own inverse, so ToHostOrder and
  // ToFileOrder share it. Classes with counts in their bodies override both directions.
  void SwapRecord() {
    if (RecordFits()) SwapFields(FixedFields());
  }
  void SwapFields(std::span<const SNktField> fields) { SwapNktFields(this->Body(), DataBytes(), fields); }
  size_t DataBytes() const { return this->Data().size(); }

  bool HasView() const { return hasView_; }
  // The record in host order; a failed reader without a view.
  ByteReader View() const { return hasView_ ? this->Record() : ByteReader::Failed(); }
  // The record for writing in place, in host order; a writer that refuses everything without
  // a view.
  ByteWriter MutableView() {
    if (!hasView_) return ByteWriter::Over({}, Endian::kLittle);
    return ByteWriter::Over(std::span<uint8_t>(this->Body(), DataBytes()), Endian::kLittle);
  }

  // The field of type T at `at` of the view into `out`: kBlockBadArgument, and `out` untouched,
  // without a view or when the field is not inside it.
  template <class T>
  int Field(uint64_t at, T& out) const {
    const ByteReader v = View();
    const T value = NktValueAt<T>(v, at);
    if (!v.ok()) return kBlockBadArgument;
    out = value;
    return kBlockOk;
  }

  int OnDecoded() override {
    hasView_ = this->Body() != nullptr && RecordFits();
    if (hasView_) OnView();
    return kBlockOk;
  }

 private:
  bool hasView_ = false;
};

}  // namespace ost
