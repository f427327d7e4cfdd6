// Texts of the logger files: fixed fields of single- or multi-byte text in the recorder's code
// page, NUL-padded, widened into the fixed wide fields of the reader records.
//
// The logger files carry no language code: their texts are in the code page of the thread
// locale (language code 0 of the recorder text conversion). Every logger text goes through
// these functions, so the conversion is chosen in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ost {

// Widens a text field (up to its first NUL or the end of the field) with the thread locale's
// code page into `out`, which holds `capacity` units: at most capacity - 1 characters and the
// terminating zero. With `degreeSign` every '^' becomes U+00B0.
void WidenLoggerText(std::span<const uint8_t> field, char16_t* out, size_t capacity, bool degreeSign);

template <size_t N>
void WidenLoggerText(std::span<const uint8_t> field, char16_t (&out)[N], size_t maxChars, bool degreeSign) {
  WidenLoggerText(field, out, maxChars < N ? maxChars : N, degreeSign);
}

// The display form of a text field: the field is copied into a zeroed 256-byte buffer (so that
// an unterminated field ends), the recorder's own bytes in it are rewritten by the recorder
// text conversion with the logger option word (0x0110012F), and the buffer is widened as above.
void DisplayLoggerText(std::span<const uint8_t> field, char16_t* out, size_t capacity, bool degreeSign);

template <size_t N>
void DisplayLoggerText(std::span<const uint8_t> field, char16_t (&out)[N], size_t maxChars, bool degreeSign) {
  DisplayLoggerText(field, out, maxChars < N ? maxChars : N, degreeSign);
}

// True when the field, widened with the thread's code page, holds nothing but white space.
bool LoggerTextIsBlank(std::span<const uint8_t> field);

// Copies a wide text into a record field of `capacity` units, cut to capacity - 1 and
// terminated.
void CopyLoggerWideText(std::u16string_view text, char16_t* out, size_t capacity);

template <size_t N>
void CopyLoggerWideText(std::u16string_view text, char16_t (&out)[N]) {
  CopyLoggerWideText(text, out, N);
}

}  // namespace ost
