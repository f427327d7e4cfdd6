// CGSigninFile: one secured recorder data file opened for signing inside a sign-in group
// (SigninGroup.h), its parent.
//
// OpenWithBackup first copies the file into the group's backup folder, then opens the file's own
// reader on the data file (never on the copy) and prepares it for signature writing; the reader
// stays open until Close. The file keeps a short summary that the group uses to check that its
// files belong together (IsNextFileOfBatch, HasSameSignatures), records per signature level
// whether signing succeeded, and gives the group typed access to the file's user table, login
// settings and signatures through the reader's ISignin side.
//
// Every reader failure becomes a sign-in code (MapSigninResult) or an accessor's default; nothing
// throws. A file without a reader answers Close and Save -17, AddSignature and RecordUserAction
// false, and its accessors their defaults.
#pragma once

#include <cstdint>
#include <string>

#include "fileaccess/FileAccessRecords.h"
#include "fileaccess/IFileAccess.h"
#include "fileaccess/ISignin.h"
#include "signature/SigninRecords.h"
#include "ui/framework/Core.h"

namespace ost {

// Level states of a file.
enum SigninLevelState : int32_t {
  kLevelSigned = 0,    // added and saved
  kLevelNotSaved = 1,  // added but not saved, or stopped by an earlier file of a batch
  kLevelNotAdded = 2,  // not tried, or refused
};

// A reader result of signature writing as a sign-in code: 0 gives 0; 1 and 2 give -2; 5 gives
// -13; 6, 7 and 8 give -3; 11 gives -14; every other value -17.
int32_t MapSigninResult(int32_t readerResult);

// What a file tells of the recording it belongs to, for the group's checks that its files belong
// together. Unknown values are -1 (texts empty, the batch start zero).
struct SSigninSummary {
  std::u16string batchName;    // at most 64 characters
  int32_t signatureMode = -1;  // 0 batch signing, 1 continuous signing
  SFAGuid batchStart{};        // compared byte for byte
  int64_t firstScan = -1;
  int64_t lastScan = -1;
  int32_t startCause = -1;  // 1: the recording was started by hand (a complete batch)
  int32_t endCause = -1;    // 1: stopped by hand
  int32_t language = -1;    // the file's text language (CodePageOfLanguage)
};

// True when two neighbouring files of a group belong together: the same batch name, signature
// mode and batch start, and no gap between the earlier file's last scan and the later file's
// first (they may touch or overlap).
bool IsNextFileOfBatch(const SSigninSummary& earlier, const SSigninSummary& later);

class CGSigninFile : public CGCore {
  CG_CLASS(CGSigninFile, CGCore)

 public:
  explicit CGSigninFile(CGCore* parent = nullptr, int id = 0);
  // Closes the reader as Close does.
  ~CGSigninFile() override;
  // Closes the reader as Close does, then parks the object in the stock.
  void Dispose() override;
  // The state of a new object: no path, no reader, level states 2, summary unknown.
  void Reset();

  // 0, or -1 (missing), -2 (not signable: no signature side, no user, no level), -3 (path longer
  // than 240 characters, no group above, backup copy or open failed), -13 or -14 (the reader
  // refuses signature writing, or the device information forbids signing), -17.
  int32_t OpenWithBackup(const char16_t* path);
  // Saves the added signatures, then closes and deletes the reader whatever the save answered:
  // 0, the mapped save result, or -17 without a reader.
  int32_t Close();
  // Saves and prepares the reader for further signatures: 0, the first mapped failure, or -17
  // without a reader.
  int32_t Save();
  // Adds and saves the signature of a level: `verdict` 0 Pass, 1 Fail, `time` seconds since 1970.
  // The level state becomes 2 when it is not added (no reader, the level is signed, the reader
  // refuses), else 0 when saved and 1 when the save failed. True when saved.
  bool AddSignature(int level, int verdict, int64_t time, std::u16string_view userName, std::u16string_view comment);
  // True when the level's signature record can be read and shows no signature.
  bool IsLevelFree(int level);
  // Records in the file that the user was disabled (the file bars the user's sign-in and logs
  // it), and saves: true when both succeeded.
  bool RecordUserAction(int userIndex);
  // Equal level counts (above 0) and, level by level, the same status, user name, comment and
  // signing time.
  bool HasSameSignatures(CGSigninFile& other);

  // The user record (see SSigninUser); false when it cannot be read. The record is wiped first.
  bool GetUser(int index, SSigninUser* user);
  int32_t GetUserCount();       // -1 when unavailable
  int32_t GetSignatureCount();  // -1 when unavailable
  // The level's signature record in the group's form; false when it cannot be read.
  bool GetSignature(int level, SSigninSignature* record);
  void SetLevelState(int level, int32_t value);

  // Login settings; each answers its default without a reader or when the reader fails.
  int32_t GetFailureLimit();         // 3: wrong passwords before a user is disabled (0 no limit)
  int32_t GetUserIdCheck();          // 1
  int32_t GetLoginServerFlag();      // 0: 1 when passwords are checked through Kerberos
  int32_t GetCrossRealmFlag();       // 0
  int32_t GetCrossRealmCount();      // -1
  int32_t GetPasswordServerCount();  // -1
  int32_t GetLoginOption();          // 0: the Kerberos etype
  // Texts, read whole (up to 511 characters, so that nothing a field could hold is cut before
  // the check measures it); the outputs are untouched on failure.
  bool GetLoginText(std::u16string& realm);
  bool GetLoginServerTexts(std::u16string& serviceHost, std::u16string& serviceSecret);
  bool GetPasswordServer(int index, int32_t& port, std::u16string& host);
  bool GetCrossRealm(int index, int32_t& port, std::u16string& host, std::u16string& realm);

  // The summary and state.
  const std::u16string& GetPath() const { return path_; }
  const std::u16string& GetBackupPath() const { return backupPath_; }
  const SSigninSummary& GetSummary() const { return summary_; }
  int32_t GetLevelState(int level) const;
  bool IsOpen() const { return reader_ != nullptr; }

 private:
  int32_t OpenReader(const char16_t* path);
  void ReadSummary();
  void CloseReader();

  IFileAccess* reader_ = nullptr;  // owned
  ISignin* signin_ = nullptr;      // the reader's signature side
  int32_t levelStates_[kSigninLevelCount];
  std::u16string path_;
  std::u16string backupPath_;
  SSigninSummary summary_;
};

// A parked file object from the stock (reset) or a new one, last under the group; null when
// memory runs out.
CGSigninFile* CreateSigninFile(CGCore* group);

inline bool IsNextFileOfBatch(const CGSigninFile& earlier, const CGSigninFile& later) {
  return IsNextFileOfBatch(earlier.GetSummary(), later.GetSummary());
}

}  // namespace ost
