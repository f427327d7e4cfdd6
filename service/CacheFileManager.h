// CPSCacheFileManager: for each watched folder, the data files the service has seen and how far
// it got with each, so that a restarted service neither handles a finished file again nor
// forgets one that was waiting. In memory one set of entries per folder; on disk the
// processed-file list "~apcache.apc" in the folder itself (little-endian):
//
//     0    4  magic 0x31001
//     4    4  entry count
//     8  128  product name "OstPrintService", UTF-16[64] (accepted in any letter case)
//   136  592  per entry (SPSFileEntry), in no defined order
//
// A list is read as far as it is valid: a count larger than the file holds reads the entries
// that are there. A list is written to an exclusive temporary file in the folder and renamed
// over the old one, so it is never half-written and no link in the folder is followed.
#pragma once

#include <map>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/CString.h"
#include "service/FileEntry.h"

namespace ost {

inline constexpr uint32_t kCacheMagic = 0x31001;
inline constexpr size_t kCacheHeaderSize = 136;
inline constexpr const char16_t* kCacheFileName = u"~apcache.apc";
inline constexpr const char16_t* kCacheProductName = u"OstPrintService";

using FileEntrySet = std::unordered_set<SPSFileEntry, SPSFileEntryHash, SPSFileEntryEqual>;

// The processed-file list of a folder.
CString GetCacheFilePath(const CString& folder);

// The regular files of a folder (links, folders and other kinds skipped), in name order, as new
// entries. Paths too long for an entry are listed in `tooLong` instead, and files whose names
// are not UTF-8 text in `notText`, as the folder joined with the escaped name (EscapedName).
void ListFolderFiles(const CString& folder, std::vector<SPSFileEntry>& entries, std::vector<CString>* tooLong = nullptr,
                     std::vector<CString>* notText = nullptr);

// Adds what a processed-file list holds to `set`; nothing for a missing or foreign file.
void LoadCacheFile(const CString& path, FileEntrySet& set);
// The same from the bytes of a list.
void ParseCacheBytes(std::span<const uint8_t> bytes, FileEntrySet& set);
// The bytes of a list of the entries.
std::vector<uint8_t> ComposeCacheBytes(const std::vector<SPSFileEntry>& entries);

// Sets every task state 1, 2 or 4 of the known entries to 1 and gives the entries so changed.
void CollectPending(std::vector<SPSFileEntry>& known, std::vector<SPSFileEntry>& pending);

class CPSCacheFileManager {
 public:
  virtual ~CPSCacheFileManager() = default;

  // At start-up: sorts the folder's current files into new ones (their full paths) and known
  // entries, gives the known ones that still need work, keeps all known ones and rewrites the
  // folder's list.
  void ScanFolder(const CString& folder, std::vector<CString>& newFiles, std::vector<SPSFileEntry>& pending,
                  std::vector<CString>* notText = nullptr);

  // After a task of a record watching the folder: drops the removed paths, stores the task's
  // entries with their states, adds the unclaimed ones, and rewrites the list.
  void UpdateFolder(const CString& folder, const std::vector<SPSFileEntry>& taskEntries,
                    const std::vector<SPSFileEntry>& unclaimed, const std::vector<CString>& removedPaths);

  // Writes the folder's set to its list; false when it could not be written. A failed save is
  // logged once for each folder and cause (a folder planted under the list's name fails every
  // save); the set stays in memory, and a save that works again lets the next failure be logged.
  bool SaveFolder(const CString& folder);

  // True when the folder's set holds this file (same path and times).
  // For the benchmark's floor: false makes SaveFolder write nothing.
  void SetSavesOn(bool on) { savesOn_ = on; }

  bool Knows(const CString& folder, const SPSFileEntry& entry) const;
  size_t CountOf(const CString& folder) const;

 private:
  mutable std::mutex lock_;
  std::map<CString, FileEntrySet> folders_;
  std::map<CString, int> saveFailures_;  // folder -> the cause last logged (errno)
  bool savesOn_ = true;
};

}  // namespace ost
