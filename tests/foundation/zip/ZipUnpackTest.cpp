/*
 * Unpacks archives written by python's zipfile and by the program's own packer, then damaged,
 * hostile or interrupted ones, and compares the folder on disk with what it should be. Trees are
 * turned into maps from path to content, so one comparison finds missing, extra and changed files
 * alike. The damage tests work on copies of one small sample and change bytes at known places of
 * the zip layout. The interruption test installs a fault hook that makes one chosen file step
 * fail, and expects a destination that is either wholly old or wholly new.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <map>

#include "foundation/ByteOrder.h"
#include "foundation/zip/Zip.h"
#include "platform/FileFaults.h"
#include "tests/foundation/zip/ZipFixtures.h"

namespace ost {
namespace {

using namespace ziptest;

// Writes an archive with python's zipfile: argv[1] the archive, argv[2] the mode ("plain",
// "descriptor" for an unseekable output, which makes zipfile write data descriptors),
// argv[3] the comment with Python escapes (\\x00 ...); the entries are fixed below.
const std::string kPythonWrite = std::string(kPythonArchiveWriting) + R"(
entries = [
    ("stored.bin", bytes(range(256)) * 40, zipfile.ZIP_STORED),
    ("deflated.txt", b"recorder data line\n" * 5000, zipfile.ZIP_DEFLATED),
    ("folder/inner.txt", b"inner", zipfile.ZIP_DEFLATED),
    ("folder/empty.txt", b"", zipfile.ZIP_DEFLATED),
    ("Grüße/名前.txt", "Grüße".encode(), zipfile.ZIP_DEFLATED),
    ("only a folder/", b"", zipfile.ZIP_STORED),
]
with open(sys.argv[1], "wb") as raw:
    out = Unseekable(raw) if sys.argv[2] == "descriptor" else raw
    with zipfile.ZipFile(out, "w") as z:
        for name, data, method in entries:
            info = zipfile.ZipInfo(name, (2020, 1, 2, 3, 4, 6))
            info.compress_type = method
            z.writestr(info, data)
        z.comment = sys.argv[3].encode().decode("unicode_escape").encode("latin-1")
)";

// This is the tree that unpacking the entries of kPythonWrite must give, so the two have to be
// changed together. "folder" and "Grüße" have no entries of their own in the archive; they appear
// because files lie below them. stored.bin is 40 times 256 bytes, 10240 in all.
std::map<std::string, std::string> PythonEntries() {
  std::string bin;
  for (int i = 0; i < 40; ++i)
    for (int b = 0; b < 256; ++b) bin += static_cast<char>(b);
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "recorder data line\n";
  return {{"stored.bin", bin},      {"deflated.txt", text}, {"folder", "<folder>"},      {"folder/inner.txt", "inner"},
          {"folder/empty.txt", ""}, {"Grüße", "<folder>"},  {"Grüße/名前.txt", "Grüße"}, {"only a folder", "<folder>"}};
}

struct PythonCase {
  const char* name;
  const char* mode;
  // The text keeps its escapes until python decodes it, because a command line argument cannot
  // hold a zero byte.
  const char* comment;
};
// googletest finds this overload by the argument's type and prints the case's name, where it would
// otherwise dump the struct's bytes.
void PrintTo(const PythonCase& c, std::ostream* os) { *os << c.name; }

class UnzipPythonArchive : public ::testing::TestWithParam<PythonCase> {};

TEST_P(UnzipPythonArchive, UnpacksEveryEntry) {
  OST_REQUIRE_PYTHON();
  ScratchFolder scratch;
  std::string archive = scratch / "py.zip";
  ToolResult w = RunPython(scratch, kPythonWrite, {archive, GetParam().mode, GetParam().comment});
  ASSERT_EQ(0, w.status) << w.output;
  std::string out = scratch / "out";
  ASSERT_EQ(kZipOk, UnzipArchive(archive.c_str(), out.c_str(), kTestUnpackLimit));
  // No differences give an empty string; otherwise the failure message shows them.
  EXPECT_EQ("", TreeDifferences(PythonEntries(), Snapshot(out)));
}

// The lambda at the end makes each case's name part of the test's name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Writers, UnzipPythonArchive,
    ::testing::Values(PythonCase{"Plain", "plain", ""}, PythonCase{"DataDescriptors", "descriptor", ""},
                      PythonCase{"Comment", "plain", "archive comment"},
                      // A comment holding what looks like an end record (all zero, no comment)
                      // followed by four more bytes: only the real record reaches the file's end.
                      PythonCase{"CommentWithFalseEndRecord", "plain",
                                 "PK\\x05\\x06\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00"
                                 "\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00tail"},
                      PythonCase{"CommentAndDataDescriptors", "descriptor", "comment and descriptors"}),
    [](const ::testing::TestParamInfo<PythonCase>& info) { return std::string(info.param.name); });

// A small archive of our own to damage: one stored and one deflated entry.
struct Sample {
  std::string bytes;
  // Where the central directory starts, counted from the beginning of bytes.
  size_t centralOffset = 0;
};

Sample MakeSample(const ScratchFolder& scratch) {
  fs::path src = scratch.path() / "sample-src";
  WriteFile(src / "a.txt", TextBytes(20000, 9));
  WriteFile(src / "b.bin", RandomBytes(3000, 10));
  std::string archive = scratch / "sample.zip";
  // The fatal ASSERT macros need a function that returns void, so a failure here is recorded and
  // the function goes on.
  EXPECT_EQ(kZipOk, ZipFolder(src.c_str(), 1, archive.c_str()));
  Sample s;
  s.bytes = ReadFile(archive);
  // The end record is 22 bytes long when the archive has no comment, and the directory's offset
  // lies at byte 16 of it, 6 bytes before the end of the file. With a comment this count from the
  // end would not hold.
  s.centralOffset = LoadLE32(s.bytes.data() + s.bytes.size() - 6);
  return s;
}

// Offsets within the first central record (a.txt, the deflated one).
constexpr size_t kCentralCrc = 16;
constexpr size_t kCentralCompressedSize = 20;

// One way to spoil a sample and the code unpacking must then return. apply is a plain function
// pointer, so the lambdas below cannot capture anything.
struct Damage {
  const char* what;
  uint32_t expected;
  void (*apply)(Sample& s);
};

// kZipDamaged is expected where the structure can be followed but an entry's data does not fit its
// sizes or CRC, kZipFailed where the structure itself leads nowhere. Positions follow the zip
// layout: 30 + 5 + 40 skips the fixed local header and the five letters of "a.txt" and lands 40
// bytes into the compressed data. Within a central record the name length is at 28 and the local
// header's offset at 42.
const Damage kDamages[] = {
    {"entry data cut short", kZipDamaged,
     [](Sample& s) {
       // Both size fields say a few bytes less: the deflate stream stops before its end.
       uint32_t c = LoadLE32(&s.bytes[s.centralOffset + kCentralCompressedSize]);
       StoreLE32(&s.bytes[s.centralOffset + kCentralCompressedSize], c - 7);
       // a.txt is the first entry, so its local header starts at byte 0 and has the compressed
       // size at byte 18. Changing both places keeps the two headers in agreement, so the short
       // stream itself is what must be noticed.
       StoreLE32(&s.bytes[18], c - 7);
     }},
    {"CRC in the directory wrong", kZipDamaged, [](Sample& s) { s.bytes[s.centralOffset + kCentralCrc] ^= 0x01; }},
    {"compressed byte flipped", kZipDamaged, [](Sample& s) { s.bytes[30 + 5 + 40] ^= 0x55; }},
    {"file cut in the middle", kZipFailed, [](Sample& s) { s.bytes.resize(s.bytes.size() / 2); }},
    {"end record missing", kZipFailed, [](Sample& s) { s.bytes.resize(s.bytes.size() - 22); }},
    {"not a zip file", kZipFailed, [](Sample& s) { s.bytes = TextBytes(5000, 11); }},
    {"empty file", kZipFailed, [](Sample& s) { s.bytes.clear(); }},
    {"entry count beyond the directory", kZipFailed,
     [](Sample& s) {
       // The end record counts its entries twice, at bytes 10 and 8, which are 12 and 14 before
       // the end of the file. Both now claim 32767 entries in a directory that holds two.
       StoreLE16(&s.bytes[s.bytes.size() - 12], 0x7FFF);
       StoreLE16(&s.bytes[s.bytes.size() - 14], 0x7FFF);
     }},
    {"directory offset beyond the file", kZipFailed,
     [](Sample& s) { StoreLE32(&s.bytes[s.bytes.size() - 6], 0x7FFFFFF0); }},
    {"name length beyond the directory", kZipFailed,
     [](Sample& s) { StoreLE16(&s.bytes[s.centralOffset + 28], 0xFFF0); }},
    {"local header offset beyond the data", kZipFailed,
     [](Sample& s) { StoreLE32(&s.bytes[s.centralOffset + 42], 0x00FFFFFF); }},
    {"compressed size beyond the data", kZipFailed,
     [](Sample& s) { StoreLE32(&s.bytes[s.centralOffset + kCentralCompressedSize], 0x00FFFFFF); }},
};

TEST(UnzipDamaged, EveryDamageIsAFailureAndLeavesNoFileBehind) {
  ScratchFolder scratch;
  Sample good = MakeSample(scratch);
  for (const Damage& d : kDamages) {
    // Each damage starts from a fresh copy, so they do not add up.
    Sample s = good;
    d.apply(s);
    std::string archive = scratch / "damaged.zip";
    WriteFile(archive, s.bytes);
    fs::path out = scratch.path() / "out";
    fs::remove_all(out);
    EXPECT_EQ(d.expected, UnzipArchive(archive.c_str(), out.c_str(), kTestUnpackLimit)) << d.what;
    // a.txt is the damaged entry and comes first: nothing, not even a temporary file, is left.
    if (fs::exists(out)) {
      // is_empty throws for a path that does not exist, and a failed run may leave no destination
      // at all, hence the check before it.
      EXPECT_TRUE(fs::is_empty(out)) << d.what;
    }
  }
}

TEST(UnzipDamaged, EveryByteOfTheDirectoryOverwrittenNeverCrashesNorEscapes) {
  ScratchFolder scratch;
  Sample good = MakeSample(scratch);
  // The destination gets a parent of its own, so whatever lands beside it is easy to see.
  fs::path out = scratch.path() / "deep/out";
  for (size_t i = good.centralOffset; i < good.bytes.size(); ++i) {
    // 0x2F is a slash and 0x2E a dot, which can turn a harmless name into a path that climbs or
    // starts at the root. 0x00 and 0xFF push lengths, counts and offsets to their extremes.
    for (uint8_t v : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x2F}, uint8_t{0x2E}}) {
      Sample s = good;
      s.bytes[i] = static_cast<char>(v);
      std::string archive = scratch / "mutant.zip";
      WriteFile(archive, s.bytes);
      fs::remove_all(scratch.path() / "deep");
      fs::create_directories(scratch.path() / "deep");
      uint32_t rc = UnzipArchive(archive.c_str(), out.c_str(), kTestUnpackLimit);
      // Some bytes do not matter for unpacking, so success is allowed as well; the point is that
      // one of the three known codes comes back.
      EXPECT_TRUE(rc == kZipOk || rc == kZipFailed || rc == kZipDamaged);
      // Whatever happened, nothing appeared beside the destination.
      for (auto& e : fs::directory_iterator(scratch.path() / "deep"))
        EXPECT_EQ("out", e.path().filename()) << "byte " << i;
      // The level above is checked too, against the four names the test itself puts there.
      for (auto& e : fs::directory_iterator(scratch.path())) {
        std::string n = e.path().filename().string();
        EXPECT_TRUE(n == "sample-src" || n == "sample.zip" || n == "mutant.zip" || n == "deep")
            << n << " after byte " << i;
      }
    }
  }
}

// The good entry is written first, so the unpacker meets a usable file before the name under test.
const char* kPythonUnsafe = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("fine.txt", b"fine")
    z.writestr(zipfile.ZipInfo(sys.argv[2]), b"escaped")
)";

TEST(UnzipUnsafe, NamesThatLeaveTheFolderAreRefused) {
  OST_REQUIRE_PYTHON();
  // Not all of these climb out: "a/./b.txt" and "a//b.txt" would stay inside, but they are refused
  // too, as are backslashes and a drive letter.
  for (const char* name : {"../escaped.txt", "/tmp/escaped.txt", "a/../../escaped.txt", "..\\escaped.txt", "a\\b.txt",
                           "C:/escaped.txt", "a/./b.txt", "a//b.txt", "..", "./"}) {
    ScratchFolder scratch;
    std::string archive = scratch / "unsafe.zip";
    ToolResult w = RunPython(scratch, kPythonUnsafe, {archive, name});
    ASSERT_EQ(0, w.status) << w.output;
    // The destination lies three levels deep, so a name that climbs still ends within the scratch
    // folder, where the checks below look. "a/../../escaped.txt", for example, would end up as
    // a/b/escaped.txt.
    fs::path out = scratch.path() / "a/b/out";
    EXPECT_EQ(kZipFailed, UnzipArchive(archive.c_str(), out.c_str(), kTestUnpackLimit)) << name;
    EXPECT_FALSE(fs::exists(scratch.path() / "a/b/escaped.txt")) << name;
    EXPECT_FALSE(fs::exists(scratch.path() / "a/escaped.txt")) << name;
    EXPECT_FALSE(fs::exists(scratch.path() / "escaped.txt")) << name;
    EXPECT_FALSE(fs::exists("/tmp/escaped.txt")) << name;
  }
}

TEST(UnzipUnsafe, AFolderLinkInTheDestinationIsNotFollowed) {
  ScratchFolder scratch;
  fs::path src = scratch.path() / "src";
  WriteFile(src / "link/planted.txt", "planted");
  std::string archive = scratch / "link.zip";
  ASSERT_EQ(kZipOk, ZipFolder(src.c_str(), 0, archive.c_str()));
  fs::path out = scratch.path() / "out";
  fs::path outside = scratch.path() / "outside";
  fs::create_directories(out);
  fs::create_directories(outside);
  // The destination already has a link under the name of the archive's folder. Writing
  // link/planted.txt through it would put the file into outside.
  fs::create_directory_symlink(outside, out / "link");
  EXPECT_EQ(kZipFailed, UnzipArchive(archive.c_str(), out.c_str(), kTestUnpackLimit));
  EXPECT_TRUE(fs::is_empty(outside));
}

TEST(UnzipArchive, ExistingFilesAreReplacedAndEmptyArchivesAreFine) {
  OST_REQUIRE_PYTHON();
  ScratchFolder scratch;
  fs::path src = scratch.path() / "src";
  WriteFile(src / "f.txt", "new content");
  std::string archive = scratch / "a.zip";
  ASSERT_EQ(kZipOk, ZipFolder(src.c_str(), 1, archive.c_str()));
  fs::path out = scratch.path() / "out";
  // The old text is longer than the new, so writing over it without cutting the file would leave a
  // visible tail.
  WriteFile(out / "f.txt", "old content that is longer");
  ASSERT_EQ(kZipOk, UnzipArchive(archive.c_str(), out.c_str(), kTestUnpackLimit));
  EXPECT_EQ("new content", ReadFile(out / "f.txt"));

  std::string empty = scratch / "empty.zip";
  // An archive without entries is valid and unpacks well, although the packer refuses to make one
  // from an empty folder.
  ToolResult w = RunPython(scratch, "import sys, zipfile\nzipfile.ZipFile(sys.argv[1], 'w').close()\n", {empty});
  ASSERT_EQ(0, w.status) << w.output;
  EXPECT_EQ(kZipOk, UnzipArchive(empty.c_str(), (scratch / "out2").c_str(), kTestUnpackLimit));
  EXPECT_EQ(kZipFailed, UnzipArchive((scratch / "missing.zip").c_str(), out.c_str(), kTestUnpackLimit));
  EXPECT_EQ(kZipFailed, UnzipArchive(nullptr, out.c_str(), kTestUnpackLimit));
}

// Every file and folder below `root`, with each file's size and a hash of its content.
std::map<std::string, std::string> TreeOf(const fs::path& root) {
  std::map<std::string, std::string> tree;
  // A missing root gives an empty map, so "not there" can be compared like any other state.
  if (!fs::exists(root)) return tree;
  for (auto& e : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(e.path(), root).string();
    const std::string content = e.is_regular_file() ? ReadFile(e.path()) : std::string();
    // A file's value starts with its size and so with a digit, and can never equal the word used
    // for folders. The keys are relative to root, so trees in different places compare equal.
    tree[name] = e.is_regular_file() ? std::to_string(content.size()) + ":" +
                                           std::to_string(std::hash<std::string>{}(content))
                                     : std::string("folder");
  }
  return tree;
}

TEST(UnzipArchive, AFailureAtAnyStepLeavesTheOldFolderAndTheRunTheNewOne) {
  // Into a new destination and into one with files of its own (one the archive replaces, one it
  // leaves, a folder it adds to): a run that fails at the n-th create, write, flush or rename
  // leaves the destination as it was, and nothing of the run's own beside or inside it.
  ScratchFolder scratch;
  fs::path src = scratch.path() / "src";
  WriteFile(src / "a.txt", TextBytes(3000, 1));
  WriteFile(src / "sub/b.txt", TextBytes(70000, 2));
  WriteFile(src / "sub/deeper/c.txt", TextBytes(10, 3));
  WriteFile(src / "new/d.txt", TextBytes(500, 4));
  const std::string archive = scratch / "tree.zip";
  ASSERT_EQ(kZipOk, ZipFolder(src.c_str(), 1, archive.c_str()));
  const auto expectedNew = TreeOf(src);
  // These copies of the destination's own files lie outside parent, which is wiped in every round.
  // They supply the expected values after a successful run.
  WriteFile(scratch.path() / "old/sub/own.txt", "kept");
  WriteFile(scratch.path() / "old/own.txt", "kept too");
  for (bool existing : {false, true}) {
    for (FileStep step : {FileStep::create, FileStep::write, FileStep::flush, FileStep::rename}) {
      // The loop ends by itself. If a run makes k steps of this kind, n = 1 to k each fail one of
      // them, and with n = k + 1 no fault fires and the run succeeds.
      for (int n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "existing " << existing << " step " << int(step) << " n " << n);
        const fs::path parent = scratch.path() / "parent";
        fs::remove_all(parent);
        const fs::path out = parent / "out";
        fs::create_directories(parent);
        if (existing) {
          WriteFile(out / "a.txt", "old a");
          WriteFile(out / "sub/own.txt", "kept");
          WriteFile(out / "own.txt", "kept too");
        }
        // The snapshot takes in the parent, so files left beside the destination count as well.
        // Without an existing destination it is empty, and a failed run may then not even leave
        // the folder out.
        const auto before = TreeOf(parent);
        int seen = 0;
        // The count goes up only for the kind of step under test, and just the n-th one gets EIO.
        // Steps after it work again, so the cleanup after a failure can do its job.
        SetFileFaultHook([&](FileStep s) { return s == step && ++seen == n ? EIO : 0; });
        const uint32_t rc = UnzipArchive(archive.c_str(), out.c_str(), kTestUnpackLimit);
        // The hook refers to seen and n, which live only in this loop, so it must not stay
        // installed.
        SetFileFaultHook(nullptr);
        if (rc == kZipOk) {
          // Success at n = 1 would mean that the run never made this kind of step, and the test
          // would have shown nothing about it.
          EXPECT_GT(n, 1) << "every step was reached at least once";
          // The expected tree is the archive's, plus the destination's two own files if there were
          // any. a.txt needs no special care, since the archive's version replaces the old one.
          auto expected = expectedNew;
          if (existing) {
            const auto old = TreeOf(scratch.path() / "old");
            expected["sub/own.txt"] = old.at("sub/own.txt");
            expected["own.txt"] = old.at("own.txt");
          }
          EXPECT_EQ(TreeOf(out), expected);
          std::vector<std::string> names;
          // The run's staging folder must be gone, so out is the only name left. The probe folder
          // is made after this listing, as it would show up in it.
          for (auto& e : fs::directory_iterator(parent)) names.push_back(e.path().filename().string());
          EXPECT_EQ(names, std::vector<std::string>{"out"});
          // A new destination has the mode of any folder the program makes, not the staging's.
          struct stat made {}, probe {};
          // mkdir with 0777 is cut down by the process's umask, so the probe shows the right mode
          // whatever the umask is. The mask 07777 drops the file type bits from the comparison.
          ASSERT_EQ(::mkdir((parent / "probe").c_str(), 0777), 0);
          ASSERT_EQ(::stat(out.c_str(), &made), 0);
          ASSERT_EQ(::stat((parent / "probe").c_str(), &probe), 0);
          EXPECT_EQ(made.st_mode & 07777, probe.st_mode & 07777);
          break;
        }
        EXPECT_EQ(TreeOf(parent), before) << "a failed run changes nothing";
        // This stops the test if the run never gets through, where the loop would otherwise go on
        // forever.
        ASSERT_LT(n, 50);
      }
    }
  }
}

TEST(UnzipArchive, AnEntryThatCannotTakeItsPlaceChangesNothing) {
  // The archive's sub/ is a file of the destination: found before any entry is moved.
  ScratchFolder scratch;
  fs::path src = scratch.path() / "src";
  WriteFile(src / "a.txt", "new a");
  WriteFile(src / "sub/b.txt", "b");
  const std::string archive = scratch / "clash.zip";
  ASSERT_EQ(kZipOk, ZipFolder(src.c_str(), 0, archive.c_str()));
  const fs::path out = scratch.path() / "out";
  WriteFile(out / "a.txt", "old a");
  WriteFile(out / "sub", "a file, not a folder");
  const auto before = TreeOf(out);
  // sub cannot be both a file and the folder that b.txt needs. Comparing the whole tree afterwards
  // also shows that a.txt, which has no conflict of its own, still holds its old text.
  EXPECT_EQ(kZipFailed, UnzipArchive(archive.c_str(), out.c_str(), kTestUnpackLimit));
  EXPECT_EQ(TreeOf(out), before);
}

}  // namespace
}  // namespace ost
