// The frame's two analysis panels, the cursor-value panel (command 30506) and the statistics
// panel (command 30507), as floating panels of the main frame: made hidden with the frame, shown
// by their commands, hidden by Esc or their close box (which clears the frame's shown flag),
// destroyed with the frame. While they live they are the graph printout's panels and the
// statistics panel is the sheet printout's and the convertor's.
//
// Every display or event document carries two relays under its data document (ids 1072 and
// 1073) whose owners are the two panels' roots, so that each of the document's notifications
// reaches the panels with the document as its sender (AddPanelRelays).
#pragma once

#include <functional>
#include <memory>

#include "app/shell/FramePanel.h"
#include "panels/CalculateDialog.h"
#include "panels/CursorDialog.h"
#include "ui/framework/Root.h"

namespace ost {

class CGDataDoc;
class IGraphPrintPanel;

// A relay under a document: a notification without a sender is the document's own while a top
// data document exists (a document tells its views with no sender); otherwise the sender is
// passed as it came.
class CGPanelRelay : public CGRepeater {
  CG_CLASS(CGPanelRelay, CGRepeater)

 public:
  using CGRepeater::CGRepeater;
  void OnNotify(int code, void* data) override;
};

class CFrameCursorPanel : public IFramePanel {
 public:
  CFrameCursorPanel(HWND frame, std::function<void()> beforePress);
  HWND Window() const override { return dialog_.GetSafeHwnd(); }
  bool IsShownFlag() const override { return shown_; }
  void SetShownFlag(bool shown) override { shown_ = shown; }
  void Restore() override;
  void Notify(int code, CGDataDoc* doc) override;
  CCursorDialog& Dialog() { return dialog_; }

 private:
  HWND frame_;
  CCursorDialog dialog_;
  bool shown_ = false;
  bool placed_ = false;
};

class CFrameStatisticsPanel : public IFramePanel {
 public:
  CFrameStatisticsPanel(HWND frame, std::function<void()> beforePress);
  HWND Window() const override { return dialog_.GetSafeHwnd(); }
  bool IsShownFlag() const override { return dialog_.IsShownFlag(); }
  void SetShownFlag(bool shown) override { dialog_.SetShownFlag(shown); }
  void Restore() override;
  void Notify(int code, CGDataDoc* doc) override { dialog_.NotifyRoot(code, doc); }
  // The statistics between the cursors of the document (none: the empty panel titled alone).
  void OpenForDocument(CGDataDoc* doc, HWND view) override;
  CCalculateDialog& Dialog() { return dialog_; }

 private:
  HWND frame_;
  bool placed_ = false;
  CCalculateDialog dialog_;
};

// Both panels of one frame; while they live they are the ones the documents' relays, the graph
// and sheet printouts and the convertor reach.
class CFrameAnalysisPanels {
 public:
  CFrameAnalysisPanels(HWND frame, std::function<void()> beforePress);
  ~CFrameAnalysisPanels();
  CFrameAnalysisPanels(const CFrameAnalysisPanels&) = delete;
  CFrameAnalysisPanels& operator=(const CFrameAnalysisPanels&) = delete;

  CFrameCursorPanel& Cursor() { return cursor_; }
  CFrameStatisticsPanel& Statistics() { return statistics_; }
  // Every panel's root hears the code with the top data document (shown or not).
  void NotifyAll(int code, CGDataDoc* top);
  // After a switch of the UI language: the statistics again between the top document's cursors
  // and titled in the new language, then the switch itself.
  void OnLanguageChanged(CGDataDoc* top);

 private:
  class CCursorPrint;
  class CStatisticsPrint;
  CFrameCursorPanel cursor_;
  CFrameStatisticsPanel statistics_;
  std::unique_ptr<CCursorPrint> cursorPrint_;
  std::unique_ptr<CStatisticsPrint> statisticsPrint_;
};

// The panels of the frame that lives (null: none).
CFrameAnalysisPanels* GetFrameAnalysisPanels();
// The two relays of a data document, owned by the living frame's panel roots (no owner without
// one); once per document.
void AddPanelRelays(CGDataDoc& doc);

}  // namespace ost
