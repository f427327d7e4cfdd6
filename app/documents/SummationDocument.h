// The shell's integration window (template 145, ".ESD", menu 145): the document
// CSummationDocment, owning one CGSummationDoc, and its view CSummationView hosting the
// document's CGSummationRoot by the hosting contract of CZrView.
//
// There is no integration file: the frame's Integration Data Open command (30002) opens an empty
// work file named "~!~..." with the extension ".ESD" after its dialog has left the open
// conditions; the document's load reads the report files those conditions name, not the path.
// A name beginning with "~!~" never enters the recent-file list (IsWorkFileName).
//
// The document answers "&Integration Data To..." (30561, off while comparison is shown) and
// keeps "&Save Display Setting" off; the view answers the channel-name commands (30411 "&Channel",
// 30412 "Tag &No", 30413 "Ta&g Comment"), Print and Print Preview. A screen that cannot be built
// leaves the view empty after error 0, once, and then nothing prints or previews.
//
// The load's result code goes to the frame's open path, which shows its box after the window
// opened or was refused (CSummationLoadReport).
#pragma once

#include <memory>

#include "app/shell/FrameDocuments.h"
#include "app/views/ZrView.h"
#include "integration/data/SummationDoc.h"
#include "model/document/CommonDoc.h"
#include "platform/frame/Menu.h"

namespace ost {

class CGSummationRoot;
class IFrameHost;
class CSummationScreenDocAdapter;

inline constexpr unsigned kSummationTemplateId = 145;
inline constexpr UINT kCmdIntegrationDataTo = 30561;
inline constexpr UINT kCmdSummationSaveDisplay = 57603;

// Menu 145: File (open, search open, integration data open, close, Save Display Setting,
// Convert > Integration Data To..., print, recent files, exit), View (Channel Name and the
// display options), Window and Help.
CMenu SummationViewMenu();

// The integration load's result as the frame's open path reports it: the code the load set and
// whether its box is shown (a cancelled progress dialog shows none).
class CSummationLoadReport : public ISummationShell {
 public:
  void SetLoadResult(int code) override { code_ = code; }
  void ClearShowLoadMessages() override { show_ = false; }
  // The box of the code last set (-1 for none, or when it is not shown); then code 0, shown.
  int Take();

 private:
  int code_ = kSummationLoaded;
  bool show_ = true;
};
CSummationLoadReport& GetSummationLoadReport();

class CSummationView : public CZrView {
 public:
  // `frame` the main frame's window, the parent of the view's window (null: the view has no
  // window and its screen is made by OnInitialUpdate).
  CSummationView(CGSummationDoc* doc, HWND frame);
  ~CSummationView() override;

  bool Place(const RECT& content) override;
  // The screen, its caption ("Integration data - [<folder>]") as the child frame's title and
  // its font sizes; error 0 and an empty view when the screen cannot be built.
  void OnInitialUpdate(CGCore* document) override;
  std::unique_ptr<CGZRRoot> CreateRoot(CGCore* document) override;
  CString GetWindowTitle() const override { return title_; }
  void OnDraw(CDC& dc, const RECT& content, const SFrameLook& look) override;

  // The channel names, Print and Print Preview.
  static bool Handles(UINT id);
  void OnUpdateCommand(CCmdUI& ui) const;
  bool OnCommand(UINT id);

  CGSummationRoot* GetSummationRoot() const;
  CGSummationDoc* GetDocument() const { return doc_; }

 protected:
  // A click reaches the screen without bringing the child forward first.
  void RootActivateFrame() override {}

 private:
  CGSummationDoc* doc_;
  HWND frame_;
  // The screen's view of the document; it outlives the root (the view lets the root go first).
  std::unique_ptr<CSummationScreenDocAdapter> adapter_;
  CString title_;
};

class CSummationDocment : public CFrameChildDocument, public IHostDocument {
 public:
  CSummationDocment();
  ~CSummationDocment() override;

  // The platform's open of the path, then the framework document's load (from the open
  // conditions; the path is only a placeholder).
  bool OnOpenDocument(const CString& path) override;
  // The framework document's close, then the view goes.
  void OnCloseDocument() override;
  // A name beginning with "~!~" never enters the recent-file list.
  void SetPathName(const CString& path, bool addToRecent) override;
  CString GetPathName() const override { return CDocument::GetPathName(); }
  bool IsModified() const override { return CDocument::IsModified(); }
  void SetModifiedFlag(bool modified) override { CDocument::SetModifiedFlag(modified); }
  // Nothing is ever written.
  bool DoSave(const char16_t*) override { return false; }

  // The conditions the load read: an open of equal ones shows this document again.
  virtual CString GetOpenConditionText() const;
  CGSummationDoc* GetSummationDoc() const { return doc_.get(); }

  CGCommonDoc* GetFrameworkDoc() const override;
  void NotifyFramework(int code) override;
  CZrViewBase* MakeChildView(HWND frame) override;
  CMenu* GetChildMenu() override { return &menu_; }
  UINT GetChildMenuId() const override { return kSummationTemplateId; }
  bool HasViewRoot() const override;
  bool HandlesCommand(UINT id) const override;
  bool OnCmdMsg(UINT id) override;
  void OnUpdateCmdUI(CCmdUI& ui) override;

  CSummationView* GetView() const { return view_.get(); }

 protected:
  virtual std::unique_ptr<CSummationView> CreateView(HWND frame);

 private:
  CMenu menu_;
  bool forwarding_ = false;
  std::unique_ptr<CSummationView> view_;
  std::unique_ptr<CGSummationDoc> doc_;
};

// Registers template 145 with the frame, the load report as the integration document's shell
// and the Integration Data Open dialog of the frame's command 30002.
void InstallSummationDisplay(IFrameHost& frame);

}  // namespace ost
