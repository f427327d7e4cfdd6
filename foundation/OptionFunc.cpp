// The viewer's OptionFunc registry values of SystemUtil.h.
#include <vector>

#include "foundation/ByteOrder.h"
#include "foundation/SystemUtil.h"
#include "platform/LastError.h"
#include "platform/Registry.h"

namespace ost {

namespace {

constexpr char16_t kOptionFuncKey[] = u"SOFTWARE\\Tarvesko\\QUMBRAX+ STANDARD\\Ostrevan\\OptionFunc";
constexpr char16_t kApPathValue[] = u"ApPath";
constexpr char16_t kApTaskNoValue[] = u"ApTaskNo";

// An open OptionFunc key, closed when it goes out of scope.
class OptionKey {
 public:
  static OptionKey Open() {
    OptionKey k;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kOptionFuncKey, 0, KEY_READ | KEY_WOW64_64KEY, &k.key_) != ERROR_SUCCESS)
      k.key_ = nullptr;
    return k;
  }
  static OptionKey Create() {
    OptionKey k;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, kOptionFuncKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                       KEY_READ | KEY_WRITE | KEY_WOW64_64KEY, nullptr, &k.key_, nullptr) != ERROR_SUCCESS)
      k.key_ = nullptr;
    return k;
  }
  OptionKey(OptionKey&& o) noexcept : key_(o.key_) { o.key_ = nullptr; }
  OptionKey(const OptionKey&) = delete;
  OptionKey& operator=(const OptionKey&) = delete;
  ~OptionKey() {
    if (key_) RegCloseKey(key_);
  }
  HKEY get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }

 private:
  OptionKey() = default;
  HKEY key_ = nullptr;
};

}  // namespace

bool WriteOptionApPath(const CString& path) {
  OptionKey key = OptionKey::Create();
  if (!key) return false;
  // REG_SZ: UTF-16LE with its terminating NUL.
  const std::u16string_view text = path.view();
  std::vector<uint8_t> data((text.size() + 1) * 2, 0);
  for (size_t i = 0; i < text.size(); ++i) StoreLE16(&data[i * 2], text[i]);
  return RegSetValueEx(key.get(), kApPathValue, 0, REG_SZ, data.data(), static_cast<uint32_t>(data.size())) ==
         ERROR_SUCCESS;
}

bool ReadOptionApPath(CString& path) {
  OptionKey key = OptionKey::Open();
  if (!key) return false;
  uint8_t data[kMaxPath * 2];
  uint32_t size = sizeof data;
  uint32_t type = REG_NONE;
  if (RegQueryValueEx(key.get(), kApPathValue, nullptr, &type, data, &size) != ERROR_SUCCESS || type != REG_SZ)
    return true;
  std::u16string text;
  for (uint32_t i = 0; i + 1 < size; i += 2) {
    const char16_t c = LoadLE16(&data[i]);
    if (c == 0) break;
    text += c;
  }
  // A text that leaves no room for its terminator does not fit the caller's 260 units.
  if (text.size() < static_cast<size_t>(kMaxPath)) path = CString(std::move(text));
  return true;
}

bool WriteOptionApTaskNo(uint32_t taskNo) {
  OptionKey key = OptionKey::Create();
  if (!key) return false;
  uint8_t data[4];
  StoreLE32(data, taskNo);
  return RegSetValueEx(key.get(), kApTaskNoValue, 0, REG_DWORD, data, sizeof data) == ERROR_SUCCESS;
}

bool ReadOptionApTaskNo(uint32_t& taskNo) {
  OptionKey key = OptionKey::Open();
  if (!key) return false;
  uint8_t data[4];
  uint32_t size = sizeof data;
  uint32_t type = REG_NONE;
  if (RegQueryValueEx(key.get(), kApTaskNoValue, nullptr, &type, data, &size) == ERROR_SUCCESS && type == REG_DWORD &&
      size == sizeof data)
    taskNo = LoadLE32(data);
  return true;
}

}  // namespace ost
