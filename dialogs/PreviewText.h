// The texts of the Open dialog's preview rows, written without a format parser: the preview
// runs on every change of the selected file, and its counts, numbers and the language formats
// it fills are its most frequent texts. Each gives what printf (or FormatLangString, for a
// template made from it) gives for the same conversion.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/CString.h"
#include "platform/SystemTime.h"
#include "platform/WideNumber.h"

namespace ost {

// The length of a fixed-size UTF-16 field's text: up to its first NUL, never past its end. The
// records' long fields are scanned four characters at a time: a group holds a NUL when one of
// its 16-bit lanes is 0, which (v - 0x0001...) & ~v & 0x8000... tells exactly; the NUL is then
// found in the group one character at a time.
inline size_t FieldLength(const char16_t* field, size_t size) {
  constexpr uint64_t kOnes = 0x0001000100010001u, kHighs = 0x8000800080008000u;
  size_t n = 0;
  for (; n + 4 <= size; n += 4) {
    uint64_t group;
    std::memcpy(&group, field + n, sizeof group);
    if (((group - kOnes) & ~group & kHighs) != 0) break;
  }
  while (n < size && field[n] != 0) ++n;
  return n;
}

// `text` made `view`, in the text's own storage (no new allocation when it has room); `view`
// does not point into `text`.
inline void AssignText(CString& text, std::u16string_view view) {
  text.Empty();
  if (view.empty()) return;
  std::copy(view.begin(), view.end(), text.GetBuffer(static_cast<int>(view.size())));
}

// "%d" of `value` (AppendDecimal's text, platform/WideNumber.h).
inline CString DecimalText(int64_t value, int width = 0, bool zeroPad = false) {
  std::u16string text;
  AppendDecimal(text, value, width, zeroPad);
  return CString(std::move(text));
}

// The longest text WriteSecondsOfMilliseconds writes: a sign, seven digits, a point and three.
inline constexpr size_t kSecondsTextMax = 12;

// printf's "%.3lf" of milliseconds / 1000.0, written at `out` (kSecondsTextMax characters);
// answers how many were written. The quotient of a 32-bit count is a double whose three rounded
// decimals are the count's own digits.
inline size_t WriteSecondsOfMilliseconds(char16_t* out, int32_t milliseconds) {
  const int64_t ms = milliseconds;
  const int64_t magnitude = ms < 0 ? -ms : ms;
  size_t n = 0;
  if (ms < 0) out[n++] = u'-';
  n += WriteDecimal(out + n, magnitude / 1000);
  out[n++] = u'.';
  return n + WriteDecimal(out + n, magnitude % 1000, 3, true);
}

// The same appended.
inline void AppendSecondsOfMilliseconds(std::u16string& out, int32_t milliseconds) {
  char16_t text[kSecondsTextMax];
  out.append(text, WriteSecondsOfMilliseconds(text, milliseconds));
}

// What FormatDateTimeText writes of a zone's wall time (the date of the year-month-day kind in
// the date order and month style given, a blank, the time of day with `milliseconds`), written
// into `text` in one pass: an order outside 0-4 leaves the date out, as it does.
inline void WriteDateTimeText(const SYSTEMTIME& time, int order, int monthNames, int milliseconds, CString& text) {
  // The longest: three 16-bit fields and their two marks, a blank, three more with their
  // colons, a point and an int's digits and sign.
  char16_t out[64];
  size_t n = 0;
  const auto decimal = [&](int64_t value, int width) { n += WriteDecimal(out + n, value, width, true); };
  static constexpr const char16_t* kMonths[12] = {u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN",
                                                  u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC"};
  // The year-month-day patterns by order: Y year, M month, D day.
  static constexpr const char* kPatterns[5] = {"Y/M/D", "M/D/Y", "D/M/Y", "D.M.Y", "D-M-Y"};
  if (order >= 0 && order <= 4) {
    const bool named = monthNames == 1 && time.wMonth >= 1 && time.wMonth <= 12;
    for (const char* p = kPatterns[order]; *p; ++p) {
      switch (*p) {
        case 'Y': decimal(time.wYear, 1); break;
        case 'M':
          if (named)
            for (const char16_t* m = kMonths[time.wMonth - 1]; *m; ++m) out[n++] = *m;
          else
            decimal(time.wMonth, 2);
          break;
        case 'D': decimal(time.wDay, 2); break;
        default: out[n++] = static_cast<char16_t>(*p); break;
      }
    }
  }
  out[n++] = u' ';
  decimal(time.wHour, 2);
  out[n++] = u':';
  decimal(time.wMinute, 2);
  out[n++] = u':';
  decimal(time.wSecond, 2);
  out[n++] = u'.';
  decimal(milliseconds, 3);
  AssignText(text, std::u16string_view(out, n));
}

// The characters (of the private-use area, which no language text holds) that stand for the
// arguments of a template: the first, the second, ...
inline constexpr char16_t kTemplateArgument = u'\uE000';
inline constexpr int kTemplateArguments = 8;

// A language format's output is cut to this many characters, a surrogate pair kept whole.
inline constexpr size_t kLangFormatLimit = 2047;

// The template with each argument character replaced by its argument, cut as a language
// format's output is cut, written into `text`'s own storage (no argument points into `text`).
inline void FillTemplate(const CString& format, std::initializer_list<std::u16string_view> arguments, CString& text) {
  const auto argument = [&](char16_t c) { return static_cast<unsigned>(c - kTemplateArgument); };
  size_t length = 0;
  for (const char16_t c : format.view())
    length += argument(c) < arguments.size() ? arguments.begin()[argument(c)].size() : 1;
  text.Empty();
  if (length == 0) return;
  char16_t* out = text.GetBuffer(static_cast<int>(length));
  for (const char16_t c : format.view()) {
    const unsigned index = argument(c);
    if (index < arguments.size())
      out = std::copy(arguments.begin()[index].begin(), arguments.begin()[index].end(), out);
    else
      *out++ = c;
  }
  size_t limit = kLangFormatLimit;
  if (length > limit) {
    if (text[static_cast<int>(limit - 1)] >= 0xD800 && text[static_cast<int>(limit - 1)] <= 0xDBFF) --limit;
    text.ReleaseBuffer(static_cast<int>(limit));
  }
}

// The same as a new text.
inline CString FillTemplate(const CString& format, std::initializer_list<std::u16string_view> arguments) {
  CString text;
  FillTemplate(format, arguments, text);
  return text;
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
