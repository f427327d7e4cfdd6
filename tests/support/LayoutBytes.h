// A byte buffer laid out by offset, little-endian, for the builders of formats whose records
// sit at fixed offsets. Every byte holds a marker until a field is put there, so a reader that
// takes a byte the format leaves alone gets a value no test expects; writing past the end grows
// the buffer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/ByteOrder.h"

namespace ost::test {

class LayoutBytes {
public:
    // 0xEE sets bit 9 of a flag word and makes numbers absurd.
    static constexpr uint8_t kMarker = 0xEE;

    explicit LayoutBytes(size_t size = 0) : bytes_(size, kMarker) {}
    std::vector<uint8_t>& bytes() { return bytes_; }
    size_t size() const { return bytes_.size(); }
    void Grow(size_t size) {
        if (size > bytes_.size()) bytes_.resize(size, kMarker);
    }

    void U8(size_t at, uint8_t v) { Grow(at + 1); bytes_[at] = v; }
    void I16(size_t at, int16_t v) { U16(at, static_cast<uint16_t>(v)); }
    void U16(size_t at, uint16_t v) { Grow(at + 2); StoreLE16(&bytes_[at], v); }
    void I32(size_t at, int32_t v) { U32(at, static_cast<uint32_t>(v)); }
    void U32(size_t at, uint32_t v) { Grow(at + 4); StoreLE32(&bytes_[at], v); }
    void F32(size_t at, float v) { Grow(at + 4); StoreFloatLE(&bytes_[at], v); }
    void F64(size_t at, double v) { Grow(at + 8); StoreDoubleLE(&bytes_[at], v); }
    void Zero(size_t at, size_t n) {
        Grow(at + n);
        std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at), n, uint8_t{0});
    }
    // A NUL-padded text field of `width` bytes, cut to the width (a full field has no NUL).
    void Text(size_t at, const std::string& s, size_t width) {
        Zero(at, width);
        std::memcpy(&bytes_[at], s.data(), std::min(s.size(), width));
    }
    void Append(const std::vector<uint8_t>& more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace ost::test
