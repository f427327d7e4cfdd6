// The skinned root on the headless screen: its background is the skin's whatever it was made
// with, it makes the skinned in-place controls once, an open edit paints in the skin's colours
// and a closed one in the control's own, and a pointer move over an open control ends the hover
// under it on a skinned root only.
#include <gtest/gtest.h>

#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/Button.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/skin/Root.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

using SkinRoot = test::SkinTest;

constexpr COLORREF Plain(COLORREF c) { return c & 0x00FFFFFF; }

TEST_F(SkinRoot, PaintsAndReportsTheSkinColourWhateverItWasGiven) {
  test::TestScreen screen;
  CGApplyDarkSkin();
  auto* root = screen.Show<CGSkRoot>(1, CG_STATE_ACTIVE, 1, RGB(255, 0, 0), nullptr, 1);
  EXPECT_EQ(root->GetBackColor(), 0x02242424u);
  EXPECT_EQ(screen.Pixel(10, 10), Plain(0x02242424));
  CGApplyLightSkin();
  root->Redraw();
  screen.Pump();
  EXPECT_EQ(screen.Pixel(10, 10), Plain(0x02EFEDE8));
  EXPECT_EQ(root->GetBackColor(), 0x02EFEDE8u);
}

TEST_F(SkinRoot, MakesTheSkinnedControlsOnce) {
  test::TestScreen screen;
  CGApplyLightSkin();
  auto* root = screen.Show<CGSkRoot>(1, CG_STATE_ACTIVE, screen.HostWindow(), 1);
  ASSERT_NE(dynamic_cast<CSkTextEdit*>(root->GetTextEdit()), nullptr);
  ASSERT_NE(dynamic_cast<CSkPasswdEdit*>(root->GetPasswordEdit()), nullptr);
  ASSERT_NE(dynamic_cast<CSkCombo*>(root->GetCombo()), nullptr);
  ASSERT_NE(dynamic_cast<CSkCalendar*>(root->GetCalendar()), nullptr);
  // The skinned edits have a border; the combo and the calendar keep the plain styles.
  EXPECT_TRUE(GetWindowLongPtr(root->GetTextEdit()->GetWindow(), GWL_STYLE) & WS_BORDER);
  EXPECT_TRUE(GetWindowLongPtr(root->GetPasswordEdit()->GetWindow(), GWL_STYLE) & WS_BORDER);
  const HWND edit = root->GetTextEdit()->GetWindow();
  CTextEdit* const editObject = root->GetTextEdit();
  CCombo* const combo = root->GetCombo();
  root->AttachToHost(screen.HostWindow());
  EXPECT_EQ(root->GetTextEdit(), editObject);
  EXPECT_EQ(root->GetTextEdit()->GetWindow(), edit);
  EXPECT_EQ(root->GetCombo(), combo);

  // A plain root keeps the plain controls, and a move over a control of one is not handed on.
  test::TestScreen plain;
  auto* plainRoot = plain.Show<CGRoot>(1, CG_STATE_ACTIVE, nullptr, 1);
  EXPECT_EQ(dynamic_cast<CSkTextEdit*>(plainRoot->GetTextEdit()), nullptr);
  auto* element = new CGPrimitive(plainRoot, 5, CG_STATE_ACTIVE, 0, 0, 10, 10);
  EXPECT_FALSE(CGSkForwardPointerMove(plainRoot->GetTextEdit()->GetWindow(), element, 0, MAKELPARAM(1, 1)));
  EXPECT_TRUE(CGSkForwardPointerMove(edit, root, 0, MAKELPARAM(1, 1)));
}

// A push button at the top left for hover, and the area the edit opens over at the right.
class HoverScreen : public CGSkRoot {
 public:
  using CGSkRoot::CGSkRoot;
  void Build() override { button = new CGPushButton(this, 10, CG_STATE_ACTIVE, 10, 10, 80, 24, 12, u"Press"); }
  CGPushButton* button = nullptr;
};

TEST_F(SkinRoot, OpenEditPaintsTheSkinAndEndsTheHoverUnderIt) {
  test::TestScreen screen;
  CGApplyDarkSkin();
  auto* root = screen.Show<HoverScreen>(1, CG_STATE_ACTIVE, nullptr, 1);
  const HWND edit = root->GetTextEdit()->GetWindow();
  const RECT area{150, 40, 270, 70};

  // Closed but shown: the control's own white.
  MoveWindow(edit, area.left, area.top, 120, 30, true);
  ShowWindow(edit, SW_SHOW);
  screen.Pump();
  EXPECT_EQ(screen.Pixel(area.left + 60, area.top + 15), RGB(255, 255, 255));

  // Open for the button: the skin's back colour inside, its frame colours on the edges.
  ASSERT_EQ(root->OpenTextEdit(root->button, area, CGGetFont(12, 0, 0), u"", 0, 0), 1);
  screen.Pump();
  const SSkEditSkin& skin = CSkTextEdit::GetSkin();
  EXPECT_EQ(screen.Pixel(area.left + 60, area.top + 15), Plain(skin.BackColor));
  EXPECT_EQ(screen.Pixel(area.left, area.top + 15), Plain(skin.FrameLeftColor));
  EXPECT_EQ(screen.Pixel(area.left + 60, area.bottom - 1), Plain(skin.FrameBottomColor));

  // The combo open over the button: the skin's back colour and its outer frame.
  root->CommitInPlaceControls();
  screen.Pump();
  const CString items[] = {u"One", u"Two"};
  const RECT comboArea{150, 100, 270, 122};
  ASSERT_EQ(root->OpenCombo(root->button, comboArea, 60, CGGetFont(12, 0, 0), 2, items, 2, nullptr, 0, 0), 1);
  screen.Pump();
  const SSkComboSkin& combo = CSkCombo::GetSkin();
  RECT comboWindow{};
  GetWindowRect(root->GetCombo()->GetWindow(), &comboWindow);
  POINT origin{comboWindow.left, comboWindow.top};
  ScreenToClient(screen.HostWindow(), &origin);
  EXPECT_EQ(screen.Pixel(origin.x + 40, origin.y + 5), Plain(combo.BackColor));
  EXPECT_EQ(screen.Pixel(origin.x + 1, origin.y + 5), Plain(combo.OuterFrameColor));
  root->CommitInPlaceControls();
  screen.Pump();
  ASSERT_EQ(root->OpenTextEdit(root->button, area, CGGetFont(12, 0, 0), u"", 0, 0), 1);
  screen.Pump();

  // The pointer on the button hovers it; moving over the open edit ends that.
  screen.Move({40, 20});
  EXPECT_EQ(root->GetHoverChild(), root->button);
  SendMessage(edit, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(root->GetHoverChild(), nullptr);
  root->CommitInPlaceControls();
  screen.Pump();
}

}  // namespace
}  // namespace ost
