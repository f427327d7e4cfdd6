// The learning-model window as one of the main frame's floating panels: made hidden with the
// frame, shown by command 30562 for the active data document and its view, hidden by Cancel,
// Esc or its close box (which clear the frame's shown flag). It is also the dialog the views'
// handling of the logging program's answers reaches (its status panel, the request's reply
// address, resetting and closing it), and it finds each document's analysis through the shell
// document that hosts it.
#pragma once

#include <functional>

#include "app/commands/ViewCommands.h"
#include "app/views/ZrView.h"
#include "panels/LearningModelDialog.h"

namespace ost {

class CFrameLearningModelPanel : public IFramePanel, public ILearningModelHost, public ILearningModelDialog {
 public:
  // `activeDoc` answers the frame's active data document.
  CFrameLearningModelPanel(HWND frame, std::function<CGDataDoc*()> activeDoc);
  ~CFrameLearningModelPanel() override;

  // IFramePanel
  HWND Window() const override { return dialog_.GetSafeHwnd(); }
  bool IsShownFlag() const override { return shown_; }
  void SetShownFlag(bool shown) override { shown_ = shown; }
  void Restore() override;
  void Notify(int code, CGDataDoc* doc) override;
  void OpenForDocument(CGDataDoc* doc, HWND view) override;

  // ILearningModelHost
  CGDataDoc* GetActiveDataDoc() const override { return activeDoc_ ? activeDoc_() : nullptr; }
  CDocumentAnalysis* GetAnalysis(CGDataDoc& doc) override;
  void ClearOpenFlag() override { shown_ = false; }
  HWND GetMainWindow() const override { return frame_; }
  void OnReflectRequested(CGDataDoc& doc) override;

  // ILearningModelDialog
  void SetBusyShown(bool shown) override;
  uint64_t GetRequestSender() const override;
  void ResetResult() override;
  void Close() override;

  // The window forgets a document that is closing.
  void DocumentClosing(const CGDataDoc* doc);
  CCreateLearningModelExDialog& Dialog() { return dialog_; }

 private:
  HWND frame_;
  std::function<CGDataDoc*()> activeDoc_;
  CCreateLearningModelExDialog dialog_;
  bool shown_ = false;
};

}  // namespace ost
