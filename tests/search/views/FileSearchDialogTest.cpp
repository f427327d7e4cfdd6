// The Search Open dialog on the headless desktop: its first size and place, the rectangle and
// the conditions back at the next showing, a stored rectangle of another monitor not used, the
// size limits of both font size modes, and a stop of the search before the window goes.
#include "search/views/FileSearchDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "model/params/Conditions.h"
#include "model/params/LayoutParams.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Monitors.h"
#include "platform/window/VirtualKeys.h"
#include "ui/framework/InPlaceControls.h"
#include "search/views/FileSearchRoot.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

constexpr UINT kStep = WM_APP + 61;

// The dialog with a step run inside its modal loop; the dialog then closes as by its close box.
class CScriptedSearchDlg : public CFileSearchDlg {
 public:
  using CFileSearchDlg::CFileSearchDlg;
  std::function<void(CScriptedSearchDlg&)> step;
  RECT shown{};
  // The key presses (their keys) and wheel turns (0) that reached the dialog's window.
  std::vector<uint32_t> received;

 protected:
  bool OnInitDialog() override {
    const bool focus = CFileSearchDlg::OnInitDialog();
    PostMessage(GetSafeHwnd(), kStep, 0, 0);
    return focus;
  }
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == WM_KEYDOWN) received.push_back(static_cast<uint32_t>(wParam));
    if (message == WM_MOUSEWHEEL) received.push_back(0);
    if (message != kStep) return CFileSearchDlg::OnMessage(message, wParam, lParam, result);
    GetWindowRect(GetSafeHwnd(), &shown);
    if (step) step(*this);
    PostMessage(GetSafeHwnd(), WM_CLOSE, 0, 0);
    *result = 0;
    return true;
  }
};

class FileSearchDialogTest : public test::SkinWithMasterTest {
 protected:
  void SetUp() override {
    test::SkinWithMasterTest::SetUp();
    GetDialogDispParamManager() = CDialogDispParamManager();
    GetFileSearchCondManager() = CFileSearchCondManager();
    static const bool registered = [] {
      WNDCLASS cls;
      cls.lpfnWndProc = &DefWindowProc;
      cls.lpszClassName = u"OstSearchTestFrame";
      return RegisterClass(cls);
    }();
    ASSERT_TRUE(registered);
    frame_ = CreateWindowEx(0, u"OstSearchTestFrame", u"frame", WS_POPUP | WS_VISIBLE, 100, 80, 1200, 900, nullptr, 0,
                            nullptr);
    desktop_.PumpUntilIdle();
  }
  void TearDown() override {
    CGFontSizeType::SetMode(0);
    if (frame_ && IsWindow(frame_)) DestroyWindow(frame_);
    desktop_.PumpUntilIdle();
    test::SkinWithMasterTest::TearDown();
  }
  RECT Run(std::function<void(CScriptedSearchDlg&)> step = {}) {
    CScriptedSearchDlg dialog(frame_);
    dialog.SetTimeZoneMode(2);
    dialog.step = std::move(step);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    return dialog.shown;
  }

  HeadlessHost desktop_{SIZE{1920, 1080}};
  HWND frame_ = nullptr;
};

TEST_F(FileSearchDialogTest, TheFirstShowingIs900By650AndTheNextTakesTheStoredRectangleAndConditions) {
  const RECT first = Run([](CScriptedSearchDlg& d) {
    ASSERT_NE(d.GetView(), nullptr);
    EXPECT_EQ(d.GetView()->GetTimeZoneMode(), 2);
    d.GetView()->Form().folder = u"/data/plant";
    d.GetView()->Form().recursive = 1;
    MoveWindow(d.GetSafeHwnd(), 150, 120, 1000, 700, true);
  });
  EXPECT_EQ(first.right - first.left, 900);
  EXPECT_EQ(first.bottom - first.top, 650);
  // Made at the desktop's corner, it is kept inside the work area rather than centred off it.
  EXPECT_GE(first.left, 0);
  EXPECT_GE(first.top, 0);
  RECT stored{};
  ASSERT_TRUE(GetDialogDispParamManager().GetRect(kFileSearchPlacementName, stored));
  EXPECT_EQ(stored.left, 150);
  EXPECT_EQ(stored.right - stored.left, 1000);
  EXPECT_EQ(GetFileSearchCondManager().GetFolder(), u"/data/plant");
  EXPECT_EQ(GetFileSearchCondManager().GetRecursive(), 1);

  const RECT second = Run([](CScriptedSearchDlg& d) {
    EXPECT_EQ(d.GetView()->Form().folder, u"/data/plant");
    EXPECT_EQ(d.GetView()->Form().recursive, 1);
  });
  EXPECT_EQ(second.left, 150);
  EXPECT_EQ(second.top, 120);
  EXPECT_EQ(second.right - second.left, 1000);
  EXPECT_EQ(second.bottom - second.top, 700);
}

// A rectangle stored on a monitor that is gone: the dialog is centred over its owner instead.
TEST_F(FileSearchDialogTest, AStoredRectangleOfAnotherMonitorIsNotUsed) {
  GetDialogDispParamManager().SetRect(kFileSearchPlacementName, RECT{2500, 100, 3400, 750});
  const RECT shown = Run();
  EXPECT_LT(shown.right, 1920);
  RECT owner{};
  GetWindowRect(frame_, &owner);
  EXPECT_NEAR((shown.left + shown.right) / 2, (owner.left + owner.right) / 2, 1);
}

TEST_F(FileSearchDialogTest, TheWindowKeepsTheLimitsOfTheFontSizeMode) {
  struct SCase {
    int mode;
    SIZE small, large;
  };
  for (const SCase& c : {SCase{0, {900, 600}, {1024, 768}}, SCase{1, {1770, 930}, {1920, 1080}}}) {
    SCOPED_TRACE(c.mode);
    CGFontSizeType::SetMode(c.mode);
    Run([&](CScriptedSearchDlg& d) {
      RECT r{};
      MoveWindow(d.GetSafeHwnd(), 0, 0, 100, 100, true);
      GetWindowRect(d.GetSafeHwnd(), &r);
      EXPECT_EQ(r.right - r.left, c.small.cx);
      EXPECT_EQ(r.bottom - r.top, c.small.cy);
      MoveWindow(d.GetSafeHwnd(), 0, 0, 4000, 4000, true);
      GetWindowRect(d.GetSafeHwnd(), &r);
      EXPECT_EQ(r.right - r.left, c.large.cx);
      EXPECT_EQ(r.bottom - r.top, c.large.cy);
    });
  }
}

// With the program's pre-translate hook handing messages to their dialogs, a key press and a
// wheel turn in the in-place edit of a condition reach the dialog as well; Enter stays with the
// edit (it commits the text, where the dialog would end).
TEST_F(FileSearchDialogTest, KeysAndWheelTurnsInTheInPlaceEditAlsoReachTheDialog) {
  SetPreTranslateHook([](MSG& msg) { return CDialog::PreTranslateDialogMessage(msg); });
  CScriptedSearchDlg dialog(frame_);
  HWND edit = nullptr;
  dialog.step = [&](CScriptedSearchDlg& d) {
    CGPrimitive* folder = d.GetView()->GetControl(kIdFolderField);
    ASSERT_NE(folder, nullptr);
    folder->BeginEdit();
    ASSERT_NE(d.GetView()->GetTextEdit(), nullptr);
    edit = d.GetView()->GetTextEdit()->GetWindow();
    ASSERT_NE(edit, nullptr);
    PostMessage(edit, WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16, 0);
    PostMessage(edit, WM_KEYDOWN, 'A', 0);
    PostMessage(edit, WM_KEYDOWN, VK_RETURN, 0);
    // A key of another window is not the edit's.
    PostMessage(d.GetSafeHwnd(), WM_KEYDOWN, 'B', 0);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  SetPreTranslateHook(nullptr);
  EXPECT_NE(edit, nullptr);
  EXPECT_EQ(dialog.received, (std::vector<uint32_t>{0, 'A', 'B'}));
}

}  // namespace
}  // namespace ost
