// The skinned alarm digital column (a value or status word per row with four alarm marks from
// the skin: red for a level in alarm, green for any other) and the value columns of a cursor
// readout, which draw as their bases and, for min/max data (two rows per channel), print each
// page as its own block of whole row pairs.
#pragma once

#include "ui/skin/SkinSheetColumns.h"

namespace ost {

class CGSkSAlarmDigitals : public CGSAlarmDigitals {
  CG_CLASS(CGSkSAlarmDigitals, CGSAlarmDigitals)
  CG_SKIN_RECORD(SSkSAlarmDigitalsSkin)

 public:
  using CGSAlarmDigitals::CGSAlarmDigitals;
  bool CoversCells() const override { return true; }
  void DrawRow(CDC* dc, int64_t row) override;
  void Draw(CDC* dc) override;

 protected:
  // The frame; for status 4 and 5 nothing more; the four marks when shown (whatever the level
  // count); the value text unless the status is 3.
  void DrawCell(CDC* dc, const RECT& r, int64_t row) override;
};

class CGSkSCursorAlarmDigitals : public CGSkSAlarmDigitals {
  CG_CLASS(CGSkSCursorAlarmDigitals, CGSkSAlarmDigitals)

 public:
  CGSkSCursorAlarmDigitals(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                           int fontSize, const char16_t* title, int showMarks)
      : CGSkSAlarmDigitals(parent, id, state, hasRowStates, width, frameWidth, fontSize, title, showMarks) {}
  // Bit 0 set: one row per channel, printed as the plain alarm column.
  void SetSingleRow(int single) { singleRow_ = single; }
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 private:
  int singleRow_ = 0;
};

class CGSkSCursorDigitals : public CGSkSDigitals {
  CG_CLASS(CGSkSCursorDigitals, CGSkSDigitals)

 public:
  CGSkSCursorDigitals(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                      int fontSize, const char16_t* title)
      : CGSkSDigitals(parent, id, state, hasRowStates, width, frameWidth, fontSize, title) {}
  void SetSingleRow(int single) { singleRow_ = single; }
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 private:
  int singleRow_ = 0;
};

}  // namespace ost
