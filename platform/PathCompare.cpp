#include "platform/PathCompare.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "platform/TextCodec.h"

namespace ost {
namespace {

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

}  // namespace

bool PathsEqual(const char16_t* a, const char16_t* b) {
  if (!a || !b) return false;
  return CString(a) == CString(b);
}

SPathParts SplitPath(const char16_t* path) {
  SPathParts parts;
  const CString whole(path);
  int at = 0;
  if (whole.GetLength() >= 2 && whole[1] == u':' &&
      ((whole[0] >= u'A' && whole[0] <= u'Z') || (whole[0] >= u'a' && whole[0] <= u'z'))) {
    parts.drive = whole.Left(2);
    at = 2;
  }
  int lastSeparator = -1;
  for (int i = at; i < whole.GetLength(); ++i) {
    if (IsSeparator(whole[i])) lastSeparator = i;
  }
  parts.folder = whole.Mid(at, lastSeparator + 1 - at);
  const CString file = whole.Mid(lastSeparator + 1);
  const int dot = file.ReverseFind(u'.');
  if (dot >= 0) {
    parts.name = file.Left(dot);
    parts.extension = file.Mid(dot);
  } else {
    parts.name = file;
  }
  return parts;
}

CString WithoutTrailingSeparators(const CString& path) {
  int n = path.GetLength();
  while (n > 1 && IsSeparator(path[n - 1])) --n;
  return path.Left(n);
}

namespace {

bool Resolve(const std::string& path, std::string& resolved) {
  char buffer[PATH_MAX];
  if (!realpath(path.c_str(), buffer)) return false;
  resolved = buffer;
  return true;
}

}  // namespace

bool IsPathInsideFolder(const char16_t* path, const char16_t* folder) {
  if (!path || !folder || !*path || !*folder) return false;
  const std::string file = Utf16ToUtf8(path);
  const size_t slash = file.rfind('/');
  const std::string parent = slash == std::string::npos ? "." : (slash == 0 ? "/" : file.substr(0, slash));
  const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return false;
  std::string resolvedParent, resolvedFolder;
  if (!Resolve(parent, resolvedParent) || !Resolve(Utf16ToUtf8(folder), resolvedFolder)) return false;
  if (resolvedParent == resolvedFolder) return true;
  const std::string prefix = resolvedFolder == "/" ? resolvedFolder : resolvedFolder + "/";
  return resolvedParent.compare(0, prefix.size(), prefix) == 0;
}

bool DeleteFilePath(const char16_t* path) { return path && unlink(Utf16ToUtf8(path).c_str()) == 0; }

}  // namespace ost
