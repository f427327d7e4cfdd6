// The texts of the Open dialog's preview rows, written without a format parser: the preview
// runs on every change of the selected file, and its counts, numbers and the language formats
// it fills are its most frequent texts. Each gives what printf (or FormatLangString, for a
// template made from it) gives for the same conversion.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/CString.h"

namespace ost {

// printf's "%<width>d" (blanks before the sign) or, with zeroPad, "%0<width>d" (zeros between
// the sign and the digits) of `value`, appended; a width of 0 or less is "%d".
inline void AppendDecimal(std::u16string& out, int64_t value, int width = 0, bool zeroPad = false) {
  char16_t digits[20];
  int n = 0;
  uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    digits[n++] = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  const int used = n + (value < 0 ? 1 : 0);
  const int fill = width > used ? width - used : 0;
  if (!zeroPad) out.append(static_cast<size_t>(fill), u' ');
  if (value < 0) out += u'-';
  if (zeroPad) out.append(static_cast<size_t>(fill), u'0');
  while (n > 0) out += digits[--n];
}

// "%d" of `value`.
inline CString DecimalText(int64_t value, int width = 0, bool zeroPad = false) {
  std::u16string text;
  AppendDecimal(text, value, width, zeroPad);
  return CString(std::move(text));
}

// printf's "%.3lf" of milliseconds / 1000.0, appended: the quotient of a 32-bit count is a
// double whose three rounded decimals are the count's own digits.
inline void AppendSecondsOfMilliseconds(std::u16string& out, int32_t milliseconds) {
  const int64_t ms = milliseconds;
  const int64_t magnitude = ms < 0 ? -ms : ms;
  if (ms < 0) out += u'-';
  AppendDecimal(out, magnitude / 1000);
  out += u'.';
  AppendDecimal(out, magnitude % 1000, 3, true);
}

// The characters (of the private-use area, which no language text holds) that stand for the
// arguments of a template: the first, the second, ...
inline constexpr char16_t kTemplateArgument = u'\uE000';
inline constexpr int kTemplateArguments = 8;

// A language format's output is cut to this many characters, a surrogate pair kept whole.
inline constexpr size_t kLangFormatLimit = 2047;

// The template with each argument character replaced by its argument, cut as a language
// format's output is cut.
inline CString FillTemplate(const CString& format, std::initializer_list<std::u16string_view> arguments) {
  std::u16string text;
  text.reserve(static_cast<size_t>(format.GetLength()) + 64);
  for (const char16_t c : format.view()) {
    const unsigned index = static_cast<unsigned>(c - kTemplateArgument);
    if (index < arguments.size())
      text += arguments.begin()[index];
    else
      text += c;
  }
  size_t limit = kLangFormatLimit;
  if (text.size() > limit) {
    if (text[limit - 1] >= 0xD800 && text[limit - 1] <= 0xDBFF) --limit;
    text.resize(limit);
  }
  return CString(std::move(text));
}

// True when the text holds each of the first `count` argument characters exactly once.
inline bool HoldsEachArgumentOnce(const CString& text, int count) {
  for (int i = 0; i < count; ++i) {
    const std::u16string_view v = text.view();
    const size_t at = v.find(static_cast<char16_t>(kTemplateArgument + i));
    if (at == std::u16string_view::npos || v.find(static_cast<char16_t>(kTemplateArgument + i), at + 1) != v.npos)
      return false;
  }
  return true;
}

}  // namespace ost
