// The viewer's circular chart: CGZRCircleWaveform is the waveform area of the circular display
// root whose chart and legend come from the viewer's circular factory, so that the chart is a
// CGZRCircleGraph and the legend the viewer's legend list (CGZRLegendList). The factory has one
// process-wide instance (GetCircularFactory), made on first use.
//
// UI thread only, except that the factory's first use may come from any thread.
#pragma once

#include <cstdint>

#include "graph/circular/NgCircleGraph.h"
#include "graph/circular/NgCircleWaveform.h"

namespace ost {

class CGZRCircleGraph;

// The id of the chart element under a circular root, and the ids of its legend caption and time
// axis.
inline constexpr int kCircleWaveformId = 1536;
inline constexpr int kCircleLegendTextId = 2816;
inline constexpr int kCircleTimeAxisId = 2817;
// Legend widths in the Normal and the Large font size.
inline constexpr int kCircleLegendWidth = 150;
inline constexpr int kCircleLegendWidthLarge = 300;
// Channel lines, value rings and Y axes the chart is built for.
inline constexpr int kCircleChannelCount = 50;
inline constexpr int kCircleAxisCount = 50;
// The mouse cursors of the Y axes: over an axis, dragging over a place it can be dropped,
// dragging.
inline constexpr uint32_t kCircleAxisHoverCursor = 303;
inline constexpr uint32_t kCircleAxisDropCursor = 304;
inline constexpr uint32_t kCircleAxisDragCursor = 305;

class ICircularFactory {
 public:
  virtual ~ICircularFactory() = default;
  // Each answers null when memory runs out.
  virtual CGPrimitive* CreateLegendList(CGCore* parent, int id, uint32_t state, int x, int y, int width,
                                        int height) = 0;
  virtual CGZRCircleGraph* CreateCircleGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width,
                                             int height, int unused, int frame, int fontSize) = 0;
};

class CZRCircularFactory : public ICircularFactory {
 public:
  // A CGZRLegendList through the viewer's graph factory.
  CGPrimitive* CreateLegendList(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height) override;
  CGZRCircleGraph* CreateCircleGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                     int unused, int frame, int fontSize) override;
};

// The process's circular factory, made on first use and destroyed at exit.
CZRCircularFactory& GetCircularFactory();

class CGZRCircleGraph : public CGNgCircleGraph {
  CG_CLASS(CGZRCircleGraph, CGNgCircleGraph)

 public:
  CGZRCircleGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frame, int fontSize)
      : CGNgCircleGraph(parent, id, state, x, y, width, height, frame, fontSize) {}

  // The graph's own font size, then every child's; answers 1.
  int SetFontSize(int size) override;
};

class CGZRCircleWaveform : public CGNgCircleWaveform {
  CG_CLASS(CGZRCircleWaveform, CGNgCircleWaveform)

 public:
  CGZRCircleWaveform(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
      : CGNgCircleWaveform(parent, id, state, x, y, width, height) {}

  // The Y-axis strip prepared for `axisCount` axes, the splitter, and the chart made by the
  // factory with its screen (`channelCount` lines), legend of `legendWidth`, trip lines, marks,
  // scroll bar, time axis (id kCircleTimeAxisId, absolute time) and `channelCount` value rings
  // that follow the strip's Y axes. A part that cannot be allocated is left out after the
  // out-of-memory report. Answers 1.
  int BuildWith(ICircularFactory& factory, int legendWidth, int axisCount, int channelCount);
  CGNgCircleGraph* CreateChart(int fontSize) override;
  // As the circular area; in the free zone (4) every Y axis is a zone of its own, so the ring of
  // the selected axis is shown when that axis is.
  void SetDisplayKind(int kind) override;

 private:
  ICircularFactory* factory_ = nullptr;
};

}  // namespace ost
