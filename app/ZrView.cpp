/*
 * Passes a view's size, mouse and print events on to its root, carries out model training when a
 * learning request is answered, and keeps the page, zoom and scroll state of the print preview.
 * Without a root the view's handlers do nothing. For learning, the answer handler settles any
 * question with the user, trains through the pending request, sends the result to the requesting
 * window and records the outcome as the request's state; the done handler later sets that state
 * back to idle. The learning dialog, clock and send time-out are shared by the whole process, not
 * held per view.
 */
#include "app/ZrView.h"

#include <algorithm>
#include <ctime>

#include "foundation/ByteView.h"
#include "foundation/lang/LangStrings.h"
#include "model/analysis/DocumentAnalysis.h"
#include "model/document/DocumentPorts.h"
#include "platform/MessageBox.h"
#include "platform/gdi/Printer.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Painting.h"
#include "screens/DisplayHelpers.h"
#include "ui/framework/Core.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

ILearningModelDialog* g_learningDialog = nullptr;
int64_t WallSeconds() { return static_cast<int64_t>(std::time(nullptr)); }
int64_t (*g_modelClock)() = WallSeconds;
uint32_t g_learningSendTimeoutMs = kTimePositionSendTimeoutMs;

// Page limits are compared by their low 16 bits, where 0xFFFF stands for a last page that is not
// known.
constexpr uint32_t kPageNumberMask = 0xFFFF;
constexpr uint32_t kUnknownPageCount = 0xFFFF;

}  // namespace

int LearningAnswerErrorCode(WPARAM answer) {
  switch (answer) {
    case kLearningGroupLearning:
      return kErrorGroupLearning;
    case kLearningModelInUse:
      return kErrorModelInUse;
    default:
      return kErrorNotPossibleNow;
  }
}

// Writes the eight 16-bit fields in SYSTEMTIME's own order, with the day of the week before the
// day: the year goes to offset 0, the seconds to 12 and the milliseconds to 14, which fills the 16
// bytes exactly.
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

HWND CAnalysisLearningRequest::GetRequesterWindow() const { return analysis_.GetRequesterWindow(); }
std::array<uint8_t, 16> CAnalysisLearningRequest::GetRequestTime() const {
  return SystemTimeBytes(analysis_.GetAnalysisTime());
}
int CAnalysisLearningRequest::GetTargetGroup() const { return analysis_.GetLearningGroup(); }
int CAnalysisLearningRequest::TrainRequestedModel(int64_t number) { return analysis_.TrainRequestedModel(number); }

CZrView::~CZrView() = default;

void CZrView::SetLearningModelDialog(ILearningModelDialog* dialog) { g_learningDialog = dialog; }
// A null clock restores the wall clock, so the pointer can be called without a check.
void CZrView::SetModelClock(int64_t (*nowSeconds)()) { g_modelClock = nowSeconds ? nowSeconds : WallSeconds; }
void CZrView::SetLearningSendTimeoutMs(uint32_t ms) { g_learningSendTimeoutMs = ms; }

void CZrView::OnSize(UINT type, int cx, int cy) {
  if (root_ && PreviewWindowSizeChanged()) root_->OnSize(type, cx, cy);
}

// Climbs from the view to its frame and on to the MDI client, then compares the client's active
// child with the frame. A view without such parents counts as active, so a click there does not
// try to activate a frame.
bool CZrView::IsFrameActive() const {
  HWND frame = GetSafeHwnd() ? ost::GetParent(GetSafeHwnd()) : nullptr;
  HWND client = frame ? ost::GetParent(frame) : nullptr;
  if (!client) return true;
  return reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)) == frame;
}

void CZrView::OnLButtonDown(uint32_t flags, POINT point) {
  if (!root_) return;
  if (CGGetMainWindow() && !IsFrameActive()) root_->ActivateFrame();
  root_->OnLButtonDown(flags, CGPoint64(point.x, point.y));
}

int CZrView::OnPreparePrinting(CPrintInfo* info) { return root_ ? root_->PreparePrinting(info) : 0; }
void CZrView::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
  if (root_) root_->Print(dc, info);
}
void CZrView::OnPrint(CDC* dc, CPrintInfo* info) {
  if (root_) root_->PrintContents(dc, info);
}
void CZrView::OnEndPrinting(CDC*, CPrintInfo*) {
  if (root_) root_->EndPrint();
}

void CZrView::ShowError(int code) { GetDataDocApplication().ShowErrorMessage(code); }

int CZrView::EndLearning(int state) {
  if (request_) request_->SetState(state);
  return 0;
}

// kLearningGo trains at once, an existing model or a running detection needs the user's OK first,
// and other answers show an error. Refusal and error both leave the request idle without training.
LRESULT CZrView::OnAiLearningAnswer(WPARAM wParam, LPARAM) {
  if (!request_) return 0;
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
  // Read once, so the number the model is trained under is also the one sent to the requester.
  const int64_t number = g_modelClock();
  const int trained = request_->TrainRequestedModel(number);
  int state = kLearningIdle;
  // The result is sent only after training returned 0; -2 means no good data, and other non-zero
  // values are reported as a write error. A send that returns 0 counts as failed and leaves the
  // state idle.
  if (trained == -2) {
    ShowError(kErrorNoGoodData);
  } else if (trained != 0) {
    ShowError(kErrorWriteFile);
  } else if (SendTimePositionCopyData(request_->GetRequesterWindow(), kCopyDataLearningResult,
                                      request_->GetRequestTime(), request_->GetTargetGroup(), number,
                                      dialog->GetRequestSender(), g_learningSendTimeoutMs) == 0) {
    ShowError(kErrorNotPossibleNow);
  } else {
    state = kLearningResultSent;
  }
  // Success and failure both come through here, so the busy display is always taken back before
  // the dialog closes.
  request_->SetState(state);
  dialog->SetBusyShown(false);
  dialog->ResetResult();
  dialog->Close();
  return 0;
}

LRESULT CZrView::OnAiLearningDone(WPARAM wParam, LPARAM) {
  if (wParam != kLearningGo) ShowError(kErrorNotPossibleNow);
  return EndLearning(kLearningIdle);
}

// Each click goes one zoom step further, and from kZoomIn back to kZoomOut. A negative slot means
// no page was hit.
void CZrPreviewViewEx::OnLButtonDown(int pageSlot, POINT point) {
  if (pageSlot < 0) return;
  SetZoomState(zoom_ == kZoomIn ? kZoomOut : zoom_ + 1, pageSlot, point);
}

void CZrPreviewViewEx::OnZoomIn() {
  // DoZoom adds the slot to the current page, so slot 0 keeps that page.
  if (zoom_ != kZoomIn) SetZoomState(zoom_ + 1, 0, POINT{});
}

void CZrPreviewViewEx::OnZoomOut() {
  if (zoom_ != kZoomOut) SetZoomState(zoom_ - 1, 0, POINT{});
}

void CZrPreviewViewEx::SetZoomState(int state, int pageSlot, POINT point) {
  if (state == zoom_) return;
  // Stored before DoZoom, which reads the new state to choose the layout.
  zoom_ = state;
  DoZoom(pageSlot, point);
}

void CZrPreviewViewEx::SetPageScrollBar() {
  const uint32_t lo = info_.GetMinPage() & kPageNumberMask;
  const uint32_t hi = info_.GetMaxPage() & kPageNumberMask;
  // The hi < lo test must precede the subtraction, which is unsigned and would wrap.
  if (hi == kUnknownPageCount || hi < lo || hi - lo > 0xFFFE) {
    scroll_ = SScrollBar{};
    return;
  }
  scroll_ = SScrollBar{true, lo, hi, 1};
}

void CZrPreviewViewEx::DoZoom(int pageSlot, POINT point) {
  if (zoom_ == kZoomOut) {
    pagesShown_ = 2;
    SetPageScrollBar();
    return;
  }
  pagesShown_ = 1;
  // The clicked slot selects the page: with page 4 current, slot 1 gives page 5, limited to the
  // last page. The inner max keeps the upper bound from falling below the lower one, which
  // std::clamp does not allow.
  info_.m_nCurPage = std::clamp<uint32_t>(info_.m_nCurPage + static_cast<uint32_t>(std::max(pageSlot, 0)),
                                          info_.GetMinPage(), std::max(info_.GetMinPage(), info_.GetMaxPage()));
  centre_ = point;
}

void CZrPreviewViewEx::FixPageScrollBar() {
  // A last page of 12 returns here; only an unknown or very large one (0x8000 and up) has its
  // range worked out again.
  if ((info_.GetMaxPage() & kPageNumberMask) < 0x8000) return;
  SetPageScrollBar();
  if (window_) UpdateWindow(window_);
}

void CZrPreviewViewEx::OnVScroll(uint32_t position) {
  const uint32_t page = position & kPageNumberMask;
  info_.m_nCurPage = std::clamp<uint32_t>(page, info_.GetMinPage(), std::max(info_.GetMinPage(), info_.GetMaxPage()));
}

void CZrPreviewViewEx::DropQueuedPaints() {
  if (!window_) return;
  MSG msg{};
  // A paint message stays until the window's update region is validated: validate each.
  while (PeekMessage(&msg, window_, WM_PAINT, WM_PAINT, PM_REMOVE)) ValidateRect(window_, nullptr);
}

bool RenderPreviewPage(CGRoot& root, CDC& printer, CPrintInfo& info, cairo_surface_t* screen, double scale,
                       POINT origin) {
  CDC preview;
  // On failure the caller's print info is still unchanged; after success its preview flag stays
  // set.
  if (!CreatePreviewDC(preview, printer, screen, scale, origin)) return false;
  info.m_bPreview = true;
  root.PrintContents(&preview, &info);
  preview.FinishDrawing();
  return true;
}

}  // namespace ost
