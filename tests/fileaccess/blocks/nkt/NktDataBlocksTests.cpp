/*
 * Checks data blocks: their information, the scan information that says where each channel lies in
 * a sample record, the samples themselves and the time changes. A fixture lays out ten scans of
 * six channels with computed values, and the tests read them back through the data block and
 * compare. Every fixture test runs in eight variants, from byte order, one or two values a scan,
 * and reading from memory or from an open file. The scan information presents its channels sorted
 * by key while the file keeps its stored order, so tests convert stored positions to sorted
 * indexes before they look a channel up.
 */
#include <gtest/gtest.h>

#include <bit>
#include <limits>

#include "fileaccess/blocks/BlockFactory.h"
#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "foundation/ByteOrder.h"
#include "platform/CFile.h"
#include "platform/TextCodec.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktBodies.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using test::BlockAs;
using test::BlockFileBuilder;
using test::BlockSpec;
using test::Compound;
using test::ReadNktBlocks;
using test::SampleChannel;
using test::Single;
using test::WriteNktBlocks;

// The parameters: big-endian file, whether the data is min/max (two values a scan), and
// whether the file is read from a file that stays open, the sample records read from it as
// asked, instead of from memory.
class NktDataBlocks : public ::testing::TestWithParam<std::tuple<bool, bool, bool>> {
 protected:
  bool Big() const { return std::get<0>(GetParam()); }
  bool MinMax() const { return std::get<1>(GetParam()); }
  // True takes the path in ReadBlocks that goes through a real file. The tests then expect the
  // sample block to say that it reads on demand.
  bool OnDemand() const { return std::get<2>(GetParam()); }
  // ReadNktBlocks, from a file when the records are read on demand.
  std::vector<std::unique_ptr<CFileBlock>> ReadBlocks(const std::vector<uint8_t>& file, uint32_t key = 0,
                                                      int* result = nullptr) {
    if (!OnDemand()) return ReadNktBlocks(file, key, result);
    EXPECT_TRUE(folder_.ok());
    // Numbering the files gives each read of a test its own path, so a later read does not
    // overwrite a file that earlier blocks may still read from.
    const std::string path = folder_.path() + "/" + std::to_string(files_++) + ".nkt";
    EXPECT_TRUE(test::WriteFile(path.c_str(), file));
    auto handle = std::make_shared<CFile>();
    // Opened so that others may still use the file, since the handle can stay open for as long as
    // the blocks do.
    EXPECT_TRUE(handle->Open(Utf8ToUtf16(path).c_str(), CFile::modeRead | CFile::shareDenyNone));
    CFileBlockInput input(std::move(handle), 0);
    std::vector<std::unique_ptr<CFileBlock>> blocks;
    int32_t damage = 0;
    // The whole sequence is read first and decoded afterwards, block by block. The result is
    // passed on without a check here; ReadRoundTrip and the scrambled test compare it.
    const int r = ReadBlockSequence(input, GetNktBlockFactory(), blocks, damage);
    if (result) *result = r;
    uint8_t keyBytes[4];
    StoreLE32(keyBytes, key);
    // A key of 0 stands for no key, and Decode then gets a null pointer and the length 0.
    for (auto& b : blocks) b->Decode(key ? keyBytes : nullptr, key ? 4 : 0);
    return blocks;
  }
  // Min/max data stores two values and two status words for each scan, so buffer sizes and offsets
  // in this file are multiplied by this number.
  int PerScan() const { return MinMax() ? 2 : 1; }
  std::vector<uint8_t> File(const std::vector<BlockSpec>& blocks) const {
    return BlockFileBuilder(Big()).Build(blocks);
  }
  // Reads a file and checks what it writes back: the same bytes, or `written` where a test
  // expects other bytes.
  std::vector<std::unique_ptr<CFileBlock>> ReadRoundTrip(const std::vector<uint8_t>& file,
                                                         const std::vector<uint8_t>* written = nullptr) {
    int result = -99;
    auto blocks = ReadBlocks(file, 0, &result);
    EXPECT_EQ(result, kBlockOk);
    EXPECT_EQ(WriteNktBlocks(blocks), written ? *written : file);
    return blocks;
  }
  std::vector<std::unique_ptr<CFileBlock>> ReadFixture(const std::vector<BlockSpec>& more = {}) {
    // The entries are looked up in key order, but written back in their stored order.
    std::vector<BlockSpec> stored = {Fixture()};
    // Additional blocks go behind the fixture, which therefore stays at position 0 for BlockAs.
    stored.insert(stored.end(), more.begin(), more.end());
    return ReadRoundTrip(File(stored));
  }

  // The small fixture: six channels of every value form, stored out of key order, and a few
  // scans. Channel indexes after sorting: 0 (1,1) int16, 1 (1,2) int32, 2 (1,3) float32,
  // 3 (1,4) no values, 4 (2,1) int64, 5 (3,1) byte values.
  static constexpr int kScans = 10;
  // Lays out the channels and fills in their samples. A record starts with 16 bytes of time, then
  // come the status words of the six channels and then their values. With one value a scan the
  // values start at 16 + 2 * 6 = 28, with two at 40. Entries keep these offsets however the list
  // is ordered later.
  std::vector<SampleChannel> Channels() const {
    const uint32_t m = static_cast<uint32_t>(PerScan());
    const auto entry = [](uint16_t kind, uint16_t number, uint32_t format) {
      SNKTDataScan e;
      e.kind = kind;
      e.number = number;
      e.format = format;
      return e;
    };
    // The value widths are 8, 2, 4, 4, 0 and 1 bytes: the channel of format 0 has none, and the
    // byte-values flag reduces the last one from 4 to 1. They add up to the 19 in RecordSize.
    std::vector<SampleChannel> c = {
        {entry(2, 1, 8), {}, {}}, {entry(1, 1, 2), {}, {}}, {entry(1, 3, 4 | SNKTDataScan::kFloatBit), {}, {}},
        {entry(1, 2, 4), {}, {}}, {entry(1, 4, 0), {}, {}}, {entry(3, 1, 4 | SNKTDataScan::kByteValuesBit), {}, {}},
    };
    uint32_t status = 16, value = 16 + 2 * m * static_cast<uint32_t>(c.size());
    for (size_t j = 0; j < c.size(); ++j) {
      c[j].entry.statusOffset = status;
      c[j].entry.valueOffset = value;
      status += 2 * m;
      // Advances by the width times the values a scan. The channel without values adds nothing, so
      // the next one starts at the same offset.
      value += c[j].entry.ValueBytes() * m;
      for (int s = 0; s < kScans; ++s)
        for (uint32_t t = 0; t < m; ++t) {
          // Channel, scan and value position go into separate digits, so a word read from the
          // wrong place names its origin: channel 1, scan 3, first value gives 0x8131. The lowest
          // digit is 1 or 2, which ReadStatusKinds is tested on.
          c[j].status.push_back(static_cast<uint16_t>(0x8000 | (j << 8) | (s << 4) | (t + 1)));
          // Scan 0 gives 10, scan 3 gives 40, and the second value of a scan is one more.
          const int64_t base = (s + 1) * 10 + static_cast<int64_t>(t);
          uint64_t v = 0;
          switch (c[j].entry.format & 0xFF) {
            // Stored as a negative number: -10 becomes 0xFFF6, which tests that the sign survives.
            case 2: v = static_cast<uint16_t>(-base); break;
            case 4:
              // A quarter is exact in a float, so 40.25 can be compared for equality. The integer
              // form is scaled, 10 to 1000000, to fill more than two bytes.
              v = c[j].entry.IsFloat() ? std::bit_cast<uint32_t>(static_cast<float>(base) + 0.25f)
                                       : static_cast<uint32_t>(base * 100000);
              break;
            case 8: v = 0x0102030405060708ull + static_cast<uint64_t>(base); break;
          }
          // Has to come after the switch: this channel's format also carries the width 4, so the
          // switch has already stored a scaled number, which is replaced by the plain byte.
          if (c[j].entry.HasByteValues()) v = static_cast<uint64_t>(base & 0xFF);
          c[j].values.push_back(v);
        }
    }
    return c;
  }
  // Time, status words, values and 5 bytes that no channel covers: 16 + 12 + 19 + 5 = 52 for one
  // value a scan, 83 for two. The spare bytes make a reader that derives the record size from the
  // channels go wrong from the second scan on.
  uint32_t RecordSize() const { return 16 + 12 * PerScan() + 19 * PerScan() + 5; }
  // Second and microsecond both follow the scan number, so a time tells which record it came from.
  std::vector<SNKTTime> Times() const {
    std::vector<SNKTTime> t;
    for (int s = 0; s < kScans; ++s) t.push_back({1700000000 + s, 250, s});
    return t;
  }
  // The interval of 500 ms deliberately disagrees with the recorded times, which are a second
  // apart, so a time that is calculated can be told from one that is read.
  test::DataInfoSpec Info() const {
    test::DataInfoSpec i;
    i.kind = MinMax() ? 1 : 0;
    i.interval = 500;
    i.scans = kScans;
    i.lastTime = Times().back();
    i.firstNumber = 1000;
    i.refIndex = 3;
    return i;
  }
  std::vector<SNKTDataScan> Entries(const std::vector<SampleChannel>& channels) const {
    std::vector<SNKTDataScan> e;
    for (const auto& c : channels) e.push_back(c.entry);
    return e;
  }
  // The order of the children matters: the sample data comes after both information blocks,
  // without which it has no layout. Tests also change children by position, 0 being the data
  // information, 1 the scan information and 2 the sample data.
  BlockSpec DataBlock(const std::vector<SampleChannel>& channels, uint32_t recordSize, const test::DataInfoSpec& info,
                      const std::vector<SNKTDataScan>& entries, uint32_t sampleId = kNktSampleDataBlockId) const {
    return Compound(
        kNktDataBlockId,
        {Single(kNktDataInfoBlockId, test::DataInfoBody(Big(), info)),
         Single(kNktDataScanInfoBlockId, test::DataScanInfoBody(Big(), recordSize, entries)),
         Single(sampleId, test::SampleDataBody(Big(), recordSize, Times(), PerScan(), channels), 0x01010300),
         Compound(kNktTimeChangeBlockId,
                  {Single(kNktTimeChangeInfoBlockId, test::TimeChangeInfoBody(Big(), 1, 1)),
                   Single(kNktTimeChangeDataBlockId, test::TimeChangeDataBody(Big(), {{{5, 6, 7}, {1, 99}}}))})});
  }
  BlockSpec Fixture() const { return DataBlock(Channels(), RecordSize(), Info(), Entries(Channels())); }
  // Moves each stored entry to its sorted place, for example (2, 1) from position 0 to 4. The
  // offsets move with the entry, so the sample body stays valid.
  std::vector<SNKTDataScan> SortedEntries() const {
    std::vector<SNKTDataScan> e = Entries(Channels());
    std::vector<SNKTDataScan> sorted(e.size());
    for (size_t j = 0; j < e.size(); ++j) sorted[kSortedIndex[j]] = e[j];
    return sorted;
  }
  BlockSpec SortedFixture() const { return DataBlock(Channels(), RecordSize(), Info(), SortedEntries()); }
  // Sorted position of stored channel j.
  static constexpr int kSortedIndex[] = {4, 0, 2, 1, 3, 5};

 private:
  // Holds the files of the on-demand variants. As a member of the fixture it outlives the blocks,
  // which are locals of the test bodies.
  test::TempFolder folder_{"nkt_data_blocks"};
  int files_ = 0;
};

// Three flags with two values each give eight variants, with names such as
// BigEndianMinMaxOnDemand.
INSTANTIATE_TEST_SUITE_P(Orders, NktDataBlocks,
                         ::testing::Combine(::testing::Values(true, false), ::testing::Values(false, true),
                                            ::testing::Values(false, true)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "BigEndian" : "HostOrder") +
                                  (std::get<1>(info.param) ? "MinMax" : "Plain") +
                                  (std::get<2>(info.param) ? "OnDemand" : "");
                         });

TEST_P(NktDataBlocks, DataInformation) {
  test::DataInfoSpec s = Info();
  s.kind = -3;
  s.flags = 0xA5A5A5A5u;
  s.firstTime = {1600000000, 1, 2};
  auto blocks = ReadRoundTrip(File({Single(kNktDataInfoBlockId, test::DataInfoBody(Big(), s))}));
  auto* b = BlockAs<CNKTDataInfoBlock>(blocks);
  ASSERT_NE(b, nullptr);
  int kind = 0;
  int32_t i32 = 0;
  int64_t i64 = 0;
  uint32_t u32 = 0;
  SNKTTime t;
  EXPECT_EQ(b->GetDataKind(kind), kBlockOk);
  EXPECT_EQ(kind, -3);  // sign-extended
  EXPECT_EQ(b->GetScanInterval(i32), kBlockOk);
  EXPECT_EQ(i32, 500);
  EXPECT_EQ(b->GetScanCount(i32), kBlockOk);
  EXPECT_EQ(i32, kScans);
  EXPECT_EQ(b->GetLastScanTime(t), kBlockOk);
  EXPECT_EQ(t.seconds, 1700000009);
  EXPECT_EQ(t.microseconds, 9);
  EXPECT_EQ(b->GetFirstDataNumber(i64), kBlockOk);
  EXPECT_EQ(i64, 1000);
  EXPECT_EQ(b->GetRefScanIndex(i32), kBlockOk);
  EXPECT_EQ(i32, 3);
  EXPECT_EQ(b->GetDataInfoFlags(u32), kBlockOk);
  EXPECT_EQ(u32, 0xA5A5A5A5u);
  EXPECT_EQ(b->GetFirstTime(t), kBlockOk);
  EXPECT_EQ(t.seconds, 1600000000);
}

// A negative value is refused at the getter, not while reading, so the block still writes back
// unchanged. The second block is one of 63 bytes, too short for even the data kind to be read.
TEST_P(NktDataBlocks, DataInformationRefusesNegativeValues) {
  test::DataInfoSpec s;
  s.interval = -1;
  s.scans = -2;
  s.firstTime.seconds = -3;
  s.lastTime.seconds = -4;
  s.firstNumber = -5;
  // As a 64-bit number this is positive. The getter takes the low half, 0xFFFFFFFA, which is -6,
  // and checks the sign of that.
  s.refIndex = 0x00000001FFFFFFFAll;  // low 32 bits negative
  auto blocks = ReadRoundTrip(File({Single(kNktDataInfoBlockId, test::DataInfoBody(Big(), s)),
                                    Single(kNktDataInfoBlockId, std::vector<uint8_t>(63, 1))}));
  auto* b = BlockAs<CNKTDataInfoBlock>(blocks);
  int32_t i32 = 0;
  int64_t i64 = 0;
  SNKTTime t;
  EXPECT_EQ(b->GetScanInterval(i32), kBlockBadArgument);
  EXPECT_EQ(i32, -1);
  EXPECT_EQ(b->GetScanCount(i32), kBlockBadArgument);
  EXPECT_EQ(b->GetFirstTime(t), kBlockBadArgument);
  EXPECT_EQ(b->GetLastScanTime(t), kBlockBadArgument);
  EXPECT_EQ(b->GetFirstDataNumber(i64), kBlockBadArgument);
  EXPECT_EQ(b->GetRefScanIndex(i32), kBlockBadArgument);
  EXPECT_EQ(i32, -6);  // handed out all the same
  int kind;
  EXPECT_EQ(BlockAs<CNKTDataInfoBlock>(blocks, 1)->GetDataKind(kind), kBlockBadArgument);
}

TEST_P(NktDataBlocks, ScanInformationSortsItsEntries) {
  // The offsets serve as marks: they show after sorting which stored entry a key came with.
  const auto entry = [](uint16_t kind, uint16_t number, uint32_t status) {
    SNKTDataScan e;
    e.kind = kind;
    e.number = number;
    e.format = 2;
    e.statusOffset = status;
    e.valueOffset = status + 100;
    return e;
  };
  const std::vector<SNKTDataScan> stored = {entry(2, 1, 16), entry(1, 5, 18), entry(1, 2, 20), entry(7, 1, 22)};
  const auto file = File({Single(kNktDataScanInfoBlockId, test::DataScanInfoBody(Big(), 300, stored))});
  auto blocks = ReadBlocks(file);
  auto* b = BlockAs<CNKTDataScanInfoBlock>(blocks);
  ASSERT_NE(b, nullptr);
  int n = 0;
  uint32_t r = 0;
  EXPECT_EQ(b->GetEntryCount(n), kBlockOk);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(b->GetRecordSize(r), kBlockOk);
  EXPECT_EQ(r, 300u);
  const std::vector<SNKTChannelKey> want = {{1, 2}, {1, 5}, {2, 1}, {7, 1}};
  for (int i = 0; i < 4; ++i) {
    SNKTDataScan e;
    ASSERT_EQ(b->GetEntry(i, e), kBlockOk);
    EXPECT_EQ(e.Key(), want[i]);
  }
  SNKTDataScan e;
  EXPECT_EQ(b->GetEntry(0, e), kBlockOk);
  // The key (1, 2) was stored third with the offsets 20 and 120, so the whole entry moved and not
  // its key alone.
  EXPECT_EQ(e.statusOffset, 20u);
  EXPECT_EQ(e.valueOffset, 120u);
  EXPECT_EQ(b->GetEntry(-1, e), kBlockIndex);
  EXPECT_EQ(b->GetEntry(4, e), kBlockIndex);
  // One counter each for the kinds 1, 2 and 3.
  std::array<int, 3> counts{};
  EXPECT_EQ(b->GetKindCounts(counts), kBlockOk);
  EXPECT_EQ(counts, (std::array<int, 3>{2, 1, 0}));  // kind 7 is not counted
  // The body keeps its stored order: written back, it gives the bytes read.
  EXPECT_EQ(WriteNktBlocks(blocks), file);
}

// The in-place ordering of a few entries against the stable sort over every count around the
// limit between them, with keys equal in kind, in number or in both, and unsigned extremes.
TEST(NktDataScanOrder, InPlaceOrderMatchesTheStableSort) {
  // The later tests take inputs[2] from this list by position, so the set of three equal keys has
  // to stay third.
  const std::vector<std::vector<std::pair<uint16_t, uint16_t>>> keySets = {
      {},
      {{1, 1}},
      {{1, 1}, {1, 1}, {1, 1}},
      {{1, 1}, {1, 2}, {2, 1}, {3, 0}},
      {{3, 9}, {2, 9}, {1, 9}, {1, 8}},
      {{2, 1}, {1, 5}, {2, 1}, {1, 5}, {0, 0}, {2, 1}},
      {{0xFFFF, 0xFFFF}, {0, 0}, {0xFFFF, 0}, {0, 0xFFFF}, {0xFFFF, 0xFFFF}, {0x8000, 0x8000}},
  };
  std::vector<std::vector<SNKTDataScan>> inputs;
  for (const auto& keys : keySets) {
    std::vector<SNKTDataScan> v;
    // The status offset records the position in the input, because equal keys could not be told
    // apart otherwise.
    for (const auto& [kind, number] : keys) v.push_back({kind, number, 2, static_cast<uint32_t>(v.size()), 0});
    inputs.push_back(v);
  }
  // Longer lists on both sides of the limit: a few repeating keys, ascending, descending.
  for (size_t n : {kInsertionOrderedScans - 1, kInsertionOrderedScans, kInsertionOrderedScans + 1, size_t{100}})
    for (int form = 0; form < 3; ++form) {
      std::vector<SNKTDataScan> v;
      for (size_t i = 0; i < n; ++i) {
        // Form 0 repeats five keys in the order 0, 2, 4, 1, 3; forms 1 and 2 count up and down.
        const uint16_t k = form == 0 ? static_cast<uint16_t>((i * 7) % 5) : form == 1 ? static_cast<uint16_t>(i)
                                                                                    : static_cast<uint16_t>(n - i);
        // The kind follows from k, so equal k means an equal key. Counting up gives (1, 0), (2,
        // 1), (3, 2), (1, 3) and so on, which still has to be regrouped by kind.
        v.push_back({static_cast<uint16_t>(1 + k % 3), k, 2, static_cast<uint32_t>(i), 0});
      }
      inputs.push_back(v);
    }
  for (const auto& input : inputs) {
    std::vector<SNKTDataScan> fast = input, general = input;
    OrderDataScansByKey(fast);
    OrderDataScansByKeySorted(general);
    ASSERT_EQ(fast.size(), general.size());
    for (size_t i = 0; i < fast.size(); ++i) {
      EXPECT_EQ(fast[i].Key(), general[i].Key()) << input.size() << " entries, at " << i;
      // Comparing the recorded positions checks the order among equal keys, which the key
      // comparison above cannot see.
      EXPECT_EQ(fast[i].statusOffset, general[i].statusOffset) << input.size() << " entries, at " << i;
    }
  }
  // Equal keys: the one stored last comes first.
  std::vector<SNKTDataScan> equal = inputs[2];
  OrderDataScansByKey(equal);
  EXPECT_EQ(equal[0].statusOffset, 2u);
  EXPECT_EQ(equal[2].statusOffset, 0u);
}

TEST_P(NktDataBlocks, ScanInformationCountBeyondTheBody) {
  SNKTDataScan e;
  e.kind = 1;
  // The body claims 0xFFFF entries and holds two, and the count is cut to what is there. The
  // second body, of 7 bytes, is refused by both the entry count and the kind counts.
  auto blocks = ReadRoundTrip(File({Single(kNktDataScanInfoBlockId, test::DataScanInfoBody(Big(), 64, {e, e}, 0xFFFF)),
                                    Single(kNktDataScanInfoBlockId, {0, 5, 0, 0, 0, 0, 0})}));
  int n = 0;
  EXPECT_EQ(BlockAs<CNKTDataScanInfoBlock>(blocks)->GetEntryCount(n), kBlockOk);
  EXPECT_EQ(n, 2);
  SNKTDataScan out;
  EXPECT_EQ(BlockAs<CNKTDataScanInfoBlock>(blocks)->GetEntry(2, out), kBlockIndex);
  std::array<int, 3> counts{};
  EXPECT_EQ(BlockAs<CNKTDataScanInfoBlock>(blocks, 1)->GetKindCounts(counts), kBlockBadArgument);
  EXPECT_EQ(BlockAs<CNKTDataScanInfoBlock>(blocks, 1)->GetEntryCount(n), kBlockBadArgument);
}

TEST_P(NktDataBlocks, SamplesOfEveryForm) {
  const auto channels = Channels();
  auto blocks = ReadFixture();
  auto* data = BlockAs<CNKTDataBlock>(blocks);
  ASSERT_NE(data, nullptr);
  ASSERT_NE(data->SampleData(), nullptr);
  // Makes sure that the variant really takes the path it is meant to test, as both paths return
  // the same values.
  EXPECT_EQ(data->SampleData()->ReadsOnDemand(), OnDemand());
  const int m = PerScan();
  for (size_t j = 0; j < channels.size(); ++j) {
    SCOPED_TRACE(j);
    const SampleChannel& c = channels[j];
    // The channels are listed in stored order, while the data block counts them in key order.
    const int index = kSortedIndex[j];
    SNKTDataScan e;
    ASSERT_EQ(data->GetEntry(index, e), kBlockOk);
    EXPECT_EQ(e.Key(), c.entry.Key());
    const uint32_t vb = c.entry.ValueBytes();
    std::vector<uint16_t> status(kScans * m);
    // The extra byte keeps the buffer from being empty for the channel without values. It also
    // shows that a buffer larger than needed is accepted.
    std::vector<uint8_t> values(kScans * m * vb + 1);
    int read = 0;
    ASSERT_EQ(data->ReadValues(index, 0, kScans, status, values, read), kBlockOk);
    EXPECT_EQ(read, kScans);
    EXPECT_EQ(status, c.status);
    for (int i = 0; i < kScans * m; ++i) {
      const uint8_t* p = values.data() + i * vb;
      // Values arrive little-endian in either file order. The width 0 yields 0, which is what
      // Channels() recorded for that channel.
      const uint64_t got = vb == 1 ? *p : vb == 2 ? LoadLE16(p) : vb == 4 ? LoadLE32(p) : vb == 8 ? LoadLE64(p) : 0;
      EXPECT_EQ(got, c.values[i]) << i;
    }
    // The kinds: low 4 bits of the word, or of the OR of the two words.
    std::vector<uint8_t> kinds(kScans);
    ASSERT_EQ(data->ReadStatusKinds(index, 0, kScans, kinds, read), kBlockOk);
    for (int s = 0; s < kScans; ++s) {
      // Plain data has 1 in the low digit, so the kind is 1. Min/max data has 1 and 2, and their
      // OR gives 3.
      const uint16_t w = m == 2 ? (c.status[2 * s] | c.status[2 * s + 1]) : c.status[s];
      EXPECT_EQ(kinds[s], w & 0x0F);
    }
  }
  // A float channel reads as floats, an int16 channel as negative numbers.
  std::vector<uint8_t> values(4 * m);
  int read = 0;
  // An empty span for the status words means that they are not wanted. Scan 3 holds (3 + 1) * 10 +
  // 0.25.
  ASSERT_EQ(data->ReadValues(2, 3, 1, {}, values, read), kBlockOk);
  EXPECT_EQ(LoadFloatLE(values.data()), 40.25f);
  ASSERT_EQ(data->ReadValues(0, 0, 1, {}, values, read), kBlockOk);
  EXPECT_EQ(static_cast<int16_t>(LoadLE16(values.data())), -10);
  // Min/max data of a 2-byte channel: 10 scans fill 20 status words and 40 value bytes.
  if (MinMax()) {
    std::vector<uint16_t> status(20);
    std::vector<uint8_t> v(40);
    // Both buffers fit exactly: 10 scans of 2 words, and 10 scans of 2 values with 2 bytes each.
    // This guards against a size check that asks for more than is written.
    EXPECT_EQ(data->ReadValues(0, 0, 10, status, v, read), kBlockOk);
    std::vector<uint8_t> bytes(2);
    EXPECT_EQ(data->ReadValues(5, 0, 1, {}, bytes, read), kBlockOk);  // byte values: 2 bytes a scan
    EXPECT_EQ(bytes, (std::vector<uint8_t>{10, 11}));
  }
}

TEST_P(NktDataBlocks, ScanTimesAndRanges) {
  auto blocks = ReadFixture();
  auto* data = BlockAs<CNKTDataBlock>(blocks);
  std::vector<SNKTTime> times(5);
  int read = 0;
  ASSERT_EQ(data->ReadScanTimes(2, 3, times, read), kBlockOk);
  EXPECT_EQ(read, 3);
  EXPECT_EQ(times[0].seconds, 1700000002);
  EXPECT_EQ(times[2].microseconds, 4);
  // A run past the last scan is cut; first scans and channels out of range are refused.
  ASSERT_EQ(data->ReadScanTimes(kScans - 1, 5, times, read), kBlockOk);
  EXPECT_EQ(read, 1);
  std::vector<uint16_t> status(10);
  ASSERT_EQ(data->ReadValues(1, kScans - 1, 5, status, {}, read), kBlockOk);
  EXPECT_EQ(read, 1);
  // A negative number of scans is no error: the call succeeds and reads none.
  ASSERT_EQ(data->ReadValues(1, 0, -4, status, {}, read), kBlockOk);
  EXPECT_EQ(read, 0);
  // The first index past the end is refused even though a run that reaches past the end is only
  // cut.
  for (int first : {-1, kScans}) {
    EXPECT_EQ(data->ReadScanTimes(first, 1, times, read), kBlockIndex);
    EXPECT_EQ(data->ReadValues(0, first, 1, status, {}, read), kBlockIndex);
  }
  for (int channel : {-1, 6}) {
    EXPECT_EQ(data->ReadValues(channel, 0, 1, status, {}, read), kBlockIndex);
    std::vector<uint8_t> kinds(1);
    EXPECT_EQ(data->ReadStatusKinds(channel, 0, 1, kinds, read), kBlockIndex);
  }
  // Buffers smaller than the data asked for.
  std::vector<uint16_t> small(PerScan() * 2 - 1);
  EXPECT_EQ(data->ReadValues(1, 0, 2, small, {}, read), kBlockSizeMismatch);
  std::vector<uint8_t> few(1);
  EXPECT_EQ(data->ReadStatusKinds(1, 0, 2, few, read), kBlockSizeMismatch);
  // Six scans would fit into the data, so the refusal comes from the five places in the buffer.
  EXPECT_EQ(data->ReadScanTimes(0, 6, times, read), kBlockSizeMismatch);
}

TEST_P(NktDataBlocks, DataBlockForwardsAndTimeOfScan) {
  auto blocks = ReadFixture({Compound(kNktDataBlockId, {})});
  auto* data = BlockAs<CNKTDataBlock>(blocks);
  int kind = 0;
  int32_t i32 = 0;
  int64_t i64 = 0;
  SNKTTime t;
  std::array<int, 3> counts{};
  EXPECT_EQ(data->GetDataKind(kind), kBlockOk);
  EXPECT_EQ(kind, MinMax() ? 1 : 0);
  EXPECT_EQ(data->GetScanCount(i32), kBlockOk);
  EXPECT_EQ(i32, kScans);
  EXPECT_EQ(data->GetFirstDataNumber(i64), kBlockOk);
  EXPECT_EQ(i64, 1000);
  EXPECT_EQ(data->GetKindCounts(counts), kBlockOk);
  // Channels of the kinds 1, 2 and 3: four, one and one.
  EXPECT_EQ(counts, (std::array<int, 3>{4, 1, 1}));
  EXPECT_EQ(data->GetTimeChangedFlag(i32), kBlockOk);
  EXPECT_EQ(i32, 1);
  // Last scan 1700000009.250009, interval 500 ms: scan 0 lies 4.5 s earlier.
  ASSERT_EQ(data->GetTimeOfScan(0, t), kBlockOk);
  EXPECT_EQ(t.seconds, 1700000004);
  EXPECT_EQ(t.milliseconds, 750);
  EXPECT_EQ(t.microseconds, 9);
  ASSERT_EQ(data->GetTimeOfScan(kScans - 1, t), kBlockOk);
  EXPECT_EQ(t.seconds, 1700000009);

  auto* empty = BlockAs<CNKTDataBlock>(blocks, 1);
  EXPECT_EQ(empty->GetDataKind(kind), kBlockBadArgument);
  EXPECT_EQ(empty->GetKindCounts(counts), kBlockBadArgument);
  EXPECT_EQ(empty->GetTimeChangedFlag(i32), kBlockBadArgument);
  EXPECT_EQ(empty->GetTimeOfScan(0, t), kBlockBadArgument);
  std::vector<SNKTTime> times(1);
  int read;
  // Every forwarding getter called here on a block without children gives kBlockBadArgument, where
  // a wrong index in a filled block gives kBlockIndex.
  EXPECT_EQ(empty->ReadScanTimes(0, 1, times, read), kBlockBadArgument);
  std::vector<uint8_t> kinds(1);
  EXPECT_EQ(empty->ReadStatusKinds(0, 0, 1, kinds, read), kBlockBadArgument);
}

TEST_P(NktDataBlocks, ScrambledSampleData) {
  BlockSpec d = SortedFixture();
  // Child 2 is the sample data; the other children stay as they are.
  d.children[2].scrambled = true;
  // The builder, the reader and the writer have to be given the same key, or the bytes compared
  // below would differ.
  const auto file = BlockFileBuilder(Big(), 0x31415926).Build({d});
  int result = -99;
  auto blocks = ReadBlocks(file, 0x31415926, &result);
  ASSERT_EQ(result, kBlockOk);
  EXPECT_EQ(WriteNktBlocks(blocks, 0x31415926), file);
  auto* data = BlockAs<CNKTDataBlock>(blocks);
  ASSERT_NE(data->SampleData(), nullptr);
  // Scrambling does not force the samples into memory: the on-demand variants still read them from
  // the file as asked.
  EXPECT_EQ(data->SampleData()->ReadsOnDemand(), OnDemand());
  EXPECT_TRUE(data->SampleData()->IsScrambled());
  std::vector<SNKTTime> times(1);
  int read = 0;
  ASSERT_EQ(data->ReadScanTimes(4, 1, times, read), kBlockOk);
  EXPECT_EQ(times[0].seconds, 1700000004);
}

// The time is counted back from the last scan: last - (scans - 1 - k) * interval. With 3 scans at
// 500 ms and the last at 100.250, scan 0 lies at 99.250. Index 12 of 10 scans lies 3 intervals
// after the last and is accepted, giving 103. Index -95 lies 104 s back, before second 0, and is
// refused.
TEST(NktTimeOfScan, FromTheLastScanBack) {
  struct Case {
    int32_t scans, interval;
    SNKTTime last;
    int64_t k;
    int result;
    SNKTTime want;
  } cases[] = {
      {3, 500, {100, 250, 0}, 0, kBlockOk, {99, 250, 0}},  {10, 1000, {100, 0, 0}, 0, kBlockOk, {91, 0, 0}},
      {10, 1000, {100, 0, 0}, -95, kBlockBadArgument, {}}, {10, 1000, {100, 0, 0}, 12, kBlockOk, {103, 0, 0}},
      {1, 0, {5, 1, 2}, 0, kBlockOk, {5, 1, 2}},
  };
  for (const Case& c : cases) {
    test::DataInfoSpec s;
    s.scans = c.scans;
    s.interval = c.interval;
    s.lastTime = c.last;
    // The data information alone is enough, which shows that neither scan information nor samples
    // are consulted.
    auto blocks = ReadNktBlocks(BlockFileBuilder(true).Build(
        {Compound(kNktDataBlockId, {Single(kNktDataInfoBlockId, test::DataInfoBody(true, s))})}));
    SNKTTime t{};
    EXPECT_EQ(BlockAs<CNKTDataBlock>(blocks)->GetTimeOfScan(c.k, t), c.result);
    if (c.result == kBlockOk) {
      EXPECT_EQ(t.seconds, c.want.seconds);
      EXPECT_EQ(t.milliseconds, c.want.milliseconds);
      EXPECT_EQ(t.microseconds, c.want.microseconds);
    }
  }
}

// The scan information and scan count contradict the sample body in nine ways. Reading must still
// succeed and write back the same bytes, and the getters must stay within the body and the buffers
// given.
TEST_P(NktDataBlocks, HostileLayoutsAreBounded) {
  const auto channels = Channels();
  struct Case {
    const char* what;
    uint32_t recordSize;
    int32_t scans;
    uint32_t statusOffset, valueOffset;  // of sorted channel 1 (int32)
  } cases[] = {
      {"record size 0", 0, kScans, 0, 0},
      {"record larger than the body", 0x7FFFFFFF, kScans, 0, 0},
      {"record size of all ones", 0xFFFFFFFF, kScans, 0, 0},
      {"more scans than records", RecordSize(), 0x7FFFFFFF, 0, 0},
      {"no scans", RecordSize(), 0, 0, 0},
      {"status past the record", RecordSize(), kScans, RecordSize() - 1, 0},
      {"value past the record", RecordSize(), kScans, 0, RecordSize() - 3},
      {"offsets that wrap", RecordSize(), kScans, 0xFFFFFFFE, 0xFFFFFFFD},
      {"fields on the time", RecordSize(), kScans, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<SNKTDataScan> entries = SortedEntries();
    // Two zeros mean that the true offsets stay. Once one is given both are replaced, so the other
    // then points at the start of the record, onto the time.
    if (c.statusOffset || c.valueOffset) {
      entries[1].statusOffset = c.statusOffset;
      entries[1].valueOffset = c.valueOffset;
    }
    test::DataInfoSpec info = Info();
    info.scans = c.scans;
    // The sample body is laid with the true layout; the scan information lies about it.
    BlockSpec d = DataBlock(channels, RecordSize(), info, entries);
    // Child 1 is built again with the false record size, as DataBlock would also have used it to
    // lay out the samples.
    d.children[1] = Single(kNktDataScanInfoBlockId, test::DataScanInfoBody(Big(), c.recordSize, entries));
    auto blocks = ReadRoundTrip(File({d}));
    auto* data = BlockAs<CNKTDataBlock>(blocks);
    const int scans = data->SampleData()->GetScanCount();
    // The scans offered, times the claimed record size, must fit into the bytes that exist, 520
    // for plain data. A record size of 0x7FFFFFFF therefore leaves no scan. Counting a size of 0
    // as 1 keeps the bound meaningful, and the product is formed in 64 bits so that it cannot
    // overflow.
    EXPECT_LE(static_cast<int64_t>(scans) * std::max<uint32_t>(c.recordSize, 1),
              static_cast<int64_t>(RecordSize()) * kScans);
    // Sized for the widest form, two values of 8 bytes over ten scans, so a size mismatch below
    // comes from the layout and not from the buffer.
    std::vector<uint16_t> status(2 * kScans);
    std::vector<uint8_t> values(8 * 2 * kScans);
    std::vector<SNKTTime> times(kScans);
    std::vector<uint8_t> kinds(kScans);
    int read = -1;
    for (int ch = 0; ch < 6; ++ch) {
      // The results differ from case to case and are not compared here; the calls are made to run
      // each channel through the contradictory layout.
      data->ReadValues(ch, 0, kScans, status, values, read);
      data->ReadStatusKinds(ch, 0, kScans, kinds, read);
    }
    data->ReadScanTimes(0, kScans, times, read);
    // A word of 2 bytes at the record size less 1 ends one byte too far. The 4-byte value below
    // does the same at the size less 3.
    if (c.statusOffset >= RecordSize() - 1 && c.statusOffset != 0) {
      EXPECT_EQ(data->ReadValues(1, 0, 1, status, {}, read), kBlockSizeMismatch);
    }
    if (c.valueOffset >= RecordSize() - 3) {
      EXPECT_EQ(data->ReadValues(1, 0, 1, {}, values, read), kBlockSizeMismatch);
    }
    if (scans == 0) {
      EXPECT_EQ(data->ReadScanTimes(0, 1, times, read), kBlockIndex);
    }
  }
}

// Entries that overlap: an int16 channel over the upper half of the int32 channel's value, and
// a byte-valued channel over the int16 channel's value. Each byte is converted once, by the
// field planned first, so in either byte order the overlapping channels read the bytes a
// host-order file holds there.
TEST_P(NktDataBlocks, OverlappingEntriesReadTheBytesOfTheFieldConvertedFirst) {
  const auto channels = Channels();
  const int m = PerScan();
  const SampleChannel& int32 = channels[3];
  const SampleChannel& int16 = channels[1];
  std::vector<SNKTDataScan> entries = Entries(channels);
  // Kind 9 sorts behind the fixture's channels, so the two new entries get the indexes 6 and 7.
  SNKTDataScan over16 = int16.entry;
  over16.kind = 9;
  over16.number = 1;
  over16.valueOffset = int32.entry.valueOffset + 2;
  SNKTDataScan overBytes = int16.entry;
  overBytes.kind = 9;
  overBytes.number = 2;
  overBytes.format = 4 | SNKTDataScan::kByteValuesBit;
  entries.push_back(over16);
  entries.push_back(overBytes);
  auto blocks = ReadRoundTrip(File({DataBlock(channels, RecordSize(), Info(), entries)}));
  auto* data = BlockAs<CNKTDataBlock>(blocks);
  ASSERT_NE(data, nullptr);
  for (int s = 0; s < kScans; ++s) {
    SCOPED_TRACE(s);
    // The values the two fields hold, as a host-order file stores them.
    std::vector<uint8_t> under32(4 * m), under16(2 * m);
    for (int t = 0; t < m; ++t) {
      // In scan 0 the first int32 value is 1000000, stored as 40 42 0F 00, and the first int16
      // value is -10, stored as F6 FF.
      StoreLE32(under32.data() + 4 * t, static_cast<uint32_t>(int32.values[s * m + t]));
      StoreLE16(under16.data() + 2 * t, static_cast<uint16_t>(int16.values[s * m + t]));
    }
    std::vector<uint8_t> got(2 * m);
    int read = 0;
    ASSERT_EQ(data->ReadValues(6, s, 1, {}, got, read), kBlockOk);
    // Starting 2 bytes in, the entry gets 0F 00 of the example above. With two values a scan it
    // runs on into the low half of the second one.
    EXPECT_EQ(got, std::vector<uint8_t>(under32.begin() + 2, under32.begin() + 2 + 2 * m));
    got.assign(m, 0);
    ASSERT_EQ(data->ReadValues(7, s, 1, {}, got, read), kBlockOk);
    // One byte is read for each value: F6 for plain data, and F6 FF, both bytes of the first
    // int16, for min/max.
    EXPECT_EQ(got, std::vector<uint8_t>(under16.begin(), under16.begin() + m));
    // The channels they overlap read as they would alone.
    std::vector<uint8_t> value(4 * m);
    // The int32 channel comes out whole, so the entries laid over it did not cause its bytes to be
    // converted a second time.
    ASSERT_EQ(data->ReadValues(kSortedIndex[3], s, 1, {}, value, read), kBlockOk);
    EXPECT_EQ(value, under32);
  }
}

TEST_P(NktDataBlocks, SampleDataBeforeItsInformationReadsNothing) {
  const auto channels = Channels();
  BlockSpec d = SortedFixture();
  std::swap(d.children[0], d.children[2]);  // sample data first
  // After the swap child 0 is the sample data, and its body is used again for the block that
  // stands alone.
  auto blocks = ReadRoundTrip(File({d, Single(kNktSampleDataBlockId, d.children[0].data, 0x01010300)}));
  auto* data = BlockAs<CNKTDataBlock>(blocks);
  std::vector<SNKTTime> times(1);
  int read = 0;
  EXPECT_EQ(data->ReadScanTimes(0, 1, times, read), kBlockIndex);
  // Information that follows the samples is not applied afterwards: the block keeps an empty
  // layout, with no channels and no scans, and any first scan is out of range.
  EXPECT_EQ(data->SampleData()->GetChannelCount(), 0);
  // A sample data block outside a data block has no layout either.
  auto* alone = BlockAs<CNKTSampleDataBlock>(blocks, 1);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->ReadScanTimes(0, 1, times, read), kBlockIndex);
}

TEST_P(NktDataBlocks, TimeChanges) {
  auto blocks = ReadRoundTrip(File(
      {Compound(kNktTimeChangeBlockId,
                {Single(kNktTimeChangeInfoBlockId, test::TimeChangeInfoBody(Big(), 2, 0)),
                 Single(kNktTimeChangeDataBlockId,
                        test::TimeChangeDataBody(Big(), {{{10, 1, 2}, {1, 500}}, {{20, 3, 4}, {2, -7}}}))}),
       Compound(kNktTimeChangeBlockId, {Single(kNktTimeChangeInfoBlockId, test::TimeChangeInfoBody(Big(), -1, -1))}),
       Compound(kNktTimeChangeBlockId, {})}));
  auto* b = BlockAs<CNKTTimeChangeBlock>(blocks, 0);
  int32_t v = 9;
  EXPECT_EQ(b->GetTimeChangedFlag(v), kBlockOk);
  // A flag of 0 is a valid answer; v was preset to 9 to show that it is written.
  EXPECT_EQ(v, 0);
  EXPECT_EQ(b->GetTimeChangeCount(v), kBlockOk);
  EXPECT_EQ(v, 2);
  SNKTTimeChange c;
  ASSERT_EQ(b->GetTimeChange(1, c), kBlockOk);
  EXPECT_EQ(c.time.seconds, 20);
  EXPECT_EQ(c.time.microseconds, 4);
  EXPECT_EQ(c.position.dataKind, 2);
  // A negative data number in a change is handed out as stored, unlike a negative flag or count,
  // which is refused below.
  EXPECT_EQ(c.position.dataNumber, -7);
  EXPECT_EQ(b->GetTimeChange(2, c), kBlockIndex);
  EXPECT_EQ(BlockAs<CNKTTimeChangeBlock>(blocks, 1)->GetTimeChangedFlag(v), kBlockBadArgument);
  EXPECT_EQ(BlockAs<CNKTTimeChangeBlock>(blocks, 1)->GetTimeChangeCount(v), kBlockBadArgument);
  // This block has information but no list of changes.
  EXPECT_EQ(BlockAs<CNKTTimeChangeBlock>(blocks, 1)->GetTimeChange(0, c), kBlockBadArgument);
  EXPECT_EQ(BlockAs<CNKTTimeChangeBlock>(blocks, 2)->GetTimeChangedFlag(v), kBlockBadArgument);
}

}  // namespace
}  // namespace ost
