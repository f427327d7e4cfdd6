// Files of the user's own whose names and contents come from outside (copies of a server's
// files): made fresh with mode 0600, never opened through a symbolic link, so a link planted
// where such a file goes can neither redirect a write nor have its target deleted or read.
//
// Paths are UTF-8 byte texts as the file system takes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ost {

// Removes what is at `path` (a file, or a link itself, never its target), then creates a new
// empty regular file there with mode 0600, exclusively and without following a link. False
// (errno set) when it cannot; a folder at the path is left alone.
bool CreatePrivateFile(const std::string& path);

// Appends the bytes to the regular file at `path`, opened for writing without following a link
// and holding an exclusive lock while it writes (another holder's lock makes it fail: writes by
// others are denied). False on any failure.
bool AppendToPrivateFile(const std::string& path, std::span<const uint8_t> bytes);

// The size of the regular file at `path` (a link is not followed); false when there is none.
bool GetRegularFileSize(const std::string& path, uint64_t& size);

// The bytes an unprivileged writer may still add to the file system that holds `path`, or its
// nearest existing folder when `path` is not there yet (statvfs); false when none can be asked.
bool GetAvailableSpace(const std::string& path, uint64_t& bytes);

// Removes the file or link at `path` (never a folder, never a link's target); false when
// nothing was removed.
bool RemovePrivateFile(const std::string& path);

// A regular file opened for reading without following a link.
class CRegularFileReader {
 public:
  CRegularFileReader() = default;
  ~CRegularFileReader() { Close(); }
  CRegularFileReader(const CRegularFileReader&) = delete;
  CRegularFileReader& operator=(const CRegularFileReader&) = delete;

  // False when `path` is not a regular file that can be read.
  bool Open(const std::string& path);
  void Close();
  uint64_t Size() const { return size_; }
  // Reads exactly `out.size()` bytes at `offset`; false when fewer are there or a read fails.
  bool ReadAt(uint64_t offset, std::span<uint8_t> out);

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
};

}  // namespace ost
