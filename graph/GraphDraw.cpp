/*
 * Forwards polylines, polygons and blits to the device context after telling the observer, if one
 * is set, and sends sleeps to a replaceable hook. The observer is a plain pointer and not owned,
 * so whoever sets one must put the returned previous value back before destroying it.
 */
#include "graph/GraphDraw.h"

#include <chrono>
#include <thread>

namespace ost {

namespace {

IGraphDrawObserver* g_observer = nullptr;
CGSleepHook g_sleep = nullptr;

}  // namespace

IGraphDrawObserver* CGSetGraphDrawObserver(IGraphDrawObserver* observer) {
  IGraphDrawObserver* previous = g_observer;
  g_observer = observer;
  return previous;
}

bool CGGraphPolyline(CDC* dc, const POINT* points, int count) {
  if (!dc || count <= 0) return false;
  if (g_observer) g_observer->OnPolyline(dc, points, count);
  return dc->Polyline(points, count);
}

bool CGGraphPolygon(CDC* dc, const POINT* points, int count) {
  if (!dc || count <= 0) return false;
  if (g_observer) g_observer->OnPolygon(dc, points, count);
  return dc->Polygon(points, count);
}

bool CGGraphBitBlt(CDC* dc, int x, int y, int width, int height, CDC* source, int xSrc, int ySrc) {
  if (!dc || !source) return false;
  // The observer gets the target as edges while BitBlt takes sizes: x 10 and width 5 become left
  // 10, right 15.
  if (g_observer) g_observer->OnBitBlt(dc, RECT{x, y, x + width, y + height}, POINT{xSrc, ySrc});
  return dc->BitBlt(x, y, width, height, source, xSrc, ySrc, SRCCOPY);
}

CGSleepHook CGSetGraphSleepHook(CGSleepHook hook) {
  CGSleepHook previous = g_sleep;
  g_sleep = hook;
  return previous;
}

void CGGraphSleep(int milliseconds) {
  if (g_sleep) {
    g_sleep(milliseconds);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace ost
