#include "settings/DualDocument.h"

namespace ost {

CString IDualSourceDoc::DualFilesText(const std::vector<CString>& names) {
  if (names.empty()) return CString();
  if (names.size() == 1) return names.front();
  if (names.size() == 2) return names[0] + u", " + names[1];
  return names.front() + u",...," + names.back();
}

}  // namespace ost
