// The signing screens bound to the data document's signature command: a sign-in group behind
// the command's group port, and the three dialog calls of the command host.
//
//   ISigninGroupPort* group = CreateSigninGroupPort(kind);   // 0 continuous, 1 batch
//   CSigninCommandDialogs dialogs(owner);                     // the host forwards its calls here
//   dialogs.ShowAuthenticate(*group, formatClass, failureLimit);
//
// The port answers the sign-in number as the user index; it keeps each file's level states as
// the files are closed, so the command can still read them afterwards (a file that failed to
// close counts as not saved). Release disposes the group and deletes the port.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/document/DocumentCommands.h"
#include "platform/MessageBox.h"
#include "ui/dialog/Dialog.h"
#include "signature/SigninRecords.h"

namespace ost {

class CGSigninGroup;

// Whether a file's signatures keep UTF-8 comments: the block-structured families 0x11 to 0x14
// and 0x16, not a ".TLK" link.
bool SigninCommentsAreUtf8(const CString& path);

class CSigninGroupPort : public ISigninGroupPort {
 public:
  // The port owns the group's use: Release disposes it.
  explicit CSigninGroupPort(CGSigninGroup* group);
  ~CSigninGroupPort() override;

  int Begin(const std::vector<CString>& paths, int& value) override;
  // The user's name and level mask; the user ID stays in the group.
  void GetUser(int userIndex, CString& name, CString& id, uint32_t& rights) override;
  SSignLevelState GetLevel(int level) override;
  int GetFileCount() override;
  // The file's state of the level (0 signed and saved, 1 not saved, 2 not added); -1 unknown.
  int GetFileResult(int file, int level) override;
  void Finish() override;
  void Release() override;
  void RemoveWorkFolder() override;

  CGSigninGroup* GetGroup() const { return group_; }
  bool CommentsAreUtf8() const { return utf8_; }
  void SetSigninNumber(int number) { signinNumber_ = number; }
  int GetSigninNumber() const { return signinNumber_; }

  // What the last "Apply signature" dialog chose, for the results screen.
  CString userName, comment;
  int verdict = 0;
  int level = -1;

 private:
  CGSigninGroup* group_;
  bool utf8_ = false;
  int signinNumber_ = -1;
  // States per file and level, kept from the moment the files are closed.
  std::vector<std::array<int32_t, kSigninLevelCount>> closedStates_;
};

// A port over a new group of the kind (0 continuous, 1 batch); null when none can be had.
CSigninGroupPort* CreateSigninGroupPort(int kind);

// The dialog calls of the command host for a group made by CreateSigninGroupPort.
class CSigninCommandDialogs {
 public:
  explicit CSigninCommandDialogs(HWND owner) : owner_(owner) {}
  virtual ~CSigninCommandDialogs() = default;

  // The attempt limit is the document's format class (3, 5, or 0); `failureLimit` the files'.
  SAuthenticateResult ShowAuthenticate(ISigninGroupPort& group, int formatClass, int failureLimit);
  // 1 one file signed, 2 it failed, 3 several files run, 0 cancelled. `texts` gets the comment,
  // `level` the level chosen.
  int ShowSignin(ISigninGroupPort& group, const CString& caption, int userIndex, int& level, CString& texts);
  void ShowSigninResult(ISigninGroupPort& group, int userIndex, int level, const CString& texts);

 protected:
  // Runs one of the dialogs modally (tests drive them here).
  virtual int Run(CDialog& dialog) { return dialog.DoModal(); }

 private:
  HWND owner_;
};

}  // namespace ost
