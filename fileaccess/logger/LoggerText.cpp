#include "fileaccess/logger/LoggerText.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "fileaccess/ReaderHelpers.h"
#include "foundation/RecorderText.h"

namespace ost {
namespace {

int Capacity(size_t capacity) { return static_cast<int>(std::min<size_t>(capacity, INT_MAX)); }

}  // namespace

void CopyLoggerWideText(std::u16string_view text, char16_t* out, size_t capacity) {
  if (out == nullptr || capacity == 0) return;
  CopyToWideBuffer(text, out, Capacity(capacity));
}

void WidenLoggerText(std::span<const uint8_t> field, char16_t* out, size_t capacity, bool degreeSign) {
  if (out == nullptr || capacity == 0) return;
  ConvertRecorderTextToWide(kRecorderLanguageThreadLocale, field, out, Capacity(capacity), degreeSign);
}

void DisplayLoggerText(std::span<const uint8_t> field, char16_t* out, size_t capacity, bool degreeSign) {
  // A field that ends before its first byte is the empty text whatever the conversion: its
  // rewriting stops at the terminator and its widening gives nothing.
  if (field.empty() || field[0] == 0) {
    if (out != nullptr && capacity != 0) out[0] = 0;
    return;
  }
  std::array<uint8_t, 256> buffer{};
  const size_t n = std::min(field.size(), buffer.size() - 1);
  if (n) std::memcpy(buffer.data(), field.data(), n);
  ConvertRecorderText(buffer.data(), static_cast<int>(buffer.size()), kLoggerTextOptions);
  WidenLoggerText(buffer, out, capacity, degreeSign);
}

bool LoggerTextIsBlank(std::span<const uint8_t> field) {
  const CString wide = RecorderTextToWide(kRecorderLanguageThreadLocale, field, false);
  return std::all_of(wide.str().begin(), wide.str().end(), [](char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
  });
}

}  // namespace ost
