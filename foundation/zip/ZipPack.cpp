// Packing: folder trees and flat folders into archives.
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/zip/Zip.h"
#include "foundation/zip/ZipCodec.h"
#include "foundation/zip/ZipIo.h"
#include "foundation/zip/ZipRecords.h"

namespace ost {

namespace {

using namespace zip;

constexpr uint64_t kMax32 = 0xFFFFFFFFu;
constexpr uint32_t kMaxEntries = 0xFFFF;

bool IsLeftOut(const std::string& name) { return name == "Thumbs.db" || name == "~centralDirectory.tmp"; }

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

constexpr std::string_view kWorksheetPrefix = "xl$worksheets$sheet";

// One archive being written: entries go to the archive file as they come, their central
// records collect in memory, and finish() adds the central directory and the end record and
// puts the archive in place.
class ArchiveBuilder {
 public:
  uint32_t begin(const std::string& archivePath) {
    if (!archive_.create(archivePath)) return kZipFailed;
    out_.emplace(archive_.file());
    return kZipOk;
  }

  size_t entryCount() const { return count_; }

  // Adds the file at `path` under `entryName` (a name ending in "/" is a folder entry and
  // `path` is not read).
  uint32_t addFile(const std::string& path, const std::string& entryName, bool compress) {
    if (!IsSafeEntryName(entryName)) return kZipFailed;
    bool folderEntry = entryName.back() == '/';
    File source;
    if (!folderEntry && !source.openForReading(path)) return kZipFailed;

    uint64_t offset = out_->position();
    LocalHeader h;
    h.flags = FlagsForName(entryName);
    h.method = compress && !folderEntry ? kMethodDeflated : kMethodStored;
    h.nameLength = static_cast<uint16_t>(entryName.size());
    if (!startEntry(offset, h, entryName)) return kZipFailed;

    EntryData data;
    if (!folderEntry) {
      uint32_t rc = h.method == kMethodDeflated ? DeflateInto(source, *out_, data) : StoreInto(source, *out_, data);
      if (rc != kZipOk) return rc;
      if (data.uncompressed > kMax32 || data.compressed > kMax32) return kZipFailed;
    }
    h.crc = data.crc;
    h.compressedSize = static_cast<uint32_t>(data.compressed);
    h.uncompressedSize = static_cast<uint32_t>(data.uncompressed);
    ByteWriter sizes;
    sizes.u32(h.crc).u32(h.compressedSize).u32(h.uncompressedSize);
    if (!out_->patch(offset + kLocalHeaderSizesOffset, sizes.buffer().data(), sizes.size())) return kZipFailed;
    return addCentral(h, offset, entryName);
  }

  // Adds a file of bare deflate data (a prepared entry) under `entryName` as it stands.
  uint32_t addPrepared(const std::string& path, const std::string& entryName, const ZipPreparedEntry& prepared) {
    if (!IsSafeEntryName(entryName) || entryName.back() == '/') return kZipFailed;
    File source;
    if (!source.openForReading(path)) return kZipFailed;
    const int64_t size = source.size();
    if (size < 0) return kZipFailed;
    const uint64_t compressed = static_cast<uint64_t>(size);
    // A worksheet of a million rows can pass 4 GiB: its sizes go into zip64 extended
    // information (the entry's offset and the central directory still lie below 4 GiB).
    const bool zip64 = compressed >= kMax32 || prepared.uncompressedSize >= kMax32;
    uint64_t offset = out_->position();
    LocalHeader h;
    h.versionNeeded = zip64 ? kZipVersionZip64 : kZipVersion;
    h.flags = FlagsForName(entryName);
    h.method = kMethodDeflated;
    h.crc = prepared.crc;
    h.compressedSize = zip64 ? 0xFFFFFFFFu : static_cast<uint32_t>(compressed);
    h.uncompressedSize = zip64 ? 0xFFFFFFFFu : static_cast<uint32_t>(prepared.uncompressedSize);
    h.nameLength = static_cast<uint16_t>(entryName.size());
    ByteWriter extra;
    if (zip64) WriteZip64Sizes(extra, prepared.uncompressedSize, compressed);
    h.extraLength = static_cast<uint16_t>(extra.size());
    if (!startEntry(offset, h, entryName, extra)) return kZipFailed;
    EntryData copied;
    uint32_t rc = CopyFromArchive(source, 0, compressed, *out_, copied);
    if (rc != kZipOk) return rc;
    ++preparedCount_;
    return addCentral(h, offset, entryName, extra);
  }

  size_t preparedCount() const { return preparedCount_; }

  // Copies a ready-made entry (a local header, its name, extra field and compressed data, as
  // SplitArchiveToFolder writes it) unchanged.
  uint32_t addReadyMade(File& source) {
    int64_t size = source.size();
    uint8_t head[kLocalHeaderSize];
    if (size < 0 || !source.readAt(0, head, sizeof head)) return kZipFailed;
    ByteReader r(head, sizeof head);
    LocalHeader h;
    if (!ReadLocalHeader(r, h) || (h.flags & kFlagDataDescriptor)) return kZipFailed;
    uint64_t total = kLocalHeaderSize + uint64_t{h.nameLength} + h.extraLength + h.compressedSize;
    if (total > static_cast<uint64_t>(size)) return kZipFailed;
    std::string name(h.nameLength, '\0');
    if (!source.readAt(kLocalHeaderSize, name.data(), name.size()) || !IsSafeEntryName(name)) return kZipFailed;
    uint64_t offset = out_->position();
    if (offset > kMax32) return kZipFailed;
    EntryData copied;
    uint32_t rc = CopyFromArchive(source, 0, total, *out_, copied);
    if (rc != kZipOk) return rc;
    return addCentral(h, offset, name);
  }

  uint32_t finish() {
    if (count_ == 0) return kZipFailed;
    uint64_t centralOffset = out_->position();
    if (centralOffset > kMax32 || central_.size() > kMax32) return kZipFailed;
    EndRecord e;
    e.entriesOnDisk = e.entriesTotal = static_cast<uint16_t>(count_);
    e.centralDirectorySize = static_cast<uint32_t>(central_.size());
    e.centralDirectoryOffset = static_cast<uint32_t>(centralOffset);
    WriteEndRecord(central_, e);
    if (!out_->append(central_.buffer().data(), central_.size()) || !out_->flush()) return kZipFailed;
    out_.reset();
    return archive_.commit() ? kZipOk : kZipFailed;
  }

 private:
  bool startEntry(uint64_t offset, const LocalHeader& h, const std::string& name,
                  const ByteWriter& extra = ByteWriter()) {
    if (offset > kMax32 || count_ >= kMaxEntries) return false;
    ByteWriter w;
    WriteLocalHeader(w, h);
    w.bytes(name.data(), name.size()).bytes(extra.buffer().data(), extra.size());
    return out_->append(w.buffer().data(), w.size());
  }

  uint32_t addCentral(const LocalHeader& h, uint64_t offset, const std::string& name,
                      const ByteWriter& extra = ByteWriter()) {
    if (count_ >= kMaxEntries) return kZipFailed;
    CentralRecord c = CentralRecordFor(h, static_cast<uint32_t>(offset));
    if (h.versionNeeded == kZipVersionZip64) c.versionMadeBy = (c.versionMadeBy & 0xFF00) | kZipVersionZip64;
    WriteCentralRecord(central_, c);
    central_.bytes(name.data(), name.size()).bytes(extra.buffer().data(), extra.size());
    ++count_;
    return kZipOk;
  }

  ReplacementFile archive_;
  std::optional<AppendWriter> out_;
  ByteWriter central_;
  uint32_t count_ = 0;
  size_t preparedCount_ = 0;
};

// The archive must not be written inside the folder being packed: it would be packed into
// itself, and its temporary file would be packed.
bool ArchiveOutsideFolder(const std::string& folder, const std::string& archivePath) {
  std::string folderReal = ResolvedPath(WithoutTrailingSeparator(folder));
  std::string archiveFolder = ResolvedPath(ParentFolder(archivePath));
  return !folderReal.empty() && !archiveFolder.empty() && !PathIsWithin(archiveFolder, folderReal);
}

const ZipPreparedEntry* FindPrepared(const std::vector<ZipPreparedEntry>& prepared, const std::string& relativePath) {
  for (const ZipPreparedEntry& p : prepared)
    if (p.relativePath == relativePath) return &p;
  return nullptr;
}

// Packs the folder `relative` below `root` (relative is "" for the root itself, else ends in
// "/"); an empty sub-folder becomes a folder entry.
uint32_t PackTree(ArchiveBuilder& archive, const std::string& root, const std::string& relative, bool compress,
                  const std::vector<ZipPreparedEntry>& prepared) {
  std::vector<FolderEntry> entries;
  if (!ListFolder(JoinPath(root, relative), entries)) return kZipFailed;
  size_t before = archive.entryCount();
  for (const FolderEntry& e : entries) {
    if (IsLeftOut(e.name)) continue;
    std::string path = JoinPath(JoinPath(root, relative), e.name);
    std::string name = ReplaceAll(relative + e.name, '$', '/');
    PathKind kind = e.kind;
    // A link to a file is packed as the file; links to folders are not followed (they may lead
    // outside the tree or round in a loop), nor are devices, pipes or sockets read.
    if (kind == PathKind::link && !FolderExists(path)) {
      File probe;
      if (probe.openForReading(path)) kind = PathKind::file;
    }
    uint32_t rc = kZipOk;
    const ZipPreparedEntry* ready = FindPrepared(prepared, relative + e.name);
    if (kind == PathKind::folder)
      rc = PackTree(archive, root, relative + e.name + "/", compress, prepared);
    else if (kind == PathKind::file && ready)
      rc = archive.addPrepared(path, name, *ready);
    else if (kind == PathKind::file)
      rc = archive.addFile(path, name, compress);
    if (rc != kZipOk) return rc;
  }
  if (!relative.empty() && archive.entryCount() == before)
    return archive.addFile({}, ReplaceAll(relative, '$', '/'), false);
  return kZipOk;
}

}  // namespace

uint32_t ZipFolderWithPrepared(const char* folder, int compress, const char* archivePath,
                               const std::vector<ZipPreparedEntry>& prepared) {
  if (!folder || !archivePath || !FolderExists(folder)) return kZipFailed;
  if (!ArchiveOutsideFolder(folder, archivePath)) return kZipFailed;
  ArchiveBuilder archive;
  uint32_t rc = archive.begin(archivePath);
  if (rc == kZipOk) rc = PackTree(archive, folder, "", compress == 1, prepared);
  // Every prepared entry must have been found in the folder.
  if (rc == kZipOk && archive.preparedCount() != prepared.size()) rc = kZipFailed;
  if (rc == kZipOk) rc = archive.finish();
  return rc;
}

uint32_t ZipFolderToArchive(const char* folder, int compress, const char* archivePath, const char* /*workFolder*/) {
  return ZipFolderWithPrepared(folder, compress, archivePath, {});
}

uint32_t ZipFolder(const char* folder, int compress, const char* archivePath) {
  return ZipFolderToArchive(folder, compress, archivePath, folder);
}

bool IsEditableFlatPart(const char* flatName) {
  if (!flatName) return false;
  std::string_view n = flatName;
  return n == "xl$workbook.xml" || n == "xl$sharedStrings.xml" || n == "docProps$app.xml" ||
         StartsWith(n, kWorksheetPrefix);
}

uint32_t ZipSplitFolder(const char* folder, int compress, const char* archivePath, const char* workFolder) {
  if (!folder || !archivePath || !workFolder || !FolderExists(folder)) return kZipFailed;
  if (!ArchiveOutsideFolder(folder, archivePath)) return kZipFailed;
  ArchiveBuilder archive;
  uint32_t rc = archive.begin(archivePath);
  std::vector<FolderEntry> entries;
  if (rc == kZipOk && !ListFolder(folder, entries)) rc = kZipFailed;
  for (size_t i = 0; rc == kZipOk && i < entries.size(); ++i) {
    const FolderEntry& e = entries[i];
    if (e.kind != PathKind::file || IsLeftOut(e.name) || StartsWith(e.name, kWorksheetPrefix)) continue;
    std::string path = JoinPath(folder, e.name);
    File source;
    uint8_t signature[4];
    if (!source.openForReading(path)) {
      rc = kZipFailed;
    } else if (source.readAt(0, signature, 4) && LoadLE32(signature) == kLocalHeaderSignature) {
      rc = archive.addReadyMade(source);
    } else {
      source.close();
      rc = archive.addFile(path, ReplaceAll(e.name, '$', '/'), compress == 1);
    }
  }
  // The worksheets come last, from the work folder; they are deleted there once the archive
  // holding them is in place.
  std::vector<std::string> sheets;
  if (rc == kZipOk && !ListFolder(workFolder, entries)) rc = kZipFailed;
  for (size_t i = 0; rc == kZipOk && i < entries.size(); ++i) {
    const FolderEntry& e = entries[i];
    if (e.kind != PathKind::file || !StartsWith(e.name, kWorksheetPrefix)) continue;
    std::string path = JoinPath(workFolder, e.name);
    rc = archive.addFile(path, ReplaceAll(e.name, '$', '/'), compress == 1);
    sheets.push_back(path);
  }
  if (rc == kZipOk) rc = archive.finish();
  if (rc == kZipOk)
    for (const std::string& s : sheets) ::unlink(s.c_str());
  return rc;
}

}  // namespace ost
