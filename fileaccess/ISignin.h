// The second interface of the readers that know secured data files (user table, login settings
// and up to three levels of electronic signatures). In a reader object it is the second base
// after IFileAccess, so both interfaces reach the same reader; callers obtain it from an open
// reader and never delete the reader through it while the IFileAccess side is still in use.
//
// Results are the FaResult codes of IFileAccess. AddSignature and RecordUserAction change only
// the reader's content in memory; SaveSignatures writes what they changed. PrepareSignatureWrite,
// called before them, keeps other programs from writing the file until SaveSignatures releases
// it. No operation throws.
#pragma once

#include <cstdint>

#include "fileaccess/FileAccessRecords.h"

namespace ost {

class ISignin {
 public:
  virtual ~ISignin() = default;

  // For a secured file, prepares the writer and the secure rewrite so that SaveSignatures can
  // run; always kFaOk.
  virtual int32_t PrepareSignatureWrite() = 0;
  // Writes the open secured file again with its new signature blocks: kFaOk done,
  // kFaBadArgument failure, kFaNotSupported the file is not secured.
  virtual int32_t SaveSignatures() = 0;
  // Summary of the file for the signing screen; kFaBadArgument for a null record.
  virtual int32_t GetSignTargetInfo(_SFASignTargetInfo* info) = 0;
  // Writes an entry for the user (by the name of the user-table entry) into the file's log and
  // updates the user's entry so that the user may no longer sign in: GetUser then answers
  // `enabled` 0 for that user.
  virtual int32_t RecordUserAction(int32_t user) = 0;
  // Adds a signature of level index (0-2) + 1 from the record's result, time and two texts.
  virtual int32_t AddSignature(int32_t level, const _SFASignatureInfo* signature) = 0;
  // 1 when the first user-table entry's check byte is set, else 0; kFaIndexOutOfRange when the
  // table has no entry.
  virtual int32_t IsUserCheckOn(int32_t* on) = 0;
  // As IFileAccess::GetSignatureCount and IFileAccess::GetSignature.
  virtual int32_t GetSignatureCount(int32_t* count) = 0;
  virtual int32_t GetSignature(int32_t level, _SFASignatureInfo* signature) = 0;
  virtual int32_t GetUserCount(int32_t* count) = 0;
  // One user-table entry; kFaIndexOutOfRange beyond the last.
  virtual int32_t GetUser(int32_t index, _SFAUserInfo* user) = 0;
  // The integer settings and texts of the login management are passed through unchanged.
  virtual int32_t GetLoginSetting(int32_t* setting) = 0;
  virtual int32_t IsLoginServerOn(int32_t* on) = 0;
  // The two texts of the login management, converted into the buffers of the given capacities
  // in characters.
  virtual int32_t GetLoginServerTexts(int32_t capacity1, char16_t* text1, int32_t capacity2, char16_t* text2) = 0;
  virtual int32_t GetLoginText(int32_t capacity, char16_t* text) = 0;
  virtual int32_t GetPasswordServerCount(int32_t* count) = 0;
  virtual int32_t GetPasswordServer(int32_t index, _SFAPasswordServer* server) = 0;
  virtual int32_t GetLoginOption(int32_t* option) = 0;
  virtual int32_t IsCrossRealmOn(int32_t* on) = 0;
  virtual int32_t GetCrossRealm(int32_t index, _SFACrossRealm* realm) = 0;
  virtual int32_t GetCrossRealmCount(int32_t* count) = 0;
};

}  // namespace ost
