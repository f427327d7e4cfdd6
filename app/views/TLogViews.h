// The shell's TLOG window (template 131, "TLog File(*.ktg)"): its document CKtvwTLogDocument,
// the frame's kind-32 document, owning a CGKtTLogDoc, and its view CKtvwTLogView hosting the
// document's CGKtTLogRoot by the hosting contract of CZrView.
//
// The document takes the application's pending document number, host name and link file (the
// first document made after they were set gets them), opens the file through the framework
// document and shows error 76 once for a damaged file, saves the display settings with
// "&Save Display Setting" (not for a document from a host) and carries the TLOG menu (131): the
// channel names, the date and time modes, the data numbers and flags of the row header,
// "&Data To..." and "&About Document...". Every command but the save marks it modified.
//
// The view's screen is made when the view is first placed; a screen that cannot be built leaves
// the view empty after error 0, and then nothing prints or previews. A print job in the Large
// font size mode lays the screen out for the Normal sizes first.
#pragma once

#include <memory>

#include "app/shell/FrameDocuments.h"
#include "app/shell/PendingDocument.h"
#include "app/views/ZrView.h"
#include "model/document/CommonDoc.h"
#include "platform/frame/Menu.h"

namespace ost {

class CGKtTLogDoc;
class CGKtTLogRoot;
class IFrameHost;

inline constexpr unsigned kTLogTemplateId = 131;

// Commands of the TLOG menu.
inline constexpr UINT kCmdTLogSave = 57603;
inline constexpr UINT kCmdTLogNameChannel = 30411;
inline constexpr UINT kCmdTLogNameTag = 30413;
inline constexpr UINT kCmdTLogDateFull = 30211;
inline constexpr UINT kCmdTLogDateMonthDay = 30212;
inline constexpr UINT kCmdTLogDateNone = 30214;
inline constexpr UINT kCmdTLogTimeMs = 30221;
inline constexpr UINT kCmdTLogTimeSeconds = 30222;
inline constexpr UINT kCmdTLogTimeMinutes = 30223;
inline constexpr UINT kCmdTLogTimeNone = 30465;
inline constexpr UINT kCmdTLogDataNo = 30216;
inline constexpr UINT kCmdTLogFlags = 30461;
inline constexpr UINT kCmdTLogConvert = 30551;
inline constexpr UINT kCmdTLogAbout = 30571;

// The TLOG template, registered after the display document's.
void AddTLogTemplate(IFrameHost& frame, SPendingDocument& pending);
// Menu 131: File (open, close, Save Display Setting, Data To..., print, About Document...,
// recent files, exit), View (Channel Name, Date, Time, Data No., Flags and the display
// options), Window and Help.
CMenu TLogViewMenu();

class CKtvwTLogView : public CZrView {
 public:
  // `frame` the main frame's window, the parent of the view's window (null: the view has no
  // window and its screen is made by OnInitialUpdate).
  CKtvwTLogView(CGKtTLogDoc* doc, HWND frame) : doc_(doc), frame_(frame) {}
  ~CKtvwTLogView() override;

  bool Place(const RECT& content) override;
  void OnInitialUpdate(CGCore* document) override;
  CString GetWindowTitle() const override { return title_; }
  void OnDraw(CDC& dc, const RECT& content, const SFrameLook& look) override;

  // Print and Print Preview, enabled with a screen.
  bool Handles(UINT id) const;
  void OnUpdateCommand(CCmdUI& ui) const;
  bool OnCommand(UINT id);

  CGKtTLogRoot* GetTLogRoot() const;
  CGKtTLogDoc* GetDocument() const { return doc_; }

 protected:
  // The document's screen for this view; null when it cannot be built.
  virtual CGKtTLogRoot* MakeScreen();
  int RootPreparePrinting(CPrintInfo* info) override;
  // A click reaches the screen without bringing the child forward first.
  void RootActivateFrame() override {}

 private:
  CGKtTLogDoc* doc_;
  HWND frame_;
  CString title_;
};

class CKtvwTLogDocument : public CKtvwTLogDoc, public IHostDocument {
 public:
  explicit CKtvwTLogDocument(SPendingDocument& pending);
  ~CKtvwTLogDocument() override;

  // The framework document's load; on success the tag comment row of Convert Data is set and a
  // damaged file shows error 76.
  bool OnOpenDocument(const CString& path) override;
  // The framework document's close (the profile values), then the view goes.
  void OnCloseDocument() override;
  // The framework document's question whether to save the display settings.
  bool SaveModified() override;
  CString GetPathName() const override { return CDocument::GetPathName(); }
  void SetPathName(const CString& path, bool addToRecent) override;
  bool IsModified() const override { return CDocument::IsModified(); }
  void SetModifiedFlag(bool modified) override { CDocument::SetModifiedFlag(modified); }
  // The display settings under the path (the current one for null); the flag clears when saved.
  bool DoSave(const char16_t* path) override;

  CGCommonDoc* GetFrameworkDoc() const override;
  CZrViewBase* MakeChildView(HWND frame) override;
  CMenu* GetChildMenu() override { return &menu_; }
  UINT GetChildMenuId() const override { return kTLogTemplateId; }
  bool HasViewRoot() const override;
  bool HandlesCommand(UINT id) const override;
  bool OnCmdMsg(UINT id) override;
  void OnUpdateCmdUI(CCmdUI& ui) override;

  CGKtTLogDoc* GetTLogDoc() const { return doc_.get(); }
  CKtvwTLogView* GetView() const { return view_.get(); }

 protected:
  virtual std::unique_ptr<CKtvwTLogView> CreateView(HWND frame);

 private:
  void Displayed(void (*change)(CGKtTLogDoc&));

  CMenu menu_;
  bool forwarding_ = false;
  std::unique_ptr<CKtvwTLogView> view_;
  std::unique_ptr<CGKtTLogDoc> doc_;
};

}  // namespace ost
