/*
 * Builds and runs two modal password dialogs, each a CDialog shell that owns a root holding the
 * controls. A click handler finds the root from the clicked element, lets it check or change the
 * password through the shared manager, and ends the dialog only on success; the shell's OnOK takes
 * the same path. Text read from an entry lives in a local copy that is wiped as soon as the
 * manager has answered, and the entries are wiped when the window or the dialog object goes.
 */
#include "screens/PasswordDialogs.h"

#include <iterator>
#include <string>

#include "foundation/lang/LangStrings.h"
#include "resources/ResourceIds.h"
#include "screens/DialogParts.h"
#include "screens/ScreenMessages.h"
#include "screens/SigninTexts.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "zezadurar/PasswordManager.h"

namespace ost {

namespace {

constexpr COLORREF kBackground = 0x25E5E5E;
constexpr int kFrameId = 1;

void AddLabel(CGCore* parent, int id, unsigned textId, int x, int y, int w, int h) {
  // The colon is added here, so the language strings are stored without one.
  const CString text = LoadLangString(textId) + CString(u":");
  CGNew<CGSkLabel>(parent, id, CG_STATE_ACTIVE, x, y, w, h, 0, 0, kBackground, CG_ALIGN_LEFT, CG_BLACK,
                   CGGetBaseFontSize(), 0, text.c_str());
}

// Every password entry is made here, so the masking and the length limit cannot differ between the
// dialogs.
CGSkText* AddPasswordEntry(CGCore* parent, int id, int x, int y, int w, int h) {
  const CGTextEditStyle style{1, CG_BLACK, CG_WHITE, CG_ALIGN_LEFT, CGGetBaseFontSize()};
  return CGNew<CGSkText>(parent, id, CG_STATE_ACTIVE | CG_STATE_MASKED_TEXT, x, y, w, h, style, u"",
                         kMaxPasswordLength);
}

void AddButton(CGCore* parent, int id, unsigned caption, int x, int y, int w, int h, CGEventCallback handler) {
  auto* button = CGNew<CGSkPushButton>(parent, id, CG_STATE_ACTIVE, x, y, w, h, CGGetBaseFontSize(), caption);
  if (button) button->AddEventHandler(CG_EVENT_CLICKED, handler);
}

// ---- "Input Password"

const SDialogPlace kLoginPlaces[] = {
    {kFrameId, 0, 15, 320, 100, 0, 30, 640, 200},       {1025, 20, 0, 100, 20, 40, 0, 200, 40},
    {kLoginEntryId, 120, 0, 170, 20, 240, 0, 340, 40},  {kLoginOkId, 120, 50, 80, 30, 240, 100, 160, 60},
    {kLoginChangeId, 20, 60, 90, 20, 40, 120, 180, 40}, {kLoginCancelId, 210, 50, 80, 30, 420, 100, 160, 60},
};

void LoginOk(CGPrimitive* element, int, void*) {
  CGZRLoginRoot* root = DialogRootOf<CGZRLoginRoot>(element);
  // OnLoginOk shows its own message on a wrong password, so a false result just leaves the dialog
  // open for another try.
  if (root && root->OnLoginOk()) CDialog::EndHostDialog(element, IDOK);
}
void LoginChange(CGPrimitive* element, int, void*) {
  if (CGZRLoginRoot* root = DialogRootOf<CGZRLoginRoot>(element)) root->OnLoginChange();
}
// Serves both dialogs. It checks nothing and leaves the wiping of the entries to OnDestroy.
void EndCancel(CGPrimitive* element, int, void*) { CDialog::EndHostDialog(element, IDCANCEL); }

// ---- "Change Password"

const SDialogPlace kChangePlaces[] = {
    {kFrameId, 0, 15, 360, 150, 0, 30, 760, 300},
    {1025, 20, 0, 180, 20, 40, 0, 410, 40},
    {kChangeCurrentId, 200, 0, 150, 20, 450, 0, 300, 40},
    {1027, 20, 25, 180, 20, 40, 50, 410, 40},
    {kChangeNewId, 200, 25, 150, 20, 450, 50, 300, 40},
    {1029, 20, 50, 180, 20, 40, 100, 410, 40},
    {kChangeConfirmId, 200, 50, 150, 20, 450, 100, 300, 40},
    {kChangeOkId, 80, 100, 100, 20, 170, 200, 200, 40},
    {kChangeCancelId, 200, 100, 100, 20, 410, 200, 200, 40},
};

void ChangeOk(CGPrimitive* element, int, void*) {
  CGZRChangePasswordRoot* root = DialogRootOf<CGZRChangePasswordRoot>(element);
  if (root && root->ApplyPasswordChange()) CDialog::EndHostDialog(element, IDOK);
}

}  // namespace

int PasswordChangeBox(int result) {
  switch (result) {
    case kPasswordChanged: return kPasswordBoxChanged;
    case kPasswordConfirmMismatch: return kPasswordBoxMismatch;
    case kPasswordBadLength: return kPasswordBoxLength;
    case kPasswordNotAlphanumeric: return kPasswordBoxAlphanumeric;
    case kPasswordIncorrect: return kPasswordBoxIncorrect;
    // Any result without a case of its own lands here, so a new result code of the manager needs a
    // case or it shows this box.
    default: return kPasswordBoxPrevious;
  }
}

// ---- "Input Password"

CGZRLoginRoot::CGZRLoginRoot(CGCore* parent, CPasswordManager& manager)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 1), manager_(manager) {}

// The ids and coordinates repeat kLoginPlaces: each position here equals the first four numbers of
// that id's row, such as 120, 50, 80, 30 for OK. A control that is added or moved needs both
// places changed.
void CGZRLoginRoot::Build() {
  // The frame holds the whole view; the positions are the frame's.
  auto* frame = CGNew<CGSkGroup>(this, kFrameId, CG_STATE_ACTIVE, 0, 15, 320, 100, 0, 1, kBackground);
  // Without the frame no control is created and entry_ stays null.
  if (!CGCheckAlloc(frame, u" (input password)")) return;
  AddLabel(frame, 1025, IDS_SETTINGS_PASSWORD, 20, 0, 100, 20);
  entry_ = AddPasswordEntry(frame, kLoginEntryId, 120, 0, 170, 20);
  AddButton(frame, kLoginOkId, IDS_STR_GS_OK, 120, 50, 80, 30, &LoginOk);
  AddButton(frame, kLoginChangeId, IDS_SETTINGS_CHANGE, 20, 60, 90, 20, &LoginChange);
  AddButton(frame, kLoginCancelId, IDS_STR_GS_CANCEL, 210, 50, 80, 30, &EndCancel);
  // Runs last so that the tree it walks already contains all the controls.
  ApplyUiFontToTree(this);
}

void CGZRLoginRoot::Layout() {
  PlaceDialogElements(this, kLoginPlaces, std::size(kLoginPlaces), CGFontSizeType::IsNormal());
}

bool CGZRLoginRoot::OnLoginOk() {
  CString text = EntryText(entry_);
  const bool ok = manager_.Verify(text);
  // The copy is wiped before the result is acted on, so it does not linger while the message box
  // is open.
  WipeText(text);
  if (ok) return true;
  ShowScreenMessage(kPasswordBoxIncorrect);
  return false;
}

void CGZRLoginRoot::OnLoginChange() {
  // An unset runChange does nothing. After a successful change the text typed earlier may be the
  // old password, so it is cleared and the entry redrawn; a cancelled change leaves it as typed.
  if (runChange && runChange() == IDOK) {
    WipeEntry(entry_);
    Redraw();
  }
}

void CGZRLoginRoot::WipeEntries() { WipeEntry(entry_); }

// The root is built from manager_, which works because the class declares manager_ before root_
// and members are initialised in that order. A null manager selects the process-wide one.
CZRLoginDialog::CZRLoginDialog(HWND parent, CPasswordManager* manager)
    : CDialog(DLG_SETTINGS_LOGIN, parent),
      manager_(manager ? *manager : CPasswordManager::GetInstance()),
      root_(new CGZRLoginRoot(CGRootMaster::GetInstance(), manager_)) {
  root_->Build();
  // The lambda holds this, which is valid because the dialog deletes the root in its own
  // destructor. RunChangeDialog is called only when the button is used, after construction, so an
  // override in a derived class is reached.
  root_->runChange = [this] { return RunChangeDialog(); };
  ApplyBaseFontSize(root_);
}

CZRLoginDialog::~CZRLoginDialog() {
  // Wiped here as well as in OnDestroy, which covers a dialog object that never got a window.
  root_->WipeEntries();
  delete root_;
}

bool CZRLoginDialog::OnInitDialog() {
  AttachRoot(root_);
  // The client area must hold the frame from kLoginPlaces: 320 wide and 15 + 100 = 115 high in 330
  // x 164, or 640 wide and 30 + 200 = 230 high in 640 x 284. The root gets the same size before
  // Layout places its elements.
  const SIZE size = CGFontSizeType::IsNormal() ? SIZE{330, 164} : SIZE{640, 284};
  SetClientSize(size.cx, size.cy);
  root_->SetPosSize(0, 0, size.cx, size.cy);
  root_->Layout();
  CenterWindow();
  SetCaption(IDS_SETTINGS_INPUT_PASSWORD);
  ApplyUiFont();
  return true;
}

void CZRLoginDialog::OnOK() {
  if (root_->OnLoginOk()) EndDialog(IDOK);
}

void CZRLoginDialog::OnDestroy() { root_->WipeEntries(); }

int CZRLoginDialog::RunChangeDialog() {
  // Both dialogs work on the same manager, so the next check in the login dialog is made against
  // the changed password.
  CZRChangePasswordDialog change(GetSafeHwnd(), &manager_);
  return change.DoModal();
}

// ---- "Change Password"

CGZRChangePasswordRoot::CGZRChangePasswordRoot(CGCore* parent, CPasswordManager& manager)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 1), manager_(manager) {}

// Ids are unique only within one root: 1027 is a label here and the OK button in the login dialog.
// As there, the positions repeat the first four numbers of the rows in kChangePlaces.
void CGZRChangePasswordRoot::Build() {
  auto* frame = CGNew<CGSkGroup>(this, kFrameId, CG_STATE_ACTIVE, 0, 15, 360, 150, 0, 1, kBackground);
  if (!CGCheckAlloc(frame, u" (change password)")) return;
  AddLabel(frame, 1025, IDS_SETTINGS_PASSWORD, 20, 0, 180, 20);
  AddPasswordEntry(frame, kChangeCurrentId, 200, 0, 150, 20);
  AddLabel(frame, 1027, IDS_SETTINGS_NEW_PASSWORD, 20, 25, 180, 20);
  AddPasswordEntry(frame, kChangeNewId, 200, 25, 150, 20);
  AddLabel(frame, 1029, IDS_SETTINGS_CONFIRM_PASSWORD, 20, 50, 180, 20);
  AddPasswordEntry(frame, kChangeConfirmId, 200, 50, 150, 20);
  AddButton(frame, kChangeOkId, IDS_STR_GS_OK, 80, 100, 100, 20, &ChangeOk);
  AddButton(frame, kChangeCancelId, IDS_STR_GS_CANCEL, 200, 100, 100, 20, &EndCancel);
  ApplyUiFontToTree(this);
}

void CGZRChangePasswordRoot::Layout() {
  PlaceDialogElements(this, kChangePlaces, std::size(kChangePlaces), CGFontSizeType::IsNormal());
}

CGSkText* CGZRChangePasswordRoot::GetEntry(int id) const {
  // FindById is called on a non-const object, hence the cast; the lookup changes nothing here.
  return CGCast<CGSkText>(const_cast<CGZRChangePasswordRoot*>(this)->FindById(id));
}

bool CGZRChangePasswordRoot::ApplyPasswordChange() {
  CString current = EntryText(GetEntry(kChangeCurrentId));
  CString next = EntryText(GetEntry(kChangeNewId));
  CString confirmation = EntryText(GetEntry(kChangeConfirmId));
  const int result = manager_.Change(current, next, confirmation);
  // All three copies are wiped before the box opens. Every result shows a box, success included,
  // but only a changed password returns true and lets the dialog end.
  WipeText(current);
  WipeText(next);
  WipeText(confirmation);
  ShowScreenMessage(PasswordChangeBox(result));
  return result == kPasswordChanged;
}

void CGZRChangePasswordRoot::WipeEntries() {
  // A further password entry has to be added to this list, or its text would outlive the dialog's
  // wiping.
  for (int id : {kChangeCurrentId, kChangeNewId, kChangeConfirmId}) WipeEntry(GetEntry(id));
}

CZRChangePasswordDialog::CZRChangePasswordDialog(HWND parent, CPasswordManager* manager)
    : CDialog(DLG_SETTINGS_CHANGE_PASSWORD, parent),
      root_(new CGZRChangePasswordRoot(CGRootMaster::GetInstance(),
                                       manager ? *manager : CPasswordManager::GetInstance())) {
  root_->Build();
  ApplyBaseFontSize(root_);
}

CZRChangePasswordDialog::~CZRChangePasswordDialog() {
  root_->WipeEntries();
  delete root_;
}

bool CZRChangePasswordDialog::OnInitDialog() {
  AttachRoot(root_);
  // Frame and client size go together as in the login dialog: 360 x 165 fits in 400 x 194, and 760
  // x 330 in 800 x 374.
  const SIZE size = CGFontSizeType::IsNormal() ? SIZE{400, 194} : SIZE{800, 374};
  SetClientSize(size.cx, size.cy);
  root_->SetPosSize(0, 0, size.cx, size.cy);
  root_->Layout();
  CenterWindow();
  SetCaption(IDS_SETTINGS_CHANGE_PASSWORD);
  ApplyUiFont();
  return true;
}

void CZRChangePasswordDialog::OnOK() {
  if (root_->ApplyPasswordChange()) EndDialog(IDOK);
}

void CZRChangePasswordDialog::OnDestroy() { root_->WipeEntries(); }

}  // namespace ost
