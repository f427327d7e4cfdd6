// The check box of sheet cells and line columns: its raised edges, its face and its tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/gdi/GdiTestSupport.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawCheckBox.h"

namespace ost {
namespace {

using test::Canvas;

TEST(DrawCheckBox, RaisedFaceAndTick) {
  const COLORREF face = RGB(192, 192, 192);
  COLORREF light, dark;
  CGGetHighlightShadowColors(face, &light, &dark);
  struct Case {
    int ticked;
    int black;  // black pixels inside
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}}) {
    Canvas canvas(14, 14);
    CGDrawCheckBox(&canvas.dc, RECT{0, 0, 14, 14}, face, c.ticked);
    EXPECT_EQ(canvas.dc.GetPixel(0, 5), light);
    EXPECT_EQ(canvas.dc.GetPixel(5, 0), light);
    EXPECT_EQ(canvas.dc.GetPixel(13, 5), dark);
    EXPECT_EQ(canvas.dc.GetPixel(5, 13), dark);
    int black = 0;
    for (int y = 1; y < 13; ++y) {
      for (int x = 1; x < 13; ++x) black += canvas.dc.GetPixel(x, y) == RGB(0, 0, 0);
    }
    EXPECT_EQ(black > 0, c.black > 0) << c.ticked;
    EXPECT_EQ(canvas.dc.GetPixel(2, 2), face);  // the tick stays off the corners
  }
  // Too small for a tick, empty, or no context: the box alone or nothing, never a fault.
  Canvas tiny(6, 6);
  CGDrawCheckBox(&tiny.dc, RECT{0, 0, 6, 6}, face, 1);
  CGDrawCheckBox(&tiny.dc, RECT{3, 3, 3, 3}, face, 1);
  CGDrawCheckBox(nullptr, RECT{0, 0, 6, 6}, face, 1);
  EXPECT_EQ(tiny.dc.GetPixel(3, 3), face);
}

}  // namespace
}  // namespace ost
