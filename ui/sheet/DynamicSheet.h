// Sheets with more parts: a footer strip under the data columns that scrolls horizontally with
// them (CGResizeSheet); a footer sheet with a title bar on top that shows a title and one small
// button per column of the screen, visible only while its column is hidden (CGDynSheet,
// CGDynSTitleBar); and the column header of such a sheet, whose hide button follows the pointer
// over the titles of hideable columns and hides the column it is clicked on (CGDynSColumn).
#pragma once

#include "ui/framework/Button.h"
#include "ui/framework/Group.h"
#include "ui/framework/Label.h"
#include "ui/sheet/ColumnHeader.h"

namespace ost {

class CGResizeSheet : public CGSheet {
  CG_CLASS(CGResizeSheet, CGSheet)

 public:
  using CGSheet::CGSheet;

  CGScroll* GetFooter() const { return footer_; }
  // The building screen makes the footer area as a child of the sheet and stores it here. A
  // scroll area made under a manager registers as its area: the sheet screen takes that role
  // back.
  void SetFooter(CGScroll* footer);

  void Layout() override;
  // The footer follows the screen's horizontal position.
  void ScrollToX(int64_t x) override;
  void SyncScrollBars() override;

 protected:
  int64_t FooterHeight() const { return footer_ ? footer_->GetHeight() : 0; }

 private:
  CGScroll* footer_ = nullptr;
};

class CGDynSTitleBar;

class CGDynSheet : public CGResizeSheet {
  CG_CLASS(CGDynSheet, CGResizeSheet)

 public:
  using CGResizeSheet::CGResizeSheet;

  CGPrimitive* GetTitleBar() const { return titleBar_; }
  // A scroll area made under the sheet registers as its area: the sheet screen takes that role
  // back from a title bar or a corner that is one.
  void RegisterTitleBar(CGPrimitive* bar);
  void ForgetTitleBar(const CGPrimitive* bar) {
    if (titleBar_ == bar) titleBar_ = nullptr;
    if (titleCorner_ == bar) titleCorner_ = nullptr;
  }
  CGPrimitive* GetFooterCorner() const { return footerCorner_; }
  void SetFooterCorner(CGPrimitive* corner) { footerCorner_ = corner; }
  // With a corner the title bar covers only the columns of the screen: the corner sits above the
  // row title gadget, as wide as it, and a title bar that is a scroll area follows the screen's
  // horizontal position, so what it holds stays above the columns it belongs to.
  CGPrimitive* GetTitleCorner() const { return titleCorner_; }
  void SetTitleCorner(CGPrimitive* corner);

  void Layout() override;
  void ScrollToX(int64_t x) override;
  void SyncScrollBars() override;
  // The index counts the screen's columns only; the title bar's button of the column shows
  // while the column is hidden; event 14 on the column.
  void ShowColumn(int index, uint32_t state);

 protected:
  // With a title corner: the corner above the row title gadget (row width wide), the title bar
  // from the screen's left to the frame on the right; a layout calls it once the screen is placed.
  void PlaceTitleCorner(int64_t frame, int64_t rowWidth, int64_t screenLeft);

 private:
  // True when the title bar is a scroll area beside a corner and took the screen's position.
  bool FollowScreenX();
  void KeepScreenAsScrollArea(const CGPrimitive* part);

  CGPrimitive* titleBar_ = nullptr;
  CGPrimitive* footerCorner_ = nullptr;
  CGPrimitive* titleCorner_ = nullptr;
};

class CGDynSTitleBar : public CGGroup {
  CG_CLASS(CGDynSTitleBar, CGGroup)

 public:
  // A dark-grey filled group without frame; registers with a dynamic sheet parent.
  CGDynSTitleBar(CGCore* sheet, int id, uint32_t state, int x, int y, int width, int height);
  ~CGDynSTitleBar() override;
  void Detach() override;

  // One hidden 18 x 18 icon button per entry (its click shows the column again), then the title
  // label.
  virtual void CreateButtons(int count, const unsigned* hintIds, int iconWidth, int iconHeight, int imageCount,
                             int imageId, int disabledImageId);
  virtual void SetTitleBold(bool bold);
  virtual void SetTitleItalic(bool italic);
  virtual void SetTitleUnderline(bool underline);
  // The shown buttons from the right edge leftwards in 18-pixel slots.
  void Layout() override;

  void SetTitleText(const CString& text);
  void GetTitleText(CString* out) const;
  void SetTitleTextColor(COLORREF color);
  void SetTitleFontSize(int size);
  void ShowButton(int index, uint32_t state);
  CGIconButton* Button(int index) const;
  CGLabel* Title() const;

 private:
  void SetTitleStyleBit(int bit, bool on);
};

class CGDynSColumn : public CGSColumn {
  CG_CLASS(CGDynSColumn, CGSColumn)

 public:
  using CGSColumn::CGSColumn;

  // The hide button: hidden, 11 x 11 at the bar's origin, clicking hides its column.
  virtual void CreateHideButton(int iconWidth, int iconHeight, int imageCount, int imageId, int disabledImageId);
  CGIconButton* HideButton() const { return CGCast<CGIconButton>(FindChildByClass(&CGIconButton::kClassDesc)); }
  // Shows, hides and places the hide button for the column under a point (sheet coordinates);
  // true when it changed.
  bool CheckButton(const CGPoint64& point);

  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override;
  void OnMouseOver(const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnMouseLeave(const CGPoint64& point) override;

 protected:
  // The hide button's click: hides the column it lies over.
  static void OnHideClicked(CGPrimitive* button, int code, void* data);
};

// The operation-log detail's scroll area: its visible children stacked from the top, 3 pixels
// apart, on a fill colour the host gives it.
class CGOpeLogAddiInfoScroll : public CGScroll {
  CG_CLASS(CGOpeLogAddiInfoScroll, CGScroll)

 public:
  CGOpeLogAddiInfoScroll(CGCore* manager, int id, uint32_t state) : CGScroll(manager, id, state) {}
  void SetFillColor(COLORREF color) { fillColor_ = color; }
  void Draw(CDC* dc) override;
  // Without a visible child the content is empty (0, 0).
  void Layout() override;

 private:
  COLORREF fillColor_ = CG_DARK_GREY;
};

}  // namespace ost
