// IGraphFactory: how a trend graph and its parts create their children when built through a
// factory. Each operation makes one part with exactly the arguments given (parent first, then
// the part's constructor arguments) and answers it, or null when memory ran out; the part is
// owned by its parent, never by the factory. The caller owns the factory for one build.
//
// Parts that other layers supply (legends, marks, mark notes, trips' labels, image marks) come
// back as framework elements: the engine reaches them only through the abstract classes it
// declares, so the overlays use the engine and never the reverse.
//
// IMarkTimeStrFormater: the text of a mark's time, supplied by the display screens.
#pragma once

#include <cstdint>

#include "foundation/PreciseTime.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace ost {

class CGCore;
class CGPrimitive;
class CGYAxis;
class CGIndicatorManager;
class CGNgTAxis;
class CGNgProgress;
class CGNgDataManager;

class IGraphFactory {
 public:
  virtual ~IGraphFactory() = default;
  virtual CGPrimitive* CreateGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height) = 0;
  virtual CGNgTAxis* CreateTimeAxis(CGCore* graph, int id, uint32_t state, int x, int y, int width, int height) = 0;
  virtual CGPrimitive* CreateYAxisScrollManager(CGCore* parent, int a, int b, int c, int d, int e, int f, int g,
                                                int h) = 0;
  virtual CGPrimitive* CreateYAxisScreen(CGCore* scrollManager, int id, uint32_t state) = 0;
  virtual CGPrimitive* CreateYAxisManager(CGCore* parent, int a, int b, int c, int d, int e, int f, int g) = 0;
  virtual CGPrimitive* CreateYAxis(CGCore* parent, int a, int b, int c, int d, int e, int f, int g) = 0;
  virtual CGNgProgress* CreateProgress(CGCore* parent, int id, uint32_t state, int x, int y, int width,
                                       int height) = 0;
  virtual CGPrimitive* CreateHSplitter(CGCore* parent, int a, int b, int c, int d, int e, int f, int g, int h,
                                       int i) = 0;
  virtual CGPrimitive* CreateHScrollBar(CGCore* scrollManager, int id, uint32_t state, int x, int y, int width,
                                        int height, int lineStep) = 0;
  virtual CGPrimitive* CreateLegendList(CGCore* parent, int a, int b, int c, int d, int e, int f) = 0;
  virtual CGPrimitive* CreateTripManager(CGCore* graph, int a, int b, int c, int d, int e, int f, int g) = 0;
  virtual CGPrimitive* CreateMarkManager(CGCore* parent, int a, int b, int c, int d, int e, int f) = 0;
  virtual CGPrimitive* CreateMarkNoteManager(CGCore* parent, int a, int b, int c, int d, int e, int f) = 0;
  virtual CGPrimitive* CreateGraphScreen(CGCore* scrollManager, int id, uint32_t state) = 0;
  virtual CGPrimitive* CreateTimeScrollBar(CGCore* scrollManager, int id, uint32_t state, int x, int y, int width,
                                           int height, double stepSeconds) = 0;
  virtual CGPrimitive* CreateAxisLegend(CGCore* parent, int a, int b, int c, int d, int e, int f, int g, int h,
                                        int i) = 0;
  virtual CGPrimitive* CreateChannelLegend(CGCore* parent, int a, int b, int c, int d, int e, int f, int g, int h,
                                           int i) = 0;
  virtual CGPrimitive* CreateTrip(CGCore* parent, int id, uint32_t state, CGYAxis* owner, COLORREF color,
                                  int fontHeight, double value) = 0;
  virtual CGNgDataManager* CreateDataManager(CGCore* parent, int id) = 0;
  virtual CGPrimitive* CreateGraphCursor(CGCore* plotScreen, int id, uint32_t state) = 0;
  virtual CGPrimitive* CreateGraphData(CGCore* parent, int a, int b, int c) = 0;
  virtual CGPrimitive* CreateAlarmGroupManager(CGCore* parent, int a, int b) = 0;
  virtual CGPrimitive* CreateCursorValue(CGCore* parent, int id, uint32_t state, int x, int y, int width,
                                         int height) = 0;
  virtual CGPrimitive* CreateAlarms(CGCore* parent, int a, int b, int c, int d, int e, int f) = 0;
  virtual CGPrimitive* CreateGraphImageManager(CGCore* parent, int a, int b, int c, int d, int e, int f) = 0;
  virtual CGPrimitive* CreateGraphImage(CGCore* parent, int a, int b, int c, int d, int e, int f) = 0;
  virtual CGPrimitive* CreateGraphImageBar(CGCore* parent, int a, int b, int c, int d, int e, int f) = 0;
  virtual CGPrimitive* CreateImageBarButton(CGCore* parent, int a, int b, int c, int d, int e, int f) = 0;
  virtual CGIndicatorManager* CreateIndicatorManager(CGCore* parent, int a, int b, int c, int d, int e, int f) = 0;
  virtual CGPrimitive* CreateDualDispGroup(CGCore* parent, int a, int b, int c, int d, int e, int f) = 0;
};

class IMarkTimeStrFormater {
 public:
  virtual ~IMarkTimeStrFormater() = default;
  virtual void Format(CString& text, const SPreciseTime& time) = 0;
};

}  // namespace ost
