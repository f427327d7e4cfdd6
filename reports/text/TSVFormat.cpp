/*
 * Reads a report text file into a list of lines and picks its header lines out of that list.
 * ReadWith opens the handler and fills the list, then ParseHeaders checks the signature and runs
 * the three header parsers one after another. Each parser starts at the position where the one
 * before it ended, and the last end becomes dataStart_, from which the readers of the single file
 * kinds go on. The parsers walk the caller's lines by position and do not use the record list they
 * inherit.
 */
#include "reports/text/TSVFormat.h"

namespace ost {

namespace {

// Hands out the same line twice: as the result and, if the caller passed a string, through the
// pointer.
CString Give(const CString& value, CString* line) {
  if (line) *line = value;
  return value;
}

}  // namespace

// ---- Signature block

void CTSVFormatQOMB::SetDefaults() {
  // These values stand until ReadSignature replaces them, so a file that was not read counts as
  // manual sample data in GetFileKindCode.
  magic_ = u"QOMB";
  titleLine_ = u"Manual Sample Data\tVersion xx.xx.xx";
  fileKind_ = u"Manual Sample Data";
  version_ = u"Version xx.xx.xx";
  signatureEnd_ = {};
}

void CTSVFormatQOMB::Init() {
  CTSVFormat::Init();
  SetDefaults();
}

// Takes the first two lines and leaves signatureEnd_ behind the second, where the format header's
// search begins. With one line the magic is already replaced although the result is an error; kind
// and version then keep their former values.
int CTSVFormatQOMB::ReadSignature() {
  signatureEnd_ = {};
  TSVPosition pos = records_.GetHeadPosition();
  const CTSVRecord* first = CTSVRecordList::GetNext(pos);
  if (!first) return kTSVNotReportFile;
  first->GetField(0, magic_);
  signatureEnd_ = pos;
  const CTSVRecord* second = CTSVRecordList::GetNext(pos);
  if (!second) return kTSVNotReportFile;
  titleLine_ = *second;
  second->GetField(0, fileKind_);
  second->GetField(1, version_);
  signatureEnd_ = pos;
  return kTSVOk;
}

// Also performs the signature reading, so the kind, the version and signatureEnd_ are current
// after it. Text may follow the four characters: "QOMB1" passes, "QOM" does not.
bool CTSVFormatQOMB::IsValidMagic() {
  if (ReadSignature() != kTSVOk) return false;
  return magic_.view().substr(0, 4) == u"QOMB";
}

// Depends on an earlier ReadSignature, normally through ParseHeaders; before that it judges the
// default text.
int CTSVFormatQOMB::GetFileKindCode() const {
  if (fileKind_ == u"Report Data") return kTSVKindReport;
  if (fileKind_ == u"Manual Sample Data") return kTSVKindManual;
  if (fileKind_ == u"Integration Report Data") return kTSVKindIntegration;
  if (fileKind_ == u"Demand Report Data") return kTSVKindDemand;
  return kTSVKindManual;
}

// ---- Format header

void CTSVFormatHeader::Init() {
  CTSVFormat::Init();
  modelLine_ = u"Model\t ";
  languageCodeLine_ = u"Language Code\tUS-ASCII";
  dateFormatLine_ = u"Date Format\tYYYY/MM/DD hh:mm:ss_nnn";
  end_ = {};
}

// Lines with other keys are skipped and do not end the search. For Model, an unknown line, Date
// Format and File No., end_ is left at File No.; without any match it stays at start. It is null
// if the last match is the last line, and the next parser then has nothing to search.
int CTSVFormatHeader::Parse(TSVPosition start) {
  end_ = start;
  for (TSVPosition pos = start; pos;) {
    const CTSVRecord* r = CTSVRecordList::GetNext(pos);
    CString* target = nullptr;
    if (r->IsKey(u"Model"))
      target = &modelLine_;
    else if (r->IsKey(u"Language Code"))
      target = &languageCodeLine_;
    else if (r->IsKey(u"Date Format"))
      target = &dateFormatLine_;
    if (!target) continue;
    *target = *r;
    end_ = pos;
  }
  return kTSVOk;
}

CString CTSVFormatHeader::GetModel(CString* line) const { return Give(modelLine_, line); }
CString CTSVFormatHeader::GetLanguageCode(CString* line) const { return Give(languageCodeLine_, line); }
CString CTSVFormatHeader::GetDateFormat(CString* line) const { return Give(dateFormatLine_, line); }

// ---- Info header

namespace {
// The info header's keys, in the order they are tested, with the line each sets (-1: the
// "Extra Data" list).
struct InfoKey {
  const char16_t* key;
  // An index into lines_, or a negative number for a line that is added to a list and so may occur
  // many times.
  int line;
};
}  // namespace

// Each default is a complete line with its key and TAB, so that reading field 1 works the same for
// a line that was missing.
void CTSVInfoHeader::Init() {
  CTSVFormat::Init();
  end_ = {};
  lines_[kFileNo] = u"File No.\t0";
  lines_[kFileStatus] = u"File Status\tComplete";
  lines_[kReportSet] = u"Report Set\tFree";
  lines_[kFileData] = u"File Data\tFree";
  lines_[kStartTime] = u"Start Time\t1970/01/01 00:00:00";
  lines_[kSerialNo] = u"Serial No.\t ";
  lines_[kFileHeader] = u"File Header\t ";
  lines_[kMathSet] = u"Math Set\t ";
  lines_[kUnitNo] = u"Unit No.\t ";
  lines_[kEquipTag] = u"Equip Tag\t ";
  lines_[kEquipTagNo] = u"Equip TagNo.\t ";
  lines_[kFileId] = u"File ID\t0\t0";
  extraData_.RemoveAllRecords();
  extraData_.AddTail(CString(u"Extra Data\tUndef"));
}

// Compares each line with the key table and stops at the first hit. Single lines overwrite their
// slot, but Extra Data lines pile up, so a second Parse without Init in between would add them
// again.
int CTSVInfoHeader::Parse(TSVPosition start) {
  static constexpr InfoKey kKeys[] = {
      {u"File Status", kFileStatus}, {u"Serial No.", kSerialNo}, {u"File Header", kFileHeader},
      {u"Report Set", kReportSet},   {u"File Data", kFileData},  {u"Math Set", kMathSet},
      {u"Start Time", kStartTime},   {u"Unit No.", kUnitNo},     {u"File ID", kFileId},
      {u"File No.", kFileNo},        {u"Extra Data", -1},        {u"Equip Tag", kEquipTag},
      {u"Equip TagNo.", kEquipTagNo},
  };
  end_ = start;
  for (TSVPosition pos = start; pos;) {
    // GetNext moves pos on to the following line, while GetShared needs the position of this one.
    const TSVPosition here = pos;
    const CTSVRecord* r = CTSVRecordList::GetNext(pos);
    for (const InfoKey& k : kKeys) {
      if (!r->IsKey(k.key)) continue;
      if (k.line < 0)
        extraData_.AddTail(CTSVRecordList::GetShared(here));
      else
        lines_[k.line] = *r;
      end_ = pos;
      break;
    }
  }
  return kTSVOk;
}

CString CTSVInfoHeader::GetFileStatus(CString* line) const { return Give(lines_[kFileStatus], line); }
CString CTSVInfoHeader::GetSerialNo(CString* line) const { return Give(lines_[kSerialNo], line); }
CString CTSVInfoHeader::GetFileHeader(CString* line) const { return Give(lines_[kFileHeader], line); }
CString CTSVInfoHeader::GetReportSet(CString* line) const { return Give(lines_[kReportSet], line); }
CString CTSVInfoHeader::GetFileData(CString* line) const { return Give(lines_[kFileData], line); }
CString CTSVInfoHeader::GetMathSet(CString* line) const { return Give(lines_[kMathSet], line); }
CString CTSVInfoHeader::GetStartTime(CString* line) const { return Give(lines_[kStartTime], line); }
CString CTSVInfoHeader::GetUnitNo(CString* line) const { return Give(lines_[kUnitNo], line); }
CString CTSVInfoHeader::GetFileId(CString* line) const { return Give(lines_[kFileId], line); }
CString CTSVInfoHeader::GetFileNo(CString* line) const { return Give(lines_[kFileNo], line); }
CString CTSVInfoHeader::GetEquipTag(CString* line) const { return Give(lines_[kEquipTag], line); }
CString CTSVInfoHeader::GetEquipTagNo(CString* line) const { return Give(lines_[kEquipTagNo], line); }

// ---- Table header

void CTSVTableHeader::Init() {
  // The channel rows start empty, as there is no useful default for them; Type and Kind get a
  // default line.
  CTSVFormat::Init();
  chRow_.Empty();
  tagRow_.Empty();
  chIdRow_.Empty();
  unitRow_.Empty();
  sumUnitRow_.Empty();
  typeRow_ = u"Type\tUndef";
  kindRow_ = u"Kind\tInst";
  end_ = {};
}

int CTSVTableHeader::Parse(TSVPosition start) {
  // Starts as null and not as start, unlike in the other two parsers: without a table line, the
  // end of the info header must not pass for the start of the data.
  end_ = {};
  for (TSVPosition pos = start; pos;) {
    const CTSVRecord* r = CTSVRecordList::GetNext(pos);
    CString* target = nullptr;
    // Different report kinds name the channel row differently. The alternatives share one slot, so
    // if several occur the last one in the file is kept.
    if (r->IsKey(u"Ch") || r->IsKey(u"Tag Index") || r->IsKey(u"Demand Group Name"))
      target = &chRow_;
    else if (r->IsKey(u"Ch Id") || r->IsKey(u"Tag No"))
      target = &chIdRow_;
    else if (r->IsKey(u"Tag"))
      target = &tagRow_;
    else if (r->IsKey(u"Unit"))
      target = &unitRow_;
    else if (r->IsKey(u"Type"))
      target = &typeRow_;
    else if (r->IsKey(u"Sum Unit"))
      target = &sumUnitRow_;
    else if (r->IsKey(u"Kind"))
      target = &kindRow_;
    if (!target) continue;
    *target = *r;
    end_ = pos;
  }
  return kTSVOk;
}

CString CTSVTableHeader::GetChRow(CString* line) const { return Give(chRow_, line); }
CString CTSVTableHeader::GetTagRow(CString* line) const { return Give(tagRow_, line); }
CString CTSVTableHeader::GetChIdRow(CString* line) const { return Give(chIdRow_, line); }
CString CTSVTableHeader::GetUnitRow(CString* line) const { return Give(unitRow_, line); }
CString CTSVTableHeader::GetTypeRow(CString* line) const { return Give(typeRow_, line); }
CString CTSVTableHeader::GetSumUnitRow(CString* line) const { return Give(sumUnitRow_, line); }
CString CTSVTableHeader::GetKindRow(CString* line) const { return Give(kindRow_, line); }

// ---- The whole file

void CTSVFormatData::Init() {
  // Removes the lines, so the positions that pointed at them are reset along with the header
  // parts.
  CTSVFormatQOMB::Init();
  formatHeader_.Init();
  infoHeader_.Init();
  tableHeader_.Init();
  dataStart_ = {};
}

// A failed Open returns at once without Close. After a successful one the handler is closed before
// the code is looked at, so a read error does not leave it open. The headers are parsed only after
// a complete reading.
int CTSVFormatData::ReadWith(CTSVHandler& handler, bool headerOnly) {
  const int opened = handler.Open();
  if (opened != kTSVOk) return opened;
  const int code = headerOnly ? ReadHeaderRecords(handler) : records_.ReadAll(handler);
  handler.Close();
  if (code != kTSVOk) return code;
  return ParseHeaders();
}

int CTSVFormatData::Read(CTSVHandler& handler) { return ReadWith(handler, false); }
int CTSVFormatData::ReadHeader(CTSVHandler& handler) { return ReadWith(handler, true); }

// The order is fixed: IsValidMagic sets signatureEnd_, and each later line needs the end found by
// the one before. With a wrong magic the header parts and dataStart_ stay as they were. On success
// dataStart_ may still be null, and the data parsers then find no lines.
int CTSVFormatData::ParseHeaders() {
  if (!IsValidMagic()) return kTSVNotReportFile;
  formatHeader_.Parse(signatureEnd_);
  infoHeader_.Parse(formatHeader_.GetEnd());
  tableHeader_.Parse(infoHeader_.GetEnd());
  dataStart_ = tableHeader_.GetEnd();
  return kTSVOk;
}

}  // namespace ost
