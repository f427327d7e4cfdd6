// Trip lines: a trip is a set point of a channel shown as a halftone band across the plot at the
// value on the channel's value axis, with a value label in the strip beside the plot.
// CGTripManager is that strip (two trips per channel, children 2i and 2i + 1); the plot area
// draws the bands through it.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "ui/framework/Group.h"

namespace ost {

class CGFont;
class CGYAxis;

class CGTrip : public CGPrimitive {
  CG_CLASS(CGTrip, CGPrimitive)

 public:
  CGTrip(CGCore* parent, int id, uint32_t state, CGYAxis* axis, COLORREF color, int fontSize, double value);

  void SetValue(double value) override { value_ = value; }
  using CGPrimitive::SetValue;
  int GetValue(double* out) const override {
    *out = value_;
    return 0;
  }
  using CGPrimitive::GetValue;
  void SetForeColor(COLORREF color) override { color_ = color; }
  COLORREF GetForeColor() const override { return color_; }
  void SetDecimals(int decimals) override { decimals_ = decimals; }
  void SetExponentFormat(int exponent) override { exponent_ = exponent; }
  bool HitTest(const CGPoint64& point, uint32_t bits) const override;
  void Draw(CDC* dc) override { DrawLabel(dc); }
  void GetText(CString* out) const override;
  void GetVisibleRect(RECT* out) const override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  virtual COLORREF GetPrintColor() const;

  virtual void DrawLabel(CDC* dc) { DrawLabelIn(dc, color_); }
  virtual void DrawLabelPressed(CDC* dc) { DrawLabelIn(dc, 0x02FFFFFF); }
  virtual void DrawLabelIn(CDC* dc, COLORREF color);
  // The label format with the decimals, in fixed or exponent form.
  void FormatLabel(CString& out) const;
  // The print position: the value rounded to single precision on the print rectangle.
  void GetLabelPosition(POINT& point, int& outside) const;
  bool IsDrawnOnPaper() const;

  // Shown and enabled, its axis shown and in column 0, the value inside the axis rectangle.
  bool IsDrawn() const;
  // The row of the value in root coordinates; outside when it lies off the axis rectangle.
  void GetLabelPositionEx(POINT& point, int& outside) const;
  // The label font height for a text of `characters` in a strip `width` wide: the screen size,
  // or (width - 4) / characters x 2 (at least 1) when the text would not fit.
  static int LabelFontHeight(int fontSize, int textWidth, int width, int characters);
  // Label shapes of derived trips: the mirror shape with its arrow on the left at (x, y), and a
  // box hanging below the point; both filled with `fill`, outlined and lettered in the colour.
  static void DrawLabelLeftArrow(CDC* dc, int x, int y, int width, int height, COLORREF color, COLORREF fill,
                                 CGFont* font, const CString& text);
  static void DrawLabelBelow(CDC* dc, int x, int y, int width, int height, COLORREF color, COLORREF fill, CGFont* font,
                             const CString& text);
  // A drag to parent row y (its press at pressY) sets the value, clamped to the axis's range.
  void DragTo(int y, int pressY);
  CGYAxis* GetAxis() const { return axis_; }
  void SetAxis(CGYAxis* axis) { axis_ = axis; }

 private:
  double value_;
  COLORREF color_;
  CGYAxis* axis_;
  int fontSize_;
  int decimals_ = 2;
  int exponent_ = 0;
  int pressY_ = 0;
};

class CGTripManager : public CGGroup {
  CG_CLASS(CGTripManager, CGGroup)

 public:
  // Registers as the graph's trip lines.
  CGTripManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int bandWidth);
  ~CGTripManager() override;

  virtual void SetLineWidth(int bandWidth) { bandWidth_ = bandWidth; }
  void Draw(CDC* dc) override {}

  CGTrip* GetFirstTrip(int channel) const { return CGCast<CGTrip>(GetChild(2 * channel)); }
  CGTrip* GetSecondTrip(int channel) const { return CGCast<CGTrip>(GetChild(2 * channel + 1)); }
  // For each trip that is drawn, [left, right) x [y - b / 2, y + b / 2 + 1) in the halftone of its
  // colour and the plot's background.
  void DrawTripBands(CDC* dc, int left, int right);
  void PrintTripLines(CDC* dc, int left, int right);
  // Only when its left and top are not negative.
  void Paint(CDC* dc) override;
  void FillBackground(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override {}
  // Each sets the trip's state (3 shown, else 0), then the decimals, the value, the exponent
  // flag (where given) and the axis (where given).
  void SetFirstTrip(int channel, int shown, int exponent, int decimals, double value);
  void SetSecondTrip(int channel, int shown, int exponent, int decimals, double value);
  void SetFirstTripOnAxis(int channel, int shown, int exponent, int decimals, double value, CGYAxis* axis);
  void SetSecondTripOnAxis(int channel, int shown, int exponent, int decimals, double value, CGYAxis* axis);
  void SetFirstTripValue(int channel, int shown, int decimals, double value);
  void SetSecondTripValue(int channel, int shown, int decimals, double value);
  int GetBandWidth() const { return bandWidth_; }

 private:
  static void SetTrip(CGTrip* trip, int shown, int exponent, int decimals, double value);
  int bandWidth_;
};

}  // namespace ost
