/*
 * Prints report and manual-sample files through the shared print driver, taking the view from the
 * frame, which must already have the document open. For PDF output a path is reserved first; for a
 * printer the path stays empty. A report job prints either once with its kinds combined or once
 * per kind, changing the shared job parameters for each pass and putting them back at the end.
 */
#include "runner/RptFileTask.h"

#include "runner/MainFrameZezaDurar.h"
#include "runner/OutputNames.h"
#include "runner/PrintDriver.h"
#include "runner/TextPrintViews.h"
#include "zezadurar/AutoPrintSettings.h"

namespace ost {
namespace {

constexpr int kOrder[] = {kReportFree,  kReportHourly,      kReportDaily, kReportWeekly,   kReportMonthly,
                          kReportBatch, kReportDailyCustom, kReportAll,   kReportColumnBar};

// Prints the view to the path; a failed job leaves no reservation behind.
int PrintToPath(SZezaDurarParam& job, const CString& path, CZrViewZezaDurar& view, const CString& title) {
  CAPPrintDriver& driver = CAPPrintDriver::GetInstance();
  driver.SetDocumentTitle(title);
  const int result = driver.PrintView(job, path, view);
  // An empty path means a printer job, which reserved nothing.
  if (result != CAPPrintDriver::kPrintDone && !path.IsEmpty()) ReleaseReservation(path);
  return result;
}

}  // namespace

// The kind must be a single bit. Combined bits, or the 0 that a combined job passes, give the
// empty suffix.
const char16_t* ReportKindSuffix(int kind) {
  switch (kind) {
    case kReportHourly: return u"REPORT_HOUR";
    case kReportDaily: return u"REPORT_DAY";
    case kReportWeekly: return u"REPORT_WEEK";
    case kReportMonthly: return u"REPORT_MONTH";
    case kReportBatch: return u"REPORT_BATCH";
    case kReportDailyCustom: return u"REPORT_CUSTOM";
    case kReportFree: return u"REPORT_FREE";
    case kReportAll: return u"REPORT_ALL";
    case kReportColumnBar: return u"REPORT_INTEG";
    default: return u"";
  }
}

// Returns a pointer to static storage: the caller must not free it and may read count entries.
const int* ReportKindOrder(int& count) {
  count = static_cast<int>(std::size(kOrder));
  return kOrder;
}

bool CAPRptFileTask::MakeReportOutputPath(int kind, const CString& serial, CString& path) {
  // A combined file holds several kinds, so its name carries no kind suffix.
  const bool combined = job_->GetPageCombination() != 0;
  CString candidate;
  return MakeOutputName(job_->GetSerialNoPrefix() != 0, serial, !combined, ReportKindSuffix(kind), candidate) &&
         MakeUniqueOutputPath(candidate, path);
}

int CAPRptFileTask::Run() {
  // The cast gives null both for no active view and for a view of another type.
  auto* view = dynamic_cast<CKtvwTSVReportViewZezaDurar*>(frame_.GetActiveView());
  if (!view) return kTaskResultFailed;
  const int asked = job_->GetReportItems();
  const int offered = view->GetReportKinds();
  // Nothing asked is on offer, so the file counts as done with no output.
  if ((asked & offered) == 0) return kTaskResultDone;
  // Only PDF output writes to the path; a printer job needs none.
  const bool toFile = job_->GetTaskType() == kTaskTypePdf;
  if (job_->GetPageCombination() != 0) {
    CString path;
    if (toFile && !MakeReportOutputPath(0, view->GetSerialNo(), path)) return kTaskResultFailed;
    return PrintToPath(*job_, path, *view, frame_.GetActiveDocumentTitle());
  }
  int result = kTaskResultFailed;
  for (int kind : kOrder) {
    // Prints only kinds both asked and offered. Asking for Daily and Monthly of a report that
    // offers Daily and Weekly prints Daily alone.
    if (!(asked & kind) || !(offered & kind)) continue;
    // The driver receives the whole job, so narrowing its items to one bit is what limits this
    // pass to one kind.
    job_->SetReportItems(kind);
    CString path;
    if (toFile && !MakeReportOutputPath(kind, view->GetSerialNo(), path)) {
      result = kTaskResultFailed;
      // Leaves the loop instead of returning, so that the asked kinds are still restored below.
      break;
    }
    result = PrintToPath(*job_, path, *view, frame_.GetActiveDocumentTitle());
    if (result != kTaskResultDone) break;
  }
  // The job's kinds are the task's again, also after a failed job.
  job_->SetReportItems(asked);
  return result;
}

// Manual-sample files have no kinds, so there is one pass, no suffix, and the job's items stay
// untouched.
int CAPManualFileTask::Run() {
  auto* view = dynamic_cast<CKtvwTSVManualViewZezaDurar*>(frame_.GetActiveView());
  if (!view) return kTaskResultFailed;
  CString path;
  if (job_->GetTaskType() == kTaskTypePdf) {
    CString candidate;
    if (!MakeOutputName(job_->GetSerialNoPrefix() != 0, view->GetSerialNo(), false, CString(), candidate) ||
        !MakeUniqueOutputPath(candidate, path))
      return kTaskResultFailed;
  }
  return PrintToPath(*job_, path, *view, frame_.GetActiveDocumentTitle());
}

}  // namespace ost
