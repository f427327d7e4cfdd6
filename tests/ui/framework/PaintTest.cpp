// Painting elements into a root's back buffer, with a root whose contexts are test canvases.
#include <gtest/gtest.h>

#include "tests/platform/gdi/GdiTestSupport.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Group.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

using test::Canvas;

constexpr COLORREF kWhite = RGB(255, 255, 255);

class CanvasRoot : public CGRoot {
 public:
  CanvasRoot(int w, int h, CDC* back) : CGRoot(nullptr, 0, 3, 1, CG_INHERIT_COLOR, nullptr, 0), back_(back) {
    SetPosSize(0, 0, w, h);
  }
  CDC* GetBackDC() const override { return back_; }
  CDC* GetWindowDC() const override { return window; }
  CDC* GetClientDC() override { return client; }
  void ReleaseClientDC(CDC* dc) override { ++released; }
  CDC* window = nullptr;
  CDC* client = nullptr;
  int released = 0;

 private:
  CDC* back_;
};

// An element that fills its rectangle with its colour.
class Box : public CGPrimitive {
 public:
  Box(CGCore* parent, uint32_t state, int x, int y, int w, int h, COLORREF color)
      : CGPrimitive(parent, 0, state, x, y, w, h), color_(color) {}
  void Draw(CDC* dc) override { FillBackground(dc); }
  COLORREF GetBackColor() const override { return color_; }

 private:
  COLORREF color_;
};

class Scroller : public CGGroup {
 public:
  Scroller(CGCore* parent, int x, int y, int w, int h, int64_t scrollY)
      : CGGroup(parent, 0, 3, x, y, w, h), scrollY_(scrollY) {}
  void GetChildOffset(CGPoint64* out) const override {
    CGGroup::GetChildOffset(out);
    out->y += scrollY_;
  }

 private:
  int64_t scrollY_;
};

TEST(Paint, FirstChildOnTopAndNothingHiddenOrOutOfSight) {
  Canvas back(100, 100);
  CanvasRoot root(100, 100, &back.dc);
  new Box(&root, 3, 10, 10, 20, 20, RGB(255, 0, 0));
  new Box(&root, 3, 20, 20, 20, 20, RGB(0, 0, 255));
  auto* hidden = new CGGroup(&root, 0, 2, 50, 0, 50, 50);
  new Box(hidden, 3, 0, 0, 10, 10, RGB(0, 255, 0));
  auto* panel = new CGGroup(&root, 0, 3, 50, 50, 30, 30);
  new Box(panel, 3, 20, 20, 30, 30, RGB(0, 128, 0));  // sticks out of the panel
  auto* scroller = new Scroller(&root, 0, 60, 40, 40, 1000);
  new Box(scroller, 3, 0, 0, 40, 20, RGB(128, 0, 0));  // scrolled away

  root.PaintToBackBuffer();
  back.dc.SelectClipRgn(nullptr);              // painting leaves the last element's clip selected
  EXPECT_EQ(back.At(25, 25), RGB(255, 0, 0));  // the first child lies on top
  EXPECT_EQ(back.At(35, 35), RGB(0, 0, 255));
  EXPECT_EQ(back.At(55, 5), kWhite);  // under a hidden group
  EXPECT_EQ(back.At(75, 75), RGB(0, 128, 0));
  EXPECT_EQ(back.At(85, 85), kWhite);  // outside its parent
  EXPECT_EQ(back.At(5, 70), kWhite);   // scrolled out of sight
  // The hit agrees with the painting.
  EXPECT_EQ(static_cast<Box*>(root.ChildAt({25, 25}, 3))->GetBackColor(), RGB(255, 0, 0));
  EXPECT_EQ(root.ChildAt({55, 5}, 1), nullptr);       // a hidden group takes no hit
  EXPECT_EQ(scroller->ChildAt({5, 70}, 1), nullptr);  // nor a scrolled-away child
}

TEST(Paint, RedrawReachesTheWindowOnlyWithARootAndDrawingOn) {
  Canvas back(60, 40), window(60, 40), client(60, 40);
  CanvasRoot root(60, 40, &back.dc);
  auto* box = new Box(&root, 3, 10, 10, 10, 10, RGB(255, 0, 0));
  auto* other = new Box(&root, 3, 30, 10, 10, 10, RGB(0, 0, 255));

  CGSetDrawingEnabled(false);
  box->Redraw();
  CGSetDrawingEnabled(true);
  EXPECT_EQ(back.At(15, 15), kWhite);

  root.client = &client.dc;
  box->Redraw();  // outside a drawing pass: through a client context of the host
  back.dc.SelectClipRgn(nullptr);
  client.dc.SelectClipRgn(nullptr);
  EXPECT_EQ(back.At(15, 15), RGB(255, 0, 0));
  EXPECT_EQ(client.At(15, 15), RGB(255, 0, 0));
  EXPECT_EQ(client.At(35, 15), kWhite);  // only the element's own rectangle is copied
  EXPECT_EQ(root.released, 1);

  root.window = &window.dc;
  other->Redraw();  // inside a drawing pass: into the window context
  window.dc.SelectClipRgn(nullptr);
  EXPECT_EQ(window.At(35, 15), RGB(0, 0, 255));
  EXPECT_EQ(root.released, 1);

  Box loose(nullptr, 3, 0, 0, 10, 10, RGB(255, 0, 0));
  loose.Redraw();  // no root: nothing, and nothing to crash on
  loose.CopyToWindow();
  loose.PaintToBackBuffer();
}

TEST(Paint, GrooveFrameOfAGroup) {
  Canvas back(20, 20);
  CanvasRoot root(20, 20, &back.dc);
  auto* group = new CGGroup(&root, 0, 3, 0, 0, 20, 20, 0x10005, 0, RGB(128, 128, 128));
  root.PaintToBackBuffer();
  back.dc.SelectClipRgn(nullptr);
  COLORREF light, dark;
  CGGetHighlightShadowColors(RGB(128, 128, 128), &light, &dark);
  // Two sunken rings (dark on the left and top), then two raised ones inside them.
  EXPECT_EQ(back.At(0, 5), dark);
  EXPECT_EQ(back.At(1, 5), dark);
  EXPECT_EQ(back.At(2, 5), light);
  EXPECT_EQ(back.At(3, 5), light);
  EXPECT_EQ(back.At(4, 5), kWhite);
  EXPECT_EQ(back.At(5, 19), light);
  EXPECT_EQ(back.At(5, 18), light);
  EXPECT_EQ(back.At(5, 17), dark);
  EXPECT_EQ(back.At(5, 16), dark);
  EXPECT_EQ(back.At(5, 15), kWhite);
  (void)group;
}

TEST(Paint, PrintPassDrawsOnlyWhatIsOnThePage) {
  struct Printed : CGPrimitive {
    using CGPrimitive::CGPrimitive;
    void PrintDraw(CDC*, CPrintInfo*) override { ++draws; }
    int draws = 0;
  };
  Canvas page(10, 10);
  CGGroup root(nullptr, 0, 3, 0, 0, 100, 100);
  auto* shown = new Printed(&root, 0, 3, 0, 0, 10, 10);
  auto* hidden = new Printed(&root, 0, 2, 0, 0, 10, 10);
  root.ScalePrintLayoutAll(2);
  root.SetPrintRect({0, 0, 200, 200});
  root.PrintPaint(&page.dc, nullptr);
  EXPECT_EQ(shown->draws, 1);
  EXPECT_EQ(hidden->draws, 0);
}

}  // namespace
}  // namespace ost
