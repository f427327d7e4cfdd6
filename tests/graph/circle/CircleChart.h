// A circular chart as the tests build one: the graph, its screen with a settable sample count
// and the time axis over the whole square; the process-wide text table starts built-in.
#pragma once

#include <cstdint>
#include <memory>

#include "graph/circle/CircleGraph.h"
#include "graph/circle/CircleScreen.h"
#include "graph/circle/CircleTrendAxis.h"

namespace ost::test {

class CountedScreen : public CGCircleScreen {
 public:
  using CGCircleScreen::CGCircleScreen;
  int64_t GetDataCount() const override { return count; }
  int64_t count = 0;
};

struct CircleChart {
  explicit CircleChart(int size = 600, int64_t samples = 0) {
    CGCircleTrendAxis::ResetTexts();
    graph = std::make_unique<CGCircleGraph>(nullptr, 0, 3, 0, 0, size, size, 0, 0, 14);
    screen = new CountedScreen(graph.get(), 0, 3, 0x02808080, 0x02606060, 0);
    screen->SetPosSize(0, 0, size, size);
    screen->count = samples;
    axis = new CGCircleTrendAxis(graph.get(), 0, 3, 0, 0, size, size, 0x02FFFFFF);
  }
  std::unique_ptr<CGCircleGraph> graph;
  CountedScreen* screen = nullptr;
  CGCircleTrendAxis* axis = nullptr;
};

}  // namespace ost::test
