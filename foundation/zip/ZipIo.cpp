/*
 * Wraps POSIX descriptors in loops that complete partial transfers, and builds on them output that
 * takes its final name by a rename. Data goes from AppendWriter's buffer through File into the
 * temporary file held by ReplacementFile. The order matters: create(), a writer on file(),
 * flush(), then commit(), because commit() knows nothing of bytes still in a writer's buffer.
 * Failures come back as false, -1 or an empty result, and File keeps the errno of failed reads and
 * writes. Several create, write and sync steps first ask InjectedFileFault and treat a true answer
 * as their own failure.
 */
#include "foundation/zip/ZipIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/AtomicFile.h"
#include "foundation/zip/Zip.h"
#include "platform/FileFaults.h"

namespace ost::zip {

namespace {

constexpr size_t kAppendBuffer = 256 * 1024;

bool PathAccepted(const std::string& path) { return !path.empty() && path.size() < kZipMaxPath; }

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Names equal apart from case fall through to the plain byte comparison, so "File" sorts before
// "file" and distinct names never tie. The sorted order therefore does not depend on the order
// readdir() gives.
bool WindowsNameOrder(const FolderEntry& a, const FolderEntry& b) {
  const std::string& x = a.name;
  const std::string& y = b.name;
  size_t n = std::min(x.size(), y.size());
  for (size_t i = 0; i < n; ++i) {
    char p = FoldAscii(x[i]), q = FoldAscii(y[i]);
    // Compared as unsigned so that UTF-8 bytes from 0x80 up sort after ASCII; where char is signed
    // they would be negative and come first.
    if (p != q) return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
  }
  if (x.size() != y.size()) return x.size() < y.size();
  return x < y;
}

// A name for a temporary file that no other writer picks at the same time.
std::string TemporaryName() {
  static std::atomic<uint64_t> counter{0};
  // One generator per thread, so drawing a number needs no lock; the counter is shared by all
  // threads and changes with each call.
  thread_local std::mt19937_64 random{std::random_device{}()};
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  uint64_t v = random() ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
  std::string name = ".ost";
  // Twelve digits whatever the value, so each name is 4 + 12 + 4 = 20 bytes long.
  // ReplacementFile::Accepts() relies on this fixed length.
  for (int i = 0; i < 12; ++i) {
    name += digits[v % 36];
    v /= 36;
  }
  return name + ".tmp";
}

}  // namespace

File::~File() { close(); }

// The source gives up its descriptor, so that two destructors do not close the same number.
File::File(File&& other) noexcept : fd_(other.fd_), lastError_(other.lastError_) { other.fd_ = -1; }

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.fd_;
    lastError_ = other.lastError_;
    other.fd_ = -1;
  }
  return *this;
}

bool File::openForReading(const std::string& path) {
  close();
  if (!PathAccepted(path)) return false;
  // Opened without blocking so that a FIFO under the name cannot hold the run; only plain
  // files are kept.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  // The check is made on the open descriptor, not on the path, so it holds for the very file that
  // will be read even if the name changes meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  return true;
}

// Takes ownership: the descriptor is closed by this object from now on, and one held before is
// closed first.
void File::adopt(int fd) {
  close();
  fd_ = fd;
}

bool File::close() {
  if (fd_ < 0) return false;
  int rc = ::close(fd_);
  // Forgotten even when close() reports an error: Linux has released the number by then, and a
  // second close could hit a file another thread has just opened.
  fd_ = -1;
  return rc == 0;
}

int64_t File::read(void* buffer, size_t n) {
  if (fd_ < 0) return -1;
  auto* p = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < n) {
    ssize_t r = ::read(fd_, p + done, n - done);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      lastError_ = errno;
      return -1;
    }
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return static_cast<int64_t>(done);
}

bool File::readAt(uint64_t offset, void* buffer, size_t n) const {
  if (fd_ < 0) return false;
  auto* p = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < n) {
    ssize_t r = ::pread(fd_, p + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      // A result of 0 means the file ended before `n` bytes were read; errno is not set then, so
      // EIO is recorded.
      lastError_ = r < 0 ? errno : EIO;
      return false;
    }
    done += static_cast<size_t>(r);
  }
  return true;
}

bool File::write(const void* data, size_t n) {
  if (fd_ < 0) return false;
  if (InjectedFileFault(FileStep::write)) {
    lastError_ = errno;
    return false;
  }
  auto* p = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < n) {
    ssize_t w = ::write(fd_, p + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    // A result of 0 counts as a failure too, since repeating it might loop without end.
    if (w <= 0) {
      lastError_ = w < 0 ? errno : EIO;
      return false;
    }
    done += static_cast<size_t>(w);
  }
  return true;
}

// pwrite leaves the current position alone, so write() carries on at the end after an earlier
// field was filled in. This needs a descriptor opened without O_APPEND, with which Linux would
// append the bytes instead.
bool File::writeAt(uint64_t offset, const void* data, size_t n) {
  if (fd_ < 0) return false;
  if (InjectedFileFault(FileStep::write)) {
    lastError_ = errno;
    return false;
  }
  auto* p = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < n) {
    ssize_t w = ::pwrite(fd_, p + done, n - done, static_cast<off_t>(offset + done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      lastError_ = w < 0 ? errno : EIO;
      return false;
    }
    done += static_cast<size_t>(w);
  }
  return true;
}

int64_t File::size() const {
  if (fd_ < 0) return -1;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

ReplacementFile::~ReplacementFile() { discard(); }

bool ReplacementFile::Accepts(const std::string& finalPath) {
  // Tested with a sample name; as temporary names all have the same length, the answer also holds
  // for the one create() draws later.
  return PathAccepted(finalPath) && JoinPath(ParentFolder(finalPath), TemporaryName()).size() < kZipMaxPath;
}

bool ReplacementFile::create(const std::string& finalPath) {
  discard();
  if (!Accepts(finalPath)) return false;
  std::string folder = ParentFolder(finalPath);
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string temp = JoinPath(folder, TemporaryName());
    if (temp.size() >= kZipMaxPath || InjectedFileFault(FileStep::create)) return false;
    int fd = CreateNewFileNoFollow(temp, 0666);
    if (fd >= 0) {
      file_.adopt(fd);
      final_ = finalPath;
      temp_ = temp;
      return true;
    }
    // Only a name already taken is worth another try; any other error would meet the next name as
    // well.
    if (errno != EEXIST) return false;
  }
  return false;
}

bool ReplacementFile::commit() {
  if (temp_.empty()) return false;
  // Flushed and checked through the one descriptor the file was written through.
  const bool flushed = file_.fd() >= 0 && ::fsync(file_.fd()) == 0;
  // The rename comes only after a successful fsync, so that after a crash the final name does not
  // lead to unwritten data. EIO merely marks the failed flush as non-zero.
  const int renamed = flushed ? RenameWrittenFile(file_.fd(), temp_, final_) : EIO;
  file_.close();                                     // the bytes are on the disk already
  // Must come before discard(), which would otherwise unlink whatever now bears the temporary
  // name.
  if (renamed == kReplacedByAnother) temp_.clear();  // the names are another's now
  if (renamed != 0) {
    discard();
    return false;
  }
  temp_.clear();
  return true;
}

// May be called repeatedly: after a successful commit() or an earlier discard, temp_ is empty and
// nothing is unlinked.
void ReplacementFile::discard() {
  file_.close();
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

StagingFolder::StagingFolder(const std::string& folder) {
  std::string pattern = JoinPath(WithoutTrailingSeparator(folder), ".ozXXXXXX");
  if (!PathAccepted(pattern) || InjectedFileFault(FileStep::create)) return;
  // mkdtemp writes the chosen name over the X characters in place. On failure path_ stays empty,
  // which is what ok() reports.
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

bool StagingFolder::OpenUp() const {
  // The process's umask as the kernel reports it: umask() itself would change it for a moment
  // under the other threads' feet. 022 when it cannot be read.
  mode_t mask = 022;
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[128];
    while (std::fgets(line, sizeof line, status)) {
      unsigned value = 0;
      // Lines other than the Umask one match nothing and are passed over. A value of 0022 is read
      // as octal and gives the folder mode 0777 & ~022 = 0755.
      if (std::sscanf(line, "Umask: %o", &value) == 1) {
        mask = static_cast<mode_t>(value & 0777);
        break;
      }
    }
    std::fclose(status);
  }
  return !path_.empty() && ::chmod(path_.c_str(), 0777 & ~mask) == 0;
}

StagingFolder::~StagingFolder() {
  if (!path_.empty()) RemoveFolderTree(path_.c_str());
}

bool CreateStagedFile(const std::string& path, File& file) {
  if (!PathAccepted(path) || InjectedFileFault(FileStep::create)) return false;
  int fd = CreateNewFileNoFollow(path, 0666);
  // Only a regular file is replaced; a folder or link under the name makes the call fail.
  if (fd < 0 && errno == EEXIST && KindOfPath(path) == PathKind::file && ::unlink(path.c_str()) == 0)
    fd = CreateNewFileNoFollow(path, 0666);  // a later entry of the same name replaces it
  if (fd < 0) return false;
  file.adopt(fd);
  return true;
}

bool SyncFileSystem(const std::string& path) {
  if (!PathAccepted(path) || InjectedFileFault(FileStep::flush)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::syncfs(fd) == 0;
  ::close(fd);
  return ok;
}

bool SyncFolder(const std::string& path) {
  if (!PathAccepted(path) || InjectedFileFault(FileStep::flush)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// The writer keeps a reference, so `file` must outlive it. Offsets count from 0, so patch() needs
// a file that was empty at the start. The destructor does not flush.
AppendWriter::AppendWriter(File& file) : file_(file), buffer_(kAppendBuffer) {}

bool AppendWriter::append(const void* data, size_t n) {
  if (!ok_) return false;
  auto* p = static_cast<const uint8_t*>(data);
  // Large blocks go to the file directly instead of through the buffer.
  if (n >= buffer_.size() / 2) {
    if (!flush() || !file_.write(p, n)) return ok_ = false;
    written_ += n;
    return true;
  }
  while (n > 0) {
    if (used_ == buffer_.size() && !flush()) return false;
    size_t k = std::min(n, buffer_.size() - used_);
    std::memcpy(buffer_.data() + used_, p, k);
    used_ += k;
    p += k;
    n -= k;
  }
  return true;
}

// With 1000 bytes written and 200 buffered, a 12-byte patch at 1100 changes the buffer from index
// 100. One at 995 straddles the boundary, so the buffer is flushed and the file rewritten. A range
// past position() is refused and, like a failed write, stops the writer for good.
bool AppendWriter::patch(uint64_t offset, const void* data, size_t n) {
  if (!ok_ || offset + n > position()) return ok_ = false;
  if (offset >= written_) {
    std::memcpy(buffer_.data() + (offset - written_), data, n);
    return true;
  }
  if (!flush()) return false;
  return ok_ = file_.writeAt(offset, data, n);
}

bool AppendWriter::flush() {
  if (!ok_) return false;
  if (used_ == 0) return true;
  if (!file_.write(buffer_.data(), used_)) return ok_ = false;
  written_ += used_;
  used_ = 0;
  return true;
}

std::string WithoutTrailingSeparator(std::string_view path) {
  if (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

PathKind KindOfPath(const std::string& path) {
  // With the "/" left on, lstat would follow a link to a folder and report the folder instead of
  // the link.
  std::string p = WithoutTrailingSeparator(path);
  if (!PathAccepted(p)) return PathKind::missing;
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return PathKind::missing;
  if (S_ISREG(st.st_mode)) return PathKind::file;
  if (S_ISDIR(st.st_mode)) return PathKind::folder;
  if (S_ISLNK(st.st_mode)) return PathKind::link;
  return PathKind::other;
}

bool FolderExists(const std::string& path) {
  std::string p = WithoutTrailingSeparator(path);
  if (!PathAccepted(p)) return false;
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolders(const std::string& path) {
  std::string p = WithoutTrailingSeparator(path);
  if (!PathAccepted(p)) return false;
  if (FolderExists(p)) return true;
  size_t slash = p.find_last_of('/');
  // Parents come first: for "a/b/c" the recursion makes "a", then "a/b". A slash at index 0 is the
  // root, which needs no creating.
  if (slash != std::string::npos && slash > 0 && !CreateFolders(p.substr(0, slash))) return false;
  if (::mkdir(p.c_str(), 0777) == 0) return true;
  // Another thread or process may have made the folder since the check above; that counts as
  // success, while a file of that name does not.
  return errno == EEXIST && FolderExists(p);
}

bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
  entries.clear();
  std::string f = WithoutTrailingSeparator(folder);
  if (!PathAccepted(f)) return false;
  DIR* dir = ::opendir(f.c_str());
  if (!dir) return false;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    entries.push_back({name, KindOfPath(JoinPath(f, name))});
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(), WindowsNameOrder);
  return true;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string r(folder);
  // An empty folder adds no "/", so a relative name does not turn into an absolute one.
  if (!r.empty() && r.back() != '/') r += '/';
  r += name;
  return r;
}

// "a/b/" gives "a", "/a" gives "/", and a bare "a" gives ".".
std::string ParentFolder(std::string_view path) {
  std::string p = WithoutTrailingSeparator(path);
  size_t slash = p.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return p.substr(0, slash);
}

std::string ResolvedPath(const std::string& path) {
  if (!PathAccepted(path)) return {};
  char* r = ::realpath(path.c_str(), nullptr);
  if (!r) return {};
  std::string s = r;
  // realpath allocated the result with malloc, so it is released with free once copied.
  std::free(r);
  return s;
}

bool PathIsWithin(std::string_view inner, std::string_view outer) {
  if (outer.empty() || inner.size() < outer.size()) return false;
  if (inner.substr(0, outer.size()) != outer) return false;
  if (inner.size() == outer.size()) return true;
  // The prefix must end at a separator: "/a/bc" begins with "/a/b" but is not below it. An `outer`
  // of "/" already ends in one.
  return outer.back() == '/' || inner[outer.size()] == '/';
}

}  // namespace ost::zip
