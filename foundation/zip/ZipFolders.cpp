// Plain file-system helpers on UTF-8 paths: removing and copying folder trees, copying and
// renaming files.
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "foundation/zip/Zip.h"
#include "foundation/zip/ZipCodec.h"
#include "foundation/zip/ZipIo.h"

namespace ost {

namespace {

using namespace zip;

bool RemoveTree(const std::string& folder) {
  std::vector<FolderEntry> entries;
  if (!ListFolder(folder, entries)) return false;
  for (const FolderEntry& e : entries) {
    std::string path = JoinPath(folder, e.name);
    // Only real folders are descended into; a link is removed as itself.
    if (e.kind == PathKind::folder)
      RemoveTree(path);
    else
      ::unlink(path.c_str());
  }
  return ::rmdir(WithoutTrailingSeparator(folder).c_str()) == 0;
}

bool CopyTree(const std::string& source, const std::string& destination) {
  std::vector<FolderEntry> entries;
  if (!ListFolder(source, entries) || !CreateFolders(destination)) return false;
  for (const FolderEntry& e : entries) {
    std::string from = JoinPath(source, e.name);
    std::string to = JoinPath(destination, e.name);
    if (e.kind == PathKind::folder) {
      if (!CopyTree(from, to)) return false;
    } else if (e.kind == PathKind::file || (e.kind == PathKind::link && !FolderExists(from))) {
      if (!CopyFileUtf8(from.c_str(), to.c_str())) return false;
    }
  }
  return true;
}

}  // namespace

int RemoveFolderTree(const char* folder) {
  if (!folder) return 0;
  std::string f = folder;
  PathKind kind = KindOfPath(f);
  if (kind == PathKind::missing) return 1;
  if (kind != PathKind::folder) return 0;
  std::vector<FolderEntry> probe;
  if (!ListFolder(f, probe)) return 0;
  RemoveTree(f);
  return KindOfPath(f) == PathKind::missing ? 1 : 0;
}

int CopyFolderTree(const char* sourceFolder, const char* destinationFolder) {
  if (!sourceFolder || !destinationFolder || !FolderExists(sourceFolder)) return 0;
  // A destination inside the source would be copied into itself without end.
  std::string sourceReal = ResolvedPath(WithoutTrailingSeparator(sourceFolder));
  if (!CreateFolders(destinationFolder)) return 0;
  std::string destinationReal = ResolvedPath(WithoutTrailingSeparator(destinationFolder));
  if (sourceReal.empty() || destinationReal.empty() || PathIsWithin(destinationReal, sourceReal)) return 0;
  return CopyTree(sourceFolder, destinationFolder) ? 1 : 0;
}

int CopyFileUtf8(const char* source, const char* destination) {
  if (!source || !destination) return 0;
  File from;
  if (!from.openForReading(source)) return 0;
  // A copy onto the file itself (the same name, or a link or folder leading to it) is already
  // there: rewriting it would only give it a new identity.
  struct stat src {
  }, dst{};
  if (::fstat(from.fd(), &src) == 0 && ::stat(destination, &dst) == 0 && src.st_dev == dst.st_dev &&
      src.st_ino == dst.st_ino)
    return 1;
  ReplacementFile to;
  if (!to.create(destination)) return 0;
  AppendWriter out(to.file());
  EntryData data;
  if (StoreInto(from, out, data) != kZipOk || !out.flush()) return 0;
  return to.commit() ? 1 : 0;
}

int RenameFileUtf8(const char* source, const char* destination) {
  if (!source || !destination) return 0;
  return ::rename(source, destination) == 0 ? 1 : 0;
}

}  // namespace ost
