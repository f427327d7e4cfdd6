// The list header and row buttons: the funnel click boundary, the row display button's frames
// by row parity, and the printed funnel only with an active filter (read back with pdftoppm).
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/Root.h"
#include "ui/skin/ListButtons.h"
#include "ui/skin/Root.h"

namespace ost {
namespace {

using SkinLists = test::SkinTest;

int FrameOf(COLORREF pixel) { return (static_cast<int>(GetBValue(pixel)) - 8) / 10; }

class ListScreen : public CGSkRoot {
 public:
  explicit ListScreen(CGCore* parent) : CGSkRoot(parent, 1, CG_STATE_ACTIVE, 1, RGB(255, 255, 255), nullptr, 0) {}
  void Build() override {
    header = new CGSkFilterButton(this, 2, CG_STATE_ACTIVE, 20, 10, 120, 18, 0, 12, 0, 1);
    header->SetText(CString(u"User"));
    rows[0] = new CGSkLogDispButton(this, 3, CG_STATE_ACTIVE, 20, 40, 60, 20, 12, 0, -1);
    rows[1] = new CGSkLogDispButton(this, 4, CG_STATE_ACTIVE, 20, 70, 60, 20, 12, 0, 0);
    rows[2] = new CGSkLogDispButton(this, 5, CG_STATE_ACTIVE, 20, 100, 60, 20, 12, 0, 1);
  }
  void Print(CDC* dc, CPrintInfo* info) override {
    CGSkRoot::Print(dc, info);
    const int k = CGGetPrintScale();
    SetPrintRect(CGRect64(0, 0, GetWidth() * k, GetHeight() * k));
    header->ScalePrintLayout(k);
    header->SetPrintRect(CGRect64(20 * k, 10 * k, 140 * k, 28 * k));
    for (CGSkLogDispButton* row : rows) row->SetPrintRect(CGRect64());
  }
  CGSkFilterButton* header = nullptr;
  CGSkLogDispButton* rows[3] = {};
};

TEST_F(SkinLists, FunnelClickBoundaryAndRowFrames) {
  test::TestScreen screen;
  CGApplyLightSkin();
  auto* root = screen.Show<ListScreen>();
  // The header's right edge is at 140; the funnel is 13 wide: releases right of 140 - 19 count.
  struct Case {
    int x;
    bool funnel;
  } cases[] = {{140 - 19, false}, {140 - 18, true}, {30, false}, {139, true}};
  for (const Case& c : cases) {
    screen.Click({c.x, 18});
    EXPECT_EQ(root->header->GetLastReleaseX(), c.x);
    EXPECT_EQ(root->header->IsFilterIconClicked(), c.funnel) << c.x;
  }

  // Row -1 paints nothing (the root's background shows); rows 0 and 1 use frames 0 and 8.
  EXPECT_EQ(screen.Pixel(50, 42), root->GetBackColor() & 0x00FFFFFF);
  EXPECT_EQ(FrameOf(screen.Pixel(27, 72)), 0);
  EXPECT_EQ(FrameOf(screen.Pixel(27, 102)), 8);
  EXPECT_EQ(root->rows[2]->FrameIndex(CGSkLook::hover), 11);
  root->rows[2]->SetSelected(1);
  EXPECT_EQ(root->rows[2]->FrameIndex(CGSkLook::pressed), 14);
}

TEST_F(SkinLists, PrintedFunnelOnlyWithAnActiveFilter) {
  test::TempFolder dir("skin_list_print");
  test::TestScreen screen({.client = {200, 130}});
  CGApplyLightSkin();
  auto* root = screen.Show<ListScreen>();
  // Dark pixels in the band right of the caption, on the page read back at 60 dpi (a screen
  // pixel is half a page pixel at scale 5).
  auto darkRightOfCaption = [&](const std::string& name) {
    const std::string pdf = dir.path() + "/" + name + ".pdf";
    EXPECT_EQ(screen.PrintToPdf(pdf), 1);
    const std::string png = dir.path() + "/" + name;
    test::RunCommand("pdftoppm -r 60 -png -singlefile '" + pdf + "' '" + png + "'");
    const std::string count = test::RunCommand(
        "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + png +
        ".png').convert('L'); print(sum(1 for x in range(45, 70) for y in range(5, 14) if im.getpixel((x, y)) < "
        "128))\"");
    return std::stoi(count);
  };
  EXPECT_EQ(darkRightOfCaption("inactive"), 0);
  root->header->SetFilterActive(1);
  EXPECT_GT(darkRightOfCaption("active"), 5);
}

}  // namespace
}  // namespace ost
