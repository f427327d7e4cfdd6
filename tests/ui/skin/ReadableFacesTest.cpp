// The texts of the skinned buttons and tabs against the faces they are drawn on: each state's
// text colour and the middle of the face frame of that state reach the readable contrast in both
// looks (disabled states are left out: they are meant to recede).
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Image.h"
#include "tests/support/CStringPrinter.h"
#include "tests/ui/skin/SkinFixture.h"
#include "graph/overlays/NgLegendList.h"
#include "ui/framework/Contrast.h"
#include "ui/skin/ListSkins.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

// The colour in the middle of frame `index` of a strip of `frameWidth`-wide frames, or -1.
int64_t FaceColor(int id, int frameWidth, int index) {
  const std::shared_ptr<gdi::BitmapData> bitmap = LoadResourceBitmap(id);
  if (!bitmap || frameWidth <= 0) return -1;
  cairo_surface_t* s = bitmap->surface;
  cairo_surface_flush(s);
  const int x = index * frameWidth + frameWidth / 2, y = bitmap->Height() / 2;
  if (x >= bitmap->Width() || cairo_image_surface_get_format(s) != CAIRO_FORMAT_RGB24) return -1;
  const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                      size_t(y) * size_t(cairo_image_surface_get_stride(s)));
  const uint32_t p = row[x];
  return int64_t(RGB(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)));
}

// On the art the build ships.
class ReadableFaces : public test::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    SetResourceFolder(CString(Utf8ToUtf16(test::ShippedArtFolder())));
  }
};

TEST_F(ReadableFaces, EveryStatesTextReadsOnItsFace) {
  struct SCase {
    const char* what;
    int id, frameWidth, frame;
    COLORREF text;
  };
  for (CGSkinStyleKind kind : {CGSkinStyleKind::light, CGSkinStyleKind::dark}) {
    const SSkinStyle& s = CGGetSkinStyle(kind);
    const SSkPushButtonSkin& b = s.PushButton;
    const SSkTabPageSkin& t = s.TabPage;
    const SSkListSkins& list = CGGetListSkins(kind);
    const SSkListColumnBtnSkin& column = list.ListColumnBtn;
    const SSkFilterButtonSkin& filter = list.FilterButton;
    const SNgLegendListSkin& legendList = kind == CGSkinStyleKind::light ? kNgLegendListLightSkin : kNgLegendListDarkSkin;
    const SCase cases[] = {
        {"push button", b.Face.ImageId, b.Face.FrameWidth, 0, b.TextColor},
        {"push button pressed", b.Face.ImageId, b.Face.FrameWidth, 2, b.PressedTextColor},
        {"push button hover", b.Face.ImageId, b.Face.FrameWidth, 3, b.HoverTextColor},
        {"tab", t.Tab.ImageId, t.Tab.FrameWidth, 0, t.TabTextColor},
        {"selected tab", t.Tab.ImageId, t.Tab.FrameWidth, 1, t.SelectedTabTextColor},
        {"button label", s.ButtonLabel.Face.ImageId, s.ButtonLabel.Face.FrameWidth, 0, s.ButtonLabel.TextColor},
        // The list windows' column headers and filter buttons on their olive faces.
        {"list column", column.Face.ImageId, column.Face.FrameWidth, 0, column.TextColor},
        {"list column pressed", column.Face.ImageId, column.Face.FrameWidth, 2, column.PressedTextColor},
        {"list column hot", column.Face.ImageId, column.Face.FrameWidth, 3, column.HoverTextColor},
        {"filter button", filter.Face.ImageId, filter.Face.FrameWidth, 0, filter.TextColor},
        {"filter button pressed", filter.Face.ImageId, filter.Face.FrameWidth, 2, filter.PressedTextColor},
        {"filter button hot", filter.Face.ImageId, filter.Face.FrameWidth, 3, filter.HoverTextColor},
        // The trend legend's title, white in both looks, on its band.
        {"legend title", legendList.stripImage, 1, 0, RGB(255, 255, 255)},
    };
    for (const SCase& c : cases) {
      const int64_t face = FaceColor(c.id, c.frameWidth, c.frame);
      ASSERT_GE(face, 0) << c.what << " " << c.id;
      EXPECT_GE(ContrastRatio(c.text, COLORREF(face)), kReadableContrast)
          << (kind == CGSkinStyleKind::light ? "Light " : "Dark ") << c.what << std::hex << ": text 0x" << c.text
          << " on 0x" << face;
    }
  }
}

}  // namespace
}  // namespace ost
