// The signing screens: "Signature" (sign-in), "Apply signature", "Check signature files" and
// "Signature results", each a CDialog that hosts one root over a sign-in group (not owned).
//
//   CAuthenticateDlg auth(owner, group, attemptLimit, failureLimit);
//   auth.DoModal();                        // IDOK after a sign-in or the last allowed attempt
//   auth.GetSignInNumber(); auth.IsUserDisabled();
//   CSigninDlg apply(owner, group, signinNumber, title, extra, utf8Comments, codePage);
//   apply.DoModal(); apply.GetResult();    // 1 one file signed, 2 it failed, 3 several files run
//   CSigninResultDlg(owner, group, user, comment, signinNumber, level, verdict).DoModal();
//
// Boxes go through the screens' message port (ScreenMessages.h). The typed user ID and password live in the entries only
// while the dialog is up: each attempt wipes its copies, and the entries are wiped as the window
// goes. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/CString.h"
#include "screens/ScreenMessages.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/Root.h"

namespace ost {

class CGSigninGroup;
class CGSkText;
class CGSkRadioBox;
class CGSheetArray;
class CGSkDynSheet;

// Error-box codes of the signing screens.
enum ESigninBox : int {
  kSigninBoxNotRegistered = 23,
  kSigninBoxAttemptsUsed = 25,
  kSigninBoxUserDisabled = 26,
  kSigninBoxKdcProblem = 28,
  kSigninBoxSignThis = 33,
  kSigninBoxCancel = 34,
  kSigninBoxPreauthentication = 37,
  kSigninBoxPreauthenticationCross = 59,
  kSigninBoxKdcProblemCross = 60,
};

// The box that answers a failed sign-in (23 for a wrong password, a missing or disabled user
// alike; the Kerberos failures their own).
int SigninFailureBox(int32_t result);


// Element ids.
inline constexpr int kAuthNameId = 1026;
inline constexpr int kAuthIdId = 1027;
inline constexpr int kAuthPasswordId = 1028;
inline constexpr int kAuthOkId = 1029;
inline constexpr int kAuthCancelId = 1030;
inline constexpr int kAuthIdLabelId = 1032;
inline constexpr int kApplyLevelBoxId = 1025;
inline constexpr int kApplyVerdictBoxId = 1026;
inline constexpr int kApplyUserId = 1027;
inline constexpr int kApplyCommentId = 1028;
inline constexpr int kApplyLevelButtonId = 1029;  // + level
inline constexpr int kApplyOkId = 1038;
inline constexpr int kApplyCancelId = 1039;
inline constexpr int kSigninListId = 1025;
inline constexpr int kSigninListNameId = 1026;
inline constexpr int kSigninListSecondId = 1027;  // "Signature" or "Result"
inline constexpr int kSigninListInfoId = 1028;
inline constexpr int kSigninListOkId = 1040;
inline constexpr int kSigninListCancelId = 1041;

// ---- "Signature": the sign-in

class CGAuthenticateRoot : public CGSkRoot {
  CG_CLASS(CGAuthenticateRoot, CGSkRoot)

 public:
  CGAuthenticateRoot(CGCore* parent, CGSigninGroup* group, int attemptLimit, int failureLimit);

  void Build() override;
  void Layout() override;
  int SetFontSize(int size) override;
  int GetFontSize() const { return fontSize_; }
  // Enter runs OK, Escape Cancel, then the root's own key handling.
  void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;

  // One attempt with the entries' texts: true when the dialog is to close (signed in, or the
  // attempts are used up).
  bool Authenticate();
  // Empties the three entries, overwriting what they held.
  void WipeEntries();

  int GetSignInNumber() const { return signinNumber_; }
  int GetFailureCount() const { return failures_; }
  bool IsUserDisabled() const { return userDisabled_; }
  CGSkText* GetEntry(int id) const;

 private:
  int signinNumber_ = -1;
  int failures_ = 0;
  int attemptLimit_;
  int failureLimit_;
  bool userDisabled_ = false;
  CGSigninGroup* group_;
  int fontSize_;
};

class CAuthenticateDlg : public CDialog {
 public:
  CAuthenticateDlg(HWND parent, CGSigninGroup* group, int attemptLimit, int failureLimit);
  ~CAuthenticateDlg() override;

  int GetSignInNumber() const { return root_ ? root_->GetSignInNumber() : -1; }
  bool IsUserDisabled() const { return root_ && root_->IsUserDisabled(); }
  CGAuthenticateRoot* GetAuthenticateRoot() const { return root_; }

 protected:
  bool OnInitDialog() override;
  bool TakesKey(uint32_t virtualKey) const override;
  void OnDestroy() override;

 private:
  CGAuthenticateRoot* root_;
};

// ---- "Apply signature"

class CGSigninRoot : public CGSkRoot {
  CG_CLASS(CGSigninRoot, CGSkRoot)

 public:
  CGSigninRoot(CGCore* parent, CGSigninGroup* group, int signinNumber, const CString& extra, bool utf8Comments,
               uint32_t codePage);

  void Build() override;
  void Layout() override;
  void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
  // The levels the user may still sign, the lowest chosen; the file's level names.
  void InitLevels();
  // The comment limit on the comment entry.
  void LimitComment();
  // OK: confirms, signs and ends the dialog; stays open when the user did not go on.
  void Apply();

  int GetResult() const override { return result_; }
  int GetLevel() const { return level_; }
  int GetVerdictValue() const;
  const CString& GetUserName() const { return userName_; }
  CString GetCommentText() const;
  CGSkText* GetCommentEntry() const { return comment_; }
  CGSkRadioBox* GetLevelBox() const { return levels_; }
  CGSkRadioBox* GetVerdictBox() const { return verdicts_; }
  CGSigninGroup* GetGroup() const { return group_; }
  int GetSigninNumber() const { return signinNumber_; }

  // Asks whether to sign (the question box for one file, the check screen for several); set by
  // the dialog.
  std::function<bool()> confirm;
  // The window title while signing.
  std::function<void(const CString&)> setTitle;

 private:
  int result_ = 0;
  int signinNumber_;
  CString extra_;
  CGSigninGroup* group_;
  int level_ = -1;
  int verdict_ = 0;
  CString comment_text_;
  CString userName_;
  bool utf8Comments_;
  uint32_t codePage_;
  CGSkText* comment_ = nullptr;
  CGSkRadioBox* levels_ = nullptr;
  CGSkRadioBox* verdicts_ = nullptr;
};

class CSigninDlg : public CDialog {
 public:
  CSigninDlg(HWND parent, CGSigninGroup* group, int signinNumber, const CString& title, const CString& extra,
             bool utf8Comments, uint32_t codePage);
  ~CSigninDlg() override;

  int GetResult() const { return root_ ? root_->GetResult() : 0; }
  CString GetUserName() const { return root_ ? root_->GetUserName() : CString(); }
  CString GetComment() const { return root_ ? root_->GetCommentText() : CString(); }
  int GetLevel() const { return root_ ? root_->GetLevel() : -1; }
  int GetVerdict() const { return root_ ? root_->GetVerdictValue() : -1; }
  CGSigninRoot* GetSigninRoot() const { return root_; }
  const CString& GetTitle() const { return title_; }
  // How the check screen is run over this one (DoModal when not set).
  void SetDialogRunner(std::function<int(CDialog&)> run) { runDialog_ = std::move(run); }

 protected:
  bool OnInitDialog() override;
  bool TakesKey(uint32_t virtualKey) const override;
  // Escape and the close box: "Do you want to cancel?", and only OK ends the dialog.
  void OnCancel() override;
  // The confirmation before signing: box 33 for one file, the check screen for several.
  virtual bool Confirm();

 private:
  CString title_;
  CGSigninRoot* root_;
  std::function<int(CDialog&)> runDialog_;
};

// ---- "Check signature files" and "Signature results": what is (to be) signed, file by file

class CGSigninListRoot : public CGSkRoot {
  CG_CLASS(CGSigninListRoot, CGSkRoot)

 public:
  // `results`: the results screen (one Close button, the files' outcomes), else the check screen.
  CGSigninListRoot(CGCore* parent, CGSigninGroup* group, bool results);

  using CGSkRoot::Build;
  void Build(const CString& userName, const CString& comment, int signinNumber, int level, int verdict);
  void FillRows(int signinNumber, int level);

  CGSkDynSheet* GetSheet() const { return sheet_; }
  // Columns kSigninListNameId, kSigninListSecondId, kSigninListInfoId (null when absent).
  CGSheetArray* GetColumn(int id) const;
  // The value texts in table order: user, level, verdict, comment, folder.
  CString GetValueText(int index) const;

 private:
  CGSigninGroup* group_;
  bool results_;
  CGSkDynSheet* sheet_ = nullptr;
  CGSheetArray* columns_[3]{};
  CGPrimitive* values_[5]{};
};

class CGSigninObjectRoot : public CGSigninListRoot {
  CG_CLASS(CGSigninObjectRoot, CGSigninListRoot)

 public:
  CGSigninObjectRoot(CGCore* parent, CGSigninGroup* group) : CGSigninListRoot(parent, group, false) {}
};

class CGSigninResultRoot : public CGSigninListRoot {
  CG_CLASS(CGSigninResultRoot, CGSigninListRoot)

 public:
  CGSigninResultRoot(CGCore* parent, CGSigninGroup* group) : CGSigninListRoot(parent, group, true) {}
};

class CSigninListDlg : public CDialog {
 public:
  ~CSigninListDlg() override;
  CGSigninListRoot* GetListRoot() const { return root_; }

 protected:
  CSigninListDlg(int templateId, HWND parent, CGSigninListRoot* root, unsigned captionId);
  bool OnInitDialog() override;

 private:
  CGSigninListRoot* root_;
  unsigned captionId_;
};

class CSigninObjectDlg : public CSigninListDlg {
 public:
  CSigninObjectDlg(HWND parent, CGSigninGroup* group, const CString& userName, const CString& comment,
                   int signinNumber, int level, int verdict);
};

class CSigninResultDlg : public CSigninListDlg {
 public:
  CSigninResultDlg(HWND parent, CGSigninGroup* group, const CString& userName, const CString& comment,
                   int signinNumber, int level, int verdict);
};

}  // namespace ost
