// CDataDocDualSource: a data document as a source of the superimposed display, answering the
// superimposed display's questions (settings/DualDocument.h) from the document: its folder and
// files (the file blocks that are not gap placeholders, in chain order), display or event data,
// its display groups with their names and channels, and its current group. The adapter does
// not own the document, which must outlive it.
#pragma once

#include "settings/DualDocument.h"

namespace ost {

class CGDataDoc;

class CDataDocDualSource : public IDualSourceDoc {
 public:
  explicit CDataDocDualSource(CGDataDoc& doc) : doc_(doc) {}

  CString GetFolder() const override;
  std::vector<CString> GetFileNames() const override;
  bool IsDisplayData() const override;
  bool GetGroupInfo(int group, CString& name, bool& hasChannels) const override;
  int GetCurrentGroupIndex() const override;

  CGDataDoc& GetDocument() const { return doc_; }

 private:
  CGDataDoc& doc_;
};

}  // namespace ost
