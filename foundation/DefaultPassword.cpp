#include "foundation/DefaultPassword.h"

#include <vector>

#include "foundation/ByteOrder.h"
#include "foundation/TextScrambler.h"
#include "platform/LastError.h"
#include "platform/Registry.h"

namespace ost {

namespace {

constexpr char16_t kInstallKey[] = u"SOFTWARE\\Tarvesko\\QUMBRAX+ STANDARD\\Ostrevan";
constexpr char16_t kValueName[] = u"DefaultSettingsPassword";
// The built-in default, scrambled.
constexpr char kBuiltInDefault[] = "_112_nytdK-dsM60o0spc9c";
// Room for the longest scrambled form and its terminator.
constexpr uint32_t kMaxFormUnits = 16 * (kMaxScrambledTextBytes + 1) / 11 + 24;

// The installation's scrambled form as bytes: empty when the value is missing, false when it is
// there but is no text the scrambler could have written.
bool ReadInstalledForm(std::vector<char>& form) {
  form.clear();
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kInstallKey, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) return true;
  uint8_t data[kMaxFormUnits * 2];
  uint32_t size = sizeof data;
  uint32_t type = REG_NONE;
  const LSTATUS status = RegQueryValueEx(key, kValueName, nullptr, &type, data, &size);
  RegCloseKey(key);
  if (status == static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND)) return true;
  if (status != ERROR_SUCCESS || type != REG_SZ) return false;
  for (uint32_t i = 0; i + 1 < size; i += 2) {
    const char16_t c = LoadLE16(&data[i]);
    if (c == 0) break;
    if (c > 0x7E || c < 0x20) return false;  // the forms are printable ASCII
    form.push_back(static_cast<char>(c));
  }
  if (form.empty()) return false;
  form.push_back('\0');
  return true;
}

}  // namespace

bool LoadDefaultSettingsPassword(CString& password) {
  std::vector<char> form;
  if (!ReadInstalledForm(form)) return false;
  const char* text = form.empty() ? kBuiltInDefault : form.data();
  std::vector<char16_t> wide(kMaxScrambledTextBytes + 1);
  if (UnscrambleToWide(text, wide.data(), wide.size()) != 0) return false;
  password = CString(wide.data());
  return true;
}

}  // namespace ost
