// Groups, channels and samples of the NL reader.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "fileaccess/blocks/nl/NlChannelBlocks.h"
#include "fileaccess/blocks/nl/NlGroupBlocks.h"
#include "fileaccess/nkt/NktBlockRecords.h"
#include "fileaccess/nkt/NktCodeMappings.h"
#include "fileaccess/nkt/NktReaderParts.h"
#include "fileaccess/nl/NlFileAccess.h"
#include "foundation/ByteOrder.h"
#include "foundation/RecorderText.h"
#include "platform/WideFormat.h"

namespace ost {

using nkt::Mapped;
using nkt::Widen;
namespace gc = nl_group_channel;

namespace {

// Groups a file with a groups block reports, and the channel places of its groups.
constexpr int32_t kGroupsOfAGroupsBlock = 200;
constexpr int32_t kChannelsPerGroup = 20;
constexpr int32_t kGroupPlaces = 50;

// The storage type of a data entry's value format: low byte 0 -> 7 (two-state); 2 -> 2 with
// bit 9 (signed), else 8; 4 -> 4 with bit 8 (float), else 3 with bit 9, else 9; 8 -> 6; else 0.
int32_t NlStorageType(uint32_t format) {
  const bool isFloat = (format & 0x100) != 0, isSigned = (format & 0x200) != 0;
  switch (format & 0xFF) {
    case 0: return 7;
    case 2: return isSigned ? 2 : 8;
    case 4: return isFloat ? 4 : isSigned ? 3 : 9;
    case 8: return 6;
    default: return 0;
  }
}

const CNKTDataBlock* DataOf(const CNLFileAccess& reader) { return reader.FindBlockAs<CNKTDataBlock>(kNktDataBlockId); }

}  // namespace

// --- groups ---------------------------------------------------------------------------------

int32_t CNLFileAccess::GetGroupCount(int32_t* count) {
  if (!count) return kFaBadArgument;
  *count = FindBlock(kNlGroupsBlockId) ? kGroupsOfAGroupsBlock : 1;
  return kFaOk;
}

int32_t CNLFileAccess::GetChannelsPerGroup(int32_t* count) {
  if (!count) return kFaBadArgument;
  *count = kChannelsPerGroup;
  return kFaOk;
}

int32_t CNLFileAccess::FindGroupPlace(int32_t group, int* place) const {
  *place = -1;
  const auto* groups = FindBlockAs<CNLGroupsBlock>(kNlGroupsBlockId);
  if (!groups) return kFaOk;
  int count = 0;
  groups->GetGroupCount(count);
  for (int p = 0; p < count; ++p) {
    uint32_t number = 0;
    const int32_t r = Mapped(groups->GetGroupNumber(p, number));
    if (r != kFaOk) return r;
    if (static_cast<int64_t>(number) == static_cast<int64_t>(group) + 1) {
      *place = p;
      return kFaOk;
    }
  }
  return kFaOk;
}

int32_t CNLFileAccess::GetGroupInfo(int32_t group, _SFAGroupInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  const auto* groups = FindBlockAs<CNLGroupsBlock>(kNlGroupsBlockId);
  if (!groups) {
    // The one default group of a file without groups.
    const auto* channels = FindBlockAs<CNLChannelsBlock>(kNlChannelsBlockId);
    int count = 0;
    if (channels) channels->GetChannelCount(count);
    info->groupNumber = 1;
    info->present = 1;
    CopyToWideBuffer(u"GROUP 1", info->name, static_cast<int>(std::size(info->name)));
    info->channelCount = std::min(count, kChannelsPerGroup);
    return kFaOk;
  }
  int place = -1;
  int32_t r = FindGroupPlace(group, &place);
  if (r != kFaOk || place < 0) return r;
  uint32_t number = 0;
  std::string_view name;
  r = Mapped(groups->GetGroupNumber(place, number));
  if (r == kFaOk) r = Mapped(groups->GetGroupName(place, name));
  if (r != kFaOk) return r;
  info->groupNumber = static_cast<int32_t>(number);
  info->channelCount = kGroupPlaces;
  Widen(name, info->name);
  info->present = 1;
  return kFaOk;
}

int32_t CNLFileAccess::GetGroupChannel(int32_t group, int32_t place, _SFAGroupChannelInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  const auto* groups = FindBlockAs<CNLGroupsBlock>(kNlGroupsBlockId);
  if (!groups) return kFaOk;
  int position = -1;
  int32_t r = FindGroupPlace(group, &position);
  if (r != kFaOk || position < 0) return r;
  NlGroupChannelRecord record;
  r = Mapped(groups->GetGroupChannel(position, place, record));
  if (r != kFaOk) return r;
  const ByteReader p(record);
  const auto u16 = [&p](uint32_t offset) { return p.u16At(offset); };
  info->channelNumber = u16(gc::kChannel);
  info->placeFlag = p.u8At(gc::kDisplayByte);
  info->spanLower = p.f64At(gc::kSpanLower);
  info->spanUpper = p.f64At(gc::kSpanUpper);
  info->zoneLower = TruncateToInt32(p.f64At(gc::kZoneLower));
  info->zoneUpper = TruncateToInt32(p.f64At(gc::kZoneUpper));
  for (int k = 0; k < kFaScaleMarkCount; ++k) {
    info->marks[k].shown = p.u8At(gc::kTripOn + k);
    info->marks[k].color = p.u32At(gc::kTripColor + 4 * k);
    info->marks[k].position = p.f64At(gc::kTripValue + 8 * k);
  }
  info->channelColor = p.u32At(gc::kDisplaySettings);
  info->displayFlag = 1;
  const uint16_t code12 = u16(gc::kCode12), code6 = u16(gc::kCode6);
  info->logDisplay = code12 == 2 ? 1 : code12 == 3 ? 2 : 0;
  info->twoValuedSetting = code6 == 1 ? 0 : code6 == 2 ? 1 : -1;
  info->displayValue = u16(gc::kValue8);
  info->extraFlag = u16(gc::kFlag10) == 1 ? 1 : 0;
  info->extraCode = u16(gc::kCode14) == 2 ? 1 : 0;
  ConvertRecorderTextToWide(kRecorderLanguageUtf8, p.spanAt(gc::kText, gc::kTextSize), info->extraText, false);
  info->displayFactor = p.f64At(gc::kDouble240);
  info->displayByte = p.u8At(gc::kByte239);
  return kFaOk;
}

// --- channels -------------------------------------------------------------------------------

int32_t CNLFileAccess::GetChannelInfo(int32_t channel, _SFAChannelInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  const auto* channels = FindBlockAs<CNLChannelsBlock>(kNlChannelsBlockId);
  if (!channels) return kFaBadArgument;
  SNKTChannelKey key;
  int32_t r = Mapped(channels->GetKey(channel, key));
  if (r != kFaOk) return r;
  info->channelKind = MapNktChannelKind(key.kind);
  const char16_t* nameFormat = info->channelKind == 1 ? u"CHA%03d" : info->channelKind == 3 ? u"CHC%03d" : u"CH%04d";
  CopyToWideBuffer(FormatWide(nameFormat, static_cast<int>(key.number)), info->name,
                   static_cast<int>(std::size(info->name)));

  const CNKTDataBlock* data = DataOf(*this);
  if (!data) return kFaBadArgument;
  int entry = -1;
  r = DataEntryOfChannel(channel, &entry);
  SNKTDataScan scan;
  if (r == kFaOk) r = Mapped(data->GetEntry(entry, scan));
  if (r != kFaOk) return r;
  info->storageType = NlStorageType(scan.format);
  info->twoState = info->storageType == 7 ? 1 : 0;

  std::string_view tag, comment, unit, text1, text2;
  r = Mapped(channels->GetTagNumber(channel, tag));
  if (r == kFaOk) r = Mapped(channels->GetTagComment(channel, comment));
  if (r == kFaOk) r = Mapped(channels->GetUnit(channel, unit));
  if (r == kFaOk) r = Mapped(channels->GetDisplayText1(channel, text1));
  if (r == kFaOk) r = Mapped(channels->GetDisplayText2(channel, text2));
  if (r != kFaOk) return r;
  Widen(tag, info->tag);
  Widen(comment, info->comment);
  Widen(unit, info->unit);
  Widen(text1, info->displayText1);
  Widen(text2, info->displayText2);

  uint8_t decimals = 0, byte4 = 0;
  int logarithmic = 0;
  double lower = 0, upper = 0;
  r = Mapped(channels->GetDecimalPlaces(channel, decimals));
  if (r == kFaOk) r = Mapped(channels->IsLogarithmic(channel, logarithmic));
  if (r == kFaOk) r = Mapped(channels->GetSpan(channel, lower, upper));
  if (r == kFaOk) r = Mapped(channels->GetByte4(channel, byte4));
  if (r != kFaOk) return r;
  uint16_t scaleKind = 1;
  if (channels->GetScaleKind(channel, scaleKind) != kBlockOk) scaleKind = 1;
  info->decimalPlaces = decimals;
  if (logarithmic != 0 && scaleKind == 1) {
    double logLower = 0, logUpper = 0;
    r = Mapped(channels->GetLogSpan(channel, logLower, logUpper));
    if (r != kFaOk) return r;
    info->spanLower = logLower;
    info->spanUpper = logUpper;
    info->lowerExponent = TruncateToInt32(std::log10(lower));
    info->upperExponent = TruncateToInt32(std::log10(upper));
  } else {
    info->spanLower = lower;
    info->spanUpper = upper;
  }
  if (logarithmic == 0)
    info->scaleKind = 1;
  else
    info->scaleKind = scaleKind == 0 ? 2 : scaleKind == 2 ? 4 : scaleKind == 3 ? 5 : 3;
  info->color = 0;
  info->reserved = -1;
  info->inputCorrection = -1;
  info->displayValue = byte4;
  return kFaOk;
}

// --- samples --------------------------------------------------------------------------------

int32_t CNLFileAccess::ReadChannelValues(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                                         int32_t* scansRead) {
  if (!scansRead) return kFaBadArgument;
  const CNKTDataBlock* data = DataOf(*this);
  if (!data) return kFaBadArgument;
  int entry = -1;
  const int32_t r = DataEntryOfChannel(channel, &entry);
  if (r != kFaOk) return r;
  // The values as stored, with no two-state bytes made from the status of a channel without
  // values: it has none to hand out.
  return ReadNktChannelValues(*data, entry, false, firstScan, scanCount, buffer, scansRead);
}

int32_t CNLFileAccess::ReadStatusCodes(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                                       int32_t* scansRead) {
  const CNKTDataBlock* data = DataOf(*this);
  if (!data) return kFaBadArgument;
  int entry = -1;
  const int32_t r = DataEntryOfChannel(channel, &entry);
  if (r != kFaOk) return r;
  static const SNktStatusTable codes = SNktStatusTable::Of(&MapNlStatusCode, false);
  return ReadNktStatusWords(*data, entry, firstScan, scanCount, buffer, scansRead, codes);
}

int32_t CNLFileAccess::ReadStatusCodesEx(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                                         int32_t* scansRead) {
  return ReadStatusCodes(channel, firstScan, scanCount, buffer, scansRead);
}

int32_t CNLFileAccess::ReadChannelStatusKinds(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                                              int32_t* scansRead) {
  const CNKTDataBlock* data = DataOf(*this);
  if (!data) return kFaBadArgument;
  int entry = -1;
  const int32_t r = DataEntryOfChannel(channel, &entry);
  if (r != kFaOk) return r;
  return ReadNktStatusKinds(*data, entry, firstScan, scanCount, buffer, scansRead);
}

int32_t CNLFileAccess::ReadScanTimes(int32_t firstScan, int32_t scanCount, SFATime* times, int32_t* scansRead) {
  const CNKTDataBlock* data = DataOf(*this);
  if (!data) return kFaBadArgument;
  return ReadNktScanTimes(*data, firstScan, scanCount, times, scansRead, 0);
}

}  // namespace ost
