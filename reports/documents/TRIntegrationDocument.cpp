/*
 * Loads an integration report through its TSV reader and copies the header texts, channel rows,
 * block times and data lines into flat lists. LoadFile drives the whole load and leaves
 * ReadDataBlocks and LoadSettings to the end, when data_ holds the parsed file. The lines of all
 * blocks lie end to end in m_records, while two parallel lists tell where each block starts and
 * how many lines it has.
 */
#include "reports/documents/TRIntegrationDocument.h"

#include "model/document/DocumentPorts.h"
#include "platform/Profile.h"

namespace ost {

namespace {

constexpr const char16_t* kSection = u"Parameter TRIntegrationDocument";
constexpr const char16_t* kModeEntry = u"Channel Name Mode";

// Fields 1 .. n - 1 of a row, n being the row's own field count.
void FieldsOf(const CTSVRecord& row, std::vector<CString>& out) {
  out.clear();
  const CTSVFields fields(row.view());
  for (int i = 1; i < fields.Count(); ++i) out.push_back(fields.Get(i));
}

}  // namespace

bool CGTRIntegrationDocument::LoadFile(const CString& path) {
  // data_ is set before the parse and kept afterwards, so an object takes one load: a second call
  // answers false, even after a failed first one.
  if (data_) return false;
  data_ = std::make_unique<CTSVFormatTRIData>();
  data_->Init();
  SplitPathName(path);
  CTSVHandlerFile handler(path);
  if (data_->Load(handler) != kTSVOk) return false;
  const CTSVInfoHeader& info = data_->GetInfoHeader();
  m_languageCode = CTSVRecord(data_->GetFormatHeader().GetLanguageCode()).GetField(1);
  m_model = CTSVRecord(data_->GetFormatHeader().GetModel()).GetField(1);
  m_fileStatus = CTSVRecord(info.GetFileStatus()).GetField(1);
  m_serialNo = CTSVRecord(info.GetSerialNo()).GetField(1);
  m_unitNo = CTSVRecord(info.GetUnitNo()).GetField(1);
  m_startTime = CTSVRecord(info.GetStartTime()).GetField(1);
  m_fileKind = data_->GetFileKind();
  m_version = data_->GetVersion();
  const CTSVTableHeader& table = data_->GetTableHeader();
  const CTSVRecord ch(table.GetChRow());
  // Field 0 is the row's label, so a row of four fields names three channels, fields 1 to 3.
  m_channelCount = ch.GetFieldCount() - 1;
  m_channels.clear();
  const CTSVFields names(ch.view());
  for (int i = 1; i <= m_channelCount; ++i) m_channels.push_back(names.Get(i));
  FieldsOf(CTSVRecord(table.GetChIdRow()), m_channelIds);
  FieldsOf(CTSVRecord(table.GetTagRow()), m_tags);
  FieldsOf(CTSVRecord(table.GetUnitRow()), m_units);
  ReadDataBlocks();
  LoadSettings();
  return true;
}

void CGTRIntegrationDocument::ReadDataBlocks() {
  if (!data_) return;
  for (const auto& block : data_->GetOperationBlockList()) {
    m_blockTimes.push_back(CTSVRecord(block->GetHeader().GetTimeRow()).GetField(1));
    const CTSVOperationKindDataList& lines = block->GetKindDataList();
    // Taken before the block's lines are appended: blocks of 2, 0 and 3 lines start at 0, 2 and 2.
    m_blockFirstRecord.push_back(static_cast<int32_t>(m_records.size()));
    m_blockLineCounts.push_back(lines.GetCount());
    for (TSVPosition pos = lines.GetHeadPosition(); pos;) m_records.push_back(*CTSVRecordList::GetNext(pos));
  }
}

CTSVRecord CGTRIntegrationDocument::GetBlockFirstRecord(int block) const {
  // A block without lines has the same start as the next block, or one past the end of m_records,
  // so its line count must be tested before the start is used.
  if (block < 0 || block >= static_cast<int>(m_blockFirstRecord.size()) || m_blockLineCounts[block] == 0)
    return CTSVRecord();
  return m_records[m_blockFirstRecord[block]];
}

void CGTRIntegrationDocument::LoadSettings() {
  // The current mode is passed as the default, so a missing entry leaves it as it is.
  if (CWinAppProfile* profile = GetDataDocApplication().GetProfile())
    mode_ = static_cast<int32_t>(profile->GetProfileInt(kSection, kModeEntry, mode_));
}

void CGTRIntegrationDocument::SaveSettings() {
  if (CWinAppProfile* profile = GetDataDocApplication().GetProfile()) profile->WriteProfileInt(kSection, kModeEntry, mode_);
}

}  // namespace ost
