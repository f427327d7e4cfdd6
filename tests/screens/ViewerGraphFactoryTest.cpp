// The viewer's graph factory, the mark time texts in both time bases (the rounding of an offset's
// milliseconds carried as a magnitude) and the range comments of a display group.
#include <gtest/gtest.h>

#include "graph/engine/NgTAxis.h"
#include "graph/overlays/NgLegendList.h"
#include "graph/overlays/NgMark.h"
#include "graph/overlays/NgTAxisEx.h"
#include "graph/overlays/RangeCommentGraph.h"
#include "model/document/MarkNotes.h"
#include "model/params/DisplayParams.h"
#include "screens/ViewerGraphFactory.h"
#include "tests/graph/GraphFixture.h"
#include "tests/screens/LoadedDoc.h"
#include "tests/support/CStringPrinter.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Group.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

using test::kDocStart;

TEST(ViewerGraphFactory, MakesTheViewerGraphLegendAndMarkBandAndTheExtendedRest) {
  CGRootMaster master;
  master.CreateManagers();
  CGGroup parent(nullptr, 0, 3, 0, 0, 400, 300);
  CZRGraphFactory& factory = GetViewerGraphFactory();
  EXPECT_EQ(&factory, &GetViewerGraphFactory());  // one for the process
  CGPrimitive* legend = factory.CreateLegendList(&parent, 5, 3, 0, 0, 150, 100);
  CGPrimitive* marks = factory.CreateMarkManager(&parent, 6, 3, 0, 0, 300, 20);
  CGPrimitive* axis = factory.CreateTimeAxis(&parent, 7, 3, 0, 0, 300, 20);
  CGPrimitive* graph = factory.CreateGraph(&parent, 8, 3, 0, 0, 400, 300);
  ASSERT_TRUE(legend && marks && axis && graph);
  // Descriptors are compared by address, so a pass means the object reports exactly this class; a
  // plainer class with its own descriptor would fail even where a cast to a common base would
  // succeed.
  EXPECT_EQ(graph->GetClassDesc(), &CGZRRangeCommentGraph::kClassDesc);
  EXPECT_EQ(legend->GetClassDesc(), &CGZRLegendList::kClassDesc);
  EXPECT_EQ(marks->GetClassDesc(), &CGZRMarkRangeCommentMgr::kClassDesc);
  EXPECT_EQ(axis->GetClassDesc(), &CGNgTAxisEx::kClassDesc);
  EXPECT_EQ(legend->GetParent(), &parent);
  EXPECT_EQ(legend->GetId(), 5);
}

// The sign is dropped by the split, so a caller that needs it must keep it apart. Rounding comes
// before the cut into seconds: 2.9996 s is 2999.6 ms, rounds to 3000 and gives 3 s 0 ms, not 2 s
// 1000 ms. A value far beyond int64_t, such as 1e300, gives zero for both parts.
TEST(SplitSecondsRounded, RoundsTheMagnitudeAndCarries) {
  struct Case {
    double seconds;
    int64_t whole;
    int ms;
  };
  const Case cases[] = {{-2.25, 2, 250}, {2.9996, 3, 0}, {-2.9996, 3, 0}, {2.0004, 2, 0},
                        {-0.0004, 0, 0}, {0.5, 0, 500},  {-2.0, 2, 0},    {1e300, 0, 0}};
  for (const Case& c : cases) {
    // No case expects -1, so a call that leaves an output unwritten fails.
    int64_t whole = -1;
    int ms = -1;
    SplitSecondsRounded(c.seconds, whole, ms);
    EXPECT_EQ(whole, c.whole) << c.seconds;
    EXPECT_EQ(ms, c.ms) << c.seconds;
  }
}

// The formatter is given the addresses of the document and the axis, so a test can switch the time
// base on the axis after SetUp and the next Format follows it.
class MarkTime : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a document
    // that did not load.
    ASSERT_TRUE(d.loaded);
    formatter.SetDocument(&d.doc);
    formatter.SetTimeAxisParam(&axis);
  }
  CString Text(const SPreciseTime& t) {
    CString text(u"stale");
    formatter.Format(text, t);
    return text;
  }
  // Expected offsets come from the document's own formatting. The relative tests thus check
  // seconds, milliseconds and sign, while one literal text pins the layout itself.
  CString Span(int64_t s, int ms, bool negative) {
    CString text;
    d.doc.FormatDateTimeMs(s, ms, negative, text);
    return text;
  }
  // Members are built in this order and destroyed in reverse: the zone is set before the document
  // loads, and the formatter goes before the document and axis it was pointed at.
  test::ZoneScope zone{"UTC"};
  test::LoadedDataDoc d{0x01};
  STimeAxisParam axis;
  CMarkTimeStrFormater formatter;
};

TEST_F(MarkTime, EmptyWithoutADocumentOrAKnownTimeBase) {
  CMarkTimeStrFormater bare;
  CString text(u"stale");
  bare.Format(text, {kDocStart, 0.0});
  EXPECT_TRUE(text.IsEmpty());
  axis.SetTimeDisplayMode(0x3000);
  EXPECT_TRUE(Text({kDocStart, 0.0}).IsEmpty());
}

TEST_F(MarkTime, AbsoluteTimesAndTheTriggerTimeForZero) {
  axis.SetAbsoluteTime();
  // Date order and month style live outside the fixture, so they are set here for the literal
  // texts not to depend on earlier settings.
  CGSetDateOrder(0);
  CGSetMonthStyle(0);
  EXPECT_EQ(Text({kDocStart + 5, 0.25}), CString(u"2023/11/14 22:13:25.250"));
  EXPECT_EQ(Text({0, 0.0}), CString(u"2023/11/14 22:13:20.000"));  // the trigger time
  // 999.6 ms rounds up to a full second, which must carry into the clock time: 25.9996 becomes
  // 26.000.
  EXPECT_EQ(Text({kDocStart + 5, 0.9996}), CString(u"2023/11/14 22:13:26.000"));
}

TEST_F(MarkTime, RelativeOffsetsFromDataNumberZero) {
  axis.SetRelativeTime();
  EXPECT_EQ(Text({kDocStart - 2, 0.0}), Span(2, 0, true));
  // The fraction counts forward from the whole second even before the start: -3 + 0.75 is -2.25,
  // shown as 2 s 250 ms with a minus.
  EXPECT_EQ(Text({kDocStart - 3, 0.75}), Span(2, 250, true));  // -2.25 s
  EXPECT_EQ(Text({kDocStart + 2, 0.25}), Span(2, 250, false));
  EXPECT_EQ(Text({kDocStart + 2, 0.9996}), Span(3, 0, false));
  EXPECT_EQ(Text({kDocStart - 3, 0.0004}), Span(3, 0, true));  // -2.9996 s
  EXPECT_EQ(Text({0, 0.0}), Span(0, 0, false));                // not positive: offset 0
  EXPECT_EQ(Span(2, 250, true), CString(u"-0 00:00:02.250"));
}

TEST(RangeCommentsOfGroup, CountsAndTheFirstNInListOrder) {
  test::LoadedDataDoc d;
  ASSERT_TRUE(d.loaded);
  CGRangeCommentDataMgr& comments = d.doc.GetRangeCommentManager();
  for (int i = 0; i < 4; ++i) {
    SRangeCommentRecord r;
    r.start = 10 * i;
    r.end = 10 * i + 5;
    // Records 0, 1 and 3 go to group 1 and record 2 to group 2, so group 1 has a gap in the list.
    comments.AddRangeComment(i == 2 ? 2 : 1, r);
  }
  EXPECT_EQ(CountRangeCommentsOfGroup(&d.doc, 1), 3);
  EXPECT_EQ(CountRangeCommentsOfGroup(&d.doc, 2), 1);
  EXPECT_EQ(CountRangeCommentsOfGroup(nullptr, 1), 0);
  SZRRangeCommentEntry out[4];
  ASSERT_EQ(GetRangeCommentsOfGroup(&d.doc, 1, 2, out), 2);
  EXPECT_EQ(out[0].record->start, 0);
  EXPECT_EQ(out[1].record->start, 10);
  // The entry's times are the data numbers turned into clock time, here one second per number:
  // number 10 lies 10 s after the start.
  EXPECT_EQ(out[1].start.seconds, kDocStart + 10);
  EXPECT_EQ(out[1].end.seconds, kDocStart + 15);
  out[1].record->end = 17;  // the record itself: a dragged end is written back
  EXPECT_EQ(comments.GetComment(1)->Record().end, 17);
  // With room for four, the result is the number filled in, not the room. The third entry starts
  // at 30 because the record at 20 belongs to the other group.
  EXPECT_EQ(GetRangeCommentsOfGroup(&d.doc, 1, 4, out), 3);
  EXPECT_EQ(out[2].record->start, 30);
  EXPECT_EQ(GetRangeCommentsOfGroup(&d.doc, 1, 0, out), 0);
  EXPECT_EQ(GetRangeCommentsOfGroup(nullptr, 1, 4, out), 0);
}

}  // namespace
}  // namespace ost
