// The open-file-info reader: a file written by Python, hostile counts, links and the deletion.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dataserver/OpenFileInfoReader.h"
#include "foundation/ByteOrder.h"
#include "foundation/TextScrambler.h"
#include "platform/TextCodec.h"
#include "tests/support/OpenFileInfoBuilder.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

std::u16string U16(const fs::path& p) { return Utf8ToUtf16(p.string()); }

// Opening for output truncates, so the loop over refused files can reuse one path. The stream
// closes at the end of the function, before a reader opens the file.
void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

using Entry = test::OpenFileInfoEntryFields;

// The claimed count is passed apart from the entries, so that a header can promise more entries
// than the image holds.
std::vector<uint8_t> Image(int32_t entryCount, const std::vector<Entry>& entries) {
  return test::BuildOpenFileInfo(entryCount, entries);
}

// The script states the layout independently of the C++ builder, so a mistake shared by builder
// and reader would show here. The file is a header of 1848 bytes, then per entry 16 bytes and 512
// for each name: 1848 + 16 + 2 * 512 + 16 = 2904 bytes.
TEST(OpenFileInfoReader, ReadsAFileThatPythonWroteAndDeletesIt) {
  test::TempDir dir;
  ASSERT_TRUE(dir.ok());
  const fs::path path = dir.path() / "handover.osf";
  char scrambled[160];
  ASSERT_EQ(ScrambleText("operator:Line-3", scrambled, sizeof scrambled, kScrambleModeScrambled), 0);
  // The "<" formats are little-endian without padding, which keeps the packed numbers at the
  // offsets given. Each slice is assigned exactly as many bytes as it replaces; a different length
  // would resize the bytearray and shift every later field.
  const std::string script = R"PY(
import struct, sys
path, login = sys.argv[1], sys.argv[2].encode("ascii")
def text(s, units):
    b = s.encode("utf-16-le")
    return b + bytes(2 * units - len(b))
h = bytearray(1848)
h[0:512] = text("logsrv.example", 256)
struct.pack_into("<ii", h, 512, 5001, 5002)
h[520:520 + len(login)] = login
h[664:680] = bytes(range(0x10, 0x20))
struct.pack_into("<iiiI", h, 680, 77, 2, -3, 0x05010000)
h[696:712] = bytes(range(0xA0, 0xB0))
h[712:1232] = text("Line 3", 260)
out = bytes(h)
for count, version, names in ((2, 0x500001, ["F001.kld", "F002.kld"]), (0, 0x500000, [])):
    out += struct.pack("<Qq", count, version)
    for n in names:
        out += text(n, 256)
open(path, "wb").write(out)
)PY";
  const auto r = test::RunCommand("/usr/bin/python3 -c " + test::ShellQuote(script) + " " +
                                  test::ShellQuote(path.string()) + " " + test::ShellQuote(scrambled));
  ASSERT_EQ(r.status, 0);
  ASSERT_TRUE(fs::exists(path));

  // The constructor does the reading and the deletion, so every value checked below comes from the
  // reader's memory and no longer from disk.
  CZROpenFileInfoReader reader(U16(path).c_str());
  EXPECT_TRUE(reader.DeletedFile());
  EXPECT_FALSE(fs::exists(path));
  SFileSrvConnectParams p;
  reader.MakeConnectParams(p);
  EXPECT_EQ(p.serverHostName, u"logsrv.example");
  EXPECT_EQ(p.loginText, u"operator:Line-3");
  EXPECT_EQ(p.loginId[0], 0x10);
  EXPECT_EQ(p.loginId[15], 0x1F);
  EXPECT_EQ(p.sessionNumber, 77);
  EXPECT_EQ(p.controlPort, 5001);
  EXPECT_EQ(p.dataPort, 5002);
  EXPECT_EQ(p.loginNumber, -3);
  EXPECT_EQ(p.protocolVersion, 0x05010000u);
  EXPECT_EQ(p.dataSetId[0], 0xA0);
  EXPECT_EQ(reader.GetSourceName(), u"Line 3");
  ASSERT_EQ(reader.GetEntryCount(), 2);
  const auto& e = reader.GetEntries();
  EXPECT_EQ(e[0].blockCount, 2u);
  EXPECT_EQ(e[0].BlockName(0), u"F001.kld");
  EXPECT_EQ(e[0].BlockName(1), u"F002.kld");
  // An index equal to blockCount gives an empty name, so reading one past the end is allowed.
  EXPECT_EQ(e[0].BlockName(2), u"");
  EXPECT_TRUE(e[0].ShowsProgress()) << "0x500001";
  EXPECT_EQ(e[1].blockCount, 0u);
  EXPECT_TRUE(e[1].blocks.empty());
  EXPECT_FALSE(e[1].ShowsProgress()) << "0x500000";
  EXPECT_FALSE(reader.IsLoggingHandOver());
}

// A text too long for the field is dropped whole, not cut: 71 characters and a terminator fill the
// 72 units, while 72 characters leave the field empty.
TEST(OpenFileInfoReader, LoginTextsAreUnscrambledIntoTheirField) {
  struct Case {
    std::string login;
    std::u16string expected;
  } cases[] = {
      {std::string(71, 'a'), std::u16string(71, u'a')},
      {std::string(72, 'a'), u""},  // with its terminator it does not fit the 72-unit field
      {"plain text without a prefix", u"plain text without a prefix"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> v = Image(0, {});
    char scrambled[160] = {};
    // Only the last case takes this branch. It is stored as it stands, which shows that text
    // without the scrambler's prefix is passed on unchanged.
    if (c.login.rfind("plain", 0) == 0) {
      std::strcpy(scrambled, c.login.c_str());
    } else {
      ASSERT_EQ(ScrambleText(c.login.c_str(), scrambled, sizeof scrambled, kScrambleModeScrambled), 0);
    }
    // The login field runs from 520 to 663. A longer text would overwrite the identifier that
    // starts at 664.
    ASSERT_LE(std::strlen(scrambled), 144u);
    std::memcpy(v.data() + 520, scrambled, std::strlen(scrambled));
    CZROpenFileInfoReader reader;
    ASSERT_TRUE(reader.Parse(v));
    SFileSrvConnectParams p;
    reader.MakeConnectParams(p);
    EXPECT_EQ(p.loginText, c.expected) << c.login;
  }
  // A stored text that fills all 144 bytes without a terminator is still read within them.
  std::vector<uint8_t> v = Image(0, {});
  // The 144 bytes end right before offset 664. As 144 characters cannot fit 72 units, the expected
  // login text is empty.
  std::memset(v.data() + 520, 'z', 144);
  CZROpenFileInfoReader reader;
  ASSERT_TRUE(reader.Parse(v));
  SFileSrvConnectParams p;
  reader.MakeConnectParams(p);
  EXPECT_TRUE(p.loginText.empty());
}

// Each image promises more than it holds. 2^55 blocks of 512 bytes make 2^64, which is 0 in 64
// bits, so a check that multiplied first would find that nothing is needed. Three blocks with two
// present leave the file 512 bytes short.
TEST(OpenFileInfoReader, RefusesCountsItsSizeCannotHoldAndKeepsSuchFiles) {
  test::TempDir dir;
  ASSERT_TRUE(dir.ok());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"a million entries in a small file", Image(1000000, {{1, 0, {u"F.kld"}}})},
      {"2^60 blocks", Image(1, {{1ull << 60, 0, {u"F.kld"}}})},
      {"2^55 blocks, whose byte count wraps in 64 bits", Image(1, {{1ull << 55, 0, {}}})},
      {"a block count above the blocks present", Image(1, {{3, 0, {u"F.kld", u"G.kld"}}})},
      {"an entry count above the entries", Image(2, {{1, 0, {u"F.kld"}}})},
      {"a negative entry count", Image(-1, {})},
      {"shorter than its header", std::vector<uint8_t>(1000)},
  };
  for (const Case& c : cases) {
    const fs::path path = dir.path() / "bad.osf";
    WriteBytes(path, c.bytes);
    CZROpenFileInfoReader reader(U16(path).c_str());
    EXPECT_EQ(reader.GetEntryCount(), 0) << c.name;
    EXPECT_TRUE(reader.IsLoggingHandOver()) << c.name;
    // Offset 684 is where the header keeps its entry count. One million is 0xF4240, with 0x40 in
    // this byte, so a header kept after the refusal would be noticed.
    EXPECT_EQ(reader.GetHeader()[684], 0) << c.name << ": the header of a refused file is zero";
    EXPECT_FALSE(reader.DeletedFile()) << c.name;
    EXPECT_TRUE(fs::exists(path)) << c.name;
  }
}

// The blocks depend on their order: the target has to survive the link case, because the last
// block reads and deletes it directly. That also shows the link was refused for being a link, not
// for its target's content.
TEST(OpenFileInfoReader, DeletesOnlyARegularFileAtThePath) {
  test::TempDir dir;
  ASSERT_TRUE(dir.ok());
  const fs::path target = dir.path() / "real.osf";
  WriteBytes(target, Image(1, {{1, 0, {u"F.kld"}}}));
  const fs::path link = dir.path() / "link.osf";
  fs::create_symlink(target, link);
  {
    CZROpenFileInfoReader reader(U16(link).c_str());
    EXPECT_EQ(reader.GetEntryCount(), 0) << "a link is not followed";
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(target));
  }
  const fs::path folder = dir.path() / "folder.osf";
  fs::create_directory(folder);
  {
    CZROpenFileInfoReader reader(U16(folder).c_str());
    EXPECT_EQ(reader.GetEntryCount(), 0);
    EXPECT_TRUE(fs::exists(folder));
  }
  {
    CZROpenFileInfoReader reader(U16(dir.path() / "missing.osf").c_str());
    EXPECT_EQ(reader.GetEntryCount(), 0);
    EXPECT_TRUE(reader.IsLoggingHandOver()) << "no entry counts as a logging hand-over";
  }
  {
    CZROpenFileInfoReader reader(U16(target).c_str());
    EXPECT_EQ(reader.GetEntryCount(), 1);
    EXPECT_TRUE(reader.DeletedFile());
    EXPECT_FALSE(fs::exists(target));
  }
}

TEST(OpenFileInfoReader, TellsALoggingHandOver) {
  struct Case {
    int32_t entries;
    // The identifier covers bytes 1752 to 1767, and the cases touch both ends. Offset 0 lies
    // outside it, so 0 can stand for no byte set.
    size_t idByte;  // a non-zero byte of the logging identifier, or 0 for none
    bool logging;
  } cases[] = {{0, 0, true}, {1, 0, false}, {1, 1752, true}, {1, 1767, true}, {0, 1760, true}};
  // Either condition is enough: no entries, or one non-zero identifier byte. Only the case with an
  // entry and an all-zero identifier is an ordinary hand-over.
  for (const Case& c : cases) {
    std::vector<Entry> entries(static_cast<size_t>(c.entries), Entry{1, 0, {u"F.kld"}});
    std::vector<uint8_t> v = Image(c.entries, entries);
    if (c.idByte) v[c.idByte] = 1;
    CZROpenFileInfoReader reader;
    ASSERT_TRUE(reader.Parse(v));
    EXPECT_EQ(reader.IsLoggingHandOver(), c.logging) << c.entries << " " << c.idByte;
  }
}

}  // namespace
}  // namespace ost
