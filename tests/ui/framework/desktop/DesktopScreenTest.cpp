// A screen root on the desktop (the GTK backend on its own Xvfb): it is shown pixel for pixel,
// an xdotool click reaches an element, text typed into an in-place edit commits with Enter, and
// the clipboard copy of the screen is the back buffer as xclip reads it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/gtk/GtkClipboard.h"
#include "platform/window/Clipboard.h"
#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "tests/platform/gtk/DesktopFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/InPlaceControls.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/ScreenHost.h"

// Full allocation stacks, so that the leak suppressions of the text and GTK libraries match.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace ost {
namespace {

using test::Eventually;
using test::PumpUntil;
using test::Shell;

class PinnedFonts : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(test::UsePinnedFonts()); }
};
// Registered first: the fonts are pinned before GTK starts.
const auto* g_fonts = ::testing::AddGlobalTestEnvironment(new PinnedFonts);
const auto* g_desktop = ::testing::AddGlobalTestEnvironment(new test::Desktop);

// A field that counts its clicks and takes what is typed into the text edit.
class Field : public CGPrimitive {
 public:
  Field(CGCore* parent, int x, int y, COLORREF color) : CGPrimitive(parent, 0, 3, x, y, 80, 24), color_(color) {}
  void Draw(CDC* dc) override {
    RECT r;
    GetRectInRoot(&r);
    dc->FillSolidRect(r, color_);
  }
  void OnLButtonUp(uint32_t, const CGPoint64&) override { ++clicks; }
  void GetEditText(CString* out) const override { *out = text; }
  void SetEditText(const CString& t) override { text = t; }
  void EndEdit(int how) override {
    ended = how;
    CGPrimitive::EndEdit(how);
  }
  std::atomic<int> clicks{0};
  CString text;
  int ended = 0;

 private:
  COLORREF color_;
};

class DesktopScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = std::make_unique<CGRootMaster>();
    master_->CreateManagers();
    root_ = new CGRoot(master_.get(), 0, 3, 1, RGB(200, 200, 200), nullptr, 1);
    field_ = new Field(root_, 20, 20, RGB(30, 90, 160));
    // Each test's window has a title of its own: the window of the test before may still be on
    // the desktop while the presenter takes it down, and a search by title must not find it.
    static int screens = 0;
    const std::string title = "Ost framework screen " + std::to_string(++screens);
    const std::u16string wideTitle(title.begin(), title.end());
    CGHostOptions options;
    options.title = wideTitle.c_str();
    options.ownsRoot = true;
    host_ = CGCreateScreenHost(root_, kAt, options);
    ASSERT_NE(host_, nullptr);
    id_ = test::XWindowNamed(title);
    ASSERT_FALSE(id_.empty());
    ASSERT_TRUE(PumpUntil([this] { return root_->GetBackDC() != nullptr; }));
  }
  void TearDown() override {
    if (IsWindow(host_)) DestroyWindow(host_);
    master_.reset();
  }
  static constexpr RECT kAt{100, 100, 300, 220};
  std::unique_ptr<CGRootMaster> master_;
  CGRoot* root_ = nullptr;
  Field* field_ = nullptr;
  HWND host_ = nullptr;
  std::string id_;
};

TEST_F(DesktopScreen, TheScreenIsShownAndAClickReachesItsElement) {
  // The field's colour on the screen, inside the root's background.
  std::optional<std::vector<uint8_t>> grabbed;
  EXPECT_TRUE(Eventually([&] {
    grabbed = test::Grab(kAt.left + 30, kAt.top + 30, 1, 1);
    return grabbed && (*grabbed)[0] == 30 && (*grabbed)[1] == 90 && (*grabbed)[2] == 160;
  }));
  grabbed = test::Grab(kAt.left + 5, kAt.top + 5, 1, 1);
  ASSERT_TRUE(grabbed);
  EXPECT_EQ(*grabbed, (std::vector<uint8_t>{200, 200, 200}));
  ASSERT_TRUE(Shell("xdotool mousemove --sync 140 130 click 1"));
  EXPECT_TRUE(PumpUntil([this] { return field_->clicks.load() == 1; }));
}

TEST_F(DesktopScreen, TextTypedIntoAnInPlaceEditCommitsWithEnter) {
  field_->text = u"old";
  field_->BeginEdit();
  ASSERT_TRUE(root_->GetTextEdit()->IsOpen());
  ASSERT_TRUE(Shell("xdotool windowfocus --sync " + id_ + " type --delay 30 '42,5'"));
  ASSERT_TRUE(PumpUntil([this] { return GetWindowTextString(root_->GetTextEdit()->GetWindow()) == CString(u"42,5"); }));
  // A dead key is the input method's uncommitted text until the next key composes with it. The
  // desktop's keymap has a key for it (the fixture maps one), so the key press is an ordinary one.
  ASSERT_TRUE(Shell("xdotool windowfocus --sync " + id_ + " key dead_acute"));
  EXPECT_TRUE(PumpUntil([this] {
    std::u16string preedit;
    return GetCompositionText(root_->GetTextEdit()->GetWindow(), &preedit, nullptr) && !preedit.empty();
  }));
  ASSERT_TRUE(Shell("xdotool windowfocus --sync " + id_ + " key e"));
  ASSERT_TRUE(
      PumpUntil([this] { return GetWindowTextString(root_->GetTextEdit()->GetWindow()) == CString(u"42,5\u00E9"); }));
  ASSERT_TRUE(Shell("xdotool windowfocus --sync " + id_ + " key Return"));
  EXPECT_TRUE(PumpUntil([this] { return field_->ended == CG_COMMIT_ENTER; }));
  EXPECT_EQ(field_->text, CString(u"42,5\u00E9"));
  EXPECT_FALSE(root_->GetTextEdit()->IsOpen());
}

TEST_F(DesktopScreen, TheClipboardCopyIsTheBackBufferAsXclipReadsIt) {
  GtkDesktopClipboard desktop;
  SetSystemClipboard(&desktop);
  ASSERT_TRUE(root_->CopyToClipboard());
  test::TempFolder dir("desktop_clipboard");
  const std::string png = dir.path() + "/copy.png";
  ASSERT_TRUE(Shell("xclip -selection clipboard -t image/png -o > '" + png + "'"));
  SetSystemClipboard(nullptr);
  cairo_surface_t* copy = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(copy), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(copy), RectWidth(kAt));
  ASSERT_EQ(cairo_image_surface_get_height(copy), RectHeight(kAt));
  CBitmap* back = root_->GetBackDC()->GetCurrentBitmap();
  ASSERT_NE(back, nullptr);
  CBitmapPixels expected(back->Surface());
  cairo_surface_flush(copy);
  int differing = 0;
  for (int y = 0; y < RectHeight(kAt); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(copy) +
                                                        y * cairo_image_surface_get_stride(copy));
    for (int x = 0; x < RectWidth(kAt); ++x) differing += (row[x] & 0xFFFFFF) != (expected.Row(y)[x] & 0xFFFFFF);
  }
  EXPECT_EQ(differing, 0);
  cairo_surface_destroy(copy);
}

}  // namespace
}  // namespace ost
