/*
 * Reads an install folder from the registry and turns dotted version texts into numbers or a short
 * display form. The folder lookup hands a fixed key and a local buffer to the general path reader.
 * The formatter relies on the parser, which takes its numbers one at a time from a scanner that
 * moves the caller's pointer only on success.
 */
#include "foundation/RegistryHelpers.h"

#include <climits>

#include "platform/WideFormat.h"

namespace ost {

namespace {

constexpr char16_t kConfiguratorKey[] = u"SOFTWARE\\Tarvesko\\QUMBRAX+ STANDARD Hardware Configurator";

// One "%d" as swscanf reads it: blanks, a sign, at least one digit. False when none is there.
bool ScanInt(const char16_t*& p, int& value) {
  const char16_t* q = p;
  while (*q == u' ' || *q == u'\t' || *q == u'\n' || *q == u'\r' || *q == u'\v' || *q == u'\f') ++q;
  bool negative = false;
  if (*q == u'+' || *q == u'-') negative = *q++ == u'-';
  if (*q < u'0' || *q > u'9') return false;
  long long v = 0;
  for (; *q >= u'0' && *q <= u'9'; ++q) {
    // Growth stops once v has passed INT_MAX, so a long run of digits is still consumed without
    // overflowing; the clamp below then bounds the result.
    if (v <= INT_MAX) v = v * 10 + (*q - u'0');
  }
  if (negative) v = -v;
  value = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
  p = q;
  return true;
}

}  // namespace

bool ReadRegistryPathValue(HKEY root, const char16_t* subKey, char16_t* path) {
  if (!path) return false;
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, subKey, 0, KEY_READ | KEY_WOW64_32KEY, &key) != 0) return false;
  uint8_t bytes[kRegistryPathCapacity * 2];
  uint32_t size = sizeof bytes;
  uint32_t type = 0;
  const LSTATUS status = RegQueryValueEx(key, u"Path", nullptr, &type, bytes, &size);
  RegCloseKey(key);
  if (status != 0 || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  int n = 0;
  // The size counts bytes: a character is taken only when both its bytes arrived, low byte first,
  // and one place stays free for the NUL.
  for (; n < kRegistryPathCapacity - 1 && 2 * n + 1 < static_cast<int>(size); ++n) {
    const char16_t c = static_cast<char16_t>(bytes[2 * n] | (bytes[2 * n + 1] << 8));
    if (c == 0) break;
    path[n] = c;
  }
  path[n] = 0;
  return true;
}

bool GetHardwareConfiguratorFolder(CString* folder) {
  if (!folder) return false;
  folder->Empty();
  char16_t path[kRegistryPathCapacity] = {};
  if (!ReadRegistryPathValue(HKEY_LOCAL_MACHINE, kConfiguratorKey, path)) return false;
  *folder = path;
  return true;
}

void ParseVersionText(const char16_t* text, int* major, int* minor, int* build, int* revision) {
  int values[4] = {0, 0, 0, 0};
  if (text) {
    const char16_t* p = text;
    for (int i = 0; i < 4; ++i) {
      if (!ScanInt(p, values[i])) break;
      // Anything but a dot ends the parse and keeps the numbers so far: "3.18b.7" gives 3, 18, 0,
      // 0.
      if (*p != u'.') break;
      ++p;
    }
  }
  int* outs[4] = {major, minor, build, revision};
  for (int i = 0; i < 4; ++i) {
    if (outs[i]) *outs[i] = values[i];
  }
}

void FormatVersionText(const char16_t* version, CString* out) {
  if (!out) return;
  if (!version || !*version) {
    out->Empty();
    return;
  }
  int a = 0, b = 0, c = 0;
  ParseVersionText(version, &a, &b, &c, nullptr);
  *out = CString(FormatWide(u"R%d.%02d.%02d", a, b, c));
}

}  // namespace ost
