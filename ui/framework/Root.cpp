// The screen root: construction, drawing passes, the back buffer, the host, printing and the
// framework-wide values. Input, timers, tooltips and in-place editing are in RootInput.cpp.
#include "ui/framework/Root.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/lang/LangStrings.h"
#include "platform/TextCodec.h"
#include "platform/gdi/Image.h"
#include "platform/gdi/WindowDC.h"
#include "platform/window/Clipboard.h"
#include "platform/window/Input.h"
#include "platform/window/Painting.h"
#include "ui/framework/Draw.h"
#include "ui/framework/InPlaceControls.h"
#include "ui/framework/ScreenHost.h"

namespace ost {

namespace {

CGRect64 g_dragRect;
CGPoint64 g_dragPoint;
CGPrimitive* g_droppedElement = nullptr;
int g_printScale = 1;

}  // namespace

int CGGetPrintScale() { return g_printScale; }
void CGSetPrintScale(int scale) { g_printScale = std::max(scale, 1); }
CGRect64 CGGetDragRect() { return g_dragRect; }
void CGSetDragRect(const CGRect64& r) { g_dragRect = r; }
CGPoint64 CGGetDragPoint() { return g_dragPoint; }
void CGSetDragPoint(const CGPoint64& p) { g_dragPoint = p; }
CGPrimitive* CGGetDroppedElement() { return g_droppedElement; }
void CGSetDroppedElement(CGPrimitive* element) { g_droppedElement = element; }

// ---- Construction

CGRoot::CGRoot(CGCore* parent, int id, uint32_t state, int filled, COLORREF backColor, HWND host, int inPlaceControls)
    : CGGroup(parent, id, state, 0, 0, 0, 0, 0, filled, backColor), inPlaceControls_(inPlaceControls) {
  if (host) AttachToHost(host);
}

CGRoot::CGRoot(CGCore* parent, int id, uint32_t state, HWND host, int inPlaceControls)
    : CGRoot(parent, id, state, 0, CG_ROOT_BACK_COLOR, host, inPlaceControls) {}

CGRoot::~CGRoot() {
  DestroyInPlaceControls();
  FreeBackBuffer();
  FreeShortcuts();
}

void CGRoot::Dispose() {
  host_ = nullptr;
  FreeBackBuffer();
  DestroyInPlaceControls();
  CGGroup::Dispose();
}

void CGRoot::DestroyInPlaceControls() {
  combo_.reset();
  textEdit_.reset();
  passwordEdit_.reset();
  calendar_.reset();
}

void CGRoot::AttachToHost(HWND window) {
  host_ = window;
  // A new window starts without a keyboard focus and with its cues hidden (a root kept for the
  // next dialog forgets the last one's).
  if (CGPrimitive* focus = GetFocusElement()) focus->SetFocusMark(false);
  focus_.reset();
  focusCues_ = false;
  if (inPlaceControls_ && host_) MakeInPlaceControls();
  repaintPending_ = 1;
}

CGInPlaceControlFactory& CGRoot::GetInPlaceControlFactory() const { return CGGetInPlaceControlFactory(); }

void CGRoot::MakeInPlaceControls() {
  CGInPlaceControlFactory& factory = GetInPlaceControlFactory();
  const uint32_t editStyle = GetInPlaceEditStyle();
  const RECT& r = CG_IN_PLACE_RECT;
  if (!textEdit_ || !textEdit_->Exists()) {
    textEdit_ = factory.MakeTextEdit(this);
    if (textEdit_)
      textEdit_->Create(host_, CG_ID_TEXT_EDIT, r, editStyle | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL);
  }
  if (!combo_ || !combo_->Exists()) {
    combo_ = factory.MakeCombo(this);
    if (combo_) combo_->Create(host_, CG_ID_COMBO, r, CBS_DROPDOWNLIST | WS_VSCROLL);
  }
  if (!passwordEdit_ || !passwordEdit_->Exists()) {
    passwordEdit_ = factory.MakePasswordEdit(this);
    if (passwordEdit_)
      passwordEdit_->Create(host_, CG_ID_PASSWORD_EDIT, r, editStyle | ES_PASSWORD | ES_AUTOVSCROLL | ES_AUTOHSCROLL);
  }
  if (!calendar_ || !calendar_->Exists()) {
    calendar_ = factory.MakeCalendar(this);
    if (calendar_) calendar_->Create(host_, CG_ID_CALENDAR, r, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
  }
}

// ---- Drawing passes

CDC* CGRoot::BeginDraw() {
  if (!host_) return nullptr;
  if (!windowDC_) windowDC_ = GetDC(host_);
  ++drawDepth_;
  return windowDC_;
}

void CGRoot::EndDraw() {
  --drawDepth_;
  if (drawDepth_ <= 0 && windowDC_) {
    ReleaseDC(host_, windowDC_);
    windowDC_ = nullptr;
  }
}

bool CGRoot::CreateBackBuffer(CDC* paintDC, SIZE size) {
  auto dc = std::unique_ptr<CDC>(CGNew<CDC>());
  auto bitmap = std::unique_ptr<CBitmap>(CGNew<CBitmap>());
  if (!dc || !bitmap || !dc->CreateCompatibleDC(paintDC)) return false;
  if (!bitmap->CreateCompatibleBitmap(paintDC, size.cx, size.cy)) return false;
  if (!dc->SelectObject(bitmap.get())) return false;
  backDC_ = std::move(dc);
  backBitmap_ = std::move(bitmap);
  return true;
}

int CGRoot::AllocateBackDC(CDC* paintDC, const RECT& client) {
  SetPosSize(0, 0, RectWidth(client), RectHeight(client));
  backSize_ = SIZE{RectWidth(client), RectHeight(client)};
  bool made = false;
  try {
    made = CreateBackBuffer(paintDC, backSize_);
  } catch (const std::bad_alloc&) {
    made = false;
  }
  if (made) {
    backBufferFailureShown_ = false;
    return 1;
  }
  FreeBackBuffer();
  // Every paint tries again, but the box is shown once until a buffer could be made: a modal box
  // raised from inside each paint would come back without end.
  if (!backBufferFailureShown_) {
    backBufferFailureShown_ = true;
    CGShowOutOfMemory(u"AllocateBackDC()");
  }
  return 0;
}

void CGRoot::FreeBackBuffer() {
  backDC_.reset();
  backBitmap_.reset();
}

void CGRoot::OnDraw(CDC* paintDC) {
  if (!paintDC) return;
  RECT client{};
  if (host_) GetClientRect(host_, &client);
  if (!backDC_ && AllocateBackDC(paintDC, client)) {
    repaintPending_ = 1;
    SetSize(RectWidth(client), RectHeight(client));
    LayoutAll();
    ShowInPlaceControls();
  }
  if (repaintPending_ && backDC_) {
    Paint(backDC_.get());
    repaintPending_ = 0;
  }
  if (backDC_) {
    backDC_->SelectClipRgn(nullptr);  // painting leaves the last element's clip selected
    paintDC->BitBlt(client.left, client.top, RectWidth(client), RectHeight(client), backDC_.get(), 0, 0, SRCCOPY);
  }
}

void CGRoot::OnPaint() {
  if (!host_) return;
  CPaintDC dc(host_);
  if (dc.IsValid()) OnDraw(&dc);
}

void CGRoot::OnSize(UINT type, int cx, int cy) { FreeBackBuffer(); }

int CGRoot::OnEraseBackground(CDC* dc) {
  FillBackground(dc);
  return 1;
}

void CGRoot::PaintToBackBuffer() {
  if (CDC* back = GetBackDC()) Paint(back);
}

void CGRoot::RedrawPrimitive(CGPrimitive* element) {
  if (!CGDrawingEnabled() || !element) return;
  InDrawingPass([&] {
    if (!backDC_) return;
    element->Paint(backDC_.get());
    CDC* window = windowDC_;
    if (window) element->ClipToVisible(window);
    element->ClipToVisible(backDC_.get());
    element->BlitFromBackBuffer(window, backDC_.get());
  });
  // The controls are windows of their own over the screen: draw them again over what changed.
  for (CInPlaceControl* c :
       std::initializer_list<CInPlaceControl*>{textEdit_.get(), passwordEdit_.get(), combo_.get(), calendar_.get()}) {
    if (c && c->IsOpen()) InvalidateRect(c->GetWindow(), nullptr, true);
  }
}

void CGRoot::RefreshFromBackBuffer(CGPrimitive* element) {
  if (!element) return;
  InDrawingPass([&] {
    if (!windowDC_ || !backDC_) return;
    element->ClipToVisible(windowDC_);
    element->ClipToVisible(backDC_.get());
    element->BlitFromBackBuffer(windowDC_, backDC_.get());
  });
}

CDC* CGRoot::GetClientDC() { return host_ ? GetDC(host_) : nullptr; }

void CGRoot::ReleaseClientDC(CDC* dc) {
  if (dc) ReleaseDC(host_, dc);
}

bool CGRoot::CopyToClipboard() {
  if (!backDC_) return false;
  CBitmap copy;
  CDC memory;
  if (!copy.CreateCompatibleBitmap(backDC_.get(), backSize_.cx, backSize_.cy) ||
      !memory.CreateCompatibleDC(backDC_.get()))
    return false;
  CBitmap* old = memory.SelectObject(&copy);
  backDC_->SelectClipRgn(nullptr);
  memory.BitBlt(0, 0, backSize_.cx, backSize_.cy, backDC_.get(), 0, 0, SRCCOPY);
  if (old) memory.SelectObject(old);
  if (!OpenClipboard(CGGetMainWindow())) return false;
  bool set = EmptyClipboard() && SetClipboardImage(copy.Surface());
  CloseClipboard();
  return set;
}

// ---- Element operations

void CGRoot::SetState(uint32_t bits) {
  CGGroup::SetState(bits);
  if (bits == 0) {
    ShowFrame(SW_HIDE);
  } else if (bits == 1 || bits == 3) {
    ShowFrame(SW_SHOW);
  }
}

void CGRoot::SetText(const CString& text) {
  if (!host_) return;
  HWND target = GetWindow(host_, GW_OWNER);
  if (!target) target = ost::GetParent(host_);
  if (target) SetWindowText(target, text.c_str());
}

void CGRoot::SetText(unsigned stringId) { SetText(LoadLangString(stringId)); }

void CGRoot::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (printHeader_) PrintHeader(dc, info);
}

// ---- The host

namespace {

// The frame a host lies in: its top-level window when the host is a child.
HWND ParentFrameOf(HWND host) {
  if (!host || !(GetWindowLongPtr(host, GWL_STYLE) & WS_CHILD)) return nullptr;
  HWND top = GetAncestor(host, GA_ROOT);
  return top != host ? top : nullptr;
}

}  // namespace

void CGRoot::ShowFrame(int showCommand) {
  if (HWND frame = ParentFrameOf(host_)) ShowWindow(frame, showCommand);
}

void CGRoot::ActivateHost() {
  if (host_) SetForegroundWindow(GetAncestor(host_, GA_ROOT));
}

IShellDocument* CGRoot::GetHostDocument() const { return CGGetHostDocument(host_); }

bool CGRoot::GetFramePlacement(WINDOWPLACEMENT* placement) const {
  HWND frame = ParentFrameOf(host_);
  return frame && placement && GetWindowPlacement(frame, placement);
}

bool CGRoot::SetFramePlacement(const WINDOWPLACEMENT* placement) {
  HWND frame = ParentFrameOf(host_);
  return frame && placement && SetWindowPlacement(frame, placement);
}

bool CGRoot::IsHostActive() const {
  if (!host_) return false;
  HWND active = GetActiveWindow();
  return active &&
         (active == host_ || active == GetAncestor(host_, GA_ROOTOWNER) || active == GetAncestor(host_, GA_ROOT));
}

bool CGRoot::IsCursorOverHost() const {
  POINT p{};
  GetCursorPos(&p);
  HWND under = WindowFromPoint(p);
  if (!host_ && !under) return true;
  return under && under == host_;
}

namespace {

void UseClassCursor(HWND host, HCURSOR cursor) {
  if (!host || !cursor) return;
  if (reinterpret_cast<HCURSOR>(GetClassLongPtr(host, GCLP_HCURSOR)) == cursor) return;
  SetClassLongPtr(host, GCLP_HCURSOR, reinterpret_cast<uintptr_t>(cursor));
  SetCursor(cursor);
}

}  // namespace

void CGRoot::SetSystemCursor(uint32_t cursorId) { UseClassCursor(host_, LoadSystemCursor(cursorId)); }

void CGRoot::SetCursorFromResource(uint32_t cursorResourceId) {
  // Program cursors are PNG images in the resource folder, their hot spot at the centre; each is
  // loaded once.
  static std::vector<std::pair<uint32_t, HCURSOR>> loaded;
  HCURSOR cursor = nullptr;
  for (const auto& [id, c] : loaded) {
    if (id == cursorResourceId) cursor = c;
  }
  if (!cursor) {
    CString path;
    path.Format(u"%s/cursors/%u.png", ResourceFolder().c_str(), cursorResourceId);
    cairo_surface_t* image = cairo_image_surface_create_from_png(Utf16ToUtf8(path.view()).c_str());
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
      POINT hot{cairo_image_surface_get_width(image) / 2, cairo_image_surface_get_height(image) / 2};
      cursor = LoadCursorFromPngFile(path, hot);
    }
    cairo_surface_destroy(image);
    if (!cursor) return;
    loaded.emplace_back(cursorResourceId, cursor);
  }
  UseClassCursor(host_, cursor);
}

void CGRoot::CaptureMouse() {
  if (host_) SetCapture(host_);
}

// ---- Printing

int CGRoot::GetPrintScale(CDC* printerDC) {
  if (!printerDC) return 1;
  return std::max(1, printerDC->GetDeviceCaps(LOGPIXELSY) / 120);
}

void CGRoot::Print(CDC* dc, CPrintInfo* info) {
  CGSetPrintScale(GetPrintScale(dc));
  if (info) info->SetMaxPage(static_cast<uint32_t>(std::max(1, GetPageCount(dc))));
}

void CGRoot::PrintContents(CDC* dc, CPrintInfo* info) { PrintPaint(dc, info); }

// ---- The repeater

CGRepeater::CGRepeater(CGCore* document, int id, CGRoot* owner)
    : CGRoot(document, id, CG_STATE_ACTIVE, nullptr, 0), owner_(owner) {}

HWND CGRepeater::GetHostWindow() const { return owner_ ? owner_->GetHostWindow() : nullptr; }

void CGRepeater::OnNotify(int code, void* data) {
  if (owner_) owner_->OnNotify(code, data);
}

// ---- Requests of elements

void CGSetStatusText(const CGPrimitive* element, const CString& text) {
  if (CGRoot* root = CGGetRoot(element)) root->SetStatusText(text);
}

void CGSetTooltipTarget(const CGPrimitive* element, CGPrimitive* target) {
  if (CGRoot* root = CGGetRoot(element)) root->SetTooltipTarget(target);
}

CGPrimitive* CGSetWheelTarget(const CGPrimitive* element, CGPrimitive* target) {
  CGRoot* root = CGGetRoot(element);
  return root ? root->SetWheelTarget(target) : nullptr;
}

void CGSetSystemCursor(const CGPrimitive* element, uint32_t cursorId) {
  if (CGRoot* root = CGGetRoot(element)) root->SetSystemCursor(cursorId);
}

void CGSetCursor(const CGPrimitive* element, uint32_t cursorResourceId) {
  if (CGRoot* root = CGGetRoot(element)) root->SetCursorFromResource(cursorResourceId);
}

bool CGGetCursorPoint(const CGPrimitive* element, POINT* out) {
  HWND host = element ? element->GetHostWindow() : nullptr;
  if (!host || !out) return false;
  GetCursorPos(out);
  return ScreenToClient(host, out);
}

bool CGGetCursorPoint(const CGPrimitive* element, CGPoint64* out) {
  POINT p{};
  if (!out || !CGGetCursorPoint(element, &p)) return false;
  *out = CGPoint64(p.x, p.y);
  return true;
}

CGPrimitive* CGFindDropTargetAt(CGPrimitive* element, const CGPoint64& point) {
  CGRoot* root = CGGetRoot(element);
  if (!root) return nullptr;
  POINT origin{};
  element->GetOriginInRoot(&origin);
  return root->FindDropTarget(element, CGPoint64(point.x + origin.x, point.y + origin.y), 0);
}

int CGGetRootPrintRangeMode(const CGPrimitive* element) {
  const CGRoot* root = CGGetRoot(element);
  return root ? root->GetPrintRange() : 0;
}

}  // namespace ost
