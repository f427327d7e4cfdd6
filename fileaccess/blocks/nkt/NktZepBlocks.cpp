#include "fileaccess/blocks/nkt/NktZepBlocks.h"

#include <algorithm>

#include "foundation/ByteOrder.h"

namespace ost {
namespace {

constexpr SNktField kZepConfigFields[] = {
    {0, ENktField::k16}, {2, ENktField::k16}, {6, ENktField::k16}, {4, ENktField::k16}};

}  // namespace

// --- ZEP system configuration ----------------------------------------------------------------

std::span<const SNktField> CNKTZEPSystemConfigBlock::FixedFields() const { return kZepConfigFields; }

int CNKTZEPSystemConfigBlock::GetUnit(SNKTZepUnit& unit) const {
  const ByteReader v = View();
  const SNKTZepUnit read{v.u16At(0), v.u16At(2), v.u16At(4), v.u16At(6)};
  if (!v.ok()) return kBlockBadArgument;
  unit = read;
  return kBlockOk;
}

int CNKTZEPSystemConfigBlock::GetUnitText(std::string_view& text) const {
  if (!HasView()) return kBlockBadArgument;
  text = NktTrimmedFieldTextAt(View(), kFixedSize, DataBytes() - kFixedSize);
  return kBlockOk;
}

// --- ZEP system information ------------------------------------------------------------------

int CNKTZEPSystemInfoBlock::FindUnit(uint32_t channel, const CNKTZEPSystemConfigBlock*& unit) const {
  unit = nullptr;
  const int units = CountChildren(kNktZepSystemConfigBlockId);
  if (units == 0) return kBlockBadArgument;
  for (int i = 0; i < units; ++i) {
    const auto* c = Child<CNKTZEPSystemConfigBlock>(kNktZepSystemConfigBlockId, i);
    SNKTZepUnit u;
    if (c && c->GetUnit(u) == kBlockOk && u.HoldsChannel(channel)) unit = c;
  }
  return kBlockOk;
}

int CNKTZEPSystemInfoBlock::GetUnitText(uint32_t channel, std::string_view& text) const {
  const CNKTZEPSystemConfigBlock* unit = nullptr;
  const int r = FindUnit(channel, unit);
  if (r == kBlockOk && unit) unit->GetUnitText(text);
  return r;
}

int CNKTZEPSystemInfoBlock::GetUnitFields(uint32_t channel, uint64_t& packed) const {
  const CNKTZEPSystemConfigBlock* unit = nullptr;
  const int r = FindUnit(channel, unit);
  SNKTZepUnit u;
  if (r == kBlockOk && unit && unit->GetUnit(u) == kBlockOk) packed = u.Packed();
  return r;
}

int CNKTZEPSystemInfoBlock::SingleUnit(const CNKTZEPSystemConfigBlock*& unit) const {
  if (CountChildren(kNktZepSystemConfigBlockId) != 1) return kBlockReadFailure;
  unit = Child<CNKTZEPSystemConfigBlock>(kNktZepSystemConfigBlockId);
  return unit ? kBlockOk : kBlockBadArgument;
}

int CNKTZEPSystemInfoBlock::GetSingleUnitText(std::string_view& text) const {
  const CNKTZEPSystemConfigBlock* unit = nullptr;
  const int r = SingleUnit(unit);
  return r != kBlockOk ? r : unit->GetUnitText(text);
}

int CNKTZEPSystemInfoBlock::GetSingleUnitFields(uint64_t& packed) const {
  const CNKTZEPSystemConfigBlock* unit = nullptr;
  int r = SingleUnit(unit);
  SNKTZepUnit u;
  if (r == kBlockOk) r = unit->GetUnit(u);
  if (r == kBlockOk) packed = u.Packed();
  return r;
}

// --- reboot information ----------------------------------------------------------------------

uint32_t CNKTRebootInfoBlock::HeldValues() const {
  const size_t bytes = DataBytes();
  if (!Body() || bytes < 1) return 0;
  const size_t room = bytes >= kFixedSize ? (bytes - kFixedSize) / 8 : 0;
  return static_cast<uint32_t>(std::min<size_t>(Record().u8At(0), room));
}

void CNKTRebootInfoBlock::ToHostOrder() {
  // The count is one byte, the same in either order.
  const uint32_t n = HeldValues();
  for (uint32_t i = 0; i < n; ++i) Swap64InPlace(Body() + kFixedSize + 8 * static_cast<size_t>(i));
}

int CNKTRebootInfoBlock::GetValueCount() const { return View().u8At(0); }

int CNKTRebootInfoBlock::GetValue(int index, int64_t& value) const {
  if (!HasView() || index < 0 || static_cast<uint32_t>(index) >= HeldValues()) return kBlockBadArgument;
  return Field(kFixedSize + 8 * static_cast<size_t>(index), value);
}

}  // namespace ost
