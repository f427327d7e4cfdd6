// The document of a report file: a report text file (.tre, .kar) or a binary report file
// (.rbi, turned into the same lines). It keeps the parsed file for its whole life, one entry
// per data block in the block lists, every data line, the report kinds, and when the file's
// "Math Set" holds "Sum" one column-bar data per report kind.
#pragma once

#include <memory>

#include "reports/documents/RMVDocument.h"
#include "reports/documents/SumBarData.h"
#include "reports/text/TSVFormatKinds.h"

namespace ost {

class CGRMCReportDocument : public CGRMVReportDocument {
  CG_CLASS(CGRMCReportDocument, CGRMVReportDocument)
 public:
  CGRMCReportDocument(CGCore* parent, int id, IShellDocument* owner) : CGRMVReportDocument(parent, id, owner) {}

  // False for a second load and for a file the readers refuse.
  bool LoadFile(const CString& path) override;
  void SaveSettings() override;
  void LoadSettings() override;

  int GetChannelNameMode() const override { return mode_; }
  int GetChannelCount() const override;
  // From the "File Data" value: its "+" parts as kinds (Hourly 2, Daily 4, Weekly 8, Monthly
  // 16, any other 0), or {32, 1} and {64, 1} when the last part is Batch or DailyCustom.
  void GetReportKinds(std::vector<unsigned>& kinds) const override;
  bool HasBatchInfo() const override;
  void GetBatchInfo(CString& a, CString& b) const override;
  void GetBatchComment(int index, CString& a, CString& b, CString& c) const override;
  void GetTextField(int index, CString& a, CString& b) const override;

  virtual void BuildBlockLists(const CTSVOperationBlockList& blocks);
  // The column-bar data of the kinds the file names; false (nothing made) when it would take
  // more than the budget (kSumBarMemoryBudget unless set).
  virtual bool BuildSumBarData(const CTSVOperationBlockList& blocks);
  virtual void DetectSumMath();

  // Each returns the mode as it was, then sets 0, 1 or 2.
  int SetChannelNameChannel() { return SetMode(0); }
  int SetChannelNameTagNo() { return SetMode(1); }
  int SetChannelNameTagComment() { return SetMode(2); }

  const CTSVFormatReportData* GetReportData() const { return data_.get(); }
  // The most bytes the column-bar data may take, for the next LoadFile.
  void SetSumBarMemoryBudget(uint64_t bytes) { sumBarBudget_ = bytes; }

  // The kind code of a "Data Type" value (exact match; 0 for any other text).
  static int ReportKindCode(std::u16string_view dataType);

 private:
  int SetMode(int mode) {
    const int old = mode_;
    mode_ = mode;
    return old;
  }

  std::unique_ptr<CTSVFormatReportData> data_;
  int32_t mode_ = 0;
  uint64_t sumBarBudget_ = kSumBarMemoryBudget;
};

}  // namespace ost
