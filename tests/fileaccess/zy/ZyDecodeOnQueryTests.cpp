// The information open that decodes blocks when a query first finds them, against the same open
// decoding every block at once: on the sample file and on files with a damaged, cut, scrambled,
// refused, missing or repeated block (at the top and inside a compound), both open the same way
// and every query the information open answers gives the same bytes, whichever order the
// queries come in.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fileaccess/blocks/BlockInput.h"
#include "fileaccess/zy/ZyFileAccess.h"
#include "tests/platform/PosixZone.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/ZyFileBuilder.h"

namespace ost {
namespace {

// The result code and the bytes a query answers with.
using Answer = std::string;

// Puts the raw bytes of the record after the four of the result code, so one string comparison
// covers both. Padding is compared too, so a record has to be cleared before it is filled. An
// array is taken by reference and goes in whole: char16_t[16] adds 32 bytes.
template <class Record>
Answer Bytes(int32_t result, const Record& record) {
  Answer a(reinterpret_cast<const char*>(&result), sizeof result);
  a.append(reinterpret_cast<const char*>(&record), sizeof record);
  return a;
}

// Turns a call that fills a record into a query that can be asked of any reader. Record cannot be
// deduced and is named by the caller; the callable is copied into the result, so it may be a
// temporary.
template <class Record, class Ask>
std::function<Answer(CZyFileAccess&)> Query(Ask ask) {
  return [ask](CZyFileAccess& r) {
    Record record;
    // Must come before the call: whatever a refused query leaves unwritten would otherwise be
    // leftover stack bytes and differ between two readers that behave alike.
    ClearRecord(record);
    const int32_t result = ask(r, &record);
    return Bytes(result, record);
  };
}

// Keeps a text that is absent apart from one that is present but empty, as both have no
// characters. The characters are copied out of the view at once.
Answer Text(int32_t result, std::string_view text, bool present) {
  return Bytes(result, present) + std::string(text);
}

// A question that can be put to several readers. The name serves only to tell which answer
// differed.
struct SQuery {
  std::string name;
  std::function<Answer(CZyFileAccess&)> ask;
};

// Every query of the information open, with indexes on and past the edges of each list.
std::vector<SQuery> InformationQueries() {
  std::vector<SQuery> q;
  q.push_back({"device", Query<_SFADeviceInfo>([](CZyFileAccess& r, auto* x) { return r.GetDeviceInfo(x); })});
  q.push_back({"header", Query<_SFAFileHeader>([](CZyFileAccess& r, auto* x) { return r.GetFileHeader(x); })});
  q.push_back({"counts", Query<_SFAChannelCounts>([](CZyFileAccess& r, auto* x) { return r.GetChannelCounts(x); })});
  q.push_back({"batch", Query<_SFABatchInfo>([](CZyFileAccess& r, auto* x) { return r.GetBatchInfo(x); })});
  q.push_back({"zone", Query<_SFATimeZone>([](CZyFileAccess& r, auto* x) { return r.GetTimeZone(x); })});
  q.push_back({"groups", Query<int32_t>([](CZyFileAccess& r, auto* x) { return r.GetGroupCount(x); })});
  q.push_back({"places", Query<int32_t>([](CZyFileAccess& r, auto* x) { return r.GetChannelsPerGroup(x); })});
  q.push_back({"comments", Query<int32_t>([](CZyFileAccess& r, auto* x) { return r.GetBatchCommentCount(x); })});
  q.push_back({"fields", Query<int32_t>([](CZyFileAccess& r, auto* x) { return r.GetTextFieldCount(x); })});
  q.push_back({"messages", Query<int32_t>([](CZyFileAccess& r, auto* x) { return r.GetMessageCount(x); })});
  q.push_back({"alarms", Query<int32_t>([](CZyFileAccess& r, auto* x) { return r.GetAlarmCount(x); })});
  // The flag is returned directly, so it takes the place of the result code and a constant 0 that
  // of the record. It is asked after eleven other queries in listed order and at other points in
  // the other orders, so it must not depend on which blocks the queries have already touched.
  q.push_back({"damage", [](CZyFileAccess& r) { return Bytes(r.GetDamageFlag(), 0); }});
  q.push_back({"family", [](CZyFileAccess& r) {
                 // Starts at a fixed value so that the answers still compare equal if a refused
                 // call leaves it alone.
                 uint32_t family = 0;
                 const int32_t result = r.GetZyFamilyCode(family);
                 return Bytes(result, family);
               }});
  q.push_back({"text", [](CZyFileAccess& r) {
                 // Zeroed because all 16 units are compared, including those behind the converted
                 // text.
                 char16_t wide[16] = {};
                 const int32_t result = r.ConvertZyText("a^b{c", 16, wide);
                 return Bytes(result, wide);
               }});
  for (int32_t first : {-1, 0, 3, 79, 80})
    q.push_back({"range " + std::to_string(first), [first](CZyFileAccess& r) {
                   int32_t n = 0;
                   const int32_t result = r.GetZyScanRange(first, 10, n);
                   return Bytes(result, n);
                 }});
  for (int line = -1; line <= 5; ++line) {
    q.push_back({"start text " + std::to_string(line), [line](CZyFileAccess& r) {
                   std::string_view text;
                   bool present = false;
                   const int32_t result = r.GetStartPrintoutText(line, text, present);
                   return Text(result, text, present);
                 }});
    q.push_back({"end text " + std::to_string(line), [line](CZyFileAccess& r) {
                   std::string_view text;
                   bool present = false;
                   const int32_t result = r.GetEndPrintoutText(line, text, present);
                   return Text(result, text, present);
                 }});
  }
  for (int32_t i = -1; i <= 4; ++i) {
    const std::string at = " " + std::to_string(i);
    q.push_back({"comment" + at, Query<_SFABatchComment>([i](CZyFileAccess& r, auto* x) {
                   return r.GetBatchComment(i, x);
                 })});
    q.push_back({"message" + at, Query<_SFAMessageInfo>([i](CZyFileAccess& r, auto* x) { return r.GetMessage(i, x); })});
    q.push_back({"alarm" + at, Query<_SFAAlarmInfo>([i](CZyFileAccess& r, auto* x) { return r.GetAlarm(i, x); })});
    q.push_back({"group" + at, Query<_SFAGroupInfo>([i](CZyFileAccess& r, auto* x) { return r.GetGroupInfo(i, x); })});
  }
  for (int32_t i = -1; i <= 10; ++i)
    q.push_back({"field " + std::to_string(i),
                 Query<_SFATextField>([i](CZyFileAccess& r, auto* x) { return r.GetTextField(i, x); })});
  for (int32_t c = -1; c <= 6; ++c) {
    const std::string at = " " + std::to_string(c);
    q.push_back({"channel" + at, Query<_SFAChannelInfo>([c](CZyFileAccess& r, auto* x) {
                   return r.GetChannelInfo(c, x);
                 })});
    q.push_back({"place" + at, Query<_SFAGroupChannelInfo>([c](CZyFileAccess& r, auto* x) {
                   // Asks for places of group 0 only; the places run from -1 to 6.
                   return r.GetGroupChannel(0, c, x);
                 })});
  }
  return q;
}

// The orders the queries are asked in of a reader that decodes on query: as listed, backwards,
// and every other one first.
std::vector<std::vector<size_t>> QueryOrders(size_t n) {
  std::vector<size_t> forward, backward, interleaved;
  for (size_t i = 0; i < n; ++i) forward.push_back(i);
  backward.assign(forward.rbegin(), forward.rend());
  // Odd indexes first, then the even ones: five queries are asked as 1, 3, 0, 2, 4. A query is
  // thus often asked before the one listed ahead of it, which shows up an answer that relies on a
  // block some earlier query happened to decode.
  for (size_t start : {size_t{1}, size_t{0}})
    for (size_t i = start; i < n; i += 2) interleaved.push_back(i);
  return {forward, backward, interleaved};
}

// A block found by its place: at the top, or a child of a top-level compound.
struct SPlace {
  size_t top = 0;
  // -1 means the top-level block itself, otherwise the index among its children. Blocks nested
  // deeper cannot be named.
  int child = -1;
};

// The values show up as numbers in the names of the files, from 0 for kBadCrc to 5 for kRepeated.
enum class Fault { kBadCrc, kLeftOut, kCut, kScrambled, kOtherVersion, kRepeated };

// Builds the file with one block spoiled. The blocks are taken by value, so a fault stays in this
// file and the caller's list serves the next case unchanged.
std::vector<uint8_t> WithFault(std::vector<test::BlockSpec> blocks, SPlace at, Fault fault, bool big) {
  std::vector<test::BlockSpec>& siblings = at.child < 0 ? blocks : blocks[at.top].children;
  const size_t index = at.child < 0 ? at.top : static_cast<size_t>(at.child);
  // Refers into the vector that two of the cases below insert into or erase from, so it must not
  // be used after either.
  test::BlockSpec& block = siblings[index];
  switch (fault) {
    case Fault::kBadCrc: block.badBodyCrc = true; break;
    case Fault::kLeftOut: siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(index)); break;
    // Rounds down: 7 bytes become 3, and a block without data stays as it is.
    case Fault::kCut: block.data.resize(block.data.size() / 2); break;
    case Fault::kScrambled: block.scrambled = true; break;
    case Fault::kOtherVersion: block.version = 0x01010200; break;
    case Fault::kRepeated: {
      // A second copy after it, its bytes changed: the first one answers.
      test::BlockSpec copy = block;
      // Flips bits in bytes 0, 5, 10 and so on, so a copy with data differs from its first byte on
      // and an answer taken from it can be told apart. Only the block's own data changes, not its
      // children.
      for (size_t i = 0; i < copy.data.size(); i += 5) copy.data[i] ^= 0x21;
      siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index) + 1, copy);
      break;
    }
  }
  return test::BlockFileBuilder(big, 0x2468ACE1).Build(blocks);
}

// For each file, one reader that decodes everything gives the expected answers, and a new reader
// for each order has to repeat them byte for byte.
TEST(ZyDecodeOnQuery, AnswersAsTheOpenThatDecodesEveryBlock) {
  // POSIX counts offsets westward, so JST-9 is nine hours ahead of UTC. Fixing it keeps the local
  // zone of the machine out of the answers.
  test::ScopedTz zone{"JST-9"};
  const std::vector<SQuery> queries = InformationQueries();
  const auto orders = QueryOrders(queries.size());
  int refused = 0, opened = 0;
  for (bool big : {true, false}) {
    const std::vector<test::BlockSpec> blocks = test::ZyFileBlocks(test::SampleZyFile(), big);
    // The sample itself, then each fault at each place.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    files.emplace_back("sample", test::BlockFileBuilder(big).Build(blocks));
    std::vector<SPlace> places;
    // Lists each top-level block followed by its direct children, so every one of them gets its
    // turn at each fault that applies.
    for (size_t top = 0; top < blocks.size(); ++top) {
      places.push_back({top, -1});
      for (size_t child = 0; child < blocks[top].children.size(); ++child)
        places.push_back({top, static_cast<int>(child)});
    }
    for (const SPlace& at : places)
      for (Fault fault :
           {Fault::kBadCrc, Fault::kLeftOut, Fault::kCut, Fault::kScrambled, Fault::kOtherVersion, Fault::kRepeated}) {
        const bool compound = at.child < 0 && blocks[at.top].compound;
        // A compound carries its content in its children, and these are places of their own that
        // get cut and scrambled by themselves.
        if (compound && (fault == Fault::kCut || fault == Fault::kScrambled)) continue;
        files.emplace_back("block " + std::to_string(at.top) + "." + std::to_string(at.child) + " fault " +
                               std::to_string(static_cast<int>(fault)) + (big ? " big" : " host"),
                           WithFault(blocks, at, fault, big));
      }

    for (const auto& [name, bytes] : files) {
      SCOPED_TRACE(name);
      CZyFileAccess whole;
      CMemoryBlockInput wholeInput(bytes);
      // The false asks for every block to be decoded at open. The result may be a refusal; the
      // queries are asked all the same, so the answers of a reader that failed to open are
      // compared too.
      const int32_t wholeResult = whole.OpenForInformation(wholeInput, false);
      std::vector<Answer> expected;
      for (const SQuery& q : queries) expected.push_back(q.ask(whole));
      for (const auto& order : orders) {
        // A new reader for each order, since blocks decoded for one order would already be there
        // for the next and hide a dependence on the order.
        CZyFileAccess onQuery;
        CMemoryBlockInput input(bytes);
        // Both ways of opening must return the same code, whether success or a particular refusal.
        // If they differ, comparing the answers would say little, so the test ends.
        ASSERT_EQ(onQuery.OpenForInformation(input), wholeResult);
        // Goes on after a difference, so one run names every query that disagrees on this file.
        for (size_t i : order) EXPECT_EQ(queries[i].ask(onQuery), expected[i]) << queries[i].name;
      }
      // Counts each file once, by the result of the reader that decodes everything.
      ++(wholeResult == kFaOk ? opened : refused);
    }
  }
  // The faults reach both the refusals at open and files that open with damage.
  EXPECT_GT(refused, 0);
  EXPECT_GT(opened, 1);
}

}  // namespace
}  // namespace ost
