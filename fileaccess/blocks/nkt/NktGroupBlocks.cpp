/*
 * Gives access to display groups, their channel places and trip lines, and computes where a trip
 * line falls on a channel's span. A groups block picks a group by position, and the group forwards
 * each request to its information or channel child. The information child supplies the name,
 * number and trip-line settings; the channel child holds a plain run of channel keys. Most getters
 * leave the caller's output unchanged when they fail. PlaceNktTripLine stands apart: it uses no
 * block and works on numbers alone.
 */
#include "fileaccess/blocks/nkt/NktGroupBlocks.h"

#include <cmath>

namespace ost {
namespace {

// From 20 on, colours and positions alternate. The on bytes at 16 to 19 and the 2 spare bytes
// after each position are not converted.
constexpr SNktField kGroupInfoFields[] = {{0, ENktField::k64},  {8, ENktField::k32},  {12, ENktField::k32},
                                          {20, ENktField::k32}, {24, ENktField::k16}, {28, ENktField::k32},
                                          {32, ENktField::k16}, {36, ENktField::k32}, {40, ENktField::k16},
                                          {44, ENktField::k32}, {48, ENktField::k16}};
constexpr SNktField kCommonDispFields[] = {{4, ENktField::k16}};

constexpr uint32_t kTripLineOn = 16, kTripLines = 20, kTripLineSize = 8;

}  // namespace

// --- group information -----------------------------------------------------------------------

std::span<const SNktField> CNKTGroupInfoBlock::FixedFields() const { return kGroupInfoFields; }

int CNKTGroupInfoBlock::GetPlaceCount(int& count) const {
  if (!HasView()) return kBlockBadArgument;
  // A fixed limit, not the number of keys stored; a view is required all the same.
  count = kNktGroupPlaces;
  return kBlockOk;
}

int CNKTGroupInfoBlock::GetGroupNumber(uint32_t& number) const { return Field(8, number); }

int CNKTGroupInfoBlock::GetGroupName(std::string_view& name) const {
  if (!HasView()) return kBlockBadArgument;
  // The name fills the rest of the body: 80 bytes leave 16 for it. The subtraction relies on the
  // minimum size set by RecordSizeRule.
  name = NktTrimmedFieldTextAt(View(), kFixedSize, DataBytes() - kFixedSize);
  return kBlockOk;
}

int CNKTGroupInfoBlock::GetTripLineOn(std::array<int, kNktTripLines>& on) const {
  const ByteReader v = View();
  std::array<int, kNktTripLines> read{};
  // Only the value 1 counts as on; a byte of 2 reads as off.
  for (int i = 0; i < kNktTripLines; ++i) read[i] = v.u8At(kTripLineOn + i) == 1 ? 1 : 0;
  if (!v.ok()) return kBlockBadArgument;
  on = read;
  return kBlockOk;
}

int CNKTGroupInfoBlock::GetTripLineColors(std::array<uint32_t, kNktTripLines>& colors) const {
  const ByteReader v = View();
  std::array<uint32_t, kNktTripLines> read{};
  // The value is already in host order here and is then rearranged into the Windows colour layout.
  for (int i = 0; i < kNktTripLines; ++i) read[i] = NktColorToColorref(v.u32At(kTripLines + kTripLineSize * i));
  if (!v.ok()) return kBlockBadArgument;
  colors = read;
  return kBlockOk;
}

int CNKTGroupInfoBlock::GetTripLinePositions(std::array<double, kNktTripLines>& positions) const {
  const ByteReader v = View();
  std::array<double, kNktTripLines> read{};
  // Unsigned 16-bit positions are widened to double, the type PlaceNktTripLine takes.
  for (int i = 0; i < kNktTripLines; ++i) read[i] = v.u16At(kTripLines + kTripLineSize * i + 4);
  if (!v.ok()) return kBlockBadArgument;
  positions = read;
  return kBlockOk;
}

// --- group channel ---------------------------------------------------------------------------

void CNKTGroupChannelBlock::ToHostOrder() {
  uint8_t* p = Body();
  if (!p) return;
  // Stops before an incomplete key: a body of 10 bytes has keys at 0 and 4, and its last 2 bytes
  // stay as read.
  for (size_t off = 0; off + kNktChannelKeySize <= DataBytes(); off += kNktChannelKeySize) NtohNktChannelKey(p + off);
}

int CNKTGroupChannelBlock::GetPlaceCount(int& count) const {
  if (!HasView()) return kBlockBadArgument;
  count = static_cast<int>(DataBytes() / kNktChannelKeySize);
  return kBlockOk;
}

int CNKTGroupChannelBlock::GetPlace(int index, SNKTChannelKey& key) const {
  if (!HasView()) return kBlockBadArgument;
  // Uses the same rounded-down count as GetPlaceCount, so 10 bytes hold places 0 and 1 and index 2
  // is refused.
  if (index < 0 || static_cast<size_t>(index) >= DataBytes() / kNktChannelKeySize) return kBlockIndex;
  return Field(static_cast<size_t>(index) * kNktChannelKeySize, key);
}

// --- group -----------------------------------------------------------------------------------

namespace {
// The id chooses the child and the member pointer its class, so the two must name the same block
// in each forward below.
constexpr uint32_t kInfo = kNktGroupInfoBlockId;
using Info = CNKTGroupInfoBlock;
}  // namespace

int CNKTGroupBlock::GetPlaceCount(int& n) const { return Forward(kInfo, &Info::GetPlaceCount, n); }
int CNKTGroupBlock::GetGroupNumber(uint32_t& n) const { return Forward(kInfo, &Info::GetGroupNumber, n); }
int CNKTGroupBlock::GetGroupName(std::string_view& t) const { return Forward(kInfo, &Info::GetGroupName, t); }
int CNKTGroupBlock::GetTripLineOn(std::array<int, kNktTripLines>& v) const {
  return Forward(kInfo, &Info::GetTripLineOn, v);
}
int CNKTGroupBlock::GetTripLineColors(std::array<uint32_t, kNktTripLines>& v) const {
  return Forward(kInfo, &Info::GetTripLineColors, v);
}
int CNKTGroupBlock::GetTripLinePositions(std::array<double, kNktTripLines>& v) const {
  return Forward(kInfo, &Info::GetTripLinePositions, v);
}

int CNKTGroupBlock::GetPlace(int index, SNKTChannelKey& key) const {
  int places = 0;
  const int r = GetPlaceCount(places);
  if (r != kBlockOk) return r;
  // Two limits apply. With 60 stored keys, index 55 is refused here; with 30 keys, index 40 passes
  // here and the channel child refuses it. A group without its information child fails before
  // either test.
  if (index < 0 || index >= places) return kBlockIndex;
  return Forward(kNktGroupChannelBlockId, &CNKTGroupChannelBlock::GetPlace, index, key);
}

// --- groups ----------------------------------------------------------------------------------

int CNKTGroupsBlock::GetGroupCount(int& count) const {
  // No children is an error rather than a count of 0, and the caller's count is left alone.
  // Otherwise every child counts, whatever its class.
  if (Children().empty()) return kBlockIndex;
  count = static_cast<int>(Children().size());
  return kBlockOk;
}

int CNKTGroupsBlock::GetGroup(int index, const CNKTGroupBlock*& group) const {
  const auto& children = Children();
  if (children.empty() || index < 0 || static_cast<size_t>(index) >= children.size()) return kBlockIndex;
  // A child of another class keeps its position, so later groups do not move up; for such a child
  // the output becomes null.
  group = BlockAs<CNKTGroupBlock>(children[static_cast<size_t>(index)].get());
  return group ? kBlockOk : kBlockBadArgument;
}

// --- display information ---------------------------------------------------------------------

std::span<const SNktField> CNKTCommonDispBlock::FixedFields() const { return kCommonDispFields; }

int CNKTCommonDispBlock::GetDisplayValue(int& formatCode) const {
  uint16_t code = 0;
  const int r = Field(4, code);
  // Assigned only after a successful read, so callers may preset a default code.
  if (r == kBlockOk) formatCode = code;
  return r;
}

int CNKTDispInfoBlock::GetDisplayValue(int& formatCode) const {
  return Forward(kNktCommonDispBlockId, &CNKTCommonDispBlock::GetDisplayValue, formatCode);
}

// --- trip lines ------------------------------------------------------------------------------

bool PlaceNktTripLine(double p, double z1, double z2, double r1, double r2, bool logarithmic, double& value) {
  // Both ends belong to the zone, and a reversed zone (z1 above z2) is refused because no position
  // satisfies both comparisons.
  if (!(z1 <= p && p <= z2)) return false;  // also refuses NaN positions and zones
  if (!std::isfinite(r1) || !std::isfinite(r2)) return false;
  double lo = r1, hi = r2;
  if (logarithmic) {
    // Logarithms need both ends above 0; a span touching 0 would give an infinite end.
    if (!(r1 > 0 && r2 > 0)) return false;
    lo = std::log10(r1);
    hi = std::log10(r2);
  }
  // A zone of one position: the only place a line can stand is its start.
  const double share = z2 > z1 ? (p - z1) / (z2 - z1) : 0.0;
  // Weighted so that spans near the limits of a double cannot overflow in hi - lo.
  double v = lo * (1.0 - share) + hi * share;
  // For a zone from 0 to 100, position 50 and a span from 1 to 1000, the logarithms are 0 and 3,
  // the middle is 1.5 and the result about 31.6. On a linear scale it would be 500.5.
  if (logarithmic) v = std::pow(10.0, v);
  // Catches what the earlier tests let through, such as a zone starting at minus infinity, whose
  // share is NaN. The caller's value is written only after this.
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace ost
