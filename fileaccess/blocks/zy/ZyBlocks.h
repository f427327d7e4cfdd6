// The blocks of the Zy pen and dot recorders' data files. They stand on the block container of
// the NKT files (header, trailer, byte-order flag, compound and single blocks), with ids and
// bodies of their own:
//
//   0x00000200 file information (the NKT class)       0x00003000 data: one segment (compound)
//   0x00000300 system information (strings)             0x00003100 time change information
//   0x00000400 start/stop information                   0x00003200 data information
//   0x00001000 channels (compound)                      0x00003300 sample data
//   0x00001100 channel information                      0x00003400 alarm/message information
//   0x00002000 data scan information (the NKT class)    0x00003500 alarm/message data
//   0x00006000 batch information
//
// Multi-byte fields are big-endian when the header's byte-order flag is 0, else in host order;
// decoding converts the listed fields in place. Texts are bytes of the recorder's character set,
// NUL-terminated; texts of fixed fields are handed out with trailing blanks removed (the reader
// converts them). Zy files are only read: the classes accept every version (the factory has
// filtered it) and refuse to be written.
//
// Every count, size and offset from a body is checked against the body before it is used: a
// body shorter than the fields a class reads leaves the class without a view (its accessors
// answer kBlockBadArgument), and only the records and scans that lie wholly inside a body are
// converted and read.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "fileaccess/blocks/DecodeOnQuery.h"
#include "fileaccess/blocks/RecordBlock.h"
#include "fileaccess/blocks/SkippedBodyBlock.h"
#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "fileaccess/blocks/zy/ZyDateTime.h"

namespace ost {

inline constexpr uint32_t kZyBlockVersion = 0x01010100;

inline constexpr uint32_t kZyFileInfoBlockId = 0x00000200;
inline constexpr uint32_t kZySystemInfoBlockId = 0x00000300;
inline constexpr uint32_t kZyStartStopInfoBlockId = 0x00000400;
inline constexpr uint32_t kZyChannelBlockId = 0x00001000;
inline constexpr uint32_t kZyChannelInfoBlockId = 0x00001100;
inline constexpr uint32_t kZyDataScanInfoBlockId = 0x00002000;
inline constexpr uint32_t kZyDataBlockId = 0x00003000;
inline constexpr uint32_t kZyTimeChangeInfoBlockId = 0x00003100;
inline constexpr uint32_t kZyDataInfoBlockId = 0x00003200;
inline constexpr uint32_t kZySampleDataBlockId = 0x00003300;
inline constexpr uint32_t kZyAlarmMsgInfoBlockId = 0x00003400;
inline constexpr uint32_t kZyAlarmMsgDataBlockId = 0x00003500;
inline constexpr uint32_t kZyBatchInfoBlockId = 0x00006000;

// Record kinds of the alarm/message data.
inline constexpr uint8_t kZyAlarmRecord = 2;
inline constexpr uint8_t kZyMessageRecord = 3;

// The shape every Zy class shares: any version accepted (the factory has filtered it), no
// conversion back to file order, no writing.
template <class Base>
class TZyBlock : public TRecordBlock<Base> {
 public:
  using TRecordBlock<Base>::TRecordBlock;
  void ToFileOrder() override {}
  bool Write(IBlockSerializer&, const uint8_t*, int) override { return false; }
};

class CZyCompoundBlock : public CCompoundBlock {
 public:
  using CCompoundBlock::CCompoundBlock;
  bool Write(IBlockSerializer&, const uint8_t*, int) override { return false; }
};

// System information 0x00000300: 0 uint16 language code of the recorder's texts; 2 six bytes;
// 8 to the trailer three strings, each up to its NUL or the end of the body (none of them read
// by the reader).
class CZySystemInfoBlock final : public TZyBlock<CSingleBlock> {
 public:
  using TZyBlock::TZyBlock;
  static constexpr uint32_t kFixedSize = 8;

  int GetLanguageCode(int& code) const;
  // Strings 0-2; the third with trailing blanks removed.
  int GetString(int index, std::string_view& text) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(kFixedSize); }
  std::span<const SNktField> FixedFields() const override;
  void OnView() override;

 private:
  std::array<std::string_view, 3> strings_{};
};

// Start/stop information 0x00000400: 0 SNKTGuid recording identifier; 16 uint32; 20 uint32 file
// number; 24 uint32; 28 eight bytes; 36 uint32; 40 uint16 start mode code; 42 uint16 start
// flags; 44 uint8 start printout set.
class CZyStartStopInfoBlock final : public TZyBlock<CSingleBlock> {
 public:
  using TZyBlock::TZyBlock;
  static constexpr uint32_t kMinSize = 45;

  int GetRecordingGuid(SNKTGuid& guid) const;
  int GetFileNumber(uint32_t& number) const;
  // The start mode code, where code 1 with bit 1 of the start flags reads as 2.
  int GetStartMode(int& mode) const;
  // 1 or 2 select a set of start printout texts; any other value none.
  int GetStartPrintoutSet(int& set) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(kMinSize); }
  std::span<const SNktField> FixedFields() const override;
};

// Channel information 0x00001100 (160 bytes read):
//   0 uint16 channel kind; 2 uint16 channel number; 4 int32 span lower; 8 int32 span upper;
//   12 uint32 colour (red, green, blue, 0: a Windows colour value, never converted);
//   16 uint16 recording zone lower edge; 18 uint16 upper edge; 20 uint16; 24 uint32;
//   30 int8 channel setting; 31 uint8 decimal places; 40 unit (8 bytes); 48 tag comment
//   (104 bytes); 152 tag number (8 bytes).
class CZyChannelInfoBlock final : public TZyBlock<CSingleBlock> {
 public:
  using TZyBlock::TZyBlock;
  static constexpr uint32_t kMinSize = 160;

  int GetKey(SNKTChannelKey& key) const;
  int GetSpan(int32_t& lower, int32_t& upper) const;
  int GetColor(uint32_t& colorref) const;
  int GetZone(uint16_t& lower, uint16_t& upper) const;
  int GetSetting(int& setting) const;
  int GetDecimalPlaces(int& places) const;
  int GetUnit(std::string_view& text) const;
  int GetTagComment(std::string_view& text) const;
  int GetTagNumber(std::string_view& text) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(kMinSize); }
  std::span<const SNktField> FixedFields() const override;

 private:
  int Text(uint32_t offset, uint32_t width, std::string_view& text) const;
};

// Channels 0x00001000: one channel information child per channel; the position of a channel
// information child among them is the channel index.
class CZyChannelBlock final : public CZyCompoundBlock {
 public:
  using CZyCompoundBlock::CZyCompoundBlock;

  int GetChannelCount() const { return CountChildren(kZyChannelInfoBlockId); }
  // kBlockIndex for an index outside the channels.
  int GetChannel(int index, const CZyChannelInfoBlock*& channel) const;
  // The index of the first channel with the key; the channel count when none has it.
  int FindChannel(SNKTChannelKey key, int& index) const;
};

// Time change information 0x00003100: 0 uint32 record count n; 4 uint32 time changed flag;
// 8 records of 16 bytes (the uint32 at 8 of each converted).
class CZyTimeChangeInfoBlock final : public TZyBlock<CSingleBlock> {
 public:
  using TZyBlock::TZyBlock;
  static constexpr uint32_t kFixedSize = 8;
  static constexpr uint32_t kRecordSize = 16;

  void ToHostOrder() override;
  int GetTimeChangedFlag(uint32_t& flag) const;
  // The records the body holds: the stored count, at most as many as fit.
  int GetTimeChangeCount(int& count) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(kFixedSize); }

 private:
  uint32_t HeldRecords(uint32_t stored) const;
};

// Data information 0x00003200: 0 uint8 data kind (2 event data); 1 uint8 recording state
// (2 stopped); 2 uint8 end printout set; 8 uint32 scan interval (ms); 12 uint32; 16 uint32 scan
// count of the segment; 20 SZyDateTime; 28 SZyDateTime of the last scan; 36 uint32 scan number
// of the first scan.
class CZyDataInfoBlock final : public TZyBlock<CSingleBlock> {
 public:
  using TZyBlock::TZyBlock;
  static constexpr uint32_t kMinSize = 40;

  int GetDataKind(int& kind) const;
  int GetRecordingState(int& state) const;
  int GetEndPrintoutSet(int& set) const;
  int GetScanInterval(uint32_t& milliseconds) const;
  int GetScanCount(uint32_t& count) const;
  int GetLastScanTime(SZyDateTime& time) const;
  int GetFirstScanNumber(uint32_t& number) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(kMinSize); }
  std::span<const SNktField> FixedFields() const override;
};

// Sample data 0x00003300: one scan record of R bytes (the data scan information's record size)
// per scan of the segment: 0 uint32; 4 uint16; 8 SZyDateTime of the scan; per channel entry its
// uint16 status word at the entry's status offset and, for a value width of 4, its int32 value
// at the entry's value offset.
class CZySampleDataBlock final : public TZyBlock<CSingleBlock> {
 public:
  using TZyBlock::TZyBlock;
  static constexpr uint32_t kTimeOffset = 8;

  // Set by the data block before decoding: the file's data scan information and the segment's
  // data information. Decoding fixes the layout from them.
  void SetSources(const CNKTDataScanInfoBlock* scanInfo, const CZyDataInfoBlock* dataInfo);
  // kBlockNoObject without a body or without either source.
  int Decode(const uint8_t* key, int keyLength) override;
  // Its decoding needs the sources its data block hands it first.
  bool DecodeCanWait() const override { return false; }
  void ToHostOrder() override;

  // The readable scans: the segment's scan count, at most the whole records the body holds.
  uint32_t GetHeldScans() const { return held_; }

  // For scans first .. first + count - 1 of the entry: the status words; the int32 values (an
  // entry of value width 4 only, else kBlockBadArgument); the scan times. Each answers kBlockIndex when first is
  // outside the held scans, cuts the count to them (`read` gets the cut count), and answers kBlockSizeMismatch for an
  // output smaller than the count or a field that runs past the scan record.
  int ReadStatusWords(const SNKTDataScan& entry, int64_t first, int count, std::span<uint16_t> status, int& read) const;
  int ReadValues(const SNKTDataScan& entry, int64_t first, int count, std::span<int32_t> values, int& read) const;
  int ReadScanTimes(int64_t first, int count, std::span<SZyDateTime> times, int& read) const;

 private:
  void FixLayout();
  int Range(int64_t first, int& count) const;
  // Scan record `scan` of the held scans.
  ByteReader ScanRecord(int64_t scan) const {
    return View().subAt(static_cast<uint64_t>(scan) * recordSize_, recordSize_);
  }

  const CNKTDataScanInfoBlock* scanInfo_ = nullptr;
  const CZyDataInfoBlock* dataInfo_ = nullptr;
  uint32_t recordSize_ = 0;
  uint32_t held_ = 0;
  std::vector<SNktField> fields_;  // one record's conversions
};

// Alarm/message information 0x00003400 (16 bytes): 0 uint32; 4 uint32 number of records;
// 8 uint32 record size; 12 uint32 size of the message text buffer (text and NUL).
class CZyAlarmMsgInfoBlock final : public TZyBlock<CSingleBlock> {
 public:
  using TZyBlock::TZyBlock;
  static constexpr uint32_t kMinSize = 16;

  int GetRecordCount(uint32_t& count) const;
  int GetRecordSize(uint32_t& size) const;
  int GetTextSize(uint32_t& size) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(kMinSize); }
  std::span<const SNktField> FixedFields() const override;
};

// One alarm or message record of the alarm/message data.
struct SZyEventRecord {
  uint32_t scan = 0;  // absolute scan number at which the record stands
  SZyDateTime written;
  uint8_t kind = 0;  // 2 alarm, 3 message
  uint8_t level = 0;
  uint8_t event = 0;  // 1 on, 0 off
  uint8_t type = 0;
  SNKTChannelKey channel;
};

// Alarm/message data 0x00003500: records of the information's record size from offset 0:
// 0 uint32; 4 uint32 scan number; 8 SZyDateTime written; 16 uint8 kind; 17 uint8 level code;
// 18 uint8 event code; 19 uint8 type code; 20 uint16 channel kind; 22 uint16 channel number;
// 24 to the record end the message text.
class CZyAlarmMsgDataBlock final : public TZyBlock<CSingleBlock> {
 public:
  using TZyBlock::TZyBlock;
  static constexpr uint32_t kHeadSize = 24;

  // Set by the data block before decoding.
  void SetInfo(const CZyAlarmMsgInfoBlock* info) { info_ = info; }
  // kBlockNoObject without a body or without the information block.
  int Decode(const uint8_t* key, int keyLength) override;
  // Once its data block has set the information, the decoding refuses only what the checks
  // find: it can wait for the first query of the events.
  bool DecodeCanWait() const override { return true; }
  int DecodeCheck(const uint8_t* key, int keyLength) const override;
  void ToHostOrder() override;

  // Records of kind 2 (alarms) or 3 (messages) held; other kinds count 0.
  int CountOfKind(uint8_t kind, int& count) const;
  // The k-th record of a kind; kBlockIndex for k outside them. With `text`, a message's text:
  // kBlockBadArgument when it does not end within the text buffer size and the record.
  int GetRecordOfKind(uint8_t kind, int k, SZyEventRecord& record, std::string_view* text = nullptr) const;

 protected:
  void OnView() override;

 private:
  void FixLayout();
  const std::vector<uint32_t>* IndexOfKind(uint8_t kind) const;

  const CZyAlarmMsgInfoBlock* info_ = nullptr;
  uint32_t recordSize_ = 0;
  uint32_t textSize_ = 0;
  uint32_t held_ = 0;
  std::vector<uint32_t> alarms_;    // record indexes of kind 2
  std::vector<uint32_t> messages_;  // record indexes of kind 3
};

// Batch information 0x00006000: 0 uint8 lot-number digits; 1 uint8 L, the size of each printout
// text field (NUL included); 4 uint32 lot number; 8 start printout texts, set s (0, 1) line i
// (0-4) at 8 + s x 5L + i x L; 8 + 10L the end printout texts laid the same way; 8 + 20L the
// batch name (at most 63 bytes and the NUL) up to the trailer.
class CZyBatchInfoBlock final : public TZyBlock<CSingleBlock> {
 public:
  using TZyBlock::TZyBlock;
  static constexpr uint32_t kFixedSize = 8;
  static constexpr uint32_t kNameField = 64;

  int GetLotDigits(int& digits) const;
  int GetTextLength(int& length) const;
  int GetLotNumber(uint32_t& lot) const;
  // Each answers kBlockBadArgument for a text that does not end (NUL) within its field or a
  // field that runs past the body; the printout texts kBlockIndex for a set outside 0-1 or a
  // line outside 0-4.
  int GetBatchName(std::string_view& name) const;
  int GetStartText(int set, int line, std::string_view& text) const;
  int GetEndText(int set, int line, std::string_view& text) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(kFixedSize); }
  std::span<const SNktField> FixedFields() const override;

 private:
  int PrintoutText(uint64_t area, int set, int line, std::string_view& text) const;
  int Terminated(uint64_t offset, uint64_t width, std::string_view& text) const;
};

// The sample data or alarm/message data of a read that passes their bodies over (the header
// read): as its class, it decodes only once its data block has found its sources for it (the
// data scan information and the segment's data information, or the alarm/message information),
// else answers kBlockNoObject, and a scrambled body still needs the key.
class CZySkippedDataBlock final : public CSkippedBodyBlock {
 public:
  using CSkippedBodyBlock::CSkippedBodyBlock;
  void SetSourced(bool sourced) { sourced_ = sourced; }
  int Decode(const uint8_t* key, int keyLength) override {
    return sourced_ ? CSkippedBodyBlock::Decode(key, keyLength) : kBlockNoObject;
  }

 private:
  bool sourced_ = false;
};

// Data 0x00003000: one segment; children time change information, data information, sample
// data, alarm/message information and alarm/message data.
class CZyDataBlock final : public CZyCompoundBlock {
 public:
  using CZyCompoundBlock::CZyCompoundBlock;

  // The file's data scan information, handed over by the reader before decoding.
  void SetDataScanInfo(const CNKTDataScanInfoBlock* scanInfo) { scanInfo_ = scanInfo; }
  // Decodes the children in file order, the sample data and alarm/message data given their
  // sources first; the information children are decoded before the children that read them,
  // wherever they stand. The first failing child's result is the answer.
  int Decode(const uint8_t* key, int keyLength) override;
  // The same, with the alarm/message data only checked and left to `decodes` (CDecodeOnQuery
  // Ready decodes it when its events are first asked for): the answer is Decode's.
  int DecodeLeavingEvents(CDecodeOnQuery& decodes, const uint8_t* key, int keyLength);
  // It hands its sample and event children their sources before decoding them.
  bool DecodeCanWait() const override { return false; }

  // The first child of each kind; null when the segment has none.
  const CZyTimeChangeInfoBlock* TimeChangeInfo() const {
    return Child<CZyTimeChangeInfoBlock>(kZyTimeChangeInfoBlockId);
  }
  const CZyDataInfoBlock* DataInfo() const { return Child<CZyDataInfoBlock>(kZyDataInfoBlockId); }
  const CZySampleDataBlock* SampleData() const { return Child<CZySampleDataBlock>(kZySampleDataBlockId); }
  const CZyAlarmMsgInfoBlock* AlarmMsgInfo() const { return Child<CZyAlarmMsgInfoBlock>(kZyAlarmMsgInfoBlockId); }
  const CZyAlarmMsgDataBlock* AlarmMsgData() const { return Child<CZyAlarmMsgDataBlock>(kZyAlarmMsgDataBlockId); }

 private:
  int DecodeChildren(CDecodeOnQuery* decodes, const uint8_t* key, int keyLength);

  const CNKTDataScanInfoBlock* scanInfo_ = nullptr;
};

}  // namespace ost
