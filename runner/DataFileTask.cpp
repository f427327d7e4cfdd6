/*
 * Run copies the job's settings into the document's print parameter, has the frame open the views
 * asked for, works out the periods and then prints through PrintOne. CollectViews pairs each view
 * with the print-type bits it answers for, and that kind later picks the file suffix. Combined
 * output is one job; otherwise every view, and every list of the list view, is a job of its own.
 * The print driver reads the same job object, so its print types are narrowed around each list job
 * and put back afterwards.
 */
#include "runner/DataFileTask.h"

#include <array>

#include "model/document/DataDoc.h"
#include "runner/HeaderItems.h"
#include "runner/MainFrameZezaDurar.h"
#include "runner/OutputNames.h"
#include "runner/PrintDriver.h"
#include "screens/ListRoot.h"

namespace ost {
namespace {

constexpr int kListBits = kPrintAlarmList | kPrintMarkList | kPrintOperationLog;
constexpr int kListKinds[] = {kPrintAlarmList, kPrintMarkList, kPrintOperationLog};

// A group counts only if it is selected and yields at least one channel. Groups are numbered from
// 1 and flags from 0, so group 60 reads flags[59].
bool HasPrintableGroup(CGDataDoc& doc) {
  std::array<uint8_t, 200> flags{};
  int count = 0;
  doc.GetPrintParam().GetSelectedGroups(count, flags.data());
  for (int g = 1; g <= 60; ++g)
    if (flags[g - 1] && !CollectConvertChannels(doc, false, g, g).empty()) return true;
  return false;
}

}  // namespace

const char16_t* ViewKindSuffix(int kind) {
  switch (kind) {
    case 1: return u"GRAPH";
    case 2: return u"SHEET";
    case 4: return u"CIRCULAR";
    case kPrintAlarmList: return u"ALARM";
    case kPrintMarkList: return u"MARK";
    case kPrintOperationLog: return u"OPERATE";
    default: return u"";
  }
}

std::vector<CAPDataFileTask::SKeptView> CAPDataFileTask::CollectViews() {
  std::vector<SKeptView> kept;
  const int types = job_->GetPrintTypes();
  frame_.OpenViews(types);
  for (CZrViewZezaDurar* view : frame_.GetViews()) {
    // The frame may hold views this task did not ask for, such as the graph view made when the
    // document opened. Masking with the job's types leaves those at 0 and they are skipped: with
    // types 2, the graph view gets 2 & 1 = 0 and the sheet view gets 2.
    int kind = 0;
    if (dynamic_cast<CViewerGraphViewZezaDurar*>(view)) kind = types & 1;
    if (dynamic_cast<CViewerCircularViewZezaDurar*>(view)) kind = types & 4;
    if (dynamic_cast<CViewerSheetViewZezaDurar*>(view)) kind = types & 2;
    if (dynamic_cast<CViewerListViewZezaDurar*>(view)) kind = types & kListBits;
    if (kind == 0) continue;
    if (view->IsListView()) listKept_ = true;
    kept.push_back({view, kind});
  }
  return kept;
}

bool CAPDataFileTask::MakeViewOutputPath(int kind, CString& path) {
  // A combined job mixes several kinds, so its name goes without a kind suffix. The active
  // document is used unchecked here; Run has already returned if there is none.
  const bool combined = job_->GetPageCombination() != 0;
  const bool prefixOn = job_->GetSerialNoPrefix() != 0;
  const CString prefix = frame_.GetActiveDataDocument()->GetHeaderText();
  CString candidate;
  return MakeOutputName(prefixOn, prefix, !combined, ViewKindSuffix(kind), candidate) &&
         MakeUniqueOutputPath(candidate, path);
}

int CAPDataFileTask::PrintOne(const CString& path, const std::vector<CZrViewZezaDurar*>& views,
                              const std::vector<SPeriod>& periods) {
  CAPPrintDriver& driver = CAPPrintDriver::GetInstance();
  driver.SetDocumentTitle(frame_.GetActiveDocumentTitle());
  const int result = driver.PrintViews(*job_, path, views, periods);
  // The PDF writer replaced the reservation; a failed job leaves none behind.
  if (result != CAPPrintDriver::kPrintDone) ReleaseReservation(path);
  return result;
}

int CAPDataFileTask::Run() {
  CGDataDoc* doc = frame_.GetActiveDataDocument();
  if (!doc) return kTaskResultFailed;
  job_->CopyToPrintParam(doc->GetPrintParam());
  // Works on the flags inside the document's print parameter, so it follows the copy of the job's
  // settings into that parameter.
  SwitchOffMissingHeaderItems(ReadHeaderFacts(*doc), doc->GetPrintParam().GetHeaderItemFlags());

  const std::vector<SKeptView> kept = CollectViews();
  if (kept.empty()) return kTaskResultDone;
  // "Statistics: ON": the sheet prints the statistics panel's pages, so the frame's panel is
  // made and calculated for the document, unseen, before the views print, as for a convert task.
  if (job_->GetStatistics() != 0) frame_.PrepareStatistics(*doc);

  TIME_ZONE_INFORMATION zone;
  doc->GetTimeZoneInformation(zone);
  const int64_t count = doc->GetDataCount();
  const std::vector<SPeriod> periods =
      count > 0 ? BuildPeriods(doc->GetStartTime(), doc->GetLastDataTime(count), zone, job_->GetRangeAll() != 0,
                               job_->GetRangeStart(), job_->GetRangeEnd())
                : std::vector<SPeriod>{};
  // A kept list view is enough to go on without any printable group, but nothing prints without a
  // period. A document with no data has none, so it ends here even when a list view was kept.
  if (!(listKept_ || HasPrintableGroup(*doc)) || periods.empty()) return kTaskResultNothing;

  // Only PDF output writes to the path; a printer job needs none.
  const bool toFile = job_->GetTaskType() == kTaskTypePdf;
  // For a printer job this succeeds and leaves the path empty.
  auto pathFor = [&](int kind, CString& path) { return !toFile || MakeViewOutputPath(kind, path); };

  if (job_->GetPageCombination() != 0) {
    std::vector<CZrViewZezaDurar*> views;
    for (const SKeptView& k : kept) views.push_back(k.view);
    CString path;
    if (!pathFor(0, path)) return kTaskResultFailed;
    return PrintOne(path, views, periods);
  }
  // The first result other than done ends both loops and is returned; jobs finished before it are
  // not undone.
  int result = kTaskResultDone;
  for (const SKeptView& k : kept) {
    if (result != kTaskResultDone) break;
    if (!k.view->IsListView()) {
      CString path;
      result = pathFor(k.kind, path) ? PrintOne(path, {k.view}, periods) : kTaskResultFailed;
      continue;
    }
    auto* list = static_cast<CViewerListViewZezaDurar*>(k.view);
    const int types = job_->GetPrintTypes();
    for (int kind : kListKinds) {
      if (result != kTaskResultDone) break;
      if (!(types & kind) || !list->HasListKind(kind)) continue;
      CString path;
      if (!pathFor(kind, path)) {
        result = kTaskResultFailed;
        break;
      }
      // The driver takes its print types from the job, so each list prints with its own bit alone.
      // With graph, alarm and mark bits set and both lists present, the jobs are GRAPH, ALARM and
      // MARK. The saved types come back after each job, before the next view is handled.
      job_->SetPrintTypes(kind);
      result = PrintOne(path, {k.view}, periods);
      job_->SetPrintTypes(types);
    }
    job_->SetPrintTypes(types);
  }
  return result;
}

}  // namespace ost
