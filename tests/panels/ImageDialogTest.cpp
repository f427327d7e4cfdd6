// The message image window on the headless desktop: the fitting rule, the window over the mark's
// place, one entry at a time, the title in the kept zone, hiding and giving entries back, the
// drawing (band, frame, area, picture, a picture that does not decode), the copy, and the paper
// picture in grey or colour inside its margin.
#include <gtest/gtest.h>

#include <cairo.h>

#include "graph/overlays/NgImageInfo.h"
#include "panels/ImageDialog.h"
#include "platform/gdi/DC.h"
#include "platform/window/Clipboard.h"
#include "platform/window/Painting.h"
#include "platform/window/VirtualKeys.h"
#include "tests/support/screen/ImageBuilders.h"
#include "tests/ui/dialog/DialogFixture.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

constexpr COLORREF kRed = RGB(220, 30, 40);
// 2024-01-01 09:00:00 UTC.
constexpr int64_t kNine = 1704099600;

struct FitCase {
  const char* name;
  float x0, y0, boxW, boxH, w, h;
  SFitRect expected;
};

TEST(ImageFit, KeepsTheAspectAndCentres) {
  const FitCase cases[] = {
      {"wide picture in a square: full width, centred vertically", 0, 0, 100, 100, 200, 100, {0, 25, 100, 50}},
      {"high picture in a square: full height, centred horizontally", 1, 33, 100, 100, 50, 100, {26, 33, 50, 100}},
      {"same shape fills the box", 1, 33, 300, 150, 20, 10, {1, 33, 300, 150}},
      {"odd space centres on half pixels", 0, 0, 101, 100, 100, 100, {0.5f, 0, 100, 100}},
      {"zero picture width", 0, 0, 100, 100, 0, 10, {}},
      {"zero picture height", 0, 0, 100, 100, 10, 0, {}},
      {"zero box", 5, 5, 0, 100, 10, 10, {}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SFitRect got = FitRectKeepAspect(c.x0, c.y0, c.boxW, c.boxH, c.w, c.h);
    EXPECT_FLOAT_EQ(got.x, c.expected.x);
    EXPECT_FLOAT_EQ(got.y, c.expected.y);
    EXPECT_FLOAT_EQ(got.width, c.expected.width);
    EXPECT_FLOAT_EQ(got.height, c.expected.height);
  }
}

void CountState(void* data, int, CGNgImageInfo*) { ++*static_cast<int*>(data); }

class ImageWindow : public test::DialogTest {
 protected:
  void SetUp() override {
    test::DialogTest::SetUp();
    group_.SetStateHook(&CountState, &notified_);
    other_.SetStateHook(&CountState, &otherNotified_);
    dialog_ = std::make_unique<CImageDialog>(frame_);
    ASSERT_TRUE(dialog_->Create());
    TIME_ZONE_INFORMATION zone{};
    zone.Bias = -60;  // one hour east of UTC, no daylight time
    dialog_->SetTimeZone(zone);
  }
  void TearDown() override {
    dialog_.reset();
    test::DialogTest::TearDown();
  }
  // An entry as the graph opens it (state 4) with a picture of that size.
  CGNgImageInfo* Entry(CGNgImageInfoGroup& group, uint64_t key, int w, int h, int64_t start, int64_t end) {
    const std::vector<uint8_t> png = test::PngImage(w, h, [](int, int) { return kRed; });
    CGNgImageInfo* e = group.AddImage(key, 0, 0, png.data(), static_cast<int64_t>(png.size()), SPreciseTime{start, 0},
                                      SPreciseTime{end, 0}, 0.5);
    e->SetState(kNgImageOpened);
    return e;
  }
  CString Title() const {
    char16_t text[128] = {};
    GetWindowText(dialog_->GetSafeHwnd(), text, 128);
    return CString(text);
  }
  RECT ClientOnScreen() const {
    RECT c{};
    GetClientRect(dialog_->GetSafeHwnd(), &c);
    POINT a{0, 0};
    ClientToScreen(dialog_->GetSafeHwnd(), &a);
    return RECT{a.x, a.y, a.x + c.right, a.y + c.bottom};
  }
  COLORREF Pixel(int x, int y) {
    CDC* back = dialog_->GetImageRoot()->GetBackDC();
    return back ? back->GetPixel(x, y) & 0xFFFFFF : CLR_INVALID;
  }

  CGNgImageInfoGroup group_{nullptr, 0};
  CGNgImageInfoGroup other_{nullptr, 0};
  int notified_ = 0, otherNotified_ = 0;
  std::unique_ptr<CImageDialog> dialog_;
};

TEST_F(ImageWindow, ShowsOverTheMarkAndTitlesItsSpan) {
  EXPECT_FALSE(IsWindowVisible(dialog_->GetSafeHwnd()));
  CGNgImageInfo* first = Entry(group_, 1, 40, 20, kNine, kNine + 330);
  dialog_->Show(first, RECT{300, 200, 500, 350});
  desktop_.PumpUntilIdle();
  EXPECT_TRUE(IsWindowVisible(dialog_->GetSafeHwnd()));
  // The picture area (inside the 1-pixel frame, under the 32-pixel band) is the mark's rectangle.
  const RECT client = ClientOnScreen();
  EXPECT_EQ(client.left, 299);
  EXPECT_EQ(client.top, 200 - 33);
  EXPECT_EQ(client.right, 501);
  EXPECT_EQ(client.bottom, 351);
  EXPECT_EQ(Title(), CString(u"Image Mark [10:00:00 - 10:05:30]"));

  // A second entry gives the first back (state 2, its owner told) and retitles the window.
  CGNgImageInfo* second = Entry(group_, 2, 40, 20, kNine + 3600, kNine + 3601);
  const int before = notified_;
  dialog_->Show(second, RECT{0, 0, 0, 0});
  EXPECT_EQ(first->GetState(), kNgImageShown);
  EXPECT_GT(notified_, before);
  EXPECT_EQ(dialog_->GetEntry(), second);
  EXPECT_EQ(Title(), CString(u"Image Mark [11:00:00 - 11:00:01]"));
  // The empty rectangle kept the place.
  EXPECT_EQ(ClientOnScreen().left, 299);
}

TEST_F(ImageWindow, EscapeReleasesAndAnotherOwnerHidesNothing) {
  CGNgImageInfo* e = Entry(group_, 1, 40, 20, kNine, kNine + 1);
  dialog_->Show(e, RECT{10, 50, 110, 150});
  desktop_.PumpUntilIdle();
  dialog_->HideIfShowing(&other_);
  EXPECT_TRUE(IsWindowVisible(dialog_->GetSafeHwnd()));
  EXPECT_EQ(dialog_->GetEntry(), e);

  const int before = notified_;
  SendMessage(dialog_->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(IsWindowVisible(dialog_->GetSafeHwnd()));
  EXPECT_EQ(dialog_->GetEntry(), nullptr);
  EXPECT_EQ(e->GetState(), kNgImageShown);
  EXPECT_GT(notified_, before);

  // Opened again, the window comes back over the mark; its own manager going away hides it
  // without telling the manager.
  e->SetState(kNgImageOpened);
  dialog_->Show(e, RECT{10, 50, 110, 150});
  EXPECT_TRUE(IsWindowVisible(dialog_->GetSafeHwnd()));
  EXPECT_EQ(ClientOnScreen().left, 9);
  const int kept = notified_;
  dialog_->HideIfShowing(&group_);
  EXPECT_FALSE(IsWindowVisible(dialog_->GetSafeHwnd()));
  EXPECT_EQ(e->GetState(), kNgImageShown);
  EXPECT_EQ(dialog_->GetEntry(), nullptr);
  // Leaving state 4 for 2 does not pass through state 1: the state hook is not called.
  EXPECT_EQ(notified_, kept);
}

TEST_F(ImageWindow, DrawsBandFrameAreaAndTheFittedPicture) {
  // A 2:1 picture in a 200 x 200 picture area: full width, 50 empty rows above and below.
  CGNgImageInfo* e = Entry(group_, 1, 40, 20, kNine, kNine + 1);
  dialog_->Show(e, RECT{100, 100, 300, 300});
  desktop_.PumpUntilIdle();
  const COLORREF band = RGB(0xE8, 0xED, 0xEF), frame = RGB(0x33, 0x33, 0x33), area = RGB(0x80, 0x80, 0x80);
  EXPECT_EQ(Pixel(100, 16), band);
  EXPECT_EQ(Pixel(0, 100), frame);
  EXPECT_EQ(Pixel(201, 100), frame);
  EXPECT_EQ(Pixel(100, 33 + 49), area);
  EXPECT_EQ(Pixel(100, 33 + 50), kRed);
  EXPECT_EQ(Pixel(100, 33 + 149), kRed);
  EXPECT_EQ(Pixel(100, 33 + 150), area);
  EXPECT_EQ(Pixel(1, 133), kRed);
  EXPECT_EQ(Pixel(200, 133), kRed);
  // Repainting at the same size scales nothing again; a new size scales once more.
  const int scaled = dialog_->GetImageRoot()->GetScaleCount();
  EXPECT_EQ(scaled, 1);
  InvalidateRect(dialog_->GetSafeHwnd(), nullptr, false);
  dialog_->GetImageRoot()->PaintToBackBuffer();
  desktop_.PumpUntilIdle();
  EXPECT_EQ(dialog_->GetImageRoot()->GetScaleCount(), scaled);
  // A box wider than the picture: full height, centred horizontally.
  // A box wider than the picture (400 x 120): 240 x 120 from x = 1 + 80.
  dialog_->Show(e, RECT{100, 100, 500, 220});
  desktop_.PumpUntilIdle();
  EXPECT_EQ(dialog_->GetImageRoot()->GetScaleCount(), scaled + 1);
  EXPECT_EQ(Pixel(80, 33 + 60), area);
  EXPECT_EQ(Pixel(81, 33 + 60), kRed);
  EXPECT_EQ(Pixel(320, 33 + 60), kRed);
  EXPECT_EQ(Pixel(321, 33 + 60), area);
  EXPECT_EQ(Pixel(100, 33 + 119), kRed);

  // Bytes that do not decode: a 0 x 0 picture, the band, the frame, the area and a word.
  const uint8_t junk[] = {1, 2, 3, 4};
  CGNgImageInfo* broken = group_.AddImage(9, 0, 0, junk, 4, SPreciseTime{kNine, 0}, SPreciseTime{kNine, 0}, 0.5);
  broken->SetState(kNgImageOpened);
  dialog_->Show(broken, RECT{100, 100, 300, 300});
  desktop_.PumpUntilIdle();
  EXPECT_EQ(Pixel(100, 16), band);
  EXPECT_EQ(Pixel(0, 100), frame);
  EXPECT_EQ(Pixel(20, 133), area);
  EXPECT_FALSE(dialog_->GetImageRoot()->CopyImage());
  // The area says in words that the picture cannot be shown: light text across its middle row.
  int lit = 0;
  for (int x = 1; x < 201; ++x)
    for (int y = 33 + 90; y < 33 + 110; ++y)
      if (Pixel(x, y) != area && (GetRValue(Pixel(x, y)) > 0xC0)) ++lit;
  EXPECT_GT(lit, 40);
}

TEST_F(ImageWindow, CopiesThePictureAtItsOwnSize) {
  CGNgImageInfo* e = Entry(group_, 1, 40, 20, kNine, kNine + 1);
  dialog_->Show(e, RECT{100, 100, 300, 300});
  desktop_.PumpUntilIdle();
  ASSERT_TRUE(dialog_->GetImageRoot()->CopyImage());
  ASSERT_TRUE(OpenClipboard(nullptr));
  cairo_surface_t* image = GetClipboardImage();
  CloseClipboard();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(image), 40);
  EXPECT_EQ(cairo_image_surface_get_height(image), 20);
  cairo_surface_flush(image);
  const auto* row = cairo_image_surface_get_data(image);
  const uint32_t pixel = *reinterpret_cast<const uint32_t*>(row) & 0xFFFFFF;
  EXPECT_EQ(pixel, (uint32_t{220} << 16) | (30 << 8) | 40);
  cairo_surface_destroy(image);
}

// The paper picture on a 1000 x 800 page at print scale 1: a 60-pixel margin, the aspect kept,
// grey (R = G = B) unless colour printing is on.
TEST_F(ImageWindow, PrintsInGreyOrColourInsideTheMargin) {
  CGNgImageInfo* e = Entry(group_, 1, 40, 20, kNine, kNine + 1);
  dialog_->Show(e, RECT{100, 100, 300, 300});
  CGImageRoot* root = dialog_->GetImageRoot();
  for (const bool colour : {false, true}) {
    SCOPED_TRACE(colour ? "colour" : "grey");
    CDC page;
    CBitmap bitmap;
    ASSERT_TRUE(page.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateBitmap(1000, 800, 1, 32, nullptr));
    CBitmap* old = page.SelectObject(&bitmap);
    page.FillSolidRect(RECT{0, 0, 1000, 800}, RGB(255, 255, 255));
    const bool kept = CGIsColorPrint();
    CGSetColorPrint(colour);
    root->SetPrintRect(CGRect64(0, 0, 1000, 800));
    root->PrintDraw(&page, nullptr);
    CGSetColorPrint(kept);
    // The box is 880 x 680: the 2:1 picture is 880 x 440, from y = 60 + 120.
    EXPECT_EQ(page.GetPixel(59, 400) & 0xFFFFFF, RGB(255, 255, 255));
    EXPECT_EQ(page.GetPixel(940, 400) & 0xFFFFFF, RGB(255, 255, 255));
    EXPECT_EQ(page.GetPixel(500, 179) & 0xFFFFFF, RGB(255, 255, 255));
    EXPECT_EQ(page.GetPixel(500, 620) & 0xFFFFFF, RGB(255, 255, 255));
    bool allGrey = true, anyColour = false;
    for (int y = 180; y < 620; y += 37)
      for (int x = 60; x < 940; x += 41) {
        const COLORREF c = page.GetPixel(x, y);
        const bool grey = GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c);
        allGrey = allGrey && grey;
        anyColour = anyColour || !grey;
      }
    EXPECT_EQ(allGrey, !colour);
    EXPECT_EQ(anyColour, colour);
    if (old) page.SelectObject(old);
  }
}

// The group (the image manager) going away while its entry is shown: the window hides and forgets
// the entry, so that nothing later reaches the freed entry (the sanitizer build checks it).
TEST_F(ImageWindow, ForgetsTheEntryOfAGroupThatGoes) {
  auto group = std::make_unique<CGNgImageInfoGroup>(nullptr, 0);
  group->SetImageWindow(dialog_.get());
  CGNgImageInfo* e = Entry(*group, 1, 40, 20, kNine, kNine + 1);
  dialog_->Show(e, RECT{100, 100, 300, 300});
  desktop_.PumpUntilIdle();
  group.reset();
  EXPECT_EQ(dialog_->GetEntry(), nullptr);
  EXPECT_FALSE(IsWindowVisible(dialog_->GetSafeHwnd()));
  SendMessage(dialog_->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
  InvalidateRect(dialog_->GetSafeHwnd(), nullptr, false);
  desktop_.PumpUntilIdle();
}

}  // namespace
}  // namespace ost
