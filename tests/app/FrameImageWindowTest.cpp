// The main frame's message image window and the display options: while it shows a picture, a
// display notification (the decimal point) and the time-zone choice have it title the picture in
// the top data document's zone; hidden it keeps its title.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/DisplayOptions.h"
#include "app/frame/MainFrame.h"
#include "app/documents/ViewerDoc.h"
#include "foundation/ZoneTime.h"
#include "graph/overlays/NgImageInfo.h"
#include "model/document/DataDoc.h"
#include "model/params/AppSettings.h"
#include "panels/ImageDialog.h"
#include "platform/TextCodec.h"
#include "platform/window/HeadlessHost.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/ImageBuilders.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/ToolBarStrips.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

constexpr int64_t kNine = 1704099600;  // 2024-01-01 09:00:00 UTC

// Builds the caption expected for the picture, whose span runs from kNine to 330 seconds later,
// with both ends turned into local clock times of the zone. With a bias of 0 this gives "Image
// Mark [09:00:00 - 09:05:30]"; with a bias of 120 it gives "Image Mark [07:00:00 - 07:05:30]".
std::u16string TitleIn(const TIME_ZONE_INFORMATION& zone) {
  const auto clock = [&zone](int64_t t) {
    const SYSTEMTIME local = UtcSecondsToLocalTime(zone, t);
    CString text;
    text.Format(u"%02d:%02d:%02d", local.wHour, local.wMinute, local.wSecond);
    return text.str();
  };
  return u"Image Mark [" + clock(kNine) + u" - " + clock(kNine + 330) + u"]";
}

TEST(FrameImageWindow, AShownPictureIsRetitledInTheTopDocumentsZone) {
  ASSERT_TRUE(test::UsePinnedFonts());
  CGSetBaseFontSizeForLocale(0x0409);
  test::ToolBarStripScope strips;
  test::TempFolder dir("frameimage");
  HeadlessHost host{SIZE{1280, 800}};
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  CMainFrame frame;
  ASSERT_TRUE(frame.Create(RECT{0, 0, 1200, 720}));
  frame.SetWorkFolder(dir.path());
  ASSERT_EQ(frame.OpenDocumentFile(CString(Utf8ToUtf16(sample))), EOpenResult::kOpened);
  auto* viewer = dynamic_cast<CViewerDoc*>(frame.Client().ActiveDocument());
  ASSERT_NE(viewer, nullptr);
  CImageDialog* window = frame.GetImageDialog();
  ASSERT_NE(window, nullptr);

  TIME_ZONE_INFORMATION docZone{};
  viewer->GetDataDoc()->GetTimeZoneInformation(docZone);
  // The bias counts the minutes from local time to UTC, so a larger one sets the clock back. The
  // window starts in this zone so that a later change to the document's zone can be seen in its
  // title.
  TIME_ZONE_INFORMATION away = docZone;
  away.Bias = docZone.Bias + 120;  // two hours west of the document's zone
  window->SetTimeZone(away);
  CGNgImageInfoGroup group(nullptr, 0);
  const std::vector<uint8_t> png = test::PngImage(40, 20, [](int, int) { return RGB(10, 20, 30); });
  CGNgImageInfo* entry = group.AddImage(1, 0, 0, png.data(), static_cast<int64_t>(png.size()), SPreciseTime{kNine, 0},
                                        SPreciseTime{kNine + 330, 0}, 0.5);
  entry->SetState(kNgImageOpened);
  window->Show(entry, RECT{300, 200, 500, 350});
  host.PumpUntilIdle();
  const auto title = [&] { return GetWindowTextString(window->GetSafeHwnd()).str(); };
  ASSERT_EQ(title(), TitleIn(away));
  // The two zones must give different titles, or the checks below could not tell a retitled window
  // from one left alone.
  ASSERT_NE(TitleIn(away), TitleIn(docZone));

  // Hidden: the notifications leave the window alone.
  ShowWindow(window->GetSafeHwnd(), SW_HIDE);
  ASSERT_TRUE(frame.OnCommand(kCmdDecimalComma));
  EXPECT_EQ(title(), TitleIn(away));
  ShowWindow(window->GetSafeHwnd(), SW_SHOW);
  ASSERT_TRUE(frame.OnCommand(kCmdDecimalDot));
  EXPECT_EQ(title(), TitleIn(docZone));

  // The time-zone choice reaches the shown window too.
  window->SetTimeZone(away);
  // The step before left the title in the document's zone; this puts the other zone's title back,
  // so that the command has something to change.
  window->UpdateTitle();
  const int mode = GetTimeZoneMode();
  // Chooses whichever mode is not in force, so the command is a real change. The document's zone
  // is read again afterwards because it may depend on the mode, and the second command puts the
  // first mode back.
  ASSERT_TRUE(frame.OnCommand(mode == kTimeZoneData ? kCmdTimeZonePc : kCmdTimeZoneData));
  viewer->GetDataDoc()->GetTimeZoneInformation(docZone);
  EXPECT_EQ(title(), TitleIn(docZone));
  ASSERT_TRUE(frame.OnCommand(mode == kTimeZoneData ? kCmdTimeZoneData : kCmdTimeZonePc));
  // Locals are destroyed in reverse order, so group goes before the frame and its image window.
  // The window lets go of the picture while the group still exists.
  window->ReleaseImage(false);
}

}  // namespace
}  // namespace ost
