#include "reports/documents/RMCManualDoc.h"

#include "model/document/DocumentPorts.h"
#include "platform/Profile.h"

namespace ost {

namespace {
constexpr const char16_t* kSection = u"Parameter RMCManualDocument";
constexpr const char16_t* kModeEntry = u"Channel Name Mode";
}  // namespace

bool CGRMCManualDoc::LoadFile(const CString& path) {
  if (data_) return false;
  data_ = std::make_unique<CTSVFormatManualData>();
  data_->Init();
  CTSVHandlerFile handler(path);
  if (data_->Load(handler) != kTSVOk) return false;
  const CTSVInfoHeader& info = data_->GetInfoHeader();
  m_model = CTSVRecord(data_->GetFormatHeader().GetModel()).GetField(1);
  m_fileKind = data_->GetFileKind();
  m_version = data_->GetVersion();
  m_fileStatus = CTSVRecord(info.GetFileStatus()).GetField(1);
  m_serialNo = CTSVRecord(info.GetSerialNo()).GetField(1);
  m_unitNo = CTSVRecord(info.GetUnitNo()).GetField(1);
  m_startTime = info.GetStartTime();
  const CTSVTableHeader& table = data_->GetTableHeader();
  const CTSVRecord ch(table.GetChRow());
  m_channelCount = ch.GetFieldCount() - 1;
  FillChannelLists(m_channelCount, ch, CTSVRecord(table.GetChIdRow()), CTSVRecord(table.GetTagRow()),
                   CTSVRecord(table.GetUnitRow()));
  CopyMeasureRecords();
  SplitPathName(path);
  LoadSettings();
  return true;
}

void CGRMCManualDoc::CopyMeasureRecords() {
  m_measureRecords.clear();
  if (!data_) return;
  const CTSVMeasureDataList& lines = data_->GetMeasureDataList();
  for (TSVPosition pos = lines.GetHeadPosition(); pos; pos = CTSVRecordList::Next(pos))
    if (auto record = CTSVRecordList::GetShared(pos)) m_measureRecords.emplace_back(std::move(record));
}

void CGRMCManualDoc::LoadSettings() {
  if (CWinAppProfile* profile = GetDataDocApplication().GetProfile())
    mode_ = static_cast<int32_t>(profile->GetProfileInt(kSection, kModeEntry, mode_));
  if (data_ && data_->GetTableHeader().GetChIdRow().IsEmpty() && mode_ == 1) mode_ = 0;
}

void CGRMCManualDoc::SaveSettings() {
  if (CWinAppProfile* profile = GetDataDocApplication().GetProfile()) profile->WriteProfileInt(kSection, kModeEntry, mode_);
}

}  // namespace ost
