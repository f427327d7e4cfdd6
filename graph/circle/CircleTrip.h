// CGCircleTripManager and CGCircleTrip: the alarm set points of the circular chart's channels,
// four per channel (one per alarm level), each drawn as a dotted circle at the radius of its
// value in the trip's colour. The trips hold value, colour, shown state and their channel's
// value rings; the manager draws the circles for the chart screen's overlays.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "ui/framework/Channel.h"
#include "ui/framework/Group.h"

namespace ost {

class CGCircleYAxis;
class CGFont;

// The default colours of the four levels: red, blue, purple, orange.
inline constexpr COLORREF CG_TRIP_LEVEL_COLORS[4] = {0x020000FF, 0x02FF0000, 0x02FF00A0, 0x0200B4FF};

// The fields of a channel's trip record that the chart reads and writes.
struct SChannelTripSetting {
  int16_t exponentForm = 0;
  int32_t shown[4] = {0, 0, 0, 0};
  COLORREF colors[4] = {CG_TRIP_LEVEL_COLORS[0], CG_TRIP_LEVEL_COLORS[1], CG_TRIP_LEVEL_COLORS[2],
                        CG_TRIP_LEVEL_COLORS[3]};
  double setPoints[4] = {0, 0, 0, 0};
};

class CGCircleTrip : public CGPrimitive {
  CG_CLASS(CGCircleTrip, CGPrimitive)

 public:
  CGCircleTrip(CGCore* parent, int id, uint32_t state, CGCircleYAxis* rings, COLORREF color, int fontSize,
               double value);

  virtual void SetShown(int shown) { SetState(shown ? 3 : 0); }
  virtual void DrawInOwnColor(CDC* dc) { DrawTrip(dc, color_); }
  virtual void DrawErased(CDC* dc) { DrawTrip(dc, 0x02FFFFFF); }
  // The circles come from the manager: nothing here.
  virtual void DrawTrip(CDC* dc, COLORREF color) {}

  void Draw(CDC* dc) override { DrawTrip(dc, color_); }
  void GetVisibleRect(RECT* out) const override;
  void GetVisiblePrintRect(RECT* out) const override;
  bool HitTest(const CGPoint64&, uint32_t) const override { return false; }
  void SetForeColor(COLORREF color) override { color_ = color; }
  COLORREF GetForeColor() const override { return color_; }
  void SetValue(double value) override { value_ = value; }
  using CGPrimitive::SetValue;
  int GetValue(double* out) const override {
    *out = value_;
    return 0;
  }
  using CGPrimitive::GetValue;
  int SetFontSize(int size) override;
  // The label format "%.<decimals>lf" (0 to 15 decimals).
  void SetDecimals(int decimals) override;
  void OnLButtonDown(uint32_t, const CGPoint64&) override {}
  void OnLButtonUp(uint32_t, const CGPoint64&) override {}
  void OnMouseMove(uint32_t, const CGPoint64&) override {}
  void PrintDraw(CDC*, CPrintInfo*) override {}

  double GetTripValue() const { return value_; }
  CGCircleYAxis* GetRings() const { return rings_; }
  void SetRings(CGCircleYAxis* rings) { rings_ = rings; }
  const CString& GetLabelFormat() const { return labelFormat_; }

 private:
  double value_;
  COLORREF color_;
  CGCircleYAxis* rings_;
  CString labelFormat_ = u"%.2lf";
  int fontSize_;
  CGFont* font_ = nullptr;
};

class CGCircleTripManager : public CGGroup {
  CG_CLASS(CGCircleTripManager, CGGroup)

 public:
  // Registers itself as the trip layer of a circular graph parent.
  CGCircleTripManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int lineWidth);
  ~CGCircleTripManager() override;

  virtual void CreateTrips(int channels);
  virtual void GetTripSettings(int count, SChannelTripSetting* records) const;
  virtual void ApplyTripSettings(int count, const SChannelTripSetting* records);
  virtual void SetLineWidth(int width) { lineWidth_ = width; }

  // The circles that are drawn; each answers its count.
  int DrawTripCircles(CDC* dc);
  int PrintTripCircles(CDC* dc, CPrintInfo* info);
  // The channel's decimals go to its four trips.
  void SetChannelFormat(int channel, const CGChannel* source);

  void Paint(CDC* dc) override;
  void Draw(CDC*) override {}
  void FillBackground(CDC*) override {}
  void PrintDraw(CDC*, CPrintInfo*) override {}
  CGCircleTrip* GetTrip(int index) const;

 private:
  int DrawCircles(CDC* dc, bool print);
  int lineWidth_;
};

}  // namespace ost
