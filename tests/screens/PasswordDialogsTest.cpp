// The settings password dialogs on a password manager of a temporary file: the entry dialog with
// the password in force, Enter and the change dialog; every change result with its box; the
// changed file read by a new manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/TextCodec.h"
#include "platform/window/VirtualKeys.h"
#include "screens/PasswordDialogs.h"
#include "screens/ScreenMessages.h"
#include "tests/screens/DialogGolden.h"
#include "tests/screens/settings/ScreenDialogFixture.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/TempFolder.h"
#include "ui/skin/Entries.h"
#include "zezadurar/PasswordManager.h"

namespace ost {
namespace {

using test::Scripted;

// Takes the place of the real message boxes: Show notes the code and answers IDOK at once, so a
// script never waits on a box, and the text argument is ignored.
class CRecordedBoxes : public IScreenMessages {
 public:
  int Show(int code, const CString&) override {
    codes.push_back(code);
    return IDOK;
  }
  std::vector<int> codes;
};

class PasswordDialogs : public test::ScreenDialogTest {
 protected:
  void SetUp() override {
    ScreenDialogTest::SetUp();
    // The recorder goes in before Load, so a message shown through IScreenMessages from here on
    // lands in boxes_.codes.
    SetScreenMessages(&boxes_);
    manager_.Load();
  }
  void TearDown() override {
    // boxes_ is a member and dies with the fixture, so the shared pointer is cleared while it
    // still points to a live object.
    SetScreenMessages(nullptr);
    ScreenDialogTest::TearDown();
  }
  static void Type(CGSkText* entry, const char16_t* text) {
    // A failed ASSERT returns from Type alone; the calling step goes on without the text typed.
    ASSERT_NE(entry, nullptr);
    entry->SetEditText(CString(text));
  }
  static CString Text(CGSkText* entry) {
    CString text;
    entry->GetEditText(&text);
    return text;
  }

  // The order of these members matters: file_ is built from dir_ and manager_ from file_.
  // Destruction runs backwards, so the manager is gone before its folder.
  test::TempFolder dir_{"password_dialogs"};
  CString file_{Utf8ToUtf16(dir_.path() + "/ OstPrintServer.user")};
  CPasswordManager manager_{file_, u"initial1"};
  CRecordedBoxes boxes_;
};

TEST_F(PasswordDialogs, TheEntryOpensForThePasswordInForceOnly) {
  // No file: the initial password; another text gives 66 and stays with its text; Enter on an
  // empty entry checks it too.
  Scripted<CZRLoginDialog> dialog(frame_, &manager_);
  CString kept;
  // The steps capture locals by reference, so kept must outlive DoModal. A step after a refused
  // password also shows that the dialog stayed open.
  dialog.steps = {[&](auto& d) {
                    Type(d.GetLoginRoot()->GetEntry(), u"other");
                    d.Click(CGCast<CGPrimitive>(d.GetLoginRoot()->FindById(kLoginOkId)));
                  },
                  [&](auto& d) {
                    // Read before the entry is overwritten: the refused text must still be there.
                    kept = Text(d.GetLoginRoot()->GetEntry());
                    Type(d.GetLoginRoot()->GetEntry(), u"");
                    SendMessage(d.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0);
                  },
                  [&](auto& d) {
                    Type(d.GetLoginRoot()->GetEntry(), u"initial1");
                    SendMessage(d.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0);
                  }};
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(kept, CString(u"other"));
  // One 66 for "other" through the OK button and one for the empty entry through Enter; the
  // accepted "initial1" adds none.
  EXPECT_EQ(boxes_.codes, (std::vector<int>{66, 66}));
  EXPECT_TRUE(Text(dialog.GetLoginRoot()->GetEntry()).IsEmpty());
  // Checking passwords, right or wrong, writes no file.
  EXPECT_FALSE(std::filesystem::exists(Utf16ToUtf8(file_.c_str())));

  Scripted<CZRLoginDialog> cancelled(frame_, &manager_);
  cancelled.steps = {[&](auto& d) { SendMessage(d.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0); }};
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
}

// The rows share one manager, so the successful change must stay last: after it "initial1" is no
// longer the current password that earlier rows rely on. The rows also fix the order of the
// checks. A wrong current password with "abcde" gives 70, not 66, so the length is judged before
// the current password; with the six characters of "abcdef" the same wrong password gives 66.
TEST_F(PasswordDialogs, EveryChangeResultShowsItsBox) {
  struct Case {
    const char* what;
    const char16_t *current, *next, *confirmation;
    int box;
    int answer;
  } const cases[] = {
      {"mismatch", u"initial1", u"abcdef", u"abcdeg", 67, test::kStillOpen},
      {"five characters, even with a wrong current one", u"wrong", u"abcde", u"abcde", 70, test::kStillOpen},
      {"a hyphen", u"initial1", u"abc-def", u"abc-def", 69, test::kStillOpen},
      {"wrong current", u"wrong", u"abcdef", u"abcdef", 66, test::kStillOpen},
      {"the same again", u"initial1", u"initial1", u"initial1", 68, test::kStillOpen},
      {"changed", u"initial1", u"Night2026", u"Night2026", 62, IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The recorder outlives each dialog; without clearing, codes of earlier rows would fail the
    // comparison with a single box.
    boxes_.codes.clear();
    Scripted<CZRChangePasswordDialog> dialog(frame_, &manager_);
    dialog.steps = {[&](auto& d) {
      CGZRChangePasswordRoot* root = d.GetChangeRoot();
      Type(root->GetEntry(kChangeCurrentId), c.current);
      Type(root->GetEntry(kChangeNewId), c.next);
      Type(root->GetEntry(kChangeConfirmId), c.confirmation);
      d.Click(CGCast<CGPrimitive>(root->FindById(kChangeOkId)));
    }};
    EXPECT_EQ(dialog.DoModal(), c.answer);
    // Exactly one box for each attempt, the successful one included (62).
    EXPECT_EQ(boxes_.codes, std::vector<int>{c.box});
    // All three entries end up empty, whether the change was refused or made.
    for (int id : {kChangeCurrentId, kChangeNewId, kChangeConfirmId})
      EXPECT_TRUE(Text(dialog.GetChangeRoot()->GetEntry(id)).IsEmpty()) << id;
  }
  // A new manager on the changed file takes the new password only.
  CPasswordManager again(file_, u"initial1");
  // "initial1" is passed again as the initial password, yet the one stored in the file wins.
  again.Load();
  EXPECT_TRUE(again.Verify(u"Night2026"));
  EXPECT_FALSE(again.Verify(u"initial1"));
}

// Replaces the nested change dialog by a preset answer and counts the calls, so the entry dialog's
// reaction is tested without a second modal loop.
class CChangingLogin : public CZRLoginDialog {
 public:
  using CZRLoginDialog::CZRLoginDialog;
  int changeAnswer = IDOK;
  int changes = 0;

 protected:
  int RunChangeDialog() override {
    ++changes;
    return changeAnswer;
  }
};

TEST_F(PasswordDialogs, AChangeFromTheEntryEmptiesItOnlyAfterOk) {
  for (int answer : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(answer);
    Scripted<CChangingLogin> dialog(frame_, &manager_);
    dialog.changeAnswer = answer;
    CString after;
    dialog.steps = {[&](auto& d) {
                      Type(d.GetLoginRoot()->GetEntry(), u"typed");
                      d.Click(CGCast<CGPrimitive>(d.GetLoginRoot()->FindById(kLoginChangeId)));
                      // Read in the same step as the click: RunChangeDialog has returned by then
                      // and the entry has already been emptied or kept.
                      after = Text(d.GetLoginRoot()->GetEntry());
                    },
                    [&](auto& d) { d.Click(CGCast<CGPrimitive>(d.GetLoginRoot()->FindById(kLoginCancelId))); }};
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.changes, 1);
    // IDCANCEL leaves "typed" in place; IDOK empties the entry.
    EXPECT_EQ(after.IsEmpty(), answer == IDOK);
  }
  // Neither changing nor cancelling checks the typed text, so no box appears.
  EXPECT_TRUE(boxes_.codes.empty());
}

TEST_F(PasswordDialogs, GoldenImages) {
  // The images contain text, so the fonts are fixed before a dialog is drawn.
  ASSERT_TRUE(test::UsePinnedFonts());
  test::TempFolder out{"password_golden"};
  Scripted<CZRLoginDialog> login(frame_, &manager_);
  login.steps = {[&](auto& d) {
    Type(d.GetLoginRoot()->GetEntry(), u"secret");
    test::ExpectDialogGolden(desktop_, d, "password_input", out);
    // The picture needs the dialog open; the step then closes it itself so that DoModal returns.
    d.EndDialog(IDCANCEL);
  }};
  login.DoModal();
  Scripted<CZRChangePasswordDialog> change(frame_, &manager_);
  change.steps = {[&](auto& d) {
    Type(d.GetChangeRoot()->GetEntry(kChangeCurrentId), u"initial1");
    // The confirmation stays empty, so the image shows filled entries and a blank one.
    Type(d.GetChangeRoot()->GetEntry(kChangeNewId), u"Night2026");
    test::ExpectDialogGolden(desktop_, d, "password_change", out);
    d.EndDialog(IDCANCEL);
  }};
  change.DoModal();
}

}  // namespace
}  // namespace ost
