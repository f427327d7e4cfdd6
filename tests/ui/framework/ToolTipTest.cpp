#include <gtest/gtest.h>

#include "platform/window/HeadlessHost.h"
#include "platform/window/Painting.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/ToolTip.h"

namespace ost {
namespace {

class ToolTipOnScreen : public ::testing::Test {
 protected:
  ToolTipOnScreen() : host_(HeadlessHost::Options{SIZE{800, 600}, RECT{0, 0, 800, 560}}) {}
  void SetUp() override {
    master_ = std::make_unique<CGRootMaster>();
    master_->CreateManagers();
    tip_ = master_->GetTooltip();
    ASSERT_NE(tip_, nullptr);
    ASSERT_NE(tip_->GetWindow(), nullptr);
  }
  void TearDown() override { master_.reset(); }  // its window goes before the host
  SIZE Extent(const CString& line) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(CGFont::GetFont(tip_->GetFont()));
    return dc.GetTextExtent(line);
  }

  HeadlessHost host_;
  std::unique_ptr<CGRootMaster> master_;
  CToolTip* tip_ = nullptr;
};

TEST_F(ToolTipOnScreen, BoxBelowThePointerShiftedInsideTheWorkArea) {
  EXPECT_EQ(tip_->Create(), 0);  // once only
  master_->SetTooltipText(u"Zoom in\nDrag to select a range");
  const SIZE first = Extent(u"Zoom in"), second = Extent(u"Drag to select a range");
  const int width = std::max(first.cx, second.cx), height = first.cy + second.cy;

  struct Case {
    POINT cursor;
    RECT box;
  } cases[] = {
      {{100, 100}, {97, 120, 104 + width, 126 + height}},
      // At the right edge: the right side lies 6 pixels inside the work area.
      {{790, 100}, {800 - 6 - width - 7, 120, 794, 126 + height}},
      // At the bottom edge (the work area ends at 560): above the pointer.
      {{100, 550}, {97, 570 - height - 29, 104 + width, 576 - 29}},
  };
  for (const Case& c : cases) {
    SetCursorPos(c.cursor.x, c.cursor.y);
    master_->ShowTooltipWindow(1);
    host_.PumpUntilIdle();
    EXPECT_EQ(tip_->GetBox(), c.box) << c.cursor.x << "," << c.cursor.y;
    RECT onScreen{};
    GetWindowRect(tip_->GetWindow(), &onScreen);
    EXPECT_EQ(onScreen, c.box);
    EXPECT_TRUE(IsWindowVisible(tip_->GetWindow()));
  }
  master_->ShowTooltipWindow(0);
  EXPECT_FALSE(IsWindowVisible(tip_->GetWindow()));
  master_->SetTooltipText(u"");
  master_->ShowTooltipWindow(1);
  EXPECT_FALSE(IsWindowVisible(tip_->GetWindow()));
}

TEST_F(ToolTipOnScreen, DrawsItsLines) {
  test::TempFolder dir("framework_tooltip");
  master_->SetTooltipFont(MakeLogFont(u"Arial", 14));
  master_->SetTooltipText(u"Channel 12\nHigh alarm at 1.5E3");
  SetCursorPos(40, 10);
  master_->ShowTooltipWindow(1);
  host_.PumpUntilIdle();
  cairo_surface_t* shot = host_.Capture(tip_->GetWindow());
  ASSERT_NE(shot, nullptr);
  CBitmap bitmap;
  bitmap.Attach(std::make_shared<gdi::BitmapData>(shot, 24));
  test::ExpectGoldenIn("tests/ui/framework/golden", bitmap, "tooltip", 40, 5, dir);
}

}  // namespace
}  // namespace ost
