#include "fileaccess/nl/NlAlarmList.h"

#include <algorithm>
#include <array>
#include <span>
#include <unordered_map>

#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "fileaccess/blocks/nl/NlChannelBlocks.h"
#include "fileaccess/nl/NlFileAccess.h"

namespace ost {

int32_t MapNlAlarmType(int32_t code) {
  static constexpr int8_t kTypes[] = {0, 1, 2, 5, 6, 7, 8, 23, 24, 3, 4, 21, 22, 25, 26, 27, 28, 29, 30, 31, 9, 10, 11};
  return code >= 0 && code < static_cast<int32_t>(std::size(kTypes)) ? kTypes[code] : -1;
}

const CNLAlarmListGenerator& CNLAlarmListGenerator::Instance() {
  static const CNLAlarmListGenerator generator;
  return generator;
}

std::vector<_SFAAlarmInfo> CNLAlarmListGenerator::Build(const CNLFileAccess& reader, size_t maxRecords) const {
  std::vector<_SFAAlarmInfo> list;
  const auto* data = reader.FindBlockAs<CNKTDataBlock>(kNktDataBlockId);
  const auto* channels = reader.FindBlockAs<CNLChannelsBlock>(kNlChannelsBlockId);
  int32_t scans = 0;
  if (!data || !channels || data->GetScanCount(scans) != kBlockOk) return list;
  // Only the scans the sample data holds are walked: a scan count beyond them sizes nothing.
  const CNKTSampleDataBlock* sample = data->SampleData();
  const int held = sample ? std::min<int>(scans, sample->GetScanCount()) : 0;
  int count = 0;
  channels->GetChannelCount(count);
  std::vector<uint8_t> kinds(static_cast<size_t>(std::clamp(held, 0, kScansPerRead)));
  // The first channel index of each key seen so far.
  std::unordered_map<uint32_t, int> firstOfKey;

  for (int c = 0; c < count && list.size() < maxRecords; ++c) {
    SNKTChannelKey key;
    if (channels->GetKey(c, key) != kBlockOk) continue;
    const uint32_t keyValue = NktChannelKeyValue(key);
    const int channelIndex = keyValue == 0 ? -1 : firstOfKey.try_emplace(keyValue, c).first->second;
    // A channel whose settings cannot be read is taken as one without alarms.
    std::array<SNLAlarmSetting, kNlAlarmLevels> settings;
    if (channels->GetAlarmSettings(c, settings) != kBlockOk) continue;
    int entry = -1;
    const bool hasData = reader.DataEntryOfChannel(c, &entry) == kFaOk;

    uint8_t previous = 0;
    for (int first = 0; first < held && list.size() < maxRecords; first += kScansPerRead) {
      const int n = std::min(kScansPerRead, held - first);
      std::fill(kinds.begin(), kinds.begin() + n, uint8_t{0});
      int read = 0;
      // A failed read leaves the status bytes cleared.
      if (hasData && data->ReadStatusKinds(entry, first, n, std::span<uint8_t>(kinds.data(), static_cast<size_t>(n)),
                                           read) != kBlockOk)
        std::fill(kinds.begin(), kinds.begin() + n, uint8_t{0});
      for (int i = 0; i < n; ++i) {
        const int scan = first + i;
        const uint8_t current = kinds[static_cast<size_t>(i)];
        const uint8_t changed = static_cast<uint8_t>((previous ^ current) & 0x0F);
        if (changed != 0 && scan > 0) {
          // A time that cannot be told stays cleared.
          SFATime time{};
          if (reader.TimeOfScan(scan, &time) != kFaOk) time = SFATime{};
          for (int level = 0; level < kNlAlarmLevels && list.size() < maxRecords; ++level) {
            const uint8_t bit = static_cast<uint8_t>(1u << level);
            if ((changed & bit) == 0) continue;
            _SFAAlarmInfo a;
            ClearRecord(a);
            a.alarmIndex = static_cast<int32_t>(list.size());
            a.time = time;
            a.channelIndex = channelIndex;
            a.state = (previous & bit) != 0 ? 2 : 1;
            a.alarmBit = bit;
            a.alarmType = MapNlAlarmType(settings[static_cast<size_t>(level)].type);
            a.acknowledged = -1;
            a.scanNumber = scan;
            list.push_back(a);
          }
        }
        previous = current;
      }
    }
  }
  return list;
}

}  // namespace ost
