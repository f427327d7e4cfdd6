// Every skinned widget on one screen in the Light and the Dark style, and the screen printed at
// 600 dpi, each against its golden image (reviewed once by eye; OST_WRITE_GOLDEN=1 writes them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/Root.h"
#include "ui/skin/Widgets.h"

namespace ost {
namespace {

using SkinGallery = test::SkinTest;

const CGTextEditStyle kEntry{1, 0, 0, CG_ALIGN_LEFT, 12};

// The widgets stand in columns from x 10, 130, 250 and 400. The last ends at x 480 and the lowest
// widget at y 214, so all of them fit the 490 by 220 client area the test opens. One placed beyond
// that area would be missing from the screen images.
class Gallery : public CGSkRoot {
 public:
  explicit Gallery(CGCore* parent) : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0) {}
  void Build() override {
    new CGSkLabel(this, 0, CG_STATE_ACTIVE, 10, 10, 110, 20, 1, 0, CG_ALIGN_LEFT, 0, 12, 0, u"Label");
    new CGSkOmitLabel(this, 0, CG_STATE_ACTIVE, 10, 34, 40, 20, 0, 0, CG_ALIGN_LEFT, 0, 12, 0, u"A long label");
    new CGSkButtonLabel(this, 0, CG_STATE_ACTIVE, 10, 58, 110, 20, 12, u"Button label");
    auto* time = new CGSkTimeLabel(this, 0, CG_STATE_ACTIVE, 10, 82, 110, 36, 3);
    // The line feed splits the text: the date is drawn above the label's centre line and the time
    // below it.
    time->SetText(CString(u"2026/12/27\n10:30:00.250"));
    auto* span = new CGSkSpanLabel(this, 0, CG_STATE_ACTIVE, 10, 122, 110, 22, 3);
    span->SetText(CString(u"1 00:00:00.250"));
    new CGSkText(this, 0, CG_STATE_ACTIVE, 10, 148, 110, 22, kEntry, u"Entry", 32);
    // Visible without being active means shown but not enabled, which brings out the disabled
    // look. The second push button does the same.
    new CGSkText(this, 0, CG_STATE_VISIBLE, 10, 174, 110, 22, kEntry, u"Disabled", 32);
    const CString items[] = {u"First", u"Second"};
    auto* combo =
        new CGSkComboBox(this, 0, CG_STATE_ACTIVE, 130, 10, 110, 22, 80, 0, 0, CG_ALIGN_LEFT, 12, 0, nullptr, nullptr);
    combo->SetItems(2, items, nullptr);
    combo->SetValue(0);
    new CGSkCalendar(this, 0, CG_STATE_ACTIVE, 130, 36, 110, 22, 1, 16, 12);
    new CGSkDigitalVolume(this, 0, CG_STATE_ACTIVE, 130, 62, 110, 22);
    new CGSkIntDigital(this, 0, CG_STATE_ACTIVE, 130, 88, 110, 22, 1234, 12);
    new CGSkPushButton(this, 0, CG_STATE_ACTIVE, 130, 114, 110, 24, 12, u"Push");
    new CGSkPushButton(this, 0, CG_STATE_VISIBLE, 130, 142, 110, 24, 12, u"Disabled");
    new CGSkTogIconButton(this, 0, CG_STATE_ACTIVE, 130, 172, 110, 16, 1, 0, 12, u"Check", 0, 0, 0, 0, 0);
    new CGSkRadioIconButton(this, 0, CG_STATE_ACTIVE, 130, 192, 110, 16, 0, 12, u"Radio", 4, 13, 13, 0, 0);
    auto* group = new CGSkGroupBox(this, 0, CG_STATE_ACTIVE, 250, 10, 140, 60, 0, CG_INHERIT_COLOR, 12, u"Group");
    (void)group;
    auto* tabs = new CGSkPageController(this, 0, CG_STATE_ACTIVE, 250, 76, 140, 70, 0, 0, CG_INHERIT_COLOR, 0);
    tabs->CreateScrollButtons(0);
    new CGSkTabPage(tabs, 0, CG_STATE_ACTIVE, 0, 12, u"One");
    new CGSkTabPage(tabs, 0, CG_STATE_ACTIVE, 0, 12, u"Two");
    new CGSkProgressBar(this, 0, CG_STATE_ACTIVE, 250, 152, 140, 14, 0, 100, 60);
    auto* header = new CGSkFilterButton(this, 0, CG_STATE_ACTIVE, 250, 172, 140, 18, 0, 12, 0, 1);
    header->SetText(CString(u"User"));
    header->SetFilterActive(1);
    header->SetSortOrder(1);
    new CGSkLogDispButton(this, 0, CG_STATE_ACTIVE, 250, 194, 70, 20, 12, 0, 0);
    manager = new CGScrollManager(this, 0, CG_STATE_ACTIVE, 400, 10, 80, 200, 0, 16, 1, 0x02808080);
    area = new CGScroll(manager, 0, CG_STATE_ACTIVE);
    auto* bar = new CGSkVScrollBar(manager, 0, 0, 0, 0, 0, 0, 16);
    bar->CreateParts(1);
  }
  // Needs the area that Build creates. The content size is set ahead of the base layout, so that
  // it is already in place there; at 600 it is three times the manager's height of 200, which
  // leaves something to scroll.
  void Layout() override {
    area->SetContentSize(60, 600);
    CGSkRoot::Layout();
  }
  // Every element on paper at the print scale of its screen rectangle.
  void Print(CDC* dc, CPrintInfo* info) override {
    CGSkRoot::Print(dc, info);
    const int k = CGGetPrintScale();
    // The walk starts at the root's children, so the root's own paper rectangle comes from
    // ScalePrintLayout instead.
    ScaleAll(this, k);
    ScalePrintLayoutAll(k);
  }
  static void ScaleAll(CGCore* node, int k) {
    for (CGCore* c = node->GetFirstChild(); c; c = c->GetNextSibling()) {
      if (auto* e = CGCast<CGPrimitive>(c)) e->ScalePrintRect(k);
      // Outside the cast's condition, so primitives below a node that is not one itself are still
      // scaled.
      ScaleAll(c, k);
    }
  }
  // At a print scale of 6, for example, a root of 490 by 220 would take 2940 by 1320 on paper.
  void ScalePrintLayout(int k) override { SetPrintRect(CGRect64(0, 0, GetWidth() * k, GetHeight() * k)); }
  CGScrollManager* manager = nullptr;
  CGScroll* area = nullptr;
};

constexpr const char* kGolden = "/tests/ui/skin/golden/";

void ExpectScreenGolden(const std::string& actual, const std::string& name, long tolerance) {
  const std::string golden = test::SourceDir() + kGolden + name + ".png";
  // Only the variable's presence counts, so even an empty value or 0 overwrites the golden image
  // and returns without comparing.
  if (std::getenv("OST_WRITE_GOLDEN")) {
    std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  const long differing = test::DifferingPixels(golden, actual, 5);
  // A negative count means that no comparison took place. It has to be caught first, since it
  // would pass the tolerance check below. The assertion leaves only this helper; the calling test
  // goes on.
  ASSERT_GE(differing, 0) << "cannot compare with " << golden;
  EXPECT_LE(differing, tolerance) << name << ": " << differing << " pixels differ from the golden image";
}

TEST_F(SkinGallery, EveryWidgetInBothStylesAndPrinted) {
  test::TempFolder dir("skin_gallery");
  for (CGSkinStyleKind kind : {CGSkinStyleKind::light, CGSkinStyleKind::dark}) {
    const std::string name = kind == CGSkinStyleKind::light ? "gallery_light" : "gallery_dark";
    test::TestScreen screen({.client = {490, 220}});
    // Applied before Show builds the gallery, so the widgets are created and drawn in this style.
    CGApplySkinStyle(kind);
    screen.Show<Gallery>();
    const std::string png = dir.path() + "/" + name + ".png";
    ASSERT_TRUE(screen.WritePng(png));
    // Up to 40 of the 107800 pixels may differ; 41 fail.
    ExpectScreenGolden(png, name, 40);
    if (kind == CGSkinStyleKind::light) {
      const std::string pdf = dir.path() + "/gallery.pdf";
      ASSERT_EQ(screen.PrintToPdf(pdf), 1);
      const std::string page = dir.path() + "/gallery_printed";
      // With -singlefile the output name gets no page number, only the .png added below. At 60 dpi
      // one pixel covers 10 by 10 dots of the 600 dpi print, so the crop of 260 by 120 shows the
      // page's top-left 2600 by 1200 dots.
      test::RunCommand("pdftoppm -r 60 -png -singlefile -x 0 -y 0 -W 260 -H 120 '" + pdf + "' '" + page + "'");
      ExpectScreenGolden(page + ".png", "gallery_printed", 40);
    }
  }
}

}  // namespace
}  // namespace ost
