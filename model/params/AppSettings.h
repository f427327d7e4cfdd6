// The application-wide settings the viewer keeps in its profile beside the per-document values:
// GUI style, UI language code, date, decimal-point and month formats, the time-zone choice, the
// TRIG-mark flag, the font size, the superimposed display's Y-axis mode, the template folder,
// the dialog, sheet and sort layouts, the search and report conditions and the integration open
// conditions. CRegisterInfoManager loads all of them once when the main frame is made and saves
// them when it is destroyed. Process-wide values; UI thread.
//
// The date, decimal-point, month and font-size settings are the framework's (FrameworkText.h,
// FontSizeType.h); the functions here set them with the profile's limits.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/Locale.h"

namespace ost {

class CWinAppProfile;

inline constexpr int kGuiStyleLight = 0;
inline constexpr int kGuiStyleDark = 1;
inline constexpr const char16_t* kDisplayParametersSection = u"Display Parameters";
inline constexpr const char16_t* kTemplateFileSection = u"Template File";
inline constexpr const char16_t* kSummationSection = u"Summation Open Condition Setting";

// 0 Light, 1 Dark; values of 2 and above (compared signed) become 0.
int GetGuiStyle();
void SetGuiStyle(int style);
int GetGuiStyleValue();
// 0 Chinese (traditional), 1 English, 2 Japanese, 3 Korean, 4 German, 5 French, 6 Russian,
// 7 Chinese (simplified), 8 Italian, 9 other; values above 8 (compared unsigned) become 9.
int GetLanguageCode();
void SetLanguageCode(int code);
// The language code of a locale's language, as the main frame derives it.
int LanguageCodeOfLanguage(LANGID language);
// 0 YY/MM/DD .. 4 DD-MM-YY; 5 and above become 0.
int GetDateFormat();
void SetDateFormat(int format);
// 0 dot, 1 comma; 2 and above become 0.
int GetDecimalPointType();
void SetDecimalPointType(int type);
// 0 digits, 1 characters; stored as given.
int GetMonthFormat();
void SetMonthFormat(int format);
// 1 the data's time zone, 2 the PC's; stored as given.
int GetTimeZoneMode();
void SetTimeZoneMode(int mode);
// Trigger marks shown; stored as given.
int GetTrigMarkShow();
void SetTrigMarkFlag(int flag);
// The superimposed display's Y-axis scale: 1 fixed, 2 dense grid.
int GetYAxisDispMode();
void SetYAxisDispMode(int mode);

// The folder last used for templates and whether a template is applied when a file opens.
struct STemplateFileInfo {
  CString lastOpenFolder;
  int32_t useFlag = 0;
};
STemplateFileInfo& GetTemplateFileInfo();

// The template values of the profile section "Template File", and the template path of this run:
// the template chosen with "Specify Template..." (its folder also becomes "Last Open Folder"), or
// without one "default.tkt" in the folder of the data file last opened.
class TemplateFileInfoManager {
 public:
  static const CString& GetLastOpenFolder() { return GetTemplateFileInfo().lastOpenFolder; }
  static void SetLastOpenFolder(const CString& folder) { GetTemplateFileInfo().lastOpenFolder = folder; }
  static int GetUseFlag() { return GetTemplateFileInfo().useFlag; }
  static void SetUseFlag(int flag) { GetTemplateFileInfo().useFlag = flag; }
  // 0 "Last Open Folder", 1 "Use Flag", any other index the empty text.
  static const char16_t* GetKeyName(int index);
  static const char16_t* GetSectionName() { return kTemplateFileSection; }

  // The template chosen this run (empty when none); choosing one stores its folder as "Last
  // Open Folder".
  static const CString& GetChosenTemplate();
  static void SetChosenTemplate(const CString& path);
  // The folder of the data file last opened (the application sets it when it opens a file).
  static const CString& GetLastDataFolder();
  static void SetLastDataFolder(const CString& folder);
  // The chosen template, or "default.tkt" in the last data file's folder.
  static CString GetTemplatePath();
  // Forgets the run's values (the profile's stay).
  static void ResetRunValues();
};

// The value names of the settings, supplied by their holders.
class CGUIStyleManager {
 public:
  virtual ~CGUIStyleManager() = default;
  static const char16_t* GetValueName() { return u"GUI Style"; }
};
class CLanguageParamManager {
 public:
  virtual ~CLanguageParamManager() = default;
  static const char16_t* GetValueName() { return u"Software Language"; }
};
class CDateFmtManager {
 public:
  virtual ~CDateFmtManager() = default;
  static const char16_t* GetValueName() { return u"Date Format"; }
};
class CDeciPointTypeManager {
 public:
  virtual ~CDeciPointTypeManager() = default;
  static const char16_t* GetValueName() { return u"Decimal Point Type"; }
};
class CMonthFmtManager {
 public:
  virtual ~CMonthFmtManager() = default;
  static const char16_t* GetValueName() { return u"Month Format"; }
};

class CRegisterInfoManager {
 public:
  static CRegisterInfoManager& GetInstance();
  static void Release();
  // Loads every setting (save 0) or writes every setting (save 1), in the fixed order.
  void LoadSaveAll(CWinAppProfile& profile, int save);
  // The integration open conditions alone, in their own section: read at the viewer's start and
  // written where the open dialog's OK stores them (they are also among LoadSaveAll's).
  void LoadSaveSummation(CWinAppProfile& profile, int save);

 private:
  CRegisterInfoManager() = default;
  void LoadBinaryValues(CWinAppProfile& profile);
  void SaveBinaryValues(CWinAppProfile& profile);
};

}  // namespace ost
