// The one interface through which the suite reads a recorder or logger data file. Each file
// format has a reader class implementing it; callers see only this interface and the records of
// FileAccessRecords.h. A reader is created for one file, opened once, asked any number of
// questions in any order, closed and deleted. It is used by one thread at a time and takes no
// locks.
//
// Before Open and after Close a reader holds no content and answers every query as for a file
// that lacks the information asked for.
//
// Every operation but the destructor, Close and the five that return a value directly
// (GetKtaFileValue, Reserved25, GetSourceKind, GetTriggerMode, GetReaderFamily) returns a result
// code (FaResult, or a code of the older recorder file library passed through by the adapters of
// the older formats: 3, 4, 5, 8, 11-15, 18, 21, 26). Count operations write the count through
// their pointer; entry operations take a 0-based index. A reader clears a record before it fills
// it; a query that fails leaves the record cleared. Answering kFaNotSupported means the reader
// returns it without touching its arguments.
//
// No exception leaves a reader. Running out of memory has one rule in every reader: memory comes
// from the standard containers and operator new, and the code that makes an allocation sized by
// the file catches std::bad_alloc there and answers its layer's failure code (new (std::nothrow)
// is not used). The front end, which makes and opens readers for its callers, keeps a last guard
// that catches anything a reader throws.
#pragma once

#include <cstdint>

#include "fileaccess/FATime.h"
#include "fileaccess/FileAccessRecords.h"

namespace ost {

// Result codes of the reader operations.
enum FaResult : int32_t {
  kFaOk = 0,                // done; the out-arguments are filled
  kFaNotSupported = 1,      // not supported, or the file holds no such information: absence,
                            // never damage
  kFaBadArgument = -1,      // null record pointer, or a block the operation needs is missing
  kFaNoBackfill = 2,        // backfill operations: no such backfill record
  kFaCannotOpen = 6,        // Open: the file cannot be opened; or a secured file lacks its
                            // encryption information
  kFaReadFailure = 7,       // the file ended inside a block, or a block body could not be read
  kFaBlockMissing = 9,      // a block the format requires is missing
  kFaNoObject = 10,         // a block object could not be made while reading
  kFaIndexOutOfRange = 25,  // index beyond the entries present
};

// GetSourceKind.
enum FaSourceKind : int32_t {
  kFaSourceRecorder = 0,
  kFaSourceFenLogger = 1,
  kFaSourceFen32Plus = 2,
};

// GetReaderFamily.
enum FaReaderFamily : int32_t {
  kFaFamilyNl = 0,
  kFaFamilyNkt = 1,
  kFaFamilyZy = 2,
  kFaFamilyKt = 3,  // KT, KTP, KTA and PL
  kFaFamilyFen32Plus = 4,
  kFaFamilyFenLogger = 5,
};

// GetTriggerMode answers this when the file has a trigger point (the data document then adds a
// trigger mark).
inline constexpr int32_t kFaTriggerPointPresent = 2;

// The common status codes of a scan's value that ReadStatusCodes gives (their texts:
// StatusCodeText).
enum FaStatusCode : uint16_t {
  kFaStatusNormal = 0,
  kFaStatusPlusOver = 1,
  kFaStatusMinusOver = 2,
  kFaStatusSkip = 3,
  kFaStatusIllegal = 4,
  kFaStatusLack = 5,
  kFaStatusInvalid = 6,
  kFaStatusBlackOut = 7,
  kFaStatusUnknown = 8,
  kFaStatusBurnout = 9,
  kFaStatusNoData = 10,  // no value held or read for the scan; shown as "BURNOUT" too
};
// The text of a common status code ("NORMAL", "+OVER" ...); empty for another code.
const char16_t* StatusCodeText(int32_t code);

// Size in characters of the buffer GetOperationLogDetail fills.
inline constexpr int kFaOperationLogDetailChars = 256;

// One channel's part of IFileAccess::ReadChannelsOfScans: where its status codes go (as
// ReadStatusCodes gives them), its values (as ReadChannelValues gives them) and its status kinds
// (as ReadChannelStatusKinds gives them), each a buffer of the size that read needs, and the
// result and scan count of each. A null buffer is not read: its result and count stay as set.
//
// The codes and values may also be asked in the form a caller that keeps them so stores them,
// for data of `valuesPerScan` (1 or 2) values a scan of `valueBytes` (1 to 8) bytes each as
// ReadChannelValues gives them: `codeBytes` one byte a scan, the low 4 bits of the code of its
// first value and, with two values a scan, those of its second above them; `valueStreams[t]`
// value t of each scan. codesResult and codesRead answer for the codes in either form,
// valuesResult and valuesRead for the values in either form.
struct SFAChannelScans {
  int32_t channel = 0;
  uint16_t* codes = nullptr;
  uint8_t* values = nullptr;
  uint8_t* kinds = nullptr;
  uint8_t* codeBytes = nullptr;
  uint8_t* valueStreams[2] = {nullptr, nullptr};
  int32_t valuesPerScan = 1;
  int32_t valueBytes = 0;
  int32_t codesResult = kFaNotSupported;
  int32_t valuesResult = kFaNotSupported;
  int32_t kindsResult = kFaNotSupported;
  int32_t codesRead = 0;
  int32_t valuesRead = 0;
  int32_t kindsRead = 0;
};

class IFileAccess {
 public:
  virtual ~IFileAccess() = default;

  // Opens and parses the whole file; kFaOk when every other operation can be answered.
  virtual int32_t Open(const char16_t* path) = 0;
  // Frees the parsed content.
  virtual void Close() = 0;
  virtual int32_t GetDeviceInfo(_SFADeviceInfo* info) = 0;
  virtual int32_t GetFileHeader(_SFAFileHeader* header) = 0;
  virtual int32_t GetChannelCounts(_SFAChannelCounts* counts) = 0;
  virtual int32_t GetStartStopCause(_SFAStartStopCause* cause) = 0;
  virtual int32_t GetBatchInfo(_SFABatchInfo* info) = 0;
  virtual int32_t GetBatchCommentCount(int32_t* count) = 0;
  virtual int32_t GetBatchComment(int32_t index, _SFABatchComment* comment) = 0;
  virtual int32_t GetTextFieldCount(int32_t* count) = 0;
  virtual int32_t GetTextField(int32_t index, _SFATextField* field) = 0;
  // Raw sample values of one channel for scans firstScan .. firstScan + scanCount - 1, in the
  // channel's storage type; two values a scan (minimum, maximum) for min/max data. The buffer
  // is the caller's and must hold scanCount values (twice that for min/max data).
  virtual int32_t ReadChannelValues(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                                    int32_t* scansRead) = 0;
  virtual int32_t GetMessageCount(int32_t* count) = 0;
  virtual int32_t GetMessage(int32_t index, _SFAMessageInfo* message) = 0;
  virtual int32_t GetMessageEx(int32_t index, _SFAMessageInfoEx* message) = 0;
  virtual int32_t GetGroupCount(int32_t* count) = 0;
  virtual int32_t GetGroupInfo(int32_t group, _SFAGroupInfo* info) = 0;
  virtual int32_t GetChannelsPerGroup(int32_t* count) = 0;
  virtual int32_t GetGroupChannel(int32_t group, int32_t place, _SFAGroupChannelInfo* info) = 0;
  virtual int32_t GetChannelInfo(int32_t channel, _SFAChannelInfo* info) = 0;
  virtual int32_t GetAlarmCount(int32_t* count) = 0;
  virtual int32_t GetAlarm(int32_t index, _SFAAlarmInfo* alarm) = 0;
  // Alarm bits of each value, one byte a value: bits 0-3 set while alarm levels 1-4 are active.
  virtual int32_t ReadChannelStatusKinds(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                                         int32_t* scansRead) = 0;
  // Returns a value directly; the arguments are not used.
  virtual int32_t GetKtaFileValue(int32_t first, int32_t second) = 0;
  // Returns 1 in every reader.
  virtual int32_t Reserved25() = 0;
  virtual int32_t GetOperationLogCount(int32_t* count) = 0;
  virtual int32_t GetOperationLog(int32_t index, _SFAOperationLog* log) = 0;
  // Detail text of one detail entry (0 .. detailCount - 1) of an operation-log record; the
  // buffer holds kFaOperationLogDetailChars characters and is cleared first.
  virtual int32_t GetOperationLogDetail(int32_t record, int32_t entry, char16_t buffer[kFaOperationLogDetailChars]) = 0;
  virtual int32_t GetSignatureCount(int32_t* count) = 0;
  virtual int32_t GetSignature(int32_t level, _SFASignatureInfo* signature) = 0;
  virtual int32_t GetPlListACount(int32_t* count) = 0;
  virtual int32_t GetPlListA(int32_t index, _SFAPlListAItem* item) = 0;
  virtual int32_t GetPlListBCount(int32_t* count) = 0;
  virtual int32_t GetPlListB(int32_t index, _SFAPlListBItem* item) = 0;
  virtual int32_t GetPlListCCount(int32_t* count) = 0;
  virtual int32_t GetPlListC(int32_t index, _SFAPlListCItem* item) = 0;
  virtual int32_t GetStartStopTimes(_SFAStartStopTimes* times) = 0;
  virtual int32_t GetImageCount(int32_t* count) = 0;
  virtual int32_t GetImage(int32_t index, _SFAImageInfo* image) = 0;
  // Copy the first (image data) or second payload of an image mark into a buffer of
  // bufferSize bytes.
  virtual int32_t ReadImageData(int32_t index, int32_t bufferSize, uint8_t* buffer) = 0;
  virtual int32_t ReadImageDataEx(int32_t index, int32_t bufferSize, uint8_t* buffer) = 0;
  // Common status code (0-10) of each value; two a scan for min/max data. The Ex form also
  // copies bit 7 of the format's status word to bit 8 of each code.
  virtual int32_t ReadStatusCodes(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                                  int32_t* scansRead) = 0;
  virtual int32_t ReadStatusCodesEx(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                                    int32_t* scansRead) = 0;
  virtual int32_t ReadScanTimes(int32_t firstScan, int32_t scanCount, SFATime* times, int32_t* scansRead) = 0;
  virtual int32_t GetFileCommentCount(int32_t* count) = 0;
  virtual int32_t GetFileComment(int32_t index, _SFAFileComment* comment) = 0;
  virtual int32_t GetTimeZone(_SFATimeZone* zone) = 0;
  virtual int32_t GetCtrlAlarmSumCount(int32_t* count) = 0;
  virtual int32_t GetCtrlAlarmSum(int32_t index, _SFACtrlAlarmSum* sum) = 0;
  virtual int32_t GetCtrlActSumCount(int32_t* count) = 0;
  virtual int32_t GetCtrlActSum(int32_t index, _SFACtrlActSum* sum) = 0;
  virtual int32_t GetCtrlInfoCount(int32_t* count) = 0;
  virtual int32_t GetCtrlInfo(int32_t index, _SFACtrlInfo* info) = 0;
  virtual int32_t GetProgramPatternCount(int32_t* count) = 0;
  virtual int32_t GetProgramPattern(int32_t index, _SFAProgPattern* pattern) = 0;
  // FaSourceKind, directly.
  virtual int32_t GetSourceKind() = 0;
  // kFaTriggerPointPresent when the file has a trigger point.
  virtual int32_t GetTriggerMode() = 0;
  // FaReaderFamily, directly.
  virtual int32_t GetReaderFamily() = 0;
  // The count is left untouched (result kFaOk) when the file has no backfill records.
  virtual int32_t GetBackfillCount(int32_t* count) = 0;
  // kFaNoBackfill when the file has no backfill block or no record at that index.
  virtual int32_t GetBackfillInfo(int32_t index, _SFABackfillInfo* info) = 0;

  // The status codes, values and status kinds of scans firstScan .. firstScan + scanCount - 1
  // of several channels in one call, each answer (result, count and buffer) the one its own
  // read gives. This form makes those reads one after another, channel by channel; a reader
  // whose scans hold every channel side by side overrides it to take each scan's record once.
  // Nothing is done for a null array or a channel count below 1.
  virtual void ReadChannelsOfScans(int32_t firstScan, int32_t scanCount, SFAChannelScans* channels,
                                   int32_t channelCount);
  // The scans a call of ReadChannelsOfScans best takes: 0 (this form) when it makes the single
  // reads and so gains nothing over them.
  virtual int32_t ChannelsOfScansStretch() { return 0; }

  // A batch comment's title and text for a caller that shows them without the comment's time:
  // the result and the record of GetBatchComment, the time zero in every record written. This
  // form asks GetBatchComment and clears the time; a reader whose comment times each take a
  // local-time conversion overrides it to leave that out.
  virtual int32_t GetBatchCommentTexts(int32_t index, _SFABatchComment* comment);
};

// The reads of one channel of ReadChannelsOfScans, one after another, through the reader's own
// ReadStatusCodes, ReadChannelValues and ReadChannelStatusKinds.
void ReadChannelScansOneByOne(IFileAccess& reader, int32_t firstScan, int32_t scanCount, SFAChannelScans& channel);

// Index of the lowest set bit of a group mask as one group number; -1 when the mask is zero or
// all ones (every group).
int32_t LowestGroupBit(uint64_t mask);

// Copies every field of a message into its Ex form, the group mask replaced by LowestGroupBit.
// A null target is left alone.
void FillMessageEx(const _SFAMessageInfo& message, _SFAMessageInfoEx* messageEx);

// GetMessageEx built on a reader's own GetMessage: the message is read into a cleared temporary,
// copied with FillMessageEx (also when GetMessage fails, which leaves the temporary cleared) and
// GetMessage's result is returned. kFaNotSupported leaves the target untouched; a null target
// gives kFaBadArgument.
int32_t GetMessageExFromMessage(IFileAccess& reader, int32_t index, _SFAMessageInfoEx* messageEx);

// The file header of a reader made for this call only and opened by `open(reader)`: open's
// result when it fails, else GetFileHeader's. Nothing is thrown: a reader that throws (an
// allocation the file's size asks for and the machine refuses) gives kFaBadArgument with the
// header cleared.
template <class Reader, class Opener>
int32_t ReadHeaderThroughTemporaryReader(_SFAFileHeader* header, Opener open) {
  if (!header) return kFaBadArgument;
  try {
    Reader reader;
    const int32_t r = open(reader);
    if (r != kFaOk) return r;
    return reader.GetFileHeader(header);
  } catch (...) {
    ClearRecord(*header);
    return kFaBadArgument;
  }
}

// The same through the reader's Open of the whole file (the header readers of the formats whose
// header needs the whole file).
template <class Reader>
int32_t ReadHeaderThroughReader(const char16_t* path, _SFAFileHeader* header) {
  return ReadHeaderThroughTemporaryReader<Reader>(header, [path](Reader& reader) { return reader.Open(path); });
}

}  // namespace ost
