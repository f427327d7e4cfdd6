// Language identifiers and the locale settings of the process and its threads, shaped like the
// Windows NLS calls.
//
// A LANGID is the 16-bit Windows language identifier (primary language in bits 0-9, sublanguage
// in bits 10-15); an LCID adds the sort order in bits 16-19. The known identifiers are those of
// the Windows locale names in LocaleNameToLCID; names and numbers are the ones Windows defines.
//
// The settings are our own, not the C library's locale (numbers are always formatted in the C
// locale, whatever these say):
// - The system default language is taken once from the environment the program starts in
//   (LC_ALL, LC_MESSAGES, LANG: "ja_JP.UTF-8" is ja-JP), en-US when none names a known locale;
//   SetSystemDefaultLangID replaces it (installation settings, tests).
// - Each thread has its own locale and UI language. Until a thread sets them they follow the
//   system default.
#pragma once

#include <cstdint>
#include <string_view>

namespace ost {

using LANGID = uint16_t;
using LCID = uint32_t;

constexpr LANGID MAKELANGID(uint16_t primary, uint16_t sub) { return static_cast<LANGID>((sub << 10) | primary); }
constexpr uint16_t PRIMARYLANGID(LANGID id) { return id & 0x3FF; }
constexpr uint16_t SUBLANGID(LANGID id) { return id >> 10; }
constexpr LCID MAKELCID(LANGID id, uint16_t sort) { return (static_cast<LCID>(sort) << 16) | id; }
constexpr LANGID LANGIDFROMLCID(LCID lcid) { return static_cast<LANGID>(lcid & 0xFFFF); }

inline constexpr uint16_t SORT_DEFAULT = 0;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

inline constexpr uint16_t LANG_NEUTRAL = 0x00;
inline constexpr uint16_t LANG_CHINESE = 0x04;
inline constexpr uint16_t LANG_GERMAN = 0x07;
inline constexpr uint16_t LANG_ENGLISH = 0x09;
inline constexpr uint16_t LANG_SPANISH = 0x0A;
inline constexpr uint16_t LANG_FRENCH = 0x0C;
inline constexpr uint16_t LANG_ITALIAN = 0x10;
inline constexpr uint16_t LANG_JAPANESE = 0x11;
inline constexpr uint16_t LANG_KOREAN = 0x12;
inline constexpr uint16_t LANG_PORTUGUESE = 0x16;
inline constexpr uint16_t LANG_RUSSIAN = 0x19;

inline constexpr uint16_t SUBLANG_DEFAULT = 0x01;
inline constexpr uint16_t SUBLANG_CHINESE_TRADITIONAL = 0x01;
inline constexpr uint16_t SUBLANG_CHINESE_SIMPLIFIED = 0x02;

// The Windows identifier of a locale name ("ja-JP" 0x0411, "es-ES_tradnl" 0x040A), compared
// exactly; 0 for a name that is not one of the known locales. `flags` is accepted and ignored.
LCID LocaleNameToLCID(std::u16string_view name, uint32_t flags = 0);
// The locale name of a known identifier, or an empty view.
std::u16string_view LocaleNameOfLangID(LANGID id);
// True for an identifier of a known locale.
bool IsKnownLangID(LANGID id);

// The system default language; SetSystemDefaultLangID ignores an unknown identifier.
LANGID GetSystemDefaultLangID();
LCID GetSystemDefaultLCID();
LANGID GetUserDefaultLangID();
LCID GetUserDefaultLCID();
LANGID GetSystemDefaultUILanguage();
LANGID GetUserDefaultUILanguage();
bool SetSystemDefaultLangID(LANGID id);

// The calling thread's locale: false (ERROR_INVALID_PARAMETER) for an unknown locale.
// LOCALE_USER_DEFAULT or LOCALE_SYSTEM_DEFAULT makes the thread follow the default again.
LCID GetThreadLocale();
bool SetThreadLocale(LCID lcid);

// The calling thread's UI language. SetThreadUILanguage answers the language now set: the
// argument when it is known, the system default UI language for 0, and 0 (nothing changed) for
// an unknown identifier.
LANGID GetThreadUILanguage();
LANGID SetThreadUILanguage(LANGID id);

// The ANSI code page of a language, for the code pages this program converts: 932 Japanese,
// 949 Korean, 936 Chinese of the PRC and Singapore, 950 other Chinese, 1251 the languages
// written in Cyrillic, 1252 every other language.
uint32_t AnsiCodePageOfLangID(LANGID id);
// The ANSI code page of the system default language.
uint32_t GetACP();

}  // namespace ost
