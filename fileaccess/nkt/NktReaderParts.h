// Small pieces shared by the source files of the NKT reader: texts widened into record fields,
// identifiers copied into the records, and the block-error mapping. The records the blocks hand
// out are read through the bounded reader (a ByteReader over the copy).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fileaccess/FileAccessRecords.h"
#include "fileaccess/ReaderHelpers.h"
#include "fileaccess/blocks/BlockErrors.h"
#include "fileaccess/blocks/NktValues.h"
#include "foundation/ByteView.h"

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
// The text field of `width` bytes at `at` of a record copied out of a block: its bytes up to the
// first NUL or the width (a field not inside the record gives an empty text).
template <size_t N>
void WidenField(const ByteReader& record, uint64_t at, size_t width, char16_t (&out)[N]) {
  ConvertRecorderTextToWide(kRecorderLanguageUtf8, record.spanAt(at, width), out, false);
}

inline SFAGuid ToFaGuid(const SNKTGuid& g) {
  SFAGuid out{};
  out.data1 = g.data1;
  out.data2 = g.data2;
  out.data3 = g.data3;
  for (size_t i = 0; i < 8; ++i) out.data4[i] = g.data4[i];
  return out;
}

}  // namespace ost::nkt
