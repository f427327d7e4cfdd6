#include "export/xlsx/SheetName.h"

namespace ost {
namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

bool IsForbidden(char16_t c) {
  switch (c) {
    case u'[':
    case u']':
    case u':':
    case u'*':
    case u'?':
    case u'/':
    case u'\\': return true;
    default: return c < 0x20 || c == 0xFFFE || c == 0xFFFF;
  }
}

}  // namespace

CString MakeSheetName(const CString& path) {
  std::u16string_view name = path.view();
  if (const size_t slash = name.rfind(u'/'); slash != std::u16string_view::npos) name.remove_prefix(slash + 1);
  if (const size_t dot = name.rfind(u'.'); dot != std::u16string_view::npos) name = name.substr(0, dot);

  std::u16string sheet(name);
  for (size_t i = 0; i < sheet.size(); ++i) {
    const char16_t c = sheet[i];
    if (IsHighSurrogate(c) && i + 1 < sheet.size() && IsLowSurrogate(sheet[i + 1])) {
      ++i;  // a whole pair stays
      continue;
    }
    if (IsForbidden(c) || IsHighSurrogate(c) || IsLowSurrogate(c)) sheet[i] = u'_';
  }
  if (sheet.size() > kMaxSheetNameUnits) {
    size_t keep = kMaxSheetNameUnits;
    if (IsHighSurrogate(sheet[keep - 1])) --keep;  // never half a pair
    sheet.resize(keep);
  }
  if (!sheet.empty() && sheet.front() == u'\'') sheet.front() = u'_';
  if (!sheet.empty() && sheet.back() == u'\'') sheet.back() = u'_';
  return sheet.empty() ? CString(u"Sheet1") : CString(std::move(sheet));
}

}  // namespace ost
