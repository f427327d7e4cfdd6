// The load of a data document from a scripted reader: what it builds, that the reader is
// closed once on every path, and that a failed load leaves nothing of the file behind.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "model/document/BatchGroups.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "tests/model/document/AllocationFault.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"

namespace ost {
namespace {

// Hands out one reader the test owns and counts what the document does with it.
class CScriptedOpener : public IReaderOpener {
 public:
  explicit CScriptedOpener(CScriptedFileAccess& reader) : reader_(reader) { SetReaderOpener(this); }
  ~CScriptedOpener() override { SetReaderOpener(nullptr); }
  IFileAccess* Open(const char16_t*) override {
    if (reader_.Open(u"") != kFaOk) return nullptr;
    ++opens;
    return &reader_;
  }
  void Close(IFileAccess* reader) override {
    ++closes;
    if (reader == &reader_) reader_.Close();
  }
  int opens = 0;
  int closes = 0;

 private:
  CScriptedFileAccess& reader_;
};

class CRecordingApplication : public IDataDocApplication {
 public:
  CRecordingApplication() { SetDataDocApplication(this); }
  ~CRecordingApplication() override { SetDataDocApplication(nullptr); }
  int ShowErrorMessage(int code) override {
    errors.push_back(code);
    return 0;
  }
  std::vector<int> errors;
};

class CRecordingLists : public IDataDocLists {
 public:
  CRecordingLists() { SetDataDocLists(this); }
  ~CRecordingLists() override { SetDataDocLists(nullptr); }
  int LoadOperationLog(CGDataDoc&, IFileAccess&) override {
    ++logLoads;
    return 1;
  }
  void DeleteOperationLog(CGDataDoc&) override { ++logDeletes; }
  void BuildLists(CGDataDoc&, IFileAccess&) override { ++listBuilds; }
  int logLoads = 0;
  int logDeletes = 0;
  int listBuilds = 0;
};

// A reader that runs out of memory at one call.
class CThrowingReader : public CScriptedFileAccess {
 public:
  int throwingCall = 0;
  int32_t GetGroupCount(int32_t* count) override {
    Maybe();
    return CScriptedFileAccess::GetGroupCount(count);
  }
  int32_t GetChannelInfo(int32_t channel, _SFAChannelInfo* info) override {
    Maybe();
    return CScriptedFileAccess::GetChannelInfo(channel, info);
  }
  int32_t ReadChannelValues(int32_t channel, int32_t first, int32_t count, uint8_t* buffer, int32_t* read) override {
    Maybe();
    return CScriptedFileAccess::ReadChannelValues(channel, first, count, buffer, read);
  }
  int32_t GetOperationLogCount(int32_t* count) override {
    Maybe();
    return CScriptedFileAccess::GetOperationLogCount(count);
  }

 private:
  void Maybe() {
    if (++seen_ == throwingCall) throw std::bad_alloc();
  }
  int seen_ = 0;
};

class DataDocLoad : public ::testing::Test {
 protected:
  void Script(CScriptedFileAccess& reader, int32_t dataCount = 9000) {
    test::SScriptedFileShape shape;
    shape.dataCount = dataCount;
    shape.storageTypes = {2, 3, 7};
    test::ScriptDataFile(reader, shape);
  }
  CRecordingApplication app_;
  CRecordingLists lists_;
};

TEST_F(DataDocLoad, BuildsBlocksChannelsGroupsAndTheLinkAndClosesTheReader) {
  CScriptedFileAccess reader;
  Script(reader);
  CScriptedOpener opener(reader);
  CGDataDoc doc;
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(u"/data/plant.nkt"), 1);
  EXPECT_EQ(opener.opens, 1);
  EXPECT_EQ(opener.closes, 1);
  EXPECT_EQ(reader.closes, 1);
  ASSERT_EQ(doc.GetFileBlockManager()->GetBlockCount(), 1);
  EXPECT_EQ(doc.GetDataCount(), 9000);
  EXPECT_EQ(doc.GetFileBlockManager()->GetTotalDataBlockCount(), 2);  // 8,192 + 808
  ASSERT_NE(doc.GetChannelManager(), nullptr);
  EXPECT_EQ(doc.GetSourceChannelCount(), 3 + 200);  // the analysis channels of value data
  ASSERT_NE(doc.GetGroupDataManager(), nullptr);
  ASSERT_NE(doc.GetLinkFileManager(), nullptr);
  EXPECT_EQ(doc.GetSamplingIntervalMs(), 1000);
  EXPECT_EQ(doc.GetHeaderText(), CString(u"S0001"));
  EXPECT_EQ(doc.GetModelName(), CString(u"TQ20"));
  EXPECT_EQ(lists_.listBuilds, 1);
  EXPECT_EQ(lists_.logDeletes, 1);  // the scripted reader has no operation log
  EXPECT_FALSE(app_.IsOutOfMemory());

  double value = 0;
  int status = -1;
  doc.GetSourceChannelSetting(1)->GetValueAtIndex(8500, value, status);
  EXPECT_EQ(status, 0);
  EXPECT_DOUBLE_EQ(value, (100 + 8500 % 97) / 10.0);
}

// Every reader call of the load fails in turn: the load answers 0, the reader is closed once,
// and no block, channel, group or link of the file stays.
TEST_F(DataDocLoad, EveryFailedReaderCallClosesTheReaderOnceAndLeavesNoBlock) {
  int total = 0;
  {
    CScriptedFileAccess reader;
    Script(reader, 100);
    CScriptedOpener opener(reader);
    CGDataDoc doc;
    doc.NewDocument();
    ASSERT_EQ(doc.OpenFile(u"/data/a.nkt"), 1);
    total = reader.calls;
  }
  ASSERT_GT(total, 20);
  int failedLoads = 0;
  for (int k = 1; k <= total; ++k) {
    CScriptedFileAccess reader;
    Script(reader, 100);
    reader.failingCall = k;
    CScriptedOpener opener(reader);
    CGDataDoc doc;
    doc.NewDocument();
    const int result = doc.OpenFile(u"/data/a.nkt");
    EXPECT_EQ(opener.closes, opener.opens) << "call " << k;
    EXPECT_LE(opener.closes, 1) << "call " << k;
    if (result == 0) {
      ++failedLoads;
      EXPECT_EQ(doc.GetFileBlockManager()->GetBlockCount(), 0) << "call " << k;
      EXPECT_EQ(doc.GetChannelManager(), nullptr) << "call " << k;
      EXPECT_EQ(doc.GetGroupDataManager(), nullptr) << "call " << k;
      EXPECT_EQ(doc.GetLinkFileManager(), nullptr) << "call " << k;
      EXPECT_EQ(doc.GetCurrentBlock(), nullptr) << "call " << k;
    } else {
      EXPECT_EQ(doc.GetFileBlockManager()->GetBlockCount(), 1) << "call " << k;
    }
  }
  EXPECT_GT(failedLoads, 10);
}

// Out of memory in the middle of the load: flag set, result 0, reader closed, nothing left.
TEST_F(DataDocLoad, AnAllocationFailureSetsTheOutOfMemoryFlag) {
  for (int k = 1; k <= 6; ++k) {
    CThrowingReader reader;
    Script(reader, 100);
    reader.throwingCall = k;
    CScriptedOpener opener(reader);
    app_.SetOutOfMemory(false);
    CGDataDoc doc;
    doc.NewDocument();
    EXPECT_EQ(doc.OpenFile(u"/data/a.nkt"), 0) << k;
    EXPECT_TRUE(app_.IsOutOfMemory()) << k;
    EXPECT_EQ(opener.closes, 1) << k;
    EXPECT_EQ(doc.GetFileBlockManager()->GetBlockCount(), 0) << k;
  }
}

// Out of memory in the list steps after the reader's own reads: the same handling.
TEST_F(DataDocLoad, AnAllocationFailureInTheListsSetsTheOutOfMemoryFlag) {
  struct CThrowingLists : IDataDocLists {
    explicit CThrowingLists(int at) : at_(at) { SetDataDocLists(this); }
    ~CThrowingLists() override { SetDataDocLists(nullptr); }
    void BuildLists(CGDataDoc&, IFileAccess&) override {
      if (at_ == 0) throw std::bad_alloc();
    }
    void PrepareListSorts(CGDataDoc&) override {
      if (at_ == 1) throw std::bad_alloc();
    }
    int at_;
  };
  for (int at : {0, 1}) {
    CScriptedFileAccess reader;
    Script(reader, 100);
    CScriptedOpener opener(reader);
    CThrowingLists lists(at);
    app_.SetOutOfMemory(false);
    CGDataDoc doc;
    doc.NewDocument();
    EXPECT_EQ(doc.OpenFile(u"/data/a.nkt"), 0) << at;
    EXPECT_TRUE(app_.IsOutOfMemory()) << at;
    EXPECT_EQ(opener.closes, 1) << at;
    EXPECT_EQ(doc.GetFileBlockManager()->GetBlockCount(), 0) << at;
    EXPECT_EQ(doc.GetLinkFileManager(), nullptr) << at;
  }
}

// Every allocation of the load fails in turn (one of each call chain), the document's own (the channels, groups, link,
// display path, batch key) and those of the stand-ins of a file with image marks, lists and
// batch groups: each time the load answers 0, the out-of-memory flag is set, the reader is
// closed once and nothing of the file stays.
TEST_F(DataDocLoad, EveryAllocationOfTheLoadFailsInTurn) {
  // The image marks and their bar (taking in the block's marks, rebuilding the bar).
  struct CImageMarkDoc : CGDataDoc {
    int AddImageMarksOfBlock(CGFileBlock&, int64_t) override {
      marks.emplace_back(16);
      return 1;
    }
    bool HasImageMarkManager() const override { return true; }
    void RebuildImageBar() override { bar.assign(16, 0); }
    std::vector<std::vector<int>> marks;
    std::vector<int> bar;
  };
  // The lists and their sort states.
  struct CAllocatingLists : CRecordingLists {
    void BuildLists(CGDataDoc&, IFileAccess&) override { entries.assign(16, 0); }
    void PrepareListSorts(CGDataDoc&) override { sorts.assign(16, 0); }
    std::vector<int> entries, sorts;
  };
  struct CBatchApplication : CRecordingApplication {
    CGBatchGroupMgr* GetBatchGroupMgr() override { return &batches; }
    CGBatchGroupMgr batches;
  };
  // A batch file (recording mode 0) with batch text fields and file comments.
  const auto script = [](CScriptedFileAccess& reader) {
    test::SScriptedFileShape shape;
    shape.dataCount = 100;
    shape.storageTypes = {2, 3};
    shape.minMax = true;  // display data: no analysis channels
    test::ScriptDataFile(reader, shape);
    reader.device.signatureFlag = 0;
    reader.batch.present = 1;
    reader.batchResult = kFaOk;
    _SFATextField field{};
    reader.textFields.Set({field, field});
    SetWideField(reader.textFields.entries[1].title, u"Lot");
    _SFAFileComment comment{};
    reader.comments.Set({comment});
  };
  const auto load = [&](int64_t failAt, std::vector<int64_t>* sites) {
    CScriptedFileAccess reader;
    script(reader);
    CScriptedOpener opener(reader);
    CAllocatingLists lists;
    CBatchApplication app;
    CImageMarkDoc doc;
    doc.NewDocument();
    int result = 0;
    bool failed = false;
    {
      test::AllocationFault fault(failAt, sites != nullptr);
      result = doc.OpenFile(u"/data/batch/a.nkt");
      failed = fault.Failed();
      if (sites) *sites = fault.FirstOfEachSite();
    }
    EXPECT_EQ(failed, failAt != 0) << failAt;
    // An allocation the framework can do without (an index of a node's children) leaves the
    // load whole.
    if (result == 1 && !app.IsOutOfMemory()) {
      EXPECT_EQ(doc.GetFileBlockManager()->GetBlockCount(), 1) << failAt;
      EXPECT_EQ(doc.GetDataCount(), 100) << failAt;
      ASSERT_NE(doc.GetChannelManager(), nullptr) << failAt;
      EXPECT_EQ(doc.GetSourceChannelCount(), 2) << failAt;
      ASSERT_NE(doc.GetGroupDataManager(), nullptr) << failAt;
      ASSERT_NE(doc.GetLinkFileManager(), nullptr) << failAt;
      const CGCore* opened = doc.GetLinkFileManager()->GetGroup(ELinkGroup::kOwn)->GetLastChild();
      ASSERT_NE(opened, nullptr) << failAt;
      EXPECT_EQ(opened->GetChildCount(), 1) << failAt;      // the file's path
      ASSERT_EQ(app.batches.GetChildCount(), 1) << failAt;  // the batch path was taken
      EXPECT_EQ(app.batches.GetChild(0)->GetChildCount(), 1) << failAt;
      EXPECT_EQ(doc.GetPrintParamRecord().GetHeaderItemFlags()[30], 0) << failAt;
      EXPECT_EQ(doc.GetPrintParamRecord().GetHeaderItemFlags()[31], 1) << failAt;
      EXPECT_EQ(doc.GetPrintParamRecord().GetHeaderItemFlags()[60], 0) << failAt;
      EXPECT_EQ(doc.GetPrintParamRecord().GetHeaderItemFlags()[61], 1) << failAt;
      EXPECT_EQ(lists.entries.size(), 16u) << failAt;
      EXPECT_EQ(lists.sorts.size(), 16u) << failAt;
      EXPECT_EQ(doc.marks.size(), 1u) << failAt;
      EXPECT_EQ(doc.bar.size(), 16u) << failAt;
      return;
    }
    EXPECT_EQ(result, 0) << failAt;
    EXPECT_TRUE(app.IsOutOfMemory()) << failAt;
    EXPECT_EQ(opener.closes, 1) << failAt;
    EXPECT_EQ(doc.GetFileBlockManager()->GetBlockCount(), 0) << failAt;
    EXPECT_EQ(doc.GetChannelManager(), nullptr) << failAt;
    EXPECT_EQ(doc.GetGroupDataManager(), nullptr) << failAt;
    EXPECT_EQ(doc.GetLinkFileManager(), nullptr) << failAt;
    EXPECT_EQ(doc.GetCurrentBlock(), nullptr) << failAt;
  };
  // One allocation of each call chain: the 200 groups of 50 places repeat theirs 10,000 times.
  // The first load fills the framework's stock of parked objects, which later loads take.
  load(0, nullptr);
  std::vector<int64_t> sites;
  load(0, &sites);
  ASSERT_GT(sites.size(), 50u);
  for (const int64_t k : sites) load(k, nullptr);
}

// The operation-log answer: a log, none (the log manager goes), or a failure of the load.
TEST_F(DataDocLoad, OperationLogAnswers) {
  const struct {
    int32_t answer;
    int result, loads, deletes;
  } cases[] = {{kFaOk, 1, 1, 0}, {kFaNotSupported, 1, 0, 1}, {kFaReadFailure, 0, 0, 0}};
  for (const auto& c : cases) {
    CScriptedFileAccess reader;
    Script(reader, 10);
    reader.logs.Set({});
    reader.logs.countResult = c.answer;
    CScriptedOpener opener(reader);
    CRecordingLists lists;
    CGDataDoc doc;
    doc.NewDocument();
    EXPECT_EQ(doc.OpenFile(u"/data/a.nkt"), c.result) << c.answer;
    EXPECT_EQ(lists.logLoads, c.loads) << c.answer;
    EXPECT_EQ(lists.logDeletes, c.deletes) << c.answer;
    EXPECT_EQ(opener.closes, 1);
  }
}

// After an open, a file that reports itself damaged (damage state 1) shows error 76 and stays
// open; an intact file and an unknown state show nothing.
TEST_F(DataDocLoad, ADamagedFileShowsTheAbnormalStatusError) {
  for (const int32_t damage : {0, 1, -1, 2}) {
    CScriptedFileAccess reader;
    Script(reader, 10);
    reader.device.damageState = damage;
    CScriptedOpener opener(reader);
    app_.errors.clear();
    CGDataDoc doc;
    doc.NewDocument();
    ASSERT_EQ(doc.LoadDocument(u"/data/a.nkt"), 1) << damage;
    EXPECT_EQ(doc.CheckFileStatus(), damage == 1 ? 1 : 0) << damage;
    EXPECT_EQ(app_.errors, damage == 1 ? std::vector<int>{76} : std::vector<int>{}) << damage;
    EXPECT_EQ(doc.GetFileBlockManager()->GetBlockCount(), 1) << damage;
  }
}

// FEN logger files name their channels by tag, ".WLD" files (any case) show relative time.
TEST_F(DataDocLoad, FileDisplayDefaults) {
  for (const char16_t* path : {u"/d/a.nkt", u"/d/a.WLD", u"/d/a.wld"}) {
    for (int32_t family : {kFaFamilyNkt, kFaFamilyFenLogger}) {
      CScriptedFileAccess reader;
      Script(reader, 10);
      reader.readerFamily = family;
      CGDataDoc doc;
      const int before = doc.GetDisplayParams().GetYAxisParam().GetChannelNameMode();
      doc.ApplyFileDisplayDefaults(reader, path);
      EXPECT_EQ(doc.GetDisplayParams().GetYAxisParam().GetChannelNameMode(), family == kFaFamilyFenLogger ? 1 : before);
      const bool wld = CString(path).Right(3).CompareNoCase(u"wld") == 0;
      EXPECT_EQ(doc.GetDisplayParams().GetTimeAxisParam().IsRelativeTime(), wld)
          << static_cast<int>(CString(path).GetLength());
    }
  }
}

}  // namespace
}  // namespace ost
