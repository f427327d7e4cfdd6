// The views' "&AI Analyze Function..." (32982): the AI analysis screen over the view's document,
// run modally over the view's window with the document's analysis, its row bar fed by the
// document's evaluation progress; message 43 after a run with errors.
#pragma once

#include "app/views/ZrView.h"

namespace ost {

class CFrameAiAnalyzeDialog : public IAiAnalyzeDialog {
 public:
  int DoModal(CGZRRoot& root, CGDataDoc& doc) override;
};

}  // namespace ost
