// The password of the automatic print/convert settings.
//
// The manager holds the stored form of the password in force and keeps it in the password file
// " OstPrintServer.user" of the Config folder (mode 0660, the service's group). Two stored forms
// are read, told apart by their length:
// - exactly 16 bytes: the MD5 digest of the password's UTF-16LE units and their NUL (files of
//   older installations, and the initial password in memory);
// - a crypt(3) text (yescrypt, "$y$..."), salted and slow: what every save writes.
// A file in neither form matches no password.
//
// While no password file exists the initial password is in force: the installation's setting
// that LoadDefaultSettingsPassword reads. The password itself is never logged, shown or stored.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "platform/CString.h"

namespace ost {

inline constexpr int kMaxPasswordLength = 30;
inline constexpr int kMinNewPasswordLength = 6;

// Results of Change, in the order they are tested.
enum PasswordChangeResult : int {
  kPasswordChanged = 0,
  kPasswordConfirmMismatch = 1,  // new and confirmation differ
  kPasswordBadLength = 2,        // new shorter than 6 or longer than 30 characters
  kPasswordNotAlphanumeric = 3,  // new holds a character other than 0-9, A-Z, a-z
  kPasswordIncorrect = 4,        // the current password does not match
  kPasswordNotSaved = 5,         // new equals the current one, or the file could not be written
};

class CPasswordManager {
 public:
  // The process's manager on the shared password file, loaded on first use.
  static CPasswordManager& GetInstance();

  // A manager on a given file and initial password (the instance uses the shared ones).
  CPasswordManager(CString passwordFile, CString initialPassword);
  virtual ~CPasswordManager();

  // Reads the password file; the initial password when there is none.
  void Load();
  // True when the text is the password in force; false for a text over 30 characters.
  bool Verify(const CString& text) const;
  // Makes the text the password in force and writes the file; on failure the previous password
  // stays in force and false is answered.
  bool Save(const CString& text);
  // One of PasswordChangeResult.
  int Change(const CString& current, const CString& newPassword, const CString& confirmation);

 private:
  CString file_;
  CString initial_;
  mutable std::mutex lock_;
  std::string held_;  // the stored form in force
};

// The 16-byte digest of the older stored form.
std::string LegacyPasswordDigest(const CString& text);

}  // namespace ost
