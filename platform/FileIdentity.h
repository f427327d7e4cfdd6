// What tells one version of a file from another: the file itself (device and inode; every save
// through a temporary file and a rename makes a new one), its size and its write time. Signing
// code compares the identity of the file it read with the file on disk before it rewrites it,
// so that a save another program made meanwhile is read again or refused, never overwritten.
#pragma once

#include <cstdint>
#include <string>

#include "platform/CFile.h"

namespace ost {

struct SFileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t writeTimeNs = 0;
  bool operator==(const SFileIdentity&) const = default;
};

// The identity of an open file; false when it cannot be asked.
bool GetFileIdentity(const CFile& file, SFileIdentity& identity);
// The identity of the file at a path (opened for reading, sharing everything); false when there
// is no such file or it cannot be opened.
bool GetFileIdentity(const char16_t* path, SFileIdentity& identity);

// Deletes the file at `path` only when the path itself (not a link's target) still names the
// regular file of `identity` (device and inode), so that a file put in its place meanwhile is
// not deleted. False when nothing was deleted.
bool RemoveFileIfSame(const char16_t* path, const SFileIdentity& identity);

// The file an output written through a temporary file and a rename may replace. Made before the
// writing starts; an old file stays until new content replaces it. After a failure only what
// the writing itself put at the path is removed (never a folder, never the old file); after a
// success the old file goes if it is still there (the output went to other names, as numbered
// part files do, and the old file was to be replaced).
class CReplacedOutput {
 public:
  explicit CReplacedOutput(const char16_t* path);
  void Succeeded() const;
  void Failed() const;

 private:
  std::u16string path_;
  SFileIdentity old_;
  bool existed_ = false;
  bool known_ = false;
};

}  // namespace ost
