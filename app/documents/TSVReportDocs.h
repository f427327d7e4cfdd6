// The shell's documents of the tab-separated report files, one per template:
//
//   138 CKtvwTSVManualDoc          "Manual File(*.tmn)"        .tmn .kam       CGRMCManualDoc
//   139 CKtvwTSVReportDoc          "Report File(*.tre)"        .tre .kar .rbi  CGRMCReportDocument
//   146 CKtvwTSVTRIntegrationDoc   "TRIntegration File(*.tri)" .tri            CGTRIntegrationDocument
//   147 CKtvwTSVDemandReportDoc    "DemandReport File(*.dre)"  .dre            CGDemandReportDocument
//
// Each owns its framework document (made with the document, null when that failed) and the view
// of its child frame, which goes before the framework document its screen lies under. Opening
// reads the file through the framework document; closing stores its profile values. The
// documents are never modified: Save Display Setting (57603) is always disabled. The manual-
// sample and report documents hand their framework document the 22 screen-text ids and the
// header items their screens show ({0}, and {0, 2} for a report).
#pragma once

#include <memory>

#include "app/shell/FrameDocuments.h"
#include "app/views/ReportViews.h"
#include "ui/framework/Document.h"

namespace ost {

class CGRMVDocument;
class IFrameHost;

// The four templates, in the order the viewer registers them.
void AddReportTemplates(IFrameHost& frame);

class CKtvwTSVDocBase : public CFrameChildDocument, public IShellDocument {
 public:
  ~CKtvwTSVDocBase() override;

  // The framework document's load of the path; false without a framework document.
  bool OnOpenDocument(const CString& path) override;
  // The framework document's close (its profile values), then the view goes.
  void OnCloseDocument() override;
  CString GetPathName() const override { return CDocument::GetPathName(); }
  void SetPathName(const CString& path, bool addToRecent) override { CDocument::SetPathName(path, addToRecent); }
  void SetModifiedFlag(bool modified) override { CDocument::SetModifiedFlag(modified); }

  // The view of the document's child frame, made once (`frame` the main frame's window).
  CZrViewBase* MakeChildView(HWND frame) override;
  CMenu* GetChildMenu() override { return &menu_; }
  UINT GetChildMenuId() const override { return menuId_; }
  // The frame's notifications reach the screens with the document as sender, so they refill.
  void NotifyFramework(int code) override;
  bool HasViewRoot() const override;
  bool HandlesCommand(UINT id) const override;
  bool OnCmdMsg(UINT id) override;
  void OnUpdateCmdUI(CCmdUI& ui) override;

  CGRMVDocument* GetReportDocument() const { return doc_.get(); }
  CRMVReportView* GetView() const { return view_.get(); }

 protected:
  CKtvwTSVDocBase(UINT menuId, bool channelNames);
  virtual std::unique_ptr<CRMVReportView> CreateView(HWND frame) = 0;
  void SetReportDocument(std::unique_ptr<CGRMVDocument> doc);

 private:
  UINT menuId_;
  CMenu menu_;
  std::unique_ptr<CRMVReportView> view_;
  std::unique_ptr<CGRMVDocument> doc_;
};

class CKtvwTSVManualDoc : public CKtvwTSVDocBase {
 public:
  CKtvwTSVManualDoc();

 protected:
  std::unique_ptr<CRMVReportView> CreateView(HWND frame) override;
};

class CKtvwTSVReportDoc : public CKtvwTSVDocBase {
 public:
  CKtvwTSVReportDoc();

 protected:
  std::unique_ptr<CRMVReportView> CreateView(HWND frame) override;
};

class CKtvwTSVTRIntegrationDoc : public CKtvwTSVDocBase {
 public:
  CKtvwTSVTRIntegrationDoc();

 protected:
  std::unique_ptr<CRMVReportView> CreateView(HWND frame) override;
};

class CKtvwTSVDemandReportDoc : public CKtvwTSVDocBase {
 public:
  CKtvwTSVDemandReportDoc();

 protected:
  std::unique_ptr<CRMVReportView> CreateView(HWND frame) override;
};

}  // namespace ost
