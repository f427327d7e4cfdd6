// CGNgTAxis: the time axis of the trend graph. It holds the visible, data, scroll and print
// ranges, maps times to pixels and back on screen and on paper, and draws the vertical grid over
// the plot (major lines solid, minor lines dotted) and the shaded bands over the parts of the
// plot outside the data.
//
// The grid follows the calendar of the data's time zone: steps of up to an hour lie on multiples
// of the step in local standard time, longer steps start at local midnight and keep to the same
// local clock times across daylight-saving changes, weeks start on Monday, months on the first.
// A daylight table holds, per local year around the visible span, the UTC instants of the local
// midnights that begin the day daylight saving starts (a 23-hour day) and the day it ends (a
// 25-hour day).
//
// Soundness rules: where grid lines would be denser than one per pixel (a step of 0 or less, not
// finite, or below the seconds per pixel) nothing is drawn; an axis without width maps every
// time to its left edge and answers 0 seconds per pixel; a span of a non-finite length draws
// nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/PreciseTime.h"
#include "graph/TimeAxis.h"
#include "graph/engine/NgTAxisIF.h"
#include "platform/SystemTime.h"
#include "platform/TimeZone.h"

namespace ost {

// The four colours of a set: major grid line, minor grid line, band fill, band edge.
struct SNgTAxisColors {
  COLORREF major = 0x02606060;
  COLORREF minor = 0x02C0C0C0;
  COLORREF bandFill = 0x02CCCCCC;
  COLORREF bandEdge = 0x02808080;
};

// The minor step of a major step for a density column (0..5); a step in no row is its own.
double LegendStepValue(int column, double majorStep);

// A daylight table entry: UTC seconds of the local midnights beginning the days daylight saving
// starts and ends in one year.
struct SNgDaylightDays {
  double daylightStart;
  double standardStart;
};

// The number and the unit text of one grid step ("2" and "hours/div").
CString FormatSpanText(double seconds);

// One label under a tick: its x, its time and its text.
struct SNgTickLabel {
  int64_t x;
  double time;
  CString text;
};

// Indexes of the shared texts of the time axes.
inline constexpr int kNgTAxisTextCount = 30;

// One grid line: its x and the time it stands for.
struct SNgGridLine {
  int64_t x;
  double time;
};

class CGNgTAxis : public CGTrendAxis, public INgTAxis {
  CG_CLASS(CGNgTAxis, CGTrendAxis)

 public:
  CGNgTAxis(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int snapToPixels);

  // ---- INgTAxis
  void DrawGrid(CDC* dc, int top, int bottom) override;
  void FillBand(CDC* dc, const RECT& rect, bool leftEdge, bool rightEdge) override;
  void GetRectInRoot(CGRect64* out) const override { CGPrimitive::GetRectInRoot(out); }
  void GetRectInRoot(RECT* out) const override { CGPrimitive::GetRectInRoot(out); }
  void GetLayoutRect(CGRect64* out) const override { CGPrimitive::GetRect(out); }
  void GetLayoutRect(RECT* out) const override { CGPrimitive::GetRect(out); }
  int GetAxisWidth() const override;
  uint32_t GetState() const override { return CGPrimitive::GetState(); }
  void GetVisibleRange(SPreciseTime& start, SPreciseTime& end) const override;
  int64_t TimeToX(double seconds) const override;
  int64_t PreciseTimeToX(const SPreciseTime& t) const override;
  int64_t TimeToRootX(double seconds) const override;
  int64_t PreciseTimeToRootX(const SPreciseTime& t) const override;
  void GetDataRange(SPreciseTime& start, SPreciseTime& end) const override;
  void GetViewRange(SPreciseTime& start, SPreciseTime& end) const override;
  void GetScrollRange(SPreciseTime& start, SPreciseTime& end) const override;
  SPreciseTime XToTimeClamped(int64_t offset) const override;
  SPreciseTime XToTime(int64_t offset) const override;
  double GetSecondsPerPixel() const override;
  void GetPrintRectInRoot(CGRect64* out) const override { CGPrimitive::GetPrintRectInRoot(out); }
  void GetPrintRectInRoot(RECT* out) const override { CGPrimitive::GetPrintRectInRoot(out); }
  void GetPrintRect(CGRect64* out) const override { CGPrimitive::GetPrintRect(out); }
  void GetPrintRect(RECT* out) const override { CGPrimitive::GetPrintRect(out); }
  int GetPrintWidth() const override;
  int64_t TimeToPrintX(double seconds) const override;
  int64_t PreciseTimeToPrintX(const SPreciseTime& t) const override;
  int64_t TimeToPagePrintX(double seconds) const override;
  int64_t PreciseTimeToPagePrintX(const SPreciseTime& t) const override;
  void SetPrintSpan(const SPreciseTime& start, const SPreciseTime& end) override;
  void GetPrintSpan(SPreciseTime& start, SPreciseTime& end) const override;
  void SetPrintRange(const SPreciseTime& start, const SPreciseTime& end) override;
  void GetPrintRange(SPreciseTime& start, SPreciseTime& end) const override;
  using CGPrimitive::GetRect;

  // ---- The grid operations of the axis base
  // Major lines only, in the caller's colour.
  void DrawGrid(CDC* dc, int top, int bottom, COLORREF color) override;
  // Major and minor lines in the colour set.
  void DrawOwnGrid(CDC* dc, int top, int bottom) override;
  void PrintGrid(CDC* dc, int top, int bottom, COLORREF color) override;
  void PrintOwnGrid(CDC* dc, int top, int bottom) override;
  void SetSize(int64_t w, int64_t h) override;
  void GetLeftTime() override;
  void GetVisibleTimeSpan() override;
  void SetTimeZone(const TIME_ZONE_INFORMATION& zone) override;
  void UpdateTitle() override;
  void GetTitleText() override;
  void ApplyMode() override;
  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

  // ---- Labels, boxes and texts
  // The ticks' texts between left and right for a span and a major step (no spacing rule).
  void CollectLabels(int64_t left, int64_t right, double start, double end, double majorStep, bool paper,
                     std::vector<SNgTickLabel>* out) const;
  // The text of a tick at UTC seconds t for a major step.
  CString FormatTickLabel(double t, double majorStep) const;
  // One row of labels, each at least 20 pixels right of the previous one's text.
  void DrawLabels(CDC* dc, int64_t left, int y, int64_t width, double start, double end, double majorStep,
                  COLORREF color, CGFont* font, bool paper);
  void DrawDateBox(CDC* dc, int x, int y, COLORREF textColor, COLORREF backColor, CGFont* font, double seconds);
  void DrawSpanBox(CDC* dc, int rightX, int y, double step, COLORREF textColor, COLORREF backColor, CGFont* font);
  // The thirty shared texts of all time axes.
  static void SetTexts(const CString (&texts)[kNgTAxisTextCount]);
  using CGPrimitive::SetTexts;
  static const CString& GetText(int index);
  using CGAxis::GetText;
  // Back to the English defaults.
  static void ResetTexts();
  // The title of a step for a date order (0-4); `printed` uses the fixed paper titles.
  static CString TitleForStep(double step, int order, bool printed);

  // ---- Ranges and settings
  void SetVisibleRange(const SPreciseTime& start, const SPreciseTime& end);
  void SetDataRange(const SPreciseTime& start, const SPreciseTime& end);
  void SetScrollRange(const SPreciseTime& start, const SPreciseTime& end);
  void SetTickStep(double seconds) { tickStep_ = seconds; }
  void SetGridDensity(int density) { gridDensity_ = density >= 0 && density <= 5 ? density : 0; }
  int GetGridDensity() const { return gridDensity_; }
  void SetGridShown(bool shown) { gridShown_ = shown; }
  void SetSpanShown(int shown) { spanShown_ = shown; }
  int IsSpanShown() const { return spanShown_; }
  void SetSkinFlag(uint8_t flag) { skinFlag_ = flag; }
  void SetSnapToPixels(int snap) { snap_ = snap; }
  void SetPlotScreen(CGPrimitive* plot) { plotScreen_ = plot; }
  void SetTripColumn(CGPrimitive* trips) { tripColumn_ = trips; }
  CGPrimitive* GetPlotScreen() const { return plotScreen_; }
  CGPrimitive* GetTripColumn() const { return tripColumn_; }
  bool IsGridShown() const { return gridShown_; }
  uint8_t GetSkinFlag() const { return skinFlag_; }
  virtual bool SetPrintLineWidth(int width);
  virtual void SetPrintTickStep(double seconds) { printTickStep_ = seconds; }
  virtual void SetPrintGridDensity(int density) { printGridDensity_ = density >= 0 && density <= 5 ? density : 0; }
  int GetPrintLineWidth() const { return printLineWidth_; }
  static void SetColorSets(const SNgTAxisColors& first, const SNgTAxisColors& second);
  static const SNgTAxisColors& GetColorSet(bool first);
  static void ResetClassSettings();

  // ---- Bands outside the data
  void PaintOutOfRangeBands(CDC* dc, int top, int bottom);
  virtual void DrawOutOfRangeBands(CDC* dc, int64_t left, int top, int64_t right, int bottom,
                                   const SPreciseTime& start, const SPreciseTime& end);

  // ---- Calendar in the data's zone (times as UTC seconds)
  bool HasDaylight() const { return zone_.DaylightDate.wMonth != 0; }
  // Rebuilds the daylight table for the local years from the span's start year - 1 to its end year.
  void RebuildDaylightTable(double spanStart, double spanEnd);
  const std::vector<SNgDaylightDays>& GetDaylightTable() const { return daylight_; }
  // The local midnight of the day holding t; the weekday (Sunday 0), month, day and year when asked.
  double LocalDayStart(double t, int* weekday = nullptr, int* month = nullptr, int* day = nullptr,
                       int* year = nullptr) const;
  double NextDay(double t) const;
  double PrevDay(double t) const;
  // The tick after `previous` when `next` = previous + step, kept on the local clock times.
  double AdvanceTick(double previous, double next, double step) const;
  // The local midnight of the first day of t's month, and of its quarter (months 3, 6, 9, 12).
  double MonthStart(double t) const;
  double QuarterStart(double t) const;

  // The grid lines between left and right (window x on screen, page x on paper) for a visible
  // span in seconds; empty where they would be denser than one per pixel.
  void CollectGridLines(int64_t left, int64_t right, double start, double end, double majorStep, double minorStep,
                        bool paper, std::vector<SNgGridLine>* majors, std::vector<SNgGridLine>* minors) const;
  // The grid lines of the visible range as the screen grid draws them.
  void CollectScreenGrid(std::vector<SNgGridLine>* majors, std::vector<SNgGridLine>* minors) const;

 protected:
  void DrawGridLines(CDC* dc, int64_t left, int top, int64_t right, int bottom, double start, double end,
                     int penStyle, double majorStep, COLORREF majorColor, double minorStep, COLORREF minorColor,
                     bool paper);
  int64_t SecondsToX(double seconds, bool paper) const;

 private:
  void WalkLines(int64_t left, int64_t right, double first, double end, double step, bool paper,
                 std::vector<SNgGridLine>* out) const;
  void WalkColumns(int64_t left, int64_t right, double start, double end, bool weeks, bool quarters,
                   std::vector<SNgGridLine>* out) const;

  int gridDensity_ = 0;
  SPreciseTime visibleStart_, visibleEnd_;
  SPreciseTime dataStart_, dataEnd_;
  SPreciseTime scrollStart_, scrollEnd_;
  int snap_;
  CGPrimitive* plotScreen_ = nullptr;
  CGPrimitive* tripColumn_ = nullptr;
  std::vector<SNgDaylightDays> daylight_;
  int daylightFirstYear_ = 0, daylightLastYear_ = -1;
  int printLineWidth_ = 1;
  double printTickStep_ = 16.0;
  int printGridDensity_ = 0;
  SPreciseTime printSpanStart_, printSpanEnd_;
  SPreciseTime printRangeStart_, printRangeEnd_;
  uint8_t skinFlag_ = 1;
  int spanShown_ = 1;
  bool gridShown_ = true;
};

}  // namespace ost
