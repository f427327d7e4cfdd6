// CZyFileAccess: the reader of the data files of the Zy pen and dot recorders (blocks in
// blocks/zy/ZyBlocks.h). Open reads the whole file into memory, closes it and reads every block
// through the Zy block factory; every later operation walks the blocks in memory.
//
// A file has one group of up to 50 channel places and one or more data segments (data blocks,
// in scan order), each with its own first scan number, scan count, interval, last scan time,
// scans, alarms and messages. F is the first segment and L the last:
// - scan numbers handed out are relative to F: absolute - F.first; the file's scan count is
//   N = L.first + L.count - F.first;
// - the time of absolute scan s is T(s) = time(L's last scan) - (L.first + L.count - 1 - s) x
//   L's interval, in milliseconds; a time the file cannot give (an invalid date record, a result
//   outside the 64-bit range) has the seconds -1.
//
// Channels: channel c is the c-th channel information child of the channel block. Its samples
// are those of the data scan information entry with the same channel key (kind and number):
// the data scan information holds its entries in key order, the channel block in whatever order
// the file has, so an entry is found by key, never by position.
//
// Texts are the recorder's bytes, converted by ConvertZyText with the code page that the system
// information's language code selects. Block results are mapped with MapNktBlockError.
// Reads of scans are bounded by the scans the sample data hold: no buffer is sized by a count
// from the caller or the file.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "fileaccess/FileAccessBase.h"
#include "fileaccess/FileKind.h"
#include "fileaccess/blocks/BlockInput.h"
#include "fileaccess/blocks/DecodeOnQuery.h"
#include "fileaccess/blocks/FileBlock.h"
#include "fileaccess/blocks/NktValues.h"
#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "fileaccess/blocks/zy/ZyBlocks.h"
#include "fileaccess/blocks/zy/ZyDateTime.h"

namespace ost {

class CNKTFileInfoBlock;

class CZyFileAccess final : public CFileAccessBase {
 public:
  CZyFileAccess() = default;
  ~CZyFileAccess() override;
  CZyFileAccess(const CZyFileAccess&) = delete;
  CZyFileAccess& operator=(const CZyFileAccess&) = delete;

  // Reads the file (kFaCannotOpen when it cannot be opened or read) and parses its bytes with
  // OpenFromBytes.
  int32_t Open(const char16_t* path) override;
  // Parses a whole file held in memory; the bytes need not outlive the call. A reader that was
  // open is closed first. kFaNotSupported when a block has a version other than the Zy one;
  // kFaNoObject when a block the format requires is missing; kFaReadFailure for a file that
  // ends inside a block header or body.
  int32_t OpenFromBytes(std::span<const uint8_t> file);
  // For a header read: the blocks the header does not read (the channels, the batch
  // information, the samples and the events) are passed over, never read: every block's
  // header, version and need of the key, and every segment's sources, are still checked, so the
  // result is OpenFromBytes's for the same file and GetFileHeader answers as after it; other
  // queries do not.
  int32_t OpenForHeader(CBlockInput& input);
  // For an information read: only the sample data bodies are passed over, never read; every
  // query but the samples answers as after OpenFromBytes (the events, alarms and messages alike,
  // are read). The damage state covers the blocks read. With `decodeOnQuery`, the channels and
  // a segment's alarm/message data, whose decoding can wait, are only checked at open and
  // decoded when a query first finds them (the few information blocks every query asks for are
  // decoded at open): the open refuses what decoding every block would refuse, and every query
  // answers alike.
  int32_t OpenForInformation(CBlockInput& input, bool decodeOnQuery = true);
  void Close() override;

  int32_t GetDeviceInfo(_SFADeviceInfo* info) override;
  int32_t GetFileHeader(_SFAFileHeader* header) override;
  int32_t GetChannelCounts(_SFAChannelCounts* counts) override;
  int32_t GetBatchInfo(_SFABatchInfo* info) override;
  int32_t GetBatchCommentCount(int32_t* count) override;
  int32_t GetBatchComment(int32_t index, _SFABatchComment* comment) override;
  int32_t GetTextFieldCount(int32_t* count) override;
  int32_t GetTextField(int32_t index, _SFATextField* field) override;
  // Signed 32-bit values, 4 bytes a scan, of a channel whose data scan entry has the value
  // width 4; for another channel the buffer is left untouched and the count is still given.
  int32_t ReadChannelValues(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                            int32_t* scansRead) override;
  int32_t GetMessageCount(int32_t* count) override;
  int32_t GetMessage(int32_t index, _SFAMessageInfo* message) override;
  int32_t GetGroupCount(int32_t* count) override;
  int32_t GetGroupInfo(int32_t group, _SFAGroupInfo* info) override;
  int32_t GetChannelsPerGroup(int32_t* count) override;
  int32_t GetGroupChannel(int32_t group, int32_t place, _SFAGroupChannelInfo* info) override;
  int32_t GetChannelInfo(int32_t channel, _SFAChannelInfo* info) override;
  int32_t GetAlarmCount(int32_t* count) override;
  int32_t GetAlarm(int32_t index, _SFAAlarmInfo* alarm) override;
  int32_t ReadChannelStatusKinds(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                                 int32_t* scansRead) override;
  // Codes of the scans read only; for a channel whose values are not 32-bit every code is 10.
  int32_t ReadStatusCodes(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                          int32_t* scansRead) override;
  int32_t ReadStatusCodesEx(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                            int32_t* scansRead) override;
  int32_t ReadScanTimes(int32_t firstScan, int32_t scanCount, SFATime* times, int32_t* scansRead) override;
  int32_t GetReaderFamily() override { return kFaFamilyZy; }

  // -1 after construction, 0 once a file is read, 1 when a block of it failed a CRC check.
  int32_t GetDamageFlag() const { return damage_; }

  // The family code: the model text of the file information (Zy10000pen 0x17000000, Zy10000dot
  // 0x18000000, Zy20000pen 0x19000000, Zy20000dot 0x20000000), bit 0 when F holds event data
  // (data kind 2). -1 without the file information or a segment, or for another model text.
  int32_t GetZyFamilyCode(uint32_t& family) const;
  // Converts a recorder text into `wide` (`capacity` units with the terminator) with the code
  // page of the system information's language (1 -> 1252, 2 -> 932, 4 -> 936, any other code as
  // 2), then shows the recorder's stand-ins: ^ as the degree sign, { as micro, | as ohm, } and ~
  // as superscript two and three. -1 without the system information.
  int32_t ConvertZyText(std::string_view text, int capacity, char16_t* wide) const;
  // The scans of a run from `first`: -1 without segments, kFaIndexOutOfRange for a first scan
  // outside 0 .. N - 1; else n = min(count, N - first), at least 0.
  int32_t GetZyScanRange(int32_t first, int32_t count, int32_t& n) const;
  // Line `line` of the start or end printout texts. `present` is false when the file selects no
  // text of that kind; -1 without the blocks it needs or for a text that does not fit its field.
  int32_t GetStartPrintoutText(int line, std::string_view& text, bool& present) const;
  int32_t GetEndPrintoutText(int line, std::string_view& text, bool& present) const;

 private:
  int32_t Parse(CBlockInput& input, CBlockFactory& factory, bool decodeLater = false);
  // The first block, or the index-th, with the id at the top level, when it is of class T;
  // decoded if its decoding was left to its first query.
  template <class T>
  const T* FindBlock(uint32_t id, int index = 0) const {
    // The batch information, asked for by every batch and printout text, stands last in a file.
    if (id == kZyBatchInfoBlockId && index == 0) return BlockAs<T>(decodes_.Ready(firstBatch_));
    for (const auto& block : blocks_) {
      if (block->GetId() != id) continue;
      if (index-- == 0) return BlockAs<T>(decodes_.Ready(block.get()));
    }
    return nullptr;
  }
  // The data blocks in file order, found once the blocks are decoded.
  const std::vector<const CZyDataBlock*>& Segments() const { return segments_; }
  const CZyDataBlock* FirstSegment() const;
  // A segment's alarm/message data, decoded; null when the segment has none.
  const CZyAlarmMsgDataBlock* Events(const CZyDataBlock& segment) const;
  const CZyDataBlock* LastSegment() const;
  int32_t DecodeBlocks(bool later);

  // First scan number and scan count of a segment.
  static int32_t SegmentSpan(const CZyDataBlock& segment, int64_t& first, int64_t& count);
  // What F's or L's data information answers, found once the blocks are decoded (the data
  // blocks are decoded at open): the queries ask it again and again.
  struct SSegmentFacts {
    bool present = false;                 // the segment, with its data information
    int32_t spanResult = kFaBadArgument;  // SegmentSpan's, and its values
    int64_t first = 0;
    int64_t count = 0;
    int intervalResult = kBlockBadArgument;
    uint32_t interval = 0;
    int lastTimeResult = kBlockBadArgument;
    SZyDateTime lastTime;
  };
  static SSegmentFacts FactsOf(const CZyDataBlock* segment);
  // F.first, and N.
  int32_t ScanSpan(int64_t& fFirst, int64_t& scans) const;
  // T(s) of an absolute scan s; with `lastTime`, also the time of L's last scan, as
  // ZyDateTimeToFaTime gives it, once T(s) is found.
  int32_t TimeOfScan(int64_t scan, SFATime& time, SFATime* lastTime = nullptr) const;
  // ZyDateTimeToMilliseconds of L's last scan time (asked only once it is known to be read):
  // every time a reader gives counts back from it, so it is converted once per open, in the zone
  // of that first conversion; later asks read it without the lock.
  bool LastScanMilliseconds(int64_t& ms) const;
  // The language kind of the system information: 1, 2 or 4.
  int32_t LanguageKind(int& kind) const;
  template <size_t N>
  int32_t ConvertZyTextTo(std::string_view text, char16_t (&wide)[N]) const {
    return ConvertZyText(text, static_cast<int>(N), wide);
  }

  // Channel c: its information and its data scan entry, found by key.
  int32_t Channel(int32_t channel, const CZyChannelInfoBlock*& info) const;
  int32_t ChannelEntry(int32_t channel, const CZyChannelInfoBlock*& info, SNKTDataScan& entry) const;
  // Span limits of a channel: the stored integers x 10^-decimal places.
  static int32_t ChannelSpan(const CZyChannelInfoBlock& info, int& decimals, double& lower, double& upper);

  // Walks the segments that overlap the run [first, first + n) and calls read(sample data,
  // first scan of the segment, count, position in the run, count read) for each. A segment that
  // holds fewer scans than the run asks of it gives kFaBlockMissing, before `read` is called.
  template <class Read>
  int32_t WalkRun(int32_t first, int32_t n, Read&& read) const;
  // The same, reading each segment's part into a work buffer of T as large as that part, and
  // handing each item with its position in the run to store(position, item).
  template <class T, class Read, class Store>
  int32_t WalkRunThrough(int32_t first, int32_t n, Read&& read, Store&& store) const;

  // A run of scans of one channel: its information, its data scan entry and its length.
  struct SChannelRun {
    const CZyChannelInfoBlock* info = nullptr;
    SNKTDataScan entry;
    int32_t n = 0;
  };
  // The checks of the sample reads: segments and data scan information present, pointers given,
  // the channel's entry, and the run's length.
  int32_t PrepareRun(int32_t channel, int32_t first, int32_t count, const void* buffer, const int32_t* scansRead,
                     SChannelRun& run) const;

  // Alarms (kind 2) and messages (kind 3) over all segments.
  int32_t CountEvents(uint8_t kind, int32_t& count) const;
  int32_t FindEvent(uint8_t kind, int32_t index, SZyEventRecord& record, std::string_view* text, bool& found) const;

  std::vector<std::unique_ptr<CFileBlock>> blocks_;
  std::vector<const CZyDataBlock*> segments_;
  // The first top-level block with the batch information's id, found once the file is read.
  CFileBlock* firstBatch_ = nullptr;
  // F's and L's facts, and whether there is a first segment (FirstSegment) at all.
  bool hasFirst_ = false;
  SSegmentFacts firstFacts_;
  SSegmentFacts lastFacts_;
  CDecodeOnQuery decodes_;
  // The language kind once found (0 before), and the last scan time once converted.
  mutable std::atomic<int> languageKind_{0};
  struct SLastScanTime {
    bool valid = false;
    int64_t ms = 0;
  };
  // Set, with release order, once lastScan_ holds the conversion; cleared by Close.
  mutable std::atomic<bool> lastScanKnown_{false};
  mutable std::mutex lastScanLock_;
  mutable SLastScanTime lastScan_;
  int32_t damage_ = -1;
};

// The quick header reader: a temporary reader opened for the header alone (OpenForHeader) and
// asked GetFileHeader; the first non-zero result is returned. It reads the headers of the
// file's blocks and the bodies of the few it needs, never the samples or the events. The second
// form reads a file already open for its detection.
int32_t ReadZyFileHeader(const char16_t* path, _SFAFileHeader* header);
int32_t ReadZyFileHeader(const FileKindSource& file, _SFAFileHeader* header);

}  // namespace ost
