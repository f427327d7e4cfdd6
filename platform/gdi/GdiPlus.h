// The GDI+ drawing the graph screens use, shaped like its C++ classes, on a device context's
// Cairo surface: ARGB colours, solid and linear-gradient brushes, pens, paths (lines, arcs,
// rectangles, rounded frames), antialiasing, and images drawn scaled with a constant alpha or a
// colour matrix.
//
// Coordinates are the context's logical pixels. As in GDI+, a pixel's centre has whole
// coordinates (PixelOffsetModeDefault), so a 1-pixel line at y = 10 covers row 10; with
// PixelOffsetModeHalf a pixel's corner has them. Gradients keep their end colours beyond their
// ends (no tiling).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/CString.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"

namespace ost::gdiplus {

enum Status { Ok = 0, GenericError = 1, InvalidParameter = 2, OutOfMemory = 3, NotImplemented = 6 };
enum SmoothingMode {
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4
};
enum PixelOffsetMode {
  PixelOffsetModeDefault = 0,
  PixelOffsetModeHighSpeed = 1,
  PixelOffsetModeHighQuality = 2,
  PixelOffsetModeNone = 3,
  PixelOffsetModeHalf = 4
};
enum Unit { UnitPixel = 2 };
enum LinearGradientMode {
  LinearGradientModeHorizontal = 0,
  LinearGradientModeVertical = 1,
  LinearGradientModeForwardDiagonal = 2,
  LinearGradientModeBackwardDiagonal = 3
};
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };

struct Color {
  uint32_t argb = 0xFF000000;
  Color() = default;
  Color(uint8_t r, uint8_t g, uint8_t b) : argb(0xFF000000u | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b) {}
  Color(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
      : argb((uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b) {}
  static Color FromArgb(uint32_t v) {
    Color c;
    c.argb = v;
    return c;
  }
  static Color FromCOLORREF(COLORREF c) { return Color(GetRValue(c), GetGValue(c), GetBValue(c)); }
  uint8_t GetA() const { return static_cast<uint8_t>(argb >> 24); }
  uint8_t GetR() const { return static_cast<uint8_t>(argb >> 16); }
  uint8_t GetG() const { return static_cast<uint8_t>(argb >> 8); }
  uint8_t GetB() const { return static_cast<uint8_t>(argb); }
  uint32_t GetValue() const { return argb; }
};

struct PointF {
  float X = 0, Y = 0;
};
struct RectF {
  float X = 0, Y = 0, Width = 0, Height = 0;
};
struct Rect {
  int X = 0, Y = 0, Width = 0, Height = 0;
};

class Brush {
 public:
  virtual ~Brush() = default;
  // Sets the brush as the Cairo source; `device` maps colours as the device shows them.
  virtual void Apply(cairo_t* cr, const CDC& device) const = 0;
};

class SolidBrush : public Brush {
 public:
  explicit SolidBrush(Color c) : color_(c) {}
  void SetColor(Color c) { color_ = c; }
  Color GetColor() const { return color_; }
  void Apply(cairo_t* cr, const CDC& device) const override;

 private:
  Color color_;
};

class LinearGradientBrush : public Brush {
 public:
  LinearGradientBrush(PointF p1, PointF p2, Color c1, Color c2) : p1_(p1), p2_(p2), c1_(c1), c2_(c2) {}
  LinearGradientBrush(const RectF& r, Color c1, Color c2, LinearGradientMode mode);
  void Apply(cairo_t* cr, const CDC& device) const override;

 private:
  PointF p1_, p2_;
  Color c1_, c2_;
};

class Pen {
 public:
  explicit Pen(Color c, float width = 1.0f) : color_(c), width_(width) {}
  void SetColor(Color c) { color_ = c; }
  void SetWidth(float w) { width_ = w; }
  Color GetColor() const { return color_; }
  float GetWidth() const { return width_; }

 private:
  Color color_;
  float width_;
};

class GraphicsPath {
 public:
  explicit GraphicsPath(FillMode mode = FillModeAlternate) : fillMode_(mode) {}
  void AddLine(float x1, float y1, float x2, float y2);
  void AddLines(const PointF* points, int count);
  // The arc of the ellipse in the rectangle from `startAngle` sweeping `sweepAngle` degrees,
  // both measured clockwise on the screen from the x axis to the points of the ellipse.
  void AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle);
  void AddBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
  void AddRectangle(const RectF& r);
  void AddEllipse(float x, float y, float width, float height);
  void AddPolygon(const PointF* points, int count);
  void StartFigure();
  void CloseFigure();
  void Reset() {
    ops_.clear();
    open_ = false;
  }
  void SetFillMode(FillMode m) { fillMode_ = m; }
  FillMode GetFillMode() const { return fillMode_; }
  bool IsEmpty() const { return ops_.empty(); }
  // Replays the path on a Cairo context.
  void Trace(cairo_t* cr) const;

 private:
  enum class Op { move, line, curve, close };
  struct Step {
    Op op;
    double x[3], y[3];
  };
  void LineOrMove(double x, double y);
  std::vector<Step> ops_;
  bool open_ = false;
  FillMode fillMode_;
};

// A picture: decoded bytes or file (Image.h), or a copy of a bitmap's pixels.
class Image {
 public:
  static std::unique_ptr<Image> FromBytes(std::span<const uint8_t> bytes);
  static std::unique_ptr<Image> FromFile(const CString& path);
  explicit Image(std::shared_ptr<gdi::BitmapData> pixels) : pixels_(std::move(pixels)) {}
  // 0 for a picture that could not be read.
  unsigned GetWidth() const { return pixels_ ? static_cast<unsigned>(pixels_->Width()) : 0; }
  unsigned GetHeight() const { return pixels_ ? static_cast<unsigned>(pixels_->Height()) : 0; }
  Status GetLastStatus() const { return pixels_ ? Ok : GenericError; }
  cairo_surface_t* Surface() const { return pixels_ ? pixels_->surface : nullptr; }

 private:
  std::shared_ptr<gdi::BitmapData> pixels_;
};

// A colour matrix applied to [r g b a 1] rows of unpremultiplied values in 0..1.
struct ColorMatrix {
  float m[5][5] = {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}};
};

class ImageAttributes {
 public:
  Status SetColorMatrix(const ColorMatrix* matrix);
  void ClearColorMatrix() { has_ = false; }
  const ColorMatrix* Matrix() const { return has_ ? &matrix_ : nullptr; }

 private:
  ColorMatrix matrix_;
  bool has_ = false;
};

class Graphics {
 public:
  explicit Graphics(CDC* dc);
  Status GetLastStatus() const { return dc_ ? Ok : InvalidParameter; }
  Status SetSmoothingMode(SmoothingMode m);
  Status SetPixelOffsetMode(PixelOffsetMode m);
  Status SetClip(const Rect& r);
  Status SetClip(const RectF& r);
  Status ResetClip();
  Status TranslateTransform(float dx, float dy);
  Status ResetTransform();

  Status DrawLine(const Pen* pen, float x1, float y1, float x2, float y2);
  Status DrawRectangle(const Pen* pen, float x, float y, float width, float height);
  Status DrawRectangle(const Pen* pen, const RectF& r) { return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height); }
  Status FillRectangle(const Brush* brush, float x, float y, float width, float height);
  Status FillRectangle(const Brush* brush, const RectF& r) { return FillRectangle(brush, r.X, r.Y, r.Width, r.Height); }
  Status DrawEllipse(const Pen* pen, float x, float y, float width, float height);
  Status FillEllipse(const Brush* brush, float x, float y, float width, float height);
  Status DrawPath(const Pen* pen, const GraphicsPath* path);
  Status FillPath(const Brush* brush, const GraphicsPath* path);
  Status DrawImage(const Image* image, float x, float y);
  Status DrawImage(const Image* image, const RectF& dest);
  // The source rectangle (pixels) of the image scaled into `dest`, through the attributes'
  // colour matrix when given.
  Status DrawImage(const Image* image, const RectF& dest, float srcX, float srcY, float srcWidth, float srcHeight,
                   Unit unit, const ImageAttributes* attributes = nullptr);

 private:
  // The context prepared for one call: clip, transform, antialiasing; false when there is
  // nothing to draw on.
  bool Begin(cairo_t** cr);
  void End(cairo_t* cr, double l, double t, double r, double b);
  void StrokeWith(cairo_t* cr, const Pen* pen);

  CDC* dc_;
  SmoothingMode smoothing_ = SmoothingModeDefault;
  PixelOffsetMode offsetMode_ = PixelOffsetModeDefault;
  bool hasClip_ = false;
  RectF clip_;
  double dx_ = 0, dy_ = 0;
};

}  // namespace ost::gdiplus
