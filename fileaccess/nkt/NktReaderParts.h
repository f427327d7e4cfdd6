// Small pieces shared by the source files of the NKT reader: texts widened into record fields,
// identifiers copied into the records, and the block-error mapping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fileaccess/FileAccessRecords.h"
#include "fileaccess/ReaderCodes.h"
#include "fileaccess/ReaderHelpers.h"
#include "fileaccess/blocks/NktValues.h"
#include "foundation/ByteOrder.h"

namespace ost::nkt {

inline int32_t Mapped(int blockResult) { return MapNktBlockError(blockResult); }

// A UTF-8 text of a block into a wide field of `capacity` units, cut to fit and terminated.
inline void WidenInto(std::string_view text, char16_t* out, int capacity) {
  if (!out || capacity <= 0) return;
  if (text.empty()) {
    out[0] = 0;
    return;
  }
  ConvertRecorderTextToWide(kRecorderLanguageUtf8, text.data(), text.size(), out, capacity, false);
}
template <size_t N>
void Widen(std::string_view text, char16_t (&out)[N]) {
  WidenInto(text, out, static_cast<int>(N));
}
// A text field of a record copied out of a block: its bytes up to the first NUL or the width.
template <size_t N>
void WidenField(const uint8_t* field, size_t width, char16_t (&out)[N]) {
  ConvertRecorderTextToWide(kRecorderLanguageUtf8, field, width, out, static_cast<int>(N), false);
}

inline SFAGuid ToFaGuid(const SNKTGuid& g) {
  SFAGuid out{};
  out.data1 = g.data1;
  out.data2 = g.data2;
  out.data3 = g.data3;
  for (size_t i = 0; i < 8; ++i) out.data4[i] = g.data4[i];
  return out;
}

// Fields of a record copied out of a block body in host order.
inline uint16_t U16At(const uint8_t* record, size_t offset) { return LoadLE16(record + offset); }
inline uint32_t U32At(const uint8_t* record, size_t offset) { return LoadLE32(record + offset); }
inline int64_t I64At(const uint8_t* record, size_t offset) { return static_cast<int64_t>(LoadLE64(record + offset)); }

}  // namespace ost::nkt
