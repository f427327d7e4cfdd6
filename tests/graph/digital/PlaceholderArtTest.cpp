// The digital view's placeholder skin art judged by an independent reader (python3-pil): every
// image of both styles' records has a PNG of RGB frames of the record's size, enough of them for
// every frame the view draws, each frame's probe pixel telling its index, and a mask of the
// image's size.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "graph/digital/NgDigitalSkins.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/skin/SkinFixture.h"

namespace ost {
namespace {

struct Wanted {
  int image, mask, width, height, frames;
};

TEST(DigitalPlaceholderArt, EveryImageHoldsTheFramesTheViewDraws) {
  std::vector<Wanted> wanted;
  for (const SNgDigitalStyle* s : {&NgDigitalLightStyle(), &NgDigitalDarkStyle()}) {
    // Four corners in two states; 16 alarm frames; eight cell looks; eight mark kinds.
    wanted.push_back(
        {s->currentMark.ImageId, s->currentMark.MaskId, s->currentMark.FrameWidth, s->currentMark.FrameHeight, 8});
    wanted.push_back(
        {s->alarmMark.ImageId, s->alarmMark.MaskId, s->alarmMark.FrameWidth, s->alarmMark.FrameHeight, 16});
    const SSkinFrame& cell = s->timeLine.Cell;
    wanted.push_back({cell.ImageId, cell.MaskId, cell.FrameWidth, cell.FrameHeight, 8});
    wanted.push_back({s->timeMark.ImageId, s->timeMark.MaskId, s->timeMark.FrameWidth, s->timeMark.FrameHeight, 8});
  }
  test::TempFolder work{"digital_art_judge"};
  const std::string list = work.path() + "/images.txt";
  {
    std::ofstream out(list);
    for (const Wanted& w : wanted)
      out << w.image << ' ' << w.mask << ' ' << w.width << ' ' << w.height << ' ' << w.frames << '\n';
  }
  const std::string judge = work.path() + "/judge.py";
  {
    std::ofstream out(judge);
    out << R"(import sys
from PIL import Image
folder, listing = sys.argv[1], sys.argv[2]
bad = []
for line in open(listing):
    image, mask, fw, fh, frames = map(int, line.split())
    im = Image.open(f"{folder}/bitmaps/{image}.png")
    w, h = im.size
    if im.mode != "RGB": bad.append(f"{image}: mode {im.mode}")
    if fw <= 0 or w % fw: bad.append(f"{image}: width {w} is no whole number of {fw}-pixel frames")
    elif w // fw < frames: bad.append(f"{image}: {w // fw} frames, the view draws {frames}")
    if h != fh: bad.append(f"{image}: height {h} for frames {fh} high")
    for n in range(w // fw if fw > 0 else 0):
        x, y = n * fw + fw // 2, h // 2
        if im.getpixel((x, y))[2] != 8 + 10 * n: bad.append(f"{image}: frame {n} probe {im.getpixel((x, y))}")
    if mask:
        m = Image.open(f"{folder}/bitmaps/{mask}.png")
        if m.size != im.size: bad.append(f"{mask}: mask size {m.size} against {im.size}")
        if m.mode != "RGB": bad.append(f"{mask}: mode {m.mode}")
print("\n".join(bad) if bad else "ok")
)";
  }
  const std::string answer =
      test::RunCommand("/usr/bin/python3 '" + judge + "' '" + test::PlaceholderFolder() + "' '" + list + "' 2>&1");
  EXPECT_EQ(answer, "ok\n");
}

}  // namespace
}  // namespace ost
