/*
 * Stores and reads an application's settings as registry values, and keeps the live profile
 * objects in a chain whose head is the current one. Each get or set call opens the section key
 * again through GetSectionKey, which itself goes through GetAppRegistryKey, does its work and lets
 * KeyCloser close the key. SetRegistryKey has to come first, because with an empty registry key
 * the reads answer defaults and the writes fail. The mutex guards the chain alone, not the names
 * inside an object. The free functions at the end convert between stored bytes and values, and do
 * not trust the stored type or size.
 */
#include "platform/Profile.h"

#include <algorithm>
#include <mutex>

namespace ost {

namespace {

std::mutex g_profileMutex;
CWinAppProfile* g_current = nullptr;

// Closes a key when it leaves scope.
struct KeyCloser {
  // Null is allowed and means nothing to close, so the result of GetSectionKey can be wrapped
  // before it is checked.
  HKEY key;
  ~KeyCloser() {
    if (key) RegCloseKey(key);
  }
};

}  // namespace

CWinAppProfile::CWinAppProfile(const char16_t* appName) : appName_(appName), profileName_(appName) {
  std::lock_guard lock(g_profileMutex);
  // Linking and the change of head happen under one lock, so two objects built at once cannot both
  // take the same predecessor and drop one from the chain.
  previous_ = g_current;
  g_current = this;
}

CWinAppProfile::~CWinAppProfile() {
  std::lock_guard lock(g_profileMutex);
  if (g_current == this) {
    g_current = previous_;
    return;
  }
  // Not the newest: unlink it from the chain of older ones.
  for (CWinAppProfile* p = g_current; p; p = p->previous_) {
    if (p->previous_ == this) {
      p->previous_ = previous_;
      break;
    }
  }
}

CWinAppProfile* AfxGetAppProfile() {
  std::lock_guard lock(g_profileMutex);
  return g_current;
}

void CWinAppProfile::SetRegistryKey(const char16_t* registryKey) {
  // The profile name is reset too, so a SetProfileName made before this call is lost.
  registryKey_ = registryKey;
  profileName_ = appName_;
}

HKEY CWinAppProfile::GetAppRegistryKey() {
  if (registryKey_.IsEmpty() || profileName_.IsEmpty()) return nullptr;
  HKEY software = nullptr;
  // Every level is created when missing, so even a read such as GetProfileInt can leave new, empty
  // keys in the registry.
  if (RegCreateKeyEx(HKEY_CURRENT_USER, u"Software", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr,
                     &software, nullptr) != 0)
    return nullptr;
  // The parent may be closed on return while the child stays open, because a handle holds its own
  // hive and path.
  KeyCloser closeSoftware{software};
  HKEY company = nullptr;
  if (RegCreateKeyEx(software, registryKey_, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr,
                     &company, nullptr) != 0)
    return nullptr;
  KeyCloser closeCompany{company};
  HKEY app = nullptr;
  if (RegCreateKeyEx(company, profileName_, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr, &app,
                     nullptr) != 0)
    return nullptr;
  return app;
}

HKEY CWinAppProfile::GetSectionKey(const char16_t* section) {
  if (!section) return nullptr;
  HKEY app = GetAppRegistryKey();
  if (!app) return nullptr;
  KeyCloser closeApp{app};
  HKEY key = nullptr;
  if (RegCreateKeyEx(app, section, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr, &key, nullptr) !=
      0)
    return nullptr;
  return key;
}

unsigned CWinAppProfile::GetProfileInt(const char16_t* section, const char16_t* entry, int defaultValue) {
  KeyCloser key{GetSectionKey(section)};
  uint32_t value = 0;
  // A default of -1 comes back as 4294967295; callers that want a signed number cast it back.
  if (!key.key || !RegQueryDword(key.key, entry, value)) return static_cast<unsigned>(defaultValue);
  return value;
}

CString CWinAppProfile::GetProfileString(const char16_t* section, const char16_t* entry, const char16_t* defaultValue) {
  KeyCloser key{GetSectionKey(section)};
  CString text;
  if (!key.key || !RegQueryString(key.key, entry, text)) return CString(defaultValue);
  return text;
}

bool CWinAppProfile::GetProfileBinary(const char16_t* section, const char16_t* entry, std::vector<uint8_t>& data) {
  data.clear();
  KeyCloser key{GetSectionKey(section)};
  if (!key.key) return false;
  uint32_t type = 0, size = 0;
  // With no data buffer this call reports only type and size, which lets the buffer be sized
  // before the real read.
  if (RegQueryValueEx(key.key, entry, nullptr, &type, nullptr, &size) != 0 || type != REG_BINARY) return false;
  data.resize(size);
  if (RegQueryValueEx(key.key, entry, nullptr, &type, data.data(), &size) != 0) {
    data.clear();
    return false;
  }
  // The value can shrink between the two queries, and the second one reports the size really
  // copied. If it grew, that query fails and the data is cleared.
  data.resize(size);
  return true;
}

bool CWinAppProfile::WriteProfileInt(const char16_t* section, const char16_t* entry, int value) {
  if (!entry) return false;
  KeyCloser key{GetSectionKey(section)};
  if (!key.key) return false;
  const uint32_t v = static_cast<uint32_t>(value);
  // The bytes are laid out lowest first whatever the machine's own order: 258 becomes 02 01 00 00,
  // which RegQueryDword puts together again.
  const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                            static_cast<uint8_t>(v >> 24)};
  return RegSetValueEx(key.key, entry, 0, REG_DWORD, bytes, 4) == 0;
}

bool CWinAppProfile::WriteProfileString(const char16_t* section, const char16_t* entry, const char16_t* value) {
  if (!section) return false;
  // Handled before GetSectionKey is called, since that would create the very section that is to be
  // deleted.
  if (!entry) {
    KeyCloser app{GetAppRegistryKey()};
    return app.key && RegDeleteTree(app.key, section) == 0;
  }
  KeyCloser key{GetSectionKey(section)};
  if (!key.key) return false;
  // Deleting an entry that does not exist gives false.
  if (!value) return RegDeleteValue(key.key, entry) == 0;
  const std::vector<uint8_t> bytes = RegStringBytes(value);
  return RegSetValueEx(key.key, entry, 0, REG_SZ, bytes.data(), static_cast<uint32_t>(bytes.size())) == 0;
}

bool CWinAppProfile::WriteProfileBinary(const char16_t* section, const char16_t* entry, const void* data,
                                        uint32_t size) {
  if (!entry) return false;
  KeyCloser key{GetSectionKey(section)};
  if (!key.key) return false;
  return RegSetValueEx(key.key, entry, 0, REG_BINARY, static_cast<const uint8_t*>(data), size) == 0;
}

std::vector<uint8_t> RegStringBytes(const char16_t* text) {
  std::vector<uint8_t> bytes;
  // Null is treated as empty text and gives just the two NUL bytes; u"A" gives 41 00 00 00.
  for (const char16_t* p = text ? text : u"";; ++p) {
    bytes.push_back(static_cast<uint8_t>(*p & 0xFF));
    bytes.push_back(static_cast<uint8_t>(*p >> 8));
    if (*p == 0) break;
  }
  return bytes;
}

bool RegQueryString(HKEY key, const char16_t* name, CString& text) {
  uint32_t type = 0, size = 0;
  if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != 0 || (type != REG_SZ && type != REG_EXPAND_SZ))
    return false;
  std::vector<uint8_t> bytes(size);
  if (size && RegQueryValueEx(key, name, nullptr, &type, bytes.data(), &size) != 0) return false;
  std::u16string s;
  // The i + 1 bound drops an odd last byte, so five stored bytes give at most two characters.
  for (size_t i = 0; i + 1 < std::min<size_t>(size, bytes.size()); i += 2) {
    const char16_t c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (c == 0) break;
    s += c;
  }
  text = CString(std::move(s));
  return true;
}

bool RegQueryDword(HKEY key, const char16_t* name, uint32_t& value) {
  uint32_t type = 0;
  uint8_t bytes[4] = {};
  uint32_t size = sizeof bytes;
  if (RegQueryValueEx(key, name, nullptr, &type, bytes, &size) != 0 || type != REG_DWORD || size != 4) return false;
  // The top byte is widened to unsigned before the shift, since 0x80 << 24 does not fit a signed
  // int.
  value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (uint32_t{bytes[3]} << 24);
  return true;
}

}  // namespace ost
