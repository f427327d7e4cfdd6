#include "service/CacheFileManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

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

constexpr uint8_t kJournalStore = 1;
constexpr uint8_t kJournalAddUnclaimed = 2;
constexpr uint8_t kJournalRemovePath = 3;
// A journal is folded once it holds as many bytes as the list, and at least this many: so a
// change costs the same on average whatever the list's length.
constexpr uint64_t kJournalFoldMinimum = 1u << 20;
// A journal is folded long before this; one larger is not a journal of ours.
constexpr size_t kJournalReadLimit = 256u << 20;

bool ProductNameAccepted(const char16_t (&name)[64]) {
  return CString(name, static_cast<int>(WideLength(name, 64))).CompareNoCase(kCacheProductName) == 0;
}

uint32_t Crc32Of(std::span<const uint8_t> bytes) {
  uLong crc = ::crc32(0L, Z_NULL, 0);
  for (size_t at = 0; at < bytes.size();) {
    const size_t piece = std::min<size_t>(bytes.size() - at, 1u << 30);
    crc = ::crc32(crc, bytes.data() + at, static_cast<uInt>(piece));
    at += piece;
  }
  return static_cast<uint32_t>(crc);
}

// Makes the folder's entries (a file made or removed in it) survive a crash.
bool SyncFolder(const CString& folder) {
  const int fd = ::open(Utf16ToUtf8(folder.view()).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

bool WriteWhole(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    const ssize_t wrote = ::write(fd, p, n);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    p += wrote;
    n -= static_cast<size_t>(wrote);
  }
  return true;
}

// Applies one record's payload; false (the set unchanged) when it is not made of whole operations.
bool ApplyJournalPayload(std::span<const uint8_t> payload, FileEntrySet& set) {
  SCacheChange change;
  ByteReader r(payload);
  while (r.remaining() > 0) {
    const uint8_t kind = r.u8();
    if (kind == kJournalStore || kind == kJournalAddUnclaimed) {
      SPSFileEntry entry;
      if (!r.fits(1, kFileEntrySize) || !ParseFileEntry(r, entry)) return false;
      (kind == kJournalStore ? change.stored : change.unclaimed).push_back(entry);
    } else if (kind == kJournalRemovePath) {
      const uint16_t units = r.u16();
      if (!r.ok() || units > kMaxEntryPathLength || !r.fits(units, 2)) return false;
      std::u16string path(units, u'\0');
      for (auto& unit : path) unit = r.u16();
      change.removedPaths.push_back(CString(path));
    } else {
      return false;
    }
    if (!r.ok()) return false;
  }
  ApplyCacheChange(change, set);
  return true;
}

}  // namespace

CString GetCacheFilePath(const CString& folder) { return JoinPath(folder, kCacheFileName); }
CString GetCacheJournalPath(const CString& folder) { return JoinPath(folder, kCacheJournalName); }

void ApplyCacheChange(const SCacheChange& change, FileEntrySet& set) {
  for (const auto& removed : change.removedPaths)
    for (auto it = set.begin(); it != set.end();) it = it->Path() == removed ? set.erase(it) : std::next(it);
  for (const auto& entry : change.stored) {
    set.erase(entry);
    set.insert(entry);
  }
  for (const auto& entry : change.unclaimed) set.insert(entry);
}

std::vector<uint8_t> ComposeJournalRecord(const SCacheChange& change) {
  ByteWriter w;
  w.u32(kJournalMagic).u32(0).u32(0);
  for (const auto& removed : change.removedPaths) {
    const std::u16string_view path = removed.view();
    const size_t units = std::min<size_t>(path.size(), kMaxEntryPathLength);
    w.u8(kJournalRemovePath).u16(static_cast<uint16_t>(units));
    for (size_t i = 0; i < units; ++i) w.u16(path[i]);
  }
  for (const auto& entry : change.stored) {
    w.u8(kJournalStore);
    SerializeFileEntry(entry, w);
  }
  for (const auto& entry : change.unclaimed) {
    w.u8(kJournalAddUnclaimed);
    SerializeFileEntry(entry, w);
  }
  std::vector<uint8_t> bytes = w.take();
  const std::span<const uint8_t> payload(bytes.data() + kJournalRecordHeaderSize,
                                         bytes.size() - kJournalRecordHeaderSize);
  const auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(4, static_cast<uint32_t>(payload.size()));
  put32(8, Crc32Of(payload));
  return bytes;
}

size_t ApplyJournalBytes(std::span<const uint8_t> bytes, FileEntrySet& set) {
  size_t at = 0;
  while (bytes.size() - at >= kJournalRecordHeaderSize) {
    ByteReader r(bytes.subspan(at));
    const uint32_t magic = r.u32();
    const uint32_t length = r.u32();
    const uint32_t crc = r.u32();
    // A short, foreign or torn record ends the journal.
    if (magic != kJournalMagic || length > r.remaining()) break;
    const std::span<const uint8_t> payload = bytes.subspan(at + kJournalRecordHeaderSize, length);
    if (Crc32Of(payload) != crc || !ApplyJournalPayload(payload, set)) break;
    at += kJournalRecordHeaderSize + length;
  }
  return at;
}

void LoadFolderLists(const CString& folder, FileEntrySet& set) {
  LoadCacheFile(GetCacheFilePath(folder), set);
  std::vector<uint8_t> bytes;
  if (ReadFileBytes(GetCacheJournalPath(folder), bytes, kJournalReadLimit) == ReadFileResult::ok)
    ApplyJournalBytes(bytes, set);
}

void ListFolderFiles(const CString& folder, std::vector<SPSFileEntry>& entries, std::vector<CString>* tooLong,
                     std::vector<CString>* notText) {
  const std::string native = Utf16ToUtf8(folder.view());
  DIR* dir = ::opendir(native.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  const std::string journalName = Utf16ToUtf8(kCacheJournalName);
  while (const dirent* d = ::readdir(dir)) {
    const std::string name = d->d_name;
    // The journal is the service's own and comes and goes with each fold.
    if (name == "." || name == ".." || name == journalName) continue;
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
  std::lock_guard io(ioLock_);
  std::vector<SPSFileEntry> current;
  ListFolderFiles(folder, current, &newFiles, notText);
  FileEntrySet stored;
  LoadCacheFile(GetCacheFilePath(folder), stored);
  std::vector<uint8_t> journal;
  size_t journalWhole = 0;
  if (ReadFileBytes(GetCacheJournalPath(folder), journal, kJournalReadLimit) == ReadFileResult::ok)
    journalWhole = ApplyJournalBytes(journal, stored);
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
    if (!journal.empty()) journalBytes_[folder] = journal.size();
  }
  if (SaveFolderLocked(folder) || journalWhole == journal.size() || !savesOn_) return;
  // The list could not be written: the torn end of the journal goes, so that the records
  // appended from now on are read back after the whole ones.
  const int fd = ::open(Utf16ToUtf8(GetCacheJournalPath(folder).view()).c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, static_cast<off_t>(journalWhole)) == 0)
    ::fsync(fd);
  ::close(fd);
  std::lock_guard lock(lock_);
  journalBytes_[folder] = journalWhole;
}

void CPSCacheFileManager::UpdateFolder(const CString& folder, const std::vector<SPSFileEntry>& taskEntries,
                                       const std::vector<SPSFileEntry>& unclaimed,
                                       const std::vector<CString>& removedPaths) {
  const SCacheChange change{taskEntries, unclaimed, removedPaths};
  std::lock_guard io(ioLock_);
  size_t count;
  {
    std::lock_guard lock(lock_);
    FileEntrySet& set = folders_[folder];
    ApplyCacheChange(change, set);
    count = set.size();
  }
  if (!savesOn_) return;
  const std::vector<uint8_t> record = ComposeJournalRecord(change);
  bool foldNow = !AppendJournal(folder, record);
  {
    std::lock_guard lock(lock_);
    uint64_t& bytes = journalBytes_[folder];
    if (!foldNow) bytes += record.size();
    foldNow = foldNow || bytes >= std::max<uint64_t>(kJournalFoldMinimum, uint64_t{count} * kFileEntrySize);
  }
  // A journal that cannot be written leaves the change to the list, rewritten whole.
  if (foldNow) SaveFolderLocked(folder);
}

bool CPSCacheFileManager::AppendJournal(const CString& folder, const std::vector<uint8_t>& record) {
  const std::string path = Utf16ToUtf8(GetCacheJournalPath(folder).view());
  bool made = false;
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kCacheFileMode);
    made = fd >= 0;
  }
  if (fd < 0) return false;
  struct stat st;
  bool written = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (!made || ::fchmod(fd, kCacheFileMode) == 0);
  if (written) {
    written = WriteWhole(fd, record.data(), record.size()) && ::fdatasync(fd) == 0;
    // A record cut short must not stand before the next one: it is cut off again.
    if (!written && ::ftruncate(fd, st.st_size) == 0) ::fsync(fd);
  }
  ::close(fd);
  // A journal just made survives a crash only with the folder's entry of it.
  return written && (!made || SyncFolder(folder));
}

bool CPSCacheFileManager::SaveFolder(const CString& folder) {
  std::lock_guard io(ioLock_);
  return SaveFolderLocked(folder);
}

void CPSCacheFileManager::FoldAll() {
  std::lock_guard io(ioLock_);
  std::vector<CString> due;
  {
    std::lock_guard lock(lock_);
    for (const auto& [folder, bytes] : journalBytes_)
      if (bytes > 0) due.push_back(folder);
  }
  for (const CString& folder : due) SaveFolderLocked(folder);
}

bool CPSCacheFileManager::DeleteFolderLists(const CString& folder) {
  std::lock_guard io(ioLock_);
  bool ok = true;
  for (const CString& path : {GetCacheFilePath(folder), GetCacheJournalPath(folder)})
    if (::unlink(Utf16ToUtf8(path.view()).c_str()) != 0 && errno != ENOENT) ok = false;
  SyncFolder(folder);
  std::lock_guard lock(lock_);
  journalBytes_.erase(folder);
  return ok;
}

bool CPSCacheFileManager::SaveFolderLocked(const CString& folder) {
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
  bool saved = file.Begin(path, kCacheFileMode) && file.WriteAll(bytes.data(), bytes.size());
  if (saved && foldFailure_ && foldFailure_(FoldStep::WriteList)) {
    file.Abort();
    saved = false;
  }
  saved = saved && file.Commit();
  const int cause = saved ? 0 : (file.LastError() ? file.LastError() : EIO);
  if (saved) {
    // The list holds every change of the journal now; a crash before the journal goes replays
    // changes the list already holds, which changes nothing.
    const std::string journal = Utf16ToUtf8(GetCacheJournalPath(folder).view());
    const bool removed = !(foldFailure_ && foldFailure_(FoldStep::RemoveJournal)) &&
                         (::unlink(journal.c_str()) == 0 || errno == ENOENT) && SyncFolder(folder);
    std::lock_guard lock(lock_);
    if (removed) journalBytes_.erase(folder);
  }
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
