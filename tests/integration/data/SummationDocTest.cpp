// The integration document: its load on folders of report files, the queries the screen and the
// conversion read, and the conversion command with the files it writes.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/params/SummationOpenCond.h"
#include "integration/data/SummationCalendar.h"
#include "integration/data/SummationDoc.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "platform/FileFaults.h"
#include "platform/TextCodec.h"
#include "model/document/Groups.h"
#include "model/data/ChannelSettings.h"
#include "tests/platform/PosixZone.h"
#include "tests/support/FakeProgressDialog.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/SummationFolderBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

using test::SummationFileBuilder;
using test::SummationKind;
using test::SummationReportName;
using test::SummationStamp;
using test::SummationTriName;
using F = SummationFileBuilder::Fields;

using ZoneScope = test::ScopedTz;
namespace fs = std::filesystem;

// Records the boxes and hand-overs the document asks of the application.
class RecordingApplication : public IDataDocApplication {
 public:
  // The object registers itself as the application port for as long as it lives. The destructor
  // takes it out, so that no later test calls an object that is gone. Two alive at once would
  // replace each other.
  RecordingApplication() { SetDataDocApplication(this); }
  ~RecordingApplication() override { SetDataDocApplication(nullptr); }
  int ShowErrorMessage(int code) override {
    errors.push_back(code);
    // Only the question about replacing a file has a scripted answer: 1 lets the output be
    // overwritten, 2 declines. Other messages are recorded and answered with 0.
    return code == kSummationErrorReplaceFile ? replaceAnswer : 0;
  }
  int ActivateOrForwardFile(const char16_t* path, CGCommonDoc*) override {
    forwarded.push_back(CString(path));
    return 0;
  }
  std::vector<int> errors;
  std::vector<CString> forwarded;
  int replaceAnswer = 1;
};

// Plays the shell for a load and for the conversion command. The script, its position and the
// proposals are kept here and not in the dialog, so they carry on when the command makes another
// dialog.
class RecordingShell : public ISummationShell {
 public:
  RecordingShell() { SetSummationShell(this); }
  ~RecordingShell() override { SetSummationShell(nullptr); }
  void SetLoadResult(int code) override { results.push_back(code); }
  void ClearShowLoadMessages() override { ++cleared; }
  // The dialog: each show takes the next scripted answer; an exhausted script cancels.
  struct Show {
    int result;
    int fileType;
    std::u16string path;  // empty: the proposed path
  };
  std::vector<Show> script;
  std::vector<CString> proposed;
  int shows = 0;

  class Dialog : public ISummationConvertDialog {
   public:
    explicit Dialog(RecordingShell& shell) : shell_(shell) {}
    int DoModal(SSummationConvertSettings& settings) override {
      // The proposal is noted before the script is looked at, so a show past the script's end adds
      // a proposal without raising the number of shows.
      shell_.proposed.push_back(settings.path);
      // Without this bound, a command that asks again after a refusal would read past the end of
      // the script.
      if (shell_.shows >= static_cast<int>(shell_.script.size())) return 2;
      const Show& s = shell_.script[shell_.shows++];
      settings.fileType = s.fileType;
      if (!s.path.empty()) settings.path = s.path;
      settings.limitA = 1;
      settings.limitB = 1048576;
      return s.result;
    }

   private:
    RecordingShell& shell_;
  };
  std::unique_ptr<ISummationConvertDialog> MakeConvertDialog(CGSummationDoc&,
                                                             const SSummationConvertSettings&) override {
    return std::make_unique<Dialog>(*this);
  }
  std::vector<int> results;
  int cleared = 0;
};

CString Wide(const std::string& text) { return CString(Utf8ToUtf16(text)); }

// The conditions for a folder, no data file and no range.
void UseFolder(const std::string& folder, const CString& dataFile = CString()) {
  // The conditions are one shared object that outlasts a test, so each load is preceded by a call
  // of this helper. Leaving out the data file writes an empty path, which removes one set earlier.
  CSummationOpenCondManager& c = GetSummationOpenCondManager();
  c.SetFolder(Wide(folder).c_str());
  c.SetDataFilePath(dataFile.c_str());
  c.SetTimeRangeFlag(0);
}

// A report file of one day of two channels, hour h holding base + h and base + 100 + h.
SummationFileBuilder Day(int y, int m, int d, double base, std::u16string_view serial = u"S0001") {
  SummationFileBuilder b;
  b.Serial(serial).Channels(2);
  for (int h = 1; h <= 24; ++h) {
    // The day is a plain d + 1 without a carry into the next month, so d must lie before the last
    // day of its month.
    const int day = h == 24 ? d + 1 : d;  // hour 23 closes at midnight of the next day
    // A stamp marks the end of its hour: the value base is stamped 01:00, and base + 23 is stamped
    // 00:00 of the next day.
    std::u16string stamp = h == 24 ? SummationStamp(y, m, day, 0) : SummationStamp(y, m, d, h);
    b.Hour(stamp, {Utf8ToUtf16(std::to_string(base + h - 1)), Utf8ToUtf16(std::to_string(base + 100 + h - 1))});
  }
  return b;
}

// The recorders are members so that they are in place before a test makes its document and are
// removed after the document local to the test body is gone.
struct LoadFixture : ::testing::Test {
  test::TempFolder folder{"summation_doc"};
  RecordingApplication app;
  RecordingShell shell;
  // A failed assertion leaves only this helper; the test that called it goes on.
  void Write(const SummationFileBuilder& b, const std::u16string& name) { ASSERT_TRUE(b.WriteTo(folder.path(), name)); }
};

// The steps build on one folder and cannot change places: it is empty first, then holds a file
// with an unfit name, then a file that gives no day, and last a file with a day.
TEST_F(LoadFixture, LoadCodes) {
  CGSummationDoc doc(nullptr, 0, nullptr);
  UseFolder("");
  // Load takes its folder from the conditions and not from its argument, which is empty in the
  // loads that succeed further down.
  EXPECT_FALSE(doc.Load(u"x.ESD"));
  EXPECT_EQ(doc.GetLoadCode(), kSummationNoFolder);
  UseFolder(folder.path() + "/none");
  // The document is a temporary, so its code is read from the shell, which is handed the result of
  // a failed load too.
  EXPECT_FALSE(CGSummationDoc(nullptr, 0, nullptr).Load(u""));
  EXPECT_EQ(shell.results.back(), kSummationNoFolder);

  UseFolder(folder.path());
  EXPECT_FALSE(CGSummationDoc(nullptr, 0, nullptr).Load(u""));
  EXPECT_EQ(shell.results.back(), kSummationNoSourceFile);
  // The content is a complete day. Its name alone keeps the file out of the list, and the code
  // stays that of an empty folder.
  Write(Day(2021, 3, 5, 0), u"badname.tre");
  EXPECT_FALSE(CGSummationDoc(nullptr, 0, nullptr).Load(u""));
  EXPECT_EQ(shell.results.back(), kSummationNoSourceFile);

  // Files that give no day.
  Write(SummationFileBuilder().Channels(2).Block(u"Hourly", u"Time", u"2021/03/05 01:00:00", {F{u"Sum", u"1"}}),
        SummationReportName(u"ABC123", u"XYZ", 2021, 3, 5, 1, 0, 0));
  EXPECT_FALSE(CGSummationDoc(nullptr, 0, nullptr).Load(u""));
  EXPECT_EQ(shell.results.back(), kSummationNoDay);

  // A day, no data file: default groups.
  Write(Day(2021, 3, 6, 10), SummationReportName(u"ABC123", u"XYZ", 2021, 3, 7, 0, 0, 0));
  CGSummationDoc loaded(nullptr, 0, nullptr);
  // The file that gave no day is still in the folder and does not stop the load.
  EXPECT_TRUE(loaded.Load(u""));
  EXPECT_EQ(loaded.GetLoadCode(), kSummationDefaultGroups);
  EXPECT_EQ(loaded.GetGroupCount(), 1);
  EXPECT_EQ(loaded.GetGroupName(0), u"Group 01");
  EXPECT_EQ(loaded.GetFolder(), Wide(folder.path()));
  int y, m, d;
  loaded.GetDate(y, m, d);
  // The last hour is stamped 00:00 on 7 March but belongs to 6 March, which is the date the
  // document takes.
  EXPECT_EQ(y * 10000 + m * 100 + d, 20210306);
  EXPECT_EQ(loaded.GetSerialNo(), u"S0001");
  EXPECT_EQ(loaded.GetModel(), u"KT2000");

  // A data file that does not open.
  UseFolder(folder.path(), Wide(folder.path() + "/missing.nkt"));
  CGSummationDoc missing(nullptr, 0, nullptr);
  // A data file that cannot be opened costs only its groups: the load succeeds with default ones,
  // and the code tells why.
  EXPECT_TRUE(missing.Load(u""));
  EXPECT_EQ(missing.GetLoadCode(), kSummationDataFileFailed);
  EXPECT_EQ(missing.GetGroupCount(), 1);
  EXPECT_TRUE(app.errors.empty());  // the boxes are the shell's, after the window
  EXPECT_EQ(shell.cleared, 0);

  // The shell's boxes of the codes.
  const int boxes[][2] = {{0, -1}, {1, 6}, {2, 4}, {3, -1}, {4, 3}, {5, -1}, {6, 41}, {7, 42}};
  for (const auto& b : boxes) EXPECT_EQ(SummationLoadErrorCode(b[0]), b[1]) << b[0];
}

// Two hours far apart in one file. Within the span the integration takes, the days between are
// held as dates without values (they read 0); past it, the load is refused with the load's
// "Can't read file." box instead of filling every calendar day between.
TEST_F(LoadFixture, DaysBetweenFarStampsCostNoValuesAndASpanPastTheLimitIsRefused) {
  UseFolder(folder.path());
  Write(test::SummationTwoDays(100, 2021, 3, 5, 2031, 3, 5), SummationReportName(u"ABC123", u"XYZ", 2031, 3, 5, 1, 0, 0));
  {
    CGSummationDoc doc(nullptr, 0, nullptr);
    ASSERT_TRUE(doc.Load(u""));
    const auto& days = doc.GetData().Days();
    // Both ends count: ten years of 365 days, the leap days of 2024 and 2028, and one more make
    // 3650 + 2 + 1 = 3653.
    ASSERT_EQ(days.size(), 3653u);  // 2021/03/05 to 2031/03/05
    size_t valued = 0;
    for (const SSummationDayEntry& day : days) valued += day.values.empty() ? 0 : 1;
    EXPECT_EQ(valued, 2u);
    // Get answers 0 for a day whose values are empty, so a reader need not test for them first.
    EXPECT_EQ(days[1].Get(0, 0), 0.0);
    EXPECT_EQ(days.front().Get(0, 99), 1.0);
    EXPECT_EQ(days.back().Get(0, 99), 1.0);
    SSummationMonthlyTable month;
    // June 2026 lies wholly between the two stamps. Its table is still found, with the right
    // number of days and zero totals, because the dates between are held.
    EXPECT_EQ(doc.GetData().GetMonthlyTable(0, 2026, 6, month), 0);
    EXPECT_EQ(month.daysInMonth, 30);
    EXPECT_EQ(month.totals[0], 0.0);
  }
  struct Case {
    int y1, m1, d1, y2, m2, d2;
  } refused[] = {{1990, 1, 2, 9999, 12, 30}, {2000, 1, 1, 2100, 1, 2}};
  // The first span runs over eight thousand years, the second is only one day longer than a
  // hundred.
  for (const Case& c : refused) {
    // Files left by the case before would join this load. Removing everything takes the folder
    // away as well, so it is made anew.
    fs::remove_all(folder.path());
    fs::create_directories(folder.path());
    // The file name says 2021 in both cases: the span is judged by the stamps inside the file.
    Write(test::SummationTwoDays(1000, c.y1, c.m1, c.d1, c.y2, c.m2, c.d2),
          SummationReportName(u"ABC123", u"XYZ", 2021, 3, 5, 1, 0, 0));
    CGSummationDoc doc(nullptr, 0, nullptr);
    EXPECT_FALSE(doc.Load(u"")) << c.y1 << " " << c.y2;
    EXPECT_EQ(doc.GetLoadCode(), kSummationSpanTooLong);
    EXPECT_EQ(shell.results.back(), kSummationSpanTooLong);
    EXPECT_EQ(SummationLoadErrorCode(kSummationSpanTooLong), 3);
    EXPECT_FALSE(doc.GetData().HasDays());
  }
}

TEST_F(LoadFixture, NewestKindAndItsFiles) {
  UseFolder(folder.path());
  // Report files and integration report files whose newest stand at the same minute: the
  // integration reports are read.
  SummationFileBuilder tri(SummationKind::kIntegration);
  // The group names only the second of the two channels, with the colour 255, so the checks below
  // can tell it from a default group of both.
  tri.Channels(2).Group(u"Line", u"1", {u"CH002"}, {u"255"}).Hour(SummationStamp(2021, 3, 5, 1), {u"7", u"8"});
  Write(tri, SummationTriName(u"PLANT", 2021, 3, 5, 1, 0, 0));
  Write(Day(2021, 3, 4, 0), SummationReportName(u"ABC123", u"XYZ", 2021, 3, 5, 1, 0, 0));
  {
    CGSummationDoc doc(nullptr, 0, nullptr);
    ASSERT_TRUE(doc.Load(u""));
    EXPECT_EQ(doc.GetSourceReader()->GetKind(), kSummationIntegrationKind);
    // An integration report brings its own groups, so the load counts as complete without a data
    // file, where a report file would end with the code for default groups.
    EXPECT_EQ(doc.GetLoadCode(), kSummationLoaded);
    EXPECT_EQ(doc.GetGroupName(0), u"Line");
    int colors[50];
    // The result is the number of members, not the room of 50 that was offered.
    EXPECT_EQ(doc.GetGroupColors(0, 50, colors), 1);
    EXPECT_EQ(colors[0], 255);
  }
  // A minute later the report file is the newest.
  Write(Day(2021, 3, 4, 0), SummationReportName(u"ABC123", u"XYZ", 2021, 3, 5, 1, 1, 0));
  {
    CGSummationDoc doc(nullptr, 0, nullptr);
    ASSERT_TRUE(doc.Load(u""));
    EXPECT_EQ(doc.GetSourceReader()->GetKind(), kSummationReportKind);
    EXPECT_EQ(doc.GetNewestSourceFile(), SummationReportName(u"ABC123", u"XYZ", 2021, 3, 5, 1, 1, 0));
  }
}

// Listing and selecting are called directly, without a load, to show which files each step keeps.
TEST_F(LoadFixture, SameTimeTwoCodesKeepTheGreater) {
  UseFolder(folder.path());
  CGSummationDoc doc(nullptr, 0, nullptr);
  SummationFileBuilder tri(SummationKind::kIntegration);
  tri.Channels(1).Group(u"G", u"1", {u"CH001"}, {u"1"}).Hour(SummationStamp(2021, 3, 5, 1), {u"1"});
  const std::u16string a = SummationTriName(u"P", 2021, 3, 5, 1, 0, 0, u"ABC123");
  const std::u16string b = SummationTriName(u"P", 2021, 3, 5, 1, 0, 0, u"ABC124");
  const std::u16string older = SummationTriName(u"P", 2021, 3, 4, 1, 0, 0);
  Write(tri, a);
  Write(tri, b);
  Write(tri, older);
  std::vector<CString> reports, tris;
  ASSERT_EQ(doc.ListSourceFiles(reports, tris), 3);
  ASSERT_EQ(tris.size(), 3u);
  EXPECT_EQ(tris[0], older);  // by the names' times
  ASSERT_TRUE(doc.SelectSource(reports, tris));
  // The names a and b carry the same time and differ only in the code. ABC124 is the greater, so a
  // is dropped and two of the three files remain.
  ASSERT_EQ(doc.GetSourceFiles().size(), 2u);
  EXPECT_EQ(doc.GetSourceFiles()[0], older);
  EXPECT_EQ(doc.GetSourceFiles()[1], b);
  EXPECT_EQ(doc.GetNewestSourceFile(), b);

  // Listed after a later file, both stay.
  std::vector<CString> none, listed{CString(SummationTriName(u"P", 2021, 3, 6, 1, 0, 0)), CString(a), CString(b)};
  CGSummationDoc other(nullptr, 0, nullptr);
  Write(tri, SummationTriName(u"P", 2021, 3, 6, 1, 0, 0));
  // This list is handed over out of time order, which ListSourceFiles would not return. Dropping
  // one of two files with the same time relies on that order.
  ASSERT_TRUE(other.SelectSource(none, listed));
  EXPECT_EQ(other.GetSourceFiles().size(), 3u);
}

TEST_F(LoadFixture, OtherStemsAndSerialsAreSkippedInAnyListingOrder) {
  UseFolder(folder.path());
  // Made newest first, so that no listing order helps: every day must be there.
  for (int d = 10; d >= 1; --d)
    Write(Day(2021, 3, d, d * 1000), SummationReportName(u"ABC123", u"XYZ", 2021, 3, d + 1, 0, 0, 0));
  // This name carries the earliest time of all, so taking the stem from the oldest file would keep
  // this one and drop the ten others.
  Write(Day(2021, 3, 20, 5), SummationReportName(u"ABC123", u"OTHER", 2021, 2, 1, 0, 0, 0));
  // The stem compares equal without regard to case, so this file is selected. Its serial S9999
  // differs from the S0001 of the others, and its day, 15 March, must not appear.
  Write(Day(2021, 3, 15, 7, u"S9999"), SummationReportName(u"ABC123", u"xyz", 2021, 3, 8, 0, 30, 0));
  CGSummationDoc doc(nullptr, 0, nullptr);
  ASSERT_TRUE(doc.Load(u""));
  // Ten files of XYZ and one of xyz. A file with another serial still counts here, because the
  // serial is left out of the selection by name.
  EXPECT_EQ(doc.GetSourceFiles().size(), 11u);  // the other stem left out, the other case kept
  const auto& days = doc.GetData().Days();
  ASSERT_EQ(days.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(SummationDateString(days[i].date), FormatSummationDate(2021, 3, i + 1));
    EXPECT_EQ(days[i].At(1, 0), (i + 1) * 1000.0) << i;
    // Hour 24 of the second channel is base + 100 + 23, which makes 1123 for the first day.
    EXPECT_EQ(days[i].At(24, 1), (i + 1) * 1000.0 + 123) << i;
  }
}

TEST_F(LoadFixture, ProgressDialogFrom200FilesAndCancel) {
  UseFolder(folder.path());
  // The names run on through the months to stay distinct, while the days inside repeat 1 to 28
  // January. For i = 198 the name has month 1 + 7 = 8 and day 1 + 2 = 3.
  for (int i = 0; i < 199; ++i)
    Write(Day(2020, 1, 1 + i % 28, i), SummationReportName(u"ABC123", u"XYZ", 2020, 1 + i / 28, 1 + i % 28, 1, 0, 0));
  {
    test::FakeProgressDialog dialog;
    CGSummationDoc doc(nullptr, 0, nullptr);
    ASSERT_TRUE(doc.Load(u""));
    // 199 files are one short of the number from which the dialog appears; the next file written
    // makes 200.
    EXPECT_EQ(dialog.DialogCount(), 0);
  }
  Write(Day(2021, 1, 1, 0), SummationReportName(u"ABC123", u"XYZ", 2021, 1, 2, 0, 0, 0));
  {
    test::FakeProgressDialog dialog;
    CGSummationDoc doc(nullptr, 0, nullptr);
    ASSERT_TRUE(doc.Load(u""));
    EXPECT_EQ(dialog.DialogCount(), 1);
    EXPECT_TRUE(doc.IsDialogReleased());  // returned after the dialog closed
    const auto snapshots = dialog.Snapshots();
    ASSERT_FALSE(snapshots.empty());
    // The maximum is three steps more than the 200 files.
    EXPECT_EQ(snapshots.back().maximum, 203);
    EXPECT_EQ(snapshots.back().title, u"File opening...");
    EXPECT_EQ(snapshots.back().message, Wide(folder.path()).str());
    EXPECT_EQ(shell.cleared, 0);
  }
  {
    // A cancel after some files keeps the days read; no message.
    test::FakeProgressDialog dialog;
    // Position 20 lets some files be read before the cancel, so there are days to keep and the
    // load still succeeds.
    dialog.CancelWhen([](const test::ProgressSnapshot& s) { return s.position >= 20; });
    CGSummationDoc doc(nullptr, 0, nullptr);
    ASSERT_TRUE(doc.Load(u""));
    EXPECT_EQ(dialog.CancelCount(), 1);
    EXPECT_EQ(shell.cleared, 1);
    EXPECT_GE(doc.GetData().Days().size(), 1u);
    // A full load would hold each date from 2020/01/01 to 2021/01/01, 367 days with those between.
    // Fewer than 200 shows that the last file was not reached.
    EXPECT_LT(doc.GetData().Days().size(), 200u);
  }
  {
    // A cancel with no day read: code 4, and no message (the shell's flag is cleared).
    test::TempFolder empty("summation_doc_nodays");
    // These files name their channels but hold no hours, so no day could come of them even without
    // the cancel.
    for (int i = 0; i < 200; ++i)
      ASSERT_TRUE(SummationFileBuilder().Channels(2).WriteTo(
          empty.path(), SummationReportName(u"ABC123", u"XYZ", 2020, 1 + i / 28, 1 + i % 28, 1, 0, 0)));
    UseFolder(empty.path());
    test::FakeProgressDialog dialog;
    dialog.CancelWhen([](const test::ProgressSnapshot&) { return true; });
    const int clearedBefore = shell.cleared;
    CGSummationDoc doc(nullptr, 0, nullptr);
    EXPECT_FALSE(doc.Load(u""));
    EXPECT_EQ(doc.GetLoadCode(), kSummationNoDay);
    EXPECT_EQ(dialog.DialogCount(), 1);
    // The shell already counted a clear in the block before, so the difference is compared: one
    // clear for each cancel.
    EXPECT_EQ(shell.cleared - clearedBefore, dialog.CancelCount());
  }
}

// ---- Queries and export

struct QueryFixture : LoadFixture {
  // Held by pointer because LoadDays makes a new document on each call. As a member of the derived
  // fixture it is destroyed before the recorders of the base.
  std::unique_ptr<CGSummationDoc> doc;
  // Writes one file per day and loads the folder. Day i holds i * 100 + hour in channel 1 and 1 in
  // channel 2. A group name switches to integration reports that carry this group. Files of an
  // earlier call stay in the folder, so a second call loads both runs.
  void LoadDays(int y, int m, int d, int count, const char16_t* group = nullptr) {
    UseFolder(folder.path());
    int64_t n = SummationDayNumber(y, m, d);
    for (int i = 0; i < count; ++i, ++n) {
      int dy, dm, dd;
      SummationDateOfDayNumber(n, dy, dm, dd);
      int ny, nm, nd;
      // The last hour is stamped at midnight of the next day. Going through the day number carries
      // it over the end of a month or year.
      SummationDateOfDayNumber(n + 1, ny, nm, nd);
      SummationFileBuilder b;
      b.Channels(2);
      for (int h = 1; h <= 24; ++h) {
        const std::u16string stamp = h == 24 ? SummationStamp(ny, nm, nd, 0) : SummationStamp(dy, dm, dd, h);
        b.Hour(stamp, {Utf8ToUtf16(std::to_string(i * 100 + h - 1)), u"1"});
      }
      if (group) {
        // Assigning a new builder drops the hours gathered above, so they are added again for the
        // other kind of file.
        b = SummationFileBuilder(SummationKind::kIntegration);
        b.Channels(2).Group(group, u"0", {u"CH001", u"CH002"}, {u"1", u"2"});
        for (int h = 1; h <= 24; ++h) {
          const std::u16string stamp = h == 24 ? SummationStamp(ny, nm, nd, 0) : SummationStamp(dy, dm, dd, h);
          b.Hour(stamp, {Utf8ToUtf16(std::to_string(i * 100 + h - 1)), u"1"});
        }
        Write(b, SummationTriName(u"P", ny, nm, nd, 0, 0, 0));
      } else {
        Write(b, SummationReportName(u"ABC123", u"XYZ", ny, nm, nd, 0, 0, 0));
      }
    }
    doc = std::make_unique<CGSummationDoc>(nullptr, 0, nullptr);
    ASSERT_TRUE(doc->Load(u""));
  }
};

TEST_F(QueryFixture, ConversionRowsAndRanges) {
  // A fixed zone keeps the date and time texts independent of the machine's setting.
  ZoneScope zone("UTC");
  LoadDays(2021, 3, 5, 3);
  CGSummationDoc& s = *doc;
  CString date, time, endDate, endTime;
  double values[50];

  s.SetDate(2021, 3, 5);
  s.SetPeriod(kSummationDaily);
  EXPECT_EQ(s.GetConversionRowCount(), 24);
  // Throughout these tests the range texts are asked for after the period and date are set and
  // before rows are read. Keep that order in new cases.
  s.GetRangeTexts(date, time, endDate, endTime);
  EXPECT_EQ(date, u"2021/03/05");
  EXPECT_EQ(time, u"00:00:00");
  EXPECT_EQ(endDate, u"2021/03/05");
  EXPECT_EQ(endTime, u"23:00:00");
  // The first argument is the period: 0 daily, 1 weekly, 2 monthly, 3 yearly. The result is 1 when
  // the row has data and 0 when it has none.
  EXPECT_EQ(s.GetConversionRow(0, 0, 2, date, time, values), 1);
  EXPECT_EQ(date, u"2021/03/05");
  EXPECT_EQ(time, u"00:00:00");
  EXPECT_EQ(values[0], 0);
  EXPECT_EQ(s.GetConversionRow(0, 23, 2, date, time, values), 1);
  EXPECT_EQ(time, u"23:00:00");
  EXPECT_EQ(values[0], 23);
  EXPECT_EQ(values[1], 1);
  s.SetDate(2021, 3, 9);
  s.GetRangeTexts(date, time, endDate, endTime);
  // A day that is not held still fills in its date and time and sets the values to 0, so only the
  // result tells it from a day of zeros.
  EXPECT_EQ(s.GetConversionRow(0, 5, 2, date, time, values), 0);
  EXPECT_EQ(date, u"2021/03/09");
  EXPECT_EQ(time, u"05:00:00");
  EXPECT_EQ(values[0], 0);

  s.SetPeriod(kSummationWeekly);
  s.SetDate(2021, 3, 7);
  s.GetRangeTexts(date, time, endDate, endTime);
  EXPECT_EQ(date, u"2021/03/07");
  EXPECT_EQ(time, u"");
  EXPECT_EQ(endDate, u"2021/03/13");
  EXPECT_EQ(s.GetConversionRow(1, 0, 2, date, time, values), 1);
  // 7 March is day 2 of the run: 24 hours of 200 plus 0 + 1 + ... + 23 = 276 make 5076.
  EXPECT_EQ(values[0], 200 * 24 + 276);  // the day's total
  EXPECT_EQ(s.GetConversionRow(1, 1, 2, date, time, values), 0);
  EXPECT_EQ(date, u"2021/03/08");

  s.SetPeriod(kSummationMonthly);
  s.SetDate(2024, 2, 17);
  EXPECT_EQ(s.GetConversionRowCount(), 29);
  s.GetRangeTexts(date, time, endDate, endTime);
  EXPECT_EQ(date, u"2024/02/01");
  EXPECT_EQ(endDate, u"2024/02/29");
  s.SetDate(1969, 2, 17);
  s.GetRangeTexts(date, time, endDate, endTime);
  // For a year before 1970 the two row functions part ways: this one throws, while GetPeriodRow
  // answers false.
  EXPECT_THROW(s.GetConversionRow(2, 0, 2, date, time, values), CGException);
  EXPECT_FALSE(s.GetPeriodRow(2, 0, 2, date, time, values));

  s.SetPeriod(kSummationYearly);
  s.SetDate(2021, 3, 5);
  EXPECT_EQ(s.GetConversionRowCount(), 12);
  s.GetRangeTexts(date, time, endDate, endTime);
  EXPECT_EQ(date, u"2021/01");
  EXPECT_EQ(endDate, u"2021/12");
  for (int r = 0; r < 12; ++r) {
    // Row 2 is March, the only month with days. The other months have their date text but no data.
    EXPECT_EQ(s.GetConversionRow(3, r, 2, date, time, values), r == 2 ? 1 : 0) << r;
    EXPECT_EQ(date, FormatSummationDate(2021, r + 1, 1).Left(7));
  }
  EXPECT_EQ(s.GetRowCountOf(kSummationMonthly, 2100, 2), 28);
  // A period that does not exist has no rows.
  EXPECT_EQ(s.GetRowCountOf(9, 2021, 1), 0);

  // Names of a group, colours, series and rows.
  CString names[100];
  EXPECT_EQ(s.GetGroupChannelNames(0, 0, 100, names), 2);
  EXPECT_EQ(names[1], u"CH002");
  // The second argument picks the kind of name, 0 for channel numbers and 1 for tag numbers. The
  // third is the room in the array and caps the result, so only one of the two names is written.
  EXPECT_EQ(s.GetGroupChannelNames(0, 1, 1, names), 1);
  EXPECT_EQ(names[0], u"IDCH001");
  EXPECT_EQ(s.GetGroupChannelNames(5, 0, 100, names), -1);
  int colors[4];
  EXPECT_EQ(s.GetGroupColors(5, 4, colors), -1);
  double series[31];
  EXPECT_EQ(s.GetChannelSeries(kSummationDaily, 2021, 3, 6, 0, 0, 31, series), 24);
  // 6 March is day 1 of the run, so its hour 23 holds 100 + 23.
  EXPECT_EQ(series[23], 123);
  EXPECT_EQ(s.GetChannelSeries(kSummationDaily, 2021, 3, 9, 0, 0, 31, series), 0);
  EXPECT_EQ(s.GetChannelSeries(kSummationDaily, 2021, 3, 6, 7, 0, 31, series), 0);  // no such group
  EXPECT_EQ(s.GetChannelSeries(kSummationMonthly, 2021, 3, 1, 0, 1, 31, series), 31);
  // A monthly series has one total per day. Index 5 is 6 March, where the second channel adds up
  // 24 ones.
  EXPECT_EQ(series[5], 24);
  // Row -1 asks for the totals: the second channel holds 1 in each of 24 hours.
  EXPECT_EQ(s.GetRowValues(kSummationDaily, 2021, 3, 5, 0, -1, 50, values), 1);
  EXPECT_EQ(values[1], 24);
  EXPECT_EQ(s.GetRowValues(kSummationDaily, 2021, 3, 5, 0, 24, 50, values), 0);
  EXPECT_EQ(s.GetRowValues(kSummationWeekly, 2021, 3, 5, 0, 7, 50, values), 0);
  // December has no day, yet the row lies within the period and the result is 1. The 0 is for rows
  // past the end, unlike in GetConversionRow, where it marks missing data.
  EXPECT_EQ(s.GetRowValues(kSummationYearly, 2021, 3, 5, 0, 11, 50, values), 1);
  EXPECT_EQ(s.GetRowValues(kSummationYearly, 2021, 3, 5, 9, 0, 50, values), 1);  // n below 1
}

// In this zone the clocks go forward on 2021/03/28 and back on 2021/10/31, so these days last 23
// and 25 hours. Dates reached by adding spans of 24 hours could slip to a neighbouring day.
TEST_F(QueryFixture, DaysKeepTheirDatesAcrossDaylightSaving) {
  ZoneScope zone("Europe/Berlin");
  LoadDays(2021, 3, 27, 3);
  CGSummationDoc& s = *doc;
  CString date, time, endDate, endTime;
  double values[2];
  s.SetPeriod(kSummationDaily);
  for (int day : {28}) {
    s.SetDate(2021, 3, day);
    s.GetRangeTexts(date, time, endDate, endTime);
    for (int r = 0; r < 24; ++r) {
      EXPECT_EQ(s.GetConversionRow(0, r, 2, date, time, values), 1);
      EXPECT_EQ(date, u"2021/03/28") << r;
      EXPECT_EQ(values[0], 100 + r);
    }
  }
  s.SetPeriod(kSummationWeekly);
  s.SetDate(2021, 3, 28);
  s.GetRangeTexts(date, time, endDate, endTime);
  EXPECT_EQ(endDate, u"2021/04/03");
  for (int r = 0; r < 7; ++r) {
    s.GetConversionRow(1, r, 2, date, time, values);
    // The week runs over the end of the month: rows 0 to 3 are 28 to 31 March, and rows 4 to 6 are
    // 1 to 3 April.
    EXPECT_EQ(date, FormatSummationDate(2021, r < 4 ? 3 : 4, r < 4 ? 28 + r : r - 3));
  }
  LoadDays(2021, 10, 30, 3);
  doc->SetPeriod(kSummationDaily);
  doc->SetDate(2021, 10, 31);
  doc->GetRangeTexts(date, time, endDate, endTime);
  for (int r = 0; r < 24; ++r) {
    EXPECT_EQ(doc->GetConversionRow(0, r, 2, date, time, values), 1);
    EXPECT_EQ(date, u"2021/10/31") << r;
  }
}

TEST_F(QueryFixture, OutputNameAndCommand) {
  LoadDays(2021, 3, 5, 2, u"A/B");
  CGSummationDoc& s = *doc;
  s.SetPeriod(kSummationMonthly);
  s.SetDate(2021, 3, 17);
  CString name;
  s.MakeDefaultOutputName(name);
  // The name joins group, period and start of the period. The slash cannot stand in a file name
  // and becomes an underscore, and the 17th goes back to the 1st of the month.
  EXPECT_EQ(name, u"A_B_Monthly_20210301000000");

  // The command proposes the folder, the name and the type's extension; an existing folder and
  // a declined overwrite show the dialog again; the file written goes to the application.
  const std::string out = folder.path() + "/out.txt";
  // Despite its extension this is a folder, so the first scripted path cannot be written as a
  // file.
  std::filesystem::create_directory(folder.path() + "/taken.txt");
  std::ofstream(out) << "old";
  s.SetFileType(2);
  shell.script = {{1, 2, Utf8ToUtf16(folder.path() + "/taken.txt")},
                  {1, 2, Utf8ToUtf16(out)},
                  {1, 2, Utf8ToUtf16(out)}};
  app.replaceAnswer = 2;
  s.OnIntegrationDataTo();
  EXPECT_EQ(shell.shows, 3);
  ASSERT_FALSE(shell.proposed.empty());
  EXPECT_EQ(shell.proposed[0], Wide(folder.path()) + u"/A_B_Monthly_20210301000000.txt");
  EXPECT_EQ(app.errors, (std::vector<int>{kSummationErrorFolderExists, kSummationErrorReplaceFile,
                                          kSummationErrorReplaceFile}));
  EXPECT_TRUE(app.forwarded.empty());  // the third show was declined too; then the script ended

  // The position is set back because the new script is read from its start.
  shell.shows = 0;
  shell.script = {{1, 2, Utf8ToUtf16(out)}};
  app.errors.clear();
  app.replaceAnswer = 1;
  s.OnIntegrationDataTo();
  ASSERT_EQ(app.forwarded.size(), 1u);
  EXPECT_EQ(app.forwarded[0], Wide(out));
  std::ifstream written(out);
  std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  EXPECT_NE(text, "old");
  EXPECT_EQ(s.GetFileType(), 2);

  // A folder long enough to make a path of more than 240 units: error 2, no dialog.
  const std::string deep = folder.path() + "/" + std::string(240 - folder.path().size() - 27, 'd');
  std::filesystem::create_directory(deep);
  // The command takes its folder from the conditions when it runs, so the loaded document can stay
  // as it is.
  UseFolder(deep);
  shell.shows = 0;
  shell.proposed.clear();
  app.errors.clear();
  s.OnIntegrationDataTo();
  EXPECT_EQ(app.errors, (std::vector<int>{kSummationErrorCannotWrite}));
  EXPECT_TRUE(shell.proposed.empty());
}

// A confirmed replacement happens only when the new output is complete: a conversion failing
// at any step of its file leaves the old output byte for byte, with nothing beside it.
TEST_F(QueryFixture, AFailedConversionKeepsTheOldOutput) {
  LoadDays(2021, 3, 5, 2);
  CGSummationDoc& s = *doc;
  s.SetPeriod(kSummationDaily);
  s.SetDate(2021, 3, 6);
  // The output gets a folder of its own, so that its listing shows nothing but the old file and
  // whatever a failed conversion might leave beside it.
  const std::string outFolder = folder.path() + "/out";
  std::filesystem::create_directory(outFolder);
  const std::string out = outFolder + "/old.txt";
  // The old content is not plain text: a control byte, a byte that is not valid UTF-8 and a line
  // end that a text conversion could change.
  const std::string old = "old\r\n\x01\xff";
  const auto content = [&] { return test::ReadWholeFile(out); };
  const auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(outFolder)) names.push_back(e.path().filename());
    return names;
  };
  s.SetFileType(2);
  app.replaceAnswer = 1;
  // A failure at the rename comes latest: the new content is written by then and has to be removed
  // again.
  for (const FileStep step : {FileStep::create, FileStep::write, FileStep::flush, FileStep::rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    // The old file is written anew in each round, so a step that damaged it cannot affect the
    // next. The temporary stream closes at the end of the statement, before the command runs.
    std::ofstream(out, std::ios::binary) << old;
    shell.shows = 0;
    shell.script = {{1, 2, Utf8ToUtf16(out)}};
    app.errors.clear();
    app.forwarded.clear();
    // The hook lets the chosen step fail with EIO and answers 0, no fault, for the others.
    SetFileFaultHook([step](FileStep at) { return at == step ? EIO : 0; });
    s.OnIntegrationDataTo();
    // The hook is shared state and is taken out before the checks, which read files themselves.
    SetFileFaultHook({});
    EXPECT_EQ(app.errors, (std::vector<int>{kSummationErrorReplaceFile, kSummationErrorCannotWrite}));
    EXPECT_TRUE(app.forwarded.empty());
    EXPECT_EQ(content(), old);
    EXPECT_EQ(entries(), std::vector<std::string>{"old.txt"});
  }
  shell.shows = 0;
  shell.script = {{1, 2, Utf8ToUtf16(out)}};
  app.errors.clear();
  // The same command without a fault replaces the file, which shows that the refusals above came
  // from the hook.
  s.OnIntegrationDataTo();
  ASSERT_EQ(app.forwarded.size(), 1u) << app.errors.size();
  EXPECT_NE(content(), old);
  EXPECT_EQ(entries(), std::vector<std::string>{"old.txt"});
}

// The files of the three types, read back by Python's own readers.
TEST_F(QueryFixture, ConvertedFilesReadBack) {
  if (!test::ToolAvailable("/usr/bin/python3")) GTEST_SKIP() << "no python3";
  LoadDays(2021, 3, 5, 2);
  CGSummationDoc& s = *doc;
  s.SetPeriod(kSummationDaily);
  s.SetDate(2021, 3, 6);
  struct Type {
    int type;
    const char* ext;
    const char* reader;
  } types[] = {
      {1, ".xlsx",
       "import openpyxl,sys\nwb=openpyxl.load_workbook(sys.argv[1])\n"
       "cells=[str(c.value) for ws in wb for row in ws.iter_rows() for c in row if c.value is not None]\n"},
      {0, ".xls",
       "import xlrd,sys\nwb=xlrd.open_workbook(sys.argv[1])\n"
       "cells=[str(ws.cell_value(r,c)) for ws in wb.sheets() for r in range(ws.nrows) for c in range(ws.ncols)]\n"},
      {2, ".txt",
       "import csv,sys\nrows=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig',errors='replace'),"
       "delimiter='\\t' if '\\t' in open(sys.argv[1],errors='replace').read() else ','))\n"
       "cells=[c for r in rows for c in r]\n"},
  };
  for (const Type& t : types) {
    SCOPED_TRACE(t.ext);
    const std::string path = folder.path() + "/conv" + t.ext;
    SSummationConvertSettings settings;
    settings.fileType = t.type;
    settings.rowLimit = 0x10000;
    settings.limitA = 1;
    settings.limitB = 1048576;
    settings.path = Wide(path);
    // ConvertTo is called directly, so neither the dialog nor the question about an existing file
    // takes part.
    ASSERT_EQ(s.ConvertTo(settings), 0);
    const std::string script = folder.path() + "/judge.py";
    // The reader of each type collects its cells in one list, and the checks appended here work on
    // that list alone. 6 March is day 1 of the run, so its first and last hours are 100 and 123.
    std::ofstream(script) << t.reader
                          << "def num(x):\n  try: return float(x)\n  except: return None\n"
                             "vals=[num(c) for c in cells]\n"
                             "assert any('2021/03/06' in c for c in cells), cells[:40]\n"
                             "assert any('23:00:00' in c for c in cells), cells[:40]\n"
                             "assert 123.0 in vals and 100.0 in vals, cells[:80]\n"
                             "assert any('CH001' in c for c in cells) and any('S0001' in c for c in cells)\n"
                             "print('ok')\n";
    // Error output is joined to the normal output so that a failed check in the script shows up in
    // the test's message.
    const test::CommandResult r = test::RunCommand("/usr/bin/python3 " + script + " " + path + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.output;
  }
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// A display data file of four channels in two groups: "Boiler" with channels 1 and 2, "Pumps"
// with channels 3 and 4.
std::string WriteDataFile(const std::string& folder) {
  test::NktFileSpec spec = test::LargeNktFile(1, 4);
  spec.data.scans = 10;
  test::NktGroupSpec boiler;
  boiler.info.number = 1;
  boiler.info.name = "Boiler";
  // A group refers to its channels by their keys, so the groups can be filled only after the
  // specification has its channels.
  boiler.places = {spec.channels[0].key, spec.channels[1].key};
  test::NktGroupSpec pumps;
  pumps.info.number = 2;
  pumps.info.name = "Pumps";
  pumps.places = {spec.channels[2].key, spec.channels[3].key};
  spec.groups = std::vector<test::NktGroupSpec>{boiler, pumps};
  const std::string path = folder + "/plant.nkt";
  // An ASSERT cannot be used in a function that returns a value, so a failed write is only noted
  // and the path is returned all the same.
  EXPECT_TRUE(test::WriteFile(path.c_str(), test::BuildNktFile(spec)));
  return path;
}

TEST_F(LoadFixture, GroupsFromTheDataFile) {
  const std::string dataFile = WriteDataFile(folder.path());
  CGDataDoc probe;
  // The names are read back from the data file, so the report written below can use channel
  // numbers that match them.
  ASSERT_TRUE(probe.OpenFileChannelsOnly(Wide(dataFile).c_str()));
  std::vector<CString> names;
  for (int g = 0; g < 2; ++g)
    for (int j = 0; j < 2; ++j) {
      const CGKtChannelSetting* place = probe.GetGroupDataManager()->GetGroup(g)->GetChannelSetting(j);
      ASSERT_TRUE(place && place->GetBoundChannel());
      names.push_back(CString(place->GetBoundChannel()->GetNameText()));
    }
  // The report's channel numbers are the last four characters of the data file's names.
  F channels;
  for (const CString& n : names) channels.push_back(n.Right(4).str());
  SummationFileBuilder b;
  b.Channels(channels).Units({u"kWh", u"kWh", u"m3", u"kWh"}).Hour(SummationStamp(2021, 3, 5, 1), {u"1", u"2", u"3", u"4"});
  Write(b, SummationReportName(u"ABC123", u"XYZ", 2021, 3, 5, 1, 0, 0));
  UseFolder(folder.path(), Wide(dataFile));
  CGSummationDoc doc(nullptr, 0, nullptr);
  ASSERT_TRUE(doc.Load(u""));
  EXPECT_EQ(doc.GetLoadCode(), kSummationLoaded);
  ASSERT_EQ(doc.GetGroupCount(), 2);
  EXPECT_EQ(doc.GetGroupName(0), u"Boiler");
  EXPECT_EQ(doc.GetGroupChannelCount(0), 2);
  // The number is the group's place counted from 0, not the 2 stored in the data file.
  EXPECT_EQ(doc.GetGroupNumber(1), 1);
  // The first member sets the group's unit. Channel 3 has m3, so channel 4 with kWh does not fit.
  EXPECT_EQ(doc.GetGroupUnit(1), u"m3");
  EXPECT_EQ(doc.GetGroupChannelCount(1), 1);  // the other unit is left out

  // A data file whose channels match none of the report's: code 7 and default groups.
  test::TempFolder other("summation_doc_other");
  SummationFileBuilder unmatched;
  unmatched.Channels(F{u"ZZ01", u"ZZ02"}).Hour(SummationStamp(2021, 3, 5, 1), {u"1", u"2"});
  ASSERT_TRUE(unmatched.WriteTo(other.path(), SummationReportName(u"ABC123", u"XYZ", 2021, 3, 5, 1, 0, 0)));
  UseFolder(other.path(), Wide(dataFile));
  CGSummationDoc mismatch(nullptr, 0, nullptr);
  // A mismatch does not fail the load, since the days were read; only the groups of the data file
  // are given up.
  ASSERT_TRUE(mismatch.Load(u""));
  EXPECT_EQ(mismatch.GetLoadCode(), kSummationDataFileMismatch);
  EXPECT_EQ(mismatch.GetGroupName(0), u"Group 01");
}

}  // namespace
}  // namespace ost
