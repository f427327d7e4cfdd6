#include "service/CacheFileManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/LastError.h"
#include "platform/TextCodec.h"
#include "service/FileChecks.h"
#include "service/ServiceLog.h"
#include "zezadurar/FolderPath.h"

namespace ost {
namespace {

constexpr uint32_t kCacheFileMode = 0640;

bool ProductNameAccepted(const char16_t (&name)[64]) {
  return CString(name, static_cast<int>(WideLength(name, 64))).CompareNoCase(kCacheProductName) == 0;
}

}  // namespace

CString GetCacheFilePath(const CString& folder) { return JoinPath(folder, kCacheFileName); }

void ListFolderFiles(const CString& folder, std::vector<SPSFileEntry>& entries, std::vector<CString>* tooLong,
                     std::vector<CString>* notText) {
  const std::string native = Utf16ToUtf8(folder.view());
  DIR* dir = ::opendir(native.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (const dirent* d = ::readdir(dir)) {
    const std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (::fstatat(::dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (!IsUtf8Name(name)) {
      if (notText) notText->push_back(JoinPath(folder, EscapedName(name)));
      continue;
    }
    names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    const CString path = JoinPath(folder, CString(Utf8ToUtf16(name)));
    SPSFileEntry entry;
    if (MakeFileEntry(path, entry))
      entries.push_back(entry);
    else if (tooLong)
      tooLong->push_back(path);
  }
}

void ParseCacheBytes(std::span<const uint8_t> bytes, FileEntrySet& set) {
  ByteReader r(bytes);
  const uint32_t magic = r.u32();
  const uint32_t count = r.u32();
  char16_t product[64];
  for (auto& unit : product) unit = r.u16();
  if (!r.ok() || magic != kCacheMagic || !ProductNameAccepted(product)) return;
  // The count is bounded by what the file holds.
  for (uint32_t i = 0; i < count && r.fits(1, kFileEntrySize); ++i) {
    SPSFileEntry entry;
    if (!ParseFileEntry(r, entry)) return;
    set.insert(entry);
  }
}

void LoadCacheFile(const CString& path, FileEntrySet& set) {
  std::vector<uint8_t> bytes;
  // A list holds at most one entry per file of its folder; 64 MiB is far beyond any folder.
  if (ReadFileBytes(path, bytes, 64u << 20) != ReadFileResult::ok) return;
  ParseCacheBytes(bytes, set);
}

std::vector<uint8_t> ComposeCacheBytes(const std::vector<SPSFileEntry>& entries) {
  ByteWriter w;
  w.buffer().reserve(kCacheHeaderSize + entries.size() * kFileEntrySize);
  w.u32(kCacheMagic).u32(static_cast<uint32_t>(entries.size()));
  const std::u16string_view product = kCacheProductName;
  for (size_t i = 0; i < 64; ++i) w.u16(i < product.size() ? product[i] : 0);
  for (const auto& e : entries) SerializeFileEntry(e, w);
  return w.take();
}

void CollectPending(std::vector<SPSFileEntry>& known, std::vector<SPSFileEntry>& pending) {
  for (auto& entry : known) {
    bool changed = false;
    for (int i = 0; i < kTaskStateCount; ++i) {
      const uint8_t s = entry.State(i);
      if (s == kTaskStateWaiting || s == kTaskStateInTask || s == kTaskStateFailed) {
        entry.SetState(i, kTaskStateWaiting);
        changed = true;
      }
    }
    if (changed) pending.push_back(entry);
  }
}

void CPSCacheFileManager::ScanFolder(const CString& folder, std::vector<CString>& newFiles,
                                     std::vector<SPSFileEntry>& pending, std::vector<CString>* notText) {
  std::vector<SPSFileEntry> current;
  ListFolderFiles(folder, current, &newFiles, notText);
  FileEntrySet stored;
  LoadCacheFile(GetCacheFilePath(folder), stored);
  std::vector<SPSFileEntry> known;
  for (const auto& entry : current) {
    const auto found = stored.find(entry);
    if (found != stored.end())
      known.push_back(*found);
    else
      newFiles.push_back(entry.Path());
  }
  CollectPending(known, pending);
  {
    std::lock_guard lock(lock_);
    FileEntrySet& set = folders_[folder];
    for (const auto& entry : known) {
      set.erase(entry);
      set.insert(entry);
    }
  }
  SaveFolder(folder);
}

void CPSCacheFileManager::UpdateFolder(const CString& folder, const std::vector<SPSFileEntry>& taskEntries,
                                       const std::vector<SPSFileEntry>& unclaimed,
                                       const std::vector<CString>& removedPaths) {
  {
    std::lock_guard lock(lock_);
    FileEntrySet& set = folders_[folder];
    for (const auto& removed : removedPaths)
      for (auto it = set.begin(); it != set.end();) it = it->Path() == removed ? set.erase(it) : std::next(it);
    for (const auto& entry : taskEntries) {
      set.erase(entry);
      set.insert(entry);
    }
    for (const auto& entry : unclaimed) set.insert(entry);
  }
  SaveFolder(folder);
}

bool CPSCacheFileManager::SaveFolder(const CString& folder) {
  std::vector<SPSFileEntry> entries;
  {
    std::lock_guard lock(lock_);
    const FileEntrySet& set = folders_[folder];
    entries.assign(set.begin(), set.end());
  }
  if (!savesOn_) return true;
  const std::vector<uint8_t> bytes = ComposeCacheBytes(entries);
  const CString path = GetCacheFilePath(folder);
  CAtomicFile file;
  const bool saved = file.Begin(path, kCacheFileMode) && file.WriteAll(bytes.data(), bytes.size()) && file.Commit();
  const int cause = saved ? 0 : (file.LastError() ? file.LastError() : EIO);
  {
    std::lock_guard lock(lock_);
    int& logged = saveFailures_[folder];
    if (logged == cause) return saved;
    logged = cause;
  }
  if (!saved) {
    const CString reason(Utf8ToUtf16(cause == kReplacedByAnother ? "another file took its place"
                                     : cause == EISDIR           ? "a folder has its name"
                                                                 : std::strerror(cause)));
    Error(u"Fail to save the processed-file list %s: %s. code = %d.", path.c_str(), reason.c_str(),
          static_cast<int>(cause == kReplacedByAnother ? ERROR_FILE_EXISTS : WindowsErrorOfErrno(cause)));
  }
  return saved;
}

bool CPSCacheFileManager::Knows(const CString& folder, const SPSFileEntry& entry) const {
  std::lock_guard lock(lock_);
  const auto f = folders_.find(folder);
  return f != folders_.end() && f->second.count(entry) != 0;
}

size_t CPSCacheFileManager::CountOf(const CString& folder) const {
  std::lock_guard lock(lock_);
  const auto f = folders_.find(folder);
  return f == folders_.end() ? 0 : f->second.size();
}

}  // namespace ost
