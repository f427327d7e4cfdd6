// The mark list screen (1859): one row per mark of the document in data-number order, with its
// position and creation times, number, message, user, group and kind icon. The rows of the
// linked range are selected; a row selection links the data numbers of its two end rows.
#pragma once

#include <cstdint>

#include "screens/ListScreen.h"

namespace ost {

class CGBitmap;
class CGEditMarkData;

inline constexpr int kMarkListScreenId = 1859;

class CGSkListScreenMark : public CGSkListScreen {
  CG_CLASS(CGSkListScreenMark, CGSkListScreen)

 public:
  CGSkListScreenMark(CGScrollManager* manager, int id, uint32_t state);

  // The widths of the position and creation time cells.
  void SetColumnWidths(int first, int second) {
    firstWidth_ = first;
    secondWidth_ = second;
  }
  // The mark of a row; null outside the rows or without a document.
  const CGEditMarkData* GetMarkOfRow(int64_t row) const;

  // Stores the range; with both ends set the rows from the first mark at or after the smaller
  // end to the first one after the larger end, in the direction of the range.
  void SetLinkedRange(int64_t first, int64_t last) override;
  // Limited to the document's last data number.
  int64_t GetLinkedStart() const override;
  int64_t GetLinkedEnd() const override;
  // The data numbers of the two rows, linked as the range.
  void SetSelection(int64_t a, int64_t b) override;
  // The first and last row whose mark lies in [first, last], among the marks inside the data.
  void DataRangeToRows(int64_t first, int64_t last, int64_t* firstRow, int64_t* lastRow) const override;
  bool MapsDataRangeToRows() const override { return true; }
  int GetContentWidth() const override;
  int GetRowHeight() const override;
  int64_t GetRowCount() const override;
  int64_t GetPrintRowCount() const override { return GetRowCount(); }
  void DrawRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) override;
  void PrintRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) override;
  // 4, 10, 15 and 16 bind; 8 and 9 follow the cursors.
  void OnNotify(int code, void* data) override;

 private:
  void Bind(CGDataDoc* doc);
  void FollowCursors();
  // The rows [first row at or after lo, first row after hi) of the marks in data-number order.
  void RowsOfRange(int64_t lo, int64_t hi, int64_t* begin, int64_t* end) const;
  void DrawCells(CDC* dc, const RECT& r, const CGEditMarkData& mark, int scale, COLORREF color, CGFont* font,
                 bool onPaper);

  int64_t linkedStart_ = -1;
  int64_t linkedEnd_ = -1;
  uint32_t timeMode_ = 0;
  double startTime_ = 0;
  int firstWidth_ = 0;
  int secondWidth_ = 0;
  CGBitmap* icons_;
  CGBitmap* iconMask_;
};

}  // namespace ost
