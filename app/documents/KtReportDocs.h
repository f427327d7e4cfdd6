// The shell's documents and views of the older recorders' manual-sample and report files:
//
//   132 CKtvwReportDoc / CKtvwReportView  "Report File(*.kdr)"  .kdr .khr .kwr .kwr .kmr  CGKtReportDoc
//   136 CKtvwManualDoc / CKtvwManualView  "Manual File(*.kmn)"  .kmn                       CGKtManualDoc
//
// Each document owns its framework document, made with the document under the application's
// root master from the document number, host name and link-file path the application holds for
// the next document (then cleared there, so only the first document made afterwards takes
// them); null when that failed, which leaves the commands without effect and every open
// failing. The files are only read: Save Display Setting (57603) is always disabled. Each view
// hosts its screen by the hosting contract of CZrView; a screen that cannot be built leaves the
// view empty after error 0, and then nothing prints or previews.
#pragma once

#include <memory>

#include "app/shell/FrameDocuments.h"
#include "app/views/ZrView.h"
#include "model/document/CommonDoc.h"
#include "platform/frame/Menu.h"

namespace ost {

class CGKtManualDoc;
class CGKtReportDoc;
class IFrameHost;
struct SPendingDocument;

inline constexpr unsigned kKtReportTemplateId = 132;
inline constexpr unsigned kKtManualTemplateId = 136;

// The two templates in the order the viewer registers them (report, then manual sample); their
// documents take over `pending`, which outlives them.
void AddKtReportTemplates(IFrameHost& frame, SPendingDocument& pending);

class CKtvwManRptView : public CZrView {
 public:
  // `frame` the main frame's window, the parent of the view's window (null: the view has no
  // window and its screen is made by OnInitialUpdate).
  CKtvwManRptView(CGCommonDoc* doc, HWND frame) : doc_(doc), frame_(frame) {}
  ~CKtvwManRptView() override;

  bool Place(const RECT& content) override;
  // The screen for the document (error 0 and an empty view when it cannot be made), its
  // caption the child frame's title while the main window keeps its own.
  void OnInitialUpdate(CGCore* document) override;
  CString GetWindowTitle() const override { return title_; }
  void OnDraw(CDC& dc, const RECT& content, const SFrameLook& look) override;

  // Print (57607) and Print Preview (57609), enabled only with a screen.
  bool Handles(UINT id) const;
  void OnUpdateCommand(CCmdUI& ui) const;
  bool OnCommand(UINT id);

  CGCommonDoc* GetDocument() const { return doc_; }

 protected:
  // A click reaches the screen without bringing the child forward first.
  void RootActivateFrame() override {}

 private:

  CGCommonDoc* doc_;
  HWND frame_;
  CString title_;
};

class CKtvwManualView : public CKtvwManRptView {
 public:
  using CKtvwManRptView::CKtvwManRptView;
  // Only for a manual-sample document.
  std::unique_ptr<CGZRRoot> CreateRoot(CGCore* document) override;
};

class CKtvwReportView : public CKtvwManRptView {
 public:
  using CKtvwManRptView::CKtvwManRptView;
  // The report screen, then the UI font on its tree.
  std::unique_ptr<CGZRRoot> CreateRoot(CGCore* document) override;
};

class CKtvwManRptDoc : public CFrameChildDocument, public IHostDocument {
 public:
  ~CKtvwManRptDoc() override;

  // The base's open, then the framework document's load of the path; false without one.
  bool OnOpenDocument(const CString& path) override;
  // The framework document's close, then the view goes.
  void OnCloseDocument() override;
  // Forwarded to the framework document, which splits the path and hands it back.
  void SetPathName(const CString& path, bool addToRecent) override;
  CString GetPathName() const override { return CDocument::GetPathName(); }
  bool IsModified() const override { return CDocument::IsModified(); }
  void SetModifiedFlag(bool modified) override { CDocument::SetModifiedFlag(modified); }
  // The files are never written.
  bool DoSave(const char16_t*) override { return false; }

  CGCommonDoc* GetFrameworkDoc() const override { return doc_.get(); }
  CZrViewBase* MakeChildView(HWND frame) override;
  CMenu* GetChildMenu() override { return &menu_; }
  UINT GetChildMenuId() const override { return menuId_; }
  void NotifyFramework(int code) override;
  bool HasViewRoot() const override;
  bool HandlesCommand(UINT id) const override;
  bool OnCmdMsg(UINT id) override;
  void OnUpdateCmdUI(CCmdUI& ui) override;

  CKtvwManRptView* GetView() const { return view_.get(); }

 protected:
  explicit CKtvwManRptDoc(UINT menuId);
  void SetFrameworkDoc(std::unique_ptr<CGCommonDoc> doc) { doc_ = std::move(doc); }
  virtual std::unique_ptr<CKtvwManRptView> CreateView(HWND frame) = 0;

 private:
  UINT menuId_;
  CMenu menu_;
  std::unique_ptr<CKtvwManRptView> view_;
  std::unique_ptr<CGCommonDoc> doc_;
  bool forwarding_ = false;
};

class CKtvwManualDoc : public CKtvwManRptDoc {
 public:
  explicit CKtvwManualDoc(SPendingDocument& pending);
  CGKtManualDoc* GetManualDoc() const;

 protected:
  std::unique_ptr<CKtvwManRptView> CreateView(HWND frame) override;
};

class CKtvwReportDoc : public CKtvwManRptDoc {
 public:
  explicit CKtvwReportDoc(SPendingDocument& pending);
  CGKtReportDoc* GetReportDoc() const;

 protected:
  std::unique_ptr<CKtvwManRptView> CreateView(HWND frame) override;
};

}  // namespace ost
