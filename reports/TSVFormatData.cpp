#include "reports/TSVFormatData.h"

#include "foundation/TSVReader.h"

namespace ost {

void CTSVFormatHeader::Init() {
  modelLine_ = u"Model\t ";
  languageCodeLine_ = u"Language Code\tUS-ASCII";
  dateFormatLine_ = u"Date Format\tYYYY/MM/DD hh:mm:ss_nnn";
}

namespace {
CString Give(const CString& value, CString* line) {
  if (line) *line = value;
  return value;
}
}  // namespace

CString CTSVFormatHeader::GetModel(CString* line) const { return Give(modelLine_, line); }
CString CTSVFormatHeader::GetLanguageCode(CString* line) const { return Give(languageCodeLine_, line); }
CString CTSVFormatHeader::GetDateFormat(CString* line) const { return Give(dateFormatLine_, line); }

void CTSVFormatHeader::Take(const CString& key, const CString& line) {
  if (key.CompareNoCase(u"Model") == 0)
    modelLine_ = line;
  else if (key.CompareNoCase(u"Language Code") == 0)
    languageCodeLine_ = line;
  else if (key.CompareNoCase(u"Date Format") == 0)
    dateFormatLine_ = line;
}

void CTSVFormatData::Clear() {
  fileKind_ = u"Manual Sample Data";
  version_ = u"Version xx.xx.xx";
  formatHeader_.Init();
}

int CTSVFormatData::Read(const CTSVHandlerFile& file) {
  CTSVReader reader;
  if (reader.Open(file.GetPath()) != CTSVReader::kOk) return kTSVCannotOpen;
  CString magic;
  if (reader.GetLineCount() < 2 || reader.GetCell(0, 0, &magic) != CTSVReader::kOk || magic.Left(4) != u"QOMB")
    return kTSVNotReportFile;
  reader.GetCell(1, 0, &fileKind_);
  if (reader.GetCell(1, 1, &version_) != CTSVReader::kOk) version_.Empty();
  for (int line = 2; line < reader.GetLineCount(); ++line) {
    CString key;
    if (reader.GetCell(line, 0, &key) != CTSVReader::kOk) continue;
    CString text;
    const int cells = reader.GetCellCount(line);
    for (int c = 0; c < cells; ++c) {
      CString cell;
      reader.GetCell(line, c, &cell);
      if (c) text += u'\t';
      text += cell;
    }
    formatHeader_.Take(key, text);
  }
  return kTSVReadOk;
}

}  // namespace ost
