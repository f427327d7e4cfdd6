// CFENLFlieAccess: the reader of FENLOGGER files (blocks in FenLogBlocks.h). Open reads the
// header, the directory and the seven blocks into memory; every later operation works on them.
//
// Channels: the reader's channel n is the n-th tag, in tag order, that is in use and names a
// channel record; the channel map of these tags is built by Open, so no answer depends on the
// order of the questions. A group place names its channel by tag number and is given the
// reader's channel number of that tag. Alarms are derived from the changes of the alarm bits of
// the status words from scan to scan, once, by the first operation that needs them.
//
// Times: scan times are whole seconds and fraction ticks; the fraction in milliseconds is
// ticks x 1000 / tick divisor, truncated, over the denominator 1000. Durations are reckoned in
// 64-bit milliseconds.
//
// A file whose in-use tags name a channel record the file does not have, or name one channel
// record twice, is refused by Open (kFaReadFailure): the per-channel answers and the alarms are
// indexed by those records.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "fileaccess/logger/FenLogBlocks.h"
#include "fileaccess/logger/LoggerFileAccess.h"

namespace ost {

// The code translations of the FENLOGGER format.
class CFENLOGDefineTranslator {
 public:
  // 0 -> 0; 1, 2, 4 -> 7; 3, 5 -> 25; any other -> -1.
  static int32_t TranslateBlockError(uint16_t blockError);
  // Storage type of a channel record: 1 to 5 unchanged, any other -> 0.
  static int32_t TranslateChannelKind(int32_t storageType);
  // Alarm bit 0-3 -> 1, 2, 4, 8; any other -> -1.
  static int32_t TranslateAlarmLevel(int32_t bit);
  // Alarm type of the file as the common alarm type: 0, 1, 2 unchanged; 3 -> 5; 4 -> 6;
  // 5 -> 3; 6 -> 4; 7, 8 and 21 to 31 unchanged; any other -> -1.
  static int32_t TranslateAlarmType(int32_t alarmType);
  // Two-valued setting of a channel place: 0 and 1 unchanged, any other -> 0.
  static int32_t TranslateDisplayFlag(int32_t setting);
  // Common status code of a raw value (the low 16 bits, signed, for storage type 2; all 32
  // bits otherwise) and its status word, whose bits 8-11 are a state code.
  static uint16_t TranslateStatusCode(uint32_t rawValue, int32_t storageType, uint16_t statusWord);
};

class CFENLFlieAccess final : public CLoggerFileAccess {
 public:
  struct DirectoryEntry {
    int16_t blockId = 0;
    int16_t dependsOn = 0;  // the data block depends on the data-header block (6); else 0
    uint32_t offset = 0;
    uint32_t size = 0;
  };

  CFENLFlieAccess() = default;
  ~CFENLFlieAccess() override = default;

  int32_t OpenFromBytes(std::span<const uint8_t> file) override;
  void Close() override;

  int32_t GetDeviceInfo(_SFADeviceInfo* info) override;
  int32_t GetFileHeader(_SFAFileHeader* header) override;
  int32_t GetChannelCounts(_SFAChannelCounts* counts) override;
  // The buffer holds scanCount values of the width of the channel's storage type (2 bytes for
  // type 2, 4 for types 3 and 4). A channel of another storage type answers kFaNotSupported:
  // its stored values (32-bit) are not of the width its type names.
  int32_t ReadChannelValues(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                            int32_t* scansRead) override;
  int32_t GetGroupCount(int32_t* count) override;
  int32_t GetGroupInfo(int32_t group, _SFAGroupInfo* info) override;
  int32_t GetGroupChannel(int32_t group, int32_t place, _SFAGroupChannelInfo* info) override;
  int32_t GetChannelInfo(int32_t channel, _SFAChannelInfo* info) override;
  int32_t ReadChannelStatusKinds(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                                 int32_t* scansRead) override;
  int32_t ReadStatusCodes(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                          int32_t* scansRead) override;
  // Every entry is tried; a scan that cannot be read leaves its entry, and the result is that
  // of the first such scan. scansRead is the count walked.
  int32_t ReadScanTimes(int32_t firstScan, int32_t scanCount, SFATime* times, int32_t* scansRead) override;
  // The stored count, kept within the eight comment slots.
  int32_t GetFileCommentCount(int32_t* count) override;
  int32_t GetFileComment(int32_t index, _SFAFileComment* comment) override;
  int32_t GetSourceKind() override;
  int32_t GetTriggerMode() override;
  int32_t GetReaderFamily() override;

  uint16_t FormatVersion() const;
  const std::array<DirectoryEntry, 7>& Directory() const { return directory_; }

 private:
  bool IsOpen() const { return dataBlock_ != nullptr; }
  int32_t BuildChannelMap();
  int32_t BuildAlarmList(std::vector<_SFAAlarmInfo>& alarms) const override;
  // Time of a scan, {seconds, ticks x 1000 / divisor, 1000}; a block error on failure.
  uint16_t ScanTime(int32_t scan, SFATime& time) const;
  // Scan interval in milliseconds by format version: the log block's (8 on) or the data
  // header's.
  uint16_t ScanIntervalMs(int64_t& milliseconds) const;
  // The channel record of reader channel n: kFaIndexOutOfRange for a channel the map lacks.
  int32_t ChannelRecord(int32_t channel, FenLogChannelRecord& record) const;

  std::array<uint8_t, kFenLogHeaderSize> header_{};
  std::array<DirectoryEntry, 7> directory_{};
  std::vector<std::unique_ptr<CFENLOGBlock>> blocks_;
  const CFENLOGTagBlock* tagBlock_ = nullptr;
  const CFENLOGLogBlock* logBlock_ = nullptr;
  const CFENLOGDisplayBlock* displayBlock_ = nullptr;
  const CFENLOGDataHeaderBlock* dataHeader_ = nullptr;
  const CFENLOGDataBlock* dataBlock_ = nullptr;

  std::vector<int16_t> channelMap_;          // channel record of each reader channel
  std::vector<int32_t> channelTags_;         // tag record of each reader channel
  std::map<int16_t, int32_t> channelOfTag_;  // tag number -> reader channel (first tag wins)
};

}  // namespace ost
