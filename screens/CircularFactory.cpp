/*
 * Supplies the parts of the viewer's circular chart and assembles them in its waveform area.
 * BuildWith lends the area a factory, the base class's BuildParts makes the parts, and CreateChart
 * takes the chart from that factory. Afterwards the time axis gets its id and absolute time.
 */
#include "screens/CircularFactory.h"

#include <algorithm>
#include <new>

#include "graph/engine/NgYAxis.h"

#include "graph/Axis.h"
#include "graph/circle/CircleTrendAxis.h"
#include "graph/circular/NgCircleTrendAxis.h"
#include "screens/ViewerGraphFactory.h"
#include "ui/framework/FrameworkText.h"

namespace ost {

CGPrimitive* CZRCircularFactory::CreateLegendList(CGCore* parent, int id, uint32_t state, int x, int y, int width,
                                                  int height) {
  return GetViewerGraphFactory().CreateLegendList(parent, id, static_cast<int>(state), x, y, width, height);
}

CGZRCircleGraph* CZRCircularFactory::CreateCircleGraph(CGCore* parent, int id, uint32_t state, int x, int y,
                                                       int width, int height, int, int frame, int fontSize) {
  return CGNew<CGZRCircleGraph>(parent, id, state, x, y, width, height, frame, fontSize);
}

CZRCircularFactory& GetCircularFactory() {
  // A function-local static: made once on first use (safe against concurrent first use), and
  // destroyed at exit.
  static CZRCircularFactory factory;
  return factory;
}

int CGZRCircleGraph::SetFontSize(int size) {
  fontSize_ = size;
  // Children that are not CGPrimitive have no font size and are passed over.
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(c)) e->SetFontSize(size);
  }
  return 1;
}

CGNgCircleGraph* CGZRCircleWaveform::CreateChart(int fontSize) {
  // factory_ is set only while BuildWith runs; at other times the base class makes the chart.
  if (!factory_) return CGNgCircleWaveform::CreateChart(fontSize);
  return factory_->CreateCircleGraph(this, 0, 3, 0, 0, 0, 0, 0, 16, fontSize);
}

void CGZRCircleWaveform::SetDisplayKind(int kind) {
  CGNgCircleWaveform::SetDisplayKind(kind);
  CGNgCircleGraph* chart = GetChart();
  if (!chart || kind != 4) return;
  // The two arrays hold kNgCircleMaxAxes entries, so further axes are left out.
  const int n = std::min(GetYAxisCount(), kNgCircleMaxAxes);
  bool shown[kNgCircleMaxAxes] = {};
  int numbers[kNgCircleMaxAxes] = {};
  for (int i = 0; i < n; ++i) {
    const CGNgYAxis* y = GetYAxisAt(i);
    shown[i] = y && (y->GetState() & CG_STATE_VISIBLE);
    numbers[i] = i;
  }
  chart->SetDisplayKind(kind, n, shown, numbers);
}

int CGZRCircleWaveform::BuildWith(ICircularFactory& factory, int legendWidth, int axisCount, int channelCount) {
  factory_ = &factory;
  // The legend comes from the viewer's graph factory: the same list the circular factory makes.
  SetGraphFactory(&GetViewerGraphFactory());
  // The smaller count wins: 50 channels on 8 axes give 8 rings.
  const int rings = channelCount < axisCount ? channelCount : axisCount;
  CGNgCircleWaveform::BuildParts(legendWidth, 0, rings);
  // The factory is borrowed for the build alone, so no pointer to it stays behind.
  factory_ = nullptr;
  // The chart or its time axis can be missing when memory ran out.
  if (CGNgCircleGraph* chart = GetChart()) {
    if (CGNgCircleTrendAxis* time = chart->GetNgTimeAxis()) {
      time->SetId(kCircleTimeAxisId);
      time->SetMode(CG_TIME_ABSOLUTE);
    }
  }
  return 1;
}

}  // namespace ost
