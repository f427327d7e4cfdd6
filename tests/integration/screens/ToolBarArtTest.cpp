// The integration tool bar's placeholder art judged by an independent reader (python3-pil):
// every button's strip holds four 30 x 30 frames with a 24-bit mask of its size, its frames
// differ (on darker than off, disabled grey), and no two buttons share a picture.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/skin/SkinFixture.h"

namespace ost {
namespace {

TEST(SummationToolBarArt, EveryButtonHasFourFramesAMaskAndAPictureOfItsOwn) {
  test::TempFolder work{"summation_tool_art"};
  const std::string judge = work.path() + "/judge.py";
  {
    std::ofstream out(judge);
    out << R"(import sys
from PIL import Image
folder = sys.argv[1] + "/bitmaps"
bad, pictures = [], {}
def lum(p): return sum(p) / 3
for image in range(425, 447, 2):
    im = Image.open(f"{folder}/{image}.png")
    mask = Image.open(f"{folder}/{image + 1}.png")
    if im.mode != "RGB" or im.size != (120, 30): bad.append(f"{image}: {im.mode} {im.size}")
    if mask.mode != "RGB" or mask.size != im.size: bad.append(f"{image + 1}: {mask.mode} {mask.size}")
    if mask.getpixel((15, 15)) != (255, 255, 255): bad.append(f"{image + 1}: not opaque inside")
    frames = [im.crop((30 * n, 0, 30 * n + 30, 30)) for n in range(4)]
    # Radio and toggle frames: off, on, disabled off, disabled on; the arrows: normal,
    # disabled, pressed, hover. The face's corner tells the look.
    face = [lum(f.getpixel((3, 3))) for f in frames]
    on, disabled = (1, 2) if image < 443 else (2, 1)
    if not face[on] < face[0]: bad.append(f"{image}: on face {face[on]} not darker than {face[0]}")
    grey = frames[disabled].getpixel((3, 3))
    if max(grey) - min(grey) > 4: bad.append(f"{image}: disabled face {grey} not grey")
    if len(set(frames[0].getdata())) < 2: bad.append(f"{image}: no glyph")
    pictures.setdefault(frames[0].tobytes(), []).append(image)
bad += [f"shared picture: {ids}" for ids in pictures.values() if len(ids) > 1]
print("\n".join(bad) if bad else "ok")
)";
  }
  const std::string answer =
      test::RunCommand("/usr/bin/python3 '" + judge + "' '" + test::PlaceholderFolder() + "' 2>&1");
  EXPECT_EQ(answer, "ok\n");
}

}  // namespace
}  // namespace ost
