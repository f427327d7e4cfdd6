// The ISignin side of the NKT reader: users, login settings, cross realms, new signatures and
// user actions of a secured file, and the save through the secure rewrite.
//
// Every operation from AddSignature on (but the signature count and signature, which are those
// of IFileAccess) answers kFaNotSupported for a file that is not secured, and for a file that
// lacks the block carrying what is asked.
#include <algorithm>

#include "fileaccess/blocks/BlockFactory.h"
#include "fileaccess/blocks/nkt/NktLogBlocks.h"
#include "fileaccess/blocks/nkt/NktLoginBlocks.h"
#include "fileaccess/blocks/nkt/NktSigninBlocks.h"
#include "fileaccess/nkt/NktCodeMappings.h"
#include "fileaccess/nkt/NktFileAccess.h"
#include "fileaccess/nkt/NktReaderParts.h"
#include "fileaccess/nkt/NktSecurityFileSerializeHelper.h"
#include "platform/TextCodec.h"

namespace ost {

using nkt::Mapped;
using nkt::Widen;
using nkt::WidenInto;

namespace {

constexpr uint32_t kNewSignatureVersion = 0x01010100;
constexpr int32_t kSignatureLevels = 3;
constexpr uint8_t kTopUserLevel = 7;

// A wide record text (up to its zero or the field's end) as UTF-8.
template <size_t N>
std::string ToUtf8(const char16_t (&field)[N]) {
  const size_t length = std::find(field, field + N, u'\0') - field;
  return Utf16ToUtf8(std::u16string_view(field, length));
}

}  // namespace

int32_t CNKTFileAccess::PrepareSignatureWrite() {
  // A handle that cannot be taken is not an error here: the rewrite reports it if it matters.
  if (IsSecured()) rewrite_->LockFile();
  return kFaOk;
}

int32_t CNKTFileAccess::SaveSignatures() {
  if (!IsSecured()) return kFaNotSupported;
  return rewrite_->Rewrite() ? kFaOk : kFaBadArgument;
}

int32_t CNKTFileAccess::GetSignTargetInfo(_SFASignTargetInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  _SFAFileHeader header;
  _SFADeviceInfo device;
  const int32_t headerResult = GetFileHeader(&header);
  const int32_t deviceResult = GetDeviceInfo(&device);
  if (headerResult != kFaOk) return headerResult;
  if (deviceResult == kFaOk) {
    info->recordingValue = header.recordingValue;
    info->signatureFlag = device.signatureFlag;
    info->recordingId = header.recordingId;
    std::copy(std::begin(header.serialNumber), std::end(header.serialNumber), info->serialNumber);
    info->serialNumber[std::size(info->serialNumber) - 1] = 0;
    info->firstScan = header.firstScan;
    info->lastScan = header.lastScan;
    info->startMode = header.startMode;
    info->stopMode = header.stopMode;
  }
  return deviceResult;
}

int32_t CNKTFileAccess::RecordUserAction(int32_t user) {
  auto* log = FindBlockAs<CNKTStartStopLogBlock>(kNktStartStopLogId);
  auto* users = FindBlockAs<CNKTUserInfoBlock>(kNktUserInfoId);
  if (!log || !users) return kFaBadArgument;
  const std::string_view name = users->GetUserName(user);
  if (!name.data()) return kFaBadArgument;
  const int32_t r = Mapped(log->AppendUserAction(user, name));
  if (r != kFaOk) return r;
  return Mapped(users->ClearUserFlag(user));
}

int32_t CNKTFileAccess::AddSignature(int32_t level, const _SFASignatureInfo* signature) {
  if (!IsSecured()) return kFaNotSupported;
  if (!signature) return kFaBadArgument;
  // Levels are numbered 1 to 3 in the file; another index would store a level no reader finds.
  if (level < 0 || level >= kSignatureLevels) return kFaIndexOutOfRange;
  const uint16_t byteOrder = blocks_.empty() ? 0 : blocks_.front()->GetByteOrder();
  std::unique_ptr<CFileBlock> block = GetNktBlockFactory().Create(SetScrambledBit(kNktSignatureId), 0, true, true,
                                                                  kNewSignatureVersion, byteOrder, 0, 0);
  auto* sign = dynamic_cast<CNKTSignatureBlock*>(block.get());
  if (!sign) return kFaNoObject;
  SNKTTime time;
  time.seconds = signature->time.seconds;
  time.milliseconds = signature->time.numerator;
  time.microseconds = 0;
  // The texts are cut by the block to their stored limits, on whole characters.
  if (!sign->SetSignature(signature->result != 0 ? 1 : 0, static_cast<uint8_t>(level + 1), time,
                          ToUtf8(signature->firstText), ToUtf8(signature->secondText)))
    return kFaNoObject;
  blocks_.push_back(std::move(block));
  index_.Append(blocks_.back().get());
  return kFaOk;
}

// --- users ----------------------------------------------------------------------------------

int32_t CNKTFileAccess::IsUserCheckOn(int32_t* on) {
  if (!IsSecured()) return kFaNotSupported;
  if (!on) return kFaBadArgument;
  const auto* users = FindBlockAs<CNKTUserInfoBlock>(kNktUserInfoId);
  if (!users) return kFaNotSupported;
  SNKTUserAccountHead head;
  if (users->GetUserCount() <= 0 || users->GetUserAccount(0, head) != kBlockOk) return kFaIndexOutOfRange;
  *on = head.checkFlag != 0 ? 1 : 0;
  return kFaOk;
}

int32_t CNKTFileAccess::GetUserCount(int32_t* count) {
  if (!IsSecured()) return kFaNotSupported;
  if (!count) return kFaBadArgument;
  const auto* users = FindBlockAs<CNKTUserInfoBlock>(kNktUserInfoId);
  if (!users) return kFaNotSupported;
  *count = users->GetUserCount();
  return kFaOk;
}

int32_t CNKTFileAccess::GetUser(int32_t index, _SFAUserInfo* user) {
  if (!IsSecured()) return kFaNotSupported;
  if (!Cleared(user)) return kFaBadArgument;
  const auto* users = FindBlockAs<CNKTUserInfoBlock>(kNktUserInfoId);
  if (!users) return kFaNotSupported;
  SNKTUserAccountHead head;
  const int32_t r = Mapped(users->GetUserAccount(index, head));
  if (r != kFaOk) return r;
  user->userKind = MapNktUserKind(head.kind);
  user->userLevel = head.level;
  user->enabled = head.flag != 0 ? 1 : 0;
  user->entryByte = head.value;
  user->topLevel = head.level == kTopUserLevel ? 1 : 0;
  Widen(users->GetUserName(index), user->userName);
  Widen(users->GetUserText2(index), user->secondText);
  Widen(users->GetUserText3(index), user->thirdText);
  return kFaOk;
}

// --- login management -----------------------------------------------------------------------

namespace {

// A block of a secured file, or the answer when the file is not secured or lacks the block.
template <class Block>
int32_t SecuredBlock(const CNKTFileAccess& reader, uint32_t id, const Block*& block) {
  block = nullptr;
  if (!reader.IsSecured()) return kFaNotSupported;
  block = reader.FindBlockAs<Block>(id);
  return block ? kFaOk : kFaNotSupported;
}

}  // namespace

int32_t CNKTFileAccess::GetLoginSetting(int32_t* setting) {
  const CNKTLoginManagementBlock* login = nullptr;
  int32_t r = SecuredBlock(*this, kNktLoginManagementId, login);
  if (r != kFaOk) return r;
  if (!setting) return kFaBadArgument;
  int v = 0;
  r = Mapped(login->GetLoginSetting(v));
  if (r == kFaOk) *setting = v;
  return r;
}

int32_t CNKTFileAccess::IsLoginServerOn(int32_t* on) {
  const CNKTLoginManagementBlock* login = nullptr;
  int32_t r = SecuredBlock(*this, kNktLoginManagementId, login);
  if (r != kFaOk) return r;
  if (!on) return kFaBadArgument;
  int v = 0;
  r = Mapped(login->IsLoginServerOn(v));
  if (r == kFaOk) *on = v != 0 ? 1 : 0;
  return r;
}

int32_t CNKTFileAccess::GetLoginServerTexts(int32_t capacity1, char16_t* text1, int32_t capacity2, char16_t* text2) {
  const CNKTLoginManagementBlock* login = nullptr;
  int32_t r = SecuredBlock(*this, kNktLoginManagementId, login);
  if (r != kFaOk) return r;
  if ((!text1 && capacity1 > 0) || (!text2 && capacity2 > 0)) return kFaBadArgument;
  std::string_view first, third;
  r = Mapped(login->GetLoginServerTexts(first, third));
  if (r != kFaOk) return r;
  WidenInto(first, text1, capacity1);
  WidenInto(third, text2, capacity2);
  return kFaOk;
}

int32_t CNKTFileAccess::GetLoginText(int32_t capacity, char16_t* text) {
  const CNKTLoginManagementBlock* login = nullptr;
  int32_t r = SecuredBlock(*this, kNktLoginManagementId, login);
  if (r != kFaOk) return r;
  if (!text && capacity > 0) return kFaBadArgument;
  std::string_view t;
  r = Mapped(login->GetLoginText(t));
  if (r != kFaOk) return r;
  WidenInto(t, text, capacity);
  return kFaOk;
}

int32_t CNKTFileAccess::GetPasswordServerCount(int32_t* count) {
  const CNKTLoginManagementBlock* login = nullptr;
  const int32_t r = SecuredBlock(*this, kNktLoginManagementId, login);
  if (r != kFaOk) return r;
  if (!count) return kFaBadArgument;
  *count = login->GetPasswordServerCount();
  return kFaOk;
}

int32_t CNKTFileAccess::GetPasswordServer(int32_t index, _SFAPasswordServer* server) {
  const CNKTLoginManagementBlock* login = nullptr;
  int32_t r = SecuredBlock(*this, kNktLoginManagementId, login);
  if (r != kFaOk) return r;
  if (!Cleared(server)) return kFaBadArgument;
  std::string_view text;
  int value = 0;
  r = Mapped(login->GetPasswordServer(index, text, value));
  if (r != kFaOk) return r;
  server->value = value;
  Widen(text, server->server);
  return kFaOk;
}

int32_t CNKTFileAccess::GetLoginOption(int32_t* option) {
  const CNKTLoginManagementBlock* login = nullptr;
  int32_t r = SecuredBlock(*this, kNktLoginManagementId, login);
  if (r != kFaOk) return r;
  if (!option) return kFaBadArgument;
  int v = 0;
  r = Mapped(login->GetLoginOption(v));
  if (r == kFaOk) *option = v;
  return r;
}

// --- cross realm ----------------------------------------------------------------------------

int32_t CNKTFileAccess::IsCrossRealmOn(int32_t* on) {
  const CNKTCrossRealmBlock* realm = nullptr;
  int32_t r = SecuredBlock(*this, kNktCrossRealmId, realm);
  if (r != kFaOk) return r;
  if (!on) return kFaBadArgument;
  int v = 0;
  r = Mapped(realm->IsCrossRealmOn(v));
  if (r == kFaOk) *on = v != 0 ? 1 : 0;
  return r;
}

int32_t CNKTFileAccess::GetCrossRealm(int32_t index, _SFACrossRealm* entry) {
  const CNKTCrossRealmBlock* realm = nullptr;
  int32_t r = SecuredBlock(*this, kNktCrossRealmId, realm);
  if (r != kFaOk) return r;
  if (!Cleared(entry)) return kFaBadArgument;
  std::string_view text1, text2;
  int value = 0;
  r = Mapped(realm->GetCrossRealm(index, text1, text2, value));
  if (r != kFaOk) return r;
  entry->value = value;
  Widen(text1, entry->realm);
  Widen(text2, entry->server);
  return kFaOk;
}

int32_t CNKTFileAccess::GetCrossRealmCount(int32_t* count) {
  const CNKTCrossRealmBlock* realm = nullptr;
  const int32_t r = SecuredBlock(*this, kNktCrossRealmId, realm);
  if (r != kFaOk) return r;
  if (!count) return kFaBadArgument;
  *count = realm->GetCrossRealmCount();
  return kFaOk;
}

}  // namespace ost
