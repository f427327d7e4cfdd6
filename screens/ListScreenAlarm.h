// The alarm list screen (1828): the document's alarm list (loaded on first use) with the list's
// own columns. A row is selected when its data number lies in the linked range; a row
// selection links the smallest to the largest data number of its rows, anchored at the first
// row of a mouse selection while the button is held.
#pragma once

#include <cstdint>

#include "screens/ListScreen.h"

namespace ost {

class CGAlarmListDataManager;
class CGBitmap;

inline constexpr int kAlarmListScreenId = 1828;

class CGSkListScreenAlarm : public CGSkListScreen {
  CG_CLASS(CGSkListScreenAlarm, CGSkListScreen)

 public:
  CGSkListScreenAlarm(CGScrollManager* manager, int id, uint32_t state);

  // The icon of an alarm type in the strip: 0 to 8 -> 1 to 9; 9, 10, 11 -> 21, 22, 23;
  // 21 to 31 -> 10 to 20; else 0.
  static int GetTypeIconIndex(int type);
  const CGAlarmListDataManager* GetAlarmList() const { return list_; }
  bool IsMousePressed() const { return mousePressed_; }

  void SetLinkedRange(int64_t first, int64_t last) override;
  int64_t GetLinkedStart() const override { return linkedStart_; }
  int64_t GetLinkedEnd() const override { return linkedEnd_; }
  void SetSelection(int64_t a, int64_t b) override;
  bool IsRowSelected(int64_t row) const override;
  void DataRangeToRows(int64_t first, int64_t last, int64_t* firstRow, int64_t* lastRow) const override;
  bool MapsDataRangeToRows() const override { return true; }
  // The sum of the columns as they are drawn (in either font size).
  int GetContentWidth() const override;
  int GetRowHeight() const override;
  int64_t GetRowCount() const override;
  int64_t GetPrintRowCount() const override { return GetRowCount(); }
  void DrawRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) override;
  void PrintRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  // 4 binds; 5, 6, 7 and 16 lay out again; 8 and 9 follow the cursors.
  void OnNotify(int code, void* data) override;

 private:
  void Bind(CGDataDoc* doc);
  void FollowCursors();
  void DrawCells(CDC* dc, const RECT& r, int64_t row, int scale, COLORREF color, CGFont* font, bool onPaper);

  CGAlarmListDataManager* list_ = nullptr;
  int64_t linkedStart_ = -1;
  int64_t linkedEnd_ = -1;
  bool mousePressed_ = false;
  CGBitmap* icons_;
  CGBitmap* iconMask_;
};

}  // namespace ost
