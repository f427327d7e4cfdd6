#include "fileaccess/blocks/nkt/NktBackfillBlock.h"

#include <algorithm>
#include <string>

#include "fileaccess/blocks/NktValues.h"
#include "fileaccess/blocks/nkt/NktBodyRules.h"
#include "platform/TextCodec.h"

namespace ost {
namespace {

using F = ENktField;
constexpr uint32_t kRecordsOffset = 16;
constexpr uint32_t kTextOffset = 24;
constexpr SNktField kHeadFields[] = {{0, F::k16}, {8, F::k32}, {12, F::k32}};
constexpr SNktField kRecordFields[] = {{0, F::k16}, {4, F::k16}, {6, F::k16}, {8, F::k64}, {16, F::k64}};

}  // namespace

uint32_t CNKTBackfillInfoBlock::RecordSize() const {
  const uint32_t size = Record().u32At(12);
  return size >= kBackfillRecordSize ? size : 0;
}

int CNKTBackfillInfoBlock::GetRecordCount() const {
  if (!Body() || Data().size() < kRecordsOffset) return 0;
  const uint32_t n = HeldRecordCount(DataSize() - kRecordsOffset, Record().u32At(8), RecordSize());
  return static_cast<int>(n);
}

void CNKTBackfillInfoBlock::Convert(bool toHost) {
  // The count and size are read in host order: converted before the records on the way in,
  // after them on the way out.
  if (toHost) SwapNktFields(Body(), Data().size(), kHeadFields);
  const int n = GetRecordCount();
  const uint32_t size = RecordSize();
  for (int i = 0; i < n; ++i)
    SwapNktFields(Body() + kRecordsOffset + static_cast<size_t>(i) * size, size, kRecordFields);
  if (!toHost) SwapNktFields(Body(), Data().size(), kHeadFields);
}

const uint8_t* CNKTBackfillInfoBlock::GetRecord(int index) const {
  if (index < 0 || index >= GetRecordCount()) return nullptr;
  return Body() + kRecordsOffset + static_cast<size_t>(index) * RecordSize();
}

int CNKTBackfillInfoBlock::GetRecordText(int index, char16_t* buffer, size_t size) const {
  const uint8_t* record = GetRecord(index);
  if (!record || !buffer || size == 0) return 0;
  const std::span<const uint8_t> field = ByteReader(record, RecordSize()).spanAt(kTextOffset, kBackfillTextSize);
  if (field.empty()) return 0;
  std::u16string text = Utf8FieldToUtf16(field.data(), field.size());
  size_t n = std::min(text.size(), size - 1);
  // A cut between the two halves of a surrogate pair drops the lone first half.
  if (n > 0 && n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
  text.copy(buffer, n);
  buffer[n] = u'\0';
  return 1;
}

}  // namespace ost
