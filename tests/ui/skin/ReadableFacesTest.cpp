// The texts of the skinned buttons, tabs, headers, sheet rows and the legend's title against the
// faces they are drawn on, as the build ships them: each state's text colour reaches the readable
// contrast on every pixel down the middle of that state's face, between its stretched edges, in
// both looks (disabled states are left out: they are meant to recede).
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graph/digital/NgDigitalSkins.h"
#include "graph/overlays/NgLegendList.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Image.h"
#include "tests/support/CStringPrinter.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/Contrast.h"
#include "ui/skin/ListSkins.h"
#include "ui/skin/SheetSkins.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

// The colours down the middle column of frame `index` of a strip of `frameWidth`-wide frames,
// between its top and bottom edges (where a stretched face's text sits); empty when the strip
// cannot be read.
std::vector<COLORREF> FaceColors(int id, int frameWidth, int index, int edgeTop, int edgeBottom) {
  std::vector<COLORREF> colours;
  const std::shared_ptr<gdi::BitmapData> bitmap = LoadResourceBitmap(id);
  if (!bitmap || frameWidth <= 0) return colours;
  cairo_surface_t* s = bitmap->surface;
  cairo_surface_flush(s);
  const int x = index * frameWidth + frameWidth / 2;
  if (x >= bitmap->Width() || cairo_image_surface_get_format(s) != CAIRO_FORMAT_RGB24) return colours;
  const int top = std::min(edgeTop, bitmap->Height() / 2), bottom = std::max(bitmap->Height() - edgeBottom, top + 1);
  for (int y = top; y < bottom; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                        size_t(y) * size_t(cairo_image_surface_get_stride(s)));
    const uint32_t p = row[x];
    colours.push_back(RGB(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)));
  }
  return colours;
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
    SSkinFrame face;
    int frame;
    COLORREF text;
  };
  // A strip read whole from top to bottom (a one-image picture, or a band).
  auto whole = [](int id, int width) { return SSkinFrame{id, 0, width, 0, 0, 0, 0, 0}; };
  for (CGSkinStyleKind kind : {CGSkinStyleKind::light, CGSkinStyleKind::dark}) {
    const SSkinStyle& s = CGGetSkinStyle(kind);
    const SSkPushButtonSkin& b = s.PushButton;
    const SSkTabPageSkin& t = s.TabPage;
    const SSkListSkins& list = CGGetListSkins(kind);
    const SSkListColumnBtnSkin& column = list.ListColumnBtn;
    const SSkFilterButtonSkin& filter = list.FilterButton;
    const SNgLegendListSkin& legendList =
        kind == CGSkinStyleKind::light ? kNgLegendListLightSkin : kNgLegendListDarkSkin;
    const SSkSheetGadgetSkins& sheet = CGGetSheetGadgetSkins(kind);
    const SSkSColumnSkin& title = sheet.SColumn;
    const SSkSLineSkin& line = sheet.SLine;
    const SSkSPushButtonsSkin& sheetPush = sheet.SPushButtons;
    const SSkSTogLabelButtonsSkin& toggle = sheet.STogLabelButtons;
    const SSkSLineSkin& time = (kind == CGSkinStyleKind::light ? NgDigitalLightStyle() : NgDigitalDarkStyle()).timeLine;
    const SCase cases[] = {
        {"push button", b.Face, 0, b.TextColor},
        {"push button pressed", b.Face, 2, b.PressedTextColor},
        {"push button hover", b.Face, 3, b.HoverTextColor},
        {"tab", t.Tab, 0, t.TabTextColor},
        {"selected tab", t.Tab, 1, t.SelectedTabTextColor},
        {"button label", whole(s.ButtonLabel.Face.ImageId, s.ButtonLabel.Face.FrameWidth), 0, s.ButtonLabel.TextColor},
        // The list windows' column headers and filter buttons.
        {"list column", column.Face, 0, column.TextColor},
        {"list column pressed", column.Face, 2, column.PressedTextColor},
        {"list column hot", column.Face, 3, column.HoverTextColor},
        {"filter button", filter.Face, 0, filter.TextColor},
        {"filter button pressed", filter.Face, 2, filter.PressedTextColor},
        {"filter button hot", filter.Face, 3, filter.HoverTextColor},
        // The trend legend's title, white in both looks, on its band.
        {"legend title", whole(legendList.stripImage, 1), 0, RGB(255, 255, 255)},
        // The sheets: column titles, rows (even, odd, selected), push buttons (also on a
        // selected row), toggle labels (off, on), and the digital view's time column.
        {"sheet column title", title.Title, 0, title.TextColor},
        {"sheet column title pressed", title.Title, 2, title.PressedTextColor},
        {"sheet column title hot", title.Title, 3, title.HoverTextColor},
        {"sheet row", line.Cell, 0, line.TextColor},
        {"sheet odd row", line.Cell, 4, line.TextColor},
        {"sheet selected row", line.Cell, 2, line.SelectedTextColor},
        {"sheet push button", sheetPush.Face, 0, sheetPush.TextColor},
        {"sheet push button pressed", sheetPush.Face, 2, sheetPush.PressedTextColor},
        {"sheet push button hot", sheetPush.Face, 3, sheetPush.HoverTextColor},
        {"sheet push button, selected row", sheetPush.Face, 4, sheetPush.SelectedTextColor},
        {"sheet push button hot, selected row", sheetPush.Face, 7, sheetPush.SelectedHoverTextColor},
        {"toggle label off", toggle.Face, 0, toggle.OffTextColor},
        {"toggle label on", toggle.Face, 1, toggle.OnTextColor},
        {"digital time", time.Cell, 0, time.TextColor},
        {"digital time, odd row", time.Cell, 4, time.TextColor},
        {"digital time selected", time.Cell, 2, time.SelectedTextColor},
    };
    for (const SCase& c : cases) {
      const std::vector<COLORREF> faces =
          FaceColors(int(c.face.ImageId), int(c.face.FrameWidth), c.frame, int(c.face.EdgeTop), int(c.face.EdgeBottom));
      ASSERT_FALSE(faces.empty()) << c.what << " " << c.face.ImageId;
      for (COLORREF face : faces)
        EXPECT_GE(ContrastRatio(c.text, face), kReadableContrast)
            << (kind == CGSkinStyleKind::light ? "Light " : "Dark ") << c.what << std::hex << ": text 0x" << c.text
            << " on 0x" << face;
    }
  }
}

}  // namespace
}  // namespace ost
