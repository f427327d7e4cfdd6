#include "runner/OutputNames.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/TextCodec.h"
#include "runner/OutputJournal.h"

namespace ost {
namespace {

// Folder part (with its separator) and the last part of a path.
void SplitPath(const CString& path, CString& folder, CString& name) {
  const int slash = path.ReverseFind(u'/');
  folder = slash < 0 ? CString() : path.Left(slash + 1);
  name = slash < 0 ? path : path.Mid(slash + 1);
}

// Name without its extension, and the extension with its dot (empty when there is none).
void SplitExtension(const CString& name, CString& stem, CString& extension) {
  const int dot = name.ReverseFind(u'.');
  stem = dot <= 0 ? name : name.Left(dot);
  extension = dot <= 0 ? CString() : name.Mid(dot);
}

bool NameFits(const CString& name) {
  return !name.IsEmpty() && Utf16ToUtf8(name.view()).size() <= static_cast<size_t>(kOutputNameByteLimit);
}

}  // namespace

CString SanitizeNamePart(const CString& text) {
  CString safe(text);
  for (int i = 0; i < safe.GetLength(); ++i) {
    const char16_t c = safe[i];
    if (c == u'/' || c < 0x20 || c == 0x7F) safe.SetAt(i, u'_');
  }
  return safe;
}

bool FormOutputName(const CString& folder, const CString& sourcePath, bool prefixOn, const CString& prefix,
                    bool suffixOn, const CString& suffix, CString& out) {
  // An output goes into the output folder itself, never into the current folder of the runner.
  if (folder.IsEmpty() || folder[0] != u'/') return false;
  CString sourceFolder, fileName, stem, extension;
  SplitPath(sourcePath, sourceFolder, fileName);
  SplitExtension(fileName, stem, extension);
  // The data file's own name may hold control characters (a line break): they become '_' as in
  // the prefix.
  stem = SanitizeNamePart(stem);
  extension = SanitizeNamePart(extension);
  CString name = stem;
  if (prefixOn) name = SanitizeNamePart(prefix) + u"_" + name;
  if (suffixOn) name = name + u"_" + suffix;
  name += extension;
  if (!NameFits(name)) return false;
  CString path = folder;
  if (!path.IsEmpty() && path[path.GetLength() - 1] != u'/') path += u'/';
  path += name;
  if (path.GetLength() > kOutputPathLimit) return false;
  out = path;
  return true;
}

bool ReserveUniquePath(const CString& candidate, const CString& extension, CString& out) {
  CString folder, fileName, stem, ignored;
  SplitPath(candidate, folder, fileName);
  SplitExtension(fileName, stem, ignored);
  // A folder of names 0 to a million all taken is no folder to write in.
  constexpr int kTries = 1000000;
  for (int n = 0; n < kTries; ++n) {
    CString name = stem;
    if (n > 0) {
      CString number;
      number.Format(n < 100 ? u"_%02d" : u"_%d", n);
      name += number;
    }
    name += extension;
    const CString path = folder + name;
    if (!NameFits(name) || path.GetLength() > kOutputPathLimit) return false;
    const std::string native = Utf16ToUtf8(path.view());
    // Made and noted as one step: a stop in between would leave a reservation nobody knows of.
    std::lock_guard lock(OutputJournalLock());
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0) {
      ::close(fd);
      NoteReservedOutput(path);
      out = path;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

void ReleaseReservation(const CString& path) {
  if (path.IsEmpty()) return;
  const std::string native = Utf16ToUtf8(path.view());
  struct stat st;
  if (::lstat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) ::unlink(native.c_str());
}

}  // namespace ost
