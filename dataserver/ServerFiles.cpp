#include "dataserver/ServerFiles.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "dataserver/LocalNames.h"
#include "foundation/SystemUtil.h"
#include "platform/PrivateFile.h"
#include "platform/TextCodec.h"

namespace ost {
namespace {

template <class T>
T* FromStock(CGCore* parent) {
  return static_cast<T*>(CGTakeFromStock(&T::kClassDesc, parent));
}

}  // namespace

// ---- Pointer nodes

void CGDCDPointerCore::Dispose() {
  pointer_ = nullptr;
  CGCore::Dispose();
}

CGDCDComparablePointerCore* CGDCDComparablePointerCore::Create(CGCore* parent, CGCore* pointer) {
  auto* node = FromStock<CGDCDComparablePointerCore>(parent);
  if (!node) node = CGNew<CGDCDComparablePointerCore>(parent, pointer);
  if (!CGCheckAlloc(node, u" (CGDCDComparablePointerCore)")) return nullptr;
  node->SetPointer(pointer);
  return node;
}

int CGDCDComparablePointerCore::CompareTo(const IComparable& other, int key, int option) const {
  const auto* o = dynamic_cast<const CGDCDComparablePointerCore*>(&other);
  if (!o || !GetPointer() || !o->GetPointer()) return 0;
  const IComparable* mine = GetPointer()->AsComparable();
  const IComparable* theirs = o->GetPointer()->AsComparable();
  if (!mine || !theirs) return 0;
  return mine->CompareTo(*theirs, key, option);
}

// ---- File objects

CGZRFileSrvDataFile::CGZRFileSrvDataFile(CGCore* parent, const std::u16string& downloadFolder,
                                         const std::u16string& name)
    : CGCore(parent, 0) {
  Reset(downloadFolder, name);
}

void CGZRFileSrvDataFile::Reset(const std::u16string& downloadFolder, const std::u16string& name) {
  info_ = SFileSrvDataFileInfo{};
  info_.name = name.substr(0, kFileInfoNameUnits - 1);
  downloadFolder_ = downloadFolder;
  localPath_.clear();
  manager_ = nullptr;
  serverFolder_.clear();
  ResetLoggingIds();
}

CGZRFileSrvDataFile* CreateFileSrvDataFile(CGCore* parent, const std::u16string& downloadFolder,
                                           const std::u16string& name) {
  CGZRFileSrvDataFile* file = FromStock<CGZRFileSrvDataFile>(parent);
  if (file) {
    file->Reset(downloadFolder, name);
    return file;
  }
  file = CGNew<CGZRFileSrvDataFile>(parent, downloadFolder, name);
  return CGCheckAlloc(file, u" (CreateFileSrvDataFile)") ? file : nullptr;
}

int CGZRFileSrvDataFile::CompareTo(const IComparable& other, int key, int) const {
  if (key != 0) return 0;
  const auto* o = dynamic_cast<const CGZRFileSrvDataFile*>(&other);
  if (!o) return 0;
  if (PreciseTimeGreater(info_.startTime, o->info_.startTime)) return 1;
  if (PreciseTimeLess(info_.startTime, o->info_.startTime)) return -1;
  return 0;
}

std::u16string CGZRFileSrvDataFile::GetDownloadPath() const {
  return Utf8ToUtf16(JoinLocalPath(Utf16ToUtf8(downloadFolder_), info_.name));
}

std::string CGZRFileSrvDataFile::LocalPathUtf8() {
  if (localPath_.empty()) localPath_ = GetDownloadPath();
  return Utf16ToUtf8(localPath_);
}

bool CGZRFileSrvDataFile::IsLocalCopyComplete() {
  const std::string path = LocalPathUtf8();
  uint64_t size = 0;
  return !path.empty() && GetRegularFileSize(path, size) && size >= info_.size;
}

bool CGZRFileSrvDataFile::CreateLocalFile() {
  localPath_ = GetDownloadPath();
  const std::string path = Utf16ToUtf8(localPath_);
  return !path.empty() && CreateLocalCopyFile(path);
}

bool CGZRFileSrvDataFile::AppendToLocalFile(std::span<const uint8_t> bytes) {
  if (IsLocalCopyComplete()) return false;
  const std::string path = LocalPathUtf8();
  return !path.empty() && AppendToPrivateFile(path, bytes);
}

void CGZRFileSrvDataFile::DeleteLocalFile() {
  if (localPath_.empty()) return;
  if (RemovePrivateFile(Utf16ToUtf8(localPath_)) && manager_) manager_->Remove(localPath_);
}

void CGZRFileSrvDataFile::RegisterLocalCopy() {
  if (!localPath_.empty() && manager_) manager_->Register(localPath_, info_);
}

void CGZRFileSrvDataFile::SetLocalFileManager(CZRLocalDataFileMgr* manager) {
  manager_ = manager;
  RegisterLocalCopy();
}

bool CGZRFileSrvDataFile::CarriesLoggingIds() const { return !IsZeroGuid(loggingId1_); }

void CGZRFileSrvDataFile::ResetLoggingIds() {
  loggingNumber1_ = -1;
  loggingNumber2_ = 0;
  loggingId1_ = {};
  loggingId2_ = {};
}

// ---- Sequences

CGZRFileSequence* CGZRFileSequence::Create(CGCore* parent) {
  auto* sequence = FromStock<CGZRFileSequence>(parent);
  if (sequence) {
    sequence->DeleteChildren();
    return sequence;
  }
  sequence = CGNew<CGZRFileSequence>(parent);
  return CGCheckAlloc(sequence, u" (CGZRFileSequence)") ? sequence : nullptr;
}

void CGZRFileSequence::Dispose() {
  DeleteChildren();
  CGMergeSortCore::Dispose();
}

CGZRFileSrvDataFile* CGZRFileSequence::GetMemberFile(int index) const {
  const auto* member = CGCast<CGDCDPointerCore>(index == 0 ? GetFirstChild() : GetChild(index));
  return member ? CGCast<CGZRFileSrvDataFile>(member->GetPointer()) : nullptr;
}

bool CGZRFileSequence::GetKey(DSGuid& key) const {
  const CGZRFileSrvDataFile* first = GetMemberFile(0);
  if (!first) return false;
  key = first->GetInfo().sequenceId;
  return true;
}

bool CGZRFileSequence::HasKey(const DSGuid& key) const {
  const CGZRFileSrvDataFile* first = GetMemberFile(0);
  return first && first->GetInfo().sequenceId == key;
}

bool CGZRFileSequence::AddMember(CGZRFileSrvDataFile* file) {
  return CGDCDComparablePointerCore::Create(this, file) != nullptr;
}

bool CGZRFileSequence::RemoveMember(const CGZRFileSrvDataFile* file) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* member = CGCast<CGDCDPointerCore>(c);
    if (member && member->GetPointer() == file) {
      member->Dispose();
      return true;
    }
  }
  return false;
}

void CGZRFileSeqList::Dispose() {
  DeleteChildren();
  CGCore::Dispose();
}

CGZRFileSequence* CGZRFileSeqList::GetSequence(int index) const {
  return index < 0 ? nullptr : CGCast<CGZRFileSequence>(GetChild(index));
}

CGZRFileSequence* CGZRFileSeqList::FindSequence(const DSGuid& key) const {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* sequence = CGCast<CGZRFileSequence>(c);
    if (sequence && sequence->HasKey(key)) return sequence;
  }
  return nullptr;
}

int CGZRFileSeqList::FindSequenceIndex(const DSGuid& key) const {
  int index = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling(), ++index) {
    const auto* sequence = CGCast<CGZRFileSequence>(c);
    if (sequence && sequence->HasKey(key)) return index;
  }
  return -1;
}

int CGZRFileSeqList::GetSequenceKeys(int start, int count, DSGuid* out) const {
  int written = 0;
  for (int i = std::max(start, 0); written < count; ++i) {
    const CGZRFileSequence* sequence = GetSequence(i);
    if (!sequence) break;
    if (!sequence->GetKey(out[written])) out[written] = DSGuid{};
    ++written;
  }
  return written;
}

bool CGZRFileSeqList::RemoveSequence(const DSGuid& key) {
  CGZRFileSequence* sequence = FindSequence(key);
  if (!sequence) return false;
  sequence->Dispose();
  return true;
}

bool CGZRFileSeqList::RemoveSequenceAt(int index) {
  CGZRFileSequence* sequence = GetSequence(index);
  if (!sequence) return false;
  sequence->Dispose();
  return true;
}

// ---- The list

CGZRFileSrvDataFileList::CGZRFileSrvDataFileList(CGCore* parent, const std::u16string& downloadFolder)
    : CGCore(parent, 0), downloadFolder_(downloadFolder) {}

CGZRFileSrvDataFileList* CGZRFileSrvDataFileList::Create(CGCore* parent, const std::u16string& downloadFolder) {
  auto* list = FromStock<CGZRFileSrvDataFileList>(parent);
  if (list) {
    list->Reset(downloadFolder);
    return list;
  }
  list = CGNew<CGZRFileSrvDataFileList>(parent, downloadFolder);
  return CGCheckAlloc(list, u" (CGZRFileSrvDataFileList)") ? list : nullptr;
}

void CGZRFileSrvDataFileList::Reset(const std::u16string& downloadFolder) {
  DeleteChildren();
  sequences_.DeleteChildren();
  downloadFolder_ = downloadFolder;
  manager_ = nullptr;
}

void CGZRFileSrvDataFileList::Dispose() {
  DeleteChildren();
  sequences_.DeleteChildren();
  CGCore::Dispose();
}

void CGZRFileSrvDataFileList::SetLocalFileManager(CZRLocalDataFileMgr* manager) {
  manager_ = manager;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* file = CGCast<CGZRFileSrvDataFile>(c)) file->SetLocalFileManager(manager);
}

CGZRFileSrvDataFile* CGZRFileSrvDataFileList::AddFile(const std::u16string& name) {
  CGZRFileSrvDataFile* file = CreateFileSrvDataFile(this, downloadFolder_, name);
  if (file) file->SetLocalFileManager(manager_);
  return file;
}

CGZRFileSrvDataFile* CGZRFileSrvDataFileList::GetFile(int index) const {
  return index < 0 ? nullptr : CGCast<CGZRFileSrvDataFile>(GetChild(index));
}

CGZRFileSrvDataFile* CGZRFileSrvDataFileList::FindFileByName(std::u16string_view name) const {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* file = CGCast<CGZRFileSrvDataFile>(c);
    if (file && file->HasName(name)) return file;
  }
  return nullptr;
}

int CGZRFileSrvDataFileList::CopyFileInfos(int start, int count, SFileSrvDataFileInfo* out) const {
  int copied = 0;
  for (int i = std::max(start, 0); copied < count; ++i) {
    const CGZRFileSrvDataFile* file = GetFile(i);
    if (!file) break;
    out[copied++] = file->GetInfo();
  }
  return copied;
}

int CGZRFileSrvDataFileList::CollectFiles(int start, std::vector<CGZRFileSrvDataFile*>& out) const {
  constexpr int kBatch = 500;
  out.clear();
  for (int i = std::max(start, 0); static_cast<int>(out.size()) < kBatch; ++i) {
    CGZRFileSrvDataFile* file = GetFile(i);
    if (!file) break;
    out.push_back(file);
  }
  return static_cast<int>(out.size());
}

void CGZRFileSrvDataFileList::RemoveFile(CGZRFileSrvDataFile* file) {
  // Every sequence that points at the file lets go of it, so no member is left pointing at a
  // disposed file; a sequence left without members goes too.
  for (CGCore* c = sequences_.GetFirstChild(); c;) {
    CGCore* next = c->GetNextSibling();
    if (auto* sequence = CGCast<CGZRFileSequence>(c)) {
      if (sequence->RemoveMember(file) && sequence->GetChildCount() == 0) sequence->Dispose();
    }
    c = next;
  }
  file->DeleteLocalFile();
  file->Dispose();
}

bool CGZRFileSrvDataFileList::RemoveFileByName(std::u16string_view name) {
  CGZRFileSrvDataFile* file = FindFileByName(name);
  if (!file) return false;
  RemoveFile(file);
  return true;
}

void CGZRFileSrvDataFileList::RemoveEmptyFiles() {
  for (CGCore* c = GetFirstChild(); c;) {
    CGCore* next = c->GetNextSibling();
    auto* file = CGCast<CGZRFileSrvDataFile>(c);
    if (file && file->GetInfo().size == 0) RemoveFile(file);
    c = next;
  }
}

void CGZRFileSrvDataFileList::BuildSequences() {
  sequences_.DeleteChildren();
  // Each identifier finds its sequence through an index of the keys, not by walking the
  // sequences: the same grouping, in time independent of the number of sequences.
  std::map<DSGuid, CGZRFileSequence*> byKey;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* file = CGCast<CGZRFileSrvDataFile>(c);
    if (!file) continue;
    CGZRFileSequence*& sequence = byKey[file->GetInfo().sequenceId];
    if (!sequence) sequence = CGZRFileSequence::Create(&sequences_);
    if (!sequence) return;
    if (!sequence->AddMember(file)) {
      if (sequence->GetChildCount() == 0) sequence->Dispose();
      return;
    }
  }
  for (CGCore* c = sequences_.GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* sequence = CGCast<CGZRFileSequence>(c)) sequence->SortMembers();
}

int CGZRFileSrvDataFileList::SplitSequenceAt(const DSGuid& sequenceId, const DSGuid& fileId, CGCore* earlier,
                                             CGCore* rest) {
  const CGZRFileSequence* sequence = sequences_.FindSequence(sequenceId);
  if (!sequence) return 0;
  bool before = true;
  for (int i = 0; i < sequence->GetSize(); ++i) {
    const CGZRFileSrvDataFile* member = sequence->GetMemberFile(i);
    if (!member) continue;
    if (member->HasFileId(fileId)) before = false;
    CGZRFileSrvDataFile* copy = CreateFileSrvDataFile(nullptr, downloadFolder_, member->GetName());
    if (!copy) return 0;
    copy->SetLocalFileManager(manager_);
    copy->SetInfo(member->GetInfo());
    if (before) {
      copy->PrependTo(earlier);
    } else {
      copy->AppendTo(rest);
    }
  }
  return 0;
}

int CGZRFileSrvDataFileList::GetSequenceSize(const DSGuid& key) const {
  const CGZRFileSequence* sequence = sequences_.FindSequence(key);
  return sequence ? sequence->GetSize() : 0;
}

int CGZRFileSrvDataFileList::GetSequenceSizeAt(int index) const {
  const CGZRFileSequence* sequence = sequences_.GetSequence(index);
  return sequence ? sequence->GetSize() : 0;
}

namespace {

int CopyMembers(const CGZRFileSequence* sequence, int start, int count, SFileSrvDataFileInfo* out) {
  int copied = 0;
  for (int i = std::max(start, 0); sequence && copied < count && i < sequence->GetSize(); ++i)
    if (const CGZRFileSrvDataFile* file = sequence->GetMemberFile(i)) out[copied++] = file->GetInfo();
  return copied;
}

int MemberFiles(const CGZRFileSequence* sequence, int start, int count, CGZRFileSrvDataFile** out) {
  int copied = 0;
  for (int i = std::max(start, 0); sequence && copied < count && i < sequence->GetSize(); ++i)
    if (CGZRFileSrvDataFile* file = sequence->GetMemberFile(i)) out[copied++] = file;
  return copied;
}

}  // namespace

int CGZRFileSrvDataFileList::CopySequenceInfos(const DSGuid& key, int start, int count,
                                               SFileSrvDataFileInfo* out) const {
  return CopyMembers(sequences_.FindSequence(key), start, count, out);
}

int CGZRFileSrvDataFileList::CopySequenceInfosAt(int index, int start, int count, SFileSrvDataFileInfo* out) const {
  return CopyMembers(sequences_.GetSequence(index), start, count, out);
}

int CGZRFileSrvDataFileList::GetSequenceFiles(const DSGuid& key, int count, CGZRFileSrvDataFile** out) const {
  return MemberFiles(sequences_.FindSequence(key), 0, count, out);
}

int CGZRFileSrvDataFileList::GetSequenceFilesAt(int index, int start, int count, CGZRFileSrvDataFile** out) const {
  return MemberFiles(sequences_.GetSequence(index), start, count, out);
}

std::u16string GuidToWString(const DSGuid& guid) {
  uint8_t bytes[16];
  std::memcpy(bytes, guid.data(), sizeof bytes);
  return GuidToRegistryText(bytes).str();
}

}  // namespace ost
