// The display-setting presets: both GUI styles applied through the framework's record of the
// copies, with the placeholder bitmaps the resource script writes; the order of the setters a
// screen's own port sees; and the texts after a language switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "platform/gdi/Image.h"
#include "resources/ResourceIds.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/LanguageFileScope.h"
#include "tests/support/TempFolder.h"
#include "ui/framework/DisplaySettingStyles.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

// A root master with its caches, the placeholder bitmaps as the resource folder, and the
// framework's record as it is before the first application.
class DisplaySettingStyles : public ::testing::Test {
 protected:
  void SetUp() override {
    master_.CreateManagers();
    int status = -1;
    test::RunCommand(
        "/usr/bin/python3 '" + test::SourceDir() + "/resources/make_skin_placeholders.py' '" + folder_.path() + "'",
        &status);
    ASSERT_EQ(status, 0);
    previousFolder_ = ResourceFolder();
    SetResourceFolder(CString(Utf8ToUtf16(folder_.path())));
    record().Reset();
  }
  void TearDown() override {
    record().Reset();  // its entries belong to this root master
    SetResourceFolder(previousFolder_);
  }
  static CGDisplaySettingStyleRecord& record() { return *CGGetDisplaySettingStyleRecord(); }
  int CachedBitmaps() const { return master_.GetBitmapManager()->GetChildCount(); }

  CGRootMaster master_;
  test::TempFolder folder_{"skin_placeholders"};
  CString previousFolder_;
};

TEST_F(DisplaySettingStyles, DarkThenLightReplacesTheToggleEntriesAndKeepsTheCheckTexts) {
  const CGDisplaySettingStyleRecord& r = record();
  EXPECT_EQ(r.checkTexts.imageId, 0);
  EXPECT_EQ(r.togChangableBitmaps[0], nullptr);

  ApplyDisplaySettingSheetIconStyle(kDarkDisplaySettingSheetIconStyle);
  ApplyDisplaySettingIconStyle(kDarkDisplaySettingIconStyle);
  EXPECT_EQ(CGBitmap::GetResourceId(r.checkTextsBitmaps[0]), 22322);
  EXPECT_EQ(CGBitmap::GetResourceId(r.checkTextsBitmaps[1]), 22321);
  // The placeholder has the record's size: a strip of four 16 x 16 images.
  EXPECT_EQ(CGBitmap::GetWidth(r.checkTextsBitmaps[0]), 64);
  EXPECT_EQ(CGBitmap::GetHeight(r.checkTextsBitmaps[0]), 16);
  // The meter radio icons are none: four null entries, sizes 0.
  for (CGBitmap* b : r.meterRadioBitmaps) EXPECT_EQ(b, nullptr);
  EXPECT_EQ(r.meterRadio.first.width, 0);
  EXPECT_EQ(r.meterRadio.second.height, 0);
  // Only the overlay has a mask; the faces' mask entries are null.
  const std::vector<int> dark = {22433, 0, 22434, 0, 22431, 22432};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(CGBitmap::GetResourceId(r.togChangableBitmaps[i]), dark[i]) << i;
  EXPECT_EQ(r.togChangable.offFace.insetBottom, 9);
  EXPECT_EQ(r.toolBar[1].maskId, 22430);
  EXPECT_EQ(r.toolBar[1].width, 25);

  // The same preset again: the same values and no new cache entry.
  const int cached = CachedBitmaps();
  CGBitmap* const checkImage = r.checkTextsBitmaps[0];
  CGBitmap* const onFace = r.togChangableBitmaps[0];
  ApplyDisplaySettingSheetIconStyle(kDarkDisplaySettingSheetIconStyle);
  ApplyDisplaySettingIconStyle(kDarkDisplaySettingIconStyle);
  EXPECT_EQ(CachedBitmaps(), cached);
  EXPECT_EQ(r.togChangableBitmaps[0], onFace);

  ApplyDisplaySettingSheetIconStyle(kLightDisplaySettingSheetIconStyle);
  ApplyDisplaySettingIconStyle(kLightDisplaySettingIconStyle);
  const std::vector<int> light = {20137, 0, 20138, 0, 20135, 20136};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(CGBitmap::GetResourceId(r.togChangableBitmaps[i]), light[i]) << i;
  EXPECT_EQ(r.checkTextsBitmaps[0], checkImage);
  EXPECT_EQ(r.togChangable.onFace.insetTop, 3);
  EXPECT_EQ(r.toolBar[5].maskId, 20126);
  // Switching back looks the dark entries up again without loading them anew.
  const int afterLight = CachedBitmaps();
  ApplyDisplaySettingIconStyle(kDarkDisplaySettingIconStyle);
  EXPECT_EQ(CachedBitmaps(), afterLight);
  EXPECT_EQ(r.togChangableBitmaps[0], onFace);
}

// A screen's own port: the setters in the order the appliers call them.
class LoggingPort : public IDisplaySettingStylePort {
 public:
  void SetCheckTextsSkin(const CheckTextsIconStyle& s) override { log.push_back("check " + std::to_string(s.imageId)); }
  void SetMeterRadioSkin(const MeterRadioIconStyle&) override { log.push_back("meter"); }
  void SetToolButtonSkin(const ToolBarIconEntry (&e)[kToolBarIconCount]) override {
    log.push_back("tool " + std::to_string(e[0].maskId));
  }
  void SetTogChangableIconSkin(const TogChangableIconStyle& s) override {
    log.push_back("toggle " + std::to_string(s.overlayImageId));
  }
  void SetDisplaySettingColumnTexts(const DisplaySettingColumnTexts&) override { log.push_back("columns"); }
  void SetDisplaySettingTipTexts(const DisplaySettingTipTexts&) override { log.push_back("tips"); }
  void SetDisplaySettingChoiceTexts(const DisplaySettingChoiceTexts&) override { log.push_back("choices"); }
  std::vector<std::string> log;
};

TEST_F(DisplaySettingStyles, AnInstalledPortGetsTheSettersInOrder) {
  LoggingPort port;
  CGSetDisplaySettingStylePort(&port);
  ApplyDisplaySettingSheetIconStyle(kLightDisplaySettingSheetIconStyle);
  ApplyDisplaySettingIconStyle(kLightDisplaySettingIconStyle);
  ApplyDisplaySettingTexts(DisplaySettingTexts{});
  EXPECT_EQ(CGSetDisplaySettingStylePort(nullptr), &port);
  EXPECT_EQ(port.log, (std::vector<std::string>{"check 22322", "meter", "tool 20132", "toggle 20135", "columns", "tips",
                                                "choices"}));
  // The framework's record saw nothing meanwhile.
  EXPECT_EQ(record().checkTexts.imageId, 0);
  EXPECT_EQ(CGGetDisplaySettingStylePort(), &record());
}

TEST_F(DisplaySettingStyles, ALanguageSwitchChangesTheTextsAndKeepsTheIds) {
  DisplaySettingTexts texts;
  CGLoadDisplaySettingTexts(&texts);
  ApplyDisplaySettingTexts(texts);
  EXPECT_EQ(record().columnTexts.channel, u"Channel");
  EXPECT_EQ(record().tipTexts.copy, u"Copy\nCopy");
  EXPECT_EQ(record().choiceTexts.none, u"None");

  test::LanguageFileScope japanese(
      u"IDS_STR_CHANNEL\t\tstring (x-stringtable)\tChannel\tチャネル\n"
      u"IDS_STR_DS_TIPS_COPY\t\tstring (x-stringtable)\tCopy\\nCopy\tコピー\\nコピー\n"
      u"IDS_STR_SELECT_NONE\t\tstring (x-stringtable)\tNone\tなし\n"
      u"IDS_STR_UMIN\t\tstring (x-stringtable)\tMIN\t最小\n",
      0x0411);
  ASSERT_TRUE(japanese.started());
  CGLoadDisplaySettingTexts(&texts);
  ApplyDisplaySettingTexts(texts);
  const CGDisplaySettingStyleRecord& r = record();
  EXPECT_EQ(r.columnTexts.channel, u"チャネル");
  EXPECT_EQ(r.columnTexts.minimum, u"最小");
  EXPECT_EQ(r.tipTexts.copy, u"コピー\nコピー");
  EXPECT_EQ(r.tipTexts.rowTips[2], u"コピー\nコピー");
  EXPECT_EQ(r.choiceTexts.none, u"なし");
  EXPECT_EQ(r.columnTexts.tagNo, u"Tag No.");  // no Japanese text: the built-in one
  // Every id field keeps its constant.
  EXPECT_EQ(r.columnTexts.numberId, 1551);
  EXPECT_EQ(r.columnTexts.scaleId, 0);
  EXPECT_EQ(r.columnTexts.minimumId, 2605);
  EXPECT_EQ(r.columnTexts.maximumId, 2606);
  EXPECT_EQ(r.columnTexts.valueId0, 0);
  EXPECT_EQ(r.columnTexts.valueId, 2607);
  EXPECT_EQ(r.columnTexts.colorId, 2840);
  EXPECT_EQ(r.tipTexts.tipId1, 0);
  EXPECT_EQ(r.choiceTexts.waveNumberFormatId, 1142);
  EXPECT_EQ(r.choiceTexts.yAxisNumberFormatId, 1143);
  EXPECT_EQ(r.choiceTexts.detailId, 2831);
  EXPECT_EQ(r.choiceTexts.fFormId, 2837);
  EXPECT_EQ(r.choiceTexts.eFormId, 2836);
}

}  // namespace
}  // namespace ost
