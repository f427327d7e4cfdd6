// CDataDocAnalysisData: what a loaded data document gives its analysis - the data count, the
// channels of the display groups' places, the samples, and the 200 analysis result channels
// that the channel manager keeps after the file's channels.
#pragma once

#include <functional>

#include "model/analysis/DocumentAnalysis.h"
#include "model/document/DataDoc.h"

namespace ost {

class CDataDocAnalysisData : public IAnalysisData {
 public:
  explicit CDataDocAnalysisData(CGDataDoc& doc) : doc_(doc) {}

  // Where the evaluation's progress goes (the analysis screen's indicator); none by default.
  void SetProgressSink(std::function<void(int)> sink) { progress_ = std::move(sink); }

  int64_t GetDataCount() const override { return doc_.GetDataCount(); }
  int GetTotalChannelCount() const override { return doc_.GetTotalChannelCount(); }
  int GetPlaceChannel(int group, int place) const override;
  void GetValue(int channel, int64_t row, double& value, int& status) const override;
  void SetResultValue(int resultChannel, int64_t row, double value, int status) override;
  void SetResultSelectable(int resultChannel, bool selectable) override;
  void SetProgress(int percent) override {
    if (progress_) progress_(percent);
  }
  void ShowError(int code) override;
  std::string GetDocumentFolder() const override;
  std::string GetDownloadFolder() const override;
  int GetRowGroup(int row) const override { return doc_.GetAnalysisRowGroup(row); }
  void SetRowGroup(int row, int group) override { doc_.SetAnalysisRowGroup(row, group); }
  CString GetRowModel(int row) const override { return doc_.GetAnalysisRowModel(row); }
  void SetRowModel(int row, const CString& name) override { doc_.SetAnalysisRowModel(row, name); }
  int GetRowState(int row) const override { return doc_.GetAnalysisRowState(row); }
  void SetRowState(int row, int state) override { doc_.SetAnalysisRowState(row, state); }

  // The analysis result channel i (0-199), or null when the document has none.
  CGKtDefaultChSetting* GetResultChannel(int i) const;

 private:
  CGDataDoc& doc_;
  std::function<void(int)> progress_;
};

// Places or removes the document's 200 analysis result channels in its display groups: a result
// channel whose state is not 1 (shown) leaves every group; a shown one that its group does not
// hold yet takes the group's first free place (none: it stays out) with the default display
// of a new channel.
void ApplyAnalysisChannels(CGDataDoc& doc, const CDocumentAnalysis& analysis);

}  // namespace ost
