// Recorder texts: which code page a file's texts use, the recorders' own byte values for the
// degree and micro signs and a few others (rewritten in place so that a text displays, or so
// that a recorder can show it), and the localized texts of start/stop causes, start and stop
// modes and of the device family that wrote a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/CString.h"
#include "platform/Locale.h"

namespace ost {

// --- Languages and code pages ------------------------------------------------------------

// The system UI language code from the primary language of the system default language:
// 1 Japanese, 2 English, 3 French, 4 German, 5 Russian, 6 Spanish, 7 Italian, 8 Portuguese,
// 0 any other. The English name goes to *name (empty for 0), *reserved becomes 0 and *langId
// the system default language. The code is remembered: a call with three null pointers answers
// the remembered code (asking the system on the very first call only).
int GetSystemUiLanguage(CString* name = nullptr, uint8_t* reserved = nullptr, LANGID* langId = nullptr);

// The code page of a file language code: 0 the thread locale's code page (Chinese: 936 for the
// People's Republic, 950 otherwise; Japanese 932; Korean 949; Russian 1251; others 1252),
// 1 1252, 2 932, 3 949, 4 936, 5 1251, 6 950, 7 65001 (UTF-8); any other code 0 (CP_ACP).
uint32_t CodePageOfLanguage(int languageCode);
// The code page of the calling thread's locale by the rule above.
uint32_t ThreadLocaleCodePage();

// --- Rewriting recorder bytes ------------------------------------------------------------

// Multi-byte kinds of ConvertRecorderTextEx: which bytes start a character of two or more bytes.
enum RecorderTextKind : int {
  kRecorderTextSingleByte = 0,
  kRecorderTextCp932 = 1,
  kRecorderTextCp949 = 2,  // the EUC form
  kRecorderTextUtf8 = 3,
  kRecorderTextCp932Extended = 5,
  kRecorderTextCp936 = 6,
  kRecorderTextCp950 = 7,
};
// The kind for a code page: 932 -> 1, 949 -> 2, 65001 -> 3, 936 -> 6, 950 -> 7, others 0.
int RecorderTextKindOfCodePage(uint32_t codePage);

// Option word bits.
inline constexpr uint32_t kRecorderTextEncode = 0x10000000;            // direction groups 1 and 3
inline constexpr uint32_t kRecorderTextGroup2 = 0x20000000;            // groups 2 and 3
inline constexpr uint32_t kRecorderTextKeepBlanks = 0x00100000;        // keep trailing blanks
inline constexpr uint32_t kRecorderTextBlankReplacement = 0x01000000;  // R is a blank, else '?'
inline constexpr uint32_t kRecorderTextCaretForE1 = 0x02000000;        // 0xE1 falls back to '^'
// The option words in use.
inline constexpr uint32_t kLoggerTextOptions = 0x0110012F;
inline constexpr uint32_t kOlderRecorderTextOptions = 0x01100100;
// The option bits by which the decoding walk substitutes a byte (0-3, 5, 6, 12-15).
inline constexpr uint32_t kRecorderTextSubstitutionBits = 0x0000F06F;
// Whether the decoding walk under these options leaves every text as it is: it substitutes no
// byte and keeps the blanks (the older recorders' options do).
constexpr bool RecorderTextOptionsKeepEveryText(uint32_t options) {
  return (options & kRecorderTextEncode) == 0 && (options & kRecorderTextSubstitutionBits) == 0 &&
         (options & kRecorderTextKeepBlanks) != 0;
}

// Rewrites the recorder bytes of `buffer` in place. The walk stops at a 0, a line feed or a
// carriage return; a character of the multi-byte kind (all of its bytes inside the buffer) is
// passed over whole; each other byte goes through the substitutions the option word enables;
// unless kRecorderTextKeepBlanks is set, blanks that end the text are cleared to 0. A null
// buffer or a length <= 0 does nothing.
void ConvertRecorderTextEx(uint8_t* buffer, int length, uint32_t options, int uiLanguage, int kind);
// The same with the system UI language and kind 1 under a Japanese thread locale, else 0.
void ConvertRecorderText(uint8_t* buffer, int length, uint32_t options);
// Whether the walk leaves the bytes as they are, under any language, locale and multi-byte
// kind: the options substitute nothing and keep blanks, or the text up to its first 0, line feed
// or carriage return has no byte from '{' up and does not end in a blank that would be cleared.
// The two conversions above return at once for such a text (never while encoding).
bool RecorderTextDecodeLeavesUnchanged(const uint8_t* buffer, int length, uint32_t options);
// ConvertRecorderTextEx's walk for every text, the shortcut above left out (the tests compare
// the two).
void ConvertRecorderTextInFull(uint8_t* buffer, int length, uint32_t options, int uiLanguage, int kind);

// --- Bounded conversion to wide text -----------------------------------------------------

// The text of a fixed field of `size` bytes (ending at its first 0 or at its last byte, never
// read past) converted with the code page.
std::u16string FieldToWide(uint32_t codePage, const void* field, size_t size);
// Copies a text into a wide buffer of `capacity` units: at most capacity - 1 units (a surrogate
// pair is never cut) and a terminating 0; answers the units copied. Nothing for capacity <= 0.
int CopyToWideBuffer(std::u16string_view text, char16_t* out, int capacity);

struct CharacterPair {
  uint16_t from;
  uint16_t to;
};
// Converts a field with the code page into the wide buffer, then replaces each character that
// equals the `from` of a pair by its `to` (the first matching pair wins). Answers the length.
int ConvertWithCharacterTable(uint32_t codePage, const void* text, size_t textSize, char16_t* wide, int capacity,
                              std::span<const CharacterPair> pairs);

// --- Cause, mode and family texts --------------------------------------------------------
// Each comes from the language strings; `alternate` selects the second string table. The texts
// are returned as values: callers may keep them as long as they like.

// Present with cause 8 (running): the user name itself. Otherwise "[%s]" of the cause's text
// (a cause outside 0-12 counts as 0), or of "None" when the cause is not present.
CString StartCauseText(bool present, int cause, const char16_t* userName, bool alternate);
// As StartCauseText, present when none of the flags is set and the cause is not 10.
CString StartCauseTextAuto(int flag1, int flag2, int flag3, int cause, const char16_t* userName, bool alternate);
// The stopped-by text: present with stop mode 1 and cause 8: the user name; otherwise "[%s]" of
// "None" (not present), the cause's text (stop mode 1), "Data Count" (4, 5), "Running"
// (2, 3, 6, 7) or "Unknown".
CString StartCauseTextByType(bool present, int cause, int stopMode, const char16_t* userName, bool alternate);
// Start modes 0-9 and stop modes 0-10 (outside: 0), without brackets.
CString StartModeText(int startMode, bool alternate);
CString StopModeText(int stopMode, bool alternate);
// "Viewer" when the viewer wrote the file, else "TRIG" for a trigger, else the family of the
// family code's top byte ("Unknown" for an unknown byte).
CString WriterFamilyText(bool writtenByViewer, bool trigger, uint32_t familyCode);

}  // namespace ost
