/*
 * Keeps one axis and one grid colour for the whole program, and finds the graph area around a
 * graph by climbing its parents.
 */
#include "integration/screens/SummationGraphPorts.h"

#include "ui/framework/Core.h"

namespace ost {

namespace {
// The Light style's pair until a style is applied.
COLORREF g_axisColor = 0x02333333;
COLORREF g_gridColor = 0x02C0C0C0;
}  // namespace

ISummationGraphArea* FindSummationGraphArea(const CGCore* node) {
  // The climb starts at the parent, so a node that is itself an area is not its own answer.
  for (CGCore* p = node ? node->GetParent() : nullptr; p; p = p->GetParent()) {
    if (auto* area = dynamic_cast<ISummationGraphArea*>(p)) return area;
  }
  return nullptr;
}

COLORREF GetSummationAxisColor() { return g_axisColor; }
COLORREF GetSummationGridColor() { return g_gridColor; }
void SetSummationAxisColors(COLORREF axis, COLORREF grid) {
  g_axisColor = axis;
  g_gridColor = grid;
}

}  // namespace ost
