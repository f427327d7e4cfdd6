#include "search/engine/FolderWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/TextCodec.h"

namespace ost {

namespace {

struct ScanLists {
  std::vector<CString> extensions;
  std::map<std::u16string, std::vector<CString>> files;
  std::vector<CString> folders;
};

ScanLists& Lists() {
  static ScanLists lists;
  return lists;
}

std::atomic<int64_t> g_dataFileOpens{0};
std::function<void(const CString&)> g_listing;
std::function<void(const CString&)> g_reading;

bool HasSearchExtension(const CString& name) {
  const int dot = name.ReverseFind(u'.');
  if (dot < 0) return false;
  const CString extension = name.Mid(dot);
  for (const CString& wanted : Lists().extensions) {
    if (extension.CompareNoCase(wanted) == 0) return true;
  }
  return false;
}

// Name order ignoring case, as the file lists show names; names equal but for case keep the
// ordinal order, so the listing never depends on the file system's.
bool NameBefore(const CString& a, const CString& b) {
  const int c = a.CompareNoCase(b);
  return c != 0 ? c < 0 : a < b;
}

CString Join(const CString& folder, const CString& name) {
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == u'/') return folder + name;
  return folder + u"/" + name;
}

bool Cancelled(const std::atomic<int>* state) { return state && state->load() == kSearchCancel; }

int Scan(const CString& folder, bool subFolders, const std::atomic<int>* state) {
  if (g_listing) g_listing(folder);
  std::vector<CString> files;
  int found = 0;
  std::string utf8;
  if (PathToUtf8(folder.view(), utf8)) {
    if (DIR* dir = ::opendir(utf8.empty() ? "/" : utf8.c_str())) {
      std::vector<std::pair<CString, bool>> entries;  // name, a folder to enter
      while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::u16string wide;
        AppendUtf8ToUtf16(name, wide);
        std::string back;
        // A name that is not UTF-8 has no text form: it is not listed.
        if (!PathToUtf8(wide, back) || back != name) continue;
        // The entry's own type, not followed: a link to a folder is no folder to enter. Only a
        // file system that does not give the type in the listing costs a look at the entry.
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
          struct stat st {};
          isFolder = ::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        entries.emplace_back(CString(std::move(wide)), isFolder);
      }
      ::closedir(dir);
      std::sort(entries.begin(), entries.end(),
                [](const auto& a, const auto& b) { return NameBefore(a.first, b.first); });
      for (const auto& [name, isFolder] : entries) {
        if (Cancelled(state)) break;
        const CString path = Join(folder, name);
        if (isFolder && subFolders) {
          found += Scan(path, subFolders, state);
        } else if (HasSearchExtension(name)) {
          files.push_back(path);
          ++found;
        }
      }
    }
  }
  Lists().folders.push_back(folder);
  Lists().files[folder.str()] = std::move(files);
  return found;
}

const std::vector<CString> kNoFiles;

}  // namespace

void SetScanObservers(std::function<void(const CString& folder)> listing,
                      std::function<void(const CString& path)> reading) {
  g_listing = std::move(listing);
  g_reading = std::move(reading);
}

void SetSearchExtensions(const std::vector<CString>& extensions) { Lists().extensions = extensions; }

void StripTrailingSeparator(CString& folder) {
  const int n = folder.GetLength();
  if (n > 0 && (folder[n - 1] == u'/' || folder[n - 1] == u'\\')) folder = folder.Left(n - 1);
}

int ListFolderFiles(const CString& folder, bool subFolders, const std::atomic<int>* state) {
  return Scan(folder, subFolders, state);
}

const std::vector<CString>& GetListedFolders() { return Lists().folders; }

const std::vector<CString>& GetListedFiles(const CString& folder) {
  const auto it = Lists().files.find(folder.str());
  return it == Lists().files.end() ? kNoFiles : it->second;
}

int GetListedFileCount(const CString& folder) { return static_cast<int>(GetListedFiles(folder).size()); }

void ClearFolderLists() {
  Lists().files.clear();
  Lists().folders.clear();
}

int64_t FileTimeFromUnixSeconds(int64_t seconds) { return (seconds + 11644473600LL) * 10000000LL; }

// ---- Folder manager

CGFolderManager::CGFolderManager(CGCore* parent, int id) : CGCore(parent, id) {
  CGCheckAlloc(CGNew<CGMemoryCache>(this), u" (search folder)");
  CGCheckAlloc(CGNew<CGCacheFile>(this), u" (search folder)");
  CGCheckAlloc(CGNew<CGDataFileRead>(this), u" (search folder)");
}

CGMemoryCache* CGFolderManager::Memory() const {
  return static_cast<CGMemoryCache*>(FindChildByClass(&CGMemoryCache::kClassDesc));
}
CGCacheFile* CGFolderManager::Cache() const {
  return static_cast<CGCacheFile*>(FindChildByClass(&CGCacheFile::kClassDesc));
}
CGDataFileRead* CGFolderManager::Reader() const {
  return static_cast<CGDataFileRead*>(FindChildByClass(&CGDataFileRead::kClassDesc));
}

int64_t CGFolderManager::DataFileOpenCount() { return g_dataFileOpens.load(); }

void CGFolderManager::BeginFolder() {
  CGCacheFile* cache = Cache();
  CGMemoryCache* memory = Memory();
  if (!cache || !memory) return;
  cache->Reset();
  memory->Prepare();
  if (CGDataFileRead* reader = Reader()) reader->RefreshPcZone();
  // Without a cache file the flag keeps its value: the records are then never loaded, and the
  // first lookup that needs them clears it.
  if (cache->OpenForFolder(folder_)) cacheValid_ = cache->CheckHeader(folder_);
}

bool CGFolderManager::ReadFile(int index, CGFileInfo& info) {
  const std::vector<CString>& files = GetListedFiles(folder_);
  if (index < 0 || static_cast<size_t>(index) >= files.size()) return false;
  const CString& path = files[static_cast<size_t>(index)];
  std::string utf8;
  struct stat st {};
  if (!PathToUtf8(path.view(), utf8) || ::stat(utf8.c_str(), &st) != 0) return false;
  // The last-write time in whole UTC seconds: a change of the zone's daylight time changes none.
  return GetFileInfo(path, FileTimeFromUnixSeconds(st.st_mtim.tv_sec), info);
}

bool CGFolderManager::GetFileInfo(const CString& path, int64_t fileTime, CGFileInfo& info) {
  CGMemoryCache* memory = Memory();
  CGCacheFile* cache = Cache();
  CGDataFileRead* reader = Reader();
  if (!memory || !cache || !reader) return false;

  // 1. The memory cache.
  if (memory->Lookup(path, info)) {
    if (info.GetFileTime() == fileTime) return true;
    info.ReleaseRecord();
  }
  // 2. The cache file.
  bool fromCache = false;
  if (cacheValid_) {
    if (!cache->IsLoaded()) cacheValid_ = cache->LoadRecords();
    SFSBasicInfo record;
    fromCache =
        cacheValid_ && cache->FindRecord(path, &record) && record.fileTime == fileTime && cache->ReadBlock(path, info);
  }
  // 3. The data file.
  if (!fromCache) {
    cacheValid_ = false;
    bool read = false;
    ++g_dataFileOpens;
    if (g_reading) g_reading(path);
    if (reader->OpenFile(path)) {
      read = reader->ReadFileInfo(&info);
      if (read) {
        info.SetPath(path);
        info.SetFileTime(fileTime);
      }
      reader->CloseFile();
    }
    if (!read) {
      info.ReleaseRecord();
      return false;
    }
  }
  // 4. Kept in memory for the next search.
  memory->Store(info);
  return true;
}

void CGFolderManager::EndFolder() {
  CGMemoryCache* memory = Memory();
  CGCacheFile* cache = Cache();
  if (!memory || !cache) return;
  memory->Prune(GetListedFiles(folder_));
  if (!cacheValid_ && memory->GetEntryCount() > 0) {
    cache->Close();
    cache->Write(folder_, *memory);
  }
  cache->Close();
  cache->Clear();
}

}  // namespace ost
