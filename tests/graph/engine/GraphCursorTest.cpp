// The trend graph's cursors on a hosted screen with the fake clock: plain, Ctrl and Shift
// presses, the drag, auto-scrolling to the end of the data every 50 ms, heads only at exact
// samples, value boxes and their sides, strips erased only inside the visible range, and the
// circular cursor's colours from the cursor skin.
#include <gtest/gtest.h>

#include <vector>

#include "graph/Graph.h"
#include "graph/GraphData.h"
#include "graph/GraphScreen.h"
#include "graph/circle/CircleCursor.h"
#include "graph/engine/NgCursorValue.h"
#include "graph/engine/NgCursorValueEx.h"
#include "graph/engine/NgDataBuff.h"
#include "graph/engine/NgGraphCursor.h"
#include "graph/engine/NgGraphFactory.h"
#include "graph/engine/NgHTScrollBar.h"
#include "graph/engine/NgTAxis.h"
#include "graph/engine/NgYAxis.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessages.h"
#include "tests/graph/engine/GridChannel.h"
#include "tests/support/graph/NullGraphFactory.h"
#include "tests/support/graph/RecordingDC.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

using test::GridChannel;

// Drives the cursor on a small graph with simulated mouse, keys and clock, then reads back times,
// move codes, box states and pixels. CursorRoot builds the tree of graph, plot, cursor, painters
// and bar, and Wire must follow, since it gives the cursor its axis, channels and layout. When a
// drag makes the bar scroll, the bar calls TestGraph, which moves the axis and repaints. Times are
// seconds after kStart and Wire lays out one second a pixel, so a click at column 50 is expected
// to read 50. Skins and drag state are static in the cursor class, so the fixture resets them
// around its tests.
const SPreciseTime kStart{1700000000, 0.0};
SPreciseTime T(double seconds) { return PreciseTimeAddSeconds(kStart, seconds); }
// The inverse of T: positive after kStart, negative before. The tests use whole seconds, which a
// double holds exactly, so EXPECT_EQ on the result is sound.
double S(const SPreciseTime& t) { return NgSecondsBetween(t, kStart); }

// Pure colours that differ from one another and from the white used for leaders and text, so
// comparing one pixel tells which part was painted there.
constexpr COLORREF kLine = RGB(255, 0, 0);
constexpr COLORREF kHead = RGB(0, 255, 0);
constexpr COLORREF kBack = RGB(0, 0, 0);

// A plot that paints nothing but kBack, so another colour found on it was put there by the cursor
// or its boxes.
class PlainScreen : public CGGraphScreen {
 public:
  explicit PlainScreen(CGCore* parent) : CGGraphScreen(parent, 0, 3, RGB(60, 60, 60), kBack, 0) {}
  void Draw(CDC* dc) override {
    RECT r;
    GetRectInRoot(&r);
    CBrush brush(kBack);
    dc->FillRect(r, &brush);
  }
  // x counts from the plot's left edge, while the brush works in root coordinates, so r.left is
  // added. With x = 38 and width 5 the filled columns are 38 to 42 of the plot, as the right edge
  // of a RECT is exclusive.
  void DrawBackground(CDC* dc, int64_t x, int64_t width) override {
    ++strips;
    RECT r;
    GetRectInRoot(&r);
    RECT s{static_cast<int32_t>(r.left + x), r.top, static_cast<int32_t>(r.left + x + width), r.bottom};
    CBrush brush(kBack);
    dc->FillRect(s, &brush);
  }
  int strips = 0;
};

// A graph that shows the time the bar asks for and records the cursor moves it is told of.
class TestGraph : public CGGraph, public ITimeScroller, public INgCursorMoveHook {
 public:
  explicit TestGraph(CGCore* parent) : CGGraph(parent, 0, 3, 0, 0, 260, 160, 0, 16, 12) {}
  // The order matters: the axis must show the new range before the layout and the repaint, or the
  // back buffer copied to the window would hold the old position. The end is computed from span,
  // so scrolling keeps the scale. axis is null until Wire sets it, hence the check.
  void ScrollTo(const SPreciseTime& time) override {
    scrolls.push_back(S(time));
    if (axis) axis->SetVisibleRange(time, PreciseTimeAddSeconds(time, span));
    LayoutAll();
    PaintToBackBuffer();
    CopyToWindow();
  }
  // The tests read the code as the cursor that moved: 8 after Ctrl moves A, 9 after Shift moves B
  // or a plain press moves both.
  void OnCursorMoved(int code) override { codes.push_back(code); }
  CGNgTAxis* axis = nullptr;
  double span = 0;
  std::vector<double> scrolls;
  std::vector<int> codes;
};

class CursorRoot : public CGRoot {
 public:
  explicit CursorRoot(CGCore* parent) : CGRoot(parent, 0, 3, 1, RGB(40, 40, 40), nullptr, 0) {}
  void Build() override {
    graph = new TestGraph(this);
    screen = new PlainScreen(graph);
    cursor = new CGNgGraphCursor(screen, 0, 3);
    // Both painters share one value axis, so equal samples of two channels fall on the same pixel
    // row. The cursor is not handed the painters; they meet through the plot that is the parent of
    // both.
    for (int i = 0; i < 2; ++i) painters.push_back(new CGGraphData(screen, 0, 3, 1, nullptr, &values, nullptr, 0));
    bar = new CGNgHTScrollBar(graph, 0, 3, 0, 0, 100, 16, 10.0);
    bar->CreateParts(1);
    bar->SetTimeScroller(graph);
  }

  // The axes over the plot as laid out, 1 second a pixel from the start, and the channels.
  void Wire(std::vector<CGNgChannel*> channels, double dataSeconds = 999) {
    bar->SetTimeRange(T(0), T(dataSeconds));
    graph->LayoutAll();
    // The rectangle is read after LayoutAll because the axes, the span and the click coordinates
    // below are all derived from it.
    CGRect64 r;
    screen->GetRectInRoot(&r);
    width = r.Width();
    axis.SetPosSize(r.left, 0, r.Width(), 10);
    // As many seconds as the plot has pixels: T(50) lies on plot column 50. The expected columns
    // in the tests rest on this.
    axis.SetVisibleRange(T(0), T(static_cast<double>(width)));
    axis.SetDataRange(T(0), T(dataSeconds));
    // The value axis takes the plot's own top and height, so ValueToPixelY gives rows that can be
    // looked up on the screen directly.
    values.SetPosSize(0, r.top, 30, r.Height());
    values.SetRange(0.0, 1000.0);
    graph->axis = &axis;
    graph->span = static_cast<double>(width);
    bar->SetTimeRange(T(0), T(dataSeconds));
    bar->SetSpan(static_cast<double>(width));
    bar->SetPosition(T(0));
    this->channels = channels;
    cursor->SetTimeAxis(&axis);
    cursor->SetChannels(static_cast<int>(channels.size()), channels.data());
    cursor->CreateValueBoxes(static_cast<int>(painters.size()));
    std::vector<SNgChannelDisplayState> states(painters.size());
    for (size_t k = 0; k < states.size(); ++k) {
      // Painter k shows channel k. Wire may be given a null channel, as the tests with one real
      // channel do, but the list needs an entry for both painters because the layout refers to
      // index 0 and 1.
      states[k].channelArrayIndex = static_cast<int32_t>(k);
      states[k].colour = RGB(200, 200, 0);
    }
    cursor->SetChannelLayout(static_cast<int>(states.size()), states.data());
    plotLeft = static_cast<int>(r.left);
    plotTop = static_cast<int>(r.top);
  }
  // Turns plot coordinates into the client coordinates that the simulated mouse takes.
  POINT At(int x, int y = 30) const { return POINT{plotLeft + x, plotTop + y}; }

  TestGraph* graph = nullptr;
  PlainScreen* screen = nullptr;
  CGNgGraphCursor* cursor = nullptr;
  std::vector<CGGraphData*> painters;
  CGNgHTScrollBar* bar = nullptr;
  CGNgTAxis axis{nullptr, 0, 3, 0, 0, 100, 10, 0};
  CGNgYAxis values{nullptr, 0, 3, 0, 0, 30, 100, 0};
  std::vector<CGNgChannel*> channels;
  int64_t width = 0;
  int plotLeft = 0, plotTop = 0;
};

class NgGraphCursorTest : public ::testing::Test {
 protected:
  // The leader and text colours must differ from kLine, or LineColumns would count their pixels as
  // cursor lines. Drag state is cleared here too, so a press left over from another test cannot
  // change how the first click is understood.
  void SetUp() override {
    SNgCursorSkin skin;
    skin.lineColour = kLine;
    skin.headColour = kHead;
    skin.leaderColour = RGB(255, 255, 255);
    skin.textColour = RGB(255, 255, 255);
    CGNgGraphCursor::SetSkins(skin, skin);
    CGNgGraphCursor::ResetDragState();
  }
  // Restores the static skins, so that suites which run later in the same process see the
  // defaults.
  void TearDown() override {
    CGNgGraphCursor::ResetSkins();
    CGNgGraphCursor::ResetDragState();
  }
  // Columns of the plot row y holding the line colour.
  static std::vector<int> LineColumns(const test::TestScreen& screen, const CursorRoot& root, int y) {
    std::vector<int> columns;
    // Scans the plot's width alone, so the returned columns count from the plot's left edge and
    // compare directly with click positions.
    for (int x = 0; x < root.width; ++x)
      if (screen.Pixel(root.plotLeft + x, root.plotTop + y) == kLine) columns.push_back(x);
    return columns;
  }
};

// With samples at each whole second, column 50 snaps to 50 s and sample 50 holds the value 50, so
// time, line column and box text can all be checked against the same number. One click reports two
// moves, which is why the code 9 appears twice.
TEST_F(NgGraphCursorTest, PlainClickSetsBothCursorsToTheNearestSampleAndShowsOneLine) {
  test::TestScreen screen({.client = {280, 180}});
  auto* root = screen.Show<CursorRoot>();
  GridChannel first(T(0), 1.0, 1000), second(T(0), 1.0, 1000);
  root->Wire({&first, &second});
  root->cursor->SetShowValues(true);
  screen.Click(root->At(50));
  EXPECT_EQ(S(root->cursor->GetTimeA()), 50);
  EXPECT_EQ(S(root->cursor->GetTimeB()), 50);
  EXPECT_EQ(root->graph->codes, (std::vector<int>{9, 9}));
  EXPECT_EQ(LineColumns(screen, *root, 5), (std::vector<int>{50}));
  // Only Cursor A's boxes show when the two coincide; the box goes right of the line.
  EXPECT_EQ(root->cursor->GetValueBox(root->painters[0], 0)->GetState(), 3u);
  EXPECT_EQ(root->cursor->GetValueBox(root->painters[0], 1)->GetState(), 0u);
  CGNgCursorValue* box = root->cursor->GetValueBox(root->painters[1], 0);
  EXPECT_EQ(box->GetValueText(), u"50");
  CGRect64 r;
  box->GetRect(&r);
  // The box starts 20 pixels right of the line. GetRect is relative to the parent, so plotLeft
  // does not enter the sum.
  EXPECT_EQ(r.left, 50 + 20);
}

// Ctrl moves A and Shift moves B, but a modifier counts only after both cursors have a time. The
// second channel is null, which the cursor has to pass over.
TEST_F(NgGraphCursorTest, CtrlAndShiftMoveOneCursorOnceBothAreSet) {
  test::TestScreen screen({.client = {280, 180}});
  auto* root = screen.Show<CursorRoot>();
  GridChannel channel(T(0), 1.0, 1000);
  root->Wire({&channel, nullptr});
  // Ctrl before any cursor was set: a plain press.
  screen.Desktop().KeyDown(VK_CONTROL);
  screen.Click(root->At(30));
  EXPECT_EQ(S(root->cursor->GetTimeA()), 30);
  EXPECT_EQ(S(root->cursor->GetTimeB()), 30);
  // Ctrl is still held from the first click. Both cursors now stand at 30, so this time the key
  // takes effect and A alone goes to 80.
  screen.Click(root->At(80));
  screen.Desktop().KeyUp(VK_CONTROL);
  EXPECT_EQ(S(root->cursor->GetTimeA()), 80);
  EXPECT_EQ(S(root->cursor->GetTimeB()), 30);
  screen.Desktop().KeyDown(VK_SHIFT);
  screen.Click(root->At(120));
  screen.Desktop().KeyUp(VK_SHIFT);
  EXPECT_EQ(S(root->cursor->GetTimeA()), 80);
  EXPECT_EQ(S(root->cursor->GetTimeB()), 120);
  // Two codes a click, in order: the plain press gives 9 and 9, the Ctrl click 8 and 8, the Shift
  // click 9 and 9.
  EXPECT_EQ(root->graph->codes, (std::vector<int>{9, 9, 8, 8, 9, 9}));
  EXPECT_EQ(LineColumns(screen, *root, 5), (std::vector<int>{80, 120}));
}

// A stays where the button went down while B follows the pointer, also while the view scrolls
// under a pointer that no longer moves.
TEST_F(NgGraphCursorTest, DragPullsCursorBAndAutoScrollsToTheEndOfTheData) {
  test::TestScreen screen({.client = {280, 180}});
  auto* root = screen.Show<CursorRoot>();
  GridChannel channel(T(0), 1.0, 1000);
  root->Wire({&channel, nullptr});
  const int w = static_cast<int>(root->width);
  screen.Press(root->At(100));
  screen.Move(root->At(140));
  EXPECT_EQ(S(root->cursor->GetTimeA()), 100);
  EXPECT_EQ(S(root->cursor->GetTimeB()), 140);
  // 20 pixels past the right edge: every 50 ms the graph scrolls by 20 seconds.
  screen.Move(root->At(w + 20));
  // The move by itself scrolls nothing; the first step comes when the clock reaches 50 ms.
  EXPECT_TRUE(root->graph->scrolls.empty());
  screen.Advance(50);
  ASSERT_EQ(root->graph->scrolls.size(), 1u);
  EXPECT_DOUBLE_EQ(root->graph->scrolls[0], 20);
  // The view now starts at 20 s and the pointer rests w + 20 pixels from the plot's left, so B
  // stands at 20 + w + 20 = w + 40.
  EXPECT_DOUBLE_EQ(S(root->cursor->GetTimeB()), w + 40);
  screen.Advance(50);
  EXPECT_DOUBLE_EQ(root->graph->scrolls.back(), 40);
  // On to the end: the bar stops at its range end and the timer with it.
  screen.Advance(5000);
  // 5000 ms allow 100 steps of 20 s, or 2000 s, more than the 999 s of data. The scrolling must
  // therefore have ended by itself, and a count of 0 shows that no timer was left running.
  EXPECT_EQ(CGGetRunningTimer(), 0);
  EXPECT_DOUBLE_EQ(S(root->bar->GetTimePosition()), 999 - w);
  EXPECT_DOUBLE_EQ(root->graph->scrolls.back(), 999 - w);
  // The view starts at 999 - w, so a pointer at w + 20 would mean 1019 s. B is held at 999, the
  // last sample.
  EXPECT_DOUBLE_EQ(S(root->cursor->GetTimeB()), 999);
  // The release is back inside the plot, so it ends the drag without touching A.
  screen.Release(root->At(w - 1));
  EXPECT_EQ(S(root->cursor->GetTimeA()), 100);
  EXPECT_EQ(root->graph->codes.back(), 9);
}

// The cursor can rest on a sample of one channel and between two of another. At 51 s the sparse
// channel is at position 51 / 2.5 = 20.4, no sample, so its box stays hidden though the other
// channel's shows.
TEST_F(NgGraphCursorTest, HeadsAndBoxesOnlyWhereASampleLiesExactlyAtTheCursor) {
  test::TestScreen screen({.client = {280, 180}});
  auto* root = screen.Show<CursorRoot>();
  GridChannel whole(T(0), 1.0, 1000), sparse(T(0), 2.5, 400, kNgDataKindMinMax);
  root->Wire({&whole, &sparse});
  root->cursor->SetShowValues(true);
  screen.Click(root->At(51));  // 51 s: no sample of the 2.5-second channel
  EXPECT_EQ(root->cursor->GetValueBox(root->painters[0], 0)->GetState(), 3u);
  EXPECT_EQ(root->cursor->GetValueBox(root->painters[1], 0)->GetState(), 0u);
  screen.Click(root->At(50));  // 50 s = sample 20 of both
  CGNgCursorValue* box = root->cursor->GetValueBox(root->painters[1], 0);
  EXPECT_EQ(box->GetState(), 3u);
  EXPECT_EQ(box->GetValueText(), u"20");
  EXPECT_EQ(box->GetMaximumText(), u"20");  // 20.5 with no decimals, to even
  // The heads in the head colour: a circle about value 50 and a capsule about 20..20.5.
  int yValue = 0, yMin = 0;
  int status = 0;
  // The heads are looked for at the rows the value axis gives for 50 and for 20, the values the
  // two channels hold at 50 s. status is an output the test does not need.
  yValue = root->values.ValueToPixelY(50, status);
  yMin = root->values.ValueToPixelY(20, status);
  const int x = root->plotLeft + 50;
  // Comes to 2. The pixel tested above value 50 lies on the cursor line's own column, so finding
  // kHead there also shows that the head is drawn over the line.
  const int radius = (1 + 1) / 2 + 1;
  EXPECT_EQ(screen.Pixel(x, yValue - radius), kHead);
  EXPECT_EQ(screen.Pixel(x - 2, yMin), kHead);
  EXPECT_EQ(screen.Pixel(x + 2, yMin), kHead);
}

TEST_F(NgGraphCursorTest, BoxSidesOnScreenAndPaper) {
  CGNgGraphCursor cursor(nullptr, 0, 3);
  // A box needs 110 pixels: the offset of 20 plus its width of 90. At x = 290 of 400 exactly 110
  // remain, so it goes right; at 291 there are 109 and it flips. In the 200-wide plot x = 150 has
  // room on the left, while x = 100 has 100 on both sides, too little for either, and right is the
  // fallback.
  struct Row {
    RECT rect;
    int64_t x;
    bool right;
  } rows[] = {
      {{0, 0, 400, 100}, 100, true},   // room on the right
      {{0, 0, 400, 100}, 290, true},   // exactly 110 left
      {{0, 0, 400, 100}, 291, false},  // flips to the left
      {{0, 0, 200, 100}, 150, false},  // narrow, but room on the left
      {{0, 0, 200, 100}, 100, true},   // narrower than 220 near its middle: right
  };
  for (const Row& r : rows) EXPECT_EQ(cursor.BoxGoesRight(r.rect, r.x), r.right) << r.x;
}

TEST_F(NgGraphCursorTest, CursorsOutsideTheVisibleRangeDrawAndEraseNothing) {
  test::TestScreen screen({.client = {280, 180}});
  auto* root = screen.Show<CursorRoot>();
  GridChannel channel(T(0), 1.0, 1000);
  root->Wire({&channel, nullptr});
  test::RecordingDC source(280, 180, kBack);
  test::RecordingDC dc(280, 180, kBack);  // the observer is the last one made
  // The plot is at most 280 pixels wide at one second a pixel, so -5 s lies before the visible
  // range and 500 s beyond it.
  root->cursor->EraseCursorStrip(dc.dc(), source.dc(), T(-5));
  root->cursor->EraseCursorStrip(dc.dc(), source.dc(), T(500));
  EXPECT_TRUE(dc.blits.empty());
  root->cursor->DrawCursorAt(dc.dc(), T(500));
  // The whole row is scanned, not just the plot, because a cursor outside the range could also
  // wrongly appear clamped to an edge.
  for (int x = 0; x < 280; ++x) ASSERT_EQ(dc.dc()->GetPixel(x, root->plotTop + 5), kBack) << x;
  root->cursor->EraseCursorStrip(dc.dc(), source.dc(), T(40));
  ASSERT_EQ(dc.blits.size(), 1u);
  // For 40 s the strip begins at plot column 38 and is 5 wide, covering 38 to 42: the line's
  // column with two spare columns on both sides.
  EXPECT_EQ(dc.blits[0].destination.left, root->plotLeft + 40 - 1 - 1);
  EXPECT_EQ(dc.blits[0].destination.right - dc.blits[0].destination.left, 2 * 1 + 3);
}

// The two skins get different line colours, so a mix-up of first and second would show. The
// circular cursor's style must follow both SetSkins and ResetSkins, the latter giving back the
// default line colour.
TEST_F(NgGraphCursorTest, CircularCursorTakesTheFirstSkinsLineAndHeadColours) {
  SNgCursorSkin first, second;
  first.lineColour = RGB(1, 2, 3);
  first.headColour = RGB(4, 5, 6);
  second.lineColour = RGB(7, 8, 9);
  CGNgGraphCursor::SetSkins(first, second);
  EXPECT_EQ(CGNgGetCursorStyle(1).lineColor, RGB(1, 2, 3));
  EXPECT_EQ(CGNgGetCursorStyle(1).markColor, RGB(4, 5, 6));
  CGNgGraphCursor::ResetSkins();
  EXPECT_EQ(CGNgGetCursorStyle(1).lineColor, CG_CURSOR_LINE_COLOR);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST(NgGraphCursorPaper, LinesInDarkBlueOrBlackWithBlackHeadsInsideThePrintedSpan) {
  PlainScreen screen(nullptr);
  auto* cursor = new CGNgGraphCursor(&screen, 0, 3);
  CGNgYAxis values(nullptr, 0, 3, 0, 0, 30, 100, 0);
  values.SetPrintPosSize(0, 0, 30, 100);
  values.SetRange(0.0, 200.0);
  // The cursor receives no pointer to this painter. It finds the painter, and through it the value
  // axis that places the head, by way of the screen that is the parent of both.
  new CGGraphData(&screen, 0, 3, 1, nullptr, &values, nullptr, 0);
  CGNgTAxis axis(nullptr, 0, 3, 0, 0, 200, 10, 0);
  axis.SetPrintPosSize(0, 0, 200, 10);
  axis.SetPrintSpan(T(0), T(200));
  screen.SetPrintPosSize(0, 0, 200, 100);
  GridChannel channel(T(0), 1.0, 1000);
  CGNgChannel* channels[] = {&channel};
  cursor->SetTimeAxis(&axis);
  cursor->SetChannels(1, channels);
  cursor->CreateValueBoxes(1);
  SNgChannelDisplayState state;
  state.channelArrayIndex = 0;
  cursor->SetChannelLayout(1, &state);
  cursor->SetTimes(T(50), T(300));  // B lies outside the printed span
  // Colour printing is a global setting, so its state is kept here and put back after the loop.
  const bool wasColour = CGIsColorPrint();
  // The line's colour depends on the setting, the head's does not: it is black in both passes. A
  // new dc in each pass keeps ink of the first out of the second.
  for (bool colour : {true, false}) {
    CGSetColorPrint(colour);
    test::RecordingDC dc(220, 120, RGB(255, 255, 255));
    cursor->PrintLines(dc.dc());
    const int64_t x = axis.PreciseTimeToPagePrintX(T(50));
    EXPECT_EQ(dc.dc()->GetPixel(static_cast<int>(x), 5), colour ? kNgPrintCursorColour : RGB(0, 0, 0));
    int status = 0;
    const int y = values.ValueToPrintPixelY(50, status);
    const int radius = 3 * CGGetPrintScale();
    // The sample at 50 s has the value 50, so the head is centred on that row, and this pixel lies
    // on its right rim, clear of the line itself.
    EXPECT_EQ(dc.dc()->GetPixel(static_cast<int>(x + radius), y), RGB(0, 0, 0));
    const int64_t outside = axis.PreciseTimeToPagePrintX(T(300));
    // B at 300 s is beyond the printed 0 to 200 s. Everything right of A's head must stay white,
    // which also rules out a line clamped to the right edge.
    for (int64_t c = x + radius + 2; c < 220; ++c)
      ASSERT_EQ(dc.dc()->GetPixel(static_cast<int>(c), 5), RGB(255, 255, 255)) << c << " " << outside;
  }
  CGSetColorPrint(wasColour);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST_F(NgGraphCursorTest, APainterWithoutValueAxisGetsNoHeadAndNoBox) {
  test::TestScreen screen({.client = {280, 180}});
  auto* root = screen.Show<CursorRoot>();
  GridChannel first(T(0), 1.0, 1000), second(T(0), 1.0, 1000);
  root->Wire({&first, &second});
  // The second channel does have a sample at 60 s, so the missing axis is the one reason left for
  // its box to stay hidden.
  root->painters[1]->SetValueAxis(nullptr);
  root->cursor->SetShowValues(true);
  screen.Click(root->At(60));
  EXPECT_EQ(root->cursor->GetValueBox(root->painters[0], 0)->GetState(), 3u);
  EXPECT_EQ(root->cursor->GetValueBox(root->painters[1], 0)->GetState(), 0u);
}

// Turning x into a time normally divides by the axis width, which is 0 here. The whole press,
// move, timer and release sequence is called directly and must leave both cursors at the visible
// start, 10 s, where the channel has a sample.
TEST_F(NgGraphCursorTest, AnAxisWithoutWidthNeverDivides) {
  PlainScreen plot(nullptr);
  plot.SetPosSize(0, 0, 0, 0);
  auto* cursor = new CGNgGraphCursor(&plot, 0, 3);
  new CGGraphData(&plot, 0, 3, 1, nullptr, nullptr, nullptr, 0);
  CGNgTAxis axis(nullptr, 0, 3, 0, 0, 0, 10, 0);
  axis.SetVisibleRange(T(10), T(20));
  GridChannel channel(T(0), 1.0, 100);
  CGNgChannel* channels[] = {&channel};
  cursor->SetTimeAxis(&axis);
  cursor->SetChannels(1, channels);
  SNgChannelDisplayState state;
  state.channelArrayIndex = 0;
  cursor->SetChannelLayout(1, &state);
  EXPECT_EQ(S(cursor->SnapTime(500)), 10);  // every x is the visible start
  // The press at 500 and the move to -40 lie on opposite sides of the empty plot, so both
  // directions are tried.
  cursor->OnLButtonDown(0, CGPoint64(500, 0));
  cursor->OnMouseMove(MK_LBUTTON, CGPoint64(-40, 0));
  cursor->OnTimer(CG_TIMER_REPEAT);  // no time bar: the auto-scroll just ends
  cursor->OnLButtonUp(0, CGPoint64(7, 0));
  EXPECT_EQ(S(cursor->GetTimeA()), 10);
  EXPECT_EQ(S(cursor->GetTimeB()), 10);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// A factory that makes only value boxes and records their arguments.
struct BoxFactory : test::NullGraphFactory {
  // state comes last here though it is the third argument of CreateCursorValue; the braces in
  // push_back follow this order and must change with it.
  struct Call {
    CGCore* parent;
    int id, x, y, width, height;
    uint32_t state;
  };
  std::vector<Call> calls;
  // Returns a real box instead of null, so the cursor has a child to keep and the test can check
  // its type.
  CGPrimitive* CreateCursorValue(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height) override {
    calls.push_back({parent, id, x, y, width, height, state});
    return new CGNgCursorValueEx(parent, id, state, x, y, width, height);
  }
};

TEST(NgGraphCursorBoxes, TwoBoxesAChannelFromTheFactoryOrDirectly) {
  PlainScreen plot(nullptr);
  auto* cursor = new CGNgGraphCursor(&plot, 0, 3);
  BoxFactory factory;
  cursor->CreateValueBoxes(&factory, 2);
  // Two channels times two cursors. The boxes start in state 0, hidden, at y = 70, 120, 170 and
  // 220; a height of 45 leaves gaps of 5.
  ASSERT_EQ(factory.calls.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const BoxFactory::Call& c = factory.calls[static_cast<size_t>(i)];
    EXPECT_EQ(c.parent, cursor);
    EXPECT_EQ(c.state, 0u);
    EXPECT_EQ(c.x, 20);
    EXPECT_EQ(c.y, 70 + 50 * i);
    EXPECT_EQ(c.width, 90);
    EXPECT_EQ(c.height, 45);
  }
  // Index 3 is the last of the four, so the boxes became children of the cursor.
  EXPECT_NE(CGCast<CGNgCursorValueEx>(cursor->GetChild(3)), nullptr);
  // Zero and negative counts must add no box and leave the existing four alone.
  cursor->CreateValueBoxes(0);
  cursor->CreateValueBoxes(-3);
  EXPECT_EQ(cursor->GetChildCount(), 4);
}

TEST_F(NgGraphCursorTest, TheSelectedChannelsBoxesArePaintedOnTop) {
  CGNgCursorValue::SetSkins(SNgCursorValueSkin{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF808080u}, SNgCursorValueSkin{});
  test::TestScreen screen({.client = {280, 180}});
  auto* root = screen.Show<CursorRoot>();
  GridChannel first(T(0), 1.0, 1000), second(T(0), 1.0, 1000);
  root->Wire({&first, &second});
  std::vector<SNgChannelDisplayState> states(2);
  states[0].channelArrayIndex = 0;
  states[0].colour = RGB(255, 0, 0);
  states[1].channelArrayIndex = 1;
  states[1].colour = RGB(0, 0, 255);
  // Replaces the layout from Wire, which gave both channels the same colour, so that the mark
  // tells whose box is on top.
  root->cursor->SetChannelLayout(2, states.data());
  root->cursor->SetShowValues(true);
  // Both selections are tried because a fixed painting order would satisfy one of them by chance.
  // The second click is at the same place, so the boxes must be painted anew in the other order.
  for (int selected : {0, 1}) {
    root->cursor->SetSelectedChannel(selected);
    screen.Click(root->At(40));
    // Both boxes lie at the same place: the mark shows the selected channel's colour.
    CGRect64 r;
    root->cursor->GetValueBox(root->painters[0], 0)->GetRectInRoot(&r);
    EXPECT_EQ(screen.Pixel(static_cast<int>(r.left + 8), static_cast<int>(r.top + 8)),
              selected == 0 ? RGB(255, 0, 0) : RGB(0, 0, 255));
  }
  // The box skins are static and outside the fixture's TearDown, so the test resets them itself.
  CGNgCursorValue::ResetSkins();
}

}  // namespace
}  // namespace ost
