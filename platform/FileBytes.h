// Reading a whole file through CFile, opened for reading with sharing allowed: into memory, or
// block by block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/CFile.h"
#include "platform/FileIdentity.h"

namespace ost {

enum class ReadFileResult { ok, cannotOpen, readFailed, tooLarge, stopped };

// Reads the file whole; `bytes` is empty unless the result is ok. A file longer than `maxSize`
// is not read (tooLarge), so a caller never allocates by the size of an unexpected file.
// `error` (may be null) receives the reason a file could not be opened.
ReadFileResult ReadFileBytes(const char16_t* path, std::vector<uint8_t>& bytes, uint64_t maxSize = UINT64_MAX,
                             CFileException* error = nullptr);

// Reads a regular file whole without following a symbolic link at `path`: a link, a folder, a
// device or a pipe is not opened (cannotOpen). `identity` (may be null) receives the identity of
// the file that was read, for RemoveFileIfSame.
ReadFileResult ReadRegularFileBytes(const char16_t* path, std::vector<uint8_t>& bytes, uint64_t maxSize,
                                    SFileIdentity* identity = nullptr);

// Reads the file from its start to its end and hands it to `block` piece by piece (64 KiB at a
// time, fewer at the end), holding nothing else: a reader of one pass over a large file needs no
// memory by its size. `block` answers false to end the read (stopped). The limits are those of
// ReadFileBytes; a file that grows past `maxSize` while it is read ends the read as tooLarge.
ReadFileResult ReadFileBlocks(const char16_t* path, uint64_t maxSize,
                              const std::function<bool(std::span<const uint8_t>)>& block,
                              CFileException* error = nullptr);
// Writes all `size` bytes to a descriptor, going on after interruptions and partial writes;
// false when a write fails.
bool WriteAllToDescriptor(int fd, const void* bytes, size_t size);

}  // namespace ost
