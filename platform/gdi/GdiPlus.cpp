#include "platform/gdi/GdiPlus.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/Image.h"
#include "platform/gdi/PixelFormat.h"

namespace ost::gdiplus {

namespace {

void SetSourceColor(cairo_t* cr, const CDC& device, Color c) {
  COLORREF shown = device.DeviceColor(RGB(c.GetR(), c.GetG(), c.GetB()));
  cairo_set_source_rgba(cr, gdi::RedOf(shown), gdi::GreenOf(shown), gdi::BlueOf(shown), c.GetA() / 255.0);
}

void AddStop(cairo_pattern_t* p, double offset, const CDC& device, Color c) {
  COLORREF shown = device.DeviceColor(RGB(c.GetR(), c.GetG(), c.GetB()));
  cairo_pattern_add_color_stop_rgba(p, offset, gdi::RedOf(shown), gdi::GreenOf(shown), gdi::BlueOf(shown),
                                    c.GetA() / 255.0);
}

bool IsAlphaOnly(const ColorMatrix& m, float* alpha) {
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      if (r == 3 && c == 3) continue;
      float identity = r == c ? 1.0f : 0.0f;
      if (m.m[r][c] != identity) return false;
    }
  *alpha = m.m[3][3];
  return true;
}

ColorMatrix Multiply(const ColorMatrix& a, const ColorMatrix& b) {
  ColorMatrix r;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      float v = 0;
      for (int k = 0; k < 5; ++k) v += a.m[i][k] * b.m[k][j];
      r.m[i][j] = v;
    }
  return r;
}

// Luminance in red, green and blue: what a monochrome print job shows.
ColorMatrix GreyMatrix() {
  ColorMatrix g;
  const float w[3] = {0.299f, 0.587f, 0.114f};
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 3; ++c) g.m[row][c] = w[row];
  return g;
}

uint8_t ToByte(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }

// A copy of the source part of an image with the matrix applied to every pixel.
cairo_surface_t* Transformed(cairo_surface_t* src, int x0, int y0, int w, int h, const ColorMatrix& m) {
  if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > kMaxImagePixels) return nullptr;
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(out);
    return nullptr;
  }
  CBitmapPixels in(src);
  {
    CBitmapPixels px(out);
    for (int y = 0; y < h; ++y) {
      uint32_t* d = px.Row(y);
      int sy = y0 + y;
      for (int x = 0; x < w; ++x) {
        int sx = x0 + x;
        if (sx < 0 || sy < 0 || sx >= in.width() || sy >= in.height()) {
          d[x] = 0;
          continue;
        }
        uint32_t p = in.Row(sy)[sx];
        double a = in.hasAlpha() ? (p >> 24) / 255.0 : 1.0;
        double r = ((p >> 16) & 0xFF) / 255.0, g = ((p >> 8) & 0xFF) / 255.0, b = (p & 0xFF) / 255.0;
        if (a > 0) {
          r /= a;
          g /= a;
          b /= a;
        }
        double v[4];
        for (int c = 0; c < 4; ++c) v[c] = r * m.m[0][c] + g * m.m[1][c] + b * m.m[2][c] + a * m.m[3][c] + m.m[4][c];
        double na = std::clamp(v[3], 0.0, 1.0);
        d[x] = (uint32_t{ToByte(na)} << 24) | (uint32_t{ToByte(v[0] * na)} << 16) | (uint32_t{ToByte(v[1] * na)} << 8) |
               ToByte(v[2] * na);
      }
    }
  }
  return out;
}

}  // namespace

void SolidBrush::Apply(cairo_t* cr, const CDC& device) const { SetSourceColor(cr, device, color_); }

LinearGradientBrush::LinearGradientBrush(const RectF& r, Color c1, Color c2, LinearGradientMode mode)
    : c1_(c1), c2_(c2) {
  switch (mode) {
    case LinearGradientModeVertical:
      p1_ = {r.X, r.Y};
      p2_ = {r.X, r.Y + r.Height};
      break;
    case LinearGradientModeForwardDiagonal:
      p1_ = {r.X, r.Y};
      p2_ = {r.X + r.Width, r.Y + r.Height};
      break;
    case LinearGradientModeBackwardDiagonal:
      p1_ = {r.X + r.Width, r.Y};
      p2_ = {r.X, r.Y + r.Height};
      break;
    default:
      p1_ = {r.X, r.Y};
      p2_ = {r.X + r.Width, r.Y};
      break;
  }
}

void LinearGradientBrush::Apply(cairo_t* cr, const CDC& device) const {
  cairo_pattern_t* p = cairo_pattern_create_linear(p1_.X, p1_.Y, p2_.X, p2_.Y);
  AddStop(p, 0, device, c1_);
  AddStop(p, 1, device, c2_);
  cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

// ---- Paths

void GraphicsPath::LineOrMove(double x, double y) {
  ops_.push_back({open_ ? Op::line : Op::move, {x, 0, 0}, {y, 0, 0}});
  open_ = true;
}

void GraphicsPath::AddLine(float x1, float y1, float x2, float y2) {
  LineOrMove(x1, y1);
  ops_.push_back({Op::line, {x2, 0, 0}, {y2, 0, 0}});
}

void GraphicsPath::AddLines(const PointF* points, int count) {
  for (int i = 0; i < count; ++i) LineOrMove(points[i].X, points[i].Y);
}

void GraphicsPath::AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle) {
  double rx = width / 2.0, ry = height / 2.0, cx = x + rx, cy = y + ry;
  if (rx <= 0 || ry <= 0) return;
  // Angles to points of the ellipse become angles of its parametric form.
  auto param = [&](double degrees) {
    double a = degrees * M_PI / 180;
    double t = std::atan2(rx * std::sin(a), ry * std::cos(a));
    while (t < a - M_PI) t += 2 * M_PI;
    while (t > a + M_PI) t -= 2 * M_PI;
    return t;
  };
  double sweep = std::clamp<double>(sweepAngle, -360, 360);
  double t0 = param(startAngle), t1 = std::fabs(sweep) >= 360 ? t0 + (sweep > 0 ? 2 * M_PI : -2 * M_PI)
                                                              : param(static_cast<double>(startAngle) + sweep);
  if (sweep > 0)
    while (t1 < t0) t1 += 2 * M_PI;
  if (sweep < 0)
    while (t1 > t0) t1 -= 2 * M_PI;
  // Bezier pieces of at most a quarter turn.
  int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(t1 - t0) / (M_PI / 2) - 1e-9)));
  double step = (t1 - t0) / pieces;
  double k = 4.0 / 3.0 * std::tan(step / 4);
  LineOrMove(cx + rx * std::cos(t0), cy + ry * std::sin(t0));
  for (int i = 0; i < pieces; ++i) {
    double a = t0 + i * step, b = a + step;
    Step s{
        Op::curve,
        {cx + rx * (std::cos(a) - k * std::sin(a)), cx + rx * (std::cos(b) + k * std::sin(b)), cx + rx * std::cos(b)},
        {cy + ry * (std::sin(a) + k * std::cos(a)), cy + ry * (std::sin(b) - k * std::cos(b)), cy + ry * std::sin(b)}};
    ops_.push_back(s);
  }
}

void GraphicsPath::AddBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
  LineOrMove(x1, y1);
  ops_.push_back({Op::curve, {x2, x3, x4}, {y2, y3, y4}});
}

void GraphicsPath::AddRectangle(const RectF& r) {
  StartFigure();
  LineOrMove(r.X, r.Y);
  LineOrMove(r.X + r.Width, r.Y);
  LineOrMove(r.X + r.Width, r.Y + r.Height);
  LineOrMove(r.X, r.Y + r.Height);
  CloseFigure();
}

void GraphicsPath::AddEllipse(float x, float y, float width, float height) {
  StartFigure();
  AddArc(x, y, width, height, 0, 360);
  CloseFigure();
}

void GraphicsPath::AddPolygon(const PointF* points, int count) {
  StartFigure();
  AddLines(points, count);
  CloseFigure();
}

void GraphicsPath::StartFigure() { open_ = false; }

void GraphicsPath::CloseFigure() {
  if (open_) ops_.push_back({Op::close, {0, 0, 0}, {0, 0, 0}});
  open_ = false;
}

void GraphicsPath::Trace(cairo_t* cr) const {
  cairo_new_path(cr);
  for (const auto& s : ops_) {
    switch (s.op) {
      case Op::move: cairo_move_to(cr, s.x[0], s.y[0]); break;
      case Op::line: cairo_line_to(cr, s.x[0], s.y[0]); break;
      case Op::curve: cairo_curve_to(cr, s.x[0], s.y[0], s.x[1], s.y[1], s.x[2], s.y[2]); break;
      case Op::close: cairo_close_path(cr); break;
    }
  }
}

// ---- Images

std::unique_ptr<Image> Image::FromBytes(std::span<const uint8_t> bytes) {
  return std::make_unique<Image>(DecodeImage(bytes));
}

std::unique_ptr<Image> Image::FromFile(const CString& path) { return std::make_unique<Image>(LoadImageFile(path)); }

Status ImageAttributes::SetColorMatrix(const ColorMatrix* matrix) {
  if (!matrix) return InvalidParameter;
  matrix_ = *matrix;
  has_ = true;
  return Ok;
}

// ---- Graphics

Graphics::Graphics(CDC* dc) : dc_(dc && dc->IsValid() ? dc : nullptr) {}

Status Graphics::SetSmoothingMode(SmoothingMode m) {
  smoothing_ = m;
  return Ok;
}

Status Graphics::SetPixelOffsetMode(PixelOffsetMode m) {
  offsetMode_ = m;
  return Ok;
}

Status Graphics::SetClip(const Rect& r) {
  return SetClip(RectF{static_cast<float>(r.X), static_cast<float>(r.Y), static_cast<float>(r.Width),
                       static_cast<float>(r.Height)});
}

Status Graphics::SetClip(const RectF& r) {
  clip_ = r;
  hasClip_ = true;
  return Ok;
}

Status Graphics::ResetClip() {
  hasClip_ = false;
  return Ok;
}

Status Graphics::TranslateTransform(float dx, float dy) {
  dx_ += dx;
  dy_ += dy;
  return Ok;
}

Status Graphics::ResetTransform() {
  dx_ = dy_ = 0;
  return Ok;
}

bool Graphics::Begin(cairo_t** out) {
  if (!dc_ || !dc_->CanDraw()) return false;
  dc_->FlushPendingMask();
  cairo_t* cr = dc_->GetCairo();
  if (!cr) return false;
  cairo_save(cr);
  cairo_translate(cr, static_cast<double>(dc_->OffsetX()) + dx_, static_cast<double>(dc_->OffsetY()) + dy_);
  if (hasClip_) {
    cairo_new_path(cr);
    cairo_rectangle(cr, clip_.X, clip_.Y, clip_.Width, clip_.Height);
    cairo_clip(cr);
  }
  if (offsetMode_ != PixelOffsetModeHalf && offsetMode_ != PixelOffsetModeHighQuality) cairo_translate(cr, 0.5, 0.5);
  bool smooth = smoothing_ == SmoothingModeAntiAlias || smoothing_ == SmoothingModeHighQuality;
  cairo_set_antialias(cr, smooth || !dc_->HasPixelAccess() ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  *out = cr;
  return true;
}

void Graphics::End(cairo_t* cr, double l, double t, double r, double b) {
  cairo_restore(cr);
  double ox = static_cast<double>(dc_->OffsetX()) + dx_, oy = static_cast<double>(dc_->OffsetY()) + dy_;
  auto clamp = [](double v) { return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0)); };
  dc_->NoteChanged(RECT{clamp(std::floor(l + ox) - 2), clamp(std::floor(t + oy) - 2), clamp(std::ceil(r + ox) + 2),
                        clamp(std::ceil(b + oy) + 2)});
}

void Graphics::StrokeWith(cairo_t* cr, const Pen* pen) {
  SetSourceColor(cr, *dc_, pen->GetColor());
  cairo_set_line_width(cr, std::max(pen->GetWidth(), 1.0f / 64));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_stroke(cr);
}

Status Graphics::DrawLine(const Pen* pen, float x1, float y1, float x2, float y2) {
  if (!pen) return InvalidParameter;
  cairo_t* cr;
  if (!Begin(&cr)) return dc_ ? Ok : InvalidParameter;
  cairo_new_path(cr);
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  StrokeWith(cr, pen);
  float w = pen->GetWidth();
  End(cr, std::min(x1, x2) - w, std::min(y1, y2) - w, std::max(x1, x2) + w, std::max(y1, y2) + w);
  return Ok;
}

Status Graphics::DrawRectangle(const Pen* pen, float x, float y, float width, float height) {
  if (!pen) return InvalidParameter;
  cairo_t* cr;
  if (!Begin(&cr)) return dc_ ? Ok : InvalidParameter;
  cairo_new_path(cr);
  cairo_rectangle(cr, x, y, width, height);
  StrokeWith(cr, pen);
  float w = pen->GetWidth();
  End(cr, x - w, y - w, x + width + w, y + height + w);
  return Ok;
}

Status Graphics::FillRectangle(const Brush* brush, float x, float y, float width, float height) {
  if (!brush) return InvalidParameter;
  cairo_t* cr;
  if (!Begin(&cr)) return dc_ ? Ok : InvalidParameter;
  cairo_new_path(cr);
  cairo_rectangle(cr, x, y, width, height);
  brush->Apply(cr, *dc_);
  cairo_fill(cr);
  End(cr, x, y, x + width, y + height);
  return Ok;
}

Status Graphics::DrawEllipse(const Pen* pen, float x, float y, float width, float height) {
  GraphicsPath p;
  p.AddEllipse(x, y, width, height);
  return DrawPath(pen, &p);
}

Status Graphics::FillEllipse(const Brush* brush, float x, float y, float width, float height) {
  GraphicsPath p;
  p.AddEllipse(x, y, width, height);
  return FillPath(brush, &p);
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path) {
  if (!pen || !path) return InvalidParameter;
  cairo_t* cr;
  if (!Begin(&cr)) return dc_ ? Ok : InvalidParameter;
  path->Trace(cr);
  double l, t, r, b;
  cairo_stroke_extents(cr, &l, &t, &r, &b);
  StrokeWith(cr, pen);
  End(cr, l - pen->GetWidth(), t - pen->GetWidth(), r + pen->GetWidth(), b + pen->GetWidth());
  return Ok;
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path) {
  if (!brush || !path) return InvalidParameter;
  cairo_t* cr;
  if (!Begin(&cr)) return dc_ ? Ok : InvalidParameter;
  path->Trace(cr);
  cairo_set_fill_rule(cr, path->GetFillMode() == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  double l, t, r, b;
  cairo_fill_extents(cr, &l, &t, &r, &b);
  brush->Apply(cr, *dc_);
  cairo_fill(cr);
  End(cr, l, t, r, b);
  return Ok;
}

Status Graphics::DrawImage(const Image* image, float x, float y) {
  if (!image) return InvalidParameter;
  return DrawImage(image, RectF{x, y, static_cast<float>(image->GetWidth()), static_cast<float>(image->GetHeight())});
}

Status Graphics::DrawImage(const Image* image, const RectF& dest) {
  if (!image) return InvalidParameter;
  return DrawImage(image, dest, 0, 0, static_cast<float>(image->GetWidth()), static_cast<float>(image->GetHeight()),
                   UnitPixel, nullptr);
}

Status Graphics::DrawImage(const Image* image, const RectF& dest, float srcX, float srcY, float srcWidth,
                           float srcHeight, Unit unit, const ImageAttributes* attributes) {
  if (!image || unit != UnitPixel) return InvalidParameter;
  if (!image->Surface() || srcWidth <= 0 || srcHeight <= 0) return InvalidParameter;
  cairo_t* cr;
  if (!Begin(&cr)) return dc_ ? Ok : InvalidParameter;
  // Images are placed by their corners, whatever the pixel offset mode.
  if (offsetMode_ != PixelOffsetModeHalf && offsetMode_ != PixelOffsetModeHighQuality) cairo_translate(cr, -0.5, -0.5);
  cairo_surface_t* source = image->Surface();
  cairo_surface_t* made = nullptr;
  double alpha = 1.0;
  double sx = srcX, sy = srcY;
  const ColorMatrix* matrix = attributes ? attributes->Matrix() : nullptr;
  ColorMatrix combined;
  if (dc_->IsMonochromeDevice()) {
    combined = matrix ? Multiply(*matrix, GreyMatrix()) : GreyMatrix();
    matrix = &combined;
  }
  float alphaOnly = 1;
  if (matrix && IsAlphaOnly(*matrix, &alphaOnly)) {
    alpha = std::clamp(alphaOnly, 0.0f, 1.0f);
  } else if (matrix) {
    int x0 = static_cast<int>(std::floor(srcX)), y0 = static_cast<int>(std::floor(srcY));
    int w = static_cast<int>(std::ceil(srcX + srcWidth)) - x0, h = static_cast<int>(std::ceil(srcY + srcHeight)) - y0;
    made = Transformed(source, x0, y0, w, h, *matrix);
    if (!made) {
      cairo_restore(cr);
      return OutOfMemory;
    }
    source = made;
    sx = srcX - x0;
    sy = srcY - y0;
  }
  cairo_new_path(cr);
  cairo_rectangle(cr, dest.X, dest.Y, dest.Width, dest.Height);
  cairo_clip(cr);
  cairo_translate(cr, dest.X, dest.Y);
  cairo_scale(cr, dest.Width / srcWidth, dest.Height / srcHeight);
  cairo_translate(cr, -sx, -sy);
  cairo_set_source_surface(cr, source, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  if (alpha >= 1)
    cairo_paint(cr);
  else
    cairo_paint_with_alpha(cr, alpha);
  if (made) cairo_surface_destroy(made);
  End(cr, dest.X, dest.Y, dest.X + dest.Width, dest.Y + dest.Height);
  return Ok;
}

}  // namespace ost::gdiplus
