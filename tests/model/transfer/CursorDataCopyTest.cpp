// The sheet window's Copy: the clipboard steps and their errors, the header and value cells of
// display and event data, the enabling bound of 1000 rows, and the whole text as Python's csv
// module reads it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "model/data/KtChannel.h"
#include "model/params/AppSettings.h"
#include "model/transfer/CursorDataCopy.h"
#include "tests/model/lists/ListFixtures.h"
#include "tests/model/transfer/TransferFixtures.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"

namespace ost {
namespace {

using test::PythonCsvRows;
using test::Rows;

// A channel whose values come from functions of the data number.
class CTableChannel : public CGKtChannel {
 public:
  CTableChannel(CString name, CString unit, int decimals)
      : name_(std::move(name)), unit_(std::move(unit)), decimals_(decimals) {}
  void GetLabel(int kind, CString* text) const override { *text = kind == 0 ? name_ : CString(u"TAG-") + name_; }
  void GetUnit(CString* text) const override { *text = unit_; }
  int GetDecimals() const override { return decimals_; }
  int IsLogScale() const override { return log; }
  int IsTwoState() const override { return twoState; }
  void GetState0Text(CString* text) const override { *text = state0; }
  void GetState1Text(CString* text) const override { *text = state1; }
  void GetValueAtIndex(int64_t i, double& v, int& s) const override { Answer(value, i, v, s); }
  void GetMinAtIndex(int64_t i, double& v, int& s) const override { Answer(minimum, i, v, s); }
  void GetMaxAtIndex(int64_t i, double& v, int& s) const override { Answer(maximum, i, v, s); }

  std::function<double(int64_t)> value = [](int64_t i) { return static_cast<double>(i); };
  std::function<double(int64_t)> minimum = [](int64_t i) { return i - 0.5; };
  std::function<double(int64_t)> maximum = [](int64_t i) { return i + 0.5; };
  std::function<int(int64_t)> status = [](int64_t) { return 0; };
  int log = 0, twoState = 0;
  CString state0, state1;

 private:
  void Answer(const std::function<double(int64_t)>& f, int64_t i, double& v, int& s) const {
    v = f(i);
    s = status(i);
  }
  CString name_, unit_;
  int decimals_;
};

constexpr uint32_t kDisplayData = 0x01010002;
constexpr uint32_t kEventData = 0x01010001;

class CursorDataCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDecimalPointType(0);
    Load(kDisplayData, 0x2023);  // relative
    a_ = std::make_unique<CTableChannel>(u"CH001", u"mV", 2);
    b_ = std::make_unique<CTableChannel>(u"CH002", u"", 1);
  }
  void TearDown() override { SetDecimalPointType(0); }
  // A loaded file of the kind code given: two channels, data number 0 at 2024-01-02 03:04:05
  // UTC, half a second apart; the time axis shown in the mode given.
  void Load(uint32_t kindCode, uint32_t timeAxisMode) {
    file_ = std::make_unique<test::DocWithChannels>(2, kindCode, 2000, 1704164645);
    CScriptedFileAccess& f = file_->file();
    f.device.scanIntervalMs = 500;
    f.header.lastScanTime = {1704164645 + 999, 500, 1000};
    ASSERT_TRUE(file_->Load());
    Doc().GetDisplayParams().GetTimeAxisParam().mode = timeAxisMode;
  }
  CGDataDoc& Doc() { return file_->doc; }
  void SetCursors(int64_t a, int64_t b) {
    Doc().GetDisplayParams().GetCursorParam().SetCursorA(a);
    Doc().GetDisplayParams().GetCursorParam().SetCursorB(b);
  }
  std::vector<const CGKtChannel*> Channels() const { return {a_.get(), b_.get()}; }
  CString Build(int64_t from, int64_t to) {
    CString text;
    EXPECT_TRUE(BuildCursorDataText(Doc(), Channels(), from, to, text));
    return text;
  }
  // The value cell of one channel for a value.
  std::string Cell(const CTableChannel& channel, double value, int status = 0) {
    std::u16string out;
    const CString format = channel.IsLogScale() ? CString(u"%.4E") : CString(u"%.2f");
    FormatCursorDataCell(channel, status, value, format, labelMode_, GetDecimalPointType(), out);
    EXPECT_EQ(out.substr(0, 1), u"\t");
    return Utf16ToUtf8(out.substr(1));
  }

  test::CRecordingApplication app_;
  test::CClipboardScope clipboard_;
  std::unique_ptr<test::DocWithChannels> file_;
  std::unique_ptr<CTableChannel> a_, b_;
  bool labelMode_ = false;
};

TEST_F(CursorDataCopyTest, DisplayDataHasTitlePairsAndFiveCellsARow) {
  SetCursors(3, 1);
  ASSERT_EQ(CopyCursorDataToClipboard(Doc(), Channels()), EClipboardCopy::kDone);
  const auto text = clipboard_.Text();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->substr(0, 41), u"Relative Time\tCH001 [mV]\t\tCH002\t\r\n\tMin\tMa");
  const Rows expected = {{"Relative Time", "CH001 [mV]", "", "CH002", ""},
                         {"", "Min", "Max", "Min", "Max"},
                         {"0 00:00:00.500", "0.50", "1.50", "0.5", "1.5"},
                         {"0 00:00:01.000", "1.50", "2.50", "1.5", "2.5"},
                         {"0 00:00:01.500", "2.50", "3.50", "2.5", "3.5"}};
  EXPECT_EQ(PythonCsvRows(*text), expected);
}

TEST_F(CursorDataCopyTest, EventDataHasOneCellAChannelAndTheAbsoluteDateYearFirst) {
  Load(kEventData, 0x1023);
  SetDateFormat(2);  // D/M/Y in the application: the copy still writes the year first
  const Rows rows = PythonCsvRows(Build(0, 1));
  SetDateFormat(0);
  const Rows expected = {{"Absolute Time", "CH001 [mV]", "CH002"},
                         {"2024/01/02 03:04:05.000", "0.00", "0.0"},
                         {"2024/01/02 03:04:05.500", "1.00", "1.0"}};
  EXPECT_EQ(rows, expected);
}

TEST_F(CursorDataCopyTest, ValueCells) {
  a_->log = 1;
  EXPECT_EQ(Cell(*a_, 1500), "1.5000E+03");
  EXPECT_EQ(Cell(*a_, 1e100), "1.0000E+100");
  EXPECT_EQ(Cell(*a_, 2.5e-7), "2.5000E-07");
  a_->log = 0;
  EXPECT_EQ(Cell(*a_, 12.5), "12.50");
  SetDecimalPointType(1);
  EXPECT_EQ(Cell(*a_, 12.5), "12,50");
  a_->log = 1;
  EXPECT_EQ(Cell(*a_, 1500), "1,5000E+03");
  SetDecimalPointType(0);
  a_->log = 0;
  // A status other than 0: its word, or nothing for a type outside 6 to 12.
  EXPECT_EQ(Cell(*a_, 1, 3), "");
  EXPECT_FALSE(Cell(*a_, 1, 6).empty());
  EXPECT_NE(Cell(*a_, 1, 6), "1.00");
  // Two-state: the low byte decides; label mode writes the state text unless it is empty.
  a_->twoState = 1;
  a_->state0 = u"Closed";
  EXPECT_EQ(Cell(*a_, 256), "0");
  EXPECT_EQ(Cell(*a_, 257), "1");
  labelMode_ = true;
  EXPECT_EQ(Cell(*a_, 256), "Closed");
  EXPECT_EQ(Cell(*a_, 1), "1");  // the state-1 text is empty
}

TEST_F(CursorDataCopyTest, LongLabelsAndValuesAreCopiedWhole) {
  const CString longName(u'N', 300), longUnit(u'u', 80);
  CTableChannel wide(longName, longUnit, 6);
  wide.minimum = [](int64_t) { return 1.0e15; };
  wide.maximum = [](int64_t) { return -1.0e15; };
  CString text;
  ASSERT_TRUE(BuildCursorDataText(Doc(), {&wide}, 0, 0, text));
  const Rows rows = PythonCsvRows(text);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][1], Utf16ToUtf8((longName + u" [" + longUnit + u"]").view()));
  EXPECT_EQ(rows[2][1], "1000000000000000.000000");
  EXPECT_EQ(rows[2][2], "-1000000000000000.000000");
}

TEST_F(CursorDataCopyTest, EnabledUpTo999DataNumbersApart) {
  SetCursors(0, 999);
  EXPECT_TRUE(IsCopyCursorDataEnabled(Doc(), 2));
  EXPECT_FALSE(IsCopyCursorDataEnabled(Doc(), 0));
  ASSERT_EQ(CopyCursorDataToClipboard(Doc(), Channels()), EClipboardCopy::kDone);
  const Rows rows = PythonCsvRows(*clipboard_.Text());
  EXPECT_EQ(rows.size(), 1002u);  // two header lines, 1000 rows
  EXPECT_EQ(rows.back()[1], "998.50");

  SetCursors(1000, 0);
  EXPECT_FALSE(IsCopyCursorDataEnabled(Doc(), 2));
  SetCursors(-1, 5);
  EXPECT_FALSE(IsCopyCursorDataEnabled(Doc(), 2));
}

TEST_F(CursorDataCopyTest, ClipboardFailuresShowTheirErrorAndLeaveItClosed) {
  SetCursors(0, 1);
  struct Case {
    MemoryClipboard::Step step;
    EClipboardCopy result;
    int error;
  };
  for (const Case& c : {Case{MemoryClipboard::Step::Open, EClipboardCopy::kOpenFailed, 15},
                        Case{MemoryClipboard::Step::Empty, EClipboardCopy::kEmptyFailed, 16},
                        Case{MemoryClipboard::Step::Set, EClipboardCopy::kSetFailed, 17}}) {
    app_.errors.clear();
    clipboard_.clipboard.FailNext(c.step);
    EXPECT_EQ(CopyCursorDataToClipboard(Doc(), Channels()), c.result);
    EXPECT_EQ(app_.errors, std::vector<int>{c.error});
    // Closed again: another thread of the program could open it.
    EXPECT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(CloseClipboard());
  }
  // The open never succeeded: nothing was emptied.
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(SetClipboardText(u"before"));
  CloseClipboard();
  clipboard_.clipboard.FailNext(MemoryClipboard::Step::Open);
  CopyCursorDataToClipboard(Doc(), Channels());
  EXPECT_EQ(clipboard_.Text(), std::u16string(u"before"));
}

TEST_F(CursorDataCopyTest, NoDataKindLeavesTheClipboardEmptied) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(SetClipboardText(u"before"));
  CloseClipboard();
  // A file of neither display nor event data does not load (its channels have no data kind):
  // the document without file blocks answers the kind code.
  CGDataDoc doc;
  doc.Script().fileKindCode = 0x01010000;
  doc.GetDisplayParams().GetCursorParam().SetCursorA(0);
  doc.GetDisplayParams().GetCursorParam().SetCursorB(1);
  EXPECT_EQ(CopyCursorDataToClipboard(doc, Channels()), EClipboardCopy::kNothing);
  EXPECT_EQ(clipboard_.Text(), std::nullopt);
  EXPECT_TRUE(app_.errors.empty());
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

class COneReaderOpener : public IReaderOpener {
 public:
  explicit COneReaderOpener(CScriptedFileAccess& reader) : reader_(reader) { SetReaderOpener(this); }
  ~COneReaderOpener() override { SetReaderOpener(nullptr); }
  IFileAccess* Open(const char16_t*) override { return reader_.Open(u"") == kFaOk ? &reader_ : nullptr; }
  void Close(IFileAccess* reader) override {
    if (reader == &reader_) reader_.Close();
  }

 private:
  CScriptedFileAccess& reader_;
};

// A loaded file of display data: the current group's switched-on channels, read from their
// pooled storage.
TEST(CursorDataCopyLoaded, CopiesTheCurrentGroupsChannels) {
  test::CRecordingApplication app;
  test::CClipboardScope clipboard;
  CScriptedFileAccess reader;
  test::SScriptedFileShape shape;
  shape.dataCount = 100;
  shape.storageTypes = {2, 3};
  shape.minMax = true;
  test::ScriptDataFile(reader, shape);
  COneReaderOpener opener(reader);
  CGDataDoc doc;
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(u"/data/plant.nkt"), 1);
  const std::vector<const CGKtChannel*> shown = GetShownChannels(doc);
  ASSERT_EQ(shown.size(), 2u);
  doc.GetDisplayParams().GetCursorParam().SetCursorA(12);
  doc.GetDisplayParams().GetCursorParam().SetCursorB(10);
  EXPECT_TRUE(IsCopyCursorDataEnabled(doc, shown.size()));
  ASSERT_EQ(CopyCursorDataToClipboard(doc), EClipboardCopy::kDone);
  const Rows rows = PythonCsvRows(*clipboard.Text());
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1], (std::vector<std::string>{"", "Min", "Max", "Min", "Max"}));
  for (int r = 0; r < 3; ++r) {
    ASSERT_EQ(rows[2 + r].size(), 5u);
    for (int c = 0; c < 2; ++c) {
      double minimum = 0, maximum = 0;
      int status = -1;
      shown[c]->GetMinAtIndex(10 + r, minimum, status);
      shown[c]->GetMaxAtIndex(10 + r, maximum, status);
      CString expected;
      expected.Format(u"%.*f", shown[c]->GetDecimals(), minimum);
      EXPECT_EQ(rows[2 + r][1 + 2 * c], Utf16ToUtf8(expected.view())) << r << c;
      expected.Format(u"%.*f", shown[c]->GetDecimals(), maximum);
      EXPECT_EQ(rows[2 + r][2 + 2 * c], Utf16ToUtf8(expected.view())) << r << c;
    }
  }
}

}  // namespace
}  // namespace ost
