// The views of the tab-separated report files: the manual-sample (138), report (139),
// integration (146) and demand-monitor (147) windows. Each hosts its file's report screen by
// the hosting contract of CZrView (window messages, print hooks, print preview), the screen
// made when the view is first placed: a screen that cannot be built leaves the view empty
// after error 0, and then nothing prints or previews. The title (" Demand Monitor File
// [ x.dre ]") becomes the child frame's caption and, formatted from the built-in text, the
// title of every printed page's header.
//
// The manual-sample, report and integration views carry the channel-name commands 30411
// ("&Channel"), 30412 ("Tag &No") and 30413 ("Ta&g Comment"): the document keeps the mode and
// the screen re-applies it, also when the mode chosen is the current one. "Tag &No" is enabled
// only for a file whose table header has a non-empty "Ch Id" row, except in the integration
// view, where it always is.
#pragma once

#include <memory>

#include "app/views/ZrView.h"
#include "model/document/DocumentCommands.h"
#include "platform/frame/Menu.h"
#include "reports/screens/RMVRoot.h"

namespace ost {

class CGRMVDocument;

inline constexpr unsigned kTSVManualTemplateId = 138;
inline constexpr unsigned kTSVReportTemplateId = 139;
inline constexpr unsigned kTSVIntegrationTemplateId = 146;
inline constexpr unsigned kTSVDemandTemplateId = 147;

inline constexpr UINT kCmdSaveDisplaySetting = 57603;

// The menu of a report window: File (open, close, Save Display Setting, print, recent files,
// exit), View (Channel Name, but in the demand window, and the display options), Window and
// Help.
CMenu ReportViewMenu(bool channelNames);
// The GUI style switch reaches the report screens' column bar graphs (their legend text and
// chart line colour), and the style shown now is applied.
void InstallReportViewSkins(int style);

class CRMVReportView : public CZrView {
 public:
  // `frame` the main frame's window, the parent of the view's window (null: the view has no
  // window and its screen is made by OnInitialUpdate).
  CRMVReportView(CGRMVDocument* doc, HWND frame, unsigned titleId) : doc_(doc), frame_(frame), titleId_(titleId) {}
  ~CRMVReportView() override;

  bool Place(const RECT& content) override;
  // The screen for the document, then the caption and the page headers' title; error 0 and an
  // empty view when the screen cannot be built.
  void OnInitialUpdate(CGCore* document) override;
  CString GetWindowTitle() const override { return title_; }
  // The screen painted into the child's content.
  void OnDraw(CDC& dc, const RECT& content, const SFrameLook& look) override;

  // The view's commands: the channel names (but in the demand view), Print, Print Preview.
  virtual bool Handles(UINT id) const;
  void OnUpdateCommand(CCmdUI& ui) const;
  bool OnCommand(UINT id);

  CGRMVRoot* GetReportRoot() const { return root_.get(); }
  CGRMVDocument* GetDocument() const { return doc_; }
  // The page headers' title.
  const CString& GetPrintTitle() const { return printTitle_; }

 protected:
  virtual CGRMVRoot* CreateScreen() = 0;
  virtual bool HasChannelNames() const { return true; }
  virtual bool IsTagNoEnabled() const;
  // The document's mode set (the document keeps it only when it changes).
  virtual void SetDocumentMode(int mode) = 0;

  CGRoot* HostedRoot() const override;
  int RootPreparePrinting(CPrintInfo* info) override;
  void RootBeginPreview() override;
  void RootEndPreview() override;
  // A click reaches the screen without bringing the child forward first.
  void RootActivateFrame() override {}
  void ReleaseRoot() override;

 private:
  CGRMVDocument* doc_;
  HWND frame_;
  unsigned titleId_;
  std::unique_ptr<CGRMVRoot> root_;
  CString title_;
  CString printTitle_;
};

class CKtvwTSVManualView : public CRMVReportView {
 public:
  CKtvwTSVManualView(CGRMVDocument* doc, HWND frame) : CRMVReportView(doc, frame, 1425) {}

 protected:
  CGRMVRoot* CreateScreen() override;
  void SetDocumentMode(int mode) override;
};

class CKtvwTSVReportView : public CRMVReportView {
 public:
  CKtvwTSVReportView(CGRMVDocument* doc, HWND frame) : CRMVReportView(doc, frame, 1426) {}

 protected:
  CGRMVRoot* CreateScreen() override;
  void SetDocumentMode(int mode) override;
};

class CKtvwTSVTRIntegrationView : public CRMVReportView {
 public:
  CKtvwTSVTRIntegrationView(CGRMVDocument* doc, HWND frame) : CRMVReportView(doc, frame, 1438) {}

 protected:
  CGRMVRoot* CreateScreen() override;
  bool IsTagNoEnabled() const override { return true; }
  void SetDocumentMode(int mode) override;
};

class CKtvwTSVDemandReportView : public CRMVReportView {
 public:
  CKtvwTSVDemandReportView(CGRMVDocument* doc, HWND frame) : CRMVReportView(doc, frame, 1437) {}

 protected:
  CGRMVRoot* CreateScreen() override;
  bool HasChannelNames() const override { return false; }
  void SetDocumentMode(int) override {}
};

}  // namespace ost
