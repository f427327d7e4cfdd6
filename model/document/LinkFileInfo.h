// CGLinkFileInfo: one member of the link of files that a data document shows, summarised from
// its file header (data-number range, start and end times, start and stop causes, size, source
// kind) so that the document can order, check and load members without opening each file
// again. Its children are CGLinkFile nodes, each a path of the member (at most 259 units) with
// a flag that marks the current one.
#pragma once

#include <cstdint>

#include "fileaccess/FileAccessRecords.h"
#include "platform/CString.h"
#include "platform/TimeZone.h"
#include "ui/framework/Core.h"

namespace ost {

// The longest path a link keeps (its field holds 260 units with the terminating zero).
inline constexpr int kMaxLinkPathUnits = 259;
// The source kinds of a member: 0 a recorder file, 1 FENLOGGER, 2 FEN32Plus, 3 a file from the
// logging server.
inline constexpr int32_t kLinkSourceServer = 3;

class CGLinkFile : public CGCore {
  CG_CLASS(CGLinkFile, CGCore)

 public:
  explicit CGLinkFile(CGCore* parent = nullptr, int id = 0) : CGCore(parent, id) {}
  const CString& GetPath() const { return path_; }
  // False, changing nothing, for a path longer than 259 units.
  bool SetPath(const char16_t* path);
  int GetFlag() const { return flag_; }
  void SetFlag(int flag) { flag_ = flag; }
  void Clear() {
    path_.Empty();
    flag_ = 0;
  }

 private:
  CString path_;
  int32_t flag_ = 0;
};

class CGLinkFileInfo : public CGCore {
  CG_CLASS(CGLinkFileInfo, CGCore)

 public:
  explicit CGLinkFileInfo(CGCore* parent = nullptr, int id = 0) : CGCore(parent, id) {}

  // Gives up the paths first.
  void Dispose() override;
  // Every field to its initial value, and no paths.
  void Reset();
  // The fields from a member's file header; the size from the file system; the source kind as
  // given (3 for a document of the logging server).
  void FillFromHeader(const _SFAFileHeader& header, const char16_t* path, int32_t sourceKind);

  // A path child (from the stock or new); null for a path longer than 259 units.
  CGLinkFile* AddPath(const char16_t* path, int flag);
  // The path of child `index`; a negative index gives the first flagged path; null when none.
  const char16_t* GetPath(int index) const;
  int GetPathFlag(int index) const;
  void SetPathFlag(int index, int flag);
  // The name and extension of a path (the name cut at its first U+007F).
  CString GetFileName(int index) const;
  // True when any of this member's paths equals the first path of `other`.
  bool SharesFirstPath(const CGLinkFileInfo& other) const;

  bool CheckStartCause() const { return startCause_ == 1 || startCause_ == 4; }
  bool CheckStopCause() const { return stopCause_ == 1 || stopCause_ == 4; }
  bool HasNoTimes() const { return startSeconds_ == 0 && endSeconds_ == 0; }
  int GetLoaded() const { return loaded_; }
  void SetLoaded(int loaded) { loaded_ = loaded; }
  double GetStartTime() const { return static_cast<double>(startSeconds_) + startMs_ * 0.001; }
  double GetEndTime() const { return static_cast<double>(endSeconds_) + endMs_ * 0.001; }
  // The start and end time in the zone with the application's date and month formats.
  CString GetStartTimeText(const TIME_ZONE_INFORMATION& zone) const;
  CString GetEndTimeText(const TIME_ZONE_INFORMATION& zone) const;

  int64_t GetFirstDataNumber() const { return firstDataNumber_; }
  void SetFirstDataNumber(int64_t n) { firstDataNumber_ = n; }
  int64_t GetLastDataNumber() const { return lastDataNumber_; }
  void SetLastDataNumber(int64_t n) { lastDataNumber_ = n; }
  void GetStartTimeParts(int64_t& seconds, int32_t& ms) const {
    seconds = startSeconds_;
    ms = startMs_;
  }
  void SetStartTimeParts(int64_t seconds, int32_t ms) {
    startSeconds_ = seconds;
    startMs_ = ms;
  }
  void GetEndTimeParts(int64_t& seconds, int32_t& ms) const {
    seconds = endSeconds_;
    ms = endMs_;
  }
  void SetEndTimeParts(int64_t seconds, int32_t ms) {
    endSeconds_ = seconds;
    endMs_ = ms;
  }
  int64_t GetFileSize() const { return fileSize_; }
  void SetFileSize(int64_t size) { fileSize_ = size; }
  // The header's recording value, kept whole (it is 64 bits in the header).
  int64_t GetDataKind() const { return dataKind_; }
  void SetDataKind(int64_t kind) { dataKind_ = kind; }
  int32_t GetHeaderWord() const { return headerWord_; }
  void SetHeaderWord(int32_t word) { headerWord_ = word; }
  int32_t GetStartCause() const { return startCause_; }
  void SetStartCause(int32_t cause) { startCause_ = cause; }
  int32_t GetStopCause() const { return stopCause_; }
  void SetStopCause(int32_t cause) { stopCause_ = cause; }
  int32_t GetContinuationNumber() const { return continuation_; }
  void SetContinuationNumber(int32_t number) { continuation_ = number; }
  bool HasContinuationNumber() const { return continuation_ != -1; }
  // The header's two link fields, its second and its first time field.
  const SFAGuid& GetTimeField(int index) const { return timeFields_[index & 3]; }
  void SetTimeField(int index, const SFAGuid& value) { timeFields_[index & 3] = value; }
  int64_t GetFinalValue() const { return finalValue_; }
  void SetFinalValue(int64_t value) { finalValue_ = value; }
  int32_t GetSourceKind() const { return sourceKind_; }
  void SetSourceKind(int32_t kind) { sourceKind_ = kind; }
  int32_t GetStillRecording() const { return stillRecording_; }
  void SetStillRecording(int32_t flag) { stillRecording_ = flag; }
  // Set for an entry that stands for a file missing between two members.
  int32_t IsPending() const { return pending_; }
  void SetPending(int32_t flag) { pending_ = flag; }

 private:
  CGLinkFile* PathChild(int index) const;

  int64_t firstDataNumber_ = 0;
  int64_t lastDataNumber_ = 0;
  int64_t startSeconds_ = 0;
  int32_t startMs_ = 0;
  int64_t endSeconds_ = 0;
  int32_t endMs_ = 0;
  int64_t fileSize_ = 0;
  int32_t loaded_ = 0;
  int64_t dataKind_ = -1;
  int32_t headerWord_ = 0;
  int32_t startCause_ = 0;
  int32_t stopCause_ = 0;
  int32_t continuation_ = -1;
  SFAGuid timeFields_[4] = {};
  int64_t finalValue_ = -1;
  int32_t sourceKind_ = 0;
  int32_t stillRecording_ = 0;
  int32_t pending_ = 0;
};

// A member summary from the stock or new, every field reset; null when memory ran out.
CGLinkFileInfo* CreateLinkFileInfo(CGCore* parent, int id);

}  // namespace ost
