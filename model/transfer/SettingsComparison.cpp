#include "model/transfer/SettingsComparison.h"

#include "model/document/DataDoc.h"
#include "model/opelog/GenericLog.h"

namespace ost {

int StartSettingsComparison(CGDataDoc& doc, const CGGenericLog* entry) {
  if (!entry) return 0;
  // The document starts the program from the entry's first two detail lines and its number.
  CString lines[2];
  int count = 0;
  for (; count < 2 && count < entry->GetChildCount(); ++count) {
    const auto* detail = CGCast<CGGenericSubLog>(entry->GetChild(count));
    if (detail) lines[count] = detail->GetRawText();
  }
  return doc.StartSettingsComparison(lines, count, entry->Record().DetailInt(0));
}

}  // namespace ost
