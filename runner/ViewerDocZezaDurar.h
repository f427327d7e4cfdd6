// CViewerDocZezaDurar: the runner's document of a display or event data file: the viewer's
// document base (its data document, load, close and batch-group hand-back) under a class of its
// own, so that the runner's templates and tasks tell it from the viewer's documents. It takes no
// pending document hand-over: the runner opens files only from its task file.
#pragma once

#include "app/documents/ViewerDoc.h"

namespace ost {

class CViewerDocZezaDurar : public CViewerDocBase {
 public:
  CViewerDocZezaDurar() : CViewerDocBase(NoPendingDocument()) {}

 private:
  static SPendingDocument& NoPendingDocument() {
    static SPendingDocument none;
    return none;
  }
};

}  // namespace ost
