// Operation-log records and detail lines for the decoders' tests.
#pragma once

#include <string>
#include <vector>

#include "fileaccess/FileAccessRecords.h"
#include "foundation/ByteOrder.h"
#include "model/opelog/TqLogTexts.h"
#include "tests/support/CStringPrinter.h"

namespace ost::test {

inline _SFAOperationLog OpeLogRecord(uint32_t code, int32_t factor = 1, int32_t number = 1,
                                     uint16_t batchMask = 0xFFFF) {
  _SFAOperationLog r;
  ClearRecord(r);
  r.recordKind = 1;
  r.entryValue = batchMask;
  r.entryInt = number;
  r.operationKind = factor;
  r.operationCode = static_cast<int32_t>(code);
  return r;
}

// Stores a little-endian number among the parameters at a record offset (104 and beyond).
inline void PutParam16(_SFAOperationLog& r, size_t recordOffset, uint16_t v) {
  StoreLE16(r.detail + recordOffset - 104, v);
}
inline void PutParam32(_SFAOperationLog& r, size_t recordOffset, uint32_t v) {
  StoreLE32(r.detail + recordOffset - 104, v);
}

// An entry with its detail lines, as the TQ texts read it.
struct TqEntry {
  _SFAOperationLog record;
  std::vector<std::u16string> raw;
  std::vector<std::u16string_view> views;

  TqEntry(uint32_t code, std::vector<std::u16string> lines, uint16_t batchMask = 0xFFFF)
      : record(OpeLogRecord(code, 1, 1, batchMask)), raw(std::move(lines)), views(raw.begin(), raw.end()) {}
  TqEntry(const TqEntry&) = delete;  // the views point into this entry's lines
  STqLogView View() const { return STqLogView{record, views}; }
};

}  // namespace ost::test
