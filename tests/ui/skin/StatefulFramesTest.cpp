// The frames of the stateful images tell their states apart: checked against unchecked, on
// against off, selected against unselected, disabled against enabled, pressed or hot against
// normal differ in at least a tenth of their pixels (skins, list marks and headers, the
// integration tool bar, the icon buttons and the trend graph's own buttons). A pixel counts
// only when a user sees the change: its colour moves by more than kVisibleDistance, so a frame
// told apart by a few levels of blue alone (the probe the widget tests read) does not pass.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <string>
#include <utility>

#include "graph/factory/GraphStyles.h"
#include "graph/overlays/NgLegendList.h"
#include "graph/overlays/NgTree.h"
#include "platform/TextCodec.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Image.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/skin/ListSkins.h"
#include "ui/skin/SheetSkins.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

// The distance between two colours (0-255 RGB, Euclidean) above which a user tells them apart
// at a glance.
constexpr int kVisibleDistance = 40;

bool VisiblyDiffers(uint32_t p, uint32_t q) {
  const int dr = int((p >> 16) & 0xFF) - int((q >> 16) & 0xFF), dg = int((p >> 8) & 0xFF) - int((q >> 8) & 0xFF),
            db = int(p & 0xFF) - int(q & 0xFF);
  return dr * dr + dg * dg + db * db > kVisibleDistance * kVisibleDistance;
}

// The share of pixels that visibly differ between frame a of strip `first` and frame b of strip
// `second`, both of `frameWidth`-wide frames of one height; -1 when a strip cannot be read or
// lacks the frame.
double DifferingShare(int first, int second, int frameWidth, int a, int b) {
  const std::shared_ptr<gdi::BitmapData> one = LoadResourceBitmap(first), other = LoadResourceBitmap(second);
  if (!one || !other || frameWidth <= 0 || (a + 1) * frameWidth > one->Width() ||
      (b + 1) * frameWidth > other->Width() || one->Height() != other->Height())
    return -1;
  for (cairo_surface_t* s : {one->surface, other->surface}) {
    cairo_surface_flush(s);
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_RGB24) return -1;
  }
  const int height = one->Height();
  int differing = 0;
  for (int y = 0; y < height; ++y) {
    auto row = [y](cairo_surface_t* s) {
      return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                               size_t(y) * size_t(cairo_image_surface_get_stride(s)));
    };
    const uint32_t *p = row(one->surface), *q = row(other->surface);
    for (int x = 0; x < frameWidth; ++x)
      if (VisiblyDiffers(p[a * frameWidth + x], q[b * frameWidth + x])) ++differing;
  }
  return double(differing) / double(frameWidth * height);
}

double DifferingShare(int id, int frameWidth, int a, int b) { return DifferingShare(id, id, frameWidth, a, b); }

// On the art the build ships.
class StatefulFrames : public test::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    SetResourceFolder(CString(Utf8ToUtf16(test::ShippedArtFolder())));
  }
};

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
    const SSkinImage& groupRadio = s.RadioGroupBox.Radio;
    const SSkinFrame& icon = s.IconButton.Face;
    const SSkinFrame& tab = s.TabPage.Tab;
    const SSkinImage& arrow = s.ComboBox.Arrow;
    const SSkinImage& sort = CGGetListSkins(kind).ListColumnBtn.SortMark;
    const SSkinFrame& column = CGGetListSkins(kind).ListColumnBtn.Face;
    const SSkinFrame& filter = CGGetListSkins(kind).FilterButton.Face;
    // The trend legends' channel check boxes: unchecked, checked, and the two disabled.
    const SNgTreeSkin& legend = kind == CGSkinStyleKind::light ? kNgTreeLightSkin : kNgTreeDarkSkin;
    // The legend's mode toggle: each channel, by value axis.
    const SNgLegendListSkin& legendList =
        kind == CGSkinStyleKind::light ? kNgLegendListLightSkin : kNgLegendListDarkSkin;
    const SSkinFrame& thumb = s.VScrollBar.Bar.Thumb;
    const SSkinFrame& scrollButton = s.VScrollBar.FirstButton.Frame;
    const SSkinFrame& spin = s.DigitalVolume.UpButton.Frame;
    const SSkinFrame& page = s.PageController.LeftButton.Frame;
    const SSkinFrame& grip = s.HSplitter.Grip;
    const SSkSheetGadgetSkins& sheet = CGGetSheetGadgetSkins(kind);
    const SSkinFrame& title = sheet.SColumn.Title;
    const SSkinFrame& cell = sheet.SLine.Cell;
    const SCase cases[] = {
        {"check box: checked against unchecked", check.ImageId, check.FrameWidth, 0, 1},
        {"check box: checked against unchecked, disabled", check.ImageId, check.FrameWidth, 2, 3},
        {"check box: disabled against enabled", check.ImageId, check.FrameWidth, 0, 2},
        {"check box: disabled against enabled, checked", check.ImageId, check.FrameWidth, 1, 3},
        {"radio: on against off", radio.ImageId, radio.FrameWidth, 0, 1},
        {"radio: on against off, disabled", radio.ImageId, radio.FrameWidth, 2, 3},
        {"radio: disabled against enabled", radio.ImageId, radio.FrameWidth, 0, 2},
        {"radio: disabled against enabled, on", radio.ImageId, radio.FrameWidth, 1, 3},
        {"group radio: on against off", groupRadio.ImageId, groupRadio.FrameWidth, 0, 1},
        {"group radio: on against off, disabled", groupRadio.ImageId, groupRadio.FrameWidth, 2, 3},
        {"group radio: disabled against enabled", groupRadio.ImageId, groupRadio.FrameWidth, 0, 2},
        {"push button: pressed against normal", push.ImageId, push.FrameWidth, 0, 2},
        {"push button: disabled against enabled", push.ImageId, push.FrameWidth, 0, 1},
        {"push button: hot against pressed", push.ImageId, push.FrameWidth, 3, 2},
        {"push button: hot against normal", push.ImageId, push.FrameWidth, 0, 3},
        {"icon button: disabled against enabled", icon.ImageId, icon.FrameWidth, 0, 1},
        {"icon button: pressed against normal", icon.ImageId, icon.FrameWidth, 0, 2},
        {"icon button: hot against normal", icon.ImageId, icon.FrameWidth, 0, 3},
        {"tab: selected against unselected", tab.ImageId, tab.FrameWidth, 0, 1},
        {"tab: disabled against enabled", tab.ImageId, tab.FrameWidth, 0, 2},
        {"tab: disabled against enabled, selected", tab.ImageId, tab.FrameWidth, 1, 3},
        {"drop-down arrow: disabled against enabled", arrow.ImageId, arrow.FrameWidth, 0, 1},
        {"sort mark: inactive against active, ascending", sort.ImageId, sort.FrameWidth, 0, 1},
        {"sort mark: inactive against active, descending", sort.ImageId, sort.FrameWidth, 2, 3},
        {"sort mark: descending against ascending", sort.ImageId, sort.FrameWidth, 0, 2},
        {"list column: pressed against normal", column.ImageId, column.FrameWidth, 0, 2},
        {"list column: hot against normal", column.ImageId, column.FrameWidth, 0, 3},
        {"filter button: pressed against normal", filter.ImageId, filter.FrameWidth, 0, 2},
        {"filter button: hot against normal", filter.ImageId, filter.FrameWidth, 0, 3},
        {"legend check: checked against unchecked", legend.checkImage, legend.checkWidth, 0, 1},
        {"legend check: checked against unchecked, disabled", legend.checkImage, legend.checkWidth, 2, 3},
        {"legend check: disabled against enabled", legend.checkImage, legend.checkWidth, 0, 2},
        {"legend check: disabled against enabled, checked", legend.checkImage, legend.checkWidth, 1, 3},
        {"legend mode: by axis against each channel", legendList.toggleImage, legendList.toggleWidth, 0, 1},
        {"push button: disabled against pressed", push.ImageId, push.FrameWidth, 1, 2},
        {"tab: disabled against selected", tab.ImageId, tab.FrameWidth, 1, 2},
        {"scroll thumb: pressed against normal", thumb.ImageId, thumb.FrameWidth, 0, 2},
        {"scroll thumb: disabled against enabled", thumb.ImageId, thumb.FrameWidth, 0, 1},
        {"scroll button: pressed against normal", scrollButton.ImageId, scrollButton.FrameWidth, 0, 2},
        {"spin button: pressed against normal", spin.ImageId, spin.FrameWidth, 0, 2},
        {"page button: pressed against normal", page.ImageId, page.FrameWidth, 0, 2},
        {"splitter grip: pressed against normal", grip.ImageId, grip.FrameWidth, 0, 2},
        {"sheet column title: pressed against normal", title.ImageId, title.FrameWidth, 0, 2},
        {"sheet cell: selected against unselected", cell.ImageId, cell.FrameWidth, 0, 2},
    };
    for (const SCase& c : cases)
      EXPECT_GE(DifferingShare(c.id, c.frameWidth, c.a, c.b), 0.1)
          << (kind == CGSkinStyleKind::light ? "Light " : "Dark ") << c.what << " (" << c.id << ")";
  }
}

// The integration tool bar's buttons (both looks share them): the period, chart and pane
// toggles order their frames off, on, disabled off, disabled on; the previous and next buttons
// normal, disabled, pressed, hot. The display setting's check texts and paste toggles, and the
// print/convert settings' icon buttons, whose pressed face is an image of its own.
TEST_F(StatefulFrames, TheToolBarAndIconButtonsLookTheirStates) {
  constexpr int kToolFrame = 30;
  for (int id : {425, 427, 429, 431, 433, 435, 437, 439, 441}) {
    EXPECT_GE(DifferingShare(id, kToolFrame, 0, 1), 0.1) << id << ": on against off";
    EXPECT_GE(DifferingShare(id, kToolFrame, 0, 2), 0.1) << id << ": disabled against enabled";
    EXPECT_GE(DifferingShare(id, kToolFrame, 1, 3), 0.1) << id << ": disabled against enabled, on";
  }
  for (int id : {443, 445}) {
    EXPECT_GE(DifferingShare(id, kToolFrame, 0, 1), 0.1) << id << ": disabled against enabled";
    EXPECT_GE(DifferingShare(id, kToolFrame, 0, 2), 0.1) << id << ": pressed against normal";
    EXPECT_GE(DifferingShare(id, kToolFrame, 0, 3), 0.1) << id << ": hot against normal";
  }
  // The display-setting check texts: unchecked, unchecked disabled, checked, checked disabled.
  constexpr int kCheckTexts = 22322, kCheckFrame = 16;
  EXPECT_GE(DifferingShare(kCheckTexts, kCheckFrame, 0, 2), 0.1) << "check texts: checked against unchecked";
  EXPECT_GE(DifferingShare(kCheckTexts, kCheckFrame, 1, 3), 0.1) << "check texts: checked against unchecked, disabled";
  EXPECT_GE(DifferingShare(kCheckTexts, kCheckFrame, 0, 1), 0.1) << "check texts: disabled against enabled";
  EXPECT_GE(DifferingShare(kCheckTexts, kCheckFrame, 2, 3), 0.1) << "check texts: disabled against enabled, checked";
  // The display setting's paste toggle faces (on and off, Dark and Light): normal, disabled,
  // pressed, hot.
  for (const auto& [id, width] : {std::pair{22433, 5}, std::pair{22434, 5}, std::pair{20137, 6}, std::pair{20138, 6}}) {
    EXPECT_GE(DifferingShare(id, width, 0, 1), 0.1) << id << ": disabled against enabled";
    EXPECT_GE(DifferingShare(id, width, 0, 2), 0.1) << id << ": pressed against normal";
    EXPECT_GE(DifferingShare(id, width, 0, 3), 0.1) << id << ": hot against normal";
  }
  constexpr int kIcon = 24;
  for (const auto& [normal, pressed] : {std::pair{603, 604}, std::pair{605, 606}, std::pair{607, 609}})
    EXPECT_GE(DifferingShare(normal, pressed, kIcon, 0, 0), 0.1) << normal << ": pressed against normal";
}

TEST_F(StatefulFrames, TheGraphsOwnButtonsLookTheirStates) {
  for (const SNgGraphSkinA* skin : {&NgGraphLightSkinA(), &NgGraphDarkSkinA()}) {
    const SNgYAxisButtonSkin& header = skin->axisButtons;
    const SNgZoomSkin& zoom = skin->zoom;
    const int toggle = int(header.toggleOnImage), width = int(header.toggleWidth);
    const struct {
      const char* what;
      int first, second, frameWidth, a, b;
    } cases[] = {
        {"axis toggle: expanded against collapsed", toggle, toggle, width, 0, 1},
        {"axis toggle: disabled against enabled", toggle, toggle, width, 0, 2},
        {"axis toggle: disabled against enabled, expanded", toggle, toggle, width, 1, 3},
        {"zoom in: pressed against normal", int(zoom.inImage), int(zoom.inSecondImage), int(zoom.inWidth), 0, 0},
        {"zoom out: pressed against normal", int(zoom.outImage), int(zoom.outSecondImage), int(zoom.outWidth), 0, 0},
    };
    for (const auto& c : cases)
      EXPECT_GE(DifferingShare(c.first, c.second, c.frameWidth, c.a, c.b), 0.1) << c.what;
    // Not states of one button, but two pictures that must not be the same.
    EXPECT_GT(DifferingShare(int(zoom.inImage), int(zoom.outImage), int(zoom.inWidth), 0, 0), 0.0);
    // Every image the records name is there at the records' size.
    const SNgYAxisMarkerSkin& marker = skin->axisManager;
    const SNgMarkNoteSkin& note = skin->markNote;
    const struct {
      int id, width, height;
    } sized[] = {{int(marker.image), int(marker.width), int(marker.height)},
                 {int(marker.mask), int(marker.width), int(marker.height)},
                 {toggle, 4 * width, int(header.toggleHeight)},
                 {int(header.toggleOffImage), 4 * width, int(header.toggleHeight)},
                 {int(header.settingsImage), int(header.settingsWidth), int(header.settingsHeight)},
                 {int(header.settingsDisabledImage), int(header.settingsWidth), int(header.settingsHeight)},
                 {int(zoom.inImage), int(zoom.inWidth), int(zoom.inHeight)},
                 {int(zoom.outSecondImage), int(zoom.outWidth), int(zoom.outHeight)},
                 {note[0], note[2], note[3]},
                 {note[1], note[2], note[3]},
                 {note[4], note[6], note[7]},
                 {note[5], note[6], note[7]}};
    for (const auto& c : sized) {
      const std::shared_ptr<gdi::BitmapData> bitmap = LoadResourceBitmap(c.id);
      ASSERT_TRUE(bitmap) << c.id;
      EXPECT_EQ(bitmap->Width(), c.width) << c.id;
      EXPECT_EQ(bitmap->Height(), c.height) << c.id;
    }
  }
}

}  // namespace
}  // namespace ost
