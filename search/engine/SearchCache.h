// The search's caches of found-file records, per folder: a memory cache that lives as long as
// the folder's manager, and cache files on disk. A file's cached record is used only while the
// file's last-write time equals the time stored with it (the caller compares).
//
// Cache files: "~zrcache.lif" in the searched folder itself, and a numbered copy
// ("~zrcache00.lif" to "~zrcache99.lif", the oldest reused) in the user's own cache folder
// (<user maker folder>/Ostrevan/~Cache files, 0700), which serves folders whose own cache file
// cannot be read or written. The copies live in the user's own folder: slots in a folder that
// others may write would feed this user's searches with records of their making.
//
// Layout (little-endian, texts UTF-16 zero-terminated):
//   0    600        header: "File Search", "Cache File" (16 units each), magic 0x03020100, the PC's
//                   time-zone bias in seconds when written, N, 0, the folder path (260 units;
//                   empty in the folder's own file)
//   600  536 x N    records: file name (260 units), last-write time (FILETIME), block offset, size
//   ...             the blocks: each file's found-file record byte for byte, its path cut to the
//                   file name
//
// A cache file is outside input: it is opened only as a regular file (no link followed), and a
// block is used only when its size is exactly what its own counts make, its counts are within
// bounds and it lies wholly inside the file. A cache written under another PC time zone is never
// used.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/CString.h"
#include "search/engine/FileInfo.h"
#include "ui/framework/Core.h"

namespace ost {

class CAtomicFile;

inline constexpr char16_t kFolderCacheName[] = u"~zrcache.lif";
inline constexpr int kCacheSlots = 100;
inline constexpr size_t kCacheHeaderSize = 600;
inline constexpr size_t kCacheRecordSize = 536;
inline constexpr uint32_t kCacheMagic = 0x03020100;

// The PC's time-zone bias in seconds (UTC minus local standard time), after the C library's zone
// settings were read again.
int32_t CurrentCacheBias();
// The user's own folder of numbered cache copies, made (0700) when missing; empty when the user's
// folder cannot be found.
std::string CommonCacheFolder();

// One record of a cache file.
struct SFSBasicInfo {
  CString name;  // the file name as stored; its full path once loaded
  int64_t fileTime = 0;
  int32_t offset = 0;
  int32_t size = 0;
};

// The records of one folder kept in memory: one CGFileInfo child per file, with its full path,
// found by path through an index.
class CGMemoryCache : public CGCore {
  CG_CLASS(CGMemoryCache, CGCore)
 public:
  explicit CGMemoryCache(CGCore* parent = nullptr, int id = 0) : CGCore(parent, id) {}

  // Reads the PC's bias; when it changed since the last preparation, every entry is dropped.
  void Prepare();
  // Shares the record of the entry with that path into `info`; false when there is none.
  bool Lookup(const CString& path, CGFileInfo& info) const;
  // The entry with the same path takes a share of the record; else a new entry is appended.
  void Store(const CGFileInfo& info);
  // Keeps exactly one entry for each path of the folder's current files, in their order.
  void Prune(const std::vector<CString>& paths);
  int GetEntryCount() const { return GetChildCount(); }
  CGFileInfo* GetEntry(int index) const;

 private:
  CGFileInfo* Find(const CString& path) const;
  void Forget();
  std::unordered_map<std::u16string, CGFileInfo*> index_;
  bool hasBias_ = false;
  int32_t bias_ = 0;
};

class CGCacheFile : public CGCore {
  CG_CLASS(CGCacheFile, CGCore)
 public:
  enum Location { kInFolder = 0, kCommon = 1 };

  explicit CGCacheFile(CGCore* parent = nullptr, int id = 0) : CGCore(parent, id) {}
  ~CGCacheFile() override;

  // Empties the records and makes the common cache folder when missing.
  void Reset();
  // Opens the folder's own cache file, else its copy among the common slots (whose time is then
  // set to now, so that slot reuse counts it as recently used).
  bool OpenForFolder(const CString& folder);
  // The open file's header names this folder (or none, for the folder's own file), is a cache
  // file's, and was written under the PC's current bias.
  bool CheckHeader(const CString& folder);
  // Reads all records (500 at a time); false, and nothing loaded, when the file has fewer than
  // its header counts.
  bool LoadRecords();
  bool IsLoaded() const { return loaded_; }
  bool FindRecord(const CString& path, SFSBasicInfo* record) const;
  // Reads the block of the file's record into `info`, whose path becomes `path`. False when the
  // record has no usable block.
  bool ReadBlock(const CString& path, CGFileInfo& info);
  void Close();
  void Clear();
  // Writes the folder's own cache file and its common copy from the memory cache. False when
  // neither could be written.
  bool Write(const CString& folder, const CGMemoryCache& memory);

  int GetLocation() const { return location_; }
  const std::vector<SFSBasicInfo>& Records() const { return records_; }

  // The slot file of a number, in the common cache folder ("" without one).
  static std::string SlotPath(int slot);

 private:
  bool OpenPath(const std::string& path);
  bool ReadAt(uint64_t offset, void* buffer, size_t size) const;
  // The slot whose header names the folder; -1 when none.
  static int FindSlot(const CString& folder);
  static int ChooseSlot(const CString& folder);
  // Writes one cache file into `file`'s temporary file, not yet committed; false (and nothing
  // left behind) when it could not be written.
  static bool WriteOne(CAtomicFile& file, const std::string& path, const CString& headerFolder,
                       const CGMemoryCache& memory);

  std::vector<SFSBasicInfo> records_;
  // The first record of each path.
  std::unordered_map<std::u16string, size_t> index_;
  int fd_ = -1;
  uint64_t fileSize_ = 0;
  int location_ = kInFolder;
  CString folder_;
  bool loaded_ = false;
};

}  // namespace ost
