/*
 * Exercises the manual-sample and report documents by writing comma files into a temporary folder,
 * loading them and comparing what the accessors answer. The fixture points the registry root at
 * that folder and sets an en-US locale before it makes a profile object, and TearDown puts the
 * environment and the language back. Tests get their bytes from KtCommaFileBuilder or the sample
 * helpers, turn them into a path with Write and hand it to Load, which answers 1 for an accepted
 * file and 0 for a refused one. Titles, blocks and records are then read from the tree that Load
 * attached, so a test that needs them asserts the load first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/Locale.h"
#include "platform/Profile.h"
#include "platform/TextCodec.h"
#include "reports/kt/KtManRptDoc.h"
#include "tests/support/KtCommaFileBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

using test::KtCommaFileBuilder;

// The shell's document as the framework document sees it: it keeps the path it is given.
class HostDocument : public IHostDocument {
 public:
  CString GetPathName() const override { return path; }
  // Counts the calls as well as keeping the path, so a test can tell "never forwarded" from
  // "forwarded with an empty path".
  void SetPathName(const CString& p, bool addToRecent) override {
    path = p;
    ++calls;
  }
  void SetModifiedFlag(bool m) override { modified = m; }
  bool IsModified() const override { return modified; }
  bool DoSave(const char16_t*) override { return false; }

  CString path;
  int calls = 0;
  bool modified = false;
};

// Each test has its own registry under OSTREVAN_ROOT with an application profile on it.
class KtDocuments : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    // The value is copied into a string at once: the pointer from getenv need not survive the
    // setenv below.
    if (const char* old = std::getenv("OSTREVAN_ROOT")) savedRoot_ = old;
    setenv("OSTREVAN_ROOT", (folder_.path() + "/root").c_str(), 1);
    saved_ = GetSystemDefaultLangID();
    SetSystemDefaultLangID(0x0409);
    SetThreadLocale(LOCALE_USER_DEFAULT);
    // Made after OSTREVAN_ROOT is set, so that what the profile stores lands in the test's own
    // folder.
    profile_ = std::make_unique<CWinAppProfile>(u"Ostrevan");
    profile_->SetRegistryKey(u"Tarvesko");
  }
  void TearDown() override {
    // The profile goes first, while the variable still names the test's folder; in the other order
    // a late write could reach the caller's registry.
    profile_.reset();
    // An empty saved value stands for "was not set", and the variable is then removed.
    if (savedRoot_.empty())
      unsetenv("OSTREVAN_ROOT");
    else
      setenv("OSTREVAN_ROOT", savedRoot_.c_str(), 1);
    SetSystemDefaultLangID(saved_);
  }
  // Takes the bytes as they are, so a test can write malformed content, and returns the path in
  // the UTF-16 form that Load takes.
  CString Write(const std::string& bytes, const std::string& name) {
    const std::string path = folder_.path() + "/" + name;
    KtCommaFileBuilder b;
    b.Raw(bytes);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // CString cannot do.
    EXPECT_TRUE(b.WriteTo(path));
    return CString(Utf8ToUtf16(path));
  }
  // Every file under the registry's root with its bytes.
  std::map<std::string, std::string> RegistryFiles() const {
    std::map<std::string, std::string> files;
    std::error_code ec;
    const std::filesystem::path root = folder_.path() + "/root";
    // The error-code form ends the walk instead of throwing, so a missing root gives an empty map.
    // Keys are paths, so an added, a removed and a changed file each make two snapshots differ.
    for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file()) files[it->path().string()] = test::ReadWholeFile(it->path());
    return files;
  }

  // Declared before profile_, so it is destroyed after it.
  test::TempFolder folder_{"ktdoc"};
  LANGID saved_ = 0;
  std::string savedRoot_;
  std::unique_ptr<CWinAppProfile> profile_;
};

TEST_F(KtDocuments, ManualSampleDocument) {
  HostDocument host;
  CGKtManualDoc doc(nullptr, 0, &host);
  const CString path = Write(test::SampleKtManualFile(), "Line1.kmn");
  ASSERT_EQ(doc.Load(path), 1);
  EXPECT_EQ(std::u16string(doc.GetHeaderTitle()), u"Manual Sample");
  EXPECT_EQ(std::u16string(doc.GetSerialNo()), u"S0001234");
  EXPECT_EQ(std::u16string(doc.GetFileMessage()), u"Boiler house");
  EXPECT_EQ(doc.GetTitle(), CString(u"Line1"));
  EXPECT_EQ(doc.GetExtension(), CString(u".kmn"));
  // The block tree is the document's last child.
  ASSERT_EQ(doc.GetLastChild(), doc.GetBlockRoot());
  ASSERT_EQ(doc.GetBlockCount(), 2);

  // current goes to SetCurrentBlock and block to the accessor. With {1, 0} the explicit block 0
  // wins over the current block 1 and gives 2 channels and 3 samples. With {1, -1} block 1
  // answers; it has one channel, so the name and unit at index 1 are empty texts. {5, -1} shows
  // that a current block past the end gives zero counts.
  struct Case {
    int current;
    int block;
    int channels, samples;
    const char16_t* name1;
    const char16_t* unit1;
  };
  const Case cases[] = {
      {0, -1, 2, 3, u"TAG-002", u"%"},  // a negative block is the current one
      {1, -1, 1, 2, u"", u""},
      {1, 0, 2, 3, u"TAG-002", u"%"},
      {0, 1, 1, 2, u"", u""},
      {0, 2, 0, 0, u"", u""},  // past the blocks
      {5, -1, 0, 0, u"", u""},
  };
  for (const Case& c : cases) {
    doc.SetCurrentBlock(c.current);
    EXPECT_EQ(doc.GetChannelCount(c.block), c.channels) << c.current << " " << c.block;
    EXPECT_EQ(doc.GetSampleCount(c.block), c.samples) << c.current << " " << c.block;
    EXPECT_EQ(std::u16string(doc.GetChannelName(1, c.block)), c.name1) << c.current << " " << c.block;
    EXPECT_EQ(std::u16string(doc.GetUnit(1, c.block)), c.unit1) << c.current << " " << c.block;
  }
  doc.SetCurrentBlock(1);
  // No block is passed from here on, so block 1, set just above, answers. It has samples 0 and 1,
  // hence the null for sample 2.
  ASSERT_NE(doc.GetSample(1), nullptr);
  EXPECT_EQ(std::u16string(doc.GetSample(1)->GetTime()), u"08:30:00");
  EXPECT_EQ(std::u16string(doc.GetSample(1)->GetValue(0)), u"105");
  EXPECT_EQ(doc.GetSample(2), nullptr);
  EXPECT_EQ(std::u16string(doc.GetChannelName(0)), u"FLOW");

  // The shell forwards the path after the open.
  EXPECT_EQ(host.calls, 0);
  doc.SetPathName(path, 1);
  EXPECT_EQ(host.calls, 1);
  EXPECT_EQ(host.path, path);
  // Forwarding the path leaves the title from the load as it was.
  EXPECT_EQ(doc.GetTitle(), CString(u"Line1"));
}

// A block may have no channels and still hold samples: date and time are kept, and a value asked
// for past the channels is an empty text, not null. The document also has no host here.
TEST_F(KtDocuments, AManualBlockWithoutChannels) {
  KtCommaFileBuilder b;
  b.ManualHeader(u"T", u"S", u"M").Block({}, {}).Sample(u"2024/01/01", u"10:00:00", {});
  CGKtManualDoc doc(nullptr, 0, nullptr);
  ASSERT_EQ(doc.Load(Write(b.Bytes(), "n.kmn")), 1);
  EXPECT_EQ(doc.GetChannelCount(), 0);
  ASSERT_EQ(doc.GetSampleCount(), 1);
  EXPECT_EQ(doc.GetSample(0)->GetChannelCount(), 0);
  EXPECT_EQ(std::u16string(doc.GetSample(0)->GetDate()), u"2024/01/01");
  EXPECT_EQ(std::u16string(doc.GetSample(0)->GetValue(0)), u"");
}

TEST_F(KtDocuments, ReportDocument) {
  CGKtReportDoc doc(nullptr, 0, nullptr);
  ASSERT_EQ(doc.Load(Write(test::SampleKtReportFile(3), "day.kdr")), 1);
  EXPECT_EQ(std::u16string(doc.GetHeaderTitle()), u"Daily Report");
  EXPECT_EQ(std::u16string(doc.GetStartDate()), u"2024/03/05");
  EXPECT_EQ(std::u16string(doc.GetStartTime()), u"00:00:00");
  ASSERT_EQ(doc.GetChannelCount(), 3);
  EXPECT_EQ(std::u16string(doc.GetChannelName(2)), u"TAG-003");
  EXPECT_EQ(std::u16string(doc.GetUnit(2)), u"kPa");
  EXPECT_EQ(std::u16string(doc.GetUnit(3)), u"");
  EXPECT_EQ(doc.GetLastChild(), doc.GetRecordRoot());
  ASSERT_EQ(doc.GetRecordCount(), 3);
  // The record belongs to the document's tree; the pointer must not be used after another load
  // replaces that tree.
  const CGKtReportData* r = doc.GetRecord(1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(std::u16string(r->GetTime()), u"01:00:00");
  EXPECT_EQ(r->GetStatus(0), kKtStatusError);
  EXPECT_EQ(r->GetStatus(2), kKtStatusOver);
  const char16_t* titles[] = {u"AVE", u"MAX", u"MIN", u"INST"};
  // titles is indexed by row, so it needs an entry for every row the record reports. Row 4, one
  // past the end, gives an empty text.
  for (int row = 0; row < r->GetRowCount(); ++row) EXPECT_EQ(r->GetRowKindText(row), CString(titles[row])) << row;
  EXPECT_EQ(r->GetRowKindText(4), CString());
  EXPECT_EQ(KtRowKindTitle(kKtKindSum), CString(u"SUM"));
  EXPECT_EQ(KtRowKindTitle(kKtKindNone), CString());
  // The first argument is the kind, not the row's place in the record; the second is the channel.
  EXPECT_EQ(std::u16string(r->GetValueText(kKtKindInst, 1)), u"26.5");
  EXPECT_EQ(doc.GetRecord(3), nullptr);
  EXPECT_EQ(doc.GetRecord(-1), nullptr);
}

TEST_F(KtDocuments, OpensAndRefusals) {
  KtCommaFileBuilder noRecords;
  noRecords.ReportHeader(u"Hourly Report", u"2024/01/01", u"00:00:00", u"S", u"M").Channels({u"A"}, {u"u"});
  KtCommaFileBuilder noChannel;
  noChannel.ReportHeader(u"Hourly Report", u"2024/01/01", u"00:00:00", u"S", u"M").Channels({}, {});
  struct Case {
    const char* what;
    std::string bytes;
    std::string name;
    bool report;
    // Serves twice: as the answer of Load and as the number of children, since an accepted file
    // adds one tree and a refused one none.
    int result;
    const char16_t* title;
  };
  // A hex escape runs on while hex digits follow. In "day\x7Fold" it ends at the "o"; a letter
  // from a to f or a digit there would become part of the escape.
  const Case cases[] = {
      {"a report without records opens", noRecords.Bytes(), "h.khr", true, 1, u"h"},
      {"a report without a channel", noChannel.Bytes(), "h.khr", true, 0, u""},
      {"a manual file as a report", test::SampleKtManualFile(), "m.kdr", true, 0, u""},
      {"a report as a manual file", test::SampleKtReportFile(1), "r.kmn", false, 0, u""},
      {"a name with U+007F is titled up to it", noRecords.Bytes(), "day\x7Fold.kwr", true, 1, u"day"},
      {"a manual name with U+007F", test::SampleKtManualFile(), "\x7Fm.kmn", false, 1, u""},
  };
  for (const Case& c : cases) {
    const CString path = Write(c.bytes, c.name);
    std::unique_ptr<CGKtManRptDoc> doc;
    if (c.report)
      doc = std::make_unique<CGKtReportDoc>(nullptr, 0, nullptr);
    else
      doc = std::make_unique<CGKtManualDoc>(nullptr, 0, nullptr);
    EXPECT_EQ(doc->Load(path), c.result) << c.what;
    EXPECT_EQ(doc->GetTitle(), CString(c.title)) << c.what;
    EXPECT_EQ(doc->GetChildCount(), c.result) << c.what << ": the tree is its one child";
    // The accepted report rows share the same bytes, one channel and no records, so fixed counts
    // do. An accepted row with other content would need counts of its own.
    if (auto* report = CGCast<CGKtReportDoc>(doc.get()); report && c.result) {
      EXPECT_EQ(report->GetRecordCount(), 0) << c.what;
      EXPECT_EQ(report->GetChannelCount(), 1) << c.what;
    }
  }
  CGKtReportDoc missing(nullptr, 0, nullptr);
  // The file "x" is written, but the path asked for is "x.kdr", which does not exist.
  EXPECT_EQ(missing.Load(Write("", "x") + u".kdr"), 0);
}

TEST_F(KtDocuments, ASecondLoadReplacesTheTree) {
  CGKtReportDoc doc(nullptr, 0, nullptr);
  ASSERT_EQ(doc.Load(Write(test::SampleKtReportFile(3), "a.kdr")), 1);
  ASSERT_EQ(doc.Load(Write(test::SampleKtReportFile(1), "b.kdr")), 1);
  // One child after two loads: the second tree took the place of the first, and the record count
  // drops from 3 to 1.
  EXPECT_EQ(doc.GetChildCount(), 1);
  EXPECT_EQ(doc.GetRecordCount(), 1);
  EXPECT_EQ(doc.GetTitle(), CString(u"b"));
  // A refused file leaves what was loaded.
  EXPECT_EQ(doc.Load(Write("junk", "c.kdr")), 0);
  EXPECT_EQ(doc.GetRecordCount(), 1);
  EXPECT_EQ(doc.GetTitle(), CString(u"b"));
}

// The documents keep nothing in the profile: a load, the profile operations and the close
// leave the stored profile as it was, and what another document stored there stays.
TEST_F(KtDocuments, TheProfileRoundTripLeavesItAsItWas) {
  ASSERT_TRUE(profile_->WriteProfileInt(u"Parameter KtTLogDoc", u"Date Mode", 5));
  const auto before = RegistryFiles();
  // Without stored files, the comparison at the end would hold for two empty maps and prove
  // nothing.
  ASSERT_FALSE(before.empty());
  {
    // The inner scope destroys both documents before the second snapshot, so a write from a
    // destructor would be noticed too.
    CGKtManualDoc manual(nullptr, 0, nullptr);
    ASSERT_EQ(manual.Load(Write(test::SampleKtManualFile(), "m.kmn")), 1);
    // Moves the document off its starting block, so SaveParameters has a changed state at hand;
    // the new document below still starts at block 0.
    manual.SetCurrentBlock(1);
    manual.SaveParameters();
    EXPECT_EQ(manual.CloseDocument(), 1);
    CGKtReportDoc report(nullptr, 0, nullptr);
    ASSERT_EQ(report.Load(Write(test::SampleKtReportFile(2), "r.kdr")), 1);
    report.LoadParameters();
    EXPECT_EQ(report.CloseDocument(), 1);
  }
  EXPECT_EQ(RegistryFiles(), before);
  CGKtManualDoc again(nullptr, 0, nullptr);
  ASSERT_EQ(again.Load(Write(test::SampleKtManualFile(), "m.kmn")), 1);
  EXPECT_EQ(again.GetCurrentBlock(), 0);
  // A second profile object under the same names reads the value back, with -1 as the default so
  // that a lost value cannot pass for 5.
  CWinAppProfile reader(u"Ostrevan");
  reader.SetRegistryKey(u"Tarvesko");
  EXPECT_EQ(reader.GetProfileInt(u"Parameter KtTLogDoc", u"Date Mode", -1), 5u);
}

}  // namespace
}  // namespace ost
