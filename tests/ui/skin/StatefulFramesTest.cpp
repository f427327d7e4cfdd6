// The frames of the stateful skin images tell their states apart: checked against unchecked,
// disabled against enabled, pressed against normal differ in at least a tenth of their pixels.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Image.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

// The share of pixels that differ between frames a and b of a strip of `frameWidth`-wide frames;
// -1 when the strip cannot be read or lacks the frames.
double DifferingShare(int id, int frameWidth, int a, int b) {
  const std::shared_ptr<gdi::BitmapData> bitmap = LoadResourceBitmap(id);
  if (!bitmap || frameWidth <= 0 || (std::max(a, b) + 1) * frameWidth > bitmap->Width()) return -1;
  cairo_surface_t* s = bitmap->surface;
  cairo_surface_flush(s);
  if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_RGB24) return -1;
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s), height = bitmap->Height();
  int differing = 0;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < frameWidth; ++x)
      if ((row[a * frameWidth + x] & 0xFFFFFF) != (row[b * frameWidth + x] & 0xFFFFFF)) ++differing;
  }
  return double(differing) / double(frameWidth * height);
}

class StatefulFrames : public test::SkinTest {};

TEST_F(StatefulFrames, EachStateLooksItsOwn) {
  struct SCase {
    const char* what;
    int id, frameWidth, a, b;
  };
  for (CGSkinStyleKind kind : {CGSkinStyleKind::light, CGSkinStyleKind::dark}) {
    const SSkinStyle& s = CGGetSkinStyle(kind);
    const SSkinImage& check = s.TogIconButton.Image;
    const SSkinFrame& push = s.PushButton.Face;
    const SSkinImage& radio = s.RadioIconButton.Image;
    const SCase cases[] = {
        {"check box: checked against unchecked", check.ImageId, check.FrameWidth, 0, 1},
        {"check box: checked against unchecked, disabled", check.ImageId, check.FrameWidth, 2, 3},
        {"check box: disabled against enabled", check.ImageId, check.FrameWidth, 0, 2},
        {"check box: disabled against enabled, checked", check.ImageId, check.FrameWidth, 1, 3},
        {"radio: on against off", radio.ImageId, radio.FrameWidth, 0, 1},
        {"radio: on against off, disabled", radio.ImageId, radio.FrameWidth, 2, 3},
        {"push button: pressed against normal", push.ImageId, push.FrameWidth, 0, 2},
        {"push button: disabled against enabled", push.ImageId, push.FrameWidth, 0, 1},
    };
    for (const SCase& c : cases)
      EXPECT_GE(DifferingShare(c.id, c.frameWidth, c.a, c.b), 0.1)
          << (kind == CGSkinStyleKind::light ? "Light " : "Dark ") << c.what << " (" << c.id << ")";
  }
}

}  // namespace
}  // namespace ost
