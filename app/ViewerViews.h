// The views of the shell's child frames until the display screens are hosted: the least root
// view base, the display document's view listing the file's facts, and the empty default view.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "platform/frame/DocManager.h"
#include "platform/frame/FrameLook.h"

namespace ost {

class CDC;
class CViewerDoc;

class CZrViewBase : public CView {
 public:
  virtual void OnDraw(CDC& dc, const RECT& content, const SFrameLook& look) {}
  // The child frame's title.
  virtual CString GetWindowTitle() const { return CString(); }
};

// Titled as the document's graph window; lists the file name, device type, channel and data
// counts and the first and last data times.
class CFileFactsView : public CZrViewBase {
 public:
  explicit CFileFactsView(CViewerDoc& doc) : doc_(doc) {}
  void OnDraw(CDC& dc, const RECT& content, const SFrameLook& look) override;
  CString GetWindowTitle() const override;
  // The lines below the title.
  std::vector<CString> FactLines() const;

 private:
  CViewerDoc& doc_;
};

}  // namespace ost
