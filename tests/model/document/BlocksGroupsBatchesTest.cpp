// The containers of a data document: gap placeholders between the files of a link, the 200
// display groups with their 50 places, and the batch groups that decide the Apply Signature
// state.
#include <gtest/gtest.h>

#include "model/blocks/FileBlockManager.h"
#include "model/data/ChannelManager.h"
#include "model/document/BatchGroups.h"
#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"

namespace ost {
namespace {

// A loaded block of data numbers first..last, first data at `startSeconds`, one datum a second.
CGFileBlock* Block(int64_t first, int64_t last, int64_t startSeconds, int startKind, int stopKind) {
  CScriptedFileAccess reader;
  test::SScriptedFileShape shape;
  shape.dataCount = static_cast<int32_t>(last - first + 1);
  shape.firstScan = first;
  shape.firstSeconds = startSeconds;
  test::ScriptDataFile(reader, shape);
  reader.header.startMode = startKind;
  reader.header.stopMode = stopKind;
  auto* block = new CGFileBlock;
  EXPECT_EQ(block->Load(reader), 1);
  return block;
}

struct SGapCase {
  int stopOfA;    // stop kind of the file before the gap
  int startOfB;   // start kind of the file after it
  int64_t first;  // the member's data numbers
  int64_t last;
  int64_t startSeconds;
  // Placeholders expected before and after the member (0 none) and their gap flags.
  int64_t before, after;
  int beforeFlag, afterFlag;
};

// A: data 0-99 from second 1000 (ends at 1099); B: data 300-399 from second 5000.
TEST(FileBlockManager, PlaceholdersFromDataNumbersAndFromTimesAfterAnInterruption) {
  const SGapCase cases[] = {
      // Data numbers continue after a power failure: the gap comes from the times (1149 - 1099) / 1 - 1.
      {3, 1, 100, 199, 1149, 49, 100, 0, 1},
      // The same after a manual stop: no gap before.
      {1, 1, 100, 199, 1149, 0, 100, 0, 1},
      // A gap in the data numbers before, and B continues after a power failure start.
      {1, 3, 150, 299, 1200, 50, 5000 - 1349 - 1, 1, 0},
      // Interrupted (8) and reset (7) are interruptions too; no time gap gives the number gap 0.
      {8, 7, 100, 299, 1099, 0, 5000 - 1298 - 1, 0, 0},
  };
  for (const SGapCase& c : cases) {
    CGFileBlockManager blocks;
    blocks.AppendBlock(Block(0, 99, 1000, 1, c.stopOfA));
    auto* gap = new CGFileBlock;
    gap->MakePlaceholder(200, 1);
    blocks.AppendBlock(gap);
    blocks.AppendBlock(Block(300, 399, 5000, c.startOfB, 1));
    ASSERT_EQ(blocks.FindPlaceholder(c.first, c.last), gap);
    CGFileBlock* member = Block(c.first, c.last, c.startSeconds, 1, 1);
    ASSERT_EQ(blocks.ReplacePlaceholder(member, 1.0), 1);
    std::vector<std::pair<int64_t, int>> placeholders;
    int memberAt = -1;
    for (int i = 0; i < blocks.GetBlockCount(); ++i) {
      CGFileBlock* b = blocks.GetBlock(i);
      if (b == member) memberAt = i;
      if (b->IsPlaceholder()) placeholders.push_back({b->GetDataCount(), b->GetGapFlag()});
    }
    std::vector<std::pair<int64_t, int>> expected;
    if (c.before > 0) expected.push_back({c.before, c.beforeFlag});
    if (c.after > 0) expected.push_back({c.after, c.afterFlag});
    EXPECT_EQ(placeholders, expected) << c.stopOfA << " " << c.first;
    EXPECT_EQ(memberAt, c.before > 0 ? 2 : 1);
    EXPECT_EQ(blocks.GetDataCount(), 100 + 100 + (c.last - c.first + 1) + c.before + c.after);
  }
}

TEST(FileBlockManager, NoPlaceholderFitsAFileOutsideTheGap) {
  CGFileBlockManager blocks;
  blocks.AppendBlock(Block(0, 99, 1000, 1, 1));
  auto* gap = new CGFileBlock;
  gap->MakePlaceholder(200, 1);
  blocks.AppendBlock(gap);
  blocks.AppendBlock(Block(300, 399, 5000, 1, 1));
  EXPECT_EQ(blocks.FindPlaceholder(50, 120), nullptr);
  EXPECT_EQ(blocks.FindPlaceholder(250, 300), nullptr);
  std::unique_ptr<CGFileBlock> member(Block(50, 120, 1050, 1, 1));
  EXPECT_EQ(blocks.ReplacePlaceholder(member.get(), 1.0), 0);
  EXPECT_EQ(blocks.GetBlockCount(), 3);
}

class DisplayGroups : public ::testing::Test {
 protected:
  void SetUp() override {
    test::SScriptedFileShape shape;
    shape.storageTypes = {2, 2, 3};
    test::ScriptDataFile(reader_, shape);
    ASSERT_EQ(channels_.Build(reader_, &blocks_, false), 1);
  }
  struct CSource : IChannelSource {
    const CGChannelManager* channels;
    int64_t GetSourceDataCount() const override { return 10; }
    int GetSourceChannelCount() const override { return channels->GetChannelCount(); }
    CGKtDefaultChSetting* GetSourceChannelSetting(int i) const override { return channels->GetChannelSetting(i); }
  };
  CScriptedFileAccess reader_;
  CGFileBlockManager blocks_;
  CGChannelManager channels_;
};

TEST_F(DisplayGroups, PlacesAreAdaptersWithTheirSettingsAndLoadFromTheReader) {
  CSource source;
  source.channels = &channels_;
  CGGroupDataManager groups(nullptr, 0, nullptr, &source);
  ASSERT_EQ(groups.GetChildCount(), 200);
  EXPECT_EQ(groups.GetGroup(200), nullptr);
  CGZRGroupData* first = groups.GetGroup(0);
  ASSERT_EQ(first->GetChildCount(), 50);
  for (int place = 0; place < 50; ++place) {
    CGNgChannelAdapter* adapter = first->GetPlaceAdapter(place);
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(CGCast<CGNgChannelAdapter>(first->GetChild(place)), adapter);
    EXPECT_EQ(adapter->GetChannelSetting(), first->GetChannelSetting(place));
  }
  // Nothing loaded yet: no group has channels, so the search answers 0.
  EXPECT_EQ(groups.FindGroupWithChannels(0), 0);
  EXPECT_EQ(groups.FindGroupWithChannels(137), 0);
  EXPECT_EQ(groups.FindGroupWithChannels(200), -1);

  // Group 0 of the file holds places 2, 1, 0 on channels 0, 1, 2 (reversed), group 1 is absent.
  reader_.groupChannels[0].channelNumber = 2;
  reader_.groupChannels[2].channelNumber = 0;
  _SFAGroupInfo absent{};
  reader_.groups.Set({reader_.groups.entries[0], absent});
  reader_.groupChannels.resize(100);
  ASSERT_EQ(groups.LoadGroups(reader_), 1);
  EXPECT_EQ(first->GetName(), CString(u"Plant"));
  EXPECT_EQ(first->GetChannelCount(), 3);
  EXPECT_EQ(first->GetChannelSetting(0)->GetIndexInManager(), 2);
  EXPECT_TRUE(first->IsChannelInGroup(1));
  EXPECT_FALSE(groups.GetGroup(1)->HasChannels());
  EXPECT_EQ(groups.GetGroupName(1), CString(u"GROUP 2"));
  groups.SetCurrentGroupIndex(5);
  EXPECT_EQ(groups.FindGroupWithChannels(5), 0);  // wraps round to group 0

  // A group count of 0 or a failing count fails the load.
  reader_.groups.Set({});
  EXPECT_EQ(groups.LoadGroups(reader_), 0);
  reader_.groups.countResult = kFaReadFailure;
  EXPECT_EQ(groups.LoadGroups(reader_), 0);
}

TEST_F(DisplayGroups, ChannelInfoListsHandTheGraphItsRecordsAndApplyThemBack) {
  CSource source;
  source.channels = &channels_;
  CGGroupDataManager groups(nullptr, 0, nullptr, &source);
  reader_.groupChannels[0].channelNumber = 2;
  reader_.groupChannels[2].channelNumber = 0;
  ASSERT_EQ(groups.LoadGroups(reader_), 1);
  CGZRGroupData* group = groups.GetGroup(0);
  ASSERT_GT(group->GetDisplayedCount(), 0);
  const int firstPlace = group->GetDisplayedPlace(0);
  ASSERT_GE(firstPlace, 0);
  group->GetChannelSetting(firstPlace)->SetGridStep(2.5);  // a fractional step survives the record

  SNgChannelDisplayState states[50];
  SNgYAxisSetting settings[50];
  int stateCount = 0, settingCount = 0;
  group->GetChannelInfoLists(2, states, stateCount, 50, settings, settingCount);
  EXPECT_EQ(stateCount, 2);  // clipped to the maximum
  group->GetChannelInfoLists(50, states, stateCount, 50, settings, settingCount);
  ASSERT_EQ(stateCount, 3);
  ASSERT_EQ(settingCount, group->GetDisplayedCount());
  for (int r = 0; r < stateCount; ++r) {
    EXPECT_EQ(states[r].channelArrayIndex, r);
    const CGKtChannelSetting* s = group->GetChannelSetting(states[r].channelNumber);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(states[r].carried, s->GetIndexInManager());
    EXPECT_EQ(states[r].colour, s->GetColour());
    EXPECT_EQ(states[r].axisIndex, group->FindInDisplayList(s->GetDisplayPlace()));
  }
  EXPECT_EQ(settings[0].customStep, 2.5);
  EXPECT_EQ(settings[0].upper, group->GetChannelSetting(firstPlace)->GetScaleHigh());

  // The user hides the first place and changes the first axis's range: both reach the settings.
  const int hiddenPlace = states[0].channelNumber;
  states[0].shown = 0;
  settings[0].upper = 1234.5;
  settings[0].customStep = 0.25;
  group->SetChannelInfoLists(stateCount, states, settingCount, settings);
  EXPECT_EQ(group->GetChannelSetting(hiddenPlace)->IsOn(), 0);
  EXPECT_EQ(group->GetChannelSetting(firstPlace)->GetScaleHigh(), 1234.5);
  EXPECT_EQ(group->GetChannelSetting(firstPlace)->GetGridStep(), 0.25);
  // A state naming no occupied rank changes nothing.
  states[0].channelArrayIndex = -1;
  states[0].shown = 1;
  group->SetChannelInfoLists(1, states, 0, settings);
  EXPECT_EQ(group->GetChannelSetting(hiddenPlace)->IsOn(), 0);
}

// One file of a batch: its signature levels (-1 an unsigned level) and data numbers.
CGFileBlock* BatchFile(int64_t first, int64_t last, int startKind, int stopKind, std::vector<int32_t> levels,
                       int deviceFlag = 0) {
  CScriptedFileAccess reader;
  test::SScriptedFileShape shape;
  shape.dataCount = static_cast<int32_t>(last - first + 1);
  shape.firstScan = first;
  test::ScriptDataFile(reader, shape);
  reader.header.startMode = startKind;
  reader.header.stopMode = stopKind;
  reader.device.damageState = deviceFlag;
  std::vector<_SFASignatureInfo> signatures;
  for (int32_t level : levels) {
    _SFASignatureInfo s{};
    s.result = level;
    SetWideField(s.firstText, level == -1 ? u"" : u"approved");
    signatures.push_back(s);
  }
  reader.signatures.Set(signatures);
  auto* block = new CGFileBlock(nullptr, 0, (u"/batch/f" + std::u16string(1, char16_t(u'0' + first / 100))).c_str());
  EXPECT_EQ(block->Load(reader), 1);
  return block;
}

TEST(BatchGroup, CompleteWhenTheFilesJoinAndTheLastHasAnUnsignedLevel) {
  struct SFile {
    int64_t first, last;
    int startKind, stopKind;
    std::vector<int32_t> levels;
    int deviceFlag;
  };
  const struct {
    const char* what;
    std::vector<SFile> files;
    bool complete;
  } cases[] = {
      {"two joined files", {{0, 99, 1, 2, {1, -1}, 0}, {100, 199, 2, 1, {1, -1}, 0}}, true},
      {"started by kind 2", {{0, 99, 2, 2, {1, -1}, 0}, {100, 199, 2, 1, {1, -1}, 0}}, false},
      {"stopped by kind 2", {{0, 99, 1, 2, {1, -1}, 0}, {100, 199, 2, 2, {1, -1}, 0}}, false},
      {"a gap between them", {{0, 99, 1, 2, {1, -1}, 0}, {101, 199, 2, 1, {1, -1}, 0}}, false},
      {"every level signed", {{0, 99, 1, 1, {1, 1}, 0}}, false},
      {"no signing levels", {{0, 99, 1, 1, {}, 0}}, false},
      {"signatures differ", {{0, 99, 1, 2, {-1, -1}, 0}, {100, 199, 2, 1, {1, -1}, 0}}, false},
      {"a device flag", {{0, 99, 1, 1, {1, -1}, 1}}, false},
  };
  for (const auto& c : cases) {
    CGBatchGroup group;
    SBatchKey key;
    group.Reset(key);
    // Added last to first: the entries order themselves by data number.
    for (auto it = c.files.rbegin(); it != c.files.rend(); ++it) {
      std::unique_ptr<CGFileBlock> block(
          BatchFile(it->first, it->last, it->startKind, it->stopKind, it->levels, it->deviceFlag));
      group.AddFile(*block);
      group.AddFile(*block);  // a path already there is not added again
    }
    ASSERT_EQ(group.GetFileCount(), static_cast<int>(c.files.size())) << c.what;
    EXPECT_EQ(group.GetFile(0)->GetFirstDataNumber(), 0) << c.what;
    EXPECT_EQ(group.ComputeComplete(), c.complete) << c.what;
  }
}

// Folders compare as every data-file path does (unit for unit), device texts and batch times
// exactly.
TEST(BatchGroup, KeysCompareFoldersAsPathsAndTextsExactly) {
  SBatchKey a;
  a.folder = u"/Data/Line1";
  a.deviceText = u"TQ20 A";
  a.batchTime.data1 = 7;
  SBatchKey b = a;
  EXPECT_TRUE(BatchKeysEqual(a, b));
  b.folder = u"/data/LINE1";
  EXPECT_FALSE(BatchKeysEqual(a, b));
  b = a;
  b.deviceText = u"tq20 a";
  EXPECT_FALSE(BatchKeysEqual(a, b));
  b = a;
  b.batchTime.data4[7] = 1;
  EXPECT_FALSE(BatchKeysEqual(a, b));
}

}  // namespace
}  // namespace ost
