// The information open holds the channels, groups and marks until a query finds them. Against
// the whole-file open of the same bytes: the same open result and damage, and the same channel,
// group and message records, whichever query comes first, on files whose held trees are damaged
// in the ways a file can be.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fileaccess/ReaderHelpers.h"
#include "fileaccess/blocks/BlockInput.h"
#include "fileaccess/blocks/nl/NlChannelBlocks.h"
#include "fileaccess/blocks/nl/NlFileBlocks.h"
#include "fileaccess/blocks/nl/NlGroupBlocks.h"
#include "fileaccess/nl/NlFileAccess.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NlFileBuilder.h"

namespace ost {
namespace {

using test::BlockFileBuilder;
using test::BlockSpec;
using test::Single;

// Record is named by the caller, and Query is a generic lambda that returns a result code and
// fills the record it is given. Both records are cleared first, because the memcmp also covers
// whatever a query leaves unwritten. The records are compared only when both queries succeed;
// otherwise it is the codes alone that must agree.
template <class Record, class Query>
void ExpectSame(CNLFileAccess& whole, CNLFileAccess& info, Query query, const std::string& what) {
  Record a, b;
  ClearRecord(a);
  ClearRecord(b);
  const int32_t ra = query(whole, &a), rb = query(info, &b);
  EXPECT_EQ(ra, rb) << what;
  if (ra == kFaOk && rb == kFaOk) {
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << what;
  }
}

// The held trees' queries, the channels first or the messages first.
void ExpectSameHeldAnswers(CNLFileAccess& whole, CNLFileAccess& info, bool messagesFirst, const std::string& what) {
  // Kept as a lambda so that the same checks can run before or after the channel and group
  // queries.
  const auto messages = [&] {
    // Both counts start at the same value, so a query that fails without writing its count still
    // compares equal on the two sides.
    int32_t na = -1, nb = -1;
    EXPECT_EQ(whole.GetMessageCount(&na), info.GetMessageCount(&nb)) << what;
    EXPECT_EQ(na, nb) << what;
    // The range is fixed, not taken from the count: -1 is below the first index, and a file that
    // gives fewer messages also has its answers past the end compared.
    for (int32_t i = -1; i <= 5; ++i) {
      ExpectSame<_SFAMessageInfo>(
          whole, info, [i](CNLFileAccess& r, auto* x) { return r.GetMessage(i, x); }, what + " message");
      ExpectSame<_SFAMessageInfoEx>(
          whole, info, [i](CNLFileAccess& r, auto* x) { return r.GetMessageEx(i, x); }, what + " message ex");
    }
  };
  // The order decides which held tree is asked for first, the marks or the channels. Both readers
  // get the same order, so a difference comes from how they were opened.
  if (messagesFirst) messages();
  for (int32_t c = -1; c <= 7; ++c)
    ExpectSame<_SFAChannelInfo>(
        whole, info, [c](CNLFileAccess& r, auto* x) { return r.GetChannelInfo(c, x); },
        what + " channel " + std::to_string(c));
  int32_t ga = -1, gb = -1;
  EXPECT_EQ(whole.GetGroupCount(&ga), info.GetGroupCount(&gb)) << what;
  EXPECT_EQ(ga, gb) << what;
  for (int32_t g = -1; g <= 3; ++g) {
    ExpectSame<_SFAGroupInfo>(
        whole, info, [g](CNLFileAccess& r, auto* x) { return r.GetGroupInfo(g, x); }, what + " group");
    // A few positions are sampled for each group index, -1 included, so a bad group with a good
    // position must also give the same code from both readers.
    for (int32_t p : {0, 1, 7, 49})
      ExpectSame<_SFAGroupChannelInfo>(
          whole, info, [g, p](CNLFileAccess& r, auto* x) { return r.GetGroupChannel(g, p, x); },
          what + " group channel");
  }
  if (!messagesFirst) messages();
  ExpectSame<_SFADeviceInfo>(
      whole, info, [](CNLFileAccess& r, auto* x) { return r.GetDeviceInfo(x); }, what + " device");
  ExpectSame<_SFAChannelCounts>(
      whole, info, [](CNLFileAccess& r, auto* x) { return r.GetChannelCounts(x); }, what + " counts");
}

// Gives the first top-level block with this id by reference, so callers change it in place. The
// reference ends when the vector grows or erases. The list must not be empty, since a failed
// search falls back to its first block.
BlockSpec& TopBlock(std::vector<BlockSpec>& blocks, uint32_t id) {
  for (BlockSpec& b : blocks)
    if (b.id == id) return b;
  // Records the failure without stopping, so a wrong id fails the test even though the caller goes
  // on to change another block.
  ADD_FAILURE() << "no block " << id;
  return blocks.front();
}

TEST(NlHeldInformation, AnswersAsTheWholeFileOpen) {
  using Change = std::function<void(std::vector<BlockSpec>&)>;
  // Each change edits the block descriptions before the bytes are built, so both readers open
  // identical bytes. The first case changes nothing and shows that the two opens agree on an
  // undamaged file.
  const std::vector<std::pair<const char*, Change>> cases = {
      {"as built", [](auto&) {}},
      {"bad body CRC of a channel information",
       [](auto& b) { TopBlock(b, kNlChannelsBlockId).children[1].children[0].badBodyCrc = true; }},
      {"bad header CRC of a group", [](auto& b) { TopBlock(b, kNlGroupsBlockId).children[1].badHeaderCrc = true; }},
      {"bad body CRC of a message", [](auto& b) { TopBlock(b, kNlMarksBlockId).children[3].badBodyCrc = true; }},
      {"a display information cut short",
       [](auto& b) { TopBlock(b, kNlChannelsBlockId).children[0].children[1].data.resize(30); }},
      {"a message of another size", [](auto& b) { TopBlock(b, kNlMarksBlockId).children[0].data.resize(100); }},
      {"a channel without its information",
       [](auto& b) {
         // erase needs an iterator of the same vector it is called on, hence the path is walked
         // twice. The channel's other children move up by one.
         TopBlock(b, kNlChannelsBlockId)
             .children[2]
             .children.erase(TopBlock(b, kNlChannelsBlockId).children[2].children.begin());
       }},
      {"a refused channel version", [](auto& b) { TopBlock(b, kNlChannelsBlockId).children[4].version = 0x7F000000; }},
      {"a child larger than the groups",
       [](auto& b) { TopBlock(b, kNlGroupsBlockId).children[0].children[0].totalSize = 9000; }},
      {"an unknown child among the marks",
       [](auto& b) {
         // Appended last, so the marks before it keep their positions.
         TopBlock(b, kNlMarksBlockId).children.push_back(Single(0x7A002200, std::vector<uint8_t>(8, 1)));
       }},
      {"the marks twice", [](auto& b) { b.push_back(TopBlock(b, kNlMarksBlockId)); }},
      {"no channels block",
       [](auto& b) { std::erase_if(b, [](const BlockSpec& s) { return s.id == kNlChannelsBlockId; }); }},
      // A later block that refuses: the held blocks read before it answer as undecoded ones.
      {"a refused block after the held ones",
       [](auto& b) { b.push_back(Single(kNlFileLinkInfoBlockId, {}, 0x7F000000)); }},
      {"a scrambled block after the held ones",
       [](auto& b) {
         BlockSpec s = Single(kNlFileLinkInfoBlockId, std::vector<uint8_t>(34, 0));
         s.scrambled = true;
         b.push_back(s);
       }},
  };
  // 14 cases in two byte orders and two query orders give 56 runs. Each has its own readers,
  // because a query order is only a real test on readers that have not been asked anything yet.
  for (bool big : {true, false})
    for (const auto& [name, change] : cases)
      for (bool messagesFirst : {false, true}) {
        const std::string what = std::string(name) + (big ? " big" : " little") + (messagesFirst ? " marks first" : "");
        const auto fixture = test::RealisticNlFile(big);
        // Built anew for each run, since the change alters the list.
        std::vector<BlockSpec> blocks = test::NlFileBlocks(fixture);
        change(blocks);
        const std::vector<uint8_t> bytes = BlockFileBuilder(big).Build(blocks);
        CNLFileAccess whole, info;
        const int32_t rw = whole.OpenBytes(bytes);
        CMemoryBlockInput input(bytes);
        // The open need not succeed, only give the same code. A difference ends the whole test, as
        // the answers of readers that opened differently say nothing.
        ASSERT_EQ(info.OpenForInformation(input), rw) << what;
        ExpectSameHeldAnswers(whole, info, messagesFirst, what);
      }
}

// A held tree that refuses its decoding refuses the open, as the whole-file open does. (What the
// readers answer after that differs as it did before: the whole-file open has decoded the blocks
// before the refusal, the information open none.)
TEST(NlHeldInformation, ARefusalInAHeldTreeRefusesTheOpen) {
  for (bool big : {true, false})
    for (uint32_t id : {kNlChannelsBlockId, kNlGroupsBlockId, kNlMarksBlockId}) {
      const auto fixture = test::RealisticNlFile(big);
      std::vector<BlockSpec> blocks = test::NlFileBlocks(fixture);
      // Follows the last child down to a block without children, so the refusal sits at the end of
      // the tree and the blocks before it are intact. The pointer stays valid because no list is
      // resized before the build.
      BlockSpec* leaf = &TopBlock(blocks, id);
      while (!leaf->children.empty()) leaf = &leaf->children.back();
      leaf->scrambled = true;
      const std::vector<uint8_t> bytes = BlockFileBuilder(big).Build(blocks);
      CNLFileAccess whole, info;
      const int32_t rw = whole.OpenBytes(bytes);
      // Guards the comparison below: if the scrambled leaf were accepted, two successful opens
      // would match and prove nothing.
      EXPECT_NE(rw, kFaOk) << id;
      CMemoryBlockInput input(bytes);
      EXPECT_EQ(info.OpenForInformation(input), rw) << id;
    }
}

// One reader opened on one file after another answers each as a reader opened on it alone: the
// blocks it keeps from one file's queries are dropped with the file.
TEST(NlHeldInformation, AReaderOpenedAgainAnswersAsAFreshOne) {
  const auto fixture = [](bool big) { return test::RealisticNlFile(big); };
  // The order matters. The full file is followed by one that lacks four of its blocks, so an
  // answer kept from the first would show up in the second. Then come the other byte order, a file
  // with a doubled comment block, and the first file again.
  std::vector<std::vector<uint8_t>> files;
  files.push_back(test::BuildNlFile(fixture(true)));
  std::vector<BlockSpec> bare = test::NlFileBlocks(fixture(true));
  std::erase_if(bare, [](const BlockSpec& b) {
    return b.id == kNlFileCommentBlockId || b.id == kNlBatchInfoBlockId || b.id == kNlChannelsBlockId ||
           b.id == kNlMarksBlockId;
  });
  files.push_back(BlockFileBuilder(true).Build(bare));
  files.push_back(test::BuildNlFile(fixture(false)));
  std::vector<BlockSpec> twice = test::NlFileBlocks(fixture(false));
  // Inserting a copy of one of the vector's own elements is allowed by the standard library, even
  // when the insertion moves it.
  twice.insert(twice.begin(), TopBlock(twice, kNlFileCommentBlockId));
  files.push_back(BlockFileBuilder(false).Build(twice));
  files.push_back(files.front());

  for (bool information : {false, true}) {
    // Declared outside the file loop, so one reader goes through all five files, and once per way
    // of opening, so the two ways do not mix in it.
    CNLFileAccess again;
    for (size_t f = 0; f < files.size(); ++f) {
      const std::string what = std::to_string(f) + (information ? " information" : " whole");
      CNLFileAccess fresh;
      // Each reader reads through its own input over the same bytes. The reused reader outlives
      // its input at the end of a pass and is asked nothing before its next open.
      CMemoryBlockInput input(files[f]), freshInput(files[f]);
      const int32_t r = information ? again.OpenForInformation(input) : again.OpenBytes(files[f]);
      // The fresh reader is opened inside the assertion, which evaluates its arguments once;
      // without this line it would stay unopened.
      ASSERT_EQ(r, information ? fresh.OpenForInformation(freshInput) : fresh.OpenBytes(files[f])) << what;
      // Twice over, so that the second round answers from the kept blocks.
      for (int round = 0; round < 2; ++round) {
        // The first round asks for the channels first and the second for the messages, so the kept
        // blocks are also met in the other order.
        ExpectSameHeldAnswers(fresh, again, round == 1, what);
        ExpectSame<_SFAFileHeader>(
            fresh, again, [](CNLFileAccess& x, auto* h) { return x.GetFileHeader(h); }, what + " header");
        ExpectSame<_SFABatchInfo>(
            fresh, again, [](CNLFileAccess& x, auto* b) { return x.GetBatchInfo(b); }, what + " batch");
        ExpectSame<_SFATimeZone>(
            fresh, again, [](CNLFileAccess& x, auto* z) { return x.GetTimeZone(z); }, what + " zone");
        int32_t na = -1, nb = -1;
        EXPECT_EQ(fresh.GetFileCommentCount(&na), again.GetFileCommentCount(&nb)) << what;
        EXPECT_EQ(na, nb) << what;
        for (int32_t i = 0; i < 8; ++i)
          ExpectSame<_SFAFileComment>(
              fresh, again, [i](CNLFileAccess& x, auto* c) { return x.GetFileComment(i, c); }, what + " comment");
        // Only whether a block is found is compared, since the two readers' pointers cannot be
        // expected to be equal.
        EXPECT_EQ(fresh.FindBlock(kNlFileCommentBlockId, 1) != nullptr,
                  again.FindBlock(kNlFileCommentBlockId, 1) != nullptr)
            << what;
      }
    }
  }
}

}  // namespace
}  // namespace ost
