// The views' AI Analyze Function command.
#include "app/commands/AiAnalyzeCommand.h"

#include "app/documents/ViewerDoc.h"
#include "model/analysis/DataDocAnalysisData.h"
#include "model/document/DataDoc.h"
#include "panels/AIanalyzeDlg.h"

namespace ost {

// Answers IDCANCEL without opening the dialog unless the host document is a viewer document that
// holds this very data document and has an analysis.
int CFrameAiAnalyzeDialog::DoModal(CGZRRoot& root, CGDataDoc& doc) {
  auto* shell = dynamic_cast<CViewerDocBase*>(doc.GetHostDocument());
  CDocumentAnalysis* analysis = shell && shell->GetDataDoc() == &doc ? shell->GetAnalysis() : nullptr;
  if (!analysis) return IDCANCEL;
  CAIanalyzeDlg dialog(root.GetHostWindow(), doc, *analysis);
  CDataDocAnalysisData* data = shell->GetAnalysisData();
  if (data) {
    CGAIanalyzeRoot* screen = dialog.GetAnalyzeRoot();
    data->SetProgressSink([screen](int percent) { screen->SetRowProgress(percent); });
  }
  const int result = dialog.DoModalAndReport();
  // The sink holds a pointer obtained from the local dialog, so it must be removed before the
  // dialog is destroyed on return.
  if (data) data->SetProgressSink(nullptr);
  return result;
}

}  // namespace ost
