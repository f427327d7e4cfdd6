// Scroll bars, their arrow buttons and their tracks.
#include <algorithm>
#include <cmath>

#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"
#include "ui/framework/Scroll.h"

namespace ost {

namespace {

constexpr COLORREF kArrowFill = 0x2CA9696;
// Milliseconds between paging steps while a press on the track is held. The arrow buttons have an
// interval of their own.
constexpr uint32_t kTrackRepeatMs = 50;
// Pixels along the track. Without this floor, a page of 100 in a range of 100000 would give a
// thumb of length 0 on a 200-pixel track.
constexpr int kMinimumThumb = 8;

// Truncated toward zero, saturated at the 64-bit limits, 0 for what is not a number.
int64_t Truncate(double value) {
  int64_t out = 0;
  // A plain cast of a double outside the 64-bit range is undefined in C++, so the conversion goes
  // through this helper.
  CGSecondsToInt64(value, &out);
  return out;
}

}  // namespace

// ---- CGScrollBar

CGScrollBar::CGScrollBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int64_t step,
                         COLORREF backColor)
    : CGGroup(parent, id, state, x, y, width, height, 0, 1, backColor), step_(step) {}

CGScrollBar::~CGScrollBar() {
  // Without this the manager would keep a pointer to a destroyed bar and use it at its next layout
  // or scroll.
  if (CGScrollManager* manager = Manager()) manager->Unregister(this);
}

void CGScrollBar::Detach() {
  // The manager must be told before the base call, while GetParent still finds it.
  if (CGScrollManager* manager = Manager()) manager->Unregister(this);
  CGGroup::Detach();
}

void CGScrollBar::Unregister(const CGPrimitive* part) {
  if (track_ == part) track_ = nullptr;
}

void CGScrollBar::SetRange(int64_t minimum, int64_t maximum, int64_t page) {
  minimum_ = minimum;
  maximum_ = maximum;
  page_ = page;
  // A page equal to the whole range hides the bar: a view of 300 hides it for content 300 and
  // shows it for 301. The subtraction saturates so that an extreme range does not wrap.
  SetState(page > 0 && page < geometry_detail::SaturatingSub(maximum, minimum) ? CG_STATE_ACTIVE : 0);
  // The old position may lie outside the new range. With page 300 and position 700, a maximum
  // reduced from 1000 to 800 moves it to 500.
  SetValue(position_);
}

void CGScrollBar::SetValue(int64_t value) {
  position_ = value;
  if (position_ < minimum_) position_ = minimum_;
  // Held at the 64-bit limits: a range near them must not wrap.
  const int64_t last = geometry_detail::SaturatingSub(maximum_, page_);
  if (position_ > last) position_ = last;
  // Checked again because the upper bound can lie below the minimum: range 0 to 100 with page 200
  // gives a last position of -100, and the result has to be 0.
  if (position_ < minimum_) position_ = minimum_;
}

int CGScrollBar::GetValue(int64_t* out) const {
  *out = position_;
  return CG_VALUE_OK;
}

// The track is enough, since the arrow buttons do not depend on the position.
void CGScrollBar::RedrawBar() {
  if (!track_) return;
  track_->PaintToBackBuffer();
  track_->CopyToWindow();
}

// Used for the face of the arrow buttons and, through the track's GetForeColor, for the thumb, so
// an override changes both.
COLORREF CGScrollBar::GetButtonColor() const {
  COLORREF color;
  CGLightenColor(GetBackColor(), &color);
  return color;
}

void CGScrollBar::SetSize(int64_t w, int64_t h) {
  CGPrimitive::SetSize(w, h);
  // The new size alone would leave the buttons and the track at their old places.
  LayoutAll();
}

void CGScrollBar::OnAction() {
  CGElementGuard guard(this);
  FireEvent(CG_EVENT_VALUE_CHANGED);
  // A handler of the event may destroy this bar, and Manager() reads the bar's parent, so nothing
  // of it may be used before this check.
  if (!guard.Alive()) return;
  if (CGScrollManager* manager = Manager()) manager->FireEvent(CG_EVENT_SCROLLED);
}

// ---- CGHScrollBar and CGVScrollBar

namespace {

// Places the first button, the second button and the track of a bar of thickness T and length
// L along its axis.
void LayoutBarParts(CGPrimitive* first, CGPrimitive* second, CGPrimitive* track, int64_t thickness, int64_t length,
                    bool horizontal) {
  // The buttons are square and leave one pixel of the bar's frame free on each side: thickness 16
  // gives 14.
  const int64_t b = thickness - 2;
  // Takes sizes along and across the axis and swaps them for a vertical bar, so the arithmetic
  // below is written once for both.
  auto place = [horizontal](CGPrimitive* e, int64_t along, int64_t across, int64_t alongSize, int64_t acrossSize) {
    if (horizontal) {
      e->SetPosSize(along, across, alongSize, acrossSize);
    } else {
      e->SetPosSize(across, along, acrossSize, alongSize);
    }
  };
  // With no buttons the track fills the bar inside its one-pixel frame.
  int64_t start = 1;
  int64_t trackLength = length - 2;
  if (first) {
    place(first, 1, 1, b, b);
    // The track begins where the first button ends: 1 + b is thickness - 1.
    start = thickness - 1;
    trackLength = length - thickness;
  }
  if (second) {
    // For thickness 16 and length 200 the first button covers 1 to 15, the track 15 to 185 and the
    // second button 185 to 199, so the parts meet without a gap.
    place(second, length - thickness + 1, 1, b, b);
    trackLength -= b;
  }
  // A bar too short for both buttons would give a negative length, such as 20 - 16 - 14 = -10; the
  // track then gets length 0.
  if (track) place(track, start, 1, trackLength < 1 ? 0 : trackLength, b);
}

// Makes the three parts in order; reports a missing one and answers whether all exist.
template <class A, class B, class Track>
int MakeParts(CGScrollBar* bar, int frameStyle) {
  // The parts start with no size and are placed by Layout later. Each one's constructor registers
  // it with the bar, so the order of creation does not decide which button is first.
  CGPrimitive* a = CGNew<A>(bar, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, frameStyle, 50);
  CGCheckAlloc(a, u" (scroll bar button)");
  CGPrimitive* b = CGNew<B>(bar, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, frameStyle, 50);
  CGCheckAlloc(b, u" (scroll bar button)");
  CGPrimitive* track = CGNew<Track>(bar, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, frameStyle);
  CGCheckAlloc(track, u" (scroll bar track)");
  return a && b && track ? 1 : 0;
}

}  // namespace

CGArrowScrollBar::CGArrowScrollBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                   int64_t step, COLORREF backColor, bool horizontal)
    : CGScrollBar(parent, id, state, x, y, width, height, step, backColor), horizontal_(horizontal) {
  if (CGScrollManager* manager = Manager()) {
    // A second bar of the same axis replaces the one registered before it.
    if (horizontal) {
      manager->RegisterHScrollBar(this);
    } else {
      manager->RegisterVScrollBar(this);
    }
  }
}

void CGArrowScrollBar::Unregister(const CGPrimitive* part) {
  if (firstButton_ == part) firstButton_ = nullptr;
  if (secondButton_ == part) secondButton_ = nullptr;
  // The track's slot belongs to the base class, which has to clear it.
  CGScrollBar::Unregister(part);
}

void CGArrowScrollBar::Layout() {
  // Thickness is measured across the axis and length along it: a horizontal bar of 200 x 16 has
  // thickness 16 and length 200.
  const int64_t thickness = horizontal_ ? GetHeight() : GetWidth();
  const int64_t length = horizontal_ ? GetWidth() : GetHeight();
  LayoutBarParts(firstButton_, secondButton_, GetTrack(), thickness, length, horizontal_);
}

void CGArrowScrollBar::OnAction() {
  // The manager scrolls before the events fire, so their handlers already see the new scroll
  // position. The bar's value must be set before this call, because it is read here.
  if (CGScrollManager* manager = Manager()) {
    if (horizontal_) {
      manager->ScrollToX(GetPosition());
    } else {
      manager->ScrollToY(GetPosition());
    }
  }
  CGScrollBar::OnAction();
}

CGHScrollBar::CGHScrollBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int64_t step,
                           COLORREF backColor)
    : CGArrowScrollBar(parent, id, state, x, y, width, height, step, backColor, true) {}

int CGHScrollBar::CreateParts(int frameStyle) {
  // The right button is made first here but registers itself as the second, so Layout still puts
  // it at the right end.
  return MakeParts<CGScrollRightButton, CGScrollLeftButton, CGHBar>(this, frameStyle);
}

CGVScrollBar::CGVScrollBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int64_t step,
                           COLORREF backColor)
    : CGArrowScrollBar(parent, id, state, x, y, width, height, step, backColor, false) {}

int CGVScrollBar::CreateParts(int frameStyle) {
  return MakeParts<CGScrollUpButton, CGScrollDownButton, CGVBar>(this, frameStyle);
}

// ---- CGScrollButton

CGScrollButton::CGScrollButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                               int frameStyle, int repeatIntervalMs)
    : CGButton(parent, id, state, x, y, width, height, frameStyle), repeatInterval_(repeatIntervalMs) {}

namespace {

void UnregisterFromBar(CGCore* parent, const CGPrimitive* part) {
  // A part may also live outside a scroll bar; then there is nothing to clear. For an arrow bar
  // the virtual call covers the button slots as well as the track.
  if (CGScrollBar* bar = CGCast<CGScrollBar>(parent)) bar->Unregister(part);
}

}  // namespace

CGScrollButton::~CGScrollButton() { UnregisterFromBar(GetParent(), this); }

void CGScrollButton::Detach() {
  // As with the bars, the slot is cleared before the base call, while the parent is still known.
  UnregisterFromBar(GetParent(), this);
  CGButton::Detach();
}

void CGScrollButton::Draw(CDC* dc) { DrawHeldLook(dc); }

COLORREF CGScrollButton::GetBackColor() const {
  const CGScrollBar* bar = CGCast<CGScrollBar>(GetParent());
  // The face follows the bar's colour, so recolouring a bar recolours its buttons. A button
  // without a bar falls back to the style's face.
  if (bar && !CGFixedWidgetColors()) return bar->GetButtonColor();
  return GetStyleColors(false).face;
}

void CGScrollButton::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  PressRepeating(flags, point, static_cast<uint32_t>(repeatInterval_));
}

void CGScrollButton::OnLButtonUp(uint32_t flags, const CGPoint64& point) { ReleaseRepeating(); }
void CGScrollButton::OnTimer(int id) { RepeatTick(id); }

void CGScrollButton::DrawArrow(CDC* dc, Direction direction, bool pressed) {
  ClipToVisible(dc);
  RECT r;
  GetRectInRoot(&r);
  const COLORREF back = GetBackColor();
  if (pressed) {
    // A pressed button has the same dark edge on all four sides, in place of the light and dark
    // frame of the normal look.
    const COLORREF edge = CGDarkenColor(back);
    CGFillRect3D(dc, r, 1, back, edge, edge);
  } else {
    const CGButtonColors& colors = GetStyleColors(false);
    const COLORREF topLeft[2] = {colors.topLeftOuter, colors.topLeftInner};
    const COLORREF bottomRight[2] = {colors.bottomRightOuter, colors.bottomRightInner};
    CGDrawButtonFrame(dc, r, GetFrameStyle(), back, topLeft, bottomRight);
  }
  const int cx = (r.left + r.right) / 2;
  const int cy = (r.top + r.bottom) / 2;
  // The arrow scales with the shorter side, so it fits a button that is not square.
  const double m = std::min(r.right - r.left, r.bottom - r.top);
  // q is half the arrow's length and s half the width of its base, both truncated. A 14-pixel
  // button gives q = 3 and s = 4.
  const int q = static_cast<int>(0.25 * m);
  const int s = static_cast<int>(0.3 * m);
  POINT points[3];
  // The tip comes first, then the two corners of the base. For Right in a 14 x 14 button at 0,0
  // the points are (10, 7), (4, 3) and (4, 11).
  switch (direction) {
    case Direction::Right: points[0] = {cx + q, cy}, points[1] = {cx - q, cy - s}, points[2] = {cx - q, cy + s}; break;
    case Direction::Left: points[0] = {cx - q, cy}, points[1] = {cx + q, cy - s}, points[2] = {cx + q, cy + s}; break;
    case Direction::Up: points[0] = {cx, cy - q}, points[1] = {cx - s, cy + q}, points[2] = {cx + s, cy + q}; break;
    case Direction::Down: points[0] = {cx, cy + q}, points[1] = {cx - s, cy - q}, points[2] = {cx + s, cy - q}; break;
  }
  CGDrawFilledPolygon(dc, 3, points, pressed ? CG_BLACK : kArrowFill, CG_BLACK);
}

void CGScrollButton::Step(int sign) {
  if (CGScrollBar* bar = CGCast<CGScrollBar>(GetParent())) {
    CGElementGuard guard(this);
    // SetValue holds the result in range: position 5 with step 16 and sign -1 would be -11 and
    // becomes 0. At an end of the range the redraw and the action below still take place.
    bar->SetValue(bar->GetPosition() + sign * bar->GetStep());
    bar->RedrawBar();
    // Comes after SetValue because the bar's action passes its current position on to the manager.
    bar->OnAction();
    // The action runs event handlers that may destroy this button; its own event must not be fired
    // then.
    if (!guard.Alive()) return;
  }
  FireEvent(CG_EVENT_CLICKED);
}

CGScrollLeftButton::CGScrollLeftButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                       int frameStyle, int repeatIntervalMs)
    : CGScrollButton(parent, id, state, x, y, width, height, frameStyle, repeatIntervalMs) {
  // The cast names the concrete bar, since CGArrowScrollBar has no class record to test for. In a
  // bar of the other axis the button stays unregistered, and Layout does not place it.
  if (CGHScrollBar* bar = CGCast<CGHScrollBar>(parent)) bar->RegisterFirstButton(this);
}

CGScrollRightButton::CGScrollRightButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                         int frameStyle, int repeatIntervalMs)
    : CGScrollButton(parent, id, state, x, y, width, height, frameStyle, repeatIntervalMs) {
  if (CGHScrollBar* bar = CGCast<CGHScrollBar>(parent)) bar->RegisterSecondButton(this);
}

CGScrollUpButton::CGScrollUpButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                   int frameStyle, int repeatIntervalMs)
    : CGScrollButton(parent, id, state, x, y, width, height, frameStyle, repeatIntervalMs) {
  if (CGVScrollBar* bar = CGCast<CGVScrollBar>(parent)) bar->RegisterFirstButton(this);
}

CGScrollDownButton::CGScrollDownButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                       int frameStyle, int repeatIntervalMs)
    : CGScrollButton(parent, id, state, x, y, width, height, frameStyle, repeatIntervalMs) {
  if (CGVScrollBar* bar = CGCast<CGVScrollBar>(parent)) bar->RegisterSecondButton(this);
}

// ---- CGBar

namespace {

// The press of the one track that can be pressed at a time.
struct TrackPress {
  // A HitZone value; 0 means that no press is in progress, which makes Drag and the timer do
  // nothing.
  int zone = 0;
  // The position that would centre the thumb on the pressed point; paging stops there.
  int64_t target = 0;
  // Pixels from the start of the thumb to the pressed point, kept so that the thumb does not jump
  // when a drag begins.
  int64_t grab = 0;
};
TrackPress g_press;

COLORREF g_thumbColor = CG_GREY;
COLORREF g_trackColor = CG_DARK_GREY;
// The two edge colours serve the fixed widget colours; otherwise DrawTrack derives the edges from
// the thumb colour.
COLORREF g_thumbLight = 0xF0F0F0;
COLORREF g_thumbDark = 0x999999;

}  // namespace

CGBar::CGBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameRings)
    : CGPrimitive(parent, id, state, x, y, width, height), frameRings_(frameRings) {
  // Either kind of bar is accepted here; DrawTrack checks later that the axis fits.
  if (CGScrollBar* bar = CGCast<CGScrollBar>(parent)) bar->RegisterTrack(this);
}

CGBar::~CGBar() { UnregisterFromBar(GetParent(), this); }

void CGBar::Detach() {
  UnregisterFromBar(GetParent(), this);
  CGPrimitive::Detach();
}

// Nothing is repainted: a track shows the new colours the next time it is drawn.
void CGBar::SetStyleColors(COLORREF thumb, COLORREF track, COLORREF thumbLight, COLORREF thumbDark) {
  g_thumbColor = thumb;
  g_trackColor = track;
  g_thumbLight = thumbLight;
  g_thumbDark = thumbDark;
}

COLORREF CGBar::GetBackColor() const {
  const CGPrimitive* parent = ParentElement();
  if (CGFixedWidgetColors() || !parent) return g_trackColor;
  return parent->GetBackColor();
}

COLORREF CGBar::GetForeColor() const {
  const CGScrollBar* bar = Bar();
  if (CGFixedWidgetColors() || !bar) return g_thumbColor;
  return bar->GetButtonColor();
}

int64_t CGBar::PositionFromPixel(int64_t pixel, int64_t trackLength) const {
  const CGScrollBar* bar = Bar();
  if (!bar) return 0;
  // The pixels the thumb can travel. The thumb's length comes from the latest DrawTrack, so the
  // result matches what was last drawn.
  const int64_t free = trackLength - thumbLength_;
  // A track no longer than its thumb has nowhere to move it.
  if (free <= 0) return bar->GetMinimum();
  const double span = static_cast<double>(bar->GetMaximum() - bar->GetPage() - bar->GetMinimum());
  // Maps the free pixels onto the range in proportion. With range 0 to 1000, page 250, a track of
  // 170 and a thumb of 42, pixel 64 of the 128 free ones gives 375. A pixel outside the track
  // gives a position outside the range, which the bar's SetValue clamps.
  return bar->GetMinimum() + Truncate(static_cast<double>(pixel) / static_cast<double>(free) * span);
}

int CGBar::HitZone(int64_t pixel) const {
  // DrawTrack leaves a negative offset when the thumb does not fit its track.
  if (thumbOffset_ < 0) return 0;
  if (pixel < thumbOffset_) return 3;
  // With offset 64 and length 42, pixel 63 is before the thumb, 64 to 106 are on it and 107 is
  // after it.
  if (pixel > thumbOffset_ + thumbLength_) return 2;
  return 1;
}

// Besides painting, this stores the thumb's offset and length, which HitZone, Press and Drag rely
// on. They therefore describe the track as last drawn.
void CGBar::DrawTrack(CDC* dc, bool horizontal) {
  const CGScrollBar* bar = Bar();
  if (!bar || (horizontal ? !CGIsKindOf(bar, &CGHScrollBar::kClassDesc) : !CGIsKindOf(bar, &CGVScrollBar::kClassDesc)))
    return;
  RECT r;
  GetRectInRoot(&r);
  const COLORREF thumbColor = GetForeColor();
  const int64_t minimum = bar->GetMinimum();
  const int64_t range = bar->GetMaximum() - minimum;
  const int64_t span = bar->GetMaximum() - bar->GetPage() - minimum;
  if (bar->GetPosition() < minimum) {
    CBrush thumb(thumbColor);
    dc->FillRect(r, &thumb);
    return;
  }
  CBrush track(GetBackColor());
  dc->FillRect(r, &track);
  const int64_t length = horizontal ? GetWidth() : GetHeight();
  // The thumb takes the page's share of the range: page 250 of 1000 on a track of 170 gives 42.5,
  // truncated to 42. An empty range fills the whole track.
  thumbLength_ =
      range > 0
          ? Truncate(static_cast<double>(bar->GetPage()) / static_cast<double>(range) * static_cast<double>(length))
          : length;
  thumbLength_ = std::max<int64_t>(thumbLength_, kMinimumThumb);
  // The inverse of PositionFromPixel: position 375 of a span of 750 puts the thumb at 64 of 128
  // free pixels. A span of 0 or less keeps it at the start.
  thumbOffset_ = span > 0 ? Truncate(static_cast<double>(bar->GetPosition() - minimum) / static_cast<double>(span) *
                                     static_cast<double>(length - thumbLength_))
                          : 0;
  // Rounding and the minimum length can push the thumb past the end. On a 5-pixel track the
  // 8-pixel thumb gets offset -3, and the check below leaves it undrawn.
  if (thumbOffset_ + thumbLength_ > length) thumbOffset_ = length - thumbLength_;
  if (thumbOffset_ < 0) return;
  RECT thumb = r;
  if (horizontal) {
    thumb.left = static_cast<int32_t>(r.left + thumbOffset_);
    thumb.right = static_cast<int32_t>(thumb.left + thumbLength_);
  } else {
    thumb.top = static_cast<int32_t>(r.top + thumbOffset_);
    thumb.bottom = static_cast<int32_t>(thumb.top + thumbLength_);
  }
  COLORREF light = g_thumbLight, dark = g_thumbDark;
  if (!CGFixedWidgetColors()) CGGetHighlightShadowColors(thumbColor, &light, &dark);
  CGFillRect3D(dc, thumb, frameRings_, thumbColor, light, dark);
}

void CGBar::PageStep() {
  CGScrollBar* bar = Bar();
  if (!bar) return;
  if (g_press.zone == 2) {
    // The target limits the last step: from 0 with page 250 and target 562 the positions are 250,
    // 500 and 562, and further ticks stay there.
    bar->SetValue(std::min(bar->GetPosition() + bar->GetPage(), g_press.target));
  } else {
    bar->SetValue(std::max(bar->GetPosition() - bar->GetPage(), g_press.target));
  }
  CGElementGuard guard(this);
  bar->RedrawBar();
  bar->OnAction();
}

void CGBar::Press(int64_t p, int64_t trackLength) {
  // Half the thumb is taken off so that the thumb ends up centred on the pointer: pixel 117 with a
  // thumb of 42 maps as pixel 96 and gives 562 in a span of 750 over 128 free pixels.
  g_press.target = PositionFromPixel(p - thumbLength_ / 2, trackLength);
  // The zone is fixed for the whole press, so paging keeps its direction even after the thumb has
  // moved.
  g_press.zone = HitZone(p);
  if (g_press.zone == 1) {
    g_press.grab = p - thumbOffset_;
    dragging_ = 1;
    return;
  }
  if (g_press.zone != 2 && g_press.zone != 3) return;
  CGElementGuard guard(this);
  // The first step happens at once; the timer supplies the later ones. Paging runs event handlers
  // that may destroy this track, so the timer is started only if it still exists.
  PageStep();
  if (guard.Alive()) CGStartTimer(this, CG_TIMER_REPEAT, kTrackRepeatMs);
}

void CGBar::Drag(int64_t p, int64_t trackLength) {
  CGScrollBar* bar = Bar();
  // Moves without a press, and moves during paging, end here.
  if (g_press.zone != 1 || !bar) return;
  // Taking off the grab distance gives the pixel where the thumb should start: grabbed 10 pixels
  // in, a pointer at 74 means 64.
  const int64_t position = PositionFromPixel(p - g_press.grab, trackLength);
  // Several pixels can map to one position; leaving early avoids needless repaints and events.
  if (position == bar->GetPosition()) return;
  bar->SetValue(position);
  bar->RedrawBar();
  bar->OnAction();
}

// Ends a drag as well as paging. The shared press is cleared so that later pointer moves over a
// track do not drag it.
void CGBar::Release() {
  CGStopTimer(this);
  g_press = TrackPress();
  dragging_ = 0;
}

void CGBar::OnTimer(int id) {
  // A tick pages only while a press before or after the thumb is in progress.
  if (id == CG_TIMER_REPEAT && (g_press.zone == 2 || g_press.zone == 3)) PageStep();
}

void CGHBar::Draw(CDC* dc) { DrawTrack(dc, true); }
// Subtracting the left edge turns the point into a pixel counted from the track's start, which
// Press, Drag and HitZone expect.
void CGHBar::OnLButtonDown(uint32_t flags, const CGPoint64& point) { Press(point.x - Rect().left, GetWidth()); }
void CGHBar::OnLButtonUp(uint32_t flags, const CGPoint64& point) { Release(); }
void CGHBar::OnMouseMove(uint32_t flags, const CGPoint64& point) { Drag(point.x - Rect().left, GetWidth()); }

void CGVBar::Draw(CDC* dc) { DrawTrack(dc, false); }
// The same as for the horizontal track, but measured from the top and along the height.
void CGVBar::OnLButtonDown(uint32_t flags, const CGPoint64& point) { Press(point.y - Rect().top, GetHeight()); }
void CGVBar::OnLButtonUp(uint32_t flags, const CGPoint64& point) { Release(); }
void CGVBar::OnMouseMove(uint32_t flags, const CGPoint64& point) { Drag(point.y - Rect().top, GetHeight()); }

}  // namespace ost
