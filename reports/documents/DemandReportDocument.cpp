#include "reports/documents/DemandReportDocument.h"

namespace ost {

bool CGDemandReportDocument::LoadFile(const CString& path) {
  if (data_) return false;
  data_ = std::make_unique<CTSVFormatDREData>();
  data_->Init();
  SplitPathName(path);
  CTSVHandlerFile handler(path);
  if (data_->Load(handler) != kTSVOk) return false;
  const CTSVInfoHeader& info = data_->GetInfoHeader();
  m_languageCode = CTSVRecord(data_->GetFormatHeader().GetLanguageCode()).GetField(1);
  m_model = CTSVRecord(data_->GetFormatHeader().GetModel()).GetField(1);
  m_fileStatus = CTSVRecord(info.GetFileStatus()).GetField(1);
  m_serialNo = CTSVRecord(info.GetSerialNo()).GetField(1);
  m_startTime = CTSVRecord(info.GetStartTime()).GetField(1);
  m_fileKind = data_->GetFileKind();
  m_version = data_->GetVersion();
  const CTSVTableHeader& table = data_->GetTableHeader();
  const CTSVRecord groups(table.GetChRow());
  m_groupCount = groups.GetFieldCount() - 1;
  m_groupNames.clear();
  const CTSVFields names(groups.view());
  for (int i = 1; i <= m_groupCount; ++i) m_groupNames.push_back(names.Get(i));
  // The units follow the "Unit" row's own length, not the group count.
  const CTSVRecord units(table.GetUnitRow());
  m_units.clear();
  const CTSVFields unitFields(units.view());
  for (int i = 1; i < unitFields.Count(); ++i) m_units.push_back(unitFields.Get(i));
  ReadDataBlocks();
  LoadSettings();
  return true;
}

void CGDemandReportDocument::ReadDataBlocks() {
  if (!data_) return;
  for (const auto& block : data_->GetOperationBlockList()) {
    m_blockTimes.push_back(CTSVRecord(block->GetHeader().GetTimeRow()).GetField(1));
    const CTSVOperationKindDataList& lines = block->GetKindDataList();
    m_blockFirstRecord.push_back(static_cast<int32_t>(m_records.size()));
    m_blockLineCounts.push_back(lines.GetCount());
    for (TSVPosition pos = lines.GetHeadPosition(); pos;) m_records.push_back(*CTSVRecordList::GetNext(pos));
  }
}

CTSVRecord CGDemandReportDocument::GetBlockFirstRecord(int block) const {
  if (block < 0 || block >= static_cast<int>(m_blockFirstRecord.size()) || m_blockLineCounts[block] == 0)
    return CTSVRecord();
  return m_records[m_blockFirstRecord[block]];
}

}  // namespace ost
