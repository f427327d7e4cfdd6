// The quick header reader of the block file readers (NKT, NL, Zy): a temporary reader opened
// for the header alone (its OpenForHeader over the blocks of the file) and asked GetFileHeader.
#pragma once

#include <cstdint>

#include "fileaccess/FileAccessRecords.h"
#include "fileaccess/FileKind.h"
#include "fileaccess/IFileAccess.h"
#include "fileaccess/blocks/BlockInput.h"

namespace ost {

// The header of a file already open for its detection: OpenForHeader's result when it fails,
// else GetFileHeader's. The blocks' CRCs are not checked, as the header reports no damage.
// Nothing is thrown (ReadHeaderThroughTemporaryReader).
template <class Reader>
int32_t ReadHeaderThroughBlocks(const FileKindSource& file, _SFAFileHeader* header) {
  return ReadHeaderThroughTemporaryReader<Reader>(header, [&file](Reader& reader) {
    CSourceBlockInput input(file);
    input.SetChecksCrc(false);
    return reader.OpenForHeader(input);
  });
}

// The same for a path: kFaCannotOpen when the file cannot be opened.
template <class Reader>
int32_t ReadHeaderThroughBlocks(const char16_t* path, _SFAFileHeader* header) {
  if (!header) return kFaBadArgument;
  CFileKindSource file;
  if (!file.Open(path)) return kFaCannotOpen;
  return ReadHeaderThroughBlocks<Reader>(file, header);
}

}  // namespace ost
