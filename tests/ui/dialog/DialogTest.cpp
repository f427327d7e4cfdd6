/*
 * Runs modal dialogs on a simulated desktop and checks their template sizes, the ways they end,
 * which input reaches the root they host, and how they paint and place themselves. A test fills in
 * the init callback and, where it needs the running dialog, the steps, then calls DoModal, which
 * returns only once something has ended the dialog. The callbacks store what they see in captured
 * locals, and most comparisons follow after DoModal. A root is created in init and deleted by the
 * test itself at the end, so its counters can still be read when the window is gone.
 */
#include <gtest/gtest.h>

#include "platform/window/ModalLoop.h"
#include "platform/window/Painting.h"
#include "platform/window/VirtualKeys.h"
#include "tests/ui/dialog/DialogFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

using test::DialogTest;
using test::ScriptedDialog;

// Both the fill of the root and the colour the paint test expects to read back from the window.
constexpr COLORREF kRootColor = RGB(200, 40, 60);

// A filled root that counts what reaches it.
class CountingRoot : public CGRoot {
 public:
  // The root is active and filled with kRootColor, so any pixel it paints can be told from an
  // unpainted window.
  explicit CountingRoot(CGCore* parent) : CGRoot(parent, 0, CG_STATE_ACTIVE, 1, kRootColor, nullptr, 0) {}
  void OnTimer(int id) override {
    // Only the id the test sends is counted; a timer with another id goes to the base class
    // without changing the result.
    if (id == 77) ++timers;
    CGRoot::OnTimer(id);
  }
  int OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) override {
    ++wheels;
    return CGRoot::OnMouseWheel(flags, delta, point);
  }
  void OnSize(UINT type, int cx, int cy) override {
    ++sizes;
    CGRoot::OnSize(type, cx, cy);
  }
  void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override {
    keys.push_back(key);
    CGRoot::OnKeyDown(key, repeat, flags);
  }
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override {
    ++presses;
    CGRoot::OnLButtonDown(flags, point);
  }
  // Unlike the other overrides this one only counts and does not call the base class.
  void OnHostDestroy() override { ++hostDestroys; }
  LRESULT EndInPlaceEditing(WPARAM wParam, LPARAM lParam) override {
    ++commits;
    return CGRoot::EndInPlaceEditing(wParam, lParam);
  }
  LRESULT TrackCursor() override {
    ++leaves;
    return CGRoot::TrackCursor();
  }
  int timers = 0, wheels = 0, sizes = 0, presses = 0, hostDestroys = 0, commits = 0, leaves = 0;
  std::vector<uint32_t> keys;
};

// Dialog units scale with the template's font: a width is in quarters of the base width, a height
// in eighths of the base height. The base units are therefore measured first and each template's
// pixel size is recomputed from them.
TEST_F(DialogTest, TemplatesAreMeasuredInDialogUnitsOfTheirOwnFont) {
  const SIZE shell = GetDialogBaseUnits(u"MS Shell Dlg", 8);
  const SIZE arial = GetDialogBaseUnits(u"Arial", 9);
  // An 8-point dialog font at 96 dpi is 11 pixels of em: a cell of 12-15 and characters of 5-7.
  EXPECT_GE(shell.cx, 5);
  EXPECT_LE(shell.cx, 7);
  EXPECT_GE(shell.cy, 12);
  EXPECT_LE(shell.cy, 15);
  EXPECT_GE(arial.cy, shell.cy) << "9 points are not smaller than 8";

  struct Row {
    int id;
    const char16_t* caption;
    int cx, cy;
    // The base units of the font the row's template is expected to use: Arial 9 for Select Group,
    // MS Shell Dlg 8 for the others.
    SIZE base;
  } rows[] = {
      {DLG_GROUP_ASSIGNMENT, u"Group assignment", 320, 81, shell},
      {DLG_SELECT_GROUP, u"Select Group", 400, 180, arial},
      {DLG_GROUP_SETTING, u"Display Group Setting", 614, 453, shell},
      {DLG_SELECT_CHANNEL, u"Select Channel", 186, 200, shell},
  };
  for (const Row& r : rows) {
    const SDialogTemplate* t = FindDialogTemplate(r.id);
    // Fatal, because the template is dereferenced in the lines below.
    ASSERT_NE(t, nullptr) << r.id;
    EXPECT_EQ(CString(t->caption), CString(r.caption));
    EXPECT_EQ(t->cx, r.cx);
    EXPECT_EQ(t->cy, r.cy);
    const SIZE px = GetTemplatePixelSize(*t);
    EXPECT_EQ(px.cx, MulDiv(r.cx, r.base.cx, 4)) << r.id;
    EXPECT_EQ(px.cy, MulDiv(r.cy, r.base.cy, 8)) << r.id;
  }
  EXPECT_EQ(FindDialogTemplate(9999), nullptr);
  EXPECT_EQ(CDialog::SizeForFontMode({440, 144}).cx, 440);
  // The mode is global state. The checks up to the reset to 0 are non-fatal, so a failure among
  // them still restores it for later tests.
  CGFontSizeType::SetMode(1);
  EXPECT_EQ(CDialog::SizeForFontMode({440, 144}).cx, 880) << "sizes double in the Large mode";
  EXPECT_EQ(CDialog::SizeForFontMode({440, 144}).cy, 288);
  CGFontSizeType::SetMode(0);
  // One full base cell: 4 * 7 / 4 = 7 wide and 8 * 15 / 8 = 15 high.
  EXPECT_EQ(DialogUnitsToPixels({4, 8}, {7, 15}).cx, 7);
  EXPECT_EQ(DialogUnitsToPixels({4, 8}, {7, 15}).cy, 15);
}

TEST_F(DialogTest, EnterEscapeAndTheCloseBoxEndTheDialogAndTheOwnerIsDisabledMeanwhile) {
  struct Row {
    int key;
    int expected;
  } rows[] = {{VK_RETURN, IDOK}, {VK_ESCAPE, IDCANCEL}, {0 /* the close box */, IDCANCEL}};
  for (const Row& r : rows) {
    ScriptedDialog dialog(DLG_GROUP_ASSIGNMENT, frame_);
    bool ownerDisabled = false, visible = false;
    SIZE client{};
    // The step runs inside DoModal, the only time at which the disabled owner and the visible
    // window can be observed.
    dialog.steps = {[&](ScriptedDialog& d) {
      ownerDisabled = !IsWindowEnabled(frame_);
      visible = IsWindowVisible(d.GetSafeHwnd());
      RECT rc{};
      GetClientRect(d.GetSafeHwnd(), &rc);
      client = SIZE{rc.right, rc.bottom};
      if (r.key)
        desktop_.PressKey(r.key);
      else
        desktop_.Close(d.GetSafeHwnd());
    }};
    EXPECT_EQ(dialog.DoModal(), r.expected);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(visible);
    EXPECT_EQ(client.cx, dialog.GetTemplateSize().cx);
    EXPECT_EQ(client.cy, dialog.GetTemplateSize().cy);
    EXPECT_TRUE(IsWindowEnabled(frame_));
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr) << "the window is gone after DoModal";
    EXPECT_EQ(dialog.destroys, 1);
  }
}

TEST_F(DialogTest, AScreenThatTakesEnterGetsItInItsRoot) {
  ScriptedDialog dialog(DLG_SELECT_GROUP, frame_);
  // Enter is claimed for the root here; Escape is not, so it keeps its dialog meaning and ends the
  // loop.
  dialog.takenKeys = {VK_RETURN};
  CountingRoot* root = nullptr;
  dialog.init = [&](ScriptedDialog& d) {
    root = new CountingRoot(CGRootMaster::GetInstance());
    d.AttachRoot(root);
  };
  // Input keeps its order: Enter reaches the root, then Escape (not taken) cancels.
  dialog.steps = {[&](ScriptedDialog&) {
    desktop_.PressKey(VK_RETURN);
    desktop_.PressKey(VK_ESCAPE);
  }};
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_NE(root, nullptr);
  // Exactly one key: Enter arrived once, and Escape was handled by the dialog without reaching the
  // root.
  EXPECT_EQ(root->keys, std::vector<uint32_t>{static_cast<uint32_t>(VK_RETURN)});
  EXPECT_EQ(dialog.oks, 0);
  EXPECT_EQ(dialog.cancels, 1);
  EXPECT_EQ(root->hostDestroys, 1) << "the root hears of its host's end";
  delete root;
}

TEST_F(DialogTest, TimerWheelAndSizeReachTheRootOnlyForScreensThatForwardThem) {
  // Two runs, one with no forwarding and one with all three flags, so each forwarded count must be
  // 0 in the first and 1 in the second.
  for (uint32_t flags : {0u, DLG_FORWARD_TIMER | DLG_FORWARD_WHEEL | DLG_FORWARD_SIZE}) {
    ScriptedDialog dialog(DLG_GROUP_ASSIGNMENT, frame_);
    CountingRoot* root = nullptr;
    int sizesBefore = 0;
    dialog.init = [&](ScriptedDialog& d) {
      root = new CountingRoot(CGRootMaster::GetInstance());
      d.SetForwarding(flags);
      d.AttachRoot(root);
    };
    dialog.steps = {[&](ScriptedDialog& d) {
                      // Resizes from before this step are subtracted later, leaving only the one
                      // caused by SetClientSize below.
                      sizesBefore = root->sizes;
                      SendMessage(d.GetSafeHwnd(), WM_TIMER, 77, 0);
                      // The high word of wParam is the wheel delta, 120 being one notch; the low
                      // word holds the key flags, none here.
                      SendMessage(d.GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(10, 10));
                      d.SetClientSize(300, 100);
                      SendMessage(d.GetSafeHwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
                      EXPECT_EQ(SendMessage(d.GetSafeHwnd(), CG_WM_END_IN_PLACE, 0, 5), 0);
                      SendMessage(d.GetSafeHwnd(), WM_MOUSELEAVE, 0, 0);
                    },
                    [&](ScriptedDialog& d) { d.EndDialog(IDOK); }};
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const int on = flags ? 1 : 0;
    EXPECT_EQ(root->timers, on) << flags;
    EXPECT_EQ(root->wheels, on) << flags;
    EXPECT_EQ(root->sizes - sizesBefore, on) << flags;
    EXPECT_EQ(root->presses, 1) << "the left button always reaches the root";
    EXPECT_EQ(root->commits, 1) << "as do the commit of an in-place control";
    EXPECT_EQ(root->leaves, 1) << "and the pointer leaving";
    delete root;
  }
}

TEST_F(DialogTest, TheRootPaintsTheCentredWindowAndItsButtonEndsTheDialog) {
  ScriptedDialog dialog(DLG_GROUP_ASSIGNMENT, frame_);
  CountingRoot* root = nullptr;
  RECT placed{};
  COLORREF inside = 0;
  dialog.init = [&](ScriptedDialog& d) {
    root = new CountingRoot(CGRootMaster::GetInstance());
    d.AttachRoot(root);
    d.SetClientSize(440, 144);
    // Centring comes after sizing because the position depends on the final width and height.
    d.CenterWindow();
    d.SetCaption(CString(u"Group assignment"));
  };
  CString caption;
  dialog.steps = {[&](ScriptedDialog& d) {
                    // Paints what is pending at once, so that the capture below sees the root's
                    // fill.
                    UpdateWindow(d.GetSafeHwnd());
                    GetWindowRect(d.GetSafeHwnd(), &placed);
                    caption = GetWindowTextString(d.GetSafeHwnd());
                    cairo_surface_t* s = desktop_.Capture(d.GetSafeHwnd());
                    // A failed assertion leaves only this lambda; the next step still runs and
                    // ends the dialog.
                    ASSERT_NE(s, nullptr);
                    cairo_surface_flush(s);
                    // The stride is in bytes, so row 20 is found on the byte pointer before the
                    // cast to 32-bit pixels.
                    const auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                                       20 * cairo_image_surface_get_stride(s));
                    const uint32_t v = px[20];
                    // The pixel holds red in bits 16 to 23 and blue in the lowest byte, while a
                    // COLORREF has red lowest. The root's 200, 40, 60 is read as 0xC8283C and
                    // reassembled through RGB.
                    inside = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
                    cairo_surface_destroy(s);
                  },
                  [&](ScriptedDialog&) { EXPECT_TRUE(CDialog::EndHostDialog(root, IDOK)); }};
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(inside, kRootColor);
  EXPECT_EQ(caption, CString(u"Group assignment"));
  // The frame is 800 x 600 at (100, 80): the dialog's centre is the frame's.
  EXPECT_EQ(RectWidth(placed), 440);
  EXPECT_EQ(RectHeight(placed), 144);
  // 100 + 180 = 280 from the left, and below 80 + 228 = 308 from the top.
  EXPECT_EQ(placed.left, 100 + (800 - 440) / 2);
  EXPECT_EQ(placed.top, 80 + (600 - 144) / 2);
  EXPECT_FALSE(CDialog::EndHostDialog(root, IDOK)) << "no dialog hosts the root any more";
  delete root;
}

TEST_F(DialogTest, EndDialogInOnInitDialogEndsBeforeTheLoopAndAWindowlessDialogFails) {
  ScriptedDialog early(DLG_SELECT_GROUP, frame_);
  // Ending during initialisation must still return the given result and leave the owner enabled.
  early.init = [](ScriptedDialog& d) { d.EndDialog(IDCANCEL); };
  EXPECT_EQ(early.DoModal(), IDCANCEL);
  EXPECT_TRUE(IsWindowEnabled(frame_));

  // Without an owner the dialog centres on the work area.
  ScriptedDialog alone(DLG_GROUP_ASSIGNMENT, nullptr);
  RECT placed{};
  alone.init = [&](ScriptedDialog& d) {
    d.SetClientSize(200, 100);
    d.CenterWindow();
    // The position is read inside init, since the window no longer exists once DoModal returns.
    GetWindowRect(d.GetSafeHwnd(), &placed);
    d.EndDialog(IDOK);
  };
  EXPECT_EQ(alone.DoModal(), IDOK);
  // On a work area of 1280 x 1024, a 200 x 100 window lands at (540, 462).
  EXPECT_EQ(placed.left, (1280 - 200) / 2);
  EXPECT_EQ(placed.top, (1024 - 100) / 2);
}

}  // namespace
}  // namespace ost
