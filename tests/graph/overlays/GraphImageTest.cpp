// Image marks over the plot: pictures sized by the size mode and centred on their spans, nothing
// moved before the view range is set, translucency by pixel values, the highlighted picture drawn
// last with its buttons on its top edge, the mouse, and the group's rebuild and change codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "graph/engine/NgTAxis.h"
#include "graph/overlays/NgGraphImage.h"
#include "graph/overlays/NgImageBar.h"
#include "graph/overlays/NgImageInfo.h"
#include "platform/window/WindowMessages.h"
#include "tests/graph/overlays/OverlayFactory.h"
#include "tests/support/graph/RecordingDC.h"
#include "tests/support/screen/ImageBuilders.h"

namespace ost {
namespace {

SPreciseTime T(double seconds) { return PreciseTimeAddSeconds(SPreciseTime{1000000, 0.0}, seconds); }

class GraphImages : public ::testing::Test {
 protected:
  void SetUp() override {
    CGNgGraphImage::ResetSkinForTest();
    axis_.SetVisibleRange(T(0), T(400));  // one pixel a second
    red_ = test::PngImage(40, 30, [](int, int) { return RGB(200, 0, 0); });
  }
  CGNgImageInfo* Add(uint64_t key, double start, double end, int state, const std::vector<uint8_t>* bytes = nullptr) {
    const std::vector<uint8_t>& b = bytes ? *bytes : red_;
    CGNgImageInfo* e = group_.AddImage(key, 0, 0, b.data(), static_cast<int64_t>(b.size()), T(start), T(end), 0.5);
    e->SetState(state);
    return e;
  }
  void Build() {
    band_->SetGroup(&group_);
    band_->SetTimeAxis(&axis_);
    band_->BuildParts(&factory_);
    band_->LayoutAll();
  }
  CGNgGraphImage* Picture(int i) {
    int n = 0;
    for (CGCore* c = band_->GetFirstChild(); c; c = c->GetNextSibling())
      if (auto* p = CGCast<CGNgGraphImage>(c))
        if (n++ == i) return p;
    return nullptr;
  }

  std::vector<uint8_t> red_;
  CGNgTAxis axis_{nullptr, 0, 3, 0, 0, 400, 20, 0};
  CGNgImageInfoGroup group_{nullptr, 0};
  test::OverlayFactory factory_;
  CGGroup plot_{nullptr, 0, 3, 0, 0, 400, 200, 0, 1, RGB(255, 255, 255)};
  CGNgGraphImageManager* band_ = new CGNgGraphImageManager(&plot_, 0, 3, 0, 0, 0, 0);
};

TEST_F(GraphImages, SizedByTheModeCentredOnTheirSpansAndPlacedRange) {
  Add(1, 90, 110, kNgImageShown);
  Add(2, 500, 600, kNgImageShown);  // outside the view: no size, but widens the placed range
  Add(3, 190, 210, kNgImageClosed);
  Build();
  ASSERT_NE(band_->GetBar(), nullptr);
  EXPECT_EQ(band_->GetBar()->Rect(), CGRect64(0, 0, 400, 5));
  const int h = (200 - 25) / 2;
  EXPECT_EQ(Picture(0)->Rect(), CGRect64(100 - 58, 15, 100 - 58 + 40 * h / 30, 15 + h));
  EXPECT_EQ(Picture(1)->Rect().Width(), 0);
  EXPECT_EQ(Picture(2)->GetState(), 0u);  // closed: hidden
  SPreciseTime from, to;
  band_->GetShownImagesRange(from, to);
  EXPECT_TRUE(PreciseTimeEqual(from, T(100 - 58)));
  EXPECT_TRUE(PreciseTimeEqual(to, T(550)));

  group_.SetSizeMode(1);  // small, on a 100-pixel band: (100 - 25) / 4
  plot_.SetSize(400, 100);
  band_->LayoutAll();
  EXPECT_EQ(Picture(0)->Rect().Height(), 18);

  // Before the view range is set nothing is resized or moved.
  const CGRect64 before = Picture(0)->Rect();
  axis_.SetVisibleRange(SPreciseTime{}, SPreciseTime{});
  group_.SetSizeMode(2);
  band_->LayoutAll();
  EXPECT_EQ(Picture(0)->Rect(), before);
}

TEST_F(GraphImages, TranslucencyAndTheHighlightedPictureLastWithItsButtons) {
  Add(1, 90, 110, kNgImageShown);
  Add(2, 100, 120, kNgImageHighlighted);  // behind the first in the group, but highlighted
  const std::vector<uint8_t> junk = {1, 2, 3, 4};
  Add(3, 300, 320, kNgImageShown, &junk);
  Build();
  test::RecordingDC dc(400, 200);
  band_->Paint(dc.dc());
  dc.dc()->SelectClipRgn(nullptr);
  auto near = [&](COLORREF got, int r, int g, int b) {
    return std::abs(GetRValue(got) - r) <= 3 && std::abs(GetGValue(got) - g) <= 3 && std::abs(GetBValue(got) - b) <= 3;
  };
  // Only the first picture at x 50: alpha 0.5 over white.
  EXPECT_TRUE(near(dc.dc()->GetPixel(50, 60), 227, 127, 127)) << std::hex << dc.dc()->GetPixel(50, 60);
  // Where both lie the highlighted one (alpha 0.75) was drawn last, over the first.
  const COLORREF both = dc.dc()->GetPixel(110, 60);
  EXPECT_LT(GetGValue(both), 127 * 3 / 4);
  // The broken picture is never drawn.
  EXPECT_EQ(dc.dc()->GetPixel(310, 60), RGB(255, 255, 255));
  // The buttons straddle the highlighted picture's top edge, the close one on its right edge.
  CGNgGraphImage* lit = Picture(1);
  ASSERT_NE(lit->GetOpenButton(), nullptr);
  EXPECT_EQ(lit->GetOpenButton()->GetState(), CG_STATE_ACTIVE);
  EXPECT_EQ(lit->GetOpenButton()->Rect().top, -15 / 2);
  EXPECT_EQ(lit->GetCloseButton()->Rect().left + 9, lit->Rect().Width());
  EXPECT_EQ(Picture(0)->GetOpenButton()->GetState(), 0u);
}

TEST_F(GraphImages, MouseReordersAndTheGroupsCodesRebuildAndLayOut) {
  CGNgImageInfo* a = Add(1, 90, 110, kNgImageShown);
  CGNgImageInfo* b = Add(2, 300, 320, kNgImageShown);
  Build();
  CGNgGraphImage* second = Picture(1);
  const CGPoint64 inside(second->Rect().left + 5, second->Rect().top + 5);
  band_->OnMouseOver(CGPoint64(inside.x, inside.y));
  EXPECT_EQ(b->GetState(), kNgImageHighlighted);
  second->OnLButtonUp(0, inside);
  EXPECT_EQ(group_.GetEntry(0), b);  // to the front
  second = nullptr;
  band_->LayoutAll();
  CGNgGraphImage* front = Picture(0);
  ASSERT_EQ(front->GetEntry(), b);
  front->OnLButtonUp(MK_SHIFT, CGPoint64(front->Rect().left + 5, front->Rect().top + 5));
  EXPECT_EQ(group_.GetEntry(1), b);  // with Shift: to the back

  // Code 2: the pictures are made again, one per entry, after the build's factory is gone (the
  // band kept no pointer to it).
  factory_.made = 0;
  Add(3, 200, 220, kNgImageShown);
  group_.NotifyListeners(kNgImageNotifyRebuilt);
  int pictures = 0;
  for (CGCore* c = band_->GetFirstChild(); c; c = c->GetNextSibling()) pictures += CGCast<CGNgGraphImage>(c) != nullptr;
  EXPECT_EQ(pictures, 3);
  EXPECT_EQ(factory_.made, 0);
  // Code 17: laid out (bound and sized again).
  group_.NotifyListeners(kNgImageNotifyChanged);
  EXPECT_EQ(Picture(2)->GetEntry(), group_.GetEntry(2));
  EXPECT_GT(Picture(2)->Rect().Width(), 0);
  (void)a;
}

TEST(GraphImageBand, ForgetsAGroupThatGoesAway) {
  CGGroup plot(nullptr, 0, 3, 0, 0, 400, 200, 0, 1, RGB(255, 255, 255));
  auto* band = new CGNgGraphImageManager(&plot, 0, 3, 0, 0, 0, 0);
  {
    CGNgImageInfoGroup group(nullptr, 0);
    band->SetGroup(&group);
  }
  EXPECT_EQ(band->GetGroup(), nullptr);
  band->LayoutAll();  // nothing to reach
}

}  // namespace
}  // namespace ost
