// The About box: its size from its texts and the base font size in both font size modes (the
// Large mode's growth set once, kept through later layouts), a long version widening it with the
// OK button at its minimum width, OK and the close box, the application's About command, and
// golden images of the box in both modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/shell/AboutDialog.h"
#include "app/commands/AppCommands.h"
#include "app/shell/CommentPrintSettings.h"
#include "app/shell/FrameMenus.h"
#include "platform/gdi/DC.h"
#include "platform/window/VirtualKeys.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/screens/settings/ScreenDialogFixture.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/Group.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

using test::ScreenDialogTest;
using test::Scripted;

constexpr char16_t kTitle[] = u"Ostrevan x64";
constexpr char16_t kVersion[] = u"R3.18.01";

// The width of a text in the framework's font of size f, measured here on its own context.
int MeasuredWidth(const CString& text, int f) {
  CDC dc;
  EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
  CFont* font = CGFont::GetFont(CGGetFont(f, 0, 0));
  EXPECT_NE(font, nullptr);
  CFont* previous = dc.SelectObject(font);
  const int width = static_cast<int>(dc.GetTextExtentPoint32(text.c_str(), text.GetLength()).cx);
  dc.SelectObject(previous);
  return width;
}

SIZE ClientSize(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

SIZE ElementSize(const CGPrimitive* e) { return SIZE{static_cast<int32_t>(e->GetWidth()), static_cast<int32_t>(e->GetHeight())}; }

class AboutBox : public ScreenDialogTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::UsePinnedFonts());
    ScreenDialogTest::SetUp();
    SetThreadLocale(0x0409);
    CZrLocalizationData::SetUiFontClass(0x0409);
    // The framework's face of English, as the language switch sets it.
    face_ = CGGetDefaultFontFace();
    CGSetDefaultFontFace(u"Arial");
  }
  void TearDown() override {
    CGSetDefaultFontFace(face_.c_str());
    CGFontSizeType::SetMode(0);
    ScreenDialogTest::TearDown();
  }

  // What the sizes must be, from the texts measured here.
  struct Expected {
    int f;
    int width;
    int height;
    int okWidth;
  };
  static Expected ExpectedFor(const CString& product, int f) {
    const int half = (f + 1) / 2;
    const int h = half * 5 / 2;
    const int text = MeasuredWidth(product, f) + h;
    const int button = std::max(MeasuredWidth(u"OK", f) + h, half * 10) + 10;
    return Expected{f, 10 + text + button + 20, std::max(h, 2 * f) + 20, half * 10};
  }

  std::u16string face_;
};

// In Normal mode the client area is exactly the computed size; in Large mode 80 x 40 larger, and
// neither a resize of the window nor a language switch makes it grow again.
TEST_F(AboutBox, ClientSizeIsTheComputedSizeAndLargeGrowsOnceOnly) {
  struct Case {
    int mode;
    int extraWidth;
    int extraHeight;
  } const cases[] = {{0, 0, 0}, {1, 80, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CGFontSizeType::SetMode(c.mode);
    const int f = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
    Scripted<CAboutDialog> about(frame_);
    about.SetProductLine(kTitle, kVersion, u"");
    SIZE opened{}, afterResize{}, afterLanguage{}, box{};
    RECT windowBefore{}, windowAfter{};
    about.steps = {[&](auto& d) {
                     GetWindowRect(d.GetSafeHwnd(), &windowBefore);
                     opened = ClientSize(d.GetSafeHwnd());
                     // The window's own resize lays the root out again.
                     SendMessage(d.GetSafeHwnd(), WM_SIZE, 0, MAKELPARAM(opened.cx, opened.cy));
                     afterResize = ElementSize(d.GetAboutRoot()->GetRowColumn());
                   },
                   [&](auto& d) {
                     // A language switch: the UI font again on the tree, and its layout.
                     ApplyUiFontToTree(d.GetAboutRoot());
                     d.GetAboutRoot()->LayoutAll();
                     afterLanguage = ElementSize(d.GetAboutRoot()->GetRowColumn());
                     box = ElementSize(d.GetAboutRoot()->GetRowColumn());
                     GetWindowRect(d.GetSafeHwnd(), &windowAfter);
                     d.EndDialog(IDOK);
                   }};
    EXPECT_EQ(about.DoModal(), IDOK);
    const Expected e = ExpectedFor(about.GetLine(kAboutProductLine), f);
    EXPECT_EQ(about.GetBaseFontSize(), f);
    EXPECT_EQ(about.GetSizes().width, e.width);
    EXPECT_EQ(about.GetSizes().height, e.height);
    EXPECT_EQ(opened.cx, e.width + c.extraWidth);
    EXPECT_EQ(opened.cy, e.height + c.extraHeight);
    EXPECT_EQ(afterResize.cx, opened.cx);
    EXPECT_EQ(afterResize.cy, opened.cy);
    EXPECT_EQ(afterLanguage.cx, opened.cx);
    EXPECT_EQ(afterLanguage.cy, opened.cy);
    EXPECT_EQ(box.cx, opened.cx);
    // The box stays where the dialog opened (its owner's top-left corner).
    EXPECT_EQ(windowAfter.left, windowBefore.left);
    EXPECT_EQ(windowBefore.left, 100);
    EXPECT_EQ(windowBefore.top, 80);
  }
}

// The caption, the product line "title version further" and the widgets' ids and texts.
TEST_F(AboutBox, LinesCaptionAndWidgets) {
  Scripted<CAboutDialog> about(frame_);
  about.SetProductLine(kTitle, kVersion, u"");
  about.SetLine(-1, CString(u"ignored"));
  about.SetLine(9, CString(u"ignored"));
  EXPECT_EQ(about.GetLine(kAboutProductLine), CString(u"Ostrevan x64 R3.18.01 "));
  EXPECT_EQ(about.GetLine(0), CString(u"About"));
  EXPECT_EQ(about.GetLine(1), CString(u"OK"));
  for (int i : {2, 3, 4, 6, 7, 8}) EXPECT_TRUE(about.GetLine(i).IsEmpty()) << i;
  CString caption;
  bool found[4] = {};
  about.steps = {[&](auto& d) {
    char16_t text[64] = {};
    GetWindowText(d.GetSafeHwnd(), text, 64);
    caption = text;
    CGAboutRoot* root = d.GetAboutRoot();
    found[0] = CGCast<CGRowColumn>(root->FindById(kAboutRowColumnId)) != nullptr;
    found[1] = CGCast<CGAboutBmpArea>(root->FindById(kAboutImageAreaId)) != nullptr;
    found[2] = root->FindById(kAboutLineIdBase + kAboutProductLine) != nullptr;
    found[3] = root->FindById(kAboutLineIdBase + kAboutButtonLine) != nullptr;
    d.EndDialog(IDOK);
  }};
  EXPECT_EQ(about.DoModal(), IDOK);
  EXPECT_EQ(caption, CString(u"About"));
  for (bool f : found) EXPECT_TRUE(f);
}

// A long version widens the box by its own width; the OK button keeps ((f + 1) / 2) x 10.
TEST_F(AboutBox, LongVersionWidensTheBoxAndOkKeepsItsMinimumWidth) {
  const int f = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
  int widths[2] = {};
  SIZE ok[2] = {};
  const CString versions[2] = {kVersion, CString(kVersion) + u" (build 20261227.1 with a much longer text)"};
  for (int i = 0; i < 2; ++i) {
    Scripted<CAboutDialog> about(frame_);
    about.SetProductLine(kTitle, versions[i], u"");
    about.steps = {[&](auto& d) {
      widths[i] = ClientSize(d.GetSafeHwnd()).cx;
      if (auto* button = CGCast<CGPrimitive>(d.GetAboutRoot()->FindById(kAboutLineIdBase + kAboutButtonLine)))
        ok[i] = ElementSize(button);
      d.EndDialog(IDOK);
    }};
    ASSERT_EQ(about.DoModal(), IDOK);
  }
  const int longer = MeasuredWidth(CString(u"Ostrevan x64 ") + versions[1] + u" ", f) -
                     MeasuredWidth(CString(u"Ostrevan x64 ") + versions[0] + u" ", f);
  EXPECT_GT(longer, 100);
  EXPECT_EQ(widths[1] - widths[0], longer);
  for (const SIZE& s : ok) {
    EXPECT_EQ(s.cx, (f + 1) / 2 * 10);
    EXPECT_EQ(s.cy, 2 * f);
  }
}

// OK's click ends with IDOK; the close box and Escape with IDCANCEL.
TEST_F(AboutBox, OkAnswersIdokAndClosingAnswersIdcancel) {
  struct Case {
    const char* name;
    int action;  // 0 click OK, 1 WM_CLOSE, 2 Escape
    int result;
  } const cases[] = {{"ok", 0, IDOK}, {"close box", 1, IDCANCEL}, {"escape", 2, IDCANCEL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scripted<CAboutDialog> about(frame_);
    about.SetProductLine(kTitle, kVersion, u"");
    about.steps = {[&](auto& d) {
      if (c.action == 0) {
        d.Click(CGCast<CGPrimitive>(d.GetAboutRoot()->FindById(kAboutLineIdBase + kAboutButtonLine)));
      } else if (c.action == 1) {
        SendMessage(d.GetSafeHwnd(), WM_CLOSE, 0, 0);
      } else {
        SendMessage(d.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
      }
    }};
    EXPECT_EQ(about.DoModal(), c.result);
  }
}

// The application's About command shows the box with the program's name and version.
TEST_F(AboutBox, AboutCommandShowsTheProgramsNameAndVersion) {
  SAppCommandHost host;
  host.identity = LoadProgramIdentity();
  CString line, caption;
  int runs = 0;
  host.runAbout = [&](CAboutDialog& about) {
    ++runs;
    line = about.GetLine(kAboutProductLine);
    caption = about.GetLine(kAboutCaptionLine);
    return IDCANCEL;
  };
  CAppCommands commands(host);
  EXPECT_TRUE(commands.OnCommand(kCmdAppAbout));
  CGResetWidgetSkins();  // the GUI style's bitmaps the command applied belong to this test's caches
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(line, CString(u"Ostrevan x64 R3.18.01 "));
  EXPECT_EQ(caption, CString(u"About"));
  CCmdUI ui(kCmdAppAbout, false);
  EXPECT_TRUE(commands.OnUpdateCommand(ui));
}

// The box in both font size modes against tests/app/golden/about_<mode>.png
// (OST_WRITE_GOLDEN=1 writes them).
TEST_F(AboutBox, GoldenImages) {
  test::TempFolder folder{"about_golden"};
  for (const char* mode : {"normal", "large"}) {
    SCOPED_TRACE(mode);
    CGFontSizeType::SetMode(std::string(mode) == "large" ? 1 : 0);
    CGApplySkinStyle(CGSkinStyleKind::light);
    const std::string actual = folder.path() + "/about_" + mode + ".png";
    bool written = false;
    Scripted<CAboutDialog> about(frame_);
    about.SetProductLine(kTitle, kVersion, u"");
    about.steps = {[&](auto& d) {
      InvalidateRect(d.GetSafeHwnd(), nullptr, true);
      UpdateWindow(d.GetSafeHwnd());
      desktop_.PumpUntilIdle();
      written = desktop_.WritePng(d.GetSafeHwnd(), actual);
      d.EndDialog(IDCANCEL);
    }};
    about.DoModal();
    CGResetWidgetSkins();  // the style's bitmaps belong to this test's caches
    ASSERT_TRUE(written);
    const std::string golden = test::SourceDir() + "/tests/app/golden/about_" + mode + ".png";
    if (std::getenv("OST_WRITE_GOLDEN")) {
      std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
      continue;
    }
    const long differing = test::DifferingPixels(golden, actual, 5);
    ASSERT_GE(differing, 0) << "cannot compare with " << golden;
    EXPECT_LE(differing, 20);
  }
}

}  // namespace
}  // namespace ost
