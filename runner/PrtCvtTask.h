// The tasks of the runner: one file of the task file, opened, handled and closed. The base class
// forms the output names every task shares; CAPConvertTask converts a data document's data,
// marks, operation log and alarms to Excel workbooks or text files, one period at a time.
#pragma once

#include <cstdint>

#include "model/document/DocumentCommands.h"
#include "model/params/ZezaDurarParam.h"
#include "platform/CString.h"
#include "runner/Periods.h"
#include "runner/TaskResults.h"

namespace ost {

class CGDataDoc;

class CBasePrtCvtTask {
 public:
  CBasePrtCvtTask(const CString& path, const SZezaDurarParam* param) : path_(path), param_(param) {}
  virtual ~CBasePrtCvtTask() = default;

  // The file's result code (ETaskResult).
  virtual int Run() { return kTaskResultDone; }
  // The first free name of the candidate with the task's output extension, reserved on disk.
  virtual bool MakeUniqueOutputPath(const CString& candidate, CString& out);
  // The task file's name, with the prefix and suffix asked, in the job's output folder.
  virtual bool MakeOutputName(bool prefixOn, const CString& prefix, bool suffixOn, const CString& suffix,
                              CString& out);

  // ".pdf" for the print types; ".xlsx" or ".csv" by OutputFormat for a conversion; empty for
  // an output format that has no extension.
  CString GetOutputExtension() const;

 protected:
  CString path_;
  const SZezaDurarParam* param_;
};

// The file type of the convertors for OutputFormat 0 (.xlsx) and 1 (text); -1 for another.
int ConvertFileTypeOfFormat(int outputFormat);
// The request the job's conversion settings give.
SConvertRequest MakeConvertRequest(const SZezaDurarParam& param);

// The first and last data number whose times lie inside the period; false when none does.
bool DataNumbersInPeriod(const CGDataDoc& doc, const SPeriod& period, int64_t& first, int64_t& last);

class CAPConvertTask : public CBasePrtCvtTask {
 public:
  // The document is the task's active data document (null: none).
  CAPConvertTask(const CString& path, const SZezaDurarParam* param, CGDataDoc* doc)
      : CBasePrtCvtTask(path, param), doc_(doc) {}
  int Run() override;

 private:
  // One conversion of a kind (0 data, 1 alarms, 2 marks, 6 operation log, 8 statistics).
  int ConvertOne(int kind, const char16_t* suffix, const SConvertRequest& settings);
  // The document's channel names and current group for the statistics, and the frame's
  // statistics panel calculated for it unseen.
  void PrepareStatistics(const SConvertRequest& settings);

  CGDataDoc* doc_;
};

}  // namespace ost
