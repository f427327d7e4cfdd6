/*
 * Opens a set of data files as children, checks a user's password and writes that user's
 * signatures into them. Open runs OpenFiles, ValidateFiles and LoadSettings in that order; the
 * last file then supplies the user table, the login settings and the signature levels that the
 * later calls work on. SignIn hands out a number stored in the user's table entry, and Sign and
 * the query methods find the user again by that number. The virtual methods separate the two
 * kinds: the batch group treats its files as a unit and stops at the first failure, while the
 * continuous group judges and signs file by file.
 */
#include "signature/SigninGroup.h"

#include <climits>
#include <cstdio>
#include <ctime>
#include <new>
#include <vector>

#include "fileaccess/FileKind.h"
#include "fileaccess/frontend/FileFormats.h"
#include "foundation/RecorderText.h"
#include "foundation/SystemUtil.h"
#include "foundation/Wipe.h"
#include "signature/SigninBackup.h"
#include "signature/kerberos/KrbSignin.h"
#include "signature/kerberos/SigninCodes.h"

namespace ost {
namespace {

// Clears bits 4 to 15 and keeps the rest, so files that differ in those bits alone compare as one
// family: 0x12345678 becomes 0x12340008.
constexpr uint32_t kIgnoredFamilyBits = 0x0000FFF0u;
constexpr uint32_t kSecuredMark = 4;

// The program's sign-in numbers: never reused while the program runs.
int32_t g_nextSigninNumber = 0;

// Compares a secret without stopping at the first difference.
bool SameSecret(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  char16_t difference = 0;
  // A differing bit, once set in the accumulator, stays set, so the loop runs over the full length
  // wherever the texts differ.
  for (size_t i = 0; i < a.size(); ++i) difference |= static_cast<char16_t>(a[i] ^ b[i]);
  return difference == 0;
}

// A user record of a file, wiped when it goes.
struct WipedUser {
  SSigninUser user{};
  ~WipedUser() { SecureZero(&user, sizeof user); }
};

// The Kerberos settings of the reference file, with the texts they point to; the service secret
// is wiped when they go.
struct FileKerberosSettings {
  std::vector<KrbPasswordServer> servers;
  std::vector<KrbCrossRealmServer> crossRealms;
  std::u16string realm, host, secret;
  KrbSigninSettings settings;

  FileKerberosSettings(CGSigninFile& file, bool crossRealmOn) {
    // An unavailable count is -1, so the loop does not run and the list stays empty. An entry that
    // cannot be read is left out rather than passed on half filled.
    for (int i = 0, n = file.GetPasswordServerCount(); i < n; ++i) {
      KrbPasswordServer server{};
      if (file.GetPasswordServer(i, server.port, server.host)) servers.push_back(std::move(server));
    }
    if (crossRealmOn) {
      for (int i = 0, n = file.GetCrossRealmCount(); i < n; ++i) {
        KrbCrossRealmServer entry{};
        if (file.GetCrossRealm(i, entry.port, entry.host, entry.realm)) crossRealms.push_back(std::move(entry));
      }
    }
    file.GetLoginText(realm);
    file.GetLoginServerTexts(host, secret);
    // The settings refer to the members of this object, so the lists and texts must be complete
    // before this point; growing a vector or changing a string afterwards could move the storage
    // they refer to.
    settings.passwordServers = servers;
    settings.realm = realm;
    settings.serviceHost = host;
    settings.serviceSecret = secret;
    settings.etype = file.GetLoginOption();
    settings.codePage = CodePageOfLanguage(file.GetSummary().language);
    settings.crossRealmOn = crossRealmOn;
    settings.crossRealms = crossRealms;
  }
  ~FileKerberosSettings() { SecureZero(secret.data(), secret.size() * sizeof(char16_t)); }
  // A copy's settings would still refer to the texts and lists of the object it was copied from.
  FileKerberosSettings(const FileKerberosSettings&) = delete;
  FileKerberosSettings& operator=(const FileKerberosSettings&) = delete;
};

template <class Group>
Group* CreateGroup(CGCore* parent) {
  if (auto* reused = static_cast<Group*>(CGTakeFromStock(&Group::kClassDesc, parent))) {
    reused->Reset();
    return reused;
  }
  return CGNew<Group>(parent, 0);
}

}  // namespace

bool IsSignableFileKind(uint32_t flags) {
  // The mask drops bits 24 to 31: 0x01040000 shifts to 0x0104 and masks to 4, so it carries the
  // mark just as 0x00040000 does.
  if (((flags >> 16) & 0xFF) != kSecuredMark) return false;
  switch (FamilyByte(flags)) {
    case 0x07:
    case 0x08:
    case 0x0A:
    case 0x0B:
    case 0x11:
    case 0x12:
    case 0x13:
    case 0x14:
    case 0x16: return true;
    default: return false;
  }
}

uint32_t SigninFamilyFlags(const char16_t* path) {
  uint32_t flags = 0;
  // The 0 lacks the secured mark, so an unrecognised first file is refused as not signable, and an
  // unrecognised later one as a different family.
  if (!IdentifyFileFamily(path, &flags)) return 0;
  return flags & ~kIgnoredFamilyBits;
}

CGSigninBatchGroup* CreateSigninBatchGroup(CGCore* parent) { return CreateGroup<CGSigninBatchGroup>(parent); }
CGSigninContinousGroup* CreateSigninContinousGroup(CGCore* parent) {
  return CreateGroup<CGSigninContinousGroup>(parent);
}

// ---- Life

CGSigninGroup::CGSigninGroup(CGCore* parent, int id) : CGCore(parent, id) { Reset(); }

CGSigninGroup::~CGSigninGroup() { FreeUserTable(); }

void CGSigninGroup::Dispose() {
  // The files go first, while the group is still whole, and the state is cleared before the base
  // class parks the object, so no user data goes into the stock with it.
  DeleteChildren();
  reference_ = nullptr;
  Reset();
  CGCore::Dispose();
}

void CGSigninGroup::Reset() {
  open_ = 0;
  loginServer_ = 0;
  failureLimit_ = 3;
  levelCount_ = -1;
  for (SSigninSignature& level : levels_) level = SSigninSignature{};
  // Also runs from the constructor, where the member initialisers have already set a null table
  // and a capacity of 0, so there is nothing to wipe or free.
  FreeUserTable();
  userIdCheck_ = 1;
  reference_ = nullptr;
  // Forgets the path but leaves the folder on disk. DeleteWorkFolder needs this path, so it has to
  // be called before Dispose or Reset.
  backupFolder_.clear();
  crossRealm_ = 0;
}

void CGSigninGroup::WipeUserTable() {
  // Goes by capacity, not by user count, because the count may be -1 or smaller than the storage,
  // for example while a table is being loaded.
  if (table_) SecureZero(table_.get(), sizeof(SSigninUserEntry) * static_cast<size_t>(capacity_));
  userCount_ = -1;
}

void CGSigninGroup::FreeUserTable() {
  // Must come before the release and before capacity_ becomes 0: the wipe takes its length from
  // capacity_, and freed memory can no longer be cleared.
  WipeUserTable();
  table_.reset();
  capacity_ = 0;
}

// ---- Files

int CGSigninGroup::GetFileCount() const { return CountChildrenByClass(&CGSigninFile::kClassDesc); }

CGSigninFile* CGSigninGroup::GetFile(int index) const {
  return index < 0 ? nullptr : static_cast<CGSigninFile*>(FindChildByClass(&CGSigninFile::kClassDesc, index));
}

int32_t CGSigninGroup::Open(int count, const char16_t* const* paths, int32_t* failureLimit) {
  if (open_) return kSigninAlreadyOpen;
  if (!CreateSigninBackupFolder(backupFolder_)) return kSigninFileFailed;
  // A failure here or in ValidateFiles returns with open_ still 0 and the files made so far still
  // children. CloseFiles does not ask for open_, so it can clear them away.
  if (const int32_t r = OpenFiles(count, paths); r != kSigninOk) return r;
  if (const int32_t r = ValidateFiles(); r != kSigninOk) return r;
  open_ = 1;
  // The index is valid because both kinds' ValidateFiles refuse an empty group. LoadSettings reads
  // through reference_ without a null test, so it has to follow this line.
  reference_ = GetFile(GetFileCount() - 1);
  LoadSettings();
  if (failureLimit) *failureLimit = failureLimit_;
  return kSigninOk;
}

int32_t CGSigninGroup::OpenFiles(int count, const char16_t* const* paths) {
  // This start value is the answer for an empty list, where the loop does not run.
  int32_t result = kSigninFileMissing;
  uint32_t first = 0;
  for (int i = 0; i < count; ++i) {
    const char16_t* path = paths ? paths[i] : nullptr;
    if (!path || !IsRegularFile(path)) return kSigninFileMissing;
    const uint32_t flags = SigninFamilyFlags(path);
    if (i == 0) {
      if (!IsSignableFileKind(flags)) return kSigninNotSignable;
      // Later files are compared with the first one's flags, so the test for a signable kind need
      // not be repeated for them.
      first = flags;
    } else if (flags != first) {
      return kSigninFamiliesDiffer;
    }
    // The object becomes a child before its file is opened, so a file that fails to open remains
    // in the group without a reader until the children are deleted.
    CGSigninFile* file = CreateSigninFile(this);
    if (!CGCheckAlloc(file, u" (sign-in file)")) return kSigninNotSignable;
    result = file->OpenWithBackup(path);
    if (result != kSigninOk) return result;
  }
  return result;
}

int32_t CGSigninGroup::CloseFiles() {
  int32_t result = kSigninOk;
  for (int i = 0, n = GetFileCount(); i < n; ++i) {
    CGSigninFile* file = GetFile(i);
    // A file whose open failed before its reader was made has nothing to save.
    if (file->IsOpen() && file->Close() != kSigninOk) result = kSigninSaveFailed;
  }
  // The children include the reference file, so reference_ would dangle if it were not cleared
  // next.
  DeleteChildren();
  reference_ = nullptr;
  open_ = 0;
  // Wipes the table but keeps its storage. SignIn still holds a reference to an entry when a batch
  // group closes its files during DisableUser.
  WipeUserTable();
  return result;
}

void CGSigninGroup::DeleteWorkFolder() {
  DeleteSigninBackupFolder(backupFolder_);
  backupFolder_.clear();
}

int32_t CGSigninGroup::GetFilePath(int fileIndex, char16_t (&path)[kSigninPathChars]) {
  if (!open_) return kSigninClosed;
  const CGSigninFile* file = GetFile(fileIndex);
  if (!file) return kSigninNoSuchFile;
  CopyField(path, file->GetPath());
  return kSigninOk;
}

bool CGSigninGroup::GetSignature(int level, SSigninSignature* record) {
  return reference_ && reference_->GetSignature(level, record);
}

// With scans 1-50, 51-90 and 51-90, the walk visits the third file (the reference), then the
// second, and stops at the first. Children of other classes are skipped. The visitor must not
// delete files, since the walk goes on from the current node.
template <class Visit>
void CGSigninGroup::WalkSameRecording(Visit visit) {
  if (!reference_) return;
  const SSigninSummary& home = reference_->GetSummary();
  CGCore* node = reference_;
  do {
    auto* file = CGCast<CGSigninFile>(node);
    if (file) {
      const SSigninSummary& s = file->GetSummary();
      if (s.firstScan != home.firstScan || s.lastScan != home.lastScan || !visit(*file)) return;
    }
    node = node->GetPrev();
  } while (node != reference_);
}

// ---- Settings and users

void CGSigninGroup::LoadSettings() {
  failureLimit_ = reference_->GetFailureLimit();
  userIdCheck_ = reference_->GetUserIdCheck();
  loginServer_ = reference_->GetLoginServerFlag();
  crossRealm_ = reference_->GetCrossRealmFlag();
  // A virtual call: the batch group's version also narrows the users' permissions by the other
  // files.
  LoadUserTable();
  const int32_t count = reference_->GetSignatureCount();
  // levels_ has room for kSigninLevelCount records, so a larger count is cut. An unavailable count
  // stays -1, which skips the loop and makes Sign refuse any level as out of range.
  levelCount_ = count > kSigninLevelCount ? kSigninLevelCount : count;
  for (int level = 0; level < levelCount_; ++level) reference_->GetSignature(level, &levels_[level]);
}

void CGSigninGroup::LoadUserTable() {
  const int32_t count = reference_ ? reference_->GetUserCount() : -1;
  // Both 0 (no users) and -1 (unavailable) are kept as the count; the searches find nobody in
  // either case.
  if (count <= 0) {
    userCount_ = count;
    return;
  }
  WipeUserTable();
  // Storage grows but does not shrink: 5 users reuse a table made for 20. If the allocation fails,
  // the count stays -1 from the wipe and FindUser finds no one.
  if (capacity_ < count) {
    FreeUserTable();
    table_.reset(new (std::nothrow) SSigninUserEntry[static_cast<size_t>(count)]());
    if (!CGCheckAlloc(table_.get(), u" (sign-in users)")) return;
    capacity_ = count;
  }
  for (int i = 0; i < count; ++i) {
    SSigninUserEntry& entry = table_[i];
    reference_->GetUser(i, &entry.user);
    // The zeroed storage would not do here, because 0 is a valid sign-in number.
    entry.signinNumber = -1;
    entry.failureCount = 0;
  }
  userCount_ = count;
}

bool CGSigninGroup::IsUser(const SSigninUser& user, std::u16string_view name, std::u16string_view id) const {
  return FieldText(user.userName) == name && (userIdCheck_ != 1 || FieldText(user.userId) == id);
}

int CGSigninGroup::FindUser(std::u16string_view name, std::u16string_view id) const {
  for (int i = 0; i < userCount_; ++i)
    if (IsUser(table_[i].user, name, id)) return i;
  return -1;
}

int CGSigninGroup::FindSession(int signinNumber) const {
  // Entries that are not signed in hold -1, so without this test a caller passing -1 would be
  // matched to one of them.
  if (signinNumber < 0) return -1;
  for (int i = 0; i < userCount_; ++i)
    if (table_[i].signinNumber == signinNumber) return i;
  return -1;
}

int32_t CGSigninGroup::GetUserInfo(int signinNumber, char16_t (&userName)[kSigninNameChars],
                                   char16_t (&userId)[kSigninNameChars], int32_t* levelMask) {
  if (!open_) return kSigninClosed;
  const int entry = FindSession(signinNumber);
  if (entry < 0) return kSigninUnknownSession;
  const SSigninUser& user = table_[entry].user;
  CopyField(userName, FieldText(user.userName));
  CopyField(userId, FieldText(user.userId));
  if (levelMask) *levelMask = user.levelMask;
  return kSigninOk;
}

// ---- Sign-in

int32_t CGSigninGroup::SignIn(std::u16string_view name, std::u16string_view id, std::u16string_view password,
                              int32_t* remaining, int32_t* allLevels, int32_t* levelMask) {
  // The number counter and the user table are used without a lock, so this test comes before
  // either is touched.
  if (!IsSigninThread()) {
    std::fputs("Sign-in refused: the sign-in belongs to the UI thread\n", stderr);
    return kSigninKerberosFailed;
  }
  if (!open_) return kSigninClosed;
  const int entry = FindUser(name, id);
  if (entry < 0) return kSigninUnknownUser;
  // Refused before the password is looked at, so such an attempt changes no failure count.
  if (table_[entry].user.enabled != 1 || table_[entry].user.signinPermission != 1) return kSigninUserDisabled;
  // The increment below would overflow at INT32_MAX, so the highest number given out is one less.
  if (g_nextSigninNumber == INT32_MAX) return kSigninKerberosFailed;

  bool counts = false;
  const int32_t result = CheckPassword(entry, password, &counts);
  SSigninUserEntry& e = table_[entry];
  if (result == kSigninOk) {
    // Signing in again replaces the user's earlier number, which is then answered as unknown.
    e.signinNumber = g_nextSigninNumber++;
    e.failureCount = 0;
    if (remaining) *remaining = failureLimit_;
    if (allLevels) *allLevels = e.user.allLevels;
    if (levelMask) *levelMask = e.user.levelMask;
    return e.signinNumber;
  }
  // Answers that are not a wrong password, such as a user without a local password, leave the
  // failure count and `remaining` as they were.
  if (!counts) return result;
  ++e.failureCount;
  // With a limit of 3, the first two wrong passwords leave 2 and 1 attempts and the third goes on
  // to the disabling. With a limit of 0 the user is not disabled, and `remaining` runs -1, -2 and
  // so on.
  if (failureLimit_ == 0 || e.failureCount < failureLimit_) {
    if (remaining) *remaining = failureLimit_ - e.failureCount;
    return result;
  }
  // The limit is reached: the user is disabled in the files themselves, so that the user stays
  // disabled when they are opened again. A batch group closes its files while doing so.
  if (!DisableUser(entry)) return kSigninSaveFailed;
  // A batch group is closed and its table wiped by now, so this block serves the continuous group,
  // which stays open. The record is read again so that the next SignIn tests what the file now
  // holds.
  if (open_ && entry < userCount_) {
    SSigninUserEntry& kept = table_[entry];
    if (reference_) reference_->GetUser(entry, &kept.user);
    kept.failureCount = failureLimit_;
    kept.signinNumber = -1;
  }
  if (remaining) *remaining = 0;
  return kSigninWrongPassword;
}

int32_t CGSigninGroup::CheckPassword(int entry, std::u16string_view password, bool* counts) {
  if (loginServer_ != 1) {
    const int32_t r = CheckLocalPassword(entry, password);
    *counts = r == kSigninWrongPassword;
    return r;
  }
  return CheckKerberosPassword(entry, password, counts);
}

int32_t CGSigninGroup::CheckLocalPassword(int entry, std::u16string_view password) {
  if (entry < 0 || entry >= userCount_) return kSigninUnknownUser;
  const SSigninUser& user = table_[entry].user;
  // Answered before the comparison and with its own code, which CheckPassword does not count as a
  // wrong password.
  if (user.localPassword != 1) return kSigninNoLocalPassword;
  return SameSecret(FieldText(user.password), password) ? kSigninOk : kSigninWrongPassword;
}

int32_t CGSigninGroup::CheckKerberosPassword(int entry, std::u16string_view password, bool* counts) {
  *counts = false;
  if (entry < 0 || entry >= userCount_ || !reference_) return kSigninUnknownUser;
  // Built anew for each check, and it must outlive the call below, which reads the texts through
  // the settings. The secret is wiped when this function returns.
  const FileKerberosSettings file(*reference_, crossRealm_ == 1);
  const KrbSigninCheck check = KrbCheckSigninPassword(file.settings, FieldText(table_[entry].user.userName), password);
  *counts = check.countsAsFailure;
  return check.result;
}

// ---- Signing

int32_t CGSigninGroup::Sign(int signinNumber, int level, int verdict, std::u16string_view comment, int extra) {
  if (!open_) return kSigninClosed;
  const int entry = FindSession(signinNumber);
  if (entry < 0) return kSigninUnknownSession;
  // Must come before the next two tests, which use the level as an array index and as a shift
  // width.
  if (level < 0 || level >= levelCount_) return kSigninNoSuchFile;
  if (levels_[level].status != -1) return kSigninAlreadySigned;
  // Bit n stands for level n: a mask of 5 (binary 101) allows levels 0 and 2.
  if ((table_[entry].user.levelMask & (1 << level)) == 0) return kSigninLevelNotAllowed;
  if (const int32_t r = SignFiles(level, verdict, entry, comment, extra); r != kSigninOk) return r;
  // Read back from the file rather than filled in here, so a second Sign of the level is tested
  // against what the reference file reports.
  if (reference_) reference_->GetSignature(level, &levels_[level]);
  return kSigninOk;
}

int32_t CGSigninGroup::CheckSignable(int, int, int, bool*, int32_t*) { return kSigninUnsupported; }

int32_t CGSigninGroup::GetFileLevelState(int signinNumber, int fileIndex, int level, int32_t* state) {
  if (!open_) return kSigninClosed;
  if (FindSession(signinNumber) < 0) return kSigninUnknownSession;
  const CGSigninFile* file = GetFile(fileIndex);
  if (!file || level < 0 || level >= kSigninLevelCount) return kSigninNoSuchFile;
  if (state) *state = file->GetLevelState(level);
  return kSigninOk;
}

int32_t CGSigninGroup::FileSignableReason(CGSigninFile& file, int signer, int level) {
  // The tests run in a fixed order and the first that fails gives the reason, so a user who is
  // both disabled and barred from the level gets 3, not 6.
  if (!file.IsLevelFree(level)) return 1;
  const SSigninUser& wanted = table_[signer].user;
  const std::u16string_view name = FieldText(wanted.userName), id = FieldText(wanted.userId);
  WipedUser own;
  bool found = false;
  // The user is searched by name in this file's own table, since the signer's index belongs to the
  // reference file's table. The loop ends on a match before another read can overwrite `own`.
  for (int i = 0, n = file.GetUserCount(); i < n && !found; ++i)
    found = file.GetUser(i, &own.user) && IsUser(own.user, name, id);
  if (!found) return 2;
  if (own.user.enabled != 1 || own.user.signinPermission != 1) return 3;
  if (loginServer_ != 1) {
    if (own.user.localPassword != 1) return 4;
    if (!SameSecret(FieldText(own.user.password), FieldText(wanted.password))) return 5;
  }
  return (own.user.levelMask & (1 << level)) == 0 ? 6 : 0;
}

// ---- The batch group

int32_t CGSigninBatchGroup::CheckSignable(int, int, int, bool* signable, int32_t* reason) {
  if (signable) *signable = true;
  if (reason) *reason = 0;
  return kSigninOk;
}

int32_t CGSigninBatchGroup::ValidateFiles() {
  const int n = GetFileCount();
  // The count is tested first because GetFile(0) is null in an empty group. The mode of the first
  // file is enough, since IsNextFileOfBatch requires neighbours to share it.
  if (n == 0 || GetFile(0)->GetSummary().signatureMode != 0) return kSigninNotTogether;
  for (int i = 0; i + 1 < n; ++i) {
    CGSigninFile& earlier = *GetFile(i);
    CGSigninFile& later = *GetFile(i + 1);
    if (!IsNextFileOfBatch(earlier, later) || !earlier.HasSameSignatures(later)) return kSigninNotTogether;
  }
  // The start is asked of the first file and the end of the last; files in between may have begun
  // or ended for other causes.
  if (GetFile(0)->GetSummary().startCause != 1 || GetFile(n - 1)->GetSummary().endCause != 1) return kSigninNotTogether;
  return kSigninOk;
}

void CGSigninBatchGroup::LoadUserTable() {
  CGSigninGroup::LoadUserTable();
  WalkSameRecording([this](CGSigninFile& file) {
    for (int i = 0; i < userCount_; ++i) {
      WipedUser other;
      // Users are matched by table index, so this relies on the files of a recording listing them
      // in the same order. The permission can be taken away here but not given back, and an
      // unreadable record changes nothing.
      if (file.GetUser(i, &other.user) && other.user.signinPermission != 1)
        table_[i].user.signinPermission = other.user.signinPermission;
    }
    return true;
  });
}

bool CGSigninBatchGroup::DisableUser(int userIndex) {
  bool recorded = true;
  // The assignment's value is also the visitor's answer, so the walk ends at the first file that
  // fails.
  WalkSameRecording([&](CGSigninFile& file) { return recorded = file.RecordUserAction(userIndex); });
  // Has to wait until the walk is over, because it deletes the files being walked. It runs after a
  // failure too, so the group is closed either way.
  CloseFiles();
  return recorded;
}

int32_t CGSigninBatchGroup::SignFiles(int level, int verdict, int signer, std::u16string_view comment, int) {
  // Taken once for the whole batch: HasSameSignatures compares signing times, so a time taken per
  // file could make the batch fail ValidateFiles when it is next opened.
  const int64_t now = std::time(nullptr);
  const std::u16string_view name = FieldText(table_[signer].user.userName);
  const int n = GetFileCount();
  for (int i = 0; i < n; ++i) {
    if (GetFile(i)->AddSignature(level, verdict, now, name, comment)) continue;
    // Signing stops here; this file and the rest are marked as not signed.
    for (int j = i; j < n; ++j) GetFile(j)->SetLevelState(level, kLevelNotSaved);
    // If the second of three files fails, the first keeps its signature, the other two get state 1
    // and the answer is still 0. The caller learns of the partial result from GetFileLevelState.
    return n == 1 ? kSigninSaveFailed : kSigninOk;
  }
  return kSigninOk;
}

// ---- The continuous group

int32_t CGSigninContinousGroup::CheckSignable(int signinNumber, int fileIndex, int level, bool* signable,
                                              int32_t* reason) {
  if (!open_) return kSigninClosed;
  const int entry = FindSession(signinNumber);
  if (entry < 0) return kSigninUnknownSession;
  CGSigninFile* file = GetFile(fileIndex);
  // The file's own level count is tested as well, as it may differ from the reference file's; an
  // unavailable count of -1 refuses any level.
  if (!file || level < 0 || level >= kSigninLevelCount || level >= file->GetSignatureCount()) return kSigninNoSuchFile;
  const int32_t why = FileSignableReason(*file, entry, level);
  if (signable) *signable = why == 0;
  if (reason) *reason = why;
  return kSigninOk;
}

int32_t CGSigninContinousGroup::ValidateFiles() {
  const int n = GetFileCount();
  if (n == 0 || GetFile(0)->GetSummary().signatureMode != 1) return kSigninNotTogether;
  // Signatures are not compared as in a batch, because files here are signed separately and may
  // differ in what they already carry.
  for (int i = 0; i + 1 < n; ++i)
    if (!IsNextFileOfBatch(*GetFile(i), *GetFile(i + 1))) return kSigninNotTogether;
  return kSigninOk;
}

bool CGSigninContinousGroup::DisableUser(int userIndex) {
  // The group stays open, so SignIn can go on to refresh the user's entry from the file.
  return reference_ && reference_->RecordUserAction(userIndex);
}

int32_t CGSigninContinousGroup::SignFiles(int level, int verdict, int signer, std::u16string_view comment, int) {
  const int n = GetFileCount();
  if (n == 0) return kSigninFileFailed;
  const int64_t now = std::time(nullptr);
  const std::u16string_view name = FieldText(table_[signer].user.userName);
  int signedFiles = 0;
  for (int i = 0; i < n; ++i) {
    CGSigninFile& file = *GetFile(i);
    // Sign has checked the signer's rights against the reference file's table alone, so each
    // file's own table is asked before it is signed.
    if (FileSignableReason(file, signer, level) != 0) {
      file.SetLevelState(level, kLevelNotAdded);
      continue;
    }
    // A failure does not end the loop, and AddSignature has already set the file's level state.
    // With one file refused, one failing to save and one signed, the answer is 0.
    if (file.AddSignature(level, verdict, now, name, comment)) ++signedFiles;
  }
  return signedFiles > 0 ? kSigninOk : kSigninFileFailed;
}

}  // namespace ost
