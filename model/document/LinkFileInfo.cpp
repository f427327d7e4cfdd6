/*
 * Fills and resets the summary of one linked file and manages its paths, which are kept as child
 * nodes. CreateLinkFileInfo and AddPath first try to reuse an object from the stock, so both wipe
 * it before handing it out. FillFromHeader then copies the header's fields, and the path lookups
 * go through PathChild, where a negative index means the first flagged path.
 */
#include "model/document/LinkFileInfo.h"

#include "foundation/SystemUtil.h"
#include "foundation/ZoneTime.h"
#include "model/blocks/MarkRecord.h"
#include "model/params/AppSettings.h"
#include "platform/PathCompare.h"

namespace ost {

bool CGLinkFile::SetPath(const char16_t* path) {
  const CString text(path);
  if (text.GetLength() > kMaxLinkPathUnits) return false;
  path_ = text;
  return true;
}

void CGLinkFileInfo::Dispose() {
  DeleteChildren();
  CGCore::Dispose();
}

void CGLinkFileInfo::Reset() {
  DeleteChildren();
  // A reused object still carries its former member's values, so a field added to the class needs
  // its initial value here too.
  firstDataNumber_ = lastDataNumber_ = 0;
  startSeconds_ = endSeconds_ = 0;
  startMs_ = endMs_ = 0;
  fileSize_ = 0;
  loaded_ = 0;
  dataKind_ = -1;
  headerWord_ = 0;
  startCause_ = stopCause_ = 0;
  continuation_ = -1;
  for (SFAGuid& g : timeFields_) g = {};
  finalValue_ = -1;
  sourceKind_ = 0;
  stillRecording_ = 0;
  pending_ = 0;
}

// Leaves the paths and the still-recording and pending flags as they are. The path serves only to
// look up the file size, and a null path gives size 0.
void CGLinkFileInfo::FillFromHeader(const _SFAFileHeader& h, const char16_t* path, int32_t sourceKind) {
  firstDataNumber_ = h.firstScan;
  lastDataNumber_ = h.lastScan;
  startSeconds_ = h.firstScanTime.seconds;
  startMs_ = MillisecondsOf(h.firstScanTime);
  endSeconds_ = h.lastScanTime.seconds;
  endMs_ = MillisecondsOf(h.lastScanTime);
  dataKind_ = h.recordingValue;
  headerWord_ = h.timeCorrected;
  startCause_ = h.startMode;
  stopCause_ = h.stopMode;
  continuation_ = h.linkFlag;
  timeFields_[0] = h.firstLinkId;
  timeFields_[1] = h.secondLinkId;
  timeFields_[2] = h.fileId;
  timeFields_[3] = h.recordingId;
  finalValue_ = h.startStopSecondValue;
  fileSize_ = path ? static_cast<int64_t>(GetFileSize64(path)) : 0;
  loaded_ = 0;
  sourceKind_ = sourceKind;
}

CGLinkFile* CGLinkFileInfo::AddPath(const char16_t* path, int flag) {
  // Checked before an object is taken, so a refused path leaves no empty child behind.
  if (CString(path).GetLength() > kMaxLinkPathUnits) return nullptr;
  auto* file = static_cast<CGLinkFile*>(CGTakeFromStock(&CGLinkFile::kClassDesc, this));
  if (!file) file = CGNew<CGLinkFile>(this, 0);
  if (!CGCheckAlloc(file, u" (link file)")) return nullptr;
  // An object from the stock may still hold an old path and flag.
  file->Clear();
  file->SetPath(path);
  file->SetFlag(flag);
  return file;
}

CGLinkFile* CGLinkFileInfo::PathChild(int index) const {
  if (index < 0) {
    for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
      auto* file = CGCast<CGLinkFile>(c);
      if (file && file->GetFlag()) return file;
    }
    return nullptr;
  }
  return CGCast<CGLinkFile>(index < GetChildCount() ? GetChild(index) : nullptr);
}

const char16_t* CGLinkFileInfo::GetPath(int index) const {
  const CGLinkFile* file = PathChild(index);
  // The text belongs to the child, so the pointer lasts only until that path is changed or the
  // child is deleted.
  return file ? file->GetPath().c_str() : nullptr;
}

int CGLinkFileInfo::GetPathFlag(int index) const {
  // A negative index is kept from PathChild, which would otherwise answer with the flagged path;
  // here it gives 0.
  const CGLinkFile* file = index >= 0 ? PathChild(index) : nullptr;
  return file ? file->GetFlag() : 0;
}

void CGLinkFileInfo::SetPathFlag(int index, int flag) {
  // Flags of the other paths are not cleared, so moving the mark takes two calls.
  if (CGLinkFile* file = index >= 0 ? PathChild(index) : nullptr) file->SetFlag(flag);
}

CString CGLinkFileInfo::GetFileName(int index) const {
  const char16_t* path = GetPath(index);
  if (!path) return CString();
  const SPathParts parts = SplitPath(path);
  CString name = parts.name;
  // A name "run", U+007F, "2" comes out as "run" plus the extension.
  const int cut = name.Find(u'\x7F');
  if (cut >= 0) name = name.Left(cut);
  return name + parts.extension;
}

bool CGLinkFileInfo::SharesFirstPath(const CGLinkFileInfo& other) const {
  // Not symmetric: with paths A and B here, another member with B, C matches, but one with C, B
  // does not.
  const char16_t* first = other.GetPath(0);
  if (!first) return false;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    const auto* file = CGCast<CGLinkFile>(c);
    if (file && PathsEqual(file->GetPath().c_str(), first)) return true;
  }
  return false;
}

CString CGLinkFileInfo::GetStartTimeText(const TIME_ZONE_INFORMATION& zone) const {
  CString text;
  FormatDateTimeText(zone, kDateYearMonthDay, GetDateFormat(), GetMonthFormat(), startSeconds_, startMs_, text);
  return text;
}

CString CGLinkFileInfo::GetEndTimeText(const TIME_ZONE_INFORMATION& zone) const {
  CString text;
  FormatDateTimeText(zone, kDateYearMonthDay, GetDateFormat(), GetMonthFormat(), endSeconds_, endMs_, text);
  return text;
}

CGLinkFileInfo* CreateLinkFileInfo(CGCore* parent, int id) {
  auto* info = static_cast<CGLinkFileInfo*>(CGTakeFromStock(&CGLinkFileInfo::kClassDesc, parent));
  if (!info) info = CGNew<CGLinkFileInfo>(parent, id);
  if (!CGCheckAlloc(info, u" (link file information)")) return nullptr;
  // A reused object needs the new id as well as the reset.
  info->SetId(id);
  info->Reset();
  return info;
}

}  // namespace ost
