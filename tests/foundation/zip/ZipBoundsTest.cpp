// Archives that unpack short or without bound: entry counts beyond 16 bits, counts that
// disagree with the directory, entries that share their data, totals beyond the caller's
// limit, and names too long to be made. Python's zipfile judges each archive first.
#include <gtest/gtest.h>

#include "foundation/ByteOrder.h"
#include "foundation/zip/Zip.h"
#include "tests/foundation/zip/ZipFixtures.h"

namespace ost {
namespace {

using namespace ziptest;

size_t CountFiles(const fs::path& root) {
  size_t n = 0;
  for (auto& e : fs::recursive_directory_iterator(root)) n += e.is_regular_file() ? 1 : 0;
  return n;
}

bool NothingBelow(const fs::path& root) { return !fs::exists(root) || fs::is_empty(root); }

// Writes argv[2] small entries (stored and deflated in turn, 256 to a folder) with zipfile,
// through an unseekable output when argv[3] is "descriptor" (zipfile then writes data
// descriptors). zipfile marks an archive of more than 65,535 entries with the 64-bit end
// records; they are taken out and the 16-bit counts left as a writer without them leaves
// them: the number of entries modulo 65,536.
const std::string kPythonManyEntries = std::string(kPythonArchiveWriting) + R"(
path, count, mode = sys.argv[1], int(sys.argv[2]), sys.argv[3]
with open(path, "wb") as raw:
    out = Unseekable(raw) if mode == "descriptor" else raw
    with zipfile.ZipFile(out, "w") as z:
        for i in range(count):
            method = zipfile.ZIP_STORED if i % 2 else zipfile.ZIP_DEFLATED
            z.writestr(zipfile.ZipInfo("d%03d/f%05d.txt" % (i // 256, i)), b"entry %d" % i, method)
data = open(path, "rb").read()
end = data.rindex(b"PK\x05\x06")
locator = data.rfind(b"PK\x06\x07", 0, end)
if locator >= 0:
    record = data.rindex(b"PK\x06\x06", 0, locator)
    data = data[:record] + data[end:]
    end = record
fields = list(struct.unpack("<IHHHHIIH", data[end:end + 22]))
fields[3] = fields[4] = count % 65536
data = data[:end] + struct.pack("<IHHHHIIH", *fields) + data[end + 22:]
open(path, "wb").write(data)
z = zipfile.ZipFile(path)
assert len(z.namelist()) == count, len(z.namelist())
assert z.testzip() is None
print(count)
)";

// Without and with data descriptors, as two tests that run side by side (each unpacks 65,540
// files, which takes long on a slow disk).
class ManyEntries : public testing::TestWithParam<const char*> {};

TEST_P(ManyEntries, MoreThan65535EntriesAllUnpack) {
  OST_REQUIRE_PYTHON();
  constexpr int kEntries = 65536 + 4;  // the 16-bit count says 4
  {
    const char* mode = GetParam();
    SCOPED_TRACE(mode);
    ScratchFolder scratch;
    const std::string archive = scratch / "many.zip";
    ToolResult w = RunPython(scratch, kPythonManyEntries, {archive, std::to_string(kEntries), mode});
    ASSERT_EQ(0, w.status) << w.output;
    const fs::path out = scratch.path() / "out";
    ASSERT_EQ(kZipOk, UnzipArchive(archive.c_str(), out.c_str(), kTestUnpackLimit));
    EXPECT_EQ(CountFiles(out), static_cast<size_t>(kEntries));
    for (int i : {0, 1, 65535, kEntries - 1}) {
      char name[32];
      std::snprintf(name, sizeof name, "d%03d/f%05d.txt", i / 256, i);
      EXPECT_EQ(ReadFile(out / name), "entry " + std::to_string(i)) << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(UnzipCounts, ManyEntries, testing::Values("plain", "descriptor"));

TEST(UnzipCounts, ACountThatDisagreesWithTheDirectoryIsRefusedWithNothingWritten) {
  OST_REQUIRE_PYTHON();
  ScratchFolder scratch;
  const fs::path src = scratch.path() / "src";
  for (const char* name : {"a.txt", "b.txt", "c/d.txt"}) WriteFile(src / name, TextBytes(3000, 1));
  const std::string good = scratch / "good.zip";
  ASSERT_EQ(kZipOk, ZipFolder(src.c_str(), 1, good.c_str()));
  const std::string bytes = ReadFile(good);
  for (uint16_t count : {uint16_t{0}, uint16_t{1}, uint16_t{2}, uint16_t{4}}) {
    SCOPED_TRACE(count);
    std::string s = bytes;
    StoreLE16(&s[s.size() - 14], count);
    StoreLE16(&s[s.size() - 12], count);
    const std::string archive = scratch / "counted.zip";
    WriteFile(archive, s);
    // The directory holds three entries whatever the count says.
    ToolResult r =
        RunPython(scratch, "import sys, zipfile\nprint(len(zipfile.ZipFile(sys.argv[1]).namelist()))\n", {archive});
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(r.output, "3\n");
    const fs::path out = scratch.path() / "out";
    fs::remove_all(out);
    EXPECT_EQ(kZipFailed, UnzipArchive(archive.c_str(), out.c_str(), kTestUnpackLimit));
    EXPECT_TRUE(NothingBelow(out));
  }
}

// Writes argv[2] entries that share their data with zipfile's structures only. "chained": each
// entry's deflate data opens with a stored block that holds the next entry's local header, so
// every entry runs on through all the later ones into one shared final stream of argv[3] zero
// bytes (an archive that unpacks to about count x argv[3] bytes). "same": every directory record
// names one local header and its data.
const char* kPythonOverlapping = R"(
import struct, sys, zlib
path, count, zeros, kind = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
c = zlib.compressobj(9, zlib.DEFLATED, -15)
kernel = c.compress(bytes(zeros)) + c.flush()
def local(name, crc, csize, usize):
    return struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, 8, 0, 0, crc, csize, usize, len(name), 0) + name
def central(name, crc, csize, usize, offset):
    return struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, 8, 0, 0, crc, csize, usize,
                       len(name), 0, 0, 0, 0, 0, offset) + name
names = [b"f%02d" % i for i in range(count)] if kind == "chained" else [b"same"] * count
comp, plain = kernel, bytes(zeros)
headers = [b""] * count
for i in reversed(range(count)):
    headers[i] = local(names[i], zlib.crc32(plain), len(comp), len(plain))
    if i:
        quote = b"\x00" + struct.pack("<HH", len(headers[i]), len(headers[i]) ^ 0xFFFF)
        comp, plain = quote + headers[i] + comp, headers[i] + plain
sizes = []
c, p = kernel, bytes(zeros)
for i in reversed(range(count)):
    sizes.insert(0, (zlib.crc32(p), len(c), len(p)))
    if i:
        quote = b"\x00" + struct.pack("<HH", len(headers[i]), len(headers[i]) ^ 0xFFFF)
        c, p = quote + headers[i] + c, headers[i] + p
if kind == "chained":
    body = headers[0] + comp
    offsets = [0]
    for i in range(1, count):
        offsets.append(offsets[-1] + len(headers[i - 1]) + 5)
    records = [central(names[i], *sizes[i], offsets[i]) for i in range(count)]
else:
    body = local(names[0], zlib.crc32(bytes(zeros)), len(kernel), zeros) + kernel
    records = [central(names[0], zlib.crc32(bytes(zeros)), len(kernel), zeros, 0)] * count
directory = b"".join(records)
end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, count, count, len(directory), len(body), 0)
open(path, "wb").write(body + directory + end)
import zipfile
z = zipfile.ZipFile(path)
try:
    for info in z.infolist():
        z.read(info)
    print("read")
except zipfile.BadZipFile as e:
    print("refused:", e)
)";

TEST(UnzipBounds, EntriesThatShareTheirDataAreRefusedWithNothingWritten) {
  OST_REQUIRE_PYTHON();
  for (const char* kind : {"chained", "same"}) {
    SCOPED_TRACE(kind);
    ScratchFolder scratch;
    const std::string archive = scratch / "shared.zip";
    ToolResult w = RunPython(scratch, kPythonOverlapping, {archive, "20", "1000000", kind});
    ASSERT_EQ(0, w.status) << w.output;
    // zipfile takes them for what they are, when it reads them.
    EXPECT_NE(w.output.find("refused: Overlapped entries"), std::string::npos) << w.output;
    const fs::path out = scratch.path() / "out";
    EXPECT_EQ(kZipFailed, UnzipArchive(archive.c_str(), out.c_str(), kTestUnpackLimit));
    EXPECT_TRUE(NothingBelow(out));
  }
}

TEST(UnzipBounds, TheTotalIsCappedByTheCallersLimit) {
  OST_REQUIRE_PYTHON();
  ScratchFolder scratch;
  const fs::path src = scratch.path() / "src";
  WriteFile(src / "one.bin", TextBytes(600000, 1));
  WriteFile(src / "sub/two.bin", RandomBytes(400000, 2));
  const std::string archive = scratch / "capped.zip";
  ASSERT_EQ(kZipOk, ZipFolder(src.c_str(), 1, archive.c_str()));
  ToolResult r = RunPython(scratch, R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
print(sum(i.file_size for i in z.infolist()))
)",
                           {archive});
  ASSERT_EQ(0, r.status) << r.output;
  ASSERT_EQ(r.output, "1000000\n");
  const fs::path out = scratch.path() / "out";
  EXPECT_EQ(kZipFailed, UnzipArchive(archive.c_str(), out.c_str(), 999999));
  EXPECT_TRUE(NothingBelow(out));
  EXPECT_EQ(kZipOk, UnzipArchive(archive.c_str(), out.c_str(), 1000000));
  EXPECT_SAME_TREE(src, out);
}

TEST(UnzipNames, ANameTooLongToBeMadeCreatesNoFolder) {
  OST_REQUIRE_PYTHON();
  // 511 parts in 1,023 bytes: a name an archive may hold, a path too long to be made. Then a
  // path of 1,010 bytes whose file could be named but not first written under its temporary
  // name beside it.
  ScratchFolder scratch;
  const fs::path out = scratch.path() / "out";
  std::string deep;
  for (int i = 0; i < 511; ++i) deep += "a/";
  deep.back() = 'b';
  std::string almost;
  while (out.string().size() + 1 + almost.size() + 3 <= 1010) almost += "a/";
  almost += std::string(1010 - out.string().size() - 1 - almost.size(), 'f');
  ASSERT_EQ(out.string().size() + 1 + almost.size(), 1010u);
  for (const std::string& name : {deep, almost}) {
    SCOPED_TRACE(name.size());
    const std::string archive = scratch / "long.zip";
    ToolResult w = RunPython(scratch, R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("fine.txt", b"fine")
    z.writestr(sys.argv[2], b"deep")
assert zipfile.ZipFile(sys.argv[1]).namelist()[1] == sys.argv[2]
)",
                             {archive, name});
    ASSERT_EQ(0, w.status) << w.output;
    fs::remove_all(out);
    EXPECT_EQ(kZipFailed, UnzipArchive(archive.c_str(), out.c_str(), kTestUnpackLimit));
    EXPECT_TRUE(NothingBelow(out));
  }
}

}  // namespace
}  // namespace ost
