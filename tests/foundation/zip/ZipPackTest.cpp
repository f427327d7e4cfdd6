/*
 * Packs small folder trees and checks the archives with outside judges, unzip and python's
 * zipfile, as well as with the program's own unpacker. Each test works in a ScratchFolder of its
 * own, so archives, sources and unpacked trees of different tests never meet. Tests for refusals
 * look at the return code and, where a file could be left behind, at the disk too. The last test
 * deflates one entry ahead through a stream and hands the packer its CRC and size, so it depends
 * on the counts the stream gives out at its end.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <set>
#include <thread>

#include "foundation/zip/Zip.h"
#include "foundation/zip/ZipCodec.h"
#include "tests/foundation/zip/ZipFixtures.h"

namespace ost {
namespace {

using namespace ziptest;

// Lists an archive as python's zipfile sees it: testzip's verdict, then per entry the name,
// method, compressed and uncompressed size, flags.
const char* kPythonList = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    print("testzip", z.testzip())
    for i in z.infolist():
        print(i.filename, i.compress_type, i.compress_size, i.file_size, i.flag_bits)
)";

// The parameter goes to ZipFolder as its second argument: 0 stores the files, 1 deflates them.
class ZipPack : public ::testing::TestWithParam<int> {};

TEST_P(ZipPack, ArchivesPassOutsideJudgesAndUnpackToTheSameTree) {
  OST_REQUIRE_TOOL("unzip");
  OST_REQUIRE_PYTHON();
  ScratchFolder scratch;
  fs::path source = scratch.path() / "source";
  BuildMixedTree(source);
  std::string archive = scratch / "out.zip";
  // The folder is given with a trailing slash here and without one in the tests below, so both
  // spellings have to work.
  ASSERT_EQ(kZipOk, ZipFolder((source.string() + "/").c_str(), GetParam(), archive.c_str()));

  ToolResult t = RunTool("unzip -t " + Quote(archive));
  EXPECT_EQ(0, t.status) << t.output;
  EXPECT_NE(std::string::npos, t.output.find("No errors detected")) << t.output;

  ToolResult py = RunPython(scratch, kPythonList, {archive});
  ASSERT_EQ(0, py.status) << py.output;
  // testzip returns the name of the first entry whose data fails its CRC, or None when all of them
  // read back well.
  EXPECT_NE(std::string::npos, py.output.find("testzip None")) << py.output;
  EXPECT_NE(std::string::npos, py.output.find("Prüfung/Daten äöü.txt")) << py.output;
  EXPECT_NE(std::string::npos, py.output.find("データ/記録.bin")) << py.output;
  // A folder entry has a name ending in a slash, method 0 and both sizes 0. This holds for
  // parameter 1 as well, where files get method 8. The flags that follow on the printed line are
  // not part of the match.
  EXPECT_NE(std::string::npos, py.output.find("empty folder/ 0 0 0")) << py.output;
  EXPECT_NE(std::string::npos, py.output.find("sub/also empty/ 0 0 0")) << py.output;

  // Unpacked by unzip and by us, the tree comes back byte for byte.
  fs::path byUnzip = scratch.path() / "by-unzip";
  fs::create_directories(byUnzip);
  ToolResult x = RunTool("unzip -q " + Quote(archive) + " -d " + Quote(byUnzip.string()));
  EXPECT_EQ(0, x.status) << x.output;
  EXPECT_SAME_TREE(source, byUnzip);

  fs::path byUs = scratch.path() / "by-us";
  // The folder by-us does not exist yet: unpacking has to create its destination.
  ASSERT_EQ(kZipOk, UnzipArchive(archive.c_str(), byUs.string().c_str(), kTestUnpackLimit));
  EXPECT_SAME_TREE(source, byUs);
}

INSTANTIATE_TEST_SUITE_P(StoredAndDeflated, ZipPack, ::testing::Values(0, 1));

TEST(ZipPackRules, EmptyFileDeflatesToTheEmptyStreamAndDollarMakesAFolder) {
  OST_REQUIRE_PYTHON();
  ScratchFolder scratch;
  fs::path source = scratch.path() / "source";
  WriteFile(source / "empty.txt", "");
  // A dollar in a file name on disk stands for a folder separator in the archive, so this file
  // must come out as a/b.txt.
  WriteFile(source / "a$b.txt", "inside a");
  WriteFile(source / "Thumbs.db", "thumbnail cache");
  WriteFile(source / "sub/Thumbs.db", "thumbnail cache");
  WriteFile(source / "sub/kept.txt", "kept");
  std::string archive = scratch / "rules.zip";
  ASSERT_EQ(kZipOk, ZipFolder(source.string().c_str(), 1, archive.c_str()));

  ToolResult py = RunPython(scratch, kPythonList, {archive});
  ASSERT_EQ(0, py.status) << py.output;
  // Method 8, two bytes of compressed data (the empty final block), nothing uncompressed.
  EXPECT_NE(std::string::npos, py.output.find("empty.txt 8 2 0 6")) << py.output;
  EXPECT_NE(std::string::npos, py.output.find("a/b.txt 8")) << py.output;
  EXPECT_NE(std::string::npos, py.output.find("sub/kept.txt")) << py.output;
  // Thumbs.db is left out both at the top and in sub, while sub/kept.txt beside it is packed.
  EXPECT_EQ(std::string::npos, py.output.find("Thumbs.db")) << py.output;
}

TEST(ZipPackRules, NothingToPackAndUnusablePathsFail) {
  ScratchFolder scratch;
  fs::create_directories(scratch.path() / "empty");
  std::string archive = scratch / "x.zip";
  // An empty root gives no entry at all, which counts as a failure. An empty folder below the root
  // is different: it gets an entry of its own, as the mixed tree above shows.
  EXPECT_EQ(kZipFailed, ZipFolder((scratch / "empty").c_str(), 1, archive.c_str()));
  EXPECT_FALSE(fs::exists(archive));
  EXPECT_EQ(kZipFailed, ZipFolder((scratch / "missing").c_str(), 1, archive.c_str()));
  EXPECT_EQ(kZipFailed, ZipFolder(nullptr, 1, archive.c_str()));
  WriteFile(scratch.path() / "src/a.txt", "a");
  // The source is good this time, so the failure comes from the archive's path: its parent folders
  // are missing and are not created.
  EXPECT_EQ(kZipFailed, ZipFolder((scratch / "src").c_str(), 1, (scratch / "no/such/x.zip").c_str()));
}

TEST(ZipPackRules, AnArchiveInsideThePackedFolderIsRefused) {
  ScratchFolder scratch;
  WriteFile(scratch.path() / "src/a.txt", "a");
  std::string inside = scratch / "src/self.zip";
  // The archive would lie in the tree being packed, where it could become one of its own entries.
  EXPECT_EQ(kZipFailed, ZipFolder((scratch / "src").c_str(), 1, inside.c_str()));
  EXPECT_FALSE(fs::exists(inside));
}

TEST(ZipPackRules, NamesThatWouldBeUnsafeEntriesAreNotPacked) {
  ScratchFolder scratch;
  // With the dollar read as a separator, "..$escape.txt" would become "../escape.txt" and
  // "$rooted.txt" would become "/rooted.txt". A backslash is an ordinary character in a Linux file
  // name, but other systems read it as a separator.
  for (const char* bad : {"..$escape.txt", "$rooted.txt", "back\\slash.txt"}) {
    fs::path source = scratch.path() / "src";
    // The folder is built anew for each name, so exactly one bad name is present per round. The
    // good file beside it shows that a bad name fails the whole run and is not just skipped.
    fs::remove_all(source);
    WriteFile(source / "fine.txt", "fine");
    WriteFile(source / bad, "bad");
    EXPECT_EQ(kZipFailed, ZipFolder(source.c_str(), 1, (scratch / "x.zip").c_str())) << bad;
  }
}

TEST(ZipPackRules, AFailedRunLeavesTheOldArchiveInPlace) {
  ScratchFolder scratch;
  std::string archive = scratch / "keep.zip";
  WriteFile(archive, "previous archive");
  fs::create_directories(scratch.path() / "empty");
  EXPECT_EQ(kZipFailed, ZipFolder((scratch / "empty").c_str(), 0, archive.c_str()));
  EXPECT_EQ("previous archive", ReadFile(archive));
  // No temporary archive is left beside it.
  std::set<std::string> names;
  // Listing the whole scratch folder finds a leftover under whatever name it has. The set makes
  // the comparison independent of the order in which the directory is read.
  for (auto& e : fs::directory_iterator(scratch.path())) names.insert(e.path().filename().string());
  EXPECT_EQ((std::set<std::string>{"empty", "keep.zip"}), names);
}

// Watches a tree for files created in it while packing runs.
TEST(ZipPackRules, PackingCreatesNothingInsideThePackedFolder) {
  ScratchFolder scratch;
  fs::path source = scratch.path() / "source";
  BuildMixedTree(source);
  // Without IN_NONBLOCK the read below would wait forever in the good case, where no event ever
  // arrives.
  int watch = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  inotify_add_watch(watch, source.c_str(), IN_CREATE | IN_MOVED_TO);
  // An inotify watch covers one folder and not the folders below it, so every subfolder needs its
  // own.
  for (auto& e : fs::recursive_directory_iterator(source))
    if (e.is_directory()) inotify_add_watch(watch, e.path().c_str(), IN_CREATE | IN_MOVED_TO);

  std::string archive = scratch / "out.zip";
  // The source folder is passed as the last argument too, and even then no file may show up in it.
  ASSERT_EQ(kZipOk, ZipFolderToArchive(source.c_str(), 1, archive.c_str(), source.c_str()));
  char events[4096];
  // The kernel queues events, so one read after packing also reports files that were created and
  // already removed again. A result of -1 means that nothing was queued.
  ssize_t n = read(watch, events, sizeof events);
  close(watch);
  EXPECT_LE(n, 0) << "a file was created inside the packed folder";
}

TEST(ZipPackRules, TwoThreadsPackAndUnpackAtTheSameTime) {
  ScratchFolder scratch;
  fs::path source = scratch.path() / "source";
  BuildMixedTree(source);
  uint32_t results[2] = {1, 1};
  // Both threads read the same source but write to names of their own: thread 0 uses t0.zip and
  // t0, thread 1 uses t1.zip and t1. Each also writes only its own slot of results, which is read
  // after both joins, so no lock is needed.
  auto run = [&](int i) {
    std::string archive = scratch / ("t" + std::to_string(i) + ".zip");
    std::string out = scratch / ("t" + std::to_string(i));
    results[i] = ZipFolder(source.c_str(), 1, archive.c_str());
    if (results[i] == kZipOk) results[i] = UnzipArchive(archive.c_str(), out.c_str(), kTestUnpackLimit);
  };
  std::thread a(run, 0), b(run, 1);
  a.join();
  b.join();
  EXPECT_EQ(kZipOk, results[0]);
  EXPECT_EQ(kZipOk, results[1]);
  EXPECT_SAME_TREE(source, scratch.path() / "t0");
  EXPECT_SAME_TREE(source, scratch.path() / "t1");
}

}  // namespace
}  // namespace ost

namespace ost::ziptest {
namespace {

// A worksheet-like text deflated as it streams, in runs around the codec's block size, then
// packed as it stands beside plain files: every judge reads the same bytes back.
TEST(ZipPrepared, AStreamDeflatedAheadIsPackedAsItStands) {
  OST_REQUIRE_TOOL("unzip");
  ScratchFolder scratch;
  fs::path source = scratch.path() / "source";
  WriteFile(source / "plain.txt", TextBytes(5000, 8));
  const std::string text = TextBytes(700000, 9);
  fs::create_directories(source / "xl");
  zip::File out;
  const int fd = ::open((source / "xl/sheet.xml").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  // From here on the descriptor is closed through out, which is why the test has no close call of
  // its own.
  out.adopt(fd);
  zip::DeflateStream stream;
  ASSERT_TRUE(stream.begin(out));
  size_t at = 0;
  // The four runs add up to 1 + 999 + 131072 + 300000 = 432072 bytes, so one ends just past a
  // block's worth of input and the last spans several.
  for (size_t run : {size_t{1}, size_t{999}, size_t{128 * 1024}, size_t{300000}}) {
    ASSERT_TRUE(stream.write(text.data() + at, run));
    at += run;
  }
  // The other 267928 bytes go in as 7241 runs of 37 and a last one of 11, which std::min cuts to
  // what is left.
  while (at < text.size()) {
    const size_t run = std::min<size_t>(37, text.size() - at);
    ASSERT_TRUE(stream.write(text.data() + at, run));
    at += run;
  }
  zip::EntryData data;
  // finish writes the end of the stream and fills in the CRC and both byte counts, so it has to
  // come before the file is closed.
  ASSERT_TRUE(stream.finish(data));
  ASSERT_TRUE(out.close());
  EXPECT_EQ(data.uncompressed, text.size());
  EXPECT_LT(data.compressed, text.size() / 2);

  const std::string archive = scratch / "out.zip";
  // The prepared entry is named by its path in the archive. Only the CRC and the uncompressed size
  // are passed, as the compressed size is simply that of the file on disk. plain.txt is not listed
  // and is deflated in the usual way.
  ASSERT_EQ(kZipOk, ZipFolderWithPrepared((source.string() + "/").c_str(), 1, archive.c_str(),
                                          {{"xl/sheet.xml", data.crc, data.uncompressed}}));
  ToolResult t = RunTool("unzip -t " + Quote(archive));
  EXPECT_EQ(0, t.status) << t.output;

  ToolResult py = RunPython(scratch, R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    print(z.testzip(), z.getinfo("xl/sheet.xml").compress_type, len(z.read("xl/sheet.xml")))
)",
                            {archive});
  // Had the ready-made data been deflated a second time, the length read back would be that of the
  // deflated file and not 700000.
  EXPECT_EQ(py.output, "None 8 700000\n");

  fs::path byUs = scratch.path() / "by-us";
  ASSERT_EQ(kZipOk, UnzipArchive(archive.c_str(), byUs.string().c_str(), kTestUnpackLimit));
  EXPECT_EQ(ReadFile(byUs / "xl/sheet.xml"), text);
  EXPECT_EQ(ReadFile(byUs / "plain.txt"), ReadFile(source / "plain.txt"));

  // Sizes beyond 32 bits go into zip64 extended information, which readers take.
  const std::string big = scratch / "big.zip";
  // 5 << 30 is 5368709120, more than the 4294967295 a 32-bit field can hold. The size is only
  // claimed, and the packer records it as given, so no file of that length is needed.
  ASSERT_EQ(kZipOk, ZipFolderWithPrepared((source.string() + "/").c_str(), 1, big.c_str(),
                                          {{"xl/sheet.xml", data.crc, uint64_t{5} << 30}}));
  ToolResult listing = RunPython(scratch, R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    for i in z.infolist():
        print(i.filename, i.file_size, i.compress_size == len(open(sys.argv[2], 'rb').read()) if i.filename == 'xl/sheet.xml' else '', i.extract_version)
)",
                                 {big, (source / "xl/sheet.xml").string()});
  // Version 45 is the one that stands for zip64, and only the entry that needs it carries it;
  // plain.txt stays at 20. The two spaces after 5000 surround the empty string printed for entries
  // other than the sheet.
  EXPECT_EQ(listing.output, "plain.txt 5000  20\nxl/sheet.xml 5368709120 True 45\n");
  ToolResult unzipList = RunTool("unzip -l " + Quote(big));
  EXPECT_NE(std::string::npos, unzipList.output.find("5368709120")) << unzipList.output;

  // A prepared entry whose counts do not fit the data is caught by the reader's CRC check,
  // and one whose file is missing fails the packing.
  const std::string wrong = scratch / "wrong.zip";
  // One flipped bit makes the CRC wrong. Packing still succeeds, since prepared data is taken
  // without being checked against its counts.
  ASSERT_EQ(kZipOk, ZipFolderWithPrepared((source.string() + "/").c_str(), 1, wrong.c_str(),
                                          {{"xl/sheet.xml", data.crc ^ 1, data.uncompressed}}));
  EXPECT_NE(kZipOk, UnzipArchive(wrong.c_str(), (scratch.path() / "wrong").string().c_str(), kTestUnpackLimit));
  fs::remove(source / "xl/sheet.xml");
  EXPECT_NE(kZipOk, ZipFolderWithPrepared((source.string() + "/").c_str(), 1, (scratch / "none.zip").c_str(),
                                          {{"xl/sheet.xml", data.crc, data.uncompressed}}));
}

}  // namespace
}  // namespace ost::ziptest
