// The control-mode list screen (1906): one row per control-mode record of the document's
// files, loop records with their run/stop, auto/manual/cascade and set-point states, program
// records with run/reset, hold and wait. A state that changed is shown as "<text>", red on
// screen and black on paper. The rows of the linked range are selected.
#pragma once

#include <cstdint>

#include "screens/ListScreen.h"

namespace ost {

inline constexpr int kCtrlModeListScreenId = 1906;
// The colour of a changed state on screen.
inline constexpr COLORREF kListChangedStateColor = 0x020000FF;

class CGSkListScreenCtrlMode : public CGSkListScreen {
  CG_CLASS(CGSkListScreenCtrlMode, CGSkListScreen)

 public:
  CGSkListScreenCtrlMode(CGScrollManager* manager, int id, uint32_t state);

  void SetTimeColumnWidth(int width) { timeWidth_ = width; }
  // The data number of a row's record; -1 outside the rows.
  int64_t GetRowDataNumber(int64_t row) const;
  // The texts of a row: 0 time, 1 loop name (or "Program"), 2 loop comment, 3 to 8 the six
  // state cells in column order; whether state cell `cell` (3 to 8) shows a change.
  CString GetCellText(int64_t row, int cell) const;
  bool IsCellChanged(int64_t row, int cell) const;

  void SetLinkedRange(int64_t first, int64_t last) override;
  int64_t GetLinkedStart() const override { return linkedStart_; }
  int64_t GetLinkedEnd() const override { return linkedEnd_; }
  void SetSelection(int64_t a, int64_t b) override;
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
  void DrawCells(CDC* dc, const RECT& r, int64_t row, int scale, COLORREF color, CGFont* font, bool onPaper);

  int64_t linkedStart_ = -1;
  int64_t linkedEnd_ = -1;
  uint32_t timeMode_ = 0;
  int timeWidth_ = 0;
};

}  // namespace ost
