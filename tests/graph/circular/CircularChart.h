// A circular trend chart as the tests build one: the generic chart and its screen with a
// settable sample count, the engine's time axis, mark layer and one value-ring axis, and a mark
// list of plain entries. Class-wide colours and texts start at their defaults.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graph/circle/CircleGraph.h"
#include "graph/circle/CircleScreen.h"
#include "graph/circular/NgCircleMarkManager.h"
#include "graph/circular/NgCircleSpecGridAxis.h"
#include "graph/circular/NgCircleTrendAxis.h"

namespace ost::test {

class CountedCircleScreen : public CGCircleScreen {
 public:
  using CGCircleScreen::CGCircleScreen;
  int64_t GetDataCount() const override { return count; }
  int64_t count = 0;
};

// The document's mark list as plain entries; recolouring is recorded.
class FakeMarkList : public INgMarkList {
 public:
  struct Mark {
    int32_t id;
    int32_t group;
    int64_t index;
    std::u16string text;
    uint32_t colour;
    int32_t colourIndex;
  };
  int GetMarkListSize() const override { return static_cast<int>(marks.size()); }
  bool GetMarkListEntry(int index, SNgMarkListEntry* out) const override {
    if (index < 0 || index >= GetMarkListSize()) return false;
    const Mark& m = marks[static_cast<size_t>(index)];
    *out = SNgMarkListEntry{m.id,     m.group,      m.index, m.text.c_str(), static_cast<int>(m.text.size()),
                            m.colour, m.colourIndex};
    return true;
  }
  void RecolourMarks(int32_t colourIndex, uint32_t colour) override {
    recoloured.push_back(colourIndex);
    for (Mark& m : marks) {
      if (m.colourIndex == colourIndex) m.colour = colour;
    }
  }
  std::vector<Mark> marks;
  std::vector<int32_t> recoloured;
};

struct CircularChart {
  explicit CircularChart(int size = 600, int64_t samples = 0) {
    CGCircleTrendAxis::ResetTexts();
    CGNgCircleTrendAxis::ResetGridColors();
    CGNgCircleSpecGridAxis::ResetGridColors();
    graph = std::make_unique<CGCircleGraph>(nullptr, 0, 3, 0, 0, size, size, 0, 0, 14);
    screen = new CountedCircleScreen(graph.get(), 0, 3, 0x02808080, 0x02606060, 0);
    screen->SetPosSize(0, 0, size, size);
    screen->count = samples;
    axis = new CGNgCircleTrendAxis(graph.get(), 0, 3, 0, 0, size, size, 0x02FFFFFF);
    marks = new CGNgCircleMarkManager(graph.get(), 0, 3, 0, 0, size, size);
  }
  // A value axis on the centre line from the inner circle up to `height` rows above it.
  CGNgCircleSpecGridAxis* AddAxis(int height) {
    const int half = static_cast<int>(screen->GetWidth()) / 2;
    return new CGNgCircleSpecGridAxis(graph.get(), 0, 3, half, half - 20 - height, 10, height, 0x02FFFFFF);
  }
  std::unique_ptr<CGCircleGraph> graph;
  CountedCircleScreen* screen = nullptr;
  CGNgCircleTrendAxis* axis = nullptr;
  CGNgCircleMarkManager* marks = nullptr;
};

}  // namespace ost::test
