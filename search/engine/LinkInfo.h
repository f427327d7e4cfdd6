// A link of found files: the data files of one recording, in recording order, answering as one
// file (its overall data count, times, batch data and signatures).
//
// The link tables put each found file into its link while the search runs; once it has ended,
// every link orders its files, drops duplicates, cuts itself where the recording really stopped
// (a new link after it takes the rest) and marks where it grows past the maximum data count of a
// display. Files chained by identifiers wait in a holder of their own until they can be placed.
//
// Counts are kept in 64 bits and cut to the int interface.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "search/engine/FileInfo.h"
#include "ui/framework/Sorting.h"

namespace ost {

// The largest data count one display segment of a link shows: 524,288,000 at the start; the
// search engine sets 32,000,000.
void SetMaxLinkDataCount(int64_t count);
int64_t GetMaxLinkDataCount();

// Link sort keys beside those of the files.
enum LinkSortKey : int { kSortDuplicateFlag = 18, kSortFileMissingFlag = 19 };

class CGLinkInfo : public CGMergeSortCore, public IFileInfo, public IComparable {
  CG_CLASS(CGLinkInfo, CGMergeSortCore)
 public:
  explicit CGLinkInfo(CGCore* parent = nullptr, int id = 0) : CGMergeSortCore(parent, id) {}
  ~CGLinkInfo() override;

  // A parked link from the stock, else a new one, with every flag cleared; null when memory ran
  // out.
  static CGLinkInfo* Create();
  void Dispose() override;
  const IComparable* AsComparable() const override { return this; }

  // Appends the file (or, for a file chained by identifiers, puts it aside to be placed).
  void AddFile(CGFileInfo* file);
  // Orders, de-duplicates, checks and cuts the link; `full` for the first pass after a search.
  void BuildLinks(bool full);
  // One pair a display segment: the member that ends it and the number of members in it.
  void GetSegments(std::vector<std::pair<CGFileInfo*, int>>& segments) const;
  int64_t GetSeriesTag() const;
  bool Overlaps(const CGLinkInfo& other) const;
  int IsDuplicate() const { return duplicate_; }
  int IsFileMissing() const { return fileMissing_; }
  int IsPaired() const { return paired_; }
  void SetPaired(int paired) { paired_ = paired; }
  int IsLinked() const { return linked_; }
  int GetMemberCount() const;
  CGFileInfo* GetMember(int index) const;
  int GetPendingCount() const;

  // ---- IFileInfo
  void GetFileName(CString* name) const override;
  void GetFolder(CString* folder) const override;
  void GetDeviceType(CString* text) const override;
  void GetSerialNo(CString* text) const override;
  int GetFileKind() const override;
  int GetProcessType() const override;
  int GetSamplingInterval() const override;
  int GetDataCount() const override;
  int64_t GetFirstDataNo() const override;
  int64_t GetLastDataNo() const override;
  SFATime GetStartTime() const override;
  SFATime GetStopTime() const override;
  void GetBatchInfo(int* used, SFATime* recordingStart, CString* name, int* lotNo, int* lotDigits) const override;
  void GetBatchComments(CString* first, CString* second, CString* third) const override;
  int GetDamageState() const override;
  int GetSignatureCount() const override;
  void GetSignature(int index, SFoundSignature* entry) const override;
  int GetChannelCount() const override;
  void GetChannel(int index, SFoundChannel* entry) const override;
  int GetTextFieldCount() const override;
  void GetTextField(int index, CString* title, CString* text) const override;
  int GetMessageCount() const override;
  void GetMessage(int index, CString* text) const override;
  void SetTimeZoneRecord(int which, const _SFATimeZone& record) override;
  void GetTimeZoneRecord(int which, _SFATimeZone* record) const override;

  int CompareTo(const IComparable& other, int sortKey, int option) const override;

  // The raw recording start of the link's first file (the tables match files to links by it).
  const uint8_t* RecordingStartBytes() const;

 private:
  CGFileInfo* First() const;
  CGFileInfo* Last() const;
  // The first member, else the first file put aside.
  CGFileInfo* FirstKnown() const;
  bool UsesIds() const;
  bool Continuous(const CGFileInfo& a, const CGFileInfo& b, bool ids) const;
  void MergePending(CGLinkInfo& link);
  void DropDuplicates();
  // The member at which the recording stops (the last one when it never does); fills the
  // segment ends.
  CGFileInfo* CutScan(int processType, bool ids);
  int64_t ComputeDataCount() const;
  void ClearFlags();

  int linked_ = 0;
  int fileMissing_ = 0;
  int duplicate_ = 0;
  mutable int64_t dataCount_ = 0;
  int sorted_ = 0;
  CGCore* pending_ = nullptr;
  std::vector<CGFileInfo*> segmentEnds_;
  int paired_ = 0;
};

}  // namespace ost
