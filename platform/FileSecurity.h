// File security: access checks and the permissions that files and folders are created with.
//
// Windows guards files with security descriptors; here the file's mode bits do that job.
// - CheckFileAccess answers whether the process (its effective user and groups) may use a file
//   as a Windows access mask asks: read rights need read permission, write rights write
//   permission, execute rights execute (search) permission, and DELETE write and search
//   permission on the folder that holds the file. Rights that every opener has (synchronize,
//   reading attributes or the descriptor) need only that the file exists.
// - SECURITY_ATTRIBUTES carries file permissions (SFilePermissions) where Windows carries a
//   descriptor; ApplySecurityAttributes gives a created file or folder those permissions
//   (explicitly, so the process's umask does not narrow them).
#pragma once

#include <cstdint>

#include "platform/CString.h"

namespace ost {

// Windows access rights, with their Windows values.
inline constexpr uint32_t FILE_READ_DATA = 0x0001;
inline constexpr uint32_t FILE_WRITE_DATA = 0x0002;
inline constexpr uint32_t FILE_APPEND_DATA = 0x0004;
inline constexpr uint32_t FILE_READ_EA = 0x0008;
inline constexpr uint32_t FILE_WRITE_EA = 0x0010;
inline constexpr uint32_t FILE_EXECUTE = 0x0020;
inline constexpr uint32_t FILE_DELETE_CHILD = 0x0040;
inline constexpr uint32_t FILE_READ_ATTRIBUTES = 0x0080;
inline constexpr uint32_t FILE_WRITE_ATTRIBUTES = 0x0100;
inline constexpr uint32_t DELETE = 0x00010000;
inline constexpr uint32_t READ_CONTROL = 0x00020000;
inline constexpr uint32_t WRITE_DAC = 0x00040000;
inline constexpr uint32_t WRITE_OWNER = 0x00080000;
inline constexpr uint32_t SYNCHRONIZE = 0x00100000;
inline constexpr uint32_t GENERIC_ALL = 0x10000000;
inline constexpr uint32_t GENERIC_EXECUTE = 0x20000000;
inline constexpr uint32_t GENERIC_WRITE = 0x40000000;
inline constexpr uint32_t GENERIC_READ = 0x80000000;

inline constexpr uint32_t FILE_GENERIC_READ =
    READ_CONTROL | FILE_READ_DATA | FILE_READ_ATTRIBUTES | FILE_READ_EA | SYNCHRONIZE;
inline constexpr uint32_t FILE_GENERIC_WRITE =
    READ_CONTROL | FILE_WRITE_DATA | FILE_WRITE_ATTRIBUTES | FILE_WRITE_EA | FILE_APPEND_DATA | SYNCHRONIZE;
inline constexpr uint32_t FILE_GENERIC_EXECUTE = READ_CONTROL | FILE_READ_ATTRIBUTES | FILE_EXECUTE | SYNCHRONIZE;
inline constexpr uint32_t FILE_ALL_ACCESS = 0x001F01FF;

// Maps the generic rights of a mask to the file rights they stand for (generic read -> the file
// read rights, ...); other bits are kept.
uint32_t MapGenericFileRights(uint32_t mask);

// True when the process may use the file or folder at `path` with every right of `desiredAccess`
// (generic rights are mapped first); false when it may not or the file does not exist.
bool CheckFileAccess(const CString& path, uint32_t desiredAccess);

// The permissions of files and of folders created with a SECURITY_ATTRIBUTES (mode bits).
struct SFilePermissions {
  uint32_t fileMode;
  uint32_t folderMode;
};

struct SECURITY_ATTRIBUTES {
  uint32_t nLength = 0;
  SFilePermissions* lpSecurityDescriptor = nullptr;
  bool bInheritHandle = false;
};

// Sets the permissions of `attributes` on an existing file or folder (a folder gets folderMode);
// true without change when `attributes` or its descriptor is null. Symbolic links are refused.
bool ApplySecurityAttributes(const CString& path, const SECURITY_ATTRIBUTES* attributes);

}  // namespace ost
