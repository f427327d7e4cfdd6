#include <gtest/gtest.h>

#include "model/lists/GroupRanges.h"
#include "tests/model/lists/ListFixtures.h"

namespace ost {
namespace {

// The channel name of a place's channel setting; empty for none.
CString NameOf(const CGChannel* channel) {
  CString name;
  if (channel) channel->GetLabel(CG_LABEL_NAME, &name);
  return name;
}

TEST(GroupRanges, RunsAndChannelsOfTheDocumentsGroups) {
  test::DocWithChannels d(50);
  CScriptedFileAccess& file = d.file();
  // Groups 1-3 hold channels at places; every other place and group is empty.
  _SFAGroupInfo present{};
  present.present = 1;
  file.groups.Set({present, present, present});
  file.groupChannels.assign(3 * 50, file.groupChannels.front());
  for (_SFAGroupChannelInfo& place : file.groupChannels) place.channelNumber = -1;
  auto fill = [&](int group, std::initializer_list<int> places) {
    for (int p : places) file.groupChannels[static_cast<size_t>((group - 1) * 50 + p)].channelNumber = p;
  };
  fill(1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  fill(2, {40, 41, 42, 43, 44, 45, 46, 47, 48, 49});
  fill(3, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
  ASSERT_TRUE(d.Load());
  const CGDataDoc& doc = d.doc;
  EXPECT_EQ(SplitGroupsByChannels(doc, 1, 3, 20), (std::vector<SIndexRange>{{1, 2}, {3, 3}}));
  EXPECT_EQ(SplitGroupsByChannels(doc, 3, 1, 5), (std::vector<SIndexRange>{{1, 1}, {2, 2}, {3, 3}}));
  EXPECT_EQ(SplitGroupsByChannels(doc, 199, 201, 5), (std::vector<SIndexRange>{{199, 201}}));  // 201 has none

  std::vector<const CGChannel*> out = {nullptr};
  EXPECT_EQ(CollectGroupChannels(doc, 2, 3, out), 20);
  ASSERT_EQ(out.size(), 21u);
  EXPECT_EQ(NameOf(out[1]), CString(u"CH041"));   // group 2 first, places in order
  EXPECT_EQ(NameOf(out[11]), CString(u"CH001"));  // then group 3 from place 0
  EXPECT_EQ(NameOf(out[20]), CString(u"CH010"));
  EXPECT_EQ(CollectGroupChannels(doc, 0, 0, out), 0);
  EXPECT_EQ(CollectGroupChannels(doc, 200, 205, out), 0);
}

}  // namespace
}  // namespace ost
