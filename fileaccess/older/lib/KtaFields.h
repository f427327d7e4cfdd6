// Field reads at fixed offsets of one section or block, in the file's byte order, through the
// bounded byte reader: a field outside the bytes reads as 0 (callers check sizes first, so this
// is a second guard, not a rule the formats rely on).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fileaccess/older/lib/KtaTime.h"
#include "foundation/ByteView.h"

namespace ost {

class KtaFields {
public:
    KtaFields(std::span<const uint8_t> bytes, bool bigEndian) : bytes_(bytes), big_(bigEndian) {}

    size_t size() const { return bytes_.size(); }
    const uint8_t* data() const { return bytes_.data(); }

    uint8_t u8(size_t offset) const { return At(offset).u8(); }
    uint16_t u16(size_t offset) const { return At(offset).u16(big_); }
    int16_t i16(size_t offset) const { return At(offset).i16(big_); }
    uint32_t u32(size_t offset) const { return At(offset).u32(big_); }
    int32_t i32(size_t offset) const { return At(offset).i32(big_); }
    uint64_t u64(size_t offset) const { return At(offset).u64(big_); }
    int64_t i64(size_t offset) const { return At(offset).i64(big_); }
    // The CRC words are little-endian whatever the byte order.
    uint16_t le16(size_t offset) const { return At(offset).u16(false); }

    // A time stamp; zero time when the stamp is not inside the bytes.
    SKtaTime stamp(size_t offset, KtaTimeForm form) const;
    // A fixed text field of `width` bytes (cut at the end of the bytes), at most `maxChars`.
    std::string text(size_t offset, size_t width, size_t maxChars) const;
    // The bytes [offset, offset + length), empty when they are not all inside.
    std::span<const uint8_t> bytes(size_t offset, size_t length) const;

private:
    ByteReader At(size_t offset) const {
        ByteReader r(bytes_);
        r.seek(offset);
        return r;
    }

    std::span<const uint8_t> bytes_;
    bool big_;
};

}  // namespace ost
