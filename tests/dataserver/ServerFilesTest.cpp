// The server's file lists as framework nodes: sequences, splitting, removal, the local copies
// and reuse through the object stock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "dataserver/ServerFiles.h"
#include "platform/TextCodec.h"
#include "tests/support/TempFolder.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

// Holds just what grouping and sorting depend on; Fill supplies the remaining fields.
struct Listed {
  const char16_t* name;
  uint8_t sequence;  // first byte of the sequence identifier
  int64_t seconds;   // start time
  double fraction;
};

// Two bytes are enough to tell identifiers apart: sequences differ in the first, the files made by
// Fill in the last.
DSGuid Id(uint8_t first, uint8_t last = 0) {
  DSGuid g{};
  g[0] = first;
  g[15] = last;
  return g;
}

// File identifiers count up from Id(0xF0, 1) in listing order, and the size of 10 keeps a file
// from counting as empty. The helper returns void because ASSERT_NE needs that; a failure leaves
// only this function, not the calling test.
void Fill(CGZRFileSrvDataFileList& list, const std::vector<Listed>& files) {
  uint8_t n = 0;
  for (const Listed& f : files) {
    CGZRFileSrvDataFile* file = list.AddFile(f.name);
    ASSERT_NE(file, nullptr);
    file->MutableInfo().sequenceId = Id(f.sequence);
    file->MutableInfo().startTime = {f.seconds, f.fraction};
    file->MutableInfo().fileId = Id(0xF0, ++n);
    file->MutableInfo().size = 10;
  }
}

// Builds the names from the count the list returns, not from the size asked for, so a sequence
// that hands out fewer files than it announces shows up as missing names. The pointers still
// belong to the list.
std::vector<std::vector<std::u16string>> Sequences(const CGZRFileSrvDataFileList& list) {
  std::vector<std::vector<std::u16string>> out;
  for (int s = 0; s < list.GetSequenceCount(); ++s) {
    std::vector<CGZRFileSrvDataFile*> files(static_cast<size_t>(list.GetSequenceSizeAt(s)));
    const int n = list.GetSequenceFilesAt(s, 0, static_cast<int>(files.size()), files.data());
    out.emplace_back();
    for (int i = 0; i < n; ++i) out.back().push_back(files[static_cast<size_t>(i)]->GetName());
  }
  return out;
}

// Works on a file list as well as on a bare parent node. The cast result is used unchecked, so
// every child must be a CGZRFileSrvDataFile.
std::vector<std::u16string> Names(const CGCore& parent) {
  std::vector<std::u16string> out;
  for (CGCore* c = parent.GetFirstChild(); c; c = c->GetNextSibling())
    out.push_back(CGCast<CGZRFileSrvDataFile>(c)->GetName());
  return out;
}

constexpr int64_t kTen = 36000;  // 10:00:00

// Sequences follow the listing, files within them the start time. In the interleaved case
// identifier 1 starts at 30, 10 and 20, giving C, E, A, and identifier 2 at 5 and 1.5, giving D,
// B. With two identifiers, A's sequence stays first although B starts a second earlier.
TEST(FileSequences, GroupByIdentifierInListingOrderAndSortStablyByStartTime) {
  using Seqs = std::vector<std::vector<std::u16string>>;
  const struct Case {
    const char* what;
    std::vector<Listed> files;
    Seqs expected;
  } cases[] = {
      {"one sequence ordered by start",
       {{u"A", 1, kTen + 5, 0}, {u"B", 1, kTen, 0}, {u"C", 1, kTen + 5, 0}},
       {{u"B", u"A", u"C"}}},
      {"two identifiers, two sequences in listing order",
       {{u"A", 2, kTen, 0}, {u"B", 1, kTen - 1, 0}},
       {{u"A"}, {u"B"}}},
      {"fractions equal to 0.1 ms keep the listing order",
       {{u"A", 1, kTen, 0.00004}, {u"B", 1, kTen, 0.00001}},
       {{u"A", u"B"}}},
      {"interleaved identifiers",
       {{u"A", 1, 30, 0}, {u"B", 2, 5, 0}, {u"C", 1, 10, 0}, {u"D", 2, 1, 0.5}, {u"E", 1, 20, 0}},
       {{u"C", u"E", u"A"}, {u"D", u"B"}}},
      {"no files", {}, {}},
  };
  for (const Case& c : cases) {
    CGZRFileSrvDataFileList list(nullptr, u"/tmp/unused");
    Fill(list, c.files);
    list.BuildSequences();
    EXPECT_EQ(Sequences(list), c.expected) << c.what;
    // A second build has to replace the sequences; if it added to them, every group would appear
    // twice.
    list.BuildSequences();  // built again from scratch
    EXPECT_EQ(Sequences(list), c.expected) << c.what << " (again)";
  }
}

// Sequence order and listing order differ here: sequence 1 is C, A by start time, while the list
// stays A, B, C. Position 1 is therefore A in the sequence but B in the list.
TEST(FileSequences, LookupsAndCopies) {
  CGZRFileSrvDataFileList list(nullptr, u"/tmp/unused");
  Fill(list, {{u"A", 1, 3, 0}, {u"B", 2, 1, 0}, {u"C", 1, 2, 0}});
  list.BuildSequences();
  DSGuid keys[4];
  ASSERT_EQ(list.GetSequenceKeys(0, 4, keys), 2);
  EXPECT_EQ(keys[0], Id(1));
  EXPECT_EQ(keys[1], Id(2));
  EXPECT_EQ(list.FindSequenceIndex(Id(2)), 1);
  EXPECT_EQ(list.FindSequenceIndex(Id(9)), -1);
  EXPECT_EQ(list.GetSequenceSize(Id(1)), 2);
  EXPECT_EQ(list.GetSequenceSize(Id(9)), 0);
  SFileSrvDataFileInfo infos[3];
  // Three records are asked for from position 1 of a sequence of two, so the copy stops at the
  // sequence's end and reports 1.
  ASSERT_EQ(list.CopySequenceInfos(Id(1), 1, 3, infos), 1);
  EXPECT_EQ(infos[0].name, u"A");
  ASSERT_EQ(list.CopyFileInfos(1, 5, infos), 2);
  EXPECT_EQ(infos[1].name, u"C");
  EXPECT_EQ(list.FindFileByName(u"C"), list.GetFile(2));
  EXPECT_EQ(list.FindFileByName(u"c"), nullptr) << "names compare exactly";
  EXPECT_TRUE(list.RemoveSequence(Id(2)));
  EXPECT_EQ(list.GetSequenceCount(), 1);
  EXPECT_EQ(list.GetFileCount(), 3) << "a sequence goes, its files stay";
}

TEST(FileSequences, CollectFilesGivesBatchesOf500) {
  CGZRFileSrvDataFileList list(nullptr, u"/tmp/unused");
  for (int i = 0; i < 1200; ++i) list.AddFile(u"F" + Utf8ToUtf16(std::to_string(i)));
  std::vector<CGZRFileSrvDataFile*> batch;
  EXPECT_EQ(list.CollectFiles(0, batch), 500);
  EXPECT_EQ(list.CollectFiles(1000, batch), 200);
  // The front is F1000 and not F0, so the vector is refilled on each call, not appended to.
  EXPECT_EQ(batch.front()->GetName(), u"F1000");
  EXPECT_EQ(list.CollectFiles(1200, batch), 0);
}

// The listing is shuffled on purpose: the split works on start order, F1 to F5. The file split at
// goes to the rest. With an unknown file the whole sequence counts as earlier, and with an unknown
// sequence both parents stay empty; the result is 0 in all three cases.
TEST(FileSequences, SplitAtAFileGivesTheEarlierOnesNearestFirstAndTheRestInOrder) {
  CGZRFileSrvDataFileList list(nullptr, u"/dl");
  CZRLocalDataFileMgr registry;
  list.SetLocalFileManager(&registry);
  Fill(list, {{u"F3", 1, 3, 0}, {u"F1", 1, 1, 0}, {u"F5", 1, 5, 0}, {u"F2", 1, 2, 0}, {u"F4", 1, 4, 0}});
  list.BuildSequences();
  const DSGuid f3 = list.FindFileByName(u"F3")->GetInfo().fileId;

  const struct Case {
    DSGuid sequence, file;
    std::vector<std::u16string> earlier, rest;
  } cases[] = {
      {Id(1), f3, {u"F2", u"F1"}, {u"F3", u"F4", u"F5"}},
      {Id(1), Id(0xEE), {u"F5", u"F4", u"F3", u"F2", u"F1"}, {}},
      {Id(9), f3, {}, {}},
  };
  for (const Case& c : cases) {
    // New parents for each case, so that nodes from one split cannot be counted in the next.
    CGCore earlier, rest;
    EXPECT_EQ(list.SplitSequenceAt(c.sequence, c.file, &earlier, &rest), 0);
    EXPECT_EQ(Names(earlier), c.earlier);
    EXPECT_EQ(Names(rest), c.rest);
    for (CGCore* n = rest.GetFirstChild(); n; n = n->GetNextSibling()) {
      auto* copy = CGCast<CGZRFileSrvDataFile>(n);
      // The nodes are copies that must work without the list: file information, registry and
      // download folder all come along.
      EXPECT_EQ(copy->GetInfo(), list.FindFileByName(copy->GetName())->GetInfo());
      EXPECT_EQ(copy->GetLocalFileManager(), &registry);
      EXPECT_EQ(copy->GetDownloadFolder(), u"/dl");
    }
  }
  EXPECT_EQ(list.GetFileCount(), 5) << "the list keeps its own files";
}

// Z is alone in sequence 3, so removing it drops that sequence. B and C are empty: B takes
// sequence 2 with it, while sequence 1 shrinks to A.
TEST(FileSequences, RemovingFilesTakesThemOutOfTheirSequences) {
  CGZRFileSrvDataFileList list(nullptr, u"/tmp/unused");
  Fill(list, {{u"A", 1, 1, 0}, {u"B", 2, 1, 0}, {u"C", 1, 2, 0}, {u"Z", 3, 0, 0}});
  list.GetFile(1)->MutableInfo().size = 0;
  list.GetFile(2)->MutableInfo().size = 0;
  list.BuildSequences();
  EXPECT_FALSE(list.RemoveFileByName(u"none"));
  EXPECT_TRUE(list.RemoveFileByName(u"Z"));
  EXPECT_EQ(list.FindSequenceIndex(Id(3)), -1) << "its last file went, so did the sequence";
  list.RemoveEmptyFiles();
  EXPECT_EQ(Names(list), std::vector<std::u16string>{u"A"});
  EXPECT_EQ(Sequences(list), (std::vector<std::vector<std::u16string>>{{u"A"}}));
  // Sorting and copying the sequence again reads only files that are still there (ASan).
  list.GetSequenceList().GetSequence(0)->SortMembers();
  SFileSrvDataFileInfo info;
  EXPECT_EQ(list.CopySequenceInfosAt(0, 0, 1, &info), 1);
}

// ---- Local copies

struct stat Lstat(const std::string& path) {
  // Zero-initialised, so a failed lstat yields mode 0 and the permission checks fail instead of
  // reading undefined values.
  struct stat st {};
  lstat(path.c_str(), &st);
  return st;
}

// Uses lstat, so a link counts as present even when its target is gone.
bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The registry is declared before the file and so outlives it. The size of 6 matters: two appends
// of three bytes reach it exactly, which completes the copy and makes the third append fail.
TEST(LocalCopies, AreMadeFreshWithMode0600InA0700FolderAndNeverThroughALink) {
  test::TempFolder temp("local_copies");
  ASSERT_TRUE(temp.ok());
  const std::string folder = temp.path() + "/set";  // missing: made on first use
  const std::string outside = temp.path() + "/outside.txt";
  std::ofstream(outside) << "keep me";

  CZRLocalDataFileMgr registry;
  CGZRFileSrvDataFile file(nullptr, Utf8ToUtf16(folder), u"F001.kld");
  file.MutableInfo().size = 6;
  EXPECT_FALSE(file.IsLocalCopyComplete());
  ASSERT_TRUE(file.CreateLocalFile());
  const std::string path = folder + "/F001.kld";
  EXPECT_EQ(file.GetLocalPath(), Utf8ToUtf16(path));
  EXPECT_EQ(Lstat(folder).st_mode & 0777, 0700u);
  EXPECT_EQ(Lstat(path).st_mode & 0777, 0600u);

  // A link planted at the path is replaced, its target left alone.
  ASSERT_EQ(unlink(path.c_str()), 0);
  ASSERT_EQ(symlink(outside.c_str(), path.c_str()), 0);
  EXPECT_FALSE(file.IsLocalCopyComplete()) << "a link is no copy";
  ASSERT_TRUE(file.CreateLocalFile());
  EXPECT_TRUE(S_ISREG(Lstat(path).st_mode));
  const uint8_t bytes[] = {'a', 'b', 'c'};
  EXPECT_TRUE(file.AppendToLocalFile(bytes));
  EXPECT_TRUE(file.AppendToLocalFile(bytes));
  EXPECT_EQ(ReadAll(path), "abcabc");
  EXPECT_TRUE(file.IsLocalCopyComplete());
  EXPECT_FALSE(file.AppendToLocalFile(bytes)) << "a complete copy takes nothing more";

  // A link swapped in after the copy was made is not written through.
  file.MutableInfo().size = 100;
  ASSERT_EQ(unlink(path.c_str()), 0);
  ASSERT_EQ(symlink(outside.c_str(), path.c_str()), 0);
  EXPECT_FALSE(file.AppendToLocalFile(bytes));
  EXPECT_EQ(ReadAll(outside), "keep me");

  // Deleting removes the link itself and the registry's entry.
  file.SetLocalFileManager(&registry);
  EXPECT_EQ(registry.Count(), 1u) << "a file with a local path registers with its registry";
  file.DeleteLocalFile();
  EXPECT_EQ(registry.Count(), 0u);
  EXPECT_FALSE(Exists(path));
  EXPECT_EQ(ReadAll(outside), "keep me");
}

// Covers a step to the parent, a subfolder, the parent itself, an empty name and a control
// character. The folder must not appear either, so the name is refused before anything is created.
TEST(LocalCopies, NamesThatAreNotPlainGiveNoLocalPath) {
  test::TempFolder temp("local_names");
  ASSERT_TRUE(temp.ok());
  const std::string folder = temp.path() + "/set";
  for (const char16_t* name : {u"../escape.kld", u"a/b.kld", u"..", u"", u"x\u0001"}) {
    CGZRFileSrvDataFile file(nullptr, Utf8ToUtf16(folder), name);
    file.MutableInfo().size = 1;
    EXPECT_TRUE(file.GetDownloadPath().empty()) << Utf16ToUtf8(name);
    EXPECT_FALSE(file.CreateLocalFile());
    EXPECT_FALSE(file.IsLocalCopyComplete());
    const uint8_t b = 1;
    EXPECT_FALSE(file.AppendToLocalFile({&b, 1}));
  }
  EXPECT_FALSE(Exists(temp.path() + "/escape.kld"));
  EXPECT_FALSE(Exists(folder)) << "nothing was made";
}

TEST(FileObjects, LoggingIdentifiersAndComparison) {
  CGZRFileSrvDataFile a(nullptr, u"/dl", u"A"), b(nullptr, u"/dl", u"B");
  EXPECT_EQ(a.GetLoggingNumber1(), -1);
  EXPECT_FALSE(a.CarriesLoggingIds());
  DSGuid high{};
  high[12] = 1;  // the second half alone counts too
  a.SetLoggingId1(high);
  EXPECT_TRUE(a.CarriesLoggingIds());
  a.ResetLoggingIds();
  EXPECT_FALSE(a.CarriesLoggingIds());

  a.MutableInfo().startTime = {100, 0.5};
  // Both files start in second 100, so the fraction decides: 0.5 sorts after 0.25.
  b.MutableInfo().startTime = {100, 0.25};
  EXPECT_GT(a.CompareTo(b, 0, 0), 0);
  EXPECT_LT(b.CompareTo(a, 0, 0), 0);
  EXPECT_EQ(a.CompareTo(b, 1, 0), 0) << "another key";
  CGDCDComparablePointerCore pa(nullptr, &a), pb(nullptr, &b), empty(nullptr, nullptr);
  EXPECT_GT(pa.CompareTo(pb, 0, 0), 0);
  // A missing target or a node of another kind compares as equal, so sorting never has to follow a
  // null pointer.
  EXPECT_EQ(pa.CompareTo(empty, 0, 0), 0);
  EXPECT_EQ(pa.CompareTo(b, 0, 0), 0) << "a file is no pointer node";
}

// Disposing the list parks it together with its files and sequences. The first use leaves a
// registry, a logging number, a server folder and file information behind, so any field that is
// not reset shows up in the second.
TEST(FileObjects, NodesComeBackFromTheStockReinitialised) {
  CGRootMaster master;
  master.CreateManagers();
  CZRLocalDataFileMgr registry;
  auto* list = CGZRFileSrvDataFileList::Create(nullptr, u"/one");
  list->SetLocalFileManager(&registry);
  Fill(*list, {{u"A", 1, 1, 0}, {u"B", 1, 2, 0}});
  CGZRFileSrvDataFile* a = list->GetFile(0);
  a->SetLoggingNumber1(7);
  a->SetServerFolder(u"D:\\x\\");
  list->BuildSequences();
  // After Dispose the saved pointers serve only to compare addresses; the nodes are used again
  // through the pointers that the second round hands out.
  CGCore* sequence = list->GetSequenceList().GetSequence(0);
  list->Dispose();

  auto* again = CGZRFileSrvDataFileList::Create(nullptr, u"/two");
  EXPECT_EQ(again, list);
  EXPECT_EQ(again->GetFileCount(), 0);
  EXPECT_EQ(again->GetSequenceCount(), 0);
  EXPECT_EQ(again->GetDownloadFolder(), u"/two");
  EXPECT_EQ(again->GetLocalFileManager(), nullptr);
  CGZRFileSrvDataFile* file = again->AddFile(u"N");
  EXPECT_EQ(file, a) << "a parked file is reused";
  EXPECT_EQ(file->GetName(), u"N");
  EXPECT_EQ(file->GetLoggingNumber1(), -1);
  EXPECT_TRUE(file->GetServerFolder().empty());
  EXPECT_TRUE(file->GetLocalPath().empty());
  EXPECT_EQ(file->GetInfo().size, 0u);
  again->BuildSequences();
  EXPECT_EQ(again->GetSequenceList().GetSequence(0), sequence) << "a parked sequence is reused";
  EXPECT_EQ(again->GetSequenceSizeAt(0), 1);
  again->Dispose();
}

TEST(DownloadFolder, GuidText) {
  // The first three groups are stored little-endian, so 78 56 34 12 prints as 12345678. The last
  // eight bytes print in storage order.
  const DSGuid g = {0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0xDE, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  EXPECT_EQ(GuidToWString(g), u"{12345678-9ABC-DEF0-0123-456789ABCDEF}");
}

}  // namespace
}  // namespace ost
