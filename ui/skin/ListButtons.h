// The list screens' header buttons and the per-row "Display" button, drawn from the list skin
// (ListSkins.h). A click on a header is the owning list's: the funnel of a filter header opens
// the filter selection, any other click sorts by the column.
#pragma once

#include "ui/skin/Buttons.h"
#include "ui/skin/ListSkins.h"

namespace ost {

// A header button that knows a sort order (0 none; 1 and 2 the two arrow pairs of the sort-mark
// strip) and whether its sort mark is shown; it paints as a skinned push button.
class CGSkListColumnSortBtn : public CGSkPushButton {
  CG_CLASS(CGSkListColumnSortBtn, CGSkPushButton)

 public:
  CGSkListColumnSortBtn(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int fontSize)
      : CGSkPushButton(parent, id, state, x, y, width, height, fontSize, u"") {}
  CGSkListColumnSortBtn(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int fontSize,
                        const char16_t* caption)
      : CGSkPushButton(parent, id, state, x, y, width, height, fontSize, caption) {}

  virtual void SetSortOrder(int order) { sortOrder_ = order; }
  // The order while the mark is shown, else 0.
  virtual int GetSortMark() const { return markShown_ ? sortOrder_ : 0; }
  virtual void ShowSortMark() { markShown_ = 1; }
  virtual void HideSortMark() { markShown_ = 0; }
  int GetSortOrder() const { return sortOrder_; }
  // A column header, not a stop of the dialog's Tab order.
  bool IsFocusable() const override { return false; }

 private:
  int markShown_ = 0;
  int sortOrder_ = 0;
};

// The sort mark of `order` in a rectangle `width` wide ending at `right`, centred vertically in
// `r` (index 0 for order 1, 2 otherwise, plus 1 when disabled), through its mask.
void CGSkDrawSortMark(CDC* dc, const RECT& r, int right, const SSkinImage& mark, const CGSkinImageBitmaps& bitmaps,
                      int order, bool enabled);

// A flat header cell with the sort mark at its right; it draws no caption.
class CGSkListColumnBtn : public CGSkListColumnSortBtn {
  CG_CLASS(CGSkListColumnBtn, CGSkListColumnSortBtn)
  CG_SKIN_RECORD(SSkListColumnBtnSkin)

 public:
  CGSkListColumnBtn(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int fontSize)
      : CGSkListColumnSortBtn(parent, id, state, x, y, width, height, fontSize) {}
  void DrawNormal(CDC* dc) override { DrawFace(dc, CGSkLook::normal); }
  void DrawPressed(CDC* dc) override { DrawFace(dc, CGSkLook::pressed); }
  void DrawDisabledOff(CDC* dc) override { DrawFace(dc, CGSkLook::hover); }
  // Header classes derived from it supply their own.
  int GetSortMark() const override { return 0; }

 private:
  void DrawFace(CDC* dc, CGSkLook look);
};

// A header with caption, sort mark and filter funnel. Only a sortable header shows the pressed
// and hover looks and its sort mark.
class CGSkFilterButton : public CGSkListColumnSortBtn {
  CG_CLASS(CGSkFilterButton, CGSkListColumnSortBtn)
  CG_SKIN_RECORD(SSkFilterButtonSkin)

 public:
  CGSkFilterButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int unused,
                   int fontSize, unsigned captionId, int sortable);

  void SetFilterActive(int active) { filterActive_ = active; }
  int IsFilterActive() const { return filterActive_; }
  int IsSortable() const { return sortable_; }
  // The last release lay right of the button's right edge (root coordinates) less the funnel's
  // width less 6.
  bool IsFilterIconClicked() const;
  int64_t GetLastReleaseX() const { return lastReleaseX_; }

  void DrawNormal(CDC* dc) override { DrawFace(dc, CGSkLook::normal); }
  void DrawPressed(CDC* dc) override { DrawFace(dc, sortable_ ? CGSkLook::pressed : CGSkLook::normal); }
  void DrawDisabledOff(CDC* dc) override { DrawFace(dc, sortable_ ? CGSkLook::hover : CGSkLook::normal); }
  int GetSortMark() const override { return sortable_ ? GetSortOrder() : 0; }
  void SetSortOrder(int order) override { CGSkListColumnSortBtn::SetSortOrder(order); }
  // Records the release point, then the push button's release.
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  // Only makes the print font: scale x the base font size.
  void ScalePrintLayout(int scale) override;
  // The caption centred in black; with an active filter a filled black funnel right of it.
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 private:
  void DrawFace(CDC* dc, CGSkLook look);

  int sortable_;
  int filterActive_ = 0;
  int64_t lastReleaseX_ = 0;
  [[maybe_unused]] int fontSize_;  // kept from the Part's constructor; the font comes from the skin
  CGFont* printFont_ = nullptr;
};

// The "Display" button of each operation-log row, striped by row parity (16 frames: look +
// 4 when selected + 8 on rows 1, 3, 5 ...) and marked when its row is selected. A negative row
// index paints nothing.
class CGSkLogDispButton : public CGSkPushButton {
  CG_CLASS(CGSkLogDispButton, CGSkPushButton)
  CG_SKIN_RECORD(SSkLogDispButtonSkin)

 public:
  CGSkLogDispButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int fontSize,
                    unsigned captionId, int rowIndex)
      : CGSkPushButton(parent, id, state, x, y, width, height, fontSize, captionId), rowIndex_(rowIndex) {}

  void SetRowIndex(int row) { rowIndex_ = row; }
  void SetSelected(int selected) { selected_ = selected ? 1 : 0; }
  int GetRowIndex() const { return rowIndex_; }

  void DrawNormal(CDC* dc) override { DrawFace(dc, CGSkLook::normal); }
  void DrawPressed(CDC* dc) override { DrawFace(dc, CGSkLook::pressed); }
  void DrawDisabledOff(CDC* dc) override { DrawFace(dc, CGSkLook::hover); }
  // The frame a look of the row uses.
  int FrameIndex(CGSkLook look) const;

 private:
  void DrawFace(CDC* dc, CGSkLook look);

  int rowIndex_;
  int selected_ = 0;
};

}  // namespace ost
