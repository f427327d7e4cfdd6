// Command 30001 as the viewer runs it: the Search Open dialog over the owner window with the
// application's time-zone choice, ended by the user.
#include <gtest/gtest.h>

#include <functional>

#include "app/commands/AutoPrintDialogs.h"
#include "app/frame/ViewerStartup.h"
#include "model/params/Conditions.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "tests/support/TempFolder.h"
#include "model/params/AppSettings.h"
#include "search/views/FileSearchDialog.h"
#include "search/views/FileSearchRoot.h"
#include "tests/screens/settings/ScreenDialogFixture.h"

namespace ost {
namespace {

// RunSearchOpen blocks until the dialog ends, so the test acts from inside it: it stores its work
// in g_searchStep and posts kOwnerStep, which the dialog's own message loop delivers to the owner
// window.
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
    // Lets the messages of the window's creation run out, so that they cannot mix with the step a
    // test posts.
    desktop_.PumpUntilIdle();
  }
  void TearDown() override {
    // The stored step captures locals of the finished test by reference, so it is dropped before
    // any further message can run it.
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
      // With no popup open this returns the owner itself. The cast then gives null, the step does
      // nothing, and `seen` stays false, which fails the test below.
      const HWND popup = GetLastActivePopup(owner_);
      auto* dialog = dynamic_cast<CFileSearchDlg*>(CDialog::FromHandle(popup));
      if (!dialog) return;
      seen = true;
      ASSERT_NE(dialog->GetView(), nullptr);
      EXPECT_EQ(dialog->GetView()->GetTimeZoneMode(), mode);
      dialog->EndDialog(IDCANCEL);
    };
    // Posted, not sent, and before the dialog is run: the message waits in the queue until the
    // dialog is up. SendMessage would run the step at once, with no dialog to find.
    PostMessage(owner_, kOwnerStep, 0, 0);
    dialogs.RunSearchOpen(0, mode);
    EXPECT_TRUE(seen);
  }
}

// The conditions a user leaves in the dialog are in the profile section "File Search Condition
// Setting" once it closes, and a later run of the viewer shows them again.
TEST_F(SearchOpenCommand, TheConditionsComeBackAfterARestart) {
  test::TempFolder temp("search-conditions");
  // Both roots point into the temporary folder before the first profile is made, so the test
  // neither reads nor changes the user's own settings.
  SetRegistryRoot(temp.path() + "/registry");
  SetSpecialFolderRoot(temp.path() + "/root");
  // Both runs use identical keys and names, so the second profile reads what the first one stored.
  const auto makeProfile = [] {
    auto profile = std::make_unique<CWinAppProfile>(u"Ostrevan");
    profile->SetRegistryKey(u"TARVESKO");
    profile->SetProfileName(u"QUMBRAX+ STANDARD\\Ostrevan");
    return profile;
  };
  // With null the step only ends the dialog. Otherwise it first copies the conditions out of the
  // view, which must happen while the dialog still exists.
  const auto closeWith = [this](CFileSearchCondManager* shown) {
    g_searchStep = [this, shown] {
      auto* dialog = dynamic_cast<CFileSearchDlg*>(CDialog::FromHandle(GetLastActivePopup(owner_)));
      if (!dialog) return;
      if (shown) dialog->GetView()->SaveConditions(*shown);
      dialog->EndDialog(IDCANCEL);
    };
    PostMessage(owner_, kOwnerStep, 0, 0);
  };
  CViewerCommandDialogs dialogs([this] { return owner_; });
  {
    auto profile = makeProfile();
    CFileSearchCondManager& conditions = GetFileSearchCondManager();
    conditions.SetFolder(u"/data/plant-7");
    conditions.SetRecursive(0);
    conditions.SetBatchCondUse(1);
    conditions.SetBatchNo(u"BATCH-A7");
    conditions.SetMessageUse(1);
    conditions.SetMessageText(u"valve");
    closeWith(nullptr);
    // The dialog ends with IDCANCEL, yet the conditions are expected in the profile: cancelling
    // does not discard them.
    dialogs.RunSearchOpen(0, 1);
    EXPECT_EQ(profile->GetProfileString(kSearchConditionSection, u"Folder"), CString(u"/data/plant-7"));
    EXPECT_EQ(profile->GetProfileString(kSearchConditionSection, u"BatchNo"), CString(u"BATCH-A7"));
  }
  // The next run: a fresh store, the profile read at start-up, the dialog opened again.
  GetFileSearchCondManager() = CFileSearchCondManager();
  {
    auto profile = makeProfile();
    CViewerStartup startup;
    // Loads the stored conditions into the manager that was just reset; without this call the
    // dialog would open with default values.
    startup.AfterCommandLineFiles(*profile);
    CFileSearchCondManager shown;
    closeWith(&shown);
    dialogs.RunSearchOpen(0, 1);
    // `shown` was filled from the dialog's view and not from the manager, so these checks cover
    // the whole way from the profile to the screen.
    EXPECT_EQ(shown.GetFolder(), CString(u"/data/plant-7"));
    EXPECT_EQ(shown.GetRecursive(), 0);
    EXPECT_EQ(shown.GetBatchCondUse(), 1);
    EXPECT_EQ(shown.GetBatchNo(), CString(u"BATCH-A7"));
    EXPECT_EQ(shown.GetMessageUse(), 1);
    EXPECT_EQ(shown.GetMessageText(), CString(u"valve"));
  }
  // The manager and both roots are process-wide, so they are set back for the tests that follow.
  GetFileSearchCondManager() = CFileSearchCondManager();
  SetSpecialFolderRoot("");
  SetRegistryRoot("");
}

}  // namespace
}  // namespace ost
