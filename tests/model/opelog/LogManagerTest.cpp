// The operation-log manager over a scripted reader: which records become entries, their detail
// lines, the shown list with its sorts and the filter, and the document's sorted flag; and a
// builder-made secured NKT file read through the real reader.
#include <gtest/gtest.h>

#include <cstring>

#include "fileaccess/opelog/DetailRecords.h"
#include "model/document/DataDoc.h"
#include "model/opelog/KtLog.h"
#include "model/opelog/LogManager.h"
#include "model/opelog/TqLog.h"
#include "tests/fileaccess/nkt/NktTestSupport.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/ScriptedFileAccess.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

// Loads scripted records into a log manager and checks which of them become entries and in what
// order the shown list holds them. A test sets up the reader's header and entries, calls LoadLogs,
// then sorts or filters and reads the list back as log numbers. Manager and document share state:
// loading clears the document's sorted flag, sorting sets it, and a rebuild takes its sort key
// from the document. The last test replaces the script with the bytes of a built file.
constexpr uint32_t kSecuredTq = 0x11040000;

SScriptedLogEntry Entry(int number, int64_t seconds, std::u16string user, std::vector<std::u16string> lines = {}) {
  SScriptedLogEntry e;
  ClearRecord(e.record);
  e.record.recordKind = 1;
  e.record.entryValue = 0xFFFF;
  e.record.time = {seconds, 0, 1000};
  e.record.entryInt = number;
  e.record.operationKind = 1;
  e.record.operationCode = 0x120301;  // a message
  // Taken before the lines are moved away below; after the move the size could no longer be relied
  // on.
  e.record.detailCount = static_cast<int32_t>(lines.size());
  SetWideField(e.record.user, user);
  e.detailLines = std::move(lines);
  return e;
}

class LogManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master_.CreateManagers();
    reader_.header.familyCode = kSecuredTq;
    // The three orders differ on purpose: 1, 2, 3 by number, 2, 3, 1 by time and 2, 1, 3 by user,
    // so a sort by the wrong key cannot pass unnoticed.
    reader_.logs.Set({Entry(1, 100, u"bob", {u"SNKTOpeDetailMessage::msgNo\t1", u"SNKTOpeDetailMessage::msgKind\t2"}),
                      Entry(2, 50, u"alice"), Entry(3, 75, u"carol")});
  }
  std::vector<int> Shown() const {
    std::vector<int> n;
    for (int i = 0; i < log_->GetLogCount(); ++i) n.push_back(log_->GetLog(i)->GetLogNumber());
    return n;
  }

  // The declaration order matters: each initialiser below uses the member above it as the parent
  // node.
  CGRootMaster master_;
  CGDataDoc* doc_ = new CGDataDoc(&master_, 0);
  CGLogManager* log_ = new CGLogManager(doc_, 0);
  CScriptedFileAccess reader_;
};

TEST_F(LogManagerTest, LoadsEachRecordOnce) {
  // Set first, so that the 0 after loading proves that LoadLogs clears the flag: new entries are
  // appended and the list is no longer in order.
  doc_->GetListSortStatus().SetLogListSorted(1);
  log_->LoadLogs(reader_);
  EXPECT_EQ(doc_->GetListSortStatus().IsLogListSorted(), 0);
  EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3}));  // load order, not sorted
  EXPECT_EQ(log_->GetLog(0)->GetChildCount(), 2);
  EXPECT_STREQ(log_->GetLog(0)->GetClassDesc()->name, "CGTqLogVX1");
  EXPECT_EQ(log_->GetLog(-1), nullptr);
  EXPECT_EQ(log_->GetLog(3), nullptr);

  log_->LoadLogs(reader_);  // again: nothing new
  EXPECT_EQ(log_->GetChildCount(), 3);
  // A record differing in one byte of the reader's part is new.
  SScriptedLogEntry changed = reader_.logs.entries[1];
  changed.record.detail[sizeof changed.record.detail - 1] = 1;
  reader_.logs.entries.push_back(changed);
  log_->LoadLogs(reader_);
  // The log number does not identify a record. The changed copy still carries number 2 but differs
  // in its last detail byte, so it is appended as a fourth entry.
  EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3, 2}));
  EXPECT_TRUE(log_->HasRecord(changed.record));
  // This variant was never loaded, so a record must match in its first detail byte too.
  changed.record.detail[0] = 9;
  EXPECT_FALSE(log_->HasRecord(changed.record));
}

TEST_F(LogManagerTest, FilesAndEntriesLeftOut) {
  // A -1 for failingIndex or reportedCount leaves that part of the script without effect.
  struct Case {
    const char* what;
    uint32_t kind;
    int32_t failingIndex;
    int32_t headerResult;
    int32_t reportedCount;
    std::vector<int> shown;
  };
  // The first two cases change one byte of the family code each: 0x11010000 keeps the 0x11 but not
  // the 0x04, 0x01040000 the other way round, and either is enough to load nothing. An unreadable
  // entry is skipped without ending the load, so index 1 costs just number 2. A reported count of
  // 1 << 30 must still end after the three entries there are.
  const Case cases[] = {
      {"not secured", 0x11010000, -1, kFaOk, -1, {}},
      {"no decoder for the family", 0x01040000, -1, kFaOk, -1, {}},
      {"no header", kSecuredTq, -1, kFaReadFailure, -1, {}},
      {"entry 1 cannot be read", kSecuredTq, 1, kFaOk, -1, {1, 3}},
      {"a count past the entries", kSecuredTq, -1, kFaOk, 1 << 30, {1, 2, 3}},
      {"KT-Adv.", 0x0A040000, -1, kFaOk, -1, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    // A manager of its own for each case, since one that already held the records would skip them
    // as known.
    CGLogManager* log = new CGLogManager(doc_, 0);
    // All four settings are written each time because the reader is shared and would keep those of
    // the case before.
    reader_.header.familyCode = c.kind;
    reader_.headerResult = c.headerResult;
    reader_.logs.failingIndex = c.failingIndex;
    reader_.logs.reportedCount = c.reportedCount;
    log->LoadLogs(reader_);
    std::vector<int> shown;
    for (int i = 0; i < log->GetLogCount(); ++i) shown.push_back(log->GetLog(i)->GetLogNumber());
    EXPECT_EQ(shown, c.shown) << c.what;
    delete log;
  }
}

TEST_F(LogManagerTest, KtpEntriesGetNoDetailLines) {
  reader_.header.familyCode = 0x07040000;
  log_->LoadLogs(reader_);
  ASSERT_EQ(log_->GetLogCount(), 3);
  EXPECT_STREQ(log_->GetLog(0)->GetClassDesc()->name, "CGKtLogKtp");
  // The scripted first entry does have two detail lines; this family drops them, while 0x0B040000
  // below keeps both from the same reader.
  EXPECT_EQ(log_->GetLog(0)->GetChildCount(), 0);
  reader_.header.familyCode = 0x0B040000;
  CGLogManager adv(doc_, 0);
  adv.LoadLogs(reader_);
  EXPECT_EQ(adv.GetLog(0)->GetChildCount(), 2);
}

TEST_F(LogManagerTest, SortsFiltersAndTheDocumentsFlag) {
  log_->LoadLogs(reader_);
  log_->FilterAndSort(kLogKeyTime, true);
  EXPECT_EQ(doc_->GetListSortStatus().IsLogListSorted(), 1);
  // Ascending times 50, 75, 100 belong to the numbers 2, 3, 1.
  EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 1}));
  log_->FilterAndSort(kLogKeyUser, false);
  EXPECT_EQ(Shown(), (std::vector<int>{3, 1, 2}));
  log_->FilterAndSort(kLogKeyNumber, true);
  EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3}));

  // Without rebuild the pruned list keeps its order; with it, the list is made anew by the
  // filter and sorted by the document's saved key.
  log_->FilterAndSort(kLogKeyTime, false);
  // The descending time sort gave 1, 3, 2. Taking out carol, number 3, leaves 1, 2 without another
  // sort.
  log_->ApplyFilter(kLogKeyUser, false, {u"carol"});
  EXPECT_EQ(Shown(), (std::vector<int>{1, 2}));
  // Hiding bob takes both steps: his value's flag goes off, and the user column is switched on,
  // without which the flags are not looked at.
  log_->GetFilter().GetUserValues()[u"bob"] = false;
  log_->GetFilter().SetKindEnabled(kLogKeyUser, true);
  doc_->GetListSortStatus().SetLogListSort(kLogKeyUser, 1);
  // The rebuild starts from the loaded entries, so carol, pruned above, is back. The order comes
  // from the sort saved in the document on the line before, user ascending.
  log_->ApplyFilter(kLogKeyUser, true, {});
  EXPECT_EQ(Shown(), (std::vector<int>{2, 3}));  // alice, carol
  log_->Refilter();
  EXPECT_EQ(Shown(), (std::vector<int>{2, 3}));  // load order, bob still hidden
}

TEST_F(LogManagerTest, EntriesThatGoAreForgottenByTheFilter) {
  log_->LoadLogs(reader_);
  log_->DeleteChildren();  // to the stock
  EXPECT_EQ(log_->GetLogCount(), 0);
  // The filter keeps sample entries to fetch their texts anew. Since the entries have gone, those
  // pointers must have been nulled before this call.
  log_->OnLanguageChanged();  // must not reach a parked entry
  for (const auto& [text, sample] : log_->GetFilter().GetFactorSamples()) EXPECT_EQ(sample, nullptr) << text.size();
  // Known records are looked up among the present entries, so nothing counts as loaded any more.
  log_->LoadLogs(reader_);  // the records are new again
  EXPECT_EQ(log_->GetLogCount(), 3);
}

TEST_F(LogManagerTest, ASecuredNktFileThroughItsReader) {
  test::NktFileSpec spec = test::RealisticNktFile(false, true);
  spec.log = test::NktLogSpec{160, {}};
  // The error number is stored low byte first: 0x01 + 0x01 * 256 = 257 for the first entry, 2 for
  // the second.
  const struct {
    uint32_t code;
    std::vector<uint8_t> detail;
  } logged[] = {{MakeDetailCode(0, 0, 11), {0x01, 0x01, 0x00, 0x00}},  // error 257
                {MakeDetailCode(0, 0, 11), {0x02, 0x00, 0x00, 0x00}}};
  for (size_t i = 0; i < std::size(logged); ++i) {
    test::OperationLogEntrySpec e;
    e.time = SNKTTime{1700000000 + static_cast<int64_t>(i), 0};
    e.detailCode = logged[i].code;
    e.source = 1;
    e.user = "op";
    e.detail = logged[i].detail;
    spec.log->entries.push_back(e);
  }
  auto reader = test::OpenBytes(test::BuildNktFile(spec));
  log_->LoadLogs(*reader);
  log_->LoadLogs(*reader);  // the same file again adds nothing
  ASSERT_EQ(log_->GetLogCount(), 2);
  const CGGenericLog* entry = log_->GetLog(0);
  EXPECT_STREQ(entry->GetClassDesc()->name, "CGTqLogVX1");
  CString text;
  entry->GetOperationText(text);
  EXPECT_EQ(text, CString(u"Error257"));
  entry->GetUserName(text);
  EXPECT_EQ(text, CString(u"op"));
  // An ASSERT, because the next check dereferences the first child.
  ASSERT_EQ(entry->GetChildCount(), 1);
  // The binary detail arrives as a text line of name, tab and value, the same form the scripted
  // tests write by hand.
  EXPECT_EQ(static_cast<const CGGenericSubLog*>(entry->GetFirstChild())->GetRawText(),
            CString(u"SNKTOpeDetailError::errNo\t257"));
  log_->GetLog(1)->GetOperationText(text);
  EXPECT_EQ(text, CString(u"Error2"));
}

}  // namespace
}  // namespace ost
