// The Display Group Setting screen's edits: places read from and written to the document's
// channel settings, the mode coding, the channel table with its placeable flags, names cut to
// 32 on writing, and a place whose channel lies outside the document written unbound with the
// span copy untouched.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/document/Groups.h"
#include "screens/settings/GroupSettingEdits.h"
#include "tests/screens/settings/DisplaySettingSupport.h"

namespace ost {
namespace {

// The document's channels as a channel source.
class Source : public IChannelSource {
 public:
  // Makes count channels in the shared test table, which owns the settings that the pointers below
  // refer to, so they are good only as long as this source.
  explicit Source(int count) : table_(count, u"V") {}
  int64_t GetSourceDataCount() const override { return 1234; }
  int GetSourceChannelCount() const override { return table_.Count(); }
  // An index outside 0 to count - 1 gives null. For six channels, 5 is the last that resolves, and
  // 6 and -1 do not.
  CGKtDefaultChSetting* GetSourceChannelSetting(int index) const override {
    return index >= 0 && index < table_.Count() ? table_.Table()[index] : nullptr;
  }
  test::ChannelTable table_;
};

// The source stands before the groups because the group manager is built with its address: members
// are constructed in declaration order and destroyed in reverse.
class GroupSettingEdits : public ::testing::Test {
 protected:
  Source source{6};
  CGGroupDataManager groups{nullptr, 0, nullptr, &source};
};

TEST_F(GroupSettingEdits, PlacesRoundTripThroughTheChannelSettings) {
  CGKtChannelSetting* s = groups.GetGroup(3)->GetChannelSetting(7);
  ASSERT_NE(s, nullptr);
  SChannelDispParam p;
  p.channel = 4;
  p.show = 1;
  p.scaleMin = -2;
  p.scaleMax = 8;
  p.zoneMin = 5;
  p.zoneMax = 95;
  p.numberFormat = 1;
  p.meter = 1;
  p.color = 0x00112233;
  p.reserved = 9;
  p.yAxisNo = 2;
  p.mode = 2;
  p.type = 1;
  p.titleOn = 1;
  // 31 units is the longest title that comes through whole. The copy adds no terminator, so the
  // unit after it in the record has to be zero already.
  const std::u16string title(31, u't');
  std::copy(title.begin(), title.end(), p.title);
  for (int k = 0; k < 4; ++k) {
    // The four trips get on flags 1, 0, 1, 0, values 0, 10, 20, 30 and colors 0, 0x100, 0x200,
    // 0x300, so a trip stored under the wrong index shows up.
    p.tripOn[k] = 1 - k % 2;
    p.tripValue[k] = 10.0 * k;
    p.tripColor[k] = 0x100 * k;
  }
  p.channelRepeat = 6;
  p.gridOn = 1;
  p.gridInterval = 0.5;
  WriteChannelDispParam(*s, p, &source);
  EXPECT_EQ(s->GetBoundChannel(), source.GetSourceChannelSetting(4));
  EXPECT_EQ(s->GetLogDisplay(), 1);
  EXPECT_EQ(s->GetAttributeD(), 2);
  EXPECT_EQ(s->GetScaleKind(), 1);
  EXPECT_EQ(s->GetAttributeF(), 1);
  // channelRepeat is the only field of the record set to 6, which ties this getter to it.
  EXPECT_EQ(s->GetAttributeC(), 6);
  EXPECT_EQ(s->GetAttributeB(), 1);
  EXPECT_EQ(s->GetDisplayPlace(), 2);
  SChannelDispParam q;
  // These differ from the 1 and 9 that were written. Finding 3 and 4 after the read shows that
  // reading leaves both fields of the target as they were.
  q.meter = 3;
  q.reserved = 4;
  ReadChannelDispParam(*s, &q);
  EXPECT_EQ(q.channel, 4);
  EXPECT_EQ(q.show, 1);
  EXPECT_DOUBLE_EQ(q.scaleMin, -2);
  EXPECT_DOUBLE_EQ(q.scaleMax, 8);
  EXPECT_DOUBLE_EQ(q.zoneMin, 5);
  EXPECT_DOUBLE_EQ(q.zoneMax, 95);
  EXPECT_EQ(q.numberFormat, 1);
  EXPECT_EQ(q.meter, 3);  // not carried
  EXPECT_EQ(q.reserved, 4);
  EXPECT_EQ(q.color, 0x00112233);
  EXPECT_EQ(q.yAxisNo, 2);
  EXPECT_EQ(q.mode, 2);
  EXPECT_EQ(q.type, 1);
  EXPECT_EQ(q.titleOn, 1);
  EXPECT_EQ(std::u16string(q.title), title);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(q.tripOn[k], 1 - k % 2);
    EXPECT_DOUBLE_EQ(q.tripValue[k], 10.0 * k);
    EXPECT_EQ(q.tripColor[k], 0x100 * k);
  }
  EXPECT_EQ(q.channelRepeat, 6);
  EXPECT_EQ(q.gridOn, 1);
  EXPECT_DOUBLE_EQ(q.gridInterval, 0.5);
  // A longer title in the setting is cut to 31 units and the terminator.
  s->SetCommentText(std::u16string(40, u'x').c_str());
  ReadChannelDispParam(*s, &q);
  EXPECT_EQ(std::u16string(q.title).size(), 31u);
}

TEST_F(GroupSettingEdits, AChannelOutsideTheDocumentIsWrittenUnboundWithTheSpanKept) {
  CGKtChannelSetting* s = groups.GetGroup(0)->GetChannelSetting(0);
  // A span set beforehand makes an unwanted copy visible: a write that touched it would replace -3
  // and 3.
  s->SetSpan(-3, 3);
  // The cases are no channel, the first index past the six channels (valid ones are 0 to 5) and
  // one far beyond them.
  for (int channel : {-1, 6, 20000}) {
    SChannelDispParam p;
    p.channel = channel;
    WriteChannelDispParam(*s, p, &source);
    EXPECT_EQ(s->GetBoundChannel(), nullptr) << channel;
    EXPECT_DOUBLE_EQ(s->GetSpanLow(), -3) << channel;
    EXPECT_DOUBLE_EQ(s->GetSpanHigh(), 3) << channel;
  }
}

TEST_F(GroupSettingEdits, ModesAreRecodedBetweenTheGroupsAndTheSheet) {
  SChannelDispParam r[4];
  const int modes[4] = {0, 1, 2, 5};
  for (int i = 0; i < 4; ++i) r[i].mode = modes[i];
  // Only mode 2 changes on the way to the sheet, where it becomes 0; 1 and 5 pass through.
  ModesToSheet(r, 4);
  const int shown[4] = {0, 1, 0, 5};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r[i].mode, shown[i]) << i;
  // The way back is not an exact inverse, because 0 and 2 look alike in the sheet. A mode that
  // began as 0 goes 0, 0, 2, so a round trip turns it into 2.
  ModesFromSheet(r, 4);
  const int stored[4] = {2, 1, 2, 5};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r[i].mode, stored[i]) << i;
}

TEST_F(GroupSettingEdits, GroupsAndChannelsComeInAndGoBack) {
  groups.GetGroup(5)->SetName(u"Boiler");
  SChannelDispParam p;
  p.channel = 2;
  p.show = 1;
  WriteChannelDispParam(*groups.GetGroup(5)->GetChannelSetting(1), p, &source);
  auto edits = std::make_unique<CGGroupSettingEdits>();
  // A leftover selection from an earlier use; ReadGroups has to put it back to (-1, -1).
  edits->selections[5] = {3, 4};
  edits->ReadGroups(&groups, 0x3);
  edits->ReadChannels(&source);
  EXPECT_EQ(edits->dataKind, 3u);
  EXPECT_EQ(edits->dataCount, 1234);
  EXPECT_EQ(edits->channelCount, 6);
  EXPECT_EQ(edits->names[5], CString(u"Boiler"));
  EXPECT_EQ(edits->selections[5], (std::pair<int64_t, int64_t>(-1, -1)));
  EXPECT_EQ(edits->Places(5)[1].channel, 2);
  EXPECT_EQ(edits->GetRecords(5)[1].channel, 2);
  EXPECT_EQ(edits->GetRecords(5)[1].shown, 1);
  EXPECT_EQ(edits->channels[5], source.GetSourceChannelSetting(5));
  // Index 6 is the first slot past the six channels: it must be null and not selectable.
  EXPECT_EQ(edits->channels[6], nullptr);
  EXPECT_EQ(edits->selectable[0], 1);
  EXPECT_EQ(edits->selectable[6], 0);
  // A channel without data is placeable only when marked selectable.
  source.GetSourceChannelSetting(1)->SetNoData(1);
  source.GetSourceChannelSetting(1)->SetSelectable(0);
  // The flags are taken when the channels are read, so the changed setting counts only after this
  // second read.
  edits->ReadChannels(&source);
  EXPECT_EQ(edits->selectable[1], 0);

  // Names are cut to 32 on the way back; every place is written.
  edits->names[5] = CString(std::u16string(40, u'n').c_str());
  edits->Places(5)[1].channel = 3;
  edits->WriteGroups(&groups, &source);
  // The 40 characters set above come back from the group as 32.
  EXPECT_EQ(groups.GetGroup(5)->GetName().GetLength(), kGroupSettingNameLength);
  EXPECT_EQ(groups.GetGroup(5)->GetChannelSetting(1)->GetBoundChannel(), source.GetSourceChannelSetting(3));
  // Nothing without a group manager.
  edits->ReadGroups(nullptr, 1);
  edits->WriteGroups(nullptr, &source);
  // Reading from no source empties the table rather than keeping the previous six channels.
  edits->ReadChannels(nullptr);
  EXPECT_EQ(edits->channelCount, 0);
  EXPECT_EQ(edits->channels[0], nullptr);
  // A document of 12,300 channels offers the table's 12,200.
  Source large(12300);
  edits->ReadChannels(&large);
  EXPECT_EQ(edits->channelCount, kDisplaySettingMaxChannels);
  // The last slot still holds the channel of its own index, so the cut drops the 100 channels at
  // the end and shifts nothing.
  EXPECT_EQ(edits->channels[12199], large.GetSourceChannelSetting(12199));
}

}  // namespace
}  // namespace ost
