// CGraphFactory: the graph factory that makes the standard part of each kind, passing its
// arguments unchanged to the part's constructor (the time axis gets a trailing 1: it snaps its
// visible range to pixels). A display screen's own factory derives from it and replaces any
// operation.
#pragma once

#include "graph/engine/NgGraphFactory.h"

namespace ost {

// Every operation returns a new part under the parent it is given.
// CGNgGraph::BuildPartsWithFactory casts most results to the concrete class it works with, so a
// replacement must derive from that class; otherwise the graph holds a child that it never links
// to the other parts.
class CGraphFactory : public IGraphFactory {
 public:
  CGPrimitive* CreateGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height) override;
  // Returns the concrete axis type because the graph links the axis to the plot screen and the
  // trip column without a cast.
  CGNgTAxis* CreateTimeAxis(CGCore* graph, int id, uint32_t state, int x, int y, int width, int height) override;
  CGPrimitive* CreateYAxisScrollManager(CGCore* parent, int a, int b, int c, int d, int e, int f, int g,
                                        int h) override;
  CGPrimitive* CreateYAxisScreen(CGCore* scrollManager, int id, uint32_t state) override;
  CGPrimitive* CreateYAxisManager(CGCore* parent, int a, int b, int c, int d, int e, int f, int g) override;
  CGPrimitive* CreateYAxis(CGCore* parent, int a, int b, int c, int d, int e, int f, int g) override;
  CGNgProgress* CreateProgress(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height) override;
  CGPrimitive* CreateHSplitter(CGCore* parent, int a, int b, int c, int d, int e, int f, int g, int h, int i) override;
  CGPrimitive* CreateHScrollBar(CGCore* scrollManager, int id, uint32_t state, int x, int y, int width, int height,
                                int lineStep) override;
  // The graph has no fallback for this part: built without a factory it has no legend. The result
  // must also implement INgLegendList, or it is placed and coloured but never receives channels or
  // a selection.
  CGPrimitive* CreateLegendList(CGCore* parent, int a, int b, int c, int d, int e, int f) override;
  CGPrimitive* CreateTripManager(CGCore* graph, int a, int b, int c, int d, int e, int f, int g) override;
  CGPrimitive* CreateMarkManager(CGCore* parent, int a, int b, int c, int d, int e, int f) override;
  CGPrimitive* CreateMarkNoteManager(CGCore* parent, int a, int b, int c, int d, int e, int f) override;
  CGPrimitive* CreateGraphScreen(CGCore* scrollManager, int id, uint32_t state) override;
  // The graph starts the bar with a step of 10 seconds; CGNgGraph::SetVisibleRange later replaces
  // it with a tenth of the visible span.
  CGPrimitive* CreateTimeScrollBar(CGCore* scrollManager, int id, uint32_t state, int x, int y, int width, int height,
                                   double stepSeconds) override;
  CGPrimitive* CreateAxisLegend(CGCore* parent, int a, int b, int c, int d, int e, int f, int g, int h, int i) override;
  CGPrimitive* CreateChannelLegend(CGCore* parent, int a, int b, int c, int d, int e, int f, int g, int h,
                                   int i) override;
  CGPrimitive* CreateTrip(CGCore* parent, int id, uint32_t state, CGYAxis* owner, COLORREF color, int fontHeight,
                          double value) override;
  CGNgDataManager* CreateDataManager(CGCore* parent, int id) override;
  // The parent is the plot screen, not the graph, and the graph finds its cursor through that
  // screen.
  CGPrimitive* CreateGraphCursor(CGCore* plotScreen, int id, uint32_t state) override;
  CGPrimitive* CreateGraphData(CGCore* parent, int a, int b, int c) override;
  CGPrimitive* CreateAlarmGroupManager(CGCore* parent, int a, int b) override;
  // The graph hands its factory to the cursor's CreateValueBoxes together with the painter count,
  // so these boxes are made after the cursor itself has been built and linked to the time axis.
  CGPrimitive* CreateCursorValue(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height) override;
  CGPrimitive* CreateAlarms(CGCore* parent, int a, int b, int c, int d, int e, int f) override;
  CGPrimitive* CreateGraphImageManager(CGCore* parent, int a, int b, int c, int d, int e, int f) override;
  CGPrimitive* CreateGraphImage(CGCore* parent, int a, int b, int c, int d, int e, int f) override;
  CGPrimitive* CreateGraphImageBar(CGCore* parent, int a, int b, int c, int d, int e, int f) override;
  CGPrimitive* CreateImageBarButton(CGCore* parent, int a, int b, int c, int d, int e, int f) override;
  CGIndicatorManager* CreateIndicatorManager(CGCore* parent, int a, int b, int c, int d, int e, int f) override;
  CGPrimitive* CreateDualDispGroup(CGCore* parent, int a, int b, int c, int d, int e, int f) override;
};

}  // namespace ost
