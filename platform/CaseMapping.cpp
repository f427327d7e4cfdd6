/*
 * Changes case by giving ICU a buffer and trimming it to the length ICU reports. Upper-casing
 * first turns the Windows locale into an ICU id, while folding takes no locale. Both go through
 * one helper that handles sizing, the retry and failures, and the substring test searches folded
 * copies.
 */
#include "platform/CaseMapping.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <limits>
#include <string>

namespace ost {

namespace {

// The ICU locale id of a Windows locale: "tr-TR" becomes "tr_TR"; "" (the root) when unknown.
std::string IcuLocaleOf(LCID locale) {
  std::string id;
  for (char16_t c : LocaleNameOfLangID(LANGIDFROMLCID(locale))) {
    if (c >= 0x80) return {};
    id.push_back(c == u'-' ? '_' : static_cast<char>(c));
  }
  return id;
}

// Runs one ICU mapping with a first guess of the size and a second call of the exact size it
// asks for.
template <class Map>
CString Mapped(std::u16string_view text, Map map) {
  if (text.empty()) return CString();
  // Keeps lengths within int32_t even if a mapping triples the text; longer input gives an empty
  // string.
  if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 3)) return CString();
  const int32_t length = static_cast<int32_t>(text.size());
  // Eight spare units usually avoid a second call: "ß" gets 9 and needs 2.
  std::u16string out(text.size() + 8, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t needed = map(out.data(), static_cast<int32_t>(out.size()), text.data(), length, &status);
  if (status == U_BUFFER_OVERFLOW_ERROR && needed > 0) {
    out.assign(static_cast<size_t>(needed), u'\0');
    // ICU returns at once when status already holds an error, so the retry needs it cleared.
    status = U_ZERO_ERROR;
    needed = map(out.data(), needed, text.data(), length, &status);
  }
  // On failure the text comes back unmapped. An exactly filled buffer only raises a warning, which
  // U_FAILURE ignores.
  if (U_FAILURE(status) || needed < 0) return CString(std::u16string(text));
  out.resize(static_cast<size_t>(needed));
  return CString(out);
}

}  // namespace

CString ToUpperInLocale(std::u16string_view text, LCID locale) {
  const std::string id = IcuLocaleOf(locale);
  return Mapped(text, [&id](UChar* dest, int32_t capacity, const UChar* src, int32_t length, UErrorCode* status) {
    return u_strToUpper(dest, capacity, src, length, id.c_str(), status);
  });
}

CString ToUpperInThreadLocale(std::u16string_view text) { return ToUpperInLocale(text, GetThreadLocale()); }

CString FoldCase(std::u16string_view text) {
  return Mapped(text, [](UChar* dest, int32_t capacity, const UChar* src, int32_t length, UErrorCode* status) {
    return u_strFoldCase(dest, capacity, src, length, U_FOLD_CASE_DEFAULT, status);
  });
}

bool ContainsIgnoringCase(std::u16string_view text, std::u16string_view needle) {
  if (needle.empty()) return true;
  // Folding can lengthen either side: "STRASSE" contains "ß" because both hold "ss".
  return FoldCase(text).str().find(FoldCase(needle).str()) != std::u16string::npos;
}

}  // namespace ost
