#include "fileaccess/blocks/nkt/NktInputCorrection.h"

#include "fileaccess/blocks/nkt/NktBodyRules.h"

namespace ost {
namespace {

using F = ENktField;
constexpr uint32_t kPointsOffset = 8;
constexpr uint32_t kVersionShortPoints = 0x01010100;
constexpr uint32_t kVersionLongPoints = 0x01020100;
constexpr SNktField kKeyField[] = {{0, F::kChannelKey}};
constexpr SNktField kPointFields[] = {{0, F::k32}, {4, F::k32}, {8, F::k32}, {12, F::k32}};

}  // namespace

uint32_t CNKTIOChInputCorrectionBlock::PointSize(uint32_t version) {
  if (version == kVersionShortPoints) return 8;
  if (version == kVersionLongPoints) return 16;
  return 0;
}

int CNKTIOChInputCorrectionBlock::PointsHeld() const {
  if (!Body() || DataBytes() < kPointsOffset) return 0;
  return static_cast<int>(HeldRecordCount(DataSize() - kPointsOffset, Record().u8At(6), PointSize(GetVersion())));
}

uint8_t* CNKTIOChInputCorrectionBlock::PointAt(uint32_t index) {
  return Body() + kPointsOffset + static_cast<size_t>(index) * PointSize(GetVersion());
}

void CNKTIOChInputCorrectionBlock::ToHostOrder() {
  SwapNktFields(Body(), Data().size(), kKeyField);
  // The count is a byte, the same in either order.
  const int n = PointsHeld();
  const uint32_t size = PointSize(GetVersion());
  for (int i = 0; i < n; ++i) SwapNktFields(PointAt(static_cast<uint32_t>(i)), size, kPointFields);
}

int CNKTIOChInputCorrectionBlock::GetPointCount() const { return HasView() ? PointsHeld() : 0; }

// A failed view reads as zeros: no key, flag or setting.
SNKTChannelKey CNKTIOChInputCorrectionBlock::GetKey() const { return NktChannelKeyAt(View(), 0); }

int CNKTIOChInputCorrectionBlock::GetOnFlag() const { return View().u8At(4); }

int CNKTIOChInputCorrectionBlock::GetSetting() const {
  if (!NktVersionAtLeast(GetVersion(), kVersionLongPoints)) return -1;
  return View().u8At(7);
}

int CNKTIOChInputCorrectionBlock::GetPoint(int index, SNKTCorrectionPoint& point) const {
  point = {};
  if (index < 0 || index >= GetPointCount()) return kBlockIndex;
  const uint32_t size = PointSize(GetVersion());
  const ByteReader p = View().subAt(kPointsOffset + static_cast<size_t>(index) * size, size);
  for (uint32_t i = 0; i < size / 4; ++i) point[i] = p.i32At(4 * i);
  return kBlockOk;
}

// ---------------------------------------------------------------------------------------------

const CNKTIOChInputCorrectionBlock* CNKTInputCorrectionBlock::FindCorrection(SNKTChannelKey key) const {
  for (const auto& child : Children()) {
    const auto* c = BlockAs<CNKTIOChInputCorrectionBlock>(child.get());
    if (c && c->HasFixedPart() && c->GetKey() == key) return c;
  }
  return nullptr;
}

int CNKTInputCorrectionBlock::IsCorrectionOn(SNKTChannelKey key, int& on) const {
  const CNKTIOChInputCorrectionBlock* c = FindCorrection(key);
  on = c ? c->GetOnFlag() : 0;
  return kBlockOk;
}

int CNKTInputCorrectionBlock::GetPointCount(SNKTChannelKey key, int& count) const {
  const CNKTIOChInputCorrectionBlock* c = FindCorrection(key);
  count = c ? c->GetPointCount() : 0;
  return c ? kBlockOk : kBlockBadArgument;
}

int CNKTInputCorrectionBlock::GetCorrectionSetting(SNKTChannelKey key, int& setting) const {
  const CNKTIOChInputCorrectionBlock* c = FindCorrection(key);
  setting = c ? c->GetSetting() : 0;
  return c ? kBlockOk : kBlockBadArgument;
}

int CNKTInputCorrectionBlock::GetCorrectionPoint(SNKTChannelKey key, int index, SNKTCorrectionPoint& point) const {
  point = {};
  const CNKTIOChInputCorrectionBlock* c = FindCorrection(key);
  if (!c) return kBlockBadArgument;
  return c->GetPoint(index, point);
}

}  // namespace ost
