// The login information (section type 7) and the file-combine information (section type 9) of
// the secured sectioned container. Both keep their CRC-16 in the last two bytes of the section.
//
// Login information: 272 bytes the viewer leaves alone, then one state byte per user of the user
// table (2: invalid), then more bytes it leaves alone.
//
// File-combine information: how the data of a file joins pieces of a longer recording.
//   0   u32  number of records          record (64 bytes, numbers big-endian):
//   4   u8   flag byte (kept)             0  kind (16 has a meaning of its own)   1  second kind
//   8        64-byte records              4  start time (recorder time record)
//                                        12  first data number, combined numbering
//                                        16  end time                            24  last, combined
//                                        40  first data number as stored         44  last, stored
// Data numbers count from 1. Combined numbers between two pieces have no stored data.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fileaccess/older/lib/KtSectionBuffer.h"

namespace ost {

inline constexpr size_t kKtLoginStateOffset = 272;
inline constexpr size_t kKtCombineRecordSize = 64;
inline constexpr uint8_t kKtCombineKind16 = 16;

class CLoginInfFile final : public KtSectionBuffer {
 public:
  int Parse();
  // Marks user `index` invalid and writes the CRC; an index whose state byte would lie at or behind
  // the CRC changes nothing.
  int Invalidate(int index);
  void CheckCrc();
  void UpdateCrc();
};

// One piece of a combined recording. The record query hands the record's second kind byte
// (byte 1) out twice, in `kind` and in `secondKind`; the kind at byte 0 is only asked through
// GetSummary (whether a record of kind 16 exists).
struct SFileCombineRecord {
  int32_t kind;        // byte 1, as secondKind
  int32_t secondKind;  // byte 1
  SKtTime start;
  SKtTime end;
  int32_t firstCombined;
  int32_t lastCombined;
  int32_t firstStored;
  int32_t lastStored;
  int64_t points;  // last - first + 1 in the combined numbering
};

class CFileCombineInfFile final : public KtSectionBuffer {
 public:
  int Parse();
  int GetSummary(int* count, int* hasKind16) const;
  int GetRecord(int index, SFileCombineRecord* record) const;
  int Count() const { return static_cast<int>(count_); }
  int FlagByte() const { return Fields().u8At(4); }
  // The stored number of combined number n: 1 and *stored for the first record that covers n,
  // else 0 (*stored unchanged).
  int ToStored(int64_t n, int64_t* stored) const;
  // The combined data index of stored data index s: 1 for the first record whose stored range
  // holds s + 1, else 0.
  int ToCombined(int64_t s, int64_t* combined) const;
  // How a run of combined numbers from n continues: the count of numbers from n (at most `limit`)
  // that ToStored maps to consecutive stored numbers from *stored (*covered true), or that no
  // record covers (*covered false). 0 when n lies behind every record.
  int64_t RunFrom(int64_t n, int64_t limit, bool* covered, int64_t* stored) const;
  // The highest combined number any record covers (0 without records).
  int64_t LastCombined() const;
  void CheckCrc();

 private:
  void ClearParsed() override { count_ = 0; }
  struct Piece {
    int64_t firstCombined, lastCombined, firstStored, lastStored;
  };
  Piece PieceAt(size_t index) const;
  size_t count_ = 0;
};

}  // namespace ost
