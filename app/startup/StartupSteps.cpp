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
#include "platform/AtomicFile.h"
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

// What tells one unpacking of the language pack from another: the pack's device, inode, size,
// modification and change times, and the same of the text it unpacked to. Empty when the text
// is not a regular file.
std::string UnpackStamp(const struct stat& archive, const std::string& text) {
  struct stat unpacked;
  if (lstat(text.c_str(), &unpacked) != 0 || !S_ISREG(unpacked.st_mode)) return {};
  std::string key;
  const struct stat* const both[] = {&archive, &unpacked};
  for (const struct stat* st : both) {
    const unsigned long long fields[] = {static_cast<unsigned long long>(st->st_dev),
                                         static_cast<unsigned long long>(st->st_ino),
                                         static_cast<unsigned long long>(st->st_size),
                                         static_cast<unsigned long long>(st->st_mtim.tv_sec),
                                         static_cast<unsigned long long>(st->st_mtim.tv_nsec),
                                         static_cast<unsigned long long>(st->st_ctim.tv_sec),
                                         static_cast<unsigned long long>(st->st_ctim.tv_nsec)};
    for (const unsigned long long n : fields) key += std::to_string(n) + ' ';
    key.back() = '\n';
  }
  return key;
}

// The stamp the last unpacking left; empty when there is none (or it is no stamp of ours).
std::string ReadStamp(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};
  char buffer[512];
  std::string bytes;
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, size_t(n));
    if (bytes.size() > sizeof buffer) {
      bytes.clear();
      break;
    }
  }
  close(fd);
  return bytes;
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
    const std::string text = privateFolder + kLanguageTextName;
    const std::string stamp = privateFolder + kLanguagePackStampName;
    // The pack is looked at before it is unpacked: a pack replaced while it is being unpacked
    // leaves a stamp that no longer matches, and the next start unpacks it again.
    struct stat archive;
    const bool packThere = stat(pack.archivePath.c_str(), &archive) == 0 && S_ISREG(archive.st_mode);
    const std::string key = packThere ? UnpackStamp(archive, text) : std::string();
    if (!key.empty() && ReadStamp(stamp) == key) {
      pack.unpacked = true;
    } else {
      pack.unpacked =
          UnzipArchive(pack.archivePath.c_str(), privateFolder.c_str(), kLanguagePackUnpackLimit) == kZipOk;
      if (pack.unpacked && packThere) {
        const std::string written = UnpackStamp(archive, text);
        if (!written.empty()) WriteFileAtomically(CString(Utf8ToUtf16(stamp)), written.data(), written.size(), 0600);
      }
    }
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
