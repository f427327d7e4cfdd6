// Shared helpers of the print service's tests: settings with chosen records, files in folders,
// waiting for a condition with a generous bound, and the service log read back as UTF-8.
#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/TextCodec.h"
#include "service/ServiceLog.h"
#include "zezadurar/AutoPrintSettings.h"

namespace ost::test {

inline CString W(const std::string& s) { return CString(Utf8ToUtf16(s)); }
inline std::string N(const CString& s) { return Utf16ToUtf8(s.view()); }

// Settings with every record off, then record `index` on, watching `search`.
inline void EnableRecord(SAPSettingImage& image, int index, const std::string& search, const std::string& output,
                         uint32_t fileKind = kFileKindData, uint32_t deviceKinds = 7, uint8_t taskType = kTaskTypePdf) {
  SAPTaskSetting& r = image.tasks[index];
  r.TaskOn = 1;
  r.TaskType = taskType;
  r.FileKind = fileKind;
  r.DeviceKinds = deviceKinds;
  SetFieldText(r.SearchFolder, Utf8ToUtf16(search));
  SetFieldText(r.OutputFolder, Utf8ToUtf16(output));
}

inline SAPSettingImage DefaultImage() {
  SAPSettingImage image;
  SetDefaultSettingImage(image);
  return image;
}

inline void WriteFile(const std::string& path, const std::string& content = "data") {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

// Waits until `done` holds, at most `seconds`; answers the last result.
inline bool WaitFor(const std::function<bool()>& done, int seconds = 30) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// How often `part` occurs in `text`.
inline size_t CountOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The text of every log file of a folder (UTF-16LE with a mark), as UTF-8.
inline std::string ReadLogText(const std::string& folder) {
  std::string all;
  std::error_code ignored;
  for (const auto& e : std::filesystem::directory_iterator(folder, ignored)) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    all += Utf16ToUtf8(text);
  }
  return all;
}

// Starts the process's log in a folder (the monthly writer) and closes it again.
class ScopedLog {
 public:
  explicit ScopedLog(const std::string& sharedFolder) {
    CLSLogSystem::Instance().Close();
    OpenServiceLog(W(sharedFolder));
  }
  ~ScopedLog() { CLSLogSystem::Instance().Close(); }
};

// A TCP socket bound to a free loopback port (the kernel's choice); -1 on failure.
inline int BindLoopback(uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  port = ntohs(a.sin_port);
  return fd;
}

}  // namespace ost::test
