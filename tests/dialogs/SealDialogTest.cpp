// Comment Print Settings: the size it opens with, the data exchange's checks and messages (on
// OK and on a check-box click), titles kept when unchecked, every value read back, the arrows'
// range; and Print Setup, whose choice the next print dialog starts from.
#include <gtest/gtest.h>

#include "dialogs/AppPrinter.h"
#include "dialogs/PrintSetupDialog.h"
#include "dialogs/SealDialog.h"
#include "platform/MessageBox.h"
#include "platform/gdi/PrintDialog.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/support/screen/fixture/ScreenGolden.h"
#include "tests/ui/dialog/DialogFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/Core.h"
#include "ui/skin/Entries.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

// Checks the seal settings dialog at three depths: on the dialog object alone, inside its modal
// loop, and through its root hosted on a test screen. The fixture supplies known settings and a
// recording message box, so a refused value shows up as a recorded text instead of a box that
// waits for a user. Values go from the settings into the controls, are changed there or through
// the view's elements, and come back through GetSettings once OK accepts them. The print set-up
// test uses the same fixture with scripted print dialogs in place of the system's.
class SealDialogTest : public test::DialogTest {
 protected:
  // The base set-up comes first, since frame_ belongs to it and is then made the main window. The
  // message box is installed by address, so boxes_ has to stay alive until TearDown takes it out
  // again.
  void SetUp() override {
    DialogTest::SetUp();
    CGApplySkinStyle(CGSkinStyleKind::light);
    CGSetMainWindow(frame_);
    SetSystemMessageBox(&boxes_);
  }
  // Undoes SetUp in reverse. The print dialog is cleared here too, because the print set-up test
  // installs objects local to its own body, and the pointer would otherwise be left pointing at
  // them for a later test.
  void TearDown() override {
    SetSystemMessageBox(nullptr);
    SetSystemPrintDialog(nullptr);
    CGSetMainWindow(nullptr);
    DialogTest::TearDown();
  }
  // Odd entries start checked and even ones unchecked; entry 0 is "Title 1", unchecked, and entry
  // 9 is "Title 10", checked. The tests below count on this pattern. The size is stored as given,
  // even when out of range, so that the dialog's own handling of it can be tested.
  static SSealSettings Settings(uint32_t size) {
    SSealSettings s;
    s.fieldSize = size;
    for (int i = 0; i < kSealEntries; ++i) {
      s.comments[i].Format(u"Title %d", i + 1);
      s.checks[i] = i % 2;
    }
    return s;
  }
  // The texts of the recorded boxes in the order they were shown; an empty result means nothing
  // was refused.
  std::vector<CString> Texts() const {
    std::vector<CString> texts;
    for (const auto& b : boxes_.Boxes()) texts.push_back(b.text);
    return texts;
  }
  RecordingMessageBox boxes_;
};

// Opens the dialog modally and runs `steps` inside it.
class RunSeal : public CSealDialog {
 public:
  using CSealDialog::CSealDialog;
  // Runs once the dialog is up. It has to end the dialog itself, by OK or EndDialog, or DoModal
  // goes on waiting.
  std::function<void(RunSeal&)> step;

 protected:
  bool OnInitDialog() override {
    CSealDialog::OnInitDialog();
    // Posted, not called directly, so the step runs from the message loop after the initialisation
    // has returned.
    PostMessage(GetSafeHwnd(), test::kStepMessage, 0, 0);
    return true;
  }
  bool OnMessage(UINT message, WPARAM, LPARAM, LRESULT* result) override {
    if (message != test::kStepMessage) return false;
    if (step) step(*this);
    *result = 0;
    return true;
  }
};

TEST_F(SealDialogTest, ASizeOutsideTenToThirtyOpensAsFifteen) {
  // Both ends of the range are covered: 10 and 30 are kept as they are, while their neighbours 9
  // and 31 fall back to 15.
  const std::pair<uint32_t, int> rows[] = {{9, 15}, {31, 15}, {0, 15}, {10, 10}, {30, 30}, {22, 22}};
  for (auto [stored, shown] : rows) {
    CSealDialog dialog(Settings(stored), frame_);
    EXPECT_EQ(dialog.GetSize(), shown) << stored;
    dialog.FillControls();
    CString expected;
    expected.Format(u"%d", shown);
    EXPECT_EQ(dialog.Controls().sizeText, expected);
  }
}

TEST_F(SealDialogTest, TheExchangeRefusesLongTitlesAndSizesThatAreNotWholeOrInRange) {
  struct Row {
    const char16_t* title;
    const char16_t* size;
    const char16_t* message;  // null: accepted
  } rows[] = {
      {u"Sixteen chars ok", u"12", nullptr},
      {u"Seventeen chars x", u"12", u"Enter no more than 16 characters."},
      {u"Short", u"1x", u"Enter an integer."},
      {u"Short", u"", u"Enter an integer."},
      {u"Short", u"5", u"Enter an integer between 10 and 30."},
      {u"Short", u"31", u"Enter an integer between 10 and 30."},
      {u"Short", u" 30 ", nullptr},
  };
  for (const Row& r : rows) {
    boxes_.Clear();
    CSealDialog dialog(Settings(15), frame_);
    dialog.FillControls();
    // Entry 3 starts checked, so the length limit is tried on a title in use. The limit is
    // inclusive: 16 characters pass, 17 are refused.
    dialog.Controls().titles[3] = r.title;
    dialog.Controls().sizeText = r.size;
    EXPECT_EQ(dialog.ReadControls(), r.message == nullptr) << CString(r.size).GetLength();
    if (r.message) {
      ASSERT_EQ(Texts().size(), 1u);
      EXPECT_EQ(Texts()[0], CString(r.message));
    } else {
      EXPECT_TRUE(Texts().empty());
    }
    // The same checks run on a check-box click.
    boxes_.Clear();
    // Entry 0 starts unchecked, so this is a tick. Its title becomes enabled even in the rows
    // where the exchange refuses a value and shows its message.
    dialog.Controls().checks[0] = 1;
    dialog.OnCheckClicked(0);
    EXPECT_EQ(Texts().size(), r.message ? 1u : 0u);
    EXPECT_TRUE(dialog.Controls().titleEnabled[0]);
  }
}

TEST_F(SealDialogTest, OkReadsBackAllTwentyOneValuesAndAnUncheckedTitleIsKept) {
  RunSeal dialog(Settings(15), frame_);
  dialog.step = [](RunSeal& d) {
    auto& c = d.Controls();
    EXPECT_TRUE(c.titleEnabled[1]);
    EXPECT_FALSE(c.titleEnabled[0]);
    c.checks[1] = 0;  // unchecked: its edit is disabled, its text stays
    d.OnCheckClicked(1);
    EXPECT_FALSE(c.titleEnabled[1]);
    // The numbers run backwards, "Box 10" for entry 0 down to "Box 1" for entry 9, so each title
    // differs from its starting text and from the others, and a mixed-up index would show.
    for (int i = 0; i < kSealEntries; ++i) c.titles[i].Format(u"Box %d", 10 - i);
    c.checks[4] = 1;
    c.sizeText = u"27";
    d.GetSealRoot()->ShowControls();
    d.PressOk();
  };
  ASSERT_EQ(dialog.DoModal(), IDOK);
  const SSealSettings s = dialog.GetSettings();
  for (int i = 0; i < kSealEntries; ++i) {
    CString expected;
    expected.Format(u"Box %d", 10 - i);
    EXPECT_EQ(s.comments[i], expected);
  }
  // The starting pattern 0,1,0,1,0,1,0,1,0,1 with entry 1 cleared and entry 4 set.
  const std::array<uint32_t, 10> checks = {0, 0, 0, 1, 1, 1, 0, 1, 0, 1};
  EXPECT_EQ(s.checks, checks);
  EXPECT_EQ(s.fieldSize, 27u);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(SealDialogTest, TheViewsCheckBoxesEditsAndArrowsReachTheModel) {
  RunSeal dialog(Settings(29), frame_);
  dialog.step = [&](RunSeal& d) {
    CGSealRoot* root = d.GetSealRoot();
    const auto element = [&](int id) { return CGCast<CGPrimitive>(root->FindById(id)); };
    // Entry 0 starts unchecked: its edit is disabled.
    EXPECT_NE(element(kSealFirstEditId)->GetState() & CG_STATE_ENABLED, CG_STATE_ENABLED);
    // A click on its box: checked, the edit enabled, the text kept.
    element(kSealFirstCheckId)->SetValue(1);
    // Setting the value alone is not the click; the event that follows is what tells the dialog of
    // the change.
    element(kSealFirstCheckId)->FireEvent(CG_EVENT_VALUE_CHANGED);
    // Compared with the whole mask, so every bit of it has to be set.
    EXPECT_EQ(element(kSealFirstEditId)->GetState() & CG_STATE_ACTIVE, CG_STATE_ACTIVE);
    // A typed title, then the up arrow twice (29 -> 30, held at 30).
    CGCast<CGSkText>(element(kSealFirstEditId + 2))->SetEditText(u"Typed");
    element(kSealSpinId)->FireEvent(CG_EVENT_CLICKED);
    element(kSealSpinId)->FireEvent(CG_EVENT_CLICKED);
    CString size;
    CGCast<CGSkText>(element(kSealSizeEditId))->GetEditText(&size);
    EXPECT_EQ(size, CString(u"30"));
    element(1)->FireEvent(CG_EVENT_CLICKED);  // OK
  };
  ASSERT_EQ(dialog.DoModal(), IDOK);
  const SSealSettings s = dialog.GetSettings();
  EXPECT_EQ(s.checks[0], 1u);
  EXPECT_EQ(s.comments[0], CString(u"Title 1"));
  // Entry 2 was never checked, yet its typed title is read back.
  EXPECT_EQ(s.comments[2], CString(u"Typed"));
  EXPECT_EQ(s.fieldSize, 30u);
}

TEST_F(SealDialogTest, ARefusedOkKeepsTheDialogOpen) {
  RunSeal dialog(Settings(15), frame_);
  int refusals = 0;
  dialog.step = [&](RunSeal& d) {
    d.Controls().sizeText = u"9";
    d.GetSealRoot()->ShowControls();
    d.PressOk();
    // Counted while the dialog is still open, right after the refused OK. The step then ends the
    // dialog itself, as the refusal did not.
    refusals = static_cast<int>(Texts().size());
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(dialog.GetSize(), 15) << "the refused size is not taken";
}

TEST_F(SealDialogTest, TheArrowsStopAtTenAndThirty) {
  RunSeal dialog(Settings(11), frame_);
  dialog.step = [](RunSeal& d) {
    // From 11 the first step reaches 10 and the other two are held there. Of the 30 steps up, 20
    // reach 30 and the last 10 change nothing.
    for (int i = 0; i < 3; ++i) d.OnSpin(-1);
    EXPECT_EQ(d.Controls().sizeText, CString(u"10"));
    for (int i = 0; i < 30; ++i) d.OnSpin(1);
    EXPECT_EQ(d.Controls().sizeText, CString(u"30"));
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(SealDialogTest, PrintSetupsChoiceStartsTheNextPrintDialog) {
  // These settings are shared by the whole program, so they are reset first to keep an earlier
  // choice out of the result.
  AppPrinterSettings() = SAppPrinterSettings{};
  SPrintDialogAnswer landscape;
  landscape.printer = u"Microsoft Print to PDF";
  landscape.mode.dmOrientation = DMORIENT_LANDSCAPE;
  landscape.mode.dmPaperSize = DMPAPER_A3;
  CScriptedPrintDialog setup({landscape});
  SetSystemPrintDialog(&setup);
  CPrintSetupDialog dialog(0x14000C, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  ASSERT_EQ(setup.requests.size(), 1u);
  EXPECT_TRUE(setup.requests[0].setupOnly);
  EXPECT_FALSE(setup.requests[0].pageNumbers);

  // With no answer scripted the dialog counts as cancelled, but its request is still recorded, and
  // the request shows which settings it would have opened with.
  CScriptedPrintDialog next({});
  SetSystemPrintDialog(&next);
  CPrintInfo info;
  EXPECT_FALSE(DoAppPrintDialog(nullptr, info, false));
  ASSERT_EQ(next.requests.size(), 1u);
  EXPECT_EQ(next.requests[0].mode.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(next.requests[0].mode.dmPaperSize, DMPAPER_A3);
  // A cancelled set-up keeps the settings.
  CScriptedPrintDialog cancelled({});
  SetSystemPrintDialog(&cancelled);
  EXPECT_EQ(CPrintSetupDialog(0x14000C, nullptr).DoModal(), IDCANCEL);
  // Still the A3 chosen by the first set-up.
  EXPECT_EQ(AppPrinterSettings().mode.dmPaperSize, DMPAPER_A3);
}

// The dialog as a user meets it, in both font sizes: the ten check boxes and titles show inside
// their frame (against the reviewed image), every control lies inside the client area, a click
// on a check box ticks it and enables its title, a click on the title takes the typed text, and
// OK keeps it.
TEST_F(SealDialogTest, TheTitleBoxesShowTakeClicksAndTypingInBothFontSizes) {
  for (int mode : {0, 1}) {
    // Set before the dialog and its root are made, since the client size and the base font size
    // below follow the mode.
    CGFontSizeType::SetMode(mode);
    CSealDialog dialog(Settings(15), frame_);
    const SIZE client = CDialog::SizeForFontMode(dialog.GetTemplateSize());
    test::TestScreen screen({.client = client, .screen = {1600, 1000}});
    CGSetBaseFontSize(CDialog::ApplyBaseFontSize(nullptr));
    dialog.FillControls();
    dialog.OnCheckClicked(0);
    auto* root = new CGSealRoot(CGRootMaster::GetInstance(), &dialog);
    screen.Host(root);
    CDialog::ApplyBaseFontSize(root);
    root->SetPosSize(0, 0, client.cx, client.cy);
    root->ShowControls();
    root->Redraw();
    screen.Invalidate();
    test::ExpectScreenGoldenIn("tests/dialogs/golden", screen, mode ? "seal_large" : "seal_normal", 50);

    int controls = 0;
    for (CGCore* c = root->GetFirstChild(); c; c = c->GetNextSibling(), ++controls) {
      const CGRect64 r = CGCast<CGPrimitive>(c)->Rect();
      EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.cx && r.bottom <= client.cy)
          << mode << " control " << CGCast<CGPrimitive>(c)->GetId();
    }
    // The count keeps the bounds check above from passing merely because controls are missing: 2 *
    // 10 + 8 = 28.
    EXPECT_EQ(controls, 2 * kSealEntries + 8);

    const auto element = [&](int id) { return CGCast<CGPrimitive>(root->FindById(id)); };
    const auto centre = [&](int id) {
      const CGRect64 r = element(id)->Rect();
      return POINT{int((r.left + r.right) / 2), int((r.top + r.bottom) / 2)};
    };
    // Entry 0 starts unchecked; what lies under its box and its title is the box and the title.
    EXPECT_EQ(root->ChildAt(CGPoint64(centre(kSealFirstCheckId).x, centre(kSealFirstCheckId).y), CG_STATE_VISIBLE),
              element(kSealFirstCheckId));
    EXPECT_EQ(root->ChildAt(CGPoint64(centre(kSealFirstEditId).x, centre(kSealFirstEditId).y), CG_STATE_VISIBLE),
              element(kSealFirstEditId));
    screen.Click(centre(kSealFirstCheckId));
    int on = 0;
    element(kSealFirstCheckId)->GetValue(&on);
    EXPECT_EQ(on, 1) << mode;
    EXPECT_EQ(element(kSealFirstEditId)->GetState() & CG_STATE_ACTIVE, CG_STATE_ACTIVE) << mode;
    screen.Click(centre(kSealFirstEditId));
    screen.CommitEdit(u"Inspected by", CG_COMMIT_ENTER);
    screen.Click(centre(kSealFirstEditId + 9));  // entry 9 starts checked
    screen.CommitEdit(u"Approved", CG_COMMIT_ENTER);
    screen.Click(centre(1));  // OK
    // The dialog is not run modally here, so the settings are read straight after the click on OK.
    const SSealSettings s = dialog.GetSettings();
    EXPECT_EQ(s.checks[0], 1u) << mode;
    EXPECT_EQ(s.comments[0], CString(u"Inspected by")) << mode;
    EXPECT_EQ(s.comments[9], CString(u"Approved")) << mode;
    EXPECT_TRUE(Texts().empty());
  }
  // The mode is static and outlives this test, so it is put back to normal for the next one.
  CGFontSizeType::SetMode(0);
}

}  // namespace
}  // namespace ost
