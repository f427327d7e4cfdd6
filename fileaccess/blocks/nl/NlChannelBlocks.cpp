/*
 * Decodes channel settings out of block bodies and gives access to them by channel index. The
 * channels block finds the channel child, then that channel's information or display information
 * child, and passes the call on to it; an error on the way ends the call with its code. Texts come
 * out as string views, which own no characters.
 */
#include "fileaccess/blocks/nl/NlChannelBlocks.h"

namespace ost {
namespace {

// The 32-bit entries are value1 and value2 of the four alarm levels, at 60 + 12 k and 64 + 12 k.
// The doubles below 48 and the byte groups at 52, 56, 68, 80 and 92 are left out because they are
// taken as stored.
constexpr SNktField kDispFields[] = {
    {48, ENktField::k16}, {50, ENktField::k16}, {60, ENktField::k32}, {64, ENktField::k32}, {72, ENktField::k32},
    {76, ENktField::k32}, {84, ENktField::k32}, {88, ENktField::k32}, {96, ENktField::k32}, {100, ENktField::k32}};

constexpr uint32_t kAlarmSettings = 56, kAlarmSettingSize = 12;
constexpr uint32_t kDisplayText1 = 104, kDisplayText1Size = 16, kDisplayText2 = 120;

}  // namespace

// --- channel information ---------------------------------------------------------------------

int CNLChannelInfoBlock::GetByte4(uint8_t& value) const {
  if (!HasView()) return kBlockBadArgument;
  value = NktVersionAtLeast(GetVersion(), 0x01020101) ? View().u8At(4) : 0;
  return kBlockOk;
}

// --- channel display information -------------------------------------------------------------

std::span<const SNktField> CNLChannelDispInfoBlock::FixedFields() const { return kDispFields; }

int CNLChannelDispInfoBlock::Doubles(uint32_t offset, double& first, double& second) const {
  const ByteReader v = View();
  // Both values are read before the check, so a failed read leaves the two outputs unchanged.
  const double a = v.f64At(offset), b = v.f64At(offset + 8);
  if (!v.ok()) return kBlockBadArgument;
  first = a;
  second = b;
  return kBlockOk;
}

int CNLChannelDispInfoBlock::GetValue48(uint16_t& value) const { return Field(48, value); }

int CNLChannelDispInfoBlock::GetScaleKind(uint16_t& kind) const { return Field(50, kind); }

int CNLChannelDispInfoBlock::GetAlarmSetting(int level, SNLAlarmSetting& setting) const {
  if (!HasView()) return kBlockBadArgument;
  if (level < 0 || level >= kNlAlarmLevels) return kBlockIndex;
  // Level 2 lies at 56 + 2 * 12 = 80, with value1 at 84 and value2 at 88. Level 3 ends at 104,
  // where the first text starts.
  const ByteReader p = View().subAt(kAlarmSettings + static_cast<size_t>(level) * kAlarmSettingSize, kAlarmSettingSize);
  SNLAlarmSetting read;
  read.type = p.u8At(0);
  read.bytes = {p.u8At(1), p.u8At(2), p.u8At(3)};
  read.value1 = p.u32At(4);
  read.value2 = p.u32At(8);
  if (!p.ok()) return kBlockBadArgument;
  setting = read;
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
  if (!HasView()) return kBlockBadArgument;
  text = NktTrimmedFieldTextAt(View(), kDisplayText1, kDisplayText1Size);
  return kBlockOk;
}

int CNLChannelDispInfoBlock::GetDisplayText2(std::string_view& text) const {
  if (!HasView()) return kBlockBadArgument;
  const ByteReader v = View();
  // The fixed part ends at 120, so a body of just that size gives an empty text.
  text = NktTrimmedFieldTextAt(v, kDisplayText2, v.restAt(kDisplayText2).size());
  return kBlockOk;
}

// --- channels --------------------------------------------------------------------------------

CFileBlock* CNLChannelsBlock::FindChild(uint32_t, int index) const {
  // The id is not looked at, so a child of another class still takes up an index; GetChannel
  // answers kBlockBadArgument for it.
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
  channel = BlockAs<CNLChannelBlock>(Children()[static_cast<size_t>(index)].get());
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
  // Any nonzero byte becomes 1; on an error the caller's value stays.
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
  // Preset for the case of no match: with 3 channels and no hit the result is kBlockOk and the
  // index 3, so callers have to compare the index with the count.
  index = count;
  if (count == 0) return kBlockBadArgument;
  for (int c = 0; c < count; ++c) {
    SNKTChannelKey k;
    const int r = GetKey(c, k);
    // A key that can't be read ends the search, even if a later channel would match.
    if (r != kBlockOk) return kBlockBadArgument;
    if (k == key) {
      index = c;
      return kBlockOk;
    }
  }
  return kBlockOk;
}

}  // namespace ost
