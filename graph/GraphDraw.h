// The few device operations of the graph layer whose counts matter (polylines, polygons and the
// plot's self-blit), routed through one place so that a test can watch what a paint sends to a
// context, and the sleep of the slide-back animations, which a test can replace.
//
// UI thread only; the observer and the sleep hook are process-wide.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"
#include "platform/gdi/DC.h"

namespace ost {

class IGraphDrawObserver {
 public:
  virtual ~IGraphDrawObserver() = default;
  virtual void OnPolyline(CDC* dc, const POINT* points, int count) {}
  virtual void OnPolygon(CDC* dc, const POINT* points, int count) {}
  virtual void OnBitBlt(CDC* dc, const RECT& destination, POINT source) {}
};

// The observer every call below reports to (null: none); answers the previous one.
IGraphDrawObserver* CGSetGraphDrawObserver(IGraphDrawObserver* observer);

bool CGGraphPolyline(CDC* dc, const POINT* points, int count);
bool CGGraphPolygon(CDC* dc, const POINT* points, int count);
// A copy of width x height pixels from (xSrc, ySrc) of `source` to (x, y) of `dc` (SRCCOPY).
bool CGGraphBitBlt(CDC* dc, int x, int y, int width, int height, CDC* source, int xSrc, int ySrc);

// The sleep between two steps of a slide-back (null restores the real sleep); answers the
// previous hook.
using CGSleepHook = void (*)(int milliseconds);
CGSleepHook CGSetGraphSleepHook(CGSleepHook hook);
void CGGraphSleep(int milliseconds);

}  // namespace ost
