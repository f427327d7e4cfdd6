// The File Information pages as drawn, compared with golden images looked at once when they were
// made (tests/panels/golden/<name>.png, written instead with OST_WRITE_GOLDEN set): every page in
// the Normal sizes and the Light style; the Basic Info. and Calibration Correction pages also
// Large and Dark.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "model/data/ChannelManager.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "panels/FileInfoDlg.h"
#include "reports/widgets/StyleDistribution.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/dialogs/ScriptedHostDocument.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/support/screen/fixture/ScreenGolden.h"
#include "ui/dialog/Dialog.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/PageController.h"
#include "ui/framework/RootMaster.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

// N is deduced from the array, so a caller cannot pass a wrong length.
template <size_t N>
void SetText(char16_t (&field)[N], std::u16string_view text) {
  // Clearing the whole field first ends the text with a zero and leaves no old characters behind
  // it. At most N - 1 characters are copied, so a field of 24 keeps 23 of a longer text.
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1) * sizeof(char16_t));
}

test::SScriptedFileShape SampleFile() {
  test::SScriptedFileShape file;
  file.dataCount = 3600;
  file.storageTypes.assign(3, 2);
  return file;
}

// A header with every part filled: message, batch, text fields, signatures and comments.
void FillSampleHeader(CScriptedFileAccess& r) {
  SetText(r.device.fileMessage, u"Boiler house, east wing");
  r.device.signatureFlag = 1;
  r.batchResult = kFaOk;
  r.batch.present = 1;
  SetText(r.batch.batchName, u"BATCH-7");
  r.batch.lotNumber = 42;
  r.batch.lotDigits = 5;
  // The third field stays blank on purpose of the count: three fields are recorded, but only two
  // have a title and a text.
  std::vector<_SFATextField> fields(3);
  SetText(fields[0].title, u"Operator");
  SetText(fields[0].text, u"Night shift");
  SetText(fields[1].title, u"Line");
  SetText(fields[1].text, u"Three");
  r.textFields.Set(fields);
  std::vector<_SFASignatureInfo> signs(2);
  signs[0].result = 0;
  signs[0].levelNamed = 1;
  SetText(signs[0].levelName, u"Approver");
  SetText(signs[0].firstText, u"Ito");
  SetText(signs[0].secondText, u"checked");
  // The time is a constant, so the drawn signature page does not change from run to run.
  signs[0].time = {1700000000, 250, 1000};
  // An unsigned entry without a level name, beside the signed and named one above.
  signs[1].result = -1;
  r.signatures.Set(signs);
  std::vector<_SFAFileComment> comments(2);
  // Must come before the texts are set, since it clears every byte of both comments. The second
  // comment then has a text but no title.
  std::memset(comments.data(), 0, comments.size() * sizeof comments[0]);
  SetText(comments[0].title, u"Shift");
  SetText(comments[0].text, u"Late run");
  SetText(comments[1].text, u"No title");
  r.comments.Set(comments);
}

class CSampleDocument : public test::CScriptedHostDocument {
 public:
  CSampleDocument() : CScriptedHostDocument(SampleFile(), u"/data/G0001.tsd", &FillSampleHeader) {
    table_.mode = 3;
    table_.decimals = 2;
    table_.pointCount = 5;
    // The four values of a point differ by one, so swapped columns would show in the image. Point
    // 0 holds -50 to -47 and point 4 holds 450 to 453, which covers negative numbers too.
    for (int j = 0; j < 5; ++j)
      for (int v = 0; v < 4; ++v) table_.points[j][v] = 125 * j - 50 + v;
    other_.mode = 1;
    other_.decimals = 1;
    other_.pointCount = 2;
    other_.points[1][0] = 1000;
    other_.points[1][1] = 998;
    // The base class has loaded the file by now, and channels exist only if that worked. Channel 1
    // gets no table, so the page is drawn with channels 0 and 2 filled and a gap between them.
    if (Loaded()) {
      Doc().GetChannelManager()->GetChannelSetting(0)->SetCalibrationTable(&table_);
      Doc().GetChannelManager()->GetChannelSetting(2)->SetCalibrationTable(&other_);
      Doc().GetChannelManager()->GetChannelSetting(0)->SetCalibrationValue(1);
    }
  }

 private:
  // Held as members because the channels are given their addresses; locals of the constructor
  // would be gone before the page is drawn.
  SCalibrationTable table_, other_;
};

void ExpectGolden(const test::TestScreen& screen, const std::string& name) {
  test::ExpectScreenGoldenIn("tests/panels/golden", screen, name, 50);
}

class FileInfoGolden : public ::testing::Test {
 protected:
  // Without the pinned fonts the text would be drawn differently from the images, so a failure
  // here ends the test before its body.
  void SetUp() override { ASSERT_TRUE(test::UsePinnedFonts()); }
  // Font mode, skin and sheet style are shared by the whole process, and the test ends in Large
  // and Dark. Later tests need Normal and Light back.
  void TearDown() override {
    CGFontSizeType::SetMode(0);
    CGApplySkinStyle(CGSkinStyleKind::light);
    ApplySheetWidgetStyle(GetSheetWidgetStyle(CGSkinStyleKind::light));
  }
};

TEST_F(FileInfoGolden, PagesMatchTheirReviewedImages) {
  struct Case {
    int mode;
    CGSkinStyleKind style;
    std::vector<int> pages;  // tab indexes
    const char* suffix;
  };
  const Case cases[] = {
      {0, CGSkinStyleKind::light, {0, 1, 2, 3, 4, 5}, "normal_light"},
      {1, CGSkinStyleKind::light, {0, 5}, "large_light"},
      {0, CGSkinStyleKind::dark, {0, 5}, "normal_dark"},
      {1, CGSkinStyleKind::dark, {0, 5}, "large_dark"},
  };
  // Indexed by tab, so the order must match that of the pages in the controller.
  const char* names[] = {"basic", "batch", "batch_text", "signature", "comment", "calibration"};
  for (const Case& c : cases) {
    for (int page : c.pages) {
      // Size mode and styles are set before the root is built, and anew for each page, so no image
      // depends on the one drawn before it.
      CGFontSizeType::SetMode(c.mode);
      CGApplySkinStyle(c.style);
      ApplySheetWidgetStyle(GetSheetWidgetStyle(c.style));
      const SIZE client = c.mode ? SIZE{1201, 900} : SIZE{741, 618};
      test::TestScreen screen({.client = client, .screen = {1600, 1000}});
      CSampleDocument file;
      ASSERT_TRUE(file.Loaded());
      CDialog::ApplyBaseFontSize(nullptr);
      auto* root = new CGFileInfoRoot(CGRootMaster::GetInstance());
      root->Build();
      CDialog::ApplyBaseFontSize(root);
      uint8_t flags[kFileInfoItemCount];
      // Every byte becomes 1 and then byte 2 is cleared, so the image has one unchecked box among
      // checked ones.
      std::memset(flags, 1, sizeof flags);
      flags[2] = 0;
      root->SetHeaderItems(flags);
      root->ShowDocument(file.Doc());
      screen.Host(root);
      root->SetPosSize(0, 0, client.cx, client.cy);
      // The page controller is reached as the parent of the Basic Info. page, and the cast gives
      // null if that parent is of another kind.
      CGPrimitive* basic = root->Widget(kFileInfoBasicPageId);
      auto* pages = basic ? CGCast<CGPageController>(basic->GetParent()) : nullptr;
      ASSERT_NE(pages, nullptr);
      pages->SetValue(page);
      // Choosing a tab changes what is visible, so the layout and the repaint come after SetValue.
      root->LayoutAll();
      root->SetRepaintPending();
      screen.Invalidate();
      // The name joins page and suffix: tab 0 in the first case gives
      // file_info_basic_normal_light.
      ExpectGolden(screen, std::string("file_info_") + names[page] + "_" + c.suffix);
    }
  }
}

}  // namespace
}  // namespace ost
