#include "signature/SigninFile.h"

#include <cstdint>
#include <cstring>

#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "foundation/SystemUtil.h"
#include "foundation/Wipe.h"
#include "signature/SigninBackup.h"
#include "signature/SigninGroup.h"
#include "signature/kerberos/SigninCodes.h"

namespace ost {
namespace {

// Texts of the login settings are read into buffers far larger than any of their fields, so
// that an over-long text reaches the check whole and fails it there instead of being cut here.
constexpr int kWholeTextChars = 512;

bool ValidLevel(int level) { return level >= 0 && level < kSigninLevelCount; }

template <size_t N>
bool SameText(const char16_t (&a)[N], const char16_t (&b)[N]) {
  return FieldText(a) == FieldText(b);
}

// Wipes a reader record that held a password.
struct WipedUserInfo {
  _SFAUserInfo info;
  WipedUserInfo() { ClearRecord(info); }
  ~WipedUserInfo() { SecureZero(&info, sizeof info); }
};

}  // namespace

int32_t MapSigninResult(int32_t readerResult) {
  switch (readerResult) {
    case 0: return kSigninOk;
    case 1:
    case 2: return kSigninNotSignable;
    case 5: return kSigninAlreadyOpen;
    case 6:
    case 7:
    case 8: return kSigninFileFailed;
    case 11: return kSigninForbidden;
    default: return kSigninSaveFailed;
  }
}

bool IsNextFileOfBatch(const SSigninSummary& earlier, const SSigninSummary& later) {
  return earlier.batchName == later.batchName && earlier.signatureMode == later.signatureMode &&
         std::memcmp(&earlier.batchStart, &later.batchStart, sizeof earlier.batchStart) == 0 &&
         // last + 1 >= first, without overflowing at the last possible scan number.
         (earlier.lastScan == INT64_MAX || earlier.lastScan + 1 >= later.firstScan);
}

CGSigninFile::CGSigninFile(CGCore* parent, int id) : CGCore(parent, id) { Reset(); }

CGSigninFile::~CGSigninFile() { CloseReader(); }

void CGSigninFile::Dispose() {
  CloseReader();
  Reset();
  CGCore::Dispose();
}

void CGSigninFile::Reset() {
  CloseReader();
  for (int32_t& state : levelStates_) state = kLevelNotAdded;
  path_.clear();
  backupPath_.clear();
  summary_ = SSigninSummary{};
}

CGSigninFile* CreateSigninFile(CGCore* group) {
  if (auto* reused = static_cast<CGSigninFile*>(CGTakeFromStock(&CGSigninFile::kClassDesc, group))) {
    reused->Reset();
    return reused;
  }
  return CGNew<CGSigninFile>(group, 0);
}

void CGSigninFile::CloseReader() {
  if (reader_) Close();
}

int32_t CGSigninFile::OpenWithBackup(const char16_t* path) {
  const std::u16string_view text = path ? std::u16string_view(path) : std::u16string_view();
  if (text.size() > static_cast<size_t>(kSigninMaxFilePath)) return kSigninFileFailed;
  path_ = std::u16string(text);
  // The copy comes first: when it cannot be made, the data file is not touched.
  const auto* group = CGCast<CGSigninGroup>(GetParent());
  if (!group || !CopyIntoBackupFolder(group->GetBackupFolder(), path_, backupPath_)) return kSigninFileFailed;
  if (const int32_t r = OpenReader(path_.c_str()); r != kSigninOk) return r;
  ReadSummary();
  return kSigninOk;
}

int32_t CGSigninFile::OpenReader(const char16_t* path) {
  if (!IsRegularFile(path)) return kSigninFileMissing;
  CloseReader();
  reader_ = OpenFileAccess(path);
  if (!reader_) return kSigninFileFailed;
  signin_ = GetSigninInterface(reader_);
  if (!signin_) return kSigninNotSignable;
  if (const int32_t r = MapSigninResult(signin_->PrepareSignatureWrite()); r != kSigninOk) return r;
  _SFADeviceInfo device;
  if (reader_->GetDeviceInfo(&device) != kFaOk || device.damageState != 0) return kSigninForbidden;
  int32_t levels = 0;
  if (GetUserCount() <= 0 || reader_->GetSignatureCount(&levels) != kFaOk || levels <= 0) return kSigninNotSignable;
  return kSigninOk;
}

void CGSigninFile::ReadSummary() {
  _SFASignTargetInfo target;
  _SFADeviceInfo device;
  if (signin_->GetSignTargetInfo(&target) != kFaOk || reader_->GetDeviceInfo(&device) != kFaOk) return;
  summary_.signatureMode = target.signatureFlag;
  summary_.batchName = std::u16string(FieldText(target.serialNumber));
  summary_.batchStart = target.recordingId;
  summary_.firstScan = target.firstScan;
  summary_.lastScan = target.lastScan;
  summary_.startCause = target.startMode;
  summary_.endCause = target.stopMode;
  summary_.language = device.textLanguage;
}

int32_t CGSigninFile::Close() {
  if (!reader_) return kSigninSaveFailed;
  const int32_t r = signin_ ? MapSigninResult(signin_->SaveSignatures()) : kSigninSaveFailed;
  CloseFileAccess(reader_);
  reader_ = nullptr;
  signin_ = nullptr;
  return r;
}

int32_t CGSigninFile::Save() {
  if (!reader_ || !signin_) return kSigninSaveFailed;
  if (const int32_t r = MapSigninResult(signin_->SaveSignatures()); r != kSigninOk) return r;
  return MapSigninResult(signin_->PrepareSignatureWrite());
}

bool CGSigninFile::AddSignature(int level, int verdict, int64_t time, std::u16string_view userName,
                                std::u16string_view comment) {
  if (!ValidLevel(level)) return false;
  levelStates_[level] = kLevelNotAdded;
  if (!signin_ || !IsLevelFree(level)) return false;
  _SFASignatureInfo record;
  ClearRecord(record);
  record.result = verdict;
  CopyField(record.firstText, userName);
  CopyField(record.secondText, comment);
  record.time = SFATime{time, 0, 1000};
  if (signin_->AddSignature(level, &record) != kFaOk) return false;
  const bool saved = Save() == kSigninOk;
  levelStates_[level] = saved ? kLevelSigned : kLevelNotSaved;
  return saved;
}

bool CGSigninFile::IsLevelFree(int level) {
  _SFASignatureInfo record;
  return reader_ && reader_->GetSignature(level, &record) == kFaOk && record.result == -1;
}

bool CGSigninFile::RecordUserAction(int userIndex) {
  return signin_ && signin_->RecordUserAction(userIndex) == kFaOk && Save() == kSigninOk;
}

bool CGSigninFile::HasSameSignatures(CGSigninFile& other) {
  const int32_t count = GetSignatureCount();
  if (count <= 0 || count != other.GetSignatureCount()) return false;
  for (int level = 0; level < count; ++level) {
    _SFASignatureInfo a, b;
    if (reader_->GetSignature(level, &a) != kFaOk || other.reader_->GetSignature(level, &b) != kFaOk) return false;
    if (a.result != b.result || !SameText(a.firstText, b.firstText) || !SameText(a.secondText, b.secondText) ||
        !(a.time == b.time))
      return false;
  }
  return true;
}

bool CGSigninFile::GetUser(int index, SSigninUser* user) {
  if (!user) return false;
  SecureZero(user, sizeof *user);
  WipedUserInfo read;
  if (!signin_ || signin_->GetUser(index, &read.info) != kFaOk) return false;
  user->enabled = read.info.userKind != 0 && read.info.userKind != 3 ? 1 : 0;
  user->levelMask = read.info.userLevel;
  user->signinPermission = read.info.enabled;
  user->localPassword = read.info.entryByte;
  user->allLevels = read.info.topLevel;
  CopyField(user->userName, FieldText(read.info.userName));
  CopyField(user->userId, FieldText(read.info.secondText));
  CopyField(user->password, FieldText(read.info.thirdText));
  return true;
}

int32_t CGSigninFile::GetUserCount() {
  int32_t count = 0;
  return signin_ && signin_->GetUserCount(&count) == kFaOk ? count : -1;
}

int32_t CGSigninFile::GetSignatureCount() {
  int32_t count = 0;
  return signin_ && signin_->GetSignatureCount(&count) == kFaOk ? count : -1;
}

bool CGSigninFile::GetSignature(int level, SSigninSignature* record) {
  _SFASignatureInfo read;
  if (!record || !reader_ || reader_->GetSignature(level, &read) != kFaOk) return false;
  record->status = read.result;
  record->levelNamed = read.levelNamed;
  CopyField(record->levelName, FieldText(read.levelName));
  CopyField(record->userName, FieldText(read.firstText));
  CopyField(record->comment, FieldText(read.secondText));
  record->time = read.time;
  return true;
}

void CGSigninFile::SetLevelState(int level, int32_t value) {
  if (ValidLevel(level)) levelStates_[level] = value;
}

int32_t CGSigninFile::GetLevelState(int level) const { return ValidLevel(level) ? levelStates_[level] : -1; }

namespace {

// An integer setting of the reader, or the default.
template <class Call>
int32_t SettingOr(ISignin* signin, int32_t fallback, Call call) {
  int32_t value = 0;
  return signin && call(*signin, &value) == kFaOk ? value : fallback;
}

}  // namespace

int32_t CGSigninFile::GetFailureLimit() {
  return SettingOr(signin_, 3, [](ISignin& s, int32_t* v) { return s.GetLoginSetting(v); });
}
int32_t CGSigninFile::GetUserIdCheck() {
  return SettingOr(signin_, 1, [](ISignin& s, int32_t* v) { return s.IsUserCheckOn(v); });
}
int32_t CGSigninFile::GetLoginServerFlag() {
  return SettingOr(signin_, 0, [](ISignin& s, int32_t* v) { return s.IsLoginServerOn(v); });
}
int32_t CGSigninFile::GetCrossRealmFlag() {
  return SettingOr(signin_, 0, [](ISignin& s, int32_t* v) { return s.IsCrossRealmOn(v); });
}
int32_t CGSigninFile::GetCrossRealmCount() {
  return SettingOr(signin_, -1, [](ISignin& s, int32_t* v) { return s.GetCrossRealmCount(v); });
}
int32_t CGSigninFile::GetPasswordServerCount() {
  return SettingOr(signin_, -1, [](ISignin& s, int32_t* v) { return s.GetPasswordServerCount(v); });
}
int32_t CGSigninFile::GetLoginOption() {
  return SettingOr(signin_, 0, [](ISignin& s, int32_t* v) { return s.GetLoginOption(v); });
}

bool CGSigninFile::GetLoginText(std::u16string& realm) {
  char16_t text[kWholeTextChars] = {};
  if (!signin_ || signin_->GetLoginText(kWholeTextChars, text) != kFaOk) return false;
  realm = std::u16string(FieldText(text));
  return true;
}

bool CGSigninFile::GetLoginServerTexts(std::u16string& serviceHost, std::u16string& serviceSecret) {
  char16_t host[kWholeTextChars] = {};
  char16_t secret[kWholeTextChars] = {};
  const bool ok = signin_ && signin_->GetLoginServerTexts(kWholeTextChars, host, kWholeTextChars, secret) == kFaOk;
  if (ok) {
    serviceHost.assign(FieldText(host));
    // Straight into the caller's string: no temporary copy of the secret is left behind.
    serviceSecret.assign(FieldText(secret));
  }
  SecureZero(secret, sizeof secret);
  return ok;
}

bool CGSigninFile::GetPasswordServer(int index, int32_t& port, std::u16string& host) {
  _SFAPasswordServer server;
  if (!signin_ || signin_->GetPasswordServer(index, &server) != kFaOk) return false;
  port = server.value;
  host = std::u16string(FieldText(server.server));
  return true;
}

bool CGSigninFile::GetCrossRealm(int index, int32_t& port, std::u16string& host, std::u16string& realm) {
  _SFACrossRealm entry;
  if (!signin_ || signin_->GetCrossRealm(index, &entry) != kFaOk) return false;
  port = entry.value;
  host = std::u16string(FieldText(entry.server));
  realm = std::u16string(FieldText(entry.realm));
  return true;
}

}  // namespace ost
