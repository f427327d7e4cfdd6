// The Export Report dialog (template 244, "Export Report"): the conditions of a report made from
// a template for a data document, kept in the application's report conditions.
//
//   CExportReportDlg dialog(owner);
//   dialog.SetChannelNameMode(mode);
//   dialog.SetCondition(conditions, &doc);
//   while (dialog.DoModal() == IDOK) { dialog.GetCondition(conditions); ... }
//
// The root (CGExportReportRoot, built by the constructor) shows the template, the output range
// (All, Cursor, Specify Time with two dates and times), the report type with its creation
// schedule, one or two output files and 60 report channels with a sum unit each
// (CGSkReportChSheet). OK is enabled while a template is chosen. A browsed path too long for its
// field (255 units) is refused, not cut.
#pragma once

#include <cstdint>
#include <vector>

#include "model/document/DocumentCommands.h"
#include "reports/widgets/ReportChSheet.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/Root.h"
#include "ui/skin/SkinSheet.h"

namespace ost {

class CFileReportCondManager;
class CGDataDoc;
class CGKtDefaultChSetting;
class CGSheetArray;

inline constexpr int kReportPathUnits = 255;
inline constexpr int kReportRows = 60;

// Widget ids.
inline constexpr int kRepTemplateLabelId = 1061;
inline constexpr int kRepTemplateBrowseId = 1071;
inline constexpr int kRepRangeId = 1025;
inline constexpr int kRepTimeGroupId = 1026;
inline constexpr int kRepStartDateId = 1027, kRepStartHourId = 1028, kRepStartMinuteId = 1030, kRepStartSecondId = 1032;
inline constexpr int kRepEndDateId = 1033, kRepEndHourId = 1034, kRepEndMinuteId = 1036, kRepEndSecondId = 1038;
inline constexpr int kRepKindId = 1039;
inline constexpr int kRepHourlyGroupId = 1040;  // + kind: 1040-1044
inline constexpr int kRepHourlyHourId = 1048;
inline constexpr int kRepWeekId = 1049, kRepWeeklyHourId = 1050;
inline constexpr int kRepDayId = 1051, kRepMonthlyHourId = 1052;
inline constexpr int kRepBatchSaveId = 1053;
inline constexpr int kRepCustomHourId = 1054, kRepCustomMinuteId = 1055, kRepCustomSaveId = 1056;
inline constexpr int kRepCustomCreateId = 1057;
inline constexpr int kRepSplitGroupId = 1045, kRepSplitId = 1058;
inline constexpr int kRepChannelGroupId = 1059, kRepSheetId = 1060;
inline constexpr int kRepOneFileGroupId = 1046, kRepOutputLabelId = 1062, kRepOutputBrowseId = 1067;
inline constexpr int kRepTwoFileGroupId = 1047, kRepFirstLabelId = 1063, kRepSecondLabelId = 1064;
inline constexpr int kRepFirstPathId = 1065, kRepSecondPathId = 1066, kRepFirstBrowseId = 1068;
inline constexpr int kRepSecondBrowseId = 1069;
inline constexpr int kRepOkId = 1070, kRepCancelId = 1072;

// The template type of a template path: 1 for ".xlsm", 2 for ".tpl" (exact case), else 0.
int ReportTemplateTypeOf(const CString& path);
// ".xlsx", ".xlsm" or ".pdf" of a template type.
CString ReportExtensionOf(int templateType);

class CGExportReportRoot : public CGSkRoot {
  CG_CLASS(CGExportReportRoot, CGSkRoot)

 public:
  explicit CGExportReportRoot(CGCore* parent);

  void CreateControls();
  void Layout() override;

  void SetDocument(CGDataDoc* doc);
  void SetChannels(int count, const CGKtDefaultChSetting* const* table);
  void LoadCondition(const CFileReportCondManager& conditions);
  void UpdateControlStates();
  void StoreCondition(CFileReportCondManager& conditions) const;

  // The output names: a given path gets the template type's extension in place of its own; an
  // empty one is the document's folder and name without its extension with the report type's
  // suffix ("_HD" ...) and the extension.
  CString MakeOutputName(int templateType, int kind, const CString& path) const;
  void MakeSplitOutputNames(int templateType, int kind, CString& first, CString& second) const;
  static void MakeSplitFileLabels(int kind, CString& first, CString& second);
  static int SelectChannel(int count, const CGKtDefaultChSetting* const* table, int current);

  // ---- Reactions
  void OnRangeChanging();
  void OnRangeChanged();
  void OnTimeChanged(bool endSide);
  void OnKindChanged();
  void OnSplitChanged();
  void OnBrowseTemplate();
  void OnBrowseOutput(int buttonId);

  CGPrimitive* Widget(int id) const;
  CGSkReportChSheet* GetSheet() const { return sheet_; }
  int GetTemplateType() const { return templateType_; }
  const CString& GetTemplatePath() const { return templatePath_; }
  // The local time the four widgets of a side show; -1 when it cannot be made.
  int64_t ComposeSide(bool endSide) const;
  void ShowSide(bool endSide, int64_t seconds);

 private:
  int ValueOf(int id) const;
  using CGSkRoot::SetText;
  void SetText(int id, const CString& text);
  CString TextOf(int id) const;
  void RefreshOutputNames();
  void SpanOfDocument(int64_t& start, int64_t& end) const;

  CString templatePath_;
  CString browsedOutput_;
  CString browsedFirst_;
  CString browsedSecond_;
  int64_t customStart_ = -1;
  int64_t customEnd_ = -1;
  int templateType_ = 0;
  std::vector<const CGKtDefaultChSetting*> channels_;
  CGSkReportChSheet* sheet_ = nullptr;
  CGDataDoc* doc_ = nullptr;
};

class CExportReportDlg : public CDialog {
 public:
  explicit CExportReportDlg(HWND parent);
  ~CExportReportDlg() override;

  void SetChannelNameMode(int mode);
  void SetCondition(const CFileReportCondManager& conditions, CGDataDoc* doc);
  void GetCondition(CFileReportCondManager& conditions) const;
  CGExportReportRoot* GetReportRoot() const { return root_; }

 protected:
  bool OnInitDialog() override;

 private:
  CGExportReportRoot* root_;
};

// The report creation: nothing is made in this system; answers -1.
int CreateReport(CGDataDoc& doc, const CFileReportCondManager& conditions);
// The command of the data document's "Export Report": prepares the conditions, checks the output
// lengths, runs the dialog until it is cancelled or a report is made. An existing output that
// the user agrees to replace stays until a creation succeeds, and a failed creation removes only
// the files it made.
void OnExportReport(CGDataDoc& doc, HWND owner);
// The same on a dialog the caller made.
void RunExportReport(CGDataDoc& doc, CExportReportDlg& dialog);

// The adjustments before the dialog opens: a template without an extension is forgotten, the
// range kept within the document's span (swapped when reversed), and the first rows given the
// first channels when no row has one.
void PrepareReportCondition(CGDataDoc& doc, CFileReportCondManager& conditions);
bool CheckReportPathLength(const CFileReportCondManager& conditions);
// Asks once before outputs that exist are replaced; false when the user declines or a path is a
// folder. Deletes nothing.
bool ConfirmReportOverwrite(const CFileReportCondManager& conditions);

}  // namespace ost
