// Reader records filled from the NKT block classes that the NKT and the NL files share (file
// information, time zone, start/stop information and the data block): one place for what both
// readers answer alike. Each function clears the record it fills, maps block results with
// MapNktBlockError and leaves the record cleared when it fails.
//
// The sample readers take the index of a data entry in the data block's key order, which the
// NKT reader uses as its channel index and the NL reader finds by the channel's key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "fileaccess/FileAccessRecords.h"
#include "fileaccess/IFileAccess.h"
#include "fileaccess/ReaderHelpers.h"
#include "fileaccess/blocks/nkt/NktFileBlocks.h"
#include "fileaccess/nkt/NktCodeMappings.h"
#include "fileaccess/nkt/NktReaderParts.h"

namespace ost {

class CNKTDataBlock;
class CNKTStartStopInfoBlock;
class CNKTTimeZoneInfoBlock;

// Values a scan of the data block holds per channel: 2 for min/max data, else 1.
int NktValuesPerScan(const CNKTDataBlock& data);
// The scans a read can give: the count asked, at most the scans the sample data holds after
// `first` (0 for a negative count or a first scan outside the data).
size_t NktScansToRead(const CNKTDataBlock& data, int32_t first, int32_t count);

// The data number of the first of the two data positions at `at` of a record whose data kind is
// the file's (0 when neither is), less the file's first data number: a scan number.
int64_t SelectNktScanNumber(const ByteReader& record, uint64_t at, int dataKind, int64_t firstNumber);

// A record filled from a block the operation needs: kFaBadArgument for a missing record or
// block, else the answer of `fill`; the record is cleared first.
template <class Block, class Record>
int32_t FillFromBlock(const Block* block, Record* record, int32_t (*fill)(const Block&, Record&)) {
  if (!record) return kFaBadArgument;
  ClearRecord(*record);
  return block ? fill(*block, *record) : kFaBadArgument;
}

int32_t FillNktTimeZone(const CNKTTimeZoneInfoBlock& block, _SFATimeZone& zone);
// Start and stop causes; a cause becomes 8 when its user is given.
int32_t FillNktStartStopCause(const CNKTStartStopInfoBlock& block, _SFAStartStopCause& cause);
int32_t FillNktStartStopTimes(const CNKTStartStopInfoBlock& block, _SFAStartStopTimes& times);
// The entries of channel kinds 1, 2 and 3, then -1 for the three groups the files do not have.
int32_t FillNktChannelCounts(const CNKTDataBlock& data, _SFAChannelCounts& counts);

// The scans of a file header from the data block: first and last scan number, the first scan's
// time as the reader's `timeOfScan` gives it, and the last scan's time less `timeOffset` seconds.
// The first failing value is the result; the fields before it are filled.
int32_t FillNktScanRange(const CNKTDataBlock& data, int32_t timeOffset,
                         const std::function<int32_t(int64_t, SFATime*)>& timeOfScan, _SFAFileHeader& header);

// Samples of one data entry for scans first .. first + count - 1. `read` gets the scans read.
// The status words (ValuesPerScan a scan) mapped through `codes` into the caller's buffer of
// count values a scan:
int32_t ReadNktStatusWords(const CNKTDataBlock& data, int entry, int32_t first, int32_t count, uint16_t* buffer,
                           int32_t* read, const SNktStatusTable& codes);
// The alarm bits, one byte a scan:
int32_t ReadNktStatusKinds(const CNKTDataBlock& data, int entry, int32_t first, int32_t count, uint8_t* buffer,
                           int32_t* read);
// The value bytes as stored (the entry's value width, ValuesPerScan values a scan):
int32_t ReadNktValueBytes(const CNKTDataBlock& data, int entry, int32_t first, int32_t count, uint8_t* buffer,
                          int32_t* read);
// One byte a value, 1 where the sign bit of its status word is set (two-state channels):
int32_t ReadNktTwoStateBytes(const CNKTDataBlock& data, int entry, int32_t first, int32_t count, uint8_t* buffer,
                             int32_t* read);
// The values of a channel for a caller that sizes its buffer by the storage type: one byte a
// value when the format says so (bit 10, whatever the width byte), else the stored width when
// it is one a storage type has (2, 4 or 8 bytes). A channel without values (width 0) gives its
// two-state bytes when `twoStateWithoutValues` is set. Any other channel is refused with
// kFaNotSupported once the channel and the first scan are known to be in range (kFaIndexOutOfRange
// otherwise), so that no width a caller cannot size for reaches its buffer.
int32_t ReadNktChannelValues(const CNKTDataBlock& data, int entry, bool twoStateWithoutValues, int32_t first,
                             int32_t count, uint8_t* buffer, int32_t* read);
// The time of each scan, its seconds less `timeOffset`, over the denominator 1000.
int32_t ReadNktScanTimes(const CNKTDataBlock& data, int32_t first, int32_t count, SFATime* times, int32_t* read,
                         int32_t timeOffset);

// The batch records of a batch block of either format (the NKT and the NL classes offer the same
// accessors over different bodies). Without the block a record is cleared with result 0 and a
// count is -1; an index outside the block's entries gives kFaIndexOutOfRange.
inline int32_t BatchCount(bool hasBatch, int count, int32_t* out) {
  if (!out) return kFaBadArgument;
  *out = hasBatch ? count : -1;
  return kFaOk;
}

template <class Batch>
int32_t FillBatchComment(const Batch* batch, int32_t index, _SFABatchComment* comment, int32_t timeOffset) {
  if (!comment) return kFaBadArgument;
  ClearRecord(*comment);
  if (!batch) return kFaOk;
  if (index < 0 || index >= Batch::GetBatchCommentCount()) return kFaIndexOutOfRange;
  SNKTBatchComment c;
  const int32_t r = nkt::Mapped(batch->GetBatchComment(index, c));
  if (r != kFaOk) return r;
  comment->time = SFATime{c.time.seconds - timeOffset, c.time.milliseconds, 1000};
  nkt::Widen(c.title, comment->title);
  nkt::Widen(c.text, comment->comment);
  return kFaOk;
}

template <class Batch>
int32_t FillBatchTextField(const Batch* batch, int32_t index, _SFATextField* field) {
  if (!field) return kFaBadArgument;
  ClearRecord(*field);
  if (!batch) return kFaOk;
  if (index < 0 || index >= Batch::GetTextFieldCount()) return kFaIndexOutOfRange;
  SNKTBatchTextField f;
  const int32_t r = nkt::Mapped(batch->GetTextField(index, f));
  if (r != kFaOk) return r;
  nkt::Widen(f.title, field->title);
  nkt::Widen(f.text, field->text);
  return kFaOk;
}

}  // namespace ost
