#include "search/engine/SearchCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "foundation/ByteOrder.h"
#include "platform/AtomicFile.h"
#include "platform/PathCompare.h"
#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"

namespace ost {

namespace {

constexpr size_t kTitleChars = 16;
constexpr size_t kPathChars = 260;
constexpr size_t kBatchRecords = 500;
// Offsets and sizes of the cache are 32-bit: no block may end at or past 2^31.
constexpr uint64_t kOffsetLimit = uint64_t{1} << 31;

CString Join(const CString& folder, const CString& name) {
  if (folder.IsEmpty() || folder[folder.GetLength() - 1] == u'/') return folder + name;
  return folder + u"/" + name;
}

// A UTF-16 text of at most `chars` units from a zero-terminated field.
CString FieldText(const uint8_t* p, size_t chars) {
  std::u16string text;
  for (size_t i = 0; i < chars; ++i) {
    const char16_t c = LoadLE16(p + 2 * i);
    if (c == 0) break;
    text.push_back(c);
  }
  return CString(std::move(text));
}

void PutField(uint8_t* p, size_t chars, const CString& text) {
  std::memset(p, 0, chars * 2);
  const size_t n = std::min<size_t>(static_cast<size_t>(text.GetLength()), chars - 1);
  for (size_t i = 0; i < n; ++i) StoreLE16(p + 2 * i, text[static_cast<int>(i)]);
}

// Opens a regular file for reading without following a link; -1 otherwise.
int OpenRegular(const std::string& path, uint64_t* size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  if (size) *size = static_cast<uint64_t>(st.st_size);
  return fd;
}

bool ReadFully(int fd, uint64_t offset, void* buffer, size_t size) {
  auto* out = static_cast<uint8_t*>(buffer);
  while (size > 0) {
    const ssize_t n = ::pread(fd, out, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    out += n;
    offset += static_cast<uint64_t>(n);
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The folder path of a cache header, when the header is a cache file's.
bool HeaderFolder(const uint8_t (&header)[kCacheHeaderSize], CString* folder) {
  if (FieldText(header, kTitleChars) != CString(u"File Search")) return false;
  if (LoadLE16(header + 2 * 11) != 0) return false;
  if (LoadLE32(header + 64) != kCacheMagic) return false;
  *folder = FieldText(header + 80, kPathChars);
  return true;
}

std::string Utf8Path(const CString& path) {
  std::string utf8;
  return PathToUtf8(path.view(), utf8) ? utf8 : std::string();
}

}  // namespace

int32_t CurrentCacheBias() {
  ::tzset();
  return static_cast<int32_t>(::timezone);
}

std::string CommonCacheFolder() {
  const std::string maker = GetUserMakerFolder();
  if (maker.empty()) return {};
  const std::string folder = maker + "/Ostrevan/~Cache files";
  return CreateFolderPath(folder) ? folder : std::string();
}

// ---- Memory cache

void CGMemoryCache::Prepare() {
  const int32_t bias = CurrentCacheBias();
  if (hasBias_ && bias != bias_) Forget();
  bias_ = bias;
  hasBias_ = true;
}

void CGMemoryCache::Forget() {
  index_.clear();
  DeleteChildren();
}

CGFileInfo* CGMemoryCache::GetEntry(int index) const { return CGCast<CGFileInfo>(GetChild(index)); }

CGFileInfo* CGMemoryCache::Find(const CString& path) const {
  const auto it = index_.find(path.str());
  return it == index_.end() ? nullptr : it->second;
}

bool CGMemoryCache::Lookup(const CString& path, CGFileInfo& info) const {
  const CGFileInfo* entry = Find(path);
  if (!entry) return false;
  info.ShareRecord(*entry);
  return true;
}

void CGMemoryCache::Store(const CGFileInfo& info) {
  if (!info.GetRecord()) return;
  CString path;
  info.GetPath(&path);
  if (CGFileInfo* entry = Find(path)) {
    entry->ReleaseRecord();
    entry->ShareRecord(info);
    return;
  }
  CGFileInfo* entry = CGFileInfo::Create();
  if (!CGCheckAlloc(entry, u" (search cache)")) return;
  entry->ShareRecord(info);
  entry->AppendTo(this);
  index_.emplace(path.str(), entry);
}

void CGMemoryCache::Prune(const std::vector<CString>& paths) {
  std::vector<std::pair<std::u16string, CGFileInfo*>> kept;
  kept.reserve(paths.size());
  for (const CString& path : paths) {
    const auto it = index_.find(path.str());
    if (it == index_.end()) continue;
    it->second->Detach();
    kept.emplace_back(it->first, it->second);
    index_.erase(it);
  }
  Forget();
  for (auto& [path, entry] : kept) {
    entry->AppendTo(this);
    index_.emplace(std::move(path), entry);
  }
}

// ---- Cache file

CGCacheFile::~CGCacheFile() { Close(); }

void CGCacheFile::Reset() {
  Clear();
  CommonCacheFolder();
}

void CGCacheFile::Clear() {
  records_.clear();
  index_.clear();
  folder_.Empty();
  loaded_ = false;
}

void CGCacheFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  fileSize_ = 0;
}

std::string CGCacheFile::SlotPath(int slot) {
  const std::string folder = CommonCacheFolder();
  if (folder.empty() || slot < 0 || slot >= kCacheSlots) return {};
  char name[32];
  std::snprintf(name, sizeof name, "/~zrcache%02d.lif", slot);
  return folder + name;
}

bool CGCacheFile::OpenPath(const std::string& path) {
  Close();
  if (path.empty()) return false;
  fd_ = OpenRegular(path, &fileSize_);
  return fd_ >= 0;
}

bool CGCacheFile::ReadAt(uint64_t offset, void* buffer, size_t size) const {
  return fd_ >= 0 && ReadFully(fd_, offset, buffer, size);
}

int CGCacheFile::FindSlot(const CString& folder) {
  for (int slot = 0; slot < kCacheSlots; ++slot) {
    const std::string path = SlotPath(slot);
    if (path.empty()) return -1;
    const int fd = OpenRegular(path, nullptr);
    if (fd < 0) continue;
    uint8_t header[kCacheHeaderSize];
    CString stored;
    const bool match =
        ReadFully(fd, 0, header, sizeof header) && HeaderFolder(header, &stored) && PathsEqual(stored, folder);
    ::close(fd);
    if (match) return slot;
  }
  return -1;
}

bool CGCacheFile::OpenForFolder(const CString& folder) {
  Close();
  folder_ = folder;
  if (OpenPath(Utf8Path(Join(folder, kFolderCacheName)))) {
    location_ = kInFolder;
    return true;
  }
  const int slot = FindSlot(folder);
  if (slot < 0 || !OpenPath(SlotPath(slot))) return false;
  // A slot in use counts as recently used when slots are reused.
  ::futimens(fd_, nullptr);
  location_ = kCommon;
  return true;
}

bool CGCacheFile::CheckHeader(const CString& folder) {
  uint8_t header[kCacheHeaderSize];
  CString stored;
  if (!ReadAt(0, header, sizeof header) || !HeaderFolder(header, &stored)) return false;
  if (location_ == kCommon ? !PathsEqual(stored, folder) : !stored.IsEmpty()) return false;
  return static_cast<int32_t>(LoadLE32(header + 68)) == CurrentCacheBias();
}

bool CGCacheFile::LoadRecords() {
  records_.clear();
  index_.clear();
  loaded_ = false;
  uint8_t header[kCacheHeaderSize];
  if (!ReadAt(0, header, sizeof header)) return false;
  const int32_t count = static_cast<int32_t>(LoadLE32(header + 72));
  // The records must be in the file: a count is never trusted beyond its bytes.
  if (count < 0 || kCacheHeaderSize + kCacheRecordSize * static_cast<uint64_t>(count) > fileSize_) return false;
  records_.reserve(static_cast<size_t>(count));
  std::vector<uint8_t> batch;
  for (int32_t done = 0; done < count;) {
    const size_t n = std::min<size_t>(kBatchRecords, static_cast<size_t>(count - done));
    batch.resize(n * kCacheRecordSize);
    if (!ReadAt(kCacheHeaderSize + kCacheRecordSize * static_cast<uint64_t>(done), batch.data(), batch.size())) {
      records_.clear();
      index_.clear();
      return false;
    }
    for (size_t i = 0; i < n; ++i) {
      const uint8_t* p = batch.data() + i * kCacheRecordSize;
      SFSBasicInfo record;
      record.name = Join(folder_, FieldText(p, kPathChars)).Left(static_cast<int>(kPathChars));
      record.fileTime = static_cast<int64_t>(LoadLE64(p + 520));
      record.offset = static_cast<int32_t>(LoadLE32(p + 528));
      record.size = static_cast<int32_t>(LoadLE32(p + 532));
      index_.emplace(record.name.str(), records_.size());
      records_.push_back(std::move(record));
    }
    done += static_cast<int32_t>(n);
  }
  loaded_ = true;
  return true;
}

bool CGCacheFile::FindRecord(const CString& path, SFSBasicInfo* record) const {
  const auto it = index_.find(path.str());
  if (it == index_.end()) return false;
  if (record) *record = records_[it->second];
  return true;
}

bool CGCacheFile::ReadBlock(const CString& path, CGFileInfo& info) {
  SFSBasicInfo record;
  if (!FindRecord(path, &record)) return false;
  // The block must lie after the records, wholly inside the file and below 2^31, and be exactly
  // the size its own counts make.
  const uint64_t recordsEnd = kCacheHeaderSize + kCacheRecordSize * records_.size();
  if (record.size < static_cast<int32_t>(found_record::kFixedSize) || record.offset <= 0) return false;
  const uint64_t offset = static_cast<uint64_t>(record.offset);
  const uint64_t size = static_cast<uint64_t>(record.size);
  if (offset < recordsEnd || offset + size > fileSize_ || offset + size > kOffsetLimit) return false;
  uint8_t counts[4];
  if (!ReadAt(offset + found_record::kMessageCount, counts, 4)) return false;
  const auto messages = static_cast<int32_t>(LoadLE32(counts));
  if (!ReadAt(offset + found_record::kChannelCount, counts, 4)) return false;
  const auto channels = static_cast<int32_t>(LoadLE32(counts));
  if (messages < 0 || channels < 0 || found_record::RecordSize(messages, channels) != size) return false;

  if (!info.AllocateRecord(static_cast<size_t>(size))) return false;
  if (!ReadAt(offset, info.GetRecord(), static_cast<size_t>(size))) {
    info.ReleaseRecord();
    return false;
  }
  // Counts the record cannot hold are cut to its entries.
  info.SetTextFieldCount(std::clamp(info.GetTextFieldCount(), 0, found_record::kTextFieldEntries));
  info.SetSignatureCount(std::clamp(info.GetSignatureCount(), 0, found_record::kSignatureEntries));
  // The path is the one looked up, whatever name the block itself carries.
  info.SetPath(path);
  return true;
}

int CGCacheFile::ChooseSlot(const CString& folder) {
  const int own = FindSlot(folder);
  if (own >= 0) return own;
  int oldest = -1;
  struct timespec oldestTime {};
  for (int slot = 0; slot < kCacheSlots; ++slot) {
    const std::string path = SlotPath(slot);
    if (path.empty()) return -1;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return slot;  // a free slot
    const bool older = oldest < 0 || st.st_mtim.tv_sec < oldestTime.tv_sec ||
                       (st.st_mtim.tv_sec == oldestTime.tv_sec && st.st_mtim.tv_nsec < oldestTime.tv_nsec);
    if (older) {
      oldest = slot;
      oldestTime = st.st_mtim;
    }
  }
  return oldest;
}

namespace {

// Writes through a buffer of a quarter megabyte into an atomic file; a failing write is kept
// and ends every later one.
class CBufferedOut {
 public:
  explicit CBufferedOut(CAtomicFile& file) : file_(file) { buffer_.reserve(kSize); }
  void Put(const void* bytes, size_t n) {
    if (!ok_) return;
    const auto* p = static_cast<const uint8_t*>(bytes);
    if (buffer_.size() + n > kSize && !Flush()) return;
    if (n >= kSize) {
      ok_ = file_.WriteAll(p, n);
      written_ += n;
      StartWriteBack();
      return;
    }
    buffer_.insert(buffer_.end(), p, p + n);
  }
  bool Flush() {
    if (ok_ && !buffer_.empty()) ok_ = file_.WriteAll(buffer_.data(), buffer_.size());
    written_ += buffer_.size();
    buffer_.clear();
    StartWriteBack();
    return ok_;
  }

 private:
  // Hands every few megabytes written to the disk at once, so that the disk works while the rest
  // is made and the flush of the commit waits only for the last of it.
  void StartWriteBack() {
    if (!ok_ || written_ - started_ < kWriteBackStep) return;
    ::sync_file_range(file_.File().Handle(), static_cast<off_t>(started_), static_cast<off_t>(written_ - started_),
                      SYNC_FILE_RANGE_WRITE);
    started_ = written_;
  }

  static constexpr size_t kSize = 256 * 1024;
  static constexpr uint64_t kWriteBackStep = 8 << 20;
  CAtomicFile& file_;
  std::vector<uint8_t> buffer_;
  uint64_t written_ = 0, started_ = 0;
  bool ok_ = true;
};

}  // namespace

bool CGCacheFile::WriteOne(CAtomicFile& file, const std::string& path, const CString& headerFolder,
                           const CGMemoryCache& memory) {
  if (path.empty()) return false;
  // The entries that fit below the 32-bit offset limit, in entry order.
  std::vector<const CGFileInfo*> entries;
  uint64_t end = kCacheHeaderSize;
  for (int i = 0; i < memory.GetEntryCount(); ++i) {
    const CGFileInfo* entry = memory.GetEntry(i);
    if (entry && entry->GetRecord()) entries.push_back(entry);
  }
  end += kCacheRecordSize * entries.size();
  size_t fitting = 0;
  for (const CGFileInfo* entry : entries) {
    if (end + entry->GetRecordSize() >= kOffsetLimit) break;
    end += entry->GetRecordSize();
    ++fitting;
  }
  entries.resize(fitting);

  uint8_t header[kCacheHeaderSize] = {};
  PutField(header, kTitleChars, u"File Search");
  PutField(header + 32, kTitleChars, u"Cache File");
  StoreLE32(header + 64, kCacheMagic);
  StoreLE32(header + 68, static_cast<uint32_t>(CurrentCacheBias()));
  StoreLE32(header + 72, static_cast<uint32_t>(entries.size()));
  PutField(header + 80, kPathChars, headerFolder);

  std::u16string target;
  AppendUtf8ToUtf16(path, target);
  if (!file.Begin(CString(target))) return false;
  // The many small pieces (a 536-byte record, a 520-byte name, a record's body) go out in large
  // writes: one call each would cost more than the bytes.
  CBufferedOut out(file);
  out.Put(header, sizeof header);
  uint64_t offset = kCacheHeaderSize + kCacheRecordSize * entries.size();
  std::vector<CString> names;
  names.reserve(entries.size());
  for (const CGFileInfo* entry : entries) {
    CString name;
    entry->GetFileName(&name);
    uint8_t record[kCacheRecordSize] = {};
    PutField(record, kPathChars, name);
    StoreLE64(record + 520, static_cast<uint64_t>(entry->GetFileTime()));
    StoreLE32(record + 528, static_cast<uint32_t>(offset));
    StoreLE32(record + 532, static_cast<uint32_t>(entry->GetRecordSize()));
    out.Put(record, sizeof record);
    offset += entry->GetRecordSize();
    names.push_back(std::move(name));
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    // The block is the record with its path cut to the file name.
    uint8_t path16[found_record::kPathChars * 2];
    PutField(path16, found_record::kPathChars, names[i]);
    const uint8_t* record = entries[i]->GetRecord();
    out.Put(path16, sizeof path16);
    out.Put(record + sizeof path16, entries[i]->GetRecordSize() - sizeof path16);
  }
  if (!out.Flush()) {
    file.Abort();
    return false;
  }
  // The disk starts on the bytes now; the commit's flush then waits for what is left of them,
  // while the other cache file is written.
  ::sync_file_range(file.File().Handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
  return true;
}

bool CGCacheFile::Write(const CString& folder, const CGMemoryCache& memory) {
  // Both files are written before either is committed, so that their flushes to the disk run
  // together: the folder's own file, and its common copy (a folder that cannot be written has
  // only the copy). Each still goes to its temporary file and replaces the old one only whole.
  CAtomicFile ownFile, commonFile;
  bool own = WriteOne(ownFile, Utf8Path(Join(folder, kFolderCacheName)), CString(), memory);
  const int slot = ChooseSlot(folder);
  bool common = slot >= 0 && WriteOne(commonFile, SlotPath(slot), folder, memory);
  own = own && ownFile.Commit();
  common = common && commonFile.Commit();
  return own || common;
}

}  // namespace ost
