#include "signature/SigninBackup.h"

#include <sys/stat.h>

#include <cerrno>
#include <span>

#include "foundation/SystemUtil.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/FileFaults.h"
#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"

namespace ost {
namespace {

constexpr char kProductFolder[] = "Ostrevan";
constexpr int kMaxSameNames = 1000;

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// "name.ext" for n = 1, else "name (n).ext"; a name without an extension (or a leading dot
// only) takes the number at its end.
std::u16string NumberedName(std::u16string_view name, int n) {
  if (n == 1) return std::u16string(name);
  const size_t dot = name.rfind(u'.');
  const size_t split = dot == std::u16string_view::npos || dot == 0 ? name.size() : dot;
  const std::string number = " (" + std::to_string(n) + ")";
  std::u16string out(name.substr(0, split));
  out.append(number.begin(), number.end());
  out.append(name.substr(split));
  return out;
}

}  // namespace

bool CreateSigninBackupFolder(std::u16string& folder) {
  const std::string product = GetRoamingAppDataFolder() + "/" + kProductFolder;
  if (!CreateFolderPath(product)) return false;
  uint8_t guid[16];
  if (!CreateGuid(guid)) return false;
  const std::string path = product + "/" + Utf16ToUtf8(GuidToRegistryText(guid).view());
  const std::u16string wide = Utf8ToUtf16(path);
  // The folder helpers refuse longer paths, so the folder could not be deleted again.
  if (wide.size() > static_cast<size_t>(kMaxFolderPath)) return false;
  // A new folder of our own: never one that exists already.
  if (InjectedFileFault(FileStep::create) || ::mkdir(path.c_str(), 0700) != 0) return false;
  folder = wide;
  return true;
}

bool CopyIntoBackupFolder(const std::u16string& folder, const std::u16string& path, std::u16string& backupPath) {
  if (folder.empty()) return false;
  const size_t slash = path.rfind(u'/');
  const std::u16string_view name =
      slash == std::u16string::npos ? std::u16string_view(path) : std::u16string_view(path).substr(slash + 1);
  if (name.empty()) return false;
  // The folder is the program's own (0700), so a name found free stays free until the copy is
  // renamed to it.
  std::u16string target;
  for (int n = 1; n <= kMaxSameNames && target.empty(); ++n) {
    std::u16string candidate = folder + u"/" + NumberedName(name, n);
    if (!Exists(Utf16ToUtf8(candidate))) target = std::move(candidate);
  }
  if (target.empty()) return false;

  CAtomicFile copy;
  if (!copy.Begin(CString(target), 0600)) return false;
  const ReadFileResult read = ReadFileBlocks(path.c_str(), UINT64_MAX, [&copy](std::span<const uint8_t> block) {
    return copy.WriteAll(block.data(), block.size());
  });
  if (read != ReadFileResult::ok || !copy.Commit()) {
    copy.Abort();
    return false;
  }
  backupPath = target;
  return true;
}

void DeleteSigninBackupFolder(const std::u16string& folder) {
  if (!folder.empty()) DeleteFolderTree(folder.c_str());
}

}  // namespace ost
