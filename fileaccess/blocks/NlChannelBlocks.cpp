#include "fileaccess/blocks/NlChannelBlocks.h"

#include "foundation/ByteOrder.h"

namespace ost {
namespace {

constexpr SNktField kDispFields[] = {{48, ENktField::k16}, {50, ENktField::k16}, {60, ENktField::k32},
                                     {64, ENktField::k32}, {72, ENktField::k32}, {76, ENktField::k32},
                                     {84, ENktField::k32}, {88, ENktField::k32}, {96, ENktField::k32},
                                     {100, ENktField::k32}};

constexpr uint32_t kAlarmSettings = 56, kAlarmSettingSize = 12;
constexpr uint32_t kDisplayText1 = 104, kDisplayText1Size = 16, kDisplayText2 = 120;

}  // namespace

// --- channel information ---------------------------------------------------------------------

int CNLChannelInfoBlock::GetByte4(uint8_t& value) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  value = NktVersionAtLeast(GetVersion(), 0x01020101) ? v[4] : 0;
  return kBlockOk;
}

// --- channel display information -------------------------------------------------------------

std::span<const SNktField> CNLChannelDispInfoBlock::FixedFields() const { return kDispFields; }

int CNLChannelDispInfoBlock::Doubles(uint32_t offset, double& first, double& second) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  first = LoadDoubleLE(v + offset);
  second = LoadDoubleLE(v + offset + 8);
  return kBlockOk;
}

int CNLChannelDispInfoBlock::GetValue48(uint16_t& value) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  value = LoadLE16(v + 48);
  return kBlockOk;
}

int CNLChannelDispInfoBlock::GetScaleKind(uint16_t& kind) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  kind = LoadLE16(v + 50);
  return kBlockOk;
}

int CNLChannelDispInfoBlock::GetAlarmSetting(int level, SNLAlarmSetting& setting) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  if (level < 0 || level >= kNlAlarmLevels) return kBlockIndex;
  const uint8_t* p = v + kAlarmSettings + static_cast<size_t>(level) * kAlarmSettingSize;
  setting.type = p[0];
  setting.bytes = {p[1], p[2], p[3]};
  setting.value1 = LoadLE32(p + 4);
  setting.value2 = LoadLE32(p + 8);
  return kBlockOk;
}

int CNLChannelDispInfoBlock::GetAlarmSettings(std::array<SNLAlarmSetting, kNlAlarmLevels>& settings) const {
  for (int k = 0; k < kNlAlarmLevels; ++k) {
    const int r = GetAlarmSetting(k, settings[static_cast<size_t>(k)]);
    if (r != kBlockOk) return r;
  }
  return kBlockOk;
}

int CNLChannelDispInfoBlock::GetDisplayText1(std::string_view& text) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  text = NktTrimmedFieldText(v + kDisplayText1, kDisplayText1Size);
  return kBlockOk;
}

int CNLChannelDispInfoBlock::GetDisplayText2(std::string_view& text) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  text = NktTrimmedFieldText(v + kDisplayText2, DataBytes() - kDisplayText2);
  return kBlockOk;
}

// --- channels --------------------------------------------------------------------------------

CFileBlock* CNLChannelsBlock::FindChild(uint32_t, int index) const {
  if (index < 0 || static_cast<size_t>(index) >= Children().size()) return nullptr;
  return Children()[static_cast<size_t>(index)].get();
}

int CNLChannelsBlock::GetChannelCount(int& count) const {
  count = static_cast<int>(Children().size());
  return kBlockOk;
}

int CNLChannelsBlock::GetChannel(int index, const CNLChannelBlock*& channel) const {
  channel = nullptr;
  if (index < 0 || static_cast<size_t>(index) >= Children().size()) return kBlockIndex;
  channel = dynamic_cast<const CNLChannelBlock*>(Children()[static_cast<size_t>(index)].get());
  return channel ? kBlockOk : kBlockBadArgument;
}

int CNLChannelsBlock::GetInfo(int c, const CNLChannelInfoBlock*& info) const {
  const CNLChannelBlock* channel = nullptr;
  const int r = GetChannel(c, channel);
  if (r != kBlockOk) return r;
  info = channel->Info();
  return info ? kBlockOk : kBlockBadArgument;
}

int CNLChannelsBlock::IsLogarithmic(int c, int& on) const {
  uint8_t flag = 0;
  const int r = OnInfo(c, &CNKTChannelInfoBlock::GetLogSpanForm, flag);
  if (r == kBlockOk) on = flag != 0 ? 1 : 0;
  return r;
}

int CNLChannelsBlock::GetByte4(int c, uint8_t& value) const {
  const CNLChannelInfoBlock* info = nullptr;
  const int r = GetInfo(c, info);
  return r != kBlockOk ? r : info->GetByte4(value);
}

int CNLChannelsBlock::FindChannel(SNKTChannelKey key, int& index) const {
  const int count = static_cast<int>(Children().size());
  index = count;
  if (count == 0) return kBlockBadArgument;
  for (int c = 0; c < count; ++c) {
    SNKTChannelKey k;
    const int r = GetKey(c, k);
    if (r != kBlockOk) return kBlockBadArgument;
    if (k == key) {
      index = c;
      return kBlockOk;
    }
  }
  return kBlockOk;
}

}  // namespace ost
