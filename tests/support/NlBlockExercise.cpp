/*
 * Reads a file's bytes into NL blocks and calls the accessors of each block, dropping the answers.
 * Exercise recurses through the tree: it asks group, channel and mark blocks directly, goes down
 * into the children of compound blocks, and leaves the remaining blocks to ExerciseSingle. Outputs
 * are plain locals, so nothing is carried from one block to the next.
 */
#include "tests/support/NlBlockExercise.h"

#include <array>
#include <climits>
#include <string_view>

#include "fileaccess/blocks/nl/NlChannelBlocks.h"
#include "fileaccess/blocks/nl/NlFileBlocks.h"
#include "fileaccess/blocks/nl/NlGroupBlocks.h"
#include "tests/support/NlFileBuilder.h"

namespace ost::test {
namespace {

// INT_MAX and INT_MIN bring out index arithmetic done before the range check: adding one to the
// first or negating the second overflows an int.
constexpr int kIndexes[] = {-1, 0, 1, 2, 3, 4, 7, 8, 23, 24, 49, 50, INT_MAX, INT_MIN};

void ExerciseGroups(const CNLGroupsBlock& g) {
  int count = 0;
  g.GetGroupCount(count);
  for (int i : kIndexes) {
    uint32_t number = 0;
    std::string_view name;
    std::array<int, kNktTripLines> on{};
    std::array<uint32_t, kNktTripLines> colors{};
    std::array<double, kNktTripLines> positions{};
    int places = 0;
    NlGroupChannelRecord record;
    g.GetGroupNumber(i, number);
    g.GetGroupName(i, name);
    g.GetTripLineOn(i, on);
    g.GetTripLineColors(i, colors);
    g.GetTripLinePositions(i, positions);
    g.GetPlaceCount(i, places);
    // All 196 pairs of group and place are asked, including good places in groups that do not
    // exist.
    for (int p : kIndexes) g.GetGroupChannel(i, p, record);
  }
}

void ExerciseChannels(const CNLChannelsBlock& c) {
  int count = 0, index = 0;
  c.GetChannelCount(count);
  // Asked once with a fixed key, which a given file may or may not hold, so either outcome can
  // occur.
  c.FindChannel({1, 1}, index);
  for (int i : kIndexes) {
    SNKTChannelKey key;
    int on = 0;
    uint8_t byte = 0;
    uint16_t word = 0;
    double a = 0, b = 0;
    std::string_view text;
    SNLAlarmSetting setting;
    std::array<SNLAlarmSetting, kNlAlarmLevels> settings;
    c.GetKey(i, key);
    c.IsLogarithmic(i, on);
    c.GetDecimalPlaces(i, byte);
    c.GetByte4(i, byte);
    c.GetUnit(i, text);
    c.GetTagComment(i, text);
    c.GetTagNumber(i, text);
    c.GetSpan(i, a, b);
    c.GetLogSpan(i, a, b);
    c.GetExtraDoubles(i, a, b);
    c.GetValue48(i, word);
    c.GetScaleKind(i, word);
    // Levels run from 0 to 3, so these are both ends and the first value beyond each.
    for (int level : {-1, 0, 3, 4}) c.GetAlarmSetting(i, level, setting);
    c.GetAlarmSettings(i, settings);
    c.GetDisplayText1(i, text);
    c.GetDisplayText2(i, text);
  }
}

// The classes are tried in turn and the first match ends the search; a block of another class
// passes through without a question.
void ExerciseSingle(const CFileBlock& block) {
  if (const auto* link = dynamic_cast<const CNLFileLinkInfoBlock*>(&block)) {
    int flag = 0;
    SNKTGuid id;
    link->GetLinkFlag(flag);
    for (int i : kIndexes) link->GetLinkId(i, id);
  } else if (const auto* comments = dynamic_cast<const CNLFileCommentBlock*>(&block)) {
    int n = 0;
    SNLFileComment entry;
    comments->GetCount(n);
    for (int i : kIndexes) comments->GetEntry(i, entry);
  } else if (const auto* batch = dynamic_cast<const CNLBatchInfoBlock*>(&block)) {
    int32_t v = 0;
    std::string_view name;
    SNKTBatchTextField field;
    SNKTBatchComment comment;
    batch->GetBatchKind(v);
    batch->GetLotNumber(v);
    batch->GetBatchName(name);
    for (int i : kIndexes) {
      batch->GetTextField(i, field);
      batch->GetBatchComment(i, comment);
    }
  } else if (const auto* message = dynamic_cast<const CNLMessageBlock*>(&block)) {
    NlMessageRecord record;
    message->GetMessage(record);
  } else if (const auto* places = dynamic_cast<const CNLGroupChannelBlock*>(&block)) {
    int n = 0;
    NlGroupChannelRecord record;
    places->GetRecordCount(n);
    for (int p : kIndexes) places->GetRecordOfPlace(p, record);
  }
}

void Exercise(const CFileBlock& block) {
  if (const auto* groups = dynamic_cast<const CNLGroupsBlock*>(&block)) ExerciseGroups(*groups);
  if (const auto* channels = dynamic_cast<const CNLChannelsBlock*>(&block)) ExerciseChannels(*channels);
  // Messages are asked for here by index through their parent, and each message block that is a
  // child is asked again by itself when the recursion reaches it.
  if (const auto* marks = dynamic_cast<const CNLMarksBlock*>(&block)) {
    NlMessageRecord record;
    int images = 0;
    marks->GetImageCount(images);
    for (int i : kIndexes) marks->GetMessage(i, record);
  }
  // Comes after the three tests above because those do not return: a group, channel or mark block
  // is asked as a whole first and then has its children visited. The return keeps compound blocks
  // away from ExerciseSingle, so questions for a new compound class belong above this point.
  if (const auto* compound = dynamic_cast<const CCompoundBlock*>(&block)) {
    for (const auto& child : compound->Children()) Exercise(*child);
    return;
  }
  ExerciseSingle(block);
}

}  // namespace

void ExerciseNlBlocks(const std::vector<uint8_t>& file) {
  // No result pointer is passed, so a read that ends in an error still has the blocks it delivered
  // exercised. They arrive decoded, and the range-for keeps the returned vector alive until the
  // loop ends.
  for (const auto& block : ReadNlBlocks(file)) Exercise(*block);
}

}  // namespace ost::test
