// The placeholder skin art judged by an independent reader (python3-pil): every image and mask
// id of both styles has a PNG whose width is a whole number of frames of the record's frame
// width, whose height holds the frame height, whose mask has the image's size, and whose depth
// is the one the records name; each frame's probe pixel tells its index (a radio's, on or off).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <tuple>

#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/skin/ListSkins.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

TEST(PlaceholderArt, EveryIdHasItsSizeDepthAndFrames) {
  std::set<std::tuple<int, int, int, int>> images;
  for (CGSkinStyleKind kind : {CGSkinStyleKind::light, CGSkinStyleKind::dark}) {
    const SSkinStyle& s = CGGetSkinStyle(kind);
    auto add = [&](const SSkinImage& image) {
      if (image.ImageId) images.insert({image.ImageId, image.MaskId, image.FrameWidth, image.FrameHeight});
    };
    ForEachSkinImage(s, add);
    const SSkListSkins& l = CGGetListSkins(kind);
    ForEachSkinImage(l.ListColumnBtn, add);
    ForEachSkinImage(l.FilterButton, add);
    ForEachSkinImage(l.LogDispButton, add);
  }
  ASSERT_GT(images.size(), 120u);

  test::TempFolder work{"skin_art_judge"};
  const std::string list = work.path() + "/images.txt";
  {
    std::ofstream out(list);
    for (const auto& [image, mask, w, h] : images) out << image << ' ' << mask << ' ' << w << ' ' << h << '\n';
  }
  const std::string judge = work.path() + "/judge.py";
  {
    std::ofstream out(judge);
    out << R"(import sys
from PIL import Image
folder, listing = sys.argv[1], sys.argv[2]
one_bit = {20004, 20010, 20012, 20014, 20019, 20021, 20029, 20032, 20037, 20040, 20060, 20063, 20065,
           20067, 20071, 20074, 20076, 20078, 20080, 20082, 20086, 21104, 21110, 21124, 21128, 21131,
           21133, 21137, 21140, 21145, 21148, 21153, 21156, 21160, 21163, 21165, 21175, 21178}
radio = {20015, 21115, 20068, 21168}
bad = []
for line in open(listing):
    image, mask, fw, fh = map(int, line.split())
    im = Image.open(f"{folder}/bitmaps/{image}.png")
    w, h = im.size
    if im.mode != "RGB": bad.append(f"{image}: mode {im.mode}")
    if fw <= 0 or w % fw: bad.append(f"{image}: width {w} is no whole number of {fw}-pixel frames")
    if h not in (fh, fh + 1): bad.append(f"{image}: height {h} for frames {fh} high")
    # The probe pixel of each frame (its middle) has blue 8 + 10 x frame; a radio's is its dot,
    # dark in the on frames (1, 3), light in the off ones, and its corners are masked out.
    for n in range(w // fw if fw > 0 else 0):
        x, y = n * fw + fw // 2, h // 2
        if image in radio:
            if (max(im.getpixel((x, y))) < 140) != (n % 2 == 1): bad.append(f"{image}: frame {n} dot")
            if Image.open(f"{folder}/bitmaps/{mask}.png").convert("L").getpixel((n * fw, 0)) != 0:
                bad.append(f"{mask}: frame {n} corner not masked")
        elif fw >= 3 and h >= 3 and im.getpixel((x, y))[2] != 8 + 10 * n:
            bad.append(f"{image}: frame {n} probe {im.getpixel((x, y))}")
    if mask:
        m = Image.open(f"{folder}/bitmaps/{mask}.png")
        if m.size != im.size: bad.append(f"{mask}: mask size {m.size} against {im.size}")
        want = "1" if mask in one_bit else "RGB"
        if m.mode != want: bad.append(f"{mask}: mode {m.mode}, wanted {want}")
print("\n".join(bad) if bad else "ok")
)";
  }
  const std::string answer =
      test::RunCommand("/usr/bin/python3 '" + judge + "' '" + test::PlaceholderFolder() + "' '" + list + "' 2>&1");
  EXPECT_EQ(answer, "ok\n");
}

}  // namespace
}  // namespace ost
