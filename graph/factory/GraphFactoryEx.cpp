/*
 * Makes the four extended parts for a graph that is built through the factory interface, handing
 * the caller's arguments on unchanged. Only the time axis gets an extra argument, the same
 * trailing 1 that the base factory passes.
 */
#include "graph/factory/GraphFactoryEx.h"

#include "graph/engine/NgCursorValueEx.h"
#include "graph/overlays/NgGraphEx.h"
#include "graph/overlays/NgTAxisEx.h"

namespace ost {

CGPrimitive* CGraphFactoryEx::CreateGraph(CGCore* p, int id, uint32_t state, int x, int y, int w, int h) {
  return CGNew<CGNgGraphEx>(p, id, state, x, y, w, h);
}
CGNgTAxis* CGraphFactoryEx::CreateTimeAxis(CGCore* g, int id, uint32_t state, int x, int y, int w, int h) {
  return CGNew<CGNgTAxisEx>(g, id, state, x, y, w, h, 1);
}
CGPrimitive* CGraphFactoryEx::CreateGraphCursor(CGCore* s, int id, uint32_t state) {
  return CGNew<CGNgGraphCursorEx>(s, id, state);
}
CGPrimitive* CGraphFactoryEx::CreateCursorValue(CGCore* p, int id, uint32_t state, int x, int y, int w, int h) {
  return CGNew<CGNgCursorValueEx>(p, id, state, x, y, w, h);
}

}  // namespace ost
