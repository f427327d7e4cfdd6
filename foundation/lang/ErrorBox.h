// The numbered message box: a prefix letter for the kind of message (E error, W warning,
// M information), the message number with "%04d", a line feed and the message, e.g. "E0212\n"
// followed by "Can't read file.".
//
// The captions and icons of the three styles, and a table of numbered messages that do not come
// from the language strings, exist in nine languages; the language is chosen at every call by
// the calling thread's locale (which the language switch sets), so a box shown from another
// thread follows that thread's locale.
//
// The message is shown as it stands, never used as a format.
#pragma once

#include <array>
#include <cstdint>

#include "platform/CString.h"
#include "platform/Locale.h"
#include "platform/MessageBox.h"

namespace ost {

enum class ErrorBoxLanguage {
  English,
  Japanese,
  SimplifiedChinese,
  TraditionalChinese,
  German,
  French,
  Italian,
  Korean,
  Russian,
};
inline constexpr int kErrorBoxLanguageCount = 9;

// Style indexes.
inline constexpr int kStyleError = 0;
inline constexpr int kStyleWarning = 1;
inline constexpr int kStyleInformation = 2;

struct SMessageStyle {
  const char16_t* caption;  // at most 19 characters
  const char16_t* prefix;   // "E", "W", "M"
  uint32_t iconBits;        // MB_ICONERROR, MB_ICONWARNING, MB_ICONINFORMATION
};

struct SCodeMessage {
  int code;
  int style;
  const char16_t* message;  // at most 255 characters
};

inline constexpr int kCodeTableSize = 20;

// The language of a locale: by its primary language (low 10 bits); Chinese is Simplified when
// the sublanguage bits (locale AND 0xFC00) are 0x0800, else Traditional; languages without
// tables of their own get English.
ErrorBoxLanguage ErrorBoxLanguageOf(LCID locale);

// The tables of one language, and of the calling thread's locale.
std::array<SMessageStyle, 3> CaptionTableOf(ErrorBoxLanguage language);
std::array<SCodeMessage, kCodeTableSize> CodeTableOf(ErrorBoxLanguage language);
std::array<SMessageStyle, 3> SelectCaptionTable();
std::array<SCodeMessage, kCodeTableSize> SelectCodeTable();

// The style index and message of a code in the thread language's table; false when the table
// does not hold the code.
bool LookupCodeMessage(int code, int& style, CString& message);

// Caption, prefix letter and icon bits of a style in the thread language; false (and nothing
// given) for an index outside 0-2.
bool GetMessageStyle(int style, CString& caption, CString& prefix, uint32_t& iconBits);

// The text of a numbered box: prefix + "%04d\n" of the number + message, cut to
// kMaxBoxTextLength characters.
inline constexpr int kMaxBoxTextLength = 279;
CString ComposeCodeMessageText(const CString& prefix, int number, const CString& message);

// Shows a numbered box; answers the box's result (the button pressed). For a style outside 0-2
// the caption and prefix are empty and there is no icon. The box's buttons take the language of
// the low 16 bits of the thread locale, which is recorded in the locale record first.
int ShowCodeMessageBox(HWND owner, int number, int style, const CString& message, uint32_t type);

// Shows the message of a code of the table, with an extra text on a line of its own when one is
// given (message, line feed and extra text cut to kMaxTableMessageLength characters). Answers
// the box's result, or 0 without showing anything when the table does not hold the code.
inline constexpr int kMaxTableMessageLength = 275;
int ShowTableMessage(HWND owner, int code, uint32_t type, const char16_t* extra = nullptr);

}  // namespace ost
