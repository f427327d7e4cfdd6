// The settings comparison of an operation-log entry: the hardware configurator's server program
// started with "/diff" and four arguments, each whole however many quotes it holds; error 35 and
// the compare flag cleared when the program is missing.
#include <gtest/gtest.h>

#include "model/blocks/FileBlock.h"
#include "model/blocks/FileBlockManager.h"
#include "model/document/CommandLines.h"
#include "model/document/DocumentCommands.h"
#include "model/opelog/LogManager.h"
#include "model/transfer/SettingsComparison.h"
#include "tests/model/transfer/TransferFixtures.h"
#include "tests/support/ArgumentRecorder.h"
#include "tests/support/ScriptedFileAccess.h"

namespace ost {
namespace {

// The list window's compare flag as the command host clears it.
class CCompareFlagHost : public IDataDocCommandHost {
 public:
  // The host is registered process-wide for as long as the object lives, so a fixture member
  // covers exactly one test.
  CCompareFlagHost() { SetDataDocCommandHost(this); }
  ~CCompareFlagHost() override { SetDataDocCommandHost(nullptr); }
  void ClearLogCompareFlag(CGDataDoc&) override { compareFlagCleared = true; }
  bool compareFlagCleared = false;
};

// Builds a document with one file block and a log of one entry. Members are destroyed in reverse
// order, so doc_ goes while the reader, the host and the application still exist.
class SettingsComparisonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reader_.header.familyCode = 0x11040000;
    reader_.channelCountsResult = kFaOk;
    SetWideField(reader_.header.serialNumber, u"S\"01\" plant");
    doc_.NewDocument();
    // Copies from the reader's header, so the serial number must be set before this call.
    doc_.CopyFileInformation(reader_);
    doc_.GetFileBlockManager()->AppendBlock(new CGFileBlock(nullptr, 0, u"/data/a.nkt"));
    SScriptedLogEntry e;
    ClearRecord(e.record);
    e.record.recordKind = 1;
    e.record.entryValue = 0xFFFF;
    e.record.time = {1704164645, 0, 1000};
    e.record.entryInt = 1;
    e.record.operationKind = 1;
    e.record.operationCode = 0x790302;
    // This 7 comes out as the last argument, "7".
    e.record.SetDetailInt(0, 7);
    // Only the text after the TAB reaches the program. The quotes, the semicolon and $(rm) would
    // split or be expanded if the command line passed through a shell.
    e.detailLines = {u"SNKTOpeDetailSetDiff::before\tA \"old\" ; $(rm)", u"SNKTOpeDetailSetDiff::after\tB"};
    e.record.detailCount = 2;
    reader_.logs.Set({e});
    log_ = new CGLogManager(&doc_, 0);
    log_->LoadLogs(reader_);
  }

  test::TempDir dir_;
  // Initialised from dir_, which must therefore stay declared above it.
  std::filesystem::path out_ = dir_.path() / "args.txt";
  test::CRecordingApplication app_;
  CCompareFlagHost host_;
  CScriptedFileAccess reader_;
  CGDataDoc doc_;
  CGLogManager* log_ = nullptr;
};

TEST_F(SettingsComparisonTest, EachTextStaysOneArgument) {
  const std::string program = test::WriteArgumentRecorder(dir_.path(), out_);
  // A non-empty path is what makes the recording application report this program as available.
  app_.programs[kConfiguratorServer] = Utf8ToUtf16(program);
  ASSERT_EQ(log_->GetLogCount(), 1);
  ASSERT_EQ(StartSettingsComparison(doc_, log_->GetLog(0)), 1);
  const std::vector<std::string> expected = {"/diff", "A \"old\" ; $(rm)", "B", "S\"01\" plant", "7"};
  EXPECT_EQ(test::WaitForArgumentLines(out_), expected);
  EXPECT_TRUE(app_.errors.empty());
}

TEST_F(SettingsComparisonTest, MissingProgramClearsTheCompareFlag) {
  // Without a log entry the call returns 0 before any error is shown, so the single error expected
  // below belongs to the second call.
  EXPECT_EQ(StartSettingsComparison(doc_, nullptr), 0);
  EXPECT_TRUE(app_.errors.empty());
  EXPECT_EQ(StartSettingsComparison(doc_, log_->GetLog(0)), 0);
  EXPECT_EQ(app_.errors, std::vector<int>{kErrorProgramStart});
  EXPECT_TRUE(host_.compareFlagCleared);
}

}  // namespace
}  // namespace ost
