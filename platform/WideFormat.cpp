#include "platform/WideFormat.h"

#include <locale.h>

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/CString.h"
#include "platform/TextCodec.h"

namespace ost {

namespace {

// Widths and precisions beyond this are cut to it, so that a stray "%999999999d" cannot ask
// for gigabytes of padding.
constexpr int kFieldLimit = 1 << 20;

enum class Size { none, hh, h, l, ll, L, w, I, I32, I64, j, z, t };

struct Spec {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool zero = false;
  bool alternate = false;
  int width = -1;
  int precision = -1;
  Size size = Size::none;
};

// The C locale, made once; every number is formatted under it whatever the process or the
// thread has chosen, so "%f" always writes a '.' as the decimal point.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

class CLocaleScope {
 public:
  CLocaleScope() : previous_(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(0)) {}
  ~CLocaleScope() {
    if (previous_) uselocale(previous_);
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t previous_;
};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int ParseNumber(const char16_t*& p) {
  int value = 0;
  while (IsDigit(*p)) {
    value = value * 10 + (*p - u'0');
    if (value > kFieldLimit) value = kFieldLimit;
    ++p;
  }
  return value;
}

// The narrow printf conversion that formats one number with the flags, width and precision of
// the wide one; `length` is the C size prefix of the value actually passed ("ll" or none).
std::string NarrowSpec(const Spec& s, const char* length, char conversion) {
  std::string spec = "%";
  if (s.left) spec += '-';
  if (s.plus) spec += '+';
  if (s.space) spec += ' ';
  if (s.zero) spec += '0';
  if (s.alternate) spec += '#';
  if (s.width >= 0) spec += std::to_string(s.width);
  if (s.precision >= 0) spec += '.' + std::to_string(s.precision);
  spec += length;
  spec += conversion;
  return spec;
}

// Formats one number with snprintf (under the C locale set by the caller) and widens it; the
// output of a numeric conversion in the C locale is ASCII.
template <typename T>
void AppendNumber(std::u16string& out, const std::string& spec, T value) {
  char small[128];
  int n = std::snprintf(small, sizeof small, spec.c_str(), value);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof small) {
    out.append(small, small + n);
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  n = std::snprintf(big.data(), big.size(), spec.c_str(), value);
  if (n > 0) out.append(big.data(), big.data() + n);
}

// "%f" and "%e" with no flag but a width, the forms of most numbers the program writes, go
// through std::to_chars, which gives the very digits printf gives in the C locale (exact
// decimal expansion, ties to even) without printf's parsing. Answers false for any other form.
bool AppendFastFloat(std::u16string& out, const Spec& s, char16_t conversion, double value) {
  if (s.left || s.plus || s.space || s.zero || s.alternate) return false;
  std::chars_format form;
  switch (conversion) {
    case u'f':
    case u'F': form = std::chars_format::fixed; break;
    case u'e':
    case u'E': form = std::chars_format::scientific; break;
    default: return false;
  }
  char digits[400];
  const int precision = s.precision >= 0 ? s.precision : 6;
  const auto result = std::to_chars(digits, digits + sizeof digits, value, form, precision);
  if (result.ec != std::errc()) return false;  // longer than the buffer: printf's way
  const size_t n = static_cast<size_t>(result.ptr - digits);
  if (s.width > 0 && static_cast<size_t>(s.width) > n) out.append(static_cast<size_t>(s.width) - n, u' ');
  const bool upper = conversion == u'F' || conversion == u'E';
  for (size_t i = 0; i < n; ++i) {
    const char c = digits[i];
    out += static_cast<char16_t>(upper && c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return true;
}

// Text and characters are padded to the width in UTF-16 units; the Windows runtime pads with
// zeros when the '0' flag is given, for text too.
void AppendPadded(std::u16string& out, std::u16string_view text, const Spec& s) {
  const size_t width = s.width > 0 ? static_cast<size_t>(s.width) : 0;
  const size_t pad = width > text.size() ? width - text.size() : 0;
  if (!s.left) out.append(pad, s.zero ? u'0' : u' ');
  out += text;
  if (s.left) out.append(pad, u' ');
}

bool IsNarrowText(const Spec& s, char16_t conversion) {
  if (s.size == Size::h) return true;
  if (s.size == Size::l || s.size == Size::w) return false;
  return conversion == u'S' || conversion == u'C';
}

// A precision on a narrow text counts bytes. When it cuts through a multi-byte sequence the
// partial sequence is left out rather than shown as a replacement character.
size_t CutAtSequenceStart(const char* s, size_t n) {
  size_t lead = n;
  for (int back = 0; back < 4 && lead > 0; ++back) {
    --lead;
    const unsigned char b = static_cast<unsigned char>(s[lead]);
    if ((b & 0xC0) != 0x80) {
      const size_t needed = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      return n - lead < needed ? lead : n;
    }
  }
  return n;
}

void AppendText(std::u16string& out, const Spec& s, bool narrow, va_list& ap) {
  const size_t limit = s.precision >= 0 ? static_cast<size_t>(s.precision) : SIZE_MAX;
  if (narrow) {
    const char* text = va_arg(ap, const char*);
    if (!text) {
      AppendPadded(out, std::u16string_view(u"(null)").substr(0, limit), s);
      return;
    }
    size_t n = s.precision >= 0 ? strnlen(text, limit) : std::strlen(text);
    if (n == limit) n = CutAtSequenceStart(text, n);
    AppendPadded(out, Utf8ToUtf16(std::string_view(text, n)), s);
  } else {
    const char16_t* text = va_arg(ap, const char16_t*);
    if (!text) text = u"(null)";
    AppendPadded(out, std::u16string_view(text, WideLength(text, limit)), s);
  }
}

void AppendCharacter(std::u16string& out, const Spec& s, bool narrow, va_list& ap) {
  const int value = va_arg(ap, int);
  if (narrow) {
    const char byte = static_cast<char>(value);
    AppendPadded(out, Utf8ToUtf16(std::string_view(&byte, 1)), s);
  } else {
    const char16_t unit = static_cast<char16_t>(value & 0xFFFF);  // a Windows wint_t is 16 bits
    AppendPadded(out, std::u16string_view(&unit, 1), s);
  }
}

// Integer arguments by their Windows size (LLP64: a plain or "l" integer is 32 bits).
long long SignedArgument(Size size, va_list& ap) {
  switch (size) {
    case Size::hh: return static_cast<signed char>(va_arg(ap, int));
    case Size::h: return static_cast<short>(va_arg(ap, int));
    case Size::ll:
    case Size::I64: return va_arg(ap, long long);
    case Size::I: return va_arg(ap, intptr_t);
    case Size::j: return va_arg(ap, intmax_t);
    case Size::z: return static_cast<long long>(va_arg(ap, size_t));
    case Size::t: return va_arg(ap, ptrdiff_t);
    default: return va_arg(ap, int);
  }
}

unsigned long long UnsignedArgument(Size size, va_list& ap) {
  switch (size) {
    case Size::hh: return static_cast<unsigned char>(va_arg(ap, int));
    case Size::h: return static_cast<unsigned short>(va_arg(ap, int));
    case Size::ll:
    case Size::I64: return va_arg(ap, unsigned long long);
    case Size::I: return va_arg(ap, uintptr_t);
    case Size::j: return va_arg(ap, uintmax_t);
    case Size::z: return va_arg(ap, size_t);
    case Size::t: return static_cast<unsigned long long>(va_arg(ap, ptrdiff_t));
    default: return va_arg(ap, unsigned int);
  }
}

Size ParseSize(const char16_t*& p) {
  switch (*p) {
    case u'h':
      ++p;
      if (*p == u'h') {
        ++p;
        return Size::hh;
      }
      return Size::h;
    case u'l':
      ++p;
      if (*p == u'l') {
        ++p;
        return Size::ll;
      }
      return Size::l;
    case u'L': ++p; return Size::L;
    case u'w': ++p; return Size::w;
    case u'j': ++p; return Size::j;
    case u'z': ++p; return Size::z;
    case u't': ++p; return Size::t;
    case u'I':
      ++p;
      if (p[0] == u'6' && p[1] == u'4') {
        p += 2;
        return Size::I64;
      }
      if (p[0] == u'3' && p[1] == u'2') {
        p += 2;
        return Size::I32;
      }
      return Size::I;
    default: return Size::none;
  }
}

// Reads the flags, width, precision and size of one conversion; `p` is just past the '%'.
Spec ParseSpec(const char16_t*& p, va_list& ap) {
  Spec s;
  for (;; ++p) {
    if (*p == u'-')
      s.left = true;
    else if (*p == u'+')
      s.plus = true;
    else if (*p == u' ')
      s.space = true;
    else if (*p == u'0')
      s.zero = true;
    else if (*p == u'#')
      s.alternate = true;
    else
      break;
  }
  if (*p == u'*') {
    ++p;
    int w = va_arg(ap, int);
    if (w < 0) {
      s.left = true;
      w = (w == INT_MIN) ? kFieldLimit : -w;
    }
    s.width = w < kFieldLimit ? w : kFieldLimit;
  } else if (IsDigit(*p)) {
    s.width = ParseNumber(p);
  }
  if (*p == u'.') {
    ++p;
    if (*p == u'*') {
      ++p;
      const int precision = va_arg(ap, int);
      s.precision = precision < 0 ? -1 : (precision < kFieldLimit ? precision : kFieldLimit);
    } else {
      s.precision = ParseNumber(p);
    }
  }
  s.size = ParseSize(p);
  return s;
}

}  // namespace

std::u16string FormatWide(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::u16string out = FormatWideV(format, args);
  va_end(args);
  return out;
}

std::u16string FormatWideV(const char16_t* format, va_list args) {
  std::u16string out;
  if (!format) return out;
  va_list ap;
  va_copy(ap, args);
  CLocaleScope cLocale;
  const char16_t* p = format;
  while (*p) {
    if (*p != u'%') {
      const char16_t* run = p;
      while (*p && *p != u'%') ++p;
      out.append(run, p);
      continue;
    }
    const char16_t* start = p++;
    Spec s = ParseSpec(p, ap);
    const char16_t conversion = *p;
    if (conversion == 0) {  // the format ends inside a conversion: copy it through
      out.append(start, p);
      break;
    }
    ++p;
    switch (conversion) {
      case u'%': out += u'%'; break;
      case u'd':
      case u'i':
        AppendNumber(out, NarrowSpec(s, "ll", static_cast<char>(conversion)), SignedArgument(s.size, ap));
        break;
      case u'u':
      case u'o':
      case u'x':
      case u'X':
        AppendNumber(out, NarrowSpec(s, "ll", static_cast<char>(conversion)), UnsignedArgument(s.size, ap));
        break;
      case u'a':
      case u'A':
        if (s.precision < 0) s.precision = 13;  // Windows writes every hex digit of a double
        [[fallthrough]];
      case u'f':
      case u'F':
      case u'e':
      case u'E':
      case u'g':
      case u'G': {
        const double value = va_arg(ap, double);
        if (!AppendFastFloat(out, s, conversion, value))
          AppendNumber(out, NarrowSpec(s, "", static_cast<char>(conversion)), value);
        break;
      }
      case u'p': {
        // Windows writes a pointer as all its hex digits, upper case, without "0x".
        Spec hex;
        hex.left = s.left;
        hex.width = s.width;
        hex.precision = 2 * sizeof(void*);
        AppendNumber(out, NarrowSpec(hex, "ll", 'X'),
                     static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(va_arg(ap, void*))));
        break;
      }
      case u's':
      case u'S': AppendText(out, s, IsNarrowText(s, conversion), ap); break;
      case u'c':
      case u'C': AppendCharacter(out, s, IsNarrowText(s, conversion), ap); break;
      case u'n':
        // Writing through a pointer from the argument list is never done: the argument is
        // taken so the ones after it stay in place, and nothing is written or printed.
        (void)va_arg(ap, void*);
        break;
      default:
        out.append(start, p);  // an unknown conversion is copied through as it stands
        break;
    }
  }
  va_end(ap);
  return out;
}

}  // namespace ost
