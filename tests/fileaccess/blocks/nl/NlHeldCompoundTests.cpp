// The held compounds of the NL information read against the read they stand for: the same file
// read through the information read's factory with and without holding gives the same result,
// the same damage and decoding checks, and, once each held block is made, the same blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "fileaccess/blocks/HeldCompoundBlock.h"
#include "fileaccess/blocks/SkippedBodyBlock.h"
#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "fileaccess/blocks/nl/NlBlockFactory.h"
#include "fileaccess/blocks/nl/NlChannelBlocks.h"
#include "fileaccess/blocks/nl/NlFileBlocks.h"
#include "fileaccess/blocks/nl/NlGroupBlocks.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NlFileBuilder.h"

namespace ost {
namespace {

using test::BlockFileBuilder;
using test::BlockSpec;
using test::Compound;
using test::Single;

// Both reads in ReadAll give these ids to the skipping factory, so sample data is treated alike in
// them and holding is the one difference left to compare.
constexpr uint32_t kSampleIds[] = {kNktSampleDataBlockId};

struct SRead {
  int result = -99;
  int32_t damage = -1;
  std::vector<std::unique_ptr<CFileBlock>> blocks;
};

// Reads the bytes once, held or not. The input and both factories end with this call, while
// ExpectSameRead makes the held blocks afterwards, so making a block must not need them.
SRead ReadAll(const std::vector<uint8_t>& bytes, bool hold) {
  SRead out;
  CMemoryBlockInput input(bytes);
  CSkippingBlockFactory skipping(kSampleIds, GetNlBlockFactory(), SkipListKind::kPassedOver);
  // Wraps the same skipping factory that the other read uses directly.
  CHeldCompoundFactory held(input, skipping, GetNlBlockFactory(), kNlHeldBlockIds, kNlPlainBlockIds);
  // The cast gives both arms of the conditional the base type; two different factory classes have
  // no common type by themselves, so the expression would not compile.
  out.result = ReadBlockSequence(input, hold ? static_cast<CBlockFactory&>(held) : skipping, out.blocks, out.damage);
  return out;
}

// The block the query would see: a held block as made.
CFileBlock* Seen(CFileBlock* block) {
  // Made() is what builds the real block, so calling this ends the held state. Its result may be
  // null, which ExpectSameRead checks before using it.
  if (const auto* held = dynamic_cast<const CHeldCompoundBlock*>(block)) return held->Made();
  return block;
}

// Compares two blocks and then their children, depth first. The ASSERT macros return from the
// current call only, so after a mismatch in one child the caller still goes on to its siblings.
// The place grows by one index per level, as in "block 2/1/0".
void ExpectSameBlock(const CFileBlock& a, const CFileBlock& b, const std::string& where) {
  ASSERT_EQ(typeid(a), typeid(b)) << where;
  EXPECT_EQ(a.GetStoredId(), b.GetStoredId()) << where;
  EXPECT_EQ(a.GetVersion(), b.GetVersion()) << where;
  EXPECT_EQ(a.GetBodySize(), b.GetBodySize()) << where;
  EXPECT_EQ(a.HasTrailer(), b.HasTrailer()) << where;
  EXPECT_EQ(a.GetByteOrder(), b.GetByteOrder()) << where;
  EXPECT_EQ(a.GetFurtherWord(), b.GetFurtherWord()) << where;
  EXPECT_EQ(a.HasCrcError(), b.HasCrcError()) << where;
  if (const auto* sa = dynamic_cast<const CSingleBlock*>(&a)) {
    const auto* sb = dynamic_cast<const CSingleBlock*>(&b);
    ASSERT_NE(sb, nullptr) << where;
    // Both bodies must be there or both missing, so the comparison below has two pointers to work
    // with.
    ASSERT_EQ(sa->Body() != nullptr, sb->Body() != nullptr) << where;
    if (sa->Body() && sa->GetBodySize() > 0) {
      EXPECT_EQ(std::memcmp(sa->Body(), sb->Body(), static_cast<size_t>(sa->GetBodySize())), 0) << where;
    }
  }
  if (const auto* ca = dynamic_cast<const CCompoundBlock*>(&a)) {
    const auto* cb = dynamic_cast<const CCompoundBlock*>(&b);
    ASSERT_NE(cb, nullptr) << where;
    // Stops here on a different count, since the loop indexes both lists by the first one's size.
    ASSERT_EQ(ca->Children().size(), cb->Children().size()) << where;
    for (size_t i = 0; i < ca->Children().size(); ++i)
      ExpectSameBlock(*ca->Children()[i], *cb->Children()[i], where + "/" + std::to_string(i));
  }
}

// Goes from the cheapest answers to the dearest: first what the blocks say while still held, then
// the made block against the general one, then both again after Decode, which covers the decoded
// bodies too. Making the block earlier would leave the held answers untested.
void ExpectSameRead(const std::vector<uint8_t>& bytes, const std::string& what, bool expectHeld) {
  SRead general = ReadAll(bytes, false);
  SRead held = ReadAll(bytes, true);
  // Blocks of reads that ended differently need not pair up, so a mismatch ends the case.
  ASSERT_EQ(held.result, general.result) << what;
  EXPECT_EQ(held.damage, general.damage) << what;
  ASSERT_EQ(held.blocks.size(), general.blocks.size()) << what;
  bool anyHeld = false;
  for (size_t i = 0; i < general.blocks.size(); ++i) {
    CFileBlock& g = *general.blocks[i];
    CFileBlock& h = *held.blocks[i];
    const std::string where = what + " block " + std::to_string(i);
    anyHeld = anyHeld || dynamic_cast<CHeldCompoundBlock*>(&h) != nullptr;
    EXPECT_EQ(h.HasCrcError(), g.HasCrcError()) << where;
    EXPECT_EQ(h.IsCompound(), g.IsCompound()) << where;
    EXPECT_EQ(h.Check(), g.Check()) << where;
    // The checks of the information read's decoding, without and with a key.
    EXPECT_EQ(h.DecodeCanWait(), g.DecodeCanWait()) << where;
    const uint8_t key[4] = {1, 2, 3, 4};
    // Only agreement is asked for: a refusal is a pass as long as both sides refuse with the same
    // result.
    EXPECT_EQ(h.DecodeCheck(nullptr, 0), g.DecodeCheck(nullptr, 0)) << where;
    EXPECT_EQ(h.DecodeCheck(key, 4), g.DecodeCheck(key, 4)) << where;
    CFileBlock* made = Seen(&h);
    ASSERT_NE(made, nullptr) << where;
    ExpectSameBlock(*made, g, where);
    EXPECT_EQ(made->Decode(nullptr, 0), g.Decode(nullptr, 0)) << where;
    ExpectSameBlock(*made, g, where + " decoded");
  }
  // The cases that leave the channels, groups and marks readable reach the held blocks.
  if (expectHeld && general.result == kBlockOk) {
    // Guards against a pass in which nothing was held and the general read was compared with
    // itself. Cut files and files that the general read refuses are exempt.
    EXPECT_TRUE(anyHeld) << what;
  }
}

// Finds the first top-level block of the id and does not search children. When there is none it
// records a failure and returns the first block, so the list must not be empty. The reference goes
// stale once the list itself grows.
BlockSpec& TopBlock(std::vector<BlockSpec>& blocks, uint32_t id) {
  for (BlockSpec& b : blocks)
    if (b.id == id) return b;
  ADD_FAILURE() << "no block " << id;
  return blocks.front();
}

struct SCase {
  const char* name;
  std::function<void(std::vector<BlockSpec>&)> change;
  // Cut the file this many bytes into the channels block.
  int cutInChannels = -1;
};

std::vector<SCase> Cases() {
  // The first child of the second channel. The cases that use this capture it by value, because
  // the lambda is a local that is gone when they run.
  const auto channelInfo = [](std::vector<BlockSpec>& b) -> BlockSpec& {
    return TopBlock(b, kNlChannelsBlockId).children[1].children[0];
  };
  // The second child of the third channel, so damage here lies deeper in the block than damage to
  // the second channel.
  const auto channelDisp = [](std::vector<BlockSpec>& b) -> BlockSpec& {
    return TopBlock(b, kNlChannelsBlockId).children[2].children[1];
  };
  return {
      {"as built", [](std::vector<BlockSpec>&) {}},
      {"bad header CRC of a channel information", [=](auto& b) { channelInfo(b).badHeaderCrc = true; }},
      {"bad body CRC of a display information", [=](auto& b) { channelDisp(b).badBodyCrc = true; }},
      {"bad header CRC of the channels", [](auto& b) { TopBlock(b, kNlChannelsBlockId).badHeaderCrc = true; }},
      {"bad header CRC of a channel", [](auto& b) { TopBlock(b, kNlChannelsBlockId).children[3].badHeaderCrc = true; }},
      {"bad body CRC of a message", [](auto& b) { TopBlock(b, kNlMarksBlockId).children[2].badBodyCrc = true; }},
      {"bad body CRC of group channels",
       [](auto& b) { TopBlock(b, kNlGroupsBlockId).children[0].children[1].badBodyCrc = true; }},
      {"a child larger than its compound", [=](auto& b) { channelInfo(b).totalSize = 4000; }},
      {"a child larger than the file", [=](auto& b) { channelInfo(b).totalSize = 0x00F00000; }},
      {"a child size below its header", [=](auto& b) { channelInfo(b).totalSize = 20; }},
      {"a body too short for its trailer", [=](auto& b) { channelInfo(b).totalSize = 24 + 4; }},
      {"the channels shorter than their children",
       [](auto& b) {
         // With a 24-byte header, 40 bytes are left for the children: the first channel's own
         // header and 16 bytes more.
         BlockSpec& c = TopBlock(b, kNlChannelsBlockId);
         c.totalSize = 24 + 40;
       }},
      {"a child version refused", [=](auto& b) { channelDisp(b).version = 0x7F000000; }},
      {"a message version refused", [](auto& b) { TopBlock(b, kNlMarksBlockId).children[1].version = 0x7F000000; }},
      {"the groups version refused", [](auto& b) { TopBlock(b, kNlGroupsBlockId).version = 0x7F000000; }},
      {"a scrambled child", [=](auto& b) { channelDisp(b).scrambled = true; }},
      {"a channel information flagged compound", [=](auto& b) { channelInfo(b).flags = 0x00010000; }},
      {"a message without a trailer", [](auto& b) { TopBlock(b, kNlMarksBlockId).children[0].flags = 0x01000000; }},
      {"a channel flagged single", [](auto& b) { TopBlock(b, kNlChannelsBlockId).children[0].flags = 0; }},
      {"an unknown child",
       [](auto& b) {
         TopBlock(b, kNlChannelsBlockId).children[1].children.push_back(Single(0x7A001200, {1, 2, 3, 4, 5, 6, 7, 8}));
       }},
      {"a data block among the channels",
       [](auto& b) { TopBlock(b, kNlChannelsBlockId).children.push_back(TopBlock(b, kNktDataBlockId)); }},
      {"a channels block inside a channel",
       [](auto& b) {
         // Copied before the insertion, so the inner block is the channels as built and does not
         // contain itself.
         BlockSpec inner = TopBlock(b, kNlChannelsBlockId);
         TopBlock(b, kNlChannelsBlockId).children[0].children.push_back(inner);
       }},
      {"no channels", [](auto& b) { TopBlock(b, kNlChannelsBlockId).children.clear(); }},
      {"the channels twice", [](auto& b) { b.push_back(TopBlock(b, kNlChannelsBlockId)); }},
      {"nesting without bound",
       [](auto& b) {
         BlockSpec deep = Compound(kNlChannelBlockId, {Single(kNlChannelInfoBlockId, std::vector<uint8_t>(16, 'a'))});
         // Gives 41 channels inside each other. With the channels block above and the information
         // below, the path is 43 blocks long.
         for (int i = 0; i < 40; ++i) deep = Compound(kNlChannelBlockId, {deep});
         TopBlock(b, kNlChannelsBlockId).children.push_back(deep);
       }},
      {"nesting to the bound",
       [](auto& b) {
         BlockSpec deep = Compound(kNlChannelBlockId, {Single(kNlChannelInfoBlockId, std::vector<uint8_t>(16, 'a'))});
         // Here there are 30 nested channels, so the same path is 32 blocks long.
         for (int i = 0; i < 29; ++i) deep = Compound(kNlChannelBlockId, {deep});
         TopBlock(b, kNlChannelsBlockId).children.push_back(deep);
       }},
      {"cut in a channel header", [](auto&) {}, 24 + 10},
      {"cut in a channel body", [](auto&) {}, 24 + 24 + 24 + 30},
  };
}

TEST(NlHeldCompounds, ReadAsTheirClassesReadThem) {
  for (bool big : {true, false}) {
    const auto fixture = test::RealisticNlFile(big);
    for (const SCase& c : Cases()) {
      const std::string what = std::string(c.name) + (big ? " big" : " little");
      // Built anew for each case, so one case's change does not reach the next.
      std::vector<BlockSpec> blocks = test::NlFileBlocks(fixture);
      c.change(blocks);
      std::vector<uint8_t> bytes = BlockFileBuilder(big).Build(blocks);
      if (c.cutInChannels >= 0) {
        // The channels block's place: the file's blocks before it, as built.
        std::vector<BlockSpec> before;
        // The blocks ahead of the channels, built alone, have the length at which the channels
        // block starts. The cut cases change no block, so this matches the full file.
        for (const BlockSpec& b : blocks) {
          if (b.id == kNlChannelsBlockId) break;
          before.push_back(b);
        }
        // An offset of 24 + 10 keeps the channels' header and 10 bytes of the next one. 24 + 24 +
        // 24 + 30 passes three nested headers and ends 30 bytes further on.
        bytes.resize(BlockFileBuilder(big).Build(before).size() + static_cast<size_t>(c.cutInChannels));
      }
      ExpectSameRead(bytes, what, c.cutInChannels < 0);
    }
  }
}

}  // namespace
}  // namespace ost
