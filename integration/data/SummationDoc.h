// CGSummationDoc: the framework document of one integration window. Its load reads the report
// files of the folder the open conditions name, with the reader of the newest kind, into the
// integration data, builds the channel groups (from the display data file of the conditions,
// from the newest integration report file, or by default) and keeps the screen's selection.
// It is the progress holder of its own load (from 200 files the progress dialog shows it), the
// integration port of the conversion and the source of the Convert dialog.
//
// Files are read in the order of the times their names carry, then by name without regard to
// case (the order Windows listed such folders in), whatever order the folder lists them in: a
// reader never goes back before its last day, so the order decides which hours are kept.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "export/convert/ConvertPorts.h"
#include "export/screens/ConvertDialog.h"
#include "foundation/Progress.h"
#include "integration/data/SummationData.h"
#include "integration/data/SummationFileOprt.h"
#include "model/document/CommonDoc.h"

namespace ost {

// The load's result codes, which the shell turns into its messages.
enum SummationLoadCode : int {
  kSummationLoaded = 0,          // groups from the data file or the newest integration report file
  kSummationNoFolder = 1,        // error 6 "No such folder."
  kSummationNoSourceFile = 2,    // error 4 "Can't open file."
  kSummationNoDay = 4,           // error 3 "Can't read file."
  kSummationDefaultGroups = 5,   // no data file given: no message
  kSummationDataFileFailed = 6,  // error 41
  kSummationDataFileMismatch = 7,  // error 42
  // The files' days span more than kSummationMaxSpanDays: error 3 "Can't read file."
  kSummationSpanTooLong = 8,
};

// The main frame's error box of a load code, shown after the window opened or was refused; -1
// for the codes that show none (0, 3 and 5).
int SummationLoadErrorCode(int code);

// Periods.
inline constexpr int kSummationDaily = 0;
inline constexpr int kSummationWeekly = 1;
inline constexpr int kSummationMonthly = 2;
inline constexpr int kSummationYearly = 3;

// Codes of the main frame's error box that the conversion command shows.
inline constexpr int kSummationErrorCannotWrite = 2;
inline constexpr int kSummationErrorDiskFull = 7;
inline constexpr int kSummationErrorReplaceFile = 11;
inline constexpr int kSummationErrorFolderExists = 12;

// The settings of one conversion: what the Convert dialog gives back.
struct SSummationConvertSettings {
  int fileType = 1;  // 0 .xls, 1 .xlsx, 2 text
  int rowLimit = 0x10000;
  int64_t limitA = 0;
  int64_t limitB = 0;
  CString path;
};

class CGSummationDoc;

// The Convert dialog as the conversion command runs it: shown again after each refusal.
class ISummationConvertDialog {
 public:
  virtual ~ISummationConvertDialog() = default;
  // IDOK (1) when the user confirmed; the settings then hold the dialog's values.
  virtual int DoModal(SSummationConvertSettings& settings) = 0;
};

// What the document asks of the shell besides the data document's application.
class ISummationShell {
 public:
  virtual ~ISummationShell() = default;
  // The application's load-result value (its messages follow the window's open or refusal).
  virtual void SetLoadResult(int code) {}
  // A cancel of the progress dialog: the load's messages are not shown.
  virtual void ClearShowLoadMessages() {}
  // The Convert dialog (template 203, kind 9) prepared for the document; the default runs the
  // conversion's CConvertDialog.
  virtual std::unique_ptr<ISummationConvertDialog> MakeConvertDialog(CGSummationDoc& doc,
                                                                     const SSummationConvertSettings& initial);
};

ISummationShell& GetSummationShell();
// Null puts the default back; the object must outlive its use.
void SetSummationShell(ISummationShell* shell);

class CGSummationDoc : public CGCommonDoc,
                       public CProgressHolderBase,
                       public CGSummationDocPort,
                       public IConvertSummationSource {
  CG_CLASS(CGSummationDoc, CGCommonDoc)

 public:
  CGSummationDoc(CGCore* parent, int id, IHostDocument* host);
  ~CGSummationDoc() override;

  // ---- Load
  // The shell's load: the path (a placeholder) is not read.
  int LoadDocument(const char16_t* path) override { return Load(path) ? 1 : 0; }
  bool Load(const char16_t* path);
  int GetLoadCode() const { return loadCode_; }
  void SaveParameters() override;
  void LoadParameters() override;
  void Reset();
  void RecomputeTotals();
  void BuildGroups(bool& dataFileGiven, bool& dataFileOpened, bool& groupsFound);
  void InitDates();
  static bool FolderExists(const CString& path);

  // The open conditions' text the last load read (GetSummationOpenCondManager().GetText()): a
  // new open of equal conditions shows this document again.
  const CString& GetOpenConditionText() const { return openConditionText_; }
  // The folder the last successful load read (the window's caption names it).
  const CString& GetFolder() const { return folder_; }
  void SetFolder(const CString& folder) { folder_ = folder; }
  CString GetFolderLocked() const;
  const std::vector<CString>& GetSourceFiles() const { return sourceFiles_; }
  const CString& GetNewestSourceFile() const { return newestFile_; }
  CTSVSummationFileOprt* GetSourceReader() const { return reader_.get(); }
  const CGSummationData& GetData() const { return data_; }
  // The first child that is a root (the window's screen); null without one.
  CGCore* FindRoot() const;

  // ---- Progress state (under the main-frame lock)
  void ResetPosition();
  int GetProgressPositionValue() const;
  void SetProgressTotal(int total);
  int GetProgressTotal() const;
  void AdvancePosition(int n);

  // ---- IProgressHolder
  void GetProgressRange(double& minimum, double& maximum) override;
  void GetProgressPosition(double& position) override;
  void GetProgressTitle(CString& text) override;
  void GetProgressMessage(CDC* dc, CFont* font, int width, CString& text) override;
  int OnProgressCancel() override;
  int GetUpdateInterval() override { return 1; }

  // ---- Selection and settings
  void SetCurrentGroup(int group) { currentGroup_ = group; }
  int GetCurrentGroup() const override { return currentGroup_; }
  void SetChannelNameMode(int mode) { channelNameMode_ = mode; }
  int GetChannelNameMode() const { return channelNameMode_; }
  void SetPeriod(int period) { period_ = period; }
  int GetPeriod() const { return period_; }
  void SetGraphKind(int kind) { graphKind_ = kind; }
  int GetGraphKind() const { return graphKind_; }
  void SetCompare(bool compare) { compare_ = compare; }
  bool GetCompare() const { return compare_; }
  void SetLegendMode(int mode) { legendMode_ = mode; }
  int GetLegendMode() const { return legendMode_; }
  void SetDate(int year, int month, int day);
  void GetDate(int& year, int& month, int& day) const;
  void SetCompareDate(int year, int month, int day);
  void GetCompareDate(int& year, int& month, int& day) const;
  void SetCursorColumn(int column) { cursorColumn_ = column; }
  int GetCursorColumn() const { return cursorColumn_; }
  void SetCompareCursorColumn(int column) { compareCursorColumn_ = column; }
  int GetCompareCursorColumn() const { return compareCursorColumn_; }
  void SetFileType(int type) { fileType_ = type; }
  int GetFileType() const { return fileType_; }
  void SetFilePartition(int rows) { filePartition_ = rows; }
  int GetFilePartition() const { return filePartition_; }

  // ---- Groups and channels
  int GetGroupCount() const { return data_.GetGroupCount(); }
  CString GetGroupName(int group) const override { return data_.GetGroupName(group); }
  CString GetGroupUnit(int group) const { return data_.GetGroupUnit(group); }
  int GetGroupChannelCount(int group) const override { return data_.GetGroupChannelCount(group); }
  int GetGroupNumber(int group) const override { return data_.GetGroupNumber(group); }
  int GetGroupChannelNames(int group, int nameMode, int count, CString* names) const;
  int GetGroupChannelNamesByMode(int group, int count, CString* names) const;
  int GetGroupColors(int group, int count, int* colors) const;
  const CString& GetSerialNo() const { return serial_; }
  const CString& GetModel() const { return model_; }
  void GetFirstDate(int& year, int& month, int& day) const { data_.GetFirstDate(year, month, day); }
  void GetLastDate(int& year, int& month, int& day) const { data_.GetLastDate(year, month, day); }

  // ---- Tables and values
  int GetDailyTable(int group, int year, int month, int day, SSummationDailyTable& out) const {
    return data_.GetDailyTable(group, year, month, day, out);
  }
  int GetWeeklyTable(int group, int year, int month, int day, SSummationWeeklyTable& out) const {
    return data_.GetWeeklyTable(group, year, month, day, out);
  }
  int GetMonthlyTable(int group, int year, int month, SSummationMonthlyTable& out) const {
    return data_.GetMonthlyTable(group, year, month, out);
  }
  int GetYearlyTable(int group, int year, SSummationYearlyTable& out) const {
    return data_.GetYearlyTable(group, year, out);
  }
  static int GetRowCountOf(int period, int year, int month);
  // The slot's values of the period's rows, at most `count`; the number copied.
  int GetChannelSeries(int period, int year, int month, int day, int group, int slot, int count, double* out) const;
  int GetRowValues(int period, int year, int month, int day, int group, int row, int count, double* out) const;

  // ---- Conversion provider (the current group and period)
  int GetConversionRowCount() const;
  void GetOutputStart(int& year, int& month, int& day, int& hour, int& minute, int& second) const;
  void GetOutputStartText(CString& date, CString& time) const;
  void GetOutputEnd(int& year, int& month, int& day, int& hour, int& minute, int& second) const;
  void GetOutputEndText(CString& date, CString& time) const;
  // 1 when the row's day or month is held, else 0; CGException(E_FAIL) for a Weekly or Monthly
  // output date that is not a date from 1970.
  int GetConversionRow(int period, int row, int count, CString& date, CString& time, double* values) const;
  void GetPeriodName(CString& text) const;

  // ---- Export
  void MakeDefaultOutputName(CString& name) const;
  // The open conditions' folder and a separator appended, within 260 units.
  void AppendFolder(CString& path) const;
  void OnIntegrationDataTo();
  // 0 on success, -1 for a file type not 0-2, else the convertor's error code.
  int ConvertTo(const SSummationConvertSettings& settings);

  // ---- CGSummationDocPort
  CString GetModelText() const override { return model_; }
  CString GetSerialText() const override { return serial_; }
  int GetReportType() const override { return period_; }
  void GetRangeTexts(CString& startDate, CString& startTime, CString& stopDate, CString& stopTime) const override;
  CString GetChannelLabel(int group, int channel, int kind) const override;
  CString GetUnitText(int group) const override { return data_.GetGroupUnit(group); }
  int GetPeriodCount(int reportType) const override;
  bool GetPeriodRow(int reportType, int period, int count, CString& date, CString& time,
                    double* values) const override;

  // ---- IConvertSummationSource
  int GetFileTypeDefault() const override { return fileType_; }
  int GetRowsPerPart() const override { return filePartition_; }
  CString GetOutputName() const override;

  // ---- Load steps (public for the tests that drive them one by one)
  int ListSourceFiles(std::vector<CString>& reports, std::vector<CString>& integrationReports);
  bool SelectSource(std::vector<CString>& reports, std::vector<CString>& integrationReports);
  void KeepSameStemFiles();
  void ReadSourceFile(int index);
  void BuildGroupsFromDataFile(bool& dataFileGiven, bool& dataFileOpened);
  void ReadGroupsFromIntegrationFile(bool& dataFileGiven, bool& dataFileOpened);

 private:
  CString SourcePath(const CString& name) const;
  void SetOutputDate(int year, int month, int day, int hour) const;

  // A listed name as the newest-kind reader read it with no period: whether it parsed, and its
  // time, stem and code. The listing keeps them in the order it gives its names, so that the
  // choice that follows converts no name's time again.
  struct SListedName {
    CString name;
    bool parsed = false;
    int64_t time = 0;
    CString stem;
    CString code;
  };
  static void SortByNameTime(std::vector<CString>& names, CTSVSummationFileOprt& reader,
                             std::vector<SListedName>& listed);

  CGSummationData data_;
  std::vector<SListedName> listedReports_;
  std::vector<SListedName> listedIntegrationReports_;
  std::vector<CString> sourceFiles_;
  int currentGroup_ = 0;
  int channelNameMode_ = 0;
  int channelCount_ = 0;
  CString folder_;
  CString loadFolder_;
  CString openConditionText_;
  CString serial_;
  CString model_;
  int period_ = 0;
  int graphKind_ = 0;
  bool compare_ = false;
  int legendMode_ = 1;
  int date_[3] = {1990, 1, 1};
  int compareDate_[3] = {1990, 1, 1};
  int cursorColumn_ = 0;
  int compareCursorColumn_ = 0;
  int progressPosition_ = 0;
  int progressTotal_ = 0;
  CString newestFile_;
  std::unique_ptr<CTSVSummationFileOprt> reader_;
  // The start of the range the conversion writes: year, month, day, hour. The range queries set
  // it, the rows read it.
  mutable int outputDate_[4] = {1990, 1, 1, 0};
  int fileType_ = 1;
  int filePartition_ = 0x10000;
  int loadCode_ = 1;
};

}  // namespace ost
