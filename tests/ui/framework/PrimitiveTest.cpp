#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/framework/Group.h"
#include "ui/framework/Primitive.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

// An element that scrolls its children by a fixed amount.
class Scroller : public CGGroup {
 public:
  Scroller(CGCore* parent, int x, int y, int w, int h, CGPoint64 scroll)
      : CGGroup(parent, 0, 3, x, y, w, h), scroll_(scroll) {}
  void GetChildOffset(CGPoint64* out) const override {
    CGGroup::GetChildOffset(out);
    *out = *out + CGSize64(scroll_.x, scroll_.y);
  }

 private:
  CGPoint64 scroll_;
};

// An element that takes the focus itself and logs the input it receives.
class Field : public CGPrimitive {
 public:
  Field(CGCore* parent, int id, uint32_t state, int x, int y, int w, int h, std::vector<std::string>* log = nullptr)
      : CGPrimitive(parent, id, state, x, y, w, h), log_(log) {}
  bool IsFocusable() const override { return CGHasState(this, CG_STATE_ACTIVE); }
  CGPrimitive* FirstFocusable() override { return IsFocusable() ? this : nullptr; }
  CGPrimitive* LastFocusable() override { return FirstFocusable(); }
  void OnLButtonDown(uint32_t flags, const CGPoint64& p) override { Log("down", p); }
  void OnLButtonUp(uint32_t flags, const CGPoint64& p) override { Log("up", p); }
  void OnMouseEnter(const CGPoint64& p) override { Log("enter", p); }
  void OnMouseLeave(const CGPoint64& p) override { Log("leave", p); }
  void OnTimer(int id) override { Log("timer" + std::to_string(id), {}); }
  void OnKeyDown(uint32_t key, uint32_t, uint32_t) override { Log("key" + std::to_string(key), {}); }

 private:
  void Log(const std::string& what, const CGPoint64& p) {
    if (log_)
      log_->push_back(std::to_string(GetId()) + " " + what + " " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  std::vector<std::string>* log_;
};

TEST(Primitive, FirstOfOverlappingChildrenWinsTheHit) {
  CGGroup parent(nullptr, 0, 3, 100, 100, 200, 200);
  auto* first = new CGPrimitive(&parent, 1, 3, 10, 10, 50, 50);
  auto* second = new CGPrimitive(&parent, 2, 3, 30, 30, 50, 50);
  // The point is in the parent's coordinates: the children sit at the parent's top-left.
  EXPECT_EQ(parent.ChildAt({140, 140}, 1), first);
  EXPECT_EQ(parent.ChildAt({170, 170}, 1), second);
  EXPECT_EQ(parent.ChildAt({100, 100}, 1), nullptr);
  second->SetState(1);
  EXPECT_EQ(parent.ChildAt({170, 170}, 3), nullptr);  // disabled: not hit for input
  EXPECT_EQ(parent.ChildAt({170, 170}, 1), second);
}

TEST(Primitive, HiddenAndScrolledAwayAncestorsHideTheirChildren) {
  CGGroup root(nullptr, 0, 3, 0, 0, 100, 100);
  auto* group = new CGGroup(&root, 1, 3, 10, 10, 50, 50);
  auto* child = new CGPrimitive(group, 2, 3, 5, 5, 10, 10);
  RECT r;
  child->GetVisibleRect(&r);
  EXPECT_EQ(r, (RECT{15, 15, 25, 25}));
  CGRect64 inRoot;
  child->GetRectInRoot(&inRoot);
  EXPECT_EQ(inRoot, CGRect64(15, 15, 25, 25));

  group->SetState(2);
  EXPECT_EQ(child->GetEffectiveState() & CG_STATE_VISIBLE, 0u);
  EXPECT_EQ(child->GetState(), 3u);
  group->SetState(3);

  // Sticking out of its parent: only the overlap is visible.
  auto* wide = new CGPrimitive(group, 3, 3, 40, 40, 100, 100);
  wide->GetVisibleRect(&r);
  EXPECT_EQ(r, (RECT{50, 50, 60, 60}));

  // Scrolled away: nothing of it is visible.
  auto* scroller = new Scroller(&root, 0, 60, 100, 40, {0, 1000});
  auto* inside = new CGPrimitive(scroller, 4, 3, 0, 0, 100, 20);
  inside->GetVisibleRect(&r);
  EXPECT_EQ(r, (RECT{}));
  inside->GetRectInRoot(&inRoot);
  EXPECT_EQ(inRoot, CGRect64(0, -940, 100, -920));

  // Far away in 64 bits: the 32-bit forms are clipped, never wrapped into view.
  auto* far = new CGPrimitive(&root, 5, 3, 0, 0, 10, 10);
  far->MoveTo((int64_t{1} << 32) + 5, 0);
  far->GetRectInRoot(&r);
  EXPECT_EQ(r.left, INT32_MAX);
  far->GetVisibleRect(&r);
  EXPECT_EQ(r, (RECT{}));
  (void)child;
}

TEST(Primitive, EventHandlersRunInOrderWithTheirOwnData) {
  CGPrimitive e(nullptr, 0, 3, 0, 0, 10, 10);
  static std::vector<int> calls;
  calls.clear();
  int data = 41;
  e.AddEventHandler(
      1, [](CGPrimitive*, int code, void* d) { calls.push_back(*static_cast<int*>(d)); }, sizeof data, &data);
  data = 42;  // the registered copy keeps 41
  e.AddEventHandler(2, [](CGPrimitive*, int, void*) { calls.push_back(-2); });
  e.AddEventHandler(1, [](CGPrimitive*, int code, void* d) { calls.push_back(d ? 1000 : code); });
  EXPECT_NE(e.FireEvent(1), 0);
  EXPECT_EQ(calls, (std::vector<int>{41, 1}));
  EXPECT_EQ(e.FireEvent(5), 0);
  EXPECT_TRUE(e.HasEventHandler(2));
  e.FreeEventHandlers();
  EXPECT_FALSE(e.HasEventHandler(2));
  EXPECT_EQ(e.FireEvent(1), 0);
}

// Handlers that change what FireEvent walks. Each case registers three handlers for code 1;
// the first does something to the element, the later ones count their calls.
struct MutationCase {
  const char* name;
  void (*first)(CGPrimitive*, int, void*);
  std::vector<int> expectedLaterCalls;  // calls of handlers 2 and 3
  bool elementSurvives;
};

int g_laterCalls[3];
CGPrimitive* g_deleted = nullptr;

void CountSecond(CGPrimitive*, int, void*) { ++g_laterCalls[1]; }
void CountThird(CGPrimitive*, int, void*) { ++g_laterCalls[2]; }

TEST(Primitive, HandlersMayDisposeFreeOrRegisterDuringFireEvent) {
  const MutationCase cases[] = {
      {"frees the handlers", [](CGPrimitive* e, int, void*) { e->FreeEventHandlers(); }, {0, 0}, true},
      {"registers another", [](CGPrimitive* e, int, void*) { e->AddEventHandler(1, CountSecond); }, {1, 1}, true},
      {"fires again",
       [](CGPrimitive* e, int code, void*) {
         static int depth = 0;
         if (depth++ == 0) e->FireEvent(code);
         --depth;
       },
       {2, 2},
       true},
      {"is deleted",
       [](CGPrimitive* e, int, void*) {
         g_deleted = e;
         delete e;
       },
       {0, 0},
       false},
      {"disposes its element into the stock", [](CGPrimitive* e, int, void*) { e->Dispose(); }, {0, 0}, true},
      {"frees, registers, then fires",
       [](CGPrimitive* e, int code, void*) {
         e->FreeEventHandlers();
         e->AddEventHandler(1, CountThird);
         e->FireEvent(code);
       },
       {0, 1},
       true},
  };
  for (const MutationCase& c : cases) {
    CGRootMaster master;
    master.CreateManagers();
    auto* e = new CGPrimitive(&master, 0, 3, 0, 0, 10, 10);
    g_laterCalls[1] = g_laterCalls[2] = 0;
    g_deleted = nullptr;
    e->AddEventHandler(1, c.first);
    e->AddEventHandler(1, CountSecond);
    e->AddEventHandler(1, CountThird);
    EXPECT_NE(e->FireEvent(1), 0) << c.name;
    EXPECT_EQ((std::vector<int>{g_laterCalls[1], g_laterCalls[2]}), c.expectedLaterCalls) << c.name;
    EXPECT_EQ(g_deleted == nullptr, c.elementSurvives) << c.name;
  }
}

TEST(Primitive, FocusWrapsAroundTheScreen) {
  CGRoot root(nullptr, 0, 3, nullptr, 0);
  root.SetPosSize(0, 0, 100, 100);
  auto* a = new Field(&root, 1, 3, 0, 0, 10, 10);
  auto* panel = new CGGroup(&root, 2, 3, 0, 20, 100, 50);
  auto* b = new Field(panel, 3, 3, 0, 0, 10, 10);
  new Field(panel, 4, 1, 20, 0, 10, 10);  // disabled: skipped
  auto* c = new Field(panel, 5, 3, 40, 0, 10, 10);
  auto* d = new Field(&root, 6, 3, 0, 80, 10, 10);

  EXPECT_EQ(root.FirstFocusable(), a);
  EXPECT_EQ(root.LastFocusable(), d);
  EXPECT_EQ(a->NextFocusable(), b);
  EXPECT_EQ(b->NextFocusable(), c);
  EXPECT_EQ(c->NextFocusable(), d);
  EXPECT_EQ(d->NextFocusable(), a);  // wraps
  EXPECT_EQ(a->PreviousFocusable(), d);
  EXPECT_EQ(d->PreviousFocusable(), c);
  EXPECT_EQ(b->PreviousFocusable(), a);
  panel->SetState(1);
  EXPECT_EQ(a->NextFocusable(), d);
}

TEST(Primitive, LayoutSkipsHiddenSubtrees) {
  static int layouts;
  layouts = 0;
  auto count = [](CGPrimitive*, int, void*) { ++layouts; };
  CGGroup top(nullptr, 0, 3, 0, 0, 10, 10);
  auto* hidden = new CGGroup(&top, 1, 2, 0, 0, 10, 10);
  auto* visibleUnderHidden = new CGPrimitive(hidden, 2, 3, 0, 0, 10, 10);
  auto* shown = new CGPrimitive(&top, 3, 3, 0, 0, 10, 10);
  for (CGPrimitive* e :
       {static_cast<CGPrimitive*>(&top), static_cast<CGPrimitive*>(hidden), visibleUnderHidden, shown}) {
    e->AddEventHandler(CG_EVENT_LAYOUT, count);
  }
  top.LayoutAll();
  EXPECT_EQ(layouts, 2);  // top and shown
}

TEST(Primitive, PlainElementDefaults) {
  CGPrimitive e(nullptr, 0, 3, 0, 0, 10, 10);
  double d = 7.5;
  int i = 7;
  int64_t l = 7;
  e.SetValue(1.0);
  EXPECT_EQ(e.GetValue(&d), CG_VALUE_NONE);
  EXPECT_EQ(e.GetValue(&i), CG_VALUE_NONE);
  EXPECT_EQ(e.GetValue(&l), CG_VALUE_NONE);
  EXPECT_EQ(d, 7.5);
  EXPECT_EQ(i, 7);
  CString text(u"kept");
  e.GetText(&text);
  EXPECT_EQ(text, CString(u"kept"));
  EXPECT_EQ(e.GetLengthInCharacters(), 1);
  EXPECT_EQ(e.GetBackColor(), 0u);

  struct Hint {
    const char16_t* hint;
    const char16_t* status;
    const char16_t* tooltip;
  } hints[] = {{u"Zoom\nZoom in on the time axis", u"Zoom", u"Zoom in on the time axis"},
               {u"Only status", u"Only status", u""},
               {u"\nOnly tooltip", u"", u"Only tooltip"}};
  CString status, tooltip;
  e.GetStatusText(&status);
  e.GetTooltipText(&tooltip);
  EXPECT_TRUE(status.IsEmpty() && tooltip.IsEmpty());
  for (const Hint& h : hints) {
    e.SetHintText(CString(h.hint));
    e.GetStatusText(&status);
    e.GetTooltipText(&tooltip);
    EXPECT_EQ(status, CString(h.status));
    EXPECT_EQ(tooltip, CString(h.tooltip));
  }

  // Without a root nothing of the root is reached.
  EXPECT_EQ(CGGetRoot(&e), nullptr);
  EXPECT_EQ(e.GetHostWindow(), nullptr);
  EXPECT_EQ(e.OpenInPlaceTextEdit(RECT{}, nullptr, u"x", 0, 0), 0);
  EXPECT_EQ(CGGetEffectiveState(nullptr), 0u);
  EXPECT_FALSE(CGHasState(nullptr, 0));
}

TEST(Primitive, MouseRoutingFollowsThePress) {
  std::vector<std::string> log;
  CGGroup root(nullptr, 0, 3, 0, 0, 200, 100);
  auto* a = new Field(&root, 1, 3, 10, 10, 50, 50, &log);
  auto* b = new Field(&root, 2, 3, 100, 10, 50, 50, &log);
  new Field(&root, 3, 1, 10, 70, 50, 20, &log);  // disabled

  root.OnLButtonDown(0, {20, 20});
  root.OnLButtonUp(0, {120, 20});  // released over b: a gets it, in a's parent coordinates
  EXPECT_EQ(log, (std::vector<std::string>{"1 down 20,20", "1 up 120,20"}));
  EXPECT_EQ(root.GetPressedChild(), nullptr);

  log.clear();
  root.OnLButtonDown(0, {20, 75});  // a disabled child takes no press
  EXPECT_EQ(root.GetPressedChild(), nullptr);
  root.OnLButtonUp(0, {20, 75});
  EXPECT_TRUE(log.empty());

  root.OnMouseOver({20, 20});
  root.OnMouseOver({110, 20});
  EXPECT_EQ(log, (std::vector<std::string>{"1 enter 20,20", "1 leave 110,20", "2 enter 110,20"}));
  EXPECT_EQ(root.GetHoverChild(), b);

  log.clear();
  root.OnTimer(1);  // auto-repeat goes to the pressed element only
  EXPECT_TRUE(log.empty());
  root.OnTimer(2);  // every visible element, last to first
  EXPECT_EQ(log, (std::vector<std::string>{"3 timer2 0,0", "2 timer2 0,0", "1 timer2 0,0"}));

  log.clear();
  root.OnKeyDown(13, 1, 0);  // every shown and enabled child, in order
  EXPECT_EQ(log, (std::vector<std::string>{"1 key13 0,0", "2 key13 0,0"}));
  log.clear();
  root.SetPressedChild(b);
  root.OnKeyDown(13, 1, 0);  // the pressed child only
  EXPECT_EQ(log, (std::vector<std::string>{"2 key13 0,0"}));

  delete b;  // the parent forgets it
  EXPECT_EQ(root.GetHoverChild(), nullptr);
  EXPECT_EQ(root.GetPressedChild(), nullptr);
  (void)a;
}

TEST(Primitive, PrintLayoutScalesVisibleChildren) {
  CGPrimitive top(nullptr, 0, 3, 0, 0, 500, 500);
  auto* shown = new CGPrimitive(&top, 1, 3, 10, 20, 100, 25);
  auto* hidden = new CGPrimitive(&top, 2, 2, 10, 20, 100, 25);
  hidden->SetPrintRect({1, 2, 3, 4});
  top.ScalePrintLayoutAll(3);
  CGRect64 r;
  shown->GetPrintRect(&r);
  EXPECT_EQ(r, CGRect64(30, 60, 330, 135));
  hidden->GetPrintRect(&r);
  EXPECT_EQ(r, CGRect64(1, 2, 3, 4));

  top.SetPrintFontSizeAll(40);
  EXPECT_FALSE(shown->GetPrintFontFollowsScreen());
  EXPECT_EQ(hidden->GetPrintFontSize(), 40);
}

}  // namespace
}  // namespace ost
