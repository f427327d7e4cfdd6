// Read-only numeric columns: each row shows a measured value with its own decimals and
// notation, or the word of its data status ("+OVER", "SKIP", "- OFF -" ...). The alarm variant
// adds per row a strip of small marks, one per alarm level: grey for a level that is not set,
// red in alarm, green otherwise (on paper the mask is not used).
#pragma once

#include <cstdint>

#include "ui/sheet/SheetArray.h"

namespace ost {

// The word of a row's data status in the thread locale's language: 6-11 the words of kinds
// 0-5, 12 "BURNOUT", 3 the empty text, any other "- OFF -"; status 0 is not a word (false).
bool CGSheetStatusText(int status, CString* out);

class CGSDigitals : public CGSheetArray {
  CG_CLASS(CGSDigitals, CGSheetArray)

 public:
  bool CoversCells() const override { return GetFrameWidth() > 0; }
  CGSDigitals(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
              unsigned titleId);
  CGSDigitals(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
              const char16_t* title);

  void SetRowDouble(int64_t row, double value) override;
  void GetRowDouble(int64_t row, double* out) const override;
  void SetRowDecimals(int64_t row, int decimals) override;
  void SetRowExpFormat(int64_t row, int exponent) override;
  void SetRowStatus(int64_t row, int status);
  void SetAllStatuses(int status);
  int GetRowStatus(int64_t row) const { return statuses_.At(row); }
  void GetRowValueText(int64_t row, CString* out) const override;
  void GetRowText(int64_t row, CString* out) const override { GetRowValueText(row, out); }
  void DrawRow(CDC* dc, int64_t row) override;
  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 protected:
  virtual void DrawCell(CDC* dc, const RECT& r, int64_t row);
  // One printed cell: the bottom and right lines and, for status 0, the value.
  virtual void PrintCell(CDC* dc, const RECT& r, int64_t row);
  // The page test of printing: the column's right print edge lies in the page's columns.
  virtual bool PrintsOnPage() const;
  // True when the column lies wholly outside its parent's horizontal view.
  bool OutOfView() const;

 private:
  void Init();
  CGRowArray<double> values_{0.0};
  CGRowArray<int> statuses_{0};
  CGRowArray<int> decimals_{0};
  CGRowArray<int> exponents_{0};
};

class CGSAlarmDigitals : public CGSDigitals {
  CG_CLASS(CGSAlarmDigitals, CGSDigitals)

 public:
  CGSAlarmDigitals(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                   unsigned titleId, int showMarks);
  CGSAlarmDigitals(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                   unsigned titleId, int levelCount, int showMarks);
  CGSAlarmDigitals(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                   const char16_t* title, int showMarks);

  virtual void SetRowAlarmBits(int64_t row, int bits);
  virtual void SetRowAlarmMask(int64_t row, int mask);
  virtual void SetShowAlarmMarks(int show) { showMarks_ = show; }
  int GetRowAlarmMask(int64_t row) const { return alarmMask_.At(row); }
  int GetLevelCount() const { return levelCount_; }
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 protected:
  void DrawCell(CDC* dc, const RECT& r, int64_t row) override;
  // The lines, the alarm marks and the value (no value for status 3, 4 and 5).
  void PrintCell(CDC* dc, const RECT& r, int64_t row) override;
  // The whole column lies in the page's columns.
  bool PrintsOnPage() const override;
  int GetShowMarks() const { return showMarks_; }
  int GetRowAlarmBits(int64_t row) const { return alarmBits_.At(row); }

 private:
  void Init();
  int levelCount_ = 4;
  int showMarks_;
  CGRowArray<uint8_t> alarmBits_{0};
  CGRowArray<uint8_t> alarmMask_{15};
};

}  // namespace ost
