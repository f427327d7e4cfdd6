// Texts inside message fields: arrays of UTF-16 units, NUL-terminated inside the array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ost {

// The text of a field of `units` units at the start of `field`: the units up to the first NUL,
// or up to the end of the field or of the bytes, whichever comes first.
std::u16string ReadMessageText(std::span<const uint8_t> field, size_t units);

// Writes `text` into the field of `units` units at `offset` of `message`, cut to units - 1 so
// that a NUL always ends it, and zero-fills the rest of the field. False (nothing written) when
// the field does not lie inside the message.
bool PutMessageText(std::span<uint8_t> message, size_t offset, size_t units, std::u16string_view text);

}  // namespace ost
