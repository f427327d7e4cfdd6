// INgTAxis: the time axis as the parts placed in time see it (marks, mark notes, image marks
// and bars, range comments, cursors, the plot screen and its painters). Times are SPreciseTime
// unless seconds are said; x results are 64-bit pixels, on screen over the visible range and on
// paper over the print span.
#pragma once

#include <cstdint>

#include "foundation/PreciseTime.h"
#include "platform/WinTypes.h"
#include "ui/framework/Geometry.h"

namespace ost {

class CDC;

class INgTAxis {
 public:
  virtual ~INgTAxis() = default;
  // The screen grid in the axis's colour set over the rows top..bottom.
  virtual void DrawGrid(CDC* dc, int top, int bottom) = 0;
  // Fills with the band colour; a 1-pixel edge line on the asked sides.
  virtual void FillBand(CDC* dc, const RECT& rect, bool leftEdge, bool rightEdge) = 0;
  virtual void GetRectInRoot(CGRect64* out) const = 0;
  virtual void GetRectInRoot(RECT* out) const = 0;
  virtual void GetLayoutRect(CGRect64* out) const = 0;
  virtual void GetLayoutRect(RECT* out) const = 0;
  virtual int GetAxisWidth() const = 0;
  virtual uint32_t GetState() const = 0;
  virtual void GetVisibleRange(SPreciseTime& start, SPreciseTime& end) const = 0;
  virtual int64_t TimeToX(double seconds) const = 0;
  virtual int64_t PreciseTimeToX(const SPreciseTime& t) const = 0;
  virtual int64_t TimeToRootX(double seconds) const = 0;
  virtual int64_t PreciseTimeToRootX(const SPreciseTime& t) const = 0;
  virtual void GetDataRange(SPreciseTime& start, SPreciseTime& end) const = 0;
  virtual void GetViewRange(SPreciseTime& start, SPreciseTime& end) const = 0;
  virtual void GetScrollRange(SPreciseTime& start, SPreciseTime& end) const = 0;
  virtual SPreciseTime XToTimeClamped(int64_t offset) const = 0;
  virtual SPreciseTime XToTime(int64_t offset) const = 0;
  // Seconds per pixel of the visible range; 0 for an axis without width.
  virtual double GetSecondsPerPixel() const = 0;
  virtual void GetPrintRectInRoot(CGRect64* out) const = 0;
  virtual void GetPrintRectInRoot(RECT* out) const = 0;
  virtual void GetPrintRect(CGRect64* out) const = 0;
  virtual void GetPrintRect(RECT* out) const = 0;
  virtual int GetPrintWidth() const = 0;
  virtual int64_t TimeToPrintX(double seconds) const = 0;
  virtual int64_t PreciseTimeToPrintX(const SPreciseTime& t) const = 0;
  virtual int64_t TimeToPagePrintX(double seconds) const = 0;
  virtual int64_t PreciseTimeToPagePrintX(const SPreciseTime& t) const = 0;
  virtual void SetPrintSpan(const SPreciseTime& start, const SPreciseTime& end) = 0;
  virtual void GetPrintSpan(SPreciseTime& start, SPreciseTime& end) const = 0;
  virtual void SetPrintRange(const SPreciseTime& start, const SPreciseTime& end) = 0;
  virtual void GetPrintRange(SPreciseTime& start, SPreciseTime& end) const = 0;
};

}  // namespace ost
