// What the Display Group Setting screen edits: the 200 group names and the 200 x 50 place
// records of one data document, moved in from the document's groups at opening and back only
// after OK; the document's channel table (at most 12,200 entries) with the flags of the channels
// that may be placed; and the sheet's mode coding (the groups hold 2 where the sheet shows 0).
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/document/DocumentCommands.h"
#include "platform/CString.h"
#include "screens/settings/ChannelDispParam.h"
#include "screens/settings/DisplaySetting.h"

namespace ost {

class CGGroupDataManager;
class CGKtChannelSetting;
class IChannelSource;

inline constexpr int kGroupSettingGroups = 200;
inline constexpr int kGroupSettingPlaces = 50;
inline constexpr int kGroupSettingNameLength = 32;

// A place's record from its channel setting (the fields the screen carries; meter and the
// reserved field are left as they are). A title is cut to 31 units.
void ReadChannelDispParam(const CGKtChannelSetting& setting, SChannelDispParam* record);
// The record into the channel setting. When its channel is one of the edited document's, the
// setting's copy of that channel's span is set first; the setting is then bound to the channel
// (none for an index outside the document's channels) and every carried field is set.
void WriteChannelDispParam(CGKtChannelSetting& setting, const SChannelDispParam& record, const IChannelSource* edited);

// Mode 2 shows as 0 in the sheet; 0 read back from the sheet is stored as 2.
void ModesToSheet(SChannelDispParam* records, int count);
void ModesFromSheet(SChannelDispParam* records, int count);

class CGGroupSettingEdits {
 public:
  CGGroupSettingEdits();

  // The document's file-kind code, then every group's name and 50 records; each remembered row
  // selection is forgotten. Nothing without a group manager.
  void ReadGroups(const CGGroupDataManager* groups, uint32_t fileKind);
  // The data count, the channel count (at most 12,200), and per index 0 to 12,199 the channel
  // and its flag.
  void ReadChannels(const IChannelSource* document);
  // Every group's name (cut to 32) and its 50 records into the document's groups.
  void WriteGroups(CGGroupDataManager* groups, const IChannelSource* document) const;

  SChannelDispParam* Places(int group);
  const SChannelDispParam* Places(int group) const;
  // Channel and shown flag of each place, as the document's command reads them.
  SGroupPlaces GetRecords(int group) const;

  CString names[kGroupSettingGroups];
  // (first, last) per group; (-1, -1) = nothing remembered.
  std::pair<int64_t, int64_t> selections[kGroupSettingGroups];
  uint32_t dataKind = 0;
  int64_t dataCount = 0;
  int channelCount = 0;
  std::vector<CGKtDefaultChSetting*> channels;  // kDisplaySettingMaxChannels entries
  std::vector<uint8_t> selectable;              // kDisplaySettingMaxChannels entries

 private:
  std::vector<SChannelDispParam> places_;
};

}  // namespace ost
