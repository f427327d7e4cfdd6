// The zip packer and unpacker: folder trees into zip archives and back, with zlib compressing.
//
// Paths are UTF-8 byte strings. Archives hold stored (method 0) and deflated (method 8) entries
// with 16-bit counts and 32-bit sizes and offsets; an entry or archive that does not fit those
// fields is refused rather than written wrongly. Only a prepared entry (ZipFolderWithPrepared)
// may be larger: its sizes go into zip64 extended information.
//
// Packing writes the archive under a temporary name beside it and renames it over the archive
// path when complete, so a failed run leaves an existing archive as it was and never leaves a
// part-written one. Nothing is written into the folder being packed.
//
// Unpacking reads the archive's central directory (an archive without its end record is not an
// archive), checks every count, length, size and offset against the file before using it, and
// accepts an entry only when its data inflates completely to the stated size and CRC-32. The
// directory's records are read as far as its size reaches, and the end record's 16-bit entry
// count must agree with them modulo 65,536 (an archive of more entries wraps it). Entries whose
// local headers and data share bytes with each other (one stored stream unpacked many times) are
// refused. Entry names that are absolute, hold a "\", a ".." part or a drive are refused before
// they are joined to the destination, and no folder on the way may be a symbolic link, so
// nothing is written outside the destination. Each file is written under a temporary name and
// renamed. Whatever can be told from the archive alone (its records, names, overlaps, the sizes
// it unpacks to) is checked before the first folder or file is made.
//
// Compression state is kept per thread and reused, so two threads may pack or unpack at the
// same time; one thread runs one packing or unpacking at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ost {

inline constexpr uint32_t kZipOk = 0;
inline constexpr uint32_t kZipDamaged = 0x40000001;  // compressed data damaged (or CRC/size wrong)
inline constexpr uint32_t kZipFailed = 0x40000002;   // a file, a header or a name not usable

// Packs every file below `folder` into a new archive at `archivePath` (which must not lie
// inside the folder); compress 1 deflates the entries, 0 stores them. "Thumbs.db" files are
// left out; a "$" in a name becomes a "/" of the entry name; an empty sub-folder becomes a
// folder entry. A folder with nothing to pack gives kZipFailed.
uint32_t ZipFolder(const char* folder, int compress, const char* archivePath);

// A file of the packed folder whose data is deflated already (zip::DeflateStream made it): it
// holds bare deflate data that inflates to `uncompressedSize` bytes with CRC-32 `crc`.
// `relativePath` names it below the folder with "/" between folder names.
struct ZipPreparedEntry {
  std::string relativePath;
  uint32_t crc = 0;
  uint64_t uncompressedSize = 0;
};

// As ZipFolder, but the prepared files become deflated entries of their data as it stands; a
// prepared file missing from the folder fails the packing.
uint32_t ZipFolderWithPrepared(const char* folder, int compress, const char* archivePath,
                               const std::vector<ZipPreparedEntry>& prepared);

// As ZipFolder. The work folder is accepted for the callers that name one; packing needs no
// temporary files there.
uint32_t ZipFolderToArchive(const char* folder, int compress, const char* archivePath, const char* workFolder);

// Extracts every entry below `destination` (created when missing); existing files are replaced.
// An archive whose entries together unpack to more than `maxUnpackedSize` bytes (as their
// records state; no entry unpacks to more than its record says) is refused with nothing written.
// The first entry that fails to unpack stops the run with its result.
uint32_t UnzipArchive(const char* archivePath, const char* destination, uint64_t maxUnpackedSize);

// Writes every entry of the archive as one flat file in `folder`, the name's "/" turned into
// "$". The workbook parts (see IsEditableFlatPart) are inflated; other deflated entries are kept
// as ready-made entries (a local header, the name and the compressed data) so that
// ZipSplitFolder can put them back unchanged; stored entries are written as they are; entries
// without data write nothing. `totalSize` receives the sum of the flat files' sizes.
uint32_t SplitArchiveToFolder(const char* archivePath, const char* folder, uint64_t* totalSize);

// The total size SplitArchiveToFolder would report, writing nothing (0 when the archive cannot
// be read).
uint64_t MeasureSplitArchive(const char* archivePath);

// Packs a flat folder made by SplitArchiveToFolder back into an archive: ready-made entries are
// copied unchanged, other files are added under their flat name with "$" turned back into "/",
// and then the worksheet parts ("xl$worksheets$sheet...") are taken from `workFolder`, added
// and deleted there.
uint32_t ZipSplitFolder(const char* folder, int compress, const char* archivePath, const char* workFolder);

// True for the flat names of the parts the spreadsheet writer edits.
bool IsEditableFlatPart(const char* flatName);

// 1 when the folder is gone afterwards or did not exist; 0 when its content cannot be listed or
// the path is null. Symbolic links inside are removed, never followed.
int RemoveFolderTree(const char* folder);

// 1 on success, 0 at the first failure or for a null path.
int CopyFolderTree(const char* sourceFolder, const char* destinationFolder);
// A copy onto the source itself (same device and inode) succeeds without writing anything.
int CopyFileUtf8(const char* source, const char* destination);
int RenameFileUtf8(const char* source, const char* destination);

}  // namespace ost
