// CFENPLUSFileAccess: the reader of FEN32Plus files (blocks in FenPlusBlocks.h). Open reads the
// header and the eight blocks into memory; every later operation works on them.
//
// Channels: channel n is channel record n (the A 16-bit channels, then the B 32-bit ones). Group
// places and alarm settings name channels by channel id; the map from channel id to channel
// (the first record of an id wins) is built by Open, so no answer depends on the order of the
// questions. Alarms are derived from the changes of the status bytes from scan to scan, once, by
// the first operation that needs them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "fileaccess/logger/FenPlusBlocks.h"
#include "fileaccess/logger/LoggerFileAccess.h"

namespace ost {

// The code translations of the FEN32Plus format.
class CFENPLUSDefineTranslator {
 public:
  // 0 -> 0; 1, 2, 4 -> 7; 3, 5 -> 25; any other -> -1.
  static int32_t TranslateBlockError(uint16_t blockError);
  // Data type as channel kind: 2 -> 0 (measurement), 4 -> 1 (math), any other -> -1.
  static int32_t TranslateKindCode(int32_t dataType);
  // Data type as storage type: 2 -> 2 (16-bit), 4 -> 3 (32-bit), any other -> 0.
  static int32_t TranslateDataKind(int32_t dataType);
  // Alarm bit 0-3 -> 1, 2, 4, 8; any other -> -1.
  static int32_t TranslateAlarmLevel(int32_t bit);
  // Alarm type: 1 to 6 unchanged, any other -> 0.
  static int32_t TranslatePlusAlarmType(int32_t alarmType);
  // Scale value of a channel place: 0 and 1 unchanged, any other -> -1.
  static int32_t TranslatePlusDisplayFlag(int32_t scaleValue);
  // Common status code of a raw value (the low 16 bits, signed, for data type 2; all 32 bits
  // otherwise); a no-data flag of 1 gives 10 whatever the value.
  static uint16_t TranslatePlusStatusCode(uint32_t rawValue, int32_t dataType, uint8_t noDataFlag);
};

class CFENPLUSFileAccess final : public CLoggerFileAccess {
 public:
  CFENPLUSFileAccess() = default;
  ~CFENPLUSFileAccess() override = default;

  int32_t OpenFromBytes(std::span<const uint8_t> file) override;
  void Close() override;

  int32_t GetDeviceInfo(_SFADeviceInfo* info) override;
  int32_t GetFileHeader(_SFAFileHeader* header) override;
  int32_t GetChannelCounts(_SFAChannelCounts* counts) override;
  // The buffer holds scanCount values of 2 bytes (data type 2, storage type 2) or 4 bytes
  // (data type 4, storage type 3).
  int32_t ReadChannelValues(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                            int32_t* scansRead) override;
  int32_t GetGroupCount(int32_t* count) override;
  int32_t GetGroupInfo(int32_t group, _SFAGroupInfo* info) override;
  int32_t GetGroupChannel(int32_t group, int32_t place, _SFAGroupChannelInfo* info) override;
  int32_t GetChannelInfo(int32_t channel, _SFAChannelInfo* info) override;
  int32_t ReadChannelStatusKinds(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                                 int32_t* scansRead) override;
  // A scan that cannot be read leaves its code and the walk goes on; the result is that of the
  // first such scan.
  int32_t ReadStatusCodes(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                          int32_t* scansRead) override;
  int32_t ReadScanTimes(int32_t firstScan, int32_t scanCount, SFATime* times, int32_t* scansRead) override;
  int32_t GetSourceKind() override;
  int32_t GetTriggerMode() override;
  int32_t GetReaderFamily() override;

  uint16_t FormatVersion() const { return version_; }

 private:
  bool IsOpen() const { return data_ != nullptr; }
  void BuildChannelIdMap();
  int32_t BuildAlarmList(std::vector<_SFAAlarmInfo>& alarms) const override;
  uint16_t ScanTime(int32_t scan, SFATime& time) const;
  int32_t ChannelRecord(int32_t channel, FenPlusChannelRecord& record) const;

  uint16_t version_ = 0;
  std::vector<std::unique_ptr<CFENPLUSBlock>> blocks_;
  const CFENPLUSFileInfoBlock* fileInfo_ = nullptr;
  const CFENPLUSLogSetBlock* logSet_ = nullptr;
  const CFENPLUSDataInfoBlock* dataInfo_ = nullptr;
  const CFENPLUSChannelInfoBlock* channels_ = nullptr;
  const CFENPLUSAlarmInfoBlock* alarmSettings_ = nullptr;
  const CFENPLUSGroupInfoBlock* groups_ = nullptr;
  const CFENPLUSDataBlock* data_ = nullptr;

  std::map<int32_t, int32_t> channelOfId_;  // channel id -> channel (first record wins)
};

}  // namespace ost
