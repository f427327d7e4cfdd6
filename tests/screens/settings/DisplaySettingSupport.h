// What the display-setting sheet tests share: a hosted skinned root holding one display-setting
// element built for N rows at font size 12, channels made by a builder (number = index, name,
// unit, decimals), and records built field by field.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fileaccess/FileAccessRecords.h"
#include "model/data/ChannelSettings.h"
#include "screens/settings/DisplaySetting.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/skin/Root.h"
#include "ui/skin/SkinStyles.h"

namespace ost::test {

struct DisplaySettingOptions {
  int rows = 8;
  SIZE client{900, 360};
  const SDisplaySettingVisibility* visibility = nullptr;
  bool digital = true;
};

class DisplaySettingRoot : public CGSkRoot {
 public:
  DisplaySettingRoot(CGCore* parent, const DisplaySettingOptions& o)
      : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0), options(o) {}
  void Build() override {
    element = new CGDisplaySetting(this, 5, CG_STATE_ACTIVE, 0, 0, options.client.cx, options.client.cy,
                                   options.visibility, options.digital);
    element->Build(options.rows);
    element->SetFontSize(12);
  }
  DisplaySettingOptions options;
  CGDisplaySetting* element = nullptr;
};

// Channels numbered by their index, named "CH<n>", with their units and decimals.
class ChannelTable {
 public:
  explicit ChannelTable(const std::vector<std::u16string>& units, int decimals = 2) {
    for (size_t i = 0; i < units.size(); ++i) Add(static_cast<int>(i), units[i], decimals);
  }
  ChannelTable(int count, const std::u16string& unit) {
    for (int i = 0; i < count; ++i) Add(i, unit, 2);
  }
  void Add(int number, const std::u16string& unit, int decimals) {
    _SFAChannelInfo info{};
    const std::string digits = std::to_string(number);
    const std::u16string name = u"CH" + std::u16string(digits.begin(), digits.end());
    std::copy(name.begin(), name.end(), info.name);
    std::copy(unit.begin(), unit.begin() + std::min<size_t>(unit.size(), 15), info.unit);
    info.decimalPlaces = decimals;
    auto c = std::make_unique<CGKtDefaultChSetting>();
    c->FillFromRecord(1, info);
    c->SetIndexInManager(number);
    pointers_.push_back(c.get());
    owned_.push_back(std::move(c));
  }
  int Count() const { return static_cast<int>(pointers_.size()); }
  CGKtDefaultChSetting* const* Table() const { return pointers_.data(); }

 private:
  std::vector<std::unique_ptr<CGKtDefaultChSetting>> owned_;
  std::vector<CGKtDefaultChSetting*> pointers_;
};

// A plain record of row `row`: own axis, channel none, scale 0 to 100, zone 0 to 100.
inline SChannelDispParam Record(int row) {
  SChannelDispParam p;
  p.yAxisNo = row;
  p.show = 1;
  p.scaleMin = 0;
  p.scaleMax = 100;
  p.zoneMin = 0;
  p.zoneMax = 100;
  p.gridInterval = 10;
  return p;
}

inline std::vector<SChannelDispParam> Records(int n) {
  std::vector<SChannelDispParam> r;
  for (int i = 0; i < n; ++i) r.push_back(Record(i));
  return r;
}

// The skin tests' placeholder art, texts loaded, the light styles, Normal font mode.
class DisplaySettingTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    CGFontSizeType::SetMode(0);
    CGDisplaySetting::SetControlIds(kGroupSettingControlIds);
    CGDisplaySetting::LoadTexts();
  }
  void TearDown() override {
    CGDisplaySetting::SetChannelPickerHook(nullptr);
    CGDisplaySetting::SetDefaultScaleMinHook(nullptr);
    CGDisplaySetting::SetDefaultScaleMaxHook(nullptr);
    CGFontSizeType::SetMode(0);
    CGGetDisplaySettingStyleRecord()->Reset();
    SkinTest::TearDown();
  }
};

}  // namespace ost::test
