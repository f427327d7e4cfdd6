#include "tests/support/graph/RecordingDC.h"

namespace ost::test {

RecordingDC::RecordingDC(int width, int height, COLORREF background) {
  dc_.CreateCompatibleDC(nullptr);
  bitmap_.CreateDIBSection(width, height, 24);
  old_ = dc_.SelectObject(&bitmap_);
  dc_.FillSolidRect(RECT{0, 0, width, height}, background);
  previous_ = CGSetGraphDrawObserver(this);
}

RecordingDC::~RecordingDC() {
  CGSetGraphDrawObserver(previous_);
  dc_.SelectObject(old_);
}

void RecordingDC::Clear() {
  polylines.clear();
  polygons.clear();
  blits.clear();
}

std::vector<int> RecordingDC::PolylineCounts() const {
  std::vector<int> counts;
  for (const auto& p : polylines) counts.push_back(static_cast<int>(p.size()));
  return counts;
}

std::vector<int> RecordingDC::PolygonCounts() const {
  std::vector<int> counts;
  for (const auto& p : polygons) counts.push_back(static_cast<int>(p.size()));
  return counts;
}

void RecordingDC::OnPolyline(CDC* dc, const POINT* points, int count) {
  if (dc == &dc_) polylines.emplace_back(points, points + count);
}

void RecordingDC::OnPolygon(CDC* dc, const POINT* points, int count) {
  if (dc == &dc_) polygons.emplace_back(points, points + count);
}

void RecordingDC::OnBitBlt(CDC* dc, const RECT& destination, POINT source) {
  blits.push_back(Blit{destination, source});
}

}  // namespace ost::test
