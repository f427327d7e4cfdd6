// The cursor-value table: for the top data document, the data numbers and times at cursors A
// and B with their differences, and for every assigned channel of the current group its values
// at both cursors and B-A (two rows a channel, Max then Min, for min/max data). Typing a data
// number moves that cursor; the whole table copies as tab-separated text.
#pragma once

#include <cstdint>

#include "panels/CursorRows.h"
#include "platform/CString.h"
#include "ui/skin/Containers.h"
#include "ui/skin/SkinDigitals.h"

namespace ost {

class CGDataDoc;
class CGSkButtonLabel;
class CGSkDigitalVolume;
class CGIntDigital;
class CGSkIntDigital;
class CGSkDynSheet;
class CGSkSMinMaxChannelLine;
class CGSkSpanLabel;
class CGTimeLabelManager;

inline constexpr int kCursorCtrlId = 1027;
inline constexpr int kCursorTimeCaptionId = 1028;
inline constexpr int kCursorSheetId = 1029;
inline constexpr int kCursorValueAId = 1030;
inline constexpr int kCursorValueBId = 1031;
inline constexpr int kCursorValueDiffId = 1032;
inline constexpr int kCursorTimeAId = 1037;
inline constexpr int kCursorTimeBId = 1038;
inline constexpr int kCursorNumberAId = 1039;
inline constexpr int kCursorNumberBId = 1040;
inline constexpr int kCursorNumberDiffId = 1041;

// The status of a B-A cell from the statuses at A and B: 0 when both are valid; over and under
// range keep their sense (B over, A valid: over; A over, B valid: under); 11 (invalid) else.
int CursorDifferenceStatus(int statusA, int statusB);
// "hh:mm:ss.mmm" under one day, else the days, a blank and that.
CString FormatCursorDuration(int64_t seconds, int milliseconds);

class CGCursorCtrl : public CGSkGroup {
  CG_CLASS(CGCursorCtrl, CGSkGroup)

 public:
  CGCursorCtrl(CGCore* parent, int fontSize);
  // The band, the channel sheet and its columns; once.
  void Build(int sheetHeight);

  void OnNotify(int code, void* data) override;
  void Layout() override;

  void Rebuild(CGDataDoc* doc);
  void UpdateCursors(CGDataDoc* doc);
  void UpdateTimes(CGDataDoc* doc);
  void UpdateValues(CGDataDoc* doc);
  // A data number typed into the A (which 0) or B (1) field: the cursor moves there.
  void MoveCursor(int which, int64_t dataNumber);
  void CopyToClipboard();
  void BuildCopyText(CString& text) const;
  void GetPrintSize(int64_t& width, int64_t& height) const;

  CGDataDoc* GetDocument() const { return doc_; }
  CGSkDynSheet* GetSheet() const { return sheet_; }
  CGSkSMinMaxChannelLine* GetChannelLine() const { return columns_.channelLine; }
  CGCursorAlarmValues* GetValueColumn(int which) const { return which ? columns_.valueB : columns_.valueA; }
  CGSkSCursorDigitals* GetDifferenceColumn() const { return columns_.valueDiff; }
  CGIntDigital* GetNumberField(int which) const;
  CGTimeLabelManager* GetTimeManager(int which) const { return which ? band_.timeB : band_.timeA; }
  CGSkSpanLabel* GetDifferenceTime() const { return band_.timeDiff; }
  bool IsMinMax() const { return minMax_; }

 private:
  int fontSize_;
  CGDataDoc* doc_ = nullptr;
  bool minMax_ = false;
  SCursorBand band_;
  CGSkDynSheet* sheet_ = nullptr;
  SCursorColumns columns_;
};

}  // namespace ost
