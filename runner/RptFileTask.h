// The print tasks of report files (CAPRptFileTask: all asked kinds in one job, or each kind the
// report offers in a job of its own named by the kind's suffix, Free first) and manual-sample
// files (CAPManualFileTask: one job). Both print the frame's one view through the driver.
#pragma once

#include "runner/PrtCvtTask.h"

namespace ost {

class CMainFrameZezaDurar;

// The output suffix of one report kind bit ("REPORT_FREE", ...); empty for another value.
const char16_t* ReportKindSuffix(int kind);
// The kinds a per-kind run prints, in its order: Free, Hourly, Daily, Weekly, Monthly, Batch,
// Daily Custom, All, COLUMN BAR.
const int* ReportKindOrder(int& count);

class CAPRptFileTask : public CBasePrtCvtTask {
 public:
  // The job's ReportKinds is narrowed for each kind's job and restored before Run returns.
  CAPRptFileTask(const CString& path, SZezaDurarParam* param, CMainFrameZezaDurar& frame)
      : CBasePrtCvtTask(path, param), job_(param), frame_(frame) {}
  int Run() override;

 private:
  bool MakeReportOutputPath(int kind, const CString& serial, CString& path);
  SZezaDurarParam* job_;
  CMainFrameZezaDurar& frame_;
};

class CAPManualFileTask : public CBasePrtCvtTask {
 public:
  CAPManualFileTask(const CString& path, SZezaDurarParam* param, CMainFrameZezaDurar& frame)
      : CBasePrtCvtTask(path, param), job_(param), frame_(frame) {}
  int Run() override;

 private:
  SZezaDurarParam* job_;
  CMainFrameZezaDurar& frame_;
};

}  // namespace ost
