#include "model/params/AppSettings.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "model/params/SummationOpenCond.h"
#include "model/params/Conditions.h"
#include "model/params/LayoutParams.h"
#include "model/params/ProfileIO.h"
#include "platform/Profile.h"
#include "platform/WallClock.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

int g_guiStyle = kGuiStyleLight;
int g_languageCode = 9;
int g_timeZoneMode = 1;
int g_trigMark = 1;
int g_yAxisDispMode = 1;
std::unique_ptr<CRegisterInfoManager> g_registerInfo;

constexpr const char16_t* kDialogRects = u"Dialog display parameters";
constexpr const char16_t* kSheetLayouts = u"Sheet display parameters";
constexpr const char16_t* kSheetSorts = u"Sheet sort parameters";

}  // namespace

int GetGuiStyle() { return g_guiStyle; }
void SetGuiStyle(int style) { g_guiStyle = style >= 2 ? kGuiStyleLight : style; }
int GetGuiStyleValue() { return GetGuiStyle(); }

int GetLanguageCode() { return g_languageCode; }
void SetLanguageCode(int code) { g_languageCode = static_cast<uint32_t>(code) <= 8 ? code : 9; }

int LanguageCodeOfLanguage(LANGID language) {
  switch (PRIMARYLANGID(language)) {
    case LANG_CHINESE: return SUBLANGID(language) == SUBLANG_CHINESE_SIMPLIFIED ? 7 : 0;
    case LANG_GERMAN: return 4;
    case LANG_ENGLISH: return 1;
    case LANG_FRENCH: return 5;
    case LANG_ITALIAN: return 8;
    case LANG_JAPANESE: return 2;
    case LANG_KOREAN: return 3;
    case LANG_RUSSIAN: return 6;
    default: return 9;
  }
}

int GetDateFormat() { return CGGetDateOrder(); }
void SetDateFormat(int format) { CGSetDateOrder(format >= 5 ? 0 : format); }
int GetDecimalPointType() { return CGGetDecimalSeparatorStyle(); }
void SetDecimalPointType(int type) { CGSetDecimalSeparatorStyle(type >= 2 ? 0 : type); }
int GetMonthFormat() { return CGGetMonthStyle(); }
void SetMonthFormat(int format) { CGSetMonthStyle(format); }
int GetTimeZoneMode() { return g_timeZoneMode; }
void SetTimeZoneMode(int mode) { g_timeZoneMode = mode; }
int GetTrigMarkShow() { return g_trigMark; }
void SetTrigMarkFlag(int flag) { g_trigMark = flag; }
int GetYAxisDispMode() { return g_yAxisDispMode; }
void SetYAxisDispMode(int mode) { g_yAxisDispMode = mode; }

STemplateFileInfo& GetTemplateFileInfo() {
  static STemplateFileInfo info;
  return info;
}

namespace {
CString& ChosenTemplate() {
  static CString path;
  return path;
}
CString& LastDataFolder() {
  static CString folder;
  return folder;
}
}  // namespace

const char16_t* TemplateFileInfoManager::GetKeyName(int index) {
  switch (index) {
    case 0: return u"Last Open Folder";
    case 1: return u"Use Flag";
    default: return u"";
  }
}

const CString& TemplateFileInfoManager::GetChosenTemplate() { return ChosenTemplate(); }

void TemplateFileInfoManager::SetChosenTemplate(const CString& path) {
  ChosenTemplate() = path;
  const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
  if (slash >= 0) SetLastOpenFolder(path.Left(slash));
}

const CString& TemplateFileInfoManager::GetLastDataFolder() { return LastDataFolder(); }
void TemplateFileInfoManager::SetLastDataFolder(const CString& folder) { LastDataFolder() = folder; }

CString TemplateFileInfoManager::GetTemplatePath() {
  if (!ChosenTemplate().IsEmpty()) return ChosenTemplate();
  CString path = LastDataFolder();
  if (!path.IsEmpty() && path.Right(1) != u"/" && path.Right(1) != u"\\") path += u"/";
  return path + u"default.tkt";
}

void TemplateFileInfoManager::ResetRunValues() {
  ChosenTemplate().Empty();
  LastDataFolder().Empty();
}

CRegisterInfoManager& CRegisterInfoManager::GetInstance() {
  if (!g_registerInfo) g_registerInfo.reset(new CRegisterInfoManager);
  return *g_registerInfo;
}

void CRegisterInfoManager::Release() { g_registerInfo.reset(); }

void CRegisterInfoManager::LoadBinaryValues(CWinAppProfile& profile) {
  // A missing value leaves its manager empty.
  std::vector<uint8_t> bytes;
  if (!profile.GetProfileBinary(kDisplayParametersSection, kDialogRects, bytes)) bytes.clear();
  GetDialogDispParamManager().ImportDialogRects(bytes);
  if (!profile.GetProfileBinary(kDisplayParametersSection, kSheetLayouts, bytes)) bytes.clear();
  GetSheetDispParamManager().ImportSheetLayouts(bytes);
  if (!profile.GetProfileBinary(kDisplayParametersSection, kSheetSorts, bytes)) bytes.clear();
  GetSheetSortParamManager().ImportSheetSorts(bytes);
}

void CRegisterInfoManager::SaveBinaryValues(CWinAppProfile& profile) {
  std::vector<uint8_t> bytes;
  const CDialogDispParamManager& dialogs = GetDialogDispParamManager();
  if (dialogs.GetCount() > 0 && dialogs.ExportDialogRects(dialogs.GetCount(), bytes)) {
    profile.WriteProfileBinary(kDisplayParametersSection, kDialogRects, bytes.data(),
                               static_cast<uint32_t>(bytes.size()));
  }
  const CSheetDispParamManager& sheets = GetSheetDispParamManager();
  if (sheets.GetCount() > 0 && sheets.ExportSheetLayouts(sheets.GetCount(), bytes)) {
    profile.WriteProfileBinary(kDisplayParametersSection, kSheetLayouts, bytes.data(),
                               static_cast<uint32_t>(bytes.size()));
  }
  const CSheetSortParamManager& sorts = GetSheetSortParamManager();
  if (sorts.GetSheetSortCount() > 0 && sorts.ExportSheetSorts(sorts.GetSheetSortCount(), bytes)) {
    profile.WriteProfileBinary(kDisplayParametersSection, kSheetSorts, bytes.data(),
                               static_cast<uint32_t>(bytes.size()));
  }
}

void CRegisterInfoManager::LoadSaveSummation(CWinAppProfile& profile, int save) {
  CSummationOpenCondManager& summation = GetSummationOpenCondManager();
  CProfileIO io(profile, save, kSummationSection);
  CString folder = summation.GetFolder();
  CString path = summation.GetDataFilePath();
  int32_t range = summation.GetTimeRangeFlag();
  int64_t start = 0, end = 0;
  summation.GetTimes(start, end);
  io.Text(u"Folder", folder, ProgramFolder().c_str());
  io.Text(u"DataFilePath", path, u"");
  io.Int(u"SpecifyTimeRange", range, 0);
  io.Time(u"StartTime", start, ConditionStartDefault());
  io.Time(u"EndTime", end, WallClockUnixSeconds());
  if (io.Saving()) return;
  summation.SetFolder(folder.c_str());
  summation.SetDataFilePath(path.c_str());
  summation.SetTimeRangeFlag(range != 0);
  summation.SetTimes(start, end);
}

void CRegisterInfoManager::LoadSaveAll(CWinAppProfile& profile, int save) {
  CProfileIO display(profile, save, kDisplayParametersSection);
  // Each value goes through a local copy and its setter, so the setters' limits apply on load.
  auto value = [&](const char16_t* name, int current, int loadDefault) {
    int32_t v = current;
    display.Int(name, v, loadDefault);
    return v;
  };
  const bool saving = save != 0;
  int v = value(CGUIStyleManager::GetValueName(), GetGuiStyle(), 0);
  if (!saving) SetGuiStyle(v);
  v = value(CLanguageParamManager::GetValueName(), GetLanguageCode(), 9);
  if (!saving) SetLanguageCode(v);
  v = value(CDateFmtManager::GetValueName(), GetDateFormat(), 0);
  if (!saving) SetDateFormat(v);
  v = value(CDeciPointTypeManager::GetValueName(), GetDecimalPointType(), 0);
  if (!saving) SetDecimalPointType(v);
  v = value(u"TRIG Mark", GetTrigMarkShow() != 0, 1);
  if (!saving) SetTrigMarkFlag(v != 0);

  STemplateFileInfo& templ = GetTemplateFileInfo();
  CProfileIO templateIO(profile, save, kTemplateFileSection);
  templateIO.Text(TemplateFileInfoManager::GetKeyName(0), templ.lastOpenFolder, u"");
  templateIO.Int(TemplateFileInfoManager::GetKeyName(1), templ.useFlag, 0);

  if (saving)
    SaveBinaryValues(profile);
  else
    LoadBinaryValues(profile);
  GetFileSearchCondManager().LoadSave(profile, save);
  GetFileReportCondManager().LoadSave(profile, save);

  v = value(u"TimeZone", GetTimeZoneMode(), 1);
  if (!saving) SetTimeZoneMode(v);
  LoadSaveSummation(profile, save);
  v = value(CMonthFmtManager::GetValueName(), GetMonthFormat(), 0);
  if (!saving) SetMonthFormat(v);
  v = value(u"YAxis Disp Mode", GetYAxisDispMode(), 1);
  if (!saving) SetYAxisDispMode(v);
  v = value(CGFontSizeType::GetSettingName(), CGFontSizeType::GetMode(), 0);
  if (!saving) {
    CGFontSizeType::SetModeSetting(v);
    CGFontSizeType::SetMode(v);
  }
}

}  // namespace ost
