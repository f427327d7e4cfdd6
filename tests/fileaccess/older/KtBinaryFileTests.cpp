// The secured sectioned container: header checks, family flags, descrambling, the CRC state, the
// bounds of what a file says about itself, and the write path.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fileaccess/older/lib/KtBinaryFile.h"
#include "foundation/ByteOrder.h"
#include "foundation/Crc16.h"
#include "tests/support/KtpFileBuilder.h"

namespace ost {
namespace {

using test::KtpFileSpec;

KtpFileSpec TwoSections() {
  KtpFileSpec s;
  s.sections.push_back({test::kKtpUsers, std::vector<uint8_t>(37, 0xA5)});
  s.sections.push_back({test::kKtpSignatures, std::vector<uint8_t>(130, 0x3C)});
  return s;
}

struct Opened {
  int code = -1;
  int count = -1;
  uint32_t flags = 0xFFFFFFFF;
  int infoLength = -1;
};

Opened Read(KtBinaryFile& file, KtMemoryReadHandle& handle) {
  Opened o;
  o.code = ReadKtBinaryFileHeader(file, handle, &o.count, &o.flags, &o.infoLength);
  return o;
}

Opened ReadBytes(const std::vector<uint8_t>& bytes) {
  KtBinaryFile file;
  KtMemoryReadHandle handle(bytes);
  return Read(file, handle);
}

TEST(KtBinaryFile, ReadsHeaderTableAndInfoOfBothFamilies) {
  for (const uint8_t family : {uint8_t('0'), uint8_t('1')}) {
    KtpFileSpec spec = TwoSections();
    spec.family = family;
    const auto built = test::BuildKtpFile(spec);
    KtBinaryFile file;
    KtMemoryReadHandle handle(built.bytes);
    const Opened o = Read(file, handle);
    ASSERT_EQ(o.code, kKtBinOk);
    EXPECT_EQ(o.count, 2);
    EXPECT_EQ(o.infoLength, 42);
    EXPECT_EQ(o.flags, (family == '0' ? 0x07000000u : 0x08000000u) | 0x40000u | 0x10u | 0x40u);
    EXPECT_EQ(file.crcState, 0);

    const auto entries = KtBinarySections(file);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].type, 1u);
    EXPECT_EQ(entries[0].offset, built.sectionOffsets[0]);
    EXPECT_EQ(entries[0].size, 37u);
    EXPECT_EQ(entries[1].offset, built.sectionOffsets[1]);
    EXPECT_EQ(entries[1].offset - entries[0].offset, 40u);  // padded to 4

    KtBinaryFileInfo info{};
    ASSERT_EQ(GetKtBinaryFileInfo(file, &info), kKtBinOk);
    EXPECT_EQ(std::string(info.identification, 15), "KTP-SERIAL-0001");
    EXPECT_EQ(info.valueA, 0x11223344u);
    EXPECT_EQ(info.valueB, 0x55667788u);
    EXPECT_EQ(info.value32, 0x0102);
    EXPECT_EQ(info.signatureFlag, 1);
    EXPECT_EQ(info.securityValue, 7);
    EXPECT_EQ(info.value36, 0x0304);

    std::vector<uint8_t> body(132);
    int key = 0;
    ASSERT_EQ(ReadKtBinarySection(file, entries[1].offset, body.size(), &key, body.data()), kKtBinOk);
    EXPECT_EQ(key, 33);  // 132 bytes are 33 words
    EXPECT_EQ(std::vector<uint8_t>(body.begin(), body.begin() + 130), std::vector<uint8_t>(130, 0x3C));
  }
}

TEST(KtBinaryFile, SectionEntriesAreCopiedFromTheFirstIndexToTheEndOfTheTableAtMost) {
  KtpFileSpec spec = TwoSections();
  spec.sections.push_back({test::kKtpLog, std::vector<uint8_t>(10, 0x10)});
  const auto built = test::BuildKtpFile(spec);
  KtBinaryFile file;
  KtMemoryReadHandle handle(built.bytes);
  ASSERT_EQ(Read(file, handle).code, kKtBinOk);
  struct Case {
    int first;
    size_t asked;
    int copied;
  } cases[] = {{0, 3, 3}, {1, 5, 2}, {2, 1, 1}, {3, 2, 0}, {-1, 2, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    std::vector<KtSectionEntry> out(c.asked, KtSectionEntry{99, 99, 99, 99});
    int copied = -1;
    ASSERT_EQ(GetKtBinarySections(file, c.first, out, &copied), kKtBinOk) << c.first;
    ASSERT_EQ(copied, c.copied) << c.first;
    for (int i = 0; i < copied; ++i) {
      const size_t at = size_t(c.first + i);
      EXPECT_EQ(out[size_t(i)].type, spec.sections[at].type);
      EXPECT_EQ(out[size_t(i)].offset, built.sectionOffsets[at]);
      EXPECT_EQ(out[size_t(i)].size, spec.sections[at].body.size());
      EXPECT_EQ(out[size_t(i)].reserved, 0u);
    }
    for (size_t i = size_t(copied); i < out.size(); ++i) EXPECT_EQ(out[i].type, 99u) << c.first;
  }
}

TEST(KtBinaryFile, RejectsABadHeaderWithTwo) {
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
  } cases[] = {{"magic", 2, 'Y'},   {"family '2'", 5, '2'},      {"version 0", 7, 0},
               {"version 2", 7, 2}, {"negative count", 8, 0x80}, {"negative info length", 10, 0xFF}};
  for (const Case& c : cases) {
    auto bytes = test::BuildKtpFile(TwoSections()).bytes;
    bytes[c.at] = c.value;
    EXPECT_EQ(ReadBytes(bytes).code, kKtBinBadHeader) << c.what;
  }
}

TEST(KtBinaryFile, TypeEightOnlyOpensWithItsFlagAndTypeElevenOnlyIsNothingKnown) {
  KtpFileSpec eight;
  eight.sections.push_back({test::kKtpType8, std::vector<uint8_t>(8, 1)});
  Opened o = ReadBytes(test::BuildKtpFile(eight).bytes);
  EXPECT_EQ(o.code, kKtBinOk);
  EXPECT_EQ(o.flags, 0x07040100u);
  eight.family = '1';
  EXPECT_EQ(ReadBytes(test::BuildKtpFile(eight).bytes).flags, 0x08040100u);

  KtpFileSpec eleven;
  eleven.sections.push_back({11, std::vector<uint8_t>(8, 1)});
  eleven.sections.push_back({0, std::vector<uint8_t>(8, 1)});
  const auto built = test::BuildKtpFile(eleven);
  KtBinaryFile file;
  KtMemoryReadHandle handle(built.bytes);
  o = Read(file, handle);
  EXPECT_EQ(o.code, kKtBinNothingLoaded);
  EXPECT_EQ(o.count, 0);
  EXPECT_EQ(o.flags, 0u);
  EXPECT_EQ(file.crcState, -1);
  KtBinaryFileInfo info;
  EXPECT_EQ(GetKtBinaryFileInfo(file, &info), kKtBinNothingLoaded);
  KtSectionEntry entry;
  EXPECT_EQ(GetKtBinarySections(file, 0, {&entry, 1}), kKtBinNothingLoaded);
}

TEST(KtBinaryFile, EveryKnownTypeAddsItsFlag) {
  KtpFileSpec s;
  for (uint32_t type = 1; type <= 12; ++type) s.sections.push_back({type, std::vector<uint8_t>(4, 0)});
  EXPECT_EQ(ReadBytes(test::BuildKtpFile(s).bytes).flags, 0x070407FBu);
}

TEST(KtBinaryFile, ADamagedInfoAreaOpensWithTheCrcStateSet) {
  auto built = test::BuildKtpFile(TwoSections());
  built.bytes[built.infoOffset + 20] ^= 0x01;  // a byte the readers do not interpret
  KtBinaryFile file;
  KtMemoryReadHandle handle(built.bytes);
  EXPECT_EQ(Read(file, handle).code, kKtBinOk);
  EXPECT_EQ(file.crcState, 1);

  KtpFileSpec broken = TwoSections();
  broken.breakCrc = true;
  const auto bytes = test::BuildKtpFile(broken).bytes;
  KtMemoryReadHandle again(bytes);
  EXPECT_EQ(Read(file, again).code, kKtBinOk);
  EXPECT_EQ(file.crcState, 1);
}

TEST(KtBinaryFile, AReadThatSkipsTheCrcLeavesItUncheckedAndReadsTheSame) {
  auto built = test::BuildKtpFile(TwoSections());
  built.bytes[built.infoOffset + 20] ^= 0x01;
  KtBinaryFile checked, skipped;
  KtMemoryReadHandle first(built.bytes), second(built.bytes);
  const Opened a = Read(checked, first);
  Opened b;
  b.code = ReadKtBinaryFileHeader(skipped, second, &b.count, &b.flags, &b.infoLength, KtContainerCrc::Skip);
  EXPECT_EQ(b.code, a.code);
  EXPECT_EQ(b.count, a.count);
  EXPECT_EQ(b.flags, a.flags);
  EXPECT_EQ(b.infoLength, a.infoLength);
  EXPECT_EQ(skipped.table, checked.table);
  EXPECT_EQ(skipped.info, checked.info);
  EXPECT_EQ(checked.crcState, 1);
  EXPECT_EQ(skipped.crcState, -1);
}

// A read that leaves the CRC for when it is asked gives the state the checking read gives, for
// whole, damaged, empty and odd info areas, asked at once or only after a change to the table or
// the header, after a failed section read, or after a write (which stores a CRC that matches).
TEST(KtBinaryFile, ACrcCheckedWhenAskedIsTheOneTheReadWouldHaveChecked) {
  struct Source {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Source> sources;
  sources.push_back({"whole", test::BuildKtpFile(TwoSections()).bytes});
  auto flipped = test::BuildKtpFile(TwoSections());
  flipped.bytes[flipped.infoOffset + 20] ^= 0x01;
  sources.push_back({"info byte changed", flipped.bytes});
  KtpFileSpec broken = TwoSections();
  broken.breakCrc = true;
  sources.push_back({"stored CRC wrong", test::BuildKtpFile(broken).bytes});
  for (const uint16_t length : {uint16_t{0}, uint16_t{1}, uint16_t{43}}) {
    KtpFileSpec s = TwoSections();
    s.info.length = length;
    sources.push_back({"info of another length", test::BuildKtpFile(s).bytes});
  }
  enum class Then { ask, addSection, setSize, layOut, failedRead, write };
  for (const Source& source : sources)
    for (const Then then : {Then::ask, Then::addSection, Then::setSize, Then::layOut, Then::failedRead, Then::write}) {
      KtBinaryFile checked, asked;
      KtMemoryReadHandle first(source.bytes), second(source.bytes);
      ASSERT_EQ(Read(checked, first).code, kKtBinOk) << source.what;
      ASSERT_EQ(ReadKtBinaryFileHeader(asked, second, nullptr, nullptr, nullptr, KtContainerCrc::WhenAsked), kKtBinOk);
      EXPECT_EQ(asked.table, checked.table);
      EXPECT_EQ(asked.info, checked.info);
      int expected = checked.crcState;
      std::vector<uint8_t> written;
      KtMemoryWriteHandle out(written);
      uint8_t buffer[8];
      int key = 0;
      switch (then) {
        case Then::ask: break;
        case Then::addSection: ASSERT_EQ(AddKtBinarySection(asked, test::kKtpType8, 8), kKtBinOk); break;
        case Then::setSize: ASSERT_EQ(SetKtBinarySectionSize(asked, test::kKtpUsers, 99), kKtBinOk); break;
        case Then::layOut: ASSERT_EQ(LayOutKtBinarySections(asked), kKtBinOk); break;
        case Then::failedRead:
          ASSERT_EQ(ReadKtBinarySection(asked, source.bytes.size() - 4, 8, &key, buffer), kKtBinReadFailed);
          break;
        case Then::write:
          ASSERT_EQ(WriteKtBinaryFileHeader(asked, out, nullptr), kKtBinOk);
          expected = 0;
          break;
      }
      EXPECT_EQ(KtContainerCrcState(asked), expected) << source.what << " " << int(then);
      EXPECT_EQ(KtContainerCrcState(asked), expected) << source.what << " asked again";
    }
}

TEST(KtBinaryFile, TheTailOfAnInfoStretchNotAMultipleOfFourIsStoredPlain) {
  KtpFileSpec s = TwoSections();
  s.info.length = 43;  // L + 2 = 45: one byte left over
  const auto built = test::BuildKtpFile(s);
  // The stretch of table and info starts at 16 and is 32 + 45 bytes long; its last byte is the
  // CRC's high byte, stored as it is.
  KtBinaryFile file;
  KtMemoryReadHandle handle(built.bytes);
  ASSERT_EQ(Read(file, handle).code, kKtBinOk);
  EXPECT_EQ(file.crcState, 0);
  EXPECT_EQ(built.bytes[built.crcOffset + 1], file.info[44]);
  EXPECT_NE(built.bytes[built.crcOffset], file.info[43]);  // scrambled (for this seed)
}

TEST(KtBinaryFile, AShortInfoAreaGivesZerosForWhatItDoesNotHold) {
  KtpFileSpec s = TwoSections();
  s.info.length = 20;
  const auto built = test::BuildKtpFile(s);
  KtBinaryFile file;
  KtMemoryReadHandle handle(built.bytes);
  ASSERT_EQ(Read(file, handle).code, kKtBinOk);
  KtBinaryFileInfo info;
  std::memset(&info, 0xEE, sizeof info);
  ASSERT_EQ(GetKtBinaryFileInfo(file, &info), kKtBinOk);
  EXPECT_EQ(info.valueA, 0x11223344u);
  EXPECT_EQ(info.valueB, 0u);
  EXPECT_EQ(info.securityValue, 0);
}

TEST(KtBinaryFile, CountsAndLengthsBeyondTheFileAreReadFailures) {
  const auto good = test::BuildKtpFile(TwoSections()).bytes;
  for (size_t cut : {size_t{0}, size_t{15}, size_t{16}, size_t{47}, size_t{16 + 32 + 43}}) {
    std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_EQ(ReadBytes(bytes).code, kKtBinReadFailed) << cut;
  }
  KtpFileSpec big = TwoSections();
  big.countOverride = 0x7FFF;
  EXPECT_EQ(ReadBytes(test::BuildKtpFile(big).bytes).code, kKtBinReadFailed);
  big = TwoSections();
  big.infoLengthOverride = 0x7FFF;
  EXPECT_EQ(ReadBytes(test::BuildKtpFile(big).bytes).code, kKtBinReadFailed);
}

TEST(KtBinaryFile, AFailedSectionReadFreesTheBuffers) {
  const auto bytes = test::BuildKtpFile(TwoSections()).bytes;
  KtBinaryFile file;
  KtMemoryReadHandle handle(bytes);
  ASSERT_EQ(Read(file, handle).code, kKtBinOk);
  std::vector<uint8_t> buffer(64);
  int key = 0;
  EXPECT_EQ(ReadKtBinarySection(file, bytes.size() + 1, 4, &key, buffer.data()), kKtBinSeekFailed);
  EXPECT_EQ(ReadKtBinarySection(file, bytes.size() - 8, 64, &key, buffer.data()), kKtBinReadFailed);
  EXPECT_TRUE(file.table.empty());
  EXPECT_TRUE(file.info.empty());
  EXPECT_EQ(file.readHandle, nullptr);
}

TEST(KtBinaryFile, ScrambleWordsContinuesTheKeyIndex) {
  BlockScrambleTableData key;
  BlockScrambleTable(key, 99);
  std::vector<uint8_t> whole(40, 0), split(40, 0);
  EXPECT_EQ(ScrambleKtWords(key, 62, whole.size(), whole.data()), (62 + 10) % 64);
  const int next = ScrambleKtWords(key, 62, 12, split.data());
  EXPECT_EQ(next, 1);
  ScrambleKtWords(key, next, 28, split.data() + 12);
  EXPECT_EQ(whole, split);
  std::vector<uint8_t> tail = {1, 2, 3};
  EXPECT_EQ(ScrambleKtWords(key, 5, tail.size(), tail.data()), 5);
  EXPECT_EQ(tail, (std::vector<uint8_t>{1, 2, 3}));
}

// Writes the container and its sections back as the library does, the sections from `bodies`.
std::vector<uint8_t> Rewrite(KtBinaryFile& file, std::vector<std::vector<uint8_t>> bodies, uint32_t seed,
                             std::vector<int32_t>* types = nullptr) {
  std::vector<uint8_t> out;
  KtMemoryWriteHandle handle(out);
  file.newSeed = [seed] { return seed; };
  EXPECT_EQ(WriteKtBinaryFileHeader(file, handle, types), kKtBinOk);
  for (auto& body : bodies) {
    body.resize(AlignUp4(body.size()));
    const auto before = body;
    int key = 0;
    EXPECT_EQ(WriteKtBinarySection(file, body.size(), &key, body.data()), kKtBinOk);
    EXPECT_EQ(body, before);  // the caller's copy stays plain
  }
  ReleaseKtBinaryWriteHandle(file);
  return out;
}

TEST(KtBinaryFile, RewritingStoresTheNewSeedAndTheSamePlainContent) {
  KtpFileSpec spec = TwoSections();
  spec.sections.push_back({42, std::vector<uint8_t>(5, 0x77)});
  const auto built = test::BuildKtpFile(spec);
  std::vector<std::vector<uint8_t>> bodies;
  for (const auto& s : spec.sections) bodies.push_back(s.body);

  std::vector<uint8_t> first, second;
  for (uint32_t seed : {uint32_t{7}, uint32_t{61}}) {
    KtBinaryFile file;
    KtMemoryReadHandle handle(built.bytes);
    ASSERT_EQ(Read(file, handle).code, kKtBinOk);
    std::vector<int32_t> types;
    (seed == 7 ? first : second) = Rewrite(file, bodies, seed, &types);
    EXPECT_EQ(types, (std::vector<int32_t>{1, 6, -1}));
  }
  EXPECT_NE(first, second);
  const test::KtpReadBack a = test::KtpReadFile(first), b = test::KtpReadFile(second);
  ASSERT_TRUE(a.ok && b.ok);
  EXPECT_EQ(a.seed, 7u);
  EXPECT_EQ(b.seed, 61u);
  EXPECT_TRUE(a.crcMatches && b.crcMatches);
  EXPECT_EQ(a.info, b.info);
  ASSERT_EQ(a.sections.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(a.sections[i].body, spec.sections[i].body) << i;
    EXPECT_EQ(b.sections[i].body, spec.sections[i].body) << i;
    EXPECT_EQ(a.sections[i].offset, b.sections[i].offset);
  }
  EXPECT_EQ(a.endOfLastSection, first.size());
}

TEST(KtBinaryFile, AddedSectionsAreLaidOutBehindTheOthers) {
  const auto built = test::BuildKtpFile(TwoSections());
  KtBinaryFile file;
  KtMemoryReadHandle handle(built.bytes);
  ASSERT_EQ(Read(file, handle).code, kKtBinOk);
  ASSERT_EQ(AddKtBinarySection(file, 3, 74), kKtBinOk);
  ASSERT_EQ(SetKtBinarySectionSize(file, 6, 131), kKtBinOk);
  ASSERT_EQ(SetKtBinarySectionSize(file, 9, 1), kKtBinOk);  // no such entry: nothing
  ASSERT_EQ(LayOutKtBinarySections(file), kKtBinOk);
  EXPECT_EQ(file.header.count, 3);
  EXPECT_EQ(LoadBE16(file.fileHeader + 8), 3);
  const auto e = KtBinarySections(file);
  ASSERT_EQ(e.size(), 3u);
  const uint32_t first = 16 + 3 * 16 + 44;
  EXPECT_EQ(e[0].offset, first);
  EXPECT_EQ(e[1].offset, first + 40);
  EXPECT_EQ(e[1].size, 131u);
  EXPECT_EQ(e[2].offset, first + 40 + 132);
  EXPECT_EQ(e[2].type, 3u);
  EXPECT_EQ(e[2].size, 74u);

  const auto out =
      Rewrite(file, {std::vector<uint8_t>(37, 1), std::vector<uint8_t>(131, 2), std::vector<uint8_t>(74, 3)}, 5);
  const auto back = test::KtpReadFile(out);
  ASSERT_TRUE(back.ok);
  ASSERT_EQ(back.sections.size(), 3u);
  EXPECT_EQ(back.sections[2].body, std::vector<uint8_t>(74, 3));
  EXPECT_TRUE(back.crcMatches);
}

TEST(KtBinaryFile, OperationsWithoutATableAnswerThree) {
  KtBinaryFile file;
  EXPECT_EQ(AddKtBinarySection(file, 1, 4), kKtBinNothingLoaded);
  EXPECT_EQ(SetKtBinarySectionSize(file, 1, 4), kKtBinNothingLoaded);
  EXPECT_EQ(LayOutKtBinarySections(file), kKtBinNothingLoaded);
  std::vector<uint8_t> out;
  KtMemoryWriteHandle sink(out);
  EXPECT_EQ(WriteKtBinaryFileHeader(file, sink, nullptr), kKtBinNothingLoaded);
  EXPECT_TRUE(out.empty());
}

TEST(KtBinaryFile, AFailedWriteDropsTheWriteHandle) {
  class Failing final : public KtWriteHandle {
   public:
    bool Write(const void*, size_t) override { return false; }
  } failing;
  const auto built = test::BuildKtpFile(TwoSections());
  KtBinaryFile file;
  KtMemoryReadHandle handle(built.bytes);
  ASSERT_EQ(Read(file, handle).code, kKtBinOk);
  const std::vector<uint8_t> table = file.table;
  EXPECT_EQ(WriteKtBinaryFileHeader(file, failing, nullptr), kKtBinWriteFailed);
  EXPECT_EQ(file.writeHandle, nullptr);
  EXPECT_EQ(file.table.size(), table.size());
  uint8_t b[4] = {};
  int key = 0;
  EXPECT_EQ(WriteKtBinarySection(file, 4, &key, b), kKtBinWriteFailed);
}

}  // namespace
}  // namespace ost
