/*
 * Shows numbered message boxes in the language of the calling thread's locale. ShowTableMessage
 * looks up a code's style and text, joins the caller's extra line and passes on to
 * ShowCodeMessageBox, which fetches the style's caption and icon, composes the text and opens the
 * box. No state is kept here between calls: each lookup reads the thread locale again.
 */
#include "foundation/lang/ErrorBox.h"

#include "foundation/lang/LocaleInfo.h"
#include "platform/WideFormat.h"

namespace ost {

namespace {

// Cuts a text to `limit` units without leaving half of a surrogate pair at the end.
void CutTo(std::u16string& text, size_t limit) {
  if (text.size() <= limit) return;
  text.resize(limit);
  // A high surrogate in last place has lost its low half to the cut, so the result can be limit -
  // 1 units long.
  if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
}

}  // namespace

ErrorBoxLanguage ErrorBoxLanguageOf(LCID locale) {
  switch (locale & 0x3FF) {
    case LANG_CHINESE:
      // 0x0804 leaves 0x0800 and is Simplified; 0x0404 leaves 0x0400 and is Traditional.
      return (locale & 0xFC00) == 0x0800 ? ErrorBoxLanguage::SimplifiedChinese : ErrorBoxLanguage::TraditionalChinese;
    case LANG_GERMAN: return ErrorBoxLanguage::German;
    case LANG_FRENCH: return ErrorBoxLanguage::French;
    case LANG_ITALIAN: return ErrorBoxLanguage::Italian;
    case LANG_JAPANESE: return ErrorBoxLanguage::Japanese;
    case LANG_KOREAN: return ErrorBoxLanguage::Korean;
    case LANG_RUSSIAN: return ErrorBoxLanguage::Russian;
    default: return ErrorBoxLanguage::English;
  }
}

std::array<SMessageStyle, 3> SelectCaptionTable() { return CaptionTableOf(ErrorBoxLanguageOf(GetThreadLocale())); }

std::array<SCodeMessage, kCodeTableSize> SelectCodeTable() {
  return CodeTableOf(ErrorBoxLanguageOf(GetThreadLocale()));
}

bool LookupCodeMessage(int code, int& style, CString& message) {
  // The range-for keeps the returned table alive for the whole loop, so `entry` stays valid.
  for (const SCodeMessage& entry : SelectCodeTable()) {
    if (entry.code != code) continue;
    style = entry.style;
    message = entry.message;
    return true;
  }
  return false;
}

bool GetMessageStyle(int style, CString& caption, CString& prefix, uint32_t& iconBits) {
  // Must come before the table is indexed, as it has three entries.
  if (style < 0 || style > 2) return false;
  const SMessageStyle s = SelectCaptionTable()[style];
  caption = s.caption;
  prefix = s.prefix;
  iconBits = s.iconBits;
  return true;
}

CString ComposeCodeMessageText(const CString& prefix, int number, const CString& message) {
  // Four digits are a minimum: 7 gives "0007", 12345 stays whole.
  std::u16string text = prefix.str() + FormatWide(u"%04d\n", number) + message.str();
  CutTo(text, kMaxBoxTextLength);
  return CString(std::move(text));
}

int ShowCodeMessageBox(HWND owner, int number, int style, const CString& message, uint32_t type) {
  CString caption, prefix;
  uint32_t iconBits = 0;
  GetMessageStyle(style, caption, prefix, iconBits);  // nothing for a style outside 0-2
  const CString text = ComposeCodeMessageText(prefix, number, message);
  const LCID locale = GetThreadLocale();
  CLocaleInfo::Instance().RecordThreadLocale(locale);
  return MessageBoxEx(owner, text, caption, type | iconBits, LANGIDFROMLCID(locale));
}

int ShowTableMessage(HWND owner, int code, uint32_t type, const char16_t* extra) {
  int style = 0;
  CString message;
  if (!LookupCodeMessage(code, style, message)) return 0;
  if (extra) {
    std::u16string joined = message.str() + u"\n" + extra;
    // A message of 275 units behind the 6 of "E0212\n" makes 281, so ComposeCodeMessageText still
    // cuts the last two.
    CutTo(joined, kMaxTableMessageLength);
    message = CString(std::move(joined));
  }
  return ShowCodeMessageBox(owner, code, style, message, type);
}

}  // namespace ost
