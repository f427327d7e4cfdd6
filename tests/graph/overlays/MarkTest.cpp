// Marks on the trend graph: heights by texts and kind, the band's largest height, placement on
// the axis (before 1970 and outside), the lines, the shapes by pixels, print colours, the mouse
// and the tooltip, bounded record texts, and marks reused from the object stock.
#include <gtest/gtest.h>

#include <vector>

#include "graph/engine/NgGraphFactory.h"
#include "graph/engine/NgTAxis.h"
#include "graph/overlays/NgMark.h"
#include "platform/window/WindowMessages.h"
#include "tests/support/graph/RecordingDC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

SPreciseTime T(double seconds) { return PreciseTimeAddSeconds(SPreciseTime{1000000, 0.0}, seconds); }

struct TimeText : IMarkTimeStrFormater {
  void Format(CString& text, const SPreciseTime& time) override { text = u"12:00:00"; }
};

SNgMarkRecord Record(int id, double seconds, int kind, const char16_t* message, const char16_t* label = u"",
                     int showTime = 0) {
  SNgMarkRecord r;
  r.id = id;
  r.kind = kind;
  r.time = T(seconds);
  r.colour = 0x20000FF;
  r.showTime = showTime;
  std::u16string m(message), l(label);
  std::copy(m.begin(), m.end(), r.message);
  std::copy(l.begin(), l.end(), r.label);
  return r;
}

class Marks : public ::testing::Test {
 protected:
  void SetUp() override {
    CGSetBaseFontSize(14);
    CGFontSizeType::SetMode(0);
    CGNgMark::ResetHooksForTest();
    axis_.SetVisibleRange(T(0), T(200));
    band_.SetTimeAxis(&axis_);
    band_.SetMarkTimeFormatter(&formatter_);
  }
  void TearDown() override {
    CGFontSizeType::SetMode(0);
    CGNgMark::ResetHooksForTest();
  }
  CGNgMark* Mark(int i) { return CGCast<CGNgMark>(band_.GetChild(i)); }

  TimeText formatter_;
  CGNgTAxis axis_{nullptr, 0, 3, 0, 60, 200, 20, 0};
  CGNgMarkManager band_{nullptr, 0, 3, 0, 0, 200, 60};
};

TEST_F(Marks, HeightsFollowTheTextsTheKindAndTheFontMode) {
  struct Row {
    SNgMarkRecord record;
    int normal, large;
  } rows[] = {
      {Record(1, 10, kNgMarkPennant, u"ignored", u"ignored", 1), 13, 19},  // 14 x 0.5 + 6
      {Record(2, 10, kNgMarkBoxCentred, u""), 6, 12},
      {Record(3, 10, kNgMarkBoxLeft, u"message"), 20, 26},
      {Record(4, 10, kNgMarkBoxRight, u"message", u"label"), 34, 40},
      {Record(5, 10, kNgMarkBoxCentred, u"message", u"label", 1), 42, 48},  // the time adds 0.6
      {Record(6, 10, 7, u"message"), 20, 26},  // a kind from a settings file outside 0-3
  };
  for (const Row& r : rows) {
    CGNgMark* mark = band_.AddMark(r.record);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->CalcHeight(), r.normal) << r.record.id;
    CGFontSizeType::SetMode(1);
    EXPECT_EQ(mark->CalcHeight(), r.large) << r.record.id;
    CGFontSizeType::SetMode(0);
  }
  EXPECT_EQ(band_.GetMaxMarkHeight(), 42);
  band_.RemoveMarkById(5);
  EXPECT_EQ(band_.GetMaxMarkHeight(), 34);  // the tallest left
  band_.SetMarks(0, nullptr);
  EXPECT_EQ(band_.GetMaxMarkHeight(), 20);  // empty: 20
  EXPECT_EQ(band_.GetMarkCount(), 0);
}

TEST_F(Marks, RecordsAreReadWithinTheirFieldsAndGivenBackWithTheirLabel) {
  SNgMarkRecord r = Record(7, 10, kNgMarkBoxCentred, u"");
  std::fill(std::begin(r.label), std::end(r.label), u'L');        // no NUL in the field
  std::fill(std::begin(r.message), std::end(r.message), u'M');
  CGNgMark* mark = band_.AddMark(r);
  EXPECT_EQ(mark->GetLabel().GetLength(), kNgMarkLabelUnits);
  EXPECT_EQ(mark->GetMessage().GetLength(), kNgMarkMessageUnits);
  SNgMarkRecord back;
  int count = 0;
  band_.GetMarkRecords(count, &back);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(back.id, 7);
  EXPECT_EQ(std::u16string(back.label), std::u16string(31, u'L'));  // cut to the field with its NUL
  EXPECT_EQ(std::u16string(back.message), std::u16string(71, u'M'));
  band_.UpdateMark(Record(7, 20, kNgMarkBoxLeft, u"new"));
  EXPECT_EQ(mark->GetMessage(), CString(u"new"));
  band_.UpdateMark(Record(99, 20, kNgMarkBoxLeft, u"none"));  // no such mark: nothing
  EXPECT_EQ(band_.GetMarkCount(), 1);
}

TEST_F(Marks, PlacementOnTheAxisLinesAndTheirRange) {
  band_.AddMark(Record(1, 50, kNgMarkBoxCentred, u"in"));
  SNgMarkRecord early = Record(2, 0, kNgMarkPennant, u"");
  early.time = SPreciseTime{-100, 0.0};  // before 1970
  band_.AddMark(early);
  band_.AddMark(Record(3, 500, kNgMarkBoxCentred, u"outside"));
  SNgMarkRecord zero = Record(4, 0, kNgMarkPennant, u"");
  zero.time = SPreciseTime{};
  band_.AddMark(zero);
  POINT a;
  ASSERT_TRUE(Mark(0)->GetAnchor(&a));
  EXPECT_EQ(a.x, 50);
  EXPECT_EQ(a.y, 20 - 1);  // on the baseline under the tallest mark (20 here)
  ASSERT_TRUE(Mark(1)->GetAnchor(&a));
  EXPECT_EQ(a.x, 0);  // the left edge
  EXPECT_FALSE(Mark(2)->GetAnchor(&a));
  ASSERT_TRUE(Mark(3)->GetAnchor(&a));
  EXPECT_EQ(a.x, 0);

  test::RecordingDC dc(200, 100);
  band_.DrawMarkLines(dc.dc(), 70, 90);
  const COLORREF line = dc.dc()->DeviceColor(0x20000FF);
  EXPECT_EQ(dc.dc()->GetPixel(50, 80), line);
  EXPECT_EQ(dc.dc()->GetPixel(0, 80), line);  // the early mark always takes part
  // The mark at time 0 takes part only with 0 in the range: move the range there.
  dc.dc()->FillSolidRect(RECT{0, 0, 200, 100}, RGB(255, 255, 255));
  axis_.SetVisibleRange(SPreciseTime{}, T(0));
  band_.DrawMarkLines(dc.dc(), 70, 90);
  EXPECT_EQ(dc.dc()->GetPixel(0, 80), line);
  EXPECT_EQ(band_.GetMarkCount(), 4);  // the outside mark keeps its place
}

TEST_F(Marks, ShapesByPixelsAndTheFirstChildOnTop) {
  band_.SetMaxMarkHeight(30);
  band_.AddMark(Record(1, 100, kNgMarkBoxCentred, u""));  // a 6 x 6 box, the pointer at (100, 29)
  SNgMarkRecord under = Record(2, 100, kNgMarkBoxCentred, u"");
  under.colour = 0x200FF00;
  band_.AddMark(under);  // the same time: painted first, so the first mark lies on top
  test::RecordingDC dc(200, 60);
  band_.Paint(dc.dc());
  dc.dc()->SelectClipRgn(nullptr);
  const COLORREF outline = dc.dc()->DeviceColor(0x20000FF);
  const COLORREF fill = dc.dc()->DeviceColor(0x25E5E5E);
  EXPECT_EQ(dc.dc()->GetPixel(100, 29), outline);  // the tip on the baseline
  EXPECT_EQ(dc.dc()->GetPixel(97, 24), outline);   // the box's left side
  EXPECT_EQ(dc.dc()->GetPixel(100, 25), fill);     // inside
  EXPECT_EQ(dc.dc()->GetPixel(100, 10), RGB(255, 255, 255));  // the band paints nothing itself
}

// A box near the band's left edge (a mark at the start of the recording) would be cut there:
// it stands right of its time instead, and one near the right edge left of it; a box with room
// keeps its shape.
TEST_F(Marks, BoxesAtTheBandsEdgesTurnInwardAndKeepTheirPointerOnTheTime) {
  band_.SetMaxMarkHeight(30);
  band_.AddMark(Record(1, 2, kNgMarkBoxCentred, u"Valve opened"));
  band_.AddMark(Record(2, 198, kNgMarkBoxCentred, u"Batch start"));
  band_.AddMark(Record(3, 100, kNgMarkBoxCentred, u"x"));
  band_.AddMark(Record(4, 3, kNgMarkBoxLeft, u"Left"));
  test::RecordingDC dc(200, 60);
  band_.Paint(dc.dc());
  dc.dc()->SelectClipRgn(nullptr);
  const COLORREF outline = dc.dc()->DeviceColor(0x20000FF);
  for (int i = 0; i < 4; ++i) {
    const CGNgMark* mark = Mark(i);
    EXPECT_GE(mark->Rect().left, 0) << i << ": cut at the band's left edge";
    EXPECT_LE(mark->Rect().right, 200) << i << ": cut at the band's right edge";
  }
  EXPECT_EQ(Mark(0)->Rect().left, 2) << "right of its time";
  EXPECT_EQ(Mark(1)->Rect().right, 198 + 1) << "left of its time";
  EXPECT_EQ(Mark(2)->Rect().left, 100 - Mark(2)->GetWidth() / 2) << "centred, with room";
  EXPECT_EQ(Mark(3)->Rect().left, 3) << "a left box at the start: right of its time";
  EXPECT_EQ(dc.dc()->GetPixel(2, 29), outline);    // the pointer's tip on the time
  EXPECT_EQ(dc.dc()->GetPixel(198, 29), outline);
  EXPECT_EQ(dc.dc()->GetPixel(2 + int(Mark(0)->GetWidth()), 20), outline);  // the box's far side
}

TEST_F(Marks, PrintColoursTheMouseAndTheTooltip) {
  band_.AddMark(Record(1, 10, kNgMarkBoxCentred, u"message", u"label", 1))->SetColourIndex(1);
  band_.AddMark(Record(2, 20, kNgMarkBoxCentred, u"x"))->SetColourIndex(5);
  const COLORREF table[] = {0x2000001, 0x2000002};
  band_.SetPrintColours(2, table);
  EXPECT_EQ(Mark(0)->GetPrintColour(), 0x2000002u);
  EXPECT_EQ(Mark(1)->GetPrintColour(), 0x200FF00u);  // outside the table: unchanged

  const CString* hint = Mark(0)->GetHintText();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(*hint, CString(u"\n12:00:00/label/message"));

  static std::vector<int> events;
  events.clear();
  CGNgMark::SetMarkHooks([](CGPrimitive* e, int code, void*) { events.push_back(e->GetId() * 100 + code); },
                         [](CGNgMark* m, int code, CGPrimitive*) { events.push_back(m->GetId() * 1000 + code); });
  CGNgMark* mark = band_.AddMark(Record(3, 30, kNgMarkBoxCentred, u"y"));
  band_.LayoutAll();
  const CGPoint64 inside(mark->Rect().left + 1, mark->Rect().top + 1);
  mark->OnLButtonDblClk(0, inside);
  mark->OnLButtonUp(MK_SHIFT, inside);
  EXPECT_EQ(events, (std::vector<int>{313, 3002}));
}

TEST(MarkStock, ASecondSetMarksTakesTheDisposedMarksBack) {
  CGRootMaster master;
  master.CreateManagers();
  CGNgMarkManager band(nullptr, 0, 3, 0, 0, 200, 40);
  std::vector<SNgMarkRecord> records;
  for (int i = 0; i < 50; ++i) records.push_back(Record(i, i, kNgMarkBoxCentred, u"m"));
  band.SetMarks(50, records.data());
  std::vector<CGCore*> first;
  for (int i = 0; i < 50; ++i) first.push_back(band.GetChild(i));
  band.SetMarks(50, records.data());
  std::vector<CGCore*> second;
  for (int i = 0; i < 50; ++i) second.push_back(band.GetChild(i));
  std::sort(first.begin(), first.end());
  std::sort(second.begin(), second.end());
  EXPECT_EQ(first, second);
  EXPECT_EQ(band.GetMarkCount(), 50);
}

}  // namespace
}  // namespace ost
