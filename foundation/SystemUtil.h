// System utilities: temporary names and folders, file facts and access checks, services, the
// system's bitness and the process's elevation, the network address, a port probe, small text
// filters and the values of the viewer's OptionFunc registry key.
//
// Every function takes its inputs as arguments, keeps no state, shows no message and throws
// nothing: it answers false, 0 or the empty text on failure. Paths use '/' as the separator;
// a path longer than kMaxFolderPath units is refused, never cut.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/CString.h"
#include "platform/ServiceControl.h"

namespace ost {

// Longest path (in UTF-16 units) that the folder helpers accept.
inline constexpr int kMaxFolderPath = 256;
// Room for a file path with its terminator.
inline constexpr int kMaxPath = 260;

// --- Files and folders ---

// A name for a new file in `folder` (null: the user's temporary folder) made of the first three
// characters of `prefix`, a hexadecimal number and ".TMP". The file is created to reserve the
// name and deleted again, so the name was free at that moment; the caller creates the file.
// False when the folder is missing or no name (of fewer than kMaxPath units) can be made.
bool MakeTempFileName(const char16_t* folder, const char16_t* prefix, CString& name);

// Creates an absolute folder path with every missing parent. A drive root (IsDriveRoot) and the
// file system root are only checked. True when the folder exists afterwards; false for a
// relative or over-long path, or when something that is not a folder is in the way.
bool CreateFolderPath(const char16_t* path);

// Deletes a file, or a folder with everything below it (symbolic links are removed, not
// followed). False for an empty, relative or over-long path, the file system root, a path that
// does not exist, or when anything could not be deleted.
bool DeleteFolderTree(const char16_t* path);

// Makes a sub-folder of `parent` named by a new GUID in its registry form
// ("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", all zero when no GUID can be made) and creates it.
// False when the joined path is longer than kMaxFolderPath or the folder cannot be made.
bool CreateGuidFolder(const char16_t* parent, CString& path);

// A new random GUID (version 4); all zero and false when no random bytes can be had.
bool CreateGuid(uint8_t (&guid)[16]);

// The registry text form of 16 GUID bytes (Data1-Data3 little-endian, as Windows stores them).
CString GuidToRegistryText(const uint8_t (&guid)[16]);

// True for a drive letter and a colon, alone or followed by one '\' or '/' (the letter itself is
// not checked).
bool IsDriveRoot(const char16_t* path);

// The file name with its extension: everything after the last '/'. 0 on success; EINVAL for a
// null path, ERANGE when the name has kMaxFolderPath units or more.
int GetFileNamePart(const char16_t* path, CString& name);

// The size of a regular file; 0 when it cannot be read or the path is not a regular file.
uint64_t GetFileSize64(const char16_t* path);

// True when the path names a regular file (not a folder, device or missing file).
bool IsRegularFile(const char16_t* path);

// Joins a file name taken from a file or a peer to a folder: only a plain name is joined (not
// empty, not "." or "..", no '/', '\\' or NUL), so the result always lies in the folder. A
// separator is put between them when the folder (if not empty) lacks one. False, and *path
// untouched, otherwise.
bool JoinPlainFileName(const CString& folder, const CString& name, CString* path);

// True when at least one file or folder matches. Wildcards '*' and '?' may stand in the last
// part of the path ("*.*" matches every name); a literal extension after the last '.' of the
// pattern compares case-insensitively. "." and ".." never match.
bool FileExists(const char16_t* path);

// True when the process may use the file with every right of `desiredAccess` (a Windows access
// mask; generic rights are mapped to the file rights).
bool HasFileAccess(const char16_t* path, uint32_t desiredAccess);

// --- Services (every handle opened is closed again before the function returns) ---

bool IsServiceInstalled(const char16_t* name, IServiceControl& scm = SystemServiceControl());
bool IsServiceRunning(const char16_t* name, IServiceControl& scm = SystemServiceControl());
bool IsServiceStopped(const char16_t* name, IServiceControl& scm = SystemServiceControl());
// True when the request was accepted; neither waits for the new state.
bool StartServiceByName(const char16_t* name, IServiceControl& scm = SystemServiceControl());
bool StopServiceByName(const char16_t* name, IServiceControl& scm = SystemServiceControl());

// --- System facts and text ---

// True when the machine's native architecture is x86-64.
bool IsNative64BitWindows();
// True when the process may start and stop services: it runs with the superuser's rights, or
// polkit answers "yes" or "challenge" for managing systemd units. A check set with
// SetProcessElevationCheck answers instead (tests; null returns to the system's).
bool IsProcessElevated();
void SetProcessElevationCheck(bool (*check)());

// The hardware address of the first network adapter (by name) that is not a loopback adapter,
// as "%.2X-%.2X-%.2X-%.2X-%.2X-%.2X" (a shorter address is filled with zeros); the empty text
// when there is no such adapter or the list cannot be read.
CString GetMacAddressText();
// The same from a given address (the first six bytes).
CString FormatMacAddress(const std::vector<uint8_t>& address);

// True when a socket of the type (datagram: UDP, other: TCP) can be bound alone to the port on
// the local address.
bool IsPortFree(int port, int socketType);

// True when every character is an ASCII letter or digit (the empty text gives true).
bool IsAlphanumericText(const CString& text);
// The ASCII letters and digits of the text, in order.
CString KeepAlphanumeric(const CString& text);

// Appends the tokens of `text` to `tokens`: a token ends at any of `delimiters` (runs count as
// one), white space is stripped from both ends, and the first token empty after stripping ends
// the split.
void SplitTrimmedTokens(const CString& text, const char16_t* delimiters, std::vector<CString>& tokens);

// True for the characters the wide-character white-space class holds.
bool IsWideSpace(char16_t c);

// Reverses the order of the 8 bytes at `value` in place.
void ReverseBytes8(void* value);

// The file time (100-ns units since 1601-01-01 UTC) of a time in seconds since 1970 UTC.
// Non-zero on success; 0 for a time before 1970 or after the year 3000.
int LocalTimeToFileTime(int64_t seconds, uint64_t& fileTime);

// --- The viewer's OptionFunc values (HKCU\SOFTWARE\Tarvesko\QUMBRAX+ STANDARD\Ostrevan\OptionFunc) ---

// Writes "ApPath" (created with its key when missing); true when written.
bool WriteOptionApPath(const CString& path);
// Reads "ApPath"; true when the key could be opened. `path` keeps its value when the value is
// missing, is not a text or is kMaxPath units or longer.
bool ReadOptionApPath(CString& path);
// Writes "ApTaskNo" as a 32-bit value; true when the key could be opened for writing.
bool WriteOptionApTaskNo(uint32_t taskNo);
// Reads "ApTaskNo"; true when the key could be opened. `taskNo` keeps its value when the value
// is missing or is not a 32-bit value.
bool ReadOptionApTaskNo(uint32_t& taskNo);

}  // namespace ost
