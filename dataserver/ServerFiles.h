// The files that the data server lists for one data set, as framework nodes: a list of file
// objects (one per listed file, with the server's information record and the file's local copy
// in the download folder) and the sequences that group them.
//
//   CGZRFileSrvDataFileList            the files, in listing order
//     CGZRFileSrvDataFile ...
//   CGZRFileSeqList (held by the list)  the sequences, in order of their first listed file
//     CGZRFileSequence ...             one per sequence identifier, a merge-sorted node
//       CGDCDComparablePointerCore ... one per member, pointing at its file; ordered by start
//
// Every node is taken from the framework's object stock when one of its class is parked there
// (and re-initialised as after construction), else made with CGNew; Dispose parks it again.
//
// Local copies. A copy lives at the download folder joined with the file's name, which must be
// a plain name (IsSafeLocalFileName): a name that could reach outside the folder gives no local
// path, so nothing is created, appended to or deleted for it. A copy is created fresh with mode
// 0600 after whatever was at its path is removed (a planted link is removed, not followed), is
// appended to without following a link, and is deleted only as the file or link at the path.
// The download folder itself is made (mode 0700) when it is missing.
//
// Everything runs on the UI thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dataserver/FileInfo.h"
#include "dataserver/LocalDataFileMgr.h"
#include "ui/framework/Sorting.h"

namespace ost {

// A node that points at another node it does not own.
class CGDCDPointerCore : public CGCore {
  CG_CLASS(CGDCDPointerCore, CGCore)

 public:
  explicit CGDCDPointerCore(CGCore* parent = nullptr, CGCore* pointer = nullptr)
      : CGCore(parent, 0), pointer_(pointer) {}
  // Clears the pointer, then parks the node.
  void Dispose() override;
  CGCore* GetPointer() const { return pointer_; }
  void SetPointer(CGCore* pointer) { pointer_ = pointer; }

 private:
  CGCore* pointer_;
};

// A pointer node that compares as the node it points at.
class CGDCDComparablePointerCore : public CGDCDPointerCore, public IComparable {
  CG_CLASS(CGDCDComparablePointerCore, CGDCDPointerCore)

 public:
  explicit CGDCDComparablePointerCore(CGCore* parent = nullptr, CGCore* pointer = nullptr)
      : CGDCDPointerCore(parent, pointer) {}
  // From the stock or new, linked last under `parent`, pointing at `pointer`; null when memory
  // ran out.
  static CGDCDComparablePointerCore* Create(CGCore* parent, CGCore* pointer);

  const IComparable* AsComparable() const override { return this; }
  // Equal when `other` is no pointer node or either pointed node does not compare; else the
  // pointed nodes' comparison under the same key.
  int CompareTo(const IComparable& other, int key, int option) const override;
};

class CGZRFileSrvDataFile : public CGCore, public IComparable {
  CG_CLASS(CGZRFileSrvDataFile, CGCore)

 public:
  // Information cleared but for the name (at most 255 units), no local path, no registry, the
  // first logging number -1 and the logging identifiers zero.
  CGZRFileSrvDataFile(CGCore* parent, const std::u16string& downloadFolder, const std::u16string& name);
  // Re-initialises a node taken from the stock as the constructor does.
  void Reset(const std::u16string& downloadFolder, const std::u16string& name);

  const IComparable* AsComparable() const override { return this; }
  // Key 0 orders by start time (seconds, then the fractions to 0.1 ms); another key, or an
  // `other` that is no file, compares equal.
  int CompareTo(const IComparable& other, int key, int option) const override;

  // ---- The local copy
  // The download folder joined with the name; empty when the name is not a plain name.
  std::u16string GetDownloadPath() const;
  // True when a regular file lies at the local path (made from the download path when empty)
  // with at least the size of the information.
  bool IsLocalCopyComplete();
  // Sets the local path and creates the copy there, empty; false when it cannot be made.
  bool CreateLocalFile();
  // Appends to the copy; false at once when the copy is already complete, and false when the
  // write fails.
  bool AppendToLocalFile(std::span<const uint8_t> bytes);
  // Deletes the copy; when it was deleted, its entry in the registry goes too.
  void DeleteLocalFile();
  // Records the completed copy in the registry (when there is a local path and a registry).
  void RegisterLocalCopy();

  // ---- Fields
  const SFileSrvDataFileInfo& GetInfo() const { return info_; }
  void GetInfo(SFileSrvDataFileInfo& out) const { out = info_; }
  void SetInfo(const SFileSrvDataFileInfo& info) { info_ = info; }
  SFileSrvDataFileInfo& MutableInfo() { return info_; }
  const std::u16string& GetName() const { return info_.name; }
  bool HasName(std::u16string_view name) const { return info_.name == name; }
  bool HasFileId(const DSGuid& id) const { return info_.fileId == id; }
  const std::u16string& GetDownloadFolder() const { return downloadFolder_; }
  const std::u16string& GetLocalPath() const { return localPath_; }
  // Stores the registry; a file that already has a local path registers its copy with it.
  void SetLocalFileManager(CZRLocalDataFileMgr* manager);
  CZRLocalDataFileMgr* GetLocalFileManager() const { return manager_; }
  const std::u16string& GetServerFolder() const { return serverFolder_; }
  void SetServerFolder(const std::u16string& folder) { serverFolder_ = folder; }
  int32_t GetLoggingNumber1() const { return loggingNumber1_; }
  int32_t GetLoggingNumber2() const { return loggingNumber2_; }
  void SetLoggingNumber1(int32_t n) { loggingNumber1_ = n; }
  void SetLoggingNumber2(int32_t n) { loggingNumber2_ = n; }
  const DSGuid& GetLoggingId1() const { return loggingId1_; }
  const DSGuid& GetLoggingId2() const { return loggingId2_; }
  void SetLoggingId1(const DSGuid& id) { loggingId1_ = id; }
  void SetLoggingId2(const DSGuid& id) { loggingId2_ = id; }
  // True when either 8-byte half of the first logging identifier is not zero: a file that the
  // server is still recording, read with the logging requests.
  bool CarriesLoggingIds() const;
  void ResetLoggingIds();

 private:
  std::string LocalPathUtf8();

  SFileSrvDataFileInfo info_;
  std::u16string downloadFolder_;
  std::u16string localPath_;
  CZRLocalDataFileMgr* manager_ = nullptr;  // not owned
  std::u16string serverFolder_;
  int32_t loggingNumber1_ = -1;
  int32_t loggingNumber2_ = 0;
  DSGuid loggingId1_{};
  DSGuid loggingId2_{};
};

// A file object from the stock or new, linked last under `parent` (a lone node for null); null
// only when memory ran out.
CGZRFileSrvDataFile* CreateFileSrvDataFile(CGCore* parent, const std::u16string& downloadFolder,
                                           const std::u16string& name);

// The members of one sequence; its key is the sequence identifier of its first member's file.
class CGZRFileSequence : public CGMergeSortCore {
  CG_CLASS(CGZRFileSequence, CGMergeSortCore)

 public:
  explicit CGZRFileSequence(CGCore* parent = nullptr) : CGMergeSortCore(parent, 0) {}
  static CGZRFileSequence* Create(CGCore* parent);
  // Disposes the members first.
  void Dispose() override;

  // False when the sequence has no member.
  bool GetKey(DSGuid& key) const;
  bool HasKey(const DSGuid& key) const;
  // Appends a member pointing at the file; false when memory ran out.
  bool AddMember(CGZRFileSrvDataFile* file);
  // Disposes the member pointing at the file; false when there is none.
  bool RemoveMember(const CGZRFileSrvDataFile* file);
  // Ascending start times, listing order kept among equal ones.
  void SortMembers() { Sort(0, true); }
  int GetSize() const { return GetChildCount(); }
  CGZRFileSrvDataFile* GetMemberFile(int index) const;
};

// The sequences of a list, in order of creation.
class CGZRFileSeqList : public CGCore {
  CG_CLASS(CGZRFileSeqList, CGCore)

 public:
  CGZRFileSeqList() : CGCore(nullptr, 0) {}
  // Disposes the sequences first.
  void Dispose() override;

  int GetSequenceCount() const { return GetChildCount(); }
  CGZRFileSequence* GetSequence(int index) const;
  CGZRFileSequence* FindSequence(const DSGuid& key) const;
  int FindSequenceIndex(const DSGuid& key) const;
  // The keys of up to `count` sequences from `start`; answers how many were written.
  int GetSequenceKeys(int start, int count, DSGuid* out) const;
  // Disposes the sequence (not its files); false when there is none.
  bool RemoveSequence(const DSGuid& key);
  bool RemoveSequenceAt(int index);
};

class CGZRFileSrvDataFileList : public CGCore {
  CG_CLASS(CGZRFileSrvDataFileList, CGCore)

 public:
  CGZRFileSrvDataFileList(CGCore* parent, const std::u16string& downloadFolder);
  // From the stock (folder set, state cleared) or new; null only when memory ran out.
  static CGZRFileSrvDataFileList* Create(CGCore* parent, const std::u16string& downloadFolder);
  void Reset(const std::u16string& downloadFolder);
  // Disposes the files, then the sequences, then the list.
  void Dispose() override;

  const std::u16string& GetDownloadFolder() const { return downloadFolder_; }
  // The registry that the list's files receive (those there are and those made later).
  void SetLocalFileManager(CZRLocalDataFileMgr* manager);
  CZRLocalDataFileMgr* GetLocalFileManager() const { return manager_; }

  // ---- Files
  // A new file object, last in the list, with the list's folder and registry; null when memory
  // ran out.
  CGZRFileSrvDataFile* AddFile(const std::u16string& name);
  int GetFileCount() const { return GetChildCount(); }
  CGZRFileSrvDataFile* GetFile(int index) const;
  CGZRFileSrvDataFile* FindFileByName(std::u16string_view name) const;
  // The information of up to `count` files from `start`; answers how many were copied.
  int CopyFileInfos(int start, int count, SFileSrvDataFileInfo* out) const;
  // Up to 500 files from `start` (one batch of information requests); answers how many.
  int CollectFiles(int start, std::vector<CGZRFileSrvDataFile*>& out) const;
  // Takes the file out of its sequence (disposing a sequence left empty), deletes its local
  // copy and disposes it; false when no file has the name.
  bool RemoveFileByName(std::u16string_view name);
  // The same for every file of size 0.
  void RemoveEmptyFiles();

  // ---- Sequences
  // Groups the files by sequence identifier, in order of their first listed file, each
  // sequence ordered by start time (stable).
  void BuildSequences();
  // The members of a sequence from the one with `fileId` on, as new file objects (copies of the
  // members' information, with the list's folder and registry) linked last under `rest`; the
  // members before it linked first under `earlier`, so nearest first. Without a match every
  // member goes to `earlier`. Nothing happens when there is no such sequence. Answers 0.
  int SplitSequenceAt(const DSGuid& sequenceId, const DSGuid& fileId, CGCore* earlier, CGCore* rest);
  CGZRFileSeqList& GetSequenceList() { return sequences_; }
  int GetSequenceCount() const { return sequences_.GetSequenceCount(); }
  int GetSequenceKeys(int start, int count, DSGuid* out) const { return sequences_.GetSequenceKeys(start, count, out); }
  int FindSequenceIndex(const DSGuid& key) const { return sequences_.FindSequenceIndex(key); }
  int GetSequenceSize(const DSGuid& key) const;
  int GetSequenceSizeAt(int index) const;
  // The information of up to `count` members from member `start`; answers how many.
  int CopySequenceInfos(const DSGuid& key, int start, int count, SFileSrvDataFileInfo* out) const;
  int CopySequenceInfosAt(int index, int start, int count, SFileSrvDataFileInfo* out) const;
  // The member files, in member order; answers how many.
  int GetSequenceFiles(const DSGuid& key, int count, CGZRFileSrvDataFile** out) const;
  int GetSequenceFilesAt(int index, int start, int count, CGZRFileSrvDataFile** out) const;
  bool RemoveSequence(const DSGuid& key) { return sequences_.RemoveSequence(key); }
  bool RemoveSequenceAt(int index) { return sequences_.RemoveSequenceAt(index); }

 private:
  void RemoveFile(CGZRFileSrvDataFile* file);

  std::u16string downloadFolder_;
  CGZRFileSeqList sequences_;
  CZRLocalDataFileMgr* manager_ = nullptr;  // not owned
};

// The registry text form of a GUID: 38 characters in braces, upper-case hexadecimal digits
// (names the download folder of a data set).
std::u16string GuidToWString(const DSGuid& guid);

}  // namespace ost
