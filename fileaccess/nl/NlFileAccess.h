// CNLFileAccess: the reader of NL files, the display and event data files of the PC logging
// software. Open reads the whole file into memory, parses it into blocks through the NL block
// factory and keeps no file handle; every query is answered from the blocks. The alarm list is
// derived from the samples' alarm bits on first demand (CNLAlarmListGenerator) and kept until
// Close. The reader has no sign-in side.
//
// Times of the blocks become SFATime {seconds, milliseconds, 1000}; texts (UTF-8) are widened by
// the recorder text conversion and cut to the record's field. Block results are mapped with
// MapNktBlockError.
//
// Channels: a channel index is the position of the channel among the children of the channels
// block, in file order. The samples of a channel are those of the data entry with the channel's
// key (the data block keeps its entries in key order, which need not be the channels' order).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "fileaccess/FileAccessBase.h"
#include "fileaccess/blocks/DecodeOnQuery.h"
#include "fileaccess/blocks/FileBlock.h"

namespace ost {

// The common status code (0-10) of an NL status word, from bits 8-12: 0 -> 0, 1 -> 3, 2 -> 1,
// 3 -> 2, 4 -> 7, 5 -> 8, 6 -> 5, 7 -> 6, 8 -> 5, 16 -> 9, 17 -> 5, 18 -> 10, any other -> 4.
int32_t MapNlStatusCode(uint16_t status);

class CNLFileAccess final : public CFileAccessBase {
 public:
  CNLFileAccess();
  ~CNLFileAccess() override;
  CNLFileAccess(const CNLFileAccess&) = delete;
  CNLFileAccess& operator=(const CNLFileAccess&) = delete;

  int32_t Open(const char16_t* path) override;
  void Close() override;
  int32_t GetDeviceInfo(_SFADeviceInfo* info) override;
  int32_t GetFileHeader(_SFAFileHeader* header) override;
  int32_t GetChannelCounts(_SFAChannelCounts* counts) override;
  int32_t GetStartStopCause(_SFAStartStopCause* cause) override;
  int32_t GetBatchInfo(_SFABatchInfo* info) override;
  int32_t GetBatchCommentCount(int32_t* count) override;
  int32_t GetBatchComment(int32_t index, _SFABatchComment* comment) override;
  int32_t GetTextFieldCount(int32_t* count) override;
  int32_t GetTextField(int32_t index, _SFATextField* field) override;
  int32_t ReadChannelValues(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                            int32_t* scansRead) override;
  int32_t GetMessageCount(int32_t* count) override;
  int32_t GetMessage(int32_t index, _SFAMessageInfo* message) override;
  int32_t GetMessageEx(int32_t index, _SFAMessageInfoEx* message) override;
  int32_t GetGroupCount(int32_t* count) override;
  int32_t GetGroupInfo(int32_t group, _SFAGroupInfo* info) override;
  int32_t GetChannelsPerGroup(int32_t* count) override;
  int32_t GetGroupChannel(int32_t group, int32_t place, _SFAGroupChannelInfo* info) override;
  int32_t GetChannelInfo(int32_t channel, _SFAChannelInfo* info) override;
  int32_t GetAlarmCount(int32_t* count) override;
  int32_t GetAlarm(int32_t index, _SFAAlarmInfo* alarm) override;
  int32_t ReadChannelStatusKinds(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                                 int32_t* scansRead) override;
  int32_t GetStartStopTimes(_SFAStartStopTimes* times) override;
  int32_t GetImage(int32_t index, _SFAImageInfo* image) override;
  int32_t ReadImageData(int32_t index, int32_t bufferSize, uint8_t* buffer) override;
  int32_t ReadImageDataEx(int32_t index, int32_t bufferSize, uint8_t* buffer) override;
  int32_t ReadStatusCodes(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                          int32_t* scansRead) override;
  // The same codes as ReadStatusCodes.
  int32_t ReadStatusCodesEx(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                            int32_t* scansRead) override;
  int32_t ReadScanTimes(int32_t firstScan, int32_t scanCount, SFATime* times, int32_t* scansRead) override;
  int32_t GetFileCommentCount(int32_t* count) override;
  int32_t GetFileComment(int32_t index, _SFAFileComment* comment) override;
  int32_t GetTimeZone(_SFATimeZone* zone) override;
  int32_t GetReaderFamily() override { return kFaFamilyNl; }

  // --- beside the interface ---------------------------------------------------------------

  // Parses the bytes of a whole NL file as Open does once it has read the file. Any previous
  // content is freed first.
  int32_t OpenBytes(std::span<const uint8_t> bytes);
  // Parses what the file header needs, as OpenBytes does, except that the bodies of the single
  // blocks the header does not read (the sample data among them) are passed over, never read,
  // and the channels are not matched to their data entries: every block's header and version
  // are still checked, so the result is OpenBytes's for the same bytes and GetFileHeader answers
  // as after it; other queries do not.
  int32_t OpenForHeader(CBlockInput& input);
  // Parses what every query but the samples and the alarms (which come from the samples' status)
  // needs, as OpenBytes does, except that the sample data bodies are passed over, never read:
  // the other queries answer as after OpenBytes; the damage state covers the blocks read. The
  // blocks are checked as OpenBytes checks them, but each is decoded when first found, and the
  // channels, groups and marks compounds are made from their held bytes when first found.
  int32_t OpenForInformation(CBlockInput& input);

  // The first top-level block (from 0, in file order) whose id, bit 0 cleared, is `id`.
  CFileBlock* FindBlock(uint32_t id, int index = 0) const;
  template <class T>
  T* FindBlockAs(uint32_t id, int index = 0) const {
    return BlockAs<T>(FindBlock(id, index));
  }
  // The time of scan index k (negative allowed): the last scan time less (scan count - 1 - k)
  // scan intervals. -1 without the data block, for k at or beyond the scan count, or when the
  // seconds would be negative; a failing value of the data block gives its mapped result.
  int32_t TimeOfScan(int64_t scan, SFATime* time) const;
  // The data entry (index in the data block's key order) holding the samples of a channel:
  // kFaIndexOutOfRange for a channel index outside the channels or a channel whose key no data
  // entry has. Without a channels block the channel index is the data entry itself.
  int32_t DataEntryOfChannel(int32_t channel, int* entry) const;

 private:
  // `forHeader`: the read of OpenForHeader; `decodeLater`: the blocks whose decoding can wait
  // are only checked, and decoded when found.
  int32_t Parse(CBlockInput& input, CBlockFactory& factory, bool forHeader, bool decodeLater = false);
  // FindBlock without the kept first blocks: the block from the index, made and decoded.
  CFileBlock* FindBlockInIndex(uint32_t id, int index) const;
  // Matches the channels to their data entries; the information open leaves it to the first
  // query that needs them.
  void IndexDataEntries() const;
  int32_t FindGroupPlace(int32_t group, int* place) const;
  // The fields GetMessage and GetMessageEx share, and the message's group number.
  int32_t FillMessage(int32_t index, _SFAMessageInfo& message, int32_t& groupNumber) const;
  int32_t ImageIndexResult(int32_t index) const;
  const std::vector<_SFAAlarmInfo>& Alarms();

  // The place in firstFound_ of an id the queries ask for again and again; -1 for another.
  static int FirstFoundSlot(uint32_t id);
  static constexpr size_t kFirstFoundIds = 10;

  std::vector<std::unique_ptr<CFileBlock>> blocks_;
  CBlockIdIndex index_;  // blocks_ by id, made when they are read
  // The first block of each id of FirstFoundSlot as FindBlock answered it (made and decoded),
  // kept once found, so that a query asks the index once; null until then, and after Close.
  mutable std::array<std::atomic<CFileBlock*>, kFirstFoundIds> firstFound_{};
  CDecodeOnQuery decodes_;
  int32_t damage_ = -1;
  // Per channel index, its data entry or -1.
  mutable std::vector<int> dataEntries_;
  mutable std::atomic<bool> entriesWait_{false};  // dataEntries_ not made yet
  mutable std::mutex entriesLock_;
  std::unique_ptr<std::vector<_SFAAlarmInfo>> alarms_;
};

// The quick header reader: a temporary reader opened for the header alone (OpenForHeader) and
// asked GetFileHeader; the first non-zero result is returned. The samples are never read. The
// second form reads a file already open for its detection.
int32_t ReadNlFileHeader(const char16_t* path, _SFAFileHeader* header);
int32_t ReadNlFileHeader(const FileKindSource& file, _SFAFileHeader* header);

}  // namespace ost
