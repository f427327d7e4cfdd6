// The MFC application profile on the registry: SetRegistryKey, GetAppRegistryKey and the
// GetProfile.../WriteProfile... calls, with MFC's key layout
// HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>.
//
// CWinAppProfile carries what CWinApp carries for this: the application name, the registry key
// and the profile name. The application object derives from it (or holds one); the newest
// instance alive is the one AfxGetAppProfile answers, as AfxGetApp answers the application.
//
// Differences from MFC: without a registry key there is no INI-file fall-back: reads give their
// defaults and writes fail. GetProfileInt answers the default for a value that is not a REG_DWORD.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/CString.h"
#include "platform/Registry.h"

namespace ost {

class CWinAppProfile {
 public:
  explicit CWinAppProfile(const char16_t* appName = u"");
  virtual ~CWinAppProfile();
  CWinAppProfile(const CWinAppProfile&) = delete;
  CWinAppProfile& operator=(const CWinAppProfile&) = delete;

  // Sets the registry key (the maker's name) and makes the profile name the application name,
  // as MFC does; SetProfileName may replace it afterwards.
  void SetRegistryKey(const char16_t* registryKey);
  void SetProfileName(const char16_t* profileName) { profileName_ = profileName; }
  const CString& GetRegistryKeyName() const { return registryKey_; }
  const CString& GetProfileName() const { return profileName_; }
  const CString& GetAppName() const { return appName_; }

  // HKEY_CURRENT_USER\Software\<registry key>\<profile name>, created when missing and opened
  // for reading and writing; null when no registry key is set or it cannot be opened. The
  // caller closes the key.
  HKEY GetAppRegistryKey();
  // The section's key below it, created when missing; null as above.
  HKEY GetSectionKey(const char16_t* section);

  unsigned GetProfileInt(const char16_t* section, const char16_t* entry, int defaultValue);
  CString GetProfileString(const char16_t* section, const char16_t* entry, const char16_t* defaultValue = nullptr);
  bool GetProfileBinary(const char16_t* section, const char16_t* entry, std::vector<uint8_t>& data);
  bool WriteProfileInt(const char16_t* section, const char16_t* entry, int value);
  // A null entry deletes the section; a null value deletes the entry.
  bool WriteProfileString(const char16_t* section, const char16_t* entry, const char16_t* value);
  bool WriteProfileBinary(const char16_t* section, const char16_t* entry, const void* data, uint32_t size);

 private:
  CString appName_;
  CString registryKey_;
  CString profileName_;
  CWinAppProfile* previous_ = nullptr;
};

// The application's profile (the newest CWinAppProfile alive), or null.
CWinAppProfile* AfxGetAppProfile();

// Helpers for string values with their Windows byte layout (UTF-16LE with the NUL).
std::vector<uint8_t> RegStringBytes(const char16_t* text);
// Reads a REG_SZ or REG_EXPAND_SZ value; false when it is missing or of another type. The text
// ends at its first NUL and never runs past the stored bytes.
bool RegQueryString(HKEY key, const char16_t* name, CString& text);
// Reads a REG_DWORD value; false when it is missing or of another type or size.
bool RegQueryDword(HKEY key, const char16_t* name, uint32_t& value);

}  // namespace ost
