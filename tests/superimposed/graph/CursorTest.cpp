// The dual cursor over two builder-made data files: a press snaps to the nearest sample of
// either source (source 1's read back in source 0's time), dragging past the plot scrolls both
// sources on the 50 ms timer until the common data or a scroll range ends, equal cursors show
// only A's boxes; and the value box widths by the channels' data kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graph/GraphData.h"
#include "graph/engine/NgCursorValueEx.h"
#include "graph/engine/NgTAxis.h"
#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "platform/TextCodec.h"
#include "superimposed/graph/DualGraphCursor.h"
#include "superimposed/graph/DualGraphScreen.h"
#include "tests/superimposed/graph/DualFixture.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/FontSizeType.h"

namespace ost {
namespace {

using test::At;

constexpr int64_t kStartA = 1767225600;         // 2026-01-01 00:00:00 UTC
constexpr int64_t kStartB = kStartA + 86400;    // a day later
const SPreciseTime kA{kStartA, 0.0}, kB{kStartB, 0.0};

// One group of two 16-bit channels; `scans` single values `intervalMs` apart from `start`.
test::NktFileSpec File(int64_t start, int intervalMs, int scans) {
  test::NktFileSpec s = test::RealisticNktFile(false, false);
  const test::NktChannelSpec model = s.channels[0];
  s.channels.clear();
  for (int i = 0; i < 2; ++i) {
    test::NktChannelSpec c = model;
    c.key = {1, static_cast<uint16_t>(i + 1)};
    c.format = 2;
    c.decimals = 1;
    c.disp.span1 = -1000;
    c.disp.span2 = 2500;
    c.disp.groupFlag = 1;
    s.channels.push_back(c);
  }
  std::vector<test::NktGroupSpec> groups = *s.groups;
  test::NktGroupSpec group = groups[0];
  group.info.number = 1;
  group.places = {{1, 1}, {1, 2}};
  s.groups = std::vector<test::NktGroupSpec>{group};
  s.data.kind = 0;
  s.data.interval = intervalMs;
  s.data.scans = scans;
  s.data.firstTime.seconds = start;
  s.data.firstTime.milliseconds = 0;
  const int64_t lastMs = int64_t{intervalMs} * (scans - 1);
  s.data.lastTime.seconds = start + lastMs / 1000;
  s.data.lastTime.milliseconds = static_cast<uint16_t>(lastMs % 1000);
  s.data.refIndex = 0;
  s.timeChanges = std::vector<test::TimeChangeSpec>{};
  s.batch.reset();
  s.alarms.reset();
  s.marks.reset();
  return s;
}

class DualCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CGDualWaveform::ResetHooks();
    ASSERT_TRUE(folder_.ok());
    Load(docA_, "a.nkt", File(kStartA, 1000, 600));
    Load(docB_, "b.nkt", File(kStartB, 500, 1200));
    root = screen.Show<test::DualRoot>();
    CGZRGroupData* a = docA_.GetGroupDataManager()->GetGroup(0);
    CGZRGroupData* b = docB_.GetGroupDataManager()->GetGroup(0);
    root->Bind({a->GetPlaceAdapter(0), b->GetPlaceAdapter(0)}, 1);
    root->Source(0, kA, docA_.GetLastDataTime(docA_.GetDataCount()), kA, 300);
    root->Source(1, kB, docB_.GetLastDataTime(docB_.GetDataCount()), kB, 300);
    graph = root->Graph();
    graph->SetSelection(0, 0);
    root->area->LayoutAll();
    root->Redraw();
    screen.Pump();
    cursor = graph->GetCursor();
    ASSERT_NE(cursor, nullptr);
  }
  void TearDown() override {
    CGDualWaveform::ResetHooks();
    CGNgCursorValueEx::ResetBoxWidths();
  }

  void Load(CGDataDoc& doc, const char* name, const test::NktFileSpec& spec) {
    const std::string path = folder_.path() + "/" + name;
    ASSERT_TRUE(test::WriteFile(path.c_str(), test::BuildNktFile(spec)));
    doc.NewDocument();
    ASSERT_EQ(doc.LoadDocument(Utf8ToUtf16(path).c_str()), 1);
  }

  // The client point of a source-0 time in the middle of the plot's height.
  POINT PointAt(const SPreciseTime& t) const {
    CGRect64 r;
    graph->GetScreen()->GetRectInRoot(&r);
    return POINT{static_cast<int>(graph->GetTimeAxis(0)->PreciseTimeToRootX(t)), static_cast<int>((r.top + r.bottom) / 2)};
  }

  // The first whole second from `from` on at which both sources hold a normal sample.
  double NormalSecond(double from) const {
    const double offset = cursor->GetOffset();
    for (double t = std::ceil(from); t < 599; ++t) {
      bool normal = true;
      for (int k = 0; k < 2; ++k) {
        double value = 0;
        uint16_t word = 0;
        root->bound[k]->GetValueExact(At(kA, k == 0 ? t : t + offset), value, word);
        normal = normal && (word >> 12) == 0;
      }
      if (normal) return t;
    }
    return from;
  }

  test::TempFolder folder_{"dual_cursor"};
  CGDataDoc docA_, docB_;
  test::TestScreen screen{{.client = {800, 400}}};
  test::DualRoot* root = nullptr;
  CGDualGraph* graph = nullptr;
  CGDualGraphCursor* cursor = nullptr;
};

TEST_F(DualCursorTest, ASourceOneSampleLandsAtItsTimeLessTheOffset) {
  EXPECT_NEAR(cursor->GetOffset(), 86400.0, 1.0);
  const double offset = cursor->GetOffset();
  // Source 0 has samples on whole seconds, source 1 on half seconds of its own frame: near
  // 100.4 s source 1's sample wins.
  const SPreciseTime s = cursor->Snap(At(kA, 100.4));
  SPreciseTime sample;
  double value = 0;
  uint16_t word = 0;
  root->bound[1]->GetValueNearest(At(kA, 100.4 + offset), sample, value, word);
  EXPECT_NEAR(NgSecondsBetween(s, PreciseTimeSubSeconds(sample, offset)), 0.0, 1e-6);
  // Through the mouse: a plain press puts both cursors on the snapped time.
  screen.Click(PointAt(At(kA, 100.4)));
  SPreciseTime a, b;
  graph->GetCursors(a, b);
  EXPECT_TRUE(PreciseTimeEqual(a, b));
  EXPECT_NEAR(NgSecondsBetween(a, kA), 100.4, 0.6);
  EXPECT_TRUE(PreciseTimeEqual(cursor->Snap(a), a));  // a sample time of one of the sources
}

TEST_F(DualCursorTest, WithoutChannelsTheSnapIsTheZeroTime) {
  root->Bind({}, 0);
  const SPreciseTime s = cursor->Snap(At(kA, 100));
  EXPECT_EQ(s.seconds, 0);
  EXPECT_EQ(s.fraction, 0.0);
}

TEST_F(DualCursorTest, DraggingPastThePlotScrollsBothSourcesUntilTheDataEnds) {
  static int hooks = 0;
  hooks = 0;
  CGDualWaveform::SetHook(DualHookKind::CursorChanged, [](CGPrimitive*, int, CGPrimitive*) { ++hooks; });
  CGRect64 r;
  graph->GetScreen()->GetRectInRoot(&r);
  screen.Press(PointAt(At(kA, 150)));
  screen.Move(POINT{static_cast<int>(r.right) + 20, static_cast<int>(r.top + 20)});
  EXPECT_TRUE(cursor->IsAutoScrolling());
  const double before = graph->GetScrollOffset(0);
  screen.Advance(50, 50);
  EXPECT_GT(graph->GetScrollOffset(0), before);
  EXPECT_NEAR(graph->GetScrollOffset(1) - graph->GetScrollOffset(0), 0.0, 1e-6);
  for (int i = 0; i < 200 && cursor->IsAutoScrolling(); ++i) screen.Advance(50, 50);
  EXPECT_FALSE(cursor->IsAutoScrolling());
  // Both files end 599 s and 599.5 s after their starts: the common end is source 0's.
  SPreciseTime s, e;
  graph->GetSourceWindow(0, s, e);
  EXPECT_NEAR(NgSecondsBetween(e, kA), 599.0, graph->GetTimeAxis(0)->GetSecondsPerPixel());
  screen.Release(POINT{static_cast<int>(r.right) + 20, static_cast<int>(r.top + 20)});
  SPreciseTime a, b;
  graph->GetCursors(a, b);
  EXPECT_NEAR(NgSecondsBetween(b, kA), 599.0, 1.0);
  EXPECT_NEAR(NgSecondsBetween(a, kA), 150.0, 1.0);
  EXPECT_GT(hooks, 0);
}

TEST_F(DualCursorTest, EqualCursorsShowOnlyTheBoxesOfA) {
  root->area->SetShowCursorValues(1);
  for (int k = 0; k < 2; ++k) root->area->GetYAxisAt(k)->SetRange(-300.0, 300.0);
  const double t = NormalSecond(100), u = NormalSecond(t + 1);
  graph->SetCursors(At(kA, t), At(kA, t));
  auto shownBoxes = [&](int second) {
    int n = 0, k = 0;
    for (CGCore* c = cursor->GetFirstChild(); c; c = c->GetNextSibling(), ++k)
      if (k % 2 == second && CGHasState(CGCast<CGPrimitive>(c), CG_STATE_VISIBLE)) ++n;
    return n;
  };
  EXPECT_GT(shownBoxes(0), 0);
  EXPECT_EQ(shownBoxes(1), 0);
  graph->SetCursors(At(kA, t), At(kA, u));
  EXPECT_GT(shownBoxes(1), 0);
}

TEST(DualCursorBoxes, WidthFollowsTheChannelsDataKindAndFontSize) {
  struct Case {
    int kind;
    int notation;
    int large;
    int width;
  } cases[] = {{1, 0, 0, 70}, {2, 0, 0, 130}, {2, 1, 0, 150}, {1, 0, 1, 140}, {2, 0, 1, 260}, {2, 1, 1, 300}};
  test::TestScreen screen{{.client = {800, 400}}};
  auto* root = screen.Show<test::DualRoot>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " notation " << c.notation << " large " << c.large);
    CGFontSizeType::SetMode(c.large);
    test::GridChannel plain{kA, 1.0, 100}, other{kB, 1.0, 100, c.kind};
    other.notation = c.notation;
    root->Bind({&plain, &other}, 1);
    EXPECT_EQ(root->Graph()->GetCursor()->GetBoxWidth(), c.width);
    root->Bind({}, 0);
  }
  CGFontSizeType::SetMode(0);
}

// A value is read within half a pixel of the cursor: of the painter's own axis on the screen, of
// the page the host prints on paper; a source 1 painter at the cursor time plus the offset.
TEST(DualCursorReads, WindowIsHalfAPixelOfTheScreenOrOfThePage) {
  test::TestScreen screen{{.client = {800, 400}}};
  auto* root = screen.Show<test::DualRoot>();
  test::GridChannel a{kA, 20.0, 100}, b{kB, 20.0, 100};
  root->Bind({&a, &b}, 1);
  root->Source(0, kA, At(kA, 1980), kA, 600);
  root->Source(1, kB, At(kB, 1980), kB, 600);
  root->area->LayoutAll();
  CGDualGraphCursor* cursor = root->Graph()->GetCursor();
  const std::vector<CGGraphData*> painters = cursor->GetPainters();
  double value = 0;
  int status = 0;
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    root->host.printSecondsPerPixel = 0.0;
    EXPECT_TRUE(cursor->GetValueAt(painters[k], At(kA, 40), value, status));
    EXPECT_DOUBLE_EQ(value, a.Value(2));
    EXPECT_FALSE(cursor->GetValueAt(painters[k], At(kA, 44), value, status));
    EXPECT_FALSE(cursor->GetPrintValueAt(painters[k], At(kA, 44), value, status));
    root->host.printSecondsPerPixel = 10.0;
    EXPECT_TRUE(cursor->GetPrintValueAt(painters[k], At(kA, 44), value, status));
    EXPECT_FALSE(cursor->GetPrintValueAt(painters[k], At(kA, 46), value, status));
  }
}

}  // namespace
}  // namespace ost
