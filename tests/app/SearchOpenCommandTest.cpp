// Command 30001 as the viewer runs it: the Search Open dialog over the owner window with the
// application's time-zone choice, ended by the user.
#include <gtest/gtest.h>

#include <functional>

#include "app/AutoPrintDialogs.h"
#include "model/params/AppSettings.h"
#include "search/views/FileSearchDialog.h"
#include "search/views/FileSearchRoot.h"
#include "tests/settings/screens/ScreenDialogFixture.h"

namespace ost {
namespace {

constexpr UINT kOwnerStep = WM_APP + 62;
std::function<void()> g_searchStep;

LRESULT SearchOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kOwnerStep) {
    if (g_searchStep) g_searchStep();
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class SearchOpenCommand : public test::ScreenDialogTest {
 protected:
  void SetUp() override {
    ScreenDialogTest::SetUp();
    static const bool registered = [] {
      WNDCLASS cls;
      cls.lpfnWndProc = &SearchOwnerProc;
      cls.lpszClassName = u"OstSearchOpenOwner";
      return RegisterClass(cls);
    }();
    ASSERT_TRUE(registered);
    owner_ = CreateWindowEx(0, u"OstSearchOpenOwner", u"owner", WS_POPUP | WS_VISIBLE, 100, 80, 1200, 900, nullptr, 0,
                            nullptr);
    desktop_.PumpUntilIdle();
  }
  void TearDown() override {
    g_searchStep = nullptr;
    if (owner_ && IsWindow(owner_)) DestroyWindow(owner_);
    ScreenDialogTest::TearDown();
  }
  HWND owner_ = nullptr;
};

TEST_F(SearchOpenCommand, TheDialogOpensOverTheOwnerWithTheTimeZoneChoice) {
  CViewerCommandDialogs dialogs([this] { return owner_; });
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    bool seen = false;
    g_searchStep = [&] {
      const HWND popup = GetLastActivePopup(owner_);
      auto* dialog = dynamic_cast<CFileSearchDlg*>(CDialog::FromHandle(popup));
      if (!dialog) return;
      seen = true;
      ASSERT_NE(dialog->GetView(), nullptr);
      EXPECT_EQ(dialog->GetView()->GetTimeZoneMode(), mode);
      dialog->EndDialog(IDCANCEL);
    };
    PostMessage(owner_, kOwnerStep, 0, 0);
    dialogs.RunSearchOpen(0, mode);
    EXPECT_TRUE(seen);
  }
}

}  // namespace
}  // namespace ost
