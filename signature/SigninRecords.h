// The records of a signing that the sign-in groups, the sign-in file and the signature screens
// pass between them: a signature level as the group keeps it, a user of the file's table, and the
// group's entry for that user. Texts are char16_t arrays ending in a zero; a longer text is cut
// to the field when it is copied in (CopyField).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fileaccess/FATime.h"

namespace ost {

inline constexpr int kSigninLevelCount = 3;
inline constexpr int kSigninNameChars = 32;     // user name, user ID, password
inline constexpr int kSigninPathChars = 260;    // file paths and the backup folder
inline constexpr int kSigninMaxFilePath = 240;  // longest data-file path that can be opened

// The group's copy of one signature level of the reference file.
struct SSigninSignature {
  int32_t status;      // -1 when the level is not signed, else the verdict (0 Pass, 1 Fail)
  int32_t levelNamed;  // 1 when the file names the level
  char16_t levelName[24];
  char16_t userName[32];
  char16_t comment[64];
  SFATime time;
};

// A user of a file's table. Holds the user's password: wiped (SecureZero) wherever a copy ends.
struct SSigninUser {
  int32_t enabled;           // 1 usable: the reader's user kind is neither 0 nor 3
  int32_t levelMask;         // bit n allows signature level n; 7 all three
  int32_t signinPermission;  // must be 1 to sign in
  int32_t localPassword;     // 1 when the file keeps the user's password
  int32_t allLevels;         // 1 when the mask is 7
  char16_t userName[kSigninNameChars];
  char16_t userId[kSigninNameChars];
  char16_t password[kSigninNameChars];
};

// The group's entry of a user.
struct SSigninUserEntry {
  int32_t signinNumber;  // -1 while the user is not signed in
  int32_t failureCount;  // wrong passwords since the last good one
  SSigninUser user;
};

// The text of a field up to its zero (or the whole field when it has none).
template <size_t N>
std::u16string_view FieldText(const char16_t (&field)[N]) {
  size_t n = 0;
  while (n < N && field[n] != 0) ++n;
  return std::u16string_view(field, n);
}

// Copies a text into a field, cut to the field's room (never inside a surrogate pair), and ends
// it with a zero.
template <size_t N>
void CopyField(char16_t (&field)[N], std::u16string_view text) {
  size_t n = text.size() < N - 1 ? text.size() : N - 1;
  if (n < text.size() && n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
  for (size_t i = 0; i < n; ++i) field[i] = text[i];
  for (size_t i = n; i < N; ++i) field[i] = 0;
}

}  // namespace ost
