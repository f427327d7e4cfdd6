// The language strings: every user-visible text by its string id, from the language file of the
// current language, else from the built-in string table (resources/strings.tsv).
//
// This is the interface the rest of the program uses; CMLLanguageManager (LanguageManager.h)
// holds the state behind it. The symbol constants of the string ids are in the generated header
// "resources/ResourceIds.h".
//
//   CString text;
//   if (LoadLangString(IDS_UNKNOWN, &text)) ...
//   FormatLangString(&text, IDS_SOME_FORMAT, fileName.c_str(), count);
//
// A text from the language file is used as a format only when its conversion specifications
// are those of the built-in text (CheckFormatSpecs); otherwise the built-in format is used. A
// CString argument is passed as .c_str().
#pragma once

#include <cstdarg>
#include <cstdint>
#include <vector>

#include "platform/CString.h"
#include "platform/Locale.h"
#include "platform/LogFont.h"

namespace ost {

// The text of a string id; true when one was found (the output is left alone otherwise).
bool LoadLangString(unsigned id, CString* out);
// The same as a value: the text, or an empty text when there is none.
CString LoadLangString(unsigned id);
// A count that moves on whenever the texts of the string ids may have changed (the language
// file read again, another language made current, the manager started anew): a text kept
// from LoadLangString is the current one while the count stays.
uint64_t LangTextsGeneration();

// Formats the text of `id` with printf-style arguments (the Windows wide-format rules) into
// *out, cut to 2,047 characters. False, and *out untouched, when `out` is null or the id has
// no text anywhere.
bool FormatLangString(CString* out, unsigned id, ...);
bool FormatLangStringV(CString* out, unsigned id, va_list args);

// The conversion specifications of a text, in order ("%%" is not one).
void CollectFormatSpecs(const char16_t* text, std::vector<CString>& specs);
// True when both texts have the same specifications in the same order.
bool CheckFormatSpecs(const char16_t* a, const char16_t* b);

// Start-up settings, made by the application shell before the language manager initializes:
// the path of the language file (null changes nothing), and whether the chosen language may be
// kept in the profile value "LANGID" (0 in the print and convert modes).
void SetLanguageFilePath(const char16_t* path);
void SetLanguageStoreFlag(int store);

// The current language's font; false when `out` is null or no language of the file is current.
bool GetCurrentLanguageFont(LOGFONTW* out);

// Makes a language the calling thread's locale and UI language; true when both took it.
bool ApplyThreadLanguage(LANGID id);

}  // namespace ost
