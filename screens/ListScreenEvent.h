// The event list screen (1891): one row per loop event of the document's event list, with its
// loop, level, kind, icon, ON and OFF times. A row is selected when its range of data numbers
// overlaps the linked range; a row selection links the range its events span.
#pragma once

#include <cstdint>

#include "screens/ListScreen.h"

namespace ost {

class CGBitmap;
class CGEventListDataManager;
class CGEventListData;

inline constexpr int kEventListScreenId = 1891;

class CGSkListScreenEvent : public CGSkListScreen {
  CG_CLASS(CGSkListScreenEvent, CGSkListScreen)

 public:
  CGSkListScreenEvent(CGScrollManager* manager, int id, uint32_t state);

  // The icon of an event kind in the strip: 0 -> 1, 1 -> 2, 21 to 30 -> 3 to 12, else 0.
  static int GetTypeIconIndex(int kind);
  void SetTimeColumnWidth(int width) { timeWidth_ = width; }
  int GetTimeColumnWidth() const { return timeWidth_; }
  const CGEventListDataManager* GetEventList() const { return list_; }
  // The texts of a row's cells as they are drawn; empty outside the rows.
  enum Cell { kLoopName, kLoopComment, kLevel, kKind, kOnTime, kOffTime };
  CString GetCellText(int64_t row, Cell cell) const;

  // Stores the range and clears the row selection.
  void SetLinkedRange(int64_t first, int64_t last) override;
  int64_t GetLinkedStart() const override { return linkedStart_; }
  int64_t GetLinkedEnd() const override { return linkedEnd_; }
  // The range of the rows' events (smallest ON, 0 for an event without one; largest OFF) in the
  // direction of the selection, then the rows.
  void SetSelection(int64_t a, int64_t b) override;
  bool IsRowSelected(int64_t row) const override;
  int GetContentWidth() const override;
  int GetRowHeight() const override;
  int64_t GetRowCount() const override;
  int64_t GetPrintRowCount() const override { return GetRowCount(); }
  void DrawRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) override;
  void PrintRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) override;
  // 4 binds; 5 and 6 lay out again; 8 and 9 follow the cursors; 16 the time display.
  void OnNotify(int code, void* data) override;

 private:
  void Bind(CGDataDoc* doc);
  void FollowCursors();
  // The cells of a row at a scale (1 on screen), in the colour and font.
  void DrawCells(CDC* dc, const RECT& r, int64_t row, int scale, COLORREF color, CGFont* font, bool onPaper);

  const CGEventListDataManager* list_ = nullptr;
  int64_t linkedStart_ = -1;
  int64_t linkedEnd_ = -1;
  uint32_t timeMode_ = 0;
  double startTime_ = 0;
  int timeWidth_ = 0;
  CGBitmap* icons_;
  CGBitmap* iconMask_;
};

}  // namespace ost
