// The signing screens over sign-in groups of builder-made secured NKT files: the text helpers and
// the comment limit, the sign-in with its boxes and limits, the level choice and the confirmation
// of the apply screen, the check and results lists, the group port of the signature command, and
// golden images of the four dialogs.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"
#include "platform/window/VirtualKeys.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentCommands.h"
#include "screens/SigninCommand.h"
#include "screens/SigninDialogs.h"
#include "screens/SigninTexts.h"
#include "signature/SigninFile.h"
#include "signature/SigninGroup.h"
#include "signature/kerberos/SigninCodes.h"
#include "tests/screens/DialogGolden.h"
#include "tests/screens/settings/ScreenDialogFixture.h"
#include "tests/signature/SigninTestSupport.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/FontSizeType.h"
#include "ui/sheet/SheetArray.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Entries.h"
#include "ui/skin/SkinSheet.h"

namespace ost {
namespace {

using test::Scripted;
using test::SigninFilePlan;

// ---- Texts

TEST(SigninTexts, PathsLevelsAndVerdicts) {
  struct Case {
    const char16_t* path;
    const char16_t* folder;
    const char16_t* name;
  } const paths[] = {{u"/d1/d2/f.x", u"/d1/d2", u"f.x"},
                     {u"/f.x", u"/", u"f.x"},
                     {u"/", u"/", u""},
                     {u"f.x", u"", u"f.x"},
                     {u"/d/.hidden", u"/d", u".hidden"}};
  // The separator between folder and name belongs to neither, except at the root, where "/f.x"
  // gives the folder "/". A path without a separator has an empty folder, and the leading dot of
  // ".hidden" is an ordinary part of the name.
  for (const Case& c : paths) {
    EXPECT_EQ(GetPathFolder(c.path), CString(c.folder)) << Utf16ToUtf8(c.path);
    EXPECT_EQ(GetPathFileName(c.path), CString(c.name)) << Utf16ToUtf8(c.path);
  }
  // Levels count from 0 while the texts count from 1, so level 2 reads "Signature 3". A level
  // outside 0 to 2 gives a single blank, not an empty string.
  const std::pair<int, const char16_t*> levels[] = {
      {0, u"Signature 1"}, {1, u"Signature 2"}, {2, u"Signature 3"}, {3, u" "}, {-1, u" "}};
  for (const auto& [level, text] : levels) EXPECT_EQ(GetSignatureLevelText(level), CString(text)) << level;
  EXPECT_EQ(GetVerdictText(0), CString(u"Pass"));
  EXPECT_EQ(GetVerdictText(1), CString(u"Fail"));
  EXPECT_EQ(GetVerdictText(2), CString(u" "));
  // The braces zero the whole structure. The copy below writes seven characters and no terminator,
  // so the name ends only because of that zero fill.
  SSigninSignature named{};
  named.levelNamed = 1;
  std::u16string name = u"Manager";
  std::copy(name.begin(), name.end(), named.levelName);
  EXPECT_EQ(SigninLevelName(&named, 2), CString(u"Manager"));
  // levelNamed stays 1 here, so the empty name alone must bring back the numbered text.
  named.levelName[0] = 0;
  EXPECT_EQ(SigninLevelName(&named, 2), CString(u"Signature 3"));
  EXPECT_EQ(SigninLevelName(nullptr, 0), CString(u"Signature 1"));
}

// Takes a string rather than a character, because a surrogate pair is two code units and must be
// repeated as one unit. A count of 0 gives an empty string.
std::u16string Repeat(const std::u16string& unit, int count) {
  std::u16string s;
  for (int i = 0; i < count; ++i) s += unit;
  return s;
}

// The UTF-8 rows fit a weight of 2 for ASCII, 3 for Cyrillic, 4 for CJK and 5 for a pair, halved
// with rounding up and held to 32. So 21 Cyrillic letters make 63, half 32, and a 22nd makes 66,
// half 33. The code page rows count plain bytes: "a" and 16 double-byte characters are 33 bytes,
// and dropping one whole character leaves 31.
TEST(SigninTexts, CommentLimit) {
  struct Case {
    const char* what;
    bool utf8;
    uint32_t codePage;
    std::u16string in, out;
  } const cases[] = {
      {"32 ASCII stay", true, 0, Repeat(u"a", 32), Repeat(u"a", 32)},
      {"a 33rd ASCII goes", true, 0, Repeat(u"a", 33), Repeat(u"a", 32)},
      {"17 CJK to 16", true, 0, Repeat(u"\u6f22", 17), Repeat(u"\u6f22", 16)},
      {"22 Cyrillic to 21", true, 0, Repeat(u"\u0416", 22), Repeat(u"\u0416", 21)},
      // A pair weighs 5: 12 pairs and one ASCII make 62, half 31; a 13th pair would make 33.
      {"surrogate pairs, whole", true, 0, Repeat(u"\U0001F600", 13), Repeat(u"\U0001F600", 12)},
      {"pairs and ASCII", true, 0, Repeat(u"\U0001F600", 12) + u"abc", Repeat(u"\U0001F600", 12) + u"ab"},
      {"a pair goes whole", true, 0, u"abcdef" + Repeat(u"\U0001F600", 11), u"abcdef" + Repeat(u"\U0001F600", 10)},
      {"a lone surrogate goes", true, 0, std::u16string(u"ab") + char16_t(0xD800) + u"c" + char16_t(0xDC00),
       u"abc"},
      {"CP932: 17 double-byte to 16", false, 932, Repeat(u"\u3042", 17), Repeat(u"\u3042", 16)},
      {"CP932: never half a character", false, 932, u"a" + Repeat(u"\u3042", 16), u"a" + Repeat(u"\u3042", 15)},
      {"CP1252: 32 bytes", false, 1252, Repeat(u"\u00e9", 40), Repeat(u"\u00e9", 32)},
  };
  for (const Case& c : cases) {
    // The comment is cut in place, so the text is built anew from the row's input.
    CString text(c.in);
    LimitSignatureComment(c.utf8, c.codePage, &text);
    EXPECT_EQ(std::u16string(text.c_str()), c.out) << c.what;
  }
  EXPECT_EQ(MeasureSignatureComment(Repeat(u"\U0001F600", 12) + u"a"), 31);
}

TEST(SigninTexts, FailureBoxes) {
  // A wrong password, an unknown user and a disabled user share box 23, so the box number does not
  // tell them apart. The plain numbers -12 and -18 share box 28 and box 60 with named codes.
  const std::pair<int32_t, int> cases[] = {{kSigninWrongPassword, 23}, {kSigninUnknownUser, 23},
                                           {kSigninUserDisabled, 23},  {kSigninKerberosFailed, 28},
                                           {-12, 28},                  {kSigninPreauthFailed, 37},
                                           {kSigninCrossPreauthFailed, 59}, {-18, 60},
                                           {kSigninCrossFailed, 60},   {kSigninNoLocalPassword, 23}};
  for (const auto& [result, box] : cases) EXPECT_EQ(SigninFailureBox(result), box) << result;
}

// ---- The screens over real groups

class CBoxes : public IScreenMessages {
 public:
  // Records the box and returns at once instead of waiting for a user. Answers are used from the
  // front of the queue, and an empty queue answers IDOK, so a test that queues nothing accepts
  // whatever it is asked. With IDCANCEL queued once, the first box is declined and the second
  // accepted.
  int Show(int code, const CString& text) override {
    shown.emplace_back(code, std::u16string(text.c_str()));
    if (answers.empty()) return IDOK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const auto& s : shown) codes.push_back(s.first);
    return codes;
  }
  // Grows until a test clears it, so a test that compares codes for a second dialog has to clear
  // it first.
  std::vector<std::pair<int, std::u16string>> shown;
  std::deque<int> answers;
};

// Owns the groups made by Open and frees them in TearDown, which runs before the members are
// destroyed. The test files and the root folder are therefore still there while the groups close.
class SigninScreens : public test::ScreenDialogTest {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the test framework skip the test body, so no screen is
    // measured or drawn without the pinned fonts.
    ASSERT_TRUE(test::UsePinnedFonts());
    ScreenDialogTest::SetUp();
    SetSpecialFolderRoot(folders_.path());
    // The screens keep a plain pointer to this member, so TearDown has to take it back before the
    // fixture goes.
    SetScreenMessages(&boxes_);
    // The font size mode is shared by the whole process. It is set to 0 here and again in
    // TearDown, because a test may leave it at Large.
    CGFontSizeType::SetMode(0);
  }
  void TearDown() override {
    // The files are closed before their work folder is deleted, and Dispose comes last because the
    // group cannot be used after it. Tests that closed the files themselves come through here as
    // well, so closing has to bear being repeated.
    for (CGSigninGroup* g : groups_) {
      g->CloseFiles();
      g->DeleteWorkFolder();
      g->Dispose();
    }
    groups_.clear();
    SetScreenMessages(nullptr);
    CGFontSizeType::SetMode(0);
    ScreenDialogTest::TearDown();
  }

  // The number in the name runs on through the whole test, so a later call never overwrites the
  // files of an earlier one. Only the first call of a test gives f0.nkt, f1.nkt and so on, which
  // matters where a test compares file names.
  std::vector<std::string> Write(const std::vector<SigninFilePlan>& plans) {
    std::vector<std::string> paths;
    for (const SigninFilePlan& p : plans)
      paths.push_back(files_.Nkt("f" + std::to_string(count_++) + ".nkt", p));
    return paths;
  }
  CGSigninGroup* Open(bool batch, const std::vector<std::string>& paths) {
    CGSigninGroup* g = batch ? static_cast<CGSigninGroup*>(CreateSigninBatchGroup(CGRootMaster::GetInstance()))
                             : static_cast<CGSigninGroup*>(CreateSigninContinousGroup(CGRootMaster::GetInstance()));
    // Stored before the opening is checked, so a group that fails to open is still disposed of.
    groups_.push_back(g);
    // An ASSERT would not compile in a function that returns a value, so a failed opening is
    // reported and the test goes on with the group.
    EXPECT_EQ(test::OpenGroup(*g, paths), kSigninOk);
    return g;
  }
  // Signs in without a dialog. The result is the user index that the signing calls and dialogs
  // take; the tests treat 0 and above as success.
  int32_t SignIn(CGSigninGroup* g, const char16_t* name = u"alice", const char16_t* id = u"A-1",
                 const char16_t* password = u"alice-pw") {
    return test::SignIn(*g, name, id, password);
  }
  // Replaces the whole text of the entry. The ASSERT leaves only this function, so after a missing
  // entry the calling step still continues.
  static void Type(CGSkText* entry, const char16_t* text) {
    ASSERT_NE(entry, nullptr);
    entry->SetEditText(CString(text));
  }
  // SendMessage returns only when the dialog has handled the key, so its effects can be checked
  // directly afterwards.
  static void Key(CDialog& d, uint32_t key) { SendMessage(d.GetSafeHwnd(), WM_KEYDOWN, key, 0); }

  test::TempFolder folders_{"signin_screens_root"};
  test::SigninFiles files_;
  CBoxes boxes_;
  std::vector<CGSigninGroup*> groups_;
  int count_ = 0;
};

TEST_F(SigninScreens, SignInAttemptsBoxesAndLimits) {
  struct Attempt {
    const char16_t* password;
  };
  struct Case {
    const char* what;
    // Two separate limits: attemptLimit counts the tries in one dialog and closes it, while
    // failureLimit is the one that disables the user.
    int attemptLimit;
    uint8_t failureLimit;
    std::vector<const char16_t*> passwords;
    // IDOK even where the sign-in failed: running out of attempts also ends the dialog with IDOK.
    // Callers must look at the sign-in number, not at the dialog's answer.
    int answer;
    bool signedIn;
    bool disabled;
    // The third row traced: x, y and z bring box 23 three times, and the third failure adds box
    // 26, which disables the user. The right password is then refused twice with box 23, and that
    // fifth attempt adds box 25, which closes the dialog.
    std::vector<int> boxes;
    std::u16string lastText;
  } const cases[] = {
      {"right at once", 3, 3, {u"alice-pw"}, IDOK, true, false, {}, u""},
      {"attempt limit 2", 2, 0, {u"x", u"y"}, IDOK, false, false, {23, 23, 25}, u"2times password input failure."},
      {"failure limit 3, attempt limit 5", 5, 3, {u"x", u"y", u"z", u"alice-pw", u"alice-pw"}, IDOK, false, true,
       {23, 23, 23, 26, 23, 23, 25}, u"5times password input failure."},
      {"limit 1 closes after the first failure", 1, 0, {u"x"}, IDOK, false, false, {23, 25},
       u"1times password input failure."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The recorder belongs to the fixture, so without this the second case would still see the
    // boxes of the first.
    boxes_.shown.clear();
    SigninFilePlan plan;
    // The same limit goes into the file and into the dialog, so both sides agree on when the user
    // is disabled.
    plan.failureLimit = c.failureLimit;
    CGSigninGroup* group = Open(true, Write({plan}));
    Scripted<CAuthenticateDlg> dialog(frame_, group, c.attemptLimit, c.failureLimit);
    std::vector<int> openAfter;
    for (const char16_t* password : c.passwords) {
      // The password is captured by value because the step runs inside DoModal, after this loop
      // variable has gone.
      dialog.steps.push_back([&, password](auto& d) {
        // A step that finds the window already gone does nothing.
        if (!d.GetSafeHwnd()) return;
        CGAuthenticateRoot* root = d.GetAuthenticateRoot();
        Type(root->GetEntry(kAuthNameId), u"alice");
        Type(root->GetEntry(kAuthIdId), u"A-1");
        Type(root->GetEntry(kAuthPasswordId), password);
        d.Click(root->GetEntry(kAuthIdId) ? CGCast<CGPrimitive>(root->FindById(kAuthOkId)) : nullptr);
      });
    }
    EXPECT_EQ(dialog.DoModal(), c.answer);
    EXPECT_EQ(dialog.GetSignInNumber() >= 0, c.signedIn);
    EXPECT_EQ(dialog.IsUserDisabled(), c.disabled);
    EXPECT_EQ(boxes_.Codes(), c.boxes);
    if (!c.lastText.empty()) {
      ASSERT_FALSE(boxes_.shown.empty());
      EXPECT_EQ(boxes_.shown.back().second, c.lastText);
    }
    if (c.disabled) {
      // Looked up by its code, not by position, since further attempts add boxes after it.
      const auto it = std::find_if(boxes_.shown.begin(), boxes_.shown.end(), [](auto& s) { return s.first == 26; });
      ASSERT_NE(it, boxes_.shown.end());
      EXPECT_EQ(it->second, u"3times password input failure.The user will be disable.");
    }
    // Nothing typed is left in the entries.
    CGAuthenticateRoot* root = dialog.GetAuthenticateRoot();
    // Read after DoModal has returned: the entries belong to the dialog object, not to its window,
    // so a password left in them would outlast the screen.
    for (int id : {kAuthNameId, kAuthIdId, kAuthPasswordId}) {
      CString text;
      root->GetEntry(id)->GetEditText(&text);
      EXPECT_TRUE(text.IsEmpty()) << id;
    }
  }
}

TEST_F(SigninScreens, SignInKeysTheIdFieldAndTheKdcBox) {
  // Enter acts as OK once: one box for one wrong password; Escape cancels.
  CGSigninGroup* group = Open(true, Write({SigninFilePlan{}}));
  {
    // Limits of 5 and 3 leave room after one failure. Neither box 25 nor box 26 appears, and the
    // dialog is still open for the Escape.
    Scripted<CAuthenticateDlg> dialog(frame_, group, 5, 3);
    dialog.steps = {[&](auto& d) {
                      CGAuthenticateRoot* root = d.GetAuthenticateRoot();
                      Type(root->GetEntry(kAuthNameId), u"alice");
                      Type(root->GetEntry(kAuthIdId), u"A-1");
                      Type(root->GetEntry(kAuthPasswordId), u"wrong");
                      Key(d, VK_RETURN);
                    },
                    [&](auto& d) {
                      EXPECT_EQ(boxes_.Codes(), std::vector<int>{23});
                      EXPECT_EQ(d.GetAuthenticateRoot()->GetFailureCount(), 1);
                      Key(d, VK_ESCAPE);
                    }};
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetSignInNumber(), -1);
  }
  {
    // The same group again, after one wrong password: a single failure against a limit of 3 must
    // not keep the user out.
    Scripted<CAuthenticateDlg> dialog(frame_, group, 5, 3);
    dialog.steps = {[&](auto& d) {
      CGAuthenticateRoot* root = d.GetAuthenticateRoot();
      Type(root->GetEntry(kAuthNameId), u"alice");
      Type(root->GetEntry(kAuthIdId), u"A-1");
      Type(root->GetEntry(kAuthPasswordId), u"alice-pw");
      Key(d, VK_RETURN);
    }};
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_GE(dialog.GetSignInNumber(), 0);
  }
  // Without the ID check the ID field is shown but cannot be entered, and no ID is needed.
  SigninFilePlan noId;
  noId.userIdCheck = false;
  CGSigninGroup* plain = Open(true, Write({noId}));
  Scripted<CAuthenticateDlg> dialog(frame_, plain, 3, 3);
  // The root is examined before DoModal, so the entries and their states have to be set up by the
  // dialog's constructor.
  CGAuthenticateRoot* root = dialog.GetAuthenticateRoot();
  // The states are compared whole rather than bit by bit, so the ID entry is proved to lack the
  // active flag, not only to be visible.
  EXPECT_EQ(root->GetEntry(kAuthIdId)->GetState(), CG_STATE_VISIBLE);
  EXPECT_EQ(CGCast<CGPrimitive>(root->FindById(kAuthIdLabelId))->GetState(), CG_STATE_VISIBLE);
  EXPECT_EQ(root->GetEntry(kAuthPasswordId)->GetState(), CG_STATE_ACTIVE | CG_STATE_MASKED_TEXT);
  dialog.steps = {[&](auto& d) {
    Type(root->GetEntry(kAuthNameId), u"alice");
    Type(root->GetEntry(kAuthPasswordId), u"alice-pw");
    d.Click(CGCast<CGPrimitive>(root->FindById(kAuthOkId)));
  }};
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_GE(dialog.GetSignInNumber(), 0);

  // A file that checks through a realm without a password server: the KDC box.
  boxes_.shown.clear();
  SigninFilePlan kerberos;
  kerberos.loginServer = true;
  kerberos.serviceHost = "svc";
  kerberos.realm = "r.test";
  kerberos.serviceSecret = "secret";
  CGSigninGroup* realm = Open(true, Write({kerberos}));
  // With an attempt limit of 1 the single failure brings its own box 28 and then the closing box
  // 25. The dialog still answers IDOK.
  Scripted<CAuthenticateDlg> kdc(frame_, realm, 1, 3);
  kdc.steps = {[&](auto& d) {
    CGAuthenticateRoot* r = d.GetAuthenticateRoot();
    Type(r->GetEntry(kAuthNameId), u"alice");
    Type(r->GetEntry(kAuthIdId), u"A-1");
    Type(r->GetEntry(kAuthPasswordId), u"pw");
    d.Click(CGCast<CGPrimitive>(r->FindById(kAuthOkId)));
  }};
  EXPECT_EQ(kdc.DoModal(), IDOK);
  EXPECT_EQ(boxes_.Codes(), (std::vector<int>{28, 25}));
}

// The apply screen's confirmation, scripted: how often it was asked and what it answered.
class CTestSigninDlg : public CSigninDlg {
 public:
  using CSigninDlg::CSigninDlg;
  int asked = 0;
  bool answer = true;

 protected:
  // Replaces the check screen, so no second modal window opens inside a scripted step. An answer
  // of false plays a user who declines.
  bool Confirm() override {
    ++asked;
    return answer;
  }
};

TEST_F(SigninScreens, ApplyChoosesTheLevelsTheUserMayStillSign) {
  SigninFilePlan plan;
  // The last value is a bit mask of levels: 0x6 is binary 110, so alice may sign levels 1 and 2
  // but not 0. The next line has carol's signature on level 1 already, which leaves level 2 as the
  // only one open.
  plan.users = {{"alice", "A-1", "alice-pw", true, 0x6}};
  plan.signatures = {{1, "carol", "earlier"}};
  CGSigninGroup* group = Open(true, Write({plan}));
  const int32_t alice = SignIn(group);
  ASSERT_GE(alice, 0);
  CSigninDlg dialog(frame_, group, alice, u"Apply signature", u"", true, 0);
  CGSigninRoot* root = dialog.GetSigninRoot();
  EXPECT_EQ(dialog.GetLevel(), 2);
  EXPECT_EQ(dialog.GetUserName(), CString(u"alice"));
  // Level 0 lacks the right and level 1 is taken, so both are shown but not active; only level 2
  // can be chosen.
  const uint32_t states[] = {CG_STATE_VISIBLE, CG_STATE_VISIBLE, CG_STATE_ACTIVE};
  const char16_t* names[] = {u"Operator", u"Supervisor", u"Manager"};  // the file's own names
  for (int i = 0; i < 3; ++i) {
    // The three level buttons are found by adding the level to the first ID, so their IDs must
    // stay consecutive and in level order.
    auto* button = CGCast<CGPrimitive>(root->FindById(kApplyLevelButtonId + i));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetState(), states[i]) << i;
    EXPECT_EQ(CGCast<CGRadioIconButton>(button)->GetCaption(), CString(names[i])) << i;
  }
  // Starts at a value that is no level, so a box that left the variable untouched would be
  // noticed.
  int boxLevel = -5;
  root->GetLevelBox()->GetValue(&boxLevel);
  EXPECT_EQ(boxLevel, 2);
  EXPECT_EQ(dialog.GetVerdict(), 0);
}

TEST_F(SigninScreens, ApplyOneFileConfirmsCancelsAndSigns) {
  const std::vector<std::string> paths = Write({SigninFilePlan{}});
  // Kept as the baseline that shows the cancelled run wrote nothing.
  const std::vector<uint8_t> before = test::ReadBytes(paths[0]);
  CGSigninGroup* group = Open(true, paths);
  const int32_t alice = SignIn(group);
  // Cancel at "Do you want to sign this record?": nothing is written and the dialog stays open;
  // then Escape and Cancel at "Do you want to cancel?" keep it open, OK there ends it.
  {
    Scripted<CSigninDlg> dialog(frame_, group, alice, u"Apply signature", u"", true, 0);
    // The answers in order: Cancel at box 33 after OK is clicked, Cancel at box 34 after Escape,
    // then OK at box 34 after the Cancel button, which ends the dialog.
    boxes_.answers = {IDCANCEL, IDCANCEL, IDOK};
    dialog.steps = {[&](auto& d) {
                      Type(d.GetSigninRoot()->GetCommentEntry(), u"checked");
                      d.Click(CGCast<CGPrimitive>(d.GetSigninRoot()->FindById(kApplyOkId)));
                    },
                    [&](auto& d) {
                      // This step finds an open window only if declining box 33 did not close the
                      // dialog. The comment typed before must still be there.
                      EXPECT_EQ(boxes_.Codes(), std::vector<int>{33});
                      EXPECT_EQ(d.GetComment(), CString(u"checked"));
                      Key(d, VK_ESCAPE);
                    },
                    [&](auto& d) { d.Click(CGCast<CGPrimitive>(d.GetSigninRoot()->FindById(kApplyCancelId))); }};
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(boxes_.Codes(), (std::vector<int>{33, 34, 34}));
    EXPECT_EQ(dialog.GetResult(), 0);
    EXPECT_EQ(test::ReadBytes(paths[0]), before);
  }
  // Enter acts as OK: asked once, signed, result 1, and the title tells it is signing.
  boxes_.shown.clear();
  Scripted<CSigninDlg> dialog(frame_, group, alice, u"Apply signature", u"", true, 0);
  CString title;
  dialog.steps = {[&](auto& d) {
    Type(d.GetSigninRoot()->GetCommentEntry(), u"fine");
    d.GetSigninRoot()->GetVerdictBox()->SetValue(1);
    Key(d, VK_RETURN);
  }};
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(boxes_.Codes(), std::vector<int>{33});
  // This 1 says that the one file was signed. The verdict of 1 below is a separate value, the
  // "Fail" set in the step, and it is the one stored in the file as the signature's result.
  EXPECT_EQ(dialog.GetResult(), 1);
  EXPECT_EQ(dialog.GetLevel(), 0);
  EXPECT_EQ(dialog.GetVerdict(), 1);
  EXPECT_EQ(dialog.GetComment(), CString(u"fine"));
  // The group closes its files before they are read back from disk by the test's own reader.
  group->CloseFiles();
  const test::StoredSigning stored = test::ReadStored(paths[0]);
  ASSERT_TRUE(stored.ok);
  EXPECT_EQ(stored.signatures[0].result, 1);
}

TEST_F(SigninScreens, ApplySeveralFilesAsksTheCheckScreenAndAnswers3) {
  // Continuous files that cannot be saved: nothing is signed, the result is still 3; a declined
  // check screen writes nothing and keeps the dialog open.
  SigninFilePlan plan;
  plan.signatureMode = 1;
  const std::vector<std::string> paths = Write(test::Consecutive(2, plan));
  CGSigninGroup* group = Open(false, paths);
  const int32_t alice = SignIn(group);
  ASSERT_GE(alice, 0);
  // The declined run has to come first. The accepted run replaces the files, and after that the
  // group can no longer save them.
  for (bool answer : {false, true}) {
    SCOPED_TRACE(answer);
    Scripted<CTestSigninDlg> dialog(frame_, group, alice, u"Apply signature", u"", true, 0);
    dialog.answer = answer;
    dialog.steps = {[&](auto& d) {
                      if (answer)
                        for (const std::string& p : paths) test::ReplaceBySameBytes(p);
                      d.Click(CGCast<CGPrimitive>(d.GetSigninRoot()->FindById(kApplyOkId)));
                    },
                    [&](auto& d) { d.EndDialog(IDABORT); }};
    const int ended = dialog.DoModal();
    EXPECT_EQ(dialog.asked, 1);
    EXPECT_EQ(ended, answer ? IDOK : IDABORT);
    // 3 stands for a confirmed run over several files and says nothing about success; the file
    // states below show that nothing was signed. A declined run leaves 0.
    EXPECT_EQ(dialog.GetResult(), answer ? 3 : 0);
    for (int i = 0; i < 2; ++i) {
      // Starts at -1 so that a call that sets nothing is not mistaken for a real state.
      int32_t state = -1;
      EXPECT_EQ(group->GetFileLevelState(alice, i, 0, &state), kSigninOk);
      EXPECT_NE(state, kLevelSigned) << i;
    }
  }
  // Not even the failed save brings a box here, so the outcome has to be read from the file
  // states.
  EXPECT_TRUE(boxes_.shown.empty());
  group->CloseFiles();
  for (const std::string& p : paths) EXPECT_EQ(test::ReadStored(p).signatures[0].result, -1) << p;
}

// Rows of the check screen: every batch file "Yes"; a continuous file "No" with its reason,
// reasons 2 to 6 included (the group does not sign such a file).
TEST_F(SigninScreens, CheckRows) {
  {
    CGSigninGroup* batch = Open(true, Write(test::Consecutive(3)));
    const int32_t alice = SignIn(batch);
    // The last two arguments are the level and the verdict: level 0 shows as "Operator" and
    // verdict 1 as "Fail" in the values checked below.
    CSigninObjectDlg dialog(frame_, batch, u"alice", u"c", alice, 0, 1);
    CGSigninListRoot* root = dialog.GetListRoot();
    ASSERT_EQ(root->GetSheet()->GetRowCount(), 3);
    for (int i = 0; i < 3; ++i) {
      CString yes, info, name;
      root->GetColumn(kSigninListSecondId)->GetRowText(i, &yes);
      root->GetColumn(kSigninListInfoId)->GetRowText(i, &info);
      root->GetColumn(kSigninListNameId)->GetRowText(i, &name);
      EXPECT_EQ(yes, CString(u"Yes"));
      // An empty reason is one blank, not an empty string.
      EXPECT_EQ(info, CString(u" "));
      // Holds because this is the test's first call of Write, where the numbering starts at 0.
      EXPECT_EQ(name, CString(Utf8ToUtf16("f" + std::to_string(i) + ".nkt")));
    }
    EXPECT_EQ(root->GetValueText(2), CString(u"Fail"));
    EXPECT_EQ(root->GetValueText(1), CString(u"Operator"));
    EXPECT_EQ(root->GetValueText(4), CString(Utf8ToUtf16(files_.Folder())));
  }
  SigninFilePlan plan;
  plan.signatureMode = 1;
  std::vector<SigninFilePlan> plans = test::Consecutive(4, plan);
  // Carol already holds level 0 in the second file, the level being asked for, which gives
  // "Already signed".
  plans[1].signatures = {{0, "carol", "earlier"}};
  plans[2].users = {{"bob", "B-2", "bob-pw"}};                           // alice unknown there
  plans[3].users = {{"alice", "A-1", "alice-pw", true, 0x6}, {"bob", "B-2", "bob-pw"}};  // no level 1
  // The reference file is the last one: alice is known there, without level 0.
  plans[3].users[0].levels = 0x7;
  // 0x6 lacks bit 0, so alice is known in the first file but may not sign level 0, which gives "No
  // privileges".
  plans[0].users = {{"alice", "A-1", "alice-pw", true, 0x6}};
  CGSigninGroup* group = Open(false, Write(plans));
  const int32_t alice = SignIn(group);
  ASSERT_GE(alice, 0);
  CSigninObjectDlg dialog(frame_, group, u"alice", u"", alice, 0, 0);
  CGSigninListRoot* root = dialog.GetListRoot();
  // In file order: no right to the level, level taken, user unknown, free to sign. The last file
  // reads "Yes" because its mask ends as 0x7, which includes bit 0.
  const std::pair<const char16_t*, const char16_t*> expected[] = {
      {u"No", u"No privileges"}, {u"No", u"Already signed"}, {u"No", u"Not registered user."}, {u"Yes", u" "}};
  for (int i = 0; i < 4; ++i) {
    CString yes, info;
    root->GetColumn(kSigninListSecondId)->GetRowText(i, &yes);
    root->GetColumn(kSigninListInfoId)->GetRowText(i, &info);
    EXPECT_EQ(yes, CString(expected[i].first)) << i;
    EXPECT_EQ(info, CString(expected[i].second)) << i;
  }
}

TEST_F(SigninScreens, ResultsOfABatchFailingAtTheSecondFile) {
  const std::vector<std::string> paths = Write(test::Consecutive(3));
  CGSigninGroup* group = Open(true, paths);
  const int32_t alice = SignIn(group);
  // Done after the group has opened the file and before it signs, so the failure strikes in the
  // middle of the batch.
  test::ReplaceBySameBytes(paths[1]);
  // Sign answers kSigninOk even though the second file cannot be saved. The failure is found only
  // in the state of each file, which the results list shows.
  EXPECT_EQ(group->Sign(alice, 0, 0, u"ok", 0), kSigninOk);
  Scripted<CSigninResultDlg> dialog(frame_, group, u"alice", u"ok", alice, 0, 0);
  CGSigninListRoot* root = dialog.GetListRoot();
  // The third file was not touched, yet it reads "Failed" too: a failure also counts against the
  // files after it.
  const char16_t* expected[] = {u"Succeeded", u"Failed", u"Failed"};
  for (int i = 0; i < 3; ++i) {
    CString text;
    root->GetColumn(kSigninListSecondId)->GetRowText(i, &text);
    EXPECT_EQ(text, CString(expected[i])) << i;
  }
  // The results list shares its root class with the check screen but has no reason column, so code
  // that serves both must expect a null column here.
  EXPECT_EQ(root->GetColumn(kSigninListInfoId), nullptr);
  CString caption;
  dialog.steps = {[&](auto& d) {
    // Read inside the step, because the window is gone once DoModal returns.
    caption = GetWindowTextString(d.GetSafeHwnd());
    d.Click(CGCast<CGPrimitive>(d.GetListRoot()->FindById(kSigninListOkId)));
  }};
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(caption, CString(u"Signature results"));
}

// The port of the signature command: the states survive the closing of the files, a file that
// was not saved keeps its state 1, and the user ID is not handed out.
TEST_F(SigninScreens, GroupPortKeepsTheStatesAndHandsOutNoId) {
  const std::vector<std::string> paths = Write(test::Consecutive(3));
  // Made without Open, so TearDown does not know this group. The test itself has to finish it,
  // remove its work folder and release it.
  CSigninGroupPort* port = CreateSigninGroupPort(1);
  ASSERT_NE(port, nullptr);
  std::vector<CString> wide;
  for (const std::string& p : paths) wide.emplace_back(Utf8ToUtf16(p));
  // Begin hands the limit back through this reference; the -1 shows whether it was written.
  int limit = -1;
  ASSERT_EQ(port->Begin(wide, limit), 0);
  EXPECT_EQ(limit, 3);
  EXPECT_TRUE(port->CommentsAreUtf8() == SigninCommentsAreUtf8(wide[0]));
  const int32_t alice = SignIn(port->GetGroup());
  CString name, id;
  uint32_t rights = 0;
  port->GetUser(alice, name, id, rights);
  EXPECT_EQ(name, CString(u"alice"));
  EXPECT_TRUE(id.IsEmpty());
  // 7 is binary 111, the right to levels 0, 1 and 2.
  EXPECT_EQ(rights, 7u);
  EXPECT_EQ(port->GetLevel(0).first, -1);
  test::ReplaceBySameBytes(paths[1]);
  EXPECT_EQ(port->GetGroup()->Sign(alice, 0, 0, u"ok", 0), kSigninOk);
  // Closes the files, so the results below must come from states the port has kept.
  port->Finish();
  EXPECT_FALSE(port->GetGroup()->IsOpen());
  EXPECT_EQ(port->GetFileCount(), 3);
  EXPECT_EQ(port->GetFileResult(0, 0), kLevelSigned);
  EXPECT_EQ(port->GetFileResult(1, 0), kLevelNotSaved);
  EXPECT_EQ(port->GetFileResult(2, 0), kLevelNotSaved);
  // There are three files, so index 3 is one past the end and is answered with -1.
  EXPECT_EQ(port->GetFileResult(3, 0), -1);
  EXPECT_EQ(test::ReadStored(paths[0]).signatures[0].result, 0);
  // Copied before the folder is removed, since the path is needed again to check that it has gone.
  // Finish leaves the backups in place; removing them is a separate step, so a caller can keep
  // them after a failure.
  const std::u16string backup = port->GetGroup()->GetBackupFolder();
  EXPECT_TRUE(std::filesystem::exists(Utf16ToUtf8(backup)));
  port->RemoveWorkFolder();
  EXPECT_FALSE(std::filesystem::exists(Utf16ToUtf8(backup)));
  port->Release();
}

// The Large font size mode: the windows of the Large sizes, the apply screen's places doubled and
// the sign-in screen's own Large places.
TEST_F(SigninScreens, LargeModeSizesAndPlaces) {
  CGSigninGroup* group = Open(true, Write({SigninFilePlan{}}));
  const int32_t alice = SignIn(group);
  // Set before the dialogs are constructed, so they are laid out in the Large sizes from the
  // start. TearDown puts the mode back.
  CGFontSizeType::SetMode(1);
  // Needs a live window, so the steps below collect the sizes and the comparisons wait until the
  // dialogs have ended.
  const auto clientOf = [](CDialog& d) {
    RECT r{};
    GetClientRect(d.GetSafeHwnd(), &r);
    return SIZE{r.right, r.bottom};
  };
  const auto rectOf = [](CGCore* root, int id) {
    RECT r{};
    CGCast<CGPrimitive>(root->FindById(id))->GetRectInRoot(&r);
    return r;
  };
  SIZE applySize{}, listSize{};
  RECT ok{}, password{};
  Scripted<CSigninDlg> apply(frame_, group, alice, u"Apply signature", u"", true, 0);
  apply.steps = {[&](auto& d) {
    applySize = clientOf(d);
    ok = rectOf(d.GetSigninRoot(), kApplyOkId);
    d.EndDialog(IDCANCEL);
  }};
  apply.DoModal();
  Scripted<CAuthenticateDlg> auth(frame_, group, 3, 3);
  auth.steps = {[&](auto& d) {
    password = rectOf(d.GetAuthenticateRoot(), kAuthPasswordId);
    d.EndDialog(IDCANCEL);
  }};
  auth.DoModal();
  Scripted<CSigninResultDlg> results(frame_, group, u"alice", u"", alice, 0, 0);
  results.steps = {[&](auto& d) {
    listSize = clientOf(d);
    d.EndDialog(IDOK);
  }};
  results.DoModal();
  EXPECT_EQ(applySize.cx, 1008);
  EXPECT_EQ(applySize.cy, 520);
  // Twice the normal place: 120, 185 and a size of 100 by 25 become 240, 370 and 200 by 50.
  EXPECT_EQ(ok.left, 240);
  EXPECT_EQ(ok.top, 370);
  EXPECT_EQ(ok.right - ok.left, 200);
  EXPECT_EQ(ok.bottom - ok.top, 50);
  EXPECT_EQ(password.left, 260);
  EXPECT_EQ(password.top, 160);
  EXPECT_EQ(password.right - password.left, 400);
  EXPECT_EQ(listSize.cx, 1364);
  EXPECT_EQ(listSize.cy, 868);
}

// The signature command end to end: the document's command over the port and the dialogs (run
// here without their windows), the signature read back by the file's own reader, the backups
// removed after success and kept while a file was not saved, and nothing typed left behind.
class CDrivenDialogs : public CSigninCommandDialogs {
 public:
  using CSigninCommandDialogs::CSigninCommandDialogs;
  // Runs after the sign-in and just before Apply, when the group already has its files open. Tests
  // use it to replace a file so that its save fails.
  std::function<void()> beforeSign;
  bool cancelApply = false;  // Cancel in Apply Signature instead of applying
  // Stays false until a sign-in has been run, so a test that expects true also proves that the
  // sign-in dialog was reached.
  bool entriesEmpty = false;
  int runs = 0;
  int checks = 0;

 protected:
  // Stands in for the modal loop: it tells the dialogs apart by their type and works on their
  // roots directly. Dialogs other than sign-in and apply are accepted without a look at them.
  int Run(CDialog& dialog) override {
    ++runs;
    if (auto* auth = dynamic_cast<CAuthenticateDlg*>(&dialog)) {
      CGAuthenticateRoot* root = auth->GetAuthenticateRoot();
      root->GetEntry(kAuthNameId)->SetEditText(u"alice");
      root->GetEntry(kAuthIdId)->SetEditText(u"A-1");
      root->GetEntry(kAuthPasswordId)->SetEditText(u"alice-pw");
      // The entries are read only after this call, since it is what has to empty them.
      const bool done = root->Authenticate();
      entriesEmpty = true;
      for (int id : {kAuthNameId, kAuthIdId, kAuthPasswordId}) {
        CString text;
        root->GetEntry(id)->GetEditText(&text);
        entriesEmpty = entriesEmpty && text.IsEmpty();
      }
      return done ? IDOK : IDCANCEL;
    }
    if (auto* apply = dynamic_cast<CSigninDlg*>(&dialog)) {
      // Typed before a possible cancel too, so a cancelled run also has a comment that must not
      // reach the file.
      apply->GetSigninRoot()->GetCommentEntry()->SetEditText(u"night shift");
      if (cancelApply) return IDCANCEL;
      if (beforeSign) beforeSign();
      apply->GetSigninRoot()->Apply();
      // Returned whatever Apply achieved, so a failed write has to become known in another way
      // than through this answer.
      return IDOK;
    }
    if (dynamic_cast<CSigninObjectDlg*>(&dialog)) ++checks;
    return IDOK;  // the check screen, the results
  }
};

// Connects the document's signature command to the scripted dialogs. It registers itself for the
// whole process and withdraws on destruction, so only one can be in force at a time and it must
// live through the command.
class CSigningHost : public IDataDocCommandHost {
 public:
  explicit CSigningHost(CDrivenDialogs& dialogs) : dialogs_(dialogs) { SetDataDocCommandHost(this); }
  ~CSigningHost() override { SetDataDocCommandHost(nullptr); }
  // Makes a new port for each call, so the recorded kinds also count how many groups a command
  // asked for.
  ISigninGroupPort* GetSigninGroup(int kind) override {
    kinds.push_back(kind);
    return CreateSigninGroupPort(kind);
  }
  SAuthenticateResult ShowAuthenticateDialog(ISigninGroupPort& group, int formatClass, int value) override {
    return dialogs_.ShowAuthenticate(group, formatClass, value);
  }
  // The level and the texts travel by reference, which is how the user's choices get back to the
  // command.
  int ShowSigninDialog(ISigninGroupPort& group, const CString& caption, int userIndex, int& level,
                       CString& texts) override {
    return dialogs_.ShowSignin(group, caption, userIndex, level, texts);
  }
  void ShowSigninResultDialog(ISigninGroupPort& group, int userIndex, int level, const CString& texts) override {
    ++results;
    dialogs_.ShowSigninResult(group, userIndex, level, texts);
  }
  // The document is ignored; the test sets the members in paths beforehand. An empty list answers
  // false.
  bool GetBatchMemberPaths(const CGDataDoc&, std::vector<CString>& out) override {
    out = paths;
    return !out.empty();
  }
  std::vector<CString> paths;
  std::vector<int> kinds;
  int results = 0;

 private:
  // Only a reference, so the dialogs must be declared before the host and outlive it.
  CDrivenDialogs& dialogs_;
};

size_t BackupFolders() {
  size_t n = 0;
  const std::string parent = test::SigninBackupParent();
  // Iterating over a folder that does not exist would throw, so a missing parent counts as no
  // backups.
  if (!std::filesystem::exists(parent)) return 0;
  for (const auto& e : std::filesystem::directory_iterator(parent)) n += e.is_directory() ? 1 : 0;
  return n;
}

TEST_F(SigninScreens, TheSignatureCommandEndToEnd) {
  struct Case {
    const char* what;
    int files;
    // An index from 0: the 1 in the second case means the second of three files. Its expected
    // results are 0 for the saved file and -1 for the other two, and one backup folder remains.
    int failing;  // the file replaced before signing, -1 none
    std::vector<int> results;
    size_t backups;
  } const cases[] = {{"one file", 1, -1, {0}, 0}, {"a batch failing at file 2", 3, 1, {0, -1, -1}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> paths = Write(test::Consecutive(c.files));
    CDrivenDialogs dialogs(frame_);
    if (c.failing >= 0) dialogs.beforeSign = [&] { test::ReplaceBySameBytes(paths[c.failing]); };
    CSigningHost host(dialogs);
    for (const std::string& p : paths) host.paths.emplace_back(Utf8ToUtf16(p));
    // Only the difference counts, since folders from elsewhere may already lie under the same
    // parent.
    const size_t before = BackupFolders();
    {
      // The inner block destroys the document before the files are read back and the backup
      // folders are counted.
      CGDataDoc doc;
      doc.NewDocument();
      // The batch is opened through its last file, while the full list of members comes from the
      // host.
      ASSERT_EQ(doc.LoadDocument(host.paths.back().c_str()), 1);
      doc.ApplySignature();
    }
    EXPECT_EQ(host.kinds, std::vector<int>{1});
    EXPECT_TRUE(dialogs.entriesEmpty);
    // The check screen and the results appear only for more than one file; a single file gets
    // neither.
    EXPECT_EQ(host.results, c.files > 1 ? 1 : 0);
    EXPECT_EQ(dialogs.checks, c.files > 1 ? 1 : 0);
    for (int i = 0; i < c.files; ++i) {
      const test::StoredSigning stored = test::ReadStored(paths[i]);
      ASSERT_TRUE(stored.ok);
      EXPECT_EQ(stored.signatures[0].result, c.results[i]) << i;
    }
    EXPECT_EQ(BackupFolders() - before, c.backups);
  }
}

// Error codes the data document shows.
class CErrorCodes : public IDataDocApplication {
 public:
  // Registers itself like the host above, so it has to exist before the command runs and withdraws
  // at the end of its scope.
  CErrorCodes() { SetDataDocApplication(this); }
  ~CErrorCodes() override { SetDataDocApplication(nullptr); }
  int ShowErrorMessage(int code) override {
    codes.push_back(code);
    return 0;
  }
  std::vector<int> codes;
};

// Reads in binary mode, so no byte is changed on the way. A file that cannot be opened gives an
// empty vector.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Cancel in Apply Signature, for one file and for a batch: no message, every file byte for
// byte as it was, and no backup folder left behind; a signing run that fails still reports it.
TEST_F(SigninScreens, CancelInApplySignatureShowsNothingAndChangesNothing) {
  // One file and a batch differ in the screens they pass through, so cancelling is tried for both.
  for (int files : {1, 3}) {
    SCOPED_TRACE(files);
    const std::vector<std::string> paths = Write(test::Consecutive(files));
    std::vector<std::vector<uint8_t>> before;
    for (const std::string& p : paths) before.push_back(FileBytes(p));
    CDrivenDialogs dialogs(frame_);
    dialogs.cancelApply = true;
    CSigningHost host(dialogs);
    for (const std::string& p : paths) host.paths.emplace_back(Utf8ToUtf16(p));
    CErrorCodes errors;
    const size_t folders = BackupFolders();
    {
      CGDataDoc doc;
      doc.NewDocument();
      ASSERT_EQ(doc.LoadDocument(host.paths.back().c_str()), 1);
      doc.ApplySignature();
    }
    // Cancelling is not an error, so no code may be shown; the last part of this test shows that a
    // failed write does bring one.
    EXPECT_TRUE(errors.codes.empty());
    EXPECT_EQ(host.results, 0);
    for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(FileBytes(paths[i]), before[i]) << i;
    EXPECT_EQ(BackupFolders(), folders);
  }
  // One file replaced while the screen is open: the write fails and says so.
  const std::vector<std::string> paths = Write(test::Consecutive(1));
  CDrivenDialogs dialogs(frame_);
  // A single file has no results screen, so the failure can reach the user only as the error code
  // checked at the end.
  dialogs.beforeSign = [&] { test::ReplaceBySameBytes(paths[0]); };
  CSigningHost host(dialogs);
  host.paths.emplace_back(Utf8ToUtf16(paths[0]));
  CErrorCodes errors;
  {
    CGDataDoc doc;
    doc.NewDocument();
    ASSERT_EQ(doc.LoadDocument(host.paths.back().c_str()), 1);
    doc.ApplySignature();
  }
  EXPECT_EQ(errors.codes, std::vector<int>{2});
}

// Each dialog against its reviewed image (OST_WRITE_GOLDEN=1 writes them).
TEST_F(SigninScreens, GoldenImages) {
  // The files under a fixed folder of the same name wherever the test runs.
  const std::vector<std::string> written = Write(test::Consecutive(2));
  // The working directory belongs to the whole process, so it is remembered here and restored on
  // leaving the test.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::create_directories(files_.Folder() + "/records");
  std::filesystem::current_path(files_.Folder());
  std::vector<std::string> paths;
  for (size_t i = 0; i < written.size(); ++i) {
    // The relative name keeps the changing temporary folder out of the paths the dialogs receive,
    // so the images do not depend on where the test runs.
    const std::string name = "records/f" + std::to_string(i) + ".nkt";
    std::filesystem::rename(written[i], name);
    paths.push_back(name);
  }
  struct Back {
    std::filesystem::path to;
    // A destructor restores the directory even when a failed ASSERT leaves the test early.
    ~Back() { std::filesystem::current_path(to); }
  } back{before};
  CGSigninGroup* group = Open(true, paths);
  const int32_t alice = SignIn(group);
  test::TempFolder out{"signin_golden"};
  const auto check = [&](CDialog& d, const std::string& name) { test::ExpectDialogGolden(desktop_, d, name, out); };
  {
    Scripted<CAuthenticateDlg> d(frame_, group, 3, 3);
    d.steps = {[&](auto& self) {
      Type(self.GetAuthenticateRoot()->GetEntry(kAuthNameId), u"alice");
      Type(self.GetAuthenticateRoot()->GetEntry(kAuthPasswordId), u"secret");
      // Draws the typed text before the image is taken. The password entry is a masked one, so its
      // text should not be readable in the image.
      self.GetAuthenticateRoot()->Redraw();
      check(self, "signin_authenticate");
      self.EndDialog(IDCANCEL);
    }};
    d.DoModal();
  }
  {
    Scripted<CSigninDlg> d(frame_, group, alice, u"Apply signature[f1.nkt]", u"", true, 0);
    d.steps = {[&](auto& self) {
      Type(self.GetSigninRoot()->GetCommentEntry(), u"Checked by the night shift");
      self.GetSigninRoot()->Redraw();
      check(self, "signin_apply");
      self.EndDialog(IDCANCEL);
    }};
    d.DoModal();
  }
  {
    // Has to come before the signing below: once level 0 is signed, the group is no longer in the
    // state the check screen is meant to show.
    Scripted<CSigninObjectDlg> d(frame_, group, u"alice", u"Checked", alice, 0, 0);
    d.steps = {[&](auto& self) {
      check(self, "signin_check");
      self.EndDialog(IDCANCEL);
    }};
    d.DoModal();
  }
  // The results image needs a finished run, so the files are really signed here.
  EXPECT_EQ(group->Sign(alice, 0, 0, u"Checked", 0), kSigninOk);
  {
    Scripted<CSigninResultDlg> d(frame_, group, u"alice", u"Checked", alice, 0, 0);
    d.steps = {[&](auto& self) {
      check(self, "signin_results");
      self.EndDialog(IDOK);
    }};
    d.DoModal();
  }
  // Left to TearDown, this would come after the working directory has been restored, when
  // "records/f0.nkt" no longer leads to the file.
  group->CloseFiles();  // while the relative paths still name the files
}

}  // namespace
}  // namespace ost
