#include "runner/TextPrintViews.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "reports/text/TSVFormat.h"
#include "reports/text/TSVHandler.h"
#include "service/FileChecks.h"

namespace ost {
namespace {

// Text size and layout in device units of the printer context (600 dpi): 9-point text, half an
// inch of margin, fields at 1.6-inch steps.
constexpr int kTextPoints = 9;
constexpr int kColumnStepInch10 = 16;

CString FieldOf(const CString& line) {
  CString value;
  CPSRMTSVRecord(line).GetField(value);
  return value;
}

// The title string's two %s take the file's name and extension; a text without them is shown
// as it is (it is never used as a format).
CString FormatTitle(const CString& pattern, const CString& name, const CString& extension) {
  CString out;
  int used = 0;
  for (int i = 0; i < pattern.GetLength(); ++i) {
    if (pattern[i] == u'%' && i + 1 < pattern.GetLength() && pattern[i + 1] == u's' && used < 2) {
      out += used++ == 0 ? name : extension;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace

bool ReadTextFileContent(const CString& path, STextFileContent& out) {
  CTSVFormatData data;
  data.Init();
  {
    CTSVHandlerFile file(path);
    if (data.Read(file) != kTSVOk) return false;
  }
  CString line;
  data.GetFormatHeader().GetModel(&line);
  out.model = FieldOf(line);
  line = CString();
  data.GetInfoHeader().GetSerialNo(&line);
  out.serial = FieldOf(line);
  out.lines.clear();
  CTSVHandlerFile file(path);
  if (file.Open() != kTSVOk) return false;
  CString text;
  while (file.ReadLine(text) == kTSVOk) out.lines.push_back(text);
  file.Close();
  return true;
}

void CTextPagesRoot::BeginPrint(CDC* dc, CPrintInfo* info) {
  pages_ = 0;
  if (!dc) return;
  const int dpi = std::max(1, dc->GetDeviceCaps(LOGPIXELSY));
  margin_ = dpi / 2;
  lineHeight_ = std::max(1, dpi * kTextPoints * 14 / (72 * 10));
  const int usable = dc->GetDeviceCaps(VERTRES) - 2 * margin_ - 2 * lineHeight_;
  linesPerPage_ = std::max(1, usable / lineHeight_);
  pages_ = std::max<int>(1, static_cast<int>((lines_.size() + linesPerPage_ - 1) / linesPerPage_));
  if (info) {
    info->SetMinPage(1);
    info->SetMaxPage(static_cast<uint32_t>(pages_));
  }
}

void CTextPagesRoot::PrintPage(CDC* dc, int page) {
  if (!dc || page < 1 || page > pages_) return;
  const int dpi = std::max(1, dc->GetDeviceCaps(LOGPIXELSY));
  CFont font;
  LOGFONTW lf = MakeLogFont(u"Liberation Sans", -(dpi * kTextPoints / 72));
  font.CreateFontIndirect(&lf);
  CFont* old = dc->SelectObject(&font);
  dc->TextOut(margin_, margin_, title_);
  const size_t first = static_cast<size_t>(page - 1) * linesPerPage_;
  const size_t last = std::min(lines_.size(), first + linesPerPage_);
  int y = margin_ + 2 * lineHeight_;
  const int step = dpi * kColumnStepInch10 / 10;
  for (size_t i = first; i < last; ++i, y += lineHeight_) {
    const CString& line = lines_[i];
    int column = 0, start = 0;
    for (int k = 0; k <= line.GetLength(); ++k) {
      if (k < line.GetLength() && line[k] != u'\t') continue;
      if (k > start) dc->TextOut(margin_ + column * step, y, line.c_str() + start, k - start);
      ++column;
      start = k + 1;
    }
  }
  dc->SelectObject(old);
}

CTextFileViewZezaDurar::CTextFileViewZezaDurar(unsigned titleId, const CString& path, const STextFileContent& content)
    : CZrViewZezaDurar(nullptr), titleId_(titleId), path_(path), serial_(content.serial), lines_(content.lines) {}

bool CTextFileViewZezaDurar::CreateZezaDurarRoot() {
  const int slash = path_.ReverseFind(u'/');
  const CString file = slash < 0 ? path_ : path_.Mid(slash + 1);
  const int dot = file.ReverseFind(u'.');
  const CString name = dot < 0 ? file : file.Left(dot);
  const CString extension = dot < 0 ? CString() : file.Mid(dot);
  root_ = std::make_unique<CTextPagesRoot>(FormatTitle(LoadLangString(titleId_), name, extension), lines_);
  return true;
}

void CTextFileViewZezaDurar::BeginZezaDurar(CDC* dc, CPrintInfo* info, const SZezaDurarParam&) {
  if (root_) root_->BeginPrint(dc, info);
}

void CTextFileViewZezaDurar::PrintAutoPage(CDC* dc, CPrintInfo*, int page, const SZezaDurarParam&) {
  if (root_) root_->PrintPage(dc, page);
}

}  // namespace ost
