/*
 * Writes search cache files and checks what can be read back from them, through CGCacheFile,
 * through a separate Python reader and from files put together byte by byte. Fill loads a
 * CGMemoryCache, and Write stores it in the searched folder and in a numbered common slot. Reading
 * goes through OpenForFolder, CheckHeader and LoadRecords before ReadBlock fetches a single file.
 * Each test has its own temporary root for the common slots, so slot numbers start afresh. The
 * special folder root and the TZ variable belong to the whole process and are put back after use.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "foundation/ByteOrder.h"
#include "platform/SpecialFolders.h"
#include "search/engine/SearchCache.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

// Each byte becomes one UTF-16 unit, which is right for ASCII paths only.
CString Wide(const std::string& s) { return CString(std::u16string(s.begin(), s.end())); }

// A cache folder of its own for each test, and the data folder searched.
class SearchCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    // The root is set before anything touches the cache, so that the common slots land inside the
    // temporary folder.
    SetSpecialFolderRoot((dir_.path() / "root").string());
    data_ = dir_.path() / "data";
    fs::create_directories(data_);
  }
  // Later tests in the same process must not inherit this test's folder.
  void TearDown() override { SetSpecialFolderRoot(""); }

  // A memory cache with `n` files of the data folder, file i with i messages.
  void Fill(CGMemoryCache& memory, int n) {
    for (int i = 0; i < n; ++i) {
      CGFileInfo info;
      ASSERT_EQ(info.AllocateRecord(found_record::RecordSize(i, 1)), 1);
      info.SetPath(Wide((data_ / ("f" + std::to_string(i) + ".tsd")).string()));
      info.SetFileTime(1000 + i);
      info.SetMessageCount(i);
      if (i > 0) info.SetMessage(i - 1, u"last");
      info.SetChannelCount(1);
      info.SetDeviceType(u"DEV");
      // info ends with each turn of the loop, so the cache has to keep the record alive by itself.
      memory.Store(info);
    }
  }

  CString Folder() const { return Wide(data_.string()); }

  test::TempDir dir_;
  fs::path data_;
};

TEST_F(SearchCacheTest, WrittenFilesAreWhatAnIndependentReaderFinds) {
  CGMemoryCache memory;
  memory.Prepare();
  Fill(memory, 3);
  CGCacheFile cache;
  cache.Reset();
  ASSERT_TRUE(cache.Write(Folder(), memory));

  // The script spells out the layout itself, so a wrong constant in the C++ code cannot hide on
  // both sides. Header and records take 600 + 3 * 536 = 2208 bytes, where the first block must
  // begin. f0 has no message and one channel, 8224 + 480 = 8704 bytes, so f1's block begins at
  // 10912. Blocks follow each other without gaps, and the last one ends the file.
  const std::string judge = R"(
import struct, sys
def text(b, off, n): return b[off:off + 2 * n].decode('utf-16-le').split('\0')[0]
for path in sys.argv[1:]:
    b = open(path, 'rb').read()
    magic, bias, n, zero = struct.unpack_from('<iiii', b, 64)
    out = [text(b, 0, 16), text(b, 32, 16), hex(magic), n, zero, text(b, 80, 260) != '']
    end = 600 + 536 * n
    for i in range(n):
        r = 600 + 536 * i
        name = text(b, r, 260)
        ftime, off, size = struct.unpack_from('<qii', b, r + 520)
        assert off == end, (off, end)
        end += size
        block = b[off:off + size]
        m, = struct.unpack_from('<i', block, 1428)
        c, = struct.unpack_from('<i', block, 8156)
        assert size == 8224 + 144 * m + 480 * c
        out += [name, ftime, text(block, 0, 260), text(block, 536, 24), m]
    assert end == len(b), (end, len(b))
    print(*out)
)";
  const std::string own = (data_ / "~zrcache.lif").string();
  // The root is new, so the first common copy goes to slot 0.
  const std::string common = CGCacheFile::SlotPath(0);
  ASSERT_TRUE(fs::exists(own));
  ASSERT_TRUE(fs::exists(common));
  const test::CommandResult result = test::RunPython(dir_.path().string(), judge, {own, common});
  ASSERT_EQ(result.status, 0) << result.output;
  // The %s stands for whether the header names a folder: False for the file inside the folder,
  // True for the common copy, which needs the name to be found again. The line serves as the
  // format string, so it may hold no other percent sign.
  const std::string line =
      "File Search Cache File 0x3020100 3 0 %s f0.tsd 1000 f0.tsd DEV 0 f1.tsd 1001 f1.tsd DEV 1 "
      "f2.tsd 1002 f2.tsd DEV 2\n";
  char expected[512];
  std::snprintf(expected, sizeof expected, line.c_str(), "False");
  std::string both = expected;
  std::snprintf(expected, sizeof expected, line.c_str(), "True");
  both += expected;
  EXPECT_EQ(result.output, both);
  // The folder of the common slots is open to its owner only.
  EXPECT_EQ(fs::status(fs::path(common).parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(SearchCacheTest, ReadBackUnderTheSameZoneOnly) {
  CGMemoryCache memory;
  memory.Prepare();
  Fill(memory, 2);
  CGCacheFile writer;
  ASSERT_TRUE(writer.Write(Folder(), memory));

  CGCacheFile cache;
  cache.Reset();
  ASSERT_TRUE(cache.OpenForFolder(Folder()));
  // Write made both copies; the one inside the folder is preferred.
  EXPECT_EQ(cache.GetLocation(), CGCacheFile::kInFolder);
  ASSERT_TRUE(cache.CheckHeader(Folder()));
  ASSERT_TRUE(cache.LoadRecords());
  const CString path = Wide((data_ / "f1.tsd").string());
  SFSBasicInfo record;
  // The record list alone answers this, with the file time 1000 + 1 from Fill; the full block is
  // read separately below.
  ASSERT_TRUE(cache.FindRecord(path, &record));
  EXPECT_EQ(record.fileTime, 1001);
  CGFileInfo info;
  ASSERT_TRUE(cache.ReadBlock(path, info));
  CString read;
  info.GetPath(&read);
  EXPECT_EQ(read, path);
  info.GetMessage(0, &read);
  EXPECT_EQ(read, u"last");
  EXPECT_FALSE(cache.ReadBlock(Wide((data_ / "F1.tsd").string()), info)) << "paths are case-sensitive";

  // Another PC zone: the cache is not used, and the memory cache empties.
  const char* old = std::getenv("TZ");
  // The text is copied because setenv can invalidate the pointer getenv returned.
  const std::string saved = old ? old : "";
  // The current bias picks the zone: five hours selects Tokyo, any other value New York. A machine
  // on New York standard time thus still gets a change.
  setenv("TZ", CurrentCacheBias() == 5 * 3600 ? "Asia/Tokyo" : "America/New_York", 1);
  EXPECT_FALSE(cache.CheckHeader(Folder()));
  // Prepare runs again under the new zone; the entries stored under the old one must not survive
  // it.
  memory.Prepare();
  EXPECT_EQ(memory.GetEntryCount(), 0);
  // An unset variable is not the same as an empty one, so the two cases are restored differently.
  // tzset then makes the C library read the value again.
  if (old) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST_F(SearchCacheTest, AFolderWithoutItsOwnFileUsesItsCommonCopy) {
  CGMemoryCache memory;
  memory.Prepare();
  Fill(memory, 1);
  const CString missing = Wide((dir_.path() / "no-such-folder").string());
  CGCacheFile writer;
  // No file can be placed in a folder that does not exist, yet Write still succeeds through the
  // common copy.
  ASSERT_TRUE(writer.Write(missing, memory)) << "the common copy is written";
  CGCacheFile cache;
  ASSERT_TRUE(cache.OpenForFolder(missing));
  EXPECT_EQ(cache.GetLocation(), CGCacheFile::kCommon);
  EXPECT_TRUE(cache.CheckHeader(missing));
  // The header check compares the folder name with its case, so a different spelling does not
  // match.
  EXPECT_FALSE(cache.CheckHeader(Wide((dir_.path() / "No-Such-Folder").string())));
}

TEST_F(SearchCacheTest, TheOldestSlotIsReusedAndAUsedOneIsRefreshed) {
  CGMemoryCache memory;
  memory.Prepare();
  Fill(memory, 1);
  // 100 slots of other folders, each a day older than the one before, slot 37 the oldest.
  for (int slot = 0; slot < kCacheSlots; ++slot) {
    CGCacheFile writer;
    ASSERT_TRUE(writer.Write(Wide((dir_.path() / ("other" + std::to_string(slot))).string()), memory));
    const std::string path = CGCacheFile::SlotPath(slot);
    ASSERT_TRUE(fs::exists(path)) << slot;
    // Slot 0 becomes 100 days old and slot 99 one day old. Slot 37 gets 200 days instead of 63, so
    // neither the first nor the last slot is the right answer.
    const int days = slot == 37 ? 200 : 100 - slot;
    ASSERT_EQ(test::RunCommand("touch -d '" + std::to_string(days) + " days ago' " + test::ShellQuote(path)).status, 0);
  }
  CGCacheFile writer;
  ASSERT_TRUE(writer.Write(Folder(), memory));
  // Slot 37, the oldest, now holds this folder's copy.
  const std::string reused = test::ReadWholeFile(CGCacheFile::SlotPath(37));
  ASSERT_GE(reused.size(), kCacheHeaderSize);
  std::u16string stored;
  // The folder name begins at byte 80 as little-endian UTF-16 and ends at the first zero unit, or
  // at the end of the header.
  for (size_t i = 80; i + 1 < kCacheHeaderSize && (reused[i] || reused[i + 1]); i += 2) {
    stored.push_back(LoadLE16(reused.data() + i));
  }
  EXPECT_EQ(CString(stored), Folder());
  // With the folder's own file removed, only the common copy can answer.
  fs::remove(data_ / "~zrcache.lif");
  CGCacheFile cache;
  ASSERT_TRUE(cache.OpenForFolder(Folder()));
  EXPECT_EQ(cache.GetLocation(), CGCacheFile::kCommon);
  EXPECT_TRUE(cache.CheckHeader(Folder()));

  // Using a cached folder's copy makes it the newest.
  const std::string slot5 = CGCacheFile::SlotPath(5);
  // Slot 5 was dated 95 days back, so the strict comparison below holds only if opening it renews
  // the time.
  const auto before = fs::last_write_time(slot5);
  CGCacheFile user;
  ASSERT_TRUE(user.OpenForFolder(Wide((dir_.path() / "other5").string())));
  EXPECT_GT(fs::last_write_time(slot5), before);
}

// Writes a cache file by hand: a header for `count` records, then the given bytes.
void WriteCache(const fs::path& path, int32_t count, const std::vector<uint8_t>& rest) {
  std::vector<uint8_t> bytes(kCacheHeaderSize);
  const std::u16string title = u"File Search";
  for (size_t i = 0; i < title.size(); ++i) StoreLE16(bytes.data() + 2 * i, title[i]);
  StoreLE32(bytes.data() + 64, kCacheMagic);
  StoreLE32(bytes.data() + 68, static_cast<uint32_t>(CurrentCacheBias()));
  StoreLE32(bytes.data() + 72, static_cast<uint32_t>(count));
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  // The temporary stream closes at the end of the statement, so the bytes are in the file before a
  // test opens it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Offset and size are stored unchecked, so that damaged values can be written. The file time at
// byte 520 stays zero.
std::vector<uint8_t> Record(const std::u16string& name, int32_t offset, int32_t size) {
  std::vector<uint8_t> r(kCacheRecordSize);
  for (size_t i = 0; i < name.size(); ++i) StoreLE16(r.data() + 2 * i, name[i]);
  StoreLE32(r.data() + 528, static_cast<uint32_t>(offset));
  StoreLE32(r.data() + 532, static_cast<uint32_t>(size));
  return r;
}

// The text field and signature counts are deliberately too large; the test expects them back as 24
// and 3. A message count of -1 makes a block of 8224 - 144 = 8080 bytes.
std::vector<uint8_t> Block(int32_t messages, int32_t channels, const std::u16string& name) {
  std::vector<uint8_t> b(found_record::RecordSize(messages, channels));
  for (size_t i = 0; i < name.size(); ++i) StoreLE16(b.data() + 2 * i, name[i]);
  StoreLE32(b.data() + found_record::kMessageCount, static_cast<uint32_t>(messages));
  StoreLE32(b.data() + found_record::kChannelCount, static_cast<uint32_t>(channels));
  StoreLE32(b.data() + found_record::kTextFieldCount, 1000);
  StoreLE32(b.data() + found_record::kSignatureCount, 9);
  return b;
}

TEST_F(SearchCacheTest, DamagedCacheFilesAreRefused) {
  const fs::path file = data_ / "~zrcache.lif";
  // With one record the first block begins at 600 + 536 = 1136.
  const int32_t blockAt = static_cast<int32_t>(kCacheHeaderSize + kCacheRecordSize);
  const std::vector<uint8_t> good = Block(1, 0, u"other.tsd");
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    std::vector<uint8_t> block;
    bool used;
  };
  // Each bad case breaks one rule. The extra 480 bytes are what one channel would take, while the
  // block counts none. The negative count agrees with its size of 8080, so comparing sizes alone
  // would let it through. The short case announces 8368 bytes and supplies 100.
  const Case cases[] = {
      {"a good block", Record(u"a.tsd", blockAt, static_cast<int32_t>(good.size())), good, true},
      {"size 0", Record(u"a.tsd", blockAt, 0), good, false},
      {"offset 0", Record(u"a.tsd", 0, static_cast<int32_t>(good.size())), good, false},
      {"inside the records", Record(u"a.tsd", 8, static_cast<int32_t>(good.size())), good, false},
      {"size not what its counts make", Record(u"a.tsd", blockAt, static_cast<int32_t>(good.size()) + 480), good,
       false},
      {"negative counts", Record(u"a.tsd", blockAt, 8224 - 144), Block(-1, 0, u""), false},
      {"2 GiB", Record(u"a.tsd", blockAt, INT32_MAX), good, false},
      {"short", Record(u"a.tsd", blockAt, static_cast<int32_t>(good.size())),
       std::vector<uint8_t>(good.begin(), good.begin() + 100), false},
  };
  const CString path = Wide((data_ / "a.tsd").string());
  // Opening, header and record list succeed in every case, so the refusal has to come from
  // ReadBlock.
  for (const Case& c : cases) {
    std::vector<uint8_t> rest = c.record;
    rest.insert(rest.end(), c.block.begin(), c.block.end());
    WriteCache(file, 1, rest);
    CGCacheFile cache;
    cache.Reset();
    ASSERT_TRUE(cache.OpenForFolder(Folder())) << c.what;
    ASSERT_TRUE(cache.CheckHeader(Folder())) << c.what;
    ASSERT_TRUE(cache.LoadRecords()) << c.what;
    CGFileInfo info;
    EXPECT_EQ(cache.ReadBlock(path, info), c.used) << c.what;
    if (c.used) {
      CString read;
      info.GetPath(&read);
      EXPECT_EQ(read, path) << "a block naming another file shows the looked-up path";
      EXPECT_EQ(info.GetTextFieldCount(), 24);
      EXPECT_EQ(info.GetSignatureCount(), 3);
    }
  }

  // More records counted than the file holds: nothing is loaded.
  WriteCache(file, 2, Record(u"a.tsd", blockAt, static_cast<int32_t>(good.size())));
  CGCacheFile cache;
  ASSERT_TRUE(cache.OpenForFolder(Folder()));
  EXPECT_FALSE(cache.LoadRecords());
  EXPECT_FALSE(cache.IsLoaded());

  // A link is never followed, a header of another kind is not a cache.
  fs::remove(file);
  // The target gets a valid header with zero records, so being a link is the only reason to refuse
  // it.
  fs::create_symlink(dir_.path() / "elsewhere.lif", file);
  WriteCache(dir_.path() / "elsewhere.lif", 0, {});
  CGCacheFile linked;
  // OpenForFolder may still find a common copy, so the test rules out just the location inside the
  // folder.
  EXPECT_FALSE(linked.OpenForFolder(Folder()) && linked.GetLocation() == CGCacheFile::kInFolder);
}

TEST_F(SearchCacheTest, MemoryCacheSharesAndPrunes) {
  CGMemoryCache memory;
  memory.Prepare();
  Fill(memory, 3);
  EXPECT_EQ(memory.GetEntryCount(), 3);
  CGFileInfo found;
  ASSERT_TRUE(memory.Lookup(Wide((data_ / "f1.tsd").string()), found));
  // One share belongs to the cache entry, the other to found.
  EXPECT_EQ(found.GetShareCount(), 2);
  EXPECT_FALSE(memory.Lookup(Wide((data_ / "F1.tsd").string()), found));

  // Storing a file again replaces its entry's record instead of adding one.
  CGFileInfo fresh;
  fresh.AllocateRecord(found_record::kFixedSize);
  fresh.SetPath(Wide((data_ / "f1.tsd").string()));
  fresh.SetFileTime(5);
  memory.Store(fresh);
  EXPECT_EQ(memory.GetEntryCount(), 3);
  // Store gave up the cache's share of the old record, which leaves found as its only holder. The
  // failed lookup above did not disturb found either.
  EXPECT_EQ(found.GetShareCount(), 1) << "the old record is still the looked-up object's";

  // The list decides both content and order: f0 is not named and goes, gone.tsd creates no entry,
  // and f2 now stands before f1.
  memory.Prune(
      {Wide((data_ / "f2.tsd").string()), Wide((data_ / "gone.tsd").string()), Wide((data_ / "f1.tsd").string())});
  ASSERT_EQ(memory.GetEntryCount(), 2);
  CString first, second;
  memory.GetEntry(0)->GetPath(&first);
  memory.GetEntry(1)->GetPath(&second);
  EXPECT_EQ(first, Wide((data_ / "f2.tsd").string()));
  EXPECT_EQ(second, Wide((data_ / "f1.tsd").string()));
  // The time 5 shows that the entry kept the replacement record and not the one Fill stored with
  // 1001.
  EXPECT_EQ(memory.GetEntry(1)->GetFileTime(), 5);
}

}  // namespace
}  // namespace ost
