// CGNgGraphData: the waveform painter of one channel place on the trend graph's plot screen.
//
// On screen it draws from the channel's display buffer, in the form the buffer was filled in
// (its mode), so that point i is what the drawing takes it for:
//   mode 1 (a value a sample)   a polyline, or steps for a step-line channel;
//   mode 2 (min/max a sample)   one bar per sample over the interval ending at its time;
//   mode 3 (min/max a column)   one bar per pixel column.
// On paper it reads the channel source itself over the print range, choosing the same forms by
// the paper's columns, so a printed line reads at most about four samples a paper column.
//
// Lines go out in batches of at most 256 points (one polyline call each); a full batch keeps
// its last point as the first of the next one, so the line has no gap. Consecutive identical
// pixels collapse into one point. Each batch ends with the last point's own pixel, so a lone
// sample between gaps shows as a dot. A value status other than 0, 6 or 7, a value the axis
// refuses (a value that is not finite among them) breaks the line. A painter without a buffer
// or without a value axis draws nothing.
//
// Rows come from the value axis in window (page) coordinates; x from the time axis in window
// (page) coordinates, as the time grid is drawn. Positions are kept in 64 bits and cut to the
// drawing limit in double before they reach a 32-bit device call.
//
// The batch of points is shared by every painter of the process; drawing is on the UI thread.
#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/PreciseTime.h"
#include "graph/GraphData.h"
#include "graph/sources/NgDisplayRecords.h"

namespace ost {

class CGNgDataBuff;
class CGNgYAxis;
class INgTAxis;

// Pixel arithmetic shared by the painters and the alarm marks: positions are computed in 64 bits
// (and in double where a line is cut), then brought into the range the 32-bit device calls and
// the drawing surface take. The surface keeps coordinates in fixed point, so anything beyond a
// few million pixels is cut back to kNgDrawLimit before it reaches a device call.
inline constexpr int64_t kNgDrawLimit = int64_t{1} << 22;

inline int64_t NgSaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return a < 0 ? INT64_MIN : INT64_MAX;
  return sum;
}

// A 64-bit position clamped to [low, high] as an int.
inline int NgClampToInt(int64_t v, int64_t low, int64_t high) { return static_cast<int>(std::clamp(v, low, high)); }

// An x position inside the drawing limit.
inline int NgClampX(int64_t x) { return NgClampToInt(x, -kNgDrawLimit, kNgDrawLimit); }

// The points a line batch holds before it is drawn.
inline constexpr int kNgLineBatch = 256;

class CGNgGraphData : public CGGraphData {
  CG_CLASS(CGNgGraphData, CGGraphData)

 public:
  CGNgGraphData(CGCore* parent, int id, uint32_t state, int lineWidth);

  virtual void DrawData(CDC* dc, const SPreciseTime& start, const SPreciseTime& end);
  virtual void GetVisibleRange(SPreciseTime& start, SPreciseTime& end) const;
  virtual void PrintDrawData(CDC* dc, const SPreciseTime& start, const SPreciseTime& end);

  void Draw(CDC* dc) override;
  void GetVisibleRect(RECT* out) const override;
  void GetVisiblePrintRect(RECT* out) const override;
  void Layout() override;
  void ScalePrintLayout(int scale) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  COLORREF GetPrintColor() const override;

  void SetBuffer(CGNgDataBuff* buffer) { buffer_ = buffer; }
  CGNgDataBuff* GetBuffer() const { return buffer_; }
  void SetTimeAxis(INgTAxis* axis) { timeAxis_ = axis; }
  INgTAxis* GetNgTimeAxis() const { return timeAxis_; }
  void SetPrintLineWidth(int width) { printLineWidth_ = width; }
  int GetPrintLineWidth() const { return printLineWidth_; }
  // The trend value axis the painter draws against (null: none, or another kind of axis).
  CGNgYAxis* GetNgValueAxis() const;
  // Colour, and shown (state 3) or hidden (state 0) from the display state.
  void ApplyDisplayState(const SNgChannelDisplayState& state);
  // The time axis's print width x (print range / print span), truncated; the print width when
  // the span is empty or the ratio is not finite; at most 2^20.
  int64_t GetPrintColumnCount() const;

  // ---- Lookups through the buffer's channel (neutral without a buffer)
  int GetDataKind() const;
  double GetSampleInterval() const;
  // Either order of the range.
  int64_t CountSamplesBetween(const SPreciseTime& from, const SPreciseTime& to) const;
  int GetSampleCount() const;
  bool IsStepLine() const;
  void GetValueAt(const SPreciseTime& time, const SPreciseTime& from, const SPreciseTime& to, double& value,
                  uint16_t& word) const;
  void GetMinMaxAt(const SPreciseTime& time, const SPreciseTime& from, const SPreciseTime& to, double& minimum,
                   double& maximum, uint16_t& word) const;
  void GetValueExact(const SPreciseTime& time, double& value, uint16_t& word) const;
  void GetMinMaxExact(const SPreciseTime& time, double& minimum, double& maximum, uint16_t& word) const;
  void GetValueNearest(const SPreciseTime& time, SPreciseTime& sampleTime, double& value, uint16_t& word) const;
  void GetMinMaxNearest(const SPreciseTime& time, SPreciseTime& sampleTime, double& minimum, double& maximum,
                        uint16_t& word) const;
  void GetRangeMinMax(const SPreciseTime& from, const SPreciseTime& to, double& minimum, double& maximum,
                      uint16_t& word) const;
  using CGGraphData::GetMinMaxAt;
  using CGGraphData::GetRangeMinMax;
  using CGGraphData::GetValueAt;
  // The time axis's print range (nothing without a time axis), and the value axis's scale kind
  // (0 without one).
  void GetPrintRange(SPreciseTime& start, SPreciseTime& end) const;
  int GetScaleKind() const;
  // A value and its status, or a min/max pair and their statuses, as rows of the painter's
  // value axis (window or page rows); min/max rows kept within one parent height above the
  // parent's top and below its bottom. 0 (status 3 out) without a value axis.
  int ValueToRow(double value, int status, int& statusOut, bool paper) const;
  void MinMaxToRows(double minimum, int minimumStatus, double maximum, int maximumStatus, int& first, int& second,
                    int& statusOut, bool paper) const;

  // The number of line batches drawn since the last reset (for tests of the batching).
  static int64_t GetBatchCount();
  static void ResetBatchCount();

 private:
  void DrawPolyline(CDC* dc, CGNgYAxis* axis);
  void DrawBars(CDC* dc, CGNgYAxis* axis);
  void DrawColumns(CDC* dc, CGNgYAxis* axis);
  void PrintPolyline(CDC* dc, CGNgYAxis* axis, const SPreciseTime& start, const SPreciseTime& end, int64_t columns);
  void PrintBars(CDC* dc, CGNgYAxis* axis, const SPreciseTime& start, const SPreciseTime& end, int64_t columns);
  void PrintColumns(CDC* dc, CGNgYAxis* axis, const SPreciseTime& start, const SPreciseTime& end, int64_t columns);
  // The first sample time and the last index of a printed sample range.
  bool PrintSpan(const SPreciseTime& start, const SPreciseTime& end, bool minMax, int64_t columns, SPreciseTime& first,
                 int64_t& lastIndex) const;

  CGNgDataBuff* buffer_ = nullptr;
  INgTAxis* timeAxis_ = nullptr;
  int printLineWidth_ = 1;
};

}  // namespace ost
