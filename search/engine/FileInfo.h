// The found-file record and the objects that share it.
//
// Every data file a search finds is described by one block of facts read from its header: the
// found-file record. It is one contiguous little-endian block (the search cache stores it byte
// for byte, so its layout is a file format): a fixed part of 8,224 bytes, then 144 bytes per
// message and 480 bytes per channel. Wide texts are UTF-16 and zero-terminated within their
// fields; a time is the 16-byte SFATime (seconds, numerator, denominator).
//
// CGFileInfo is the framework node that holds one share of a record. The record exists once per
// file: result tables and links share it by reference count instead of copying it. Records are
// made on the search worker and read there; the UI thread reads them only after the worker has
// ended, so the count is a plain integer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fileaccess/FATime.h"
#include "fileaccess/FileAccessRecords.h"
#include "foundation/Comparable.h"
#include "platform/CString.h"
#include "ui/framework/Core.h"

namespace ost {

// Field offsets and sizes of the found-file record.
namespace found_record {
inline constexpr size_t kPath = 0;  // 260 wide characters
inline constexpr int kPathChars = 260;
inline constexpr size_t kFileTime = 520;
inline constexpr size_t kFileKind = 528;
inline constexpr size_t kProcessType = 532;
inline constexpr size_t kDeviceType = 536;  // 24 wide characters
inline constexpr int kDeviceTypeChars = 24;
inline constexpr size_t kSerialNo = 584;  // 40 wide characters
inline constexpr int kSerialNoChars = 40;
inline constexpr size_t kContinuation = 664;
inline constexpr size_t kBatchUsed = 668;
inline constexpr size_t kRecordingStart = 672;
inline constexpr size_t kHeaderTime = 688;
inline constexpr size_t kBatchName = 704;  // 48 wide characters
inline constexpr int kBatchNameChars = 48;
inline constexpr size_t kBatchComment = 800;  // three of 104 wide characters
inline constexpr int kBatchCommentChars = 104;
inline constexpr int kBatchCommentCount = 3;
inline constexpr size_t kTextFieldCount = 1424;
inline constexpr size_t kMessageCount = 1428;
inline constexpr size_t kTextField = 1432;  // 24 entries of a 24-character title and a 104-character text
inline constexpr int kTextFieldEntries = 24;
inline constexpr size_t kTextFieldSize = 256;
inline constexpr int kTextFieldTitleChars = 24;
inline constexpr int kTextFieldTextChars = 104;
inline constexpr size_t kLotNo = 7576;
inline constexpr size_t kLotDigits = 7580;
inline constexpr size_t kOrderKey = 7584;
inline constexpr size_t kDataCount = 7592;
inline constexpr size_t kFirstDataNo = 7600;
inline constexpr size_t kLastDataNo = 7608;
inline constexpr size_t kPrecedingId = 7616;
inline constexpr size_t kOwnId = 7632;
inline constexpr size_t kStartTime = 7648;
inline constexpr size_t kStopTime = 7664;
inline constexpr size_t kStartCondition = 7680;
inline constexpr size_t kStopCondition = 7684;
inline constexpr size_t kDamageState = 7688;
inline constexpr size_t kSamplingInterval = 7692;
inline constexpr size_t kSignature = 7696;  // three entries of 152 bytes
inline constexpr int kSignatureEntries = 3;
inline constexpr size_t kSignatureSize = 152;
inline constexpr size_t kSignatureCount = 8152;
inline constexpr size_t kChannelCount = 8156;
inline constexpr size_t kFileTimeZone = 8160;
inline constexpr size_t kPcTimeZone = 8176;
inline constexpr size_t kSeriesTag = 8192;
inline constexpr size_t kLoggerFamily = 8200;
inline constexpr size_t kFenLoggerFamily = 8204;
inline constexpr size_t kRecordingStartCopy = 8208;
inline constexpr size_t kFixedSize = 8224;
inline constexpr size_t kMessageSize = 144;  // 72 wide characters
inline constexpr int kMessageChars = 72;
inline constexpr size_t kChannelSize = 480;  // name, tag and comment of 80 wide characters each
inline constexpr int kChannelTextChars = 80;
inline constexpr size_t kTimeSize = 16;
inline constexpr size_t kIdSize = 16;
inline constexpr size_t kZoneSize = 16;

// Bytes of a record with the given counts (negative counts count 0).
size_t RecordSize(int64_t messageCount, int64_t channelCount);
}  // namespace found_record

// A signature entry of the record: level index (0-2), result (-1 none, 0 pass, 1 fail), the
// user name, the signature text and the time of signing.
struct SFoundSignature {
  int32_t index;
  int32_t result;
  char16_t userName[24];
  char16_t text[40];
  SFATime time;
};

// A channel entry of the record: name, tag number and tag comment.
struct SFoundChannel {
  char16_t name[80];
  char16_t tag[80];
  char16_t comment[80];
};

// The read interface of one found file, or of a link of several files. Text results are written
// into the caller's string; an output pointer that is null receives nothing.
class IFileInfo {
 public:
  virtual ~IFileInfo() = default;
  virtual void GetFileName(CString* name) const = 0;
  virtual void GetFolder(CString* folder) const = 0;
  virtual void GetDeviceType(CString* text) const = 0;
  virtual void GetSerialNo(CString* text) const = 0;
  virtual int GetFileKind() const = 0;
  virtual int GetProcessType() const = 0;
  virtual int GetSamplingInterval() const = 0;
  virtual int GetDataCount() const = 0;
  virtual int64_t GetFirstDataNo() const = 0;
  virtual int64_t GetLastDataNo() const = 0;
  virtual SFATime GetStartTime() const = 0;
  virtual SFATime GetStopTime() const = 0;
  virtual void GetBatchInfo(int* used, SFATime* recordingStart, CString* name, int* lotNo, int* lotDigits) const = 0;
  virtual void GetBatchComments(CString* first, CString* second, CString* third) const = 0;
  virtual int GetDamageState() const = 0;
  virtual int GetSignatureCount() const = 0;
  virtual void GetSignature(int index, SFoundSignature* entry) const = 0;
  virtual int GetChannelCount() const = 0;
  virtual void GetChannel(int index, SFoundChannel* entry) const = 0;
  virtual int GetTextFieldCount() const = 0;
  virtual void GetTextField(int index, CString* title, CString* text) const = 0;
  virtual int GetMessageCount() const = 0;
  virtual void GetMessage(int index, CString* text) const = 0;
  // which 0: the file's own zone record, 1: the PC's when the record was made.
  virtual void SetTimeZoneRecord(int which, const _SFATimeZone& record) = 0;
  virtual void GetTimeZoneRecord(int which, _SFATimeZone* record) const = 0;
};

// Sort keys of CGFileInfo::CompareTo.
enum FileInfoSortKey : int {
  kSortFileName = 0,
  kSortDeviceType = 1,
  kSortSerialNo = 2,
  kSortKind = 3,
  kSortProcessType = 4,
  kSortDataCount = 5,
  kSortFirstDataNo = 6,
  kSortLastDataNo = 7,
  kSortStartTime = 8,
  kSortStopTime = 9,
  kSortBatch = 10,
  kSortDamage = 11,
  kSortSignature1Result = 12,
  kSortSignature1User = 13,
  kSortSignature2Result = 14,
  kSortSignature2User = 15,
  kSortSignature3Result = 16,
  kSortSignature3User = 17,
  kSortOrderKey = 20,
  kSortBatchComment1 = 21,
  kSortBatchComment2 = 22,
  kSortBatchComment3 = 23,
  kSortSamplingInterval = 24,
};

// The search worker's thread: while a scope lives on a thread, found files and links made or
// disposed there bypass the framework's object stock, which belongs to the UI thread.
class CSearchWorkerScope {
 public:
  CSearchWorkerScope();
  ~CSearchWorkerScope();
  CSearchWorkerScope(const CSearchWorkerScope&) = delete;
  CSearchWorkerScope& operator=(const CSearchWorkerScope&) = delete;
};
bool OnSearchWorker();

// The order of two files (or links) under a sort key, by their IFileInfo answers: negative, zero
// or positive. Keys without such an order (18, 19, 20 and unknown ones) compare equal here.
int CompareFileInfos(const IFileInfo& self, const IFileInfo& other, int sortKey);

class CGFileInfo : public CGCore, public IFileInfo, public IComparable {
  CG_CLASS(CGFileInfo, CGCore)
 public:
  explicit CGFileInfo(CGCore* parent = nullptr, int id = 0);
  // Takes a share of the other's record (when it holds one) and its duplicate mark.
  explicit CGFileInfo(const CGFileInfo& other);
  ~CGFileInfo() override;

  // A parked object from the root master's stock, else a new one: no parent, no record,
  // duplicate mark 0. Null when memory ran out.
  static CGFileInfo* Create();

  // Lets go of the record share and clears the duplicate mark, then parks the object.
  void Dispose() override;
  const IComparable* AsComparable() const override { return this; }

  // Takes a share of the source's record when it holds one; copies the duplicate mark always.
  void ShareRecord(const CGFileInfo& source);
  // Lets go of the current share and allocates a zero-filled record of `size` bytes (at least the
  // fixed part) with a share count of 1: 1, or 0 (and no record) when memory ran out.
  int AllocateRecord(size_t size);
  // Lets go of the current share.
  void ReleaseRecord();
  uint8_t* GetRecord() const { return record_; }
  size_t GetRecordSize() const { return recordSize_; }
  // The number of objects sharing the record (0 without one).
  int GetShareCount() const { return shares_ ? *shares_ : 0; }
  void GetPath(CString* path) const;

  // ---- IFileInfo
  void GetFileName(CString* name) const override;
  void GetFolder(CString* folder) const override;
  void GetDeviceType(CString* text) const override;
  void GetSerialNo(CString* text) const override;
  int GetFileKind() const override;
  int GetProcessType() const override;
  int GetSamplingInterval() const override;
  int GetDataCount() const override;
  int64_t GetFirstDataNo() const override;
  int64_t GetLastDataNo() const override;
  SFATime GetStartTime() const override;
  SFATime GetStopTime() const override;
  void GetBatchInfo(int* used, SFATime* recordingStart, CString* name, int* lotNo, int* lotDigits) const override;
  void GetBatchComments(CString* first, CString* second, CString* third) const override;
  int GetDamageState() const override;
  int GetSignatureCount() const override;
  void GetSignature(int index, SFoundSignature* entry) const override;
  int GetChannelCount() const override;
  void GetChannel(int index, SFoundChannel* entry) const override;
  int GetTextFieldCount() const override;
  void GetTextField(int index, CString* title, CString* text) const override;
  int GetMessageCount() const override;
  void GetMessage(int index, CString* text) const override;
  void SetTimeZoneRecord(int which, const _SFATimeZone& record) override;
  void GetTimeZoneRecord(int which, _SFATimeZone* record) const override;

  // ---- Setters: each does nothing without a record; texts are cut to their fields, and no
  // write goes past the record's end.
  void SetPath(const char16_t* path);
  void SetFileTime(int64_t fileTime);
  int64_t GetFileTime() const;
  void SetFileKind(int kind);
  void SetProcessType(int type);
  void SetDeviceType(const char16_t* text);
  void SetSerialNo(const char16_t* text);
  void SetContinuation(int value);
  int GetContinuation() const;
  void SetBatchUsed(int used);
  void SetRecordingStart(const void* bytes16);
  void SetHeaderTime(const void* bytes16);
  void SetBatchName(const char16_t* text);
  void SetBatchComment(int index, const char16_t* text);
  void SetTextFieldCount(int count);
  void SetTextField(int index, const char16_t* title, const char16_t* text);
  void SetMessageCount(int count);
  void SetMessage(int index, const char16_t* text);
  void SetLotNo(int lot);
  void SetLotDigits(int digits);
  void SetOrderKey(uint64_t key);
  uint64_t GetOrderKey() const;
  void SetDataCount(int count);
  void SetFirstDataNo(int64_t number);
  void SetLastDataNo(int64_t number);
  void SetPrecedingId(const void* bytes16);
  void SetOwnId(const void* bytes16);
  void SetStartTime(const SFATime& time);
  void SetStopTime(const SFATime& time);
  void SetStartCondition(int condition);
  void SetStopCondition(int condition);
  void SetDamageState(int state);
  void SetSamplingInterval(int milliseconds);
  void SetSignature(const SFoundSignature& entry, int index);
  void SetSignatureCount(int count);
  void SetChannelCount(int count);
  void SetChannel(const SFoundChannel& entry, int index);
  void SetSeriesTag(int64_t tag);
  void SetLoggerFamily(int value);
  void SetFenLoggerFamily(int value);
  void SetRecordingStartCopy(const void* bytes16);

  // A field of the record, null when the record does not hold it (16-byte identifiers and times
  // compared byte for byte by the links).
  const uint8_t* RecordField(size_t offset, size_t size) const { return Field(offset, size); }
  int GetStartCondition() const { return Int(found_record::kStartCondition, 0); }
  int GetStopCondition() const { return Int(found_record::kStopCondition, 0); }
  int GetLoggerFamily() const { return Int(found_record::kLoggerFamily, 0); }
  int GetFenLoggerFamily() const { return Int(found_record::kFenLoggerFamily, 0); }

  // True when the other file holds the same data (a copy of this one): see the source.
  int IsSameData(const CGFileInfo& other) const;
  // 1 when the file name ends with ".TSEF" in any case.
  int IsBackfill() const;
  void SetDuplicate(int mark) { duplicate_ = mark; }
  int IsDuplicate() const { return duplicate_; }
  // The series tag; -1 without a record.
  int64_t GetSeriesTag() const;

  // ---- IComparable: negative, zero or positive as this file sorts before, with or after.
  int CompareTo(const IComparable& other, int sortKey, int option) const override;

 private:
  // Field access within the record; null when the field does not lie wholly inside it.
  uint8_t* Field(size_t offset, size_t size) const;
  int32_t Int(size_t offset, int32_t absent) const;
  void SetInt(size_t offset, int32_t value);
  void SetText(size_t offset, int chars, const char16_t* text, int maxChars);
  void GetText(size_t offset, int chars, CString* text) const;
  void SetBytes(size_t offset, const void* bytes, size_t size);
  SFATime Time(size_t offset) const;
  void SetTime(size_t offset, const SFATime& time);
  // Where message and channel entries start and how many the record has room for.
  size_t ChannelArea() const;
  int MessageRoom() const;
  int ChannelRoom() const;

  int32_t* shares_ = nullptr;
  uint8_t* record_ = nullptr;
  size_t recordSize_ = 0;
  int duplicate_ = 0;
};

// Puts a time's fraction over 1000 (numerator × (1000 / denominator), whole-number division);
// a zero denominator leaves the value as it is.
void SetMillisecondDenominator(SFATime& time);

}  // namespace ost
