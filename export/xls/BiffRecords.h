// The fixed records of the workbook globals and of a worksheet substream, field by field.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/ByteView.h"
#include "platform/CString.h"

namespace ost::xls {

// BIFF8 record ids used by the engine.
enum RecordId : uint16_t {
  kBof = 0x0809,
  kEof = 0x000A,
  kSst = 0x00FC,
  kContinue = 0x003C,
  kLabelSst = 0x00FD,
  kRk = 0x027E,
  kNumber = 0x0203,
  kRow = 0x0208,
  kDbCell = 0x00D7,
  kIndex = 0x020B,
  kBoundSheet = 0x0085,
};

inline constexpr uint16_t kTextXf = 40;
inline constexpr uint16_t kRowHeight = 264;
inline constexpr int kRowsPerBlock = 32;
inline constexpr size_t kRowRecordSize = 20;

// Appends a record: id, data size and the data.
void PutRecord(ByteWriter& w, uint16_t id, const std::vector<uint8_t>& data);

// The globals from BOF up to RECALCID (everything before the SST). `boundSheetOffsets`
// receives, for each sheet, the offset in `w` of its BOUNDSHEET's stream-position field.
void PutGlobalsHead(ByteWriter& w, const std::vector<CString>& sheetNames, std::vector<size_t>& boundSheetOffsets);
// The globals after the SST: EXTSST, BOOKEXT and EOF.
void PutGlobalsTail(ByteWriter& w);

// A worksheet's records up to DIMENSIONS. With cells, INDEX (its block slots 0) comes after
// BOF; `indexSlotsOffset` receives the offset of its first slot in `w`.
void PutSheetHead(ByteWriter& w, bool hasCells, uint32_t firstRow, uint32_t lastRow, uint32_t blocks,
                  size_t& indexSlotsOffset);
// WINDOW2 (sheet 0 selected), SELECTION, PHONETIC and EOF.
void PutSheetTail(ByteWriter& w, bool firstSheet);

}  // namespace ost::xls
