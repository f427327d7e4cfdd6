// The batch groups of the application: the data files of every open document that belong to
// one batch (same folder, device text and batch time) are collected into one CGBatchGroup of
// CGBatchFileInfo entries, ordered by first data number. The group decides whether the batch is
// complete and awaits a signature; each member document takes that as its Apply Signature
// enabling flag. The one CGBatchGroupMgr is made by the application at start.
#pragma once

#include <array>
#include <cstdint>

#include "fileaccess/FileAccessRecords.h"
#include "foundation/PreciseTime.h"
#include "platform/CString.h"
#include "ui/framework/Core.h"

namespace ost {

class CGDataDoc;
class CGFileBlock;

// Folder of the data files (without its trailing separator, at most 259 units), the device's
// header text (at most 64 units) and the batch time.
struct SBatchKey {
  CString folder;
  CString deviceText;
  SFAGuid batchTime{};
};
// Folders compare as paths do, device texts exactly, batch times byte for byte.
bool BatchKeysEqual(const SBatchKey& a, const SBatchKey& b);

inline constexpr int kBatchSignaturePlaces = 3;

class CGBatchFileInfo : public CGCore {
  CG_CLASS(CGBatchFileInfo, CGCore)

 public:
  explicit CGBatchFileInfo(CGCore* parent = nullptr, int id = 0) : CGCore(parent, id) {}
  void Reset();
  // From a file block, its basic information and its signatures.
  void FillFromBlock(const CGFileBlock& block);
  // Re-reads the signatures of the file; false when it does not open (the records stay).
  bool ReloadSignatures();

  const CString& GetPath() const { return path_; }
  int32_t GetDeviceFlag() const { return deviceFlag_; }
  int32_t GetStartKind() const { return startKind_; }
  int32_t GetStopKind() const { return stopKind_; }
  int64_t GetFirstDataNumber() const { return firstDataNumber_; }
  int64_t GetLastDataNumber() const { return lastDataNumber_; }
  int32_t GetSigningLevels() const { return signingLevels_; }
  int32_t GetSignatureCount() const { return signatureCount_; }
  const _SFASignatureInfo& GetSignature(int i) const {
    return signatures_[static_cast<size_t>(i % kBatchSignaturePlaces)];
  }
  bool HasUnsignedLevel() const;
  // Counts and every record (level, both texts, time) equal.
  bool SignaturesEqual(const CGBatchFileInfo& other) const;

 private:
  CString path_;
  int32_t deviceFlag_ = -1;
  int32_t startKind_ = 0;
  int32_t stopKind_ = 0;
  int64_t firstDataNumber_ = -1;
  int64_t lastDataNumber_ = -1;
  int32_t signingLevels_ = 0;
  int32_t signatureCount_ = 0;
  std::array<_SFASignatureInfo, kBatchSignaturePlaces> signatures_{};
};

class CGBatchGroup : public CGCore {
  CG_CLASS(CGBatchGroup, CGCore)

 public:
  explicit CGBatchGroup(CGCore* parent = nullptr, int id = 0) : CGCore(parent, id) {}
  // Deletes the entries first.
  void Dispose() override;
  void Reset(const SBatchKey& key);

  const SBatchKey& GetKey() const { return key_; }
  int GetCompleteFlag() const { return complete_; }
  void SetCompleteFlag(int flag) { complete_ = flag; }
  // Nothing when an entry of the path exists; else an entry placed before the first entry with
  // a larger first data number.
  void AddFile(const CGFileBlock& block);
  void ReloadSignatures();
  SPreciseTime GetStartTime() const { return start_; }
  SPreciseTime GetEndTime() const { return end_; }
  // An unset time is replaced; a start only by an earlier, an end only by a later one.
  void UpdateTimes(const SPreciseTime& start, const SPreciseTime& end);
  // The batch is complete and awaits a signature.
  bool ComputeComplete() const;
  int GetFileCount() const { return GetChildCount(); }
  CGBatchFileInfo* GetFile(int index) const;

 private:
  SBatchKey key_;
  int complete_ = 0;
  SPreciseTime start_{-1, 0.0};
  SPreciseTime end_{-1, 0.0};
};

class CGBatchGroupMgr : public CGCore {
  CG_CLASS(CGBatchGroupMgr, CGCore)

 public:
  explicit CGBatchGroupMgr(CGCore* parent = nullptr, int id = 0) : CGCore(parent, id) {}

  CGBatchGroup* FindGroup(const SBatchKey& key) const;
  // Finds or makes the group, adds the document's files, updates the group's times and its
  // complete flag, and gives the documents of the batch their Apply Signature flag.
  void AddDocument(const SBatchKey& key, CGDataDoc& document);
  // Gives up the group when no open data document still matches the key.
  void DocumentClosed(const SBatchKey& key);
};

}  // namespace ost
