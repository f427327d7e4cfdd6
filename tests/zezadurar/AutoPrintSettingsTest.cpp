/*
 * Pins the binary layout of the settings image, its validity check, the reset of disabled tasks
 * and the check for colliding folders. The expected bytes are built by hand at literal offsets,
 * separately from the serializer, so a field moved in both the serializer and the parser still
 * shows up as a difference. Tests start from the default image, change a few fields and look at
 * the bytes or the struct. That image holds the Documents path, which is why the fixture sets a
 * special-folder root first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/ByteOrder.h"
#include "platform/Locale.h"
#include "platform/MessageBox.h"
#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"
#include "tests/support/TempFolder.h"
#include "zezadurar/AutoPrintSettings.h"

namespace ost {
namespace {

// Writes UTF-16LE text at an offset.
void PutText(std::vector<uint8_t>& b, size_t at, std::u16string_view text) {
  // No NUL is written; the zero-filled buffer around the text supplies it.
  for (size_t i = 0; i < text.size(); ++i) StoreLE16(&b[at + 2 * i], text[i]);
}

// The default image as the layout tables give it, offset by offset.
std::vector<uint8_t> DefaultImageFromTables(uint16_t language, const std::u16string& documents) {
  // 104 header bytes plus 50 task records of 2272 bytes: 104 + 113600 = 113704.
  std::vector<uint8_t> b(113704, 0);
  StoreLE32(&b[0], 0x03100100);
  PutText(b, 8, u"Ostrevan");
  StoreLE32(&b[84], 1);  // IntervalHours
  StoreLE32(&b[88], language);
  StoreLE32(&b[96], 50);
  for (int i = 0; i < 50; ++i) {
    const size_t r = 104 + 2272 * static_cast<size_t>(i);
    b[r + 1] = 1;  // RangeAll
    b[r + 3] = 1;  // ColorPrint
    b[r + 4] = 1;  // Legend
    for (int g = 0; g < 60; ++g) b[r + 6 + g] = 1;
    // The stored number counts from 0, while the name below counts from 1: i = 0 gives 0 and
    // Task001, i = 49 gives 49 and Task050.
    StoreLE16(&b[r + 74], static_cast<uint16_t>(i));
    StoreLE16(&b[r + 76], 9);
    StoreLE16(&b[r + 78], 1);
    StoreLE16(&b[r + 80], 2);
    StoreLE16(&b[r + 82], 1);
    StoreLE16(&b[r + 84], 1);
    StoreLE16(&b[r + 88], 16);
    StoreLE16(&b[r + 92], 16);
    StoreLE32(&b[r + 96], 7);
    StoreLE32(&b[r + 108], 1);
    StoreLE32(&b[r + 112], 3);
    StoreLE32(&b[r + 116], 2);
    StoreLE32(&b[r + 120], 1);
    StoreLE32(&b[r + 124], 1);
    StoreLE32(&b[r + 132], 1);
    StoreLE32(&b[r + 136], 1);
    StoreLE32(&b[r + 140], 60);
    StoreLE32(&b[r + 144], 1);
    b[r + 156] = 23;
    b[r + 157] = 59;
    b[r + 158] = 59;
    char name[16];
    std::snprintf(name, sizeof name, "Task%03d", i + 1);
    PutText(b, r + 832, Utf8ToUtf16(name));
    PutText(b, r + 896, documents);
    PutText(b, r + 1416, documents);
    // The bound is inclusive, so 23 items are on; item 30, used by the disabled-task test, is off
    // by default.
    for (int item = 0; item <= 22; ++item) b[r + 1936 + item] = 1;
  }
  return b;
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.ok());
    SetSpecialFolderRoot(root_.path());
  }
  void TearDown() override { SetSpecialFolderRoot(""); }
  test::TempFolder root_{"settings"};
};

TEST_F(SettingsTest, DefaultImageIsTheTablesByteForByte) {
  SAPSettingImage image;
  SetDefaultSettingImage(image);
  const std::vector<uint8_t> bytes = SerializeSettingImage(image);
  const std::u16string documents = Utf8ToUtf16(root_.path() + "/profile/Documents");
  EXPECT_EQ(bytes, DefaultImageFromTables(GetSystemDefaultLangID(), documents));
  EXPECT_TRUE(IsValidSettingImage(bytes));
  SAPSettingImage parsed;
  ASSERT_TRUE(ParseSettingImage(bytes, parsed));
  // The round trip catches a field that the parser drops or puts elsewhere, which comparing the
  // serialized defaults alone would not.
  EXPECT_EQ(SerializeSettingImage(parsed), bytes);
}

TEST_F(SettingsTest, EveryFieldLandsAtItsOffset) {
  SAPSettingImage image;
  SetDefaultSettingImage(image);
  SAPTaskSetting& t = image.tasks[2];
  t.TaskOn = 1;
  t.TaskType = 2;
  // -1 must come out as the 16-bit pattern 0xFFFF, and 32000000 below needs more than 16 bits, so
  // a field written too narrow would fail.
  t.PaperSize = -1;
  t.ConvertStep = 32000000;
  t.RangeStart[0] = 7;
  SetFieldText(t.PrinterName, u"Printer");
  t.HeaderItems.Items[57] = 1;
  SetFieldText(t.HeaderItems.CommentText, u"Note");
  image.header.ExecuteMode = 1;
  image.header.SaveAction = 2;
  image.header.ReferenceHour = 22;
  const std::vector<uint8_t> b = SerializeSettingImage(image);
  // Index 2 is the third record, at 104 + 4544 = 4648.
  const size_t r = 104 + 2 * 2272;
  EXPECT_EQ(b[72], 1);
  EXPECT_EQ(b[73], 2);
  EXPECT_EQ(b[92], 22);
  EXPECT_EQ(b[r + 0], 1);
  EXPECT_EQ(b[r + 66], 2);
  EXPECT_EQ(LoadLE16(&b[r + 76]), 0xFFFF);
  EXPECT_EQ(LoadLE32(&b[r + 144]), 32000000u);
  EXPECT_EQ(b[r + 152], 7);
  EXPECT_EQ(LoadLE16(&b[r + 160]), u'P');
  EXPECT_EQ(b[r + 1936 + 57], 1);
  EXPECT_EQ(LoadLE16(&b[r + 1936 + 64]), u'N');
}

TEST(SettingsValidity, LengthVersionAndProductName) {
  SAPSettingImage image;
  SetDefaultSettingImage(image);
  const std::vector<uint8_t> good = SerializeSettingImage(image);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool valid;
  };
  std::vector<Case> cases;
  cases.push_back({"exact", good, true});
  cases.push_back({"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1), false});
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  cases.push_back({"one byte long", longer, false});
  std::vector<uint8_t> version = good;
  StoreLE32(&version[0], 0x03100101);
  cases.push_back({"other version", version, false});
  std::vector<uint8_t> longerName = good;
  // The name's 8 characters fill bytes 8 to 23, so byte 24 holds its NUL; overwriting that makes
  // the stored name OstrevanX and shows that a matching prefix is not enough.
  StoreLE16(&longerName[8 + 16], u'X');
  cases.push_back({"name one character longer", longerName, false});
  std::vector<uint8_t> otherCase = good;
  StoreLE16(&otherCase[8], u'o');
  cases.push_back({"name in other case", otherCase, false});
  for (const auto& c : cases) EXPECT_EQ(IsValidSettingImage(c.bytes), c.valid) << c.what;
}

TEST_F(SettingsTest, DisabledTasksGetTheirDefaultsAndKeepTheirComment) {
  SAPSettingImage image;
  SetDefaultSettingImage(image);
  // Both tasks get the same changes and only index 1 is then turned on, so a difference between
  // them afterwards comes from TaskOn.
  for (int i : {0, 1}) {
    SetFieldText(image.tasks[i].TaskName, u"Custom");
    SetFieldText(image.tasks[i].SearchFolder, u"/data");
    SetFieldText(image.tasks[i].PrinterName, u"Office");
    image.tasks[i].PaperSize = 8;
    image.tasks[i].HeaderItems.Items[30] = 1;
    SetFieldText(image.tasks[i].HeaderItems.CommentText, u"keep");
  }
  image.tasks[1].TaskOn = 1;
  SetDefaultsOfDisabledTasks(image);
  const SAPTaskSetting& off = image.tasks[0];
  EXPECT_EQ(FieldText(off.TaskName), u"Task001");
  EXPECT_EQ(FieldText(off.SearchFolder), CString(Utf8ToUtf16(root_.path() + "/profile/Documents")));
  EXPECT_TRUE(FieldText(off.PrinterName).IsEmpty());
  EXPECT_EQ(off.PaperSize, 9);
  EXPECT_EQ(off.HeaderItems.Items[30], 0);
  // CommentText survives although Items in the same HeaderItems goes back to its defaults, so the
  // reset cannot simply overwrite the whole struct.
  EXPECT_EQ(FieldText(off.HeaderItems.CommentText), u"keep");
  EXPECT_EQ(off.TaskOn, 0);
  const SAPTaskSetting& on = image.tasks[1];
  EXPECT_EQ(FieldText(on.TaskName), u"Custom");
  EXPECT_EQ(on.PaperSize, 8);
}

TEST(FolderDuplicates, CollidingTasksAreListed) {
  RecordingMessageBox box;
  SetSystemMessageBox(&box);
  struct Case {
    const char* what;
    std::vector<std::pair<std::u16string, std::u16string>> tasks;  // search, output of tasks 1, 2, 3
    bool collides;
    std::u16string numbers;
  };
  // Numbers are listed in task order, whichever side of the collision a task is on: in the third
  // case task 1 searches /x, task 2 writes to /x/, and both are named. A task that collides with
  // itself appears once.
  const std::vector<Case> cases = {
      {"task 3 watches the output of task 1",
       {{u"/in1", u"/out1"}, {u"/in2", u"/out2"}, {u"/out1", u"/out3"}},
       true,
       u"001,003"},
      {"search equals its own output", {{u"/a", u"/a"}, {u"/b", u"/c"}, {u"/d", u"/e"}}, true, u"001,"},
      {"a trailing separator is the same folder", {{u"/x", u"/y"}, {u"/z", u"/x/"}, {u"/p", u"/q"}}, true, u"001,002"},
      {"letter case makes another folder", {{u"/in", u"/out"}, {u"/OUT", u"/o2"}, {u"/p", u"/q"}}, false, u""},
      {"no collision", {{u"/in", u"/out"}, {u"/in2", u"/out2"}, {u"/in3", u"/out3"}}, false, u""},
  };
  for (const auto& c : cases) {
    box.Clear();
    SAPSettingImage image;
    SetDefaultSettingImage(image);
    for (size_t i = 0; i < c.tasks.size(); ++i) {
      // Three tasks are turned on; the other 47 stay off with their default folders and must not
      // turn up in the numbers.
      image.tasks[i].TaskOn = 1;
      SetFieldText(image.tasks[i].SearchFolder, c.tasks[i].first);
      SetFieldText(image.tasks[i].OutputFolder, c.tasks[i].second);
    }
    CString message;
    EXPECT_EQ(CheckFolderDuplicates(image, &message), c.collides) << c.what;
    if (!c.collides) {
      EXPECT_TRUE(box.Boxes().empty()) << c.what;
      continue;
    }
    EXPECT_EQ(message,
              CString(u"Search folder and output folder settings are duplicated. Do not duplicate.\n\nTask No. :\n") +
                  CString(c.numbers))
        << c.what;
    ASSERT_EQ(box.Boxes().size(), 1u) << c.what;
    EXPECT_NE(box.Boxes()[0].text.Find(u"3176"), -1) << c.what;
  }
  // box is a local, so the global pointer to it has to be cleared before the test returns.
  SetSystemMessageBox(nullptr);
}

}  // namespace
}  // namespace ost
