// The tool-bar strips the frame loads: each holds a 16 x 16 picture for every button of its bar
// that is not a separator, drawn from the command's own picture (resources/toolbar/<id>.svg, so no
// button is left a numbered tile), and no two pictures of all the bars are the same.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/frame/FrameBars.h"
#include "app/shell/FrameMenus.h"
#include "platform/frame/ToolBar.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Image.h"
#include "tests/support/screen/ToolBarStrips.h"

namespace ost {
namespace {

TEST(ToolBarArt, EveryButtonHasAPictureOfItsOwn) {
  test::ToolBarStripScope strips;
  std::vector<UINT> main;
  for (int id : MainToolBarButtons()) main.push_back(UINT(id));
  const struct {
    int strip;
    std::vector<UINT> buttons;
  } bars[] = {{126, main},
              {127, SearchBarButtons()},
              {581, SuperimposedBarButtons()},
              {128, YGridBarButtons()},
              {129, XGridBarButtons()}};
  std::set<std::vector<uint32_t>> pictures;
  size_t count = 0;
  for (const auto& bar : bars) {
    size_t buttons = 0;
    for (UINT id : bar.buttons) {
      buttons += id != ID_SEPARATOR && DropDownButtonText(int(id)).IsEmpty();
      if (id == ID_SEPARATOR) continue;
      const std::string picture = test::SourceDir() + "/resources/toolbar/" + std::to_string(id) + ".svg";
      EXPECT_TRUE(std::filesystem::exists(picture)) << "strip " << bar.strip << ": command " << id << " has no picture";
    }
    const std::shared_ptr<gdi::BitmapData> strip = LoadResourceBitmap(bar.strip);
    ASSERT_TRUE(strip) << bar.strip;
    ASSERT_EQ(strip->Height(), kToolImageSize) << bar.strip;
    ASSERT_GE(size_t(strip->Width() / kToolImageSize), buttons) << bar.strip;
    cairo_surface_t* s = strip->surface;
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (size_t i = 0; i < buttons; ++i) {
      std::vector<uint32_t> picture;
      for (int y = 0; y < kToolImageSize; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < kToolImageSize; ++x) picture.push_back(row[i * kToolImageSize + size_t(x)] & 0xFFFFFF);
      }
      EXPECT_TRUE(pictures.insert(picture).second) << "strip " << bar.strip << " picture " << i << " is not its own";
      ++count;
    }
  }
  EXPECT_EQ(pictures.size(), count);
}

}  // namespace
}  // namespace ost
