/*
 * Reads and signs a secured recorder file by forwarding to one CPplParamFile, held in reader_ from
 * a successful open until Close or the next open. The Source functions hand raw library records
 * and codes to the CKtImageFileAccess base, which builds the data operations from them, while the
 * log, signature and user methods here fill the common records themselves. Signing runs in a fixed
 * order: PrepareSignatureWrite, then AddSignature or RecordUserAction, then SaveSignatures. Those
 * four calls also drop the records the base has kept, so that later reads see the changed
 * sections.
 */
#include "fileaccess/older/KTPFileAccessAdapter.h"

#include <algorithm>
#include <iterator>

#include "fileaccess/ReaderHelpers.h"
#include "fileaccess/older/KtCodeMappings.h"
#include "fileaccess/older/SigninHelpers.h"

namespace ost {

namespace {

// Three alarms a record, the text-field titles "Header1" to "Header3", -1 for a group place
// outside the layout, a batch-comment count that cannot be had taken as none, the channel's
// correction byte and the message entry's byte; a message is read before the header and the
// device information.
constexpr SKtImageRules kKtpRules{3, 3, kFaBadArgument, true, true, true, false};
// What the sectioned file object answers for a section the file does not have.
constexpr int kSectionMissing = kKtBinMissing;
// The stored fields a signature's texts go into: signer name, comment, the file's serial number.
constexpr size_t kSignerBytes = 20;
constexpr size_t kCommentBytes = 32;
constexpr size_t kSerialBytes = 32;

// A text of the file, one character a byte (the user table's texts are not in a code page).
template <size_t M, size_t N>
void WidenBytes(const char (&text)[M], char16_t (&out)[N]) {
  size_t i = 0;
  // The test i + 1 < N keeps the last unit for the terminator, and i < M ends a field that fills
  // its whole width without a zero. The cast to unsigned char matters where char is signed: the
  // byte 0xE9 becomes 0x00E9, not 0xFFE9.
  for (; i + 1 < N && i < M && text[i] != 0; ++i) out[i] = static_cast<unsigned char>(text[i]);
  out[i] = 0;
}

// User levels of the file: 0 the top level (7), 1, 2, 3 (4) and 10 (no level, 0).
int32_t MapKtpUserLevel(int32_t level) {
  // The two numberings do not run in step (3 gives 4, 10 gives 0), so levels must be compared
  // after mapping, not before. An unlisted level gives -1, which stays distinct from the 0 of "no
  // level".
  switch (level) {
    case 0: return 7;
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    case 10: return 0;
    default: return -1;
  }
}

}  // namespace

CKTPFileAccessAdapter::CKTPFileAccessAdapter() : CKtImageFileAccess(kKtpRules) {}

CKTPFileAccessAdapter::~CKTPFileAccessAdapter() = default;

int32_t CKTPFileAccessAdapter::Adopt(std::unique_ptr<CPplParamFile> reader, int code) {
  // A reader that failed to open is destroyed when this returns, and reader_ stays empty. The
  // library's own code is not passed on: every failure becomes kFaCannotOpen.
  if (code != kKtBinOk) return kFaCannotOpen;
  reader_ = std::move(reader);
  return kFaOk;
}

int32_t CKTPFileAccessAdapter::Open(const char16_t* path) {
  // The old file is let go before the path is looked at, so even a null path or a failed open
  // leaves the adapter with no file open.
  reader_.reset();
  KeepRecords(false);
  if (path == nullptr) return kFaBadArgument;
  auto reader = std::make_unique<CPplParamFile>();
  uint32_t family = 0;
  const int code = reader->Open(path, &family);
  return Adopt(std::move(reader), code);
}

int32_t CKTPFileAccessAdapter::OpenBytes(std::span<const uint8_t> bytes) {
  // The span is copied here, so the caller's bytes need not outlive the call.
  return OpenOwnedBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

int32_t CKTPFileAccessAdapter::OpenOwnedBytes(std::vector<uint8_t> bytes) {
  reader_.reset();
  // The bytes in memory change only by the signature writes, which forget what was kept.
  KeepRecords(true);
  auto reader = std::make_unique<CPplParamFile>();
  uint32_t family = 0;
  const int code = reader->OpenOwnedBytes(std::move(bytes), &family);
  return Adopt(std::move(reader), code);
}

void CKTPFileAccessAdapter::Close() {
  reader_.reset();
  KeepRecords(false);
}

template <class CountOp>
int32_t CKTPFileAccessAdapter::CheckIndex(int32_t index, CountOp count) {
  int32_t n = 0;
  // A count that fails returns its own code before the index is judged. With a count of 0 every
  // index is out of range, 0 included.
  if (const int32_t r = count(&n); r != kFaOk) return r;
  return index >= 0 && index < n ? kFaOk : kFaIndexOutOfRange;
}

// --- the data image -----------------------------------------------------------------------------

int CKTPFileAccessAdapter::SourceSummary(SKtDataFileInfo* summary) const {
  // The Source functions use reader_ without a check, SourceDataKind excepted, so they may be
  // called only while HasSource is true.
  return reader_->GetDataFileInfo(summary, nullptr);
}

int CKTPFileAccessAdapter::SourceHeader(SKtFileHeader* header, int64_t* recordingValue, uint32_t* recordingTime) const {
  SKtpFileHeader h;
  // The outputs are written only after the read succeeded; on an error the caller's three values
  // stay as they were.
  if (const int r = reader_->GetFileHeader(&h); r != kKtImageOk) return r;
  *header = h.image;
  *recordingValue = h.image.header192;
  // The container's time value leads the recording identifier.
  *recordingTime = h.valueA;
  return kKtImageOk;
}

int CKTPFileAccessAdapter::SourceBatchInfo(SKtBatchInfo* info) const { return reader_->GetBatchInfo(info); }

int CKTPFileAccessAdapter::SourceBatchComment(int index, SKtBatchComment* comment, bool withTime) const {
  return reader_->GetBatchComment(index, comment, withTime);
}

int CKTPFileAccessAdapter::SourceChannel(int channel, SKtChannelInfo* info) const {
  return reader_->GetChannelInfo(channel, info);
}

int CKTPFileAccessAdapter::SourceGroup(int group, SKtGroup* out) const { return reader_->GetGroup(group, out); }

int CKTPFileAccessAdapter::SourceGroupChannel(int group, int place, SKtGroupChannel* out) const {
  return reader_->GetGroupChannel(group, place, out);
}

int CKTPFileAccessAdapter::SourceAlarm(int index, SKtAlarmRecord* record) const {
  return reader_->GetAlarmRecord(index, record);
}

int CKTPFileAccessAdapter::SourceMessage(int index, SKtMessage* message) const {
  return reader_->GetMessage(index, message);
}

int CKTPFileAccessAdapter::SourceValues(int series, int32_t first, int32_t count, void* buffer, int32_t* read) const {
  return reader_->GetSampleValues(series, first, count, nullptr, buffer, read);
}

int CKTPFileAccessAdapter::SourceTimes(int32_t first, int32_t count, int64_t* seconds, int32_t* eighths,
                                       int32_t* read) const {
  return reader_->GetSampleTimes(first, count, seconds, eighths, read);
}

int CKTPFileAccessAdapter::SourceStatus(int channel, int32_t first, int32_t count, uint8_t* buffer,
                                        int32_t* written) const {
  return reader_->GetAlarmStatusBytes(channel, first, count, buffer, written);
}

int CKTPFileAccessAdapter::SourceDataKind() const {
  // Can be called with no file open: no reader, no image and an image that is not loaded all give
  // -1.
  const CKtDataImage* image = reader_ ? reader_->DataImage() : nullptr;
  return image && image->loaded ? image->header.dataKind : -1;
}

int64_t CKTPFileAccessAdapter::SourceScanLimit(const SKtDataFileInfo& summary) const {
  // Starts from the scans held and raises the limit to the highest lastCombined. With 100 scans
  // held and pieces ending at 40 and 250 the answer is 250. It never falls below the held count: a
  // summary that cannot be read leaves that count, and a piece that cannot be read is passed over.
  int64_t scans = summary.held;
  int pieces = 0, kind16 = 0;
  if (reader_->GetCombineSummary(&pieces, &kind16) != kKtBinOk) return scans;
  for (int i = 0; i < pieces; ++i) {
    SFileCombineRecord piece{};
    if (reader_->GetCombineRecord(i, &piece) == kKtBinOk) scans = std::max<int64_t>(scans, piece.lastCombined);
  }
  return scans;
}

int32_t CKTPFileAccessAdapter::SourceSecurity(_SFADeviceInfo* info) const {
  int signIn = 0, security = 0;
  // Both values are read before info is touched, so a failure of either leaves the record
  // unchanged. The codes are mapped here, unlike in the other Source functions, which return the
  // library's own.
  if (const int r = reader_->GetInfoFlag(&signIn); r != 0) return MapKtFileError(r);
  if (const int r = reader_->GetInfoByte(&security); r != 0) return MapKtFileError(r);
  info->securityValue = security;
  info->signatureFlag = signIn != 0 ? 1 : 0;
  return kFaOk;
}

// --- operation log and signatures ---------------------------------------------------------------

int32_t CKTPFileAccessAdapter::GetOperationLogCount(int32_t* count) {
  if (count == nullptr || !reader_) return kFaBadArgument;
  *count = 0;
  // The reader writes straight into the caller's count, so the count is set to 0 again below when
  // the section is missing. That case is an empty log and not an error; other codes go through the
  // mapping.
  const int r = reader_->GetOperationLogCount(count);
  if (r == kSectionMissing) *count = 0;
  return r == kSectionMissing ? kFaOk : MapKtFileError(r);
}

int32_t CKTPFileAccessAdapter::GetOperationLog(int32_t index, _SFAOperationLog* log) {
  if (log == nullptr || !reader_) return kFaBadArgument;
  // Cleared before the index check, so a call that fails from here on leaves an empty record and
  // not the data of an earlier one.
  ClearRecord(*log);
  if (const int32_t r = CheckIndex(index, [&](int32_t* n) { return GetOperationLogCount(n); }); r != kFaOk) return r;
  SKtLogRecord e;
  if (const int r = reader_->GetOperationLogRecord(index, &e); r != 0) return MapKtFileError(r);
  log->recordKind = 2;
  log->time = KtFaTime({e.time, e.eighths});
  log->entryInt = static_cast<int32_t>(e.sequence);
  log->operationKind = e.category;
  log->operationCode = e.kind;
  log->detailCount = 0;
  WidenKtText(e.userName, log->user);
  // The details are two integers followed by one text, so the text goes to the slot after the
  // integers. Both integers are narrowed to int32_t, and a value above 2147483647 shows as
  // negative.
  log->SetDetailInt(0, static_cast<int32_t>(e.detailInt0));
  log->SetDetailInt(1, static_cast<int32_t>(e.detailInt1));
  char16_t detail[_SFAOperationLog::kDetailTextChars] = {};
  ConvertRecorderTextToWide(kRecorderLanguageThreadLocale, e.detail, sizeof e.detail, detail,
                            static_cast<int>(std::size(detail)), true);
  log->SetDetailText(_SFAOperationLog::kDetailTextAfterInts, detail);
  return kFaOk;
}

int32_t CKTPFileAccessAdapter::GetSignatureCount(int32_t* count) {
  if (count == nullptr || !reader_) return kFaBadArgument;
  *count = 0;
  // Treated like the operation log: no signature table means 0 signatures and success.
  const int r = reader_->GetSignatureCount(count);
  if (r == kSectionMissing) *count = 0;
  return r == kSectionMissing ? kFaOk : MapKtFileError(r);
}

int32_t CKTPFileAccessAdapter::GetSignature(int32_t level, _SFASignatureInfo* signature) {
  if (signature == nullptr || !reader_) return kFaBadArgument;
  ClearRecord(*signature);
  // The level is used as a zero-based index into the signature table and must be below the
  // signature count.
  if (const int32_t r = CheckIndex(level, [&](int32_t* n) { return GetSignatureCount(n); }); r != kFaOk) return r;
  SKtSignature s;
  if (const int r = reader_->GetSignature(level, &s); r != 0) return MapKtFileError(r);
  signature->result = MapTwoValuedFlag(static_cast<uint32_t>(s.kind));
  signature->levelNamed = 0;
  WidenKtText(s.signer, signature->firstText);
  WidenKtText(s.text1, signature->secondText);
  signature->time = KtFaTime({s.time, s.eighths});
  return kFaOk;
}

// --- operations these files do not have ---------------------------------------------------------

// --- sign-in ------------------------------------------------------------------------------------

int32_t CKTPFileAccessAdapter::PrepareSignatureWrite() {
  if (!reader_) return kFaBadArgument;
  // Forgotten before the update begins, and also when BeginUpdate then fails; the only cost is
  // reading the records again.
  ForgetRecords();
  return MapKtFileError(reader_->BeginUpdate());
}

int32_t CKTPFileAccessAdapter::SaveSignatures() {
  if (!reader_) return kFaBadArgument;
  ForgetRecords();
  // Any failure of the save gives the same -1; the library's code is not passed through
  // MapKtFileError here.
  return reader_->EndUpdate() == kKtBinOk ? kFaOk : kFaBadArgument;
}

int32_t CKTPFileAccessAdapter::GetSignTargetInfo(_SFASignTargetInfo* info) {
  if (info == nullptr || !reader_) return kFaBadArgument;
  return GetSignTargetInfoOf(*this, info);
}

int32_t CKTPFileAccessAdapter::RecordUserAction(int32_t user) {
  if (!reader_) return kFaBadArgument;
  // Dropped whether or not the action is then recorded, since a kept record could otherwise hide a
  // changed section.
  ForgetRecords();
  return MapKtFileError(reader_->RecordUserAction(user));
}

int32_t CKTPFileAccessAdapter::AddSignature(int32_t level, const _SFASignatureInfo* signature) {
  if (signature == nullptr || !reader_) return kFaBadArgument;
  _SFAFileHeader header;
  _SFADeviceInfo device;
  // Header and device information must both be readable before any section is changed; an error in
  // either ends the call with the file's contents untouched.
  if (const int32_t r = GetFileHeader(&header); r != kFaOk) return r;
  if (const int32_t r = GetDeviceInfo(&device); r != kFaOk) return r;
  // Each text cut to the field the file stores it in.
  const std::string signer = ToThreadAnsiField(signature->firstText, std::size(signature->firstText), kSignerBytes + 1);
  // The limit passed counts the terminator: 32 + 1 leaves room for 32 bytes of text. The cut is
  // made in bytes after conversion to the thread's code page, so a text with multi-byte characters
  // holds fewer characters than that.
  const std::string comment =
      ToThreadAnsiField(signature->secondText, std::size(signature->secondText), kCommentBytes + 1);
  // The serial number comes from the open file's own header, not from the caller's signature
  // record.
  const std::string serial = ToThreadAnsiField(header.serialNumber, std::size(header.serialNumber), kSerialBytes + 1);
  // Only the whole seconds of the signature's time are handed on; its fraction is dropped.
  const int32_t r = MapKtFileError(reader_->AddSignature(level, signature->result, signature->time.seconds,
                                                         signer.c_str(), comment.c_str(), serial.c_str()));
  // Forgotten after the change, because GetFileHeader and GetDeviceInfo above may have filled the
  // kept records again. This happens on a failure too.
  ForgetRecords();
  return r;
}

int32_t CKTPFileAccessAdapter::IsUserCheckOn(int32_t* on) {
  if (on == nullptr || !reader_) return kFaBadArgument;
  *on = 0;
  int count = 0, flag = 0;
  // One library call gives both the user count and the check flag; this method takes the flag and
  // GetUserCount the count.
  if (const int r = reader_->GetUserCount(&count, &flag); r != kKtBinOk) return MapKtFileError(r);
  *on = flag != 0 ? 1 : 0;
  return kFaOk;
}

int32_t CKTPFileAccessAdapter::GetUserCount(int32_t* count) {
  if (count == nullptr || !reader_) return kFaBadArgument;
  *count = 0;
  int n = 0, flag = 0;
  if (const int r = reader_->GetUserCount(&n, &flag); r != kKtBinOk) return MapKtFileError(r);
  *count = n;
  return kFaOk;
}

int32_t CKTPFileAccessAdapter::GetUser(int32_t index, _SFAUserInfo* user) {
  if (user == nullptr || !reader_) return kFaBadArgument;
  ClearRecord(*user);
  if (const int32_t r = CheckIndex(index, [&](int32_t* n) { return GetUserCount(n); }); r != kFaOk) return r;
  SKtUser u;
  if (const int r = reader_->GetUser(index, &u); r != 0) return MapKtFileError(r);
  // Only kind 3 is renumbered, to 4; any other kind passes unchanged, also one not known here.
  user->userKind = u.kind == 3 ? 4 : u.kind;
  user->userLevel = MapKtpUserLevel(u.level);
  // Any state but kKtUserInvalid counts as enabled. The raw state is kept in entryByte for callers
  // that need the difference.
  user->enabled = u.state != kKtUserInvalid ? 1 : 0;
  user->entryByte = u.state;
  // Taken from the stored level, where 0 is the top; the mapped userLevel of the same user is 7.
  user->topLevel = u.level == 0 ? 1 : 0;
  WidenBytes(u.name, user->userName);
  WidenBytes(u.secondText, user->secondText);
  WidenBytes(u.thirdText, user->thirdText);
  return kFaOk;
}

int32_t CKTPFileAccessAdapter::GetLoginSetting(int32_t* setting) {
  // The answer is fixed, but a file must still be open for it. The same holds for the two methods
  // below.
  if (setting == nullptr || !reader_) return kFaBadArgument;
  *setting = 3;
  return kFaOk;
}

int32_t CKTPFileAccessAdapter::IsLoginServerOn(int32_t* on) {
  if (on == nullptr || !reader_) return kFaBadArgument;
  *on = 0;
  return kFaOk;
}

int32_t CKTPFileAccessAdapter::IsCrossRealmOn(int32_t* on) {
  // The result is written although the call then reports kFaNotSupported, so a caller that ignores
  // the code still finds 0.
  if (on == nullptr || !reader_) return kFaBadArgument;
  *on = 0;
  return kFaNotSupported;
}

// From here on the answer is the same with no file open or null arguments, and the output
// arguments are left untouched.
int32_t CKTPFileAccessAdapter::GetLoginServerTexts(int32_t, char16_t*, int32_t, char16_t*) { return kFaNotSupported; }
int32_t CKTPFileAccessAdapter::GetLoginText(int32_t, char16_t*) { return kFaNotSupported; }
int32_t CKTPFileAccessAdapter::GetPasswordServerCount(int32_t*) { return kFaNotSupported; }
int32_t CKTPFileAccessAdapter::GetPasswordServer(int32_t, _SFAPasswordServer*) { return kFaNotSupported; }
int32_t CKTPFileAccessAdapter::GetLoginOption(int32_t*) { return kFaNotSupported; }
int32_t CKTPFileAccessAdapter::GetCrossRealm(int32_t, _SFACrossRealm*) { return kFaNotSupported; }
int32_t CKTPFileAccessAdapter::GetCrossRealmCount(int32_t*) { return kFaNotSupported; }

}  // namespace ost
