#include <gtest/gtest.h>

#include <vector>

#include "ui/framework/Group.h"

namespace ost {
namespace {

std::vector<CGRect64> Rects(const CGCore& parent, bool print = false) {
  std::vector<CGRect64> out;
  for (CGCore* c = parent.GetFirstChild(); c; c = c->GetNextSibling()) {
    CGRect64 r;
    if (print) {
      static_cast<CGPrimitive*>(c)->GetPrintRect(&r);
    } else {
      static_cast<CGPrimitive*>(c)->GetRect(&r);
    }
    out.push_back(r);
  }
  return out;
}

CGRowColumn* Container(CGCore* parent, int kind, uint32_t flags, int w, int h) {
  return new CGRowColumn(parent, 0, 3, 0, 0, w, h, 0, 0, CG_INHERIT_COLOR, kind, flags);
}

TEST(RowColumn, SequencesFromEachEdge) {
  struct Case {
    int kind;
    uint32_t flags;
    std::vector<CGRect64> expected;
  } cases[] = {
      // Widths 50 and 30 (heights 20 and 10) in 200 x 100, margins 5, spacing 4.
      {CG_LAYOUT_LEFT_TO_RIGHT, CG_LAYOUT_STRETCH_LAST, {{5, 5, 55, 95}, {59, 5, 195, 95}}},
      {CG_LAYOUT_LEFT_TO_RIGHT, 0, {{5, 5, 55, 95}, {59, 5, 89, 95}}},
      {CG_LAYOUT_RIGHT_TO_LEFT, CG_LAYOUT_STRETCH_LAST, {{145, 5, 195, 95}, {5, 5, 141, 95}}},
      {CG_LAYOUT_LEFT_TO_RIGHT, CG_LAYOUT_DIVIDE_EQUALLY | CG_LAYOUT_STRETCH_LAST, {{5, 5, 98, 95}, {102, 5, 195, 95}}},
      {CG_LAYOUT_TOP_TO_BOTTOM, CG_LAYOUT_STRETCH_LAST, {{5, 5, 195, 25}, {5, 29, 195, 95}}},
      {CG_LAYOUT_BOTTOM_TO_TOP, 0, {{5, 75, 195, 95}, {5, 61, 195, 71}}},
      {CG_LAYOUT_BOTTOM_TO_TOP, CG_LAYOUT_DIVIDE_EQUALLY, {{5, 52, 195, 95}, {5, 5, 195, 48}}},
  };
  for (const Case& c : cases) {
    CGRowColumn* box = Container(nullptr, c.kind, c.flags, 200, 100);
    box->SetMargins(4, 5, 5, 5, 5);
    new CGPrimitive(box, 1, 3, 0, 0, 50, 20);
    new CGPrimitive(box, 2, 3, 0, 0, 30, 10);
    box->Layout();
    EXPECT_EQ(Rects(*box), c.expected) << "kind " << c.kind << " flags " << c.flags;
    delete box;
  }
}

TEST(RowColumn, AllInvisibleChildrenPlaceNothing) {
  CGRowColumn* box = Container(nullptr, CG_LAYOUT_LEFT_TO_RIGHT, CG_LAYOUT_DIVIDE_EQUALLY, 200, 100);
  new CGPrimitive(box, 1, 2, 7, 8, 9, 10);
  box->Layout();
  EXPECT_EQ(Rects(*box), (std::vector<CGRect64>{{7, 8, 16, 18}}));
  delete box;
}

TEST(RowColumn, RowsFlowSingleLineAndGrid) {
  // Flow: 40 x 10 children in width 100 with margins 2 and spacing 3.
  CGRowColumn* flow = Container(nullptr, CG_LAYOUT_ROWS, 0, 100, 100);
  flow->SetMargins(3, 2, 2, 2, 2);
  for (int i = 0; i < 3; ++i) new CGPrimitive(flow, i, 3, 0, 0, 40, 10 + i);
  flow->Layout();
  EXPECT_EQ(Rects(*flow), (std::vector<CGRect64>{{2, 2, 42, 12}, {45, 2, 85, 13}, {2, 16, 42, 28}}));
  delete flow;

  // One row while the grid size is unset: children take the inner height.
  CGRowColumn* line = Container(nullptr, CG_LAYOUT_ROWS, 1, 100, 50);
  line->SetMargins(2, 1, 1, 1, 1);
  new CGPrimitive(line, 0, 3, 0, 0, 20, 5);
  new CGPrimitive(line, 1, 3, 0, 0, 30, 5);
  line->Layout();
  EXPECT_EQ(Rects(*line), (std::vector<CGRect64>{{1, 1, 21, 49}, {23, 1, 53, 49}}));
  delete line;

  // Grid of 2 columns: an invisible child takes the row test too, so the cell after it moves
  // to the next row and keeps its old rectangle itself.
  CGRowColumn* grid = Container(nullptr, CG_LAYOUT_ROWS, 1, 104, 64);
  grid->columns = 2;
  grid->rows = 2;
  grid->SetMargins(4, 0, 0, 0, 0);
  new CGPrimitive(grid, 0, 3, 0, 0, 1, 1);
  new CGPrimitive(grid, 1, 2, 9, 9, 1, 1);  // invisible
  new CGPrimitive(grid, 2, 3, 0, 0, 1, 1);
  new CGPrimitive(grid, 3, 3, 0, 0, 1, 1);
  grid->Layout();
  EXPECT_EQ(Rects(*grid), (std::vector<CGRect64>{{0, 0, 50, 30}, {9, 9, 10, 10}, {54, 0, 104, 30}, {0, 34, 50, 64}}));
  delete grid;
}

TEST(RowColumn, ColumnsFlowAndGrid) {
  CGRowColumn* flow = Container(nullptr, CG_LAYOUT_COLUMNS, 0, 100, 50);
  for (int i = 0; i < 3; ++i) new CGPrimitive(flow, i, 3, 0, 0, 10 + i, 20);
  flow->Layout();
  EXPECT_EQ(Rects(*flow), (std::vector<CGRect64>{{0, 0, 10, 20}, {0, 20, 11, 40}, {11, 0, 23, 20}}));
  delete flow;

  CGRowColumn* grid = Container(nullptr, CG_LAYOUT_COLUMNS, 1, 100, 40);
  grid->columns = 2;
  grid->rows = 2;
  for (int i = 0; i < 3; ++i) new CGPrimitive(grid, i, 3, 0, 0, 1, 1);
  grid->Layout();
  EXPECT_EQ(Rects(*grid), (std::vector<CGRect64>{{0, 0, 50, 20}, {0, 20, 50, 40}, {50, 0, 100, 20}}));
  delete grid;
}

TEST(RowColumn, PrintLayoutScalesSizesMarginsAndSpacing) {
  CGRowColumn* box = Container(nullptr, CG_LAYOUT_LEFT_TO_RIGHT, CG_LAYOUT_STRETCH_LAST, 200, 100);
  box->SetMargins(4, 5, 5, 5, 5);
  new CGPrimitive(box, 1, 3, 0, 0, 50, 20);
  new CGPrimitive(box, 2, 3, 0, 0, 30, 10);
  box->SetPrintRect({0, 0, 600, 300});
  box->ScalePrintLayout(3);
  EXPECT_EQ(Rects(*box, true), (std::vector<CGRect64>{{15, 15, 165, 285}, {177, 15, 585, 285}}));
  // The screen rectangles stay as they were.
  EXPECT_EQ(Rects(*box), (std::vector<CGRect64>{{0, 0, 50, 20}, {0, 0, 30, 10}}));
  delete box;
}

TEST(Group, BackColorInheritance) {
  CGGroup top(nullptr, 0, 3, 0, 0, 10, 10, 0, 0, CG_INHERIT_COLOR);
  EXPECT_EQ(top.GetBackColor(), CG_INHERIT_COLOR);  // under no element: its own, even -1
  top.SetBackColor(0x123456);
  auto* inherits = new CGGroup(&top, 0, 3, 0, 0, 10, 10, 0, 1, CG_INHERIT_COLOR);
  auto* unfilled = new CGGroup(&top, 0, 3, 0, 0, 10, 10, 0, 0, 0x00FF00);
  auto* own = new CGGroup(&top, 0, 3, 0, 0, 10, 10, 0, 1, 0x0000FF);
  auto* leaf = new CGPrimitive(own, 0, 3, 0, 0, 1, 1);
  EXPECT_EQ(inherits->GetBackColor(), 0x123456u);
  EXPECT_EQ(unfilled->GetBackColor(), 0x123456u);
  EXPECT_EQ(own->GetBackColor(), 0x0000FFu);
  EXPECT_EQ(leaf->GetBackColor(), 0x0000FFu);
}

}  // namespace
}  // namespace ost
