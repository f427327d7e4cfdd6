// What the skin tests share: a root master with its caches and the placeholder skin bitmaps as
// the resource folder, every class's skin empty before and after each test (the bitmaps a
// style resolves belong to this root master), and the Normal font size with its base font size
// (a Large screen shown by an earlier test of the same program raises the base font size).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/TextCodec.h"
#include "platform/gdi/Image.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/skin/SkinStyles.h"

namespace ost::test {

// The placeholder bitmaps, written once per test program.
inline const std::string& PlaceholderFolder() {
  static TempFolder folder{"skin_placeholders"};
  static const bool made = [] {
    int status = -1;
    RunCommand("/usr/bin/python3 '" + SourceDir() + "/resources/make_skin_placeholders.py' '" + folder.path() + "'",
               &status);
    return status == 0;
  }();
  EXPECT_TRUE(made);
  return folder.path();
}

// The art as the build writes it beside the programs: the placeholders, the tool bars, the drawn
// skin art over the placeholders, then the trend graph's art, once per test program. The widget
// tests run on the placeholders alone, whose frames a probe pixel tells apart; the tests of the
// art itself (its contact sheets, its states, its texts' contrast) on this.
inline const std::string& ShippedArtFolder() {
  static TempFolder folder{"shipped_art"};
  static const bool made = [] {
    for (const char* script :
         {"make_skin_placeholders.py", "make_toolbar_placeholders.py", "make_skin_art.py", "make_graph_art.py"}) {
      int status = -1;
      RunCommand("/usr/bin/python3 '" + SourceDir() + "/resources/" + script + "' '" + folder.path() + "'", &status);
      if (status != 0) return false;
    }
    return true;
  }();
  EXPECT_TRUE(made);
  return folder.path();
}

class SkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousFolder_ = ResourceFolder();
    previousBaseFontSize_ = CGGetBaseFontSize();
    CGFontSizeType::SetMode(0);
    CGSetBaseFontSize(kNormalBaseFontSize);
    SetResourceFolder(CString(Utf8ToUtf16(PlaceholderFolder())));
    CGResetWidgetSkins();
  }
  void TearDown() override {
    CGResetWidgetSkins();
    SetResourceFolder(previousFolder_);
    CGFontSizeType::SetMode(0);
    CGSetBaseFontSize(previousBaseFontSize_);
  }

  // The framework's base font size in the Normal font size.
  static constexpr int kNormalBaseFontSize = 14;
  CString previousFolder_;
  int previousBaseFontSize_ = kNormalBaseFontSize;
};

// With a root master of its own (tests that draw without a screen).
class SkinWithMasterTest : public SkinTest {
 protected:
  void SetUp() override {
    master_.CreateManagers();
    SkinTest::SetUp();
  }
  CGRootMaster master_;
};

}  // namespace ost::test
