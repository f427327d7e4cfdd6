// The shell's documents of data files and the template that lists several extensions.
//
// CViewerDocBase is the host of one framework data document (CGDataDoc), made when the shell's
// document is made and taking over the document number, host name and link-file path the
// application holds for the next document (then cleared there, so only the first document made
// afterwards gets them). It hands the open, save, path and modified questions to and from the
// data document. CViewerDoc is the display document of template 141: the commands of its menu
// and their states. CKtvwDefaultDoc is the document of the first template: it takes any file no
// other template claims and refuses to open it.
#pragma once

#include <memory>

#include "app/shell/PendingDocument.h"
#include "app/views/ViewerDocument.h"
#include "model/document/CommonDoc.h"
#include "platform/frame/DocManager.h"

namespace ost {

class CGDataDoc;
class CDocumentAnalysis;
class CDataDocAnalysisData;
class CAnalysisLearningRequest;
class CAnalysisWorkFolder;
class IAnalysisEngine;
class ILearningRequest;

// The analysis engine and work folder of the run, which each document's analysis uses; until
// the late start-up steps set them, documents have no analysis.
void SetDocumentAnalysisRuntime(IAnalysisEngine* engine, const CAnalysisWorkFolder* workFolder);

class CViewerDocBase : public CDocument, public IHostDocument, public IViewerDocument {
 public:
  explicit CViewerDocBase(SPendingDocument& pending);
  ~CViewerDocBase() override;

  CGDataDoc* GetDataDoc() const override { return data_.get(); }
  // The document's one analysis and its learning request, made on first use (null without the
  // run's engine or a data document).
  CDocumentAnalysis* GetAnalysis() override;
  // The data the analysis reads (its progress sink), made with it.
  CDataDocAnalysisData* GetAnalysisData() override { return GetAnalysis() ? analysisData_.get() : nullptr; }
  ILearningRequest* GetLearningRequest() override;

  // The data document's load; a load that ran out of memory answers false with the
  // application's out-of-memory flag set.
  bool OnOpenDocument(const CString& path) override;
  // The data document is closed and destroyed, then its batch group given up when no other
  // open document belongs to it.
  void OnCloseDocument() override;
  bool SaveModified() override;

  // From the shell: forwarded to the data document, which stores and splits the path and
  // hands it back here (IShellDocument), where it is kept.
  void SetPathName(const CString& path, bool addToRecent) override;
  CString GetPathName() const override { return CDocument::GetPathName(); }
  bool IsModified() const override { return CDocument::IsModified(); }
  void SetModifiedFlag(bool modified) override { CDocument::SetModifiedFlag(modified); }
  bool DoSave(const char16_t* path) override;
  bool IsRecentAllowed() const override { return addToRecent_ != 0; }
  int GetAddToRecent() const { return addToRecent_; }
  void SetAddToRecent(int flag) { addToRecent_ = flag; }

 private:
  std::unique_ptr<CGDataDoc> data_;
  std::unique_ptr<CDataDocAnalysisData> analysisData_;
  std::unique_ptr<CDocumentAnalysis> analysis_;
  std::unique_ptr<CAnalysisLearningRequest> learning_;
  bool forwarding_ = false;
  int addToRecent_ = 1;
};

// The display data document: the commands of menu 141 and their states.
class CViewerDoc : public CViewerDocBase {
 public:
  using CViewerDocBase::CViewerDocBase;
  // Opens as the base does, then tells of a file whose status is abnormal (error 76); the
  // document stays open.
  bool OnOpenDocument(const CString& path) override;
  bool OnCmdMsg(UINT id) override;
  void OnUpdateCmdUI(CCmdUI& ui) override;
  // Whether the document handles the command (its menu item is then never disabled for want of
  // a handler).
  static bool HandlesCommand(UINT id);
};

class CKtvwDefaultDoc : public CDocument {
 public:
  explicit CKtvwDefaultDoc(SPendingDocument& pending);
  // The number a parent gave is reported closed when the document goes.
  ~CKtvwDefaultDoc() override;
  bool OnOpenDocument(const CString&) override { return false; }
  uint32_t DocumentNumber() const { return number_; }

 private:
  uint32_t number_;
};

// A template whose filter extension lists several extensions joined by ';'.
class CMultiExtDocTemplate : public CDocTemplate {
 public:
  using CDocTemplate::CDocTemplate;
  EMatchConfidence MatchDocType(const CString& path, CDocument*& match) override;
};

}  // namespace ost
