#include "model/lists/DocumentLists.h"

#include <new>

#include "model/document/DataDoc.h"
#include "model/lists/AlarmList.h"
#include "model/lists/CtrlLists.h"
#include "model/lists/EventList.h"
#include "model/opelog/LogManager.h"

namespace ost {
namespace {

template <class T, class... Args>
T* FindOrMake(CGDataDoc& doc, Args&&... args) {
  if (auto* existing = CGCast<T>(doc.FindChildByClass(&T::kClassDesc))) return existing;
  T* made = CGNew<T>(std::forward<Args>(args)...);
  if (!made) throw std::bad_alloc();
  return made;
}

bool Answers(int32_t result) { return result == kFaOk; }

}  // namespace

int CDataDocLists::LoadOperationLog(CGDataDoc& doc, IFileAccess& reader) {
  // The document keeps one log manager; a later member file adds only the entries it does not
  // hold yet.
  FindOrMake<CGLogManager>(doc, &doc, 0)->LoadLogs(reader);
  return 1;
}

void CDataDocLists::DeleteOperationLog(CGDataDoc& doc) {
  if (auto* log = CGCast<CGLogManager>(doc.FindChildByClass(&CGLogManager::kClassDesc))) delete log;
}

void CDataDocLists::BuildLists(CGDataDoc& doc, IFileAccess& reader) {
  FindOrMake<CGSingleAlarmListManager>(doc, &doc, 0, &doc)->Build();
  int32_t count = 0;
  if (Answers(reader.GetPlListACount(&count))) FindOrMake<CGEventListDataManager>(doc, &doc, 0)->Build(&doc);
  int32_t loops = 0, patterns = 0;
  if (Answers(reader.GetCtrlInfoCount(&loops)) && Answers(reader.GetProgramPatternCount(&patterns))) {
    FindOrMake<CGCtrlManager>(doc, &doc, 0, &doc)->Load(reader);
  }
  if (Answers(reader.GetCtrlAlarmSumCount(&count))) FindOrMake<CGCtrlAlarmSumManager>(doc, &doc, 0, &doc)->Build();
  if (Answers(reader.GetCtrlActSumCount(&count))) FindOrMake<CGCtrlActSumManager>(doc, &doc, 0, &doc)->Build();
}

void CDataDocLists::PrepareListSorts(CGDataDoc& doc) {
  CListSortStatusManager& sorts = doc.GetListSortStatus();
  if (sorts.IsDefaultSortApplied()) return;
  // The built lists are in their default order; the states say so, ascending.
  int key = 0, direction = 1;
  sorts.GetAlarmListSort(key, direction);
  sorts.SetAlarmListSort(key, 1);
  sorts.SetEventListSort(3, 1);
  sorts.SetLogListSort(0, 1);
  sorts.SetLogListSorted(0);
  sorts.SetDefaultSortApplied(1);
}

CDataDocLists& GetDocumentLists() {
  static CDataDocLists lists;
  return lists;
}

}  // namespace ost
