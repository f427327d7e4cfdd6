// The parameters of one unattended print or convert job: the print parameters of a data
// document, taken from the job's task settings record, followed by the job's file list, its
// print-header items and the display settings that the print roots apply to a document before
// printing. GetZezaDurarFileKind tells the kind of a data file by its extension.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/params/PrintParam.h"
#include "platform/CString.h"
#include "zezadurar/AutoPrintSettings.h"

namespace ost {

// What the convertor is handed for a convert job.
struct SZezaDurarConvertSettings {
  int64_t timeValue = 0;
  uint16_t reserved0 = 0;
  uint16_t groupFrom = 0;
  uint16_t groupTo = 0;
  uint16_t reserved1 = 0;
  uint16_t modeWord = 0;
  uint16_t reserved2 = 0;
  int64_t limitA = 0;
  int64_t limitB = 0;
  int64_t limitC = 0;
};

class SZezaDurarParam : public SPrintParam {
 public:
  SZezaDurarParam(const SAPTaskSetting& record, const std::vector<CString>& files);

  const SZezaDurarConvertSettings* GetConvertSettings() const { return &convert_; }
  const uint8_t* GetJobHeaderItems() const { return headerItems_.data(); }
  std::vector<CString> GetFileList() const { return files_; }
  int GetFileCount() const { return static_cast<int>(files_.size()); }
  int GetOutputMode() const { return outputMode_; }
  // Printing (output mode below 2), else converting.
  bool IsPrintMode() const { return outputMode_ < 2; }
  int GetReportItems() const { return reportItems_; }
  void SetReportItems(int value) { reportItems_ = value; }
  int GetValue132() const { return value132_; }
  int GetListItems() const { return listItems_; }
  void SetListItems(int value) { listItems_ = value; }
  int GetHideWindow() const { return hideWindow_; }
  int GetFlag1() const { return flag1_; }
  int GetValue152() const { return value152_; }
  int GetValue156() const { return value156_; }
  int GetYAxisZoomMode() const { return yAxisZoomMode_; }
  int GetChannelNameMode() const { return channelNameMode_; }
  int GetShowLegend() const { return showLegend_; }
  CString GetTextA() const { return textA_; }
  CString GetTextB() const { return textB_; }
  int GetValue76() const { return value76_; }
  int GetValue78() const { return value78_; }
  // 1-based.
  int GetJobYAxisNumber() const { return jobYAxisNumber_; }
  int GetFlag148() const { return flag148_; }
  int GetFlag5() const { return flag5_; }

  // The record's values under their own names.
  int GetTaskType() const { return outputMode_; }
  bool IsPrintTask() const { return IsPrintMode(); }
  int GetRangeAll() const { return flag1_; }
  int32_t GetRangeStart() const { return value152_; }
  int32_t GetRangeEnd() const { return value156_; }
  int GetSerialNoPrefix() const { return flag5_; }
  int GetPageCombination() const { return flag148_; }
  int GetStatistics() const { return hideWindow_; }
  int GetPrintTypes() const { return listItems_; }
  void SetPrintTypes(int value) { listItems_ = value; }
  int GetConvertData() const { return value132_; }
  int GetOutputFormat() const { return outputFormat_; }
  int GetConvertStep() const { return convertStep_; }
  CString GetPrinterName() const { return textA_; }
  // DMPAPER_* and DMORIENT_* of the task record.
  int GetPaperSize() const { return static_cast<int16_t>(value76_); }
  int GetOrientation() const { return static_cast<int16_t>(value78_); }
  CString GetOutputFolder() const { return textB_; }

  // Copies the job's header items and this job's print settings into a document's.
  void CopyToPrintParam(SPrintParam& target) const;

 private:
  SZezaDurarConvertSettings convert_;
  std::array<uint8_t, kPrintHeaderItemCount> headerItems_{};
  std::vector<CString> files_;
  uint8_t outputMode_ = 0;
  int32_t reportItems_ = 0;
  int32_t value132_ = 0;
  int32_t listItems_ = 0;
  uint8_t hideWindow_ = 0;
  uint8_t flag1_ = 0;
  int32_t value152_ = 0;
  int32_t value156_ = 0;
  int32_t yAxisZoomMode_ = 0;
  int32_t channelNameMode_ = 0;
  uint8_t showLegend_ = 0;
  CString textA_;
  CString textB_;
  uint16_t value76_ = 0;
  uint16_t value78_ = 0;
  uint16_t jobYAxisNumber_ = 0;
  uint8_t flag148_ = 0;
  uint8_t flag5_ = 0;
  int32_t outputFormat_ = 0;
  int32_t convertStep_ = 0;
};

// 0 display, event and logger data files, 1 report files, 2 manual-sample files, -1 any other
// extension (compared without regard to case, as a whole entry of its list).
int GetZezaDurarFileKind(const char16_t* path);

}  // namespace ost
