// CMainFrame: the viewer's MDI main frame. It draws its menu bar (menu 126 without a document,
// 141 with a display document active), its tool bars (the main bar, the search bar and the
// superimposed display bar, 16 x 16 placeholder strips), its child frames and its status bar
// itself, so a headless capture shows them, open menus included. The menu bar and the tool bars
// dock at any edge, dragged by their grips; a tool bar dragged off the edges floats in a tool
// window of its own (platform/frame/DockBars.h). Documents open through the
// document manager (templates 130 and 141); each display document shows in a child frame. The
// frame keeps the eight most recent files, its placement and its bars' state in the profile, and
// answers the messages of other processes (DispatchViewerMessage) and the data documents'
// questions (IDataDocApplication, ILinkShell).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/documents/ViewerDoc.h"
#include "app/shell/ErrorMessage.h"
#include "app/shell/FrameHost.h"
#include "app/startup/SingleInstance.h"
#include "model/document/DocumentCommands.h"
#include "platform/Profile.h"
#include "platform/TimeChangeWatch.h"
#include "platform/frame/DocManager.h"
#include "platform/frame/DockBars.h"
#include "platform/frame/MdiClient.h"
#include "platform/frame/MenuBar.h"
#include "platform/frame/StatusBar.h"
#include "platform/frame/ToolBar.h"
#include "platform/gdi/DC.h"
#include "platform/window/Input.h"
#include "platform/window/Window.h"

namespace ost {

class CImageDialog;

class CGRootMaster;
class CViewerGraphView;
class CViewerCircularView;
class CViewerSheetView;
class CViewerListView;

class CGDataDoc;
enum class EDocView;
class CToolTip;
class CZrViewBase;
class CZrView;
class CDisplayOptions;
class CViewCommands;
class IFrameDualDoc;
class CFrameLinkFilePanel;
class CFrameAnalysisPanels;
class CFrameLearningModelPanel;

inline constexpr int kRecentFileCount = 8;
inline constexpr UINT kMsgChannelReady = 0x8000 + 0x31;  // WM_APP + 0x31: the socket has a peer

// A close while a modal window is up cancels that window and is tried again, at most this many
// times; a modal window that will not go keeps the frame open.
inline constexpr int kMaxCloseRetries = 20;

class CMainFrame : public IFrameMessageTarget, public IFrameHost {
 public:
  CMainFrame();
  ~CMainFrame() override;
  CMainFrame(const CMainFrame&) = delete;
  CMainFrame& operator=(const CMainFrame&) = delete;

  // Registers the window class (named MainWindowClassName()), loads the bars and creates the
  // shown window; false, with no window, when a tool bar's strip cannot be loaded.
  bool Create(RECT placement);
  HWND Window() const override { return hwnd_; }

  // Opens a data file into a new document through the document manager. A path already open
  // activates its document and adds no recent entry; a folder, a missing file, an extension no
  // template takes, or a failed load posts the error box (code 3; code 0 when memory ran out,
  // std::bad_alloc anywhere in the open included: the frame goes on with what it had).
  EOpenResult OpenDocumentFile(const CString& path, bool addToRecentFiles = true) override;
  // A link settings file (".lkt") opens the data file it names beside itself, which then takes
  // the link file's settings; a stored name that is not a plain file name, or leads outside the
  // link file's folder, opens nothing (code 3).
  EOpenResult OpenLinkSettings(const CString& path);
  // A list window for a display document: a new child frame over the document's lists, made
  // active. False for another document.
  bool OpenListView(CDocument* doc);
  // A circular window for a display document: a new child frame over the document's circular
  // chart, made active. False for another document and when its root cannot be made.
  bool OpenCircularView(CDocument* doc);
  // The open display documents in the order they were opened.
  std::vector<CViewerDoc*> DataDocuments() const;
  size_t DocumentCount() const { return DataDocuments().size(); }
  // The active document's index among DataDocuments(), -1 for none.
  int ActiveDocument() const;
  const std::vector<CString>& RecentFiles() const { return recent_.Paths(); }
  // The document number and host name a parent program gave for the next document made (from
  // "FID=" and "HTN=" or a 1048 record); the first document constructed takes them over.
  void SetPendingDocument(uint32_t number, const CString& hostName);
  uint32_t PendingDocumentNumber() const { return pending_.number; }
  const CString& PendingHostName() const { return pending_.hostName; }
  // A document's number from its parent (0 for none) and its host name.
  uint32_t DocumentNumber(size_t index) const;
  CString DocumentHostName(size_t index) const;
  // How messages reach the parent program ("PWH="); none: nothing is sent. The requester sends
  // a message with bytes and waits, bounded, for the parent's answer (false: none came).
  using ParentSender = std::function<void(uint32_t message, uint64_t wParam, uint32_t lParam)>;
  using ParentRequester = std::function<bool(uint32_t message, std::vector<uint8_t> bytes, int32_t& answer)>;
  void SetParentSender(ParentSender sender) { toParent_ = std::move(sender); }
  void SetParentRequester(ParentRequester requester) { askParent_ = std::move(requester); }
  // Closes a document; its number is reported to the parent as closed (0x442) unless another
  // open document keeps it.
  void CloseDocument(size_t index);
  // The title of a document's child frame, then the lines of its view.
  std::vector<CString> DocumentLines(size_t index) const;

  // The profile the frame keeps its placement, recent files and bars in; nothing is written
  // back when `writeBack` is false (print/convert mode). Restores the placement (a minimised
  // one as normal), the recent list and the bars.
  void UseProfile(CWinAppProfile* profile, bool writeBack);

  // Serves the socket from the message loop (watched descriptor, one connection at a time).
  void ServeChannel(CChannelServer* server);

  // The code of the last error box posted, -1 for none.
  int LastPostedError() const { return lastPostedError_; }
  bool IsClosing() const { return closing_; }
  // Whether a close request (0x413) came: the documents' save questions then offer only Yes
  // and No.
  bool HasCloseRequest() const { return closeRequested_; }

  // The copy-data accepted flag, under the main frame lock.
  void SetCopyDataAccepted(bool accepted);
  // Who handles the open-file-info files handed to the frame (message 1067, a parent program).
  void SetOpenFileInfoHandler(std::function<void(const CString& path)> handler) {
    openFileInfoHandler_ = std::move(handler);
  }
  bool IsCopyDataAccepted() const;

  // The number a parent knows a path by: an open document's other than `excluded`, else the
  // parent's answer to 1054 (bounded wait); 0 for none, a null or empty path, a path that is no
  // existing file or is longer than 259 units, or no parent.
  int ActivateOrForwardFile(const char16_t* path, const CGCommonDoc* excluded);
  // Posts 0x442 for a number no other open document keeps (with a parent only).
  void NotifyDocumentClosed(int number, const CGCommonDoc* closing);

  // The status panes of a language: four for English, five otherwise.
  void SetStatusIndicators(uint16_t languageId);
  // A status pane's text (0 the message pane), the bar repainted at once with `update`.
  void SetStatusPaneText(size_t index, const CString& text, bool update);
  void SetStatusBarText(const CString& text) override { SetStatusPaneText(0, text, true); }
  // Routes a command to the active document, then to the frame; false when nobody handled it.
  bool OnCommand(UINT id);
  // A command's state: the active document's answer, else the frame's; a command without a
  // handler is disabled.
  void UpdateCommand(CCmdUI& ui);
  // Whether some part (the active view, its document, the frame or the application) carries
  // out the command in the active window; one that none does is greyed by UpdateCommand.
  bool IsCommandRouted(UINT id);
  // Idle time: the tool-bar buttons take their states.
  void OnIdle();
  // The application's own commands (its File and Help commands, the language list): a handler
  // that runs the command and, when given, one that sets its state (else it is enabled). A
  // document's command of the same id goes first while that document is active.
  void AddCommandHandler(UINT id, CommandRunner run, CommandStater update = {}) override;
  // Puts `replacement` in place of the command item `id` in both menus (a popup of languages in
  // place of "Language(&Q)"); the replaced item's language key stays with its place. False when
  // neither menu has the item.
  bool ReplaceMenuItem(UINT id, const SMenuItem& replacement);

  // The language popup in place of "Language(&Q)" and its commands handled by the frame: each
  // switches the language and re-captions the frame (message 0x7FFF). False when there is no
  // language popup (no language file).
  bool UseLanguageMenu(bool languageFileLoaded);
  // The frame's texts in the current language: menu captions, the status panes of `locale`
  // (four for English, five otherwise) with their texts, and the tool tips of the bars.
  void RefreshTexts(uint16_t locale);

  // The progress dialog shown (true) or closed (false) on the progress thread (its 0x402): the
  // frame's floating panels hide meanwhile and come back after.
  void OnProgressShowing(bool shown);
  bool IsProgressShowing() const { return progressShowing_; }
  // Whether a print preview is up (then Ctrl+F6 and Ctrl+Tab are swallowed while the progress
  // dialog shows); the preview is not built yet.
  bool IsPrintPreviewShown() const { return printPreview_; }
  // The display options of the View menu and the view, panel and bar commands.
  CDisplayOptions& DisplayOptions() { return *options_; }
  CViewCommands& ViewCommands() { return *viewCommands_; }
  // The File Configuration panel (null before Create).
  CFrameLinkFilePanel* LinkFilePanel() const { return linkPanel_.get(); }
  // The cursor-value and statistics panels (null before Create).
  CFrameAnalysisPanels* AnalysisPanels() const { return analysisPanels_.get(); }
  CFrameLearningModelPanel* LearningModelPanel() const { return learningPanel_.get(); }
  bool IsMenuBarShown() const { return menuBarShown_; }
  // The modeless dialogs of the frame: those that exist and are shown hear WM_TIMECHANGE.
  void AddModelessDialog(HWND dialog);
  void RemoveModelessDialog(HWND dialog);
  // What the frame watches for a set clock or a changed zone (polled every kTimeWatchMs; a
  // change reaches the frame as WM_TIMECHANGE).
  void UseTimeChangeWatch(std::unique_ptr<CTimeChangeWatch> watch);
  static constexpr UINT kTimeWatchMs = 2000;
  // The items the two grid drop-down buttons show (0 the Y grid, 1 the time grid; -1 none yet).
  int GridButtonItem(int button) const { return gridItems_[button == 0 ? 0 : 1]; }

  // The frame's parts, for what drives and checks them.
  CMenuBar& MenuBar() { return menuBar_; }
  UINT CurrentMenuId() const;
  const CToolBar& MainToolBar() const { return mainBar_; }
  const CToolBar& SearchBar() const { return searchBar_; }
  const CToolBar& SuperimposedBar() const { return superimposedBar_; }
  // Where the three tool bars are docked or float.
  const CDockBars& DockedBars() const { return dock_; }
  const CStatusBar& StatusBar() const { return statusBar_; }
  // The tool-bar button under the pointer (its command, 0 for none) and the tooltip popup that
  // shows its tip once the pointer has rested there for kToolTipDelayMs (null until first shown).
  UINT HoveredToolCommand() const { return hoveredTool_; }
  const CToolTip* ToolTip() const { return toolTip_.get(); }
  static constexpr UINT kToolTipDelayMs = 500;
  bool IsStatusBarVisible() const { return statusVisible_; }
  const CMDIClient& Client() const { return client_; }
  // The grid drop-down bar open under its button: 128 ("YGrid"), 129 ("XGrid"), 0 none.
  int OpenDropDown() const { return dropDown_ ? dropDown_->ResourceId() : 0; }
  const CToolBar* DropDownBar() const { return dropDown_; }

  // ---- The further documents, the views' layouts and the frame's own document commands
  // A template beside the display documents' (the superimposed display, integration and TLOG
  // documents): a document it opens that is a CFrameChildDocument gets a child frame of its own.
  void AddDocumentTemplate(std::unique_ptr<CDocTemplate> docTemplate) override;
  // The template registered under the string id (141 graph, 143 sheet, 140 circular window);
  // null when none is. A window of a kind without its template does not open.
  const CDocTemplate* FindTemplate(UINT id) const;
  // The layout kind of a child's view (0 graph, 1 circular, 2 sheet, 3 list), -1 for another.
  int GetViewKind(size_t child) const;
  // The active data document's views, active first (empty without one).
  SSavedWindowLayout CollectViewLayout() const;
  // A restored layout that lacks the document's graph view closes that view.
  void CloseViewsNotInLayout(const SSavedWindowLayout& layout, const CGDataDoc* doc = nullptr);
  // The superimposed display's child placement; false (unchanged) without one.
  bool GetSuperimposedPlacement(WINDOWPLACEMENT& placement) const override;
  // Every list view's sub-window hidden (before clicks and drops).
  void HideListSubWindows();
  // The active child's superimposed display, null for another.
  IFrameDualDoc* GetActiveSuperimposedDoc() const;
  // The open document of a path other than the excluded framework document, null for none.
  CDocument* FindDocumentByPath(const char16_t* path, const CGCommonDoc* excluded) const override;
  // "Superimp&osed display" (30505) and "Integration Data Op&en..." (30002).
  void OnSuperimposedDisplay();
  void OnIntegrationDataOpen();
  // Where the two commands make their work files (the private data folder unless set).
  void SetWorkFolder(const std::string& folder) { workFolder_ = folder; }
  // Closes one child frame; its document closes with its last child.
  void CloseChild(size_t index);
  // Where the maximised active child's minimise, restore and close buttons lie at the end of
  // the menu bar (empty while no child is maximised).
  RECT MaximizedButtonRect(EChildHit button) const;
  // The window list's entry of a child frame: its title, with its file's name added when
  // another child frame has the same title.
  CString WindowListName(size_t index) const;

  // IFrameMessageTarget
  bool AcceptsCopyData() const override { return IsCopyDataAccepted() && !closing_; }
  void OpenFromParent(const SOpenFileRecord& record) override;
  void OpenFromViewer(const SOpenFileRecord& record) override;
  void ProcessOpenFileInfo(const CString& path) override;
  void BringDocumentNumberToFront(uint32_t number) override;
  void ShowWindowRequest(int showCommand) override;
  void CloseRequest() override;
  void RegisterDocumentNumbers() override;
  // To the window of the first view whose document's learning request waits for the message
  // (0x462 while requested, 0x463 once the result went), with the peer's user id as its sender.
  bool DeliverLearningMessage(uint32_t message, uint32_t wParam, uint32_t lParam, uint32_t peerUid) override;

 private:
  EOpenResult OpenDocumentFileOf(const CString& given, bool addToRecentFiles);
  class CApplicationPort;
  class CLayoutCommandHost;
  class CFrameCommandHost;
  static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Layout(int width, int height);
  void Paint(CDC& dc, const RECT& client);
  void PostError(int code);
  void AddRecentFile(const CString& path);
  void OnClose();
  void OnMouseDown(POINT p, WPARAM keys);
  // A double-click on a caption maximises or restores its child (an icon's restores it); any
  // other one is a press.
  void OnDoubleClick(POINT p, WPARAM keys);
  // A press on a child's caption button or on the maximised child's buttons in the menu bar.
  void OnChildButton(size_t index, EChildHit button);
  // Moves or sizes the dragged child to follow the pointer.
  void DragChild(POINT p);
  // The child whose view lies in the child frame window, -1 for none.
  int ChildOfFrameWindow(HWND frameWindow) const;
  // A child frame window maximised or restored by someone else than the frame.
  void OnChildFrameChanged(HWND frameWindow);
  // Whether any view shows its print preview (Ctrl+F6 and Ctrl+Tab are swallowed then).
  bool IsAnyPreviewShown() const;
  // The Window menu's window list (at its end) made anew from the child frames.
  void FillWindowList(SMenuItem& popup) const;
  // A click on a child frame's content reaches the view's window in the view's coordinates (a
  // child that was inactive has been activated first). False when the child shows no hosting view.
  bool ForwardToView(size_t child, UINT message, WPARAM wParam, POINT p);
  // The hosting view of the active child frame, or null.
  CZrView* ActiveHostingView() const;
  // A release or move that reached the frame while a view it pressed into holds the button
  // goes to that view's window too; false when there is none.
  bool ForwardToPressedView(UINT message, WPARAM wParam, LPARAM lParam);
  // The pointer over the bars: a new button under it puts its command's prompt in the message
  // pane and starts the tip's delay; leaving the buttons hides the tip and clears the prompt.
  void OnToolHover(POINT p);
  // The highlighted menu item's prompt in the message pane while a menu is open; the idle
  // message again once it closes.
  void ShowMenuPrompt();
  // The button of `command` under the pointer (0 for none), on the frame or a floating bar.
  void OnToolHoverCommand(UINT command);
  void ShowHoveredToolTip();
  void HideToolTip();
  void OnKey(UINT message, WPARAM vk, LPARAM lParam);
  void OnDropFiles(HDROP drop);
  void CloseAllDocuments();
  void ToggleDropDown(const SToolButton& button);
  // A press on a floating bar's button: its command, or its drop-down opened under it.
  void OnFloatingButton(const SToolButton& button);
  // The floating windows' captions: the View menu's texts of the bars' commands.
  void SetDockTitles();
  void PrepareMenu(SMenuItem& popup);
  void ActivateDocument(CDocument* doc);
  // The document's graph view activated, or a new one made for it; false for a document that is
  // no data document.
  bool OpenGraphView(CDocument* doc);
  // The view of a kind for a data document: an open one activated, else one made; false for a
  // document the frame does not hold.
  bool OpenViewOf(CGDataDoc& doc, EDocView kind);
  // The graph view of the active child frame, or null.
  CViewerGraphView* ActiveGraphView() const;
  CViewerCircularView* ActiveCircularView() const;
  // The document's sheet view activated, or a new one made for it.
  bool OpenSheetView(CDocument* doc);
  // Activates the document's child whose view is of the kind; false when it has none.
  bool ActivateViewOf(const CDocument* doc, bool (*isKind)(CView*));
  // A new child frame for the view, its window placed over the child's content.
  void AddView(CDocument* doc, std::unique_ptr<CZrView> view);
  // The same once the view's window and root are made; false (error 0 shown) without a root.
  bool AddViewWithRoot(CViewerDoc* doc, std::unique_ptr<CZrView> view);
  CViewerSheetView* ActiveSheetView() const;
  // The active child's list view, and the active child's root-hosting view of any kind.
  CViewerListView* ActiveListView() const;
  CZrView* ActiveZrView() const;
  void SyncMenu();
  CViewerDoc* ActiveDataDoc() const;
  bool FrameHandles(UINT id) const;
  // The state of a command from the part that carries it out; false when none does.
  bool RouteUpdate(CCmdUI& ui);
  void FrameUpdate(CCmdUI& ui) const;
  void Invalidate();

  std::unique_ptr<CApplicationPort> port_;
  std::unique_ptr<CFrameCommandHost> commandHost_;
  std::unique_ptr<CDisplayOptions> options_;
  std::unique_ptr<CViewCommands> viewCommands_;
  // The File Configuration panel, made hidden with the window.
  std::unique_ptr<CFrameLinkFilePanel> linkPanel_;
  // The cursor-value and statistics panels, made hidden with the window.
  std::unique_ptr<CFrameAnalysisPanels> analysisPanels_;
  std::unique_ptr<CFrameLearningModelPanel> learningPanel_;
  bool menuBarShown_ = true;
  std::vector<HWND> modeless_;
  std::unique_ptr<CTimeChangeWatch> timeWatch_;
  bool acceleratorsDetached_ = false;
  int gridItems_[2] = {-1, -1};
  HWND hwnd_ = nullptr;
  CDC measure_;
  CDocManager docs_;
  std::vector<std::unique_ptr<CZrViewBase>> views_;
  // The view window the frame passed a press to, until the release.
  HWND pressedView_ = nullptr;
  // A child frame moved by its caption or sized by an edge while the button is held: the part
  // pressed, where the press was and the child's place then.
  struct SChildDrag {
    int index = -1;
    EChildHit part = EChildHit::kNone;
    POINT start{};
    RECT rect{};
  };
  SChildDrag drag_;
  // The child frame windows a print preview maximised, with their children's states before.
  std::map<HWND, EChildState> windowMaximized_;
  // Set while the frame passes a wheel turn to the view under the pointer.
  bool wheelForwarded_ = false;
  // Set once the style routine has run: at Create, or at the first screen of a frame whose window
  // was never made.
  bool skinsApplied_ = false;
  CMDIClient client_;
  CMenu mainMenu_;
  CMenu documentMenu_;
  CMenu sheetMenu_;
  CMenu circularMenu_;
  CMenu listMenu_;
  CAcceleratorTable mainKeys_;
  CAcceleratorTable documentKeys_;
  // The superimposed display window's menu (144) and keys.
  CMenu dualMenu_;
  CAcceleratorTable dualKeys_;
  bool ActiveDualChild() const;
  CMenuBar menuBar_;
  UINT hoveredTool_ = 0;
  bool menuPrompted_ = false;
  UINT promptedMenuCommand_ = 0;
  std::unique_ptr<CToolTip> toolTip_;
  CToolBar mainBar_;
  CToolBar searchBar_;
  CToolBar superimposedBar_;
  CToolBar yGridBar_;
  CToolBar xGridBar_;
  CStatusBar statusBar_;
  CDockBars dock_;
  CToolBar* dropDown_ = nullptr;
  bool statusVisible_ = true;
  CRecentFileList recent_{kRecentFileCount};
  CErrorMessage errors_{nullptr};
  std::unique_ptr<CPostedErrorBoxes> postedErrors_;
  CChannelServer* server_ = nullptr;
  int lastPostedError_ = -1;
  bool closing_ = false;
  bool closeRequested_ = false;
  bool copyDataAccepted_ = true;
  int closeRetries_ = 0;
  ParentSender toParent_;
  ParentRequester askParent_;
  struct SCommandHandler {
    UINT id;
    CommandRunner run;
    CommandStater update;
  };
  std::vector<SCommandHandler> handlers_;
  const SCommandHandler* FindHandler(UINT id) const;
  SPendingDocument pending_;
  std::function<void(const CString& path)> openFileInfoHandler_;
  CWinAppProfile* profile_ = nullptr;
  bool writeBack_ = false;
  bool progressShowing_ = false;
  bool printPreview_ = false;
  std::string workFolder_;
  bool OpenFrameChildDocument(CDocument* doc);
  // The superimposed display's view in its own child frame (see app/documents/DualDocument.cpp).
  bool OpenDualGraphView(CDocument* doc);
  // The data document opened or closed, told to the superimposed display.
  void TellDualDisplay(CViewerDoc* doc, bool opened);
  EOpenResult OpenWorkFileDocument(const char16_t* extension);
  // While set, a document that refuses its path posts no box of its own (the integration open
  // reports its load's result instead); running out of memory still shows code 0.
  bool reportLoadError_ = false;
  // The message image window: made hidden with the window, the image marks' window.
  std::unique_ptr<CImageDialog> imageDialog_;

 public:
  CImageDialog* GetImageDialog() const { return imageDialog_.get(); }
};

}  // namespace ost
