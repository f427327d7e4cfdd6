// The open conditions of the integration document: the folder and data file last chosen and
// the time range, which the viewer's application settings load and save. One process-wide
// instance. It stands with the application settings, so that the integration document above
// and the Convert dialog reach it from where they stand.
#pragma once

#include <cstdint>

#include "platform/CString.h"

namespace ost {

class CSummationOpenCondManager {
 public:
  virtual ~CSummationOpenCondManager() = default;

  const CString& GetFolder() const { return folder_; }
  void SetFolder(const char16_t* text) { folder_ = text ? text : u""; }
  const CString& GetDataFilePath() const { return dataFilePath_; }
  void SetDataFilePath(const char16_t* text) { dataFilePath_ = text ? text : u""; }
  uint8_t GetTimeRangeFlag() const { return timeRange_; }
  void SetTimeRangeFlag(uint8_t flag) { timeRange_ = flag; }
  // Seconds since 1970.
  void GetTimes(int64_t& start, int64_t& end) const {
    start = start_;
    end = end_;
  }
  void SetTimes(int64_t start, int64_t end) {
    start_ = start;
    end_ = end;
  }

  // The profile section the conditions are kept in, and its keys by index: 0 "Folder",
  // 1 "DataFilePath", 2 "SpecifyTimeRange", 3 "StartTime", 4 "EndTime"; empty for any other.
  static CString GetSectionName();
  static CString GetKeyName(int index);

  // The conditions as one text: two opens show the same when their texts are equal (compared
  // with letter case). Folder and data file each on a line of their own, then "0" without a
  // range, or "1", the start and the end: the times of a range that is off change nothing.
  CString GetText() const;

 private:
  CString folder_;
  CString dataFilePath_;
  uint8_t timeRange_ = 0;
  int64_t start_ = 0;
  int64_t end_ = 0;
};

CSummationOpenCondManager& GetSummationOpenCondManager();

}  // namespace ost
