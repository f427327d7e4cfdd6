// The shared data folder of the automatic print/convert feature, its files, and the one rule by
// which folders are compared.
//
// The folder is <common application data>/Tarvesko/Ostrevan of the system (/var/lib, or
// <root>/common under OSTREVAN_ROOT), never a per-user fall-back: the viewer, the print service
// and the runner must all find the same files. Below it:
// - Config: the settings file, its lock file, the password file and the port file;
// - Temp: the service's work folder (task files);
// - Log: the service log.
//
// Folders are compared exactly, after NormalizeFolderPath: letter case counts, as it does for
// the file system.
#pragma once

#include <cstdint>

#include "platform/CString.h"

namespace ost {

inline constexpr const char16_t* kConfigFolderName = u"Config";
inline constexpr const char16_t* kWorkFolderName = u"Temp";
inline constexpr const char16_t* kLogFolderName = u"Log";
inline constexpr const char16_t* kSettingFileName = u"~default.vop";
inline constexpr const char16_t* kSettingLockFileName = u"ReadZezaDurarSettingFile.lock";
inline constexpr const char16_t* kPortFileName = u"OstPrintServer.ini";
inline constexpr const char16_t* kPasswordFileName = u" OstPrintServer.user";

// <system common application data>/Tarvesko/Ostrevan.
CString GetAutoPrintDataFolder();
// Its sub-folders and files.
CString GetAutoPrintConfigFolder();
CString GetSettingFilePath();
CString GetPortFilePath();
CString GetPasswordFilePath();

// `folder` + "/" + `name` (no second separator when the folder ends with one).
CString JoinPath(const CString& folder, const CString& name);

// The canonical form of a folder: the real path when it exists (links and "." / ".." resolved),
// else the text without trailing separators. The empty text stays empty.
CString NormalizeFolderPath(const CString& folder);

// Makes a folder and its missing parents: parents with mode 0755, the folder itself with `mode`
// (set explicitly, so the umask does not narrow it). An existing folder is left as it is. True
// when a folder (not a link to one) exists at the end; otherwise false with errno set (EINVAL for
// a relative path, ENOTDIR when a file or link stands in the folder's place).
bool MakeFolderPath(const CString& path, uint32_t mode);

// The folder part of a path (everything before the last "/"; "/" for a file in the root).
CString FolderOfPath(const CString& path);
// The name part of a path (everything after the last "/").
CString NameOfPath(const CString& path);

}  // namespace ost
