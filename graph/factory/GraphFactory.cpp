/*
 * Creates the concrete graph parts behind a factory, so builders can work without naming the
 * classes. Each method makes one object with the caller's parent and id and hands the pointer back
 * without keeping it. Many results come back as CGPrimitive, and a builder such as
 * CGNgYAxisScrlMgr casts them to the type it needs. Filling a part is left to the caller, which
 * goes on to call the part's own create or build method and may pass this factory along.
 */
#include "graph/factory/GraphFactory.h"

#include "graph/Indicator.h"
#include "graph/engine/DualDispGroup.h"
#include "graph/engine/NgAlarm.h"
#include "graph/engine/NgCursorValue.h"
#include "graph/engine/NgDataManager.h"
#include "graph/engine/NgGraphCursor.h"
#include "graph/engine/NgGraphData.h"
#include "graph/engine/NgGraphScreen.h"
#include "graph/engine/NgHScrollBar.h"
#include "graph/engine/NgHTScrollBar.h"
#include "graph/engine/NgProgress.h"
#include "graph/engine/NgTAxis.h"
#include "graph/engine/NgTrip.h"
#include "graph/engine/NgYAxis.h"
#include "graph/engine/NgYAxisManager.h"
#include "graph/engine/NgYAxisScreen.h"
#include "graph/engine/NgYAxisScrlMgr.h"
#include "graph/overlays/NgGraph.h"
#include "graph/overlays/NgGraphImage.h"
#include "graph/overlays/NgImageBar.h"
#include "graph/overlays/NgLegendList.h"
#include "graph/overlays/NgMark.h"
#include "graph/overlays/NgMarkNote.h"
#include "graph/overlays/NgTree.h"
#include "graph/overlays/NgTripManager.h"
#include "ui/skin/Splitters.h"

namespace ost {

namespace {
// Several methods take the state or frame as int while the parts want it unsigned; the cast keeps
// the bit pattern, so a flag in the top bit survives.
uint32_t U(int v) { return static_cast<uint32_t>(v); }
}  // namespace

// Each part is made with CGNew: null when memory ran out, which the builders report.

CGPrimitive* CGraphFactory::CreateGraph(CGCore* p, int id, uint32_t state, int x, int y, int w, int h) {
  return CGNew<CGNgGraph>(p, id, state, x, y, w, h);
}
CGNgTAxis* CGraphFactory::CreateTimeAxis(CGCore* g, int id, uint32_t state, int x, int y, int w, int h) {
  // The last constructor argument is fixed at 1, so callers of the factory cannot choose it.
  return CGNew<CGNgTAxis>(g, id, state, x, y, w, h, 1);
}
CGPrimitive* CGraphFactory::CreateYAxisScrollManager(CGCore* p, int a, int b, int c, int d, int e, int f, int g,
                                                     int h) {
  // In order the letters are id, state, x, y, width, height, frame and bar thickness, as in the
  // CGNgYAxisScrlMgr constructor. The scroll area and the bar come later, from
  // BuildPartsWithFactory or BuildParts.
  return CGNew<CGNgYAxisScrlMgr>(p, a, U(b), c, d, e, f, U(g), h);
}
CGPrimitive* CGraphFactory::CreateYAxisScreen(CGCore* m, int id, uint32_t state) {
  // The screen starts without a manager; its CreateManagerWithFactory is what calls back into
  // CreateYAxisManager.
  return CGNew<CGNgYAxisScreen>(m, id, state);
}
CGPrimitive* CGraphFactory::CreateYAxisManager(CGCore* p, int a, int b, int c, int d, int e, int f, int g) {
  // CGNgYAxisScreen casts the result to CGNgYAxisManager, so a replacement made here must be that
  // class or derive from it. The screen passes (0, 60) and 30 x 30 as c to f, and 0 as g.
  return CGNew<CGNgYAxisManager>(p, a, U(b), c, d, e, f, U(g));
}
CGPrimitive* CGraphFactory::CreateYAxis(CGCore* p, int a, int b, int c, int d, int e, int f, int g) {
  // The last int is a colour here, while the manager takes a plain unsigned value in that place.
  // The two parameter lists are otherwise alike, so calling the wrong one would still compile.
  return CGNew<CGNgYAxis>(p, a, U(b), c, d, e, f, static_cast<COLORREF>(g));
}
CGNgProgress* CGraphFactory::CreateProgress(CGCore* p, int id, uint32_t state, int x, int y, int w, int h) {
  return CGNew<CGNgProgress>(p, id, state, x, y, w, h);
}
CGPrimitive* CGraphFactory::CreateHSplitter(CGCore* p, int a, int b, int c, int d, int e, int f, int g, int h, int i) {
  return CGNew<CGSkHSplitter>(p, a, U(b), c, d, e, f, g, h, i);
}
CGPrimitive* CGraphFactory::CreateHScrollBar(CGCore* m, int id, uint32_t state, int x, int y, int w, int h,
                                             int lineStep) {
  // This bar takes the place of the CGSkHScrollBar that BuildParts makes; BuildPartsWithFactory
  // casts it to CGHScrollBar and then calls CreateParts(1). The line step is widened to 64 bits,
  // the width used for scroll positions.
  return CGNew<CGNgHScrollBar>(m, id, state, x, y, w, h, int64_t{lineStep});
}
CGPrimitive* CGraphFactory::CreateLegendList(CGCore* p, int a, int b, int c, int d, int e, int f) {
  return CGNew<CGNgLegendList>(p, a, U(b), c, d, e, f);
}
CGPrimitive* CGraphFactory::CreateTripManager(CGCore* g, int a, int b, int c, int d, int e, int f, int band) {
  return CGNew<CGNgTripManager>(g, a, U(b), c, d, e, f, band);
}
CGPrimitive* CGraphFactory::CreateMarkManager(CGCore* p, int a, int b, int c, int d, int e, int f) {
  return CGNew<CGNgMarkManager>(p, a, U(b), c, d, e, f);
}
CGPrimitive* CGraphFactory::CreateMarkNoteManager(CGCore* p, int a, int b, int c, int d, int e, int f) {
  return CGNew<CGNgMarkNoteManager>(p, a, U(b), c, d, e, f);
}
CGPrimitive* CGraphFactory::CreateGraphScreen(CGCore* m, int id, uint32_t state) {
  return CGNew<CGNgGraphScreen>(m, id, state);
}
CGPrimitive* CGraphFactory::CreateTimeScrollBar(CGCore* m, int id, uint32_t state, int x, int y, int w, int h,
                                                double step) {
  // The step is a double and reaches the bar unrounded, where CreateHScrollBar takes a
  // whole-number step.
  return CGNew<CGNgHTScrollBar>(m, id, state, x, y, w, h, step);
}
// The legends take (id, state, x, y, width, height, frame, bar thickness, options); the frame is
// their own 1-pixel 3-D one and they have no options.
CGPrimitive* CGraphFactory::CreateAxisLegend(CGCore* p, int a, int b, int c, int d, int e, int f, int, int h, int) {
  // The thickness h is the ninth argument received but the eighth passed on, so the positions in
  // the two lists must not be matched one to one.
  return CGNew<CGNgAxisLegend>(p, a, U(b), c, d, e, f, h);
}
CGPrimitive* CGraphFactory::CreateChannelLegend(CGCore* p, int a, int b, int c, int d, int e, int f, int, int h, int) {
  return CGNew<CGNgChLegend>(p, a, U(b), c, d, e, f, h);
}
CGPrimitive* CGraphFactory::CreateTrip(CGCore* p, int id, uint32_t state, CGYAxis* owner, COLORREF colour, int font,
                                       double value) {
  // Parent and owning axis are separate arguments, so the element a trip sits in need not be the
  // axis it belongs to.
  return CGNew<CGNgTrip>(p, id, state, owner, colour, font, value);
}
CGNgDataManager* CGraphFactory::CreateDataManager(CGCore* p, int id) { return CGNew<CGNgDataManager>(p, id); }
CGPrimitive* CGraphFactory::CreateGraphCursor(CGCore* s, int id, uint32_t state) {
  return CGNew<CGNgGraphCursor>(s, id, state);
}
CGPrimitive* CGraphFactory::CreateGraphData(CGCore* p, int a, int b, int c) {
  // No position or size is given: c is the one argument after id and state, and it goes through
  // unchanged.
  return CGNew<CGNgGraphData>(p, a, U(b), c);
}
CGPrimitive* CGraphFactory::CreateAlarmGroupManager(CGCore* p, int a, int b) {
  return CGNew<CGNgAlarmGroupManager>(p, a, U(b));
}
CGPrimitive* CGraphFactory::CreateCursorValue(CGCore* p, int id, uint32_t state, int x, int y, int w, int h) {
  return CGNew<CGNgCursorValue>(p, id, state, x, y, w, h);
}
CGPrimitive* CGraphFactory::CreateAlarms(CGCore* p, int a, int b, int c, int d, int e, int f) {
  return CGNew<CGNgAlarms>(p, a, U(b), c, d, e, f);
}
CGPrimitive* CGraphFactory::CreateGraphImageManager(CGCore* p, int a, int b, int c, int d, int e, int f) {
  // The four image methods from here on share one parameter list and return type, so a mixed-up
  // class name would compile and go unnoticed until the part is used.
  return CGNew<CGNgGraphImageManager>(p, a, U(b), c, d, e, f);
}
CGPrimitive* CGraphFactory::CreateGraphImage(CGCore* p, int a, int b, int c, int d, int e, int f) {
  return CGNew<CGNgGraphImage>(p, a, U(b), c, d, e, f);
}
CGPrimitive* CGraphFactory::CreateGraphImageBar(CGCore* p, int a, int b, int c, int d, int e, int f) {
  return CGNew<CGNgGraphImageBar>(p, a, U(b), c, d, e, f);
}
CGPrimitive* CGraphFactory::CreateImageBarButton(CGCore* p, int a, int b, int c, int d, int e, int f) {
  return CGNew<CGNgImageBarButton>(p, a, U(b), c, d, e, f);
}
CGIndicatorManager* CGraphFactory::CreateIndicatorManager(CGCore* p, int a, int b, int c, int d, int e, int f) {
  // Returned as its own class, like the time axis, the progress part and the data manager, so a
  // caller needs no cast.
  return CGNew<CGIndicatorManager>(p, a, U(b), c, d, e, f);
}
CGPrimitive* CGraphFactory::CreateDualDispGroup(CGCore* p, int a, int b, int c, int d, int e, int f) {
  return CGNew<CGDualDispGroup>(p, a, U(b), c, d, e, f);
}

}  // namespace ost
