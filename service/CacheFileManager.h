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
//
// Rewriting the whole list after each finished file costs the length of the list, so a change
// is appended to the journal "~apcache.apj" beside it instead, one record per change, written
// and flushed before the change counts as made (little-endian):
//
//     0    4  magic 0x4A434150
//     4    4  payload length in bytes
//     8    4  CRC-32 of the payload
//    12    n  payload: operations, each a kind byte and its operand:
//               1 store an entry (replacing the same file's)     592-byte entry
//               2 add an entry unless the same file is there    592-byte entry
//               3 drop every entry of a path                     u16 length, UTF-16 units
//
// A list is read back with its journal applied in order; the journal is read up to its first
// record that is short, foreign or fails its checksum (a record torn by a crash). The journal
// is folded into the list (the list rewritten, then the journal removed) at start, when it
// grows as large as the list, when the service is idle and at stop. Applying a journal to a
// list that already holds its changes changes nothing, so a crash between the two steps of a
// fold loses and repeats nothing.
#pragma once

#include <functional>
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
inline constexpr const char16_t* kCacheJournalName = u"~apcache.apj";
inline constexpr uint32_t kJournalMagic = 0x4A434150;
inline constexpr size_t kJournalRecordHeaderSize = 12;

using FileEntrySet = std::unordered_set<SPSFileEntry, SPSFileEntryHash, SPSFileEntryEqual>;

// The processed-file list of a folder, and the journal of its changes since the list was written.
CString GetCacheFilePath(const CString& folder);
CString GetCacheJournalPath(const CString& folder);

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

// One change of a folder's set, as UpdateFolder makes it.
struct SCacheChange {
  std::vector<SPSFileEntry> stored;     // replace the same file's entry
  std::vector<SPSFileEntry> unclaimed;  // added unless the same file is there
  std::vector<CString> removedPaths;    // every entry of the path dropped
};
// Applies a change to a set: the removed paths first, then the stored, then the unclaimed.
void ApplyCacheChange(const SCacheChange& change, FileEntrySet& set);
// One journal record of a change.
std::vector<uint8_t> ComposeJournalRecord(const SCacheChange& change);
// Applies the journal's whole records in order to `set`; gives the bytes of whole records read.
size_t ApplyJournalBytes(std::span<const uint8_t> bytes, FileEntrySet& set);
// The list of a folder with its journal applied: what the service knows of it.
void LoadFolderLists(const CString& folder, FileEntrySet& set);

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
  // entries with their states, adds the unclaimed ones, and records the change in the folder's
  // journal (folded into the list when the journal has grown as large as the list). Once it
  // returns the change survives a crash, unless neither journal nor list could be written.
  void UpdateFolder(const CString& folder, const std::vector<SPSFileEntry>& taskEntries,
                    const std::vector<SPSFileEntry>& unclaimed, const std::vector<CString>& removedPaths);

  // Writes the folder's set to its list and then removes its journal (a fold); false when the
  // list could not be written (the journal then stays). A failed save is logged once for each
  // folder and cause (a folder planted under the list's name fails every save); the set stays
  // in memory, and a save that works again lets the next failure be logged.
  bool SaveFolder(const CString& folder);
  // Folds every folder whose journal holds changes (when idle and at stop).
  void FoldAll();
  // Removes the folder's list and journal (the set in memory stays); false when either stays.
  bool DeleteFolderLists(const CString& folder);

  // Steps of a fold at which a test can make it fail.
  enum class FoldStep { WriteList, RemoveJournal };
  void SetFoldFailureForTest(std::function<bool(FoldStep)> fail) { foldFailure_ = std::move(fail); }

  // For the benchmark's floor: false makes SaveFolder and UpdateFolder write nothing.
  void SetSavesOn(bool on) { savesOn_ = on; }

  // True when the folder's set holds this file (same path and times).
  bool Knows(const CString& folder, const SPSFileEntry& entry) const;
  size_t CountOf(const CString& folder) const;

 private:
  bool AppendJournal(const CString& folder, const std::vector<uint8_t>& record);
  bool SaveFolderLocked(const CString& folder);

  // Held across a change and its journal record, and across a fold, so that a fold's list holds
  // exactly the changes of the journal it removes. Taken before lock_.
  std::mutex ioLock_;
  mutable std::mutex lock_;
  std::map<CString, uint64_t> journalBytes_;  // folder -> bytes appended since its last fold
  std::function<bool(FoldStep)> foldFailure_;
  std::map<CString, FileEntrySet> folders_;
  std::map<CString, int> saveFailures_;  // folder -> the cause last logged (errno)
  bool savesOn_ = true;
};

}  // namespace ost
