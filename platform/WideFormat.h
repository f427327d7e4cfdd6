// The one printf-style formatter for system text, with the Windows wide-format rules.
//
// Conversions: %d %i %u %x %X %o %c %s %S %f %lf %e %E %g %G %p %%, with flags "-+ 0#", width,
// precision and "*". Size prefixes follow Windows (LLP64): "h" 16-bit, "l" 32-bit for integers,
// "ll", "I64" 64-bit, "I32" 32-bit, "I" pointer-sized. "%s" and "%ls" take a wide (char16_t)
// text, "%S" and "%hs" a narrow (UTF-8) one; "%c"/"%lc" a wide character, "%C"/"%hc" a narrow
// one. Numbers are always formatted in the C locale.
//
// A null text argument prints "(null)", as the Windows runtime does. An unknown conversion is
// copied through as it stands. "%n" writes nothing: its pointer argument is taken and ignored.
// A precision on "%s" counts UTF-16 units, on "%S" bytes (never cutting a UTF-8 sequence), and
// bounds how far the text is read, so a fixed field without a NUL may be passed with one.
// "%p" is all 16 hex digits in upper case without "0x"; "%a" without a precision writes all 13
// hex digits of the fraction; "L" on a floating conversion reads a double (long double is
// double on Windows). Widths and precisions are limited to 1 << 20.
#pragma once

#include <cstdarg>
#include <string>

namespace ost {

std::u16string FormatWide(const char16_t* format, ...);
std::u16string FormatWideV(const char16_t* format, va_list args);

}  // namespace ost
