/*
 * Supplies the behaviour the report screens inherit: preview placement, print geometry, page
 * headers and the response to font-size changes. A print job first calls BeginPrintGeometry, which
 * fixes the scale, header band and body, then ScaleTreeForPrint, which lays the children out in
 * that body; the page header is later drawn into the stored band. EnterPrintPreview and
 * LeavePrintPreview work as a pair through the saved placement. The language hook and the test
 * flag are shared by all screens, the remaining state belongs to each one.
 */
#include "reports/screens/RMVRoot.h"

#include <algorithm>
#include <new>

#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/UiFonts.h"

namespace ost {

namespace {

bool g_failNextBuild = false;
void (*g_uiLanguageHook)() = nullptr;

// The frame of a view: the host's parent window when both are child windows (a child frame
// inside the main window); a view put straight into the main window has none, so a preview
// never maximises the main window.
HWND FrameOf(HWND host) {
  if (!host || !(GetWindowLongPtr(host, GWL_STYLE) & WS_CHILD)) return nullptr;
  HWND frame = ost::GetParent(host);
  if (!frame || !(GetWindowLongPtr(frame, GWL_STYLE) & WS_CHILD)) return nullptr;
  return frame;
}

}  // namespace

// At 600 dots per inch on a 4800 x 6600 area with offset 0, the band runs from 600 to 4500 across
// and 300 to 450 down, and the body continues from 450 to 6300. An offset of 190 moves the sides
// to 410 and 4690 and leaves the heights alone.
SRMVPageGeometry RMVPageGeometry(int px, int py, int w, int h, int offset) {
  SRMVPageGeometry g;
  const int left = px - offset;
  const int right = w - px / 2 + offset;
  g.header = RECT{left, py / 2, right, py / 2 + py / 4};
  g.body = RECT{left, py / 2 + py / 4, right, h - py / 2};
  return g;
}

CGRMVRoot::CGRMVRoot(CGCore* parent, int id, uint32_t state, int filled, COLORREF backColor, HWND host,
                     IRootHostView* view, int flag)
    : CGMLLangRoot(parent, id, RECT{}, host, state), view_(view) {
  SetFilled(filled);
  SetBackColor(backColor);
  SetPrintHeader(1);
}

CGRMVRoot::~CGRMVRoot() = default;

void CGRMVRoot::FailNextBuildForTest() { g_failNextBuild = true; }

void CGRMVRoot::SetUiLanguageHook(void (*hook)()) { g_uiLanguageHook = hook; }

void CGRMVRoot::OnFontSizeNotify() {
  ShowInPlaceControls();
  if (g_uiLanguageHook) {
    g_uiLanguageHook();
    return;
  }
  // Without the shell's hook the screen does for itself what the documents' 295 and 4 would.
  OnNotify(kRMVNotifyLanguage, nullptr);
  // The parent is the document given to the constructor; it is passed as sender because the
  // screens refill their sheets from the sender.
  OnNotify(kRMVNotifyActivated, GetParent());
}

void CGRMVRoot::CheckInjectedBuildFailure() {
  if (!g_failNextBuild) return;
  // Cleared before the throw, so one build fails and the next succeeds.
  g_failNextBuild = false;
  throw std::bad_alloc();
}

void CGRMVRoot::EnterPrintPreview() {
  SetPrintPreviewFlag(1);
  HWND frame = FrameOf(GetHostWindow());
  // Without a frame the preview flag is still set, but no placement is saved or changed.
  if (!frame) return;
  savedPlacement_ = WINDOWPLACEMENT{};
  // GetWindowPlacement requires the length to be filled in beforehand.
  savedPlacement_.length = sizeof(WINDOWPLACEMENT);
  GetWindowPlacement(frame, &savedPlacement_);
  CKtvwStatic::ClearMainWindowRect();
  if (savedPlacement_.flags == WPF_RESTORETOMAXIMIZED) CKtvwStatic::RecordMainWindowRect();
  SetPreviewView(GetHostWindow());
  // A copy is maximised so that savedPlacement_ keeps the original for LeavePrintPreview.
  WINDOWPLACEMENT maximised = savedPlacement_;
  maximised.showCmd = SW_SHOWMAXIMIZED;
  SetWindowPlacement(frame, &maximised);
}

void CGRMVRoot::LeavePrintPreview() {
  if (HWND frame = FrameOf(GetHostWindow())) SetWindowPlacement(frame, &savedPlacement_);
  CKtvwStatic::ClearMainWindowRect();
  SetPrintPreviewFlag(0);
}

int CGRMVRoot::PreparePrinting(CPrintInfo* info) {
  if (!info) return 0;
  // The print dialog calls the hook procedure only when this flag is set, so the two assignments
  // belong together.
  info->m_dialogFlags |= PD_ENABLEPRINTHOOK;
  info->m_dialogHook = MakePrintDialogHook();
  return view_ ? view_->DoPreparePrinting(info) : 0;
}

void CGRMVRoot::ApplyFonts() { ApplyUiFontToTree(this); }

void CGRMVRoot::RelayoutForFonts() {
  ShowInPlaceControls();
  // Sizes and fonts come before LayoutAll, which has to arrange the elements at their new
  // dimensions.
  ApplyFontSizes();
  ApplyFonts();
  LayoutAll();
  Redraw();
}

void CGRMVRoot::OnSize(UINT type, int cx, int cy) {
  CGRoot::OnSize(type, cx, cy);
  SetSize(cx, cy);
  LayoutAll();
}

void CGRMVRoot::PrintContents(CDC* dc, CPrintInfo* info) {
  if (!info || info->m_nCurPage == 0) return;
  CGRoot::PrintContents(dc, info);
}

void CGRMVRoot::DrawPageHeader(CDC* dc, int page, int count) {
  if (!dc) return;
  CGFont* font = CGGetFont(CGGetBaseFontSize() * CGGetPrintScale(), 0, 0);
  CGDrawTextInRect(dc, headerBand_, CG_ALIGN_LEFT, RGB(0, 0, 0), font, documentTitle_, 0);
  CString number;
  // Title and number share one band, separated by alignment alone; page 2 of 5 prints as "2/5".
  number.Format(u"%d/%d", page, count);
  CGDrawTextInRect(dc, headerBand_, CG_ALIGN_RIGHT, RGB(0, 0, 0), font, number, 0);
}

void CGRMVRoot::PrintPageHeader(CDC* dc, CPrintInfo* info) {
  if (!info) return;
  DrawPageHeader(dc, static_cast<int>(info->m_nCurPage), GetPageCount(dc));
}

void CGRMVRoot::ScalePrintLayout(int scale) {
  if (!mainContainer_) return;
  mainContainer_->SetPrintRect(CGRect64{0, 0, GetPrintWidth(), GetPrintHeight()});
}

int CGRMVRoot::BeginPrintGeometry(CDC* dc, int offset) {
  // The Large relayout runs first, so the geometry and scaling that follow start from current
  // sizes.
  if (CGFontSizeType::IsSavedModeLarge()) RelayoutForFonts();
  printScale_ = GetPrintScale(dc);
  CGSetPrintScale(printScale_);
  // Without a device context the scale is still set and returned, while the band and body keep
  // their previous values.
  if (!dc) return printScale_;
  const SRMVPageGeometry g = RMVPageGeometry(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY),
                                             dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES), offset);
  headerBand_ = g.header;
  SetPrintRect(CGRect64{g.body.left, g.body.top, g.body.right, g.body.bottom});
  return printScale_;
}

// Call this after BeginPrintGeometry, since the rectangle saved and put back here is the one that
// call set.
void CGRMVRoot::ScaleTreeForPrint(int scale) {
  // The root keeps the body it was given; its children are laid out inside it.
  const CGRect64 body = PrintRect();
  ScalePrintLayoutAll(scale);
  SetPrintRect(body);
}

}  // namespace ost
