// The NKT reader reading the samples of a large file from the file as they are asked for: every
// answer is the one a reader holding the whole file gives, across the edges of its window; the
// file stays open only while the reader holds its samples; a damaged body is told as when it is
// held; and a file cut short after the open gives the read failure code for what it lost.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "platform/TextCodec.h"
#include "tests/fileaccess/nkt/NktTestSupport.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

int OpenFileDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

bool SampleReadsOnDemand(const CNKTFileAccess& reader) {
  const auto* data = reader.FindBlockAs<CNKTDataBlock>(kNktDataBlockId);
  return data && data->SampleData() && data->SampleData()->ReadsOnDemand();
}

// Everything one read hands out: its code, its count and its buffer.
struct SAnswer {
  int32_t code = -99, read = -1;
  std::vector<uint8_t> bytes;
  bool operator==(const SAnswer&) const = default;
};

enum class ERead { kValues, kCodes, kCodesEx, kKinds, kTimes };

SAnswer Ask(CNKTFileAccess& reader, ERead kind, int32_t channel, int32_t first, int32_t count) {
  SAnswer a;
  // Room for two values of 8 bytes a scan, or a scan time.
  a.bytes.assign(static_cast<size_t>(count) * std::max<size_t>(16, sizeof(SFATime)), 0xEE);
  uint8_t* b = a.bytes.data();
  auto* words = reinterpret_cast<uint16_t*>(b);
  switch (kind) {
    case ERead::kValues: a.code = reader.ReadChannelValues(channel, first, count, b, &a.read); break;
    case ERead::kCodes: a.code = reader.ReadStatusCodes(channel, first, count, words, &a.read); break;
    case ERead::kCodesEx: a.code = reader.ReadStatusCodesEx(channel, first, count, words, &a.read); break;
    case ERead::kKinds: a.code = reader.ReadChannelStatusKinds(channel, first, count, b, &a.read); break;
    case ERead::kTimes: a.code = reader.ReadScanTimes(first, count, reinterpret_cast<SFATime*>(b), &a.read); break;
  }
  return a;
}

// The parameters: big-endian file, secured (its sample body scrambled) and min/max data.
class NktSamplesOnDemand : public ::testing::TestWithParam<std::tuple<bool, bool, bool>> {
 protected:
  void SetUp() override {
    // Five channels of mixed widths: records whose size is no multiple of 4, so that the
    // window's records start anywhere in the scrambled words.
    spec_ = test::LargeNktFile(3u << 20, 5);
    spec_.big = std::get<0>(GetParam());
    spec_.secured = std::get<1>(GetParam());
    if (spec_.secured) spec_.scrambled = {kNktSampleDataBlockId};
    if (std::get<2>(GetParam())) {
      spec_.data.kind = kNktMinMaxDataKind;
      spec_.data.scans /= 2;
    }
    bytes_ = test::BuildNktFile(spec_);
    ASSERT_TRUE(folder_.ok());
    path_ = folder_.path() + "/large.nkt";
    ASSERT_TRUE(test::WriteFile(path_.c_str(), bytes_));
    ASSERT_EQ(held_.OpenBytes(bytes_), kFaOk);
    ASSERT_EQ(Open(reader_), kFaOk);
    ASSERT_TRUE(SampleReadsOnDemand(reader_));
    ASSERT_FALSE(SampleReadsOnDemand(held_));
    _SFADeviceInfo device;
    ASSERT_EQ(held_.GetDeviceInfo(&device), kFaOk);
    scans_ = device.dataCount;
    // The samples take several windows.
    ASSERT_GT(bytes_.size(), 2 * CNKTSampleDataBlock::kWindowBytes);
  }
  int32_t Open(CNKTFileAccess& reader) const { return reader.Open(Utf8ToUtf16(path_).c_str()); }

  test::TempFolder folder_{"nkt_on_demand"};
  test::NktFileSpec spec_;
  std::vector<uint8_t> bytes_;
  std::string path_;
  CNKTFileAccess held_, reader_;
  int32_t scans_ = 0;
  static constexpr int32_t kChannels = 5;
};

INSTANTIATE_TEST_SUITE_P(Files, NktSamplesOnDemand,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "BigEndian" : "HostOrder") +
                                  (std::get<1>(info.param) ? "Secured" : "Plain") +
                                  (std::get<2>(info.param) ? "MinMax" : "");
                         });

TEST_P(NktSamplesOnDemand, EveryReadIsTheHeldReadersAcrossTheWindows) {
  _SFADeviceInfo a, b;
  ASSERT_EQ(reader_.GetDeviceInfo(&a), kFaOk);
  ASSERT_EQ(held_.GetDeviceInfo(&b), kFaOk);
  EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a));
  // Each kind of read on its own, channel after channel, in stretches that fall across the
  // window's edges, the last running past the last scan; then from the end back.
  constexpr int32_t kStretch = 7777;
  for (ERead kind : {ERead::kValues, ERead::kCodes, ERead::kCodesEx, ERead::kKinds})
    for (int32_t channel = 0; channel < kChannels; ++channel)
      for (int32_t first = 0; first < scans_; first += kStretch) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << " " << channel << " " << first);
        ASSERT_EQ(Ask(reader_, kind, channel, first, kStretch), Ask(held_, kind, channel, first, kStretch));
      }
  for (int32_t first = scans_ - 1; first >= 0; first -= 3 * kStretch + 5) {
    SCOPED_TRACE(first);
    ASSERT_EQ(Ask(reader_, ERead::kValues, 2, first, 900), Ask(held_, ERead::kValues, 2, first, 900));
    ASSERT_EQ(Ask(reader_, ERead::kTimes, -1, first, 900), Ask(held_, ERead::kTimes, -1, first, 900));
  }
  ASSERT_EQ(Ask(reader_, ERead::kTimes, -1, 0, scans_), Ask(held_, ERead::kTimes, -1, 0, scans_));
  ASSERT_EQ(Ask(reader_, ERead::kValues, 4, 0, scans_), Ask(held_, ERead::kValues, 4, 0, scans_));
  // A loader's pattern: each channel's status codes, then its values, for the same scans.
  CNKTFileAccess fresh;
  ASSERT_EQ(Open(fresh), kFaOk);
  CNKTFileAccess heldFresh;
  ASSERT_EQ(heldFresh.OpenBytes(bytes_), kFaOk);
  for (int32_t first = 0; first < scans_; first += 4096)
    for (int32_t channel = 0; channel < kChannels; ++channel)
      for (ERead kind : {ERead::kKinds, ERead::kCodes, ERead::kValues}) {
        SCOPED_TRACE(testing::Message() << first << " " << channel << " " << static_cast<int>(kind));
        ASSERT_EQ(Ask(fresh, kind, channel, first, 4096), Ask(heldFresh, kind, channel, first, 4096));
      }
}

// What ReadChannelsOfScans hands out for every channel: each read's code, count and buffer.
struct SChannelsAnswer {
  std::vector<SFAChannelScans> reads;  // the results and counts
  std::vector<uint16_t> codes;
  std::vector<uint8_t> values, kinds, codeBytes, streams;
  bool operator==(const SChannelsAnswer& o) const {
    if (reads.size() != o.reads.size() || codes != o.codes || values != o.values || kinds != o.kinds ||
        codeBytes != o.codeBytes || streams != o.streams)
      return false;
    for (size_t i = 0; i < reads.size(); ++i) {
      const SFAChannelScans &a = reads[i], &b = o.reads[i];
      if (a.codesResult != b.codesResult || a.valuesResult != b.valuesResult || a.kindsResult != b.kindsResult ||
          a.codesRead != b.codesRead || a.valuesRead != b.valuesRead || a.kindsRead != b.kindsRead)
        return false;
    }
    return true;
  }
};

// Every channel of `channels` asked its codes, values and kinds (`mask` bits 0, 1 and 2 say
// which; bit 3 the codes and values in the form a document keeps them, of `perScan` values of
// `widths[i]` bytes a scan) in one call, or through the single reads one after another.
SChannelsAnswer AskChannels(IFileAccess& reader, const std::vector<int32_t>& channels, int32_t first, int32_t count,
                            unsigned mask, bool together, int32_t perScan = 1,
                            const std::vector<int32_t>& widths = {}) {
  SChannelsAnswer a;
  const auto n = static_cast<size_t>(count);
  a.codes.assign(channels.size() * n * 2, 0xEEEE);
  a.values.assign(channels.size() * n * 16, 0xEE);
  a.kinds.assign(channels.size() * n, 0xEE);
  a.codeBytes.assign(channels.size() * n, 0xEE);
  a.streams.assign(channels.size() * n * 16, 0xEE);
  for (size_t i = 0; i < channels.size(); ++i) {
    SFAChannelScans c;
    c.channel = channels[i];
    if (mask & 1) c.codes = a.codes.data() + i * n * 2;
    if (mask & 2) c.values = a.values.data() + i * n * 16;
    if (mask & 4) c.kinds = a.kinds.data() + i * n;
    if (mask & 8) {
      c.codeBytes = a.codeBytes.data() + i * n;
      c.valueStreams[0] = a.streams.data() + i * n * 16;
      c.valueStreams[1] = c.valueStreams[0] + n * 8;
      c.valuesPerScan = perScan;
      c.valueBytes = i < widths.size() ? widths[i] : 8;
    }
    a.reads.push_back(c);
  }
  if (together)
    reader.ReadChannelsOfScans(first, count, a.reads.data(), static_cast<int32_t>(a.reads.size()));
  else
    for (SFAChannelScans& c : a.reads) ReadChannelScansOneByOne(reader, first, count, c);
  return a;
}

// All channels read in one call give each single read's answer: across the window's edges and
// past the last scan, with channels whose values are bytes, missing (two-state) or of a width
// no storage type has, channels outside the file, and any choice of the three reads.
TEST_P(NktSamplesOnDemand, ChannelsReadTogetherGiveEachSingleReadsAnswers) {
  test::NktFileSpec spec = spec_;
  for (uint32_t format : {uint32_t{0}, SNKTDataScan::kByteValuesBit | 2, uint32_t{3}}) {
    test::NktChannelSpec c = spec.channels.front();
    c.key.number = static_cast<uint16_t>(spec.channels.size() + 1);
    c.format = format;
    spec.channels.push_back(c);
  }
  const std::vector<uint8_t> bytes = test::BuildNktFile(spec);
  const std::string path = folder_.path() + "/mixed.nkt";
  ASSERT_TRUE(test::WriteFile(path.c_str(), bytes));
  CNKTFileAccess onDemand, held, single;
  ASSERT_EQ(onDemand.Open(Utf8ToUtf16(path).c_str()), kFaOk);
  ASSERT_TRUE(SampleReadsOnDemand(onDemand));
  ASSERT_EQ(held.OpenBytes(bytes), kFaOk);
  ASSERT_EQ(single.OpenBytes(bytes), kFaOk);
  _SFADeviceInfo device;
  ASSERT_EQ(held.GetDeviceInfo(&device), kFaOk);
  const int32_t scans = device.dataCount;
  std::vector<int32_t> channels = {-1};
  // The bytes of a value as ReadChannelValues gives them: one for a two-state channel.
  std::vector<int32_t> widths = {2};
  for (int32_t c = 0; c <= static_cast<int32_t>(spec.channels.size()); ++c) {
    channels.push_back(c);
    SNKTDataScan e;
    e.format = c < static_cast<int32_t>(spec.channels.size()) ? spec.channels[static_cast<size_t>(c)].format : 2;
    widths.push_back(e.ValueBytes() == 0 ? 1 : static_cast<int32_t>(e.ValueBytes()));
  }
  const int32_t perScan = spec.ValuesPerScan();
  constexpr int32_t kStretch = 5000;
  for (int32_t first = 0; first < scans + kStretch; first += kStretch)
    for (unsigned mask : {7u, 1u, 2u, 4u, 5u, 12u, 8u, 9u}) {
      SCOPED_TRACE(testing::Message() << first << " " << mask);
      const SChannelsAnswer expected = AskChannels(single, channels, first, kStretch, mask, false, perScan, widths);
      ASSERT_EQ(AskChannels(onDemand, channels, first, kStretch, mask, true, perScan, widths), expected);
      ASSERT_EQ(AskChannels(held, channels, first, kStretch, mask, true, perScan, widths), expected);
    }
  // Streams asked of the wrong values per scan are read one by one, as the single reads give.
  ASSERT_EQ(AskChannels(held, channels, 0, 100, 12, true, 3 - perScan, widths),
            AskChannels(single, channels, 0, 100, 12, false, 3 - perScan, widths));
  for (int32_t first : {-1, scans - 1}) {
    SCOPED_TRACE(first);
    ASSERT_EQ(AskChannels(onDemand, channels, first, 3, 7, true), AskChannels(single, channels, first, 3, 7, false));
  }
  // The file cut short: every channel's reads give the read failure, as single reads do.
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(bytes.size() / 2)), 0);
  const int32_t lost = scans / 4 * 3;
  const SChannelsAnswer cut = AskChannels(onDemand, channels, lost, kStretch, 15, true, perScan, widths);
  EXPECT_EQ(cut, AskChannels(onDemand, channels, lost, kStretch, 15, false, perScan, widths));
  EXPECT_EQ(cut.reads[1].codesResult, kFaReadFailure);
  EXPECT_EQ(cut.reads[1].valuesResult, kFaReadFailure);
  EXPECT_EQ(cut.reads[1].kindsResult, kFaReadFailure);
}

// All channels read together on several threads, each thread reading and decoding pieces of
// the records: the answers and bytes of one thread, whatever the threads and the size of the
// pieces, for calls of less than a piece, of several pieces and across the window's
// stretches; and the file cut short at any edge of those stretches (or inside one) leaves the
// same answers and bytes as the reads through the window, and the same single reads after.
TEST_P(NktSamplesOnDemand, ChannelsReadOnSeveralThreadsGiveOneThreadsAnswers) {
  std::vector<int32_t> channels, widths;
  for (int32_t c = 0; c < kChannels; ++c) {
    SNKTDataScan e;
    e.format = spec_.channels[static_cast<size_t>(c)].format;
    channels.push_back(c);
    widths.push_back(static_cast<int32_t>(e.ValueBytes()));
  }
  const int32_t perScan = spec_.ValuesPerScan();
  uint32_t recordSize = 0;
  test::NktScanEntries(spec_, recordSize);
  const auto stretch = static_cast<int32_t>(CNKTSampleDataBlock::kWindowBytes / recordSize);
  const auto open = [&](CNKTFileAccess& reader, int threads, size_t pieceBytes) {
    reader.SetSampleReadThreads(threads, pieceBytes);
    return Open(reader);
  };
  CNKTFileAccess one;
  ASSERT_EQ(open(one, 1, 0), kFaOk);
  const int32_t asks[][2] = {
      {0, 100}, {0, 2048}, {1234, stretch + 17}, {scans_ / 2, 3 * stretch + 5}, {scans_ - 3000, 5000}};
  for (int threads : {2, 3, 7})
    for (size_t pieceBytes : {size_t{1}, size_t{5000}, size_t{0}}) {
      CNKTFileAccess many;
      ASSERT_EQ(open(many, threads, pieceBytes), kFaOk);
      for (const auto& ask : asks)
        for (unsigned mask : {7u, 12u}) {
          SCOPED_TRACE(testing::Message() << threads << " " << pieceBytes << " " << ask[0] << " " << mask);
          ASSERT_EQ(AskChannels(many, channels, ask[0], ask[1], mask, true, perScan, widths),
                    AskChannels(one, channels, ask[0], ask[1], mask, true, perScan, widths));
        }
    }
  // The cuts need the place of the records in the file: found by their first bytes where the
  // body lies unscrambled.
  if (spec_.secured) return;
  const std::vector<uint8_t> records = test::NktSampleBody(spec_);
  const auto found = std::search(bytes_.begin(), bytes_.end(), records.begin(), records.begin() + 4 * recordSize);
  ASSERT_NE(found, bytes_.end());
  const auto body = static_cast<uint64_t>(found - bytes_.begin());
  const int32_t first = 1000, count = 3 * stretch;
  std::vector<uint64_t> cuts = {body + uint64_t{first} * recordSize,
                                body + (uint64_t{first} + stretch / 2) * recordSize};
  for (int32_t k = 1; k <= 3; ++k) {
    const uint64_t end = body + (uint64_t{first} + uint64_t{static_cast<uint32_t>(k * stretch)}) * recordSize;
    for (uint64_t at : {end - 1, end, end + 1, end + 3, end + 4}) cuts.push_back(at);
  }
  for (uint64_t cut : cuts) {
    SCOPED_TRACE(cut);
    ASSERT_TRUE(test::WriteFile(path_.c_str(), bytes_));
    CNKTFileAccess single, several;
    ASSERT_EQ(open(single, 1, 0), kFaOk);
    ASSERT_EQ(open(several, 7, 1), kFaOk);
    ASSERT_EQ(::truncate(path_.c_str(), static_cast<off_t>(cut)), 0);
    ASSERT_EQ(AskChannels(several, channels, first, count, 7, true, perScan, widths),
              AskChannels(single, channels, first, count, 7, true, perScan, widths));
    ASSERT_EQ(Ask(several, ERead::kValues, 1, first, count), Ask(single, ERead::kValues, 1, first, count));
  }
  ASSERT_TRUE(test::WriteFile(path_.c_str(), bytes_));
}

TEST_P(NktSamplesOnDemand, TheFileStaysOpenWhileItsSamplesAreHeld) {
  const int before = OpenFileDescriptors();
  {
    CNKTFileAccess reader;
    ASSERT_EQ(Open(reader), kFaOk);
    EXPECT_EQ(OpenFileDescriptors(), before + 1);
    reader.Close();
    EXPECT_EQ(OpenFileDescriptors(), before);
    ASSERT_EQ(Open(reader), kFaOk);
    // Opening again lets the first handle go.
    ASSERT_EQ(Open(reader), kFaOk);
    EXPECT_EQ(OpenFileDescriptors(), before + 1);
  }
  EXPECT_EQ(OpenFileDescriptors(), before);
  // Below the size from which samples are read on demand, nothing stays open.
  CNKTFileAccess small;
  small.SetSamplesOnDemandFrom(bytes_.size());
  ASSERT_EQ(Open(small), kFaOk);
  EXPECT_FALSE(SampleReadsOnDemand(small));
  EXPECT_EQ(OpenFileDescriptors(), before);
}

TEST_P(NktSamplesOnDemand, ADamagedSampleBodyIsToldAsWhenHeld) {
  std::vector<uint8_t> damaged = bytes_;
  damaged[damaged.size() / 2] ^= 0x10;
  ASSERT_TRUE(test::WriteFile(path_.c_str(), damaged));
  CNKTFileAccess reader, held;
  ASSERT_EQ(Open(reader), kFaOk);
  ASSERT_TRUE(SampleReadsOnDemand(reader));
  ASSERT_EQ(held.OpenBytes(damaged), kFaOk);
  _SFADeviceInfo a, b;
  ASSERT_EQ(reader.GetDeviceInfo(&a), kFaOk);
  ASSERT_EQ(held.GetDeviceInfo(&b), kFaOk);
  EXPECT_NE(b.damageState, 0);
  EXPECT_EQ(a.damageState, b.damageState);
  EXPECT_EQ(Ask(reader, ERead::kValues, 1, 0, scans_), Ask(held, ERead::kValues, 1, 0, scans_));
}

// Another program cuts the file short after the open: what the file still holds reads as
// before, what it lost gives the read failure code, with every kind of read and on the
// loader's side-by-side pattern, and nothing reads beyond the file.
TEST_P(NktSamplesOnDemand, AFileCutShortAfterTheOpenGivesTheReadFailure) {
  CNKTFileAccess cut;
  ASSERT_EQ(Open(cut), kFaOk);
  ASSERT_EQ(::truncate(path_.c_str(), static_cast<off_t>(bytes_.size() / 2)), 0);
  EXPECT_EQ(Ask(reader_, ERead::kValues, 0, 0, 500), Ask(held_, ERead::kValues, 0, 0, 500));
  for (ERead kind : {ERead::kValues, ERead::kCodes, ERead::kCodesEx, ERead::kKinds, ERead::kTimes}) {
    SCOPED_TRACE(static_cast<int>(kind));
    EXPECT_EQ(Ask(reader_, kind, 1, 0, scans_).code, kFaReadFailure);
    EXPECT_EQ(Ask(reader_, kind, 1, scans_ - 10, 10).code, kFaReadFailure);
  }
  // Cut to nothing: every read that needs the file fails, side by side too (a reader that
  // has read nothing since its open holds no records).
  ASSERT_EQ(::truncate(path_.c_str(), 0), 0);
  CNKTFileAccess other;
  ASSERT_EQ(Open(other), kFaReadFailure);
  for (int32_t first : {0, 4096, scans_ - 4096})
    for (int32_t channel = 0; channel < kChannels; ++channel)
      for (ERead kind : {ERead::kKinds, ERead::kCodes, ERead::kValues}) {
        SCOPED_TRACE(testing::Message() << first << " " << channel << " " << static_cast<int>(kind));
        EXPECT_EQ(Ask(cut, kind, channel, first, 4096).code, kFaReadFailure);
      }
  EXPECT_EQ(Ask(cut, ERead::kTimes, -1, 0, 10).code, kFaReadFailure);
  // Once the file is whole again, the reader reads it as before.
  ASSERT_TRUE(test::WriteFile(path_.c_str(), bytes_));
  EXPECT_EQ(Ask(reader_, ERead::kValues, 3, 100, 30000), Ask(held_, ERead::kValues, 3, 100, 30000));
}

// A body large enough to be read and checked in pieces on several threads: whole or damaged
// anywhere (at the file's ends, at the edges of a piece and of a stretch read into a thread's
// buffer, in the trailer and in the stored CRC), it is told as a reader holding it tells it,
// and a file cut short before the open fails as a held read of the same bytes does.
TEST(NktSamplesOnDemandLarge, TheCrcOfThePiecesTellsDamageAsWhenHeld) {
  test::TempFolder folder("nkt_on_demand_large");
  ASSERT_TRUE(folder.ok());
  const std::string path = folder.path() + "/large.nkt";
  const test::NktFileSpec spec = test::LargeNktFile(12u << 20, 5);
  const std::vector<uint8_t> whole = test::BuildNktFile(spec);
  ASSERT_GT(whole.size(), size_t{kCrcBehindReadBytes} + (2u << 20));
  // Where the sample body starts: its record data lies in the file as built (plain, unscrambled).
  const std::vector<uint8_t> data = test::NktSampleBody(spec);
  const auto found = std::search(whole.begin(), whole.end(), data.begin(), data.begin() + 4096);
  ASSERT_NE(found, whole.end());
  const auto body = static_cast<size_t>(found - whole.begin());
  ASSERT_TRUE(std::equal(data.begin(), data.end(), whole.begin() + static_cast<std::ptrdiff_t>(body)));
  // The checked bytes: the record data and the trailer up to its stored CRC.
  const size_t covered = data.size() + kBlockTrailerSize - 2;
  constexpr size_t kPiece = size_t{1} << 20, kStretch = size_t{128} << 10;
  const size_t damages[] = {0,
                            whole.size() / 3,
                            whole.size() - 4096,
                            body,
                            body + 1,
                            body + kStretch - 1,
                            body + kStretch,
                            body + kPiece - 1,
                            body + kPiece,
                            body + kPiece + 1,
                            body + 5 * kPiece + 7,
                            body + covered / kPiece * kPiece,
                            body + covered - 1,
                            body + covered,
                            body + covered + 1};
  for (size_t at : damages) {
    std::vector<uint8_t> bytes = whole;
    if (at) bytes[at] ^= 0x01;
    SCOPED_TRACE(testing::Message() << "damage at " << at << ", body at " << body);
    ASSERT_TRUE(test::WriteFile(path.c_str(), bytes));
    CNKTFileAccess reader, held;
    ASSERT_EQ(reader.Open(Utf8ToUtf16(path).c_str()), kFaOk);
    ASSERT_TRUE(SampleReadsOnDemand(reader));
    ASSERT_EQ(held.OpenBytes(bytes), kFaOk);
    _SFADeviceInfo a, b;
    ASSERT_EQ(reader.GetDeviceInfo(&a), kFaOk);
    ASSERT_EQ(held.GetDeviceInfo(&b), kFaOk);
    EXPECT_EQ(b.damageState, at ? 1 : 0);
    EXPECT_EQ(a.damageState, b.damageState);
    EXPECT_EQ(Ask(reader, ERead::kValues, 4, 0, 100000), Ask(held, ERead::kValues, 4, 0, 100000));
  }
  // Cut short before the open reads it, inside a piece, at a piece's edge, before the stored
  // CRC and inside it: the open answers as a held read does.
  for (size_t keep : {whole.size() - 4096, body + 1, body + kPiece, body + kPiece + 1, body + covered,
                      body + covered + 1}) {
    SCOPED_TRACE(testing::Message() << "cut to " << keep);
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep));
    ASSERT_TRUE(test::WriteFile(path.c_str(), cut));
    CNKTFileAccess reader, held;
    EXPECT_EQ(reader.Open(Utf8ToUtf16(path).c_str()), held.OpenBytes(cut));
  }
}

}  // namespace
}  // namespace ost
