// The event records of the NKT reader: messages, image marks, alarms, operation-log entries,
// signatures, control summaries, control loops, program patterns and backfill records.
//
// Messages and images are numbered over the file: first those of the marks block, then the
// top-level message (image) blocks in file order.
#include <cstring>

#include "fileaccess/ReaderHelpers.h"
#include "fileaccess/blocks/nkt/NktBackfillBlock.h"
#include "fileaccess/blocks/nkt/NktChannelBlocks.h"
#include "fileaccess/blocks/nkt/NktControlBlocks.h"
#include "fileaccess/blocks/nkt/NktControlSumBlocks.h"
#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "fileaccess/blocks/nkt/NktEventBlocks.h"
#include "fileaccess/blocks/nkt/NktLogBlocks.h"
#include "fileaccess/blocks/nkt/NktSigninBlocks.h"
#include "fileaccess/nkt/NktCodeMappings.h"
#include "fileaccess/nkt/NktFileAccess.h"
#include "fileaccess/nkt/NktReaderParts.h"
#include "fileaccess/opelog/DetailRecords.h"

namespace ost {

using nkt::Mapped;
using nkt::Widen;
using nkt::WidenField;

namespace {

// Offsets shared by messages and images.
constexpr size_t kMsgTime = 0, kMsgTime2 = 16, kMsgValue = 32, kMsgGroupMask = 40, kMsgPositions = 48, kMsgUser = 72,
                 kMsgUserSize = 24, kMsgKind = 96, kMsgByte98 = 98, kMsgCause = 99, kMsgByte100 = 100, kMsgValue2 = 102,
                 kMsgText = 104, kMsgTextSize = 64;
// Image fields after the message part.
constexpr size_t kImgPositions2 = 104, kImgPositions3 = 128, kImgValue1 = 152, kImgValue2 = 156, kImgBytes158 = 158,
                 kImgBytes160 = 160, kImgByte = 164, kImgSize1 = 168, kImgSize2 = 172;
// Alarm records and control alarm summary entries.
constexpr size_t kAlarmPositions = 24, kAlarmKey = 48, kAlarmNumber = 52, kAlarmState = 53, kAlarmType = 54,
                 kAlarmValue = 56, kCtrlAlarmValue = 58;
// Control action summary entries.
constexpr size_t kActPositions = 16, kActCode = 48, kActValue1 = 50, kActValue2 = 52, kActByte54 = 54, kActByte56 = 56,
                 kActType = 57;
// Operation-log entries.
constexpr size_t kLogTime = 0, kLogReference = 16, kLogCode = 24, kLogSource = 32, kLogEntryId = 36, kLogUser = 40,
                 kLogUserSize = 24, kLogDetail = 64;
constexpr uint32_t kSetDiffCode = MakeDetailCode(2, 3, 121);  // SNKTOpeDetailSetDiff
// Counted from the start of the detail area, so within the entry it is byte 64 + 80 = 144.
constexpr size_t kSetDiffByte = 80;

// The number of levels reported for a file with signature information, whether or not a signature
// block exists for each. GetSignature counts them from 0.
constexpr int32_t kSignatureLevels = 3;

// The first data number of the file, when it has a data block.
int32_t FirstDataNumber(const CNKTDataBlock* data, int64_t& first) {
  // A file without a data block gets 0 and success here; callers that cannot do without the block
  // test for it themselves.
  first = 0;
  return data ? Mapped(data->GetFirstDataNumber(first)) : kFaOk;
}

}  // namespace

// --- messages -------------------------------------------------------------------------------

int32_t CNKTFileAccess::GetMessageCount(int32_t* count) {
  if (!count) return kFaBadArgument;
  const auto* marks = FindBlockAs<CNKTMarksBlock>(kNktMarksBlockId);
  const int inMarks = marks ? marks->GetMessageCount() : 0;
  // A negative count from the block is refused before the sum, where it would quietly lessen the
  // number of top-level messages.
  if (inMarks < 0) return kFaBadArgument;
  *count = inMarks + CountBlocks(kNktTopMessageBlockId);
  return kFaOk;
}

// Finds one message by its number over the whole file and copies its raw record. With 3 messages
// in the marks block, index 2 is the last of them and index 3 becomes top-level block 3 - 3 = 0.
// The copy must have room for a whole NktMessageRecord, as its size is not passed, and it is
// written only when kFaOk is returned.
int32_t CNKTFileAccess::FetchMessage(int32_t index, uint8_t* copy) const {
  NktMessageRecord record{};
  const auto* marks = FindBlockAs<CNKTMarksBlock>(kNktMarksBlockId);
  const int inMarks = marks ? marks->GetMessageCount() : 0;
  int r = kBlockOk;
  if (index >= 0 && index < inMarks) {
    r = marks->GetMessage(index, record);
  } else {
    if (index < 0) return kFaIndexOutOfRange;
    const CFileBlock* block = FindBlock(kNktTopMessageBlockId, index - inMarks);
    if (!block) return kFaIndexOutOfRange;
    const auto* message = BlockAs<CNKTMessageBlock>(block);
    r = message ? message->GetMessage(record) : kBlockBadArgument;
  }
  if (r != kBlockOk) return Mapped(r);
  std::memcpy(copy, record.data(), record.size());
  return kFaOk;
}

// Fills the record in two steps: first the fields that the raw message answers by itself, then the
// scan number and scan time, which need the data block. A file without a data block returns
// kFaBadArgument with the first group already filled, so callers must go by the result.
int32_t CNKTFileAccess::GetMessage(int32_t index, _SFAMessageInfo* message) {
  if (!Cleared(message)) return kFaBadArgument;
  const auto* data = FindBlockAs<CNKTDataBlock>(kNktDataBlockId);
  int64_t first = 0;
  int32_t r = FirstDataNumber(data, first);
  if (r != kFaOk) return r;
  uint8_t m[kNktMessageSize];
  r = FetchMessage(index, m);
  if (r != kFaOk) return r;
  const ByteReader rec(m, sizeof m);

  message->messageNumber = static_cast<int16_t>(rec.u16At(kMsgKind));
  message->entryIndex = static_cast<int32_t>(rec.i64At(kMsgValue));
  message->cause = MapNktStartStopCause(rec.u8At(kMsgCause));
  const int64_t mask = rec.i64At(kMsgGroupMask);
  // A stored mask of 0 means every group, so it is replaced by the value the reader records use
  // for that.
  message->groupMask = mask == 0 ? kFaAllGroups : mask;
  message->messageValue = rec.u16At(kMsgValue2);
  message->entryValue = 0;
  message->storedGroupNumber = -1;
  message->writtenTime = ToFaTime(NktTimeAt(rec, kMsgTime));
  WidenField(rec, kMsgText, kMsgTextSize, message->text);
  WidenField(rec, kMsgUser, kMsgUserSize, message->user);
  // A message with a user name reports cause 8 in place of the mapped one. This has to follow both
  // the first setting of cause and the widening of the user text that it tests.
  if (message->user[0] != 0) message->cause = 8;

  if (!data) return kFaBadArgument;
  int kind = 0;
  r = Mapped(data->GetDataKind(kind));
  if (r != kFaOk) return r;
  // The data kind and the file's first data number both enter the choice of the stored position,
  // so they are read before this point.
  const int64_t scan = SelectDataPos(rec, kMsgPositions, kind, first);
  message->scanNumber = static_cast<int32_t>(scan);
  // A scan whose time cannot be told keeps the time cleared.
  SFATime t{};
  if (TimeOfScan(scan, &t) == kFaOk) message->scanTime = t;
  return kFaOk;
}

// --- images ---------------------------------------------------------------------------------

int32_t CNKTFileAccess::GetImageCount(int32_t* count) {
  if (!count) return kFaBadArgument;
  const auto* marks = FindBlockAs<CNKTMarksBlock>(kNktMarksBlockId);
  if (!marks) {
    *count = 0;
    return kFaNotSupported;
  }
  *count = marks->GetImageCount() + CountBlocks(kNktTopImageBlockId);
  return kFaOk;
}

// Numbers the images as FetchMessage numbers the messages. A failure inside the marks block is
// reported as kFaBadArgument, while one from a top-level block keeps its own mapped code. The
// payload bytes are not part of the copy; ReadImagePayload fetches them.
int32_t CNKTFileAccess::FetchImage(int32_t index, uint8_t* copy) const {
  NktImageRecord record{};
  const auto* marks = FindBlockAs<CNKTMarksBlock>(kNktMarksBlockId);
  const int inMarks = marks ? marks->GetImageCount() : 0;
  if (index >= 0 && index < inMarks) {
    if (marks->GetImage(index, record) != kBlockOk) return kFaBadArgument;
  } else {
    if (index < 0) return kFaIndexOutOfRange;
    const auto* image = FindBlockAs<const CNKTImageBlock>(kNktTopImageBlockId, index - inMarks);
    if (!image) return kFaIndexOutOfRange;
    const int r = image->GetImage(record);
    if (r != kBlockOk) return Mapped(r);
  }
  std::memcpy(copy, record.data(), record.size());
  return kFaOk;
}

// Works in the same two steps as GetMessage. The offsets below 104 are shared with messages; from
// there on the image has its own layout, with two more sets of positions where a message has its
// text.
int32_t CNKTFileAccess::GetImage(int32_t index, _SFAImageInfo* image) {
  if (!Cleared(image)) return kFaBadArgument;
  const auto* data = FindBlockAs<CNKTDataBlock>(kNktDataBlockId);
  int64_t first = 0;
  int32_t r = FirstDataNumber(data, first);
  if (r != kFaOk) return r;
  uint8_t m[kNktImageFixedSize];
  r = FetchImage(index, m);
  if (r != kFaOk) return r;
  const ByteReader rec(m, sizeof m);

  image->imageTime = ToFaTime(NktTimeAt(rec, kMsgTime));
  image->secondTime = ToFaTime(NktTimeAt(rec, kMsgTime2));
  image->entryValue = rec.i64At(kMsgValue);
  // Only the group of the lowest set bit is reported, so a mask naming several groups loses the
  // others; GetMessage hands out the whole mask.
  image->groupNumber = LowestSetBit(static_cast<uint64_t>(rec.i64At(kMsgGroupMask)));
  WidenField(rec, kMsgUser, kMsgUserSize, image->user);
  image->leadingWords[0] = rec.u16At(kMsgKind);
  image->leadingWords[1] = rec.u8At(kMsgByte98);
  image->cause = static_cast<uint16_t>(image->user[0] != 0 ? 8 : MapNktStartStopCause(rec.u8At(kMsgCause)));
  image->middleWords[0] = rec.u8At(kMsgByte100);
  image->middleWords[1] = rec.u8At(kImgByte);
  image->middleWords[2] = rec.u16At(kImgValue2);
  image->entryInt = static_cast<int32_t>(rec.u32At(kImgValue1));
  image->trailingWords[0] = rec.u16At(kImgBytes158);
  image->trailingWords[1] = rec.u16At(kImgBytes160);
  image->trailingWords[2] = rec.u16At(kMsgValue2);
  image->firstPayloadSize = static_cast<int32_t>(rec.u32At(kImgSize1));
  image->secondPayloadSize = static_cast<int32_t>(rec.u32At(kImgSize2));

  if (!data) return kFaBadArgument;
  int kind = 0;
  r = Mapped(data->GetDataKind(kind));
  if (r != kFaOk) return r;
  image->scanNumber = static_cast<int32_t>(SelectDataPos(rec, kMsgPositions, kind, first));
  // The position is first selected with a first number of 0, as a test. If that gives 0, the
  // result stays 0 whatever the file's first data number is; otherwise it is selected again with
  // that number.
  const int64_t firstData = SelectDataPos(rec, kImgPositions2, kind, 0);
  image->firstDataPos = firstData == 0 ? 0 : SelectDataPos(rec, kImgPositions2, kind, first);
  image->secondDataPos = SelectDataPos(rec, kImgPositions3, kind, first);
  return kFaOk;
}

// Serves both payload calls, with the last argument picking the payload. The index is split
// between the marks block and the top-level blocks as in FetchImage, so one index names the same
// image in both.
int32_t CNKTFileAccess::ReadImagePayload(int32_t index, int32_t bufferSize, uint8_t* buffer, bool second) const {
  // A negative size must be refused before the cast below, where -1 would become the largest
  // size_t. A null buffer passes only together with a size of 0.
  if (bufferSize < 0 || (!buffer && bufferSize > 0)) return kFaBadArgument;
  const std::span<uint8_t> out(buffer, static_cast<size_t>(bufferSize));
  const auto* marks = FindBlockAs<CNKTMarksBlock>(kNktMarksBlockId);
  const int inMarks = marks ? marks->GetImageCount() : 0;
  int r = kBlockOk;
  if (index >= 0 && index < inMarks) {
    r = second ? marks->ReadImageDataEx(index, out) : marks->ReadImageData(index, out);
  } else {
    if (index < 0) return kFaIndexOutOfRange;
    const auto* image = FindBlockAs<const CNKTImageBlock>(kNktTopImageBlockId, index - inMarks);
    if (!image) return kFaIndexOutOfRange;
    r = second ? image->ReadImageDataEx(out) : image->ReadImageData(out);
  }
  // More asked than the payload holds is a size mismatch the caller sees as such.
  return r == kBlockSizeMismatch ? kBlockSizeMismatch : Mapped(r);
}

int32_t CNKTFileAccess::ReadImageData(int32_t index, int32_t bufferSize, uint8_t* buffer) {
  return ReadImagePayload(index, bufferSize, buffer, false);
}

int32_t CNKTFileAccess::ReadImageDataEx(int32_t index, int32_t bufferSize, uint8_t* buffer) {
  return ReadImagePayload(index, bufferSize, buffer, true);
}

// --- alarms ---------------------------------------------------------------------------------

int32_t CNKTFileAccess::GetAlarmCount(int32_t* count) {
  if (!count) return kFaBadArgument;
  const auto* alarms = FindBlockAs<CNKTAlarmBlock>(kNktAlarmBlockId);
  if (!alarms) {
    *count = 0;
    return kFaOk;
  }
  int n = 0;
  const int32_t r = Mapped(alarms->GetAlarmCount(n));
  if (r == kFaOk) *count = n;
  return r;
}

// Joins three blocks: the alarm block for the entry, the data block for the scan number and the
// channels block to turn the stored channel key into a position. An error at a late step leaves
// earlier fields filled.
int32_t CNKTFileAccess::GetAlarm(int32_t index, _SFAAlarmInfo* alarm) {
  if (!Cleared(alarm)) return kFaBadArgument;
  const auto* alarms = FindBlockAs<CNKTAlarmBlock>(kNktAlarmBlockId);
  // No alarm block means success with the record left cleared, in line with a count of 0.
  if (!alarms) return kFaOk;
  const auto* channels = FindBlockAs<CNKTChannelsBlock>(kNktChannelsBlockId);
  const auto* data = FindBlockAs<CNKTDataBlock>(kNktDataBlockId);
  if (!channels || !data) return kFaBadArgument;
  int64_t first = 0;
  int32_t r = FirstDataNumber(data, first);
  if (r != kFaOk) return r;
  NktAlarmRecord a{};
  r = Mapped(alarms->GetAlarm(index, a));
  if (r != kFaOk) return r;
  const ByteReader rec(a);

  alarm->alarmIndex = index;
  alarm->alarmValue = rec.u16At(kAlarmValue);
  alarm->state = MapNktAlarmState(rec.u8At(kAlarmState));
  alarm->alarmBit = MapNktAlarmBit(rec.u8At(kAlarmNumber));
  alarm->alarmType = MapNktAlarmType(rec.u8At(kAlarmType));
  // Tests the mapped state, not the stored one: stored 2 maps to 3 and gives 1, while stored 0, 1
  // or an unlisted state give -1. The state must be set before this line.
  alarm->acknowledged = alarm->state == 3 ? 1 : -1;
  int kind = 0;
  r = Mapped(data->GetDataKind(kind));
  if (r != kFaOk) return r;
  alarm->scanNumber = static_cast<int32_t>(SelectDataPos(rec, kAlarmPositions, kind, first));
  alarm->time = ToFaTime(NktTimeAt(rec, 0));
  const SNKTChannelKey key = NktChannelKeyAt(rec, kAlarmKey);
  // A key value of 0 names no channel and gives -1 without a search. For other keys a failed
  // search fails the whole call, even though the rest of the record is filled by now.
  if (NktChannelKeyValue(key) == 0) {
    alarm->channelIndex = -1;
  } else {
    int position = 0;
    r = Mapped(channels->FindChannelByKey(key, position));
    if (r != kFaOk) return r;
    alarm->channelIndex = position;
  }
  return kFaOk;
}

// --- operation log --------------------------------------------------------------------------

int32_t CNKTFileAccess::GetOperationLogCount(int32_t* count) {
  if (!count) return kFaBadArgument;
  const auto* log = FindBlockAs<CNKTStartStopLogBlock>(kNktStartStopLogId);
  if (!log) return kFaNotSupported;
  int n = 0;
  const int32_t r = Mapped(log->GetOperationLogCount(n));
  if (r == kFaOk) *count = n;
  return r;
}

// Reads one entry as a fixed view: 64 bytes of head fields, then the detail area. The operation
// code at byte 24 decides how the detail bytes are taken, so it goes along wherever they are
// counted or formatted.
int32_t CNKTFileAccess::GetOperationLog(int32_t index, _SFAOperationLog* entry) {
  if (!Cleared(entry)) return kFaBadArgument;
  const auto* log = FindBlockAs<CNKTStartStopLogBlock>(kNktStartStopLogId);
  if (!log) return kFaNotSupported;
  SNKTOperationLogView v{};
  const int32_t r = Mapped(log->GetOperationLog(index, v));
  if (r != kFaOk) return r;
  const ByteReader rec(v);
  const uint32_t code = rec.u32At(kLogCode);
  entry->recordKind = 1;
  entry->entryValue = rec.u16At(kLogEntryId);
  entry->time = ToFaTime(NktTimeAt(rec, kLogTime));
  entry->entryInt = static_cast<int32_t>(rec.i64At(kLogReference));
  entry->operationKind = MapNktOperationKind(rec.u8At(kLogSource));
  entry->operationCode = static_cast<int32_t>(code);
  entry->detailCount = GetDetailLineCount(code, DetailArea(v.data() + kLogDetail, kDetailAreaSize));
  WidenField(rec, kLogUser, kLogUserSize, entry->user);
  entry->SetDetailInt(0, code == kSetDiffCode ? rec.u8At(kLogDetail + kSetDiffByte) : 0);
  return kFaOk;
}

int32_t CNKTFileAccess::GetOperationLogDetail(int32_t record, int32_t line,
                                              char16_t buffer[kFaOperationLogDetailChars]) {
  if (!buffer) return kFaBadArgument;
  // Cleared before the log is looked up, so that an error or a code without a formatter leaves an
  // empty text and not what the buffer held before.
  std::fill(buffer, buffer + kFaOperationLogDetailChars, u'\0');
  const auto* log = FindBlockAs<CNKTStartStopLogBlock>(kNktStartStopLogId);
  if (!log) return kFaNotSupported;
  SNKTOperationLogView v{};
  const int32_t r = Mapped(log->GetOperationLog(record, v));
  if (r != kFaOk) return r;
  if (DetailLineFormatter format = FindDetailFormatter(ByteReader(v).u32At(kLogCode))) {
    // The detail area starts 64 bytes into the view. Should either size change, the build stops
    // here before a formatter could be given bytes past the end.
    static_assert(kLogDetail + kDetailAreaSize <= kOperationLogViewSize);
    std::string text;
    format(text, DetailArea(v.data() + kLogDetail, kDetailAreaSize), line);
    nkt::WidenInto(text, buffer, kFaOperationLogDetailChars);
  }
  return kFaOk;
}

// --- signatures -----------------------------------------------------------------------------

int32_t CNKTFileAccess::GetSignatureCount(int32_t* count) {
  if (!count) return kFaBadArgument;
  if (!FindBlock(kNktSignInfoId)) return kFaNotSupported;
  *count = kSignatureLevels;
  return kFaOk;
}

// Combines two sources: the signature block of the level gives result, texts and time, and the
// signature-information block gives the name of the level. A level without a signature block still
// succeeds, with result -1 and, if there is one, its name.
int32_t CNKTFileAccess::GetSignature(int32_t level, _SFASignatureInfo* signature) {
  if (!Cleared(signature)) return kFaBadArgument;
  const auto* sign = FindBlockAs<CNKTSignInfoBlock>(kNktSignInfoId);
  if (!sign) return kFaNotSupported;
  signature->result = -1;
  for (const auto& block : blocks_) {
    // Only the signature blocks are decoded here, as they are looked at.
    if (block->GetId() != kNktSignatureId) continue;
    const auto* s = BlockAs<CNKTSignatureBlock>(decodes_.Ready(block.get()));
    // The parameter counts from 0 and the stored level from 1, so level 0 looks for a block that
    // says 1. The sum is made in 64 bits because adding 1 to the largest int32_t would overflow.
    if (!s || static_cast<int64_t>(s->GetLevel()) != static_cast<int64_t>(level) + 1) continue;
    SNKTTime t;
    // An unreadable time is replaced by a default one rather than hiding the signature itself.
    if (s->GetSignTime(t) != kBlockOk) t = {};
    signature->result = MapTwoValuedFlag(static_cast<uint32_t>(s->GetResult()));
    Widen(s->GetFirstText(), signature->firstText);
    Widen(s->GetSecondText(), signature->secondText);
    signature->time = ToFaTime(t);
    break;
  }
  const std::string_view name = sign->GetLevelName(level);
  // Tests the pointer and not the length: a null view means no name, while a name that is present
  // but empty still sets levelNamed.
  if (name.data()) {
    signature->levelNamed = 1;
    Widen(name, signature->levelName);
  }
  return kFaOk;
}

// --- control summaries ----------------------------------------------------------------------

namespace {

// The count a block gives through `ask`: 0 and "not supported" without the block.
template <typename Block, typename Ask>
int32_t CountOf(const Block* block, int32_t* count, Ask ask) {
  // The zero is written after this test and before the block is looked at, so a caller with a
  // valid pointer never reads an old count, whatever the result.
  if (!count) return kFaBadArgument;
  *count = 0;
  if (!block) return kFaNotSupported;
  int n = 0;
  const int32_t r = Mapped(ask(*block, n));
  if (r == kFaOk) *count = n;
  return r;
}

// Entry `index` of a control summary block, with the data block's first data number and data
// kind that place its scan.
template <typename Sums>
int32_t ReadSumEntry(const Sums* sums, const CNKTDataBlock* data, int32_t index, SNKTCtrlSumEntry& e, int64_t& first,
                     int& kind) {
  // The data block is needed as much as the summary block, since an entry cannot be given a scan
  // number without it.
  if (!sums || !data) return kFaNotSupported;
  int32_t r = FirstDataNumber(data, first);
  if (r != kFaOk) return r;
  r = Mapped(sums->GetSum(index, e));
  if (r != kFaOk) return r;
  return Mapped(data->GetDataKind(kind));
}

}  // namespace

int32_t CNKTFileAccess::GetCtrlAlarmSumCount(int32_t* count) {
  return CountOf(FindBlockAs<CNKTCtrlAlarmSumBlock>(kNktCtrlAlarmSumId), count,
                 [](const CNKTCtrlAlarmSumBlock& b, int& n) { return b.GetSumCount(n); });
}

// The entries share the alarm records' offsets for positions, number, state and type, but the
// value sits at byte 58 rather than 56, and the type byte is read as a control type and not as an
// alarm type.
int32_t CNKTFileAccess::GetCtrlAlarmSum(int32_t index, _SFACtrlAlarmSum* sum) {
  if (!Cleared(sum)) return kFaBadArgument;
  SNKTCtrlSumEntry e{};
  int64_t first = 0;
  int kind = 0;
  const int32_t r = ReadSumEntry(FindBlockAs<CNKTCtrlAlarmSumBlock>(kNktCtrlAlarmSumId),
                                 FindBlockAs<CNKTDataBlock>(kNktDataBlockId), index, e, first, kind);
  if (r != kFaOk) return r;
  const ByteReader rec(e);
  sum->recordIndex = index;
  sum->time = ToFaTime(NktTimeAt(rec, 0));
  // The casts are to an unsigned type, so the -1 of an unlisted code arrives as 0xFFFF, here and
  // in the state.
  sum->alarmBit = static_cast<uint16_t>(MapNktAlarmBit(rec.u8At(kAlarmNumber)));
  sum->state = static_cast<uint16_t>(MapNktAlarmState(rec.u8At(kAlarmState)));
  sum->controlType = static_cast<uint16_t>(MapNktControlType(rec.u8At(kAlarmType)));
  sum->entryValue = rec.u16At(kCtrlAlarmValue);
  sum->scanNumber = static_cast<int32_t>(SelectDataPos(rec, kAlarmPositions, kind, first));
  return kFaOk;
}

int32_t CNKTFileAccess::GetCtrlActSumCount(int32_t* count) {
  return CountOf(FindBlockAs<CNKTCtrlActSumBlock>(kNktCtrlActSumId), count,
                 [](const CNKTCtrlActSumBlock& b, int& n) { return b.GetSumCount(n); });
}

// Uses the same entry type as GetCtrlAlarmSum with another layout: positions start at byte 16 in
// place of 24, and the codes and values lie in bytes 48 to 57. Mixing the two sets of offsets
// would compile and give wrong fields.
int32_t CNKTFileAccess::GetCtrlActSum(int32_t index, _SFACtrlActSum* sum) {
  if (!Cleared(sum)) return kFaBadArgument;
  SNKTCtrlSumEntry e{};
  int64_t first = 0;
  int kind = 0;
  const int32_t r = ReadSumEntry(FindBlockAs<CNKTCtrlActSumBlock>(kNktCtrlActSumId),
                                 FindBlockAs<CNKTDataBlock>(kNktDataBlockId), index, e, first, kind);
  if (r != kFaOk) return r;
  const ByteReader rec(e);
  sum->recordIndex = index;
  sum->time = ToFaTime(NktTimeAt(rec, 0));
  sum->actionCode = MapNktControlAction(rec.u16At(kActCode));
  sum->entryValues[0] = rec.u16At(kActValue1);
  sum->entryValues[1] = rec.u16At(kActValue2);
  sum->entryBytes[0] = rec.u8At(kActByte54);
  sum->entryBytes[1] = rec.u8At(kActByte56);
  sum->controlType = static_cast<uint8_t>(MapNktControlType(rec.u8At(kActType)));
  sum->scanNumber = static_cast<int32_t>(SelectDataPos(rec, kActPositions, kind, first));
  return kFaOk;
}

// --- control loops and program patterns -----------------------------------------------------

int32_t CNKTFileAccess::GetCtrlInfoCount(int32_t* count) {
  return CountOf(FindBlockAs<CNKTCtrlBlock>(kNktCtrlId), count,
                 [](const CNKTCtrlBlock& b, int& n) { return b.GetCtrlInfoCount(n); });
}

int32_t CNKTFileAccess::GetCtrlInfo(int32_t index, _SFACtrlInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  const auto* control = FindBlockAs<CNKTCtrlBlock>(kNktCtrlId);
  if (!control) return kFaNotSupported;
  CNKTCtrlInfoBlock::Record copy{};
  const int32_t r = Mapped(control->GetCtrlInfo(index, copy));
  if (r != kFaOk) return r;
  const ByteReader rec(copy);
  // The record is packed: a two-byte number, 17 bytes of name from byte 2, then 53 bytes of
  // comment from 2 + 17 = 19 up to byte 72.
  info->number = rec.u16At(0);
  WidenField(rec, 2, 17, info->name);
  WidenField(rec, 19, 53, info->comment);
  return kFaOk;
}

int32_t CNKTFileAccess::GetProgramPatternCount(int32_t* count) {
  return CountOf(FindBlockAs<CNKTCtrlBlock>(kNktCtrlId), count,
                 [](const CNKTCtrlBlock& b, int& n) { return b.GetProgramPatternCount(n); });
}

int32_t CNKTFileAccess::GetProgramPattern(int32_t index, _SFAProgPattern* pattern) {
  if (!Cleared(pattern)) return kFaBadArgument;
  const auto* control = FindBlockAs<CNKTCtrlBlock>(kNktCtrlId);
  if (!control) return kFaNotSupported;
  CNKTProgPatternBlock::Record copy{};
  const int32_t r = Mapped(control->GetProgramPattern(index, copy));
  if (r != kFaOk) return r;
  const ByteReader rec(copy);
  pattern->number = rec.u16At(0);
  WidenField(rec, 2, 38, pattern->name);
  return kFaOk;
}

// --- backfill -------------------------------------------------------------------------------

int32_t CNKTFileAccess::GetBackfillCount(int32_t* count) {
  if (!count) return kFaBadArgument;
  if (const auto* backfill = FindBlockAs<CNKTBackfillInfoBlock>(kNktBackfillInfoId))
    *count = backfill->GetRecordCount();
  return kFaOk;
}

// Unlike the other getters here it clears the record only once the entry is found, so
// kFaNoBackfill leaves the caller's record untouched.
int32_t CNKTFileAccess::GetBackfillInfo(int32_t index, _SFABackfillInfo* info) {
  if (!info) return kFaBadArgument;
  const auto* backfill = FindBlockAs<CNKTBackfillInfoBlock>(kNktBackfillInfoId);
  const uint8_t* held = backfill ? backfill->GetRecord(index) : nullptr;
  if (!held) return kFaNoBackfill;
  const ByteReader rec(held, backfill->RecordSize());
  ClearRecord(*info);
  info->entryBytes[0] = rec.u8At(2);
  info->entryBytes[1] = rec.u8At(3);
  info->entryWords[0] = rec.u16At(4);
  info->entryWords[1] = rec.u16At(6);
  info->entryValues[0] = rec.i64At(8);
  info->entryValues[1] = rec.i64At(16);
  WidenField(rec, 24, kBackfillTextSize, info->text);
  return kFaOk;
}

}  // namespace ost
