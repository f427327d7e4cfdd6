// The data part of a report text file (the lines after the table header) and the four file-kind
// readers: manual-sample files (measurement lines), report files (data blocks, then batch and
// text information), demand-monitor files (data blocks) and integration report files (display
// groups, then data blocks).
//
// A data block is a "Data Type" line, an optional time line ("Time" or "Elapsed Time"), an
// optional "Status" line, then one or more kind lines ("Ave", "Max", "Min", "Sum", "Inst",
// "Count", "Total"). Blocks follow one another; the first line that cannot start a block ends
// them. Nothing in the data part fails: an unusable block or group ends its sequence.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "reports/text/TSVFormat.h"

namespace ost {

// The measurement lines of a manual-sample file, in file order.
class CTSVMeasureDataList : public CTSVRecordList {
 public:
  // Empties the list, then takes every record from `start` to the end.
  void CopyLinesFrom(const CTSVRecordList& records, TSVPosition start);
  void Clear() { RemoveAllRecords(); }
};

// The kind lines of one block, in file order.
class CTSVOperationKindDataList : public CTSVRecordList {
 public:
  // Takes kind lines from `start`; true when at least one was taken.
  bool Parse(TSVPosition start);
  TSVPosition GetEnd() const { return end_; }
  void Clear() {
    end_ = {};
    RemoveAllRecords();
  }

 private:
  TSVPosition end_;
};

class CTSVDataBlock : public CTSVFormat {
 public:
  CTSVDataBlock() { CTSVDataBlock::Init(); }
  void Init() override;
  CString GetDataType(CString* line = nullptr) const;
  // The same line without a copy, for readers that only look at it.
  const CString& DataTypeLine() const { return dataTypeLine_; }
  // False when the record is missing.
  bool SetDataType(const CTSVRecord* record);

 protected:
  CString dataTypeLine_;
};

// The time and status lines of a block: at most a time line followed by a status line, or a
// status line alone.
class CTSVOperationHeader : public CTSVFormat {
 public:
  CTSVOperationHeader() { CTSVOperationHeader::Init(); }
  void Init() override;
  // False only when the records run out.
  bool Parse(TSVPosition start);
  // 1 for a "Time" line, 0 for an "Elapsed Time" line.
  int IsClockTime() const { return isClockTime_; }
  CString GetTimeRow(CString* line = nullptr) const;
  // The same line without a copy, for readers that only look at it.
  const CString& TimeRowLine() const { return timeLine_; }
  CString GetStatusRow(CString* line = nullptr) const;
  TSVPosition GetEnd() const { return end_; }

 private:
  CString timeLine_;
  CString statusLine_;
  TSVPosition end_;
  int isClockTime_ = 1;
};

class CTSVOperationBlock : public CTSVDataBlock {
 public:
  CTSVOperationBlock() { CTSVOperationBlock::Init(); }
  void Init() override;
  bool Parse(TSVPosition start);
  const CTSVOperationHeader& GetHeader() const { return header_; }
  const CTSVOperationKindDataList& GetKindDataList() const { return kindData_; }
  TSVPosition GetEnd() const { return end_; }
  void ClearEnd() { end_ = {}; }

 private:
  CTSVOperationHeader header_;
  CTSVOperationKindDataList kindData_;
  TSVPosition end_;
};

class CTSVOperationBlockList {
 public:
  // Appends the blocks that follow one another from `start`. Returns 0.
  int ParseBlocks(TSVPosition start);
  // The last block's end; null when there is no block.
  TSVPosition GetLastBlockEnd() const { return blocks_.empty() ? TSVPosition{} : blocks_.back()->GetEnd(); }
  int GetCount() const { return static_cast<int>(blocks_.size()); }
  bool IsEmpty() const { return blocks_.empty(); }
  const CTSVOperationBlock& GetAt(int i) const { return *blocks_[i]; }
  auto begin() const { return blocks_.begin(); }
  auto end() const { return blocks_.end(); }
  void Clear() { blocks_.clear(); }

 private:
  std::vector<std::unique_ptr<CTSVOperationBlock>> blocks_;
};

// One display group of an integration file: four lines keyed "Integration Group Name", "...Ch",
// "...Color" and "...Index".
class CTSVDispGroupInfo {
 public:
  virtual ~CTSVDispGroupInfo() = default;
  // True exactly when four group lines were taken.
  bool Parse(TSVPosition start);
  CString GetName() const { return name_; }
  CString GetIndex() const { return index_; }
  int GetChannelCount() const { return channelCount_; }
  // Field i + 1 of the channel line for 0 <= i < the channel count, else empty.
  CString GetChannelId(int i) const;
  // The decimal number at the start of field i + 1 of the colour line; 0 when the field is
  // missing, empty or starts with no digit.
  int GetChannelColor(int i) const;
  TSVPosition GetEnd() const { return end_; }

 private:
  CString name_;
  CString index_;
  int channelCount_ = 0;
  CTSVRecord channelRow_;
  CTSVRecord colorRow_;
  TSVPosition end_;
};

class CTSVDispGroupInfoList {
 public:
  // 0, or 1 when the records ran out directly after a complete group.
  int ParseGroups(TSVPosition start);
  TSVPosition GetLastGroupEnd() const { return groups_.empty() ? TSVPosition{} : groups_.back()->GetEnd(); }
  void Clear() { groups_.clear(); }
  int GetCount() const { return static_cast<int>(groups_.size()); }
  const CTSVDispGroupInfo& GetAt(int i) const { return *groups_[i]; }
  auto begin() const { return groups_.begin(); }
  auto end() const { return groups_.end(); }

 private:
  std::vector<std::unique_ptr<CTSVDispGroupInfo>> groups_;
};

// The batch and text information of a report file.
struct STSVBatchTextInfo {
  static constexpr int kComments = 3;
  static constexpr int kTextFields = 24;

  bool hasBatchInfo = false;
  std::array<CString, 2> batchInfo;
  std::array<std::array<CString, 3>, kComments> batchComments;
  std::array<std::array<CString, 2>, kTextFields> textFields;

  // Reads from `start` to the end: the last "Batch Info Data" line, the first three "Batch
  // Comment" lines and the first 24 "Text Field" lines. Returns 0.
  int Parse(TSVPosition start);
  bool HasBatchInfo() const { return hasBatchInfo; }
  void GetBatchInfo(CString& a, CString& b) const;
  // Empty texts for an index outside the kept entries.
  void GetBatchComment(int i, CString& a, CString& b, CString& c) const;
  void GetTextField(int i, CString& a, CString& b) const;
};

class CTSVFormatManualData : public CTSVFormatData {
 public:
  CTSVFormatManualData() { measureData_.Clear(); }
  void Init() override { measureData_.Clear(); }
  // 7 for another kind (before the reading code is looked at), else the reading code.
  int Load(CTSVHandler& handler) override;
  int ReadMeasureData();
  const CTSVMeasureDataList& GetMeasureDataList() const { return measureData_; }

 private:
  CTSVMeasureDataList measureData_;
};

class CTSVFormatReportData : public CTSVFormatData {
 public:
  void Init() override {}
  // 6 for another kind, else the reading code.
  int Load(CTSVHandler& handler) override;
  int ReadOperationBlocks();
  int ReadBatchTextInfo();
  const CTSVOperationBlockList& GetOperationBlockList() const { return blocks_; }
  const STSVBatchTextInfo& GetBatchTextInfo() const { return batchTextInfo_; }

 private:
  CTSVOperationBlockList blocks_;
  STSVBatchTextInfo batchTextInfo_;
};

class CTSVFormatDREData : public CTSVFormatData {
 public:
  void Init() override {}
  // 6 for a failed reading or another kind.
  int Load(CTSVHandler& handler) override;
  int ReadOperationBlocks();
  const CTSVOperationBlockList& GetOperationBlockList() const { return blocks_; }

 private:
  CTSVOperationBlockList blocks_;
};

class CTSVFormatTRIData : public CTSVFormatData {
 public:
  void Init() override { dispGroups_.Clear(); }
  // The reading code; 6 when the file ends directly after a group or is of another kind.
  int Load(CTSVHandler& handler) override;
  // Reads the groups from the data start and moves the data start behind the last complete
  // group (null without one, so that no block follows). 0 or 1 as ParseGroups.
  int ReadDispGroups();
  int ReadOperationBlocks();
  const CTSVOperationBlockList& GetOperationBlockList() const { return blocks_; }
  const CTSVDispGroupInfoList& GetDispGroupList() const { return dispGroups_; }

 private:
  CTSVOperationBlockList blocks_;
  CTSVDispGroupInfoList dispGroups_;
};

}  // namespace ost
