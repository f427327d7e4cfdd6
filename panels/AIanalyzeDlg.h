// "AI Analyzer" (dialog 226): the 200 analysis channels of a data document, each with its target
// group, its learning model and its status, and "Execute", which stores the rows into the
// document's analysis, checks each row and analyses those that need it, with the progress of
// all rows (bar 2010) and of the row being analysed (bar 2011, moved by the document's
// evaluation). "Close" leaves the document as it was. After the dialog has ended, message 43
// tells of rows whose model was missing, refused or had more tags than the group channels.
//
// The rows stay in the document's analysis (its result groups, models and states); the screen
// shows a copy of them while it is open.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/CString.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/Root.h"

namespace ost {

class CGDataDoc;
class CDocumentAnalysis;
class CGSAnaLabelValues;
class CGSheetArray;

inline constexpr int kAiTemplateId = 226;
inline constexpr unsigned kAiTitleText = 1440;  // "AI Analyzer"
inline constexpr int kAiRows = 200;
inline constexpr SIZE kAiExtent{760, 470};
inline constexpr int kAiProgressPanelId = 2007;
inline constexpr int kAiProgressTextId = 2008;
inline constexpr int kAiAllBarId = 2010;
inline constexpr int kAiRowBarId = 2011;
inline constexpr int kAiSheetId = 2100;
inline constexpr int kAiGroupColumnId = 2000;
inline constexpr int kAiModelGroupId = 2012;
inline constexpr int kAiModelColumnId = 2004;
inline constexpr int kAiModelButtonId = 2002;
inline constexpr int kAiStatusColumnId = 2006;
inline constexpr int kAiButtonBarId = 2013;
inline constexpr int kAiExecuteId = 2014;
inline constexpr int kAiCloseId = 2015;
inline constexpr int kAiErrorStatus = 43;

// Chooses a model for a row: IDOK with `chosen` set, else IDCANCEL. The screen runs the "AI
// Model" dialog unless a chooser is given.
using AiModelChooser = std::function<int(const std::string& folder, const CString& current, CString& chosen)>;

class CGAIanalyzeRoot : public CGSkRoot {
  CG_CLASS(CGAIanalyzeRoot, CGSkRoot)

 public:
  CGAIanalyzeRoot(CGCore* parent, CGDataDoc& doc, CDocumentAnalysis& analysis);

  void Build() override;
  void Layout() override;

  // The rows from the document's analysis.
  void LoadRows();
  // Execute: store, check, analyse, regroup; true when a row ends with 100 or 101.
  bool OnExecute();
  // The "..." of the current row.
  void OnSelectModel();
  // The current row's target group changed.
  void OnTargetGroupChanged();

  const std::string& GetModelFolder() const { return folder_; }
  void SetModelChooser(AiModelChooser chooser) { chooser_ = std::move(chooser); }
  // The row bar's position (the document's evaluation moves it).
  void SetRowProgress(int percent);

  int GetRowGroup(int row) const;
  void SetRowGroup(int row, int group);
  CString GetRowModel(int row) const;
  void SetRowModel(int row, const CString& name);
  int GetRowStatus(int row) const;
  void SetRowStatus(int row, int status);
  // Rows analysed by the last Execute, in order; and whether the progress panel was shown.
  const std::vector<int>& GetAnalysedRows() const { return analysed_; }
  // True while Execute runs: the screen's other actions wait.
  bool IsBusy() const { return busy_; }
  bool WasProgressShown() const { return progressShown_; }
  CGPrimitive* Control(int id) const;
  CGSheetArray* Column(int id) const;

 protected:
  bool CreateBackBuffer(CDC* paintDC, SIZE size) override;

 private:
  bool RunExecute();

  CGDataDoc& doc_;
  CDocumentAnalysis& analysis_;
  std::string folder_;
  AiModelChooser chooser_;
  std::vector<int> analysed_;
  bool progressShown_ = false;
  bool busy_ = false;
};

class CAIanalyzeDlg : public CDialog {
 public:
  CAIanalyzeDlg(HWND owner, CGDataDoc& doc, CDocumentAnalysis& analysis);
  ~CAIanalyzeDlg() override;

  CGAIanalyzeRoot* GetAnalyzeRoot() const { return root_.get(); }
  // Execute and end with IDOK.
  void Execute();
  // After the run: message 43 when a row ended with an error.
  int DoModalAndReport();

 protected:
  bool OnInitDialog() override;
  // The close box waits while Execute runs.
  void OnCancel() override;

 private:
  std::unique_ptr<CGAIanalyzeRoot> root_;
  bool errors_ = false;
};

}  // namespace ost
