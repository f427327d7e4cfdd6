// The hosting view base, the learning program's answers and the print preview's page logic.
#include "app/views/ZrView.h"

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>

#include "dialogs/AppPrinter.h"
#include "foundation/ByteView.h"
#include "foundation/lang/LangStrings.h"
#include "model/analysis/DocumentAnalysis.h"
#include "model/document/CommonDoc.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "platform/MessageBox.h"
#include "platform/WallClock.h"
#include "platform/gdi/PrintDialog.h"
#include "platform/gdi/Printer.h"
#include "platform/gdi/WindowDC.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Painting.h"
#include "platform/window/VirtualKeys.h"
#include "screens/DisplayHelpers.h"
#include "ui/framework/Core.h"
#include "ui/framework/Document.h"
#include "ui/framework/Root.h"
#include "ui/framework/ScreenHost.h"

namespace ost {
namespace {

// Hosts a framework root in a child frame window and a view window, and runs its input, printing,
// print preview and model learning. PlaceWindow makes the windows and the root once and afterwards
// only moves them. ViewProc finds the view through the window's user data; WindowProc then serves
// deferred resizes and the preview first, the view's own cases next and the root last. Printing
// and preview go through the same begin and end hooks, each with its own printer context and page
// information. The dialogs, clock, frame and message peer are process-wide state.
ILearningModelDialog* g_learningDialog = nullptr;
int64_t WallSeconds() { return WallClockUnixSeconds(); }
int64_t (*g_modelClock)() = WallSeconds;
uint32_t g_learningSendTimeoutMs = kTimePositionSendTimeoutMs;

// Page numbers are cut to 16 bits for the scroll bar, so page 0x10005 would read as 5.
constexpr uint32_t kPageNumberMask = 0xFFFF;
// A last page of 0xFFFF after masking means that the page count is not known; SetPageScrollBar
// shows no bar then.
constexpr uint32_t kUnknownPageCount = 0xFFFF;

IAiAnalyzeDialog* g_aiDialog = nullptr;

IViewFrame*& InstalledFrame() {
  static IViewFrame* frame = nullptr;
  return frame;
}

}  // namespace

void SetViewFrame(IViewFrame* frame) { InstalledFrame() = frame; }
void SetAiAnalyzeDialog(IAiAnalyzeDialog* dialog) { g_aiDialog = dialog; }
IViewFrame* GetViewFrame() { return InstalledFrame(); }

namespace {

// Brackets a print job in the frame's font size mode, however the job ends.
struct SPrintJobScope {
  SPrintJobScope() {
    if (IViewFrame* frame = GetViewFrame()) frame->BeginPrintJob();
  }
  // The frame is looked up again here, so it must not be replaced during a job: the new one would
  // get an end without a beginning.
  ~SPrintJobScope() {
    if (IViewFrame* frame = GetViewFrame()) frame->EndPrintJob();
  }
};

}  // namespace

// Meant for refusals only: an answer without a case of its own, including an unknown one, is
// reported as not possible now.
int LearningAnswerErrorCode(WPARAM answer) {
  switch (answer) {
    case kLearningGroupLearning: return kErrorGroupLearning;
    case kLearningModelInUse: return kErrorModelInUse;
    default: return kErrorNotPossibleNow;
  }
}

// Each field takes two bytes in the order SYSTEMTIME declares them, with the weekday between month
// and day: wYear lies at offset 0, wDay at 6 and wMilliseconds at 14.
std::array<uint8_t, 16> SystemTimeBytes(const SYSTEMTIME& t) {
  std::array<uint8_t, 16> bytes{};
  ByteWriter w = ByteWriter::Over(bytes);
  size_t at = 0;
  for (uint16_t field : {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds}) {
    w.u16At(at, field);
    at += 2;
  }
  return bytes;
}

namespace {
// A separate flag is needed because 0 is a valid user id and could not mark the absence of a peer.
bool g_hasMessagePeer = false;
uint32_t g_messagePeerUid = 0;
}  // namespace

uint32_t ILearningRequest::GetRequesterUid() const { return static_cast<uint32_t>(::getuid()); }

// Outside a CMessagePeerScope a message counts as sent by this process's own user.
uint32_t GetMessagePeerUid() { return g_hasMessagePeer ? g_messagePeerUid : static_cast<uint32_t>(::getuid()); }

// Saves both flag and id, so scopes can nest; they must end in the reverse order of their making
// for the outer peer to come back.
CMessagePeerScope::CMessagePeerScope(uint32_t uid) : hadPeer_(g_hasMessagePeer), previous_(g_messagePeerUid) {
  g_hasMessagePeer = true;
  g_messagePeerUid = uid;
}

CMessagePeerScope::~CMessagePeerScope() {
  g_hasMessagePeer = hadPeer_;
  g_messagePeerUid = previous_;
}

HWND CAnalysisLearningRequest::GetRequesterWindow() const { return analysis_.GetRequesterWindow(); }
std::array<uint8_t, 16> CAnalysisLearningRequest::GetRequestTime() const {
  return SystemTimeBytes(analysis_.GetAnalysisTime());
}
int CAnalysisLearningRequest::GetTargetGroup() const { return analysis_.GetLearningGroup(); }
int CAnalysisLearningRequest::TrainRequestedModel(int64_t number) { return analysis_.TrainRequestedModel(number); }

// Finds windows left only if DestroyViewWindow was not called, since that clears both handles.
// With the user data at 0, ViewProc gives later messages the default handling instead of calling a
// view that is gone.
CZrView::~CZrView() {
  if (preview_) OnEndPrintPreview();
  // The window outlives the view only as an empty window.
  if (HWND hwnd = GetSafeHwnd(); hwnd && IsWindow(hwnd)) SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
  // Hidden with its child frame, so that no empty window lies over the frame's drawing.
  if (frameWindow_ && IsWindow(frameWindow_)) ShowWindow(frameWindow_, SW_HIDE);
}

void CZrView::SetLearningModelDialog(ILearningModelDialog* dialog) { g_learningDialog = dialog; }
// Null puts the wall clock back, so the pointer can be called without a check.
void CZrView::SetModelClock(int64_t (*nowSeconds)()) { g_modelClock = nowSeconds ? nowSeconds : WallSeconds; }
void CZrView::SetLearningSendTimeoutMs(uint32_t ms) { g_learningSendTimeoutMs = ms; }

namespace {

constexpr char16_t kViewClass[] = u"OstZrView";
constexpr char16_t kChildFrameClass[] = u"OstChildFrame";

// The child frame window: its view's window fills it; a size or show state that someone else
// gave it (a print preview's maximise, a stored placement) is told to the main frame.
LRESULT ChildFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    // While the frame window is still being created it has no child, so an early WM_SIZE moves
    // nothing. The size is packed into lParam, width in the low word: 0x02580320 is 800 by 600.
    if (HWND view = GetWindow(hwnd, GW_CHILD))
      MoveWindow(view, 0, 0, LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam)), true);
    if (HWND parent = ost::GetParent(hwnd))
      SendMessage(parent, kMsgChildFrameChanged, reinterpret_cast<WPARAM>(hwnd), LPARAM(wParam));
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}
constexpr UINT kCmdEditCopy = 57634;

// The user data is set only after CreateWindowEx has returned, so messages sent during creation
// get the default handling. A false from WindowProc also leads there, even when the view has
// already acted on the message.
LRESULT ViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* view = reinterpret_cast<CZrView*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  LRESULT result = 0;
  if (view && view->WindowProc(message, wParam, lParam, &result)) return result;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The coordinates are read as signed values, so a captured mouse left of or above the window gives
// negative ones.
CGPoint64 ClientPointOf(LPARAM lParam) { return CGPoint64(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }

}  // namespace

// Registers each window class on first use, then makes the frame window and the view window inside
// it. If the second fails, the first is destroyed and its handle cleared, so that a failure leaves
// no half-made pair and a later PlaceWindow can start again.
HWND CZrView::CreateViewWindow(HWND frame, const RECT& rect) {
  WNDCLASS existing;
  if (!GetClassInfo(kViewClass, existing)) {
    WNDCLASS cls;
    // A resized view is drawn anew as a whole: its root lays out again for the new size.
    cls.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    cls.lpfnWndProc = ViewProc;
    cls.lpszClassName = kViewClass;
    if (!RegisterClass(cls)) return nullptr;
  }
  if (!GetClassInfo(kChildFrameClass, existing)) {
    WNDCLASS cls;
    cls.lpfnWndProc = ChildFrameProc;
    cls.lpszClassName = kChildFrameClass;
    if (!RegisterClass(cls)) return nullptr;
  }
  frameWindow_ = CreateWindowEx(0, kChildFrameClass, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, frame, 0, nullptr);
  if (!frameWindow_) return nullptr;
  HWND hwnd = CreateWindowEx(0, kViewClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, rect.right - rect.left,
                             rect.bottom - rect.top, frameWindow_, 0, nullptr);
  if (!hwnd) {
    DestroyWindow(frameWindow_);
    frameWindow_ = nullptr;
    return nullptr;
  }
  SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<intptr_t>(this));
  SetWindow(hwnd);
  return hwnd;
}

// A failed root is reported but the window stays. PlaceWindow then finds a window on its next call
// and does not try to make the root again.
void CZrView::OnInitialUpdate(CGCore* document) {
  root_ = CreateRoot(document);
  if (!HostedRoot()) ShowError(kErrorInsufficientMemory);
}

// True means that *result is the answer; false lets ViewProc run DefWindowProc afterwards. The
// order matters: a deferred resize must be caught before anything sees it, and the preview takes
// mouse and keys before the root can.
bool CZrView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  if (DeferMessage(message, wParam, lParam)) return true;
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_MOUSEWHEEL:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      if (OnPreviewMouse(message, wParam, lParam)) return true;
      break;
    case WM_KEYDOWN:
      if (OnPreviewKey(static_cast<UINT>(wParam))) return true;
      break;
    default: break;
  }
  switch (message) {
    // A non-zero answer says the background is done, so the window is not cleared before each
    // paint, which would flicker.
    case WM_ERASEBKGND: *result = 1; return true;
    case WM_PAINT:
      // Without a preview the paint falls through to the forwarding below, and the root draws
      // itself.
      if (!preview_) break;
      {
        CPaintDC dc(GetSafeHwnd());
        RECT client{};
        GetClientRect(GetSafeHwnd(), &client);
        if (dc.IsValid()) PaintPreview(dc, client);
      }
      // Runs after the block above, whose end closes the paint context. Paints queued meanwhile
      // are dropped, since the preview has just been drawn whole.
      preview_->DropQueuedPaints();
      return true;
    case WM_SIZE:
      if (GetSafeHwnd()) DefWindowProc(GetSafeHwnd(), message, wParam, lParam);
      OnSize(static_cast<UINT>(wParam), LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam)));
      return true;
    case WM_LBUTTONDOWN: {
      const CGPoint64 p = ClientPointOf(lParam);
      OnLButtonDown(static_cast<uint32_t>(wParam), POINT{static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)});
      return false;  // then the default handling
    }
    case WM_MOUSELEAVE: *result = HostedRoot() ? HostedRoot()->TrackCursor() : 0; return true;
    case WM_KEYDOWN:
      if (!HostedRoot() || !ForwardsKeys()) return false;
      HostedRoot()->OnKeyDown(static_cast<uint32_t>(wParam), LOWORD(static_cast<uintptr_t>(lParam)),
                              HIWORD(static_cast<uintptr_t>(lParam)));
      return true;
    case WM_KEYUP: return false;
    case kMsgLearningAnswer:
    case kMsgLearningDone:
      // Looked up only when the first learning message arrives, then kept for the rest of the
      // exchange and for later ones.
      if (!request_) request_ = FindLearningRequest();
      *result = message == kMsgLearningAnswer ? OnAiLearningAnswer(wParam, lParam) : OnAiLearningDone(wParam, lParam);
      return true;
    case WM_COMMAND:
      if (LOWORD(wParam) != kCmdEditCopy) return false;
      OnEditCopy();
      return true;
    default: break;
  }
  if (!HostedRoot()) return false;
  LRESULT forwarded = 0;
  if (!CGForwardToRoot(HostedRoot(), GetSafeHwnd(), message, wParam, lParam, &forwarded)) return false;
  *result = forwarded;
  // Mouse, wheel and timer messages get the default handling after the root's.
  switch (message) {
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_MOUSEWHEEL:
    case WM_TIMER: return false;
    default: return true;
  }
}

// The hint is handed on unchanged as the root's notification code, and only views that answer true
// to ForwardsUpdates take part.
void CZrView::OnUpdate(CView*, LPARAM hint) {
  if (root_ && ForwardsUpdates()) root_->OnNotify(static_cast<int>(hint), nullptr);
}

void CZrView::OnActivateView(bool activate) {
  if (!activate || !root_) return;
  if (auto* doc = CGCast<CGCommonDoc>(root_->GetParent())) doc->Activate(nullptr);
}

void CZrView::OnEditCopy() {
  if (root_) root_->Copy();
}

void CZrView::OnSize(UINT type, int cx, int cy) {
  if (HostedRoot() && PreviewWindowSizeChanged()) HostedRoot()->OnSize(type, cx, cy);
}

// Asks the window above the child frame for its active child and compares. With no such window
// there is nothing to activate, so the view counts as active.
bool CZrView::IsFrameActive() const {
  HWND frame = GetSafeHwnd() ? ost::GetParent(GetSafeHwnd()) : nullptr;
  HWND client = frame ? ost::GetParent(frame) : nullptr;
  if (!client) return true;
  return reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)) == frame;
}

// The first call needs a parent and a document and makes the windows and the root; later calls
// ignore the document and only move the frame window. The result tells whether a root is there,
// not whether anything moved.
bool CZrView::PlaceWindow(HWND frame, CGCore* document, const RECT& content) {
  if (!GetSafeHwnd()) {
    if (!frame || !document || !CreateViewWindow(frame, content)) return false;
    placed_ = content;
    // A root whose making throws (memory that ran out) takes its windows with it: the view's
    // window and the controls made in it would outlive the view otherwise.
    try {
      OnInitialUpdate(document);
    } catch (...) {
      DestroyViewWindow();
      throw;
    }
    return HostedRoot() != nullptr;
  }
  // The child frame window lies on the content; the view's window follows it.
  RECT now{};
  HWND frameWindow = frameWindow_ ? frameWindow_ : GetSafeHwnd();
  // GetWindowRect gives screen coordinates while content is relative to the parent, so the corners
  // are converted first. With the parent at screen (100, 50), a window at (110, 80) compares as
  // (10, 30).
  if (GetWindowRect(frameWindow, &now)) {
    POINT corners[2] = {{now.left, now.top}, {now.right, now.bottom}};
    MapWindowPoints(nullptr, ost::GetParent(frameWindow), corners, 2);
    now = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  }
  placed_ = content;
  // An unchanged rectangle is not moved again, which spares a repaint at each draw.
  if (content.left != now.left || content.top != now.top || content.right != now.right || content.bottom != now.bottom)
    MoveWindow(frameWindow, content.left, content.top, content.right - content.left, content.bottom - content.top,
               true);
  return HostedRoot() != nullptr;
}

// A call before the window exists is dropped without being remembered, so it has to be repeated
// once there is one. SW_SHOWNA shows the window without activating it.
void CZrView::SetWindowShown(bool shown) {
  if (shown == shown_ || !GetSafeHwnd()) return;
  shown_ = shown;
  ShowWindow(frameWindow_ ? frameWindow_ : GetSafeHwnd(), shown ? SW_SHOWNA : SW_HIDE);
}

// Order matters: the preview ends first, then the root goes, then the windows. The user data is
// cleared before DestroyWindow, so that the messages of destruction do not reach the view.
// IsWindow is asked because the windows may already have gone with their parent. Afterwards both
// handles are null and PlaceWindow can build anew.
void CZrView::DestroyViewWindow() {
  // A preview still shown ends while the root is there to leave its preview state (the base's
  // destructor comes too late: the root is gone and the derived view with it).
  if (preview_) OnEndPrintPreview();
  ReleaseRoot();
  if (HWND hwnd = GetSafeHwnd(); hwnd && IsWindow(hwnd)) {
    SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
  }
  if (frameWindow_ && IsWindow(frameWindow_)) DestroyWindow(frameWindow_);
  frameWindow_ = nullptr;
  SetWindow(nullptr);
}

// The frame is activated before the root hears the click, so the click acts in a view that is
// already active.
void CZrView::OnLButtonDown(uint32_t flags, POINT point) {
  if (!HostedRoot()) return;
  if (CGGetMainWindow() && !IsFrameActive()) RootActivateFrame();
  HostedRoot()->OnLButtonDown(flags, CGPoint64(point.x, point.y));
}

int CZrView::DoPreparePrinting(CPrintInfo* info) {
  if (!info) return 0;
  // The job starts from the application's printer settings (Print Setup, the last print dialog)
  // and the choice made here is where the next one starts.
  SAppPrinterSettings& app = AppPrinterSettings();
  info->m_printer = app.printer;
  info->m_mode = app.mode;
  // The qualifier is needed because this member hides the free function of the same name. On a
  // cancelled dialog the application's settings stay as they were.
  if (!ost::DoPreparePrinting(GetSafeHwnd(), *info)) return 0;
  app.printer = info->m_printer;
  app.mode = info->m_mode;
  return 1;
}

int CZrView::OnPreparePrinting(CPrintInfo* info) { return HostedRoot() ? RootPreparePrinting(info) : 0; }
void CZrView::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
  if (CGRoot* root = HostedRoot()) root->Print(dc, info);
}
void CZrView::OnPrint(CDC* dc, CPrintInfo* info) {
  if (CGRoot* root = HostedRoot()) root->PrintContents(dc, info);
}
void CZrView::OnEndPrinting(CDC*, CPrintInfo*) {
  if (CGRoot* root = HostedRoot()) root->EndPrint();
}

int CZrView::RootPreparePrinting(CPrintInfo* info) { return root_ ? root_->PreparePrinting(info) : 0; }
void CZrView::RootBeginPreview() {
  if (root_) root_->BeginPrintPreview();
}
void CZrView::RootEndPreview() {
  if (root_) root_->EndPrintPreview();
}
void CZrView::RootActivateFrame() {
  if (root_) root_->ActivateFrame();
}

// Returns the number of pages printed, 0 without a root or when preparation was refused, and -1
// when the printer or the job fails.
int CZrView::OnFilePrint() {
  if (!HostedRoot()) return 0;
  SPrintJobScope job;
  CPrintInfo info;
  if (!OnPreparePrinting(&info)) return 0;
  CDC printer;
  // A failure here returns before the guard below exists, which is right because OnBeginPrinting
  // has not run and there is nothing to end.
  if (!CreatePrinterDC(printer, info.m_printer, info.m_mode, info.m_outputFile)) return -1;
  info.m_rectDraw = RECT{0, 0, printer.GetDeviceCaps(HORZRES), printer.GetDeviceCaps(VERTRES)};
  const uint32_t from = info.GetFromPage();
  const uint32_t to = info.GetToPage();
  // However the job ends the root gets its screen layout back and a started job is aborted.
  struct SEndOfJob {
    CZrView* view;
    CDC* printer;
    CPrintInfo* info;
    bool started = false;
    // Runs on each way out after this point, including the early returns in the page loop. The
    // abort comes first, while the job is still open; the global print scale is reset last.
    ~SEndOfJob() {
      if (started) printer->AbortDoc();
      view->OnEndPrinting(printer, info);
      CGSetPrintScale(1);
    }
  } end{this, &printer, &info};
  OnBeginPrinting(&printer, &info);
  DOCINFOW doc;
  const CString name = HostedRoot()->GetHostDocument() ? HostedRoot()->GetHostDocument()->GetPathName() : CString();
  doc.lpszDocName = name;
  if (printer.StartDoc(doc) <= 0) return -1;
  end.started = true;
  // The limit is read after OnBeginPrinting, so a page count set there takes effect. A request for
  // pages 3 to 10 of a 6-page document prints 3 to 6 and returns 4.
  const uint32_t last = std::min(to, info.GetMaxPage());
  int pages = 0;
  for (uint32_t page = std::max(from, info.GetMinPage()); page <= last && info.m_bContinuePrinting; ++page) {
    info.m_nCurPage = page;
    if (printer.StartPage() <= 0) return -1;
    OnPrint(&printer, &info);
    if (printer.EndPage() <= 0) return -1;
    ++pages;
  }
  // Cleared before EndDoc so that the guard does not abort a job that has reached its end; a
  // failing EndDoc is still returned as -1.
  end.started = false;
  return printer.EndDoc() > 0 ? pages : -1;
}

// Refuses a second preview while one is open. The root enters its preview state and the frame its
// layout before the printer context is made, so a failure there has to undo both, the frame first.
bool CZrView::OnFilePrintPreview() {
  if (!HostedRoot() || preview_) return false;
  RootBeginPreview();
  IViewFrame* frame = GetViewFrame();
  if (frame) frame->BeginPreviewLayout(this);
  // The preview's job on the default printer, laid out as a print would be.
  previewPrinter_ = std::make_unique<CDC>();
  previewInfo_ = std::make_unique<CPrintInfo>();
  previewInfo_->m_bPreview = true;
  if (!CreatePrinterDC(*previewPrinter_, GetDefaultPrinterName(), DEVMODEW{}, CString())) {
    previewPrinter_.reset();
    previewInfo_.reset();
    if (frame) frame->EndPreviewLayout();
    RootEndPreview();
    return false;
  }
  previewInfo_->m_rectDraw =
      RECT{0, 0, previewPrinter_->GetDeviceCaps(HORZRES), previewPrinter_->GetDeviceCaps(VERTRES)};
  OnBeginPrinting(previewPrinter_.get(), previewInfo_.get());
  // Made last, because a non-null preview_ is what tells the rest of the view that a preview is
  // running. It pages through previewInfo_ itself, so both share one current page and previewInfo_
  // must outlive it.
  preview_ = std::make_unique<CZrPreviewViewEx>(*previewInfo_, GetSafeHwnd());
  previewFocus_ = {0, 0};
  // Just one of these two calls sets the bar: the first for a last page below 0x8000, the second
  // for the others.
  preview_->StartPageScrollBar();
  preview_->FixPageScrollBar();
  return true;
}

// OnEndPrinting needs the printer context and the page information, so it runs before they go.
// preview_ is dropped ahead of previewInfo_, which it works on. A call without a preview does
// nothing, so the closing paths need not check.
void CZrView::OnEndPrintPreview() {
  if (!preview_) return;
  OnEndPrinting(previewPrinter_.get(), previewInfo_.get());
  CGSetPrintScale(1);
  preview_.reset();
  previewInfo_.reset();
  previewPrinter_.reset();
  if (IViewFrame* frame = GetViewFrame()) frame->EndPreviewLayout();
  if (HostedRoot()) RootEndPreview();
}

namespace {

constexpr int kPreviewGap = 8;
constexpr int kPreviewBarHeight = 26;
constexpr int kPreviewButtonGap = 4;
constexpr int kPreviewScrollWidth = 16;
constexpr int kPreviewMinimumThumb = 8;
constexpr COLORREF kPreviewBarBack = 0xF0F0F0;
constexpr COLORREF kPreviewButtonFace = 0xE1E1E1;
constexpr COLORREF kPreviewButtonEdge = 0xADADAD;
constexpr COLORREF kPreviewText = 0x000000;
constexpr COLORREF kPreviewDisabledText = 0x8D8D8D;
constexpr COLORREF kPreviewTrack = 0xE8E8E8;
constexpr COLORREF kPreviewThumb = 0xA6A6A6;

// Where the pages are drawn: below the tool bar, left of the page scroll bar.
RECT PreviewPageArea(const RECT& client, bool scrollBar) {
  RECT area = client;
  // The limits keep the area from turning inside out in a small window: with a client height of 20
  // the top stops at 20, and the area is empty rather than negative.
  area.top = std::min(client.bottom, client.top + kPreviewBarHeight);
  if (scrollBar) area.right = std::max(client.left, client.right - kPreviewScrollWidth);
  return area;
}

// Falls back to the built-in English text when the language string is missing or empty; "&Next
// Page" comes out as "Next Page".
CString PreviewText(unsigned id, const char16_t* fallback) {
  CString text;
  if (!LoadLangString(id, &text) || text.IsEmpty()) text = fallback;
  // The buttons show no mnemonic marks.
  CString plain;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] != u'&') plain += text[i];
  return plain;
}

// The captions of the preview's buttons.
constexpr unsigned kPreviewOnePageText = 0xF1E1;
constexpr unsigned kPreviewTwoPageText = 0xF1E2;

}  // namespace

// Painting and mouse handling both call this, so a button is hit where it is drawn as long as both
// pass the same client rectangle. The page-count button names the layout it switches to, not the
// one shown.
std::vector<CZrView::SPreviewButton> CZrView::GetPreviewButtons(const RECT& client) const {
  std::vector<SPreviewButton> buttons;
  if (!preview_) return buttons;
  using P = CZrPreviewViewEx;
  const bool twoPages = preview_->GetPagesShown() == 2;
  const struct {
    UINT id;
    CString text;
    bool enabled;
  } parts[] = {
      {P::kCmdPrint, PreviewText(P::kCmdPrint, u"&Print..."), true},
      {P::kCmdNextPage, PreviewText(P::kCmdNextPage, u"&Next Page"), preview_->CanNextPage()},
      {P::kCmdPrevPage, PreviewText(P::kCmdPrevPage, u"Pre&v Page"), preview_->CanPrevPage()},
      {P::kCmdNumPage,
       twoPages ? PreviewText(kPreviewOnePageText, u"&One Page") : PreviewText(kPreviewTwoPageText, u"&Two Page"),
       preview_->CanChangePageCount()},
      {P::kCmdZoomIn, PreviewText(P::kCmdZoomIn, u"Zoom &In"), preview_->GetZoomState() != P::kZoomIn},
      {P::kCmdZoomOut, PreviewText(P::kCmdZoomOut, u"Zoom &Out"), preview_->GetZoomState() != P::kZoomOut},
      {P::kCmdClose, PreviewText(P::kCmdClose, u"&Close"), true},
  };
  // Each button as wide as its text in the font the bar is drawn with, with room around it.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  CDC measure;
  const bool measured = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && measure.AttachSurface(surface);
  int x = client.left + kPreviewButtonGap;
  const int top = client.top + 2, bottom = std::min(client.bottom, client.top + kPreviewBarHeight - 2);
  for (const auto& part : parts) {
    // If no measuring surface could be made, 7 pixels a character are assumed. A text 30 wide
    // gives max(46, 60) = 60, so the first button starts at 4 and the second at 68.
    const int textWidth = measured ? measure.GetTextExtent(part.text).cx : 7 * part.text.GetLength();
    const int width = std::max(textWidth + 16, 60);
    buttons.push_back({part.id, part.text, RECT{x, top, x + width, bottom}, part.enabled});
    x += width + kPreviewButtonGap;
  }
  // Drawing is finished before the surface it uses is destroyed.
  if (measured) measure.FinishDrawing();
  cairo_surface_destroy(surface);
  return buttons;
}

// Returns whether something changed, and repaints only then; an unknown id gives false.
bool CZrView::OnPreviewCommand(UINT id) {
  if (!preview_) return false;
  using P = CZrPreviewViewEx;
  bool done = false;
  switch (id) {
    case P::kCmdPrint:
      // The preview closes before the print starts, because the print runs as a job of its own
      // with the root back in its normal state. preview_ is null from here on, hence the direct
      // return.
      OnEndPrintPreview();
      RunPrintCommand();
      return true;
    case P::kCmdClose: return OnClosePreview();
    case P::kCmdNextPage: done = preview_->OnNextPage(); break;
    case P::kCmdPrevPage: done = preview_->OnPrevPage(); break;
    case P::kCmdNumPage: done = preview_->OnNumPageChange(); break;
    case P::kCmdZoomIn:
      // Decided before the call, since OnZoomIn changes the state that is tested.
      done = preview_->GetZoomState() != P::kZoomIn;
      if (done) previewFocus_ = {0, 0};  // the page's top left
      preview_->OnZoomIn();
      break;
    case P::kCmdZoomOut:
      done = preview_->GetZoomState() != P::kZoomOut;
      preview_->OnZoomOut();
      break;
    default: return false;
  }
  if (done && GetSafeHwnd()) InvalidateRect(GetSafeHwnd(), nullptr, false);
  return done;
}

CZrView::SPreviewScrollParts CZrView::GetPreviewScrollParts(const RECT& client) const {
  SPreviewScrollParts parts;
  if (!preview_ || !preview_->GetScrollBar().shown) return parts;
  const CZrPreviewViewEx::SScrollBar& bar = preview_->GetScrollBar();
  const int left = std::max(client.left, client.right - kPreviewScrollWidth);
  const int top = std::min(client.bottom, client.top + kPreviewBarHeight);
  // In a low window the two arrows share the height, so they do not overlap: 20 pixels give 10
  // each and leave no track.
  const int arrow = std::min(kPreviewScrollWidth, (client.bottom - top) / 2);
  parts.up = RECT{left, top, client.right, top + arrow};
  parts.down = RECT{left, client.bottom - arrow, client.right, client.bottom};
  parts.track = RECT{left, parts.up.bottom, client.right, parts.down.top};
  const int length = parts.track.bottom - parts.track.top;
  if (length <= 0 || bar.maximum < bar.minimum) return parts;
  const uint64_t pages = uint64_t{bar.maximum} - bar.minimum + 1;
  // The thumb's length is the track's share for one page, but at least 8 pixels and at most the
  // track. With a 200-pixel track and pages 1 to 10 it is 20 long; page 4 then puts it at 3 * 180
  // / 9 = 60 below the track's top.
  const int thumb = std::min(length, std::max(kPreviewMinimumThumb, static_cast<int>(length / pages)));
  const uint32_t current = std::clamp(preview_->GetCurrentPage(), bar.minimum, bar.maximum);
  const int offset =
      pages > 1 ? static_cast<int>(uint64_t{current - bar.minimum} * uint64_t(length - thumb) / (pages - 1)) : 0;
  parts.thumb = RECT{left, parts.track.top + offset, client.right, parts.track.top + offset + thumb};
  return parts;
}

// Returns the default layout when there is no preview, no room or no page size; PaintPreview stops
// on its zero slots. Hit testing uses the same layout as drawing, so clicks match the pages on
// screen.
CZrView::SPreviewLayout CZrView::GetPreviewLayout(const RECT& client) const {
  SPreviewLayout layout;
  if (!preview_ || !previewPrinter_) return layout;
  const RECT pages = PreviewPageArea(client, preview_->GetScrollBar().shown);
  layout.top = pages.top;
  const int w = pages.right - pages.left, h = pages.bottom - pages.top;
  const int pageW = previewPrinter_->GetDeviceCaps(HORZRES), pageH = previewPrinter_->GetDeviceCaps(VERTRES);
  if (w <= 0 || h <= 0 || pageW <= 0 || pageH <= 0) return layout;
  layout.slots = preview_->GetPagesShown();
  // The tighter of height and width decides, after the gaps around and between the pages. For an
  // 816 by 1016 area and an 800 by 1000 page, one slot gives 1.0, while two slots give 792 / 1600
  // = 0.495.
  const double fit = std::min(double(h - 2 * kPreviewGap) / pageH,
                              double(w - (layout.slots + 1) * kPreviewGap) / (double(layout.slots) * pageW));
  // Each step of the zoom doubles the page's size over the one that fits.
  const int zoom = preview_->GetZoomState();
  // A window smaller than its gaps would give a negative fit, which is raised to 0 so that no page
  // is drawn.
  layout.scale = std::max(fit, 0.0) * (zoom == CZrPreviewViewEx::kZoomIn       ? 4.0
                                       : zoom == CZrPreviewViewEx::kZoomMiddle ? 2.0
                                                                               : 1.0);
  layout.pageWidth = static_cast<int>(pageW * layout.scale);
  layout.pageHeight = static_cast<int>(pageH * layout.scale);
  // A page larger than the window is moved so that the point zoomed on stands in the middle,
  // as far as the page reaches.
  const auto shift = [](int area, int page, double focus) {
    const int room = area - 2 * kPreviewGap;
    if (page <= room) return 0;
    // With a room of 800, a page of 1600 and a focus of 0.5 this is 400 - 800 = -400, which
    // centres the point. The clamp keeps the page's edges from coming inside the room: focus 0
    // would give 400 and is held at 0.
    const int wanted = static_cast<int>(room / 2.0 - focus * page);
    return std::clamp(wanted, room - page, 0);
  };
  if (layout.slots == 1) {
    layout.shift.x = shift(w, layout.pageWidth, previewFocus_[0]);
    layout.shift.y = shift(h, layout.pageHeight, previewFocus_[1]);
  }
  return layout;
}

// Slots stand side by side with one gap between them: at a page width of 300 slot 0 starts at x 8
// and slot 1 at 316, before the shift.
POINT CZrView::SPreviewLayout::Origin(int slot) const {
  return POINT{kPreviewGap + slot * (pageWidth + kPreviewGap) + shift.x, top + kPreviewGap + shift.y};
}

// The right and bottom edges do not belong to a page, and the gaps give -1. A slot past the last
// page can still be hit; DoZoom clamps the page number it leads to.
int CZrView::SPreviewLayout::SlotAt(POINT p) const {
  for (int slot = 0; slot < slots; ++slot) {
    const POINT o = Origin(slot);
    if (p.x >= o.x && p.x < o.x + pageWidth && p.y >= o.y && p.y < o.y + pageHeight) return slot;
  }
  return -1;
}

// Places the window first, then draws the same picture on the given context. The origin is moved
// to the content's corner, because root and preview both draw from (0, 0), and put back before
// returning.
bool CZrView::DrawRootInContent(CDC& dc, const RECT& content, bool sizeFirst) {
  CGRoot* root = GetRoot();
  if (!root || !Place(content)) return false;
  RECT client{};
  if (sizeFirst && GetClientRect(GetSafeHwnd(), &client) &&
      (root->GetWidth() != client.right - client.left || root->GetHeight() != client.bottom - client.top))
    root->OnSize(0, client.right - client.left, client.bottom - client.top);
  const POINT old = dc.OffsetViewportOrg(content.left, content.top);
  if (GetPreview())
    PaintPreview(dc, RECT{0, 0, content.right - content.left, content.bottom - content.top});
  else
    root->OnDraw(&dc);
  dc.SetViewportOrg(old);
  return true;
}

// Everything is drawn into an off-screen image and copied once, which avoids flicker. The tool bar
// and scroll bar come last, so that they cover a zoomed page shifted up or sideways beneath them.
void CZrView::PaintPreview(CDC& dc, const RECT& client) {
  if (!preview_ || !previewPrinter_ || !previewInfo_ || !HostedRoot()) return;
  const SPreviewLayout layout = GetPreviewLayout(client);
  const int w = client.right - client.left, h = client.bottom - client.top;
  if (layout.slots == 0) return;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  // Cairo returns a surface object even on failure, so it has to be destroyed on this path too.
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return;
  }
  constexpr COLORREF kPreviewBack = 0x808080;
  constexpr COLORREF kPaper = 0xFFFFFF;
  // The loop below sets m_nCurPage for each page it renders, because the root reads the page from
  // there; the saved number is put back afterwards, or each paint would move the preview on.
  const uint32_t current = previewInfo_->m_nCurPage;
  {
    CDC canvas;
    canvas.AttachSurface(image);
    canvas.FillSolidRect(RECT{0, 0, w, h}, kPreviewBack);
    for (int slot = 0; slot < layout.slots; ++slot) {
      if (current + static_cast<uint32_t>(slot) > previewInfo_->GetMaxPage()) break;
      const POINT o = layout.Origin(slot);
      canvas.FillSolidRect(RECT{o.x, o.y, o.x + layout.pageWidth, o.y + layout.pageHeight}, kPaper);
    }
    // This context finishes and goes out of scope before the pages are rendered onto the same
    // image through contexts of their own.
    canvas.FinishDrawing();
  }
  for (int slot = 0; slot < layout.slots && layout.scale > 0; ++slot) {
    const uint32_t page = current + static_cast<uint32_t>(slot);
    if (page > previewInfo_->GetMaxPage()) break;
    previewInfo_->m_nCurPage = page;
    RenderPreviewPage(*HostedRoot(), *previewPrinter_, *previewInfo_, image, layout.scale, layout.Origin(slot));
  }
  previewInfo_->m_nCurPage = current;
  {
    CDC canvas;
    canvas.AttachSurface(image);
    canvas.FillSolidRect(RECT{0, 0, w, std::min(h, kPreviewBarHeight)}, kPreviewBarBack);
    canvas.SetBkMode(TRANSPARENT);
    for (const SPreviewButton& button : GetPreviewButtons(RECT{0, 0, w, h})) {
      canvas.FillSolidRect(button.rect, kPreviewButtonEdge);
      canvas.FillSolidRect(
          RECT{button.rect.left + 1, button.rect.top + 1, button.rect.right - 1, button.rect.bottom - 1},
          kPreviewButtonFace);
      canvas.SetTextColor(button.enabled ? kPreviewText : kPreviewDisabledText);
      RECT text = button.rect;
      canvas.DrawText(button.text, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    const SPreviewScrollParts bar = GetPreviewScrollParts(RECT{0, 0, w, h});
    if (!IsRectEmpty(bar.track) || !IsRectEmpty(bar.up)) {
      canvas.FillSolidRect(bar.track, kPreviewTrack);
      for (const RECT& arrow : {bar.up, bar.down}) {
        canvas.FillSolidRect(arrow, kPreviewButtonEdge);
        canvas.FillSolidRect(RECT{arrow.left + 1, arrow.top + 1, arrow.right - 1, arrow.bottom - 1},
                             kPreviewButtonFace);
      }
      // The arrows' triangles, pointing up and down.
      const int cx = (bar.up.left + bar.up.right) / 2;
      // Each row widens by a pixel on both sides, from 1 pixel at the tip to 7 at the base; the
      // lower triangle is built upwards from its tip.
      for (int row = 0; row < 4; ++row) {
        const int upY = (bar.up.top + bar.up.bottom) / 2 - 2 + row;
        const int downY = (bar.down.top + bar.down.bottom) / 2 + 1 - row;
        canvas.FillSolidRect(RECT{cx - row, upY, cx + row + 1, upY + 1}, kPreviewText);
        canvas.FillSolidRect(RECT{cx - row, downY, cx + row + 1, downY + 1}, kPreviewText);
      }
      canvas.FillSolidRect(bar.thumb, kPreviewThumb);
    }
    canvas.FinishDrawing();
  }
  cairo_surface_flush(image);
  CDC source;
  if (source.AttachSurface(image)) dc.BitBlt(client.left, client.top, w, h, &source, 0, 0, SRCCOPY);
  source.FinishDrawing();
  cairo_surface_destroy(image);
}

// With a preview open the answer is true for each message, so nothing reaches the root, whose
// picture is not on screen.
bool CZrView::OnPreviewMouse(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!preview_) return false;
  HWND hwnd = GetSafeHwnd();
  RECT client{};
  if (hwnd) GetClientRect(hwnd, &client);
  switch (message) {
    case WM_LBUTTONDOWN: {
      const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (p.y < client.top + kPreviewBarHeight) {
        for (const SPreviewButton& button : GetPreviewButtons(client))
          if (button.enabled && PtInRect(button.rect, p)) {
            // Print and Close drop preview_ and previewInfo_, so nothing after this may use them.
            OnPreviewCommand(button.id);  // may end the preview
            return true;
          }
        return true;
      }
      const SPreviewScrollParts bar = GetPreviewScrollParts(client);
      // The arrows share the track's left edge, so this test takes in the whole column; a click on
      // the thumb itself changes nothing.
      if (preview_->GetScrollBar().shown && p.x >= bar.track.left) {
        const uint32_t page = previewInfo_->m_nCurPage;
        const uint32_t step = static_cast<uint32_t>(std::max(preview_->GetPagesShown(), 1));
        if (PtInRect(bar.up, p)) {
          preview_->OnPrevPage();
        } else if (PtInRect(bar.down, p)) {
          preview_->OnNextPage();
        } else if (PtInRect(bar.track, p) && p.y < bar.thumb.top) {
          // Tested before subtracting because the numbers are unsigned: page 2 with two pages
          // shown goes to 1 instead of wrapping round.
          preview_->OnVScroll(page > step ? page - step : 1);
        } else if (PtInRect(bar.track, p) && p.y >= bar.thumb.bottom) {
          // Held at 0xFFFF because OnVScroll keeps only 16 bits: 0x10000 would become 0 and jump
          // to the first page.
          preview_->OnVScroll(std::min<uint64_t>(uint64_t{page} + step, 0xFFFF));
        }
        break;
      }
      // The point clicked on, as a share of its page's width and height, is zoomed on.
      const SPreviewLayout layout = GetPreviewLayout(client);
      const int slot = layout.SlotAt(p);
      if (slot >= 0 && layout.pageWidth > 0 && layout.pageHeight > 0) {
        const POINT o = layout.Origin(slot);
        // Computed from the layout before the zoom below changes it. A click 75 pixels into a page
        // 300 wide gives 0.25, and a share stays valid at any scale.
        previewFocus_ = {double(p.x - o.x) / layout.pageWidth, double(p.y - o.y) / layout.pageHeight};
      }
      preview_->OnLButtonDown(slot, p);
      break;
    }
    case WM_MOUSEWHEEL: {
      // A turn towards the user shows the next pages.
      const int delta = static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(wParam)));
      const uint32_t page = previewInfo_->m_nCurPage;
      // A message moves by one page however far the wheel turned; OnVScroll stops at the last
      // page.
      preview_->OnVScroll(delta < 0 ? page + 1 : (page > 1 ? page - 1 : 1));
      break;
    }
    default: return true;  // the root under the preview hears nothing
  }
  if (hwnd) InvalidateRect(hwnd, nullptr, false);
  return true;
}

// While a preview is open no key reaches the root, including those without a meaning here. The pan
// keys keep the point within the page, from 0.0 to 1.0.
bool CZrView::OnPreviewKey(UINT vk) {
  if (!preview_) return false;
  switch (vk) {
    case VK_ESCAPE: OnEndPrintPreview(); return true;
    case VK_PRIOR: preview_->OnPrevPage(); break;
    case VK_NEXT: preview_->OnNextPage(); break;
    // A zoomed page larger than the window pans: the point looked at moves a tenth of the page.
    case VK_LEFT: previewFocus_[0] = std::max(0.0, previewFocus_[0] - 0.1); break;
    case VK_RIGHT: previewFocus_[0] = std::min(1.0, previewFocus_[0] + 0.1); break;
    case VK_UP: previewFocus_[1] = std::max(0.0, previewFocus_[1] - 0.1); break;
    case VK_DOWN: previewFocus_[1] = std::min(1.0, previewFocus_[1] + 0.1); break;
    default: return true;  // the root under the preview hears nothing
  }
  if (HWND hwnd = GetSafeHwnd()) InvalidateRect(hwnd, nullptr, false);
  return true;
}

bool CZrView::OnClosePreview() {
  if (!preview_) return false;
  OnEndPrintPreview();
  return true;
}

namespace {

// The data document nearest above the root.
CGDataDoc* DataDocAbove(CGCore* element) {
  // The search starts with the element itself and gives null when no data document lies on the way
  // up.
  for (CGCore* e = element; e; e = e->GetParent())
    if (auto* doc = CGCast<CGDataDoc>(e)) return doc;
  return nullptr;
}

}  // namespace

void CZrView::OnUpdateAiAnalyze(CCmdUI& ui) const {
  const CGDataDoc* doc = root_ ? DataDocAbove(root_.get()) : nullptr;
  // Only the lowest bit of the kind code counts: 1 and 3 enable the command, 0 and 2 do not.
  ui.Enable(doc && (doc->GetFileKindCode() & 1) != 0);
}

void CZrView::OnAiAnalyze() {
  CGDataDoc* doc = root_ ? DataDocAbove(root_.get()) : nullptr;
  if (!doc || !g_aiDialog) return;
  // Only a dialog closed with OK marks the document as changed.
  if (g_aiDialog->DoModal(*root_, *doc) == IDOK) doc->SetModifiedFlag(true);
}

void CZrView::ShowError(int code) { GetDataDocApplication().ShowErrorMessage(code); }

// Returns 0 in each case, so that a message handler can set the state and answer in one statement.
int CZrView::EndLearning(int state) {
  if (request_) request_->SetState(state);
  return 0;
}

LRESULT CZrView::OnAiLearningAnswer(WPARAM wParam, LPARAM lParam) {
  return OnAiLearningAnswerFrom(GetMessagePeerUid(), wParam, lParam);
}

// Training and the sending of the result both run inside this message. Two kinds of answer need
// the user's consent first, and a refusal by either side puts the request back to idle.
LRESULT CZrView::OnAiLearningAnswerFrom(uint32_t senderUid, WPARAM wParam, LPARAM) {
  // Only the answer to a request this document sent, from the peer it went to, is taken; any
  // other is ignored.
  if (!request_ || request_->GetState() != kLearningRequested) return 0;
  if (senderUid != request_->GetRequesterUid()) return 0;
  if (wParam == kLearningModelExists || wParam == kLearningDetecting) {
    const unsigned question = wParam == kLearningModelExists ? kStringOverwriteModel : kStringApplyWhileDetecting;
    if (MessageBoxEx(CGGetMainWindow(), LoadLangString(question), LoadLangString(kStringProductName),
                     MB_OKCANCEL | MB_ICONWARNING, 0) != IDOK)
      return EndLearning(kLearningIdle);
  } else if (wParam != kLearningGo) {
    ShowError(LearningAnswerErrorCode(wParam));
    return EndLearning(kLearningIdle);
  }
  ILearningModelDialog* dialog = g_learningDialog;
  if (!dialog) return 0;
  dialog->SetBusyShown(true);
  // One reading of the clock serves as the model number for both the training and the result
  // message, so both name the same model.
  const int64_t number = g_modelClock();
  const int trained = request_->TrainRequestedModel(number);
  int state = kLearningIdle;
  // The steps run as a chain in which the result is sent only after a training that returned 0. -2
  // is reported as a lack of good data and other non-zero values as a write error.
  if (trained == -2) {
    ShowError(kErrorNoGoodData);
  } else if (trained != 0) {
    ShowError(kErrorWriteFile);
  } else if (SendTimePositionCopyData(request_->GetRequesterWindow(), kCopyDataLearningResult,
                                      request_->GetRequestTime(), request_->GetTargetGroup(), number,
                                      dialog->GetRequestSender(), g_learningSendTimeoutMs) == 0) {
    ShowError(kErrorNotPossibleNow);
  } else {
    // Only a result that was delivered leaves the request waiting for OnAiLearningDone; each
    // failure above ends it as idle.
    state = kLearningResultSent;
  }
  request_->SetState(state);
  dialog->SetBusyShown(false);
  dialog->ResetResult();
  dialog->Close();
  return 0;
}

// The exchange ends here whatever the answer; one other than kLearningGo only adds an error
// message.
LRESULT CZrView::OnAiLearningDone(WPARAM wParam, LPARAM) {
  if (wParam != kLearningGo) ShowError(kErrorNotPossibleNow);
  return EndLearning(kLearningIdle);
}

// Clicks go round from the smallest zoom through the middle to the largest and back, while the
// zoom buttons stop at the ends. Stepping by 1 needs the three state values to be consecutive. A
// click beside the pages is ignored.
void CZrPreviewViewEx::OnLButtonDown(int pageSlot, POINT point) {
  if (pageSlot < 0) return;
  SetZoomState(zoom_ == kZoomIn ? kZoomOut : zoom_ + 1, pageSlot, point);
}

void CZrPreviewViewEx::OnZoomIn() {
  if (zoom_ != kZoomIn) SetZoomState(zoom_ + 1, 0, POINT{});
}

void CZrPreviewViewEx::OnZoomOut() {
  if (zoom_ != kZoomOut) SetZoomState(zoom_ - 1, 0, POINT{});
}

// DoZoom runs only on a real change, so repeating a state does not move the current page.
void CZrPreviewViewEx::SetZoomState(int state, int pageSlot, POINT point) {
  if (state == zoom_) return;
  zoom_ = state;
  DoZoom(pageSlot, point);
}

void CZrPreviewViewEx::SetPageScrollBar() {
  const uint32_t lo = info_.GetMinPage() & kPageNumberMask;
  const uint32_t hi = info_.GetMaxPage() & kPageNumberMask;
  // The second test also catches a last page that masking has wrapped: 0x10000 becomes 0, which is
  // below a first page of 1.
  if (hi == kUnknownPageCount || hi < lo || hi - lo > 0xFFFE) {
    scroll_ = SScrollBar{};
    return;
  }
  scroll_ = SScrollBar{true, lo, hi, 1};
}

bool CZrPreviewViewEx::CanNextPage() const {
  // Compares the last page on screen with the last of the job: with pages 3 and 4 of 4 shown, 3 +
  // 2 - 1 = 4 is not below 4. The sum is made in 64 bits so that it cannot wrap.
  return uint64_t{info_.m_nCurPage} + static_cast<uint64_t>(pagesShown_) - 1 < info_.GetMaxPage();
}

bool CZrPreviewViewEx::CanPrevPage() const { return info_.m_nCurPage > info_.GetMinPage(); }

bool CZrPreviewViewEx::OnNextPage() {
  if (!CanNextPage()) return false;
  // Moves by one page even when two are shown, so pages 1 and 2 are followed by 2 and 3.
  ++info_.m_nCurPage;
  return true;
}

bool CZrPreviewViewEx::OnPrevPage() {
  if (!CanPrevPage()) return false;
  --info_.m_nCurPage;
  return true;
}

bool CZrPreviewViewEx::OnNumPageChange() {
  if (!CanChangePageCount()) return false;
  // The choice is kept apart from pagesShown_, because zooming in forces one page and zooming out
  // again has to bring the chosen number back.
  zoomOutPages_ = zoomOutPages_ == 2 ? 1 : 2;
  pagesShown_ = zoomOutPages_;
  return true;
}

void CZrPreviewViewEx::DoZoom(int pageSlot, POINT point) {
  if (zoom_ == kZoomOut) {
    pagesShown_ = zoomOutPages_;
    SetPageScrollBar();
    return;
  }
  pagesShown_ = 1;
  // The clicked page becomes the only one shown: with pages 3 and 4 on screen a click on slot 1
  // leads to page 4. The inner max keeps the upper bound from falling below the lower one, which
  // std::clamp requires.
  info_.m_nCurPage = std::clamp<uint32_t>(info_.m_nCurPage + static_cast<uint32_t>(std::max(pageSlot, 0)),
                                          info_.GetMinPage(), std::max(info_.GetMinPage(), info_.GetMaxPage()));
  centre_ = point;
}

// Leaves a last page of 0x8000 or more to FixPageScrollBar, which also updates the window at once;
// below that FixPageScrollBar returns early.
void CZrPreviewViewEx::StartPageScrollBar() {
  if ((info_.GetMaxPage() & kPageNumberMask) < 0x8000) SetPageScrollBar();
}

void CZrPreviewViewEx::FixPageScrollBar() {
  if ((info_.GetMaxPage() & kPageNumberMask) < 0x8000) return;
  SetPageScrollBar();
  if (window_) UpdateWindow(window_);
}

void CZrPreviewViewEx::OnVScroll(uint32_t position) {
  const uint32_t page = position & kPageNumberMask;
  // A position of 0, or one beyond the end, is brought to the nearest valid page.
  info_.m_nCurPage = std::clamp<uint32_t>(page, info_.GetMinPage(), std::max(info_.GetMinPage(), info_.GetMaxPage()));
}

void CZrPreviewViewEx::DropQueuedPaints() {
  if (!window_) return;
  MSG msg{};
  // A paint message stays until the window's update region is validated: validate each.
  while (PeekMessage(&msg, window_, WM_PAINT, WM_PAINT, PM_REMOVE)) ValidateRect(window_, nullptr);
}

// The caller sets info.m_nCurPage beforehand; the root then prints that page through a context
// that scales printer units onto the image at the given origin. False means that no such context
// could be made and nothing was drawn.
bool RenderPreviewPage(CGRoot& root, CDC& printer, CPrintInfo& info, cairo_surface_t* screen, double scale,
                       POINT origin) {
  CDC preview;
  if (!CreatePreviewDC(preview, printer, screen, scale, origin)) return false;
  info.m_bPreview = true;
  root.PrintContents(&preview, &info);
  preview.FinishDrawing();
  return true;
}

// Reads the text of the window directly above the view's own, which is the child frame window when
// CreateViewWindow made the pair.
CString CZrView::CaptionOfMain() const {
  HWND main = GetSafeHwnd() ? ost::GetParent(GetSafeHwnd()) : nullptr;
  return main ? GetWindowTextString(main) : CString();
}

void CZrView::RestoreMainCaption(const CString& caption) const {
  HWND main = GetSafeHwnd() ? ost::GetParent(GetSafeHwnd()) : nullptr;
  // Written only when it differs, so that an unchanged caption is not set again.
  if (main && GetWindowTextString(main) != caption) SetWindowText(main, caption.c_str());
}

}  // namespace ost
