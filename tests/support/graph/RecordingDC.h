// A memory context over a bitmap that records what the graph layer sends to it: the points of
// every polyline and polygon and the rectangles of self-blits. It registers itself as the graph
// layer's draw observer while it lives and records only calls on its own context.
#pragma once

#include <vector>

#include "graph/GraphDraw.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"

namespace ost::test {

struct Blit {
  RECT destination;
  POINT source;
};

class RecordingDC : public IGraphDrawObserver {
 public:
  RecordingDC(int width, int height, COLORREF background = RGB(255, 255, 255));
  ~RecordingDC() override;
  RecordingDC(const RecordingDC&) = delete;
  RecordingDC& operator=(const RecordingDC&) = delete;

  CDC* dc() { return &dc_; }
  CBitmap& bitmap() { return bitmap_; }
  void Clear();
  // Point counts of the polylines, in drawing order.
  std::vector<int> PolylineCounts() const;
  std::vector<int> PolygonCounts() const;

  void OnPolyline(CDC* dc, const POINT* points, int count) override;
  void OnPolygon(CDC* dc, const POINT* points, int count) override;
  void OnBitBlt(CDC* dc, const RECT& destination, POINT source) override;

  std::vector<std::vector<POINT>> polylines;
  std::vector<std::vector<POINT>> polygons;
  std::vector<Blit> blits;

 private:
  CDC dc_;
  CBitmap bitmap_;
  CBitmap* old_ = nullptr;
  IGraphDrawObserver* previous_;
};

}  // namespace ost::test
