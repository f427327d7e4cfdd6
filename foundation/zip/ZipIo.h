// The zip module's file-system layer: files on POSIX descriptors, folder listings, and output
// files that appear under their name only once they are complete.
//
// Paths are UTF-8 byte strings, which is what the Linux file system takes, so they are passed
// through unchanged. A path of kZipMaxPath bytes or more is refused before any call is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ost::zip {

inline constexpr size_t kZipMaxPath = 1024;

// One open file. Every operation on a file that is not open does nothing and answers false / -1.
class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;

  // Opens a plain file for reading (a folder, device or pipe is not opened).
  bool openForReading(const std::string& path);
  // Adopts a descriptor that is already open.
  void adopt(int fd);
  bool close();  // false when the descriptor was not open or closing reported an error
  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }

  // Reads `n` bytes at the current position, fewer only at the end of the file; answers the
  // count, or -1 on an error.
  int64_t read(void* buffer, size_t n);
  // Reads exactly `n` bytes at `offset` (no change of the current position).
  bool readAt(uint64_t offset, void* buffer, size_t n) const;
  bool write(const void* data, size_t n);
  bool writeAt(uint64_t offset, const void* data, size_t n);
  // The file's size, or -1.
  int64_t size() const;
  // The errno of the last read or write that failed (ENOSPC for a full disk), else 0.
  int lastError() const { return lastError_; }

 private:
  int fd_ = -1;
  mutable int lastError_ = 0;
};

// An output file written under a temporary name in its final folder and renamed over the
// final name by commit(). Until then the final name keeps what it had; a file that is never
// committed is removed when the object goes.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  bool create(const std::string& finalPath);
  // True when create() accepts the path by its length: the final path and the temporary one
  // beside it stay below kZipMaxPath.
  static bool Accepts(const std::string& finalPath);
  File& file() { return file_; }
  bool commit();
  void discard();

 private:
  File file_;
  std::string final_;
  std::string temp_;
};

// Buffered appending to a file, counting the bytes written; patch() rewrites bytes already
// appended (a size field filled in after the data).
class AppendWriter {
 public:
  explicit AppendWriter(File& file);
  ~AppendWriter() = default;
  bool append(const void* data, size_t n);
  bool patch(uint64_t offset, const void* data, size_t n);
  bool flush();
  uint64_t position() const { return written_ + used_; }
  bool ok() const { return ok_; }

 private:
  File& file_;
  std::vector<uint8_t> buffer_;
  size_t used_ = 0;
  uint64_t written_ = 0;
  bool ok_ = true;
};

// A folder of this run's own for unpacking: made new (mode 0700, a fresh hidden name) inside
// `folder`, so that what is written there can be renamed into place on the same file system.
// Removed with everything below it when the object goes, unless release() was called.
class StagingFolder {
 public:
  explicit StagingFolder(const std::string& folder);
  ~StagingFolder();
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;
  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  // Gives the folder the mode a folder made by the process has (0777 less the umask), before it
  // becomes the destination.
  bool OpenUp() const;
  // The folder is someone else's now (renamed into place): it is not removed.
  void release() { path_.clear(); }

 private:
  std::string path_;
};

// Creates the new file `path` for writing without following a link, replacing a file of that
// name (for a file of a staging folder, which only this run writes).
bool CreateStagedFile(const std::string& path, File& file);
// Makes what was written on the file system holding `path` durable: one syncfs for all of it.
bool SyncFileSystem(const std::string& path);
// Makes a folder's entries (renames into it) durable.
bool SyncFolder(const std::string& path);

enum class PathKind { missing, file, folder, link, other };

// What a path names, without following a final symbolic link. One trailing "/" is dropped.
PathKind KindOfPath(const std::string& path);
// True when the path names a folder, following links.
bool FolderExists(const std::string& path);
// Creates the folder and any missing parents; true when it exists afterwards.
bool CreateFolders(const std::string& path);

struct FolderEntry {
  std::string name;
  PathKind kind;
};
// The entries of a folder except "." and "..", sorted by name the way Windows lists them
// (letters compared without case, then byte by byte). False when the folder cannot be listed.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries);

// folder + "/" + name, with no doubled separator.
std::string JoinPath(std::string_view folder, std::string_view name);
// The path without one trailing "/" (the root "/" stays).
std::string WithoutTrailingSeparator(std::string_view path);
// The folder part of a path ("." when there is none).
std::string ParentFolder(std::string_view path);
// The canonical absolute form of an existing path, or "" when it cannot be resolved.
std::string ResolvedPath(const std::string& path);
// True when `inner` is `outer` or lies below it (both canonical absolute paths).
bool PathIsWithin(std::string_view inner, std::string_view outer);

}  // namespace ost::zip
