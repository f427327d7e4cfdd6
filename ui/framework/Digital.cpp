/*
 * Shows integers as text in a framed well, on screen and in print, and lets arrow buttons step
 * them. The display template holds the value, colours and font; its DrawWell and the shared
 * DecimalText serve the plain displays and the volumes alike. Edited text and button steps both
 * reach the value through the virtual SetValue, which is where a volume applies its limits. A
 * button finds its volume through the parent link, sets the value and reads it back to see whether
 * it moved. A volume needs its Layout before it is drawn, because its buttons start with an empty
 * rectangle.
 */
#include "ui/framework/Digital.h"

#include <limits>

#include "platform/WideNumber.h"
#include "platform/gdi/PrintInfo.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"
#include "ui/framework/TextEntry.h"

namespace ost {

namespace {

constexpr COLORREF kLightGrey = 0x2CACACA;
constexpr COLORREF kArrowFill = 0x2CA9696;
constexpr uint32_t kVolumeRepeatMs = 100;

// Answers 0 (black) both without a parent and for a parent that is no CGPrimitive, since CGCast
// gives null in either case.
COLORREF ParentBackColor(const CGPrimitive* element) {
  const CGPrimitive* parent = CGCast<CGPrimitive>(element->GetParent());
  return parent ? parent->GetBackColor() : 0;
}

template <class Value>
CString DecimalText(Value value) {
  CString text;
  // %I64d reads a 64-bit argument, so a 32-bit value must be widened before it goes through the
  // variable arguments.
  text.Format(u"%I64d", static_cast<int64_t>(value));
  return text;
}

}  // namespace

// ---- CGDigitalDisplay

template <class Value>
CGDigitalDisplay<Value>::CGDigitalDisplay(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                          int frameWidth, int alignment, COLORREF textColor, int fontSize, Value value)
    : CGPrimitive(parent, id, state, x, y, width, height),
      textColor_(textColor),
      alignment_(alignment),
      frameWidth_(frameWidth),
      value_(value),
      fontSize_(fontSize),
      font_(CGGetFont(fontSize, 0, 0)) {
  // The base constructor has already linked the node, so the parent can be asked for its colour
  // here. The highlight goes to the bottom right and the shadow to the top left, which makes the
  // well look sunken. The colours are taken once and do not follow later changes of the parent's
  // background.
  fillColor_ = ParentBackColor(this);
  CGGetHighlightShadowColors(fillColor_, &bottomRightColor_, &topLeftColor_);
}

template <class Value>
CGDigitalDisplay<Value>::CGDigitalDisplay(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                          int frameWidth, int alignment, COLORREF textColor, COLORREF fillColor,
                                          COLORREF topLeftColor, COLORREF bottomRightColor, int fontSize, Value value)
    : CGPrimitive(parent, id, state, x, y, width, height),
      textColor_(textColor),
      fillColor_(fillColor),
      topLeftColor_(topLeftColor),
      bottomRightColor_(bottomRightColor),
      alignment_(alignment),
      frameWidth_(frameWidth),
      value_(value),
      fontSize_(fontSize),
      font_(CGGetFont(fontSize, 0, 0)) {}

template <class Value>
void CGDigitalDisplay<Value>::DrawWell(CDC* dc, int rings, COLORREF fill, COLORREF topLeft, COLORREF bottomRight) {
  RECT r;
  GetRectInRoot(&r);
  CGFillRect3D(dc, r, rings, fill, topLeft, bottomRight);
}

template <class Value>
void CGDigitalDisplay<Value>::Draw(CDC* dc) {
  DrawWell(dc, frameWidth_, fillColor_, topLeftColor_, bottomRightColor_);
  if (GetState() & CG_STATE_MASKED_TEXT) return;
  RECT r;
  GetRectInRoot(&r);
  CGDrawTextInRect(dc, r, 4, alignment_, textColor_, font_, DecimalText(value_), 0);
}

template <class Value>
void CGDigitalDisplay<Value>::SetLogFont(const LOGFONTW& logFont) {
  // An equal font leaves fontSize_ alone too. Otherwise both fields change together, because
  // PrintDraw takes its height from fontSize_ and not from font_.
  if (font_ && font_->IsSameLogFont(logFont)) return;
  fontSize_ = logFont.lfHeight;
  font_ = CGGetFontIndirect(logFont);
}

template <class Value>
void CGDigitalDisplay<Value>::SetEditText(const CString& text) {
  // The text is saturated to the range of Value first, so the narrowing cast below loses nothing.
  // SetValue is virtual, so a volume then clamps as well: "3000000000" in a 32-bit volume with the
  // default limits is read as 2147483647 and stored as 100.
  const int64_t v = ReadLeadingInteger(CGPlainNumberText(text).view(), std::numeric_limits<Value>::min(),
                                       std::numeric_limits<Value>::max());
  if constexpr (sizeof(Value) == 4) {
    SetValue(static_cast<int>(v));
  } else {
    SetValue(v);
  }
}

template <class Value>
void CGDigitalDisplay<Value>::GetEditText(CString* out) const {
  *out = DecimalText(value_);
}

template <class Value>
void CGDigitalDisplay<Value>::PrintDraw(CDC* dc, CPrintInfo* info) {
  // Copies the screen font's whole record, including its height, so this must come before lfHeight
  // is set below. Without a font the record keeps what it held, all zero at first.
  if (font_) printLogFont_ = font_->GetLogFont();
  RECT r;
  GetPrintRectInRoot(&r);
  CGDrawRectEdges(dc, r, CG_EDGE_LEFT | CG_EDGE_RIGHT | CG_EDGE_TOP | CG_EDGE_BOTTOM, CG_BLACK);
  if (GetState() & CG_STATE_MASKED_TEXT) return;
  const int scale = CGGetPrintScale();
  printLogFont_.lfHeight = scale * CGAdjustFontSizeForLocale(fontSize_);
  printFont_ = CGGetFontIndirect(printLogFont_);
  CGDrawTextInRect(dc, r, 2 * scale, CG_ALIGN_RIGHT, CG_BLACK, printFont_, DecimalText(value_), 0);
}

// The member bodies live in this file and the header declares these instantiations extern, so
// another Value type needs a line in both places or it will not link.
template class CGDigitalDisplay<int32_t>;
template class CGDigitalDisplay<int64_t>;

// ---- CGIntDigital and CGInt64Digital

CGIntDigital::CGIntDigital(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int value,
                           int fontSize)
    : CGDigitalDisplay(parent, id, state, x, y, width, height, 1, CG_ALIGN_RIGHT, CG_WHITE, fontSize, value) {}

int CGIntDigital::GetValue(int64_t* out) const {
  *out = value_;
  return CG_VALUE_OK;
}

int CGIntDigital::GetValue(int* out) const {
  *out = value_;
  return CG_VALUE_OK;
}

CGInt64Digital::CGInt64Digital(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                               int64_t value, int fontSize)
    : CGDigitalDisplay(parent, id, state, x, y, width, height, 1, CG_ALIGN_RIGHT, CG_WHITE, fontSize, value) {}

int CGInt64Digital::GetValue(int64_t* out) const {
  *out = value_;
  return CG_VALUE_OK;
}

// Keeps the low 32 bits without saturating: 4294967301 (2^32 + 5) gives 5.
int CGInt64Digital::GetValue(int* out) const {
  *out = static_cast<int>(static_cast<uint32_t>(value_));
  return CG_VALUE_OK;
}

// ---- The volumes

template <class Display, class Value>
void CGVolumeOf<Display, Value>::MakeButtons() {
  // The buttons become children of the volume, which deletes them with itself. After a failed
  // allocation the pointer stays null and the volume lives on, so users of these pointers must
  // test them.
  downButton_ = CGNew<CGVolumeDownButton>(this, 0, CG_STATE_ACTIVE);
  CGCheckAlloc(downButton_, u"");
  upButton_ = CGNew<CGVolumeUpButton>(this, 0, CG_STATE_ACTIVE);
  CGCheckAlloc(upButton_, u"");
}

template <class Display, class Value>
void CGVolumeOf<Display, Value>::Layout() {
  if (!downButton_ || !upButton_) return;
  const int64_t w = this->GetWidth();
  const int64_t s = this->GetHeight() / 2;
  // Both buttons are squares of half the height less one, which leaves room for the one-pixel
  // frame. A volume of 100 by 20 has s = 10: up at (90, 1) and down at (90, 10), each 9 by 9, with
  // column 99 and row 19 left free.
  upButton_->SetPosSize(w - s, 1, s - 1, s - 1);
  downButton_->SetPosSize(w - s, s, s - 1, s - 1);
}

template <class Display, class Value>
void CGVolumeOf<Display, Value>::SetValue(Value value) {
  this->value_ = std::min(std::max(value, lowerLimit_), upperLimit_);
}

template <class Display, class Value>
void CGVolumeOf<Display, Value>::SetRange(Value lower, Value upper) {
  // The current value is not clamped again: 50 stays 50 after SetRange(0, 10) until the next
  // SetValue.
  lowerLimit_ = lower;
  upperLimit_ = upper;
}

template <class Display, class Value>
void CGVolumeOf<Display, Value>::DrawVolume(CDC* dc, int rings, COLORREF fill, COLORREF topLeft, COLORREF bottomRight,
                                            COLORREF text) {
  this->DrawWell(dc, rings, fill, topLeft, bottomRight);
  if (this->GetState() & CG_STATE_MASKED_TEXT) return;
  RECT r;
  this->GetRectInRoot(&r);
  if (upButton_) {
    RECT button;
    upButton_->GetRectInRoot(&button);
    // Ends the text two pixels left of the button; without an up button it may use the full width.
    r.right = button.left - 2;
  }
  const COLORREF color = (this->GetEffectiveState() & CG_STATE_ENABLED) ? text : CG_GREY;
  CGDrawTextInRect(dc, r, 2, CG_ALIGN_RIGHT, color, this->font_, DecimalText(this->value_), 0);
}

template class CGVolumeOf<CGIntDigital, int32_t>;
template class CGVolumeOf<CGInt64Digital, int64_t>;

CGDigitalVolume::CGDigitalVolume(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGVolumeOf(parent, id, state, x, y, width, height, 0, CGGetBaseFontSize()) {}

void CGDigitalVolume::Draw(CDC* dc) { DrawVolume(dc, 1, CG_DARK_GREY, CG_BLACK, kLightGrey, CG_WHITE); }

CGDigitalVolume64::CGDigitalVolume64(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGDigitalVolume64(parent, id, state, x, y, width, height, CG_WHITE, CG_DARK_GREY, CG_BLACK, kLightGrey) {}

CGDigitalVolume64::CGDigitalVolume64(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                     COLORREF textColor, COLORREF fillColor, COLORREF topLeftColor,
                                     COLORREF bottomRightColor)
    : CGVolumeOf(parent, id, state, x, y, width, height, 1, CG_ALIGN_RIGHT, textColor, fillColor, topLeftColor,
                 bottomRightColor, CGGetBaseFontSize(), int64_t{0}) {}

void CGDigitalVolume64::Draw(CDC* dc) {
  DrawVolume(dc, frameWidth_, fillColor_, topLeftColor_, bottomRightColor_, textColor_);
}

// ---- CGVolumeButton

CGVolumeButton::CGVolumeButton(CGCore* parent, int id, uint32_t state)
    : CGButton(parent, id, state, 0, 0, 0, 0, CG_BUTTON_ONE_RING) {}

// The press starts the repeat, OnTimer passes the ticks on to RepeatTick and OnLButtonUp ends it,
// so the three handlers belong together.
void CGVolumeButton::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  PressRepeating(flags, point, kVolumeRepeatMs);
}

void CGVolumeButton::Step(int delta) {
  CGPrimitive* volume = CGCast<CGPrimitive>(GetParent());
  // The record test accepts null, so it may run before the null check on the next line. The kind
  // also decides which integer range bounds the step.
  const bool narrow = CGIsKindOf(volume, &CGDigitalVolume::kClassDesc);
  if (!volume || (!narrow && !CGIsKindOf(volume, &CGDigitalVolume64::kClassDesc))) return;
  int64_t old = 0;
  volume->GetValue(&old);
  // One step within the range of the volume's value (never wrapping past its end).
  const int64_t top = narrow ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int64_t>::max();
  const int64_t bottom = narrow ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int64_t>::min();
  // Only the sign of delta counts. Without the bound, a 32-bit volume at 2147483647 would be given
  // 2147483648, whose low 32 bits are -2147483648, and would jump to its lower limit.
  const int64_t target = delta > 0 ? (old < top ? old + 1 : old) : (old > bottom ? old - 1 : old);
  volume->SetValue(target);
  int64_t now = 0;
  volume->GetValue(&now);
  // Compares what was stored, not the target, because SetValue may have clamped it.
  if (now == old) return;
  if (CDC* back = CGGetBackDC(volume)) volume->Paint(back);
  volume->CopyToWindow();
  // Fired last, so handlers find the new value already stored and painted.
  volume->FireEvent(CG_EVENT_VALUE_CHANGED);
}

void CGVolumeButton::DrawArrowFace(CDC* dc, bool up, bool pressed) {
  RECT r;
  GetRectInRoot(&r);
  // Fractions are cut off. An up arrow on a 9 by 9 face at the origin gets x = 4, s = 2, tip = 2
  // and base = 6, so its corners are (4, 2), (2, 6) and (6, 6); a down arrow swaps tip and base.
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  const int x = r.left + static_cast<int>(w * 0.5);
  const int s = static_cast<int>(w * 0.3);
  const int tip = r.top + static_cast<int>(h * (up ? 0.25 : 0.75));
  const int base = r.top + static_cast<int>(h * (up ? 0.75 : 0.25));
  POINT p[3] = {{x, tip}, {x - s, base}, {x + s, base}};
  // Pressing swaps the light and dark edges and moves the arrow one pixel down and right, so the
  // face seems to sink. This look comes before the enabled test and ignores it.
  if (pressed) {
    CGFillRect3D(dc, r, 1, CG_GREY, CG_BLACK, CG_WHITE);
    for (POINT& q : p) {
      ++q.x;
      ++q.y;
    }
    CGDrawFilledPolygon(dc, 3, p, CG_BLACK, CG_BLACK);
    return;
  }
  CGFillRect3D(dc, r, 1, CG_GREY, CG_WHITE, CG_BLACK);
  if (GetEffectiveState() & CG_STATE_ENABLED) {
    CGDrawFilledPolygon(dc, 3, p, kArrowFill, CG_BLACK);
    return;
  }
  // Disabled: an engraved outline, the shaded side dark and the lit side white.
  if (up) {
    CGDrawLine(dc, p[0].x, p[0].y, p[1].x, p[1].y, 1, CG_DARK_GREY);
    // The left slope is dark; the base and the right slope are lit. For the down arrow the base
    // lies on top, so it joins the dark side instead.
    const POINT lit[3] = {p[1], p[2], p[0]};
    CGDrawPolyline(dc, 3, lit, 1, CG_WHITE);
  } else {
    const POINT shaded[3] = {p[0], p[1], p[2]};
    CGDrawPolyline(dc, 3, shaded, 1, CG_DARK_GREY);
    CGDrawLine(dc, p[2].x, p[2].y, p[0].x, p[0].y, 1, CG_WHITE);
  }
}

}  // namespace ost
