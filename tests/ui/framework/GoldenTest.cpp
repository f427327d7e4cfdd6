// The framework's look, compared with golden images looked at once when they were made
// (OST_WRITE_GOLDEN=1 writes them anew). Frames, shapes and bitmaps are the context's exact
// raster and must match pixel for pixel; text goes through FreeType and Cairo and may differ in
// a few edge pixels.
#include <gtest/gtest.h>

#include <numbers>

#include "tests/platform/gdi/GdiTestSupport.h"
#include "ui/framework/Draw.h"

namespace ost {
namespace {

using test::Canvas;

// A relative path, so golden images are looked up from the directory the tests are run in.
constexpr const char* kGolden = "tests/ui/framework/golden";

TEST(FrameworkGolden, FramesShapesAndBitmaps) {
  test::TempFolder dir("framework_golden");
  Canvas c(260, 150, RGB(236, 236, 236));
  CDC* dc = &c.dc;
  const COLORREF face = RGB(160, 176, 200);
  COLORREF light, dark;
  // Both edge colours are derived from the face colour, so a change in that derivation shows up in
  // several frames of the first row.
  CGGetHighlightShadowColors(face, &light, &dark);

  // Row 1: frames.
  CGFillRect3D(dc, RECT{5, 5, 35, 35}, 2, face, light, dark);   // raised
  // The same call as the raised frame with light and dark exchanged, which is all that makes it
  // look sunken.
  CGFillRect3D(dc, RECT{40, 5, 70, 35}, 2, face, dark, light);  // sunken
  CGDrawFrameRect(dc, RECT{75, 5, 105, 35}, 3, 1, RGB(40, 60, 120), RGB(250, 240, 200));
  // Two colours for each side go with the frame width of 2 passed below.
  const COLORREF tl[2] = {RGB(255, 255, 255), light}, br[2] = {RGB(64, 64, 64), dark};
  CGDrawButtonFrame(dc, RECT{110, 5, 140, 35}, 2, face, tl, br);
  CGDrawLampFace(dc, RECT{145, 5, 175, 35}, RGB(200, 200, 0), 1);
  // Differs from the lamp before it in position and in the last argument, so both states can be
  // compared side by side.
  CGDrawLampFace(dc, RECT{180, 5, 210, 35}, RGB(200, 200, 0), 0);
  CGFillHalftoneRect(dc, RECT{215, 5, 255, 35}, RGB(0, 0, 128), RGB(255, 255, 255), 0);

  // Row 2: round rectangles, radio marks, pies, ellipses.
  constexpr double pi = std::numbers::pi;
  CGDrawRoundRect(dc, RECT{5, 45, 45, 75}, 6, 1, RGB(0, 0, 0), RGB(255, 220, 160));
  CGDrawRoundRect(dc, RECT{50, 45, 90, 75}, 4, 0, RGB(200, 0, 0), 0);
  CGDrawRadioMark(dc, RECT{95, 50, 115, 70}, RGB(236, 236, 236), 1);
  CGDrawRadioMark(dc, RECT{120, 50, 140, 70}, RGB(236, 236, 236), 0);
  CGDrawSkinRadioMark(dc, RECT{145, 50, 165, 70}, RGB(0, 90, 200), RGB(220, 220, 220), RGB(120, 120, 120), 1);
  // Angles are in radians; this pie runs from -pi / 2 to pi / 4, three eighths of a circle.
  CGDrawPie(dc, RECT{170, 45, 200, 75}, -pi / 2, pi / 4, 1, 1, RGB(0, 0, 0), RGB(120, 200, 120));
  CGDrawPieOutlined(dc, RECT{205, 45, 235, 75}, 0, pi, 1, 1, RGB(0, 0, 160), RGB(255, 255, 255));
  CGDrawEllipse(dc, RECT{238, 50, 256, 68}, 2, 0, RGB(160, 0, 160), 0);

  // Row 3: grid lines, ellipsis dots, polygons, lines and a nine-patch through a grey mask.
  CGDrawGridLines(dc, RECT{5, 85, 65, 145}, 0, 100, 25, PS_SOLID, RGB(150, 150, 150));
  CGDrawVGridLines(dc, RECT{5, 85, 65, 145}, 0, 100, 20, PS_DOT, RGB(0, 0, 200));
  CGDrawEllipsisDots(dc, POINT{72, 90}, RGB(0, 0, 0), 2);
  CGDrawVerticalEllipsisDots(dc, POINT{72, 140}, RGB(0, 0, 0), 2);
  // The points visit every second tip of the star, so the edges cross and the fill rule decides
  // whether the centre is painted.
  const POINT star[5] = {{100, 85}, {110, 115}, {85, 97}, {115, 97}, {90, 115}};
  CGDrawPolygon(dc, 5, star, 1, 1, RGB(0, 0, 0), RGB(250, 200, 0));
  CGDrawLine(dc, 85, 125, 120, 145, 3, RGB(200, 0, 0));
  CGDrawRectEdges(dc, RECT{85, 120, 120, 146}, CG_EDGE_LEFT | CG_EDGE_BOTTOM, RGB(0, 120, 0));
  CBitmap skin, mask;
  // Both bitmaps must exist before their pixels are touched, hence assertions that end the test.
  ASSERT_TRUE(skin.CreateDIBSection(24, 24, 24));
  ASSERT_TRUE(mask.CreateDIBSection(24, 24, 24));
  {
    // The pixel views end with this block, before the nine-patch call uses the bitmaps.
    CBitmapPixels s(skin.Surface()), m(mask.Surface());
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        // The 8-pixel border matches the four margins given to CGDrawNinePatch, leaving an 8 by 8
        // middle in another colour; a wrong margin would pull border colour into the stretched
        // part.
        const bool border = x < 8 || y < 8 || x >= 16 || y >= 16;
        s.Row(y)[x] = border ? 0xFF2050A0 : 0xFFF0F4FF;
        // The mask steps inward from 0 through 128 to 255 in rings two pixels wide, so hidden,
        // half-blended and full pixels all occur.
        const uint32_t g = (x < 2 || y < 2 || x >= 22 || y >= 22)   ? 0
                           : (x < 4 || y < 4 || x >= 20 || y >= 20) ? 128
                                                                    : 255;
        m.Row(y)[x] = 0xFF000000 | (g << 16) | (g << 8) | g;
      }
  }
  // The 24 by 24 skin fills 125 by 60 pixels. With 8-pixel margins the middle has to stretch from
  // 8 to 109 across and from 8 to 44 down.
  CGDrawNinePatch(dc, RECT{130, 85, 255, 145}, &skin, &mask, 24, 24, 8, 8, 8, 8, 0);

  // The two zeros leave no room for differing pixels, since nothing in this picture is text.
  test::ExpectGoldenIn(kGolden, c.bitmap, "frames_shapes_bitmaps", 0, 0, dir);
}

TEST(FrameworkGolden, Texts) {
  test::TempFolder dir("framework_golden");
  CGRootMaster master;
  // The managers are created before the first font is requested, and the master stays in scope
  // until the image has been compared.
  master.CreateManagers();
  Canvas c(260, 110, RGB(236, 236, 236));
  CDC* dc = &c.dc;
  CGFont* font = CGGetFont(16, 0, 0);
  CGFont* bold = CGGetFont(14, 1, 0);
  // Three boxes of equal size, one for each alignment; their frames are drawn first so that a
  // shifted text is easy to see.
  const RECT boxes[3] = {{5, 5, 125, 25}, {5, 28, 125, 48}, {5, 51, 125, 71}};
  for (const RECT& r : boxes) CGDrawFrameRect(dc, r, 1, 0, RGB(180, 180, 180), 0);
  CGDrawTextInRect(dc, boxes[0], 3, CG_ALIGN_LEFT, RGB(0, 0, 0), font, u"Left", 1);
  CGDrawTextInRect(dc, boxes[1], 3, CG_ALIGN_CENTER, RGB(0, 0, 160), bold, u"Centre", 1);
  CGDrawTextInRect(dc, boxes[2], 3, CG_ALIGN_RIGHT, RGB(160, 0, 0), font, u"Right", 1);
  // The colour passed is the canvas background, from which an engraved look has to be made.
  CGDrawEngravedText(dc, RECT{5, 76, 125, 96}, CG_ALIGN_LEFT, RGB(236, 236, 236), font, u"Disabled");
  // The box is 85 pixels wide, too narrow for this sentence, so the shortening is what gets
  // compared.
  CGDrawTextWithEllipsis(dc, RECT{130, 5, 215, 25}, RGB(0, 0, 0), font, u"A text too long for its box");
  CGDrawPathFitted(dc, RECT{130, 28, 255, 48}, 2, RGB(0, 0, 0), font, u"/home/user/data/2024/run 01.tsd");
  // Angles are in tenths of a degree: 900 is a quarter turn and reads upward, 2700 reads downward.
  // The font is requested with the same angle as the call, and the two must be changed together.
  CGDrawVerticalText(dc, RECT{225, 55, 245, 105}, CG_ALIGN_CENTER, 900, RGB(0, 100, 0), CGGetFont(14, 0, 900),
                     u"Upward");
  CGDrawVerticalText(dc, RECT{200, 55, 220, 105}, CG_ALIGN_LEFT, 2700, RGB(100, 0, 100), CGGetFont(14, 0, 2700),
                     u"Down");
  CGFillAndDrawText(dc, RECT{130, 76, 195, 96}, 1, RGB(255, 255, 200), CG_ALIGN_CENTER, RGB(0, 0, 0), font, u"1,5E3",
                    1);
  // Allows 40 and 5 where the shapes pass 0 and 0, because glyph edges may come out slightly
  // different.
  test::ExpectGoldenIn(kGolden, c.bitmap, "texts", 40, 5, dir);
}

}  // namespace
}  // namespace ost
