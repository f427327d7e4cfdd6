// CZrView: the base of the document views that host a display root. It carries the hosting
// contract (the view's window messages and print hooks forwarded to its root, a null root
// skipping them) and the answers of the outside learning program to a learning-model request:
//
//   0x462 (answer code in wParam), taken only from the peer the request went to (its uid) while
//         the request is pending (state 2): 1 trains; 0x20001 and 0x10003 ask the user first (Cancel
//         ends); any other code shows its error (0x10002: 44, 0x10005: 45, else 46) and ends;
//         training by the document's analysis, then the result (WM_COPYDATA 1121) is sent to the
//         requesting program's window, bounded in time: a time-out counts as refused (46).
//   0x463 (acknowledgement): a wParam other than 1 shows error 46; the request becomes idle.
//
// The learning-request state: 1 idle, 2 request sent, 3 result sent (waiting for 0x463).
// CZrPreviewViewEx: the print-preview window's page logic: its zoom states, the page scroll bar
// for up to 0xFFFE pages, and pages drawn through a preview context of the printer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/views/ViewerViews.h"
#include "platform/SystemTime.h"
#include "platform/frame/Menu.h"
#include "platform/gdi/PrintInfo.h"
#include "screens/ZRRoot.h"

namespace ost {

class CDocumentAnalysis;
class CGDataDoc;

inline constexpr UINT kMsgLearningAnswer = 0x462;
inline constexpr UINT kMsgLearningDone = 0x463;
inline constexpr int kCopyDataLearningResult = 1121;
inline constexpr UINT WM_MDIGETACTIVE = 0x0229;

// Answer codes of the learning program.
inline constexpr WPARAM kLearningGo = 1;
inline constexpr WPARAM kLearningModelExists = 0x20001;
inline constexpr WPARAM kLearningDetecting = 0x10003;
inline constexpr WPARAM kLearningGroupLearning = 0x10002;
inline constexpr WPARAM kLearningModelInUse = 0x10005;

inline constexpr int kLearningIdle = 1;
inline constexpr int kLearningRequested = 2;
inline constexpr int kLearningResultSent = 3;

// Error codes of the learning answers.
inline constexpr int kErrorNotPossibleNow = 46;
inline constexpr int kErrorGroupLearning = 44;
inline constexpr int kErrorModelInUse = 45;
inline constexpr int kErrorNoGoodData = 47;
inline constexpr int kErrorWriteFile = 2;

// String ids of the two questions and of the product name (the caption).
inline constexpr unsigned kStringOverwriteModel = 33007;
inline constexpr unsigned kStringApplyWhileDetecting = 33008;
inline constexpr unsigned kStringProductName = 802;

// The error code a refusing answer shows.
int LearningAnswerErrorCode(WPARAM answer);

// The learning request of one document: where it came from, and its training.
class ILearningRequest {
 public:
  virtual ~ILearningRequest() = default;
  virtual HWND GetRequesterWindow() const = 0;
  // The request's time as the 16 bytes of its SYSTEMTIME.
  virtual std::array<uint8_t, 16> GetRequestTime() const = 0;
  virtual int GetTargetGroup() const = 0;
  // 0 trained; -2 no good data; other values a model that could not be written.
  virtual int TrainRequestedModel(int64_t number) = 0;
  virtual int GetState() const = 0;
  virtual void SetState(int state) = 0;
  // The user id of the peer connection the request went to (the logger's); its answer is
  // taken from that peer only. This process's own user by default.
  virtual uint32_t GetRequesterUid() const;
};

// The user id of the peer whose message is being handled: the connection's while a message
// that came over the viewer's peer socket is dispatched (in a CMessagePeerScope), else this
// process's own.
uint32_t GetMessagePeerUid();
class CMessagePeerScope {
 public:
  explicit CMessagePeerScope(uint32_t uid);
  ~CMessagePeerScope();
  CMessagePeerScope(const CMessagePeerScope&) = delete;
  CMessagePeerScope& operator=(const CMessagePeerScope&) = delete;

 private:
  bool hadPeer_;
  uint32_t previous_;
};

// The request kept by a document's analysis, the state beside it.
class CAnalysisLearningRequest : public ILearningRequest {
 public:
  explicit CAnalysisLearningRequest(CDocumentAnalysis& analysis)
      : analysis_(analysis), requesterUid_(ILearningRequest::GetRequesterUid()) {}
  HWND GetRequesterWindow() const override;
  std::array<uint8_t, 16> GetRequestTime() const override;
  int GetTargetGroup() const override;
  int TrainRequestedModel(int64_t number) override;
  int GetState() const override { return state_; }
  void SetState(int state) override { state_ = state; }
  uint32_t GetRequesterUid() const override { return requesterUid_; }
  // The uid of the peer the request was sent to.
  void SetRequesterUid(uint32_t uid) { requesterUid_ = uid; }

 private:
  CDocumentAnalysis& analysis_;
  int state_ = kLearningIdle;
  uint32_t requesterUid_;
};

// The learning-model dialog the main frame keeps (its busy indicator, the sender value of its
// request, its result fields and closing it).
class ILearningModelDialog {
 public:
  virtual ~ILearningModelDialog() = default;
  virtual void SetBusyShown(bool shown) = 0;
  virtual uint64_t GetRequestSender() const = 0;
  virtual void ResetResult() = 0;
  // Closed with IDOK; the main frame's dialog-shown flag is cleared.
  virtual void Close() = 0;
};

// What the views need of the main frame around a print job and a print preview.
class IViewFrame {
 public:
  virtual ~IViewFrame() = default;
  // The font size mode saved and Normal used; restored after (327 when it was Large).
  virtual void BeginPrintJob() = 0;
  virtual void EndPrintJob() = 0;
  // The frame hides its bars and panels while the view holds back WM_SIZE, and shows them again.
  virtual void BeginPreviewLayout(CZrViewBase* view) = 0;
  virtual void EndPreviewLayout() = 0;
};
void SetViewFrame(IViewFrame* frame);
IViewFrame* GetViewFrame();

class CZrPreviewViewEx;

// The AI-analysis dialog (its screens come with the analysis panels): shown modally over the
// view's root; IDOK when the user applied an analysis.
class IAiAnalyzeDialog {
 public:
  virtual ~IAiAnalyzeDialog() = default;
  virtual int DoModal(CGZRRoot& root, CGDataDoc& doc) = 0;
};
void SetAiAnalyzeDialog(IAiAnalyzeDialog* dialog);

inline constexpr UINT kCmdAiAnalyze = 32982;
// A view's child frame window was sized or shown another way (maximised, minimised, restored)
// by someone else than the main frame: sent to the frame window's parent, the main frame, with
// the child frame window in wParam and the WM_SIZE type in lParam.
inline constexpr UINT kMsgChildFrameChanged = 0x8000 + 0x32;

// SYSTEMTIME as its 16 bytes (eight little-endian 16-bit fields).
std::array<uint8_t, 16> SystemTimeBytes(const SYSTEMTIME& time);

class CZrView : public CZrViewBase, public IRootHostView {
 public:
  ~CZrView() override;
  // The print dialog (platform/gdi/PrintDialog.h) over the view's window.
  int DoPreparePrinting(CPrintInfo* info) override;
  CGRoot* GetRoot() const override { return HostedRoot(); }
  // The root the view hosts (the view owns it); the view's OnInitialUpdate makes it.
  void SetRoot(std::unique_ptr<CGZRRoot> root) { root_ = std::move(root); }
  CGZRRoot* GetZrRoot() const { return root_.get(); }

  // ---- The hosting contract
  // The view's window, whose messages go to WindowProc, inside a child frame window of its own
  // (the MDI child frame the roots find as their host's parent: they activate it, and maximise
  // it for a print preview) made at the rectangle in `frame`, the main frame. Null when it
  // cannot be made.
  HWND CreateViewWindow(HWND frame, const RECT& rect);
  // The child frame window around the view's window (null before it is made).
  HWND GetFrameWindow() const { return frameWindow_; }
  // The root made for the document (a null answer leaves the view empty after error 0).
  virtual void OnInitialUpdate(CGCore* document);
  virtual std::unique_ptr<CGZRRoot> CreateRoot(CGCore* document) { return nullptr; }
  // The view's window procedure: held-back WM_SIZE, then the messages its root hears; true when
  // it handled the message (its answer in `*result`).
  bool WindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // The sheet view passes its keys on; the graph view its document's updates.
  virtual bool ForwardsKeys() const { return false; }
  virtual bool ForwardsUpdates() const { return false; }
  void OnUpdate(CView* sender, LPARAM hint) override;
  // Activating the view makes its document the current one.
  void OnActivateView(bool activate);
  // Edit > Copy (57634).
  void OnEditCopy();
  // WM_SIZE reaches the root only when no preview runs or the main window was resized.
  virtual void OnSize(UINT type, int cx, int cy);
  // A click into an inactive child frame activates it before the root hears of it.
  virtual void OnLButtonDown(uint32_t flags, POINT point);

  // Runs `step` with the caption of the view's window's parent (its child frame window) kept:
  // the frame draws the child's title itself, from the view's own window title.
  template <class Step>
  void KeepingMainCaption(Step&& step) {
    const CString caption = CaptionOfMain();
    step();
    RestoreMainCaption(caption);
  }
  // The caption of the view's window's parent ("" without a window).
  CString CaptionOfMain() const;
  void RestoreMainCaption(const CString& caption) const;

  // ---- The view's window over its child frame's content (the frame draws the child)
  // Made with the root for the document the first time (`frame` its parent), else moved onto
  // the content when that moved; false when the window or the root is missing.
  bool PlaceWindow(HWND frame, CGCore* document, const RECT& content);
  // The view's window placed on its child's content (PlaceWindow with the view's frame and
  // document); false without a window of its own.
  virtual bool Place(const RECT& content) { return false; }
  // Shows or hides the view's window (only on a change): the frame shows only the active
  // child's window while nothing it draws lies over the children.
  void SetWindowShown(bool shown);
  bool IsWindowShown() const { return shown_; }
  // The content rectangle the window was last placed on (frame client coordinates).
  const RECT& GetPlacedRect() const { return placed_; }
  // Without a root nothing is printed.
  int OnPreparePrinting(CPrintInfo* info);
  void OnBeginPrinting(CDC* dc, CPrintInfo* info);
  void OnPrint(CDC* dc, CPrintInfo* info);
  void OnEndPrinting(CDC* dc, CPrintInfo* info);

  // ---- Print and Print Preview
  // The print dialog, then every page of the chosen range on the chosen printer, in the Normal
  // font size mode. The pages printed; 0 when the dialog was cancelled or there is no root, -1
  // when the printer refused the job.
  int OnFilePrint();
  // The root saves its child frame's placement and maximises it, the frame hides its bars and
  // panels, then the preview window opens over the job's pages. False when no preview runs.
  bool OnFilePrintPreview();
  // The preview's end: the frame's bars and panels come back, then the child frame's placement.
  void OnEndPrintPreview();
  // A close while the preview is shown only leaves the preview: true when it was one.
  bool OnClosePreview();
  CZrPreviewViewEx* GetPreview() const { return preview_.get(); }
  // The preview window's image: the job's pages on grey, two side by side when zoomed out, one
  // otherwise (twice as large at the middle step, four times at the last), each drawn through a preview context of the
  // printer. Nothing without a preview.
  void PaintPreview(CDC& dc, const RECT& client);
  // The root, or the preview while one is shown, drawn at `content` of the frame's drawing,
  // after the view's window is placed there (false when it could not be). With `sizeFirst` the
  // root first takes the window's size, as resizes before a first paint were not forwarded.
  bool DrawRootInContent(CDC& dc, const RECT& content, bool sizeFirst);
  // Where the preview's pages lie in the window: the slots shown, the printer-to-window scale
  // and the size of a page shown.
  struct SPreviewLayout {
    int slots = 0;
    int top = 0;    // the pages' area starts below the tool bar
    POINT shift{};  // a zoomed page larger than the window, moved onto the point zoomed on
    double scale = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    POINT Origin(int slot) const;
    // The slot of the page under the point, -1 for none.
    int SlotAt(POINT p) const;
  };
  SPreviewLayout GetPreviewLayout(const RECT& client) const;
  // While a preview is shown the mouse is the preview's: a click on a page steps the zoom, the
  // wheel turns the pages, and the root under it hears nothing. False without a preview.
  bool OnPreviewMouse(UINT message, WPARAM wParam, LPARAM lParam);
  // The preview's keys: Escape ends it, Page Up and Page Down turn the pages, the arrows pan a
  // zoomed page. False without a preview.
  bool OnPreviewKey(UINT vk);
  // The preview's tool bar along the top of its window: Print, Next and Previous Page, One or
  // Two Pages, Zoom In, Zoom Out and Close, each with the rectangle it takes and whether it can
  // be used now. Empty without a preview.
  struct SPreviewButton {
    UINT id = 0;
    CString text;
    RECT rect{};
    bool enabled = true;
  };
  std::vector<SPreviewButton> GetPreviewButtons(const RECT& client) const;
  // A preview tool bar command; false when it is none or cannot be used now.
  bool OnPreviewCommand(UINT id);
  // The page scroll bar on the right of the preview window (shown with the preview's bar): its
  // arrows, its track and the thumb at the current page. All empty when not shown.
  struct SPreviewScrollParts {
    RECT up{}, down{}, track{}, thumb{};
  };
  SPreviewScrollParts GetPreviewScrollParts(const RECT& client) const;
  // The view's Print command, with its checks (the Print button of the preview runs it after
  // the preview closed).
  virtual void RunPrintCommand() { OnFilePrint(); }

  // ---- "&AI Analyze Function..." (32982): enabled for files whose kind code has bit 0; an
  //      applied analysis marks the document modified.
  void OnUpdateAiAnalyze(CCmdUI& ui) const;
  void OnAiAnalyze();

  // ---- The learning program's messages (0x462 and 0x463 reach the view's window)
  void SetLearningRequest(ILearningRequest* request) { request_ = request; }
  // The request the messages answer when none was set: the view's document's.
  virtual ILearningRequest* FindLearningRequest() { return nullptr; }
  // The answer from the peer of the message being handled (GetMessagePeerUid).
  LRESULT OnAiLearningAnswer(WPARAM wParam, LPARAM lParam);
  // Taken only from the request's peer (senderUid its uid) while the request is pending.
  LRESULT OnAiLearningAnswerFrom(uint32_t senderUid, WPARAM wParam, LPARAM lParam);
  LRESULT OnAiLearningDone(WPARAM wParam, LPARAM lParam);

  // The main frame's learning-model dialog (null: none), and the clock of model numbers.
  static void SetLearningModelDialog(ILearningModelDialog* dialog);
  static void SetModelClock(int64_t (*nowSeconds)());
  // How long the result waits for the requesting program.
  static void SetLearningSendTimeoutMs(uint32_t ms);

 private:
  bool IsFrameActive() const;
  void ShowError(int code);
  int EndLearning(int state);

 protected:
  // The root first, then the view's window (for views that made one).
  void DestroyViewWindow();
  // The root the window's messages, the print hooks and the preview reach: the display root,
  // unless the view keeps a root of another kind itself and answers these.
  virtual CGRoot* HostedRoot() const { return root_.get(); }
  virtual int RootPreparePrinting(CPrintInfo* info);
  virtual void RootBeginPreview();
  virtual void RootEndPreview();
  // A click into an inactive child frame brings it forward first.
  virtual void RootActivateFrame();
  virtual void ReleaseRoot() { root_.reset(); }

 private:
  std::unique_ptr<CGZRRoot> root_;
  RECT placed_{};
  bool shown_ = true;
  HWND frameWindow_ = nullptr;
  ILearningRequest* request_ = nullptr;
  // The preview's job: its printer, its page information and its window's page logic.
  std::unique_ptr<CDC> previewPrinter_;
  std::unique_ptr<CPrintInfo> previewInfo_;
  std::unique_ptr<CZrPreviewViewEx> preview_;
  // The point zoomed on, as shares of the page's width and height.
  std::array<double, 2> previewFocus_{};
};

// The page logic of the print-preview window.
class CZrPreviewViewEx {
 public:
  enum EZoom { kZoomOut = 0, kZoomMiddle = 1, kZoomIn = 2 };
  // The preview tool bar's commands.
  static constexpr UINT kCmdClose = 0xE300;
  static constexpr UINT kCmdNumPage = 0xE301;
  static constexpr UINT kCmdNextPage = 0xE302;
  static constexpr UINT kCmdPrevPage = 0xE303;
  static constexpr UINT kCmdPrint = 0xE304;
  static constexpr UINT kCmdZoomIn = 0xE305;
  static constexpr UINT kCmdZoomOut = 0xE306;
  struct SScrollBar {
    bool shown = false;
    uint32_t minimum = 0;
    uint32_t maximum = 0;
    uint32_t page = 0;
  };

  explicit CZrPreviewViewEx(CPrintInfo& info, HWND window = nullptr) : info_(info), window_(window) {}

  // A click on a page (its slot; -1 on no page) steps the zoom: in after out, out after in.
  void OnLButtonDown(int pageSlot, POINT point);
  void OnZoomIn();
  void OnZoomOut();
  void SetZoomState(int state, int pageSlot, POINT point);
  void DoZoom(int pageSlot, POINT point);
  // The preview's start: the page scroll bar over pages below 0x8000 (what the standard preview
  // start-up shows); FixPageScrollBar then covers the larger counts.
  void StartPageScrollBar();
  // MFC's preview start leaves no scroll bar from 0x8000 pages on: set it here.
  void FixPageScrollBar();
  // Only the low 16 bits of the position are a page.
  void OnVScroll(uint32_t position);
  // The next or the previous page (by one page), and one or two pages side by side when zoomed
  // out; each false when it cannot be done now.
  bool CanNextPage() const;
  bool CanPrevPage() const;
  bool CanChangePageCount() const { return zoom_ == kZoomOut; }
  bool OnNextPage();
  bool OnPrevPage();
  bool OnNumPageChange();
  // Queued paints of the window requested while the pages were drawn are dropped.
  void DropQueuedPaints();

  int GetZoomState() const { return zoom_; }
  int GetPagesShown() const { return pagesShown_; }
  uint32_t GetCurrentPage() const { return info_.m_nCurPage; }
  const SScrollBar& GetScrollBar() const { return scroll_; }
  POINT GetCentre() const { return centre_; }

 private:
  void SetPageScrollBar();

  CPrintInfo& info_;
  HWND window_;
  int zoom_ = kZoomOut;
  int pagesShown_ = 2;
  int zoomOutPages_ = 2;
  SScrollBar scroll_;
  POINT centre_{};
};

// Draws one page of the root into a screen image through a preview context of the printer:
// printer pixel (x, y) lands on origin + scale x (x, y). False when the context cannot be made.
bool RenderPreviewPage(CGRoot& root, CDC& printer, CPrintInfo& info, cairo_surface_t* screen, double scale,
                       POINT origin);

}  // namespace ost
