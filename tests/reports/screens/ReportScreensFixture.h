// What the report screen tests share: the pinned fonts, the skin placeholders and a root master,
// a registry of their own under OSTREVAN_ROOT with the application profile the documents keep
// their channel-name mode in, the date order restored, and report files written by the builder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Profile.h"
#include "platform/TextCodec.h"
#include "tests/support/ReportTextBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/FrameworkText.h"

namespace ost::test {

using ReportFields = ReportTextBuilder::Fields;

class ReportScreensTest : public SkinWithMasterTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UsePinnedFonts());
    SkinWithMasterTest::SetUp();
    ASSERT_TRUE(folder_.ok());
    if (const char* old = std::getenv("OSTREVAN_ROOT")) savedRoot_ = old;
    setenv("OSTREVAN_ROOT", (folder_.path() + "/root").c_str(), 1);
    profile_ = std::make_unique<CWinAppProfile>(u"Ostrevan");
    profile_->SetRegistryKey(u"Tarvesko");
    CGSetBaseFontSizeForLocale(0x0409);
    savedOrder_ = CGGetDateOrder();
    CGSetDateOrder(0);
  }
  void TearDown() override {
    CGSetDateOrder(savedOrder_);
    profile_.reset();
    if (savedRoot_.empty())
      unsetenv("OSTREVAN_ROOT");
    else
      setenv("OSTREVAN_ROOT", savedRoot_.c_str(), 1);
    SkinWithMasterTest::TearDown();
  }
  CString Write(const ReportTextBuilder& b, const std::string& name) {
    const std::string path = folder_.path() + "/" + name;
    EXPECT_TRUE(b.WriteTo(path));
    return CString(Utf8ToUtf16(path));
  }
  std::string Path(const std::string& name) const { return folder_.path() + "/" + name; }
  // The header of a report file of `channels` channels; blocks follow.
  static ReportTextBuilder ReportHeader(std::u16string_view fileData, int channels = 2,
                                        std::u16string_view model = u"KT2000", std::u16string_view math = u"Ave") {
    ReportTextBuilder b(u"Report Data", u"Version 3.02.01");
    b.Line({u"Model", model})
        .Line({u"Language Code", u"UTF-8"})
        .Line({u"Serial No.", u"S123"})
        .Line({u"File Data", fileData})
        .Line({u"Math Set", math})
        .Line({u"Start Time", u"2024/03/05 00:00:00"})
        .Line({u"Unit No.", u"U7"})
        .Channels(channels);
    return b;
  }

  TempFolder folder_{"rmvscreens"};
  std::string savedRoot_;
  std::unique_ptr<CWinAppProfile> profile_;
  int savedOrder_ = 0;
};

}  // namespace ost::test
