// The Convert Data and File Information dialogs in both font size modes against
// tests/tlog/golden/<name>.png (OST_WRITE_GOLDEN=1 writes them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "tlog/TLogConvertDialog.h"
#include "tlog/TLogFileInfoDialog.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/screens/settings/ScreenDialogFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

using test::Scripted;

// Fixture for picture tests of whole dialogs. The resource folder, font size mode, skin style and
// widget skins it changes are reached through free or static calls, not through the fixture, so
// what one test leaves set would show in the next one's picture.
class TLogDialogGolden : public test::ScreenDialogTest {
 protected:
  // The placeholder skin art, so the check boxes show their images.
  void SetUp() override {
    ScreenDialogTest::SetUp();
    previousFolder_ = ResourceFolder();
    SetResourceFolder(CString(Utf8ToUtf16(test::PlaceholderFolder())));
  }
  void TearDown() override {
    // Goes back before the base teardown, the reverse of the order in SetUp.
    SetResourceFolder(previousFolder_);
    ScreenDialogTest::TearDown();
  }
  // Shows the dialog made by `make`, grabs its window and compares it with the golden.
  template <class D>
  void Check(const std::string& name, int mode, const std::function<void(D&)>& fill) {
    SCOPED_TRACE(name);
    CGFontSizeType::SetMode(mode);
    CGApplySkinStyle(CGSkinStyleKind::light);
    const std::string actual = folder_.path() + "/" + name + ".png";
    bool written = false;
    {
      // The inner scope destroys the dialog before the font size mode returns to 0 and the widget
      // skins are reset below, so no live window sees that change.
      Scripted<D> dialog(frame_);
      fill(dialog);
      dialog.steps = {[&](auto& d) {
        // The grab needs a finished picture: the whole window is marked dirty, painted at once,
        // and the queue drained before WritePng.
        InvalidateRect(d.GetSafeHwnd(), nullptr, true);
        UpdateWindow(d.GetSafeHwnd());
        desktop_.PumpUntilIdle();
        written = desktop_.WritePng(d.GetSafeHwnd(), actual);
        d.EndDialog(IDCANCEL);
      }};
      dialog.DoModal();
    }
    // Must come before the assertion: ASSERT_TRUE returns from Check on failure and would leave
    // the large mode on for later tests.
    CGFontSizeType::SetMode(0);
    CGResetWidgetSkins();
    ASSERT_TRUE(written);
    const std::string golden = test::SourceDir() + "/tests/tlog/golden/" + name + ".png";
    if (std::getenv("OST_WRITE_GOLDEN")) {
      std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
      std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
      return;
    }
    const long differing = test::DifferingPixels(golden, actual, 5);
    // A negative count means no comparison took place; it needs its own check because it would
    // pass the limit of 40 below.
    ASSERT_GE(differing, 0) << "cannot compare with " << golden;
    EXPECT_LE(differing, 40);
  }

  test::TempFolder folder_{"tlog_golden"};
  CString previousFolder_;
};

TEST_F(TLogDialogGolden, ConvertData) {
  const auto fill = [](CTLogFileConvDlg& d) {
    d.SetPath(u"/data/log01.ktg.xlsx");
    d.SetFileType(1);
    d.SetTimer(0, true, true);
    d.SetTimer(1, false, true);
    d.SetTimer(2, true, false);
  };
  Check<CTLogFileConvDlg>("convert_normal", 0, fill);
  Check<CTLogFileConvDlg>("convert_large", 1, fill);
}

TEST_F(TLogDialogGolden, FileInformation) {
  const auto fill = [](CTLogFileInfoDlg& d) {
    STLogFileInfo info;
    info.flags.fill(1);
    info.flags[1] = info.flags[9] = 0;
    const char16_t* const texts[] = {u"log01.ktg",   u"KT100", u"S12345",   u"Line A",
                                     u"3",           u"1",     u"5",        u"2024/07/01 12:34:56.375",
                                     u"Not Damaged", u"1",     u"a comment"};
    // Runs to kTLogInfoItems, so `texts` needs an entry for every item, in item order.
    for (int i = 0; i < kTLogInfoItems; ++i) info.texts[static_cast<size_t>(i)] = texts[i];
    d.SetInfo(info);
  };
  Check<CTLogFileInfoDlg>("info_normal", 0, fill);
  Check<CTLogFileInfoDlg>("info_large", 1, fill);
}

}  // namespace
}  // namespace ost
