// The backfill information block 0x03001000 of an NKT file.
//
//   0 2 uint16 (converted, not read)   8 4 uint32 record count N   12 4 uint32 record size S (120)
//   16 N x S records:
//     0 uint16 (converted, not read); 2 first byte; 3 second byte; 4 uint16 first value;
//     6 uint16 second value; 8 int64 first value; 16 int64 second value; 24 text (96 bytes, UTF-8)
//
// Only whole records inside the body are used, and only when a record is large enough for the
// fields above (S of at least 120).
#pragma once

#include <cstddef>
#include <cstdint>

#include "fileaccess/blocks/nkt/NktBlockBase.h"

namespace ost {

inline constexpr uint32_t kNktBackfillInfoId = 0x03001000;
inline constexpr uint32_t kBackfillRecordSize = 120;
inline constexpr uint32_t kBackfillTextSize = 96;

class CNKTBackfillInfoBlock final : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;
  void ToHostOrder() override { Convert(true); }
  void ToFileOrder() override { Convert(false); }

  // The records held (0 without a body).
  int GetRecordCount() const;
  // Record `index` (RecordSize bytes, at least 120), or null unless 0 <= index < count.
  const uint8_t* GetRecord(int index) const;
  // S, the size of every record; 0 (no records) below 120.
  uint32_t RecordSize() const;
  // The record's text as wide text, cut to size - 1 characters and NUL-terminated: 1 when
  // done, 0 for an index out of range or no buffer.
  int GetRecordText(int index, char16_t* buffer, size_t size) const;

 private:
  void Convert(bool toHost);
};

}  // namespace ost
