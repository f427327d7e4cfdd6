// The registry: one file-backed store per hive (HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE), shaped
// like the Windows registry calls.
//
// Keys form a tree under each hive; key and value names compare case-insensitively (ASCII and
// Latin-1 letters) and keep the case they were created with. A value has a type (REG_SZ,
// REG_DWORD, ...) and its bytes exactly as Windows keeps them: REG_SZ is UTF-16LE with its
// terminating NUL, REG_DWORD four little-endian bytes.
//
// Storage: a hive is a UTF-8 text file, read when first used and again whenever another process
// changed it; every change is written to a temporary file in the same folder and renamed over
// the hive, under an advisory lock, so readers never see half a file and two processes do not
// lose each other's changes. HKEY_CURRENT_USER lives in <user maker folder>/Registry/HKCU.reg,
// HKEY_LOCAL_MACHINE in <common maker folder>/Registry/HKLM.reg (SpecialFolders.h);
// SetRegistryRoot puts both hive files in one folder instead (tests). A change that cannot be
// written is not kept: the call fails with ERROR_ACCESS_DENIED or ERROR_WRITE_FAULT and the
// hive stays as it is on disk.
//
// There is one registry view: KEY_WOW64_32KEY and KEY_WOW64_64KEY are accepted and ignored.
// All calls are thread-safe.
#pragma once

#include <cstdint>
#include <string>

namespace ost {

struct RegKeyHandle;
using HKEY = RegKeyHandle*;
using REGSAM = uint32_t;
using LSTATUS = int32_t;

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(uintptr_t{0x80000000});
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(uintptr_t{0x80000001});
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(uintptr_t{0x80000002});

inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;
inline constexpr uint32_t REG_MULTI_SZ = 7;
inline constexpr uint32_t REG_QWORD = 11;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
inline constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr uint32_t REG_OPTION_NON_VOLATILE = 0;
inline constexpr uint32_t REG_CREATED_NEW_KEY = 1;
inline constexpr uint32_t REG_OPENED_EXISTING_KEY = 2;

// Opens an existing key (sub-key path with backslashes; null or empty opens `key` itself again).
// ERROR_FILE_NOT_FOUND when it does not exist, ERROR_INVALID_HANDLE for a bad parent.
LSTATUS RegOpenKeyEx(HKEY key, const char16_t* subKey, uint32_t options, REGSAM access, HKEY* result);
// Opens a key, creating it and its missing parents; *disposition (may be null) tells which. A
// key more than 512 levels below the hive's root, as deep as the Windows registry goes, is not
// made (ERROR_INVALID_PARAMETER); a hive file's deeper keys are not read, and the rest of the
// hive is.
LSTATUS RegCreateKeyEx(HKEY key, const char16_t* subKey, uint32_t reserved, const char16_t* keyClass, uint32_t options,
                       REGSAM access, const void* security, HKEY* result, uint32_t* disposition);
// Closes a handle from RegOpenKeyEx or RegCreateKeyEx; the hive handles need no closing.
LSTATUS RegCloseKey(HKEY key);

// Windows semantics: `data` null asks for the size in *dataSize; a buffer smaller than the value
// gives ERROR_MORE_DATA with the size needed in *dataSize. A null or empty name is the key's
// default value. `reserved` is ignored.
LSTATUS RegQueryValueEx(HKEY key, const char16_t* name, uint32_t* reserved, uint32_t* type, uint8_t* data,
                        uint32_t* dataSize);
// Needs KEY_SET_VALUE in the handle's access (ERROR_ACCESS_DENIED otherwise).
LSTATUS RegSetValueEx(HKEY key, const char16_t* name, uint32_t reserved, uint32_t type, const uint8_t* data,
                      uint32_t dataSize);
LSTATUS RegDeleteValue(HKEY key, const char16_t* name);
// Deletes a sub-key that has no sub-keys of its own (ERROR_ACCESS_DENIED otherwise).
LSTATUS RegDeleteKey(HKEY key, const char16_t* subKey);
// Deletes a sub-key with everything below it; a null sub-key empties `key` itself.
LSTATUS RegDeleteTree(HKEY key, const char16_t* subKey);

// Enumeration in name order (case-insensitive). *nameLength is the buffer size in units on
// entry (room for the NUL included) and the name's length without the NUL on return;
// ERROR_NO_MORE_ITEMS past the end, ERROR_MORE_DATA when the name does not fit.
LSTATUS RegEnumKeyEx(HKEY key, uint32_t index, char16_t* name, uint32_t* nameLength);
LSTATUS RegEnumValue(HKEY key, uint32_t index, char16_t* name, uint32_t* nameLength, uint32_t* type, uint8_t* data,
                     uint32_t* dataSize);

// Puts both hive files in `folder` (created when missing); an empty folder restores the places
// above. Open handles keep working on the hive they were opened in.
void SetRegistryRoot(const std::string& folder);
// The file of a hive (HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE); empty for another handle.
std::string RegistryHiveFile(HKEY hive);

// Holds back the hive files' rewrites while it lives, so that the changes of one piece of work
// (a start, a command) reach each hive in one atomic rewrite instead of one each. Meanwhile the
// calls answer and read as always, from memory, in every thread of the process; the changes
// are made again on a hive file another process changed in between, and written when the
// outermost batch commits (at its end at the latest). A crash before that leaves each hive as
// it was before the batch; a hive that cannot be written then drops the batch's changes, as a
// single change that cannot be written is not kept.
// Writes what batches hold back so far, now (the batches go on): before another program that
// may read the registry is started or told something. False when a hive could not be written.
bool WriteHeldRegistryChanges();

class CRegistryWriteBatch {
 public:
  CRegistryWriteBatch();
  ~CRegistryWriteBatch();
  CRegistryWriteBatch(const CRegistryWriteBatch&) = delete;
  CRegistryWriteBatch& operator=(const CRegistryWriteBatch&) = delete;
  // Ends this batch now; for the outermost, writes what was held back. False when a hive could
  // not be written. Later calls do nothing.
  bool Commit();

 private:
  bool committed_ = false;
};

}  // namespace ost
