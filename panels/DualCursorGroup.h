// The cursor information of the superimposed display: one group per source (the base file and
// the superimposed file), each with the data numbers and times of cursors A and B, their
// differences, and for every channel of the source's display group the values at both cursors
// and B-A. The data numbers come from the superimposed graph (the sample of the source nearest
// to the cursor time within half a time step, or none); typing one moves that cursor. Both
// groups copy as one tab-separated text.
#pragma once

#include <cstdint>

#include "panels/CursorCtrl.h"
#include "platform/CString.h"
#include "ui/skin/Containers.h"

namespace ost {

class CGDataDoc;
class CGDualDoc;
class CGDualGraphRoot;
class CGSkButtonLabel;
class CGSkDigitalVolume;
class CGSkDynSheet;
class CGSkIntDigital;
class CGSkSMinMaxChannelLine;
class CGSkSpanLabel;
class CGTimeLabelManager;
class CGZRGroupData;

// Element ids of source 0; source 1 adds 10.
inline constexpr int kDualInfoTitleId = 1026;
inline constexpr int kDualInfoNumberCaptionId = 1027;
inline constexpr int kDualInfoTimeCaptionId = 1028;
inline constexpr int kDualInfoCursorAId = 1029;
inline constexpr int kDualInfoCursorBId = 1030;
inline constexpr int kDualInfoDifferenceId = 1031;
inline constexpr int kDualInfoValueAId = 1032;
inline constexpr int kDualInfoValueBId = 1033;
inline constexpr int kDualInfoValueDiffId = 1034;
inline constexpr int kDualInfoSheetId = 1035;
inline constexpr int kDualInfoSourceIdStep = 10;

// The superimposed graph root that shows the document (null when it has none).
CGDualGraphRoot* FindDualGraphRoot(const CGDualDoc* document);

class CGCursorInfoGroup : public CGSkGroup {
  CG_CLASS(CGCursorInfoGroup, CGSkGroup)

 public:
  CGCursorInfoGroup(CGCore* parent, int fontSize);
  // The grid, the sheet and its columns for source 0 or 1; once.
  void Build(int source);

  void Layout() override;
  void ScalePrintLayout(int scale) override;
  // After the sheet has laid itself out on paper: its channel column at half its width, as the
  // grid's left column, so that the three value columns fit the printed width.
  void ScalePrintLayoutAll(int scale) override;

  // A notification of the superimposed document for this group's source.
  virtual void Notify(int code, int source, CGDualDoc* document);
  virtual void ApplyFont();
  // Appends the group's copy text; the number of characters written (0 without document or
  // without its source).
  virtual int64_t GetCopyText(int source, CString& out) const;

  void RefreshAll();
  void RefreshCursors();
  void FillCursorNumbers(int source, CGDualDoc* document, bool print);
  void FillCursorTimes(int source, CGDualDoc* document, bool print);
  void FillCursorValues(int source, CGDualDoc* document, bool print);
  // The value-changed handlers of the number fields: cursor A (which 0) or B (1) moves to the
  // data number of this group's source.
  void MoveCursor(int which, int64_t dataNumber);
  void SetTitle(int source);

  void SetSource(int source, CGDualDoc* document);
  void GetSource(int& source, CGDualDoc*& document) const;
  const CGZRGroupData* GetSourceGroup(const CGDataDoc* doc) const;
  // Width and height on paper at the print scale (0 and 0 without document or source).
  void GetPrintContentSize(int64_t& width, int64_t& height) const;
  // The height of the grid above the sheet at the current font size mode.
  static int GridHeight();
  // The panel's font size, for the grid, the sheet's rows and the texts.
  void SetPanelFontSize(int fontSize) { fontSize_ = fontSize; }

  CGDualDoc* GetDocument() const { return document_; }
  int GetSourceIndex() const { return sourceIndex_; }
  CGSkDynSheet* GetSheet() const { return sheet_; }
  CGSkSMinMaxChannelLine* GetChannelLine() const { return columns_.channelLine; }
  CGCursorAlarmValues* GetValueColumn(int which) const { return which ? columns_.valueB : columns_.valueA; }
  CGSkSCursorDigitals* GetDifferenceColumn() const { return columns_.valueDiff; }
  // 0 cursor A, 1 cursor B, 2 the difference.
  CGIntDigital* GetNumberField(int which) const;
  CGTimeLabelManager* GetTimeManager(int which) const { return which ? band_.timeB : band_.timeA; }
  CGSkSpanLabel* GetDifferenceTime() const { return band_.timeDiff; }
  CGSkButtonLabel* GetTimeCaption() const { return band_.timeCaption; }
  bool IsMinMax() const { return minMax_; }

 private:
  CGDataDoc* SourceDoc() const;
  const CGZRGroupData* SourceGroup() const;
  // Whether the cursors of the source can be read: the source with data and a group with
  // channels.
  bool CanReadCursors(int source, CGDualDoc* document) const;
  void CursorDataNos(int source, CGDualDoc* document, bool print, int64_t& na, int64_t& nb) const;
  void SetupColumns(const CGDataDoc* doc, const CGZRGroupData* group);
  int Id(int base) const { return base + sourceIndex_ * kDualInfoSourceIdStep; }

  int fontSize_;
  CGDualDoc* document_ = nullptr;
  int sourceIndex_ = 0;
  bool minMax_ = false;
  SCursorBand band_;
  CGSkDynSheet* sheet_ = nullptr;
  SCursorColumns columns_;
};

class CGDualCursorGroup : public CGSkGroup {
  CG_CLASS(CGDualCursorGroup, CGSkGroup)

 public:
  CGDualCursorGroup(CGCore* parent, int fontSize);
  // The two information groups, built for source 0 and 1; once.
  void Build();

  void Layout() override;
  void OnNotify(int code, void* data) override;
  void ScalePrintLayout(int scale) override;

  // The height the dialog gives one information group.
  static int GetGroupHeight();
  void GetPrintContentSizes(int64_t& w0, int64_t& h0, int64_t& w1, int64_t& h1) const;
  void SetSheetPrintOption(int value);
  void RefreshForPrint(bool print, CGDualDoc* document);
  void CopyToClipboard();
  // Both groups' copy text, source 0's first.
  void BuildCopyText(CString& text) const;

  CGCursorInfoGroup* GetInfoGroup(int source) const;
  void SetPanelFontSize(int fontSize);

 private:
  int fontSize_;
  CGCursorInfoGroup* groups_[2] = {nullptr, nullptr};
};

}  // namespace ost
