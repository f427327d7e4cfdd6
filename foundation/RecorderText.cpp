#include "foundation/RecorderText.h"

#include <algorithm>
#include <atomic>

#include "platform/CodePage.h"

namespace ost {

namespace {

std::atomic<int> g_systemUiLanguage{-1};  // -1 until first asked

struct UiLanguage {
  uint16_t primary;
  int code;
  const char16_t* name;
};
constexpr UiLanguage kUiLanguages[] = {
    {LANG_JAPANESE, 1, u"Japanese"}, {LANG_ENGLISH, 2, u"English"},       {LANG_FRENCH, 3, u"French"},
    {LANG_GERMAN, 4, u"German"},     {LANG_RUSSIAN, 5, u"Russian"},       {LANG_SPANISH, 6, u"Spanish"},
    {LANG_ITALIAN, 7, u"Italian"},   {LANG_PORTUGUESE, 8, u"Portuguese"},
};

bool ThreadLocaleIsJapanese() { return PRIMARYLANGID(LANGIDFROMLCID(GetThreadLocale())) == LANG_JAPANESE; }

bool InRange(uint8_t b, uint8_t low, uint8_t high) { return b >= low && b <= high; }

// True when the `count` bytes after `at` lie inside the buffer and each in [low, high] or in
// [low2, high2].
bool Followed(const uint8_t* p, int at, int length, int count, uint8_t low, uint8_t high, uint8_t low2 = 1,
              uint8_t high2 = 0) {
  for (int k = 1; k <= count; ++k) {
    if (at + k >= length) return false;
    const uint8_t b = p[at + k];
    if (!InRange(b, low, high) && !InRange(b, low2, high2)) return false;
  }
  return true;
}

// The length of the multi-byte character at `at`, or 1 when the byte stands alone.
int CharacterLength(int kind, const uint8_t* p, int at, int length) {
  const uint8_t b = p[at];
  switch (kind) {
    case kRecorderTextCp932:
    case kRecorderTextCp932Extended: {
      const bool lead = InRange(b, 0x81, 0x9F) || InRange(b, 0xE0, kind == kRecorderTextCp932 ? 0xEF : 0xFC);
      return lead && Followed(p, at, length, 1, 0x40, 0x7E, 0x80, 0xFC) ? 2 : 1;
    }
    case kRecorderTextCp949:
      if (b == 0x8F) return Followed(p, at, length, 2, 0xA1, 0xFE) ? 3 : 1;
      if (b == 0x8E || InRange(b, 0xA1, 0xFE)) return Followed(p, at, length, 1, 0xA1, 0xFE) ? 2 : 1;
      return 1;
    case kRecorderTextUtf8: {
      const int more = InRange(b, 0xC0, 0xDF) ? 1 : InRange(b, 0xE0, 0xEF) ? 2 : InRange(b, 0xF0, 0xF7) ? 3 : 0;
      return more && Followed(p, at, length, more, 0x80, 0xBF) ? more + 1 : 1;
    }
    case kRecorderTextCp936: return InRange(b, 0xA1, 0xF7) && Followed(p, at, length, 1, 0xA1, 0xFE) ? 2 : 1;
    case kRecorderTextCp950:
      return InRange(b, 0x81, 0xFE) && Followed(p, at, length, 1, 0x40, 0x7E, 0xA1, 0xFE) ? 2 : 1;
    default: return 1;
  }
}

struct Substitution {
  uint32_t options;
  bool known;  // the language counts as known
  bool japaneseLocale;
  bool targetCanShow;   // the target shows the Japanese substitutes
  uint8_t replacement;  // R

  bool On(int bit) const { return (options >> bit) & 1; }

  uint8_t Decode(uint8_t b, bool group2) const {
    const bool japanese = known && targetCanShow;
    const uint8_t forE1 = japaneseLocale ? 0xDF : 0xB0;
    const uint8_t forE3 = japaneseLocale ? 'u' : 0xB5;
    switch (b) {
      case 0xE1: return On(0) ? (japanese ? forE1 : (On(25) ? '^' : replacement)) : b;
      case 0xE2: return On(1) ? replacement : b;
      case 0xE3: return On(2) ? (japanese ? forE3 : replacement) : b;
      case '{': return On(12) ? (japanese ? forE3 : replacement) : b;
      case 0xE4: return On(3) ? (!group2 && known ? 'e' : replacement) : b;
      case 0xE6: return On(5) ? (group2 && known ? 'e' : replacement) : b;
      case 0xE7: return On(6) ? replacement : b;
      case '|': return On(13) ? replacement : b;
      case '}': return On(14) ? (known && japaneseLocale && targetCanShow ? 0xB2 : replacement) : b;
      case '~': return On(15) ? (known && japaneseLocale && targetCanShow ? 0xB3 : replacement) : b;
      default: return b;
    }
  }

  uint8_t Encode(uint8_t b) const {
    switch (b) {
      case 0xB0:
      case 0xDF: return (On(0) || On(8)) ? (On(8) ? '^' : 0xE1) : b;
      case 0xB2: return On(14) ? '}' : b;
      case 0xB3: return On(15) ? '~' : b;
      case 0xB5: return (On(2) || On(12)) ? (On(12) ? '{' : 0xE3) : b;
      case '?': return ' ';
      default: return b;
    }
  }
};

// GetSystemUiLanguage found from the system language. Out of line, so that the remembered answer
// saves no registers for it.
[[gnu::noinline]] int FindSystemUiLanguage(CString* name, uint8_t* reserved, LANGID* langId) {
  const LANGID id = GetSystemDefaultLangID();
  int code = 0;
  const char16_t* english = u"";
  for (const auto& l : kUiLanguages) {
    if (l.primary == PRIMARYLANGID(id)) {
      code = l.code;
      english = l.name;
    }
  }
  if (name) *name = english;
  if (reserved) *reserved = 0;
  if (langId) *langId = id;
  g_systemUiLanguage.store(code);
  return code;
}

}  // namespace

int GetSystemUiLanguage(CString* name, uint8_t* reserved, LANGID* langId) {
  if (!name && !reserved && !langId) {
    const int remembered = g_systemUiLanguage.load();
    if (remembered >= 0) return remembered;
  }
  return FindSystemUiLanguage(name, reserved, langId);
}

uint32_t ThreadLocaleCodePage() {
  const LANGID id = LANGIDFROMLCID(GetThreadLocale());
  switch (PRIMARYLANGID(id)) {
    case LANG_CHINESE: return SUBLANGID(id) == SUBLANG_CHINESE_SIMPLIFIED ? 936 : 950;
    case LANG_JAPANESE: return 932;
    case LANG_KOREAN: return 949;
    case LANG_RUSSIAN: return 1251;
    default: return 1252;
  }
}

uint32_t CodePageOfLanguage(int languageCode) {
  switch (languageCode) {
    case 0: return ThreadLocaleCodePage();
    case 1: return 1252;
    case 2: return 932;
    case 3: return 949;
    case 4: return 936;
    case 5: return 1251;
    case 6: return 950;
    case 7: return CP_UTF8;
    default: return CP_ACP;
  }
}

int RecorderTextKindOfCodePage(uint32_t codePage) {
  switch (codePage) {
    case 932: return kRecorderTextCp932;
    case 949: return kRecorderTextCp949;
    case CP_UTF8: return kRecorderTextUtf8;
    case 936: return kRecorderTextCp936;
    case 950: return kRecorderTextCp950;
    default: return kRecorderTextSingleByte;
  }
}

bool RecorderTextDecodeLeavesUnchanged(const uint8_t* buffer, int length, uint32_t options) {
  if (options & kRecorderTextEncode) return false;
  // Nothing to substitute and no blanks to clear (the older recorders' options).
  if (RecorderTextOptionsKeepEveryText(options)) return true;
  const bool keepBlanks = (options & kRecorderTextKeepBlanks) != 0;
  if (!buffer || length <= 0) return true;
  // Bytes below '{' are never substituted and start no multi-byte character of any kind, so
  // such a text changes only by the blanks that end it.
  int i = 0;
  for (; i < length; ++i) {
    const uint8_t b = buffer[i];
    if (b == 0 || b == '\n' || b == '\r') break;
    if (b >= '{') return false;
  }
  return keepBlanks || i == 0 || buffer[i - 1] != ' ';
}

void ConvertRecorderTextInFull(uint8_t* buffer, int length, uint32_t options, int uiLanguage, int kind) {
  if (!buffer || length <= 0) return;
  const bool japaneseLocale = ThreadLocaleIsJapanese();
  Substitution s;
  s.options = options;
  s.japaneseLocale = japaneseLocale;
  s.known = japaneseLocale ? uiLanguage == 1 : (uiLanguage >= 1 && uiLanguage <= 8);
  s.targetCanShow = japaneseLocale ? (kind == kRecorderTextSingleByte || kind == kRecorderTextCp932 ||
                                      kind == kRecorderTextCp932Extended)
                                   : kind == kRecorderTextSingleByte;
  s.replacement = (options & kRecorderTextBlankReplacement) ? ' ' : '?';
  const bool encode = (options & kRecorderTextEncode) != 0;
  const bool group2 = (options & kRecorderTextGroup2) != 0;
  const bool keepBlanks = (options & kRecorderTextKeepBlanks) != 0;

  int i = 0;
  int blanksFrom = -1;  // start of the run of blanks that may end the text
  while (i < length) {
    const int n = CharacterLength(kind, buffer, i, length);
    if (n > 1) {
      i += n;
      blanksFrom = -1;
      continue;
    }
    const uint8_t b = buffer[i];
    if (b == 0 || b == '\n' || b == '\r') break;
    const uint8_t c = encode ? s.Encode(b) : s.Decode(b, group2);
    buffer[i] = c;
    if (!keepBlanks) {
      if (c == ' ') {
        if (blanksFrom < 0) blanksFrom = i;
      } else {
        blanksFrom = -1;
      }
    }
    ++i;
  }
  if (blanksFrom >= 0) {
    for (int k = blanksFrom; k < i; ++k) buffer[k] = 0;
  }
}

void ConvertRecorderTextEx(uint8_t* buffer, int length, uint32_t options, int uiLanguage, int kind) {
  if (RecorderTextDecodeLeavesUnchanged(buffer, length, options)) return;
  ConvertRecorderTextInFull(buffer, length, options, uiLanguage, kind);
}

void ConvertRecorderText(uint8_t* buffer, int length, uint32_t options) {
  // The language and the locale are not asked for a text the walk leaves as it is.
  if (RecorderTextDecodeLeavesUnchanged(buffer, length, options)) return;
  ConvertRecorderTextInFull(buffer, length, options, GetSystemUiLanguage(),
                            ThreadLocaleIsJapanese() ? kRecorderTextCp932 : kRecorderTextSingleByte);
}

std::u16string FieldToWide(uint32_t codePage, const void* field, size_t size) {
  if (!field || size == 0) return {};
  const auto* p = static_cast<const char*>(field);
  size_t n = 0;
  while (n < size && p[n] != 0) ++n;
  return MultiByteToWide(codePage, std::string_view(p, n));
}

int CopyToWideBuffer(std::u16string_view text, char16_t* out, int capacity) {
  if (!out || capacity <= 0) return 0;
  size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
  if (n > 0 && n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
  for (size_t i = 0; i < n; ++i) out[i] = text[i];
  out[n] = 0;
  return static_cast<int>(n);
}

int ConvertWithCharacterTable(uint32_t codePage, const void* text, size_t textSize, char16_t* wide, int capacity,
                              std::span<const CharacterPair> pairs) {
  std::u16string s = FieldToWide(codePage, text, textSize);
  for (auto& c : s) {
    for (const auto& pair : pairs) {
      if (c == pair.from) {
        c = pair.to;
        break;
      }
    }
  }
  return CopyToWideBuffer(s, wide, capacity);
}

}  // namespace ost
