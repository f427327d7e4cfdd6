// CGCircleData: the samples of one channel as a polar curve on the circular chart. The angle of
// a sample comes from its index through the chart's time axis, its distance from the centre from
// its value through the channel's value rings. Width 1 draws a line in batches of 256 points,
// wider pens a band of inner and outer points in batches of 128 pairs, both through one shared
// point buffer. CGNgCircleData adds step lines, min/max bands thinned to one pair per pixel of
// circumference, min/max step sectors and the channel display record.
//
// UI thread only: the point buffer and the tables of the angles' sines and cosines, which the
// painters of a chart share within a paint, are process-wide.
#pragma once

#include <cstdint>

#include "graph/circle/CircleTrendAxis.h"
#include "graph/circle/CircleYAxis.h"
#include "ui/framework/Channel.h"
#include "ui/framework/Primitive.h"

namespace ost {

class CGCircleScreen;

// Batch sizes of the shared buffer: points of a line, pairs of a band.
inline constexpr int CG_CIRCLE_LINE_BATCH = 256;
inline constexpr int CG_CIRCLE_BAND_BATCH = 128;

// The point at an angle (radians, counter-clockwise from three o'clock) and radius about a centre.
POINT CGCirclePolarPoint(POINT centre, double angle, int radius);
// The same from the angle's cosine and sine, for several radii on one angle.
POINT CGCirclePolarPoint(POINT centre, double cosine, double sine, int radius);

// The three fields of a channel's display record that the chart reads.
struct SCircleChannelDisplay {
  uint8_t shown = 1;
  int16_t ringIndex = 0;
  COLORREF color = 0x02FFFFFF;
};

class CGCircleData : public CGPrimitive {
  CG_CLASS(CGCircleData, CGPrimitive)

 public:
  CGCircleData(CGCore* parent, int id, uint32_t state, int lineWidth, CGCircleTrendAxis* timeAxis, CGCircleYAxis* rings,
               CGChannel* channel, COLORREF color);

  virtual void SetDisplayMode(int mode) { displayMode_ = mode; }
  virtual void DrawWave(CDC* dc, int64_t first, int64_t last);
  virtual void SetLineWidth(int width) { lineWidth_ = width; }
  virtual void GetDrawRange(int64_t& first, int64_t& last) const;
  virtual void GetMinMaxAt(int64_t index, double& minimum, double& maximum, int& status) const;
  virtual void GetRangeMinMax(int64_t from, int64_t to, double& minimum, double& maximum, int& status) const;
  virtual void PrintWave(CDC* dc, CPrintInfo* info, int64_t first, int64_t last);
  virtual void SetPrintLineWidth(int width) { printLineWidth_ = width; }
  virtual void GetPrintRange(int64_t& first, int64_t& last) const { GetDrawRange(first, last); }

  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  // The chart screen's: a painter draws over the whole screen.
  void GetVisibleRect(RECT* out) const override;
  void GetVisiblePrintRect(RECT* out) const override;
  void Layout() override {}
  void ScalePrintLayout(int) override {}
  void SetForeColor(COLORREF color) override { color_ = color; }
  COLORREF GetForeColor() const override { return color_; }
  void SetDataSource(CGCore* source) override { channel_ = CGCast<CGChannel>(source); }

  void GetValueAt(int64_t index, double& value, int& status) const;
  int64_t GetSampleCount() const { return channel_ ? channel_->GetSampleCount() : 0; }
  void SetRings(CGCircleYAxis* rings) { rings_ = rings; }
  void SetAxis(CGCircleTrendAxis* axis) { timeAxis_ = axis; }
  CGCircleYAxis* GetRings() const { return rings_; }
  CGChannel* GetChannel() const { return channel_; }
  int GetDisplayMode() const { return displayMode_; }
  int GetLineWidth() const { return lineWidth_; }
  // A value kept for the chart's owner; drawing does not read it.
  void SetOwnerValue(int value) { ownerValue_ = value; }
  int GetOwnerValue() const { return ownerValue_; }

  // Empties the shared buffer (each drawing call starts so; tests reset it between cases).
  static void ResetBuffer();

  // Where and how one pass draws: the centre, the rings' extent and the chart's centre row in
  // the rings' coordinates, the angle rule, the colour and the band limits.
  struct Pass {
    POINT centre{};
    int64_t top = 0, bottom = 0, centreRow = 0;
    int64_t reference = 0;
    int points = 1;
    double offset = 0;
    COLORREF color = 0;
    int bandLimit = 8191;
    bool print = false;
  };

 protected:
  bool MakePass(bool print, Pass& pass) const;
  double AngleOf(const Pass& pass, int64_t index) const;
  // A sample's value, with statuses 6 and 7 turned into the ends of the float range and every
  // other non-zero status into 3 (a gap).
  void ReadNormalised(int64_t index, double& value, int& status) const;
  // The row of a value on the rings' extent; false for a gap. `minMax` clamps to [top, bottom],
  // otherwise a clamped row lands one pixel above the top.
  bool RowOf(const Pass& pass, double value, bool minMax, int64_t& row) const;
  int RadiusOf(const Pass& pass, int64_t row) const;
  void DrawLine(CDC* dc, const Pass& pass, int64_t first, int64_t last);
  void DrawBand(CDC* dc, const Pass& pass, int64_t first, int64_t last, int half);

  COLORREF color_;
  CGCircleTrendAxis* timeAxis_;
  CGCircleYAxis* rings_;
  CGChannel* channel_;
  int lineWidth_;
  int displayMode_ = 0;
  int printLineWidth_;
  int ownerValue_ = 0;
};

class CGNgCircleData : public CGCircleData {
  CG_CLASS(CGNgCircleData, CGCircleData)

 public:
  using CGCircleData::CGCircleData;

  virtual void SetTimeAxis(CGCircleTrendAxis* axis) { timeAxis_ = axis; }
  // State 3 when shown, else 0; the colour; the value rings of the record's index among the
  // chart's circular value axes (none: nothing is drawn).
  virtual void ApplyPenSetting(int count, const SCircleChannelDisplay& record);

  void DrawWave(CDC* dc, int64_t first, int64_t last) override;
  void PrintWave(CDC* dc, CPrintInfo* info, int64_t first, int64_t last) override;
  void GetPrintRange(int64_t& first, int64_t& last) const override;

  // An arc at radius r from angle a1 to a2, or a straight line when it is shorter than 5 pixels.
  static void DrawArc(CDC* dc, POINT centre, int radius, double a1, double a2);
  // The annular sector between a1 > a2 and radii r1 (inner), r2 (outer) as polygons.
  static void FillSector(CDC* dc, POINT centre, int r1, int r2, double a1, double a2);

 protected:
  void DrawWaveIn(CDC* dc, const Pass& pass, int64_t first, int64_t last, int width);
  void DrawStepLine(CDC* dc, const Pass& pass, int64_t first, int64_t last, int penWidth);
  // A min/max pair's radii; false for a gap.
  bool MinMaxRadii(const Pass& pass, double minimum, double maximum, int& inner, int& outer) const;
  void DrawMinMaxBand(CDC* dc, const Pass& pass, int64_t first, int64_t last, int penWidth, bool reduce);
  void DrawMinMaxSteps(CDC* dc, const Pass& pass, int64_t first, int64_t last, int penWidth);
};

}  // namespace ost
