// The statistics panel: for one section of a data document its bounds (two data numbers and two
// times) and, for every shown channel of the current group, the minimum, maximum, peak to peak,
// mean and RMS of the channel's valid samples inside the section. The section runs from cursor
// A to cursor B (notification 2) or over the print range (notification 362). A calculation of
// more than 50,000 samples runs under the progress dialog, which may cancel it: the rows from
// the one being computed on are then left empty.
//
// The progress state is shared with the progress dialog's thread under the holder's own lock;
// the destructor waits until no dialog polls the panel any more.
#pragma once

#include <cstdint>

#include "foundation/Progress.h"
#include "panels/LabelDigitals.h"
#include "platform/CString.h"
#include "ui/skin/Containers.h"
#include "ui/skin/SkinSheetColumns.h"

namespace ost {

class CGDataDoc;
class CGKtChannelData;
class CGKtChannelSetting;
class CGSkDynSheet;
class CGSkIntDigital;
class CGSkLabel;
class CGSkSMinMaxChannelLine;

using CGCalcDigitals = CZRSLabelDigitalsTmpl<CGSkSDigitals>;

// Framework ids of the panel and its parts.
inline constexpr int kCalcCtrlId = 1027;
inline constexpr int kCalcSheetId = 1028;
inline constexpr int kCalcMinColumnId = 1029;  // then MAX 1030, P-P 1031, Mean 1032, RMS 1033
inline constexpr int kCalcSectionLabelId = 1034;
inline constexpr int kCalcTitleBarId = 1035;
inline constexpr int kCalcStartNumberId = 1036;
inline constexpr int kCalcEndNumberId = 1037;
inline constexpr int kCalcStartElapsedId = 1038;
inline constexpr int kCalcEndElapsedId = 1039;
inline constexpr int kCalcStartTimeId = 1040;
inline constexpr int kCalcEndTimeId = 1041;

// The notifications the panel acts on.
inline constexpr int kCalcNotifyRecompute = 2;
inline constexpr int kCalcNotifyDateFormat = 280;
inline constexpr int kCalcNotifyTimeZone = 297;
inline constexpr int kCalcNotifyPrintRange = 362;

// Above this many samples (channels x data numbers) the calculation shows the progress dialog.
inline constexpr int64_t kCalcProgressThreshold = 50'000;

inline constexpr int kCalcColumnCount = 5;
inline constexpr int kCalcRowCount = 50;   // channel places of a group
inline constexpr int kCalcSheetRows = 100;  // rows the sheet is built with

// The five results of one channel, each with its status (0 valid, 3 nothing counted).
struct SCalcResult {
  double values[kCalcColumnCount] = {};
  int statuses[kCalcColumnCount] = {3, 3, 3, 3, 3};
};

class CGCalculateCtrl : public CGSkGroup, public CProgressHolderBase {
  CG_CLASS(CGCalculateCtrl, CGSkGroup)

 public:
  CGCalculateCtrl(CGCore* parent, int fontSize);
  ~CGCalculateCtrl() override;

  // Makes the section line and the sheet (`sheetWidth` wide, `sheetHeight` high) as children and
  // keeps them; once.
  void Build(int sheetWidth, int sheetHeight);

  void OnNotify(int code, void* data) override;
  void Layout() override;
  void ScalePrintLayout(int scale) override;

  void CalculateCursorSection(CGDataDoc* doc);
  void CalculatePrintRange(CGDataDoc* doc);
  void RefreshAbsoluteTimes(CGDataDoc* doc);
  // The text of the section line, the title line and one line per counted row, on the clipboard.
  void CopyToClipboard();
  // The same text, as it would go to the clipboard.
  void BuildCopyText(CString& text) const;

  void GetContentSize(int64_t& width, int64_t& height) const;
  void GetPrintContentSize(int64_t& width, int64_t& height) const;

  // The label switch of the five value columns (the document's two-value mode).
  void SetLabelMode(int on);

  // ---- Parts
  CGSkDynSheet* GetSheet() const { return sheet_; }
  CGCalcDigitals* GetColumn(int index) const;
  CGSkSMinMaxChannelLine* GetChannelLine() const { return channelLine_; }
  CGSkIntDigital* GetStartNumberField() const { return startNumber_; }
  CGSkIntDigital* GetEndNumberField() const { return endNumber_; }
  CGSkLabel* GetStartTimeLabel(bool elapsed) const { return elapsed ? startElapsed_ : startTime_; }
  CGSkLabel* GetEndTimeLabel(bool elapsed) const { return elapsed ? endElapsed_ : endTime_; }
  int64_t GetSectionStart() const { return sectionStart_; }
  int64_t GetSectionEnd() const { return sectionEnd_; }
  int GetVisibleChannels() const { return visibleChannels_; }

  // ---- The progress dialog's side
  void GetProgressRange(double& minimum, double& maximum) override;
  void GetProgressPosition(double& position) override;
  void GetProgressTitle(CString& text) override;
  void GetProgressMessage(CDC* dc, CFont* font, int width, CString& text) override;

  // ---- Locked accessors of the shared progress state
  void SetProgressPos(int position);
  int GetProgressPos();
  void SetProgressTotal(int total);
  int GetProgressTotal();
  void StepProgress();
  void SetProgressMessage(const CString& text);
  CString GetProgressMessageText();

  // ---- The statistics of one channel's streams over [a, b] (public for the tests); false on a
  // cancel seen between two steps (the result is then not to be used).
  bool CalcPointChannel(const CGKtChannelData& stream, int64_t a, int64_t b, SCalcResult& out);
  bool CalcMinMaxChannel(const CGKtChannelData& maxStream, const CGKtChannelData& minStream, int64_t a, int64_t b,
                         SCalcResult& out);

  // "hh:mm:ss.mmm" under one day, else the whole days, a blank and that.
  static CString FormatElapsed(int64_t seconds, int milliseconds);

 private:
  void FillChannelColumn(CGDataDoc& doc);
  void FillSectionNumbers(CGDataDoc& doc);
  void FillSectionTimes(CGDataDoc& doc);
  void UpdateTimeLabelVisibility(CGDataDoc& doc);
  void SetAbsoluteTimeLabel(CGDataDoc& doc, CGSkLabel* label, int64_t seconds, int milliseconds);
  void CalculateSheet(CGDataDoc& doc, bool withProgress);
  void ReadDocumentModes(CGDataDoc& doc);
  // A step: the position one on, then false when a cancel has been asked.
  bool Step();
  CString ColumnTitle() const;

  int fontSize_;
  CGSkDynSheet* sheet_ = nullptr;
  CGSkSMinMaxChannelLine* channelLine_ = nullptr;
  CGCalcDigitals* columns_[kCalcColumnCount] = {};
  CGSkIntDigital* startNumber_ = nullptr;
  CGSkIntDigital* endNumber_ = nullptr;
  CGSkLabel* startElapsed_ = nullptr;
  CGSkLabel* endElapsed_ = nullptr;
  CGSkLabel* startTime_ = nullptr;
  CGSkLabel* endTime_ = nullptr;
  CGPrimitive* sectionLine_[3] = {};  // the "Section" label and the two "-" labels

  int64_t sectionStart_ = -1;
  int64_t sectionEnd_ = -1;
  int64_t startSeconds_ = 0;
  int64_t endSeconds_ = 0;
  int startMs_ = 0;
  int endMs_ = 0;
  uint32_t dataKind_ = 0xFFFFFFFFu;
  int nameMode_ = -1;
  int visibleChannels_ = -1;

  // Shared with the progress dialog, under HolderLock().
  int progressPos_ = 0;
  int progressTotal_ = 0;
  CString progressMessage_;
};

}  // namespace ost
