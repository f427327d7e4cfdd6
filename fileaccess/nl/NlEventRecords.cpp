// Messages, image queries and the derived alarm list of the NL reader.
#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "fileaccess/blocks/nl/NlFileBlocks.h"
#include "fileaccess/nkt/NktBlockRecords.h"
#include "fileaccess/nkt/NktCodeMappings.h"
#include "fileaccess/nkt/NktReaderParts.h"
#include "fileaccess/nl/NlAlarmList.h"
#include "fileaccess/nl/NlFileAccess.h"

namespace ost {

using nkt::Mapped;
using nkt::WidenField;

namespace {

// Offsets of the NL message record.
constexpr size_t kMsgTime = 0, kMsgValue = 32, kMsgGroup = 40, kMsgPositions = 48, kMsgUser = 72, kMsgUserSize = 24,
                 kMsgKind = 96, kMsgCause = 99, kMsgText = 104, kMsgTextSize = 68;

}  // namespace

// --- messages -------------------------------------------------------------------------------

int32_t CNLFileAccess::GetMessageCount(int32_t* count) {
  // No marks block means no messages: the answer is kFaOk with a count of 0, not an error.
  if (!count) return kFaBadArgument;
  const auto* marks = FindBlockAs<CNLMarksBlock>(kNlMarksBlockId);
  *count = marks ? marks->GetMessageCount() : 0;
  return kFaOk;
}

// Fields are filled in stages, so an error return can leave some set and the rest cleared. Both
// callers pass the result on as it is.
int32_t CNLFileAccess::FillMessage(int32_t index, _SFAMessageInfo& message, int32_t& groupNumber) const {
  ClearRecord(message);
  groupNumber = 0;
  // A failing first data number is reported before the index is looked at. A missing data block is
  // reported only further down, after the fields that come from the mark record alone are filled.
  const auto* data = FindBlockAs<CNKTDataBlock>(kNktDataBlockId);
  int64_t first = 0;
  if (data) {
    const int32_t r = Mapped(data->GetFirstDataNumber(first));
    if (r != kFaOk) return r;
  }
  const auto* marks = FindBlockAs<CNLMarksBlock>(kNlMarksBlockId);
  // A negative index is out of range only where a marks block exists; without one the result is
  // kFaBadArgument.
  if (index < 0) return marks ? kFaIndexOutOfRange : kFaBadArgument;
  // This test also guards the pointer: without a marks block the limit is 0, so each index that
  // gets here returns and marks is not null below.
  if (index >= (marks ? marks->GetMessageCount() : 0)) return kFaIndexOutOfRange;
  NlMessageRecord record;
  int32_t r = Mapped(marks->GetMessage(index, record));
  if (r != kFaOk) return r;
  const ByteReader m(record);

  message.messageNumber = static_cast<int16_t>(m.u16At(kMsgKind));
  message.entryIndex = static_cast<int32_t>(m.i64At(kMsgValue));
  message.cause = MapNktStartStopCause(m.i8At(kMsgCause));
  const SNKTTime written = NktTimeAt(m, kMsgTime);
  message.writtenTime = SFATime{written.seconds, written.milliseconds, 1000};
  // The texts end at their NUL or at their field, whatever the field holds after them.
  WidenField(m, kMsgText, kMsgTextSize, message.text);
  WidenField(m, kMsgUser, kMsgUserSize, message.user);
  // A message that carries a user text gets cause 8 whatever its cause byte mapped to. The test
  // reads the widened text, so it must follow the WidenField call for the user.
  if (message.user[0] != 0) message.cause = 8;
  message.groupMask = kFaAllGroups;
  message.entryValue = 0;
  groupNumber = m.i32At(kMsgGroup);
  message.storedGroupNumber = groupNumber;

  if (!data) return kFaBadArgument;
  int kind = 0;
  r = Mapped(data->GetDataKind(kind));
  if (r != kFaOk) return r;
  // The scan number depends on the kind of data and the first data number, which is why the data
  // block has to be present by this point.
  message.scanNumber = static_cast<int32_t>(SelectNktScanNumber(m, kMsgPositions, kind, first));
  // A scan whose time cannot be told keeps the time cleared.
  SFATime t{};
  if (TimeOfScan(message.scanNumber, &t) == kFaOk) message.scanTime = t;
  return kFaOk;
}

int32_t CNLFileAccess::GetMessage(int32_t index, _SFAMessageInfo* message) {
  if (!message) return kFaBadArgument;
  int32_t group = 0;
  return FillMessage(index, *message, group);
}

int32_t CNLFileAccess::GetMessageEx(int32_t index, _SFAMessageInfoEx* message) {
  if (!message) return kFaBadArgument;
  // Left without initial values because FillMessage clears it before any return.
  _SFAMessageInfo m;
  int32_t group = 0;
  // The result is kept until the end, so the fields filled before a failure still reach the caller
  // along with the error.
  const int32_t r = FillMessage(index, m, group);
  // The message's own group number stands in place of the mask.
  FillMessageEx(m, message);
  // These assignments come after FillMessageEx so that they replace what it copied from m.
  message->groupNumber = group;
  message->entryValue = 0;
  message->storedGroupNumber = group;
  return r;
}

// --- images: NL files have none --------------------------------------------------------------

int32_t CNLFileAccess::ImageIndexResult(int32_t index) const {
  // With no images, each index from 0 up is out of range. A negative index gives kFaNotSupported
  // if the file has a marks block, else kFaBadArgument.
  if (index >= 0) return kFaIndexOutOfRange;
  return FindBlock(kNlMarksBlockId) ? kFaNotSupported : kFaBadArgument;
}

int32_t CNLFileAccess::GetImage(int32_t index, _SFAImageInfo* image) {
  if (!Cleared(image)) return kFaBadArgument;
  // A data block that cannot give its first data number fails the call before the index is judged;
  // a file without the block goes straight on to the index.
  if (const auto* data = FindBlockAs<CNKTDataBlock>(kNktDataBlockId)) {
    int64_t first = 0;
    const int32_t r = Mapped(data->GetFirstDataNumber(first));
    if (r != kFaOk) return r;
  }
  return ImageIndexResult(index);
}

// The buffer is never written, and unlike GetImage the data block is not consulted first.
int32_t CNLFileAccess::ReadImageData(int32_t index, int32_t, uint8_t*) { return ImageIndexResult(index); }
int32_t CNLFileAccess::ReadImageDataEx(int32_t index, int32_t, uint8_t*) { return ImageIndexResult(index); }

// --- alarms ---------------------------------------------------------------------------------

const std::vector<_SFAAlarmInfo>& CNLFileAccess::Alarms() {
  // The pointer is tested, not the size, so a file without alarms is not searched again on each
  // call. The reference returned holds until Close, which each new open runs too.
  if (!alarms_) alarms_ = std::make_unique<std::vector<_SFAAlarmInfo>>(CNLAlarmListGenerator::Instance().Build(*this));
  return *alarms_;
}

int32_t CNLFileAccess::GetAlarmCount(int32_t* count) {
  if (!count) return kFaBadArgument;
  *count = static_cast<int32_t>(Alarms().size());
  return kFaOk;
}

int32_t CNLFileAccess::GetAlarm(int32_t index, _SFAAlarmInfo* alarm) {
  if (!Cleared(alarm)) return kFaBadArgument;
  const auto& list = Alarms();
  // An index equal to the size is refused, so an empty list refuses every index.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return kFaIndexOutOfRange;
  *alarm = list[static_cast<size_t>(index)];
  return kFaOk;
}

}  // namespace ost
