#include "zezadurar/FolderPath.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"

namespace ost {

CString JoinPath(const CString& folder, const CString& name) {
  if (folder.IsEmpty()) return name;
  if (folder[folder.GetLength() - 1] == u'/') return folder + name;
  return folder + u"/" + name;
}

CString GetAutoPrintDataFolder() {
  return CString(Utf8ToUtf16(GetSystemCommonAppDataFolder() + "/" + kMakerFolderName + "/Ostrevan"));
}

CString GetAutoPrintConfigFolder() { return JoinPath(GetAutoPrintDataFolder(), kConfigFolderName); }
CString GetSettingFilePath() { return JoinPath(GetAutoPrintConfigFolder(), kSettingFileName); }
CString GetPortFilePath() { return JoinPath(GetAutoPrintConfigFolder(), kPortFileName); }
CString GetPasswordFilePath() { return JoinPath(GetAutoPrintConfigFolder(), kPasswordFileName); }

CString NormalizeFolderPath(const CString& folder) {
  if (folder.IsEmpty()) return folder;
  const std::string native = Utf16ToUtf8(folder.view());
  char resolved[PATH_MAX];
  if (::realpath(native.c_str(), resolved)) return CString(Utf8ToUtf16(resolved));
  CString text = folder;
  while (text.GetLength() > 1 && text[text.GetLength() - 1] == u'/') text = text.Left(text.GetLength() - 1);
  return text;
}

bool MakeFolderPath(const CString& path, uint32_t mode) {
  const std::string native = Utf16ToUtf8(path.view());
  // errno is set on every failure, so that a caller's message names the cause.
  if (native.empty() || native[0] != '/') {
    errno = EINVAL;
    return false;
  }
  struct stat st;
  if (::lstat(native.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;  // a file or a link in the folder's place
    return false;
  }
  for (size_t i = 1; i < native.size(); ++i) {
    if (native[i] != '/') continue;
    const std::string part = native.substr(0, i);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  if (::mkdir(native.c_str(), mode & 07777) != 0) {
    if (errno != EEXIST) return false;
  } else {
    ::chmod(native.c_str(), mode & 07777);
  }
  if (::lstat(native.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) errno = ENOTDIR;
  return S_ISDIR(st.st_mode);
}

CString FolderOfPath(const CString& path) {
  const int slash = path.ReverseFind(u'/');
  if (slash < 0) return CString();
  if (slash == 0) return CString(u"/");
  return path.Left(slash);
}

CString NameOfPath(const CString& path) { return path.Mid(path.ReverseFind(u'/') + 1); }

}  // namespace ost
