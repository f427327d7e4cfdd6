// The base answers of the engine's sources: a channel without data, a digital view without
// rows and without marks.
#include <gtest/gtest.h>

#include "graph/sources/NgChannel.h"
#include "graph/sources/NgRowSources.h"

namespace ost {
namespace {

// One text is reused for the reads, so their order counts: kind 7 has to leave the comment text of
// the read before it, and the extra text then empties it.
TEST(NgSources, BaseChannelHasNoData) {
  const CGNgChannel channel;
  CString text = u"kept";
  channel.GetLabel(CG_LABEL_NAME, &text);
  EXPECT_EQ(text, u"CH001");
  channel.GetLabel(CG_LABEL_TAG_NO, &text);
  EXPECT_EQ(text, u"TagNo001");
  channel.GetLabel(CG_LABEL_COMMENT, &text);
  EXPECT_EQ(text, u"TagComment001");
  channel.GetLabel(7, &text);
  EXPECT_EQ(text, u"TagComment001");  // another kind leaves the text
  channel.GetExtraText1(&text);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(channel.GetDataKind(), 1);
  EXPECT_EQ(channel.GetSampleInterval(), 1.0);
  EXPECT_EQ(channel.GetValueDisplayKind(), 0);
  EXPECT_EQ(channel.IsStepLine(), 0);
  EXPECT_EQ(channel.GetNotation(), 0);

  // The outputs start at 7.0 so that a value left alone can be told from a 0.0 that was written.
  const SPreciseTime t{100, 0.5};
  double value = 7.0, minimum = 7.0, maximum = 7.0;
  uint16_t word = 0;
  channel.GetValueExact(t, value, word);
  EXPECT_EQ(word, kNgNoValueWord);
  EXPECT_EQ(value, 7.0);  // untouched
  channel.GetMinMaxAt(t, t, t, minimum, maximum, word);
  EXPECT_EQ(word, kNgNoMinMaxWord);
  channel.GetRangeMinMax(t, t, minimum, maximum, word);  // always writes its values
  EXPECT_EQ(word, kNgNoMinMaxWord);
  EXPECT_EQ(minimum, 0.0);
  EXPECT_EQ(maximum, 0.0);
  EXPECT_EQ(channel.CountSamplesBetween(t, t), 0);
  // Each field is one hex digit: the top one of 0x6730 is 6 and the next is 7.
  EXPECT_EQ(CGNgChannel::GetStatusField(0x6730), 6);
  EXPECT_EQ(CGNgChannel::GetMaxStatusField(0x6730), 7);
}

TEST(NgSources, BaseRowSourcesHaveNoRowsAndNoMarks) {
  const CGNgTime time;
  EXPECT_EQ(time.GetCount(), 0);
  // Index 12 lies past the count of 0 and is answered with the zero time.
  const SPreciseTime zero = time.GetTimeAt(12);
  EXPECT_EQ(zero.seconds, 0);
  EXPECT_EQ(zero.fraction, 0.0);
  const CGNgSMark marks;
  EXPECT_EQ(marks.GetMarkCount(3), 0);
  // A default colour and kind come back although mark 3 has a count of 0, so only the count tells
  // whether marks exist.
  EXPECT_EQ(marks.GetMarkColour(3), 0x0000FF00u);
  EXPECT_EQ(marks.GetMarkColourAt(3, 1), 0x0000FF00u);
  EXPECT_EQ(marks.GetMarkKind(3), 1);
  EXPECT_EQ(marks.GetMarkKindAt(3, 1), 1);
  EXPECT_EQ(marks.GetMarkDisplayColour(3), 0x0000FF00u);
}

}  // namespace
}  // namespace ost
