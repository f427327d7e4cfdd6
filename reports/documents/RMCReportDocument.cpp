#include "reports/documents/RMCReportDocument.h"

#include <algorithm>

#include "model/document/DocumentPorts.h"
#include "platform/Profile.h"
#include "reports/documents/RBIReportReader.h"
#include "reports/documents/SumBarData.h"

namespace ost {

namespace {

constexpr const char16_t* kSection = u"Parameter RMCReportDocument";
constexpr const char16_t* kModeEntry = u"Channel Name Mode";

// The time text of a block's time line: field 2 of an "Elapsed Time" line, else field 1.
CString BlockTimeText(const CTSVOperationHeader& header) {
  const CTSVRecord line(header.GetTimeRow());
  return line.GetField(line.IsKey(u"Elapsed Time") ? 2 : 1);
}

}  // namespace

int CGRMCReportDocument::ReportKindCode(std::u16string_view dataType) {
  static constexpr struct {
    const char16_t* text;
    int code;
  } kKinds[] = {{u"Free", kReportKindFree},       {u"Hourly", kReportKindHourly},   {u"Daily", kReportKindDaily},
                {u"Weekly", kReportKindWeekly},   {u"Monthly", kReportKindMonthly}, {u"Batch", kReportKindBatch},
                {u"DailyCustom", kReportKindDailyCustom}};
  for (const auto& k : kKinds)
    if (dataType == k.text) return k.code;
  return 0;
}

bool CGRMCReportDocument::LoadFile(const CString& path) {
  if (data_) return false;
  data_ = std::make_unique<CTSVFormatReportData>();
  data_->Init();
  SplitPathName(path);
  if (m_extension.CompareNoCase(u".RBI") == 0) {
    CRBIReportReader reader(path);
    if (!reader.ReadInto(*data_)) return false;
  } else {
    CTSVHandlerFile handler(path);
    if (data_->Load(handler) != kTSVOk) return false;
  }
  const CTSVFormatHeader& format = data_->GetFormatHeader();
  const CTSVInfoHeader& info = data_->GetInfoHeader();
  m_languageCode = CTSVRecord(format.GetLanguageCode()).GetField(1);
  m_model = CTSVRecord(format.GetModel()).GetField(1);
  m_fileKind = data_->GetFileKind();
  m_version = data_->GetVersion();
  m_fileStatus = CTSVRecord(info.GetFileStatus()).GetField(1);
  m_serialNo = CTSVRecord(info.GetSerialNo()).GetField(1);
  m_unitNo = CTSVRecord(info.GetUnitNo()).GetField(1);
  m_startTime = CTSVRecord(info.GetStartTime()).GetField(1);
  DetectSumMath();
  m_channelCount = GetChannelCount();
  const CTSVTableHeader& table = data_->GetTableHeader();
  FillChannelLists(m_channelCount, CTSVRecord(table.GetChRow()), CTSVRecord(table.GetChIdRow()),
                   CTSVRecord(table.GetTagRow()), CTSVRecord(table.GetUnitRow()));
  BuildBlockLists(data_->GetOperationBlockList());
  if (m_hasSum && !BuildSumBarData(data_->GetOperationBlockList())) return false;
  LoadSettings();
  return true;
}

void CGRMCReportDocument::DetectSumMath() {
  if (!data_) return;
  const CTSVRecord mathSet(data_->GetInfoHeader().GetMathSet());
  const int n = mathSet.GetFieldCount();
  for (int i = 0; i < n; ++i)
    if (TSVEqualsNoCase(TSVFieldView(mathSet.view(), i), u"Sum")) m_hasSum = 1;
}

int CGRMCReportDocument::GetChannelCount() const {
  if (!data_) return 0;
  const CTSVRecord row(data_->GetTableHeader().GetChRow());
  return row.IsEmpty() ? 0 : row.GetFieldCount() - 1;
}

void CGRMCReportDocument::BuildBlockLists(const CTSVOperationBlockList& blocks) {
  m_kindsMask = 0;
  for (const auto& block : blocks) {
    const CTSVOperationHeader& header = block->GetHeader();
    CString time = BlockTimeText(header);
    time.Replace(u'_', u'.');
    m_blockTimes.push_back(time);
    m_blockTimeKinds.push_back(header.IsClockTime());
    m_blockStatusLines.push_back(header.GetStatusRow());
    const CTSVOperationKindDataList& lines = block->GetKindDataList();
    m_linesPerBlock = lines.GetCount();
    const int kind = ReportKindCode(TSVFieldView(block->GetDataType().view(), 1));
    m_kindsMask |= kind;
    m_blockKinds.push_back(kind);
    m_blockFirstRecord.push_back(static_cast<int32_t>(m_records.size()));
    m_blockLineCounts.push_back(lines.GetCount());
    for (TSVPosition pos = lines.GetHeadPosition(); pos; pos = CTSVRecordList::Next(pos))
      m_records.emplace_back(CTSVRecordList::GetShared(pos));
  }
}

void CGRMCReportDocument::GetReportKinds(std::vector<unsigned>& kinds) const {
  kinds.clear();
  if (!data_) return;
  const CString value = CTSVRecord(data_->GetInfoHeader().GetFileData()).GetField(1);
  std::vector<std::u16string_view> parts;
  const std::u16string_view text = value.view();
  for (size_t pos = 0;;) {
    const size_t plus = text.find(u'+', pos);
    parts.push_back(text.substr(pos, plus == std::u16string_view::npos ? std::u16string_view::npos : plus - pos));
    if (plus == std::u16string_view::npos) break;
    pos = plus + 1;
  }
  for (std::u16string_view part : parts) {
    unsigned kind = 0;
    if (part == u"Hourly") kind = kReportKindHourly;
    else if (part == u"Daily") kind = kReportKindDaily;
    else if (part == u"Weekly") kind = kReportKindWeekly;
    else if (part == u"Monthly") kind = kReportKindMonthly;
    kinds.push_back(kind);
  }
  if (parts.back() == u"Batch") kinds = {kReportKindBatch, 1};
  else if (parts.back() == u"DailyCustom") kinds = {kReportKindDailyCustom, 1};
}

namespace {

// The non-empty fields among the first `limit` after a line's key (an empty field makes no
// cell), counted without splitting the line.
uint64_t FilledFields(std::u16string_view line, uint64_t limit) {
  uint64_t filled = 0, seen = 0;
  size_t pos = line.find(u'\t');
  while (pos != std::u16string_view::npos && seen < limit) {
    const size_t next = line.find(u'\t', pos + 1);
    const size_t end = next == std::u16string_view::npos ? line.size() : next;
    if (end > pos + 1) ++filled;
    ++seen;
    pos = next;
  }
  return filled;
}

}  // namespace

bool CGRMCReportDocument::BuildSumBarData(const CTSVOperationBlockList& blocks) {
  std::vector<unsigned> kinds;
  GetReportKinds(kinds);
  // A kind the file names twice (two unknown parts give 0, 0) is filled once.
  std::vector<unsigned> distinct;
  for (unsigned k : kinds)
    if (std::find(distinct.begin(), distinct.end(), k) == distinct.end()) distinct.push_back(k);
  const CTSVTableHeader& table = data_->GetTableHeader();
  const CTSVRecord ch(table.GetChRow()), chId(table.GetChIdRow()), tag(table.GetTagRow()), unit(table.GetUnitRow()),
      sumUnit(table.GetSumUnitRow());
  // What the bars will hold, counted before anything is made: every channel of every kind, a bar
  // per block of a kind and, at most, a cell per filled field of its status and "Sum" lines (and
  // never more than a cell per channel).
  const uint64_t channels = static_cast<uint64_t>(std::max(m_channelCount, 0));
  std::vector<int> counts;
  uint64_t bytes = 0;
  for (unsigned k : distinct) {
    int count = 0;
    uint64_t cells = 0;
    for (const auto& block : blocks) {
      if (ReportKindCode(TSVFieldView(block->GetDataType().view(), 1)) != static_cast<int>(k)) continue;
      ++count;
      uint64_t filled = FilledFields(block->GetHeader().GetStatusRow().view(), channels);
      const CTSVOperationKindDataList& lines = block->GetKindDataList();
      for (TSVPosition pos = lines.GetHeadPosition(); pos;) {
        const CTSVRecord* line = CTSVRecordList::GetNext(pos);
        if (line->IsKey(u"Sum")) filled += FilledFields(line->view(), channels);
      }
      cells += std::min(channels, filled);
    }
    counts.push_back(count);
    bytes += CGSumBarData::MemoryFor(channels, static_cast<uint64_t>(count), cells);
  }
  if (bytes > sumBarBudget_) return false;
  for (size_t i = 0; i < distinct.size(); ++i) {
    const unsigned k = distinct[i];
    const int count = counts[i];
    CGSumBarData* bars = GetSumBarData(static_cast<int>(k));
    bars->CreateChannels(m_channelCount, ch, chId, tag, unit, sumUnit);
    bars->SetBarCount(count);
  }
  const CString dateFormat = CTSVRecord(data_->GetFormatHeader().GetDateFormat()).GetField(1);
  for (unsigned k : distinct) {
    CGSumBarData* bars = GetSumBarData(static_cast<int>(k));
    int n = 0;
    for (const auto& block : blocks) {
      if (ReportKindCode(TSVFieldView(block->GetDataType().view(), 1)) != static_cast<int>(k)) continue;
      const CTSVOperationHeader& header = block->GetHeader();
      bars->SetDateFormat(dateFormat);
      bars->SetBarTime(n, BlockTimeText(header), header.IsClockTime());
      bars->SetBarStatuses(n, CTSVRecord(header.GetStatusRow()));
      const CTSVOperationKindDataList& lines = block->GetKindDataList();
      for (TSVPosition pos = lines.GetHeadPosition(); pos;) {
        const CTSVRecord* line = CTSVRecordList::GetNext(pos);
        if (line->IsKey(u"Sum")) bars->SetBarValues(n, *line);
      }
      ++n;
    }
    bars->UpdateMaximum();
    bars->ResetMinimum();
  }
  return true;
}

bool CGRMCReportDocument::HasBatchInfo() const { return data_ && data_->GetBatchTextInfo().HasBatchInfo(); }

void CGRMCReportDocument::GetBatchInfo(CString& a, CString& b) const {
  if (data_) data_->GetBatchTextInfo().GetBatchInfo(a, b);
}

void CGRMCReportDocument::GetBatchComment(int index, CString& a, CString& b, CString& c) const {
  if (data_) data_->GetBatchTextInfo().GetBatchComment(index, a, b, c);
}

void CGRMCReportDocument::GetTextField(int index, CString& a, CString& b) const {
  if (data_) data_->GetBatchTextInfo().GetTextField(index, a, b);
}

void CGRMCReportDocument::LoadSettings() {
  if (CWinAppProfile* profile = GetDataDocApplication().GetProfile())
    mode_ = static_cast<int32_t>(profile->GetProfileInt(kSection, kModeEntry, mode_));
  if (data_ && data_->GetTableHeader().GetChIdRow().IsEmpty() && mode_ == 1) mode_ = 0;
}

void CGRMCReportDocument::SaveSettings() {
  if (CWinAppProfile* profile = GetDataDocApplication().GetProfile()) profile->WriteProfileInt(kSection, kModeEntry, mode_);
}

}  // namespace ost
