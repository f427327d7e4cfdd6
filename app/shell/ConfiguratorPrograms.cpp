// Where the configuration programs lie and how the viewer starts them.
#include "app/shell/ConfiguratorPrograms.h"

#include <mutex>
#include <vector>

#include "foundation/RegistryHelpers.h"
#include "foundation/SystemUtil.h"
#include "model/document/CommandLines.h"
#include "platform/Process.h"
#include "platform/TextCodec.h"

namespace ost {
namespace {

// Rows hold primary language ids except 1028, a full id. It lets 1028 take KtConfigureE.exe, while
// 2052, with no row of its own, falls to its primary id 4 and KtConfigureC.exe. Row order is also
// the fallback order.
constexpr SConfiguratorRow kKtConfigure[] = {
    {9, u"KtConfigureE.exe"},  {17, u"KtConfigureJ.exe"}, {4, u"KtConfigureC.exe"},
    {1028, u"KtConfigureE.exe"}, {12, u"KtConfigureF.exe"}, {7, u"KtConfigureG.exe"},
    {25, u"KtConfigureR.exe"}, {18, u"KtConfigureK.exe"}, {16, u"KtConfigureE.exe"},
};

// Primary ids only. The last row names no program, and FindProgram rejects it.
constexpr SConfiguratorRow kKtpConfig[] = {
    {9, u"KTPConfigE.exe"}, {17, u"KTPConfigJ.exe"}, {4, u"KTPConfigE.exe"},
    {12, u"KTPConfigF.exe"}, {7, u"KTPConfigG.exe"}, {25, u"KTPConfigE.exe"},
    {18, u"KTPConfigE.exe"}, {16, u"KTPConfigE.exe"}, {0, u""},
};

// Guards gFolder, which the setter and getter may reach from different threads.
std::mutex gFolderLock;
CString gFolder;

// An empty folder gives the bare name, and a folder already ending in "/" gets no second one.
CString JoinFolder(const CString& folder, const char16_t* name) {
  if (folder.IsEmpty() || folder.Right(1) == u"/") return folder + name;
  return folder + u"/" + name;
}

// One program of a row: found when the folder holds a regular file of that name (a folder of
// the name does not count).
bool FindProgram(const CString& folder, const SConfiguratorRow& row, bool fullPath, CString& out) {
  // `out` is written only on success, so a failed row leaves it as it was.
  if (!row.program || !*row.program) return false;
  const CString path = JoinFolder(folder, row.program);
  if (!IsRegularFile(path)) return false;
  out = fullPath ? path : CString(row.program);
  return true;
}

// The candidate ids: the first one, then every row's id that differs from it, in table order.
std::vector<LANGID> Candidates(std::span<const SConfiguratorRow> table, LANGID first) {
  // The wanted language leads, and the rest of the table follows as fallback, so an installed
  // edition in another language is preferred to none.
  std::vector<LANGID> ids{first};
  for (const SConfiguratorRow& row : table)
    if (row.language != first) ids.push_back(row.language);
  return ids;
}

}  // namespace

std::span<const SConfiguratorRow> KtConfigureTable() { return kKtConfigure; }
std::span<const SConfiguratorRow> KtpConfigTable() { return kKtpConfig; }

// For 1041 and kind 1 no row has the full id, so its primary id 17 gives KtConfigureJ.exe. If that
// file is absent, the next candidate is 9 with KtConfigureE.exe, and so on down the table.
CString FindConfigurator(int kind, const CString& folder, LANGID language, bool fullPath) {
  CString found;
  if (kind == kConfiguratorKt) {
    // The full id first, then its primary language, for every candidate in turn.
    for (LANGID candidate : Candidates(kKtConfigure, language)) {
      for (const SConfiguratorRow& row : kKtConfigure)
        if (row.language == candidate && FindProgram(folder, row, fullPath, found)) return found;
      for (const SConfiguratorRow& row : kKtConfigure)
        if (row.language == PRIMARYLANGID(candidate) && FindProgram(folder, row, fullPath, found)) return found;
    }
  } else if (kind == kConfiguratorKtp) {
    // The language is reduced to its primary id first, because this table has no full ids: 1041
    // becomes 17.
    for (LANGID candidate : Candidates(kKtpConfig, PRIMARYLANGID(language))) {
      for (const SConfiguratorRow& row : kKtpConfig)
        if (row.language == candidate && FindProgram(folder, row, fullPath, found)) return found;
    }
  }
  return CString();
}

void SetConfiguratorFolder(const CString& folder) {
  std::lock_guard<std::mutex> lock(gFolderLock);
  gFolder = folder;
}

CString GetConfiguratorFolder() {
  {
    std::lock_guard<std::mutex> lock(gFolderLock);
    // Copied while the lock is held; the executable's path is worked out after it is released.
    if (!gFolder.IsEmpty()) return gFolder;
  }
  const std::string program = GetProgramPath();
  // Cuts the file name and the slash before it: "/opt/viewer/app" gives "/opt/viewer". A path
  // without a slash gives an empty folder.
  const size_t slash = program.rfind('/');
  return slash == std::string::npos ? CString() : CString(Utf8ToUtf16(program.substr(0, slash)));
}

// The server's name is given without looking for the file. For the other kinds a name comes back
// only if that program exists in the folder.
void GetConfiguratorProgramName(int kind, CString& out) {
  if (kind == kConfiguratorServer) {
    out = kFileServerProgramName;
    return;
  }
  out = FindConfigurator(kind, GetConfiguratorFolder(), LANGIDFROMLCID(GetThreadLocale()), false);
}

void GetFileServerExePath(int kind, CString& out) {
  if (kind == kConfiguratorServer) {
    CString folder;
    // Shows only that the install folder is registered; the file itself is not checked here.
    out = GetHardwareConfiguratorFolder(&folder) && !folder.IsEmpty() ? JoinFolder(folder, kFileServerProgramName)
                                                                      : CString();
    return;
  }
  out = FindConfigurator(kind, GetConfiguratorFolder(), LANGIDFROMLCID(GetThreadLocale()), true);
}

// The server's path needs its own file check, while a configurator's path is non-empty only after
// FindProgram has seen a regular file.
bool IsFileServerAvailable(int kind) {
  CString path;
  GetFileServerExePath(kind, path);
  if (kind == kConfiguratorServer) return !path.IsEmpty() && IsRegularFile(path);
  return !path.IsEmpty();
}

}  // namespace ost
