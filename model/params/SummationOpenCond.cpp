#include "model/params/SummationOpenCond.h"

namespace ost {

CString CSummationOpenCondManager::GetSectionName() { return u"Summation Open Condition Setting"; }

CString CSummationOpenCondManager::GetKeyName(int index) {
  static const char16_t* const kKeys[] = {u"Folder", u"DataFilePath", u"SpecifyTimeRange", u"StartTime",
                                          u"EndTime"};
  if (index < 0 || index > 4) return u"";
  return kKeys[index];
}

CString CSummationOpenCondManager::GetText() const {
  CString text = folder_ + u"\n" + dataFilePath_ + u"\n";
  if (!timeRange_) return text + u"0";
  CString range;
  range.Format(u"1 %lld %lld", static_cast<long long>(start_), static_cast<long long>(end_));
  return text + range;
}

CSummationOpenCondManager& GetSummationOpenCondManager() {
  static CSummationOpenCondManager manager;
  return manager;
}

}  // namespace ost
