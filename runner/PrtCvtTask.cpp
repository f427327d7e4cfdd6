/*
 * Converts one data document to workbook or text files and forms the output names that other tasks
 * reuse. Run turns the job settings into one request, splits the recorded time into periods, and
 * narrows each period to a range of data numbers before ConvertOne writes it. Marks, operation log
 * and alarms follow as single files after the period loop. A result other than done stops the
 * outputs still to come. Each output path is reserved on disk first and released again if its
 * conversion fails.
 */
#include "runner/PrtCvtTask.h"


#include <array>
#include <vector>

#include "export/convert/ConvertPorts.h"
#include "model/document/DataDoc.h"
#include "model/document/EditMarks.h"
#include "model/params/DocumentParams.h"
#include "model/document/Groups.h"
#include "runner/HeaderItems.h"
#include "runner/MainFrameZezaDurar.h"
#include "runner/OutputNames.h"

namespace ost {

CString CBasePrtCvtTask::GetOutputExtension() const {
  // The task type is tested first, so a print task gets .pdf whatever OutputFormat holds.
  if (param_->IsPrintTask()) return u".pdf";
  switch (param_->GetOutputFormat()) {
    case 0: return u".xlsx";
    case 1: return u".csv";
    default: return CString();
  }
}

bool CBasePrtCvtTask::MakeUniqueOutputPath(const CString& candidate, CString& out) {
  const CString extension = GetOutputExtension();
  // Fails before anything is reserved, so an unknown format leaves no file on disk.
  if (extension.IsEmpty()) return false;
  return ReserveUniquePath(candidate, extension, out);
}

bool CBasePrtCvtTask::MakeOutputName(bool prefixOn, const CString& prefix, bool suffixOn, const CString& suffix,
                                     CString& out) {
  return FormOutputName(param_->GetOutputFolder(), path_, prefixOn, prefix, suffixOn, suffix, out);
}

int ConvertFileTypeOfFormat(int outputFormat) {
  switch (outputFormat) {
    case 0: return 1;  // .xlsx
    case 1: return 2;  // text
    // ConvertOne tests for this negative value and fails the task before it forms a name.
    default: return -1;
  }
}

SConvertRequest MakeConvertRequest(const SZezaDurarParam& param) {
  const SZezaDurarConvertSettings& s = *param.GetConvertSettings();
  SConvertRequest request;
  // The value is raised to at least 1: 0 becomes 1, while 5 stays 5.
  request.passedValue = static_cast<int32_t>(s.timeValue < 1 ? 1 : s.timeValue);
  request.byChannel = 0;
  // Group numbers count from 1 here; PrepareStatistics subtracts 1 to get an index.
  request.firstGroup = static_cast<int16_t>(s.groupFrom);
  request.lastGroup = static_cast<int16_t>(s.groupTo);
  request.fileType = static_cast<int16_t>(ConvertFileTypeOfFormat(param.GetOutputFormat()));
  request.partition = static_cast<int32_t>(s.limitA);
  request.settingA = s.limitB;
  request.settingB = s.limitC;
  return request;
}

// On false the two outputs are not a usable range: they may be untouched or hold numbers that
// cross.
bool DataNumbersInPeriod(const CGDataDoc& doc, const SPeriod& period, int64_t& first, int64_t& last) {
  const int64_t count = doc.GetDataCount();
  if (count <= 0) return false;
  // The nearest data number may lie just outside the period (06:00:01 is nearest to
  // 06:00:00.999): step inwards so that only the period's own samples are taken.
  first = doc.GetDataNoAtTime(count, period.start);
  if (first < 0) first = 0;
  // One step is enough: if the nearest sample lies before the start, the next one cannot also lie
  // before it, or it would have been nearer.
  if (ComparePreciseTime(doc.GetTimeOfDataNo(first), period.start) < 0) ++first;
  last = doc.GetDataNoAtTime(count, period.end);
  if (last < 0) return false;
  if (ComparePreciseTime(doc.GetTimeOfDataNo(last), period.end) > 0) --last;
  // A period between samples makes the two cross. With samples at 10 s (number 0) and 20 s (number
  // 1) and a period of 12 to 14 s, both lookups give 0; first steps up to 1, last stays 0, and the
  // result is false.
  return first <= last && first < count && last >= 0;
}

void CAPConvertTask::PrepareStatistics(const SConvertRequest& settings) {
  // The statistics are those of the convert range's first group under the task's channel names.
  doc_->GetDisplayParams().GetYAxisParam().SetChannelNameMode(param_->GetChannelNameMode());
  // The index counts from 0, so first group 3 selects index 2. This must precede the panel's
  // calculation, which is done for the current group.
  if (CGGroupDataManager* groups = doc_->GetGroupDataManager()) groups->SetCurrentGroupIndex(settings.firstGroup - 1);
  CMainFrameZezaDurar::GetInstance().PrepareStatistics(*doc_);
}

int CAPConvertTask::ConvertOne(int kind, const char16_t* suffix, const SConvertRequest& settings) {
  // Works on a copy, so the output path of one file does not carry over into the caller's request
  // for the next.
  SConvertRequest request = settings;
  CString candidate, path;
  const bool prefixOn = param_->GetSerialNoPrefix() != 0;
  // The file type is tested first, so a bad format ends here with nothing reserved. Periods of one
  // kind form the same candidate name; the reservation gives each its own free path.
  if (request.fileType < 0 || !MakeOutputName(prefixOn, doc_->GetHeaderText(), true, suffix, candidate) ||
      !MakeUniqueOutputPath(candidate, path)) {
    return kTaskResultFailed;
  }
  request.outputPath = path;
  // The writer replaces the reservation; a failed conversion leaves none behind.
  int result = kTaskResultJobFailed;
  // The statistics come from the statistics panel (PrepareStatistics calculated it).
  if (kind != 8 || GetStatisticsPanelPort()) result = doc_->ConvertToFile(kind, request);
  if (result != kTaskResultDone) ReleaseReservation(path);
  return result;
}

int CAPConvertTask::Run() {
  if (!doc_) return kTaskResultFailed;
  // The job's item list is copied because items this document lacks are switched off in it; the
  // job's own list stays intact for the next file.
  std::array<uint8_t, kConvertHeaderItemCount> items{};
  const uint8_t* job = param_->GetJobHeaderItems();
  std::copy(job, job + kConvertHeaderItemCount, items.begin());
  SwitchOffMissingHeaderItems(ReadHeaderFacts(*doc_), items.data());
  doc_->SetHeaderItems(items.data());

  SConvertRequest settings = MakeConvertRequest(*param_);
  // Bits choose the outputs: 1 data, 2 alarms, 4 marks, 8 operation log. A value of 13 (1 + 4 + 8)
  // asks for all but the alarms. Statistics have a setting of their own.
  const int data = param_->GetConvertData();
  int result = kTaskResultDone;
  if ((data & 1) != 0 || param_->GetStatistics() != 0) {
    TIME_ZONE_INFORMATION zone;
    doc_->GetTimeZoneInformation(zone);
    const int64_t count = doc_->GetDataCount();
    // With no samples there is no last data time to ask for, so the list of periods stays empty.
    const std::vector<SPeriod> periods =
        count > 0 ? BuildPeriods(doc_->GetStartTime(), doc_->GetLastDataTime(count), zone, param_->GetRangeAll() != 0,
                                 param_->GetRangeStart(), param_->GetRangeEnd())
                  : std::vector<SPeriod>{};
    const bool channels = !CollectConvertChannels(*doc_, false, settings.firstGroup, settings.lastGroup).empty();
    // Stands when there are no channels or no periods. The later outputs need a done result, so
    // they are then skipped as well.
    result = kTaskResultNothing;
    if (channels && !periods.empty()) {
      result = kTaskResultDone;
      for (const SPeriod& period : periods) {
        if (result != kTaskResultDone) break;
        int64_t first = 0, last = 0;
        // A period between two samples holds no data of its own.
        if (!DataNumbersInPeriod(*doc_, period, first, last)) continue;
        settings.start = first;
        settings.end = last;
        if ((data & 1) != 0) result = ConvertOne(0, u"DATA", settings);
        // Statistics reuse the data range just set, and are skipped if this period's data file
        // failed.
        if (param_->GetStatistics() != 0 && result == kTaskResultDone) {
          PrepareStatistics(settings);
          result = ConvertOne(8, u"STAT", settings);
        }
      }
    }
  }
  // An empty list writes no file and leaves the result unchanged; the operation log and alarms
  // below follow the same rule.
  if ((data & 4) != 0 && result == kTaskResultDone && doc_->GetEditMarkManager().CountMarks(-1, false) > 0) {
    result = ConvertOne(2, u"MARK", settings);
  }
  if ((data & 8) != 0 && result == kTaskResultDone && GetDataDocCommandHost().GetOperationLogCount(*doc_) > 0) {
    result = ConvertOne(6, u"OPERATE", settings);
  }
  if ((data & 2) != 0 && result == kTaskResultDone && doc_->HasAlarmInData()) {
    result = ConvertOne(1, u"ALARM", settings);
  }
  return result;
}

}  // namespace ost
