// CGGraphData: the waveform painter of one channel inside the plot area. It reads samples by
// index from its channel, maps indexes to x through the time axis and values to rows through
// its value axis, and draws a polyline broken at gaps (a filled band for wide pens) or, above
// 9 samples per pixel column, one min/max line per column. Samples of status 6 and 7 are drawn
// at the axis edge; any other status but 0 is a gap.
//
// The point buffers are shared by every painter (one paints at a time): 256 points for lines,
// 128 upper and 128 lower edge points for bands. UI thread only.
#pragma once

#include <cstdint>

#include "ui/framework/Channel.h"
#include "ui/framework/Primitive.h"

namespace ost {

class CGTrendAxis;
class CGYAxis;

inline constexpr int CG_LINE_BATCH = 256;
inline constexpr int CG_BAND_BATCH = 128;

class CGGraphData : public CGPrimitive {
  CG_CLASS(CGGraphData, CGPrimitive)

 public:
  CGGraphData(CGCore* parent, int id, uint32_t state, int lineWidth, CGTrendAxis* timeAxis, CGYAxis* valueAxis,
              CGChannel* channel, COLORREF color);

  virtual void DrawRange(CDC* dc, int64_t first, int64_t last);
  virtual CGChannel* GetDrawSource() const { return channel_ ? channel_->GetSourceChannel() : nullptr; }
  // The time axis's visible range, clamped into [0, sample count - 1].
  virtual void GetIndexRange(int64_t& first, int64_t& last) const;
  virtual void GetMinMaxAt(int64_t index, double& minimum, double& maximum, int& status) const;
  virtual void GetRangeMinMax(int64_t first, int64_t last, double& minimum, double& maximum, int& status) const;
  virtual void SetLineWidth(int width) { lineWidth_ = width; }
  virtual void PrintRange(CDC* dc, int64_t first, int64_t last);
  virtual void GetPrintIndexRange(int64_t& first, int64_t& last) const;

  void Layout() override;
  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void GetVisibleRect(RECT* out) const override;
  void GetVisiblePrintRect(RECT* out) const override;
  void SetForeColor(COLORREF color) override { color_ = color; }
  COLORREF GetForeColor() const override { return color_; }
  void SetDataSource(CGCore* source) override { channel_ = CGCast<CGChannel>(source); }
  virtual COLORREF GetPrintColor() const;

  void GetValueAt(int64_t index, double& value, int& status) const;
  int64_t GetSampleCount() const { return channel_ ? channel_->GetSampleCount() : 0; }
  void SetLineColor(COLORREF color) { color_ = color; }
  void SetChannel(CGChannel* channel) { channel_ = channel; }
  CGChannel* GetChannel() const { return channel_; }
  CGTrendAxis* GetTimeAxis() const { return timeAxis_; }
  CGYAxis* GetValueAxis() const { return valueAxis_; }
  void SetValueAxis(CGYAxis* axis) { valueAxis_ = axis; }
  int GetLineWidth() const { return lineWidth_; }

 private:
  void DrawMinMaxColumns(CDC* dc, CGChannel* source, int64_t first, int64_t last, int64_t ox, int64_t oy, bool band);
  void DrawLines(CDC* dc, CGChannel* source, int64_t first, int64_t last, int64_t ox, int64_t oy);
  void DrawBands(CDC* dc, CGChannel* source, int64_t first, int64_t last, int64_t ox, int64_t oy);

  COLORREF color_;
  CGTrendAxis* timeAxis_;
  CGYAxis* valueAxis_;
  CGChannel* channel_;
  int lineWidth_;
};

}  // namespace ost
