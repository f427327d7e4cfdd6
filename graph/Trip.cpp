/*
 * Shows limit values as labels in a strip beside a Y axis, lets them be dragged, and marks them
 * across the plot as bands on screen or lines on paper. A CGTrip holds a value and asks its axis
 * for the pixel row; CGTripManager is the strip that holds the labels and passes settings to them.
 * A press stores the pointer position, moves change the value and repaint the strip, and the
 * release redraws the graph and fires the event. Screen and print have separate position methods,
 * and a label must pass the matching drawn test before its position is used.
 */
#include "graph/Trip.h"

#include <algorithm>
#include <cmath>

#include "graph/Axis.h"
#include "graph/Graph.h"
#include "graph/GraphScreen.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

// The label starts with an empty rectangle. DrawLabelIn gives it a size once the text can be
// measured.
CGTrip::CGTrip(CGCore* parent, int id, uint32_t state, CGYAxis* axis, COLORREF color, int fontSize, double value)
    : CGPrimitive(parent, id, state, 0, 0, 0, 0), value_(value), color_(color), axis_(axis), fontSize_(fontSize) {}

// A label needs the active state, a visible axis in column 0 and a value inside the axis's pixel
// range. A true result also means that axis_ is set, which the callers of GetLabelPositionEx rely
// on.
bool CGTrip::IsDrawn() const {
  if (!HasEffectiveState(CG_STATE_ACTIVE) || !axis_ || !CGHasState(axis_, CG_STATE_VISIBLE) ||
      axis_->GetColumn() != 0) {
    return false;
  }
  POINT p;
  int outside = 1;
  GetLabelPositionEx(p, outside);
  return !outside;
}

// Gives the strip's left edge and the value's row in root coordinates. The row is tested against
// the axis's rectangle before the axis origin is added; a row equal to bottom is already outside.
// Without an axis, point is left unwritten.
void CGTrip::GetLabelPositionEx(POINT& point, int& outside) const {
  outside = 1;
  if (!axis_) return;
  int status = 0;
  const int y = axis_->ValueToPixelY(value_, status);
  outside = (status != 0 || y < axis_->Rect().top || y >= axis_->Rect().bottom) ? 1 : 0;
  CGPoint64 axisOrigin, stripOrigin;
  axis_->GetOriginInRoot(&axisOrigin);
  if (const CGPrimitive* strip = ParentElement()) {
    CGRect64 r;
    strip->GetRectInRoot(&r);
    stripOrigin = CGPoint64(r.left, r.top);
  }
  point.x = static_cast<int>(stripOrigin.x);
  point.y = static_cast<int>(y + axisOrigin.y);
}

// Text that does not fit is given a height of twice the room per character, taking a character as
// half as wide as it is high: width 44 and 10 characters give 8. The division comes first, so the
// result is even, or 1 when there is no room.
int CGTrip::LabelFontHeight(int fontSize, int textWidth, int width, int characters) {
  if (textWidth <= width - 4 || characters <= 0) return fontSize;
  return std::max(1, (width - 4) / characters * 2);
}

bool CGTrip::HitTest(const CGPoint64& point, uint32_t bits) const {
  if (!IsDrawn()) return false;
  // The label is centred on its line, in the strip's coordinates.
  POINT p;
  int outside = 1;
  GetLabelPositionEx(p, outside);
  CGPoint64 origin;
  GetOriginInRoot(&origin);
  // The label is painted at its value's row, so the test area is built from that row instead of
  // from the label's rectangle. The height is the one DrawLabelIn last stored, taken as at least
  // one row.
  const int64_t top = p.y - origin.y - GetHeight() / 2;
  const CGRect64 r(0, top, GetWidth() > 0 ? GetWidth() : (ParentElement() ? ParentElement()->GetWidth() : 0),
                   top + std::max<int64_t>(GetHeight(), 1));
  return (GetState() & bits) == bits && point.x >= r.left && point.x < r.right && point.y >= r.top &&
         point.y < r.bottom;
}

void CGTrip::DragTo(int y, int pressY) {
  if (!axis_) return;
  double v = 0;
  const CGPrimitive* strip = ParentElement();
  const int64_t top = strip ? strip->Rect().top : 0;
  axis_->PixelToValue(static_cast<int>(top + Rect().top + y + GetHeight() / 2 - pressY), v);
  // An axis may run downwards, with bottom above top in value; std::clamp needs its limits in
  // ascending order.
  const double low = std::min(axis_->GetBottom(), axis_->GetTop()),
               high = std::max(axis_->GetBottom(), axis_->GetTop());
  value_ = std::clamp(v, low, high);
}

// The label's row follows the value and not its own rectangle, so the strip's visible area
// applies.
void CGTrip::GetVisibleRect(RECT* out) const {
  if (const CGPrimitive* strip = ParentElement()) {
    strip->GetVisibleRect(out);
  } else {
    CGPrimitive::GetVisibleRect(out);
  }
}

COLORREF CGTrip::GetPrintColor() const { return CGIsColorPrint() ? color_ : CG_BLACK; }

void CGTrip::FormatLabel(CString& out) const {
  CString format;
  if (exponent_) {
    CGMakeExpFormat(decimals_, &format);
  } else {
    CGMakeFixedFormat(decimals_, &format);
  }
  out.Format(format.c_str(), value_);
  // The separator is replaced only after formatting, as the number is first written by the plain
  // format.
  CGApplyDecimalSeparator(&out);
  if (exponent_) CGCompactExponentText(&out);
}

void CGTrip::GetText(CString* out) const { FormatLabel(*out); }

void CGTrip::DrawLabelIn(CDC* dc, COLORREF color) {
  if (!dc || !IsDrawn()) return;
  POINT p;
  int outside = 1;
  GetLabelPositionEx(p, outside);
  const CGPrimitive* strip = ParentElement();
  const int width = strip ? static_cast<int>(strip->GetWidth()) : static_cast<int>(GetWidth());
  CString text;
  FormatLabel(text);
  CGFont* font = CGGetFont(fontSize_, 0, 0);
  SIZE size{};
  {
    draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
    size = dc->GetTextExtent(text);
  }
  const int height = LabelFontHeight(fontSize_, size.cx, width, text.GetLength());
  // The text is measured again in the smaller font because its height becomes the label's height.
  if (height != fontSize_) {
    font = CGGetFont(height, 0, 0);
    draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
    size = dc->GetTextExtent(text);
  }
  // HitTest and DragTo read this height, so they depend on the label having been drawn.
  SetSize(width, size.cy);
  const int h = size.cy, x = p.x, y = p.y, r = x + width;
  // The right side carries an arrow tip at the value's row, two pixels beyond the body.
  const POINT shape[7] = {{r - 3, y - h / 2}, {r - 3, y - 2}, {r - 1, y},    {r - 3, y + 2},
                          {r - 3, y + h / 2}, {x, y + h / 2}, {x, y - h / 2}};
  CGDrawFilledPolygon(dc, 7, shape, GetBackColor(), color);
  CGDrawTextAt(dc, r - 4, y + h / 2 - (h - size.cy) / 2 + 1, TA_BOTTOM | TA_RIGHT, color, font, text);
}

// Here the tip is on the left at (x, y), and y is the middle of the body. The height comes from
// the caller and the text is centred in it: height 20 and text 14 put the text's bottom at y + 8.
void CGTrip::DrawLabelLeftArrow(CDC* dc, int x, int y, int width, int height, COLORREF color, COLORREF fill,
                                CGFont* font, const CString& text) {
  if (!dc) return;
  SIZE size{};
  {
    draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
    size = dc->GetTextExtent(text);
  }
  const int w = width, h = height;
  const POINT shape[7] = {{x + 3, y - h / 2},     {x + 3, y - 2},        {x, y}, {x + 3, y + 2}, {x + 3, y + h / 2},
                          {x + w - 1, y + h / 2}, {x + w - 1, y - h / 2}};
  CGDrawFilledPolygon(dc, 7, shape, fill, color);
  CGDrawTextAt(dc, x + w - 2, y + h / 2 - (h - size.cy) / 2 + 1, TA_BOTTOM | TA_RIGHT, color, font, text);
}

// y is the top edge here: the body hangs below the value's row, and its top left corner is drawn
// out to a point at (x, y).
void CGTrip::DrawLabelBelow(CDC* dc, int x, int y, int width, int height, COLORREF color, COLORREF fill, CGFont* font,
                            const CString& text) {
  if (!dc) return;
  SIZE size{};
  {
    draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
    size = dc->GetTextExtent(text);
  }
  const int w = width, h = height;
  const POINT shape[5] = {{x, y}, {x + 3, y + 4}, {x + 3, y + h}, {x + w - 1, y + h}, {x + w - 1, y}};
  CGDrawFilledPolygon(dc, 5, shape, fill, color);
  CGDrawTextAt(dc, x + w - 2, y + h - (h - size.cy) / 2 + 1, TA_BOTTOM | TA_RIGHT, color, font, text);
}

// The same conditions as IsDrawn, but with the row on the printed axis, so a label can be on paper
// and not on screen.
bool CGTrip::IsDrawnOnPaper() const {
  if (!HasEffectiveState(CG_STATE_ACTIVE) || !axis_ || !CGHasState(axis_, CG_STATE_VISIBLE) ||
      axis_->GetColumn() != 0) {
    return false;
  }
  POINT p;
  int outside = 1;
  GetLabelPosition(p, outside);
  return !outside;
}

void CGTrip::GetLabelPosition(POINT& point, int& outside) const {
  outside = 1;
  if (!axis_) return;
  int status = 0;
  // The value is narrowed to single precision first, so about seven significant digits decide the
  // printed row.
  const int y = axis_->ValueToPrintPixelY(static_cast<double>(static_cast<float>(value_)), status);
  outside = (status != 0 || y < axis_->PrintRect().top || y >= axis_->PrintRect().bottom) ? 1 : 0;
  CGPoint64 axisOrigin;
  axis_->GetPrintOriginInRoot(&axisOrigin);
  CGRect64 strip;
  if (const CGPrimitive* parent = ParentElement()) parent->GetPrintRectInRoot(&strip);
  point.x = static_cast<int>(strip.left);
  point.y = static_cast<int>(y + axisOrigin.y);
}

void CGTrip::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || !IsDrawnOnPaper()) return;
  const int k = CGGetPrintScale();
  POINT p;
  int outside = 1;
  GetLabelPosition(p, outside);
  CGFont* font = CGGetFont(k * CGAdjustFontSizeForLocale(fontSize_), 0, 0);
  CString text;
  FormatLabel(text);
  SIZE size{};
  {
    draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
    size = dc->GetTextExtent(text);
  }
  const CGPrimitive* strip = ParentElement();
  const int width = strip ? static_cast<int>(strip->GetPrintWidth()) : 0;
  const int x = p.x, y = p.y, r = x + width - 1, l = 2 * k, h = size.cy;
  // On paper the tip points left, unlike in DrawLabelIn. Its size grows with the print scale k; h
  // needs no factor because the font is already scaled.
  const POINT shape[7] = {{x + l, y - h / 2}, {x + l, y - l}, {x, y},        {x + l, y + l},
                          {x + l, y + h / 2}, {r, y + h / 2}, {r, y - h / 2}};
  const COLORREF color = GetPrintColor();
  CGDrawFilledPolygon(dc, 7, shape, CG_WHITE, color);
  CGDrawTextAt(dc, r - 1, y + h / 2 + 1, TA_BOTTOM | TA_RIGHT, color, font, text);
}

// The strip repainted into the back buffer with this label pressed (white), then shown.
static void RepaintPressed(CGTrip* trip) {
  CGPrimitive* strip = CGCast<CGPrimitive>(trip->GetParent());
  CDC* back = CGGetBackDC(trip);
  if (!strip || !back) return;
  strip->ClipToVisible(back);
  strip->FillBackground(back);
  strip->Paint(back);
  // Comes after the strip's own painting, so that the pressed look lies over the normal label.
  trip->DrawLabelPressed(back);
  RECT r;
  strip->GetRectInRoot(&r);
  CGCopyBackToWindow(trip, r);
}

void CGTrip::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  pressY_ = static_cast<int>(point.y);
  RepaintPressed(this);
}

void CGTrip::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  const double before = value_;
  DragTo(static_cast<int>(point.y), pressY_);
  // Moves beyond the end of the axis leave the clamped value unchanged and cost no repaint.
  if (value_ != before) RepaintPressed(this);
}

void CGTrip::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  // During the drag only the strip was repainted, so the graph is redrawn here to bring the bands
  // in the plot to the new value. The event follows the redraw.
  if (CGGraph* graph = CGCast<CGGraph>(CGFindAncestor(GetParent(), &CGGraph::kClassDesc))) graph->Redraw();
  FireEvent(CG_EVENT_VALUE_CHANGED);
}

CGTripManager::CGTripManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int bandWidth)
    : CGGroup(parent, id, state, x, y, width, height, 0, 0, CG_DARK_GREY), bandWidth_(bandWidth) {
  if (CGGraph* graph = CGCast<CGGraph>(parent)) graph->RegisterTripLines(this);
}

CGTripManager::~CGTripManager() {
  if (CGGraph* graph = CGCast<CGGraph>(GetParent())) graph->UnregisterPart(this);
}

void CGTripManager::DrawTripBands(CDC* dc, int left, int right) {
  const CGGraph* graph = CGCast<CGGraph>(GetParent());
  const CGGraphScreen* plot = graph ? graph->GetPlotArea() : nullptr;
  if (!dc || !plot) return;
  const int phase = plot->GetHalftonePhase();
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    const CGTrip* trip = CGCast<CGTrip>(c);
    if (!trip || !trip->IsDrawn()) continue;
    POINT p;
    int outside = 1;
    trip->GetLabelPositionEx(p, outside);
    // The band is centred on the value's row, and its height is odd because bottom is exclusive: a
    // bandWidth_ of 4 or 5 covers five rows, 0 covers one.
    const RECT band{left, p.y - bandWidth_ / 2, right, p.y + bandWidth_ / 2 + 1};
    CGFillHalftoneRect(dc, band, trip->GetForeColor(), plot->GetBackColor(), phase);
  }
}

void CGTripManager::SetTrip(CGTrip* trip, int shown, int exponent, int decimals, double value) {
  // The setters pass on the result of a channel lookup, so a null label is ignored here.
  if (!trip) return;
  trip->SetState(shown ? CG_STATE_ACTIVE : 0);
  trip->SetDecimals(decimals);
  trip->SetValue(value);
  trip->SetExponentFormat(exponent);
}

void CGTripManager::SetFirstTrip(int channel, int shown, int exponent, int decimals, double value) {
  SetTrip(GetFirstTrip(channel), shown, exponent, decimals, value);
}

void CGTripManager::SetSecondTrip(int channel, int shown, int exponent, int decimals, double value) {
  SetTrip(GetSecondTrip(channel), shown, exponent, decimals, value);
}

void CGTripManager::SetFirstTripOnAxis(int channel, int shown, int exponent, int decimals, double value,
                                       CGYAxis* axis) {
  SetTrip(GetFirstTrip(channel), shown, exponent, decimals, value);
  // A null axis hides the label, since both drawn tests then fail.
  if (CGTrip* trip = GetFirstTrip(channel)) trip->SetAxis(axis);
}

void CGTripManager::SetSecondTripOnAxis(int channel, int shown, int exponent, int decimals, double value,
                                        CGYAxis* axis) {
  SetTrip(GetSecondTrip(channel), shown, exponent, decimals, value);
  if (CGTrip* trip = GetSecondTrip(channel)) trip->SetAxis(axis);
}

// Unlike SetFirstTrip, this leaves the exponent format as it is.
void CGTripManager::SetFirstTripValue(int channel, int shown, int decimals, double value) {
  if (CGTrip* trip = GetFirstTrip(channel)) {
    trip->SetState(shown ? CG_STATE_ACTIVE : 0);
    trip->SetDecimals(decimals);
    trip->SetValue(value);
  }
}

void CGTripManager::SetSecondTripValue(int channel, int shown, int decimals, double value) {
  if (CGTrip* trip = GetSecondTrip(channel)) {
    trip->SetState(shown ? CG_STATE_ACTIVE : 0);
    trip->SetDecimals(decimals);
    trip->SetValue(value);
  }
}

}  // namespace ost

namespace ost {

void CGTripManager::Paint(CDC* dc) {
  // A strip with a negative left or top is not painted at all, labels included.
  if (Rect().left < 0 || Rect().top < 0) return;
  CGGroup::Paint(dc);
}

void CGTripManager::FillBackground(CDC* dc) {
  if (!dc || Rect().IsRectEmpty()) return;
  ClipToVisible(dc);
  RECT r;
  GetRectInRoot(&r);
  dc->FillSolidRect(r, GetBackColor());
}

void CGTripManager::PrintTripLines(CDC* dc, int left, int right) {
  if (!dc) return;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    const CGTrip* trip = CGCast<CGTrip>(c);
    if (!trip || !trip->IsDrawnOnPaper()) continue;
    POINT p;
    int outside = 1;
    trip->GetLabelPosition(p, outside);
    // Paper gets a line one pixel wide in place of the halftone band, black unless colour printing
    // is on.
    CGDrawLine(dc, left, p.y, right, p.y, 1, trip->GetPrintColor());
  }
}

}  // namespace ost
