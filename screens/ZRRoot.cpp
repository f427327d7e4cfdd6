/*
 * Gives a display root its printing, preview and window activation, and keeps the process-wide
 * preview values in one record behind free functions. BeginPrintPreview and EndPrintPreview work
 * as a pair on the child frame: the first saves its placement and maximises it, the second puts
 * the placement back. PreviewWindowSizeChanged reads the flag and the rectangle that this pair
 * sets. The print dialog's hook writes the typed page range into the same record, which has no
 * lock.
 */
#include "screens/ZRRoot.h"

#include <algorithm>
#include <cmath>

#include "model/document/DataDoc.h"
#include "platform/WideFormat.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/PrintDialog.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

struct SPreviewState {
  int flag = 0;
  HWND view = nullptr;
  RECT mainRect{};
  SPrintPageRange typed;
};

// One record serves every root, so a preview begun by one root replaces the flag, view and
// rectangle set by another.
SPreviewState& State() {
  static SPreviewState state;
  return state;
}

// All four edges at zero is the mark ClearMainWindowRect leaves for "not recorded"; a rectangle
// that merely has no area, such as 5,5,5,5, does not count.
bool IsEmptyRect(const RECT& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

// Typographic points in millimetres, and the factors of the codes 0-4.
constexpr double kPointMm = 0.352788;
constexpr double kLineFactors[] = {0.25, 0.5, 1.0, 1.5, 3.0};

}  // namespace

SPrintPageRange GetTypedPrintPageRange() { return State().typed; }

bool PrintDialogHook(const SPrintDialogAnswer& answer) {
  // The range is stored before the check, so an OK press that is turned down also replaces the
  // previous values.
  State().typed.from = PageBoxNumber(answer.fromText);
  State().typed.to = PageBoxNumber(answer.toText);
  return answer.pageRange && State().typed.from <= 0;
}

SPrintDialogHook MakePrintDialogHook() {
  SPrintDialogHook hook;
  hook.pageBoxChars = kPrintPageBoxChars;
  hook.onOk = PrintDialogHook;
  return hook;
}

int GetPrintPreviewFlag() { return State().flag; }
void SetPrintPreviewFlag(int flag) { State().flag = flag; }
HWND GetPreviewView() { return State().view; }
void SetPreviewView(HWND view) { State().view = view; }

void CKtvwStatic::ClearMainWindowRect() { State().mainRect = RECT{}; }

void CKtvwStatic::RecordMainWindowRect() {
  RECT r{};
  // When there is no main window or the call fails, the old rectangle stays, so BeginPrintPreview
  // clears it first.
  if (HWND main = CGGetMainWindow(); main && GetWindowRect(main, &r)) State().mainRect = r;
}

RECT CKtvwStatic::GetRecordedMainWindowRect() { return State().mainRect; }

bool PreviewWindowSizeChanged() {
  if (State().flag == 0) return true;
  const RECT& recorded = State().mainRect;
  if (IsEmptyRect(recorded)) return false;
  RECT now{};
  HWND main = CGGetMainWindow();
  if (!main || !GetWindowRect(main, &now)) return false;
  // Only the size is compared, so moving the window is no change: 100,100,900,700 and
  // 150,120,950,720 are both 800 by 600 and give false.
  return (now.right - now.left) != (recorded.right - recorded.left) ||
         (now.bottom - now.top) != (recorded.bottom - recorded.top);
}

int PrintLineWidthPixels(int code, bool fixedPageSize, int outputDpi, int horzRes, int horzSizeMm) {
  // Answering here for codes of 5 and above also keeps the table index below within 0 to 4.
  if (code >= 5) return 1;
  double perMm;
  if (fixedPageSize) {
    perMm = outputDpi / 25.4;
  } else {
    if (horzSizeMm == 0) return 1;
    perMm = static_cast<double>(horzRes) / horzSizeMm;
  }
  // A negative code is no code of the table: the thinnest line.
  const double factor = kLineFactors[std::max(code, 0)];
  // At 600 dpi there are about 23.62 pixels per millimetre, so code 2 gives 8.33, cut to 8, and
  // code 4 gives 25. The cap in the next step keeps the cast within the range of int.
  const double width = std::trunc(perMm * kPointMm * factor);
  return width < 1.0 ? 1 : static_cast<int>(std::min(width, 1.0e6));
}

CGZRRoot::CGZRRoot(CGCore* parent, int id, uint32_t state, HWND host, IRootHostView* view, int value)
    : CGMLLangRoot(parent, id, RECT{}, host, state), view_(view), value_(value) {}

void CGZRRoot::Layout() {
  if (auto* first = CGCast<CGPrimitive>(GetFirstChild())) first->SetSize(GetWidth(), GetHeight());
}

// The page-number rectangle starts all zero, so SetPageNumberRect has to be called before a page
// is drawn. Without a dc or info nothing is drawn.
void CGZRRoot::DrawPageNumber(CDC* dc, CPrintInfo* info) {
  if (!dc || !info) return;
  CString text;
  text.Format(u"%d/%d", static_cast<int>(info->m_nCurPage), static_cast<int>(info->GetMaxPage()));
  CGFont* font = CGGetFont(CGGetBaseFontSize() * CGGetPrintScale(), 0, 0);
  CGDrawTextInRect(dc, pageNumberRect_, CG_ALIGN_RIGHT, 0x2000000, font, text, 0);
}

CGDataDoc* CGZRRoot::GetDataDoc() const { return CGCast<CGDataDoc>(GetParent()); }

HWND CGZRRoot::GetChildFrame() const {
  // The frame is the view's parent window when that is itself a child window (a child frame
  // inside the main window); a top-level host has none (its owner is no frame), and a view put
  // straight into the main window has none either: the main window is never the child frame.
  HWND host = GetHostWindow();
  if (!host || !(GetWindowLongPtr(host, GWL_STYLE) & WS_CHILD)) return nullptr;
  // The qualifier is needed: inside the class a plain GetParent finds the member that GetDataDoc
  // uses, not the window function.
  HWND frame = ost::GetParent(host);
  if (!frame || !(GetWindowLongPtr(frame, GWL_STYLE) & WS_CHILD)) return nullptr;
  return frame;
}

void CGZRRoot::ActivateFrame() {
  HWND frame = GetChildFrame();
  if (!frame) return;
  HWND client = ost::GetParent(frame);
  if (!client) return;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(WINDOWPLACEMENT);
  // The restore is sent, not posted, so it has been handled by the time the activation goes out.
  if (GetWindowPlacement(frame, &placement) && placement.showCmd == SW_SHOWMINIMIZED)
    SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(frame), 0);
  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(frame), 0);
}

int CGZRRoot::BeginPrintPreview() {
  // Set before the frame is looked up, so the flag is on even when the answer is 0, and
  // EndPrintPreview is still needed to clear it.
  SetPrintPreviewFlag(1);
  HWND frame = GetChildFrame();
  if (!frame) return 0;
  savedPlacement_ = WINDOWPLACEMENT{};
  savedPlacement_.length = sizeof(WINDOWPLACEMENT);
  GetWindowPlacement(frame, &savedPlacement_);
  CKtvwStatic::ClearMainWindowRect();
  // Recorded only when this is the sole flag set. Otherwise the rectangle stays cleared, and
  // PreviewWindowSizeChanged answers false for the whole preview.
  if (savedPlacement_.flags == WPF_RESTORETOMAXIMIZED) CKtvwStatic::RecordMainWindowRect();
  SetPreviewView(GetHostWindow());
  // A copy is maximised, so savedPlacement_ keeps the show state that EndPrintPreview restores.
  WINDOWPLACEMENT maximised = savedPlacement_;
  maximised.showCmd = SW_SHOWMAXIMIZED;
  return SetWindowPlacement(frame, &maximised) ? 1 : 0;
}

int CGZRRoot::EndPrintPreview() {
  int applied = 0;
  // Relies on an earlier BeginPrintPreview that found the frame, as savedPlacement_ is all zero
  // until then.
  if (HWND frame = GetChildFrame()) applied = SetWindowPlacement(frame, &savedPlacement_) ? 1 : 0;
  CKtvwStatic::ClearMainWindowRect();
  SetPrintPreviewFlag(0);
  return applied;
}

int CGZRRoot::PreparePrinting(CPrintInfo* info) {
  if (!info || !view_) return 0;
  // The flag is added to those already set. Both it and the hook must be in place before the view
  // is called, because the view runs the dialog from this info.
  info->m_dialogFlags |= PD_ENABLEPRINTHOOK;
  info->m_dialogHook = MakePrintDialogHook();
  return view_->DoPreparePrinting(info);
}

int CGZRRoot::GetPrintLineWidth(CDC* dc, int code) {
  // Without a dc both values are 0, which gives a width of 1 unless a fixed page size supplies its
  // own resolution.
  const int horzRes = dc ? dc->GetDeviceCaps(HORZRES) : 0;
  const int horzSize = dc ? dc->GetDeviceCaps(HORZSIZE) : 0;
  if (CGDataDoc* doc = GetDataDoc()) {
    const SPrintParam& print = doc->GetPrintParamRecord();
    return PrintLineWidthPixels(code, print.GetFixedPageSize() != 0, print.GetOutputDpi(), horzRes, horzSize);
  }
  return PrintLineWidthPixels(code, false, 0, horzRes, horzSize);
}

}  // namespace ost
