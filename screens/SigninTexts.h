// The texts the signing screens share: the file name and folder of a path, the level and verdict
// words, the comment limit of a signature, and wiping a text that held a secret.
#pragma once

#include <cstdint>

#include "platform/CString.h"

namespace ost {

struct SSigninSignature;

// The name and extension of a path, without its folder (up to 256 units each).
CString GetPathFileName(const CString& path);
// The folder of a path without its trailing separator; a file in "/" has the folder "/".
CString GetPathFolder(const CString& path);
// Level 0 "Signature 1", 1 "Signature 2", 2 "Signature 3", any other one blank.
CString GetSignatureLevelText(int level);
// 0 "Pass", 1 "Fail", any other one blank.
CString GetVerdictText(int verdict);
// The level's name from a signature record when it has one (flag set, name not empty), else
// GetSignatureLevelText. A null record gives the default text.
CString SigninLevelName(const SSigninSignature* record, int level);

// The comment limit of a signature: 32 units.
inline constexpr int kSigninCommentUnits = 32;

// Files whose signatures keep their comments as UTF-8 (`utf8`): every character weighs its UTF-8
// bytes plus one (U+0001-U+007F 2, to U+07FF 3, to U+FFFF 4, a surrogate pair 5) and the half of
// the sum, rounded up, may not pass 32; lone surrogates go, and whole characters are removed from
// the end until it fits. Other files: at most 32 bytes in `codePage`, never half a character.
void LimitSignatureComment(bool utf8, uint32_t codePage, CString* text);
// The measure of the UTF-8 rule (half the weight sum, rounded up) of a text without lone surrogates.
int MeasureSignatureComment(const CString& text);

// Overwrites the text's storage and empties it.
void WipeText(CString& text);

}  // namespace ost
