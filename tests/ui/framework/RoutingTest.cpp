// Input routing through a hosted root: presses, drags, hover with status texts, disabled
// elements, the wheel, keys and shortcuts, drop targets and the cursor point.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/window/VirtualKeys.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/framework/ScreenElements.h"

namespace ost {
namespace {

using test::Box;
using test::EventLog;
using test::LoggingRoot;
using test::TestScreen;

class TwoBoxes : public LoggingRoot {
 public:
  TwoBoxes(CGCore* parent, EventLog* log) : LoggingRoot(parent, log), log_(log) {}
  void Build() override {
    a = new Box(this, "A", CG_STATE_ACTIVE, 20, 20, 60, 40, RGB(200, 0, 0), log_);
    b = new Box(this, "B", CG_STATE_ACTIVE, 120, 20, 60, 40, RGB(0, 0, 200), log_);
    c = new Box(this, "C", CG_STATE_VISIBLE, 20, 100, 60, 40, RGB(0, 200, 0), log_);  // disabled
  }
  Box* a = nullptr;
  Box* b = nullptr;
  Box* c = nullptr;

 private:
  EventLog* log_;
};

TEST(Routing, APressOnAReleasedOverBGoesToAAndBHearsNothingWhileHeld) {
  EventLog log;
  TestScreen screen;
  screen.Show<TwoBoxes>(&log);
  screen.Move({30, 30});
  log.clear();
  screen.Press({30, 30});
  screen.Move({130, 30});
  screen.Release({130, 30});
  // Points in A's parent coordinates (the root's), the release outside A's rectangle.
  EXPECT_EQ(log, (EventLog{"A down 30,30", "A move 130,30", "A up 130,30"}));
  EXPECT_EQ(screen.Root()->GetPressedChild(), nullptr);
  log.clear();
  screen.Move({131, 30});  // without the button the hover moves on
  EXPECT_EQ(log, (EventLog{"A leave", "B enter", "B over 131,30"}));
}

TEST(Routing, MovingFromAToBLeavesEntersAndShowsTheStatusTexts) {
  EventLog log;
  TestScreen screen;
  auto* root = screen.Show<TwoBoxes>(&log);
  root->a->SetHintText(CString(u"Alpha\nFirst box"));
  root->b->SetHintText(CString(u"Beta"));
  screen.Move({30, 30});
  screen.Move({130, 30});
  EXPECT_EQ(log, (EventLog{"A enter", "status Alpha", "A over 30,30", "A leave", "status Ready", "B enter",
                           "status Beta", "B over 130,30"}));
  EXPECT_EQ(root->GetHoverChild(), root->b);
}

TEST(Routing, APressOnADisabledElementReachesNobody) {
  EventLog log;
  TestScreen screen;
  auto* root = screen.Show<TwoBoxes>(&log);
  screen.Move({30, 110});
  log.clear();
  screen.Click({30, 110});
  EXPECT_EQ(root->GetPressedChild(), nullptr);
  EXPECT_TRUE(log.empty());
}

// A group whose content the wheel scrolls by 20 pixels a notch.
class WheelArea : public CGGroup {
 public:
  WheelArea(CGCore* parent, EventLog* log) : CGGroup(parent, 0, 3, 20, 20, 100, 40), log_(log) {}
  void GetChildOffset(CGPoint64* out) const override {
    CGGroup::GetChildOffset(out);
    out->y += scroll;
  }
  int CanScrollByWheel(uint32_t flags, int delta, const CGPoint64& point) override { return 1; }
  int OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) override {
    log_->push_back("wheel " + std::to_string(delta));
    scroll -= delta / WHEEL_DELTA * 20;
    Redraw();
    return 1;
  }
  int64_t scroll = 0;

 private:
  EventLog* log_;
};

class WheelScreen : public LoggingRoot {
 public:
  WheelScreen(CGCore* parent, EventLog* log) : LoggingRoot(parent), log_(log) {}
  void Build() override {
    area = new WheelArea(this, log_);
    for (int i = 0; i < 4; ++i) new Box(area, "R" + std::to_string(i), 3, 0, 20 * i, 100, 20, RGB(40 * i, 0, 0), log_);
  }
  WheelArea* area = nullptr;

 private:
  EventLog* log_;
};

TEST(Routing, TheWheelReachesItsTargetOnlyUnderTheRootAndWithoutTheLeftButtonAlone) {
  EventLog log;
  TestScreen screen;
  auto* root = screen.Show<WheelScreen>(&log);
  CGSetWheelTarget(root->area, root->area);
  screen.Move({30, 25});
  log.clear();
  const POINT at = screen.ToScreen({30, 25});
  const CGPoint64 screenPoint(at.x, at.y);

  EXPECT_EQ(root->OnMouseWheel(MK_LBUTTON, -WHEEL_DELTA, screenPoint), 0);  // only the left button: ignored
  CGPrimitive loose(nullptr, 0, 3, 0, 0, 10, 10);
  CGPrimitive* previous = root->SetWheelTarget(&loose);  // a target outside the root: ignored
  EXPECT_EQ(previous, root->area);
  EXPECT_EQ(root->OnMouseWheel(0, -WHEEL_DELTA, screenPoint), 0);
  root->SetWheelTarget(root->area);
  EXPECT_TRUE(log.empty());

  // A real turn scrolls, and the hover follows the content that moved under the pointer.
  screen.Wheel({30, 25}, -1);
  EXPECT_EQ(root->area->scroll, 20);
  EXPECT_EQ(log, (EventLog{"wheel -120", "R0 leave", "R1 enter", "R1 over 10,25"}));
  EXPECT_EQ(screen.Pixel(30, 25), RGB(40, 0, 0));
}

TEST(Routing, KeysReachTheElementsAndShortcutsTheirOwners) {
  EventLog log;
  TestScreen screen;
  auto* root = screen.Show<TwoBoxes>(&log);
  ASSERT_EQ(root->AddShortcut(root->a, CString(u"Ctrl+c")), 1);
  log.clear();
  screen.Keys({VK_CONTROL, 'C'});
  // The shortcut does not stop the dispatch: every active element gets the key.
  EXPECT_EQ(log, (EventLog{"A key 17", "B key 17", "A action", "A key 67", "B key 67"}));
  log.clear();
  screen.Keys({VK_CONTROL, VK_SHIFT, 'C'});
  EXPECT_EQ(std::count(log.begin(), log.end(), "A action"), 0);

  struct Case {
    std::vector<int> held;
    uint32_t repeat;
    const char16_t* text;
  } cases[] = {
      {{}, 1, u"C"},
      {{VK_CONTROL}, 1, u"Ctrl+C"},
      {{VK_SHIFT}, 1, u"Shift+C"},
      {{VK_CONTROL, VK_SHIFT}, 1, u"Ctrl+Shift+C"},
      {{VK_CONTROL}, 2, u""},
  };
  for (const Case& c : cases) {
    for (int vk : c.held) screen.Desktop().KeyDown(vk);
    screen.Pump();
    CString text(u"unchanged");
    CGRoot::BuildKeyText('C', c.repeat, 0, &text);
    EXPECT_EQ(text, CString(c.text)) << c.repeat;
    for (int vk : c.held) screen.Desktop().KeyUp(vk);
    screen.Pump();
  }
}

// A group that takes drops.
class DropArea : public CGGroup {
 public:
  using CGGroup::CGGroup;
  int CanAcceptDrop(CGPrimitive* dragged, const CGPoint64& point, uint32_t flags) override { return 1; }
};

TEST(Routing, TheDropTargetIsTheDeepestAcceptingElementUnderThePoint) {
  TestScreen screen;
  auto* root = screen.Show<LoggingRoot>();
  auto* area = new DropArea(root, 0, 3, 100, 0, 100, 100);
  auto* inside = new CGPrimitive(area, 0, 3, 10, 10, 20, 20);
  auto* dragged = new CGGroup(root, 0, 3, 0, 120, 50, 50);
  auto* handle = new CGPrimitive(dragged, 0, 3, 5, 5, 10, 10);
  // Points in the dragged element's parent coordinates (the group at y = 120).
  // Over `inside`, which accepts as its parent does: the deepest accepting element.
  EXPECT_EQ(CGFindDropTargetAt(handle, {115, -105}), inside);
  EXPECT_EQ(CGFindDropTargetAt(handle, {150, -60}), area);
  EXPECT_EQ(CGFindDropTargetAt(handle, {50, -60}), nullptr);  // only the root there: no target
  CGPrimitive loose(nullptr, 0, 3, 0, 0, 10, 10);
  EXPECT_EQ(CGFindDropTargetAt(&loose, {0, 0}), nullptr);
}

TEST(Routing, TheCursorPointIsInTheHostsClientCoordinates) {
  EventLog log;
  TestScreen screen;
  auto* root = screen.Show<TwoBoxes>(&log);
  screen.Move({50, 60});
  CGPoint64 p;
  ASSERT_TRUE(CGGetCursorPoint(root->a, &p));
  EXPECT_EQ(p, CGPoint64(50, 60));
  // An element's cursor becomes the host's class cursor.
  CGSetSystemCursor(root->a, IDC_HAND);
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtr(screen.HostWindow(), GCLP_HCURSOR)), LoadSystemCursor(IDC_HAND));
  EXPECT_TRUE(root->IsHostActive());
  EXPECT_TRUE(root->IsCursorOverHost());
  CGPrimitive loose(nullptr, 0, 3, 0, 0, 10, 10);
  EXPECT_FALSE(CGGetCursorPoint(&loose, &p));
  EXPECT_EQ(CGGetRootPrintRangeMode(root->a), 0);
  root->SetPrintRange(1);
  EXPECT_EQ(CGGetRootPrintRangeMode(root->a), 1);
  EXPECT_EQ(CGGetRootPrintRangeMode(&loose), 0);
}

}  // namespace
}  // namespace ost
