// Unpacking: archives into folder trees and into flat folders.
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/zip/Zip.h"
#include "foundation/zip/ZipCodec.h"
#include "foundation/zip/ZipIo.h"
#include "foundation/zip/ZipRecords.h"
#include "platform/FileFaults.h"

namespace ost {

namespace {

using namespace zip;

constexpr uint16_t kZip64Count = 0xFFFF;
constexpr uint32_t kZip64Size = 0xFFFFFFFFu;

struct Entry {
  std::string name;
  CentralRecord central;
  uint64_t dataOffset = 0;  // set by ArchiveReader::locate
};

// An archive opened through its end record and central directory. Every count, length, size
// and offset is checked against the file before it is used.
class ArchiveReader {
 public:
  uint32_t open(const char* path) {
    if (!path || !file_.openForReading(path)) return kZipFailed;
    int64_t size = file_.size();
    if (size < static_cast<int64_t>(kEndRecordSize)) return kZipFailed;
    uint64_t fileSize = static_cast<uint64_t>(size);

    // The end record is in the last 22 bytes plus at most a 65,535-byte comment.
    size_t tailSize = static_cast<size_t>(std::min<uint64_t>(fileSize, kEndRecordSize + kMaxArchiveComment));
    uint64_t tailStart = fileSize - tailSize;
    std::vector<uint8_t> tail(tailSize);
    if (!file_.readAt(tailStart, tail.data(), tailSize)) return kZipFailed;
    // Searching backwards, the record whose comment ends exactly at the end of the file is the
    // one; a signature inside a comment does not pass for it. Failing that, the last record
    // whose comment fits (an archive with bytes appended after it).
    EndRecord end;
    bool found = false;
    uint64_t endOffset = 0;
    for (int pass = 0; pass < 2 && !found; ++pass) {
      for (size_t pos = tailSize - kEndRecordSize + 1; pos-- > 0;) {
        if (LoadLE32(&tail[pos]) != kEndRecordSignature) continue;
        ByteReader r(&tail[pos], tailSize - pos);
        if (!ReadEndRecord(r, end)) continue;
        if (pass == 0 ? end.commentLength == r.remaining() : end.commentLength <= r.remaining()) {
          found = true;
          endOffset = tailStart + pos;
          break;
        }
      }
    }
    if (!found) return kZipFailed;
    // One disk only; the 64-bit extension is not read.
    if (end.diskNumber != 0 || end.centralDirectoryDisk != 0 || end.entriesOnDisk != end.entriesTotal ||
        end.entriesTotal == kZip64Count || end.centralDirectorySize == kZip64Size ||
        end.centralDirectoryOffset == kZip64Size)
      return kZipFailed;
    centralOffset_ = end.centralDirectoryOffset;
    uint64_t centralEnd = centralOffset_ + uint64_t{end.centralDirectorySize};
    if (centralEnd > endOffset) return kZipFailed;
    if (uint64_t{end.entriesTotal} * kCentralRecordSize > end.centralDirectorySize) return kZipFailed;

    // The records fill the directory. The end record's 16-bit count is only the number of
    // entries modulo 65,536 when an archive holds more, so the directory's size says how many
    // there are and the count must agree with it.
    std::vector<uint8_t> directory(end.centralDirectorySize);
    if (!file_.readAt(centralOffset_, directory.data(), directory.size())) return kZipFailed;
    ByteReader r(directory.data(), directory.size());
    while (r.remaining() > 0) {
      Entry e;
      if (!ReadCentralRecord(r, e.central)) return kZipFailed;
      std::span<const uint8_t> name = r.span(e.central.nameLength);
      r.skip(uint64_t{e.central.extraLength} + e.central.commentLength);
      if (!r.ok() || name.size() >= kMaxEntryName) return kZipFailed;
      e.name.assign(name.begin(), name.end());
      if (!IsSafeEntryName(e.name)) return kZipFailed;
      entries_.push_back(std::move(e));
    }
    if ((entries_.size() & 0xFFFF) != end.entriesTotal) return kZipFailed;
    return LocateAll();
  }

  std::vector<Entry>& entries() { return entries_; }
  const File& file() const { return file_; }

  // Finds every entry's data. Each entry's local header, name and data must lie before the
  // central directory and apart from every other entry's: entries that share bytes would
  // unpack one stored stream many times over.
  uint32_t LocateAll() {
    std::vector<std::pair<uint64_t, uint64_t>> ranges;  // [local header, end of data)
    ranges.reserve(entries_.size());
    for (Entry& e : entries_) {
      const uint32_t rc = locate(e);
      if (rc != kZipOk) return rc;
      ranges.emplace_back(e.central.localHeaderOffset, e.dataOffset + e.central.compressedSize);
    }
    std::sort(ranges.begin(), ranges.end());
    for (size_t i = 1; i < ranges.size(); ++i)
      if (ranges[i].first < ranges[i - 1].second) return kZipFailed;
    return kZipOk;
  }

  // The bytes the entries unpack to, as their records state them (an entry never unpacks to
  // more).
  uint64_t UnpackedSize() const {
    uint64_t total = 0;
    for (const Entry& e : entries_) total += e.central.uncompressedSize;
    return total;
  }

  // Checks the entry's local header and finds where its data starts. The data must lie before
  // the central directory.
  uint32_t locate(Entry& e) const {
    const CentralRecord& c = e.central;
    if (c.flags & kFlagEncrypted) return kZipFailed;
    if (c.method != kMethodStored && c.method != kMethodDeflated) return kZipFailed;
    if (c.compressedSize == kZip64Size || c.uncompressedSize == kZip64Size) return kZipFailed;
    if (c.method == kMethodStored && c.compressedSize != c.uncompressedSize) return kZipDamaged;
    uint64_t offset = c.localHeaderOffset;
    uint8_t head[kLocalHeaderSize];
    if (offset + kLocalHeaderSize > centralOffset_ || !file_.readAt(offset, head, sizeof head)) return kZipFailed;
    ByteReader r(head, sizeof head);
    LocalHeader h;
    if (!ReadLocalHeader(r, h) || h.nameLength != e.name.size()) return kZipFailed;
    uint64_t nameOffset = offset + kLocalHeaderSize;
    uint64_t dataOffset = nameOffset + h.nameLength + h.extraLength;
    if (dataOffset + c.compressedSize > centralOffset_) return kZipFailed;
    std::string localName(h.nameLength, '\0');
    if (!file_.readAt(nameOffset, localName.data(), localName.size()) || localName != e.name) return kZipFailed;
    e.dataOffset = dataOffset;
    return kZipOk;
  }

  // Writes the entry's uncompressed data to `out`, checking its size and CRC-32.
  uint32_t extractData(const Entry& e, AppendWriter& out) const {
    const CentralRecord& c = e.central;
    EntryData data;
    uint32_t rc = kZipOk;
    if (c.compressedSize == 0)
      rc = c.uncompressedSize == 0 ? kZipOk : kZipDamaged;
    else if (c.method == kMethodStored)
      rc = CopyFromArchive(file_, e.dataOffset, c.compressedSize, out, data);
    else
      rc = InflateFromArchive(file_, e.dataOffset, c.compressedSize, c.uncompressedSize, out, data);
    if (rc != kZipOk) return rc;
    if (data.uncompressed != c.uncompressedSize || data.crc != c.crc) return kZipDamaged;
    return out.flush() ? kZipOk : kZipFailed;
  }

  // Copies the entry's data as it is stored.
  uint32_t copyStored(const Entry& e, AppendWriter& out) const {
    EntryData data;
    uint32_t rc = CopyFromArchive(file_, e.dataOffset, e.central.compressedSize, out, data);
    if (rc != kZipOk) return rc;
    return out.flush() ? kZipOk : kZipFailed;
  }

 private:
  File file_;
  std::vector<Entry> entries_;
  uint64_t centralOffset_ = 0;
};

// A file of the destination written through a temporary name.
template <typename Fill>
uint32_t WriteReplacement(const std::string& path, Fill fill) {
  ReplacementFile target;
  if (!target.create(path)) return kZipFailed;
  AppendWriter out(target.file());
  uint32_t rc = fill(out);
  if (rc != kZipOk) return rc;
  return target.commit() ? kZipOk : kZipFailed;
}

// The path an entry is written to below the destination (a folder entry's without its "/").
std::string EntryPath(const std::string& destination, const std::string& name) {
  return JoinPath(WithoutTrailingSeparator(destination), WithoutTrailingSeparator(name));
}

// True when the entry's path, and the temporary file a file entry is first written to, are
// short enough to be made: tested for the whole name before any folder of it is made.
bool EntryPathAccepted(const std::string& destination, const std::string& name) {
  const std::string path = EntryPath(destination, name);
  return name.back() == '/' ? path.size() < kZipMaxPath : ReplacementFile::Accepts(path);
}

// Creates the folders of an entry name below the destination and answers the path of its last
// part (the folder itself for a folder entry). No folder on the way may be a link or a file,
// and the place reached must lie inside the destination.
uint32_t PrepareEntryPath(const std::string& destination, const std::string& destinationReal, const std::string& name,
                          std::string& path) {
  if (!EntryPathAccepted(destination, name)) return kZipFailed;
  path = WithoutTrailingSeparator(destination);
  size_t start = 0;
  while (true) {
    size_t slash = name.find('/', start);
    if (slash == std::string::npos) break;
    path = JoinPath(path, std::string_view(name).substr(start, slash - start));
    PathKind kind = KindOfPath(path);
    if (kind == PathKind::missing && !CreateFolders(path)) return kZipFailed;
    if (kind != PathKind::missing && kind != PathKind::folder) return kZipFailed;
    start = slash + 1;
  }
  std::string folderReal = ResolvedPath(path);
  if (folderReal.empty() || !PathIsWithin(folderReal, destinationReal)) return kZipFailed;
  if (start < name.size()) path = JoinPath(path, std::string_view(name).substr(start));
  return kZipOk;
}

uint32_t PrepareDestination(const char* folder, std::string& real) {
  if (!folder || !CreateFolders(folder)) return kZipFailed;
  real = ResolvedPath(WithoutTrailingSeparator(folder));
  return real.empty() ? kZipFailed : kZipOk;
}

// Runs over the entries for SplitArchiveToFolder (folder set) and MeasureSplitArchive (none).
uint32_t SplitEntries(ArchiveReader& archive, const std::string* folder, uint64_t& total) {
  total = 0;
  for (Entry& e : archive.entries()) {
    uint32_t rc = kZipOk;
    const CentralRecord& c = e.central;
    std::string flat = ReplaceAll(e.name, '/', '$');
    bool readyMade = c.method == kMethodDeflated && c.compressedSize != 0 && !IsEditableFlatPart(flat.c_str());
    total += readyMade ? kLocalHeaderSize + e.name.size() + c.compressedSize : c.uncompressedSize;
    if (!folder || c.compressedSize == 0) continue;
    std::string path = JoinPath(*folder, flat);
    if (path.size() >= kZipMaxPath) return kZipFailed;
    if (!readyMade) {
      rc = WriteReplacement(path, [&](AppendWriter& out) { return archive.extractData(e, out); });
    } else {
      rc = WriteReplacement(path, [&](AppendWriter& out) {
        // The sizes are in the header itself, so no data descriptor follows the data.
        LocalHeader h = LocalHeaderFor(c);
        h.flags &= ~kFlagDataDescriptor;
        h.extraLength = 0;
        ByteWriter w;
        WriteLocalHeader(w, h);
        w.bytes(e.name.data(), e.name.size());
        if (!out.append(w.buffer().data(), w.size())) return kZipFailed;
        return archive.copyStored(e, out);
      });
    }
    if (rc != kZipOk) return rc;
  }
  return kZipOk;
}

// A file of the staging folder, written straight: the folder is this run's own, and all of it
// is flushed at once when every entry is there.
template <typename Fill>
uint32_t WriteStaged(const std::string& path, Fill fill) {
  File file;
  if (!CreateStagedFile(path, file)) return kZipFailed;
  AppendWriter out(file);
  uint32_t rc = fill(out);
  if (rc != kZipOk) return rc;
  return file.close() ? kZipOk : kZipFailed;
}

// True when every file and folder of the staging folder can take its place in `target`: a
// file over a file or link of its name or a free name, a folder into a folder of its name or
// a free name; as when each is written in place, a folder never goes through a link, and no
// file replaces a folder. Checked for all of them before the first is moved.
bool CanMerge(const std::string& staged, const std::string& target) {
  std::vector<FolderEntry> entries;
  if (!ListFolder(staged, entries)) return false;
  for (const FolderEntry& e : entries) {
    const std::string to = JoinPath(target, e.name);
    const PathKind kind = KindOfPath(to);
    if (e.kind == PathKind::folder) {
      if (kind == PathKind::folder ? !CanMerge(JoinPath(staged, e.name), to) : kind != PathKind::missing) return false;
    } else if (e.kind != PathKind::file || kind == PathKind::folder || kind == PathKind::other) {
      return false;
    }
  }
  return true;
}

// The moves of a merge, undone in reverse order when a later step fails: a name that was free
// goes back to the staging folder, an exchanged file is exchanged back.
struct MergeMoves {
  struct Move {
    std::string from, to;
    bool exchanged;
  };
  std::vector<Move> moves;
  void Undo() {
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
      if (it->exchanged)
        ::renameat2(AT_FDCWD, it->to.c_str(), AT_FDCWD, it->from.c_str(), RENAME_EXCHANGE);
      else
        ::rename(it->to.c_str(), it->from.c_str());
    }
    moves.clear();
  }
};

// Moves the staging folder's files and folders into `target` (a folder the target lacks in
// one rename; a file the target has is exchanged with it, so that the old one can come back),
// noting the folders whose entries changed.
bool Merge(const std::string& staged, const std::string& target, MergeMoves& done, std::vector<std::string>& changed) {
  std::vector<FolderEntry> entries;
  if (!ListFolder(staged, entries)) return false;
  bool moved = false;
  for (const FolderEntry& e : entries) {
    const std::string from = JoinPath(staged, e.name), to = JoinPath(target, e.name);
    const PathKind kind = KindOfPath(to);
    if (e.kind == PathKind::folder && kind == PathKind::folder) {
      if (!Merge(from, to, done, changed)) return false;
      continue;
    }
    if (InjectedFileFault(FileStep::rename)) return false;
    if (kind != PathKind::missing &&
        ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
      done.moves.push_back({from, to, true});
    } else if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), kind == PathKind::missing ? RENAME_NOREPLACE : 0) ==
               0) {
      done.moves.push_back({from, to, false});
    } else {
      return false;
    }
    moved = true;
  }
  if (moved) changed.push_back(target);
  return true;
}

}  // namespace

uint32_t UnzipArchive(const char* archivePath, const char* destination, uint64_t maxUnpackedSize) {
  ArchiveReader archive;
  uint32_t rc = archive.open(archivePath);
  // What can be told from the archive is checked before anything is made.
  if (rc == kZipOk && (!destination || archive.UnpackedSize() > maxUnpackedSize)) rc = kZipFailed;
  for (size_t i = 0; rc == kZipOk && i < archive.entries().size(); ++i)
    if (!EntryPathAccepted(destination, archive.entries()[i].name)) rc = kZipFailed;
  if (rc != kZipOk) return rc;
  // Every entry goes to a fresh folder of this run's own first: beside a destination that does
  // not exist yet (it then becomes the destination by one rename), else inside it (its files
  // and folders are then renamed into place). Nothing there is flushed file by file: one
  // flush of the file system makes all of it durable before the first rename, so a crash
  // leaves no destination or the whole new one, and never a file half-written.
  const std::string target = WithoutTrailingSeparator(destination);
  const bool fresh = KindOfPath(target) == PathKind::missing;
  if (fresh ? !CreateFolders(ParentFolder(target)) : !FolderExists(target)) return kZipFailed;
  StagingFolder stage(fresh ? ParentFolder(target) : target);
  if (!stage.ok()) return kZipFailed;
  std::string stageReal;
  rc = PrepareDestination(stage.path().c_str(), stageReal);
  for (size_t i = 0; rc == kZipOk && i < archive.entries().size(); ++i) {
    Entry& e = archive.entries()[i];
    std::string path;
    rc = PrepareEntryPath(stage.path(), stageReal, e.name, path);
    if (rc == kZipOk && e.name.back() != '/')
      rc = WriteStaged(path, [&](AppendWriter& out) { return archive.extractData(e, out); });
  }
  if (rc != kZipOk) return rc;
  if (!SyncFileSystem(stage.path())) return kZipFailed;
  if (fresh) {
    if (!stage.OpenUp() || InjectedFileFault(FileStep::rename)) return kZipFailed;
    if (::renameat2(AT_FDCWD, stage.path().c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      if (SyncFolder(ParentFolder(target))) {
        stage.release();
        return kZipOk;
      }
      ::rename(target.c_str(), stage.path().c_str());  // not kept: the staging folder goes
      return kZipFailed;
    }
    // Another made the destination meanwhile: the entries join it as below.
    if (errno != EEXIST || !FolderExists(target)) return kZipFailed;
  }
  if (!CanMerge(stage.path(), target)) return kZipFailed;
  MergeMoves done;
  std::vector<std::string> changed;
  bool merged = Merge(stage.path(), target, done, changed);
  for (size_t i = 0; merged && i < changed.size(); ++i) merged = SyncFolder(changed[i]);
  if (!merged) {
    done.Undo();
    return kZipFailed;
  }
  return kZipOk;
}

uint32_t SplitArchiveToFolder(const char* archivePath, const char* folder, uint64_t* totalSize) {
  uint64_t total = 0;
  ArchiveReader archive;
  std::string real;
  uint32_t rc = archive.open(archivePath);
  if (rc == kZipOk) rc = PrepareDestination(folder, real);
  if (rc == kZipOk) {
    std::string target = real;
    rc = SplitEntries(archive, &target, total);
  }
  if (totalSize) *totalSize = total;
  return rc;
}

uint64_t MeasureSplitArchive(const char* archivePath) {
  ArchiveReader archive;
  uint64_t total = 0;
  if (archive.open(archivePath) != kZipOk) return 0;
  SplitEntries(archive, nullptr, total);
  return total;
}

}  // namespace ost
