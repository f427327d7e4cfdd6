// The file and folder helpers of SystemUtil.h.
#include "foundation/SystemUtil.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "foundation/ByteOrder.h"
#include "platform/FileSecurity.h"
#include "platform/TextCodec.h"
#include "platform/WideFormat.h"

namespace ost {

namespace {

std::u16string_view View(const char16_t* s) { return s ? std::u16string_view(s) : std::u16string_view(); }

// The path as the file system takes it; empty (a path that names nothing) for one with a lone
// surrogate, which has no UTF-8 form of its own.
std::string Path8(std::u16string_view path) {
  std::string native;
  PathToUtf8(path, native);
  return native;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The path without trailing separators (the root stays "/").
std::u16string_view WithoutTrailingSeparators(std::u16string_view path) {
  while (path.size() > 1 && path.back() == u'/') path.remove_suffix(1);
  return path;
}

// Joins a folder and a name with one '/' between them.
CString JoinPath(std::u16string_view folder, std::u16string_view name) {
  std::u16string joined(folder);
  if (!joined.empty() && joined.back() != u'/') joined += u'/';
  joined += name;
  return CString(std::move(joined));
}

// The user's temporary folder: $TMPDIR, else /tmp.
CString TempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return CString(Utf8ToUtf16(tmp && *tmp ? tmp : "/tmp"));
}

bool IsAbsolute(std::u16string_view path) { return !path.empty() && path.front() == u'/'; }

char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// '*' matches any run of characters, '?' exactly one.
bool WildcardMatch(std::u16string_view pattern, std::u16string_view name, bool foldCase) {
  size_t p = 0, n = 0, star = std::u16string_view::npos, resume = 0;
  auto same = [&](char16_t a, char16_t b) { return foldCase ? AsciiLower(a) == AsciiLower(b) : a == b; };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || (pattern[p] != u'*' && same(pattern[p], name[n])))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      resume = n;
    } else if (star != std::u16string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

bool HasWildcard(std::u16string_view s) { return s.find_first_of(u"*?") != std::u16string_view::npos; }

// Matches a file name against the last part of a FileExists pattern. A literal extension of the
// pattern compares without case, as extensions do throughout the program.
bool NameMatches(std::u16string_view pattern, std::u16string_view name) {
  if (pattern == u"*.*") pattern = u"*";
  const size_t dot = pattern.rfind(u'.');
  if (dot != std::u16string_view::npos && dot + 1 < pattern.size() && !HasWildcard(pattern.substr(dot + 1))) {
    const size_t nameDot = name.rfind(u'.');
    if (nameDot == std::u16string_view::npos) return false;
    return WildcardMatch(pattern.substr(dot), name.substr(nameDot), true) &&
           WildcardMatch(pattern.substr(0, dot), name.substr(0, nameDot), false);
  }
  return WildcardMatch(pattern, name, false);
}

void RandomBytes(uint8_t* out, size_t n, bool& ok) {
  size_t got = 0;
  while (got < n) {
    const ssize_t r = getrandom(out + got, n - got, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      ok = false;
      return;
    }
    got += static_cast<size_t>(r);
  }
  ok = true;
}

}  // namespace

bool MakeTempFileName(const char16_t* folder, const char16_t* prefix, CString& name) {
  const CString dir = folder ? CString(folder) : TempFolder();
  if (dir.IsEmpty() || !IsFolder(Path8(dir.view()))) return false;
  const std::u16string_view pre = View(prefix).substr(0, 3);
  if (pre.find(u'/') != std::u16string_view::npos) return false;  // would name another folder

  // Start at a random number so that programs running side by side seldom meet.
  std::random_device seed;
  const uint32_t start = seed() % 0xFFFF;
  for (uint32_t i = 0; i < 0xFFFF; ++i) {
    const uint32_t unique = (start + i) % 0xFFFF + 1;
    const CString candidate = JoinPath(dir.view(), std::u16string(pre) + FormatWide(u"%X.TMP", unique));
    if (candidate.GetLength() >= kMaxPath) return false;
    const std::string path = Path8(candidate.view());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    close(fd);
    unlink(path.c_str());
    name = candidate;
    return true;
  }
  return false;
}

bool IsDriveRoot(const char16_t* path) {
  const std::u16string_view p = View(path);
  if (p.size() == 2) return p[1] == u':';
  if (p.size() == 3) return p[1] == u':' && (p[2] == u'\\' || p[2] == u'/');
  return false;
}

bool CreateFolderPath(const char16_t* path) {
  const std::u16string_view p = View(path);
  if (p.empty() || p.size() > static_cast<size_t>(kMaxFolderPath)) return false;
  // There are no drive letters here: a drive root names no folder, and none is made for it.
  if (IsDriveRoot(path)) return false;
  if (!IsAbsolute(p)) return false;
  const std::string full = Path8(WithoutTrailingSeparators(p));
  if (IsFolder(full)) return true;
  for (size_t slash = full.find('/', 1);; slash = full.find('/', slash + 1)) {
    const std::string part = full.substr(0, slash);
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // Something other than a folder under that name does not count as the folder.
  return IsFolder(full);
}

bool DeleteFolderTree(const char16_t* path) {
  const std::u16string_view raw = View(path);
  if (raw.empty() || raw.size() > static_cast<size_t>(kMaxFolderPath) || !IsAbsolute(raw)) return false;
  // Trailing separators are dropped so that a symbolic link is removed, not the folder it names.
  const std::u16string_view p = WithoutTrailingSeparators(raw);
  if (p == u"/") return false;
  const std::filesystem::path target(Path8(p));
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(target, ec))) return false;
  std::filesystem::remove_all(target, ec);
  return !ec;
}

CString GuidToRegistryText(const uint8_t (&g)[16]) {
  return CString(FormatWide(u"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", LoadLE32(g),
                            static_cast<unsigned>(LoadLE16(g + 4)), static_cast<unsigned>(LoadLE16(g + 6)), g[8], g[9],
                            g[10], g[11], g[12], g[13], g[14], g[15]));
}

bool CreateGuid(uint8_t (&guid)[16]) {
  bool ok = false;
  RandomBytes(guid, sizeof guid, ok);
  if (ok) {
    guid[7] = static_cast<uint8_t>((guid[7] & 0x0F) | 0x40);  // version 4 (random)
    guid[8] = static_cast<uint8_t>((guid[8] & 0x3F) | 0x80);  // RFC 4122 variant
  } else {
    std::fill(std::begin(guid), std::end(guid), uint8_t{0});
  }
  return ok;
}

bool CreateGuidFolder(const char16_t* parent, CString& path) {
  if (View(parent).empty()) return false;
  uint8_t guid[16] = {};
  CreateGuid(guid);
  const CString joined = JoinPath(View(parent), GuidToRegistryText(guid).view());
  if (joined.GetLength() >= kMaxFolderPath) return false;
  if (!CreateFolderPath(joined)) return false;
  path = joined;
  return true;
}

int GetFileNamePart(const char16_t* path, CString& name) {
  if (!path) return EINVAL;
  const std::u16string_view p = View(path);
  const size_t slash = p.rfind(u'/');
  const std::u16string_view part = slash == std::u16string_view::npos ? p : p.substr(slash + 1);
  if (part.size() >= static_cast<size_t>(kMaxFolderPath)) return ERANGE;
  name = CString(part);
  return 0;
}

uint64_t GetFileSize64(const char16_t* path) {
  const std::u16string_view p = View(path);
  if (p.empty()) return 0;
  struct stat st {};
  if (stat(Path8(p).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<uint64_t>(st.st_size);
}

bool IsRegularFile(const char16_t* path) {
  const std::u16string_view p = View(path);
  if (p.empty()) return false;
  struct stat st {};
  return stat(Path8(p).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool JoinPlainFileName(const CString& folder, const CString& name, CString* path) {
  const std::u16string_view n = name.view();
  if (!path || n.empty() || n == u"." || n == u"..") return false;
  if (n.find_first_of(std::u16string_view(u"/\\\0", 3)) != std::u16string_view::npos) return false;
  CString joined = folder;
  if (!joined.IsEmpty() && joined[joined.GetLength() - 1] != u'/') joined += u'/';
  joined += name;
  *path = joined;
  return true;
}

bool FileExists(const char16_t* path) {
  const std::u16string_view p = View(path);
  if (p.empty()) return false;
  const size_t slash = p.rfind(u'/');
  const std::u16string_view pattern = slash == std::u16string_view::npos ? p : p.substr(slash + 1);
  if (!HasWildcard(pattern)) {
    struct stat st {};
    return stat(Path8(p).c_str(), &st) == 0;
  }
  const std::u16string_view folder = slash == std::u16string_view::npos
                                         ? std::u16string_view(u".")
                                         : (slash == 0 ? std::u16string_view(u"/") : p.substr(0, slash));
  DIR* dir = opendir(Path8(folder).c_str());
  if (!dir) return false;
  bool found = false;
  while (!found) {
    const dirent* entry = readdir(dir);
    if (!entry) break;
    const std::string_view entryName(entry->d_name);
    if (entryName == "." || entryName == "..") continue;
    found = NameMatches(pattern, Utf8ToUtf16(entryName));
  }
  closedir(dir);
  return found;
}

bool HasFileAccess(const char16_t* path, uint32_t desiredAccess) {
  return CheckFileAccess(CString(path), desiredAccess);
}

}  // namespace ost
