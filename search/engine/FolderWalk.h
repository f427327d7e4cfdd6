// The folder walk of a search and the records of each folder's files.
//
// The scan lists, per folder, the data files whose extension is one of the search's, in name
// order ignoring case (as the file lists show them), and the folders scanned, each after all of
// its sub-folders. A link to a folder is never entered (it may lead back up the tree), and a name
// that is not UTF-8 (it has no text form) is not listed. The lists are process-wide for the
// duration of one search: only one search runs at a time.
//
// CGFolderManager serves one folder: it owns the folder's memory cache, cache file and header
// reader, and gives the record of each listed file from the memory cache, from the cache file
// (both only while the file's last-write time is the stored one), or by reading the file.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/CString.h"
#include "search/engine/DataFileRead.h"
#include "search/engine/FileInfo.h"
#include "search/engine/SearchCache.h"
#include "ui/framework/Core.h"

namespace ost {

// The value of the search's state word that asks the walk to stop.
inline constexpr int kSearchCancel = 2;

// Replaces the extension list (each with its leading dot, compared ignoring case).
void SetSearchExtensions(const std::vector<CString>& extensions);
// Removes one trailing '/' or '\'.
void StripTrailingSeparator(CString& folder);
// Lists the folder's matching files (and, with `subFolders`, those of every folder below it) and
// answers how many were found. The walk stops between entries once `state` holds kSearchCancel;
// what it found so far stays listed.
int ListFolderFiles(const CString& folder, bool subFolders, const std::atomic<int>* state);
// The scanned folders, each after its sub-folders.
const std::vector<CString>& GetListedFolders();
// The full paths of a folder's listed files (empty when it was not scanned).
const std::vector<CString>& GetListedFiles(const CString& folder);
int GetListedFileCount(const CString& folder);
void ClearFolderLists();

// Seams of the tests: called as the walk starts listing a folder, and before a data file is
// read for its record (both on the search worker). Empty functions remove them.
void SetScanObservers(std::function<void(const CString& folder)> listing,
                      std::function<void(const CString& path)> reading);

// A last-write time in seconds since 1970 as a Windows file time (100 ns units since 1601).
int64_t FileTimeFromUnixSeconds(int64_t seconds);

class CGFolderManager : public CGCore {
  CG_CLASS(CGFolderManager, CGCore)
 public:
  explicit CGFolderManager(CGCore* parent = nullptr, int id = 0);

  void SetFolder(const CString& folder) { folder_ = folder; }
  const CString& GetFolder() const { return folder_; }

  // Prepares the caches for a walk of the folder.
  void BeginFolder();
  // The record of the index-th listed file; false when there is no such file, it vanished, or it
  // could not be read.
  bool ReadFile(int index, CGFileInfo& info);
  // The record of one file of the folder with the given last-write time (Windows file time).
  bool GetFileInfo(const CString& path, int64_t fileTime, CGFileInfo& info);
  // Keeps the memory cache to the folder's current files, rewrites the cache files when anything
  // had to be read from a data file, and closes them.
  void EndFolder();

  bool IsCacheValid() const { return cacheValid_; }
  CGMemoryCache* Memory() const;
  CGCacheFile* Cache() const;
  CGDataFileRead* Reader() const;

  // Data files opened by every folder manager so far (the tests count them).
  static int64_t DataFileOpenCount();

 private:
  CString folder_;
  bool cacheValid_ = false;
};

}  // namespace ost
