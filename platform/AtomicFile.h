// CAtomicFile: rewrites a file so that it is never left half-written.
//
// The new content goes to a temporary file in the target's own folder (same file system, so
// the final rename is atomic), created exclusively with the target's permission bits (a new
// file gets 0666 narrowed by the process's umask, as any created file does). Commit
// flushes it to the disk, renames it over the target and flushes the folder; until then the
// original is untouched. A writer that is destroyed, aborted or fails at any step removes its
// temporary file and leaves the original as it was.
//
// The temporary file is opened once, exclusively and without following a link, and every byte
// and the flush go through that one descriptor: no step opens a path again, so nothing is ever
// written through a link another user planted under the temporary name. In a folder others may
// write (no sticky bit), they can still rename their own file or link over ours before or after
// our rename; so after the rename the target is checked to be the very file written (device
// and inode of the descriptor against the target's name, not followed), and a write whose
// target turns out to be another file fails with kReplacedByAnother.
#pragma once

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/CFile.h"
#include "platform/CString.h"

namespace ost {

// LastError() of a write whose target, after the rename, is not the file written: another user
// put a file or link of theirs in its place.
inline constexpr int kReplacedByAnother = ESTALE;

// True for a file name of the form CAtomicFile gives its temporary files: any name followed by
// ".~tmp" and eight hexadecimal digits. Watchers of a folder use it to pass over those files.
bool IsAtomicTemporaryName(std::string_view name);

// Creates the new file `path` for writing (O_CREAT | O_EXCL | O_NOFOLLOW) with `mode` narrowed by
// the umask; an existing file or link of that name is never opened. Answers the
// descriptor, or -1 with errno set.
int CreateNewFileNoFollow(const std::string& path, uint32_t mode);

// Puts the temporary file `temporary`, written and flushed through its descriptor `fd`, in the
// place of `target`: checks that the temporary name still leads to that file, renames it, and
// checks that `target` now does (the names are never followed). Answers 0, the errno of a failed
// rename, or kReplacedByAnother when either name led elsewhere (the target is then not ours and
// is left alone). The descriptor stays open; the caller closes it.
int RenameWrittenFile(int fd, const std::string& temporary, const std::string& target);

class CAtomicFile {
 public:
  // Steps at which a test can make the rewrite fail (each must leave the original intact).
  enum class Step { Create, Write, Flush, Rename };
  using FailureHook = std::function<bool(Step)>;  // answers true to make that step fail

  CAtomicFile() = default;
  ~CAtomicFile();
  CAtomicFile(const CAtomicFile&) = delete;
  CAtomicFile& operator=(const CAtomicFile&) = delete;

  // Opens a temporary file beside `target`. False when it cannot be made. The new file takes the
  // 0777 bits of the regular file it replaces (a link, another kind of file or no file gives
  // 0666 narrowed by the umask), or `mode` when given.
  bool Begin(const CString& target);
  bool Begin(const CString& target, uint32_t mode);
  bool Write(const void* bytes, uint32_t length);
  // Writes any length, in pieces of at most 1 GiB.
  bool WriteAll(const void* bytes, size_t length);
  // Flushes, renames over the target and flushes the folder. False (and the temporary file
  // removed) when any step fails.
  bool Commit();
  // Drops the temporary file; the target is unchanged.
  void Abort();

  bool IsOpen() const { return file_.IsOpen(); }
  // The errno of the step that failed last (ENOSPC for a full disk); 0 when none failed.
  int LastError() const { return lastError_; }
  const CString& TemporaryPath() const { return temp_; }
  CFile& File() { return file_; }

  // For tests: fail the named steps.
  void SetFailureHook(FailureHook hook) { hook_ = std::move(hook); }
  // For tests: called just before the rename (false) and just after it (true), so a test can
  // do there what another user of the folder could.
  using RaceHook = std::function<void(bool renamed)>;
  void SetRaceHook(RaceHook hook) { race_ = std::move(hook); }

 private:
  bool Fails(Step s) const { return hook_ && hook_(s); }

  CFile file_;
  CString target_;
  CString temp_;
  FailureHook hook_;
  RaceHook race_;
  bool failed_ = false;
  int lastError_ = 0;
};

// Writes `length` bytes as the whole new content of `target`, atomically as above.
bool WriteFileAtomically(const CString& target, const void* bytes, size_t length);
// The same with the new file's permission bits given.
bool WriteFileAtomically(const CString& target, const void* bytes, size_t length, uint32_t mode);

// Puts the finished file at `source` in place of `target`. The file is flushed to the disk and
// renamed over the target when both lie on one file system; otherwise (EXDEV: a target on
// another disk or a USB stick) it is copied to a temporary file in the target's folder, which
// is flushed and renamed over the target. Either way the target is replaced whole or, after a
// failure, left as it was, and no temporary file stays behind; the source is removed once the
// target holds its content. The file takes the permission bits an existing target had, else
// 0666 narrowed by the umask. Answers 0, or the errno of the failing step (ENOSPC when the
// target's disk is full; kReplacedByAnother when the target is not the moved file after the
// rename). A source that is a link is refused (ELOOP).
int MoveFileReplacing(const CString& source, const CString& target);

}  // namespace ost
