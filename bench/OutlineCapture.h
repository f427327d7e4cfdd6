// The outlines a page sends through the graph drawing calls, kept and handed again straight to
// a context: the floor of a printed page is the same outlines written by the PDF context alone.
#pragma once

#include <cstddef>
#include <vector>

#include "graph/GraphDraw.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"

namespace ost::bench {

struct OutlineCapture : IGraphDrawObserver {
  void OnPolyline(CDC*, const POINT* p, int n) override { lines.emplace_back(p, p + n); }
  void OnPolygon(CDC*, const POINT* p, int n) override { polygons.emplace_back(p, p + n); }

  size_t Points() const {
    size_t points = 0;
    for (const auto& p : polygons) points += p.size();
    for (const auto& l : lines) points += l.size();
    return points;
  }

  // The polygons filled and outlined, then the lines, with a one-pixel pen.
  void Replay(CDC* dc) const {
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CBrush brush(RGB(255, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    for (const auto& p : polygons) dc->Polygon(p.data(), static_cast<int>(p.size()));
    for (const auto& l : lines) dc->Polyline(l.data(), static_cast<int>(l.size()));
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
  }

  std::vector<std::vector<POINT>> lines, polygons;
};

}  // namespace ost::bench
