// Open-file-info images for the reader's tests and fuzz seeds: a 1848-byte header with its entry
// count, then each entry's block count, version value and 512-byte name blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ost::test {

struct OpenFileInfoEntryFields {
  uint64_t blocks;  // the block count stored, whatever the names given
  int64_t version;
  std::vector<std::u16string> names;
};

std::vector<uint8_t> BuildOpenFileInfo(int32_t entryCount, const std::vector<OpenFileInfoEntryFields>& entries);

}  // namespace ost::test
