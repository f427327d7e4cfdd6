// Registry and version helpers: the install folder of the maker's hardware configuration tool,
// and the short "R" form of the program's dotted version text.
#pragma once

#include "platform/CString.h"
#include "platform/Registry.h"

namespace ost {

inline constexpr int kRegistryPathCapacity = 260;  // characters, the terminating NUL included

// Reads the string value "Path" of HKEY_LOCAL_MACHINE
// "SOFTWARE\Tarvesko\QUMBRAX+ STANDARD Hardware Configurator". False, and *folder empty, when
// the key or the value is missing.
bool GetHardwareConfiguratorFolder(CString* folder);

// Reads the string value "Path" of a key (32-bit registry view) into a buffer of 260
// characters: at most 259 characters and a NUL. False when the key cannot be opened, or the
// value is missing, not a string, or longer than 260 characters.
bool ReadRegistryPathValue(HKEY root, const char16_t* subKey, char16_t* path);

// "R%d.%02d.%02d" of the first three numbers of a dotted version text ("3.18.1.1" gives
// "R3.18.01"); empty for an empty or null text.
void FormatVersionText(const char16_t* version, CString* out);
// Up to four numbers separated by dots; missing numbers are 0, a null text gives four zeros,
// null outputs are skipped.
void ParseVersionText(const char16_t* text, int* major, int* minor, int* build, int* revision);

}  // namespace ost
