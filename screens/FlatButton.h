// The header button of a list column with a fixed caption. A button that is not sortable gives
// no pressed or hot feedback and never shows a sort mark, so it looks flat. A release over the
// button fires event 2 (clicked).
#pragma once

#include "ui/skin/ListButtons.h"

namespace ost {

class CGFont;

// Sort marks of the header buttons.
inline constexpr int kSortMarkNone = 0;
inline constexpr int kSortMarkAscending = 1;
inline constexpr int kSortMarkDescending = 2;

class CGSkFlatButton : public CGSkListColumnBtn {
  CG_CLASS(CGSkFlatButton, CGSkListColumnBtn)

 public:
  // Caption id 0 leaves the caption empty; otherwise it comes from the string table.
  CGSkFlatButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int fontSize,
                 unsigned captionId, int sortable);

  void SetSortMark(int mark) { sortMark_ = mark; }
  // The stored mark when sortable, else none.
  int GetSortMark() const override { return sortable_ ? sortMark_ : CGSkListColumnBtn::GetSortMark(); }
  int IsSortable() const { return sortable_; }

  // Face and sort mark, then the caption in the normal (or disabled) colour.
  void DrawNormal(CDC* dc) override;
  // Sortable: the pressed face and the caption in the pressed colour; otherwise the normal look.
  void DrawPressed(CDC* dc) override;
  // The hot look (pointer over the button), as the pressed one.
  void DrawDisabledOff(CDC* dc) override;
  void DrawHot(CDC* dc) { DrawDisabledOff(dc); }
  // Only makes the print font: scale x the base font size.
  void ScalePrintLayout(int scale) override;
  // The caption centred in black.
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 private:
  void DrawCaption(CDC* dc, COLORREF color);

  int sortMark_ = kSortMarkNone;
  int sortable_;
  CGFont* printFont_ = nullptr;
};

}  // namespace ost
