#include "ui/framework/ScreenHost.h"

#include <new>

#include "platform/gdi/PrintInfo.h"
#include "platform/window/MessageQueue.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

// What a host window keeps: its root, the document it shows, whether it deletes the root.
struct HostData {
  CGRoot* root = nullptr;
  IShellDocument* document = nullptr;
  bool ownsRoot = false;
};

HostData* DataOf(HWND hwnd) {
  char16_t name[32] = {};
  if (!hwnd || GetClassName(hwnd, name, 32) <= 0 || CString(name).CompareNoCase(CG_SCREEN_HOST_CLASS) != 0)
    return nullptr;
  return reinterpret_cast<HostData*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
}

CGPoint64 ClientPoint(LPARAM l) { return CGPoint64(GET_X_LPARAM(l), GET_Y_LPARAM(l)); }

LRESULT HostProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<intptr_t>(cs ? cs->lpCreateParams : nullptr));
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  HostData* data = reinterpret_cast<HostData*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (message == WM_NCDESTROY) {
    SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
    if (data && data->ownsRoot) delete data->root;
    delete data;
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  LRESULT result = 0;
  if (data && data->root && CGForwardToRoot(data->root, hwnd, message, wParam, lParam, &result)) return result;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

bool RegisterHostClass() {
  static const bool registered = [] {
    WNDCLASS existing;
    if (GetClassInfo(CG_SCREEN_HOST_CLASS, existing)) return true;
    WNDCLASS cls;
    // A resize invalidates the whole window: the root paints itself anew at the new size.
    cls.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    cls.lpfnWndProc = &HostProcedure;
    cls.lpszClassName = CG_SCREEN_HOST_CLASS;
    return RegisterClass(cls);
  }();
  return registered;
}

}  // namespace

bool CGForwardToRoot(CGRoot* root, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (!root) return false;
  *result = 0;
  const uint32_t keys = static_cast<uint32_t>(wParam);
  switch (message) {
    case WM_PAINT: root->OnPaint(); return true;
    case WM_ERASEBKGND:
      *result = 1;  // the back buffer covers the whole client area
      return true;
    case WM_SIZE:
      root->OnSize(static_cast<UINT>(wParam), LOWORD(static_cast<uintptr_t>(lParam)),
                   HIWORD(static_cast<uintptr_t>(lParam)));
      return true;
    case WM_LBUTTONDOWN: root->OnLButtonDown(keys, ClientPoint(lParam)); return true;
    case WM_LBUTTONUP: root->OnLButtonUp(keys, ClientPoint(lParam)); return true;
    case WM_LBUTTONDBLCLK: root->OnLButtonDblClk(keys, ClientPoint(lParam)); return true;
    case WM_RBUTTONDOWN: root->OnRButtonDown(keys, ClientPoint(lParam)); return true;
    case WM_RBUTTONUP: root->OnRButtonUp(keys, ClientPoint(lParam)); return true;
    case WM_RBUTTONDBLCLK: root->OnRButtonDblClk(keys, ClientPoint(lParam)); return true;
    case WM_MOUSEMOVE: root->OnMouseMove(keys, ClientPoint(lParam)); return true;
    case WM_MOUSEWHEEL:
      *result = root->OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam), ClientPoint(lParam));
      return true;
    case WM_KEYDOWN:
      root->OnKeyDown(static_cast<uint32_t>(wParam), LOWORD(static_cast<uintptr_t>(lParam)),
                      HIWORD(static_cast<uintptr_t>(lParam)));
      return true;
    case WM_KEYUP:
      root->OnKeyUp(static_cast<uint32_t>(wParam), LOWORD(static_cast<uintptr_t>(lParam)),
                    HIWORD(static_cast<uintptr_t>(lParam)));
      return true;
    case WM_TIMER: root->OnTimer(static_cast<int>(wParam)); return true;
    case WM_MOUSELEAVE: *result = root->TrackCursor(); return true;
    case CG_WM_END_IN_PLACE: *result = root->EndInPlaceEditing(wParam, lParam); return true;
    case WM_DESTROY:
      root->CommitInPlaceControls();
      root->OnHostDestroy();
      return true;
    default: (void)hwnd; return false;
  }
}

HWND CGCreateScreenHost(CGRoot* root, const RECT& rect, const CGHostOptions& options) {
  if (!root || !RegisterHostClass()) return nullptr;
  HostData* data = new (std::nothrow) HostData{root, options.document, options.ownsRoot};
  if (!data) return nullptr;
  HWND hwnd = CreateWindowEx(options.exStyle, CG_SCREEN_HOST_CLASS, options.title, options.style, rect.left, rect.top,
                             RectWidth(rect), RectHeight(rect), options.parent, options.id, data);
  if (!hwnd) {
    delete data;
    return nullptr;
  }
  root->AttachToHost(hwnd);
  return hwnd;
}

CGRoot* CGGetHostedRoot(HWND host) {
  HostData* data = DataOf(host);
  return data ? data->root : nullptr;
}

IShellDocument* CGGetHostDocument(HWND host) {
  HostData* data = DataOf(host);
  return data ? data->document : nullptr;
}

// ---- Printing

CGNormalFontSizeScope::CGNormalFontSizeScope() { CGFontSizeType::SaveModeAndUseNormal(); }
CGNormalFontSizeScope::~CGNormalFontSizeScope() { CGFontSizeType::RestoreMode(); }

int CGPrintRoot(CGRoot* root, CDC* printer, const CString& documentName) {
  if (!root || !printer) return -1;
  CGNormalFontSizeScope normal;
  // However the job ends: the screen gets its layout back, the scale is the screen's, and a job
  // that was started and not finished is aborted.
  struct EndOfJob {
    CGRoot* root;
    CDC* printer;
    bool started = false;
    ~EndOfJob() {
      if (started) printer->AbortDoc();
      root->EndPrint();
      CGSetPrintScale(1);
    }
  } end{root, printer};

  CPrintInfo info;
  info.m_rectDraw = RECT{0, 0, printer->GetDeviceCaps(HORZRES), printer->GetDeviceCaps(VERTRES)};
  root->Print(printer, &info);
  DOCINFOW doc;
  doc.lpszDocName = documentName;
  if (printer->StartDoc(doc) <= 0) return -1;
  end.started = true;
  int pages = 0;
  for (uint32_t page = info.GetMinPage(); page <= info.GetMaxPage() && info.m_bContinuePrinting; ++page) {
    info.m_nCurPage = page;
    if (printer->StartPage() <= 0) return -1;
    root->PrintContents(printer, &info);
    if (printer->EndPage() <= 0) return -1;
    ++pages;
  }
  end.started = false;
  return printer->EndDoc() > 0 ? pages : -1;
}

}  // namespace ost
