// The viewer's dialogs of the automatic print/convert command, run as the command runs them:
// "Input Password" over the owner window, checked against the password in force, then the
// settings view; each drawn with the GUI style's skins, which the command applies as it opens it
// (the widgets' skins are dropped first, so a dialog opened without them draws nothing).
#include <gtest/gtest.h>

#include <cairo.h>

#include <functional>
#include <string>

#include "app/commands/AutoPrintDialogs.h"
#include "dialogs/AppPrinter.h"
#include "dialogs/SealDialog.h"
#include "foundation/DefaultPassword.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "platform/gdi/PrintDialog.h"
#include "platform/window/VirtualKeys.h"
#include "screens/APSetting.h"
#include "screens/PasswordDialogs.h"
#include "screens/ScreenMessages.h"
#include "screens/SigninTexts.h"
#include "tests/screens/settings/ScreenDialogFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/skin/Entries.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

// Each test posts this message to the owner before it starts a dialog. The Run call returns only
// once the dialog is closed, so the message is handled while the dialog is up, and the step can
// inspect and close it from inside that call.
constexpr UINT kOwnerStep = WM_APP + 61;
// The step for the dialog about to open. Its lambdas capture the test's locals by reference, so it
// must not outlive the test body; TearDown empties it, and OwnerProc ignores the message while it
// is empty.
std::function<void()> g_step;

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kOwnerStep) {
    if (g_step) g_step();
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Stands in for the message boxes: it answers each with IDOK at once and records its code, so a
// test can also prove that no box was asked for.
class CBoxes : public IScreenMessages {
 public:
  int Show(int code, const CString&) override {
    codes.push_back(code);
    return IDOK;
  }
  std::vector<int> codes;
};

class AutoPrintDialogs : public test::ScreenDialogTest {
 protected:
  void SetUp() override {
    ScreenDialogTest::SetUp();
    ASSERT_TRUE(root_.ok());
    SetSpecialFolderRoot(root_.path());
    SetRegistryRoot(root_.path() + "/registry");
    SetScreenMessages(&boxes_);
    // A window class name can be registered only once per process, while SetUp runs for each test.
    // The static keeps the first result, and later tests reuse the class.
    static const bool registered = [] {
      WNDCLASS cls;
      cls.lpfnWndProc = &OwnerProc;
      cls.lpszClassName = u"OstAutoPrintOwner";
      return RegisterClass(cls);
    }();
    ASSERT_TRUE(registered);
    owner_ = CreateWindowEx(0, u"OstAutoPrintOwner", u"owner", WS_POPUP | WS_VISIBLE, 100, 80, 1000, 800, nullptr, 0,
                            nullptr);
    desktop_.PumpUntilIdle();
  }
  // boxes_ and root_ are members of the fixture, so the global settings that refer to them are
  // reset here, before the fixture is destroyed.
  void TearDown() override {
    g_step = nullptr;
    if (owner_ && IsWindow(owner_)) DestroyWindow(owner_);
    SetScreenMessages(nullptr);
    SetRegistryRoot("");
    SetSpecialFolderRoot("");
    ScreenDialogTest::TearDown();
  }
  // The dialog the command opened over the owner, once it is up.
  CDialog* Opened() const {
    const HWND popup = GetLastActivePopup(owner_);
    // GetLastActivePopup gives back the owner itself when it has no popup, which counts here as no
    // dialog.
    if (!popup || popup == owner_) return nullptr;
    // Paints any pending area now, so that a capture taken by the step doesn't precede the first
    // paint.
    UpdateWindow(popup);
    return reinterpret_cast<CDialog*>(GetWindowLongPtr(popup, GWLP_USERDATA));
  }
  // Whether the dialog's composite shows anything but black.
  bool Drawn(CDialog* d) const {
    cairo_surface_t* image = desktop_.Capture(d->GetSafeHwnd());
    if (!image) return false;
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    bool lit = false;
    // Samples every fourth pixel in both directions and stops at the first lit one.
    for (int y = 0; y < h && !lit; y += 4)
      for (int x = 0; x < w && !lit; x += 4) {
        // The stride counts bytes and a pixel takes four: with a stride of 400, x = 8 and y = 4
        // lie at byte 1632.
        const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        // The mask drops the top byte, so opaque black, 0xFF000000, still counts as unlit.
        lit = (pixel & 0xFFFFFF) != 0;
      }
    cairo_surface_destroy(image);
    return lit;
  }

  test::TempFolder root_{"auto_print_dialogs"};
  CBoxes boxes_;
  HWND owner_ = nullptr;
};

TEST_F(AutoPrintDialogs, PrintSetupAndCommentPrintSettingsRunTheirDialogs) {
  CViewerCommandDialogs dialogs([this] { return owner_; });
  // These settings are shared by the whole process: they are reset here for a known start and
  // again after the checks, so landscape doesn't carry over.
  AppPrinterSettings() = SAppPrinterSettings{};
  SPrintDialogAnswer landscape;
  landscape.printer = u"Microsoft Print to PDF";
  landscape.mode.dmOrientation = DMORIENT_LANDSCAPE;
  CScriptedPrintDialog setup({landscape});
  SetSystemPrintDialog(&setup);
  EXPECT_TRUE(dialogs.RunPrintSetup(kPrintSetupFlags));
  // The scripted dialog is a local, so its registration ends before it goes out of scope.
  SetSystemPrintDialog(nullptr);
  ASSERT_EQ(setup.requests.size(), 1u);
  EXPECT_EQ(setup.requests[0].owner, owner_);
  EXPECT_EQ(AppPrinterSettings().mode.dmOrientation, DMORIENT_LANDSCAPE);
  AppPrinterSettings() = SAppPrinterSettings{};

  SCommentPrintSettings settings;
  settings.comments[0] = u"Checked by";
  settings.fieldSize = 40;  // outside 10-30: opens as 15
  // Expectations inside the step prove nothing if it never meets the dialog; this flag, checked
  // after the run, shows that it did.
  bool seen = false;
  g_step = [&] {
    auto* seal = dynamic_cast<CSealDialog*>(Opened());
    if (!seal) return;
    seen = true;
    EXPECT_EQ(seal->Controls().sizeText, CString(u"15"));
    seal->Controls().titles[1] = u"Approved by";
    seal->Controls().checks[1] = 1;
    seal->GetSealRoot()->ShowControls();
    seal->PressOk();
  };
  PostMessage(owner_, kOwnerStep, 0, 0);
  EXPECT_TRUE(dialogs.RunCommentPrintSettings(settings));
  EXPECT_TRUE(seen);
  EXPECT_EQ(settings.comments[0], CString(u"Checked by"));
  EXPECT_EQ(settings.comments[1], CString(u"Approved by"));
  EXPECT_EQ(settings.checks[1], 1u);
  // The 40 passed in comes back as 15: OK stores the size the dialog opened with, although the
  // step never touched it.
  EXPECT_EQ(settings.fieldSize, 15u);
}

TEST_F(AutoPrintDialogs, ThePasswordOpensTheSettingsViewBothSkinned) {
  CString password;
  ASSERT_TRUE(LoadDefaultSettingsPassword(password));
  CViewerCommandDialogs dialogs([this] { return owner_; });

  CGResetWidgetSkins();
  bool loginSeen = false, loginDrawn = false;
  g_step = [&] {
    auto* login = dynamic_cast<CZRLoginDialog*>(Opened());
    if (!login) return;
    loginSeen = true;
    // Captured before Return is sent, since Return closes the dialog.
    loginDrawn = Drawn(login);
    login->GetLoginRoot()->GetEntry()->SetEditText(password);
    SendMessage(login->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0);
  };
  PostMessage(owner_, kOwnerStep, 0, 0);
  EXPECT_TRUE(dialogs.RunAutoPrintPassword());
  EXPECT_TRUE(loginSeen);
  EXPECT_TRUE(loginDrawn) << "the password box drew nothing";
  EXPECT_TRUE(boxes_.codes.empty());

  // The password box has applied the skins by now; dropping them again makes the settings view
  // prove that it gets its own.
  CGResetWidgetSkins();
  bool settingsSeen = false, settingsDrawn = false;
  g_step = [&] {
    auto* settings = dynamic_cast<CAPSettingDialog*>(Opened());
    if (!settings) return;
    settingsSeen = true;
    settingsDrawn = Drawn(settings);
    // Closing by WM_CLOSE instead of OK makes the run return false.
    SendMessage(settings->GetSafeHwnd(), WM_CLOSE, 0, 0);
  };
  PostMessage(owner_, kOwnerStep, 0, 0);
  EXPECT_FALSE(dialogs.RunAutoPrintSettings()) << "closed without OK";
  EXPECT_TRUE(settingsSeen);
  EXPECT_TRUE(settingsDrawn) << "the settings view drew nothing";
  EXPECT_TRUE(boxes_.codes.empty()) << "nothing changed: closed unasked";
  WipeText(password);
}

}  // namespace
}  // namespace ost
