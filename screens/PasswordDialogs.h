// The settings password dialogs: "Input Password", which ends with IDOK only for the password in
// force, and "Change Password", reached from it. Both work on a CPasswordManager (the process's
// by default) and show their boxes through the screens' message port (ScreenMessages.h).
//
//   CZRLoginDialog login(owner);
//   if (login.DoModal() == IDOK) ...   // open the settings
//
// The typed passwords are wiped from the entries as the dialog ends. UI thread only.
#pragma once

#include <functional>

#include "platform/CString.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/Root.h"

namespace ost {

class CPasswordManager;
class CGSkText;

// Error-box codes of the password dialogs.
enum EPasswordBox : int {
  kPasswordBoxChanged = 62,
  kPasswordBoxIncorrect = 66,
  kPasswordBoxMismatch = 67,
  kPasswordBoxPrevious = 68,
  kPasswordBoxAlphanumeric = 69,
  kPasswordBoxLength = 70,
};
// The box of a CPasswordManager::Change result.
int PasswordChangeBox(int result);

inline constexpr int kLoginEntryId = 1026;
inline constexpr int kLoginOkId = 1027;
inline constexpr int kLoginChangeId = 1028;
inline constexpr int kLoginCancelId = 1029;
inline constexpr int kChangeCurrentId = 1026;
inline constexpr int kChangeNewId = 1028;
inline constexpr int kChangeConfirmId = 1030;
inline constexpr int kChangeOkId = 1031;
inline constexpr int kChangeCancelId = 1032;

class CGZRLoginRoot : public CGSkRoot {
  CG_CLASS(CGZRLoginRoot, CGSkRoot)

 public:
  CGZRLoginRoot(CGCore* parent, CPasswordManager& manager);
  void Build() override;
  void Layout() override;
  // The entry's text against the password in force: true ends the dialog with IDOK; else box 66
  // and the text stays.
  bool OnLoginOk();
  // The change dialog; after IDOK the entry is emptied.
  void OnLoginChange();
  CGSkText* GetEntry() const { return entry_; }
  void WipeEntries();

  // Runs the change dialog; set by the shell (tests script it).
  std::function<int()> runChange;

 private:
  CPasswordManager& manager_;
  CGSkText* entry_ = nullptr;
};

class CZRLoginDialog : public CDialog {
 public:
  explicit CZRLoginDialog(HWND parent, CPasswordManager* manager = nullptr);
  ~CZRLoginDialog() override;
  CGZRLoginRoot* GetLoginRoot() const { return root_; }

 protected:
  bool OnInitDialog() override;
  // Enter checks the entry as the OK button does.
  void OnOK() override;
  void OnDestroy() override;
  // The change dialog over this one.
  virtual int RunChangeDialog();

 private:
  CPasswordManager& manager_;
  CGZRLoginRoot* root_;
};

class CGZRChangePasswordRoot : public CGSkRoot {
  CG_CLASS(CGZRChangePasswordRoot, CGSkRoot)

 public:
  CGZRChangePasswordRoot(CGCore* parent, CPasswordManager& manager);
  void Build() override;
  void Layout() override;
  // Change with the three entries and the result's box; true for a changed password.
  bool ApplyPasswordChange();
  CGSkText* GetEntry(int id) const;
  void WipeEntries();

 private:
  CPasswordManager& manager_;
};

class CZRChangePasswordDialog : public CDialog {
 public:
  explicit CZRChangePasswordDialog(HWND parent, CPasswordManager* manager = nullptr);
  ~CZRChangePasswordDialog() override;
  CGZRChangePasswordRoot* GetChangeRoot() const { return root_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnDestroy() override;

 private:
  CGZRChangePasswordRoot* root_;
};

}  // namespace ost
