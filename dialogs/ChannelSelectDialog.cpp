#include "dialogs/ChannelSelectDialog.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "platform/window/WindowMessages.h"
#include "ui/dialog/DialogTemplate.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/skin/SelectScreen.h"

namespace ost {
namespace {

constexpr int kScrollManagerId = 1025;
constexpr unsigned kCaptionTexts[] = {2404, 2532, 2533};  // Channel, Tag No., Tag Comment

CChannelSelectWindow* WindowOf(CGPrimitive* element) {
  return element ? dynamic_cast<CChannelSelectWindow*>(CDialog::FromHandle(element->GetHostWindow())) : nullptr;
}

void OnChannelClick(CGPrimitive* element, int, void*) {
  auto* button = CGCast<CGSkSelectButton>(element);
  if (CChannelSelectWindow* window = WindowOf(element); window && button) window->Choose(button->GetSelectNumber());
}

void OnMarkMoved(CGPrimitive* element, int, void*) {
  auto* button = CGCast<CGSkSelectButton>(element);
  if (CChannelSelectWindow* window = WindowOf(element); window && button) window->RestoreMark(button->GetSelectNumber());
}

void OnNoneClick(CGPrimitive* element, int, void*) {
  if (CChannelSelectWindow* window = WindowOf(element)) window->Choose(-1);
}

int Scaled(int normal) { return CGFontSizeType::IsLarge() ? normal * 2 : normal; }

// The labels, or null when none is given (the buttons then show the numbers).
const CString* LabelsOf(const SChannelSelectRequest& r) {
  const bool any = std::any_of(r.labels.begin(), r.labels.end(), [](const CString& t) { return !t.IsEmpty(); });
  return any && r.labels.size() >= r.indexes.size() ? r.labels.data() : nullptr;
}

CChannelSelectPort& Port() {
  static CChannelSelectPort port;
  return port;
}

}  // namespace

// ---- The root

CGChSelectRoot::CGChSelectRoot(CGCore* parent)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, 1, kChSelectBackColor, nullptr, 0), fontSize_(CGGetBaseFontSize()) {}

void CGChSelectRoot::Draw(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  CGFillRect3D(dc, r, 0, kChSelectBackColor, kChSelectBackColor, kChSelectBackColor);
}

CGSelectScrollMgr* CGChSelectRoot::GetScrollManager() const {
  return CGCast<CGSelectScrollMgr>(const_cast<CGChSelectRoot*>(this)->FindById(kScrollManagerId));
}

void CGChSelectRoot::Layout() {
  if (CGSelectScrollMgr* manager = GetScrollManager()) {
    manager->SetBarThickness(Scaled(16));
    manager->SetPosSize(0, 0, Scaled(kChSelectWidth), GetHeight());
  }
  CGSkRoot::Layout();
}

void CGChSelectRoot::OnSize(UINT type, int cx, int cy) {
  SetPosSize(0, 0, cx, cy);
  LayoutAll();
  Redraw();
  CGSkRoot::OnSize(type, cx, cy);
}

int CGChSelectRoot::SetFontSize(int size) {
  fontSize_ = size;
  return CGSkRoot::SetFontSize(size);
}

int CGChSelectRoot::GetContentHeight() const {
  CGSelectScrollMgr* manager = GetScrollManager();
  if (!manager) return 0;
  int64_t height = 0;
  if (CGSkSelectButton* none = manager->GetNoneButton(); none && (none->GetState() & CG_STATE_VISIBLE))
    height += Scaled(18) + 2;
  if (CGSelectScreen* screen = manager->GetScreen()) height += screen->GetContentBottom();
  return static_cast<int>(height);
}

// ---- The dialog

CChannelSelectWindow::CChannelSelectWindow(SChannelSelectRequest& request)
    : CDialog(DLG_SELECT_CHANNEL, request.owner), request_(request) {}

CChannelSelectWindow::~CChannelSelectWindow() {
  // The list waits in the stock for the next dialog.
  if (root_) root_->Dispose();
}

bool CChannelSelectWindow::OnInitDialog() {
  SetCaption(kCaptionTexts[std::clamp(request_.nameMode, 0, 2)]);
  const int count = static_cast<int>(request_.indexes.size());
  const int* numbers = count > 0 ? request_.indexes.data() : nullptr;
  const CString* labels = LabelsOf(request_);
  CGRootMaster* master = CGRootMaster::GetInstance();
  // New buttons take the font of the size mode as they are made.
  CGSetBaseFontSize(ApplyBaseFontSize(nullptr));
  root_ = master ? CGCast<CGChSelectRoot>(master->TakeFromStock(&CGChSelectRoot::kClassDesc, master)) : nullptr;
  if (root_) {
    AttachRoot(root_);
    CGSelectScrollMgr* manager = root_->GetScrollManager();
    if (manager && manager->GetNoneButton()) manager->GetNoneButton()->SetSelected(request_.selection == -1);
    if (manager && manager->GetScreen()) manager->GetScreen()->Update(2, request_.selection, count, numbers, labels);
  } else {
    root_ = new CGChSelectRoot(master);
    auto* manager = new CGSelectScrollMgr(root_, kScrollManagerId, CG_STATE_ACTIVE, 0, 0, kChSelectWidth,
                                          kChSelectMinHeight, 0, 16, 1, kChSelectBackColor);
    manager->SetNoneHandler(&OnNoneClick);
    manager->Build(2, request_.selection, count, numbers, labels, &OnChannelClick, &OnMarkMoved);
    AttachRoot(root_);
  }
  SetForwarding(DLG_FORWARD_TIMER | DLG_FORWARD_WHEEL | DLG_FORWARD_SIZE);
  if (CGSelectScrollMgr* manager = root_->GetScrollManager(); manager && manager->GetNoneButton()) {
    CGSkSelectButton* none = manager->GetNoneButton();
    none->SetState(request_.noneState == 3 ? CG_STATE_ACTIVE : 0);
    none->SetText(request_.noneText);
  }
  ApplyBaseFontSize(root_);
  const int width = Scaled(kChSelectWidth);
  root_->SetPosSize(0, 0, width, Scaled(kChSelectMinHeight));
  root_->LayoutAll();
  const int height =
      std::clamp(root_->GetContentHeight(), Scaled(kChSelectMinHeight), Scaled(kChSelectMaxHeight));
  SetClientSize(width, height);
  root_->SetPosSize(0, 0, width, height);
  root_->LayoutAll();
  CenterWindow();
  ApplyUiFont();
  return true;
}

bool CChannelSelectWindow::OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  if (message != WM_GETMINMAXINFO || !lParam) return false;
  auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
  const int width = Scaled(kChSelectWidth);
  limits->ptMinTrackSize = POINT{width, Scaled(kChSelectMinHeight)};
  limits->ptMaxTrackSize = POINT{width, Scaled(kChSelectMaxHeight)};
  *result = 0;
  return true;
}

void CChannelSelectWindow::Choose(int number) {
  request_.selection = number;
  EndDialog(IDOK);
}

void CChannelSelectWindow::RestoreMark(int pressedNumber) {
  if (pressedNumber == request_.selection || !root_) return;
  CGSelectScrollMgr* manager = root_->GetScrollManager();
  if (!manager) return;
  CGSkSelectButton* none = manager->GetNoneButton();
  if (none) none->SetSelected(request_.selection == -1);
  if (CGSelectScreen* screen = manager->GetScreen())
    for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling())
      if (auto* button = CGCast<CGSkSelectButton>(c)) button->SetSelected(button->GetSelectNumber() == request_.selection);
  manager->Redraw();
}

int CChannelSelectPort::Run(SChannelSelectRequest& request) {
  CChannelSelectWindow window(request);
  return window.DoModal() == IDOK ? IDOK : IDCANCEL;
}

void InstallChannelSelectDialog() { SetChannelSelectDialog(&Port()); }

}  // namespace ost
