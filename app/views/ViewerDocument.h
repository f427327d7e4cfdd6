// IViewerDocument: the shell's data document as the views over it reach it.
#pragma once

#include "platform/CString.h"

namespace ost {

class CDataDocAnalysisData;
class CDocumentAnalysis;
class CGDataDoc;
class ILearningRequest;

// The display and event documents (CViewerDocBase) implement it; the graph, sheet and file-facts
// views know their document by this class only.
class IViewerDocument {
 public:
  virtual ~IViewerDocument() = default;
  // The framework data document (null while there is none).
  virtual CGDataDoc* GetDataDoc() const = 0;
  virtual CString GetPathName() const = 0;
  // The document's analysis, the data it reads and its learning request (null without the
  // run's analysis engine or a data document).
  virtual CDocumentAnalysis* GetAnalysis() = 0;
  virtual CDataDocAnalysisData* GetAnalysisData() = 0;
  virtual ILearningRequest* GetLearningRequest() = 0;
};

}  // namespace ost
