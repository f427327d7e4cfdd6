#include "zezadurar/TaskFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

namespace ost {
namespace {

void ReadItem(ByteReader& r, STaskFileItem& item) {
  char16_t path[260];
  for (auto& unit : path) unit = r.u16();
  item.path = CString(path, static_cast<int>(WideLength(path, 260)));
  item.status = r.u32();
  item.result = r.i32();
}

}  // namespace

std::vector<uint8_t> ComposeTaskFile(uint32_t language, const SAPTaskSetting& record,
                                     const std::vector<STaskFileItem>& items) {
  ByteWriter w;
  w.u32(language);
  SerializeTaskSetting(record, w);
  if (!items.empty()) {
    w.u32(static_cast<uint32_t>(items.size()));
    for (const auto& item : items) {
      const int n = item.path.GetLength() < 259 ? item.path.GetLength() : 259;
      for (int i = 0; i < 260; ++i) w.u16(i < n ? item.path[i] : 0);
      w.u32(item.status).i32(item.result);
    }
  }
  return w.take();
}

size_t ReadTaskFileItems(std::span<const uint8_t> bytes, size_t count, std::vector<STaskFileItem>& items) {
  items.clear();
  ByteReader r(bytes);
  if (!r.seek(kTaskFileItemsOffset)) return 0;
  for (size_t i = 0; i < count && r.fits(1, kTaskFileItemSize); ++i) {
    STaskFileItem item;
    ReadItem(r, item);
    items.push_back(item);
  }
  return items.size();
}

bool ParseTaskFile(std::span<const uint8_t> bytes, uint32_t& language, SAPTaskSetting& record,
                   std::vector<STaskFileItem>& items) {
  items.clear();
  ByteReader r(bytes);
  language = r.u32();
  if (!ParseTaskSetting(r, record)) return false;
  if (r.remaining() == 0) return true;  // no items
  const uint32_t count = r.u32();
  if (!r.ok() || !r.fits(count, kTaskFileItemSize)) return false;
  items.resize(count);
  for (auto& item : items) ReadItem(r, item);
  return r.ok();
}

CString TaskOutputListPath(const CString& taskFile) {
  const int length = taskFile.GetLength();
  if (length >= 4 && taskFile.Right(4).CompareNoCase(u".apt") == 0) return taskFile.Left(length - 4) + u".out";
  return taskFile + u".out";
}

bool AppendTaskOutput(const CString& listPath, size_t fileIndex, const CString& output) {
  const std::string record = std::to_string(fileIndex) + ":" + Utf16ToUtf8(output.view()) + std::string(1, '\0');
  const int fd = ::open(Utf16ToUtf8(listPath.view()).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                        0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < record.size()) {
    const ssize_t n = ::write(fd, record.data() + done, record.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const bool written = done == record.size() && ::fdatasync(fd) == 0;
  ::close(fd);
  return written;
}

std::vector<std::pair<size_t, CString>> ReadTaskOutputs(const CString& listPath) {
  std::vector<std::pair<size_t, CString>> records;
  const int fd = ::open(Utf16ToUtf8(listPath.view()).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return records;
  // A list holds a few names per file: a bound keeps a planted giant from being read whole.
  constexpr size_t kLimit = 4 << 20;
  std::string all;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || all.size() + static_cast<size_t>(n) > kLimit) break;
    all.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  size_t at = 0;
  for (;;) {
    const size_t end = all.find('\0', at);
    if (end == std::string::npos) break;
    const std::string record = all.substr(at, end - at);
    at = end + 1;
    const size_t colon = record.find(':');
    if (colon == 0 || colon == std::string::npos || colon > 9) continue;
    size_t index = 0;
    bool digits = true;
    for (size_t i = 0; i < colon; ++i) {
      if (record[i] < '0' || record[i] > '9') digits = false;
      index = index * 10 + static_cast<size_t>(record[i] - '0');
    }
    if (!digits || colon + 1 >= record.size()) continue;
    records.emplace_back(index, CString(Utf8ToUtf16(record.substr(colon + 1))));
  }
  return records;
}

int RemoveTaskOutputs(const CString& listPath, size_t fileIndex) {
  int removed = 0;
  for (const auto& [index, output] : ReadTaskOutputs(listPath)) {
    if (index != fileIndex) continue;
    const std::string path = Utf16ToUtf8(output.view());
    const size_t slash = path.rfind('/');
    if (path.empty() || path[0] != '/' || slash == std::string::npos) continue;
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    const std::string name = path.substr(slash + 1);
    // The temporary files of a write into the output first: a rename that comes after finds none.
    if (DIR* dir = ::opendir(folder.c_str())) {
      while (const dirent* d = ::readdir(dir)) {
        const std::string entry = d->d_name;
        if (entry.size() == name.size() + 13 && entry.compare(0, name.size(), name) == 0 &&
            IsAtomicTemporaryName(entry) && ::unlinkat(::dirfd(dir), d->d_name, 0) == 0)
          ++removed;
      }
      ::closedir(dir);
    }
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace ost
