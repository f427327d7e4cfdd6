// The list window's Copy: each page's text read back by Python's csv module, the clipboard left
// emptied when a page has nothing to copy, the enabling of the command and long texts copied
// whole.
#include <gtest/gtest.h>

#include "foundation/RecorderText.h"
#include "model/blocks/MarkRecord.h"
#include "model/document/EditMarks.h"
#include "model/document/ImageMarks.h"
#include "model/lists/AlarmList.h"
#include "model/lists/CtrlLists.h"
#include "model/lists/EventList.h"
#include "model/opelog/LogManager.h"
#include "model/transfer/ListCopy.h"
#include "tests/model/lists/ListFixtures.h"
#include "tests/model/transfer/TransferFixtures.h"
#include "tests/platform/PosixZone.h"
#include "tests/support/ScriptedFileAccess.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

using test::PythonCsvRows;
using test::Rows;

constexpr int64_t kStart = 1704164645;  // 2024-01-02 03:04:05 UTC

std::string U8(const CString& s) { return Utf16ToUtf8(s.view()); }

class ListCopyTest : public ::testing::Test {
 protected:
  // A PL file of two channels, data number 0 at kStart and one second apart.
  ListCopyTest() : docWithChannels_(2, 0x05010001, 1000, kStart), doc_(docWithChannels_.doc) { CGSetDateOrder(0); }
  // Loads the document from the records written into its file, then shows absolute times and
  // opens the list window.
  void Load() {
    ASSERT_TRUE(docWithChannels_.Load());
    doc_.GetDisplayParams().GetTimeAxisParam().mode = 0x1023;  // absolute, YYMMDD, hh:mm:ss.mmm
    root_ = new test::CFakeListRoot(&doc_, 0);
  }
  CScriptedFileAccess& File() { return docWithChannels_.file(); }
  void SetCursors(int64_t a, int64_t b) {
    doc_.GetDisplayParams().GetCursorParam().SetCursorA(a);
    doc_.GetDisplayParams().GetCursorParam().SetCursorB(b);
  }
  // The page copied through the clipboard, read back by Python.
  Rows CopyPage(int page) {
    root_->page = page;
    EXPECT_EQ(CopyListToClipboard(doc_), EClipboardCopy::kDone);
    const auto text = clipboard_.Text();
    EXPECT_TRUE(text);
    return text ? PythonCsvRows(*text) : Rows{};
  }

  // Event and control-mode times are shown in the PC's zone.
  test::ScopedTz utc_{"UTC0"};
  test::CRecordingApplication app_;
  test::CClipboardScope clipboard_;
  test::DocWithChannels docWithChannels_;
  CGDataDoc& doc_;
  test::CFakeListRoot* root_ = nullptr;
};

TEST_F(ListCopyTest, AlarmListRowsBetweenTheCursors) {
  File().alarms.Set({test::Alarm(0, 1, 1, 1, kStart + 1, 0, 1), test::Alarm(1, 2, 2, 2, kStart + 2, 250, 2),
                     test::Alarm(0, 1, 4, 1, kStart + 9, 0, 9)});
  Load();
  new CGSingleAlarmListManager(&doc_, 0, &doc_);  // built by the copy
  SetCursors(2, 0);
  const Rows expected = {{"Status", "Channel", "Level", "Type", "Absolute Time"},
                         {"ON", "CH001", "L1", U8(AlarmTypeText(1)), "2024/01/02 03:04:06.000"},
                         {"OFF", "CH002", "L2", U8(AlarmTypeText(2)), "2024/01/02 03:04:07.250"}};
  EXPECT_EQ(CopyPage(kListPageAlarm), expected);
  EXPECT_TRUE(IsCopyListEnabled(doc_));
  SetCursors(3, 8);
  EXPECT_FALSE(IsCopyListEnabled(doc_));
}

TEST_F(ListCopyTest, NothingToCopyLeavesAnEmptiedClipboard) {
  Load();
  new CGSingleAlarmListManager(&doc_, 0, &doc_);
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(SetClipboardText(u"before"));
  CloseClipboard();
  for (int page : {kListPageAlarm, kListPageMark, kListPageEvent, kListPageCtrlMode, kListPageImageMark,
                   kListPageOperationLog, kListPageCtrlAlarm, kListPageCtrlAction, 4242}) {
    root_->page = page;
    EXPECT_EQ(CopyListToClipboard(doc_), EClipboardCopy::kNothing) << page;
    EXPECT_EQ(clipboard_.Text(), std::nullopt) << page;
    EXPECT_FALSE(IsCopyListEnabled(doc_)) << page;
  }
  EXPECT_TRUE(app_.errors.empty());
  // Without the list window the clipboard is not touched.
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(SetClipboardText(u"kept"));
  CloseClipboard();
  root_->Dispose();
  EXPECT_EQ(CopyListToClipboard(doc_), EClipboardCopy::kNoWindow);
  EXPECT_EQ(clipboard_.Text(), std::u16string(u"kept"));
}

TEST_F(ListCopyTest, ControlAlarmAndActionLists) {
  auto alarm = [](int state, int level, int type, int loop, int64_t seconds, int position) {
    _SFACtrlAlarmSum a{};
    a.state = static_cast<uint16_t>(state);
    a.alarmBit = static_cast<uint16_t>(level);
    a.controlType = static_cast<uint16_t>(type);
    a.entryValue = static_cast<uint16_t>(loop);
    a.time = {seconds, 500, 1000};
    a.scanNumber = position;
    return a;
  };
  File().ctrlAlarms.Set(
      {alarm(1, 15, 1, 3, kStart + 1, 1), alarm(3, 8, 2, 12, kStart + 2, 2), alarm(2, 1, 1, 1, kStart + 5, 5)});
  _SFACtrlActSum act{};
  act.actionCode = 1;
  act.time = {kStart + 2, 0, 1000};
  act.scanNumber = 2;
  File().ctrlActs.Set({act});
  Load();
  auto* alarms = new CGCtrlAlarmSumManager(&doc_, 0, &doc_);
  alarms->Build();
  auto* acts = new CGCtrlActSumManager(&doc_, 0, &doc_);
  acts->Build();
  SetCursors(1, 2);
  const Rows alarmRows = CopyPage(kListPageCtrlAlarm);
  ASSERT_EQ(alarmRows.size(), 3u);
  EXPECT_EQ(alarmRows[0], (std::vector<std::string>{"Status", "Loop", "Level", "Type", "Absolute Time"}));
  EXPECT_EQ(alarmRows[1][0], "ON");
  EXPECT_EQ(alarmRows[1][1], "L003");
  EXPECT_EQ(alarmRows[1][2], "ALL");
  EXPECT_EQ(alarmRows[2][0], "ACK");
  EXPECT_EQ(alarmRows[2][2], "L4");
  EXPECT_EQ(alarmRows[2][3], U8(alarms->GetItem(1)->GetTypeText()));
  EXPECT_EQ(alarmRows[2][4], "2024/01/02 03:04:07.500");

  CString target, action;
  ASSERT_TRUE(acts->GetItemTexts(0, target, action));
  const Rows actRows = CopyPage(kListPageCtrlAction);
  const Rows expected = {{"Name", "Status", "Absolute Time"}, {U8(target), U8(action), "2024/01/02 03:04:07.000"}};
  EXPECT_EQ(actRows, expected);
}

TEST_F(ListCopyTest, EventListOnlyForPlFiles) {
  _SFAPlListAItem on{};
  on.entryNumber = 0;
  on.entryByte = 1;
  on.kind = 1;
  on.startScan = 1;
  on.endScan = -1;  // still on at the file's end
  on.startTime = {kStart + 1, 0, 1000};
  on.endTime = {-1, 0, 1000};
  _SFAPlListAItem timeEvent = on;
  timeEvent.entryNumber = -1;
  timeEvent.startScan = 2;
  timeEvent.endScan = 4;
  timeEvent.startTime = {kStart + 2, 0, 1000};
  timeEvent.endTime = {kStart + 4, 0, 1000};
  File().events.Set({on, timeEvent});
  _SFAPlListCItem loop{};
  loop.loopNumber = 0;
  loop.loopKind = 0;
  std::u16string name(40, u'L');  // longer than any fixed row: copied whole
  std::copy(name.begin(), name.begin() + 15, loop.loopName);
  File().loopNames.Set({loop});
  Load();
  auto* events = new CGEventListDataManager(&doc_, 0);
  events->Build(&doc_);
  SetCursors(0, 3);
  const Rows rows = CopyPage(kListPageEvent);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Name", "Level", "Type", "Event ON", "Event OFF"}));
  for (const auto& row : rows) EXPECT_EQ(row.size(), 5u);
  // The still-on event has an empty OFF cell; the time event is named so.
  bool sawOpen = false, sawTimeEvent = false;
  for (size_t i = 1; i < rows.size(); ++i) {
    if (rows[i][0] == "TIME EVENT") {
      sawTimeEvent = true;
      EXPECT_EQ(rows[i][4], "2024/01/02 03:04:09.000");
    } else {
      sawOpen = true;
      EXPECT_EQ(rows[i][0], std::string(15, 'L'));  // no blank without a comment
      EXPECT_EQ(rows[i][1], "L02");
      EXPECT_EQ(rows[i][4], "");
    }
  }
  EXPECT_TRUE(sawOpen && sawTimeEvent);
  // A file of another family with the same events: the command is enabled, but nothing is
  // copied.
  test::DocWithChannels other(2, 0x01010001, 1000, kStart);
  other.file().events.Set({on, timeEvent});
  other.file().loopNames.Set({loop});
  ASSERT_TRUE(other.Load());
  (new CGEventListDataManager(&other.doc, 0))->Build(&other.doc);
  (new test::CFakeListRoot(&other.doc, 0))->page = kListPageEvent;
  other.doc.GetDisplayParams().GetCursorParam().SetCursorA(0);
  other.doc.GetDisplayParams().GetCursorParam().SetCursorB(3);
  EXPECT_TRUE(IsCopyListEnabled(other.doc));
  EXPECT_EQ(CopyListToClipboard(other.doc), EClipboardCopy::kNothing);
}

TEST_F(ListCopyTest, MarkListTakesTheScreensRangeInItsOrder) {
  Load();
  SMarkRecord mark;
  mark.dataNumber = 3;
  mark.seconds = kStart + 3;
  mark.messageNumber = 5;
  mark.group = 1;
  // The whole text and user fields, less their terminating zero.
  const std::u16string longText(kMarkTextUnits - 1, u'm');
  std::copy(longText.begin(), longText.end(), mark.text);
  const std::u16string user(kMarkUserUnits - 1, u'u');
  std::copy(user.begin(), user.end(), mark.user);
  mark.messageKind = 8;
  SMarkRecord viewer = mark;
  viewer.dataNumber = 4;
  viewer.origin = 1;
  viewer.group = -1;
  viewer.messageNumber = 0;
  viewer.secondSeconds = kStart + 100;
  viewer.secondMilliseconds = 250;
  doc_.GetEditMarkManager().AddMark(mark, 0);
  doc_.GetEditMarkManager().AddMark(viewer, 0);
  root_->markRange[0] = 0;
  root_->markRange[1] = 9;
  const Rows rows = CopyPage(kListPageMark);
  const Rows expected = {
      {"Absolute Time", "Creation Time", "Mark", "User", "Group", "Kind"},
      {"2024/01/02 03:04:08.000", "", "5:" + std::string(kMarkTextUnits - 1, 'm'), std::string(kMarkUserUnits - 1, 'u'),
       "2", U8(WriterFamilyText(false, false, doc_.GetFileKindCode()))},
      {"2024/01/02 03:04:09.000", "2024/01/02 03:05:45.250", std::string(kMarkTextUnits - 1, 'm'), "[None]",
       "All Groups", "Viewer"}};
  EXPECT_EQ(rows, expected);
  // The range held with the larger number first copies nothing.
  root_->markRange[0] = 9;
  root_->markRange[1] = 0;
  EXPECT_EQ(CopyListToClipboard(doc_), EClipboardCopy::kNothing);
}

class CNoBar : public IImageMarkBar {
 public:
  void RemoveAll() override {}
  int AddEntry(const SImageBarEntry&) override { return 0; }
  void SetEntryIndex(int, int) override {}
  std::vector<std::pair<SImageKey, int32_t>> GetStates(const SPreciseTime&, const SPreciseTime&) const override {
    return {};
  }
  void SetState(const SImageKey&, int32_t) override {}
  void SetGroupFilter(int32_t) override {}
  void SetTimeRange(const SPreciseTime&, const SPreciseTime&) override {}
  void Redraw() override {}
};

class CImageSources : public ITransferSources {
 public:
  explicit CImageSources(const CImageDataManager* images) : images_(images) { SetTransferSources(this); }
  ~CImageSources() override { SetTransferSources(nullptr); }
  const CImageDataManager* GetImageMarks(const CGDataDoc&) const override { return images_; }

 private:
  const CImageDataManager* images_;
};

TEST_F(ListCopyTest, ImageMarksOverlappingTheCursors) {
  Load();
  CImageDataManager images(&doc_, std::make_unique<CNoBar>());
  SImageMarkEntry entry;
  entry.record.imageTime = {kStart + 60, 0, 1000};
  entry.record.entryValue = 1;
  entry.startDataNumber = 2;
  entry.endDataNumber = 5;
  entry.picture = {1, 2, 3};
  entry.pictureSize = 3;
  entry.record.groupNumber = -1;
  entry.record.cause = 8;
  const std::u16string user(31, u'w');
  std::copy(user.begin(), user.end(), entry.record.user);
  images.AddImage(nullptr, entry);
  CImageSources sources(&images);
  root_->page = kListPageImageMark;
  root_->imageRange[0] = 0;
  root_->imageRange[1] = 2;
  SetCursors(0, 2);  // touches the image's start
  EXPECT_TRUE(IsCopyListEnabled(doc_));
  const Rows rows = CopyPage(kListPageImageMark);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Start Time", "Stop Time", "Creation Time", "User", "Group"}));
  const std::vector<std::string> row = {"2024/01/02 03:04:07.000", "2024/01/02 03:04:10.000", "2024/01/02 03:05:05.000",
                                        std::string(31, 'w'), "All Groups"};
  EXPECT_EQ(rows[1], row);
  SetCursors(6, 9);
  root_->page = kListPageImageMark;
  EXPECT_EQ(CopyListToClipboard(doc_), EClipboardCopy::kNothing);
}

TEST_F(ListCopyTest, OperationLogSelectedRows) {
  Load();
  CScriptedFileAccess reader;
  reader.header.familyCode = 0x11040000;
  auto entry = [](int number, int64_t seconds, std::u16string user) {
    SScriptedLogEntry e;
    ClearRecord(e.record);
    e.record.recordKind = 1;
    e.record.entryValue = 0xFFFF;
    e.record.time = {seconds, 0, 1000};
    e.record.entryInt = number;
    e.record.operationKind = 1;
    e.record.operationCode = 0x120301;
    std::copy(user.begin(), user.end(), e.record.user);  // 32 units fill the field: no zero
    return e;
  };
  reader.logs.Set(
      {entry(7, kStart + 1, u"alice"), entry(8, kStart + 2, std::u16string(32, u'b')), entry(9, kStart + 3, u"carol")});
  auto* log = new CGLogManager(&doc_, 0);
  log->LoadLogs(reader);
  ASSERT_EQ(log->GetLogCount(), 3);
  root_->logSelection[0] = 1;
  root_->logSelection[1] = 2;
  CGSetDateOrder(2);  // the log writes its dates year first all the same
  const Rows rows = CopyPage(kListPageOperationLog);
  CGSetDateOrder(0);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Log No.", "Absolute Time", "User", "Kind", "Operation"}));
  EXPECT_EQ(rows[1][0], "00000008");
  EXPECT_EQ(rows[1][1], "2024/01/02 03:04:07.000");
  EXPECT_EQ(rows[1][2], std::string(32, 'b'));  // the whole 32-unit name
  EXPECT_EQ(rows[2][2], "carol");
  root_->logSelection[1] = 0;
  EXPECT_FALSE(IsCopyListEnabled(doc_));
}

TEST(CtrlModeRowTest, ProgramAndLoopRows) {
  const test::ScopedTz utc("UTC0");
  test::DocWithChannels file(1, 0x05010001, 1000, kStart);
  ASSERT_TRUE(file.Load());
  CGDataDoc& doc = file.doc;
  doc.GetDisplayParams().GetTimeAxisParam().mode = 0x1023;
  SDocCtrlMode program;
  program.record.entryValues[0] = -1;
  program.record.entryBytes[0] = 1;     // run
  program.record.entryBytes[1] = 1;     // hold on
  program.record.entryBytes[2] = 7;     // an unknown wait state
  program.record.entryBytes[6] = 0x02;  // the hold changed
  program.dataPosition = 1;
  SDocCtrlMode loop;
  loop.record.entryValues[0] = 2;
  loop.record.entryBytes[3] = 0;   // stop
  loop.record.entryBytes[4] = 2;   // cascade
  loop.record.entryBytes[5] = -1;  // damaged
  loop.record.entryBytes[6] = 0x80;
  loop.dataPosition = 2;
  std::u16string text = u"Head\r\n";
  AppendCtrlModeRow(doc, program, text);
  AppendCtrlModeRow(doc, loop, text);
  text.resize(text.size() - 2);
  const Rows expected = {{"Head"},
                         {"2024/01/02 03:04:06.000", "Program", "", "", "", "Run", "<ON>", "Unknown"},
                         {"2024/01/02 03:04:07.000", "INT.LP03 ", "<Stop>", "Cascade", "Damaged"}};
  EXPECT_EQ(PythonCsvRows(text), expected);
}

}  // namespace
}  // namespace ost
