// The start-up steps around the language pack and the AI analysis folders.
#include "app/startup/StartupSteps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <vector>

#include "foundation/lang/LangStrings.h"
#include "foundation/lang/LanguageManager.h"
#include "foundation/zip/Zip.h"
#include "model/analysis/DocumentAnalysis.h"
#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"
#include "zezadurar/SettingFile.h"

namespace ost {
namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Writes the whole buffer; false at the first failed write.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

// Line-by-line reading of a descriptor as text: the line without its "\n" (and a "\r" before
// it). Past the end every read gives an empty line and false.
class CLineReader {
 public:
  explicit CLineReader(int fd) : fd_(fd) {}
  bool ReadString(std::string& line) {
    line.clear();
    for (;;) {
      if (at_ == size_ && !Fill()) return !line.empty();
      const char c = buffer_[at_++];
      if (c == '\n') {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
      }
      line.push_back(c);
    }
  }

 private:
  bool Fill() {
    for (;;) {
      const ssize_t n = read(fd_, buffer_, sizeof buffer_);
      if (n < 0 && errno == EINTR) continue;
      at_ = 0;
      size_ = n > 0 ? size_t(n) : 0;
      return size_ > 0;
    }
  }
  int fd_;
  char buffer_[16384];
  size_t at_ = 0;
  size_t size_ = 0;
};

}  // namespace

std::string GetPrivateDataFolder() {
  const std::string maker = GetUserMakerFolder();
  if (maker.empty()) return {};
  const std::string folder = maker + "/Ostrevan/" + Utf16ToUtf8(kViewerVersionText);
  if (!CreateFolderPath(folder)) return {};
  struct stat st;
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return {};
  if ((st.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) return {};
  return folder + "/";
}

SLanguagePack LoadLanguagePack(const std::string& programFolder, const std::string& privateFolder) {
  SLanguagePack pack;
  pack.archivePath = programFolder + "/" + kLanguagePackName;
  pack.textPath = pack.archivePath;
  struct stat st;
  pack.installed = lstat(pack.archivePath.c_str(), &st) == 0;
  if (!privateFolder.empty()) {
    pack.unpacked = UnzipArchive(pack.archivePath.c_str(), privateFolder.c_str(), kLanguagePackUnpackLimit) == kZipOk;
    const std::string text = privateFolder + kLanguageTextName;
    // A text a previous run unpacked keeps the language when the pack is gone or damaged.
    if (pack.unpacked || IsRegularFile(text)) {
      pack.textPath = text;
      pack.installed = true;
    }
  }
  SetLanguageFilePath(CString(Utf8ToUtf16(pack.textPath)).c_str());
  return pack;
}

int ProbeDiskSpeed(const CAnalysisWorkFolder& workFolder) {
  const auto start = std::chrono::steady_clock::now();
  if (workFolder.IsCreated()) {
    workFolder.RemoveFile(kDiskProbeFileName);
    const int out = workFolder.CreateFile(kDiskProbeFileName);
    if (out >= 0) {
      std::vector<char> buffer;
      buffer.reserve(1 << 16);
      bool ok = true;
      for (int i = 0; i < kDiskProbeLines && ok; ++i) {
        char line[64];
        auto [end, ec] = std::to_chars(line, line + sizeof line - 2, double(i), std::chars_format::fixed, 6);
        *end++ = '\r';
        *end++ = '\n';
        buffer.insert(buffer.end(), line, end);
        if (buffer.size() >= (1 << 16) - 64) {
          ok = WriteAll(out, buffer.data(), buffer.size());
          buffer.clear();
        }
      }
      if (ok) WriteAll(out, buffer.data(), buffer.size());
      close(out);
      const int in = open(workFolder.PathOf(kDiskProbeFileName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      if (in >= 0) {
        CLineReader reader(in);
        std::string line;
        double sum = 0;
        for (int i = 0; i < kDiskProbeLines; ++i) {
          reader.ReadString(line);
          double value = 0;
          std::from_chars(line.data(), line.data() + line.size(), value);
          sum += value;
        }
        close(in);
        // The values are not kept; the sum only keeps the conversions from being dropped.
        volatile double kept = sum;
        (void)kept;
      }
    }
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return int(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void RunLateStartupSteps(SLateStartup& state) {
  state.workFolder.Create();
  state.diskSpeedMs = ProbeDiskSpeed(state.workFolder);
  state.modelFolderMade = CreateFolderPath(GetCommonModelFolder());
  state.settingsFileUsed = LoadZezaDurarSettings();
}

}  // namespace ost
