#include "fileaccess/blocks/nkt/NktChannelBlocks.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace ost {
namespace {

constexpr SNktField kChannelInfoFields[] = {{0, ENktField::kChannelKey}};

constexpr SNktField kDispVersion1Fields[] = {
    {0, ENktField::k32}, {4, ENktField::k32}, {8, ENktField::k32}, {84, ENktField::k16}, {86, ENktField::k16}};
// The version 2 layouts: the span values only when their value type is known.
constexpr SNktField kDispVersion2Fields[] = {{0, ENktField::k32},  {4, ENktField::k32},  {8, ENktField::k32},
                                             {84, ENktField::k16}, {86, ENktField::k16}, {148, ENktField::k16}};
constexpr std::span<const SNktField> kDispVersion2WithoutSpan = std::span(kDispVersion2Fields).subspan(2);

constexpr uint32_t kValueTypeOffset = 144;

}  // namespace

// --- channel information ---------------------------------------------------------------------

std::span<const SNktField> CNKTChannelInfoBlock::FixedFields() const { return kChannelInfoFields; }

int CNKTChannelInfoBlock::GetKey(SNKTChannelKey& key) const { return Field(0, key); }

int CNKTChannelInfoBlock::GetLogSpanForm(uint8_t& form) const { return Field(6, form); }

int CNKTChannelInfoBlock::GetDecimalPlaces(uint8_t& places) const { return Field(7, places); }

// --- channel display information -------------------------------------------------------------

bool CNKTChannelDispInfoBlock::IsVersion2() const {
  const uint32_t v = GetVersion();
  return v == 0x02010100 || v == 0x02010200 || v == 0x02010300 || v == 0x02010400;
}

SRecordSize CNKTChannelDispInfoBlock::RecordSizeRule() const {
  return RecordOfExactly(GetVersion() == kVersion1 ? kVersion1Size : kVersion2Size);
}

std::span<const SNktField> CNKTChannelDispInfoBlock::FixedFields() const {
  if (GetVersion() == kVersion1) return kDispVersion1Fields;
  if (!IsVersion2()) return {};
  // A single byte: the same in either order, so it is read before anything is converted.
  const uint8_t type = Record().u8At(kValueTypeOffset);
  return type <= 1 ? std::span<const SNktField>(kDispVersion2Fields) : kDispVersion2WithoutSpan;
}

int CNKTChannelDispInfoBlock::GetColor(uint32_t& colorref) const {
  uint32_t word = 0;
  const int r = Field(8, word);
  if (r == kBlockOk) colorref = NktColorToColorref(word);
  return r;
}

int CNKTChannelDispInfoBlock::SpanValue(uint32_t offset, double& value) const {
  if (!HasView()) return kBlockBadArgument;
  const ByteReader v = View();
  // Version 1 has no value type; its record ends before the byte.
  const bool version1 = GetVersion() == kVersion1;
  const uint8_t type = version1 ? 0 : v.u8At(kValueTypeOffset);
  const bool integer = version1 || (IsVersion2() && type == 0);
  if (integer) {
    value = v.i32At(offset);
    return kBlockOk;
  }
  if (!IsVersion2()) return kBlockVersion;
  if (type == 1) {
    const float f = v.f32At(offset);
    if (std::isfinite(f)) value = f;
  }
  return kBlockOk;
}

int CNKTChannelDispInfoBlock::IsLogDisplay(int& on) const {
  if (!HasView()) return kBlockBadArgument;
  if (!NktVersionAtLeast(GetVersion(), 0x02010100)) return kBlockVersion;
  on = View().u8At(145) != 0 ? 1 : 0;
  return kBlockOk;
}

int CNKTChannelDispInfoBlock::GetGroupFlag(int& flag) const {
  if (!HasView()) return kBlockBadArgument;
  if (GetVersion() == kVersion1)
    flag = -1;
  else if (IsVersion2())
    flag = View().u8At(146) != 0 ? 1 : 0;
  return kBlockOk;
}

int CNKTChannelDispInfoBlock::GetChannelByte(uint8_t& value) const {
  if (!HasView()) return kBlockBadArgument;
  value = NktVersionAtLeast(GetVersion(), 0x02010400) && DataBytes() > 147 ? View().u8At(147) : 0;
  return kBlockOk;
}

int CNKTChannelDispInfoBlock::GetDisplayFlag(uint16_t& flag) const {
  uint8_t byte = 0;
  const int r = Field(14, byte);
  if (r == kBlockOk) flag = byte;
  return r;
}

int CNKTChannelDispInfoBlock::GetZone(uint16_t& start, uint16_t& end) const {
  const ByteReader v = View();
  const uint16_t s = v.u16At(84), e = v.u16At(86);
  if (!v.ok()) return kBlockBadArgument;
  start = s;
  end = e;
  return kBlockOk;
}

int CNKTChannelDispInfoBlock::GetDisplayText1(std::string_view& text) const {
  if (!HasView()) return kBlockBadArgument;
  text = NktFieldTextAt(View(), 112, 16);
  return kBlockOk;
}

int CNKTChannelDispInfoBlock::GetDisplayText2(std::string_view& text) const {
  if (!HasView()) return kBlockBadArgument;
  text = NktFieldTextAt(View(), 128, 16);
  return kBlockOk;
}

// --- channel ---------------------------------------------------------------------------------

namespace {
constexpr uint32_t kInfo = kNktChannelInfoBlockId;
constexpr uint32_t kDisp = kNktChannelDispInfoBlockId;
using Info = CNKTChannelInfoBlock;
using Disp = CNKTChannelDispInfoBlock;
}  // namespace

int CNKTChannelBlock::GetKey(SNKTChannelKey& key) const { return Forward(kInfo, &Info::GetKey, key); }

int CNKTChannelBlock::GetLogSpanForm(int& spanIsValue) const {
  uint8_t form = 0;
  const int r = Forward(kInfo, &Info::GetLogSpanForm, form);
  if (r == kBlockOk) spanIsValue = form == 0 ? 1 : 0;
  return r;
}

int CNKTChannelBlock::GetDecimalPlaces(uint8_t& p) const { return Forward(kInfo, &Info::GetDecimalPlaces, p); }
int CNKTChannelBlock::GetUnit(std::string_view& t) const { return Forward(kInfo, &Info::GetUnit, t); }
int CNKTChannelBlock::GetTagComment(std::string_view& t) const { return Forward(kInfo, &Info::GetTagComment, t); }
int CNKTChannelBlock::GetTagNumber(std::string_view& t) const { return Forward(kInfo, &Info::GetTagNumber, t); }
int CNKTChannelBlock::GetColor(uint32_t& c) const { return Forward(kDisp, &Disp::GetColor, c); }
int CNKTChannelBlock::GetSpanValue1(double& v) const { return Forward(kDisp, &Disp::GetSpanValue1, v); }
int CNKTChannelBlock::GetSpanValue2(double& v) const { return Forward(kDisp, &Disp::GetSpanValue2, v); }
int CNKTChannelBlock::IsLogDisplay(int& on) const { return Forward(kDisp, &Disp::IsLogDisplay, on); }
int CNKTChannelBlock::GetGroupFlag(int& f) const { return Forward(kDisp, &Disp::GetGroupFlag, f); }
int CNKTChannelBlock::GetChannelByte(uint8_t& v) const { return Forward(kDisp, &Disp::GetChannelByte, v); }
int CNKTChannelBlock::GetDisplayFlag(uint16_t& f) const { return Forward(kDisp, &Disp::GetDisplayFlag, f); }
int CNKTChannelBlock::GetZone(uint16_t& s, uint16_t& e) const { return Forward(kDisp, &Disp::GetZone, s, e); }
int CNKTChannelBlock::GetDisplayText1(std::string_view& t) const { return Forward(kDisp, &Disp::GetDisplayText1, t); }
int CNKTChannelBlock::GetDisplayText2(std::string_view& t) const { return Forward(kDisp, &Disp::GetDisplayText2, t); }

// --- channels --------------------------------------------------------------------------------

int CNKTChannelsBlock::Decode(const uint8_t* key, int keyLength) {
  const int r = CCompoundBlock::Decode(key, keyLength);
  if (r != kBlockOk) return r;
  const auto keyOf = [](const CFileBlock* b) {
    SNKTChannelKey k;
    const auto* c = BlockAs<CNKTChannelBlock>(b);
    if (!c || c->GetKey(k) != kBlockOk) k = {};
    return k;
  };
  // Each child's key is found once; each child goes before the channels already placed with an
  // equal key: a stable sort of the reversed file order.
  std::vector<std::pair<SNKTChannelKey, const CFileBlock*>> keyed;
  keyed.reserve(Children().size());
  for (auto it = Children().rbegin(); it != Children().rend(); ++it) keyed.emplace_back(keyOf(it->get()), it->get());
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return NktChannelKeyLess(a.first, b.first); });
  byKey_.clear();
  byKey_.reserve(keyed.size());
  for (const auto& k : keyed) byKey_.push_back(k.second);
  return kBlockOk;
}

const CFileBlock* CNKTChannelsBlock::At(size_t i) const {
  const auto& children = Children();
  return byKey_.size() == children.size() ? byKey_[i] : children[i].get();
}

int CNKTChannelsBlock::GetChannelCount(int& count) const {
  if (Children().empty()) return kBlockBadArgument;
  count = static_cast<int>(Children().size());
  return kBlockOk;
}

int CNKTChannelsBlock::GetChannel(int index, const CNKTChannelBlock*& channel) const {
  const auto& children = Children();
  if (children.empty()) return kBlockBadArgument;
  if (index < 0 || static_cast<size_t>(index) >= children.size()) return kBlockIndex;
  channel = BlockAs<CNKTChannelBlock>(At(static_cast<size_t>(index)));
  return channel ? kBlockOk : kBlockBadArgument;
}

int CNKTChannelsBlock::FindChannelByKey(SNKTChannelKey key, int& index) const {
  const auto& children = Children();
  index = 0;
  if (children.empty()) return kBlockBadArgument;
  const int count = static_cast<int>(children.size());
  for (int i = 0; i < count; ++i) {
    const auto* c = BlockAs<CNKTChannelBlock>(At(static_cast<size_t>(i)));
    SNKTChannelKey k;
    if (!c || c->GetKey(k) != kBlockOk) {
      index = count;
      return kBlockBadArgument;
    }
    if (k == key) {
      index = i;
      return kBlockOk;
    }
  }
  index = count;
  return kBlockOk;
}

}  // namespace ost
