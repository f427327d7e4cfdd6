// Typed fields of a record held as its stored byte image.
//
// The settings files keep their records as the bytes they are stored as, so a record is read
// and written as one block, while every value is reached field by field through a typed field
// constant: SField<T> is a little-endian value of type T at an offset, SArray<T> a run of such
// values, SText a zero-terminated UTF-16LE text in a fixed number of units. CRecordSpan is a
// window onto such an image; a field that does not lie inside the window reads as 0 (or an
// empty text) and is not written, so an index out of range can never reach other memory.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/ByteOrder.h"

namespace ost {

template <class T>
struct SField {
  uint32_t offset;
};

template <class T>
struct SArray {
  uint32_t offset;
  uint32_t count;
  constexpr SField<T> operator[](uint32_t i) const { return SField<T>{offset + i * static_cast<uint32_t>(sizeof(T))}; }
  constexpr uint32_t bytes() const { return count * static_cast<uint32_t>(sizeof(T)); }
};

struct SText {
  uint32_t offset;
  uint32_t units;
  constexpr uint32_t bytes() const { return units * 2; }
};

// The text of a fixed UTF-16LE field: up to its first zero unit, or the whole field when it has
// none (a field from a file may lack its terminator).
std::u16string ReadTextField(const uint8_t* field, size_t units);
// Writes a text into a fixed field: at most units - 1 units (never half of a surrogate pair),
// then zeros to the field's end.
void WriteTextField(uint8_t* field, size_t units, std::u16string_view text);

class CRecordSpan {
 public:
  CRecordSpan() = default;
  CRecordSpan(uint8_t* data, size_t size) : p_(data), size_(size) {}

  uint8_t* data() const { return p_; }
  size_t size() const { return size_; }

  template <class T>
  T Get(SField<T> f) const {
    static_assert(std::is_arithmetic_v<T>);
    if (!Holds(f.offset, sizeof(T))) return T{};
    const uint8_t* at = p_ + f.offset;
    if constexpr (sizeof(T) == 1) {
      return static_cast<T>(*at);
    } else if constexpr (std::is_floating_point_v<T>) {
      if constexpr (sizeof(T) == 8)
        return LoadDoubleLE(at);
      else
        return LoadFloatLE(at);
    } else if constexpr (sizeof(T) == 2) {
      return static_cast<T>(LoadLE16(at));
    } else if constexpr (sizeof(T) == 4) {
      return static_cast<T>(LoadLE32(at));
    } else {
      return static_cast<T>(LoadLE64(at));
    }
  }

  template <class T>
  void Set(SField<T> f, T v) const {
    static_assert(std::is_arithmetic_v<T>);
    if (!Holds(f.offset, sizeof(T))) return;
    uint8_t* at = p_ + f.offset;
    if constexpr (sizeof(T) == 1) {
      *at = static_cast<uint8_t>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
      if constexpr (sizeof(T) == 8)
        StoreDoubleLE(at, v);
      else
        StoreFloatLE(at, v);
    } else if constexpr (sizeof(T) == 2) {
      StoreLE16(at, static_cast<uint16_t>(v));
    } else if constexpr (sizeof(T) == 4) {
      StoreLE32(at, static_cast<uint32_t>(v));
    } else {
      StoreLE64(at, static_cast<uint64_t>(v));
    }
  }

  // Element i of an array field; 0 (and nothing written) outside the array.
  template <class T>
  T Get(SArray<T> a, uint32_t i) const {
    return i < a.count ? Get(a[i]) : T{};
  }
  template <class T>
  void Set(SArray<T> a, uint32_t i, T v) const {
    if (i < a.count) Set(a[i], v);
  }

  std::u16string GetText(SText f) const {
    if (!Holds(f.offset, f.bytes())) return {};
    return ReadTextField(p_ + f.offset, f.units);
  }
  void SetText(SText f, std::u16string_view text) const {
    if (Holds(f.offset, f.bytes())) WriteTextField(p_ + f.offset, f.units, text);
  }

  // Raw bytes of a block of the image (copies of whole blocks between layouts).
  bool CopyOut(uint32_t offset, void* out, size_t n) const {
    if (!Holds(offset, n)) return false;
    std::memcpy(out, p_ + offset, n);
    return true;
  }
  bool CopyIn(uint32_t offset, const void* in, size_t n) const {
    if (!Holds(offset, n)) return false;
    std::memcpy(p_ + offset, in, n);
    return true;
  }
  void Fill(uint32_t offset, uint8_t byte, size_t n) const {
    if (Holds(offset, n)) std::memset(p_ + offset, byte, n);
  }

  // A window of `size` bytes at `offset`; empty when it does not lie inside this one.
  CRecordSpan Sub(uint64_t offset, uint64_t size) const {
    if (!Holds(offset, size)) return {};
    return CRecordSpan(p_ + offset, static_cast<size_t>(size));
  }

 private:
  bool Holds(uint64_t offset, uint64_t n) const { return p_ && offset <= size_ && n <= size_ - offset; }

  uint8_t* p_ = nullptr;
  size_t size_ = 0;
};

// A span for reading bytes the caller may not change; decoders only ever call its getters.
inline CRecordSpan ReadSpan(const uint8_t* data, size_t size) { return CRecordSpan(const_cast<uint8_t*>(data), size); }

}  // namespace ost
