// Colours, objects, lines, frames, shapes and grid lines of the drawing library.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/framework/Contrast.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

bool g_drawingEnabled = true;
bool g_colorPrint = true;
bool g_fixedWidgetColors = false;

// A colour wheel of 18 saturated hues from red through green and blue to rose, 12 lighter tints,
// white and light grey.
COLORREF g_colorTable[32] = {RGB(255, 0, 0),     RGB(255, 85, 0),    RGB(255, 170, 0),   RGB(255, 255, 0),
                             RGB(170, 255, 0),   RGB(85, 255, 0),    RGB(0, 255, 0),     RGB(0, 255, 85),
                             RGB(0, 255, 170),   RGB(0, 255, 255),   RGB(0, 170, 255),   RGB(0, 85, 255),
                             RGB(0, 0, 255),     RGB(85, 0, 255),    RGB(170, 0, 255),   RGB(255, 0, 255),
                             RGB(255, 0, 170),   RGB(255, 0, 85),    RGB(255, 128, 128), RGB(255, 191, 128),
                             RGB(255, 255, 128), RGB(128, 255, 128), RGB(128, 255, 191), RGB(128, 255, 255),
                             RGB(128, 191, 255), RGB(128, 128, 255), RGB(191, 128, 255), RGB(255, 128, 255),
                             RGB(255, 128, 191), RGB(191, 191, 191), RGB(255, 255, 255), RGB(224, 224, 224)};

uint8_t Clamp8(int64_t v) { return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255)); }

template <class F>
COLORREF PerChannel(COLORREF c, F f) {
  return RGB(f(GetRValue(c)), f(GetGValue(c)), f(GetBValue(c)));
}

// A solid or styled pen, or one of CGCreatePen, selected for the call.
class PenScope : draw::Owned<CPen> {
 public:
  PenScope(CDC* dc, int style, int width, COLORREF color) : Owned(dc, [&] { return CPen(style, width, color); }) {}
  PenScope(CDC* dc, int width, COLORREF color)
      : Owned(dc, [&] {
          CPen pen;
          CGCreatePen(width, color, &pen);
          return pen;
        }) {}
};

// A brush of CGCreateBrush selected for the call.
class BrushScope : draw::Owned<CBrush> {
 public:
  BrushScope(CDC* dc, int filled, COLORREF color)
      : Owned(dc, [&] {
          CBrush brush;
          CGCreateBrush(filled, color, &brush);
          return brush;
        }) {}
};

// Raster operation R2_XORPEN for the call.
class XorScope : draw::Setting {
 public:
  explicit XorScope(CDC* dc) : Setting(dc, &CDC::SetROP2, R2_XORPEN) {}
};

void Fill(CDC* dc, const RECT& r, COLORREF color) {
  CBrush brush(color);
  dc->FillRect(r, &brush);
}

RECT Deflated(const RECT& r, int d) { return RECT{r.left + d, r.top + d, r.right - d, r.bottom - d}; }

bool Finite(double a, double b, double c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

// The positions of the grid lines along an extent, by the mapping of the axis; nothing for a
// step of 0 or less, values that are not numbers, or lines closer than a pixel.
template <class F>
void ForEachGridLine(int64_t extent, double minimum, double maximum, double step, F line) {
  if (!(step > 0) || !Finite(minimum, maximum, step) || extent <= 0) return;
  const double span = std::fabs(maximum - minimum);
  if (span > 0 && step / span * static_cast<double>(extent) < 1) return;
  const double count = std::ceil((maximum - minimum) / step);
  if (!(count < 1e9)) return;
  const int64_t n = static_cast<int64_t>(count);
  const double k0 = std::floor(minimum / step);
  for (int64_t i = 0; i <= n + 1; ++i) line(static_cast<double>(i) * step + k0 * step);
}

}  // namespace

// ---- The root's contexts and the switches

CDC* CGGetBackDC(const CGPrimitive* element) {
  const CGRoot* root = CGGetRoot(element);
  return root ? root->GetBackDC() : nullptr;
}

CDC* CGGetWindowDC(const CGPrimitive* element) {
  const CGRoot* root = CGGetRoot(element);
  return root ? root->GetWindowDC() : nullptr;
}

void CGCopyBackToWindow(const CGPrimitive* element, const RECT& r) {
  CDC* back = CGGetBackDC(element);
  CDC* window = CGGetWindowDC(element);
  if (!back || !window || r.right <= r.left || r.bottom <= r.top) return;
  CGSetClipRect(back, r);
  CGSetClipRect(window, r);
  window->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, back, r.left, r.top, SRCCOPY);
}

bool CGDrawingEnabled() { return g_drawingEnabled; }
void CGSetDrawingEnabled(bool enabled) { g_drawingEnabled = enabled; }
bool CGIsColorPrint() { return g_colorPrint; }
void CGSetColorPrint(bool color) { g_colorPrint = color; }

void CGSetColorTable(int count, const COLORREF* colors) {
  if (!colors) return;
  for (int i = 0; i < std::min(count, 32); ++i) g_colorTable[i] = colors[i];
}

COLORREF CGGetTableColor(int index) { return (index >= 0 && index < 32) ? g_colorTable[index] : 0; }
bool CGFixedWidgetColors() { return g_fixedWidgetColors; }
void CGSetFixedWidgetColors(bool fixed) { g_fixedWidgetColors = fixed; }

// ---- Objects and clipping

void CGCreatePen(int width, COLORREF color, CPen* pen) {
  pen->DeleteObject();
  pen->CreatePen(width == 0 ? PS_NULL : PS_SOLID, width, color);
}

void CGCreateBrush(int filled, COLORREF color, CBrush* brush) {
  brush->DeleteObject();
  if (filled) {
    brush->CreateSolidBrush(color);
  } else {
    LOGBRUSH lb{};
    lb.lbStyle = BS_NULL;
    brush->CreateBrushIndirect(lb);
  }
}

void CGSetClipRect(CDC* dc, const RECT& r) {
  if (dc) dc->SelectClipRect(&r);
}

// ---- Colour arithmetic

void CGGetHighlightShadowColors(COLORREF color, COLORREF* light, COLORREF* dark) {
  const COLORREF l = PerChannel(color, [](int c) { return Clamp8(c + 63); });
  if (light) *light = l;
  if (dark) *dark = PerChannel(l, [](int c) { return c < 127 ? uint8_t{0} : static_cast<uint8_t>(c - 127); });
}

void ResolveColorClash(COLORREF* first, COLORREF* second, COLORREF background) {
  if (!first || !second) return;
  if (*first == background)
    *first = *second;
  else if (*second == background)
    *second = *first;
}

COLORREF ContrastTextColor(COLORREF background) {
  const int sum = GetRValue(background) + GetGValue(background) + GetBValue(background);
  return sum <= 384 ? 0x2FFFFFF : CG_BLACK;
}

namespace {

double RelativeLuminance(COLORREF color) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(GetRValue(color)) + 0.7152 * linear(GetGValue(color)) + 0.0722 * linear(GetBValue(color));
}

}  // namespace

double ContrastRatio(COLORREF a, COLORREF b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

COLORREF ReadableTextColor(COLORREF preferred, COLORREF background) {
  if (ContrastRatio(preferred, background) >= kReadableContrast) return preferred;
  const COLORREF white = 0x2FFFFFF;
  return ContrastRatio(white, background) >= ContrastRatio(CG_BLACK, background) ? white : CG_BLACK;
}

COLORREF CGScaleColor(COLORREF color, double factor) {
  return PerChannel(color, [factor](int c) {
    const double v = c * factor;
    return std::isnan(v) ? uint8_t{0} : v >= 255 ? uint8_t{255} : v <= 0 ? uint8_t{0} : static_cast<uint8_t>(v);
  });
}

COLORREF CGAddToColor(COLORREF color, int delta) {
  return PerChannel(color, [delta](int c) { return Clamp8(static_cast<int64_t>(c) + delta); });
}

void CGLightenColor(COLORREF color, COLORREF* out) {
  *out = PerChannel(color, [](int c) { return Clamp8(c + 98); });
}

COLORREF CGDarkenColor(COLORREF color) {
  return PerChannel(color, [](int c) { return static_cast<uint8_t>(4 * c / 5); });
}

COLORREF CGBrightenColor(COLORREF color) {
  return PerChannel(color, [](int c) { return Clamp8(5 * c / 4); });
}

COLORREF CGMixColors(COLORREF a, COLORREF b) {
  return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2, (GetBValue(a) + GetBValue(b)) / 2);
}

// ---- Lines, frames and fills

void CGDrawPixel(CDC* dc, POINT p, COLORREF color) {
  if (dc) Fill(dc, RECT{p.x, p.y, p.x + 1, p.y + 1}, color);
}

void CGDrawLine(CDC* dc, int x1, int y1, int x2, int y2, int width, COLORREF color) {
  if (!dc) return;
  PenScope pen(dc, PS_SOLID, width, color);
  dc->MoveTo(x1, y1);
  dc->LineTo(x2, y2);
}

void CGDrawRectEdges(CDC* dc, const RECT& r, int edges, COLORREF color) {
  CGDrawRectEdges(dc, r.left, r.top, r.right, r.bottom, edges, color);
}

void CGDrawRectEdges(CDC* dc, int l, int t, int r, int b, int edges, COLORREF color) {
  if (!dc) return;
  PenScope pen(dc, PS_SOLID, 1, color);
  auto line = [dc](int x1, int y1, int x2, int y2) {
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
  };
  if (edges & CG_EDGE_LEFT) line(l, t, l, b);
  if (edges & CG_EDGE_RIGHT) line(r, t, r, b);
  if (edges & CG_EDGE_TOP) line(l, t, r, t);
  if (edges & CG_EDGE_BOTTOM) line(l, b, r, b);
}

void CGDrawFrameRect(CDC* dc, const RECT& r, int w, int filled, COLORREF frameColor, COLORREF fillColor) {
  if (!dc) return;
  const int64_t width = static_cast<int64_t>(r.right) - r.left;
  const int64_t height = static_cast<int64_t>(r.bottom) - r.top;
  if (2 * static_cast<int64_t>(w) >= width || 2 * static_cast<int64_t>(w) >= height) {
    Fill(dc, r, frameColor);
    return;
  }
  if (filled) Fill(dc, Deflated(r, w), fillColor);
  Fill(dc, RECT{r.left, r.top, r.left + w, r.bottom}, frameColor);
  Fill(dc, RECT{r.right - w, r.top, r.right, r.bottom}, frameColor);
  Fill(dc, RECT{r.left + w, r.top, r.right - w, r.top + w}, frameColor);
  Fill(dc, RECT{r.left + w, r.bottom - w, r.right - w, r.bottom}, frameColor);
}

void CGDrawFrameRect(CDC* dc, int x, int y, int w, int h, int width, int filled, COLORREF frameColor,
                     COLORREF fillColor) {
  CGDrawFrameRect(dc, RECT{x, y, x + w, y + h}, width, filled, frameColor, fillColor);
}

void CGDraw3DFrame(CDC* dc, const RECT& r, int rings, COLORREF topLeft, COLORREF bottomRight) {
  if (!dc) return;
  for (int k = 0; k < rings; ++k) {
    const RECT q = Deflated(r, k);
    if (q.right <= q.left || q.bottom <= q.top) break;
    {
      PenScope pen(dc, PS_SOLID, 1, topLeft);
      dc->MoveTo(q.left, q.bottom - 1);
      dc->LineTo(q.left, q.top);
      dc->LineTo(q.right - 1, q.top);
    }
    PenScope pen(dc, PS_SOLID, 1, bottomRight);
    dc->LineTo(q.right - 1, q.bottom - 1);
    dc->LineTo(q.left, q.bottom - 1);
  }
}

void CGFillRect3D(CDC* dc, const RECT& r, int rings, COLORREF fill, COLORREF topLeft, COLORREF bottomRight) {
  if (!dc) return;
  Fill(dc, r, fill);
  CGDraw3DFrame(dc, r, rings, topLeft, bottomRight);
}

void CGDrawBorders(CDC* dc, const RECT& r, int w, COLORREF left, COLORREF top, COLORREF right, COLORREF bottom) {
  if (!dc || w <= 0) return;
  Fill(dc, RECT{r.left, r.top, r.left + w, r.bottom - w}, left);
  Fill(dc, RECT{r.left + w, r.top, r.right - w, r.top + w}, top);
  Fill(dc, RECT{r.right - w, r.top, r.right, r.bottom - w}, right);
  Fill(dc, RECT{r.left, r.bottom - w, r.right, r.bottom}, bottom);
}

void CGFillRectWithBorders(CDC* dc, const RECT& r, int w, COLORREF fill, COLORREF left, COLORREF top, COLORREF right,
                           COLORREF bottom) {
  if (!dc) return;
  Fill(dc, r, fill);
  CGDrawBorders(dc, r, w, left, top, right, bottom);
}

void CGFillHalftoneRect(CDC* dc, const RECT& r, COLORREF color1, COLORREF color2, int swap) {
  if (!dc) return;
  dc->SetTextColor(swap ? color2 : color1);
  dc->SetBkColor(swap ? color1 : color2);
  dc->FillRect(r, CDC::GetHalftoneBrush());
}

void CGDrawButtonFrame(CDC* dc, const RECT& r, int kind, COLORREF fill, const COLORREF topLeft[2],
                       const COLORREF bottomRight[2]) {
  if (!dc) return;
  if (kind == 1) {
    CGFillRect3D(dc, r, 1, fill, topLeft[1], bottomRight[1]);
  } else if (kind == 2) {
    CGFillRect3D(dc, r, 1, fill, topLeft[0], bottomRight[0]);
    CGDraw3DFrame(dc, Deflated(r, 1), 1, topLeft[1], bottomRight[1]);
  }
}

void CGDrawLampFace(CDC* dc, const RECT& r, COLORREF color, int lit) {
  if (!dc) return;
  COLORREF light, dark;
  CGGetHighlightShadowColors(color, &light, &dark);
  CGFillRect3D(dc, r, 1, color, dark, light);
  if (!lit) return;
  const RECT q = Deflated(r, 1);
  const int l = q.left, t = q.top, rr = q.right, b = q.bottom;
  const int cx0 = (l + rr - 1) / 2, cx1 = (l + rr) / 2;
  const int cy0 = (t + b - 1) / 2, cy1 = (t + b) / 2;
  const struct {
    POINT p[4];
    COLORREF color;
  } faces[4] = {
      {{{cx0, cy1}, {cx0, cy0}, {l, t}, {l, b - 1}}, 0xC8C880},
      {{{cx1, cy1}, {cx0, cy1}, {l, b - 1}, {rr - 1, b - 1}}, 0x787840},
      {{{cx1, cy0}, {cx1, cy1}, {rr - 1, b - 1}, {rr - 1, t}}, 0x909040},
      {{{cx0, cy0}, {cx1, cy0}, {rr - 1, t}, {l, t}}, 0xFFFF80},
  };
  for (const auto& f : faces) CGDrawFilledPolygon(dc, 4, f.p, f.color, f.color);
}

void CGDrawRoundRect(CDC* dc, const RECT& r, int radius, int filled, COLORREF penColor, COLORREF fillColor) {
  if (!dc) return;
  const int64_t w = static_cast<int64_t>(r.right) - r.left;
  const int64_t h = static_cast<int64_t>(r.bottom) - r.top;
  if (!(2 * static_cast<int64_t>(radius) + 1 < w && 2 * static_cast<int64_t>(radius) + 1 < h) || radius < 0) {
    PenScope pen(dc, PS_SOLID, 1, penColor);
    BrushScope brush(dc, filled, fillColor);
    dc->Rectangle(r);
    return;
  }
  const int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1, k = radius;
  if (filled == 1) {
    Fill(dc, RECT{l, t + k, rr, b - k}, fillColor);
    Fill(dc, RECT{l + k, t, rr - k, b}, fillColor);
    PenScope nullPen(dc, PS_NULL, 0, fillColor);
    BrushScope brush(dc, 1, fillColor);
    // Quarter pies about the four corner centres (counter-clockwise from the first radial).
    const struct {
      int cx, cy;
      POINT from, to;
    } corners[4] = {{l + k, t + k, {l + k, t}, {l, t + k}},
                    {l + k, b - k, {l, b - k}, {l + k, b}},
                    {rr - k, b - k, {rr - k, b}, {rr, b - k}},
                    {rr - k, t + k, {rr, t + k}, {rr - k, t}}};
    for (const auto& c : corners) {
      dc->Pie(c.cx - k, c.cy - k, c.cx + k + 2, c.cy + k + 2, c.from.x, c.from.y, c.to.x, c.to.y);
    }
  }
  PenScope pen(dc, PS_SOLID, 1, penColor);
  dc->MoveTo(rr - k, t);
  dc->AngleArc(l + k, t + k, k, 90, 90);
  dc->AngleArc(l + k, b - k, k, 180, 90);
  dc->AngleArc(rr - k, b - k, k, 270, 90);
  dc->AngleArc(rr - k, t + k, k, 0, 90);
}

// ---- Shapes

void CGDrawPolyline(CDC* dc, int count, const POINT* points, int width, COLORREF color) {
  if (!dc || !points || count < 2) return;
  PenScope pen(dc, width, color);
  dc->Polyline(points, count);
}

void CGDrawPolygon(CDC* dc, int count, const POINT* points, int penWidth, int filled, COLORREF penColor,
                   COLORREF fillColor) {
  if (!dc || !points || count < 2) return;
  PenScope pen(dc, penWidth, penColor);
  BrushScope brush(dc, filled, fillColor);
  dc->Polygon(points, count);
}

void CGDrawFilledPolygon(CDC* dc, int count, const POINT* points, COLORREF fill, COLORREF outline) {
  if (!dc || !points || count < 2) return;
  PenScope pen(dc, PS_SOLID, 1, outline);
  BrushScope brush(dc, 1, fill);
  dc->Polygon(points, count);
}

void CGDrawEllipse(CDC* dc, const RECT& r, int penWidth, int filled, COLORREF penColor, COLORREF fillColor) {
  if (!dc) return;
  PenScope pen(dc, penWidth, penColor);
  BrushScope brush(dc, filled, fillColor);
  dc->Ellipse(r);
}

void CGDrawXorEllipse(CDC* dc, const RECT& r) {
  if (!dc) return;
  PenScope pen(dc, PS_DOT, 1, CG_BLACK);
  BrushScope brush(dc, 0, 0);
  XorScope xorMode(dc);
  dc->Ellipse(r);
}

void CGGetEllipsePoints(const RECT& r, double a1, double a2, POINT* p1, POINT* p2) {
  const double w = static_cast<double>(r.right) - r.left;
  const double h = static_cast<double>(r.bottom) - r.top;
  auto at = [&](double a) {
    const double x = r.left + std::trunc((std::cos(a) + 1) * w / 2);
    const double y = r.top + std::trunc((std::sin(a) + 1) * h / 2);
    return POINT{static_cast<int32_t>(std::clamp(x, -2147483648.0, 2147483647.0)),
                 static_cast<int32_t>(std::clamp(y, -2147483648.0, 2147483647.0))};
  };
  if (p1) *p1 = at(a1);
  if (p2) *p2 = at(a2);
}

void CGDrawPie(CDC* dc, const RECT& r, double a1, double a2, int penWidth, int filled, COLORREF penColor,
               COLORREF fillColor) {
  if (!dc) return;
  POINT p1, p2;
  CGGetEllipsePoints(r, a1, a2, &p1, &p2);
  {
    PenScope nullPen(dc, 0, penColor);
    BrushScope brush(dc, filled, fillColor);
    dc->Pie(r, p1, p2);
  }
  if (penWidth > 0) {
    PenScope pen(dc, penWidth, penColor);
    dc->Arc(r, p1, p2);
  }
}

void CGDrawPieOutlined(CDC* dc, const RECT& r, double a1, double a2, int penWidth, int filled, COLORREF penColor,
                       COLORREF fillColor) {
  if (!dc) return;
  POINT p1, p2;
  CGGetEllipsePoints(r, a1, a2, &p1, &p2);
  PenScope pen(dc, penWidth, penColor);
  BrushScope brush(dc, filled, fillColor);
  dc->Pie(r, p1, p2);
}

void CGDrawXorPie(CDC* dc, const RECT& r, double a1, double a2) {
  if (!dc) return;
  POINT p1, p2;
  CGGetEllipsePoints(r, a1, a2, &p1, &p2);
  PenScope pen(dc, PS_DOT, 1, CG_BLACK);
  BrushScope brush(dc, 0, 0);
  XorScope xorMode(dc);
  dc->Pie(r, p1, p2);
}

void CGDrawArc(CDC* dc, const RECT& r, double a1, double a2, int width, COLORREF color) {
  if (!dc) return;
  POINT p1, p2;
  CGGetEllipsePoints(r, a1, a2, &p1, &p2);
  PenScope pen(dc, PS_SOLID, width, color);
  dc->Arc(r, p1, p2);
}

void CGDrawArcPoints(CDC* dc, const RECT& r, POINT p1, POINT p2, COLORREF color) {
  if (!dc) return;
  PenScope pen(dc, PS_SOLID, 1, color);
  dc->Arc(r, p1, p2);
}

void CGDrawRadioMark(CDC* dc, const RECT& r, COLORREF color, int selected) {
  if (!dc) return;
  constexpr double pi = std::numbers::pi;
  Fill(dc, r, color);
  CGDrawEllipse(dc, r, 1, 1, CG_BLACK, color);
  CGDrawArc(dc, r, 3 * pi / 4, -pi / 4, 1, CG_GREY);
  CGDrawArc(dc, r, pi / 2, 0, 1, CG_WHITE);
  if (selected) CGDrawEllipse(dc, Deflated(r, 3), 1, 1, 0xE8E800, 0xE8E800);
}

void CGDrawSkinRadioMark(CDC* dc, const RECT& r, COLORREF dot, COLORREF face, COLORREF shadow, int selected) {
  if (!dc) return;
  const int l = r.left + (r.right - r.left - 15) / 2;
  const int t = r.top + (r.bottom - r.top - 15) / 2;
  const RECT square{l, t, l + 15, t + 15};
  CGDrawEllipse(dc, square, 1, 1, CG_DARK_GREY, face);
  const RECT inner = Deflated(square, 2);
  const POINT bottomLeft{inner.left, inner.bottom}, topRight{inner.right, inner.top};
  CGDrawArcPoints(dc, inner, bottomLeft, topRight, CGAddToColor(face, 15));
  CGDrawArcPoints(dc, inner, topRight, bottomLeft, shadow);
  if (selected) CGDrawEllipse(dc, inner, 1, 1, dot, dot);
}

// ---- Grid lines

void CGDrawGridLines(CDC* dc, int x1, int top, int x2, int bottom, double minimum, double maximum, double step,
                     int penStyle, COLORREF color) {
  if (!dc) return;
  PenScope pen(dc, penStyle, 1, color);
  const int64_t extent = static_cast<int64_t>(bottom) - top;
  ForEachGridLine(extent, minimum, maximum, step, [&](double value) {
    const int64_t y = top + CGValueToPixelY(extent, minimum, maximum, value);
    if (y < top || y > bottom) return;
    dc->MoveTo(x1, static_cast<int>(y));
    dc->LineTo(x2, static_cast<int>(y));
  });
}

void CGDrawGridLines(CDC* dc, const RECT& r, double minimum, double maximum, double step, int penStyle,
                     COLORREF color) {
  CGDrawGridLines(dc, r.left, r.top, r.right, r.bottom - 1, minimum, maximum, step, penStyle, color);
}

void CGDrawVGridLines(CDC* dc, int left, int y1, int right, int y2, double minimum, double maximum, double step,
                      int penStyle, COLORREF color) {
  if (!dc) return;
  PenScope pen(dc, penStyle, 1, color);
  const int64_t extent = static_cast<int64_t>(right) - left;
  ForEachGridLine(extent, minimum, maximum, step, [&](double value) {
    const int64_t x = left + CGValueToPixelX(extent, minimum, maximum, value);
    if (x < left || x > right) return;
    dc->MoveTo(static_cast<int>(x), y1);
    dc->LineTo(static_cast<int>(x), y2);
  });
}

void CGDrawVGridLines(CDC* dc, const RECT& r, double minimum, double maximum, double step, int penStyle,
                      COLORREF color) {
  CGDrawVGridLines(dc, r.left, r.top, r.right - 1, r.bottom, minimum, maximum, step, penStyle, color);
}

void CGDrawLogGridLines(CDC* dc, int x1, int top, int x2, int bottom, double minimum, double maximum, int penStyle,
                        COLORREF color) {
  if (!dc || !Finite(minimum, maximum, 0)) return;
  const int64_t extent = static_cast<int64_t>(bottom) - top;
  const double first = std::floor(minimum), last = std::ceil(maximum);
  if (extent <= 0 || last - first > static_cast<double>(extent)) return;
  PenScope pen(dc, penStyle, 1, color);
  for (double d = first; d <= last; d += 1) {
    for (int j = 1; j <= 10; ++j) {
      const int64_t y = top + CGValueToPixelY(extent, minimum, maximum, std::log10(j * std::pow(10.0, d)));
      if (y < top) break;
      if (y > bottom) continue;
      dc->MoveTo(x1, static_cast<int>(y));
      dc->LineTo(x2, static_cast<int>(y));
    }
  }
}

void CGDrawLogGridLines(CDC* dc, const RECT& r, double minimum, double maximum, int penStyle, COLORREF color) {
  CGDrawLogGridLines(dc, r.left, r.top, r.right, r.bottom - 1, minimum, maximum, penStyle, color);
}

void CGFillGridLines(CDC* dc, int left, int top, int right, int bottom, double minimum, double maximum, double step,
                     COLORREF color) {
  if (!dc) return;
  const int64_t extent = static_cast<int64_t>(bottom) - top;
  ForEachGridLine(extent, minimum, maximum, step, [&](double value) {
    const int64_t y = top + CGValueToPixelY(extent, minimum, maximum, value);
    if (y >= top && y <= bottom) Fill(dc, RECT{left, static_cast<int>(y), right, static_cast<int>(y) + 1}, color);
  });
}

void CGFillVGridLines(CDC* dc, int left, int top, int right, int bottom, double minimum, double maximum, double step,
                      COLORREF color) {
  if (!dc) return;
  const int64_t extent = static_cast<int64_t>(right) - left;
  ForEachGridLine(extent, minimum, maximum, step, [&](double value) {
    const int64_t x = left + CGValueToPixelX(extent, minimum, maximum, value);
    if (x >= left && x <= right) Fill(dc, RECT{static_cast<int>(x), top, static_cast<int>(x) + 1, bottom}, color);
  });
}

// ---- Geometry

bool CGPtNearSegment(POINT p, POINT a, POINT b, int width) {
  CGRect64 box(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
  box.InflateRect(width / 2, width / 2, width / 2, width / 2);
  if (!box.PtInRect({p.x, p.y})) return false;
  double distance;
  if (a.x == b.x) {
    distance = std::fabs(static_cast<double>(p.x) - a.x);
  } else if (a.y == b.y) {
    distance = std::fabs(static_cast<double>(p.y) - a.y);
  } else {
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    distance = std::fabs(dy * (p.x - a.x) - dx * (p.y - a.y)) / std::hypot(dx, dy);
  }
  return distance <= width * 0.5;
}

void CGDrawFocusDots(CDC* dc, const RECT& r) {
  if (!dc || r.right <= r.left || r.bottom <= r.top) return;
  const COLORREF color = RGB(0, 0, 0);
  for (int x = r.left; x < r.right; x += 2) {
    dc->SetPixel(x, r.top, color);
    dc->SetPixel(x, r.bottom - 1, color);
  }
  for (int y = r.top; y < r.bottom; y += 2) {
    dc->SetPixel(r.left, y, color);
    dc->SetPixel(r.right - 1, y, color);
  }
}

}  // namespace ost
