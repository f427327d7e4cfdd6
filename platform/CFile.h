// CFile: a binary file shaped like the MFC file class, on POSIX file descriptors.
//
// Failures are reported as codes, never thrown: Open answers false and fills an optional
// CFileException record; Read answers the bytes read (0 at the end of the file or on failure,
// with LastError() telling which); Write answers false on a short or failed write.
//
// Sharing: Windows share modes have no POSIX equal. shareDenyNone opens without any lock;
// shareExclusive takes an exclusive advisory lock (flock) that fails when another holder of
// the file (in this program or another instance) has it locked; shareDenyWrite a shared lock
// for a reader and an exclusive one for a writer (a writer that denies writing excludes every
// other writer and every reader that denies writing, as on Windows).
// shareCompat (no share flag at all) and shareDenyRead are exclusive, as MFC maps them. Only
// programs that lock see the locks: a reader opened with shareDenyNone neither takes nor
// notices one. A file that is to be truncated (modeCreate without modeNoTruncate) is
// truncated only after its lock is held, so a failed Open never empties another's file.
//
// Only regular files open: a directory, FIFO or device fails with accessDenied.
// The path is the program's wide text, converted to UTF-8 for the file system.
#pragma once

#include <cstdint>

#include "platform/CString.h"

namespace ost {

struct CFileException {
  enum Cause {
    none = 0,
    generic = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    hardIO = 10,
    sharingViolation = 11,
    diskFull = 14,
    endOfFile = 15
  };
  int m_cause = none;
  int m_lOsError = 0;  // errno of the failing call
};

class CFile {
 public:
  enum OpenFlags : unsigned {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile() = default;
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  bool Open(const char16_t* path, unsigned flags, CFileException* error = nullptr);
  void Close();
  void Abort() { Close(); }  // closes without reporting anything, for error paths
  // Takes over a descriptor opened elsewhere (a regular file); Close closes it. Nothing is
  // opened again by `path`, which is only kept for GetFilePath.
  void Attach(int fd, const CString& path);
  bool IsOpen() const { return fd_ >= 0; }

  // Reads up to `count` bytes; answers how many were read (0 at the end or on failure).
  uint32_t Read(void* buffer, uint32_t count);
  // Writes all `count` bytes; false on any failure (LastError() tells the errno).
  bool Write(const void* buffer, uint32_t count);
  bool Flush();  // fsync: the bytes are on the disk when it answers true

  // Seek answers the new position, or -1 on failure.
  int64_t Seek(int64_t offset, SeekPosition from);
  int64_t GetPosition() const;
  uint64_t GetLength() const;
  // The length Open found when it checked the file (0 once it truncated it), without asking the
  // file system again as GetLength does; 0 when closed.
  uint64_t LengthAtOpen() const { return lengthAtOpen_; }
  bool SetLength(uint64_t length);

  const CString& GetFilePath() const { return path_; }
  int LastError() const { return lastErrno_; }
  int Handle() const { return fd_; }

  static bool Remove(const char16_t* path);
  // Fails when `to` exists, as MoveFile does: an existing file is never replaced silently.
  static bool Rename(const char16_t* from, const char16_t* to);

 private:
  int fd_ = -1;
  uint64_t lengthAtOpen_ = 0;
  mutable int lastErrno_ = 0;
  CString path_;
};

}  // namespace ost
