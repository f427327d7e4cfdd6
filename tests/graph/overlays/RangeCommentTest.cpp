// Range comments: layout from the record (a start before the data, positions that are not
// numbers), the two-line measure, visibility, the arrow drag (stopping at the other end, the
// 50-ms auto-scroll up to the data end), the bar drag (the layer top, a layer without height),
// the text edit's limits, the hooks, the colours and the triangle strip's cursors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "graph/engine/NgDataBuff.h"
#include "graph/engine/NgGraphIF.h"
#include "graph/engine/NgHTScrollBar.h"
#include "graph/engine/NgTAxis.h"
#include "graph/overlays/RangeComment.h"
#include "graph/overlays/Triangles.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/WindowMessages.h"
#include "tests/support/graph/RecordingDC.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {
namespace {

constexpr int64_t kBase = 1000000;
SPreciseTime T(double seconds) { return PreciseTimeAddSeconds(SPreciseTime{kBase, 0.0}, seconds); }
double S(const SPreciseTime& t) { return NgSecondsBetween(t, SPreciseTime{kBase, 0.0}); }

SNgRangeCommentRecord Record(const char16_t* text, double position) {
  SNgRangeCommentRecord r;
  r.verticalPosition = position;
  std::u16string t(text);
  std::copy(t.begin(), t.end(), r.text);
  return r;
}

// Scrolling moves the axis's visible range to start at the bar's position.
struct AxisScroller : ITimeScroller {
  explicit AxisScroller(CGNgTAxis* a) : axis(a) {}
  void ScrollTo(const SPreciseTime& time) override {
    SPreciseTime from, to;
    axis->GetVisibleRange(from, to);
    axis->SetVisibleRange(time, PreciseTimeAddSeconds(time, NgSecondsBetween(to, from)));
    ++scrolls;
  }
  CGNgTAxis* axis;
  int scrolls = 0;
};

struct HookLog {
  static inline std::vector<std::string> calls;
  static void Time(CGZRRangeComment*, int code, int startEnd) {
    calls.push_back("time " + std::to_string(code) + " " + std::to_string(startEnd));
  }
  static void Moved(CGZRRangeComment*) { calls.push_back("moved"); }
  static void Text(CGZRComment*) { calls.push_back("text"); }
};

class RangeComments : public ::testing::Test {
 protected:
  void SetUp() override {
    CGSetBaseFontSize(14);
    ResetRangeCommentSettingsForTest();
    HookLog::calls.clear();
    // One pixel a second over 1,000 pixels; data from 0 to 1,000 s.
    axis_.SetDataRange(T(0), T(1000));
    axis_.SetVisibleRange(T(0), T(1000));
  }
  void TearDown() override { ResetRangeCommentSettingsForTest(); }

  CGZRRangeComment* Add(std::vector<SNgRangeCommentRecord>& records, std::vector<SZRRangeCommentEntry> entries) {
    for (size_t i = 0; i < entries.size(); ++i) entries[i].record = &records[i];
    layer_.SetRangeComments(static_cast<int>(entries.size()), entries.data());
    layer_.Layout();
    return layer_.GetComment(0);
  }

  CGNgTAxis axis_{nullptr, 0, 3, 0, 200, 1000, 20, 0};
  CGZRRangeCommentMgr layer_{nullptr, 0, 3, 0, 0, 1000, 200, &axis_};
};

TEST_F(RangeComments, LayoutFollowsTheSpanAndTheRecord) {
  std::vector<SNgRangeCommentRecord> records{Record(u"Run", 0.5), Record(u"", 0.25)};
  CGZRRangeComment* c = Add(records, {{T(100), T(300)}, {T(-100), T(500)}});
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(layer_.GetCommentCount(), 2);
  // Bottom edge on H x position; the bar from L to R, the arrows 13 x 15 outside it.
  EXPECT_EQ(c->Rect().bottom, 100);
  EXPECT_EQ(c->Rect().left + c->Bar()->Rect().left, 100);
  EXPECT_EQ(c->Bar()->GetWidth(), 201);
  EXPECT_EQ(c->Bar()->GetHeight(), 7);
  EXPECT_EQ(c->StartArrow()->GetWidth(), 13);
  EXPECT_EQ(c->StartArrow()->GetHeight(), 15);
  EXPECT_EQ(c->Rect().left + c->StartArrow()->Rect().left, 97);
  EXPECT_EQ(c->Rect().left + c->EndArrow()->Rect().left, 300 + 3 - 12);
  EXPECT_EQ(c->StartArrow()->Rect().bottom, c->GetHeight());
  // The label is centred on the span.
  const CGRect64 label = c->Label()->Rect();
  EXPECT_NEAR((c->Rect().left + (label.left + label.right) / 2), 200, 2);
  EXPECT_EQ(c->Label()->GetCommentAlignment(), 3);

  // A start before the data: drawn from 13 pixels left of the data start.
  CGZRRangeComment* early = layer_.GetComment(1);
  EXPECT_EQ(early->Rect().left + early->Bar()->Rect().left, -13);
  EXPECT_EQ(early->Rect().left + early->StartArrow()->Rect().left, -16);
  EXPECT_EQ(early->Rect().bottom, 50);
  // Without text the label box spans the arrows' outer edges.
  EXPECT_EQ(early->Label()->GetWidth(), (500 + 3) - (-13 - 3) + 1);
}

TEST_F(RangeComments, PositionsThatAreNotNumbersLieInTheMiddle) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double position;
    int64_t bottom;
  } cases[] = {{nan, 100}, {inf, 100}, {-inf, 100}, {-3.0, 0}, {7.0, 200}, {1.0, 200}};
  for (const Case& k : cases) {
    std::vector<SNgRangeCommentRecord> records{Record(u"x", k.position)};
    CGZRRangeComment* c = Add(records, {{T(100), T(300)}});
    EXPECT_EQ(c->Rect().bottom, k.bottom) << k.position;
    // The record is left as it is.
    if (std::isnan(k.position)) {
      EXPECT_TRUE(std::isnan(records[0].verticalPosition));
    } else {
      EXPECT_EQ(records[0].verticalPosition, k.position);
    }
  }
  EXPECT_EQ(RangeCommentLayoutPosition(nan), 0.5);
  EXPECT_EQ(RangeCommentLayoutPosition(0.3), 0.3);
}

TEST_F(RangeComments, MeasuresOneOrTwoLines) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CFont font;
  LOGFONTW lf{};
  lf.lfHeight = -14;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  dc.SelectObject(&font);
  const int a = dc.GetTextExtent(CString(u"a")).cx;
  const int h = dc.GetTextExtent(CString(u"a")).cy;
  ASSERT_GT(a, 0);
  const CString ten(u"aaaaaaaaaa");
  const int full = dc.GetTextExtent(ten).cx;

  // Empty: (0, font size + 6 s).
  SZRLabelSize size = CGZRRangeComment::Measure(&dc, CString(), 14, 100, 1);
  EXPECT_EQ(size.width, 0);
  EXPECT_EQ(size.height, 20);
  // Fits: its extent.
  size = CGZRRangeComment::Measure(&dc, ten, 14, full, 1);
  EXPECT_EQ(size.width, full);
  EXPECT_EQ(size.height, h);
  EXPECT_EQ(size.lines, 1);
  // Too wide: the second line is the longest end part within half the width.
  size = CGZRRangeComment::Measure(&dc, ten, 14, full - 1, 1);
  EXPECT_EQ(size.lines, 2);
  EXPECT_EQ(size.height, 2 * h + 2);
  EXPECT_LE(size.width, full - full / 2 + a);
  EXPECT_GE(size.width, full / 2);
  // The last character alone is wider than the maximum: one line, 6 s taller.
  size = CGZRRangeComment::Measure(&dc, CString(u"aaW"), 14, dc.GetTextExtent(CString(u"W")).cx - 1, 1);
  EXPECT_EQ(size.lines, 1);
  EXPECT_EQ(size.width, dc.GetTextExtent(CString(u"aaW")).cx);
  EXPECT_EQ(size.height, h + 6);
}

TEST_F(RangeComments, CommentsOutsideTheViewAreShownButNotEnabled) {
  std::vector<SNgRangeCommentRecord> records{Record(u"in", 0.5), Record(u"out", 0.5), Record(u"edge", 0.5)};
  Add(records, {{T(100), T(300)}, {T(1200), T(1300)}, {T(-50), T(0)}});
  EXPECT_EQ(layer_.GetComment(0)->GetState(), CG_STATE_ACTIVE);
  EXPECT_EQ(layer_.GetComment(1)->GetState(), CG_STATE_VISIBLE);
  EXPECT_EQ(layer_.GetComment(2)->GetState(), CG_STATE_ACTIVE);
  // Rebuilding disposes the old comments.
  Add(records, {{T(100), T(300)}});
  EXPECT_EQ(layer_.GetCommentCount(), 1);
}

TEST_F(RangeComments, StartArrowStopsAtTheEndAndTheHooksReport) {
  SetRangeCommentHooks(&HookLog::Time, &HookLog::Moved, &HookLog::Text);
  std::vector<SNgRangeCommentRecord> records{Record(u"drag", 0.5)};
  CGZRRangeComment* c = Add(records, {{T(100), T(300)}});
  const CGPoint64 press(c->StartArrow()->Rect().left + 3, c->StartArrow()->Rect().top + 5);
  layer_.OnLButtonDown(0, CGPoint64(c->Rect().left + press.x, c->Rect().top + press.y));
  ASSERT_EQ(layer_.GetPressedChild(), c);
  // 50 pixels right: 50 s later.
  layer_.OnMouseMove(MK_LBUTTON, CGPoint64(c->Rect().left + press.x + 50, c->Rect().top + press.y));
  EXPECT_NEAR(S(c->GetStart()), 150, 1);
  // Past the end: stops there.
  layer_.OnMouseMove(MK_LBUTTON, CGPoint64(c->Rect().left + press.x + 400, c->Rect().top + press.y));
  EXPECT_TRUE(PreciseTimeEqual(c->GetStart(), c->GetEnd()));
  layer_.OnLButtonUp(0, CGPoint64(c->Rect().left + press.x + 400, c->Rect().top + press.y));
  EXPECT_TRUE(PreciseTimeEqual(c->GetStart(), T(300)));
  EXPECT_EQ(HookLog::calls, (std::vector<std::string>{"time 8 1", "moved"}));

  // With no hook set nothing is called.
  ResetRangeCommentSettingsForTest();
  HookLog::calls.clear();
  c = layer_.GetComment(0);
  layer_.OnLButtonDown(0, CGPoint64(c->Rect().left + c->EndArrow()->Rect().left + 5, c->Rect().top + c->EndArrow()->Rect().top + 5));
  layer_.OnLButtonUp(0, CGPoint64(c->Rect().left + c->EndArrow()->Rect().left + 5, c->Rect().top + c->EndArrow()->Rect().top + 5));
  EXPECT_TRUE(HookLog::calls.empty());
}

TEST_F(RangeComments, DragsFollowThePointerWhileTheCommentMoves) {
  std::vector<SNgRangeCommentRecord> records{Record(u"drag", 0.5)};
  CGZRRangeComment* c = Add(records, {{T(100), T(300)}});
  // The start arrow, pressed and moved twice through the layer (the comment moves between).
  CGPoint64 p(c->Rect().left + c->StartArrow()->Rect().left + 5, c->Rect().top + c->StartArrow()->Rect().top + 5);
  layer_.OnLButtonDown(0, p);
  layer_.OnMouseMove(MK_LBUTTON, CGPoint64(p.x + 30, p.y));
  EXPECT_NEAR(S(c->GetStart()), 130, 1);
  layer_.OnMouseMove(MK_LBUTTON, CGPoint64(p.x + 60, p.y));
  EXPECT_NEAR(S(c->GetStart()), 160, 1);
  layer_.OnLButtonUp(0, CGPoint64(p.x + 60, p.y));
  EXPECT_NEAR(S(c->GetStart()), 160, 1);
  // The bar, twice 10 pixels up.
  p = CGPoint64(c->Rect().left + c->Bar()->Rect().left + 20, c->Rect().top + c->Bar()->Rect().top + 3);
  layer_.OnLButtonDown(0, p);
  layer_.OnMouseMove(MK_LBUTTON, CGPoint64(p.x, p.y - 10));
  layer_.OnMouseMove(MK_LBUTTON, CGPoint64(p.x, p.y - 20));
  layer_.OnLButtonUp(0, CGPoint64(p.x, p.y - 20));
  EXPECT_DOUBLE_EQ(records[0].verticalPosition, 0.5 - 20.0 / 200);
  EXPECT_EQ(c->Rect().bottom, 80);
}

TEST_F(RangeComments, DragPastTheEdgeScrollsUntilTheDataEnd) {
  axis_.SetDataRange(T(0), T(3000));
  AxisScroller scroller(&axis_);
  CGNgHTScrollBar bar(nullptr, 0, 3, 0, 0, 1000, 16, 10);
  bar.SetTimeRange(T(0), T(3000));
  bar.SetSpan(1000);
  bar.SetPosition(T(0));
  bar.SetTimeScroller(&scroller);
  layer_.SetScrollBar(&bar);
  std::vector<SNgRangeCommentRecord> records{Record(u"long", 0.5)};
  CGZRRangeComment* c = Add(records, {{T(500), T(900)}});
  auto* arrow = CGCast<CGZRRangeArrow>(c->EndArrow());
  ASSERT_NE(arrow, nullptr);
  const CGPoint64 press(arrow->Rect().left + 9, arrow->Rect().top + 5);
  arrow->OnLButtonDown(0, press);
  // 200 pixels beyond the view's right edge.
  arrow->OnMouseMove(MK_LBUTTON, CGPoint64(press.x + 100 + 200, press.y));
  EXPECT_NEAR(S(arrow->GetPointerTime()), 1200, 1);
  // Every timer tick (50 ms) scrolls by how far the pointer is beyond the view.
  arrow->OnTimer(1);
  EXPECT_EQ(scroller.scrolls, 1);
  EXPECT_NEAR(S(c->GetEnd()), 1200, 1);
  SPreciseTime from, to;
  axis_.GetVisibleRange(from, to);
  EXPECT_NEAR(S(from), 200, 1);
  for (int i = 0; i < 40; ++i) arrow->OnTimer(1);
  // Stopped at the data end, which the view shows.
  EXPECT_TRUE(PreciseTimeEqual(c->GetEnd(), T(3000)));
  axis_.GetVisibleRange(from, to);
  EXPECT_NEAR(S(to), 3000, 1);
  const int scrolls = scroller.scrolls;
  arrow->OnTimer(1);
  EXPECT_LE(scroller.scrolls, scrolls + 1);
  EXPECT_TRUE(PreciseTimeEqual(c->GetEnd(), T(3000)));
}

TEST_F(RangeComments, BarStopsAtTheLayerTopAndNeverDragsWithoutHeight) {
  std::vector<SNgRangeCommentRecord> records{Record(u"bar", 0.5)};
  CGZRRangeComment* c = Add(records, {{T(100), T(300)}});
  const int64_t height = c->GetHeight();
  CGPrimitive* bar = c->Bar();
  const CGPoint64 press(bar->Rect().left + 10, bar->Rect().top + 3);
  bar->OnLButtonDown(0, press);
  bar->OnMouseMove(MK_LBUTTON, CGPoint64(press.x, press.y - 40));
  EXPECT_DOUBLE_EQ(records[0].verticalPosition, 0.5 - 40.0 / 200);
  bar->OnMouseMove(MK_LBUTTON, CGPoint64(press.x, press.y - 1000));
  bar->OnLButtonUp(0, CGPoint64(press.x, press.y - 1000));
  layer_.Layout();
  EXPECT_EQ(c->Rect().top, 0);
  EXPECT_DOUBLE_EQ(records[0].verticalPosition, static_cast<double>(height) / 200);
  // Below the bottom it stops at the layer's bottom, from the position of the last release.
  bar->OnLButtonDown(0, press);
  bar->OnLButtonUp(0, CGPoint64(press.x, press.y + 1000));
  EXPECT_DOUBLE_EQ(records[0].verticalPosition, 1.0);

  // A layer with no height: the bar stays and the record keeps a number.
  layer_.SetPosSize(0, 0, 1000, 0);
  records[0].verticalPosition = 0.5;
  layer_.Layout();
  bar->OnLButtonDown(0, press);
  bar->OnMouseMove(MK_LBUTTON, CGPoint64(press.x, press.y - 5));
  bar->OnLButtonUp(0, CGPoint64(press.x, press.y - 5));
  EXPECT_EQ(records[0].verticalPosition, 0.5);
}

TEST_F(RangeComments, TextsAreCutToTheirFields) {
  SetRangeCommentHooks(nullptr, nullptr, &HookLog::Text);
  std::vector<SNgRangeCommentRecord> records(1);
  records[0].verticalPosition = 0.5;
  std::fill(std::begin(records[0].text), std::end(records[0].text), u'x');  // no terminator
  CGZRRangeComment* c = Add(records, {{T(100), T(300)}});
  CString text;
  c->Label()->GetText(&text);
  EXPECT_EQ(text.GetLength(), 55);
  c->Label()->SetEditText(CString(std::u16string(60, u'y').c_str()));
  c->Label()->GetText(&text);
  EXPECT_EQ(text.GetLength(), 50);
  EXPECT_EQ(std::u16string(records[0].text), std::u16string(50, u'y'));
  c->Label()->EndEdit(0);
  EXPECT_EQ(HookLog::calls, (std::vector<std::string>{"text"}));
}

TEST_F(RangeComments, DrawingAppliesTheColourPair) {
  SetRangeCommentColours(RGB(51, 51, 51), RGB(255, 255, 255));
  std::vector<SNgRangeCommentRecord> records{Record(u"dark", 0.5)};
  CGZRRangeComment* c = Add(records, {{T(100), T(300)}});
  test::RecordingDC canvas(1000, 200, RGB(0, 0, 0));
  layer_.PaintComments(canvas.dc());
  EXPECT_EQ(c->Label()->GetTextColour(), RGB(51, 51, 51));
  EXPECT_EQ(c->Label()->GetHaloColour(), RGB(255, 255, 255));
  // The bar: framed in the outline colour, filled with the fill colour.
  RECT bar;
  c->Bar()->GetRectInRoot(&bar);
  CDC* dc = canvas.dc();
  EXPECT_EQ(dc->GetPixel(bar.left + 20, bar.top + 2) & 0xFFFFFF, RGB(255, 255, 255));
  EXPECT_EQ(dc->GetPixel(bar.left + 20, (bar.top + bar.bottom) / 2) & 0xFFFFFF, RGB(51, 51, 51));
}

// A root with a 400-pixel comment layer over 1,200 s of data, 400 s of which are shown.
class CommentRoot : public CGRoot {
 public:
  explicit CommentRoot(CGCore* parent) : CGRoot(parent, 0, 3, 1, RGB(40, 40, 40), nullptr, 0) {}
  void Build() override {
    axis.SetDataRange(T(0), T(1200));
    axis.SetVisibleRange(T(0), T(400));
    bar.SetTimeRange(T(0), T(1200));
    bar.SetSpan(400);
    bar.SetPosition(T(0));
    bar.SetTimeScroller(&scroller);
    layer = new CGZRRangeCommentMgr(this, 0, 3, 0, 0, 400, 200, &axis);
    layer->SetScrollBar(&bar);
    record = Record(u"held", 0.5);
    SZRRangeCommentEntry entry{T(100), T(300), &record};
    layer->SetRangeComments(1, &entry);
    layer->Layout();
  }
  CGNgTAxis axis{nullptr, 0, 3, 0, 200, 400, 20, 0};
  AxisScroller scroller{&axis};
  CGNgHTScrollBar bar{nullptr, 0, 3, 0, 0, 400, 16, 10};
  CGZRRangeCommentMgr* layer = nullptr;
  SNgRangeCommentRecord record;
};

TEST(RangeCommentScreen, HeldArrowBeyondTheViewScrollsEveryFiftyMilliseconds) {
  test::TestScreen screen({.client = {500, 220}});
  auto* root = screen.Show<CommentRoot>();
  CGZRRangeComment* c = root->layer->GetComment(0);
  const int x = static_cast<int>(c->Rect().left + c->EndArrow()->Rect().left + 9);
  const int y = static_cast<int>(c->Rect().top + c->EndArrow()->Rect().top + 7);
  screen.Press({x, y});
  // 200 pixels right of the arrow's outer edge (301): the pointer's time is 501 s, 101 s past
  // the view's end.
  screen.Move({x + 200, y});
  EXPECT_NEAR(S(c->GetEnd()), 400, 1);
  EXPECT_EQ(root->scroller.scrolls, 0);
  screen.Advance(49);
  EXPECT_EQ(root->scroller.scrolls, 0);
  screen.Advance(1);
  EXPECT_EQ(root->scroller.scrolls, 1);
  EXPECT_NEAR(S(c->GetEnd()), 501, 1);
  screen.Advance(50 * 20);
  // The data end stops the scrolling.
  EXPECT_TRUE(PreciseTimeEqual(c->GetEnd(), T(1200)));
  SPreciseTime from, to;
  root->axis.GetVisibleRange(from, to);
  EXPECT_NEAR(S(to), 1200, 1);
  const int scrolls = root->scroller.scrolls;
  screen.Advance(500);
  EXPECT_EQ(root->scroller.scrolls, scrolls);
  screen.Release({x + 200, y});
}

TEST_F(RangeComments, MarkBandPaintsAndPrintsTheLayer) {
  std::vector<SNgRangeCommentRecord> records{Record(u"shown", 0.5), Record(u"later", 0.5)};
  CGZRRangeComment* c = Add(records, {{T(100), T(300)}, {T(700), T(900)}});
  CGZRMarkRangeCommentMgr band(nullptr, 0, 3, 0, 0, 1000, 40);
  band.SetTimeAxis(&axis_);
  band.SetCommentLayer(&layer_);
  test::RecordingDC canvas(1000, 200, RGB(0, 0, 0));
  band.DrawMarkLines(canvas.dc(), 0, 200);
  RECT bar;
  c->Bar()->GetRectInRoot(&bar);
  EXPECT_EQ(canvas.dc()->GetPixel(bar.left + 20, (bar.top + bar.bottom) / 2) & 0xFFFFFF, RGB(255, 255, 153));

  // On paper at scale 2 over the first 500 s: only the overlapping comment is laid out.
  axis_.SetPrintSpan(T(0), T(500));
  axis_.SetPrintRange(T(0), T(500));
  axis_.SetPrintRect(CGRect64(0, 0, 1000, 40));
  layer_.SetPrintRect(CGRect64(0, 0, 1000, 400));
  band.SetPrintScale(2);
  test::RecordingDC paper(1000, 400);
  band.PrintMarkLines(paper.dc(), 0, 400);
  EXPECT_EQ(c->StartArrow()->GetPrintWidth(), 26);
  EXPECT_EQ(c->Bar()->GetPrintHeight(), 14);
  EXPECT_EQ(c->PrintRect().bottom, 200);
  EXPECT_TRUE(layer_.GetComment(1)->PrintRect().IsRectEmpty());
  RECT printed;
  c->Bar()->GetPrintRectInRoot(&printed);
  EXPECT_EQ(printed.left, 200);
  EXPECT_EQ(paper.dc()->GetPixel(printed.left + 40, (printed.top + printed.bottom) / 2) & 0xFFFFFF, RGB(0, 0, 0));
}

// A mark list of fixed entries.
struct Marks : INgMarkList {
  std::vector<SNgMarkListEntry> entries;
  int GetMarkListSize() const override { return static_cast<int>(entries.size()); }
  bool GetMarkListEntry(int index, SNgMarkListEntry* out) const override {
    if (index < 0 || index >= GetMarkListSize()) return false;
    *out = entries[static_cast<size_t>(index)];
    return true;
  }
  void RecolourMarks(int32_t, uint32_t) override {}
};

TEST(Triangles, CursorsOnScreenAndPaper) {
  Marks marks;
  marks.entries.push_back(SNgMarkListEntry{1, -1, 50, nullptr, 0, RGB(255, 0, 0), 0});
  marks.entries.push_back(SNgMarkListEntry{2, 7, 80, nullptr, 0, RGB(0, 0, 255), 0});
  CGTriangles strip(nullptr, 0, 3, 0, 0, 202, 10, &marks, -1, 25, 0, 100);
  EXPECT_EQ(strip.PositionToX(0, 0, 202), 1);
  EXPECT_EQ(strip.PositionToX(100, 0, 202), 201);
  EXPECT_EQ(strip.PositionToX(25, 0, 202), 51);
  const auto colourAt = [](CDC* dc, int x) { return dc->GetPixel(x, 2) & 0xFFFFFF; };
  {
    test::RecordingDC canvas(202, 10);
    strip.Draw(canvas.dc());
    // The mark of every group, not that of group 7; no cursor while the first is not set.
    EXPECT_EQ(colourAt(canvas.dc(), 101), RGB(255, 0, 0));
    EXPECT_EQ(colourAt(canvas.dc(), 161), RGB(94, 94, 94));
    EXPECT_EQ(colourAt(canvas.dc(), 51), RGB(94, 94, 94));
    strip.SetCurrentGroup(7);
    strip.SetCursors(75, 25);
    strip.Draw(canvas.dc());
    EXPECT_EQ(colourAt(canvas.dc(), 161), RGB(0, 0, 255));
    EXPECT_EQ(colourAt(canvas.dc(), 151), RGB(0, 255, 255));
    EXPECT_EQ(colourAt(canvas.dc(), 51), RGB(0, 255, 255));
  }
  {
    strip.SetCursors(-1, 25);
    strip.SetPrintPosSize(0, 0, 202, 10);
    test::RecordingDC paper(202, 10);
    const bool colour = CGIsColorPrint();
    CGSetColorPrint(true);
    strip.PrintDraw(paper.dc(), nullptr);
    CGSetColorPrint(colour);
    // On paper the second cursor's triangle stands alone.
    EXPECT_EQ(colourAt(paper.dc(), 51), RGB(0, 255, 255));
    EXPECT_EQ(colourAt(paper.dc(), 1), RGB(255, 255, 255));
  }
}

}  // namespace
}  // namespace ost
