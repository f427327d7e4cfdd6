// Profile files ("INI" files): the stand-in for GetPrivateProfileString, GetPrivateProfileInt and
// WritePrivateProfileString.
//
// A file holds sections ("[Name]") of "key=value" lines. Section and key names compare without
// regard to letter case; blanks around names and values are dropped, and a value in double
// quotes loses them. Lines of other forms are kept as they are and never match. The file is read
// as UTF-8 (a UTF-8 or UTF-16LE byte-order mark is honoured), at most kMaxProfileFileSize bytes;
// a longer file reads as missing. Only a regular file is read, opened without following a
// symbolic link: a link, a folder, a pipe or a device at the path reads as missing (and a write
// replaces the link itself, never what it points to).
//
// Writing rewrites the whole file atomically (temporary file and rename) with the given
// permission bits, keeping every other line; a missing file or section is made.
#pragma once

#include <cstdint>

#include "platform/CString.h"

namespace ost {

inline constexpr uint64_t kMaxProfileFileSize = 1 << 20;

// The value of a key, or `defaultValue` when the file, the section or the key is missing.
CString GetPrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* defaultValue,
                                const char16_t* path);

// The value read as a number, as Windows reads it: optional blanks, an optional "-", then
// decimal digits (or "0x" and hexadecimal digits) up to the first other character; a value with
// no digits gives 0. The default when the key is missing. The result is the value's low 32 bits.
uint32_t GetPrivateProfileInt(const char16_t* section, const char16_t* key, int defaultValue, const char16_t* path);

// Sets a key (a null value deletes the key). True when the file was written.
bool WritePrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* value,
                               const char16_t* path, uint32_t mode = 0644);

}  // namespace ost
