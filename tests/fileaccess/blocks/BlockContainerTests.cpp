#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "fileaccess/blocks/BlockFactory.h"
#include "fileaccess/blocks/BlockMemory.h"
#include "fileaccess/blocks/FileBlock.h"
#include "fileaccess/blocks/nl/NlBlockFactory.h"
#include "fileaccess/blocks/zy/ZyBlockFactory.h"
#include "fileaccess/blocks/zy/ZyBlocks.h"
#include "foundation/BlockScrambler.h"
#include "foundation/ByteOrder.h"
#include "foundation/ByteView.h"
#include "foundation/Crc16.h"
#include "platform/TextCodec.h"
#include "tests/support/BlockFileBuilder.h"

namespace ost {
namespace {

using test::BlockFileBuilder;
using test::BlockSpec;
using test::Compound;
using test::Single;

constexpr uint32_t kKey = 0x12345678;

struct ReadResult {
  int result = 0;
  int32_t damage = 0;
  std::vector<std::unique_ptr<CFileBlock>> blocks;
};

ReadResult ReadAll(const std::vector<uint8_t>& bytes) {
  ReadResult r;
  CMemoryBlockInput input(bytes);
  r.result = ReadBlockSequence(input, GetNktBlockFactory(), r.blocks, r.damage);
  return r;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
  std::vector<uint8_t> out;
  for (int b : v) out.push_back(static_cast<uint8_t>(b));
  return out;
}

std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7);
  return v;
}

// A file with nested compounds, unknown ids, scrambled and plain single blocks. The ids have no
// block class, so every block stays a placeholder that keeps its bytes as read.
std::vector<BlockSpec> SampleFile() {
  BlockSpec scrambled = Single(0x7D006300, Pattern(37, 3));
  scrambled.scrambled = true;
  BlockSpec noTrailer = Single(0x7E000100, Pattern(12, 9));
  noTrailer.trailer = false;
  BlockSpec further = Single(0x7E000200, Pattern(16, 1));
  further.further = 0xCAFEBABE;
  return {
      Single(0x7D000100, Pattern(16, 0x40)),
      Compound(0x7D006100, {Compound(0x7D006200, {scrambled, Single(0x7D006400, Pattern(144, 5))}),
                            Compound(0x7D006200, {Single(0x7D006300, {})})}),
      noTrailer,
      further,
      Compound(0x7F000100, {}),
  };
}

std::vector<uint8_t> Rewrite(const ReadResult& r, const uint8_t* key, int keyLength) {
  test::CMemoryBlockSerializer out;
  EXPECT_TRUE(out.Create());
  for (const auto& b : r.blocks) EXPECT_TRUE(b->Write(out, key, keyLength));
  EXPECT_TRUE(out.Close());
  return out.Bytes();
}

TEST(BlockHeader, BothByteOrdersParseToTheSameValuesWithTheirOwnCrc) {
  BlockSpec b = Single(0x02001300, Pattern(20, 2), 0x01020400);
  b.further = 0x01020304;
  auto big = BlockFileBuilder(true).Build({b});
  auto little = BlockFileBuilder(false).Build({b});
  ASSERT_NE(0, std::memcmp(big.data(), little.data(), 24));
  SBlockHeader hb = ParseBlockHeader(big.data());
  SBlockHeader hl = ParseBlockHeader(little.data());
  for (const SBlockHeader* h : {&hb, &hl}) {
    EXPECT_EQ(h->storedId, 0x02001300u);
    EXPECT_EQ(h->bodySize, 28);
    EXPECT_TRUE(h->single);
    EXPECT_TRUE(h->trailer);
    EXPECT_EQ(h->version, 0x01020400u);
    EXPECT_EQ(h->further, 0x01020304u);
    EXPECT_EQ(h->crcMismatch, 0);
  }
  EXPECT_EQ(hb.byteOrder, 0);
  EXPECT_EQ(hl.byteOrder, 1);
  EXPECT_EQ(LoadBE16(big.data() + 22), Crc16Update(0xFFFF, 22, big.data()));
  EXPECT_EQ(LoadLE16(little.data() + 22), Crc16Update(0xFFFF, 22, little.data()));
}

TEST(BlockHeader, FlagWordDecidesSingleAndTrailer) {
  struct Case {
    uint32_t flags;
    bool single;
    bool trailer;
  };
  for (Case c : {Case{0x00000000, true, true}, Case{0x01000000, true, false}, Case{0x01010000, false, false},
                 Case{0x00010000, false, true}, Case{0x80000000, true, false}}) {
    BlockSpec b = Single(0x10, {});
    b.flags = c.flags;
    auto bytes = BlockFileBuilder(true).Build({b});
    SBlockHeader h = ParseBlockHeader(bytes.data());
    EXPECT_EQ(h.single, c.single) << std::hex << c.flags;
    EXPECT_EQ(h.trailer, c.trailer) << std::hex << c.flags;
  }
}

class BlockRoundTrip : public ::testing::TestWithParam<bool> {};

TEST_P(BlockRoundTrip, WrittenBlocksReadBackAndRewriteByteForByte) {
  const bool big = GetParam();
  auto bytes = BlockFileBuilder(big, kKey).Build(SampleFile());
  ReadResult r = ReadAll(bytes);
  ASSERT_EQ(r.result, kBlockOk);
  ASSERT_EQ(r.blocks.size(), 5u);
  EXPECT_EQ(r.damage, 0);

  // Unknown ids stay placeholders of the kind the flag word names.
  auto* channels = dynamic_cast<CCompoundBlock*>(r.blocks[1].get());
  ASSERT_NE(channels, nullptr);
  EXPECT_EQ(channels->CountChildren(0x7D006200), 2);
  auto* first = dynamic_cast<CCompoundBlock*>(channels->FindChild(0x7D006200, 0));
  ASSERT_NE(first, nullptr);
  auto* info = dynamic_cast<CSingleBlock*>(first->FindChild(0x7D006300, 0));
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->IsScrambled());
  EXPECT_EQ(channels->FindChild(0x7D006200, 2), nullptr);
  EXPECT_FALSE(r.blocks[2]->HasTrailer());
  EXPECT_EQ(r.blocks[3]->GetFurtherWord(), 0xCAFEBABEu);

  uint8_t key[4];
  StoreLE32(key, kKey);
  for (auto& b : r.blocks) ASSERT_EQ(b->Decode(key, 4), kBlockOk);
  // Decoding unscrambles the data in place.
  ASSERT_EQ(info->DataSize(), 37);
  EXPECT_TRUE(std::equal(info->Data().begin(), info->Data().end(), Pattern(37, 3).begin()));

  EXPECT_EQ(Rewrite(r, key, 4), bytes);
}

TEST_P(BlockRoundTrip, TheFileWriterProducesTheSameFile) {
  auto bytes = BlockFileBuilder(GetParam(), kKey).Build(SampleFile());
  ReadResult r = ReadAll(bytes);
  ASSERT_EQ(r.result, kBlockOk);
  uint8_t key[4];
  StoreLE32(key, kKey);
  for (auto& b : r.blocks) ASSERT_EQ(b->Decode(key, 4), kBlockOk);

  auto path = std::filesystem::temp_directory_path() / ("blocks-" + std::to_string(::getpid()) + ".bin");
  CAtomicBlockFileWriter writer;
  writer.SetPath(CString(Utf8ToUtf16(path.string())));
  ASSERT_TRUE(writer.Create());
  for (auto& b : r.blocks) ASSERT_TRUE(b->Write(writer, key, 4));
  ASSERT_TRUE(writer.Close());
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  EXPECT_EQ(written, bytes);
}

TEST_P(BlockRoundTrip, RewritingUnderANewKeyKeepsTheContent) {
  auto bytes = BlockFileBuilder(GetParam(), kKey).Build(SampleFile());
  ReadResult r = ReadAll(bytes);
  uint8_t key[4], newKey[4];
  StoreLE32(key, kKey);
  StoreLE32(newKey, 42);
  for (auto& b : r.blocks) ASSERT_EQ(b->Decode(key, 4), kBlockOk);
  EXPECT_EQ(Rewrite(r, newKey, 4), BlockFileBuilder(GetParam(), 42).Build(SampleFile()));
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, BlockRoundTrip, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "BigEndian" : "HostOrder"; });

TEST(SingleBlock, ABodyOfOnlyItsTrailerHasNoDataAndItsCrcCoversTheTrailerStart) {
  auto bytes = BlockFileBuilder(true).Build({Single(0x01000100, {})});
  ASSERT_EQ(bytes.size(), 32u);
  uint8_t zeros[6] = {};
  EXPECT_EQ(LoadBE16(bytes.data() + 30), Crc16Update(0xFFFF, 6, zeros));
  ReadResult r = ReadAll(bytes);
  ASSERT_EQ(r.result, kBlockOk);
  auto* s = dynamic_cast<CSingleBlock*>(r.blocks[0].get());
  EXPECT_EQ(s->DataSize(), 0);
  EXPECT_TRUE(s->HasDataSize(0));
  EXPECT_EQ(s->HasCrcError(), 0);
}

TEST(SingleBlock, CrcMismatchesAreFlaggedAndTravelUpWithoutStoppingTheRead) {
  BlockSpec badBody = Single(0x20, Pattern(8, 1));
  badBody.badBodyCrc = true;
  BlockSpec badHeader = Single(0x22, Pattern(8, 1));
  badHeader.badHeaderCrc = true;
  BlockSpec both = badHeader;
  both.badBodyCrc = true;
  auto bytes = BlockFileBuilder(true).Build({Single(0x24, {1}), Compound(0x26, {badBody}), badHeader, both});
  ReadResult r = ReadAll(bytes);
  ASSERT_EQ(r.result, kBlockOk);
  ASSERT_EQ(r.blocks.size(), 4u);
  EXPECT_EQ(r.blocks[0]->HasCrcError(), 0);
  EXPECT_EQ(r.blocks[1]->HasCrcError(), 1);  // from its child
  EXPECT_EQ(r.blocks[2]->HasCrcError(), 1);
  EXPECT_EQ(r.blocks[3]->HasCrcError(), 1);  // header flag; the body is then not checked
  EXPECT_EQ(r.damage, 1);
}

TEST(SingleBlock, TrailerBytesOtherThanTheCrcAreWrittenAsZero) {
  BlockSpec b = Single(0x30, Pattern(4, 1));
  b.trailerPrefix = {9, 9, 9};
  auto bytes = BlockFileBuilder(false).Build({b});
  ReadResult r = ReadAll(bytes);
  ASSERT_EQ(r.result, kBlockOk);
  EXPECT_EQ(r.blocks[0]->HasCrcError(), 0);  // the CRC covers those bytes as stored
  ASSERT_EQ(r.blocks[0]->Decode(nullptr, 0), kBlockOk);
  EXPECT_EQ(Rewrite(r, nullptr, 0), BlockFileBuilder(false).Build({Single(0x30, Pattern(4, 1))}));
}

TEST(SingleBlock, ScrambledBodiesNeedAFourByteKey) {
  BlockSpec s = Single(0x40, Pattern(16, 1));
  s.scrambled = true;
  auto bytes = BlockFileBuilder(true, 7).Build({s, Single(0x42, Pattern(16, 1))});
  ReadResult r = ReadAll(bytes);
  ASSERT_EQ(r.result, kBlockOk);
  uint8_t key[4] = {7, 0, 0, 0};
  EXPECT_EQ(r.blocks[0]->Decode(nullptr, 0), kBlockBadArgument);
  EXPECT_EQ(r.blocks[0]->Decode(key, 3), kBlockBadArgument);
  EXPECT_EQ(r.blocks[1]->Decode(nullptr, 0), kBlockOk);
  EXPECT_EQ(r.blocks[1]->Decode(key, 3), kBlockOk);
  // A scrambled body that was never decoded cannot be written under any key.
  test::CMemoryBlockSerializer out;
  out.Create();
  EXPECT_FALSE(r.blocks[0]->Write(out, key, 4));
}

TEST(SingleBlock, ScrambledBodyWithoutTrailerUsesTheSameRangeBothWays) {
  BlockSpec s = Single(0x44, Pattern(21, 1));
  s.scrambled = true;
  s.trailer = false;
  auto bytes = BlockFileBuilder(true, 99).Build({s});
  ReadResult r = ReadAll(bytes);
  ASSERT_EQ(r.result, kBlockOk);
  uint8_t key[4] = {99, 0, 0, 0};
  ASSERT_EQ(r.blocks[0]->Decode(key, 4), kBlockOk);
  auto* b = dynamic_cast<CSingleBlock*>(r.blocks[0].get());
  auto plain = Pattern(21, 1);
  EXPECT_TRUE(std::equal(b->Data().begin(), b->Data().end(), plain.begin()));
  EXPECT_EQ(Rewrite(r, key, 4), bytes);
}

TEST(SingleBlock, ResizeKeepsDataAndTrailer) {
  auto bytes = BlockFileBuilder(true).Build({Single(0x50, Bytes({1, 2, 3, 4}))});
  ReadResult r = ReadAll(bytes);
  auto* b = dynamic_cast<CSingleBlock*>(r.blocks[0].get());
  const std::vector<uint8_t> trailer(b->Body() + 4, b->Body() + 12);
  ASSERT_TRUE(b->Resize(20));
  EXPECT_EQ(b->GetBodySize(), 20);
  EXPECT_EQ(std::vector<uint8_t>(b->Body(), b->Body() + 4), Bytes({1, 2, 3, 4}));
  EXPECT_EQ(std::vector<uint8_t>(b->Body() + 4, b->Body() + 12), std::vector<uint8_t>(8, 0));
  EXPECT_EQ(std::vector<uint8_t>(b->Body() + 12, b->Body() + 20), trailer);
  EXPECT_TRUE(b->Resize(0));
  EXPECT_EQ(b->GetBodySize(), 20);
}

// A body of some megabytes (the samples of a long recording) is held apart from the small ones:
// it reads, checks its CRC, resizes up (zeros between data and trailer) and down, and writes
// back as a small one does.
TEST(SingleBlock, ALargeBodyReadsResizesAndWritesBackAsASmallOne) {
  const std::vector<uint8_t> data = Pattern(3u << 20, 5);
  auto bytes = BlockFileBuilder(true).Build({Single(0x50, data)});
  ReadResult r = ReadAll(bytes);
  ASSERT_EQ(r.result, kBlockOk);
  EXPECT_EQ(r.damage, 0);
  auto* b = dynamic_cast<CSingleBlock*>(r.blocks[0].get());
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->Decode(nullptr, 0), kBlockOk);
  EXPECT_TRUE(std::equal(b->Data().begin(), b->Data().end(), data.begin(), data.end()));
  EXPECT_EQ(Rewrite(r, nullptr, 0), bytes);
  const std::vector<uint8_t> trailer(b->Body() + data.size(), b->Body() + data.size() + 8);
  ASSERT_TRUE(b->Resize(static_cast<int32_t>(data.size() + (2u << 20) + 8)));
  EXPECT_TRUE(std::equal(data.begin(), data.end(), b->Body()));
  const uint8_t* grown = b->Body() + data.size();
  EXPECT_TRUE(std::all_of(grown, grown + (2u << 20), [](uint8_t v) { return v == 0; }));
  EXPECT_EQ(std::vector<uint8_t>(grown + (2u << 20), grown + (2u << 20) + 8), trailer);
  ASSERT_TRUE(b->Resize(108));
  EXPECT_TRUE(std::equal(data.begin(), data.begin() + 100, b->Body()));
  EXPECT_EQ(std::vector<uint8_t>(b->Body() + 100, b->Body() + 108), trailer);
}

// An input that claims every byte of its data but stops handing them out at `limit`, as a file
// that shrinks during the read does.
class CShrinkingInput final : public CBlockInput {
 public:
  CShrinkingInput(std::span<const uint8_t> data, size_t limit) : data_(data), limit_(limit) {}
  uint32_t Read(void* buffer, uint32_t n) override {
    const size_t give = pos_ < limit_ ? std::min<size_t>(n, limit_ - pos_) : 0;
    std::memcpy(buffer, data_.data() + pos_, give);
    pos_ += n;
    return static_cast<uint32_t>(give);
  }
  uint64_t Remaining() const override { return pos_ < data_.size() ? data_.size() - pos_ : 0; }

 private:
  std::span<const uint8_t> data_;
  size_t limit_;
  size_t pos_ = 0;
};

// A body long enough to have its CRC run beside the read (and its pages faulted in ahead of it)
// gets the damage flag exactly as a small one: around the size where that starts, a byte changed
// anywhere in the checked part or in the stored CRC is found, and a read cut short anywhere is
// a read failure, never a wait.
TEST(SingleBlock, ALongBodysCrcBesideTheReadFindsEveryChangedByte) {
  for (const size_t dataSize : {size_t{kCrcBehindReadBytes} - 7, size_t{kCrcBehindReadBytes} - 6,
                                size_t{kCrcBehindReadBytes} + (300u << 10) + 5}) {
    SCOPED_TRACE(dataSize);
    const std::vector<uint8_t> data = Pattern(dataSize, 3);
    const std::vector<uint8_t> bytes = BlockFileBuilder(true).Build({Single(0x50, data)});
    const size_t bodyAt = bytes.size() - (dataSize + kBlockTrailerSize);
    {
      ReadResult r = ReadAll(bytes);
      ASSERT_EQ(r.result, kBlockOk);
      EXPECT_EQ(r.damage, 0);
      auto* b = dynamic_cast<CSingleBlock*>(r.blocks[0].get());
      ASSERT_NE(b, nullptr);
      EXPECT_TRUE(std::equal(data.begin(), data.end(), b->Body()));
    }
    for (const size_t at : {size_t{0}, dataSize / 2, dataSize - 1, dataSize + kBlockTrailerSize - 1}) {
      SCOPED_TRACE(at);
      std::vector<uint8_t> changed = bytes;
      changed[bodyAt + at] ^= 0x10;
      ReadResult r = ReadAll(changed);
      EXPECT_EQ(r.result, kBlockOk);
      EXPECT_NE(r.damage, 0);
    }
    for (const size_t cut : {size_t{1}, size_t{256u << 10}, dataSize / 2, dataSize + kBlockTrailerSize - 1}) {
      SCOPED_TRACE(cut);
      CShrinkingInput input(bytes, bodyAt + cut);
      std::vector<std::unique_ptr<CFileBlock>> blocks;
      int damage = 0;
      EXPECT_EQ(ReadBlockSequence(input, GetNktBlockFactory(), blocks, damage), kBlockReadFailure);
    }
  }
}

// A body of one stretch is read in one step, a longer one a stretch at a time: on both sides of
// that size, with and without a trailer, with a good or a changed body, a bad header CRC, the
// CRC checks off, and the input cut inside the body, the read answers as the stretch rule does:
// the body's bytes as stored, and the damage flag exactly when the header CRC failed or, for a
// checked body, when the standalone rule (CheckBodyCrc) finds the trailer's CRC wrong.
TEST(SingleBlock, BodiesOfOneStretchAndOfManyReadAndCheckAlike) {
  constexpr size_t kStretch = 256u << 10;
  int damaged = 0, cut = 0;
  for (const size_t dataSize :
       {size_t{0}, size_t{1}, size_t{40}, kStretch - 9, kStretch - 8, kStretch - 7, kStretch, kStretch + 1})
    for (bool trailer : {true, false})
      for (int fault = 0; fault < 5; ++fault)
        for (bool checks : {true, false}) {
          SCOPED_TRACE(std::to_string(dataSize) + " " + std::to_string(trailer) + " " + std::to_string(fault) + " " +
                       std::to_string(checks));
          BlockSpec spec = Single(0x50, Pattern(dataSize, 5));
          spec.trailer = trailer;
          spec.badHeaderCrc = fault == 3;
          std::vector<uint8_t> bytes = BlockFileBuilder(true).Build({spec});
          const size_t bodySize = bytes.size() - kBlockHeaderSize;
          // A changed first or last byte of the body (with a trailer, the last is the stored CRC's).
          if (fault == 1 && bodySize > 0) bytes[kBlockHeaderSize] ^= 0x21;
          if (fault == 2 && bodySize > 0) bytes.back() ^= 0x04;
          const size_t limit = fault == 4 ? kBlockHeaderSize + bodySize / 2 : bytes.size();
          CShrinkingInput input(bytes, limit);
          input.SetChecksCrc(checks);
          std::vector<std::unique_ptr<CFileBlock>> blocks;
          int damage = 0;
          const int r = ReadBlockSequence(input, GetNktBlockFactory(), blocks, damage);
          if (limit < bytes.size()) {
            EXPECT_EQ(r, kBlockReadFailure);
            ++cut;
            continue;
          }
          ASSERT_EQ(r, kBlockOk);
          ASSERT_EQ(blocks.size(), 1u);
          const auto* b = dynamic_cast<const CSingleBlock*>(blocks[0].get());
          ASSERT_NE(b, nullptr);
          ASSERT_EQ(static_cast<size_t>(b->GetBodySize()), bodySize);
          EXPECT_TRUE(std::equal(bytes.begin() + kBlockHeaderSize, bytes.end(), b->Body()));
          const bool headerBad = checks && fault == 3;
          const bool expected = headerBad || (checks && trailer && !CheckBodyCrc(*b));
          EXPECT_EQ(b->HasCrcError(), expected ? 1 : 0);
          EXPECT_EQ(damage, expected ? 1 : 0);
          damaged += expected;
        }
  // The cases reach damaged bodies and cut ones.
  EXPECT_GT(damaged, 0);
  EXPECT_GT(cut, 0);
}

// The index of a block list by id: each id's blocks in file order whatever id they stand
// among, found with or without the scrambled bit, counted, and a block appended after them.
// Block memory is kept by the thread that frees it: blocks read on one thread and dropped on
// another, blocks kept by a thread that ends, and more blocks freed than a thread keeps, all
// read the same file again byte for byte (the sanitizer build reports any block used after
// its release, or any kept block lost when its thread ends).
TEST(BlockMemory, BlocksMovedBetweenThreadsReadTheSameFileAgain) {
  std::vector<BlockSpec> many;
  for (int i = 0; i < 400; ++i)
    many.push_back(i % 3 == 0 ? Compound(0x7D006100, {Single(0x7D006300, Pattern(i % 50, 1))})
                              : Single(0x7D000100, Pattern(i % 70, 2)));
  const std::vector<uint8_t> bytes = BlockFileBuilder(false, kKey).Build(many);
  ReadResult onWorker;
  std::thread([&] {
    ReadResult dropped = ReadAll(bytes);  // freed on this thread, kept by it as it ends
    onWorker = ReadAll(bytes);
  }).join();
  ASSERT_EQ(onWorker.result, kBlockOk);
  EXPECT_EQ(Rewrite(onWorker, nullptr, 0), bytes);
  onWorker.blocks.clear();  // freed here: this thread keeps them
  for (int round = 0; round < 3; ++round) {
    ReadResult again = ReadAll(bytes);
    ASSERT_EQ(again.result, kBlockOk);
    EXPECT_EQ(Rewrite(again, nullptr, 0), bytes) << round;
  }
  // Sizes beyond what is kept come from the heap and go back to it.
  for (size_t size : {size_t{0}, size_t{1}, size_t{600}, size_t{1} << 20}) {
    void* memory = AllocateBlockMemory(size);
    ASSERT_NE(memory, nullptr);
    std::memset(memory, 0xAB, size);
    FreeBlockMemory(memory, size);
  }
}

TEST(BlockIdIndex, FindsAndCountsEachIdsBlocksInFileOrder) {
  std::vector<std::unique_ptr<CFileBlock>> blocks;
  for (uint32_t id : {0x700u, 0x300u, 0x701u, 0x500u, 0x700u})
    blocks.push_back(CreatePlaceholderBlock(id, 0, true, false, 0, 1, 0, 0));
  CBlockIdIndex index;
  index.Rebuild(blocks);
  EXPECT_EQ(index.Count(0x700), 3);
  EXPECT_EQ(index.Count(0x701), 3);
  EXPECT_EQ(index.Count(0x400), 0);
  EXPECT_EQ(index.Find(0x700, 0), blocks[0].get());
  EXPECT_EQ(index.Find(0x701, 1), blocks[2].get());
  EXPECT_EQ(index.Find(0x700, 2), blocks[4].get());
  EXPECT_EQ(index.Find(0x700, 3), nullptr);
  EXPECT_EQ(index.Find(0x700, -1), nullptr);
  EXPECT_EQ(index.Find(0x300, 0), blocks[1].get());
  EXPECT_EQ(index.Find(0x900, 0), nullptr);
  // An index past the id's blocks, up to far past the end of the list, finds none.
  for (const int past : {1, 2, 4, 5, 1000, INT32_MAX}) EXPECT_EQ(index.Find(0x300, past), nullptr) << past;
  EXPECT_EQ(index.Find(0x500, 1), nullptr);
  blocks.push_back(CreatePlaceholderBlock(0x300, 0, true, false, 0, 1, 0, 0));
  index.Append(blocks.back().get());
  EXPECT_EQ(index.Find(0x300, 1), blocks.back().get());
  EXPECT_EQ(index.Find(0x500, 0), blocks[3].get());
  index.Clear();
  EXPECT_EQ(index.Count(0x700), 0);

  // Few blocks and many: each id's blocks in file order either way.
  for (size_t count : {size_t{40}, size_t{300}}) {
    std::vector<std::unique_ptr<CFileBlock>> many;
    for (size_t i = 0; i < count; ++i)
      many.push_back(CreatePlaceholderBlock(static_cast<uint32_t>(((i * 5) % 7) << 8), 0, true, false, 0, 1, 0, 0));
    index.Rebuild(many);
    int seen[7] = {};
    for (size_t i = 0; i < count; ++i) {
      const uint32_t id = static_cast<uint32_t>(((i * 5) % 7) << 8);
      EXPECT_EQ(index.Find(id, seen[id >> 8]++), many[i].get()) << count << " " << i;
    }
  }
}

TEST(CompoundBlock, ChildrenMustFillTheBodyExactly) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int expected;
    size_t children;
  };
  BlockFileBuilder big(true);
  // The last child runs past the compound's declared size (the file goes on after it).
  BlockSpec shortCompound = Compound(0x60, {Single(0x62, Pattern(8, 1)), Single(0x64, Pattern(8, 2))});
  shortCompound.totalSize = 24 + 16 + 24 + 4;
  auto pastParent = big.Build({shortCompound, Single(0x66, Pattern(40, 3))});
  // The compound's declared size runs past the end of the file.
  BlockSpec longCompound = Compound(0x60, {Single(0x62, Pattern(8, 1))});
  longCompound.totalSize = 24 + 16 + 100;
  // A body too small for a child header.
  BlockSpec tiny = Compound(0x60, {});
  tiny.totalSize = 24 + 10;
  auto tinyBytes = big.Build({tiny});
  tinyBytes.resize(tinyBytes.size() + 10, 0);
  std::vector<Case> cases = {
      {"exact", big.Build({Compound(0x60, {Single(0x62, Pattern(8, 1)), Single(0x64, {})})}), kBlockOk, 1},
      {"empty", big.Build({Compound(0x60, {})}), kBlockOk, 1},
      {"past parent", pastParent, kBlockSizeMismatch, 0},
      {"past file", big.Build({longCompound}), kBlockReadFailure, 0},
      {"no room for a header", tinyBytes, kBlockSizeMismatch, 0},
  };
  for (const auto& c : cases) {
    ReadResult r = ReadAll(c.bytes);
    EXPECT_EQ(r.result, c.expected) << c.name;
    EXPECT_EQ(r.blocks.size(), c.children) << c.name;
  }
}

TEST(CompoundBlock, NestingWithoutBoundIsRefusedWithoutExhaustingTheStack) {
  auto ok = BlockFileBuilder(true).Build({test::NestedCompounds(kMaxBlockNesting)});
  EXPECT_EQ(ReadAll(ok).result, kBlockOk);
  EXPECT_EQ(ReadAll(test::NestedCompoundBytes(kMaxBlockNesting, false)).result, kBlockOk);
  auto deep = test::NestedCompoundBytes(5000, true);
  EXPECT_EQ(ReadAll(deep).result, kBlockReadFailure);
}

TEST(CompoundBlock, ModifiedAndClearReachEveryChild) {
  auto bytes = BlockFileBuilder(true).Build(SampleFile());
  ReadResult r = ReadAll(bytes);
  auto* channels = dynamic_cast<CCompoundBlock*>(r.blocks[1].get());
  auto* inner = dynamic_cast<CCompoundBlock*>(channels->FindChild(0x7D006200, 1));
  auto* leaf = dynamic_cast<CSingleBlock*>(inner->FindChild(0x7D006300, 0));
  EXPECT_FALSE(channels->IsModified());
  leaf->SetModified();
  EXPECT_TRUE(channels->IsModified());
  channels->ClearModified();
  EXPECT_FALSE(leaf->IsModified());
}

TEST(BlockSequence, HostileSizesAreRefusedBeforeAnythingIsAllocatedOrRead) {
  BlockFileBuilder big(true);
  BlockSpec below = Single(0x70, {});
  below.totalSize = 10;
  BlockSpec huge = Single(0x70, Pattern(60, 1));
  huge.totalSize = 0xFFFFFFF0u;
  BlockSpec hugeCompound = Compound(0x72, {Single(0x70, Pattern(40, 1))});
  hugeCompound.totalSize = 0x7FFFFFF0u;
  BlockSpec shortTrailer = Single(0x70, {});
  shortTrailer.totalSize = 24 + 4;
  auto shortTrailerBytes = big.Build({shortTrailer});
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int expected;
  };
  std::vector<Case> cases = {
      {"total below the header", big.Build({below}), kBlockSizeMismatch},
      {"near 4 GiB in 100 bytes", big.Build({huge}), kBlockSizeMismatch},
      {"2 GiB compound in 100 bytes", big.Build({hugeCompound}), kBlockReadFailure},
      {"trailer larger than the body", shortTrailerBytes, kBlockSizeMismatch},
      {"empty file", {}, kBlockReadFailure},
      {"half a header", std::vector<uint8_t>(12, 0), kBlockReadFailure},
  };
  for (const auto& c : cases) {
    ReadResult r = ReadAll(c.bytes);
    EXPECT_EQ(r.result, c.expected) << c.name;
  }
}

TEST(BlockSequence, BytesAfterTheLastBlockThatMakeNoHeaderAreIgnored) {
  auto bytes = BlockFileBuilder(false).Build({Single(0x80, Pattern(5, 1))});
  bytes.insert(bytes.end(), 23, 0xEE);
  ReadResult r = ReadAll(bytes);
  EXPECT_EQ(r.result, kBlockOk);
  EXPECT_EQ(r.blocks.size(), 1u);
}

// The bodies a file read makes are not zeroed before the read fills them. Each block must then
// come out as one made zeroed and read on its own does (the general path), whatever the memory
// held before: every size class of the kept block memory and of the heap, both byte orders,
// damaged bodies and headers, and bodies without a trailer. A block that is refused or cut short
// is dropped, and a body a writer makes is still zeroed.
TEST(BlockSequence, BodiesAFileReadMakesMatchZeroedBodiesReadOneByOne) {
  const size_t sizes[] = {0, 1, 7, 8, 15, 16, 17, 200, 487, 488, 489, 496, 497, 600, 4000, 70000};
  for (const bool big : {true, false}) {
    std::vector<BlockSpec> specs, dirty;
    for (size_t i = 0; i < std::size(sizes); ++i) {
      BlockSpec s = Single(0x7D000100, Pattern(sizes[i], static_cast<uint8_t>(i)));
      if (i % 4 == 1) s.badBodyCrc = true;
      if (i % 5 == 2) s.badHeaderCrc = true;
      if (i % 3 == 2) s.trailer = false;
      specs.push_back(i % 2 ? Compound(0x7D006100, {s}) : s);
      dirty.push_back(Single(0x7D000100, std::vector<uint8_t>(sizes[i] + 8, 0xA5)));
    }
    const std::vector<uint8_t> bytes = BlockFileBuilder(big).Build(specs);
    // Leaves memory of every size behind, filled with a pattern, on this thread.
    ReadAll(BlockFileBuilder(big).Build(dirty));

    ReadResult fast = ReadAll(bytes);
    ASSERT_EQ(fast.result, kBlockOk);
    ASSERT_EQ(fast.blocks.size(), specs.size());
    CMemoryBlockInput input(bytes);
    for (size_t i = 0; i < specs.size(); ++i) {
      // The general path: a zeroed block made from the header, then its own read.
      uint8_t raw[24];
      ASSERT_EQ(input.Read(raw, 24), 24u);
      std::unique_ptr<CFileBlock> slow = GetNktBlockFactory().Create(ParseBlockHeader(raw));
      ASSERT_TRUE(slow);
      ASSERT_EQ(slow->Read(input, GetNktBlockFactory()), kBlockOk);
      const CFileBlock* one = fast.blocks[i].get();
      const CFileBlock* other = slow.get();
      EXPECT_EQ(one->HasCrcError(), other->HasCrcError()) << big << " " << i;
      if (one->IsCompound()) {
        ASSERT_EQ(BlockAs<CCompoundBlock>(one)->Children().size(), 1u);
        ASSERT_EQ(BlockAs<CCompoundBlock>(other)->Children().size(), 1u);
        one = BlockAs<CCompoundBlock>(one)->Children()[0].get();
        other = BlockAs<CCompoundBlock>(other)->Children()[0].get();
      }
      const auto* a = dynamic_cast<const CSingleBlock*>(one);
      const auto* b = dynamic_cast<const CSingleBlock*>(other);
      ASSERT_TRUE(a && b);
      ASSERT_EQ(a->GetBodySize(), b->GetBodySize());
      EXPECT_EQ(a->HasCrcError(), b->HasCrcError()) << big << " " << i;
      EXPECT_EQ(0, std::memcmp(a->Body(), b->Body(), static_cast<size_t>(std::max(a->GetBodySize(), 1))))
          << big << " " << i;
    }
    EXPECT_EQ(input.Remaining(), 0u);
    EXPECT_EQ(Rewrite(fast, nullptr, 0).size(), bytes.size());

    // A file cut inside its last body: the read fails and keeps none of that block.
    ReadAll(BlockFileBuilder(big).Build(dirty));
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
    ReadResult shortRead = ReadAll(cut);
    EXPECT_EQ(shortRead.result, kBlockReadFailure);
    EXPECT_EQ(shortRead.blocks.size(), specs.size() - 1);

    // A block made outside a file read (as a writer makes one) has a zeroed body.
    ReadAll(BlockFileBuilder(big).Build(dirty));
    for (size_t size : sizes) {
      SBlockHeader h;
      h.storedId = 0x7D000100;
      h.bodySize = static_cast<int64_t>(size + 8);
      h.byteOrder = big ? 0 : 1;
      const std::unique_ptr<CFileBlock> made = GetNktBlockFactory().Create(h);
      const auto* s = dynamic_cast<const CSingleBlock*>(made.get());
      ASSERT_TRUE(s);
      EXPECT_TRUE(std::all_of(s->Body(), s->Body() + size + 8, [](uint8_t v) { return v == 0; })) << size;
    }
  }
}

TEST(BlockFactory, UnknownIdsBecomePlaceholdersByTheFlagWord) {
  auto& f = GetNktBlockFactory();
  auto compound = f.Create(0x7F001101, 0, false, false, 0x09090909, 0, 0, 0);
  auto single = f.Create(0x7F001100, 8, true, true, 0x09090909, 1, 0, 0);
  ASSERT_TRUE(compound && single);
  EXPECT_TRUE(compound->IsCompound());
  EXPECT_FALSE(single->IsCompound());
  EXPECT_TRUE(compound->Check());
  EXPECT_TRUE(single->Check());
  EXPECT_TRUE(compound->IsScrambled());
  EXPECT_EQ(compound->GetId(), 0x7F001100u);
  EXPECT_EQ(compound->GetFlags(), 0x01010000u);
  EXPECT_EQ(single->GetFlags(), 0u);
}

// Each id's class is that of its first row in the table, as a search of the rows in order finds
// it; an id without a row gets the fallback's block, or a placeholder. Checked over every row of
// each format's table, with bit 0 set, and over ids next to them that have no row.
TEST(BlockFactory, EachIdGetsTheClassOfItsFirstRowAsASearchInOrderFinds) {
  struct Case {
    const char* name;
    CTableBlockFactory& factory;
    CBlockFactory* fallback;
    uint32_t version;
  };
  const Case cases[] = {
      {"NKT", GetNktBlockFactory(), nullptr, 0x01010100},
      {"NL", GetNlBlockFactory(), &GetNktBlockFactory(), 0x01010100},
      {"Zy", GetZyBlockFactory(), nullptr, kZyBlockVersion},
  };
  for (const Case& c : cases) {
    const auto rows = c.factory.Rows();
    ASSERT_FALSE(rows.empty()) << c.name;
    std::vector<uint32_t> ids;
    for (const SBlockClassRow& row : rows)
      for (uint32_t id : {row.id, row.id | 1u, row.id + 2, row.id + 0x100, row.id ^ 0x00010000u, row.id - 0x100})
        ids.push_back(id);
    ids.insert(ids.end(), {0u, 1u, 0xFFFFFFFEu, 0x7F001100u});
    for (const uint32_t storedId : ids) {
      for (const bool single : {true, false}) {
        const uint32_t id = ClearScrambledBit(storedId);
        const auto first = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.id == id; });
        std::unique_ptr<CFileBlock> expected;
        if (first != rows.end()) expected = first->create(storedId, 16, true, c.version, 0, 0, 0);
        if (!expected && c.fallback) expected = c.fallback->Create(storedId, 16, single, true, c.version, 0, 0, 0);
        if (!expected) expected = CreatePlaceholderBlock(storedId, 16, single, true, c.version, 0, 0, 0);
        const std::unique_ptr<CFileBlock> made = c.factory.Create(storedId, 16, single, true, c.version, 0, 0, 0);
        ASSERT_TRUE(expected && made) << c.name << std::hex << " " << storedId;
        const CFileBlock& madeBlock = *made;
        const CFileBlock& expectedBlock = *expected;
        EXPECT_EQ(typeid(madeBlock), typeid(expectedBlock)) << c.name << std::hex << " " << storedId << " " << single;
        EXPECT_EQ(made->GetStoredId(), storedId);
      }
    }
  }
}

TEST(BlockVersion, TheBoundIsComparedAsASignedValue) {
  CUnknownSingleBlock ok(0x10, 8, true, 0x01010100, 0, 0, 0);
  CUnknownSingleBlock newer(0x10, 8, true, 0x01010101, 0, 0, 0);
  CUnknownSingleBlock negative(0x10, 8, true, 0x80000000, 0, 0, 0);
  EXPECT_TRUE(ok.CheckVersion(0x01010100));
  EXPECT_FALSE(newer.CheckVersion(0x01010100));
  EXPECT_TRUE(negative.CheckVersion(0x01010100));
}

TEST(StringArea, PaddingToEightBytes) {
  struct Case {
    std::string text;
    size_t padded;
  };
  for (const Case& c : {Case{"", 8}, Case{"abc", 8}, Case{"abcdefg", 8}, Case{"abcdefgh", 16}}) {
    EXPECT_EQ(PadString8(c.text, nullptr, 0), c.padded) << c.text;
    std::vector<uint8_t> out(c.padded, 0xFF);
    ASSERT_EQ(PadString8(c.text, out.data(), out.size()), c.padded);
    EXPECT_EQ(std::string(out.begin(), out.begin() + c.text.size()), c.text);
    for (size_t i = c.text.size(); i + 1 < c.padded; ++i) EXPECT_EQ(out[i], ' ');
    EXPECT_EQ(out.back(), 0);
  }
  // Too small a destination is left alone.
  uint8_t small[4] = {1, 1, 1, 1};
  EXPECT_EQ(PadString8("abc", small, 4), 8u);
  EXPECT_EQ(small[0], 1);
}

TEST(StringArea, SplitStringsStaysInsideTheArea) {
  CVarLenStrParserBlock block(0x90, 8, true, 0x01010100, 1, 0, 0);
  std::vector<uint8_t> area(16);
  PadString8("abc", area.data(), 8);
  PadString8("defg", area.data() + 8, 8);
  auto s = block.SplitStrings(area, 3);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(TrimStringBlanks(s[0]), "abc");
  EXPECT_EQ(TrimStringBlanks(s[1]), "defg");
  EXPECT_EQ(s[2], nullptr);
  // The last string lacks its NUL: it ends at the area's end.
  std::vector<uint8_t> open = {'x', 0, 'y', 'z'};
  auto t = block.SplitStrings(open, 2);
  EXPECT_STREQ(t[0], "x");
  EXPECT_STREQ(t[1], "yz");
}

}  // namespace
}  // namespace ost
