// The Open dialog's header preview: built files of every family previewed through the dispatcher
// as one table, then the previews' rules on scripted readers (channel counts, the zones of the
// times judged by Python's zoneinfo, a failed cause read, the logger's tabs and comments, the
// texts of the language current at each preview), the report files, and a large file of no
// family read only as far as its first 64 KiB.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dialogs/OpenFileDialog.h"
#include "dialogs/OpenFilePreview.h"
#include "fileaccess/FileKind.h"
#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "fileaccess/frontend/FileFormats.h"
#include "foundation/RecorderText.h"
#include "model/params/AppSettings.h"
#include "platform/TextCodec.h"
#include "tests/dialogs/DialogsTestFiles.h"
#include "tests/support/KtDataImageBuilder.h"
#include "tests/support/KtFileBuilder.h"
#include "tests/support/LanguageFileScope.h"
#include "tests/support/ReportTextBuilder.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/TLogFileBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"
#include "tests/support/screen/PinnedFonts.h"

namespace ost {
namespace {

using namespace ost::test;

std::string U8(const CString& s) { return Utf16ToUtf8(s.view()); }

template <size_t N>
void SetText(char16_t (&field)[N], std::u16string_view text) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1) * sizeof(char16_t));
}

class Preview : public ::testing::Test {
 protected:
  void SetUp() override {
    UsePinnedFonts();
    dialog.OnInitDialog();
  }
  std::string TabItemTextOf(int item) const { return U8(dialog.TabItemText(IDC_OPEN_TAB_THREE, item)); }
  COpenFileDialog dialog{true, CString(), CString(), 0, CString(), nullptr};
};

// ---- Built files of every family

struct SPreviewRow {
  const char* file;
  EOpenPreview preview;
  const char* caption;
  int layout;
  int tabs;
  const char* model;
  const char* counts;
};

TEST_F(Preview, BuiltFilesOfEveryFamilyShowTheirKindCaptionAndRows) {
  const SPreviewRow table[] = {
      {"kt-event.kld", EOpenPreview::kRecorder, " Display File (Not Damaged) ", 0, IDC_OPEN_TAB_TWO, "KT100",
       " 1 /  1 /  1"},
      {"pl.pds", EOpenPreview::kRecorder, " Display File (Not Damaged) ", 0, IDC_OPEN_TAB_TWO, "PL1000",
       " 2 /  1 /  0 /  0"},
      {"ktp.kds", EOpenPreview::kRecorder, " Display File (Not Damaged) ", 0, IDC_OPEN_TAB_TWO, "KT100P", " 1 /  1"},
      {"zy.WLD", EOpenPreview::kRecorder, " Event File (Not Damaged) ", 1, IDC_OPEN_TAB_TWO, "Zy20000", " 2 /  2 /  0"},
      {"kta.KAD", EOpenPreview::kBlock, " Event File (Not Damaged) ", 1, IDC_OPEN_TAB_TWO, "RZ1000", " 2 /  1 /  1"},
      {"nkt.TSD", EOpenPreview::kBlock, " Display File (Not Damaged) ", 1, IDC_OPEN_TAB_TWO, "TQ20", " 3 /  1 /  1"},
      {"fenplus.fen", EOpenPreview::kBlock, nullptr, 1, 0, nullptr, nullptr},
      {"nl.kld", EOpenPreview::kLogger, " Event File (Not Damaged) ", 2, IDC_OPEN_TAB_THREE, "Zize Zuvovov Aradurad",
       " 3 /  1 /  1"},
      {"fenlog.fen", EOpenPreview::kLogger, nullptr, 2, IDC_OPEN_TAB_THREE, nullptr, nullptr},
  };
  TempFolder folder("preview");
  std::vector<SBuiltFile> files = PreviewSampleFiles();
  for (const SPreviewRow& row : table) {
    SCOPED_TRACE(row.file);
    const SBuiltFile* built = nullptr;
    for (const SBuiltFile& f : files)
      if (f.name == row.file) built = &f;
    ASSERT_NE(built, nullptr);
    const CString path = WriteBuiltFile(folder.path(), built->name, built->bytes);
    uint32_t family = 0;
    IdentifyFileFamily(path.c_str(), &family);
    EXPECT_EQ(ChooseOpenPreview(family), row.preview) << std::hex << family;

    dialog.OnFileNameChange(path);
    if (row.caption) {
      EXPECT_EQ(U8(dialog.Caption()), row.caption);
    }
    EXPECT_FALSE(dialog.Caption().IsEmpty());
    EXPECT_EQ(dialog.GetLayout(), row.layout);
    if (row.tabs) {
      EXPECT_EQ(dialog.VisibleTabs(), row.tabs);
    }
    EXPECT_NE(dialog.VisibleTabs(), 0);
    if (row.model) {
      EXPECT_EQ(U8(dialog.Value(0)), row.model);
    }
    if (row.counts) {
      EXPECT_EQ(U8(dialog.Value(3)), row.counts);
    }
    EXPECT_EQ(U8(dialog.Label(0)), "Device Type");
    EXPECT_EQ(U8(dialog.Label(8)), "Stopped by");
    // Page 0: the Additional Info. rows on the right.
    EXPECT_EQ(U8(dialog.Label(9)), "Time Correct.");
    EXPECT_EQ(U8(dialog.Label(14)), "Dividing Cond.");
    EXPECT_TRUE(dialog.Value(10).Find(u" sec") > 0);
  }
}

// Everything a preview shows: caption, layout, tabs, rows and the texts of every page.
std::vector<std::string> Shown(const COpenFileDialog& d) {
  std::vector<std::string> all{U8(d.Caption()), std::to_string(d.GetLayout()), std::to_string(d.VisibleTabs())};
  for (int row = 0; row < kOpenPreviewRows; ++row) {
    all.push_back(U8(d.Label(row)));
    all.push_back(U8(d.Value(row)));
  }
  const SOpenPreviewTexts& t = d.Texts();
  for (const CString* text :
       {&t.timeCorrection, &t.samplingInterval, &t.triggerTime, &t.triggerNumber, &t.startCondition, &t.stopCondition,
        &t.application, &t.supervisor, &t.manager, &t.batchNumber, &t.lotNumber, &t.commentUser, &t.commentTime,
        &t.comment, &t.stateBatchName, &t.stateLotNumber, &t.descriptionState, &t.commentState})
    all.push_back(U8(*text));
  for (int i = 0; i < kOpenFileComments; ++i) {
    all.push_back(U8(t.commentTitles[static_cast<size_t>(i)]));
    all.push_back(U8(t.commentTexts[static_cast<size_t>(i)]));
  }
  return all;
}

// The preview of a long KT or PL file reads its header quickly but shows what the whole-file
// reader's preview shows, its damage state among it, healthy, damaged in the header or past it
// (in the records, in the body's CRC word), or cut short.
TEST_F(Preview, LongKtAndPlFilesShowWhatTheWholeFileReaderShows) {
  struct SFile {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t headerByte;
  };
  const SFile files[] = {
      {"kt1.kld", BuildKtLegacyFile(SampleKtLegacy(1, 1, 6000)), 20},
      {"kt2.kld", BuildKtLegacyFile(SampleKtLegacy(2, 1, 6000)), 20},
      {"pl.pds", BuildKtDataImage(SampleKtImage(' ', 1, 16, 6000)).bytes, 20},
  };
  TempFolder folder("preview-long");
  for (const SFile& f : files) {
    struct SCase {
      const char* name;
      std::vector<uint8_t> bytes;
      const char* damage;
    };
    std::vector<SCase> cases;
    cases.push_back({"healthy", f.bytes, "(Not Damaged)"});
    for (const auto& [name, at] : {std::pair{"header", f.headerByte}, std::pair{"records", f.bytes.size() / 2},
                                   std::pair{"body crc", f.bytes.size() - 1}}) {
      std::vector<uint8_t> bytes = f.bytes;
      bytes[at] ^= 0x01;
      cases.push_back({name, std::move(bytes), "(Damaged)"});
    }
    cases.push_back({"truncated", std::vector<uint8_t>(f.bytes.begin(), f.bytes.end() - 1000), nullptr});
    for (const SCase& c : cases) {
      SCOPED_TRACE(testing::Message() << f.name << " " << c.name);
      const CString path = WriteBuiltFile(folder.path(), std::string(c.name) + "-" + f.name, c.bytes);
      // Each in a dialog of its own, so that no text is left from the file before.
      COpenFileDialog quick{true, CString(), CString(), 0, CString(), nullptr};
      COpenFileDialog whole{true, CString(), CString(), 0, CString(), nullptr};
      quick.OnInitDialog();
      whole.OnInitDialog();
      quick.OnFileNameChange(path);
      if (IFileAccess* reader = OpenFileAccess(path.c_str())) {
        ShowReaderPreview(whole, *reader, EOpenPreview::kRecorder);
        CloseFileAccess(reader);
      }
      const std::vector<std::string> shown = Shown(quick);
      EXPECT_EQ(shown, Shown(whole));
      if (c.damage) {
        EXPECT_NE(shown[0].find(c.damage), std::string::npos) << shown[0];
      }
    }
  }
}

// ---- The previews' rules on scripted readers

class ScriptedPreview : public Preview {
 protected:
  void SetUp() override {
    Preview::SetUp();
    reader.channelCountsResult = kFaOk;
    for (int32_t& c : reader.channelCounts.counts) c = -1;
    SetText(reader.device.modelName, u"MODEL");
  }
  void Show(EOpenPreview kind) { ShowReaderPreview(dialog, reader, kind); }
  void SetBatch(bool present) {
    reader.batchResult = kFaOk;
    reader.batch.present = present ? 1 : 0;
    SetText(reader.batch.batchName, u"BATCH-7");
    reader.batch.lotNumber = 42;
    reader.batch.lotDigits = 6;
  }
  CScriptedFileAccess reader;
};

TEST_F(ScriptedPreview, ChannelCountsAreRightAlignedInTwoPlacesBetweenSlashes) {
  struct {
    EOpenPreview kind;
    uint32_t family;
    std::vector<int32_t> counts;
    const char* text;
  } table[] = {
      {EOpenPreview::kBlock, 0x12010000, {5, 10, -1, 2, -1, -1}, " 5 / 10 /  2"},
      {EOpenPreview::kBlock, 0x12010000, {5, 10, 7, -1, -1, -1}, " 5 / 10 /  7"},
      {EOpenPreview::kBlock, 0x12010000, {5, 10, -1, -1, -1, -1}, " 5 / 10"},
      {EOpenPreview::kLogger, 0x15010000, {5, 10, 7, 2, -1, -1}, " 5 / 10 /  2"},
      {EOpenPreview::kLogger, 0x15010000, {5, -1, -1, -1, -1, -1}, " 5"},
      {EOpenPreview::kRecorder, 0x01010001, {5, 10, -1, 2, -1, -1}, " 5 / 10 /  2"},
      {EOpenPreview::kRecorder, 0x05010001, {5, 10, 1, 1, 3, 4}, " 5 / 10 /  3 /  4"},
  };
  for (const auto& row : table) {
    reader.header.familyCode = row.family;
    std::copy(row.counts.begin(), row.counts.end(), reader.channelCounts.counts);
    Show(row.kind);
    EXPECT_EQ(U8(dialog.Value(3)), row.text);
  }
}

TEST_F(ScriptedPreview, CaptionsTellTheKindAndTheDamage) {
  struct {
    uint32_t family;
    int32_t damage;
    const char* caption;
  } table[] = {{0x12010002, 0, " Display File (Not Damaged) "},
               {0x12010001, 1, " Event File (Damaged) "},
               {0x12010000, 7, " Unknown (Unknown) "}};
  for (const auto& row : table) {
    reader.header.familyCode = row.family;
    reader.device.damageState = row.damage;
    Show(EOpenPreview::kBlock);
    EXPECT_EQ(U8(dialog.Caption()), row.caption);
  }
}

// Recorder times are shown in the PC's zone whatever the mode; logger and block times in the
// file's own zone (or the PC's when the file has none or the mode says so). Python's zoneinfo
// judges the local times.
TEST_F(ScriptedPreview, RecorderTimesInThePcZoneLoggerAndBlockTimesInTheFiles) {
  const char* saved = std::getenv("TZ");
  const std::string savedTz = saved ? saved : "";
  setenv("TZ", "America/New_York", 1);
  tzset();
  const int savedMode = GetTimeZoneMode();
  SetTimeZoneMode(1);
  const int64_t first = 1719835200;  // 2024-07-01 12:00:00 UTC
  reader.header.firstScanTime = {first, 250, 1000};
  reader.header.lastScanTime = {first + 9, 750, 1000};
  reader.device.dataCount = 10;
  reader.device.scanIntervalMs = 1000;
  reader.device.triggerTime = {first + 3, 0, 1000};
  // The file's zone: UTC+9, no daylight rule.
  reader.zoneResult = kFaOk;
  std::memset(&reader.zone, 0, sizeof reader.zone);
  reader.zone.bias = -540;

  TempFolder folder("zones");
  const CommandResult judged = RunPython(folder.path(),
                                         "import sys\n"
                                         "from datetime import datetime\n"
                                         "from zoneinfo import ZoneInfo\n"
                                         "for zone, s in (('America/New_York', 1719835200), ('America/New_York', 1719835209),"
                                         " ('Asia/Tokyo', 1719835200), ('Asia/Tokyo', 1719835209), ('Asia/Tokyo', 1719835203),"
                                         " ('America/New_York', 1719835203)):\n"
                                         "    print(datetime.fromtimestamp(s, ZoneInfo(zone)).strftime('%Y/%m/%d %H:%M:%S'))\n");
  ASSERT_EQ(judged.status, 0);
  std::vector<std::string> expected;
  for (size_t at = 0, end; (end = judged.output.find('\n', at)) != std::string::npos; at = end + 1)
    expected.push_back(judged.output.substr(at, end - at));
  ASSERT_EQ(expected.size(), 6u);

  reader.header.familyCode = 0x01010002;
  Show(EOpenPreview::kRecorder);
  EXPECT_EQ(U8(dialog.Value(5)), expected[0] + ".250");
  EXPECT_EQ(U8(dialog.Value(6)), expected[1] + ".750");
  EXPECT_EQ(U8(dialog.Texts().triggerTime), expected[5] + ".000");

  reader.header.familyCode = 0x15010000;
  Show(EOpenPreview::kLogger);
  // The first sample's time from the last one's: 9.750 s minus 9 intervals of a second.
  EXPECT_EQ(U8(dialog.Value(5)), expected[2] + ".750");
  EXPECT_EQ(U8(dialog.Value(6)), expected[3] + ".750");
  EXPECT_EQ(U8(dialog.Texts().triggerTime), expected[4] + ".000");
  reader.header.familyCode = 0x12010000;
  Show(EOpenPreview::kBlock);
  EXPECT_EQ(U8(dialog.Value(6)), expected[3] + ".750");

  // A trigger at the first or the last scan's instant, or in its second at another millisecond.
  const struct {
    uint32_t family;
    EOpenPreview kind;
    SFATime trigger;
    std::string shown;
  } triggers[] = {
      {0x01010002, EOpenPreview::kRecorder, {first + 9, 750, 1000}, expected[1] + ".750"},
      {0x01010002, EOpenPreview::kRecorder, {first, 250, 1000}, expected[0] + ".250"},
      {0x01010002, EOpenPreview::kRecorder, {first, 251, 1000}, expected[0] + ".251"},
      {0x15010000, EOpenPreview::kLogger, {first + 9, 750, 1000}, expected[3] + ".750"},
      {0x15010000, EOpenPreview::kLogger, {first, 750, 1000}, expected[2] + ".750"},
      {0x15010000, EOpenPreview::kLogger, {first, 749, 1000}, expected[2] + ".749"},
      {0x15010000, EOpenPreview::kLogger, {first + 9, 750, 500}, expected[3] + ".1500"},
  };
  for (const auto& c : triggers) {
    reader.header.familyCode = c.family;
    reader.device.triggerTime = c.trigger;
    Show(c.kind);
    EXPECT_EQ(U8(dialog.Texts().triggerTime), c.shown) << c.trigger.seconds << " " << c.trigger.numerator;
  }
  reader.device.triggerTime = {first + 3, 0, 1000};

  // Without a zone record, or with the PC's mode, the PC's zone.
  reader.zoneResult = kFaNotSupported;
  Show(EOpenPreview::kBlock);
  EXPECT_EQ(U8(dialog.Value(6)), expected[1] + ".750");
  reader.zoneResult = kFaOk;
  SetTimeZoneMode(2);
  Show(EOpenPreview::kLogger);
  EXPECT_EQ(U8(dialog.Value(6)), expected[1] + ".750");

  SetTimeZoneMode(savedMode);
  if (saved)
    setenv("TZ", savedTz.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST_F(ScriptedPreview, CauseAndModeTextsAreTheCauseTextsOfTheirValues) {
  // Values within and past 16 bits (8, the cause a user's name stands for, stopping by stop
  // mode 1 too), with and without a user (one holding the private-use character the kept texts
  // mark the name with), each shown twice (the second time from the texts the dialog keeps).
  const int32_t values[] = {0, 1, 2, 3, 5, 7, 8, 9, -1, 32767, -32768, 32768, -32769, 65537, INT32_MIN, INT32_MAX};
  for (const bool read : {false, true})
    for (const int32_t v : values)
      for (const char16_t* user : {u"", u"OPERATOR", u"\uE000\uE001A"}) {
        SCOPED_TRACE(testing::Message() << read << " " << v << " " << U8(CString(user)));
        reader.causeResult = read ? kFaOk : kFaNotSupported;
        reader.cause.startCause = v;
        reader.cause.stopCause = v == 3 ? 1 : v;
        SetText(reader.cause.startUser, user);
        SetText(reader.cause.stopUser, user);
        reader.header.startMode = v;
        reader.header.stopMode = v == 0 || v == 8 ? 1 : v == 1 ? 65536 : v;
        reader.header.familyCode = 0x01010002;
        for (int time = 0; time < 2; ++time) {
          Show(EOpenPreview::kRecorder);
          EXPECT_EQ(U8(dialog.Value(7)), U8(StartCauseText(read, v, user, false)));
          EXPECT_EQ(U8(dialog.Value(8)),
                    U8(StartCauseTextByType(read, reader.cause.stopCause, reader.header.stopMode, user, false)));
          EXPECT_EQ(U8(dialog.Texts().startCondition), U8(StartModeText(v, false)));
          EXPECT_EQ(U8(dialog.Texts().stopCondition), U8(StopModeText(reader.header.stopMode, false)));
        }
      }
}

TEST_F(ScriptedPreview, AFailedCauseReadShowsNoneInTheTextFieldBatchRows) {
  reader.header.familyCode = 0x01010002;
  SetBatch(true);
  reader.causeResult = kFaReadFailure;
  dialog.m_page = 1;
  Show(EOpenPreview::kRecorder);
  EXPECT_EQ(dialog.GetLayout(), kOpenLayoutTextFieldBatch);
  EXPECT_EQ(dialog.VisibleTabs(), IDC_OPEN_TAB_TWO);
  EXPECT_EQ(U8(dialog.Label(9)), "Application");
  for (int row = 9; row <= 15; ++row) EXPECT_EQ(U8(dialog.Value(row)), "[None]") << row;
  EXPECT_TRUE(dialog.CommentEdit().visible);
  EXPECT_EQ(U8(dialog.CommentEdit().text), "[None]\r\n[None]\r\n[None]");
  EXPECT_EQ(U8(dialog.Value(7)), "[None]");

  // Read: the text fields, the batch and the first dated batch comment.
  reader.causeResult = kFaOk;
  reader.cause.startCause = 8;
  SetText(reader.cause.startUser, u"alice");
  _SFATextField f{};
  std::vector<_SFATextField> fields;
  for (const char16_t* t : {u"APP", u"SUP", u"MGR"}) {
    SetText(f.text, t);
    fields.push_back(f);
  }
  reader.textFields.Set(fields);
  _SFABatchComment c{};
  std::vector<_SFABatchComment> comments(3, c);
  SetText(comments[0].comment, u"first");
  SetText(comments[1].title, u"bob");
  SetText(comments[1].comment, u"second");
  comments[1].time = {1719835200, 0, 1000};
  reader.batchComments.Set(comments);
  Show(EOpenPreview::kRecorder);
  EXPECT_EQ(U8(dialog.Value(7)), "alice");
  EXPECT_EQ(U8(dialog.Value(9)), "APP");
  EXPECT_EQ(U8(dialog.Value(11)), "MGR");
  EXPECT_EQ(U8(dialog.Value(12)), "BATCH-7");
  EXPECT_EQ(U8(dialog.Value(13)), "0042");
  EXPECT_EQ(U8(dialog.Value(14)), "bob");
  EXPECT_EQ(U8(dialog.CommentEdit().text), "first\r\nsecond\r\n");

  // No batch: "[Ineffective]".
  SetBatch(false);
  Show(EOpenPreview::kRecorder);
  EXPECT_EQ(dialog.VisibleTabs(), IDC_OPEN_TAB_ADDITIONAL);
  EXPECT_EQ(U8(dialog.Texts().application), "[Ineffective]");
}

// A reader that answers the comments' texts with the whole comment, its time included: the
// comments as the preview read them when it read each one whole.
class CWholeCommentsReader : public CScriptedFileAccess {
 public:
  int32_t GetBatchCommentTexts(int32_t index, _SFABatchComment* comment) override {
    return GetBatchComment(index, comment);
  }
};

// The comments after the first dated one are read for their texts alone: the batch rows and the
// summary are those of every comment read whole, whichever comments have times and whichever
// reads fail.
TEST_F(ScriptedPreview, BatchRowsAsWithEveryCommentReadWhole) {
  struct SCommentsCase {
    const char* name;
    std::vector<SFATime> times;  // one comment each
    int32_t failingIndex = -1;
    int32_t countResult = kFaOk;
  };
  const SFATime dated{1719835200, 0, 1000}, later{1719838800, 250, 1000}, unset{-1, 0, 1000};
  const SCommentsCase cases[] = {
      {"all dated", {dated, later, dated}},
      {"second dated", {{}, later, {}}},
      {"third dated", {unset, unset, dated}},
      {"milliseconds alone", {{0, 500, 1000}, later, dated}},
      {"before 1970", {{-5, 0, 1000}, {-5, 999, 1000}, {}}},
      {"none dated", {unset, {}, unset}},
      {"two comments", {dated, later}},
      {"none", {}},
      {"a later read fails", {dated, later, dated}, 1},
      {"the first read fails", {dated, later, dated}, 0},
      {"no comments in the format", {dated, later, dated}, -1, kFaNotSupported},
  };
  reader.header.familyCode = 0x01010002;
  SetBatch(true);
  reader.causeResult = kFaOk;
  for (const SCommentsCase& c : cases) {
    std::vector<_SFABatchComment> comments;
    for (size_t i = 0; i < c.times.size(); ++i) {
      _SFABatchComment comment{};
      comment.time = c.times[i];
      SetText(comment.title, u"user" + std::u16string(1, static_cast<char16_t>(u'1' + i)));
      SetText(comment.comment, u"comment" + std::u16string(1, static_cast<char16_t>(u'1' + i)));
      comments.push_back(comment);
    }
    CWholeCommentsReader whole;
    for (CScriptedFileAccess* r :
         {static_cast<CScriptedFileAccess*>(&reader), static_cast<CScriptedFileAccess*>(&whole)}) {
      r->batchComments.Set(comments);
      r->batchComments.failingIndex = c.failingIndex;
      r->batchComments.countResult = c.countResult;
    }
    CString user[2], time[2], comment[2];
    SummarizeBatchComments(reader, user[0], time[0], comment[0]);
    SummarizeBatchComments(whole, user[1], time[1], comment[1]);
    EXPECT_EQ(U8(user[0]), U8(user[1])) << c.name;
    EXPECT_EQ(U8(time[0]), U8(time[1])) << c.name;
    EXPECT_EQ(U8(comment[0]), U8(comment[1])) << c.name;
    Show(EOpenPreview::kRecorder);
    const SOpenPreviewTexts shown = dialog.Texts();
    whole.header = reader.header;
    whole.batch = reader.batch;
    whole.batchResult = reader.batchResult;
    whole.causeResult = reader.causeResult;
    ShowReaderPreview(dialog, whole, EOpenPreview::kRecorder);
    EXPECT_EQ(U8(shown.commentUser), U8(dialog.Texts().commentUser)) << c.name;
    EXPECT_EQ(U8(shown.commentTime), U8(dialog.Texts().commentTime)) << c.name;
    EXPECT_EQ(U8(shown.comment), U8(dialog.Texts().comment)) << c.name;
    EXPECT_EQ(U8(shown.commentUser), U8(user[0])) << c.name;
  }
}

// The stored page 1 on a two-page file: its batch page with a batch, the Additional Info. rows of
// the single-tab control without one, and the page kept for the next file.
TEST_F(ScriptedPreview, PageOneShowsTheBatchPageOrWithoutABatchTheAdditionalInfoRows) {
  COpenFileDialog paged(true, CString(), CString(), 0, CString(), nullptr);
  paged.m_page = 1;
  paged.OnInitDialog();
  reader.header.familyCode = 0x12010000;
  SetBatch(false);
  ShowReaderPreview(paged, reader, EOpenPreview::kBlock);
  EXPECT_EQ(paged.VisibleTabs(), IDC_OPEN_TAB_ADDITIONAL);
  EXPECT_EQ(U8(paged.Label(9)), "Time Correct.");
  EXPECT_EQ(paged.m_page, 1);
  SetBatch(true);
  ShowReaderPreview(paged, reader, EOpenPreview::kBlock);
  EXPECT_EQ(paged.VisibleTabs(), IDC_OPEN_TAB_TWO);
  EXPECT_EQ(U8(paged.Label(9)), "Batch No.");
  EXPECT_EQ(U8(paged.Value(9)), "BATCH-7");
}

TEST_F(ScriptedPreview, LoggerTabsAreGainedAndLostAndThePageResets) {
  reader.header.familyCode = 0x15010000;
  SetBatch(false);
  dialog.m_page = 1;
  Show(EOpenPreview::kLogger);
  const SOpenPanelTabs* three = dialog.Tabs(IDC_OPEN_TAB_THREE);
  EXPECT_EQ(three->items.size(), 2u);
  EXPECT_EQ(dialog.m_page, 0) << "the third tab went while the first file showed";

  dialog.OnTabSelChange(IDC_OPEN_TAB_THREE, 1);
  EXPECT_EQ(dialog.m_page, 1);
  SetBatch(true);
  Show(EOpenPreview::kLogger);
  EXPECT_EQ(three->items.size(), 3u);
  EXPECT_EQ(dialog.m_page, 1) << "gaining the batch tab keeps the page";
  EXPECT_EQ(TabItemTextOf(2), "Batch Info.");

  dialog.OnTabSelChange(IDC_OPEN_TAB_THREE, 2);
  EXPECT_EQ(U8(dialog.Label(9)), "Batch No.");
  EXPECT_EQ(U8(dialog.Value(10)), "000042");
  EXPECT_EQ(U8(dialog.Value(11)), "[None]");
  SetBatch(false);
  Show(EOpenPreview::kLogger);
  EXPECT_EQ(three->items.size(), 2u);
  EXPECT_EQ(dialog.m_page, 0);
  EXPECT_EQ(three->current, 0);
  EXPECT_EQ(U8(dialog.Label(9)), "Time Correct.");
}

TEST_F(ScriptedPreview, ThreeCommentsAfterFiveLeaveFiveRowsEmpty) {
  reader.header.familyCode = 0x15010000;
  auto comments = [](int n) {
    std::vector<_SFAFileComment> list;
    for (int i = 0; i < n; ++i) {
      _SFAFileComment c{};
      SetText(c.title, u"T" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
      SetText(c.text, u"text");
      list.push_back(c);
    }
    return list;
  };
  reader.comments.Set(comments(5));
  Show(EOpenPreview::kLogger);
  dialog.OnTabSelChange(IDC_OPEN_TAB_THREE, 1);
  EXPECT_EQ(U8(dialog.Label(13)), "5. T4");
  reader.comments.Set(comments(3));
  Show(EOpenPreview::kLogger);
  EXPECT_EQ(U8(dialog.Label(9)), "1. T0");
  EXPECT_EQ(U8(dialog.Label(11)), "3. T2");
  EXPECT_EQ(U8(dialog.Value(11)), "text");
  for (int row = 12; row <= 16; ++row) {
    EXPECT_TRUE(dialog.Label(row).IsEmpty()) << row;
    EXPECT_TRUE(dialog.Value(row).IsEmpty()) << row;
  }
  // Ten comments: the first eight.
  reader.comments.Set(comments(10));
  Show(EOpenPreview::kLogger);
  EXPECT_EQ(U8(dialog.Label(16)), "8. T7");
  // A title that fills its field without a terminator, a text of none, after longer texts.
  std::vector<_SFAFileComment> odd = comments(1);
  std::fill(std::begin(odd[0].title), std::end(odd[0].title), u'W');
  std::fill(std::begin(odd[0].text), std::end(odd[0].text), u'\0');
  reader.comments.Set(odd);
  Show(EOpenPreview::kLogger);
  CString fullTitle = u"1. " + CString(std::u16string(std::size(odd[0].title), u'W'));
  dialog.FitTextToControl(IDC_OPEN_LABEL_FIRST + 9, fullTitle);
  EXPECT_EQ(U8(dialog.Label(9)), U8(fullTitle));
  EXPECT_TRUE(dialog.Value(9).IsEmpty());
}

// Values a damaged or hostile file may hold: a fraction with no denominator, times the C library
// cannot convert, a lot number of a thousand digits, texts without their terminator.
TEST_F(ScriptedPreview, HostileHeaderValuesShowWithoutFailing) {
  reader.header.familyCode = 0x01010002;
  reader.header.firstScanTime = {1719835200, 5, 0};
  reader.header.lastScanTime = {INT64_MAX / 2, 7, -3};
  reader.device.triggerTime = {INT64_MIN / 2, 1, 0};
  for (char16_t& c : reader.device.modelName) c = u'M';
  for (char16_t& c : reader.header.serialNumber) c = u'S';
  SetBatch(true);
  reader.batch.lotDigits = 1000;
  Show(EOpenPreview::kRecorder);
  EXPECT_EQ(dialog.Value(5).Right(4), CString(u".000")) << "no denominator: no milliseconds";
  EXPECT_TRUE(dialog.Value(6).IsEmpty()) << "a time the C library cannot convert shows nothing";
  EXPECT_TRUE(dialog.Texts().triggerTime.IsEmpty());
  EXPECT_EQ(dialog.Value(0).GetLength(), 24) << "the whole field and no more";
  EXPECT_EQ(dialog.Value(1).GetLength(), 40);

  reader.header.familyCode = 0x12010000;
  reader.header.lastScanTime = {INT64_MAX / 2, INT32_MAX, 1000};
  reader.device.dataCount = INT32_MIN;
  reader.device.scanIntervalMs = INT32_MAX;
  Show(EOpenPreview::kBlock);
  EXPECT_EQ(U8(dialog.Texts().stateLotNumber), "0000000042") << "the padding stops at the digits of an int";
  EXPECT_TRUE(dialog.Value(5).IsEmpty()) << "a start time past what 64 bits of milliseconds hold";
}

// ---- Report files and files of no family

TEST_F(Preview, AReportFileShowsItsSignatureAndHeaderAndOneWithoutTheSignatureNothing) {
  TempFolder folder("reports");
  ReportTextBuilder report(u"Report Data", u"Version 2.01.00");
  report.Line({u"Model", u"KT2000", u"x"}).Line({u"File Status", u"Good"}).Channels(4);
  const CString path = WriteBuiltFile(folder.path(), "r.TRE", report.Bytes());
  dialog.OnFileNameChange(path);
  EXPECT_EQ(U8(dialog.Caption()), "Report Data");
  EXPECT_EQ(U8(dialog.Value(0)), "KT2000");
  EXPECT_EQ(U8(dialog.Label(1)), "Version");
  EXPECT_EQ(U8(dialog.Value(1)), "2.01.00");
  EXPECT_EQ(U8(dialog.Value(2)), "Good");
  EXPECT_EQ(U8(dialog.Value(3)), "4");
  EXPECT_EQ(dialog.VisibleTabs(), 0);

  ReportTextBuilder unsigned_(u"Report Data", u"Version 2.01.00", u"XXXX");
  unsigned_.Line({u"Model", u"KT2000"});
  dialog.OnFileNameChange(WriteBuiltFile(folder.path(), "u.TRE", unsigned_.Bytes()));
  EXPECT_TRUE(dialog.Caption().IsEmpty());
  EXPECT_TRUE(dialog.Value(0).IsEmpty());
}

// A scope that sets the TZ variable and restores it.
class CTzScope {
 public:
  explicit CTzScope(const char* zone) {
    const char* saved = std::getenv("TZ");
    had_ = saved != nullptr;
    if (had_) saved_ = saved;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~CTzScope() {
    if (had_)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string saved_;
};

TEST_F(Preview, TlogFilesShowTheirModelCountsStartAndDamage) {
  CTzScope utc("UTC");
  TempFolder folder("tlog");
  TLogSpec spec;
  spec.family = 0x75;
  spec.group = 0x70;
  spec.model = 0x20;
  spec.serial = "SN-TLOG-9";
  spec.message = "Furnace timer log";
  spec.start = TLogTimeOf(24, 5, 6, 7, 0, 0, 3);
  spec.channels.resize(3);
  spec.mathChannels.resize(2);
  spec.records.resize(4);
  const CString intact = WriteBuiltFile(folder.path(), "intact.ktg", BuildTLogFile(spec));
  dialog.OnFileNameChange(intact);
  EXPECT_EQ(U8(dialog.Caption()), " TLOG File (Not Damaged) ");
  EXPECT_EQ(U8(dialog.Value(0)), "PL1000");
  EXPECT_EQ(U8(dialog.Value(1)), "SN-TLOG-9");
  EXPECT_EQ(U8(dialog.Value(2)), "Furnace timer log");
  EXPECT_EQ(U8(dialog.Value(3)), "3 / 2");
  EXPECT_EQ(U8(dialog.Label(4)), "Interval Up");
  EXPECT_EQ(U8(dialog.Value(4)), "4");
  EXPECT_EQ(U8(dialog.Label(5)), "TLOG Start");
  EXPECT_EQ(U8(dialog.Value(5)), "2024/05/06 07:00:00.375") << "eighths x 125 milliseconds";
  EXPECT_TRUE(dialog.Label(6).IsEmpty());
  EXPECT_EQ(dialog.VisibleTabs(), 0);

  spec.breakBodyCrc = true;
  spec.family = 0x78;  // a TLOG file of no known device
  spec.group = 0x20;
  spec.model = 0x00;
  dialog.OnFileNameChange(WriteBuiltFile(folder.path(), "damaged.ktg", BuildTLogFile(spec)));
  EXPECT_EQ(U8(dialog.Caption()), " TLOG File (Damaged) ");
  EXPECT_EQ(U8(dialog.Value(0)), "Unknown");

  // Cut inside its channel tables: the open fails and the panel empties.
  std::vector<uint8_t> cut = BuildTLogFile(spec);
  cut.resize(120);
  dialog.OnFileNameChange(WriteBuiltFile(folder.path(), "cut.ktg", cut));
  EXPECT_TRUE(dialog.Caption().IsEmpty());
}

// rchar of /proc/self/io: every byte this process has read.
uint64_t BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

TEST_F(Preview, ALargeFileOfNoFamilyIsReadOnlyAsFarAsItsFirst64KiB) {
  TempFolder folder("large");
  const std::string path = folder.path() + "/random.bin";
  {
    // 100 MB: random bytes without a line end at the start, the rest a hole.
    std::mt19937 random(7);
    std::string head(1 << 20, '\0');
    for (char& c : head) {
      c = static_cast<char>(random() & 0xFF);
      if (c == '\n') c = 'x';
    }
    std::ofstream out(path, std::ios::binary);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
  }
  ASSERT_EQ(truncate(path.c_str(), 100 << 20), 0);
  const CString wide(Utf8ToUtf16(path));
  uint32_t family = 0;
  const uint64_t before = BytesReadSoFar();
  IdentifyFileFamily(wide.c_str(), &family);
  const uint64_t identified = BytesReadSoFar();
  ASSERT_EQ(ChooseOpenPreview(family), EOpenPreview::kTextReport);

  dialog.OnFileNameChange(wide);
  const uint64_t after = BytesReadSoFar();
  EXPECT_TRUE(dialog.Caption().IsEmpty());
  // The preview's own identification reads what it read above, the TLOG test the first eight
  // bytes, and the report reading at most 64 KiB.
  EXPECT_LE(after - identified - (identified - before), kReportPreviewReadLimit + 8);
  EXPECT_LE(identified - before, 64u * 1024) << "the family test reads the file's start only";
  EXPECT_GT(after, identified);
}

// The PC's zone is looked up once for the dialog, and again when the TZ variable changes: one
// dialog shows a block file without a zone record in each zone it is set to in turn.
TEST_F(ScriptedPreview, ThePcZoneOfADialogFollowsTheTzVariable) {
  reader.header.familyCode = 0x12010000;
  reader.header.lastScanTime = {1719835209, 0, 1000};  // 2024-07-01 12:00:09 UTC
  reader.zoneResult = kFaNotSupported;
  const struct {
    const char* zone;
    const char* shown;
  } table[] = {{"Asia/Tokyo", "2024/07/01 21:00:09.000"},
               {"America/New_York", "2024/07/01 08:00:09.000"},
               {"UTC", "2024/07/01 12:00:09.000"},
               {"Asia/Tokyo", "2024/07/01 21:00:09.000"}};
  for (const auto& row : table) {
    CTzScope tz(row.zone);
    Show(EOpenPreview::kBlock);
    EXPECT_EQ(U8(dialog.Value(6)), row.shown) << row.zone;
  }
}

// The dialog keeps the language texts it shows and those made of them (labels, bracketed words,
// cause texts): each preview shows the texts of the language current then, the built-in ones, a
// language file's and another language of it in turn, in one dialog.
TEST_F(ScriptedPreview, EachPreviewShowsTheTextsOfTheLanguageCurrentThen) {
  reader.header.familyCode = 0x01010002;
  reader.causeResult = kFaReadFailure;
  const auto shown = [&] {
    Show(EOpenPreview::kRecorder);
    return U8(dialog.Label(0)) + "|" + U8(dialog.Value(7)) + "|" + U8(dialog.Label(9)) + "|" + U8(dialog.Value(9));
  };
  const std::string builtIn = "Device Type|[None]|Time Correct.|[None]";
  EXPECT_EQ(shown(), builtIn);
  {
    test::LanguageFileScope language(
        u"IDS_HDR_DEVICE_TYPE\t\tstring (x-stringtable)\tModel\tKishu\n"
        u"IDS_NONE\t\tstring (x-stringtable)\tNothing\tNashi\n",
        0x0409);
    ASSERT_TRUE(language.started());
    EXPECT_EQ(shown(), "Model|[Nothing]|Time Correct.|[Nothing]");
    ASSERT_TRUE(CMLLanguageManager::GetInstance()->SwitchLanguage(0x0411));
    EXPECT_EQ(shown(), "Kishu|[Nashi]|Time Correct.|[Nashi]");
    EXPECT_EQ(shown(), "Kishu|[Nashi]|Time Correct.|[Nashi]") << "the same texts again";
  }
  EXPECT_EQ(shown(), builtIn);
}

}  // namespace
}  // namespace ost
