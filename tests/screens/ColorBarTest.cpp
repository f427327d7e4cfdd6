// The colour bar: sample colours on screen and in print, the row layout, the cursor's frame and
// mouse moves, and the cache that spares the channel queries on every paint but the first.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/gdi/DC.h"
#include "screens/ColorBar.h"
#include "tests/screens/BarChannel.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

using test::BarChannel;

// Checks the colour bar from the bottom up: the colour of a single sample, the placing of rows and
// cursor, then painted pixels. Hex turns 0xRRGGBB into a COLORREF, whose lowest byte is red, so
// that expected colours read in the usual order. OneSample and LaidOutScreen work without a
// window. BarRoot puts a whole bar into a TestScreen, where clicks go in through the host and the
// channels' query counts tell whether a paint came from the cache. The colour print setting
// outlives a test, so the test that changes it puts it back.
COLORREF Hex(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The row's colour of one sample of a channel with the span given.
struct OneSample {
  OneSample(double lo, double hi) : channel(lo, hi, 1), row(nullptr, 0, 3, &channel) {}
  COLORREF Screen(double v, int status = 0) const { return row.GetScreenColor(v, status); }
  COLORREF Print(double v, int status = 0) const { return row.GetPrintColor(v, status); }
  // Declared before the row, which is given its address: members are destroyed in reverse order,
  // so the channel outlives the row.
  BarChannel channel;
  CGColorBarData row;
};

TEST(ColorBarColours, ScreenColoursFollowTheSpan) {
  struct Case {
    double lo, hi, value;
    int status;
    uint32_t rgb;
  };
  // The position within the span is scaled to 50 entries and cut: 3 of 0..100 gives 1.5, so entry
  // 1, and 50 gives entry 25. Values outside are held at the ends. A reversed span gives the same
  // colours; with a span of no width the value equal to it is blue and one above it red. Status 6
  // shows red and 7 blue although the value is 50; 3 and 9 show grey.
  const Case cases[] = {
      {0, 100, 0, 0, 0x0000FF},  {0, 100, 100, 0, 0xFF0000},  {0, 100, 3, 0, 0x0015FF},  // 0.03: entry 1
      {100, 0, 3, 0, 0x0015FF},  {100, 0, 99.9, 0, 0xFF0000}, {0, 100, -5, 0, 0x0000FF}, {0, 100, 150, 0, 0xFF0000},
      {5, 5, 5, 0, 0x0000FF},    {5, 5, 7, 0, 0xFF0000},      {0, 100, 50, 6, 0xFF0000}, {0, 100, 50, 7, 0x0000FF},
      {0, 100, 50, 3, 0x5E5E5E}, {0, 100, 50, 9, 0x5E5E5E},   {0, 100, 50, 0, 0x15FF00},  // entry 25
  };
  for (const Case& c : cases) {
    OneSample s(c.lo, c.hi);
    const COLORREF got = s.Screen(c.value, c.status);
    // 0x5E5E5E in the table marks the grey, whose COLORREF also carries 0x02 in its top byte; Hex
    // leaves that byte zero, so the full value is written out.
    const COLORREF want = c.rgb == 0x5E5E5E ? COLORREF{0x025E5E5E} : Hex(c.rgb);
    EXPECT_EQ(got, want) << c.lo << " " << c.hi << " " << c.value << " " << c.status;
  }
  // NaN compares false with both limits and has no defined conversion to an integer, so it needs
  // an answer of its own, entry 0.
  EXPECT_EQ(ColorBarIndex(std::nan(""), 0, 0, 100), 0);
}

TEST(ColorBarColours, PrintGreysInBlackAndWhiteAndBlackForAbnormalSamples) {
  OneSample s(0, 100);
  CGSetColorPrint(false);
  EXPECT_EQ(s.Print(50), RGB(127, 127, 127));  // entry 25: 127.5 cut
  EXPECT_EQ(s.Print(0), RGB(0, 0, 0));
  // The last entry is 49, not 50: 255 * 49 / 50 is 249.9, cut to 249, so the top of the span
  // prints just short of white.
  EXPECT_EQ(s.Print(100), RGB(249, 249, 249));
  EXPECT_EQ(s.Print(50, 3), COLORREF{0x02000000});
  CGSetColorPrint(true);
  EXPECT_EQ(s.Print(50), Hex(0x15FF00));
  EXPECT_EQ(s.Print(50, 6), Hex(0xFF0000));
  EXPECT_EQ(s.Print(50, 3), COLORREF{0x02000000});
  CGSetColorPrint(false);
}

TEST(ColorBarRows, ReversedSpanPutsTheMinimumOnTopAndEmptyRowsDrawNothing) {
  BarChannel reversed(100, 0, 10);
  reversed.maximum = [](int64_t) { return 100.0; };
  reversed.minimum = [](int64_t) { return 0.0; };
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateDIBSection(20, 10, 24);
  CBitmap* old = dc.SelectObject(&bitmap);
  dc.FillSolidRect(RECT{0, 0, 20, 10}, RGB(255, 255, 255));
  CGColorBarDataMinMax row(nullptr, 0, 3, &reversed);
  row.SetPosSize(0, 0, 10, 10);
  row.Draw(&dc);
  EXPECT_EQ(dc.GetPixel(3, 0), Hex(0x0000FF));  // the minimum above
  EXPECT_EQ(dc.GetPixel(3, 9), Hex(0xFF0000));
  // Without a channel nothing is drawn, and the helpers answer no data.
  CGColorBarData empty(nullptr, 0, 3, nullptr);
  empty.SetPosSize(10, 0, 10, 10);
  empty.Draw(&dc);
  EXPECT_EQ(dc.GetPixel(15, 5), RGB(255, 255, 255));
  double v = 0;
  int status = 0;
  empty.GetValueAt(0, v, status);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(empty.GetDataCount(), 0);
  // The bitmap is declared after the DC and destroyed before it; GDI does not delete a bitmap that
  // is still selected, so the old one goes back first.
  dc.SelectObject(old);
}

// A screen of `rows` rows bound to one channel, `height` pixels high, laid out.
struct LaidOutScreen {
  LaidOutScreen(int rows, int height, int hidden = -1) : channel(0, 100, 10), screen(nullptr, 0, 3, 0, 0, 100, height) {
    for (int i = 0; i < rows; ++i) new CGColorBarData(&screen, i, i == hidden ? 0u : 3u, &channel);
    new CGColorBarCursor(&screen, rows, 3, 0.0, 9.0);
    screen.Layout();
  }
  int64_t RowTop(int i) const { return screen.GetRow(i)->Rect().top; }
  BarChannel channel;
  CGColorBarScreen screen;
};

TEST(ColorBarLayout, RowsShareTheHeightWithOnePixelGaps) {
  LaidOutScreen s(3, 40);
  EXPECT_EQ(s.screen.GetHeight(), 40);
  EXPECT_EQ(s.screen.spacing, 1);
  // Two margins and two gaps of one pixel leave 36 of the 40 pixels, 12 a row; a top is the one
  // before plus 12 plus 1.
  const int64_t tops[] = {1, 14, 27};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.RowTop(i), tops[i]);
    EXPECT_EQ(s.screen.GetRow(i)->GetHeight(), 12);
    EXPECT_EQ(s.screen.GetRow(i)->Rect().left, 1);
    EXPECT_EQ(s.screen.GetRow(i)->GetWidth(), 98);
  }
  const CGColorBarCursor* cursor = s.screen.GetCursor();
  EXPECT_EQ(cursor->Rect(), CGRect64(0, 0, 100, 40));

  // A hidden row takes no room.
  LaidOutScreen h(3, 40, 1);
  // Two rows share 40 - 3 = 37 pixels, 18 each after cutting; the second starts at 1 + 18 + 1 = 20
  // and the odd pixel stays free at the bottom.
  EXPECT_EQ(h.RowTop(0), 1);
  EXPECT_EQ(h.RowTop(2), 20);
  EXPECT_EQ(h.screen.GetRow(0)->GetHeight(), 18);
}

TEST(ColorBarLayout, MoreRowsThanPixelsArePlacedFromTheTop) {
  LaidOutScreen s(50, 30);
  // Fifty rows cannot share 30 pixels even without gaps, so the spacing drops to 0, a row keeps a
  // height of 1 and the screen itself grows to 50.
  EXPECT_EQ(s.screen.spacing, 0);
  EXPECT_EQ(s.screen.GetHeight(), 50);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(s.RowTop(i), i);
    EXPECT_EQ(s.screen.GetRow(i)->GetHeight(), 1);
  }
  // Laid out again it stays.
  s.screen.Layout();
  EXPECT_EQ(s.screen.GetHeight(), 50);
  EXPECT_EQ(s.RowTop(49), 49);
}

TEST(ColorBarLayout, StateChangesOfRowsMakeTheCacheStale) {
  LaidOutScreen s(3, 40);
  s.screen.SetDirty(0);
  s.screen.SetBarState(1, 3);  // unchanged
  EXPECT_EQ(s.screen.GetDirty(), 0);
  s.screen.SetBarState(1, 0);
  EXPECT_EQ(s.screen.GetDirty(), 1);
  s.screen.SetDirty(0);
  s.screen.SetBarState(7, 0);  // no such row
  EXPECT_EQ(s.screen.GetDirty(), 0);
}

TEST(ColorBarCursor, FrameFollowsPositionAndSpan) {
  CGColorBarScreen screen(nullptr, 0, 3, 0, 0, 102, 20);
  auto* cursor = new CGColorBarCursor(&screen, 0, 3, 0.0, 100.0);
  screen.Layout();  // no rows: the cursor keeps its rectangle
  cursor->SetPosSize(0, 0, 102, 20);
  // Two edge pixels come off the 102, so 0..100 maps to 100 pixels, one a unit. The frame runs
  // from the position's pixel to the pixel of position plus span, plus 1: position 50 and span 10
  // give 50 to 61, and 95 would give 106, which is cut to 102.
  cursor->SetSpan(100.0);
  EXPECT_EQ(cursor->ComputeFrameRect(), CGRect64(0, 0, 101, 20));  // the whole width
  cursor->SetSpan(10.0);
  cursor->SetPosition(50.0);
  EXPECT_EQ(cursor->ComputeFrameRect(), CGRect64(50, 0, 61, 20));
  cursor->SetPosition(95.0);
  EXPECT_EQ(cursor->ComputeFrameRect(), CGRect64(95, 0, 102, 20));  // cut at the right edge
  cursor->SetPosition(500.0);
  EXPECT_EQ(cursor->GetPosition(), 100.0);  // kept to [start, end]
  // Start equal to end leaves no range to divide by, and the frame falls back to the whole width.
  cursor->SetStart(7.0);
  cursor->SetEnd(7.0);
  EXPECT_EQ(cursor->ComputeFrameRect(), CGRect64(0, 0, 101, 20));
}

TEST(ColorBarCursor, PressesCentreTheRangeOnThePointer) {
  CGColorBarScreen screen(nullptr, 0, 3, 0, 0, 102, 20);
  auto* cursor = new CGColorBarCursor(&screen, 0, 3, 0.0, 100.0);
  cursor->SetPosSize(0, 0, 102, 20);
  cursor->SetSpan(10.0);
  int moved = 0;
  // The handler's data is this pointer, not the counter, so the handler receives an int** and
  // dereferences twice to reach moved.
  int* counter = &moved;
  cursor->AddEventHandler(
      CG_EVENT_VALUE_CHANGED, [](CGPrimitive*, int, void* data) { ++**static_cast<int**>(data); }, sizeof counter,
      &counter);
  // The pointer's pixel less one edge pixel gives the time, 51 - 1 = 50 of 100, and half the span
  // comes off to centre the range: 50 - 5 = 45. The move to 80 gives 79 - 5 = 74 in the same way,
  // and the double click at 2 gives 1 - 5 = -4, held at the start.
  cursor->OnLButtonDown(0, CGPoint64(51, 5));  // t = 50: position 45
  EXPECT_DOUBLE_EQ(cursor->GetPosition(), 45.0);
  EXPECT_EQ(moved, 1);
  cursor->OnLButtonUp(0, CGPoint64(51, 5));  // no move: no event
  EXPECT_EQ(moved, 1);
  cursor->OnMouseMove(0, CGPoint64(80, 5));  // no button held
  EXPECT_EQ(moved, 1);
  cursor->OnMouseMove(MK_LBUTTON, CGPoint64(80, 5));
  EXPECT_DOUBLE_EQ(cursor->GetPosition(), 74.0);
  EXPECT_EQ(moved, 2);
  cursor->OnLButtonDblClk(0, CGPoint64(2, 5));  // near the left edge: the start
  EXPECT_DOUBLE_EQ(cursor->GetPosition(), 0.0);
  EXPECT_EQ(moved, 3);

  // A move under a millisecond fires nothing.
  cursor->SetPosSize(0, 0, 100002, 20);
  cursor->SetEnd(0.1);
  // With no span nothing is taken off to centre, so the new position would be the time itself:
  // pixel 500 of 100000 over a range of 0.1 is 0.0005, which is dropped and leaves the position at
  // 0.
  cursor->SetSpan(0.0);
  cursor->SetPosition(0.0);
  cursor->OnLButtonDown(0, CGPoint64(501, 5));  // t = 0.0005
  EXPECT_EQ(moved, 3);
  EXPECT_DOUBLE_EQ(cursor->GetPosition(), 0.0);

  // Two pixels wide: no pixels to map, nothing moves.
  cursor->SetPosSize(0, 0, 2, 20);
  cursor->OnLButtonDown(0, CGPoint64(1, 5));
  double t = -1;
  EXPECT_FALSE(cursor->TimeAt(1, &t));
  EXPECT_EQ(moved, 3);
}

// A root holding one colour bar of three rows over channels of 100 samples (value = number).
class BarRoot : public CGRoot {
 public:
  explicit BarRoot(CGCore* parent, bool minMax = false)
      : CGRoot(parent, 0, 3, 1, RGB(255, 255, 255), nullptr, 0), minMax_(minMax) {
    for (int i = 0; i < 3; ++i) channels.push_back(std::make_unique<BarChannel>(0, 100, 100));
  }
  void Build() override {
    bar = new CGColorBar(this, 1, 3, 0, 0, 200, 40);
    screen = BuildColorBarParts(bar, 3, minMax_, nullptr);
    for (int i = 0; i < 3; ++i) {
      screen->GetRow(i)->SetChannel(channels[static_cast<size_t>(i)].get());
      screen->SetBarState(i, 3);
    }
    CGColorBarCursor* cursor = screen->GetCursor();
    cursor->SetStart(0.0);
    cursor->SetEnd(99.0);
    cursor->SetSpan(10.0);
    cursor->AddEventHandler(CG_EVENT_VALUE_CHANGED, [](CGPrimitive* e, int, void*) {
      if (auto* parent = CGCast<CGPrimitive>(e->GetParent())) parent->Redraw();
    });
    // Comes after the states are set, since the layout gives hidden rows no room.
    bar->LayoutAll();
  }
  int64_t Queries() const {
    int64_t n = 0;
    for (const auto& c : channels) n += c->queries;
    return n;
  }
  // Held by pointer so that a channel's address, which the rows are given, does not change when
  // the vector grows.
  std::vector<std::unique_ptr<BarChannel>> channels;
  CGColorBar* bar = nullptr;
  CGKtColorBarScreen* screen = nullptr;

 private:
  bool minMax_;
};

TEST(ColorBarScreen, CentredInTheBarUnderTheMarkerRow) {
  test::TestScreen host({.client = {200, 40}});
  auto* root = host.Show<BarRoot>();
  const CGRect64 s = root->screen->Rect();
  EXPECT_EQ(s.Height(), 28);  // three rows of 8 with gaps and margins
  const int64_t triangles =
      root->bar->GetFirstChild() ? static_cast<CGPrimitive*>(root->bar->GetFirstChild())->Rect().top : -1;
  EXPECT_EQ(triangles, 2);  // (40 - 7 - 28) / 2
  EXPECT_EQ(s.top, 9);
}

TEST(ColorBarScreen, RepaintsFromTheCacheWhenOnlyTheCursorMoves) {
  test::TestScreen host({.client = {200, 40}});
  auto* root = host.Show<BarRoot>();
  const CGRect64 s = root->screen->Rect();
  const int y = static_cast<int>(s.top + 1 + 4);  // inside the first row
  const int left = static_cast<int>(s.left + 1);
  const int width = static_cast<int>(s.Width() - 2);
  // One query per column and row; the first column shows data number 0, the last about 99.
  EXPECT_EQ(root->Queries(), 3 * width);
  EXPECT_EQ(root->screen->GetDirty(), 0);
  EXPECT_EQ(host.Pixel(left + 150, y), Hex(0xFFEB00)) << "column 150: data 75, entry 37";
  EXPECT_EQ(host.Pixel(left + width - 1, y), Hex(0xFF0000));
  EXPECT_EQ(host.Pixel(left, y), Hex(0x0000FF));

  const int64_t before = root->Queries();
  host.Click({100, y});
  CGColorBarCursor* cursor = root->screen->GetCursor();
  EXPECT_GT(cursor->GetPosition(), 40.0);
  EXPECT_EQ(root->Queries(), before);  // painted from the cache
  EXPECT_EQ(host.Pixel(left + 150, y), Hex(0xFFEB00));
  EXPECT_EQ(host.Pixel(left, y), Hex(0x0000FF));
  const CGRect64 frame = cursor->GetFrameRect();
  EXPECT_EQ(host.Pixel(static_cast<int>(frame.left), y), RGB(255, 255, 255));
  EXPECT_NE(host.Pixel(static_cast<int>(frame.left) + 2, y), RGB(255, 255, 255));  // not filled

  // Dragging with the button held moves it along.
  host.Press({60, y});
  const double pressed = cursor->GetPosition();
  host.Move({150, y});
  EXPECT_GT(cursor->GetPosition(), pressed + 30.0);
  host.Release({150, y});
  EXPECT_EQ(root->Queries(), before);

  // A stale cache is painted from the channels again.
  root->screen->SetDirty(1);
  root->screen->Redraw();
  EXPECT_EQ(root->Queries(), before + 3 * width);
  EXPECT_EQ(root->screen->GetCachedWidth(), s.Width());
}

TEST(ColorBarScreen, MinMaxRowsShowTheMaximumAboveTheMinimum) {
  test::TestScreen host({.client = {200, 40}});
  auto* root = host.Show<BarRoot>(true);
  for (auto& c : root->channels) {
    c->maximum = [](int64_t) { return 100.0; };
    c->minimum = [](int64_t) { return 0.0; };
  }
  // The channels were changed after the first paint had filled the cache, and nothing told the
  // screen; without the mark the old pixels would be painted again.
  root->screen->SetDirty(1);
  root->screen->Redraw();
  const CGColorBarData* row = root->screen->GetRow(0);
  CGRect64 r;
  row->GetRectInRoot(&r);
  const int x = static_cast<int>(r.left + 10);
  EXPECT_EQ(host.Pixel(x, static_cast<int>(r.top)), Hex(0xFF0000));
  EXPECT_EQ(host.Pixel(x, static_cast<int>(r.bottom - 1)), Hex(0x0000FF));
}

}  // namespace
}  // namespace ost
