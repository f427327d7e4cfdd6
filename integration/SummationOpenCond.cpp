/*
 * Supplies the section name and the five key names of the summation open condition, and one shared
 * manager created on the first call.
 */
#include "integration/SummationOpenCond.h"

namespace ost {

CString CSummationOpenCondManager::GetSectionName() { return u"Summation Open Condition Setting"; }

CString CSummationOpenCondManager::GetKeyName(int index) {
  static const char16_t* const kKeys[] = {u"Folder", u"DataFilePath", u"SpecifyTimeRange", u"StartTime",
                                          u"EndTime"};
  // Any index outside 0 to 4 gets an empty key.
  if (index < 0 || index > 4) return u"";
  return kKeys[index];
}

CSummationOpenCondManager& GetSummationOpenCondManager() {
  static CSummationOpenCondManager manager;
  return manager;
}

}  // namespace ost
