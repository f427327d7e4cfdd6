// The skinned cell drawing every skinned column uses: fills and edges by selection and parity,
// overlapping edge strips, text colours by row state, image cells by state and their masks, and
// the shadowed text's offsets.
#include <gtest/gtest.h>

#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/ui/skin/SkinSheetSupport.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {
namespace {

using test::Canvas;
using test::FrameOf;
using test::Plain;
using SkinCells = test::SkinWithMasterTest;

// A cell record whose every colour differs, so each pixel says which field drew it.
SSkSheetCellSkin DistinctCells() {
  SSkSheetCellSkin s;
  s.FillColor = RGB(10, 0, 0);
  s.OddFillColor = RGB(20, 0, 0);
  s.SelectedFillColor = RGB(30, 0, 0);
  s.SelectedOddFillColor = RGB(40, 0, 0);
  s.Edges = {RGB(0, 10, 1), RGB(0, 10, 2), RGB(0, 10, 3), RGB(0, 10, 4)};
  s.OddEdges = {RGB(0, 20, 1), RGB(0, 20, 2), RGB(0, 20, 3), RGB(0, 20, 4)};
  s.SelectedEdges = {RGB(0, 30, 1), RGB(0, 30, 2), RGB(0, 30, 3), RGB(0, 30, 4)};
  s.SelectedOddEdges = {RGB(0, 40, 1), RGB(0, 40, 2), RGB(0, 40, 3), RGB(0, 40, 4)};
  s.TextColor = RGB(1, 1, 1);
  s.DisabledTextColor = RGB(2, 2, 2);
  s.SelectedTextColor = RGB(3, 3, 3);
  s.SelectedDisabledTextColor = RGB(4, 4, 4);
  return s;
}

TEST_F(SkinCells, FillsAndEdgesBySelectionParityAndWidth) {
  CGSkSheet::SetCellSkin(DistinctCells());
  struct Case {
    bool selected;
    bool even;
    int width;
    POINT probe;
    COLORREF expected;
  };
  // A 10 x 10 cell at (0, 0).
  const Case cases[] = {
      // Width 0: one plain fill, edges included.
      {false, true, 0, {0, 0}, RGB(10, 0, 0)},
      {false, true, 0, {9, 9}, RGB(10, 0, 0)},
      {false, false, 0, {5, 5}, RGB(20, 0, 0)},
      {true, true, 0, {0, 9}, RGB(30, 0, 0)},
      {true, false, 0, {9, 0}, RGB(40, 0, 0)},
      // Width 1: the four strips, the bottom over the full width.
      {false, true, 1, {0, 4}, RGB(0, 10, 1)},
      {false, true, 1, {4, 0}, RGB(0, 10, 2)},
      {false, true, 1, {9, 4}, RGB(0, 10, 3)},
      {false, true, 1, {0, 9}, RGB(0, 10, 4)},
      {false, true, 1, {9, 9}, RGB(0, 10, 4)},
      {false, true, 1, {5, 5}, RGB(10, 0, 0)},
      {false, false, 1, {9, 4}, RGB(0, 20, 3)},
      {true, true, 1, {4, 0}, RGB(0, 30, 2)},
      {true, false, 1, {0, 4}, RGB(0, 40, 1)},
      // Width 6, more than half the cell: the strips overlap, later ones on top, bottom last.
      {false, true, 6, {0, 0}, RGB(0, 10, 1)},
      {false, true, 6, {4, 0}, RGB(0, 10, 3)},
      {false, true, 6, {5, 3}, RGB(0, 10, 3)},
      {false, true, 6, {0, 4}, RGB(0, 10, 4)},
      {false, true, 6, {9, 5}, RGB(0, 10, 4)},
  };
  for (const Case& c : cases) {
    Canvas canvas(10, 10, RGB(255, 255, 255));
    CGSkSheet::DrawSkinFrame(&canvas.dc, RECT{0, 0, 10, 10}, c.selected, c.even, c.width);
    EXPECT_EQ(canvas.At(c.probe.x, c.probe.y), Plain(c.expected))
        << "selected " << c.selected << " even " << c.even << " width " << c.width << " at " << c.probe.x << ","
        << c.probe.y;
  }
}

TEST_F(SkinCells, TextColourByRowStateAndNothingForAnEmptyText) {
  CGSkSheet::SetCellSkin(DistinctCells());
  struct Case {
    bool selected;
    uint32_t state;
    COLORREF expected;
  };
  // Only the state 3 exactly is enabled: shown-only (1), hidden (0) and enabled-only (2) are not.
  const Case cases[] = {{false, 3, RGB(1, 1, 1)}, {false, 1, RGB(2, 2, 2)}, {false, 0, RGB(2, 2, 2)},
                        {false, 2, RGB(2, 2, 2)}, {true, 3, RGB(3, 3, 3)},  {true, 1, RGB(4, 4, 4)},
                        {true, 0, RGB(4, 4, 4)}};
  for (const Case& c : cases) {
    EXPECT_EQ(CGSkSheet::CellTextColor(c.selected, c.state), c.expected) << c.selected << " " << c.state;
  }
  // The text lands inside the margin and is clipped to the cell.
  Canvas canvas(60, 20, RGB(255, 255, 255));
  CGFont* font = CGGetFont(14, 0, 0);
  CGSkSheet::DrawSkinText(&canvas.dc, RECT{0, 0, 30, 20}, false, 3, 4, CG_ALIGN_LEFT, font, CString(u"WWWWWWWW"));
  int inked = 0, outside = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 60; ++x) {
      if (canvas.At(x, y) == RGB(255, 255, 255)) continue;
      (x < 30 ? inked : outside) += 1;
      if (x < 4) ++outside;
    }
  }
  EXPECT_GT(inked, 0);
  EXPECT_EQ(outside, 0);
  Canvas empty(30, 20, RGB(255, 255, 255));
  CGSkSheet::DrawSkinText(&empty.dc, RECT{0, 0, 30, 20}, false, 3, 4, CG_ALIGN_LEFT, font, CString());
  EXPECT_EQ(empty.Map(RGB(255, 255, 255), RECT{0, 0, 30, 20}), std::vector<std::string>(20, std::string(30, '#')));
}

TEST_F(SkinCells, ImageCellPicksItsFrameAndIsOpaqueWithoutAMask) {
  CGApplyLightSkin();
  // The light line cell: eight 3 x 20 frames, no mask (its stretched centre blends with the
  // border, so the frame is read at a corner).
  const SSkinFrame cell{20109, 0, 3, 20, 1, 1, 1, 1};
  CGSkinState<SSkSLineSkin> state;
  state.Set(SSkSLineSkin{.Cell = cell});
  struct Case {
    bool selected;
    uint32_t rowState;
    bool even;
    int frame;
  };
  const Case cases[] = {{false, 3, true, 0},  {false, 1, true, 1}, {false, 0, true, 1}, {true, 3, true, 2},
                        {true, 1, true, 3},   {false, 3, false, 4}, {false, 0, false, 5}, {true, 3, false, 6},
                        {true, 2, false, 7}};
  for (const Case& c : cases) {
    Canvas canvas(30, 20, RGB(255, 255, 255));
    CGSkSheet::DrawSkinImageCell(&canvas.dc, RECT{0, 0, 30, 20}, cell, state.Images(0), c.selected, c.rowState, c.even);
    // The corner is copied unstretched: a frame's border pixel, half its inside's colour.
    EXPECT_EQ(test::FrameOfBorder(canvas.At(0, 0)), c.frame) << c.selected << " " << c.rowState << " " << c.even;
  }
  // Through a mask the fill of the state shows where the mask is transparent: the light combo
  // button (mask 20106) on its black border ring.
  const SSkinFrame masked{20103, 20106, 16, 16, 4, 4, 4, 5};
  CGSkinState<SSkSComboBoxsSkin> maskedState;
  maskedState.Set(SSkSComboBoxsSkin{.Button = masked, .Arrow = {}});
  CGSkSheet::SetCellSkin(DistinctCells());
  Canvas canvas(16, 16, RGB(255, 255, 255));
  CGSkSheet::DrawSkinImageCell(&canvas.dc, RECT{0, 0, 16, 16}, masked, maskedState.Images(0), false, 3, true);
  EXPECT_EQ(canvas.At(0, 0), RGB(10, 0, 0));
  EXPECT_EQ(FrameOf(canvas.At(8, 8)), 0);
}

// The pixels near a colour, as a set of points relative to the cell.
std::vector<POINT> Inked(const Canvas& canvas, COLORREF color, int limit) {
  std::vector<POINT> out;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 60; ++x) {
      if (test::Near(canvas.At(x, y), color, limit)) out.push_back({x, y});
    }
  }
  return out;
}

TEST_F(SkinCells, ShadowTextMovesWithTheSelectionInDark) {
  CGApplyDarkSkin();
  const SSkSLineSkin& dark = CGGetSheetGadgetSkins(CGSkinStyleKind::dark).SLine;
  CGFont* font = CGGetFont(16, 1, 0);
  const CString text(u"H");
  auto draw = [&](bool selected, SSkSLineSkin entry) {
    auto canvas = std::make_unique<Canvas>(60, 24, RGB(128, 128, 128));
    CGSkSheet::DrawShadowText(&canvas->dc, RECT{0, 0, 60, 24}, entry, selected, 3, font, 0, CG_ALIGN_LEFT, text);
    return canvas;
  };
  // The text alone (its shadow in the background colour), then with its shadow.
  SSkSLineSkin textOnly = dark;
  textOnly.ShadowColor = RGB(128, 128, 128);
  const auto plainText = Inked(*draw(false, textOnly), Plain(dark.TextColor), 30);
  const auto movedText = Inked(*draw(true, textOnly), Plain(dark.SelectedTextColor), 30);
  ASSERT_FALSE(plainText.empty());
  ASSERT_EQ(movedText.size(), plainText.size());
  for (size_t i = 0; i < plainText.size(); ++i) {
    EXPECT_EQ(movedText[i].x, plainText[i].x + 1);
    EXPECT_EQ(movedText[i].y, plainText[i].y + 1);
  }
  // The shadow shows where the text moved by one more pixel does not cover it.
  const auto shadow = Inked(*draw(true, dark), Plain(dark.ShadowColor), 30);
  ASSERT_FALSE(shadow.empty());
  auto inPlain = [&](int x, int y) {
    for (const POINT& p : plainText) {
      if (p.x == x && p.y == y) return true;
    }
    return false;
  };
  for (const POINT& p : shadow) EXPECT_TRUE(inPlain(p.x - 2, p.y - 2)) << p.x << "," << p.y;
}

}  // namespace
}  // namespace ost
