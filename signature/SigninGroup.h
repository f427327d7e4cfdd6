// The sign-in groups: the object behind one signing of one or more secured recorder data files.
//
// A group opens its files for signing (each a CGSigninFile child, in the order given; the last
// one is the reference file), makes a backup copy of each first, checks that they belong
// together, keeps the reference file's user table with a failure counter per user, checks
// passwords against the file's own table or through the Kerberos realm the file names, disables
// a user in the files after too many wrong passwords, and adds the signatures to the files.
//
// - CGSigninBatchGroup: the files of one batch, signed together with one signature each that
//   must be the same in every file; signing stops at the first file that fails.
// - CGSigninContinousGroup: files recorded continuously, each signed by itself; a file that does
//   not know, enable or allow the signer (CheckSignable) is left unsigned.
//
// The signature command creates a group (CreateSigninBatchGroup, CreateSigninContinousGroup),
// calls Open (on failure DeleteWorkFolder), SignIn until it succeeds, GetUserInfo, Sign, reads
// GetFileLevelState per file, and ends with CloseFiles and Dispose; the screens read the files
// and signatures in between. Results are the sign-in codes of SigninCodes.h; SignIn answers a
// sign-in number (0 or more) instead of 0.
//
// Passwords and the user table are wiped when they are no longer needed (a reload, CloseFiles,
// Dispose, the destructor). Nothing here writes a secret anywhere: the files get signatures and
// the disabling of a user (by name); the one line this code can write to standard error says
// only that a sign-in came from the wrong thread.
//
// Everything runs on the UI thread. The sign-in numbers come from one counter of the program that
// grows with every successful sign-in, shared with the Kerberos contexts' owner (IsSigninThread):
// SignIn on any other thread checks nothing and answers -11.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "signature/SigninFile.h"
#include "signature/SigninRecords.h"
#include "ui/framework/Core.h"

namespace ost {

// Family flags of a data file (IdentifyFileFamily with bits 4 to 15 cleared) that can be signed:
// the secured-file mark (bits 16 to 23 equal to 4) and one of the family bytes 0x07, 0x08, 0x0A,
// 0x0B, 0x11, 0x12, 0x13, 0x14 and 0x16.
bool IsSignableFileKind(uint32_t flags);
// The family flags of a file as the group compares them; 0 when the file is not recognised.
uint32_t SigninFamilyFlags(const char16_t* path);

class CGSigninGroup : public CGCore {
  CG_CLASS(CGSigninGroup, CGCore)

 public:
  explicit CGSigninGroup(CGCore* parent = nullptr, int id = 0);
  // Wipes the user table; the children (the files) close their readers as they are deleted.
  ~CGSigninGroup() override;
  // Disposes the files (each saves and closes its reader), wipes the user table and parks the
  // group in the stock.
  void Dispose() override;
  // The state of a new group: closed, login server off, failure limit 3, no levels, no users,
  // user-ID check on, no reference file, no backup folder, cross realm off.
  void Reset();

  // ---- The operations the two kinds differ in.
  // Saves and closes every file (all of them, also after a failure), disposes them and closes
  // the group: -17 when a file failed, else 0.
  virtual int32_t CloseFiles();
  // Whether the signed-in user may sign a level of one file (`reason` 0 when signable, else the
  // check that refused it); -23 here (not supported).
  virtual int32_t CheckSignable(int signinNumber, int fileIndex, int level, bool* signable, int32_t* reason);
  // The level state of a file (kLevelSigned, kLevelNotSaved, kLevelNotAdded): -20 closed, -4
  // unknown sign-in number, -15 no such file or level.
  virtual int32_t GetFileLevelState(int signinNumber, int fileIndex, int level, int32_t* state);
  virtual int32_t IsContinuous() const = 0;
  // 0 when the opened files belong together, else -22.
  virtual int32_t ValidateFiles() = 0;
  // Disables the table's user in the files (RecordUserAction); false when that failed.
  virtual bool DisableUser(int userIndex) = 0;
  // Signs every file at the level as the table's user `signer`; 0, or a sign-in code.
  virtual int32_t SignFiles(int level, int verdict, int signer, std::u16string_view comment, int extra) = 0;
  // Opens the files as children: -1 a missing file or an empty list, -2 the first file cannot
  // be signed or no file object could be made, -21 a file of another family than the first,
  // else the first failing OpenWithBackup.
  virtual int32_t OpenFiles(int count, const char16_t* const* paths);
  // The user table from the reference file.
  virtual void LoadUserTable();

  // ---- The group's operations.
  // -13 already open, -3 no backup folder, else OpenFiles' and ValidateFiles' failures; on 0
  // the group is open and `failureLimit` (may be null) receives the reference file's limit.
  int32_t Open(int count, const char16_t* const* paths, int32_t* failureLimit);
  // A sign-in number (0 or more), or -20 closed, -6 unknown user, -7 the user may not sign in,
  // or the password check's code (-8, -10, -11, -16, -19, -20, -21). A wrong password counts as
  // a failure (CheckPassword); the failure that reaches a non-zero limit disables the user in the
  // files and answers -10 with 0 remaining attempts (-17 when the disabling failed).
  // `remaining` receives the attempts left (the limit less the failures, negative without a
  // limit) after a success or a counted failure; `allLevels` and `levelMask` after a success.
  int32_t SignIn(std::u16string_view name, std::u16string_view id, std::u16string_view password, int32_t* remaining,
                 int32_t* allLevels, int32_t* levelMask);
  // -20 closed, -4 unknown sign-in number, else 0 with the user's name, ID and level mask.
  int32_t GetUserInfo(int signinNumber, char16_t (&userName)[kSigninNameChars], char16_t (&userId)[kSigninNameChars],
                      int32_t* levelMask);
  // Applies one signature: -20 closed, -4 unknown sign-in number, -15 level out of range, -9 the
  // level is signed, -5 the user may not sign the level, else SignFiles' result. `verdict` 0
  // Pass, 1 Fail; `extra` is passed on to SignFiles and not used.
  int32_t Sign(int signinNumber, int level, int verdict, std::u16string_view comment, int extra);
  // The reference file's signature record of the level; false without a reference file.
  bool GetSignature(int level, SSigninSignature* record);
  // -20 closed, -15 no such file, else 0 with the file's path.
  int32_t GetFilePath(int fileIndex, char16_t (&path)[kSigninPathChars]);
  int GetFileCount() const;
  bool IsUserIdChecked() const { return userIdCheck_ == 1; }
  // Deletes the backup folder with the copies in it.
  void DeleteWorkFolder();

  bool IsOpen() const { return open_ == 1; }
  const std::u16string& GetBackupFolder() const { return backupFolder_; }
  int32_t GetFailureLimit() const { return failureLimit_; }
  int32_t GetSignatureLevelCount() const { return levelCount_; }
  int32_t GetUserCount() const { return userCount_; }
  // The file at an index among the group's files; null when there is none.
  CGSigninFile* GetFile(int index) const;
  CGSigninFile* GetReferenceFile() const { return reference_; }
  // The whole storage of the user table (also past the users), for checks that it is wiped.
  std::span<const SSigninUserEntry> GetUserTableStorage() const {
    return {table_.get(), static_cast<size_t>(capacity_)};
  }

 protected:
  // The first table entry of the name (and of the ID when the user-ID check is on); -1.
  int FindUser(std::u16string_view name, std::u16string_view id) const;
  // The table entry signed in with that number; -1.
  int FindSession(int signinNumber) const;
  // Whether a user record is the one named (and identified, when the ID is checked).
  bool IsUser(const SSigninUser& user, std::u16string_view name, std::u16string_view id) const;
  // Local or Kerberos check of an entry's password; `counts` tells whether the answer counts as
  // a wrong password for the lockout.
  int32_t CheckPassword(int entry, std::u16string_view password, bool* counts);
  // -6 no such entry, -8 the file keeps no password for the user, -10 wrong, 0.
  int32_t CheckLocalPassword(int entry, std::u16string_view password);
  // The home realm, then the cross realms the reference file names.
  int32_t CheckKerberosPassword(int entry, std::u16string_view password, bool* counts);
  void LoadSettings();
  // Visits the reference file, then each file before it in the ring (the last wraps to the
  // first), as long as a file's first and last scan numbers equal the reference file's;
  // `visit` answers false to stop.
  template <class Visit>
  void WalkSameRecording(Visit visit);
  // The check of one file for the table's user `signer` at a level: reason 0 signable, 1 the
  // level cannot be read or is signed, 2 the file's table lacks the user, 3 the user is not
  // enabled or may not sign in there, 4 the file keeps no password for the user, 5 another
  // password (4 and 5 only for local checks), 6 the user may not sign the level there.
  int32_t FileSignableReason(CGSigninFile& file, int signer, int level);
  // Wipes the table's storage and forgets the users (the storage is kept for a reload).
  void WipeUserTable();
  void FreeUserTable();

  int32_t open_ = 0;
  int32_t loginServer_ = 0;
  int32_t failureLimit_ = 3;
  int32_t levelCount_ = -1;
  SSigninSignature levels_[kSigninLevelCount]{};
  int32_t userCount_ = -1;
  std::unique_ptr<SSigninUserEntry[]> table_;
  int32_t capacity_ = 0;
  int32_t userIdCheck_ = 1;
  CGSigninFile* reference_ = nullptr;  // a child; not owned separately
  std::u16string backupFolder_;
  int32_t crossRealm_ = 0;
};

class CGSigninBatchGroup : public CGSigninGroup {
  CG_CLASS(CGSigninBatchGroup, CGSigninGroup)

 public:
  explicit CGSigninBatchGroup(CGCore* parent = nullptr, int id = 0) : CGSigninGroup(parent, id) {}
  // Always signable (the files of a batch carry the same signatures): reason 0, 0.
  int32_t CheckSignable(int signinNumber, int fileIndex, int level, bool* signable, int32_t* reason) override;
  int32_t IsContinuous() const override { return 0; }
  // The first file is of batch signing; neighbours follow each other and carry the same
  // signatures; the first file was started and the last stopped by hand (the batch is complete).
  int32_t ValidateFiles() override;
  // Disables the user in the reference file and the files before it of the same recording, then
  // closes the files (the group is closed afterwards).
  bool DisableUser(int userIndex) override;
  // The files in order; at the first that fails, signing stops and that file and every later
  // one get state 1. 0, or -17 for a group of one file that failed.
  int32_t SignFiles(int level, int verdict, int signer, std::u16string_view comment, int extra) override;
  // The reference file's table, where a user barred in any file of the same recording is barred.
  void LoadUserTable() override;
};

class CGSigninContinousGroup : public CGSigninGroup {
  CG_CLASS(CGSigninContinousGroup, CGSigninGroup)

 public:
  explicit CGSigninContinousGroup(CGCore* parent = nullptr, int id = 0) : CGSigninGroup(parent, id) {}
  // -20 closed, -4 unknown sign-in number, -15 no such file or level; else 0 with the file's
  // answer (signable only with reason 0).
  int32_t CheckSignable(int signinNumber, int fileIndex, int level, bool* signable, int32_t* reason) override;
  int32_t IsContinuous() const override { return 1; }
  // The first file is of continuous signing and neighbours follow each other.
  int32_t ValidateFiles() override;
  // Disables the user in the reference file.
  bool DisableUser(int userIndex) override;
  // Each file by itself, those the signer may sign (CheckSignable); 0 when at least one file was
  // signed, else -3.
  int32_t SignFiles(int level, int verdict, int signer, std::u16string_view comment, int extra) override;
};

// A parked group of that kind from the stock (reset) or a new one under `parent`; null when
// memory runs out.
CGSigninBatchGroup* CreateSigninBatchGroup(CGCore* parent);
CGSigninContinousGroup* CreateSigninContinousGroup(CGCore* parent);

}  // namespace ost
