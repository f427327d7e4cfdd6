/*
 * Groups the files of open documents by batch key and works out whether a group forms one complete
 * run whose signing is still open. AddDocument drives it: it finds or makes the group for a key,
 * copies facts from the document's file blocks into entries, widens the group's time span, and
 * then recomputes the completeness flag. A changed flag goes on to the other open documents of the
 * same batch. The entries are kept in order of first data number, which the completeness check
 * relies on. DocumentClosed drops a group once no open document belongs to its batch.
 */
#include "model/document/BatchGroups.h"

#include <algorithm>
#include <memory>
#include <new>

#include "model/blocks/FileBlock.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "platform/PathCompare.h"

namespace ost {
namespace {

// Equal when the result, both texts and the time agree. The texts are compared as strings of at
// most 24 and 40 characters, so what follows a terminator plays no part.
bool SignatureEqual(const _SFASignatureInfo& a, const _SFASignatureInfo& b) {
  // The time comparison normalises its operands in place: it is given copies.
  SFATime timeA = a.time, timeB = b.time;
  return a.result == b.result &&
         CString(a.firstText, static_cast<int>(WideLength(a.firstText, 24))) ==
             CString(b.firstText, static_cast<int>(WideLength(b.firstText, 24))) &&
         CString(a.secondText, static_cast<int>(WideLength(a.secondText, 40))) ==
             CString(b.secondText, static_cast<int>(WideLength(b.secondText, 40))) &&
         timeA == timeB;
}

// Seconds of -1 mark a time that Reset has set and UpdateTimes has not yet replaced.
bool TimeUnset(const SPreciseTime& t) { return t.seconds == -1; }

}  // namespace

bool BatchKeysEqual(const SBatchKey& a, const SBatchKey& b) {
  return PathsEqual(a.folder.c_str(), b.folder.c_str()) && a.deviceText == b.deviceText && a.batchTime == b.batchTime;
}

void CGBatchFileInfo::Reset() {
  path_.Empty();
  deviceFlag_ = -1;
  startKind_ = stopKind_ = 0;
  firstDataNumber_ = lastDataNumber_ = -1;
  signingLevels_ = signatureCount_ = 0;
  for (auto& s : signatures_) ClearRecord(s);
}

// Starts from Reset because the entry may be recycled: where the block lacks basic or sign
// information, the defaults stay (-1 for the numbers, 0 for the counts) rather than an earlier
// file's data.
void CGBatchFileInfo::FillFromBlock(const CGFileBlock& block) {
  Reset();
  path_ = block.GetPath();
  if (const CGBasicFileInfo* info = block.GetBasicFileInfo()) {
    deviceFlag_ = info->GetDeviceFlag();
    startKind_ = info->GetStartCondition();
    stopKind_ = info->GetStopCondition();
    firstDataNumber_ = info->GetFirstScan();
    lastDataNumber_ = info->GetLastScan();
  }
  if (const CGSignInfo* sign = block.GetSignInfo()) {
    // The clamp keeps the loop below inside the fixed signature array.
    signatureCount_ = std::clamp(sign->GetSignatureCount(), 0, kBatchSignaturePlaces);
    signingLevels_ = signatureCount_;
    for (int i = 0; i < signatureCount_; ++i) sign->GetSignature(i, signatures_[static_cast<size_t>(i)]);
  }
}

// Reads the signatures again from the file at the stored path. False means only that the file
// could not be opened; if the count cannot be read, the signatures held so far stay. The reader is
// closed on both of these later paths.
bool CGBatchFileInfo::ReloadSignatures() {
  IReaderOpener& opener = GetReaderOpener();
  IFileAccess* reader = opener.Open(path_.c_str());
  if (!reader) return false;
  int32_t count = 0;
  if (reader->GetSignatureCount(&count) == kFaOk) {
    signatureCount_ = std::clamp<int32_t>(count, 0, kBatchSignaturePlaces);
    for (int i = 0; i < signatureCount_; ++i) reader->GetSignature(i, &signatures_[static_cast<size_t>(i)]);
  }
  opener.Close(reader);
  return true;
}

// A result of -1 marks a level not yet signed; only the first signatureCount_ places are looked
// at.
bool CGBatchFileInfo::HasUnsignedLevel() const {
  for (int i = 0; i < signatureCount_; ++i) {
    if (signatures_[static_cast<size_t>(i)].result == -1) return true;
  }
  return false;
}

bool CGBatchFileInfo::SignaturesEqual(const CGBatchFileInfo& other) const {
  if (signatureCount_ != other.signatureCount_) return false;
  for (int i = 0; i < signatureCount_; ++i) {
    if (!SignatureEqual(signatures_[static_cast<size_t>(i)], other.signatures_[static_cast<size_t>(i)])) return false;
  }
  return true;
}

void CGBatchGroup::Dispose() {
  DeleteChildren();
  CGCore::Dispose();
}

void CGBatchGroup::Reset(const SBatchKey& key) {
  DeleteChildren();
  key_ = key;
  complete_ = 0;
  start_ = {-1, 0.0};
  end_ = {-1, 0.0};
}

CGBatchFileInfo* CGBatchGroup::GetFile(int index) const {
  return index >= 0 && index < GetChildCount() ? CGCast<CGBatchFileInfo>(GetChild(index)) : nullptr;
}

// A path already in the group is left with its existing entry, unchanged. Otherwise the new entry
// goes before the first one with a larger data number: with entries starting at 0 and 200, one
// starting at 100 lands between them, and an equal start goes after those present.
void CGBatchGroup::AddFile(const CGFileBlock& block) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (PathsEqual(static_cast<CGBatchFileInfo*>(c)->GetPath().c_str(), block.GetPath().c_str())) return;
  }
  auto* entry = static_cast<CGBatchFileInfo*>(CGTakeFromStock(&CGBatchFileInfo::kClassDesc, nullptr));
  if (!entry) entry = CGNew<CGBatchFileInfo>();
  if (!entry) throw std::bad_alloc();
  // Filling copies the path and signatures and can run out of memory: the entry belongs to
  // nobody until it is linked, so it is freed if that throws.
  std::unique_ptr<CGBatchFileInfo> owned(entry);
  entry->FillFromBlock(block);
  owned.release();
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (static_cast<CGBatchFileInfo*>(c)->GetFirstDataNumber() > entry->GetFirstDataNumber()) {
      entry->InsertBefore(c);
      return;
    }
  }
  entry->AppendTo(this);
}

void CGBatchGroup::ReloadSignatures() {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) static_cast<CGBatchFileInfo*>(c)->ReloadSignatures();
}

// The span only grows: 10 to 20 followed by 5 to 15 gives 5 to 20.
void CGBatchGroup::UpdateTimes(const SPreciseTime& start, const SPreciseTime& end) {
  if (TimeUnset(start_) || PreciseTimeLess(start, start_)) start_ = start;
  if (TimeUnset(end_) || PreciseTimeGreater(end, end_)) end_ = end;
}

// The last file must have an unsigned level, so the answer turns false once its levels are all
// signed. The first file must have start kind 1 and the last stop kind 1.
bool CGBatchGroup::ComputeComplete() const {
  const int n = GetFileCount();
  if (n == 0) return false;
  const CGBatchFileInfo* last = GetFile(n - 1);
  if (last->GetSigningLevels() <= 0 || !last->HasUnsignedLevel()) return false;
  const CGBatchFileInfo* first = GetFile(0);
  if (first->GetStartKind() != 1 || last->GetStopKind() != 1) return false;
  for (int i = 0; i < n; ++i) {
    const CGBatchFileInfo* f = GetFile(i);
    if (f->GetDeviceFlag() > 0) return false;
    // Neighbours must join without gap or overlap: after a file ending at 99, the next has to
    // start at 100.
    if (i > 0 && f->GetFirstDataNumber() != GetFile(i - 1)->GetLastDataNumber() + 1) return false;
    if (!f->SignaturesEqual(*last)) return false;
  }
  return true;
}

CGBatchGroup* CGBatchGroupMgr::FindGroup(const SBatchKey& key) const {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* group = CGCast<CGBatchGroup>(c);
    if (group && BatchKeysEqual(group->GetKey(), key)) return group;
  }
  return nullptr;
}

void CGBatchGroupMgr::AddDocument(const SBatchKey& key, CGDataDoc& document) {
  CGBatchGroup* group = FindGroup(key);
  if (!group) {
    group = static_cast<CGBatchGroup*>(CGTakeFromStock(&CGBatchGroup::kClassDesc, this));
    if (!group) group = CGNew<CGBatchGroup>(this, 0);
    if (!group) throw std::bad_alloc();
    group->SetId(0);
    // A group from the stock can still hold old files, times and flag, so it is reset before use;
    // its flag then starts at 0.
    group->Reset(key);
  }
  if (const CGFileBlockManager* blocks = document.GetFileBlockManager()) {
    for (int i = 0; i < blocks->GetBlockCount(); ++i) {
      const CGFileBlock* block = blocks->GetBlock(i);
      if (!block->IsPlaceholder()) group->AddFile(*block);
    }
  }
  group->UpdateTimes(document.GetTimeOfDataNo(0), document.GetTimeOfDataNo(document.GetDataCount() - 1));
  const int complete = group->ComputeComplete() ? 1 : 0;
  // The added document gets the state either way, as it may be new to the group; the others need
  // telling only when the flag flips.
  if (complete == group->GetCompleteFlag()) {
    document.SetSignatureCommandState(complete);
    return;
  }
  group->SetCompleteFlag(complete);
  document.SetSignatureCommandState(complete);
  for (CGDataDoc* other : GetDataDocApplication().GetOpenDataDocs()) {
    if (other != &document && other->IsSameBatch(key.folder.c_str(), key.deviceText.c_str(), key.batchTime)) {
      other->SetSignatureCommandState(complete);
    }
  }
}

// The closing document must already be off the open list, or its own match would keep the group
// alive.
void CGBatchGroupMgr::DocumentClosed(const SBatchKey& key) {
  CGBatchGroup* group = FindGroup(key);
  if (!group) return;
  for (CGDataDoc* doc : GetDataDocApplication().GetOpenDataDocs()) {
    if (doc->IsSameBatch(key.folder.c_str(), key.deviceText.c_str(), key.batchTime)) return;
  }
  group->Dispose();
}

}  // namespace ost
