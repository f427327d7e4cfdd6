// The Calibration Correction page's parts: the row-number column whose rows cannot be selected,
// and the cell texts of a calibration value column.
#pragma once

#include "platform/CString.h"
#include "ui/skin/SkinLines.h"

namespace ost {

struct SCalibrationTable;

inline constexpr int kFileInfoCalibrationSheetId = 1316;

// The "No." column of the calibration table: a click neither selects rows nor reaches the column.
class CGZRUnselectableSLine : public CGSkSLine {
  CG_CLASS(CGZRUnselectableSLine, CGSkSLine)

 public:
  CGZRUnselectableSLine(CGCore* sheet, const char16_t* title);
  void OnLButtonDown(uint32_t, const CGPoint64&) override {}
  void OnLButtonUp(uint32_t, const CGPoint64&) override {}
};

// Row `row` (0-11) of the column of set-point value `value` (0-3): "-" past the set points (a
// count above 12 counts as 12), else the value times 10 to the minus decimals with the decimals,
// padded on the left to the width of the column's longer extreme.
CString FormatCalibrationColumn(const SCalibrationTable& table, int value, int row);

}  // namespace ost
