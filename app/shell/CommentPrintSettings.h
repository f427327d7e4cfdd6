// The comment-print ("seal") settings and the program's identity texts.
//
// The seal values live in the section "<product name> <version text> Seal" of the subkey
// "Seal" of the profile key: ten comment texts "SealName01".."SealName10" (default empty), ten
// check flags "SealCheck01".."SealCheck10" (default 0) and "SealFiledSize" (default 15). They
// are read once at start-up and written by the Comment Print Settings command, under the
// profile name "<profile name>\Seal", the profile name being put back afterwards.
#pragma once

#include <array>
#include <cstdint>

#include "dialogs/SealDialog.h"
#include "platform/CString.h"
#include "platform/Profile.h"

namespace ost {

// The product family (string 801) and name (string 802) from the program's own string table
// (no language file is loaded when they are read), and the version texts and words.
struct SProgramIdentity {
  CString productFamily;
  CString familyVersion;
  uint32_t familyVersionWord = 0x10101;
  CString productName;
  CString productVersion;
  uint32_t productVersionWord = 0x10101;
};
SProgramIdentity LoadProgramIdentity();

// The seal settings as the profile keeps them: a size not stored reads as 15.
struct SCommentPrintSettings : SSealSettings {
  SCommentPrintSettings() { fieldSize = 15; }
};

// False when the profile has no registry key (nothing read; the defaults stand).
bool ReadCommentPrintSettings(CWinAppProfile& profile, const SProgramIdentity& identity,
                              SCommentPrintSettings& settings);
bool WriteCommentPrintSettings(CWinAppProfile& profile, const SProgramIdentity& identity,
                               const SCommentPrintSettings& settings);
// The ticked boxes' titles and the size become the comment boxes of every printed page header.
void ApplyCommentPrintSettings(const SCommentPrintSettings& settings);

}  // namespace ost
