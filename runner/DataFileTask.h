// CAPDataFileTask: prints a display or event data file's screens to a printer or to PDF files.
// The frame opens the views the task's PrintTypes asks for; they print over the task's periods,
// either all in one job (PageCombination) or each view, and each list of the list view, in a
// job of its own named by its kind's suffix.
#pragma once

#include "runner/PrtCvtTask.h"

namespace ost {

class CMainFrameZezaDurar;
class CZrViewZezaDurar;

// The output suffix of a kept view's kind: "GRAPH", "SHEET", "CIRCULAR"; a list's by its bit:
// "ALARM", "MARK", "OPERATE".
const char16_t* ViewKindSuffix(int kind);

class CAPDataFileTask : public CBasePrtCvtTask {
 public:
  // The job settings are changed while separate lists print and restored before Run returns.
  CAPDataFileTask(const CString& path, SZezaDurarParam* param, CMainFrameZezaDurar& frame)
      : CBasePrtCvtTask(path, param), job_(param), frame_(frame) {}
  int Run() override;

 private:
  struct SKeptView {
    CZrViewZezaDurar* view;
    int kind;  // 1 graph, 2 sheet, 4 circular, or the list bits
  };
  std::vector<SKeptView> CollectViews();
  // The output path of a job: the kind's suffix unless PageCombination; false when none forms.
  bool MakeViewOutputPath(int kind, CString& path);
  int PrintOne(const CString& path, const std::vector<CZrViewZezaDurar*>& views, const std::vector<SPeriod>& periods);

  SZezaDurarParam* job_;
  CMainFrameZezaDurar& frame_;
  bool listKept_ = false;
};

}  // namespace ost
