/*
 * Reads the channel records of a group and hands them out by place number, in one record layout
 * whatever the block version. The groups block finds the group, the group gives its channel block,
 * and that block searches its records. RecordSize picks the long or the short form, and
 * conversion, counting and search step by it, so the three agree on where a record starts. The
 * search relies on ToHostOrder having run, since it compares a 16-bit place number.
 */
#include "fileaccess/blocks/nl/NlGroupBlocks.h"

#include <cstring>

#include "foundation/ByteOrder.h"

namespace ost {
namespace {

namespace gc = nl_group_channel;

constexpr uint32_t kShortRecordSize = 216;
// The short record's text is 32 bytes shorter, so every field after it lies 32 bytes earlier.
constexpr uint32_t kShortTextSize = 96, kShortShift = gc::kTextSize - kShortTextSize;

constexpr SNktField kLongRecordFields[] = {{0, ENktField::k16},   {4, ENktField::k16},   {6, ENktField::k16},
                                           {10, ENktField::k16},  {12, ENktField::k16},  {14, ENktField::k16},
                                           {208, ENktField::k32}, {212, ENktField::k32}, {216, ENktField::k32},
                                           {220, ENktField::k32}, {228, ENktField::k32}};
// The first six entries match the long table; the other five lie 32 lower, such as 208 - 32 = 176
// and 228 - 32 = 196.
constexpr SNktField kShortRecordFields[] = {{0, ENktField::k16},   {4, ENktField::k16},   {6, ENktField::k16},
                                            {10, ENktField::k16},  {12, ENktField::k16},  {14, ENktField::k16},
                                            {176, ENktField::k32}, {180, ENktField::k32}, {184, ENktField::k32},
                                            {188, ENktField::k32}, {196, ENktField::k32}};

}  // namespace

// --- group channels --------------------------------------------------------------------------

uint32_t CNLGroupChannelBlock::RecordSize() const {
  return NktVersionAtLeast(GetVersion(), 0x01010101) ? kNlGroupChannelSize : kShortRecordSize;
}

void CNLGroupChannelBlock::ToHostOrder() {
  uint8_t* p = Body();
  if (!p) return;
  const uint32_t size = RecordSize();
  const auto fields = size == kNlGroupChannelSize ? std::span<const SNktField>(kLongRecordFields)
                                                  : std::span<const SNktField>(kShortRecordFields);
  // Goes by whole records; bytes at the end that don't fill one stay as they are.
  for (size_t off = 0; off + size <= DataBytes(); off += size) SwapNktFields(p + off, size, fields);
}

int CNLGroupChannelBlock::GetRecordCount(int& count) const {
  if (!HasView()) return kBlockBadArgument;
  // 500 bytes of short records give 500 / 216 = 2; the last 68 bytes aren't counted.
  count = static_cast<int>(DataBytes() / RecordSize());
  return kBlockOk;
}

int CNLGroupChannelBlock::GetRecordOfPlace(int place, NlGroupChannelRecord& record) const {
  record.fill(0);
  if (!HasView()) return kBlockBadArgument;
  const ByteReader v = View();
  const uint32_t size = RecordSize();
  for (size_t off = 0; off + size <= DataBytes(); off += size) {
    const ByteReader r = v.subAt(off, size);
    // The place is stored in the record and need not be its position, so the records are searched
    // in order and the first match wins. A negative place matches nothing, as the stored value is
    // unsigned.
    if (static_cast<int>(r.u16At(gc::kPlace)) != place) continue;
    ByteWriter out = ByteWriter::Over(record);
    const uint32_t textSize = size == kNlGroupChannelSize ? gc::kTextSize : kShortTextSize;
    // In a short record the fields after the text start 32 bytes earlier. They are copied to the
    // long record's offset below, and the unused text bytes before them stay zero.
    const uint32_t tail = size == kNlGroupChannelSize ? gc::kSpanLower : gc::kSpanLower - kShortShift;
    out.bytesAt(0, r.spanAt(0, gc::kText));
    const std::string_view text = NktTrimmedFieldTextAt(r, gc::kText, textSize);
    out.bytesAt(gc::kText, text.data(), text.size());
    out.bytesAt(gc::kSpanLower, r.restAt(tail));
    return kBlockOk;
  }
  return kBlockIndex;
}

// --- groups ----------------------------------------------------------------------------------

int CNLGroupsBlock::GetGroupCount(int& count) const {
  count = static_cast<int>(Children().size());
  return kBlockOk;
}

int CNLGroupsBlock::GetGroup(int group, const CNLGroupBlock*& block) const {
  block = nullptr;
  if (group < 0 || static_cast<size_t>(group) >= Children().size()) return kBlockIndex;
  block = Child<CNLGroupBlock>(kNlGroupBlockId, group);
  return block ? kBlockOk : kBlockBadArgument;
}

int CNLGroupsBlock::GetPlaceCount(int group, int& count) const {
  const CNLGroupBlock* g = nullptr;
  const int r = GetGroup(group, g);
  if (r != kBlockOk) return r;
  // The same for each group found, however many records it holds.
  count = kNktGroupPlaces;
  return kBlockOk;
}

int CNLGroupsBlock::GetGroupChannel(int group, int place, NlGroupChannelRecord& record) const {
  // Cleared before the lookups, so that an early return leaves a zero record.
  record.fill(0);
  const CNLGroupBlock* g = nullptr;
  const int r = GetGroup(group, g);
  if (r != kBlockOk) return r;
  const CNLGroupChannelBlock* channels = g->Channels();
  return channels ? channels->GetRecordOfPlace(place, record) : kBlockBadArgument;
}

}  // namespace ost
