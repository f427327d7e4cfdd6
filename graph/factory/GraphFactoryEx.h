// CGraphFactoryEx: the standard factory with the extended graph, time axis, cursor and cursor
// value boxes; every other part is the standard one. Display screens derive their own factory
// from it.
#pragma once

#include "graph/factory/GraphFactory.h"

namespace ost {

class CGraphFactoryEx : public CGraphFactory {
 public:
  CGPrimitive* CreateGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height) override;
  CGNgTAxis* CreateTimeAxis(CGCore* graph, int id, uint32_t state, int x, int y, int width, int height) override;
  CGPrimitive* CreateGraphCursor(CGCore* plotScreen, int id, uint32_t state) override;
  CGPrimitive* CreateCursorValue(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height) override;
};

}  // namespace ost
