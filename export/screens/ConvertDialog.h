// The Convert dialog (template 203, "Convert"): what part of a data document, one of its lists,
// its statistics or an integration document's periods goes into which file.
//
//   CConvertDialog dialog(owner, kind);             // kind 0 data, 1-8 the lists, 9 integration
//   dialog.SetChannelNameMode(mode);
//   dialog.InitForDataDoc(kind, &doc);              // or InitForSummationDoc(&source)
//   dialog.SetTitle(caption);
//   while (dialog.DoModal() == IDOK) { dialog.GetRequest(request); ... }
//
// The dialog collects the choices into an SConvertParam and checks nothing: the callers check the
// output path and run the convertor, showing the same dialog again (its widgets keep every value)
// after a refusal or a failure. It answers the document's IConvertDialog, GetRequest handing the
// record over with the File Partition field's bounds as settingA and settingB.
//
// The root (CGConvertRoot) is built by the constructor. Kind 0 shows the range section (Start,
// End, Step, groups or channels, header items, additional information); every kind the output
// section (File Type, File Partition, File) and OK / Cancel; the window of kinds 1-9 is 175 pixels
// lower in the Normal font size mode. A path too long for the field (259 units) that the "..."
// dialog or a file type change would make is refused: the path stays as it was.
#pragma once

#include <cstdint>
#include <vector>

#include "model/document/DocumentCommands.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/Root.h"

namespace ost {

class CGDataDoc;
class CGKtDefaultChSetting;

// The units a path field holds, its terminating zero not counted.
inline constexpr int kConvertPathUnits = 259;
inline constexpr int kConvertChannelTable = 12200;

// Framework ids of the screen's widgets.
inline constexpr int kConvStartId = 1025;
inline constexpr int kConvStartTimeId = 1026;
inline constexpr int kConvEndId = 1027;
inline constexpr int kConvEndTimeId = 1028;
inline constexpr int kConvStepId = 1029;
inline constexpr int kConvModeId = 1030;
inline constexpr int kConvRangeSectionId = 1031;
inline constexpr int kConvGroupRowId = 1032;
inline constexpr int kConvFirstGroupId = 1033;
inline constexpr int kConvLastGroupId = 1034;
inline constexpr int kConvChannelRowId = 1038;
inline constexpr int kConvFirstChannelId = 1039;
inline constexpr int kConvLastChannelId = 1040;
inline constexpr int kConvFileTypeId = 1041;
inline constexpr int kConvPartitionId = 1042;
inline constexpr int kConvAdditionalId = 1043;
inline constexpr int kConvPathId = 1044;
inline constexpr int kConvPartitionLabelId = 1045;
// Ids the framework does not fix: the output section, the button bar and its buttons, "Select"
// and "...".
inline constexpr int kConvOutputSectionId = 1090;
inline constexpr int kConvButtonBarId = 1091;
inline constexpr int kConvOkId = 1092;
inline constexpr int kConvCancelId = 1093;
inline constexpr int kConvSelectHeaderId = 1094;
inline constexpr int kConvBrowseId = 1095;

// What the screen fills and the convertors take.
struct SConvertParam {
  int64_t start = 0;
  int64_t end = 0;
  int32_t step = 0;
  int16_t selectionMode = 0;  // 0 by groups, 1 by channels
  int16_t firstGroup = 0;     // 1-200
  int16_t lastGroup = 0;
  int16_t firstChannel = 0;  // 1-based channel index
  int16_t lastChannel = 0;
  int16_t fileType = 0;  // 0 .xls, 1 .xlsx, 2 text
  int16_t additionalInfo = 0;  // 0 none, 1 with alarms and messages, 2 with alarms
  int32_t rowsPerPart = 0;
  int64_t partitionMin = 0;
  int64_t partitionMax = 0;
  CString outputPath;  // at most kConvertPathUnits units
};

// What the screen reads of an integration document.
class IConvertSummationSource {
 public:
  virtual ~IConvertSummationSource() = default;
  virtual int GetFileTypeDefault() const = 0;
  virtual int GetRowsPerPart() const = 0;
  // The file name the conversion proposes, without a folder or an extension.
  virtual CString GetOutputName() const = 0;
};

// The header item selection dialog for a document; it stores the chosen items in the document.
class IHeaderSelectDialog {
 public:
  virtual ~IHeaderSelectDialog() = default;
  virtual int Run(HWND owner, CGDataDoc& doc) = 0;
};
// The process-wide dialog (not owned); null: "Select" does nothing.
void SetHeaderSelectDialog(IHeaderSelectDialog* dialog);

// The extension of a file type: ".xls" for 0, ".txt" for 2, ".xlsx" for any other value.
CString ConvertExtensionOf(int fileType);
// The name suffix of a conversion kind (".Alarm" for 1 ...); empty for 0, 9 and others.
const char16_t* ConvertSuffixOf(int kind);
// The largest rows per part of an .xlsx data conversion of `channels` channels: 2,097,142 over the
// weight of one row (0.3 + 0.1 a channel, 0.2 with the file kind's bit 2, more with the additional
// information), rounded.
int EstimateConvertMaxRows(int channels, bool wideKind, int additionalInfo);

class CGConvertRoot : public CGSkRoot {
  CG_CLASS(CGConvertRoot, CGSkRoot)

 public:
  explicit CGConvertRoot(CGCore* parent);

  void Build() override;
  // The positions of the font size mode; the range section hidden for every kind but 0.
  void Layout() override;
  int SetFontSize(int size) override;

  void SetKind(int kind) { kind_ = kind; }
  int GetKind() const { return kind_; }
  // Keeps the document (not owned) and copies its channel table.
  void AttachDocument(CGDataDoc* doc);
  CGDataDoc* GetDocument() const { return doc_; }
  void SetFileType(int type) { fileType_ = type; }
  int GetFileType() const { return fileType_; }
  const CString& GetOutputPath() const { return outputPath_; }

  void SetConvertParam(int kind, const SConvertParam& param);
  void GetConvertParam(int kind, SConvertParam& param) const;
  // Clears the header items the document's last file cannot fill.
  void LimitHeaderItems();
  // The time text of a data number beside Start and End.
  CString FormatDataNoTime(int64_t dataNumber) const;

  // ---- Reactions (the widgets' handlers call them; tests may too)
  void OnRangeEntered(int id);
  void OnStepEntered();
  void OnGroupEntered();
  void OnModeChanged();
  void OnChannelButton(int id);
  void OnFileTypeChanged();
  void OnAdditionalChanged();
  void OnSelectHeader();
  void OnBrowse();
  void UpdatePartitionRange();

  CGPrimitive* Widget(int id) const;
  // The Additional Information list's active value set: 0 {0, 1}, 1 {0, 2}.
  int GetAdditionalValueSet() const;

 private:
  void ShowChannelButton(int id, int index);
  void SetOutputPath(const CString& path);
  int ValueOf(int id) const;
  void SetPartitionRange(int minimum, int maximum, bool enabled);
  void SwitchValueSet(bool oneGroup);

  CString outputPath_;
  int channelCount_ = 0;
  std::vector<const CGKtDefaultChSetting*> channels_;
  int kind_ = 0;
  int fontSize_;
  int fileType_ = -1;
  CGDataDoc* doc_ = nullptr;
};

class CConvertDialog : public CDialog, public IConvertDialog {
 public:
  CConvertDialog(HWND parent, int kind);
  ~CConvertDialog() override;

  // The process-wide channel label mode of the screen and the channel selection.
  void SetChannelNameMode(int mode);
  static int GetChannelNameMode();
  void InitForDataDoc(int kind, CGDataDoc* doc);
  void InitForSummationDoc(const IConvertSummationSource* source);
  void SetTitle(const char16_t* text);

  int DoModal() override { return CDialog::DoModal(); }
  void GetConvertParam(int kind, SConvertParam& param) const;
  void SetConvertParam(int kind, const SConvertParam& param);
  // The record as the document's conversion takes it: step as passedValue, the File Partition
  // field's bounds as settingA and settingB.
  void GetRequest(SConvertRequest& request) override;

  CGConvertRoot* GetConvertRoot() const { return root_; }
  int GetKind() const { return kind_; }

 protected:
  bool OnInitDialog() override;

 private:
  CGConvertRoot* root_;
  SConvertParam param_;
  CString caption_;
  int kind_;
};

// What a document's host hands its convert command: a dialog of the kind with its title and, for
// kind 0, the channel name mode.
IConvertDialog* MakeConvertDialog(HWND owner, CGDataDoc& doc, int kind, int nameMode, unsigned titleId);

}  // namespace ost
