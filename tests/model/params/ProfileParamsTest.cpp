// The parameter sets in the profile: the defaults an empty profile gives, the limits applied on
// load, the value names as written, and the binary layouts read back from the store file by an
// independent reader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/params/AppSettings.h"
#include "model/params/Conditions.h"
#include "model/params/DocumentParams.h"
#include "model/params/LayoutParams.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"
#include "ui/framework/FontSizeType.h"

namespace ost {
namespace {

// Gives each test its own registry store in a temporary folder, so values written by one test are
// not found by the next. The parameter managers are shared by the whole process and are not reset
// here; tests that depend on their content set or empty them first.
class ProfileParams : public ::testing::Test {
 protected:
  // The root has to point at the folder before the profile is used. If the folder could not be
  // made, the fatal assertion keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    SetRegistryRoot(folder_.path());
    profile_.SetRegistryKey(u"Maker");
  }
  // The root is process-wide and would outlive the test. TearDown runs before the members are
  // destroyed, so the root is released while folder_ still exists.
  void TearDown() override { SetRegistryRoot(""); }
  // A fatal assertion in a helper returns only from the helper: a failed write marks the test as
  // failed, but its remaining lines still run.
  void Int(const char16_t* section, const char16_t* name, int value) {
    ASSERT_TRUE(profile_.WriteProfileInt(section, name, value));
  }
  // A size of 0 is allowed and stores a value without data; data() may then be null.
  void Bytes(const char16_t* section, const char16_t* name, size_t size, uint8_t fill) {
    std::vector<uint8_t> bytes(size, fill);
    ASSERT_TRUE(profile_.WriteProfileBinary(section, name, bytes.data(), static_cast<uint32_t>(size)));
  }
  std::string Hive() const { return folder_.path() + "/HKCU.reg"; }

  // Declared before profile_, so the folder is created first and removed last.
  test::TempFolder folder_{"params"};
  CWinAppProfile profile_{u"Ostrevan"};
};

TEST_F(ProfileParams, AnEmptyProfileGivesTheLoadDefaults) {
  // Values no profile would give, so that every default is seen to be set.
  SetTrigMarkFlag(0);
  SetTimeZoneMode(2);
  SetYAxisDispMode(2);
  SetGuiStyle(1);
  SetLanguageCode(3);
  GetFileSearchCondManager() = CFileSearchCondManager();
  EXPECT_EQ(GetFileSearchCondManager().GetRecursive(), 0);  // the constructor's values differ

  // The second argument chooses the direction: 0 loads from the profile, 1 saves to it.
  CRegisterInfoManager::GetInstance().LoadSaveAll(profile_, 0);
  EXPECT_EQ(GetTrigMarkShow(), 1);
  EXPECT_EQ(GetTimeZoneMode(), 1);
  EXPECT_EQ(GetYAxisDispMode(), 1);
  EXPECT_EQ(GetGuiStyle(), 0);
  EXPECT_EQ(GetLanguageCode(), 9);
  const CFileSearchCondManager& search = GetFileSearchCondManager();
  EXPECT_EQ(search.GetRecursive(), 1);
  EXPECT_EQ(search.GetChNo(), CString(u"001"));
  EXPECT_EQ(search.GetSigninStatus(), 5);

  CDisplayParamManager display;
  SPrintParam print;
  SConvertChoices convert;
  LoadDocumentParameters(profile_, display, print, convert, true);
  // The profile holds no grid interval, so the load must leave the index the constructor gave; a
  // fresh object supplies it for comparison.
  const CDisplayParamManager fresh;
  EXPECT_EQ(display.GetTimeAxisParam().GetGridIntervalIndex(), fresh.GetTimeAxisParam().GetGridIntervalIndex());
  EXPECT_EQ(display.GetLegendParam().GetShowLegend(), 1);
  EXPECT_EQ(print.GetLineWidth(), 2);
  EXPECT_EQ(convert.fileType, 1);
  EXPECT_EQ(convert.filePartition, 0x10000);
  for (uint8_t item : convert.headerItems) EXPECT_EQ(item, 1);
}

TEST_F(ProfileParams, StoredValuesOutsideTheirLimits) {
  // Values outside their range fall back to the default and are not moved to the nearest limit:
  // language 12 becomes 9, and date format 7 becomes 0.
  Int(kDisplayParametersSection, u"GUI Style", 5);
  Int(kDisplayParametersSection, u"Software Language", 12);
  Int(kDisplayParametersSection, u"Date Format", 7);
  Int(kDisplayParametersSection, u"Font Size Mode", 2);
  Int(kDataDocSection, u"Index Of Grid Interval", 27);
  Int(kDataDocSection, u"Print Line Width", 70000);
  Int(kDataDocSection, u"Show Legend", 5);
  CRegisterInfoManager::GetInstance().LoadSaveAll(profile_, 0);
  EXPECT_EQ(GetGuiStyle(), 0);
  EXPECT_EQ(GetLanguageCode(), 9);
  EXPECT_EQ(GetDateFormat(), 0);
  EXPECT_EQ(CGFontSizeType::GetMode(), 0);

  CDisplayParamManager display;
  // The index is set to 9 because a fresh object has 4; only so can a kept value be told from a
  // restored default.
  display.GetTimeAxisParam().SetGridIntervalIndex(9);
  SPrintParam print;
  SConvertChoices convert;
  LoadDocumentParameters(profile_, display, print, convert, true);
  EXPECT_EQ(display.GetTimeAxisParam().GetGridIntervalIndex(), 9);  // 27 is no index: kept
  // 70000 is 0x11170, and its low 16 bits 0x1170 are 4464. The width is cut, not refused.
  EXPECT_EQ(print.GetLineWidth(), 4464);                            // the low 16 bits
  EXPECT_EQ(display.GetLegendParam().GetShowLegend(), 1);
  SaveDocumentParameters(profile_, display, print, convert);
  // The save writes the corrected value, so the 5 stored above is replaced by 1 in the profile.
  EXPECT_EQ(static_cast<int>(profile_.GetProfileInt(kDataDocSection, u"Show Legend", -1)), 1);

  // "Select Header Item": a short value replaces its first flags, a long one clears them all.
  for (const size_t size : {size_t{0}, size_t{10}, size_t{72}, size_t{73}}) {
    Bytes(kDataDocSection, u"Select Header Item", size, 0);
    // A new object in each pass starts with its flags at 1, so a 0 can only come from the value
    // just written.
    SConvertChoices items;
    LoadDocumentParameters(profile_, display, print, items, true);
    for (size_t i = 0; i < 72; ++i) {
      // The condition groups as (size > 72 || i < size) ? 0 : 1. With size 10, items 0 to 9 are 0
      // and items 10 to 71 stay 1; with size 0 the flags all stay 1.
      EXPECT_EQ(items.headerItems[i], size > 72 || i < size ? 0 : 1) << size << " " << i;
    }
  }
}

// Fresh records write the table of defaults, value by value.
TEST_F(ProfileParams, FreshDocumentRecordsWriteTheDefaults) {
  const CDisplayParamManager display;
  const SPrintParam print;
  const SConvertChoices convert;
  SaveDocumentParameters(profile_, display, print, convert);
  // The names are matched exactly as spelled, including "YAxis Zoon Mode" and "Additional
  // Infomation". Correcting a spelling in the program would leave values in existing profiles
  // unread.
  const struct {
    const char16_t* name;
    int value;
  } defaults[] = {
      {u"Time Display Mode", 0x1123},
      {u"TAxis Grid Show", 1},
      {u"TAxis Grid Density", 0},
      {u"Index Of Grid Interval", 4},
      {u"Round Scale", 3600},
      {u"YAxis Zoon Mode", 4},
      {u"YAxis Grid Density", 1},
      {u"YAxis Clip", 0},
      {u"Show Alarm", 0},
      {u"Channel Name Mode", 0},
      {u"Loop Name Mode", 0},
      {u"Pattern Mode", 0},
      {u"Two Value Mode", 1},
      {u"Wave Thickness", 1},
      {u"Show Legend", 1},
      {u"Legend Mode", 1},
      {u"Show Cursor Value", 1},
      {u"Cursor Transparency", 70},
      {u"Circle Graph Alarm Position", 2},
      {u"Print range", 0},
      {u"Print Group Mode", 0},
      {u"Print Page Mode", 0},
      {u"Print Line Width", 2},
      {u"Print Font Height", 2},
      {u"Print Grid", 16},
      {u"Print SubGrid", 0},
      {u"Print Image Mark Occupation", 50},
      {u"Print Circular Interval", 16},
      {u"Print Circular Sub Interval", 0},
      {u"Print YAxis Number", 1},
      {u"Print Legend Position", 3},
      {u"Print Color Mode", 1},
      {u"Print Record Mark Color", 0x200B4FF},
      {u"Print Viewer Mark Color", 0x200FF00},
      {u"Additional Infomation", 0},
      {u"File Type", 1},
      {u"File Partition", 0x10000},
  };
  for (size_t i = 0; i < std::size(defaults); ++i) {
    // The fallback -12345 equals none of the defaults, so a value that was not written fails even
    // where the default is 0.
    EXPECT_EQ(static_cast<int>(profile_.GetProfileInt(kDataDocSection, defaults[i].name, -12345)), defaults[i].value)
        << "value " << i + 1;
  }
  std::vector<uint8_t> items;
  ASSERT_TRUE(profile_.GetProfileBinary(kDataDocSection, u"Select Header Item", items));
  EXPECT_EQ(items, std::vector<uint8_t>(72, 1));
}

// A stored channel name mode of 1 needs tag numbers in the file.
TEST_F(ProfileParams, ChannelNameModeNeedsTagNumbers) {
  for (const int stored : {1, 2}) {
    for (const bool tags : {false, true}) {
      Int(kDataDocSection, u"Channel Name Mode", stored);
      CDisplayParamManager display;
      SPrintParam print;
      SConvertChoices convert;
      LoadDocumentParameters(profile_, display, print, convert, tags);
      // Only a stored 1 without tag numbers falls back to 0; a stored 2 is kept with or without
      // them.
      EXPECT_EQ(display.GetYAxisParam().GetChannelNameMode(), stored == 1 && !tags ? 0 : stored);
    }
  }
}

// What the save writes, read from the store file without the program: the value names as they
// stand and the dialog, sheet and sort entries field by field.
TEST_F(ProfileParams, TheStoreFileHoldsTheNamesAndTheEntryLayouts) {
  // The managers may still hold entries from earlier tests. They are emptied because the script
  // expects exactly one entry in each binary value and checks the total length.
  GetDialogDispParamManager().ImportDialogRects({});
  GetSheetDispParamManager().ImportSheetLayouts({});
  GetSheetSortParamManager().ImportSheetSorts({});
  // An entry has 64 bytes for its name, which is 31 UTF-16 units and a terminator, so this name of
  // 40 is cut to 31.
  const std::u16string longName(40, u'D');
  GetDialogDispParamManager().SetRect(longName, RECT{-3, 4, 500, 600});
  // The width needs more than 32 bits, so a layout that narrowed it would be noticed.
  GetSheetDispParamManager().SetColumnWidth(u"Calculate sheet", 5, 0x123456789LL);
  // An entry has widths for columns 0 to 127. Column 128 must be ignored, otherwise the count or
  // the sum checked by the script would change.
  GetSheetDispParamManager().SetColumnWidth(u"Calculate sheet", 128, 7);  // no such column
  SSheetSortParam sort;
  sort.name = u"Search file view sheet";
  sort.columnId = 1234;
  sort.direction = -1;
  GetSheetSortParamManager().SetSheetSort(sort);
  CRegisterInfoManager::GetInstance().LoadSaveAll(profile_, 1);
  CDisplayParamManager display;
  SPrintParam print;
  SConvertChoices convert;
  SaveDocumentParameters(profile_, display, print, convert);

  // The script checks sizes as well as fields. A dialog entry is 64 + 4 * 4 = 80 bytes, a sheet
  // entry 64 + 4 + 4 + 128 * 8 = 1096, a sort entry 64 + 4 + 2 + 2 = 72. The sheet's count is 6
  // because column 5 is the highest one set, and the sum shows that the other widths are 0. The 38
  // document values are the 37 integers of the defaults table and "Select Header Item".
  const char* judge = R"PY(
import re, struct, sys
text = open(sys.argv[1], encoding="utf-8").read()
values = {}
section = None
for line in text.splitlines():
    if line.startswith("["):
        section = line[2:-2].split("\\")[-1]
        continue
    m = re.match(r'^"((?:[^"\\]|\\.)*)"=(\w+)(?:\((\d+)\))?:(.*)$', line)
    if m:
        values[(section, m.group(1))] = (m.group(2), m.group(4))
def binary(name):
    kind, data = values[("Display Parameters", name)]
    assert kind == "hex", kind
    return bytes(int(x, 16) for x in data.split(","))
def wide(b):
    return b.decode("utf-16-le").split("\0")[0]
for name in ["YAxis Zoon Mode", "Print range", "Additional Infomation", "Select Header Item",
             "Print Record Mark Color", "Time Display Mode", "File Partition"]:
    assert ("Parameter DataDoc", name) in values, name
assert len([k for k in values if k[0] == "Parameter DataDoc"]) == 38
d = binary("Dialog display parameters")
assert len(d) == 80, len(d)
assert wide(d[:64]) == "D" * 31 and d[62:64] == b"\0\0"
assert struct.unpack("<4i", d[64:80]) == (-3, 4, 500, 600)
s = binary("Sheet display parameters")
assert len(s) == 1096, len(s)
assert wide(s[:64]) == "Calculate sheet"
count, pad = struct.unpack("<ii", s[64:72])
widths = struct.unpack("<128q", s[72:])
assert (count, pad) == (6, 0), (count, pad)
assert widths[5] == 0x123456789 and sum(widths) == 0x123456789
o = binary("Sheet sort parameters")
assert len(o) == 72, len(o)
assert wide(o[:64]) == "Search file view sheet"
assert struct.unpack("<ihH", o[64:72]) == (1234, -1, 0)
print("ok")
)PY";
  const test::CommandResult r = test::RunPython(folder_.path(), judge, {Hive()});
  // A failed assert in the script ends it with a non-zero status, and its output then tells which
  // check it was.
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, "ok\n");

  // And the program reads its own entries back.
  GetDialogDispParamManager().ImportDialogRects({});
  // The dialog entries were emptied just before, so the rectangle found below can only come from
  // the profile.
  CRegisterInfoManager::GetInstance().LoadSaveAll(profile_, 0);
  RECT rect{};
  // The entry is known by its shortened name after loading, so the lookup uses the first 31
  // characters.
  ASSERT_TRUE(GetDialogDispParamManager().GetRect(longName.substr(0, 31), rect));
  EXPECT_EQ(rect.right, 500);
  int64_t width = 0;
  EXPECT_TRUE(GetSheetDispParamManager().GetColumnWidth(u"Calculate sheet", 5, width));
  EXPECT_EQ(width, 0x123456789LL);
}

}  // namespace
}  // namespace ost
