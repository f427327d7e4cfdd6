// Code-page conversion shaped like the Windows MultiByteToWideChar / WideCharToMultiByte pair,
// for the code pages the recorders and the program's own files use: 932, 936, 949, 950, 1251,
// 1252 and UTF-8 (65001). CP_ACP and CP_THREAD_ACP stand for the ANSI code page of the system
// default language and of the calling thread's locale (Locale.h).
//
// The tables are glibc's iconv (CP932, never SHIFT_JIS: byte 0x5C is the backslash and 0x7E the
// tilde), wrapped here once. Where Windows maps a byte that iconv rejects, the Windows mapping
// is used, in both directions:
//   1252: 0x81, 0x8D, 0x8F, 0x90, 0x9D <-> U+0081, U+008D, U+008F, U+0090, U+009D
//   1251: 0x98 <-> U+0098
//   932:  0x80 <-> U+0080, 0xA0 <-> U+F8F0, 0xFD, 0xFE, 0xFF <-> U+F8F1, U+F8F2, U+F8F3
//   936:  0xFF <-> U+F8F5; the user-defined areas 0xAAA1-0xAFFE, 0xF8A1-0xFEFE and
//         0xA140-0xA7A0 <-> U+E000-U+E765, and the positions its rows leave free (in rows
//         0xA2-0xA9, 0xD7FA-0xD7FE, 0xFE50-0xFEA0) <-> U+E766-U+E864
//   949:  0x80 <-> U+0080, 0xFF <-> U+F8F7; 0xC9A1-0xC9FE, 0xFEA1-0xFEFE <-> U+E000-U+E0BB
//   950:  0xFF <-> U+F8F8; 0xFA40-0xFEFE, 0x8E40-0xA0FE, 0x8140-0x8DFE <-> U+E000-U+F6B0
//         (glibc maps the fourth area, 0xC6A1-0xC8FE <-> U+F6B1-U+F848, itself)
// Each user-defined area runs lead by lead over the page's trail bytes, as Windows numbers it.
// UTF-8 goes through TextCodec.h.
//
// Invalid input (without MB_ERR_INVALID_CHARS): in a double-byte code page a lead byte whose
// next byte lies in the page's trail-byte range but names no character gives one default
// character for both bytes, and what follows is kept; a lead byte followed by any other byte
// (or by the end) gives a default character for the lead byte alone, and the next byte is read
// afresh; any other byte that names no character gives one default character. The default character is U+30FB (the
// katakana middle dot) for 932 and '?' for the other pages; UTF-8 uses U+FFFD.
//
// Wide to multi-byte: a character the code page cannot show becomes the default character
// ('?' unless one is given) and *usedDefaultChar is set. There is no "best fit" substitution
// (as with WC_NO_BEST_FIT_CHARS). A surrogate pair counts as one character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ost {

inline constexpr uint32_t CP_ACP = 0;
inline constexpr uint32_t CP_THREAD_ACP = 3;
inline constexpr uint32_t CP_UTF8 = 65001;

inline constexpr uint32_t MB_PRECOMPOSED = 0x01;
inline constexpr uint32_t MB_ERR_INVALID_CHARS = 0x08;
inline constexpr uint32_t WC_ERR_INVALID_CHARS = 0x80;
inline constexpr uint32_t WC_NO_BEST_FIT_CHARS = 0x400;

// True for the code pages above (after CP_ACP and CP_THREAD_ACP are resolved).
bool IsValidCodePage(uint32_t codePage);

// True when `byte` starts a two-byte character in a double-byte code page (932: 0x81-0x9F and
// 0xE0-0xFC; 936, 949, 950: 0x81-0xFE); false for every byte of the other pages.
bool IsDBCSLeadByteEx(uint32_t codePage, uint8_t byte);

// Windows semantics: `mbLength` -1 converts up to and including the terminating NUL; 0 output
// size asks for the length needed. Answers the number of wide units written (or needed), 0 on
// failure with GetLastError() set: ERROR_INVALID_PARAMETER (bad code page or arguments),
// ERROR_INSUFFICIENT_BUFFER, ERROR_NO_UNICODE_TRANSLATION (invalid input with
// MB_ERR_INVALID_CHARS).
int MultiByteToWideChar(uint32_t codePage, uint32_t flags, const char* mb, int mbLength, char16_t* wide,
                        int wideLength);

// Windows semantics as above. For CP_UTF8 `defaultChar` and `usedDefaultChar` must be null
// (ERROR_INVALID_PARAMETER otherwise); WC_ERR_INVALID_CHARS fails on a lone surrogate.
int WideCharToMultiByte(uint32_t codePage, uint32_t flags, const char16_t* wide, int wideLength, char* mb, int mbLength,
                        const char* defaultChar, int* usedDefaultChar);

// The same conversions on whole texts. An unknown code page gives an empty text.
std::u16string MultiByteToWide(uint32_t codePage, std::string_view mb);
std::string WideToMultiByte(uint32_t codePage, std::u16string_view wide, bool* usedDefaultChar = nullptr);

}  // namespace ost
