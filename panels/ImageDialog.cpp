/*
 * Shows one picture at a time in a popup that can copy or print it. Show stores the entry in the
 * dialog, and the root reads it back through GetEntry when it draws, copies or prints, so the root
 * keeps no picture of its own but a scaled bitmap made from the entry. Code that changes the entry
 * must drop that bitmap too, as Show and ReleaseImage do. FitRectKeepAspect does the geometry for
 * screen and paper alike. Create must run before Show, since Show skips the window's placing and
 * showing when there is no window handle.
 */
#include "panels/ImageDialog.h"

#include <algorithm>
#include <cmath>

#include "dialogs/AuxWindowStyles.h"
#include "foundation/ZoneTime.h"
#include "foundation/lang/LangStrings.h"
#include "graph/overlays/NgImageInfo.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "platform/gdi/GdiPlus.h"
#include "platform/window/Clipboard.h"
#include "platform/window/Painting.h"
#include "ui/dialog/DialogTemplate.h"
#include "ui/framework/Draw.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Buttons.h"

namespace ost {

namespace {

// The window's template: "Message Image", 640 x 480 dialog units of Arial 9.
constexpr SDialogTemplate kImageTemplate{0, u"Message Image", u"Arial", 9, 640, 480};
// Taken off each side of the page after PrintDraw multiplies it by the print scale: at scale 2 the
// margin is 120, so the box loses 240 in width and in height.
constexpr int kPrintMargin = 60;
// The title's words come from the language strings, so the root has the dialog rebuild the title
// when this code arrives.
constexpr int kUiLanguageChanged = 295;
// What the picture area says when the picture's bytes do not decode.
constexpr const char16_t* kUndecodableText = u"The picture cannot be shown.";
constexpr COLORREF kUndecodableTextColor = RGB(255, 255, 255);
constexpr int kUndecodableFontSize = 16;

// The style's slot, or the Light record's before the frame applied a style.
SImageWindowStyle CurrentStyle() {
  SImageWindowStyle style = GetImageWindowStyle();
  // Both values must be zero for the slot to count as unset, so a style with a black band (colour
  // 0) is still taken as long as it names a copy image.
  if (style.Copy[0] == 0 && style.Colors[0] == 0) {
    const SAuxWindowStyles& light = GetAuxWindowStyles(false);
    style.Copy = light.ImageCopy;
    style.Print = light.ImagePrint;
    style.Colors = light.ImageColors;
  }
  return style;
}

// Clears the high byte, which in a COLORREF selects a palette form rather than a colour:
// 0x02C0C0C0 becomes 0x00C0C0C0.
COLORREF StyleColor(int32_t value) { return static_cast<COLORREF>(value) & 0x00FFFFFF; }

// Serves both buttons and tells them apart by id. It finds the root as the button's direct parent,
// so a button moved into a group would fail the cast and its click would do nothing.
void OnImageButton(CGPrimitive* element, int, void*) {
  CGImageRoot* root = element ? CGCast<CGImageRoot>(element->GetParent()) : nullptr;
  if (!root) return;
  if (element->GetId() == kImageCopyButtonId) {
    root->CopyImage();
  } else if (CPrintableDialog* dialog = CPrintableDialog::FromElement(root)) {
    dialog->DoPrint();
  }
}

// Rounds the size apart from the position, so the same fitted width gives the same pixel width
// wherever the picture lies. With x 10.4 and width 20.4 the result runs from 10 to 30, where
// rounding the right edge (30.8) would give 31.
RECT ToRect(const SFitRect& f) {
  const int x = static_cast<int>(std::lround(f.x)), y = static_cast<int>(std::lround(f.y));
  return RECT{x, y, x + static_cast<int>(std::lround(f.width)), y + static_cast<int>(std::lround(f.height))};
}

}  // namespace

SFitRect FitRectKeepAspect(float x0, float y0, float boxWidth, float boxHeight, float w, float h) {
  // A window shrunk below the band gives a negative box here, and a zero picture size would be
  // divided by below.
  if (w <= 0 || h <= 0 || boxWidth <= 0 || boxHeight <= 0) return SFitRect{};
  // Compares the two aspect ratios by cross products. For a 400 x 300 box, an 800 x 400 picture
  // gives 240000 against 160000, so the width is filled and the height becomes 200, 50 down. A 300
  // x 600 picture gives 90000 against 240000, so the height is filled and the width becomes 150,
  // 125 in.
  if (boxHeight * w < boxWidth * h) {
    const float width = w * boxHeight / h;
    return SFitRect{x0 + (boxWidth - width) / 2, y0, width, boxHeight};
  }
  const float height = h * boxWidth / w;
  return SFitRect{x0, y0 + (boxHeight - height) / 2, boxWidth, height};
}

// ---- CGImageRoot

CGImageRoot::CGImageRoot(CGCore* parent, CImageDialog* dialog)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, dialog ? dialog->GetSafeHwnd() : nullptr, 1), dialog_(dialog) {}

void CGImageRoot::Build() {
  const SImageWindowStyle style = CurrentStyle();
  const auto make = [this](int id, const AuxStyleGroup& images) {
    // The button takes images 2 and 3 of the group before 0 and 1. No pointer to it is kept;
    // Layout finds it again by id.
    auto* button = new CGSkIconButton(this, id, CG_STATE_ACTIVE, 0, 0, 28, 28, 0, 1, images[2], images[3],
                                      images[0], images[1]);
    button->AddEventHandler(CG_EVENT_CLICKED, &OnImageButton);
  };
  make(kImageCopyButtonId, style.Copy);
  make(kImagePrintButtonId, style.Print);
}

void CGImageRoot::Layout() {
  CGPrimitive* copy = CGCast<CGPrimitive>(FindChildById(kImageCopyButtonId));
  CGPrimitive* print = CGCast<CGPrimitive>(FindChildById(kImagePrintButtonId));
  if (copy) copy->SetPosSize(2, 2, 28, 28);
  if (print) {
    CGRect64 r;
    if (copy) copy->GetRect(&r);
    // Two pixels right of the copy button, or in its place when there is none.
    print->SetPosSize(copy ? r.right + 2 : 2, 2, 28, 28);
  }
  CGSkRoot::Layout();
}

void CGImageRoot::OnNotify(int code, void*) {
  if (code == kUiLanguageChanged && dialog_) dialog_->UpdateTitle();
}

void CGImageRoot::OnSize(UINT type, int cx, int cy) {
  CGRoot::OnSize(type, cx, cy);
  // PictureRect works from this size, so a change here is what makes DrawImage find its kept
  // bitmap unfit and scale again.
  SetSize(std::max(0, cx), std::max(0, cy));
  LayoutAll();
}

RECT CGImageRoot::PictureRect() const {
  const CGNgImageInfo* entry = dialog_ ? dialog_->GetEntry() : nullptr;
  if (!entry || !entry->GetImage()) return RECT{};
  // The box leaves out the 32-pixel band and one pixel of frame on each side: a root of 402 x 334
  // gives a box of 400 x 300 starting at (1, 33).
  const float boxWidth = static_cast<float>(GetWidth() - 2), boxHeight = static_cast<float>(GetHeight() - 34);
  return ToRect(FitRectKeepAspect(1.0f, 33.0f, boxWidth, boxHeight, static_cast<float>(entry->GetImageWidth()),
                                  static_cast<float>(entry->GetImageHeight())));
}

void CGImageRoot::Draw(CDC* dc) {
  if (!dc) return;
  const SImageWindowStyle style = CurrentStyle();
  const int width = static_cast<int>(GetWidth()), height = static_cast<int>(GetHeight());
  dc->FillSolidRect(RECT{0, 0, width, kImageBandHeight}, StyleColor(style.Colors[0]));
  if (height > kImageBandHeight) {
    const COLORREF frame = StyleColor(style.Colors[1]), area = StyleColor(style.Colors[2]);
    const RECT outer{0, kImageBandHeight, width, height};
    CGDraw3DFrame(dc, outer, 1, frame, frame);
    const RECT inner{1, kImageBandHeight + 1, width - 1, height - 1};
    // The area around the picture only: the scaled picture is opaque over its own rectangle.
    RECT picture = GetHostWindow() ? PictureRect() : RECT{};
    if (IsRectEmpty(picture)) {
      dc->FillSolidRect(inner, area);
    } else {
      // Rounding can push the picture a pixel past the frame's inside; the cut keeps the strips
      // below from getting negative sizes.
      IntersectRect(&picture, &picture, &inner);
      // Four strips surround the picture: above and below at full width, left and right only
      // between its top and bottom, so no pixel is filled twice.
      dc->FillSolidRect(RECT{inner.left, inner.top, inner.right, picture.top}, area);
      dc->FillSolidRect(RECT{inner.left, picture.bottom, inner.right, inner.bottom}, area);
      dc->FillSolidRect(RECT{inner.left, picture.top, picture.left, picture.bottom}, area);
      dc->FillSolidRect(RECT{picture.right, picture.top, inner.right, picture.bottom}, area);
    }
  }
  DrawImage(dc);
}

// The kept entry pointer is compared but never followed. Forgetting it when an entry is given up
// matters because a later entry could be allocated at the same address and would then be shown
// with the old bitmap.
void CGImageRoot::DropScaled() {
  scaled_ = CBitmap();
  scaledEntry_ = nullptr;
  scaledWidth_ = scaledHeight_ = 0;
}

void CGImageRoot::DrawImage(CDC* dc) {
  const CGNgImageInfo* entry = dialog_ ? dialog_->GetEntry() : nullptr;
  if (!dc || !entry || !GetHostWindow()) return;
  if (!entry->GetImage()) {
    // Bytes that do not decode (or none): the area says so rather than stay empty.
    const int width = static_cast<int>(GetWidth()), height = static_cast<int>(GetHeight());
    const RECT inner{1, kImageBandHeight + 1, width - 1, height - 1};
    if (inner.right > inner.left && inner.bottom > inner.top)
      CGDrawTextInRect(dc, inner, CG_ALIGN_CENTER, kUndecodableTextColor, CGGetFont(kUndecodableFontSize, 0, 0),
                       CString(kUndecodableText), 0);
    return;
  }
  const RECT dest = PictureRect();
  const int w = RectWidth(dest), h = RectHeight(dest);
  if (w <= 0 || h <= 0) return;
  if (scaledEntry_ != entry || scaledWidth_ != w || scaledHeight_ != h || scaled_.IsEmpty()) {
    DropScaled();
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(dc) || !bitmap.CreateCompatibleBitmap(dc, w, h)) return;
    CBitmap* old = memory.SelectObject(&bitmap);
    // A new bitmap has undefined contents, and the area colour has to show through where the
    // picture is transparent.
    memory.FillSolidRect(RECT{0, 0, w, h}, StyleColor(CurrentStyle().Colors[2]));
    gdiplus::Graphics g(&memory);
    gdiplus::Image picture(entry->GetImagePixels());
    const gdiplus::Status drawn =
        g.DrawImage(&picture, gdiplus::RectF{0, 0, static_cast<float>(w), static_cast<float>(h)}, 0, 0,
                    static_cast<float>(entry->GetImageWidth()), static_cast<float>(entry->GetImageHeight()),
                    gdiplus::UnitPixel);
    // GDI allows a bitmap in one device context at a time, so it is taken out here before it is
    // kept and selected again below.
    if (old) memory.SelectObject(old);
    // The cache key is still empty at this point, so the next paint tries the scaling again.
    if (drawn != gdiplus::Ok) return;
    scaled_ = std::move(bitmap);
    scaledEntry_ = entry;
    scaledWidth_ = w;
    scaledHeight_ = h;
    ++scaleCount_;
  }
  CDC memory;
  if (!memory.CreateCompatibleDC(dc)) return;
  CBitmap* old = memory.SelectObject(&scaled_);
  dc->BitBlt(dest.left, dest.top, w, h, &memory, 0, 0, SRCCOPY);
  if (old) memory.SelectObject(old);
}

// Draws the entry's pixels into a bitmap of the picture's own size, apart from the scaled one, so
// the window's size has no effect on what is copied.
bool CGImageRoot::CopyImage() {
  const CGNgImageInfo* entry = dialog_ ? dialog_->GetEntry() : nullptr;
  if (!entry || !entry->GetImage()) return false;
  const int w = static_cast<int>(entry->GetImageWidth()), h = static_cast<int>(entry->GetImageHeight());
  CDC memory;
  CBitmap bitmap;
  if (w <= 0 || h <= 0 || !memory.CreateCompatibleDC(GetBackDC()) || !bitmap.CreateCompatibleBitmap(GetBackDC(), w, h))
    return false;
  CBitmap* old = memory.SelectObject(&bitmap);
  gdiplus::Graphics g(&memory);
  gdiplus::Image picture(entry->GetImagePixels());
  const gdiplus::Status drawn = g.DrawImage(&picture, 0.0f, 0.0f);
  if (old) memory.SelectObject(old);
  if (drawn != gdiplus::Ok) return false;
  // Opened only once the bitmap is ready: a failed drawing leaves what the user had on the
  // clipboard.
  if (!OpenClipboard(CGGetMainWindow())) return false;
  const bool set = EmptyClipboard() && SetClipboardImage(bitmap.Surface());
  CloseClipboard();
  return set;
}

void CGImageRoot::Print(CDC* dc, CPrintInfo* info) {
  CGRoot::Print(dc, info);
  // The printer's printable area in device pixels. PrintDraw reads it back through GetPrintRect,
  // so it has to be set before the page is drawn.
  if (dc) SetPrintRect(CGRect64(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)));
}

void CGImageRoot::PrintDraw(CDC* dc, CPrintInfo*) {
  const CGNgImageInfo* entry = dialog_ ? dialog_->GetEntry() : nullptr;
  if (!dc || !entry || !GetHostWindow() || !entry->GetImage()) return;
  CGRect64 page;
  GetPrintRect(&page);
  const float margin = static_cast<float>(kPrintMargin * CGGetPrintScale());
  // On a 2000 x 3000 page at print scale 1 the box is 1880 x 2880 from (60, 60), and an 800 x 400
  // picture prints 1880 x 940 at (60, 1030).
  const SFitRect fit = FitRectKeepAspect(static_cast<float>(page.left) + margin, static_cast<float>(page.top) + margin,
                                         static_cast<float>(page.Width()) - 2 * margin,
                                         static_cast<float>(page.Height()) - 2 * margin,
                                         static_cast<float>(entry->GetImageWidth()),
                                         static_cast<float>(entry->GetImageHeight()));
  if (fit.width <= 0 || fit.height <= 0) return;
  gdiplus::Graphics g(dc);
  gdiplus::Image picture(entry->GetImagePixels());
  const gdiplus::RectF dest{fit.x, fit.y, fit.width, fit.height};
  const float w = static_cast<float>(entry->GetImageWidth()), h = static_cast<float>(entry->GetImageHeight());
  if (CGIsColorPrint()) {
    g.DrawImage(&picture, dest, 0, 0, w, h, gdiplus::UnitPixel);
    return;
  }
  gdiplus::ColorMatrix grey;
  // Each output channel gets 0.33 of red, green and blue: (200, 100, 0) prints as 99 in all three.
  // The alpha row and column are not touched.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) grey.m[row][column] = 0.33f;
  gdiplus::ImageAttributes attributes;
  attributes.SetColorMatrix(&grey);
  g.DrawImage(&picture, dest, 0, 0, w, h, gdiplus::UnitPixel, &attributes);
}

// ---- CImageDialog

CImageDialog::CImageDialog(HWND parent) : CPrintableDialog(0, parent) {}

CImageDialog::~CImageDialog() {
  // Detached first, so that the base class is not left holding a root that the next line destroys.
  if (root_) AttachRoot(nullptr);
  root_.reset();
}

bool CImageDialog::Create() {
  if (GetSafeHwnd()) return true;
  return CreateModeless(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
}

bool CImageDialog::OnInitDialog() {
  // Made here rather than in the constructor because the root takes the window handle when it is
  // built.
  if (!root_) {
    root_ = std::make_unique<CGImageRoot>(CGRootMaster::GetInstance(), this);
    root_->Build();
  }
  AttachRoot(root_.get());
  SetForwarding(DLG_FORWARD_SIZE);
  const SIZE size = GetTemplatePixelSize(kImageTemplate);
  SetClientSize(size.cx, size.cy);
  SetCaption(CString(kImageTemplate.caption));
  return true;
}

bool CImageDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_SIZE || !root_) return false;
  // Called by hand because returning true ends the handling of the message here.
  DefWindowProc(GetSafeHwnd(), message, wParam, lParam);
  // The low word is the client width and the high word the height: 0x01E00280 is 640 x 480.
  root_->OnSize(static_cast<UINT>(wParam), LOWORD(static_cast<uintptr_t>(lParam)),
                HIWORD(static_cast<uintptr_t>(lParam)));
  InvalidateRect(GetSafeHwnd(), nullptr, true);
  UpdateWindow(GetSafeHwnd());
  *result = 0;
  return true;
}

void CImageDialog::Show(CGNgImageInfo* entry, const RECT& screenRect) {
  HWND hwnd = GetSafeHwnd();
  if (hwnd && !IsRectEmpty(screenRect)) {
    // The picture area (inside the frame, below the band) covers the rectangle exactly; the
    // window's own non-client part is what lies between its rectangle and its client area.
    RECT window{}, client{};
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    const int left = origin.x - window.left, top = origin.y - window.top;
    const int extraX = RectWidth(window) - RectWidth(client), extraY = RectHeight(window) - RectHeight(client);
    // Example: for a rectangle at (100, 200) of 200 x 150, with the client area 8 right and 31
    // down in the window and 16 x 39 of non-client size, the window goes to (91, 136) with 218 x
    // 223. The client area then starts at (99, 167) and the picture area at (100, 200).
    MoveWindow(hwnd, screenRect.left - 1 - left, screenRect.top - (kImageBandHeight + 1) - top,
               RectWidth(screenRect) + 2 + extraX, RectHeight(screenRect) + kImageBandHeight + 2 + extraY, true);
  }
  // Showing the same entry again neither tells its owner nor costs a new scaling. For another
  // entry this clears entry_, so the comparison in the next line is made against null.
  if (entry_ && entry_ != entry) ReleaseImage(true);
  if (root_ && entry != entry_) root_->DropScaled();
  entry_ = entry;
  UpdateTitle();
  if (hwnd && !IsWindowVisible(hwnd)) ShowWindow(hwnd, SW_RESTORE);
  if (root_) {
    root_->PaintToBackBuffer();
    root_->Redraw();
  }
}

void CImageDialog::SetTimeZone(const TIME_ZONE_INFORMATION& zone) {
  zone_ = zone;
  hasZone_ = true;
}

void CImageDialog::UpdateTitle() {
  if (!entry_ || !GetSafeHwnd()) return;
  // Works on a copy, so the fallback zone is not kept: while no zone has been given, each call
  // asks the top document again.
  TIME_ZONE_INFORMATION zone = zone_;
  if (!hasZone_) {
    // Before the frame gave a zone: the top data document's, else UTC.
    zone = TIME_ZONE_INFORMATION{};
    if (auto* doc = CGCast<CGDataDoc>(GetDataDocApplication().FindTopDataDoc())) doc->GetTimeZoneInformation(zone);
  }
  const auto clock = [&zone](const SPreciseTime& t) {
    const SYSTEMTIME local = UtcSecondsToLocalTime(zone, t.seconds);
    CString text;
    text.Format(u"%02d:%02d:%02d", local.wHour, local.wMinute, local.wSecond);
    return text;
  };
  CString title = LoadLangString(kImageMarkTitleText);
  title += u" [";
  title += clock(entry_->GetStartTime());
  title += u" - ";
  title += clock(entry_->GetEndTime());
  title += u"]";
  ApplyUiFont();
  SetCaption(title);
}

void CImageDialog::ReleaseImage(bool notify) {
  CGNgImageInfo* entry = entry_;
  if (!entry) return;
  // Cleared before the entry and its owner are called, so that a call back into this window finds
  // nothing shown and the entry is not released twice.
  entry_ = nullptr;
  if (root_) root_->DropScaled();
  entry->SetState(kNgImageShown);
  if (notify) entry->NotifyOwner();
}

void CImageDialog::OnCancel() {
  if (HWND hwnd = GetSafeHwnd()) ShowWindow(hwnd, SW_HIDE);
  ReleaseImage(true);
}

void CImageDialog::HideIfShowing(const CGNgImageInfoGroup* owner) {
  if (!entry_ || !owner || entry_->GetGroup() != owner) return;
  if (HWND hwnd = GetSafeHwnd()) ShowWindow(hwnd, SW_HIDE);
  ReleaseImage(false);
}

void CImageDialog::RefreshIfShowing(const CGNgImageInfoGroup* owner) {
  if (entry_ && owner && entry_->GetGroup() == owner) UpdateTitle();
}

void CImageDialog::OnFrameNotification(const CGDataDoc* top) {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd || !IsWindowVisible(hwnd)) return;
  if (top) {
    TIME_ZONE_INFORMATION zone{};
    top->GetTimeZoneInformation(zone);
    SetTimeZone(zone);
  }
  UpdateTitle();
  if (root_) {
    root_->SetRepaintPending();
    root_->Redraw();
  }
  InvalidateRect(hwnd, nullptr, false);
}

void CImageDialog::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
  // A print run passes through the root in three steps: Print sets the page rectangle,
  // PrintContents draws, and EndPrint closes the run.
  if (root_) root_->Print(dc, info);
}

void CImageDialog::OnEndPrinting(CDC*, CPrintInfo*) {
  if (root_) root_->EndPrint();
}

void CImageDialog::OnPrint(CDC* dc, CPrintInfo* info) {
  if (root_) root_->PrintContents(dc, info);
}

}  // namespace ost
