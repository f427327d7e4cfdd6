// Locale-aware case mapping over ICU, for text of any script (the CString members MakeUpper and
// MakeLower only know Latin-1, as the C library's towupper does for the C locale).
//
// Full mappings: a character may map to several ("ß" upper-cases to "SS"), so the result can be
// longer than the text. The locale matters for a few languages only (Turkish and Azeri dotted
// and dotless i, Lithuanian dots, Greek accents); the thread locale is the Windows one
// (Locale.h). Unpaired surrogates pass through unchanged.
#pragma once

#include <string_view>

#include "platform/CString.h"
#include "platform/Locale.h"

namespace ost {

// The text upper-cased in the locale of the identifier (an unknown one maps as the root
// locale does).
CString ToUpperInLocale(std::u16string_view text, LCID locale);
// The same in the calling thread's locale (GetThreadLocale).
CString ToUpperInThreadLocale(std::u16string_view text);
// Full case folding, the locale-independent form for caseless matching: two texts that differ
// only in case (in any script, full-width Latin included) fold to the same text.
CString FoldCase(std::u16string_view text);
// True when `needle` occurs in `text` ignoring case (both folded); an empty needle always does.
bool ContainsIgnoringCase(std::u16string_view text, std::u16string_view needle);

}  // namespace ost
