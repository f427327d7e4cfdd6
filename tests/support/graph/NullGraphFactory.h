// A graph factory that makes nothing: every operation answers null, as when memory ran out. Test
// factories derive from it and make only the parts their test is about.
#pragma once

#include "graph/engine/NgGraphFactory.h"

namespace ost::test {

class NullGraphFactory : public IGraphFactory {
 public:
  CGPrimitive* CreateGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height) override { return nullptr; }
  CGNgTAxis* CreateTimeAxis(CGCore* graph, int id, uint32_t state, int x, int y, int width, int height) override { return nullptr; }
  CGPrimitive* CreateYAxisScrollManager(CGCore* parent, int a, int b, int c, int d, int e, int f, int g, int h) override { return nullptr; }
  CGPrimitive* CreateYAxisScreen(CGCore* scrollManager, int id, uint32_t state) override { return nullptr; }
  CGPrimitive* CreateYAxisManager(CGCore* parent, int a, int b, int c, int d, int e, int f, int g) override { return nullptr; }
  CGPrimitive* CreateYAxis(CGCore* parent, int a, int b, int c, int d, int e, int f, int g) override { return nullptr; }
  CGNgProgress* CreateProgress(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height) override { return nullptr; }
  CGPrimitive* CreateHSplitter(CGCore* parent, int a, int b, int c, int d, int e, int f, int g, int h, int i) override { return nullptr; }
  CGPrimitive* CreateHScrollBar(CGCore* scrollManager, int id, uint32_t state, int x, int y, int width, int height, int lineStep) override { return nullptr; }
  CGPrimitive* CreateLegendList(CGCore* parent, int a, int b, int c, int d, int e, int f) override { return nullptr; }
  CGPrimitive* CreateTripManager(CGCore* graph, int a, int b, int c, int d, int e, int f, int g) override { return nullptr; }
  CGPrimitive* CreateMarkManager(CGCore* parent, int a, int b, int c, int d, int e, int f) override { return nullptr; }
  CGPrimitive* CreateMarkNoteManager(CGCore* parent, int a, int b, int c, int d, int e, int f) override { return nullptr; }
  CGPrimitive* CreateGraphScreen(CGCore* scrollManager, int id, uint32_t state) override { return nullptr; }
  CGPrimitive* CreateTimeScrollBar(CGCore* scrollManager, int id, uint32_t state, int x, int y, int width, int height, double stepSeconds) override { return nullptr; }
  CGPrimitive* CreateAxisLegend(CGCore* parent, int a, int b, int c, int d, int e, int f, int g, int h, int i) override { return nullptr; }
  CGPrimitive* CreateChannelLegend(CGCore* parent, int a, int b, int c, int d, int e, int f, int g, int h, int i) override { return nullptr; }
  CGPrimitive* CreateTrip(CGCore* parent, int id, uint32_t state, CGYAxis* owner, COLORREF color, int fontHeight, double value) override { return nullptr; }
  CGNgDataManager* CreateDataManager(CGCore* parent, int id) override { return nullptr; }
  CGPrimitive* CreateGraphCursor(CGCore* plotScreen, int id, uint32_t state) override { return nullptr; }
  CGPrimitive* CreateGraphData(CGCore* parent, int a, int b, int c) override { return nullptr; }
  CGPrimitive* CreateAlarmGroupManager(CGCore* parent, int a, int b) override { return nullptr; }
  CGPrimitive* CreateCursorValue(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height) override { return nullptr; }
  CGPrimitive* CreateAlarms(CGCore* parent, int a, int b, int c, int d, int e, int f) override { return nullptr; }
  CGPrimitive* CreateGraphImageManager(CGCore* parent, int a, int b, int c, int d, int e, int f) override { return nullptr; }
  CGPrimitive* CreateGraphImage(CGCore* parent, int a, int b, int c, int d, int e, int f) override { return nullptr; }
  CGPrimitive* CreateGraphImageBar(CGCore* parent, int a, int b, int c, int d, int e, int f) override { return nullptr; }
  CGPrimitive* CreateImageBarButton(CGCore* parent, int a, int b, int c, int d, int e, int f) override { return nullptr; }
  CGIndicatorManager* CreateIndicatorManager(CGCore* parent, int a, int b, int c, int d, int e, int f) override { return nullptr; }
  CGPrimitive* CreateDualDispGroup(CGCore* parent, int a, int b, int c, int d, int e, int f) override { return nullptr; }
};

}  // namespace ost::test
