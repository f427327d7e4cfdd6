// Scrolling. A scroll manager is a container of three parts: a scroll area whose children are
// drawn shifted by a scroll position, a vertical scroll bar at its right edge and a horizontal
// one along its bottom. Each bar is a group of two arrow buttons and a track with its thumb.
//
// The parts find each other by registration: each part's constructor stores itself in its
// parent when the parent is of the expected kind (a part that goes is forgotten again). The
// manager keeps the bars in step with the area: a bar's range follows the area's content and
// view sizes, a bar with nothing to scroll hides itself, and the manager lays itself out again
// until the set of visible bars settles. A press on a manager makes it the root's wheel target.
//
// A screen builds a scrolling view in this order: the manager; the area (or a subclass of it)
// with the manager as parent; the bars with the manager as parent and a step usually equal to
// the bar thickness; CreateParts on each bar.
//
// UI thread only; the tracks' press state and colours are process-wide.
#pragma once

#include <cstdint>

#include "ui/framework/Button.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Group.h"

namespace ost {

class CGScroll;
class CGScrollBar;
class CGBar;

class CGScrollManager : public CGGroup {
  CG_CLASS(CGScrollManager, CGGroup)

 public:
  // `frameStyle` is the inner margin around the area, taken as a whole number.
  CGScrollManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, uint32_t frameStyle,
                  int barThickness, int filled, COLORREF backColor);

  // ---- The parts (registered by their constructors; null while missing)
  CGScroll* GetScrollArea() const { return scrollArea_; }
  CGScrollBar* GetVScrollBar() const { return vScrollBar_; }
  CGScrollBar* GetHScrollBar() const { return hScrollBar_; }
  void RegisterScrollArea(CGScroll* area) { scrollArea_ = area; }
  void RegisterVScrollBar(CGScrollBar* bar) { vScrollBar_ = bar; }
  void RegisterHScrollBar(CGScrollBar* bar) { hScrollBar_ = bar; }
  // Forgets a part that goes away.
  void Unregister(const CGPrimitive* part);
  int GetBarThickness() const { return barThickness_; }
  void SetBarThickness(int thickness) { barThickness_ = thickness; }

  // ---- Queries (outputs untouched without an area)
  void GetViewSize(int64_t* width, int64_t* height) const;
  void GetScrollPos(int64_t* x, int64_t* y) const;
  void GetContentSize(int64_t* width, int64_t* height) const;
  // The bars' states, 0 for a missing bar.
  void GetBarStates(int* horizontal, int* vertical) const;

  // The area's position, then each bar's value (each bar clamps by its own range); no repaint.
  void SetScrollPos(int64_t x, int64_t y);
  virtual void ScrollToX(int64_t x);
  virtual void ScrollToY(int64_t y);
  // Re-clamps the area's position, then sets each bar's range from the content and the view.
  virtual void SyncScrollBars();
  // The print scroll position of page n of pagesAcross x pagesDown; nothing without columns.
  virtual void SelectPrintPage(int page);
  // The print paging: pages side by side and one above the other, the scroll distance from one
  // page column or row to the next, and the position of the first.
  void SetPrintPaging(int across, int down, int stepX, int stepY, int originX, int originY);

  // A sunken 1-pixel frame, and the corner square between two shown bars.
  void Draw(CDC* dc) override;
  // Places the area inside the margin, the bars along the right and bottom edges (the layout
  // event is not fired).
  void Layout() override;
  // Lays out until the set of shown bars settles: at most six passes, then both bars hidden and
  // one pass more.
  void LayoutAll() override;
  // Makes the manager the root's wheel target, then passes the press on.
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  // One vertical step per whole notch (120) of the 16-bit delta, away from the user upwards.
  int OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) override;
  int CanScrollByWheel(uint32_t flags, int delta, const CGPoint64& point) override;
  int GetPageCount(CDC* dc) override;

 protected:
  int pagesAcross_ = 0;
  int pagesDown_ = 0;
  int pageStepX_ = 0;
  int pageStepY_ = 0;
  int pageOriginX_ = 0;
  int pageOriginY_ = 0;

 private:
  CGScroll* scrollArea_ = nullptr;
  CGScrollBar* vScrollBar_ = nullptr;
  CGScrollBar* hScrollBar_ = nullptr;
  int barThickness_;
};

// The scroll area: its children are laid out in content coordinates and shown shifted by the
// scroll position.
class CGScroll : public CGGroup {
  CG_CLASS(CGScroll, CGGroup)

 public:
  // An empty filled group in dark grey; registers with a manager parent.
  CGScroll(CGCore* parent, int id, uint32_t state);
  ~CGScroll() override;
  void Detach() override;

  // Each axis clamped to at most the content minus the area's size, then to at least 0.
  void SetScrollPosition(int64_t x, int64_t y);
  // Neither clamps nor repaints.
  void SetContentSize(int64_t width, int64_t height) { contentSize_ = CGSize64(width, height); }
  void SetPrintScrollPosition(int64_t x, int64_t y);
  void SetPrintContentSize(int64_t width, int64_t height) { printContentSize_ = CGSize64(width, height); }
  CGPoint64 ViewToContent(const CGPoint64& p) const { return p + CGSize64(scrollPos_.x, scrollPos_.y); }
  CGPoint64 ContentToView(const CGPoint64& p) const { return p - CGSize64(scrollPos_.x, scrollPos_.y); }
  CGPoint64 PrintViewToContent(const CGPoint64& p) const { return p + CGSize64(printScrollPos_.x, printScrollPos_.y); }
  // Each coordinate truncated to 32 bits.
  POINT PrintContentToView(const CGPoint64& p) const;
  void ResetScroll();
  const CGPoint64& GetScrollPosition() const { return scrollPos_; }
  const CGSize64& GetContentSize() const { return contentSize_; }
  const CGPoint64& GetPrintScrollPosition() const { return printScrollPos_; }
  const CGSize64& GetPrintContentSize() const { return printContentSize_; }

  // Sets one axis unclamped (the value comes from a clamped bar), then paints the area into the
  // back buffer when there is one.
  virtual void SetScrollX(int64_t x);
  virtual void SetScrollY(int64_t y);
  // The content is the area's own size here (nothing to scroll).
  virtual void UpdateContentSize();

  // A halftone over the empty part of the view, the content as a framed dark rectangle.
  void Draw(CDC* dc) override;
  void GetChildOffset(CGPoint64* out) const override;
  void GetPrintChildOffset(CGPoint64* out) const override;
  // Code 1 resets the scroll first; every code goes on to the children.
  void OnNotify(int code, void* data) override;

 private:
  CGPoint64 scrollPos_;
  CGSize64 contentSize_;
  CGPoint64 printScrollPos_;
  CGSize64 printContentSize_;
};

class CGScrollBar : public CGGroup {
  CG_CLASS(CGScrollBar, CGGroup)

 public:
  // Range 0..499, page 200, position 0; a filled group in dark grey or the given colour.
  CGScrollBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int64_t step,
              COLORREF backColor = CG_DARK_GREY);
  // A bar that goes is forgotten by its manager.
  ~CGScrollBar() override;
  void Detach() override;

  CGBar* GetTrack() const { return track_; }
  void RegisterTrack(CGBar* track) { track_ = track; }
  // Forgets a part that goes away.
  virtual void Unregister(const CGPrimitive* part);

  // Shown and enabled when 0 < page < maximum - minimum, else hidden and disabled; then the
  // position is clamped again.
  void SetRange(int64_t minimum, int64_t maximum, int64_t page);
  using CGGroup::SetRange;
  // Within [minimum, maximum - page], the lower bound winning; no repaint.
  void SetValue(int64_t value) override;
  int GetValue(int64_t* out) const override;
  using CGGroup::GetValue;
  // The track painted into the back buffer and copied to the window.
  void RedrawBar();
  // The background lightened by 98 per channel (silver on the default dark grey).
  virtual COLORREF GetButtonColor() const;

  int64_t GetStep() const { return step_; }
  void SetStep(int64_t step) { step_ = step; }
  int64_t GetMinimum() const { return minimum_; }
  int64_t GetMaximum() const { return maximum_; }
  int64_t GetPosition() const { return position_; }
  int64_t GetPage() const { return page_; }

  // A sunken well.
  void Draw(CDC* dc) override;
  // The parts follow the new size.
  void SetSize(int64_t w, int64_t h) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override { OnLButtonDown(flags, point); }
  // Fires "value changed", then "scrolled" on a manager parent.
  void OnAction() override;

 protected:
  CGScrollManager* Manager() const { return CGCast<CGScrollManager>(GetParent()); }

 private:
  CGBar* track_ = nullptr;
  int64_t step_;
  int64_t minimum_ = 0;
  int64_t maximum_ = 499;
  int64_t position_ = 0;
  int64_t page_ = 200;
};

// What the horizontal and the vertical bar share: a first and a second arrow button (left and
// right, or up and down) beside the track, and scrolling their manager along their axis. Not a
// framework class of its own: each bar's class record names CGScrollBar as its base.
class CGArrowScrollBar : public CGScrollBar {
 public:
  CGPrimitive* GetFirstButton() const { return firstButton_; }
  CGPrimitive* GetSecondButton() const { return secondButton_; }
  void RegisterFirstButton(CGPrimitive* button) { firstButton_ = button; }
  void RegisterSecondButton(CGPrimitive* button) { secondButton_ = button; }
  void Unregister(const CGPrimitive* part) override;
  // The buttons at the ends, the track between them.
  void Layout() override;
  // Scrolls the manager to the position, then the events.
  void OnAction() override;

 protected:
  // Registers as the manager's bar of its axis.
  CGArrowScrollBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int64_t step,
                   COLORREF backColor, bool horizontal);

 private:
  bool horizontal_;
  CGPrimitive* firstButton_ = nullptr;
  CGPrimitive* secondButton_ = nullptr;
};

class CGHScrollBar : public CGArrowScrollBar {
  CG_CLASS(CGHScrollBar, CGScrollBar)

 public:
  // The parts come from CreateParts.
  CGHScrollBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int64_t step,
               COLORREF backColor = CG_DARK_GREY);

  // The right and left buttons and the track, each with the frame style; nonzero only when all
  // three exist.
  virtual int CreateParts(int frameStyle);
};

class CGVScrollBar : public CGArrowScrollBar {
  CG_CLASS(CGVScrollBar, CGScrollBar)

 public:
  CGVScrollBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int64_t step,
               COLORREF backColor = CG_DARK_GREY);

  // The up and down buttons and the track.
  virtual int CreateParts(int frameStyle);
};

// A button that steps at once when pressed and then every repeat interval while held.
class CGScrollButton : public CGButton {
  CG_CLASS(CGScrollButton, CGButton)

 public:
  CGScrollButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameStyle,
                 int repeatIntervalMs);
  // A button that goes is forgotten by its bar.
  ~CGScrollButton() override;
  void Detach() override;

  int GetRepeatInterval() const { return repeatInterval_; }

  // Pressed while it is its parent's pressed child, wherever the pointer is.
  void Draw(CDC* dc) override;
  // The parent bar's button colour, or the style's face with the fixed widget colours.
  COLORREF GetBackColor() const override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  // The look does not follow the pointer.
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override {}
  void OnTimer(int id) override;

 protected:
  enum class Direction { Left, Right, Up, Down };
  // The face and the arrow of the direction.
  void DrawArrow(CDC* dc, Direction direction, bool pressed);
  // Moves a scroll-bar parent by `sign` steps (redrawn, its action called), then fires the
  // clicked event.
  void Step(int sign);

 private:
  int repeatInterval_;
};

// The arrows: left and right register with a horizontal bar, up and down with a vertical one,
// as its first and second button.
class CGScrollLeftButton : public CGScrollButton {
  CG_CLASS(CGScrollLeftButton, CGScrollButton)

 public:
  CGScrollLeftButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameStyle,
                     int repeatIntervalMs);
  void DrawNormal(CDC* dc) override { DrawArrow(dc, Direction::Left, false); }
  void DrawPressed(CDC* dc) override { DrawArrow(dc, Direction::Left, true); }
  void OnAction() override { Step(-1); }
};

class CGScrollRightButton : public CGScrollButton {
  CG_CLASS(CGScrollRightButton, CGScrollButton)

 public:
  CGScrollRightButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameStyle,
                      int repeatIntervalMs);
  void DrawNormal(CDC* dc) override { DrawArrow(dc, Direction::Right, false); }
  void DrawPressed(CDC* dc) override { DrawArrow(dc, Direction::Right, true); }
  void OnAction() override { Step(1); }
};

class CGScrollUpButton : public CGScrollButton {
  CG_CLASS(CGScrollUpButton, CGScrollButton)

 public:
  CGScrollUpButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameStyle,
                   int repeatIntervalMs);
  void DrawNormal(CDC* dc) override { DrawArrow(dc, Direction::Up, false); }
  void DrawPressed(CDC* dc) override { DrawArrow(dc, Direction::Up, true); }
  void OnAction() override { Step(-1); }
};

class CGScrollDownButton : public CGScrollButton {
  CG_CLASS(CGScrollDownButton, CGScrollButton)

 public:
  CGScrollDownButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameStyle,
                     int repeatIntervalMs);
  void DrawNormal(CDC* dc) override { DrawArrow(dc, Direction::Down, false); }
  void DrawPressed(CDC* dc) override { DrawArrow(dc, Direction::Down, true); }
  void OnAction() override { Step(1); }
};

// The track of a scroll bar: it draws the thumb from its bar's range, pages towards a press
// before or after the thumb (never past the pressed point) and drags the thumb.
class CGBar : public CGPrimitive {
  CG_CLASS(CGBar, CGPrimitive)

 public:
  // Registers as a scroll-bar parent's track.
  CGBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameRings);
  ~CGBar() override;
  void Detach() override;

  // Replaces the four colours of every track (used as they are with the fixed widget colours).
  static void SetStyleColors(COLORREF thumb, COLORREF track, COLORREF thumbLight, COLORREF thumbDark);

  // The position of a pixel along a track of `trackLength`; the bar's minimum when the track is
  // no longer than its thumb.
  int64_t PositionFromPixel(int64_t pixel, int64_t trackLength) const;
  // 0 no thumb, 1 on the thumb (its end pixel included), 2 after it, 3 before it.
  int HitZone(int64_t pixel) const;
  int64_t GetThumbOffset() const { return thumbOffset_; }
  int64_t GetThumbLength() const { return thumbLength_; }
  int GetFrameRings() const { return frameRings_; }
  int IsDragging() const { return dragging_; }

  // The thumb colour.
  COLORREF GetForeColor() const override;
  // The track colour.
  COLORREF GetBackColor() const override;
  // Timer 1 repeats the paging of a press before or after the thumb.
  void OnTimer(int id) override;

 protected:
  CGScrollBar* Bar() const { return CGCast<CGScrollBar>(GetParent()); }
  // The track and the thumb along the axis.
  void DrawTrack(CDC* dc, bool horizontal);
  // p is measured from the track's start in its own coordinates; L is the track's length.
  // The thumb a painter of its own computed, for the hit zones of presses and drags.
  void SetThumb(int64_t offset, int64_t length) {
    thumbOffset_ = offset;
    thumbLength_ = length;
  }
  void Press(int64_t p, int64_t trackLength);
  void Drag(int64_t p, int64_t trackLength);
  void Release();

 private:
  // One paging step of the press towards its target.
  void PageStep();

  int64_t thumbOffset_ = 0;
  int64_t thumbLength_ = 0;
  int frameRings_;
  int dragging_ = 0;
};

class CGHBar : public CGBar {
  CG_CLASS(CGHBar, CGBar)

 public:
  using CGBar::CGBar;
  void Draw(CDC* dc) override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
};

class CGVBar : public CGBar {
  CG_CLASS(CGVBar, CGBar)

 public:
  using CGBar::CGBar;
  void Draw(CDC* dc) override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
};

}  // namespace ost
