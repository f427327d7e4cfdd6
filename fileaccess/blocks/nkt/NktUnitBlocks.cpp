#include "fileaccess/blocks/nkt/NktUnitBlocks.h"

#include "foundation/ByteOrder.h"

namespace ost {
namespace {

using F = ENktField;
constexpr SNktField kUnitFields[] = {{2, F::k16}};
constexpr SNktField kModuleFields[] = {{4, F::k32}, {8, F::k16}, {10, F::k16}, {16, F::kTime}};

}  // namespace

std::span<const SNktField> CNKTUnitBlock::FixedFields() const { return kUnitFields; }
std::span<const SNktField> CNKTModuleBlock::FixedFields() const { return kModuleFields; }

void CNKTModuleBlock::GetModuleInfo(SNKTModuleInfo& info) const {
  info = {};
  if (!HasView()) return;
  const ByteReader v = View();
  info.value1 = v.u8At(1);
  info.value2 = v.u8At(2);
  info.value3 = v.u16At(8);
  for (size_t i = 0; i < info.texts.size(); ++i) String(i + 1, info.texts[i]);
}

int CNKTSysUnitsBlock::GetModule(int module, SNKTModuleInfo& info) const {
  info = {};
  const auto* block = Child<CNKTModuleBlock>(kNktModuleId, module);
  if (!block) return kBlockIndex;
  block->GetModuleInfo(info);
  return kBlockOk;
}

int CNKTSysArchitectureBlock::GetUnitCount(int& count) const {
  count = CountChildren(kNktSysUnitsId);
  return kBlockOk;
}

int CNKTSysArchitectureBlock::GetModuleCount(int unit, int& count) const {
  count = 0;
  const auto* units = Child<CNKTSysUnitsBlock>(kNktSysUnitsId, unit);
  if (!units) return kBlockIndex;
  count = units->GetModuleCount();
  return kBlockOk;
}

int CNKTSysArchitectureBlock::GetModule(int unit, int module, SNKTModuleInfo& info) const {
  info = {};
  const auto* units = Child<CNKTSysUnitsBlock>(kNktSysUnitsId, unit);
  if (!units) return kBlockIndex;
  // A missing module is reported, not answered as a module of zeros.
  return units->GetModule(module, info);
}

}  // namespace ost
