// The control alarm (3073) and control action (3080) list screens: the rows of the document's
// control summaries (loaded on first use), selected by data number, sortable by column.
#pragma once

#include <cstdint>

#include "screens/ListScreen.h"

namespace ost {

class CGCtrlSumManager;
class CGCtrlAlarmSumManager;
class CGCtrlActSumManager;

inline constexpr int kCtrlAlarmListScreenId = 3073;
inline constexpr int kCtrlActListScreenId = 3080;

// What the two summary screens share: the rows of a summary by data number.
class CGSkListScreenCtrlSum : public CGSkListScreen {
  CG_CLASS(CGSkListScreenCtrlSum, CGSkListScreen)

 public:
  // Stores (min, max) and clears the row selection.
  void SetLinkedRange(int64_t first, int64_t last) override;
  int64_t GetLinkedStart() const override { return linkedStart_; }
  int64_t GetLinkedEnd() const override { return linkedEnd_; }
  // The smallest to the largest data number of the rows, then the rows.
  void SetSelection(int64_t a, int64_t b) override;
  bool IsRowSelected(int64_t row) const override;
  int GetContentWidth() const override;
  int GetRowHeight() const override;
  int64_t GetRowCount() const override;
  int64_t GetPrintRowCount() const override { return GetRowCount(); }
  void DrawRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) override;
  void PrintRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) override;
  // 4 and 16 bind (the cursors are not taken); 8 and 9 follow the cursors; the loop and pattern
  // name codes lay out again.
  void OnNotify(int code, void* data) override;

  // Sorts by the column's key: the opposite of the stored direction when the list is sorted
  // by that key already, else ascending; the key and direction are stored in the document.
  // Answers whether the list now sorts ascending.
  bool SortByColumn(int key);
  int GetSortKey() const { return sortKey_; }
  const CGCtrlSumManager* GetSummary() const { return summary_; }
  // The texts of a row's cells in order; empty outside the rows.
  virtual int GetCellCount() const = 0;
  virtual CString GetCellText(int64_t row, int cell) const = 0;

 protected:
  CGSkListScreenCtrlSum(CGScrollManager* manager, int id, uint32_t state, int sortKey);
  // The widths of the cells at the base font size.
  virtual int CellWidth(int cell) const = 0;
  virtual const CGClassDesc* SummaryClass() const = 0;
  virtual bool HandlesNameCode(int code) const = 0;
  virtual void GetStoredSort(int& key, int& direction) const = 0;
  virtual void StoreSort(int key, int direction) = 0;
  // The entry's time with the data-number suffix by the time display mode.
  CString EntryTime(int64_t row) const;

  CGCtrlSumManager* summary_ = nullptr;

 private:
  void Bind(CGDataDoc* doc);
  void DrawCells(CDC* dc, const RECT& r, int64_t row, int scale, COLORREF color, CGFont* font);

  int64_t linkedStart_ = -1;
  int64_t linkedEnd_ = -1;
  uint32_t timeMode_ = 0;
  int sortKey_;
};

// Status, loop, level, type, time; keys 0 to 4 in that order.
class CGSkListScreenCtrlAlarm : public CGSkListScreenCtrlSum {
  CG_CLASS(CGSkListScreenCtrlAlarm, CGSkListScreenCtrlSum)

 public:
  CGSkListScreenCtrlAlarm(CGScrollManager* manager, int id, uint32_t state);
  int GetCellCount() const override { return 5; }
  CString GetCellText(int64_t row, int cell) const override;

 protected:
  int CellWidth(int cell) const override;
  const CGClassDesc* SummaryClass() const override;
  bool HandlesNameCode(int code) const override { return code >= 357 && code <= 359; }
  void GetStoredSort(int& key, int& direction) const override;
  void StoreSort(int key, int direction) override;
};

// Name, status, time; keys 0 to 2 in that order.
class CGSkListScreenCtrlAct : public CGSkListScreenCtrlSum {
  CG_CLASS(CGSkListScreenCtrlAct, CGSkListScreenCtrlSum)

 public:
  CGSkListScreenCtrlAct(CGScrollManager* manager, int id, uint32_t state);
  int GetCellCount() const override { return 3; }
  CString GetCellText(int64_t row, int cell) const override;

 protected:
  int CellWidth(int cell) const override;
  const CGClassDesc* SummaryClass() const override;
  bool HandlesNameCode(int code) const override { return code >= 357 && code <= 361; }
  void GetStoredSort(int& key, int& direction) const override;
  void StoreSort(int key, int direction) override;
};

}  // namespace ost
