// The graph cursor: clicks pick a sample within the data, modifier clicks move one position
// only when both are set, and a drag beyond the plot's right edge scrolls 7 pixels a tick until
// the content's end.
#include <gtest/gtest.h>

#include "platform/window/WindowMessages.h"
#include "tests/graph/GraphFixture.h"

namespace ost {
namespace {

struct CursorGraph {
  test::GraphParts<> parts;
  explicit CursorGraph(int samples, int zoom = 1) {
    parts.Build(nullptr, 0, 0, 600, 400, samples);
    parts.time->SetZoom(zoom);
    parts.graph->LayoutAll();
    CGGraphCursor::ResetDragState();
  }
  ~CursorGraph() { delete parts.graph; }
};

TEST(Cursor, ClicksPickSamplesWithinTheData) {
  struct Case {
    int zoom;
    int64_t x, index;
  } cases[] = {{1, -40, 0}, {1, 0, 0},   {1, 37, 37}, {1, 100000, 199},
               {-4, 9, 2},  {-4, 10, 3}, {5, 7, 35},  {5, 900, 199}};
  for (const Case& c : cases) {
    CursorGraph g(200, c.zoom);
    g.parts.cursor->OnLButtonDown(0, CGPoint64(c.x, 50));
    EXPECT_EQ(g.parts.cursor->GetFirst(), c.index) << "zoom " << c.zoom << " x " << c.x;
    EXPECT_EQ(g.parts.cursor->GetSecond(), c.index);
    g.parts.cursor->OnLButtonUp(0, CGPoint64(c.x, 50));
    EXPECT_EQ(g.parts.cursor->GetFirst(), c.index);
  }
}

TEST(Cursor, ModifierClicksNeedBothPositions) {
  struct Case {
    int64_t first, second;
    uint32_t flags;
    int64_t firstAfter, secondAfter;
    int moving;
  } cases[] = {
      {5, -1, MK_CONTROL, 20, 20, 0}, {-1, 5, MK_SHIFT, 20, 20, 0}, {-1, -1, MK_CONTROL, 20, 20, 0},
      {5, 9, MK_CONTROL, 5, 20, 1},   {5, 9, MK_SHIFT, 20, 9, 0},   {5, 9, 0, 20, 20, 0},
  };
  for (const Case& c : cases) {
    CursorGraph g(200);
    auto* cursor = g.parts.cursor;
    cursor->SetFirst(c.first);
    cursor->SetSecond(c.second);
    static int changed = 0;
    changed = 0;
    cursor->AddEventHandler(CG_EVENT_VALUE_CHANGED, [](CGPrimitive*, int, void*) { ++changed; });
    cursor->OnLButtonDown(c.flags, CGPoint64(20, 50));
    EXPECT_EQ(cursor->GetFirst(), c.firstAfter) << c.first << "/" << c.second << " flags " << c.flags;
    EXPECT_EQ(cursor->GetSecond(), c.secondAfter) << c.first << "/" << c.second << " flags " << c.flags;
    EXPECT_EQ(CGGraphCursor::MovingPosition(), c.moving);
    EXPECT_EQ(changed, 1);
    // The drag moves the chosen position only.
    cursor->OnMouseMove(0, CGPoint64(30, 50));
    EXPECT_EQ(c.moving ? cursor->GetSecond() : cursor->GetFirst(), 30);
    EXPECT_EQ(c.moving ? cursor->GetFirst() : cursor->GetSecond(), c.moving ? c.firstAfter : c.secondAfter);
    EXPECT_EQ(changed, 2);
    cursor->OnMouseMove(0, CGPoint64(30, 60));
    EXPECT_EQ(changed, 2) << "the same sample changes nothing";
  }
}

TEST(Cursor, DragBeyondThePlotScrollsUntilTheEnd) {
  CursorGraph g(1000);
  auto& parts = g.parts;
  const int64_t w = parts.plot->GetWidth(), c = parts.plot->GetContentSize().cx;
  ASSERT_GT(c - w, 20);
  // Start 20 pixels before the end of the content.
  parts.graph->ScrollToX(c - w - 20);
  parts.bar->SetValue(c - w - 20);
  parts.cursor->OnLButtonDown(0, CGPoint64(c - 30, 50));
  int64_t s = parts.plot->GetScrollPosition().x;
  parts.cursor->OnMouseMove(0, CGPoint64(s + w + 10, 50));
  std::vector<int64_t> positions;
  for (int tick = 0; tick < 6; ++tick) {
    parts.cursor->OnTimer(CG_TIMER_REPEAT);
    positions.push_back(parts.plot->GetScrollPosition().x);
  }
  EXPECT_EQ(positions, (std::vector<int64_t>{s + 7, s + 14, c - w, c - w, c - w, c - w}));
  EXPECT_EQ(parts.cursor->GetFirst(), parts.cursor->IndexAt(CGGraphCursor::LastMouseX()));
  EXPECT_EQ(parts.cursor->GetFirst(), 999);
}

}  // namespace
}  // namespace ost
