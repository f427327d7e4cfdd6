// CGXAxis: the horizontal axis base (the band under the plot and neutral index mappings).
// CGTrendAxis: the time axis of trend graphs. Samples are equally spaced by the sample
// interval; the zoom z says how many samples share a pixel column (z >= 1) or how many pixel
// columns one sample gets (z = -n, n >= 2). The axis maps indexes to pixels and back, picks its
// tick step from a fixed table, draws clock, date or elapsed-time labels, the caption, a date box
// and a zoom box, and prints itself over the print range.
//
// Clock times are shown in the PC's local time zone (the C library's). UI thread only.
#pragma once

#include <cstdint>
#include <ctime>

#include "graph/Axis.h"
#include "platform/TimeZone.h"

namespace ost {

class CGGraph;
class CGGraphScreen;

// The tick steps, in seconds, ascending.
inline constexpr double CG_TICK_STEPS[16] = {0.1, 0.2, 0.5, 1,   5,    10,   15,    30,
                                             60,  300, 600, 900, 1800, 3600, 43200, 86400};

// Time modes.
inline constexpr int CG_TIME_ABSOLUTE = 0;
inline constexpr int CG_TIME_RELATIVE = 1;

class CGXAxis : public CGAxis {
  CG_CLASS(CGXAxis, CGAxis)

 public:
  // Becomes the time axis of a graph parent.
  CGXAxis(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF color);
  ~CGXAxis() override;
  void Detach() override;

  virtual int64_t IndexToX(int64_t index) const { return 0; }
  virtual int64_t IndexToPixelInRange(int64_t index) const { return 0; }
  virtual void PixelRangeToIndexRange(int64_t x1, int64_t x2, int64_t& first, int64_t& last) const {}
  virtual void GetVisibleIndexRange(int64_t& first, int64_t& last) const {}
  virtual int64_t XToIndex(int64_t x) const { return -1; }
  virtual void GetLeftTime() {}
  virtual void GetDataIndexRange(int64_t& first, int64_t& last) const {}
  virtual void GetPrintIndexRange(int64_t& first, int64_t& last) const {}

  // From the graph's left + 1 to its right - 1, from the axis's top down to above the graph's
  // horizontal scroll bar (when shown) or the graph's bottom.
  void FillBackground(CDC* dc) override;

  double GetSpanStart() const { return spanStart_; }
  double GetSpanEnd() const { return spanEnd_; }
  double GetTickStep() const { return tickStep_; }
  CGGraph* Graph() const;

 protected:
  double spanStart_ = 0;
  double spanEnd_ = 240;
  double tickStep_ = 30;
};

class CGTrendAxis : public CGXAxis {
  CG_CLASS(CGTrendAxis, CGXAxis)

 public:
  CGTrendAxis(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF color,
              unsigned absoluteCaptionId, unsigned relativeCaptionId);

  int64_t IndexToX(int64_t index) const override;
  int64_t IndexToPixelInRange(int64_t index) const override;
  void PixelRangeToIndexRange(int64_t x1, int64_t x2, int64_t& first, int64_t& last) const override;
  void GetVisibleIndexRange(int64_t& first, int64_t& last) const override;
  int64_t XToIndex(int64_t x) const override;
  void GetLeftTime() override;
  void GetDataIndexRange(int64_t& first, int64_t& last) const override;

  virtual int64_t IndexOffset(int64_t index) const;
  // A zoom of 0 is refused (the old zoom stays).
  virtual void SetZoom(int zoom);
  virtual void SetTimeZone(const TIME_ZONE_INFORMATION& zone) { zone_ = zone; }
  virtual void RecomputeTickStep();
  virtual void UpdateTitle();
  virtual void ApplyMode();
  virtual void GetVisibleTimeSpan();
  virtual void TickStepForSpan();
  virtual void GetTitleText();

  void DrawGrid(CDC* dc, int from, int to, COLORREF color) override;
  void PrintGrid(CDC* dc, int from, int to, COLORREF color) override;
  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void SetSize(int64_t w, int64_t h) override;

  void SetTimeMode(int mode);
  // A sample interval that is not positive and finite is refused.
  void SetSampleInterval(double seconds);
  // The day base becomes the local midnight before `time`, the origin its time of day plus the
  // fraction.
  void SetTimeOfDayOrigin(time_t time, double fraction);
  int64_t AlignedFirstIndex() const;
  int64_t FirstIndexPixel() const;
  int64_t PreviousBucketStart(int64_t index) const;
  void DrawCaption(CDC* dc);
  void PrintCaption(CDC* dc);
  void DrawRelativeLabels(CDC* dc, int x, int y, int width, double start, double end, double step, COLORREF color,
                          CGFont* font);
  static void FormatRelativeTime(CString& out, double step, double seconds);
  static void FormatHms(CString& out, const char16_t* format, double seconds);
  // The text of a tick at v seconds (from the day base) for a step, false when there is none.
  bool FormatTick(double v, double step, CString& out) const;

  int GetZoom() const { return zoom_; }
  double GetSampleInterval() const { return interval_; }
  double GetTimeOrigin() const { return origin_; }
  int64_t GetDayBase() const { return dayBase_; }
  void SetDayBase(int64_t seconds) { dayBase_ = seconds; }
  int64_t GetFirstIndex() const { return firstIndex_; }
  void SetFirstIndex(int64_t index) { firstIndex_ = index; }
  int GetTimeMode() const { return mode_; }
  const TIME_ZONE_INFORMATION& GetTimeZone() const { return zone_; }
  double GetPrintTickStep() const { return printStep_; }
  // The screen title for a step (the table by the configured date order).
  static const char16_t* TitleForStep(int mode, double step);

 protected:
  CGGraphScreen* Plot() const;
  // The scroll position and width of the plot area (0 without one).
  int64_t PlotScroll() const;
  int64_t PlotWidth() const;
  void DrawTickTexts(CDC* dc, const RECT& strip, double start, double end, double step, COLORREF color, CGFont* font);

  int zoom_ = 1;
  double origin_ = 0;
  double interval_ = 1.0;
  int64_t dayBase_;
  int64_t firstIndex_ = 0;
  int mode_ = CG_TIME_ABSOLUTE;
  TIME_ZONE_INFORMATION zone_{};
  unsigned absoluteCaption_;
  unsigned relativeCaption_;
  double printStep_ = 1.0;
};

}  // namespace ost
