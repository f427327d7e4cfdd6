/*
 * Shared ground of the two KTA readers: default answers for operations a reader does not override,
 * free functions that read a file's header or kind flags without keeping a reader, and fill
 * functions that turn decoded records into the interface's plain structs. The header functions
 * look at the first 24 bytes, pick the plain or secured reader from the kind word and hand the
 * bytes to its static ReadHeaderValues or ReadKindFlags. The fill functions keep no state; sample
 * times, channel positions and alarm counts are worked out by the caller and passed in. Nearly all
 * of them clear the target first, and the last two leave some members to the caller.
 */
#include "fileaccess/older/lib/KTADVFileAccessIF.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "fileaccess/older/lib/KTADVFileAccess.h"
#include "fileaccess/older/lib/KTADVSecFileAccess.h"
#include "foundation/ByteOrder.h"
#include "platform/CFile.h"

namespace ost {

CKTADVFileAccessIF::~CKTADVFileAccessIF() = default;

int32_t CKTADVFileAccessIF::BeginEdit() { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::EndEdit() { return kKtaNotSupported; }
// Succeeds without touching the value, so a caller that uses it afterwards must have set it
// beforehand.
int32_t CKTADVFileAccessIF::GetHeaderBlockValue(uint32_t*) { return kKtaOk; }

// Builds the whole start/stop record through the virtual GetStartStopInfo, so it follows whatever
// the derived reader does there. On failure *flag keeps its old value and the reader's code is
// passed on.
int32_t CKTADVFileAccessIF::GetBatchFlag(int32_t* flag) {
  SKtaStartStopInfo info;
  const int32_t r = GetStartStopInfo(&info);
  if (r == kKtaOk) *flag = info.batchFlag;
  return r;
}

int32_t CKTADVFileAccessIF::GetLanguageCode(int32_t* language) {
  SKtaDeviceInfo device;
  const int32_t r = GetDeviceInfo(&device);
  if (r == kKtaOk) *language = device.languageCode;
  return r;
}
// The refusals from here on leave their output arguments unwritten; a caller has to test the
// result before using a count or a record.
int32_t CKTADVFileAccessIF::GetUserCount(int32_t*) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::GetUserEx(int32_t, SKtaUser*) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::GetUser(int32_t, SKtaUser*) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::ClearUserLock(int32_t) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::ClearUserPermission(int32_t) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::GetOperationLogCount(int32_t*) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::GetOperationLog(int32_t, SKtaLogEntry*) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::GetOperationLogDetail(int32_t, int32_t, SKtaLogDetail*) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::AddOperationLog(uint32_t, const char*, const uint8_t*, int32_t) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::GetSignatureCount(int32_t*) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::GetSignature(int32_t, SKtaSignature*) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::AddSignature(int32_t, int32_t, int64_t, const char*, const char*) {
  return kKtaNotSupported;
}
int32_t CKTADVFileAccessIF::IsUserCheckOn(int32_t*) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::IsLoginServerOn(int32_t*) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::GetLoginSetting(uint32_t*) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::GetLoginServerTexts(std::string*, std::string*) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::GetLoginText(std::string*) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::GetLoginOption(uint32_t*) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::GetPasswordServerCount(int32_t*) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::GetPasswordServer(int32_t, SKtaPasswordServer*) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::GetSettingsIdentity(SKtaSettingsIdentity*) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::GetConfigSize(int32_t*) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::GetConfigData(int32_t*, uint8_t*) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::IsCrossRealmOn(int32_t*) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::GetCrossRealm(int32_t, SKtaCrossRealm*) { return kKtaNotSupported; }
int32_t CKTADVFileAccessIF::GetCrossRealmCount(int32_t*) { return kKtaNotSupported; }

int32_t ReadKtaLeadBytes(const char16_t* path, uint8_t* bytes, uint32_t length) {
  CFile file;
  if (path == nullptr || !file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return kKtaCannotOpen;
  uint32_t got = 0;
  // One Read may deliver fewer bytes than asked, so the loop goes on until the length is reached
  // or a read gives nothing.
  while (got < length) {
    const uint32_t n = file.Read(bytes + got, length - got);
    if (n == 0) break;
    got += n;
  }
  if (got == length) return kKtaOk;
  // A read of 0 bytes means either the end of the file or a failure; the file's last error tells a
  // file that is too short from one that could not be read.
  return file.LastError() != 0 ? kKtaReadFailure : kKtaNotSupported;
}

// Wraps the open file as a KtaFileReader and leaves the choice of reader and the stretches to the
// overload below. The lambda holds the file by reference, which is enough because that overload
// calls it only before it returns.
int32_t ReadKtaFileHeader(const char16_t* path, SKtaFileHeaderInfo* header) {
  CFile file;
  if (path == nullptr || !file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return kKtaCannotOpen;
  const KtaFileReader read = [&file](uint64_t offset, uint8_t* out, size_t n) -> size_t {
    // An offset beyond the signed range cannot be passed to Seek. The 0 returned here counts as no
    // bytes read, which the overload below turns into kKtaReadFailure.
    if (offset > static_cast<uint64_t>(INT64_MAX) ||
        file.Seek(static_cast<int64_t>(offset), CFile::begin) != static_cast<int64_t>(offset))
      return kKtaOk;
    size_t got = 0;
    while (got < n) {
      // Read takes a 32-bit count, so a larger request is cut into pieces of at most UINT32_MAX
      // bytes.
      const uint32_t k = file.Read(out + got, static_cast<uint32_t>(std::min<size_t>(n - got, UINT32_MAX)));
      if (k == 0) break;
      got += k;
    }
    return got;
  };
  return ReadKtaFileHeader(file.GetLength(), read, header);
}

int32_t ReadKtaFileHeader(uint64_t size, const KtaFileReader& read, SKtaFileHeaderInfo* header) {
  uint8_t lead[24];
  if (size < sizeof lead) return kKtaNotSupported;
  if (read(0, lead, sizeof lead) != sizeof lead) return kKtaReadFailure;
  // Byte 6 settles the byte order before the word at 8 is read, and the top byte of that word is
  // masked off. With byte 6 equal to 1, the bytes 00 00 00 02 give kind 2; a word of 0x05000001
  // counts as kind 1.
  const uint32_t kind = ByteReader(lead, sizeof lead, EndianOf(lead[6] == 1)).u32At(8) & 0xFFFFFF;
  if (kind != 1 && kind != 2) return kKtaNotSupported;
  // Can be true only where size_t is narrower than 64 bits; it keeps the casts to size_t below
  // from cutting the size short.
  if (size > SIZE_MAX) return kKtaReadFailure;
  // The header values of a plain file lie before its alarm table and samples: a first stretch
  // holds them in most files; a file whose tables reach further is read on in larger stretches.
  constexpr uint64_t kFirstStretch = 16 * 1024;
  // A secured file is wanted whole at once, so its loop ends in the first pass.
  uint64_t want = kind == 1 ? std::min(size, kFirstStretch) : size;
  // Every byte of the buffer is read before it is looked at, so it is not cleared first.
  std::unique_ptr<uint8_t[]> bytes;
  size_t have = 0;
  for (;;) {
    std::unique_ptr<uint8_t[]> longer;
    // The size comes from the file, so a buffer too large to allocate is answered with a result
    // code and no exception leaves the function.
    try {
      longer = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(want));
    } catch (const std::bad_alloc&) {
      return kKtaReadFailure;
    }
    // Bytes of earlier passes are carried over, so each pass reads only what is new, starting at
    // offset `have`.
    if (have != 0) std::memcpy(longer.get(), bytes.get(), have);
    bytes = std::move(longer);
    const size_t more = static_cast<size_t>(want) - have;
    if (read(have, bytes.get() + have, more) != more) return kKtaReadFailure;
    have += more;
    const std::span<const uint8_t> stretch(bytes.get(), have);
    if (kind == 2) return CKTADVSecFileAccess::ReadHeaderValues(stretch, header);
    const int32_t r = CKTADVFileAccess::ReadHeaderValues(stretch, header);
    // A failure on part of the file may only mean that the stretch was too short, so any nonzero
    // result is retried with more bytes and becomes final once the whole file is in. A file of
    // 100000 bytes is tried at 16384, 65536 and then 100000 bytes.
    if (r == 0 || want == size) return r;
    want = std::min(size, want * 4);
  }
}

int32_t ReadKtaFileKindFlags(std::span<const uint8_t> file, uint32_t* flags) {
  if (file.size() < 24) return kKtaNotSupported;
  const uint32_t kind = ByteReader(file.data(), 24, EndianOf(file[6] == 1)).u32At(8) & 0xFFFFFF;
  if (kind == 1) return CKTADVFileAccess::ReadKindFlags(file, flags);
  if (kind != 2) return kKtaNotSupported;
  // The secured reader is asked for its full header values here, of which only the flags are kept;
  // *flags is written on success alone.
  SKtaFileHeaderInfo header;
  const int32_t r = CKTADVSecFileAccess::ReadHeaderValues(file, &header);
  if (r == kKtaOk) *flags = header.fileKindFlags;
  return r;
}

bool ReadKtaPlainKindFlagsFromLead(std::span<const uint8_t> lead, uint32_t* flags) {
  if (lead.size() < 24) return false;
  const uint32_t kind = ByteReader(lead.data(), 24, EndianOf(lead[6] == 1)).u32At(8) & 0xFFFFFF;
  // The kind is tested first, so the plain reader is never run over a secured lead.
  return kind == 1 && CKTADVFileAccess::ReadKindFlags(lead, flags) == kKtaOk;
}

// Only the low 24 bits of the kind and data-kind words count, and other kinds add no bit. A plain
// file with data kind 2 and a family code of 3 gives 0x10000 | 2 | 0x03000000 = 0x03010002.
uint32_t KtaFileKindFlags(uint32_t kindWord, uint32_t dataKind, uint32_t modelCode) {
  uint32_t flags = 0;
  if ((kindWord & 0xFFFFFF) == 1) flags |= 0x10000;
  if ((kindWord & 0xFFFFFF) == 2) flags |= 0x40000;
  if ((dataKind & 0xFFFFFF) == 1) flags |= 1;
  if ((dataKind & 0xFFFFFF) == 2) flags |= 2;
  return flags | (KtaFamilyCode(modelCode) << 24);
}

void KtaFillChannelInfo(const KtaChannelRecord& c, SKtaChannelInfo* info) {
  *info = SKtaChannelInfo{};
  const int kind = KtaChannelKindOfNumber(c.number);
  // A number that belongs to no kind comes back negative and is reported as 0, the same value as a
  // measured channel.
  info->numberKind = kind < 0 ? 0 : kind;
  info->valueKind = KtaValueKindOfFlags(c.flags);
  info->flag800 = (c.flags & 0x800) ? 1 : 0;
  // At least three digits: channel 7 becomes "CH007", channel 1234 "CH1234".
  std::snprintf(info->name, sizeof info->name, "CH%03d", int(c.number));
  KtaCopyText(c.tag, info->tag, sizeof info->tag);
  KtaCopyText(c.unit, info->unit, sizeof info->unit);
  info->decimals = c.decimals;
  const KtaChannelScale s = KtaScaleOfChannel(c);
  info->lower = s.lower;
  info->upper = s.upper;
  info->lowerInt = s.lowerInt;
  info->upperInt = s.upperInt;
  info->scaleKind = s.scaleKind;
  info->logarithmic = s.logarithmic;
  info->color = c.color;
  info->valueJ = c.valueJ;
  info->valueI = c.valueI;
}

// Limits and marks come from the channel's scale as the group place sets it, while raw extremes,
// colour and the logarithmic flag come from the channel record. For a null channel the record
// stays zero except for channelIndex, so `position` is ignored then.
void KtaFillGroupChannel(const KtaChannelRecord* c, const KtaGroupRecord& g, int32_t position, SKtaGroupChannel* out) {
  *out = SKtaGroupChannel{};
  out->channelIndex = c ? position : -1;
  if (!c) return;
  out->present = 1;
  const KtaPlaceScale scale = KtaScaleOfPlace(*c, g);
  out->lower = scale.lower;
  out->upper = scale.upper;
  for (int k = 0; k < kKtaMarkCount; ++k) {
    out->markOn[k] = scale.markOn[size_t(k)];
    out->markValue[k] = scale.markValue[size_t(k)];
    out->markColor[k] = scale.markColor[size_t(k)];
  }
  out->lowestRaw = c->lowestRaw;
  out->highestRaw = c->highestRaw;
  out->color = c->color;
  out->flagK = c->flagK;
  out->logarithmic = c->logarithmic() ? 1 : 0;
}

void KtaFillGroupInfo(const KtaGroupRecord& g, uint32_t placesPerGroup, SKtaGroupInfo* info) {
  *info = SKtaGroupInfo{};
  info->groupValue = g.value;
  info->inUse = g.inUse;
  // A group not in use keeps its stored value but reports no places and an empty name.
  if (g.inUse == 0) return;
  // Bounded by the file's places per group as well as by the array. With places 3, -1, 5, -1 and
  // three places per group, placesUsed is 2.
  for (uint32_t p = 0; p < placesPerGroup && p < g.places.size(); ++p)
    if (g.places[p] != -1) ++info->placesUsed;
  KtaCopyText(g.name, info->name, sizeof info->name);
}

void KtaFillMessage(const KtaMessageRecord& m, int64_t firstSample, uint64_t allGroups, SKtaTime computed,
                    SKtaMessage* out) {
  *out = SKtaMessage{};
  out->valueA = m.valueA;
  out->valueB = m.valueB;
  out->storedTime = m.time;
  out->relativeSample = KtaSampleDistance(m.sample, firstSample);
  // Bits beyond the file's groups do not matter for the test but stay in the mask otherwise. With
  // allGroups 0x0F, a mask of 0xFF gives -1 and a mask of 0x31 gives 49.
  out->groupMask = (m.groupMask & allGroups) == allGroups ? -1 : static_cast<int64_t>(m.groupMask);
  out->kind = m.kind;
  out->valueC = m.valueC;
  KtaCopyText(m.text, out->text, sizeof out->text);
  KtaCopyText(m.user, out->user, sizeof out->user);
  out->valueD = m.valueD;
  out->computedTime = computed;
}

// The caller looks up the channel's index, since the alarm record alone does not give its position
// in the file.
void KtaFillAlarm(const KtaAlarmRecord& a, int32_t channelIndex, int64_t firstSample, SKtaAlarm* out) {
  *out = SKtaAlarm{};
  out->channelIndex = channelIndex;
  out->time = a.time;
  out->relativeSample = KtaSampleDistance(a.sample, firstSample);
  out->event = a.event;
  out->levelBits = a.levelBits;
  out->type = a.type;
  out->flag = a.flag;
}

void KtaFillStartStop(const KtaBatchRecord& b, SKtaStartStopInfo* info) {
  *info = SKtaStartStopInfo{};
  info->startCause = b.startCause;
  info->stopCause = b.stopCause;
  KtaCopyText(b.startUser, info->startUser, sizeof info->startUser);
  KtaCopyText(b.stopUser, info->stopUser, sizeof info->stopUser);
  info->batchFlag = b.batchFlag;
  info->constantOne = 1;
}

void KtaFillBatchInfo(const KtaBatchRecord& b, SKtaBatchInfo* info) {
  *info = SKtaBatchInfo{};
  KtaCopyText(b.batchName, info->batchName, sizeof info->batchName);
  info->lotNumber = b.lotNumber;
  info->batchValue = b.value66;
}

void KtaFillTextField(const KtaTextField& f, SKtaTextField* out) {
  *out = SKtaTextField{};
  KtaCopyText(f.title, out->title, sizeof out->title);
  KtaCopyText(f.text, out->text, sizeof out->text);
}

void KtaFillTextFieldRecord(const KtaTextField& f, SKtaTextFieldRecord* out) {
  *out = SKtaTextFieldRecord{};
  // The limits 21 and 31 are the sizes of SKtaTextField's buffers, smaller than the 24 and 32
  // bytes here, so both forms cut a text at the same length. The bytes beyond stay zero from the
  // clearing above.
  KtaCopyText(f.title, out->title, 21);
  KtaCopyText(f.text, out->text, 31);
}

void KtaFillBatchComment(const KtaBatchComment& c, SKtaBatchComment* out) {
  *out = SKtaBatchComment{};
  out->time = c.time;
  KtaCopyText(c.title, out->title, sizeof out->title);
  KtaCopyText(c.text, out->text, sizeof out->text);
}

void KtaFillBatchCommentRecord(const KtaBatchComment& c, SKtaBatchCommentRecord* out) {
  *out = SKtaBatchCommentRecord{};
  out->time = c.time;
  // Same limits as SKtaBatchComment: at most 20 and 50 characters, though the buffers hold 24 and
  // 56 bytes.
  KtaCopyText(c.title, out->title, 21);
  KtaCopyText(c.text, out->text, 51);
}

// The reference time and the alarm count are not part of the decoded sample information and are
// supplied by the caller; the reference sample is stored as its distance from the first sample.
void KtaFillSampleInfo(const KtaSampleInfo& i, SKtaTime referenceTime, int32_t alarms, SKtaSampleInfo* out) {
  *out = SKtaSampleInfo{};
  out->firstSample = i.firstSample;
  out->lastSample = i.lastSample;
  out->referenceOffset = KtaSampleDistance(i.referenceSample, i.firstSample);
  out->referenceTime = referenceTime;
  out->intervalMs = i.intervalMs;
  out->samples = i.samples;
  out->entries = i.entries;
  out->alarms = alarms;
  out->constantFour = 4;
}

// Does not clear the record: the sample numbers, both times and fileKindFlags keep what the caller
// put there, so they may be set before or after this call.
void KtaFillHeaderValues(const KtaDataHeader& h, SKtaFileHeaderInfo* out) {
  KtaCopyText(h.headerText, out->headerText, sizeof out->headerText);
  out->valueD = h.valueD;
  out->valueG = h.valueG;
  out->valueH = h.valueH;
  std::memcpy(out->value24, h.value24, sizeof out->value24);
  out->valueA = h.valueA;
}

// Also fills without clearing; modelName, fourthValue and damaged are left for the caller to set.
void KtaFillDeviceValues(const KtaDataHeader& h, SKtaDeviceInfo* out) {
  out->valueA = h.valueA;
  out->valueB = h.valueB;
  out->valueC = h.valueC;
  out->valueF = h.valueF;
  out->valueG = h.valueG;
  out->valueH = h.valueH;
  KtaCopyText(h.deviceText, out->deviceText, sizeof out->deviceText);
  out->languageCode = h.languageCode;
}

}  // namespace ost
