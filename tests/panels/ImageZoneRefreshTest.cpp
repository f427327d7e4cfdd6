// The message image window and the frame's display notifications: while shown it takes the top
// data document's zone, retitles and repaints; without a top document it keeps its zone; while
// hidden nothing changes. The image manager's refresh retitles only for its own entries.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graph/overlays/NgImageInfo.h"
#include "model/document/DataDoc.h"
#include "panels/ImageDialog.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/screen/ImageBuilders.h"
#include "tests/ui/dialog/DialogFixture.h"

namespace ost {
namespace {

// 2024-01-01 09:00:00 UTC.
constexpr int64_t kNine = 1704099600;

class ImageZoneRefresh : public test::DialogTest {
 protected:
  void SetUp() override {
    test::DialogTest::SetUp();
    dialog_ = std::make_unique<CImageDialog>(frame_);
    ASSERT_TRUE(dialog_->Create());
    TIME_ZONE_INFORMATION utc{};
    dialog_->SetTimeZone(utc);
    doc_.NewDocument();
    doc_.Script().zone.Bias = -540;  // the document's zone: nine hours east of UTC
    const std::vector<uint8_t> png = test::PngImage(40, 20, [](int, int) { return RGB(10, 20, 30); });
    entry_ = group_.AddImage(1, 0, 0, png.data(), static_cast<int64_t>(png.size()), SPreciseTime{kNine, 0},
                             SPreciseTime{kNine + 330, 0}, 0.5);
    entry_->SetState(kNgImageOpened);
  }
  void TearDown() override {
    dialog_.reset();
    test::DialogTest::TearDown();
  }
  std::u16string Title() const { return GetWindowTextString(dialog_->GetSafeHwnd()).str(); }

  CGDataDoc doc_;
  CGNgImageInfoGroup group_{nullptr, 0};
  CGNgImageInfoGroup other_{nullptr, 0};
  CGNgImageInfo* entry_ = nullptr;
  std::unique_ptr<CImageDialog> dialog_;
};

TEST_F(ImageZoneRefresh, AShownWindowTakesTheTopDocumentsZoneAndRepaints) {
  dialog_->Show(entry_, RECT{300, 200, 500, 350});
  desktop_.PumpUntilIdle();
  ASSERT_EQ(Title(), std::u16string(u"Image Mark [09:00:00 - 09:05:30]"));
  dialog_->OnFrameNotification(nullptr);
  EXPECT_EQ(Title(), std::u16string(u"Image Mark [09:00:00 - 09:05:30]")) << "no top document: the zone stays";
  ASSERT_NE(dialog_->GetImageRoot()->GetBackDC(), nullptr);
  dialog_->OnFrameNotification(&doc_);
  EXPECT_EQ(Title(), std::u16string(u"Image Mark [18:00:00 - 18:05:30]"));
  MSG m;
  EXPECT_TRUE(PeekMessage(&m, dialog_->GetSafeHwnd(), WM_PAINT, WM_PAINT, PM_NOREMOVE)) << "a repaint is due";
  desktop_.PumpUntilIdle();

  // Hidden, it keeps its zone and title.
  TIME_ZONE_INFORMATION utc{};
  dialog_->SetTimeZone(utc);
  dialog_->UpdateTitle();
  ShowWindow(dialog_->GetSafeHwnd(), SW_HIDE);
  dialog_->OnFrameNotification(&doc_);
  EXPECT_EQ(Title(), std::u16string(u"Image Mark [09:00:00 - 09:05:30]"));
  ShowWindow(dialog_->GetSafeHwnd(), SW_SHOW);
  dialog_->UpdateTitle();
  EXPECT_EQ(Title(), std::u16string(u"Image Mark [09:00:00 - 09:05:30]"));

  // The image manager's refresh retitles only its own entries (here in the zone given since).
  TIME_ZONE_INFORMATION east{};
  east.Bias = -60;
  dialog_->SetTimeZone(east);
  dialog_->RefreshIfShowing(&other_);
  EXPECT_EQ(Title(), std::u16string(u"Image Mark [09:00:00 - 09:05:30]"));
  dialog_->RefreshIfShowing(&group_);
  EXPECT_EQ(Title(), std::u16string(u"Image Mark [10:00:00 - 10:05:30]"));
}

}  // namespace
}  // namespace ost
