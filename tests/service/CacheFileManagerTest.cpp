/*
 * Checks the stored list of processed files from its bytes up to the manager that keeps it. The
 * first tests fix the layout of one entry, of the list and of its journal; the fixture tests then
 * run the manager against real files in a temporary folder. UpdateFolder records changes in the
 * journal `~apcache.apj`, and SaveFolder, FoldAll and the scan at a start fold them into the list
 * `~apcache.apc`. LoadCacheFile reads the list alone and LoadFolderLists reads the list with its
 * journal, so comparing the two shows where a change is stored.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "foundation/ByteOrder.h"
#include "service/CacheFileManager.h"
#include "tests/service/ServiceTestSupport.h"
#include "tests/support/TempFolder.h"
#include "zezadurar/FolderPath.h"

namespace ost {
namespace {

namespace fs = std::filesystem;
using test::N;
using test::W;

// A file that cannot be opened gives an empty vector rather than an error, so a comparison with
// expected bytes fails instead of throwing. Binary mode keeps the bytes as they are on disk.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The times are plain numbers, not read from a disk, so the identity of the entry is the same on
// every run. States are left at their defaults; a test that needs one sets it afterwards.
SPSFileEntry Entry(const std::u16string& path, uint64_t created, uint64_t written) {
  SPSFileEntry e;
  SetFieldText(e.path, path);
  e.creationTime = created;
  e.lastWriteTime = written;
  return e;
}

TEST(FileEntry, LayoutAndIdentity) {
  // Each byte of the two times is different, so a wrong byte order or two swapped fields would
  // show up in the checks below.
  SPSFileEntry e = Entry(u"/d/a.tsd", 0x0102030405060708ull, 0x1112131415161718ull);
  e.SetState(0, kTaskStateDone);
  e.SetState(49, kTaskStateFailed);
  ByteWriter w;
  SerializeFileEntry(e, w);
  const std::vector<uint8_t>& b = w.buffer();
  // The times start at 520 and 528 and the states at 536, one byte each: slot 0 is at 536 and slot
  // 49 at 536 + 49 = 585. Six zero bytes then fill the entry up to 592. The path is UTF-16, so its
  // eighth character, the last of `/d/a.tsd`, is at byte 14 and its terminator at 16.
  ASSERT_EQ(b.size(), 592u);
  EXPECT_EQ(LoadLE16(&b[0]), u'/');
  EXPECT_EQ(LoadLE16(&b[14]), u'd');
  EXPECT_EQ(LoadLE16(&b[16]), 0);
  EXPECT_EQ(LoadLE64(&b[520]), 0x0102030405060708ull);
  EXPECT_EQ(LoadLE64(&b[528]), 0x1112131415161718ull);
  EXPECT_EQ(b[536], 3);
  EXPECT_EQ(b[585], 4);
  for (int i = 586; i < 592; ++i) EXPECT_EQ(b[i], 0);
  ByteReader r(b.data(), b.size());
  SPSFileEntry back;
  ASSERT_TRUE(ParseFileEntry(r, back));
  EXPECT_TRUE(back.SameFile(e));
  // A hash container finds an entry only if equal entries hash alike, so an entry read back from
  // disk must give the hash of the one that was written.
  EXPECT_EQ(SPSFileEntryHash()(back), SPSFileEntryHash()(e));
  EXPECT_FALSE(Entry(u"/d/A.tsd", e.creationTime, e.lastWriteTime).SameFile(e)) << "letter case counts";
  EXPECT_FALSE(Entry(u"/d/a.tsd", e.creationTime, e.lastWriteTime + 1).SameFile(e));
}

TEST(CacheFile, BytesOfAList) {
  SPSFileEntry e = Entry(u"/d/a.tsd", 1, 2);
  const std::vector<uint8_t> b = ComposeCacheBytes({e});
  // The header takes 136 bytes: 4 for the magic, 4 for the count and 64 UTF-16 units for the
  // product name. Entries follow without a gap, so the write time of the first one is at 136 +
  // 528.
  ASSERT_EQ(b.size(), 136u + 592u);
  EXPECT_EQ(LoadLE32(&b[0]), 0x31001u);
  EXPECT_EQ(LoadLE32(&b[4]), 1u);
  const std::u16string product = u"OstPrintService";
  // The product name has 15 characters; the loop runs over the whole field, so the 49 units behind
  // the name must be zero too.
  for (size_t i = 0; i < 64; ++i) EXPECT_EQ(LoadLE16(&b[8 + 2 * i]), i < product.size() ? product[i] : 0) << i;
  EXPECT_EQ(LoadLE64(&b[136 + 528]), 2u);
}

TEST(CacheFile, ReadAsFarAsValid) {
  const std::vector<uint8_t> two = ComposeCacheBytes({Entry(u"/d/a", 1, 1), Entry(u"/d/b", 2, 2)});
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t entries;
  };
  std::vector<Case> cases = {{"whole", two, 2}};
  // One byte less leaves 591 of the second entry's 592 bytes. The first entry is still whole and
  // is kept.
  cases.push_back({"cut inside the second entry", std::vector<uint8_t>(two.begin(), two.end() - 1), 1});
  std::vector<uint8_t> inflated = two;
  // The count is at offset 4. Reading has to stop where the bytes end, whatever the count claims,
  // and still yield the two entries present.
  StoreLE32(&inflated[4], 0x7FFFFFFF);
  cases.push_back({"count beyond the file", inflated, 2});
  std::vector<uint8_t> lower = two;
  // Offset 8 is the first character of the product name and offset 10 the second. A change of
  // letter case is accepted here, while a different letter rejects the whole list.
  StoreLE16(&lower[8], u'o');
  cases.push_back({"product name in another case", lower, 2});
  std::vector<uint8_t> foreign = two;
  StoreLE16(&foreign[10], u'X');
  cases.push_back({"another product", foreign, 0});
  std::vector<uint8_t> magic = two;
  StoreLE32(&magic[0], 0x31002);
  cases.push_back({"another magic", magic, 0});
  // 100 bytes are less than the 136 of the header, so no entry can be reached.
  cases.push_back({"short header", std::vector<uint8_t>(two.begin(), two.begin() + 100), 0});
  for (const auto& c : cases) {
    FileEntrySet set;
    ParseCacheBytes(c.bytes, set);
    EXPECT_EQ(set.size(), c.entries) << c.what;
  }
}

// GoogleTest makes a new fixture object for each test, so each one starts with a fresh folder of
// its own. Folder() gives the path in the form the manager takes, Path() in the form the file
// system calls take.
class CacheFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.ok()); }
  CString Folder() const { return W(folder_.path()); }
  std::string Path(const std::string& name) const { return folder_.path() + "/" + name; }
  test::TempFolder folder_{"cache"};
};

TEST_F(CacheFolderTest, KnownFilesStayKnownAcrossAStart) {
  for (const char* name : {"a.tsd", "b.tsd", "c.tsd", "d.tsd"}) test::WriteFile(Path(name));
  fs::create_directory(Path("sub"));
  ::symlink(Path("a.tsd").c_str(), Path("link.tsd").c_str());
  std::vector<CString> fresh;
  std::vector<SPSFileEntry> pending;
  {
    // The first manager lives only in this block, so the second one can learn what happened from
    // nothing but the files on disk.
    CPSCacheFileManager first;
    first.ScanFolder(Folder(), fresh, pending);
    EXPECT_EQ(fresh.size(), 4u) << "every regular file is new at the first start; links and folders are skipped";
    EXPECT_TRUE(pending.empty());
    // Tasks finished: a done, b failed, c waiting; d claimed by nobody.
    std::vector<SPSFileEntry> entries;
    // The fifth file is the list, which the scan has already written. `~` sorts after the letters,
    // so indexes 0 to 3 are a to d.
    ListFolderFiles(Folder(), entries);
    ASSERT_EQ(entries.size(), 5u) << "a to d and the list itself, in name order";
    entries[0].SetState(0, kTaskStateDone);
    entries[1].SetState(0, kTaskStateFailed);
    entries[2].SetState(3, kTaskStateWaiting);
    // The second argument stores entries with their states, the third adds entries that nobody
    // claimed, and the fourth names paths to remove. The entry of the list itself is not passed,
    // which is why the second scan reports it as new.
    first.UpdateFolder(Folder(), {entries[0], entries[1], entries[2]}, {entries[3]}, {});
  }
  // c.tsd is copied over by a newer version; the list itself is there too.
  test::WriteFile(Path("c.tsd"), "newer");
  // The write time is part of a file's identity. Moving it by ten seconds makes c.tsd a different
  // file even where the file system keeps coarse times.
  fs::last_write_time(Path("c.tsd"), fs::last_write_time(Path("c.tsd")) + std::chrono::seconds(10));
  CPSCacheFileManager second;
  fresh.clear();
  pending.clear();
  second.ScanFolder(Folder(), fresh, pending);
  std::vector<std::string> names;
  for (const auto& f : fresh) names.push_back(N(NameOfPath(f)));
  std::sort(names.begin(), names.end());
  // d.tsd is in neither result: its entry makes it known, and without a claimed state there is
  // nothing left to run. a.tsd is done, so b.tsd is the one file pending.
  EXPECT_EQ(names, (std::vector<std::string>{"c.tsd", "~apcache.apc"}));
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(N(pending[0].Path()), Path("b.tsd"));
  EXPECT_EQ(pending[0].State(0), kTaskStateWaiting) << "failed files come back as waiting";
  EXPECT_EQ(second.CountOf(Folder()), 3u) << "a, b and d; the changed c is gone";
}

TEST_F(CacheFolderTest, RemovedPathsLeaveTheList) {
  test::WriteFile(Path("a.tsd"));
  test::WriteFile(Path("b.tsd"));
  std::vector<SPSFileEntry> entries;
  ListFolderFiles(Folder(), entries);
  CPSCacheFileManager cache;
  cache.UpdateFolder(Folder(), {}, entries, {});
  EXPECT_EQ(cache.CountOf(Folder()), 2u);
  cache.UpdateFolder(Folder(), {}, {}, {W(Path("A.TSD"))});
  EXPECT_EQ(cache.CountOf(Folder()), 2u) << "another letter case is another file";
  // This takes the entry out of the list and leaves the file on disk.
  cache.UpdateFolder(Folder(), {}, {}, {W(Path("a.tsd"))});
  EXPECT_EQ(cache.CountOf(Folder()), 1u);
  FileEntrySet known;
  // Nothing has been folded since the removal, so the journal must be read as well to see it.
  // After SaveFolder the list alone has to give the same answer.
  LoadFolderLists(Folder(), known);
  ASSERT_EQ(known.size(), 1u) << "the list with its journal";
  EXPECT_EQ(N(known.begin()->Path()), Path("b.tsd"));
  ASSERT_TRUE(cache.SaveFolder(Folder()));
  FileEntrySet stored;
  LoadCacheFile(GetCacheFilePath(Folder()), stored);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(N(stored.begin()->Path()), Path("b.tsd"));
  EXPECT_FALSE(fs::exists(Path("~apcache.apj"))) << "the journal went with the fold";
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(folder_.path()))
    files += e.path().filename().string().find("~tmp") == std::string::npos;
  EXPECT_EQ(files, 3u) << "no temporary file stays behind";
}

// A folder planted under the list's name fails every save: logged once for the folder and that
// cause, the entries kept in memory; once it is removed the list is written again, and a later
// failure is logged again.
TEST_F(CacheFolderTest, AFailingSaveIsLoggedOncePerFolderAndCause) {
  test::ScopedLog log(folder_.path());
  const std::string other = Path("other");
  fs::create_directories(other);
  test::WriteFile(Path("a.tsd"));
  std::vector<SPSFileEntry> entries;
  ListFolderFiles(Folder(), entries);
  CPSCacheFileManager cache;
  // A regular file cannot be renamed over a directory, so saving fails in both folders. Unlike
  // missing write permission, this also stops a process running as root.
  for (const std::string& folder : {folder_.path(), other}) fs::create_directory(folder + "/~apcache.apc");
  for (int i = 0; i < 3; ++i)
    for (const std::string& folder : {folder_.path(), other}) {
      cache.UpdateFolder(W(folder), {}, entries, {});
      EXPECT_FALSE(cache.SaveFolder(W(folder)));
    }
  EXPECT_EQ(cache.CountOf(Folder()), 1u) << "the list stays in memory";
  fs::remove(Path("~apcache.apc"));
  // The successful save also ends the silence about this folder: the same cause is logged anew
  // when it comes back below.
  EXPECT_TRUE(cache.SaveFolder(Folder()));
  FileEntrySet stored;
  LoadCacheFile(GetCacheFilePath(Folder()), stored);
  EXPECT_EQ(stored.size(), 1u);
  fs::remove(Path("~apcache.apc"));
  fs::create_directory(Path("~apcache.apc"));
  EXPECT_FALSE(cache.SaveFolder(Folder()));
  CLSLogSystem::Instance().Close();
  const std::string text = test::ReadLogText(folder_.path() + "/Log");
  const std::string line = "Fail to save the processed-file list ";
  // The first folder fails three times in the loop, which gives one line, and once more after its
  // successful save, which gives the second. The other folder has no successful save in between,
  // so its three failures give one line.
  EXPECT_EQ(test::CountOf(text, line + folder_.path() + "/~apcache.apc: a folder has its name."), 2u) << text;
  EXPECT_EQ(test::CountOf(text, line + other + "/~apcache.apc: a folder has its name."), 1u) << text;
}

// Names that are not UTF-8 text are listed apart, escaped, and never become entries.
TEST_F(CacheFolderTest, NamesThatAreNotTextAreListedApartEscaped) {
  test::WriteFile(Path("good.tsd"));
  // Linux takes nearly any byte in a file name, so such files can really exist. In these literals
  // the dot ends the hex escape; a following letter from a to f or a digit would be read as part
  // of it.
  test::WriteFile(Path("bad\xff.tsd"));
  test::WriteFile(Path("bad\xfe.tsd"));
  // `e2 82` starts a three-byte sequence, and the dot comes where the third byte should be.
  test::WriteFile(Path("cut\xe2\x82.tsd"));
  std::vector<CString> fresh, notText;
  std::vector<SPSFileEntry> pending;
  CPSCacheFileManager cache;
  cache.ScanFolder(Folder(), fresh, pending, &notText);
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_EQ(N(fresh[0]), Path("good.tsd"));
  std::vector<std::string> names;
  for (const auto& f : notText) names.push_back(N(f));
  std::sort(names.begin(), names.end());
  // An invalid byte turns into four visible characters, so the names ending in `fe` and `ff`
  // remain distinct. Sorting both sides keeps the order of the folder listing out of the
  // comparison.
  EXPECT_EQ(names, (std::vector<std::string>{Path("bad\\xfe.tsd"), Path("bad\\xff.tsd"), Path("cut\\xe2\\x82.tsd")}));
}

TEST_F(CacheFolderTest, AListIsNeverWrittenThroughALink) {
  const std::string elsewhere = Path("elsewhere");
  test::WriteFile(elsewhere, "precious");
  ::symlink(elsewhere.c_str(), Path("~apcache.apc").c_str());
  CPSCacheFileManager cache;
  // The save must replace the link itself. Opening the path for writing would follow the link and
  // overwrite the file it points to.
  ASSERT_TRUE(cache.SaveFolder(Folder()));
  EXPECT_EQ(ReadAll(elsewhere), std::vector<uint8_t>({'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
  struct stat st;
  // lstat looks at the name itself. stat would follow a link left in place and report the regular
  // file behind it.
  ASSERT_EQ(::lstat(Path("~apcache.apc").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

// What a set holds, states included, in a comparable form.
std::set<std::string> Described(const FileEntrySet& set) {
  // Entries for the same file count as equal even when their states differ, so comparing sets
  // directly could miss a wrong state. The text includes the state bytes, with an explicit length
  // because zero bytes may be among them, and the ordered set removes the effect of hash order.
  std::set<std::string> out;
  for (const auto& e : set)
    out.insert(N(e.Path()) + "@" + std::to_string(e.creationTime) + "/" + std::to_string(e.lastWriteTime) + ":" +
               std::string(reinterpret_cast<const char*>(e.states), kTaskStateCount));
  return out;
}

// A journal read back: its whole records in order, up to the first one cut short or damaged;
// applied again to what it made it changes nothing.
TEST(CacheJournal, WholeRecordsApplyATornOneIsDropped) {
  SPSFileEntry a = Entry(u"/w/a.tsd", 1, 2), b = Entry(u"/w/b.tsd", 3, 4), c = Entry(u"/w/c.tsd", 5, 6);
  SPSFileEntry aDone = a, bAgain = b;
  aDone.SetState(0, kTaskStateDone);
  bAgain.SetState(1, kTaskStateWaiting);
  // The three parts of a change are entries to store, entries to add if missing, and paths to
  // remove. Starting from a, the four changes give: a done and b; the same with c; b and c; and b
  // with its new state and c.
  const SCacheChange changes[] = {
      {{aDone}, {b}, {}},         // a done, b unclaimed
      {{}, {bAgain, c}, {}},      // b is there already: only c comes
      {{}, {}, {u"/w/a.tsd"}},    // a removed
      {{bAgain}, {}, {}},         // b stored with its new state
  };
  std::vector<uint8_t> journal;
  // `ends[i]` is the offset just behind record i, and `after[k]` is the set once k records are
  // applied. `after` therefore has one element more, the starting set.
  std::vector<size_t> ends;
  std::vector<std::set<std::string>> after;  // the set after each whole record
  FileEntrySet expected{a};
  after.push_back(Described(expected));
  for (const auto& change : changes) {
    const std::vector<uint8_t> record = ComposeJournalRecord(change);
    journal.insert(journal.end(), record.begin(), record.end());
    ends.push_back(journal.size());
    ApplyCacheChange(change, expected);
    after.push_back(Described(expected));
  }
  EXPECT_EQ(after.back(), Described(FileEntrySet{bAgain, c}));
  // Cut at every length: the records wholly before the cut, nothing of the torn one.
  for (size_t cut = 0; cut <= journal.size(); ++cut) {
    FileEntrySet set{a};
    // The result is the number of bytes used by whole records. A cut exactly at `ends[1]` gives
    // two records and `ends[1]`; a cut one byte earlier gives one record and `ends[0]`.
    const size_t read = ApplyJournalBytes(std::span(journal.data(), cut), set);
    size_t whole = 0;
    while (whole < ends.size() && ends[whole] <= cut) ++whole;
    ASSERT_EQ(read, whole ? ends[whole - 1] : 0) << cut;
    ASSERT_EQ(Described(set), after[whole]) << cut;
  }
  // A damaged byte in the third record: the first two stand.
  std::vector<uint8_t> damaged = journal;
  // `ends[1]` is where the third record starts, so the flipped bit is in its body, behind an
  // intact header. The fourth record is undamaged but must not be applied either, since reading
  // stops at the first bad one.
  damaged[ends[1] + kJournalRecordHeaderSize + 1] ^= 0x40;
  FileEntrySet set{a};
  EXPECT_EQ(ApplyJournalBytes(damaged, set), ends[1]);
  EXPECT_EQ(Described(set), after[2]);
  // Replayed over a list that already holds its changes (a crash between the fold's steps).
  FileEntrySet replayed = expected;
  // The first record brings a back for a moment and the third removes it again. Replay ends in the
  // same state only because the records run complete and in order.
  EXPECT_EQ(ApplyJournalBytes(journal, replayed), journal.size());
  EXPECT_EQ(Described(replayed), Described(expected));
}

// A fold failing at each of its steps: the list with its journal still gives what the service
// knows, and a later fold leaves the list alone holding it.
TEST_F(CacheFolderTest, AFoldFailingAtEachStepLosesNothing) {
  using Step = CPSCacheFileManager::FoldStep;
  for (const Step failing : {Step::WriteList, Step::RemoveJournal}) {
    SCOPED_TRACE(static_cast<int>(failing));
    // Both rounds use the same folder, so the list and journal of the previous round have to go
    // first.
    fs::remove(Path("~apcache.apc"));
    fs::remove(Path("~apcache.apj"));
    CPSCacheFileManager cache;
    std::vector<SPSFileEntry> entries;
    for (int i = 0; i < 4; ++i) {
      // These files are not on disk; updating, saving and loading work on the entries alone.
      SPSFileEntry e = Entry(W(Path("f" + std::to_string(i) + ".tsd")).str(), 1, 2);
      e.SetState(0, kTaskStateWaiting);
      entries.push_back(e);
    }
    cache.UpdateFolder(Folder(), {}, entries, {});
    // This fold puts four waiting entries into the list. The two updates that follow are then
    // found in the journal: f0 done, f1 failed, f3 removed, which leaves three.
    ASSERT_TRUE(cache.SaveFolder(Folder()));
    entries[0].SetState(0, kTaskStateDone);
    cache.UpdateFolder(Folder(), {entries[0]}, {}, {});
    entries[1].SetState(0, kTaskStateFailed);
    cache.UpdateFolder(Folder(), {entries[1]}, {}, {W(Path("f3.tsd"))});
    FileEntrySet before;
    LoadFolderLists(Folder(), before);
    ASSERT_EQ(before.size(), 3u);
    ASSERT_TRUE(fs::exists(Path("~apcache.apj")));
    // The hook is asked at the steps of a fold, and returning true makes that step fail.
    cache.SetFoldFailureForTest([failing](Step step) { return step == failing; });
    // If the list cannot be written, the save has failed. If only the journal cannot be removed,
    // the list is already complete and the save counts as done; the old journal is then replayed
    // over a list that holds its changes.
    EXPECT_EQ(cache.SaveFolder(Folder()), failing != Step::WriteList);
    FileEntrySet now;
    LoadFolderLists(Folder(), now);
    EXPECT_EQ(Described(now), Described(before));
    // Another change after the failed fold is read back too.
    entries[2].SetState(0, kTaskStateDone);
    // This change goes on top of whatever the failed fold left behind, so a journal that stayed
    // must still accept records that can be read back.
    cache.UpdateFolder(Folder(), {entries[2]}, {}, {});
    cache.SetFoldFailureForTest(nullptr);
    FileEntrySet expected;
    LoadFolderLists(Folder(), expected);
    EXPECT_EQ(expected.size(), 3u);
    cache.FoldAll();
    EXPECT_FALSE(fs::exists(Path("~apcache.apj")));
    FileEntrySet folded;
    LoadCacheFile(GetCacheFilePath(Folder()), folded);
    EXPECT_EQ(Described(folded), Described(expected));
  }
}

// A service killed after each finished file (its journal never folded): the next start knows
// every file done, runs none again, and folds the journal into the list.
TEST_F(CacheFolderTest, AKilledServiceKnowsEveryFileItFinished) {
  for (const char* name : {"a.tsd", "b.tsd", "c.tsd"}) test::WriteFile(Path(name));
  std::vector<CString> fresh;
  std::vector<SPSFileEntry> pending;
  for (size_t done = 0; done <= 3; ++done) {
    SCOPED_TRACE(done);
    fs::remove(Path("~apcache.apc"));
    fs::remove(Path("~apcache.apj"));
    {
      // The manager goes without a fold, as a killed service does.
      CPSCacheFileManager cache;
      fresh.clear();
      pending.clear();
      // The scan writes the list into the folder, so the listing below contains it as well, behind
      // the three data files. Indexes below 3 are therefore a to c.
      cache.ScanFolder(Folder(), fresh, pending);
      std::vector<SPSFileEntry> entries;
      ListFolderFiles(Folder(), entries);
      for (auto& e : entries) e.SetState(0, kTaskStateWaiting);
      cache.UpdateFolder(Folder(), {}, entries, {});
      for (size_t i = 0; i < done; ++i) {
        entries[i].SetState(0, kTaskStateDone);
        cache.UpdateFolder(Folder(), {entries[i]}, {}, {});
      }
      // A journal still present shows that the changes were not folded, the condition a killed
      // service leaves behind. With `done` at 0 it holds the waiting entries.
      ASSERT_TRUE(fs::exists(Path("~apcache.apj")));
    }
    CPSCacheFileManager restarted;
    fresh.clear();
    pending.clear();
    restarted.ScanFolder(Folder(), fresh, pending);
    size_t waiting = 0;
    // The list file was given a waiting state too, so the filter on the extension keeps it out of
    // the count. With two files done, 3 - 2 = 1 must wait.
    for (const auto& p : pending) waiting += N(p.Path()).ends_with(".tsd") && p.State(0) == kTaskStateWaiting;
    EXPECT_EQ(waiting, 3 - done) << "only the files not done wait again";
    for (const auto& f : fresh) EXPECT_FALSE(N(f).ends_with(".tsd")) << N(f);
    EXPECT_FALSE(fs::exists(Path("~apcache.apj"))) << "folded at the start";
    FileEntrySet stored;
    // Reading the list without the journal proves that the finished states really moved into it
    // during the scan.
    LoadCacheFile(GetCacheFilePath(Folder()), stored);
    size_t finished = 0;
    for (const auto& e : stored) finished += e.State(0) == kTaskStateDone;
    EXPECT_EQ(finished, done);
  }
}

}  // namespace
}  // namespace ost
