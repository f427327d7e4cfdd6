#include "model/params/Conditions.h"

#include <ctime>
#include <string>

#include "model/params/ProfileIO.h"
#include "platform/Process.h"
#include "platform/TextCodec.h"
#include "platform/WallClock.h"

namespace ost {
namespace {

int64_t Now() { return WallClockUnixSeconds(); }

constexpr const char16_t* kSearchKeys[] = {u"Folder",
                                           u"Recursive",
                                           u"TimeCondUse",
                                           u"StartTime",
                                           u"EndTime",
                                           u"BoundaryTimeExcluded",
                                           u"ChCondUse",
                                           u"ChMode",
                                           u"ChNo",
                                           u"BatchCondUse",
                                           u"BatchNo",
                                           u"LotNo",
                                           u"BatchCommentCondUse",
                                           u"BatchComment",
                                           u"BatchTextCondUse",
                                           u"BatchTextTitle",
                                           u"BatchTextDescrip",
                                           u"MessageUse",
                                           u"MessageText",
                                           u"SigninCondUse",
                                           u"SigninStatus",
                                           u"LinkDispMode",
                                           u"DualIntervalMode"};

constexpr const char16_t* kReportKeys[] = {u"TemplateFile", u"Range", u"StartTime",    u"EndTime",  u"Kind",
                                           u"Week",         u"Day",   u"Hour",         u"Minute",   u"SaveCycle",
                                           u"CreateCycle",  u"Split", u"ReportChIdex", u"ChSumUnit"};

}  // namespace

int64_t ConditionStartDefault() {
  std::tm t{};
  t.tm_year = 90;
  t.tm_mon = 0;
  t.tm_mday = 1;
  t.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&t));
}

CString ProgramFolder() {
  const std::string path = GetProgramPath();
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return CString();
  return CString(Utf8ToUtf16(path.substr(0, slash)));
}

CString GetSearchKeyName(int index) {
  return index >= 0 && index < static_cast<int>(std::size(kSearchKeys)) ? CString(kSearchKeys[index]) : CString();
}

CString GetReportKeyName(int index) {
  return index >= 0 && index < static_cast<int>(std::size(kReportKeys)) ? CString(kReportKeys[index]) : CString();
}

CFileSearchCondManager::CFileSearchCondManager() : startTime_(Now()), endTime_(Now()) {}

void CFileSearchCondManager::LoadSave(CWinAppProfile& profile, int save) {
  CProfileIO io(profile, save, kSearchConditionSection);
  const CString folder = ProgramFolder();
  io.Text(kSearchKeys[0], folder_, folder.c_str());
  io.Int(kSearchKeys[1], recursive_, 1);
  io.Int(kSearchKeys[2], timeCondUse_, 0);
  io.Time(kSearchKeys[3], startTime_, ConditionStartDefault());
  io.Time(kSearchKeys[4], endTime_, Now());
  io.Int(kSearchKeys[5], boundaryExcluded_, 0);
  io.Int(kSearchKeys[6], chCondUse_, 0);
  io.Int(kSearchKeys[7], chMode_, 0);
  io.Text(kSearchKeys[8], chNo_, u"001");
  io.Int(kSearchKeys[9], batchCondUse_, 0);
  io.Text(kSearchKeys[10], batchNo_, u"");
  io.Text(kSearchKeys[11], lotNo_, u"");
  io.Int(kSearchKeys[12], batchCommentCondUse_, 0);
  io.Text(kSearchKeys[13], batchComment_, u"");
  io.Int(kSearchKeys[14], batchTextCondUse_, 0);
  io.Text(kSearchKeys[15], batchTextTitle_, u"");
  io.Text(kSearchKeys[16], batchTextDescription_, u"");
  io.Int(kSearchKeys[17], messageUse_, 0);
  io.Text(kSearchKeys[18], messageText_, u"");
  io.Int(kSearchKeys[19], signinCondUse_, 0);
  io.Int(kSearchKeys[20], signinStatus_, 5);
  io.Int(kSearchKeys[21], linkDispMode_, 0);
  io.Int(kSearchKeys[22], dualIntervalMode_, 0);
}

CFileReportCondManager::CFileReportCondManager() : startTime_(Now()), endTime_(Now()) {}

void CFileReportCondManager::LoadSave(CWinAppProfile& profile, int save) {
  CProfileIO io(profile, save, kReportConditionSection);
  io.Text(kReportKeys[0], templateFile_, u"");
  io.Int16(kReportKeys[1], range_, 0);
  io.Time(kReportKeys[2], startTime_, ConditionStartDefault());
  io.Time(kReportKeys[3], endTime_, Now());
  io.Int16(kReportKeys[4], kind_, 0);
  io.Int16(kReportKeys[5], week_, 0);
  io.Int16(kReportKeys[6], day_, 0);
  io.Int16(kReportKeys[7], hour_, 0);
  io.Int16(kReportKeys[8], minute_, 0);
  io.Int16(kReportKeys[9], saveCycle_, 0);
  io.Int16(kReportKeys[10], createCycle_, 0);
}

bool CFileReportCondManager::GetChannelSlot(int slot, uint16_t& channel, uint16_t& second) const {
  if (slot < 0 || slot >= kReportChannelSlots) return false;
  channel = slots_[static_cast<size_t>(slot)].channel;
  second = slots_[static_cast<size_t>(slot)].second;
  return true;
}

void CFileReportCondManager::SetChannelSlot(int slot, uint16_t channel, uint16_t second) {
  if (slot < 0 || slot >= kReportChannelSlots) return;
  slots_[static_cast<size_t>(slot)] = {channel, second};
}

void* CFileReportCondManager::GetSlotPointer(int slot) const {
  return slot >= 0 && slot < kReportChannelSlots ? pointers_[static_cast<size_t>(slot)] : nullptr;
}

void CFileReportCondManager::SetSlotPointer(int slot, void* pointer) {
  if (slot >= 0 && slot < kReportChannelSlots) pointers_[static_cast<size_t>(slot)] = pointer;
}

CFileSearchCondManager& GetFileSearchCondManager() {
  static CFileSearchCondManager manager;
  return manager;
}

CFileReportCondManager& GetFileReportCondManager() {
  static CFileReportCondManager manager;
  return manager;
}

}  // namespace ost
