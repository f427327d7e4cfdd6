// The number selection screen: a scrolling grid of skinned push buttons, one per selectable
// number, at most one selected, with a none button above the grid. A number without a text is
// labelled "%05d" of it. The host learns the choice from the clicked button's number.
#pragma once

#include "ui/framework/Scroll.h"
#include "ui/skin/Buttons.h"

namespace ost {

class CGSkSelectButton : public CGSkPushButton {
  CG_CLASS(CGSkSelectButton, CGSkPushButton)

 public:
  // The caption is the text when given, else the number as "%05d" (-1 reads "-0001").
  CGSkSelectButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int fontSize,
                   int number, const char16_t* text, int selected);

  int GetSelectNumber() const { return number_; }
  void SetSelectNumber(int number) { number_ = number; }
  int IsSelected() const { return selected_; }
  void SetSelected(int selected) { selected_ = selected ? 1 : 0; }
  // Caption = "%05d" of the number given.
  void SetNumberText(int number);

  // Pressed while held over it or selected; else hover or normal as a push button.
  void Draw(CDC* dc) override;
  // The background, face frame 2 and the caption once at the pressed offset in HoverTextColor.
  void DrawPressed(CDC* dc) override;
  void OnMouseEnter(const CGPoint64& point) override;
  void OnMouseLeave(const CGPoint64& point) override;
  // The selected sibling (the first one found from the next sibling round) is deselected, this
  // one selected; both redrawn.
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  // Inside: the click (event 2); elsewhere event 1 (the selection moved without a click).
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override {}

 private:
  int number_;
  int selected_;
};

// The scroll area of the number buttons, always laid out in two columns.
class CGSelectScreen : public CGScroll {
  CG_CLASS(CGSelectScreen, CGScroll)

 public:
  using CGScroll::CGScroll;

  void SetHandlers(CGEventCallback click, CGEventCallback change) {
    click_ = click;
    change_ = change;
  }
  // One button per number in `columns` columns (fewer than 1 count as 2), selected where the
  // number is `selected`; `texts` may be null. A count of 0 or less, or no numbers, makes none.
  virtual void Populate(int columns, int selected, int count, const int* numbers, const CString* texts);
  // The button set resized to `count` (parked buttons reused first, surplus ones parked), then
  // every button's number, caption and selection set anew.
  virtual void Update(int columns, int selected, int count, const int* numbers, const CString* texts);

  void Draw(CDC* dc) override {}
  // The grid in two columns (doubled in the Large font mode), the content as tall as the last
  // button's bottom, and the selected button scrolled into view when it is out of view.
  void Layout() override;
  // The root's background.
  COLORREF GetBackColor() const override;
  int SetFontSize(int size) override;
  int GetFontSize() const { return fontSize_; }

  int GetButtonCount() const { return count_; }
  int64_t GetContentBottom() const { return contentBottom_; }
  int64_t GetSelectedTop() const { return selectedTop_; }

 private:
  CGSkSelectButton* MakeButton(int index, int columns, int number, const CString* text, int selected);

  CGEventCallback click_ = nullptr;
  CGEventCallback change_ = nullptr;
  int count_ = 0;
  int64_t contentBottom_ = 0;
  int64_t selectedTop_ = 0;
  int fontSize_ = 12;
};

class CGSelectScrollMgr : public CGScrollManager {
  CG_CLASS(CGSelectScrollMgr, CGScrollManager)

 public:
  using CGScrollManager::CGScrollManager;

  void SetNoneHandler(CGEventCallback handler) { none_ = handler; }
  // The none button, the screen with its buttons, and a skinned vertical scroll bar.
  virtual void Build(int columns, int selected, int count, const int* numbers, const CString* texts,
                     CGEventCallback click, CGEventCallback change);

  // Fills with the root's background.
  void Draw(CDC* dc) override;
  // The none button across the top (18 high, 36 in the Large mode), the screen below it and
  // the bar at the right.
  void Layout() override;
  COLORREF GetBackColor() const override;
  int SetFontSize(int size) override;
  // Whole notches of 120 move by the bar's line step each.
  int OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) override;
  int CanScrollByWheel(uint32_t flags, int delta, const CGPoint64& point) override;
  // The area's position, then the manager redrawn.
  void ScrollToY(int64_t y) override;

  CGSkSelectButton* GetNoneButton() const;
  CGSelectScreen* GetScreen() const { return CGCast<CGSelectScreen>(GetScrollArea()); }

 private:
  CGEventCallback none_ = nullptr;
  int fontSize_ = 12;
};

}  // namespace ost
