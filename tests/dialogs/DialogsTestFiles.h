// Files for the dialogs' tests: built data files of every family written to a folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/CString.h"

namespace ost::test {

struct SBuiltFile {
  std::string name;
  std::vector<uint8_t> bytes;
};

// Small files of every reader kind, several where a kind has variants that preview differently.
std::vector<SBuiltFile> PreviewSampleFiles();
// Writes the bytes to folder/name; the path as the dialogs take it.
CString WriteBuiltFile(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes);
CString WriteBuiltFile(const std::string& folder, const std::string& name, const std::string& bytes);

}  // namespace ost::test
