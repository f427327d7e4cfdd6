/*
 * Builds and runs the modal screens of a sign-in: the user gives credentials, picks a level, a
 * verdict and a comment, checks the files, and later sees a list of results. Each dialog owns a
 * root element tree, builds it in its constructor before a window exists, attaches it in
 * OnInitDialog and deletes it in its destructor. The roots do the work on a borrowed
 * CGSigninGroup, and the button callbacks find their root from the clicked element. The
 * authentication root yields the sign-in number that the later screens need to look up the user
 * and the level rights. Positions come in two sets, one for the normal font size and one for the
 * large one.
 */
#include "screens/SigninDialogs.h"

#include <algorithm>
#include <string>

#include "foundation/Wipe.h"
#include "foundation/lang/LangStrings.h"
#include "platform/window/VirtualKeys.h"
#include "resources/ResourceIds.h"
#include "screens/DialogParts.h"
#include "screens/SigninTexts.h"
#include "signature/SigninGroup.h"
#include "signature/kerberos/SigninCodes.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SkinColumnHeader.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSheet.h"
#include "ui/skin/SkinSheetColumns.h"
#include "ui/skin/ToggleButtons.h"

namespace ost {

namespace {

constexpr COLORREF kBackground = 0x25E5E5E;
constexpr int kGroupId = 1;
// Limit for the name, ID and password entries alike.
constexpr int kEntryChars = 63;
// Kerberos failures the box table also names, beside the ones the groups answer today.
constexpr int32_t kSigninKerberosOther = -12;
constexpr int32_t kSigninCrossOther = -18;

CString FieldLabel(unsigned id) { return LoadLangString(id) + CString(u":"); }

CGSkLabel* AddLabel(CGCore* parent, int id, const CString& text, int x, int y, int w, int h) {
  return CGNew<CGSkLabel>(parent, id, CG_STATE_ACTIVE, x, y, w, h, 0, 0, kBackground, CG_ALIGN_LEFT, CG_BLACK,
                          CGGetBaseFontSize(), 0, text.c_str());
}

CGSkText* AddEntry(CGCore* parent, int id, uint32_t state, int x, int y, int w, int h, int maxLength) {
  const CGTextEditStyle style{1, CG_BLACK, CG_WHITE, CG_ALIGN_LEFT, CGGetBaseFontSize()};
  return CGNew<CGSkText>(parent, id, state, x, y, w, h, style, u"", maxLength);
}

CGSkPushButton* AddButton(CGCore* parent, int id, unsigned caption, int x, int y, int w, int h,
                          CGEventCallback handler) {
  // Creation may yield null, so the handler is attached only to a real button and callers get the
  // null back.
  auto* button = CGNew<CGSkPushButton>(parent, id, CG_STATE_ACTIVE, x, y, w, h, CGGetBaseFontSize(), caption);
  if (button) button->AddEventHandler(CG_EVENT_CLICKED, handler);
  return button;
}

}  // namespace

// ---- "Signature"

int SigninFailureBox(int32_t result) {
  // Maps a negative SignIn result to the message box to show. The direct and the cross-realm
  // results have separate boxes, and several codes share one box.
  switch (result) {
    case kSigninKerberosFailed:
    case kSigninKerberosOther: return kSigninBoxKdcProblem;
    case kSigninPreauthFailed: return kSigninBoxPreauthentication;
    case kSigninCrossPreauthFailed: return kSigninBoxPreauthenticationCross;
    case kSigninCrossOther:
    case kSigninCrossFailed: return kSigninBoxKdcProblemCross;
    // A wrong password and an unknown user both end here, so the box does not tell the user which
    // of the two it was.
    default: return kSigninBoxNotRegistered;
  }
}

namespace {

// Each row holds the element ID, then x, y, width and height for the normal font, then the same
// four for the large font. The large set is not a plain doubling: OK moves from 120,130 to 220,240
// while its size goes from 100x25 to 200x50. IDs must match those given in Build, and the normal
// values repeat its coordinates.
const SDialogPlace kAuthPlaces[] = {
    {kGroupId, 0, 0, 420, 280, 0, 0, 840, 560},
    {1031, 20, 20, 120, 20, 0, 40, 240, 40},
    {kAuthNameId, 150, 20, 200, 20, 260, 40, 400, 40},
    {kAuthIdLabelId, 20, 50, 120, 20, 0, 100, 240, 40},
    {kAuthIdId, 150, 50, 200, 20, 260, 100, 400, 40},
    {1033, 20, 80, 120, 20, 0, 160, 240, 40},
    {kAuthPasswordId, 150, 80, 200, 20, 260, 160, 400, 40},
    {kAuthOkId, 120, 130, 100, 25, 220, 240, 200, 50},
    {kAuthCancelId, 240, 130, 100, 25, 460, 240, 200, 50},
};

// IDOK means only that authentication is over. Authenticate also answers true when the attempts
// are used up, so a caller has to look at the root's sign-in number to tell success from failure.
void AuthenticateOk(CGPrimitive* element, int, void*) {
  CGAuthenticateRoot* root = DialogRootOf<CGAuthenticateRoot>(element);
  if (root && root->Authenticate()) CDialog::EndHostDialog(element, IDOK);
}
void AuthenticateCancel(CGPrimitive* element, int, void*) { CDialog::EndHostDialog(element, IDCANCEL); }

}  // namespace

CGAuthenticateRoot::CGAuthenticateRoot(CGCore* parent, CGSigninGroup* group, int attemptLimit, int failureLimit)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 1),
      attemptLimit_(attemptLimit),
      failureLimit_(failureLimit),
      group_(group),
      fontSize_(CGGetBaseFontSize()) {}

// Creates the elements at their normal-font positions; Layout moves them later if the large font
// is in use. If the panel cannot be made, the tree stays empty, which is why lookups by ID
// elsewhere check for null.
void CGAuthenticateRoot::Build() {
  auto* panel = CGNew<CGSkGroup>(this, kGroupId, CG_STATE_ACTIVE, 0, 0, 420, 280, 0, 1, kBackground);
  if (!CGCheckAlloc(panel, u" (signature)")) return;
  // The ID entry takes input only when the group checks user IDs. Otherwise the label and entry
  // are still shown but not active, so the dialog keeps one shape for both cases.
  const bool idChecked = group_ && group_->IsUserIdChecked();
  AddLabel(panel, 1031, FieldLabel(IDS_SIGNIN_USER_NAME), 20, 20, 120, 20);
  AddEntry(panel, kAuthNameId, CG_STATE_ACTIVE, 150, 20, 200, 20, kEntryChars);
  if (auto* label = AddLabel(panel, kAuthIdLabelId, FieldLabel(IDS_SIGNIN_USER_ID), 20, 50, 120, 20))
    label->SetState(idChecked ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
  AddEntry(panel, kAuthIdId, idChecked ? CG_STATE_ACTIVE | CG_STATE_MASKED_TEXT : CG_STATE_VISIBLE, 150, 50, 200, 20,
           kEntryChars);
  AddLabel(panel, 1033, FieldLabel(IDS_SIGNIN_PASSWORD), 20, 80, 120, 20);
  AddEntry(panel, kAuthPasswordId, CG_STATE_ACTIVE | CG_STATE_MASKED_TEXT, 150, 80, 200, 20, kEntryChars);
  AddButton(panel, kAuthOkId, IDS_STR_GS_OK, 120, 130, 100, 25, &AuthenticateOk);
  AddButton(panel, kAuthCancelId, IDS_STR_GS_CANCEL, 240, 130, 100, 25, &AuthenticateCancel);
  ApplyUiFontToTree(this);
}

void CGAuthenticateRoot::Layout() {
  PlaceDialogElements(this, kAuthPlaces, std::size(kAuthPlaces), CGFontSizeType::IsNormal());
}

int CGAuthenticateRoot::SetFontSize(int size) {
  fontSize_ = size;
  CGSkRoot::SetFontSize(size);
  return 1;
}

// Return and Escape act as clicks on OK and Cancel, so they run the same handlers. The base call
// that follows needs this root alive even after the action ended the dialog; that holds because
// the dialog deletes the root only in its destructor.
void CGAuthenticateRoot::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
  const int target = key == VK_RETURN ? kAuthOkId : key == VK_ESCAPE ? kAuthCancelId : 0;
  if (target != 0)
    if (auto* button = CGCast<CGPrimitive>(FindById(target))) button->OnAction();
  CGSkRoot::OnKeyDown(key, repeat, flags);
}

CGSkText* CGAuthenticateRoot::GetEntry(int id) const {
  return CGCast<CGSkText>(const_cast<CGAuthenticateRoot*>(this)->FindById(id));
}

// Clears all three entries, not just the password. It looks them up by ID and is called after an
// attempt, when the window goes and before the root is deleted.
void CGAuthenticateRoot::WipeEntries() {
  for (int id : {kAuthNameId, kAuthIdId, kAuthPasswordId}) WipeEntry(GetEntry(id));
}

// Makes one sign-in attempt with the entered texts. True tells AuthenticateOk to close the dialog,
// either with signinNumber_ set or after the last allowed failure; false keeps it open with empty
// entries for another try.
bool CGAuthenticateRoot::Authenticate() {
  CString name = EntryText(GetEntry(kAuthNameId));
  CString id = EntryText(GetEntry(kAuthIdId));
  CString password = EntryText(GetEntry(kAuthPasswordId));
  // Starts at -1 so that the test for 0 below holds only when SignIn has really reported that no
  // tries remain.
  int32_t remaining = -1, allLevels = 0, mask = 0;
  // A group closed by an earlier lockout checks nothing: the plain "Not registered user."
  const bool open = group_ && group_->IsOpen();
  const int32_t result = open
                             ? group_->SignIn(name.c_str(), id.c_str(), password.c_str(), &remaining, &allLevels, &mask)
                             : kSigninUnknownUser;
  // The local copies are wiped before the result is looked at, so both the success and the failure
  // path are covered and no copy waits in memory while a message box is open.
  WipeText(password);
  WipeText(id);
  WipeText(name);
  // Zero is a valid sign-in number; only negative results are failures.
  if (result >= 0) {
    signinNumber_ = result;
    WipeEntries();
    return true;
  }
  // Counts every failed attempt in this dialog, whatever its cause, including Kerberos errors. It
  // is separate from the group's own count in `remaining`, which concerns the user.
  ++failures_;
  ShowScreenMessage(SigninFailureBox(result));
  // This wrong password used up the user's last try, so a second box follows the general one and
  // names the files' failure limit. The dialog may still stay open, since only the attempt limit
  // below closes it.
  if (result == kSigninWrongPassword && remaining == 0) {
    userDisabled_ = true;
    CString text;
    FormatLangString(&text, IDS_SIGNIN_USER_DISABLED, failureLimit_);
    ShowScreenMessage(kSigninBoxUserDisabled, text);
  }
  WipeEntries();
  Redraw();
  // With a limit of 3, failures 1 and 2 return false and the third goes on to the closing message.
  // With a limit of 0, the first failure already closes the dialog, as 1 < 0 is false.
  if (failures_ < attemptLimit_) return false;
  CString text;
  FormatLangString(&text, IDS_SIGNIN_ATTEMPTS_FAILED, failures_);
  ShowScreenMessage(kSigninBoxAttemptsUsed, text);
  return true;
}

CAuthenticateDlg::CAuthenticateDlg(HWND parent, CGSigninGroup* group, int attemptLimit, int failureLimit)
    : CDialog(DLG_SIGNIN_AUTHENTICATE, parent),
      root_(new CGAuthenticateRoot(CGRootMaster::GetInstance(), group, attemptLimit, failureLimit)) {
  root_->Build();
}

// Entries are wiped here as well as in OnDestroy, because the root outlives the window and also
// exists if the window was never created.
CAuthenticateDlg::~CAuthenticateDlg() {
  root_->WipeEntries();
  delete root_;
}

// The root must be attached and sized before Layout places its children. The client size follows
// the dialog template, adapted to the font mode.
bool CAuthenticateDlg::OnInitDialog() {
  AttachRoot(root_);
  ApplyBaseFontSize(root_);
  const SIZE size = SizeForFontMode(GetTemplateSize());
  SetClientSize(size.cx, size.cy);
  root_->SetPosSize(0, 0, size.cx, size.cy);
  root_->Layout();
  CenterWindow();
  SetCaption(IDS_SIGNIN_SIGNATURE);
  ApplyUiFont();
  return true;
}

// The same two keys that the root's OnKeyDown turns into button actions.
bool CAuthenticateDlg::TakesKey(uint32_t virtualKey) const {
  return virtualKey == VK_RETURN || virtualKey == VK_ESCAPE;
}

void CAuthenticateDlg::OnDestroy() { root_->WipeEntries(); }

// ---- "Apply signature"

namespace {

void ApplyOk(CGPrimitive* element, int, void*) {
  if (CGSigninRoot* root = DialogRootOf<CGSigninRoot>(element)) root->Apply();
}
// Cancelling needs a confirmation; any answer but OK leaves the dialog as it was.
// CSigninDlg::OnCancel asks the same question for the other way out.
void ApplyCancel(CGPrimitive* element, int, void*) {
  if (ShowScreenMessage(kSigninBoxCancel) == IDOK) CDialog::EndHostDialog(element, IDCANCEL);
}
void CommentChanged(CGPrimitive* element, int, void*) {
  if (CGSigninRoot* root = DialogRootOf<CGSigninRoot>(element)) root->LimitComment();
}

// Same row form as kAuthPlaces. The radio buttons are missing here because they sit inside their
// boxes; Layout places them itself.
const SDialogPlace kApplyPlaces[] = {
    {kGroupId, 0, 0, 420, 280, 0, 0, 840, 560},
    {1032, 20, 20, 120, 20, 40, 40, 240, 40},
    {kApplyUserId, 150, 20, 270, 20, 300, 40, 540, 40},
    {1033, 20, 50, 120, 20, 40, 100, 240, 40},
    {kApplyLevelBoxId, 150, 50, 240, 60, 300, 100, 480, 120},
    {1034, 20, 115, 120, 20, 40, 230, 240, 40},
    {kApplyVerdictBoxId, 150, 115, 200, 20, 300, 230, 400, 40},
    {1035, 20, 145, 120, 20, 40, 290, 240, 40},
    {kApplyCommentId, 150, 145, 270, 20, 300, 290, 540, 40},
    {kApplyOkId, 120, 185, 100, 25, 240, 370, 200, 50},
    {kApplyCancelId, 240, 185, 100, 25, 480, 370, 200, 50},
};

}  // namespace

CGSigninRoot::CGSigninRoot(CGCore* parent, CGSigninGroup* group, int signinNumber, const CString& extra,
                           bool utf8Comments, uint32_t codePage)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 1),
      signinNumber_(signinNumber),
      extra_(extra),
      group_(group),
      utf8Comments_(utf8Comments),
      codePage_(codePage) {}

// Creates the elements without user or level data; InitLevels must run afterwards to fill in the
// name, the level names and the choosable states.
void CGSigninRoot::Build() {
  auto* panel = CGNew<CGSkGroup>(this, kGroupId, CG_STATE_ACTIVE, 0, 0, 420, 280, 0, 1, kBackground);
  if (!CGCheckAlloc(panel, u" (apply signature)")) return;
  const int font = CGGetBaseFontSize();
  AddLabel(panel, 1032, FieldLabel(IDS_SIGNIN_USER_NAME), 20, 20, 120, 20);
  AddLabel(panel, kApplyUserId, CString(), 150, 20, 270, 20);
  AddLabel(panel, 1033, FieldLabel(IDS_SIGNIN_SIGNATURE_NO), 20, 50, 120, 20);
  // The initial value -1 means no level is selected. InitLevels replaces it with the first level
  // the user may sign, if there is one.
  levels_ = CGNew<CGSkRadioBox>(panel, kApplyLevelBoxId, CG_STATE_ACTIVE, 150, 50, 240, 60, 0, 0, kBackground,
                                CG_LAYOUT_COLUMNS, 0, -1);
  if (levels_) {
    for (int i = 0; i < 3; ++i)
      CGNew<CGSkRadioIconButton>(levels_, kApplyLevelButtonId + i, CG_STATE_ACTIVE, 0, 20 * i, 80, 20, CG_BLACK, font,
                                 GetSignatureLevelText(i).c_str(), 4, 13, 13, 0, 0);
  }
  AddLabel(panel, 1034, FieldLabel(IDS_SIGNIN_RESULT), 20, 115, 120, 20);
  verdicts_ = CGNew<CGSkRadioBox>(panel, kApplyVerdictBoxId, CG_STATE_ACTIVE, 150, 115, 200, 20, 0, 0, kBackground,
                                  CG_LAYOUT_ROWS, 0, 0);
  if (verdicts_) {
    CGNew<CGSkRadioIconButton>(verdicts_, 1036, CG_STATE_ACTIVE, 0, 0, 100, 20, CG_BLACK, font,
                               GetVerdictText(0).c_str(), 4, 13, 13, 0, 0);
    CGNew<CGSkRadioIconButton>(verdicts_, 1037, CG_STATE_ACTIVE, 100, 0, 100, 20, CG_BLACK, font,
                               GetVerdictText(1).c_str(), 4, 13, 13, 0, 0);
    // The first verdict is preselected, so unlike the level it has a value from the start.
    verdicts_->SetValue(0);
  }
  AddLabel(panel, 1035, FieldLabel(IDS_STR_COMMENT), 20, 145, 120, 20);
  comment_ = AddEntry(panel, kApplyCommentId, CG_STATE_ACTIVE, 150, 145, 270, 20, kSigninCommentUnits);
  // The entry caps the length by kSigninCommentUnits, but the room a comment needs also depends on
  // its encoding, so each change goes through LimitComment.
  if (comment_) comment_->AddEventHandler(CG_EVENT_VALUE_CHANGED, &CommentChanged);
  AddButton(panel, kApplyOkId, IDS_STR_GS_OK, 120, 185, 100, 25, &ApplyOk);
  AddButton(panel, kApplyCancelId, IDS_STR_GS_CANCEL, 240, 185, 100, 25, &ApplyCancel);
  ApplyUiFontToTree(this);
}

void CGSigninRoot::Layout() {
  const bool normal = CGFontSizeType::IsNormal();
  PlaceDialogElements(this, kApplyPlaces, std::size(kApplyPlaces), normal);
  const int s = normal ? 1 : 2;
  // Button positions are relative to their box. In large mode s is 2, so the third level button (i
  // = 2) lands at y 80 with a size of 160x40.
  for (int i = 0; i < 3; ++i)
    if (auto* b = CGCast<CGPrimitive>(FindById(kApplyLevelButtonId + i))) b->SetPosSize(0, 20 * i * s, 80 * s, 20 * s);
  for (int i = 0; i < 2; ++i)
    if (auto* b = CGCast<CGPrimitive>(FindById(1036 + i))) b->SetPosSize(100 * i * s, 0, 100 * s, 20 * s);
}

void CGSigninRoot::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
  if (key == VK_RETURN)
    if (auto* button = CGCast<CGPrimitive>(FindById(kApplyOkId))) button->OnAction();
  CGSkRoot::OnKeyDown(key, repeat, flags);
}

// Fills in the user's name and decides which levels can be chosen. It reads the user through
// signinNumber_, so the sign-in must have succeeded before, and it needs the buttons from Build.
void CGSigninRoot::InitLevels() {
  char16_t name[kSigninNameChars]{};
  char16_t id[kSigninNameChars]{};
  // Starts with no rights, so without a group no level becomes choosable.
  int32_t mask = 0;
  if (group_ && group_->GetUserInfo(signinNumber_, name, id, &mask) == 0) {
    userName_ = CString(std::u16string(FieldText(name)));
  }
  // GetUserInfo delivers the ID along with the name, but this screen does not need it, so it is
  // wiped at once.
  SecureZeroObject(id);
  if (auto* label = CGCast<CGPrimitive>(FindById(kApplyUserId))) label->SetText(userName_);
  level_ = -1;
  for (int i = 0; i < 3; ++i) {
    SSigninSignature record{};
    const bool read = group_ && group_->GetSignature(i, &record);
    // A level needs a readable record with status -1 and the user's bit in the mask. With mask 5
    // (bits 0 and 2) and level 0 holding another status, only level 2 can be chosen, and it
    // becomes the preselected one.
    const bool choosable = read && record.status == -1 && (mask & (1 << i)) != 0;
    if (choosable && level_ < 0) level_ = i;
    if (auto* button = CGCast<CGPrimitive>(FindById(kApplyLevelButtonId + i))) {
      // A level that cannot be chosen stays visible but inactive, so the user still sees its name.
      button->SetState(choosable ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
      if (read) button->SetText(SigninLevelName(&record, i));
    }
    // The record is a fresh local on each turn, so it has to be wiped inside the loop.
    SecureZeroObject(record);
  }
  if (levels_) levels_->SetValue(level_);
  Redraw();
}

// Reads the text back, lets LimitSignatureComment cut it for UTF-8 or for the code page, and
// writes the result into the entry. The user thus sees exactly the text that Apply will later
// read.
void CGSigninRoot::LimitComment() {
  if (!comment_) return;
  CString text;
  comment_->GetEditText(&text);
  LimitSignatureComment(utf8Comments_, codePage_, &text);
  comment_->SetEditText(text);
  Redraw();
}

int CGSigninRoot::GetVerdictValue() const {
  int value = -1;
  if (verdicts_) verdicts_->GetValue(&value);
  return value;
}

CString CGSigninRoot::GetCommentText() const { return EntryText(comment_); }

// Takes over the choices, asks for confirmation, signs and closes the dialog. If the user
// declines, nothing is signed and the dialog stays open with the choices intact.
void CGSigninRoot::Apply() {
  int level = -1;
  if (levels_) levels_->GetValue(&level);
  // Stored before confirm() is called, because the check list shown there asks this root for the
  // level.
  level_ = level;
  verdict_ = GetVerdictValue();
  comment_text_ = GetCommentText();
  if (confirm && !confirm()) return;
  const int n = group_ ? group_->GetFileCount() : 0;
  // Signing runs synchronously in this call, so the caption is changed first to show that work is
  // going on.
  if (setTitle) {
    CString executing;
    executing = LoadLangString(IDS_SIGNIN_EXECUTING);
    setTitle(executing);
  }
  const int32_t signedResult = group_ ? group_->Sign(signinNumber_, level_, verdict_, comment_text_.c_str(), 0) : -1;
  // One file gives 1 when Sign returned 0 and 2 otherwise. Any other count gives 3 whatever Sign
  // returned: with four files, the outcome per file has to be read from the group's level states.
  result_ = n == 1 ? (signedResult == 0 ? 1 : 2) : 3;
  // IDOK closes the dialog after a failed signing too; result_ carries the outcome.
  CDialog::EndHostDialog(this, IDOK);
}

CSigninDlg::CSigninDlg(HWND parent, CGSigninGroup* group, int signinNumber, const CString& title, const CString& extra,
                       bool utf8Comments, uint32_t codePage)
    : CDialog(DLG_SIGNIN_APPLY, parent),
      title_(title),
      root_(new CGSigninRoot(CGRootMaster::GetInstance(), group, signinNumber, extra, utf8Comments, codePage)) {
  // InitLevels needs the elements made by Build. Both callbacks capture this dialog, which is
  // sound because the dialog owns the root and deletes it.
  root_->Build();
  root_->InitLevels();
  root_->confirm = [this] { return Confirm(); };
  root_->setTitle = [this](const CString& executing) {
    CString text;
    // If the format text cannot be used, the caption is put together by hand as title, three dots
    // and progress text.
    if (!FormatLangString(&text, IDS_SIGNIN_TITLE_PROGRESS, title_.c_str(), executing.c_str()))
      text = title_ + CString(u"...") + executing;
    // The root exists before the window does, so the caption is set only once there is a window.
    if (GetSafeHwnd()) SetCaption(text);
  };
}

CSigninDlg::~CSigninDlg() { delete root_; }

bool CSigninDlg::OnInitDialog() {
  SetCaption(title_);
  AttachRoot(root_);
  ApplyBaseFontSize(root_);
  const SIZE size = CGFontSizeType::IsNormal() ? SIZE{480, 266} : SIZE{1008, 520};
  SetClientSize(size.cx, size.cy);
  root_->SetPosSize(0, 0, size.cx, size.cy);
  root_->Layout();
  CenterWindow();
  return true;
}

// The one key that CGSigninRoot::OnKeyDown acts on.
bool CSigninDlg::TakesKey(uint32_t virtualKey) const { return virtualKey == VK_RETURN; }

void CSigninDlg::OnCancel() {
  if (ShowScreenMessage(kSigninBoxCancel) == IDOK) EndDialog(IDCANCEL);
}

// Asks before signing. The texts and values come from the root as they stand now, so the check
// list shows what is about to be signed.
bool CSigninDlg::Confirm() {
  CGSigninGroup* group = root_->GetGroup();
  const int n = group ? group->GetFileCount() : 0;
  // A single file needs only a yes-or-no box; any other count opens the list that shows for each
  // file whether it can be signed.
  if (n == 1) return ShowScreenMessage(kSigninBoxSignThis) == IDOK;
  CSigninObjectDlg check(GetSafeHwnd(), group, root_->GetUserName(), root_->GetCommentText(), root_->GetSigninNumber(),
                         root_->GetLevel(), root_->GetVerdictValue());
  // runDialog_, when set, runs the list in place of DoModal; its answer counts the same way.
  return (runDialog_ ? runDialog_(check) : check.DoModal()) == IDOK;
}

// ---- "Check signature files" and "Signature results"

namespace {

void ListOk(CGPrimitive* element, int, void*) { CDialog::EndHostDialog(element, IDOK); }
void ListCancel(CGPrimitive* element, int, void*) { CDialog::EndHostDialog(element, IDCANCEL); }

struct SValueRow {
  unsigned label;
  int y, valueWidth, largeY, largeValueWidth;
};

}  // namespace

CGSigninListRoot::CGSigninListRoot(CGCore* parent, CGSigninGroup* group, bool results)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 1), group_(group), results_(results) {}

// Turns a column ID into an index by its distance from kSigninListNameId. Build stores columns in
// table order, so the three column IDs must stay consecutive and in that order. The results list
// has no third column and gives null for it.
CGSheetArray* CGSigninListRoot::GetColumn(int id) const {
  const int i = id - kSigninListNameId;
  return i >= 0 && i < 3 ? columns_[i] : nullptr;
}

CString CGSigninListRoot::GetValueText(int index) const {
  CString text;
  if (index >= 0 && index < 5 && values_[index]) values_[index]->GetText(&text);
  return text;
}

// Builds the whole list for one level: five value rows on top, the sheet of files below and the
// buttons. `results_` switches titles, widths, columns and buttons. Coordinates are chosen here
// for the current font mode, so this root has no separate layout step.
void CGSigninListRoot::Build(const CString& userName, const CString& comment, int signinNumber, int level,
                             int verdict) {
  const bool n = CGFontSizeType::IsNormal();
  const int s = n ? 1 : 2;
  auto* panel =
      CGNew<CGSkGroup>(this, kGroupId, CG_STATE_ACTIVE, 0, 0, n ? 620 : 1272, n ? 380 : 760, 0, 1, kBackground);
  if (!CGCheckAlloc(panel, u" (signature files)")) return;
  AddLabel(panel, 0, LoadLangString(results_ ? IDS_SIGNIN_RESULTS_BELOW : IDS_SIGNIN_SIGNABLE_BELOW), 20 * s, 10 * s,
           n ? (results_ ? 400 : 580) : (results_ ? 800 : 1160), 20 * s);
  SSigninSignature record{};
  // The level is range-checked before it is used; -1, for no level chosen, leaves `read` false and
  // the level name is then made without a record.
  const bool read = group_ && level >= 0 && level < kSigninLevelCount && group_->GetSignature(level, &record);
  const CString levelText = SigninLevelName(read ? &record : nullptr, level);
  char16_t first[kSigninPathChars]{};
  // The folder comes from the first file only and stays empty when there is none. The rows below
  // show bare file names.
  const CString folder = group_ && group_->GetFilePath(0, first) == 0 ? GetPathFolder(CString(first)) : CString();
  const SValueRow rows[] = {
      {IDS_SIGNIN_USER_NAME, 35, 300, 70, 600},
      {IDS_SIGNIN_SIGNATURE_NO, 60, results_ ? 900 : 300, 120, results_ ? 1800 : 600},
      {IDS_SIGNIN_RESULT, 85, results_ ? 300 : 100, 170, results_ ? 600 : 200},
      {IDS_STR_COMMENT, 110, 300, 220, 600},
      {IDS_SIGNIN_FOLDER, 135, 480, 270, 960},
  };
  // Must keep the order of `rows`, since one index runs through both and through values_.
  const CString values[] = {userName, levelText, GetVerdictText(verdict), comment, folder};
  for (int i = 0; i < 5; ++i) {
    const SValueRow& r = rows[i];
    const int y = n ? r.y : r.largeY;
    AddLabel(panel, 0, FieldLabel(r.label), n ? 20 : 40, y, n ? 100 : (i == 0 ? 232 : 200), 20 * s);
    const int x = n ? 120 : 272, w = n ? r.valueWidth : r.largeValueWidth;
    // The folder is a path, so it gets the label type made for file paths; the other four values
    // are plain labels.
    if (i == 4)
      values_[i] = CGNew<CGSkFilePathLabel>(panel, 0, CG_STATE_ACTIVE, x, y, w, 20 * s, 0, 0, kBackground,
                                            CG_ALIGN_LEFT, CG_BLACK, CGGetBaseFontSize(), 0, values[i].c_str());
    else
      values_[i] = AddLabel(panel, 0, values[i], x, y, w, 20 * s);
  }
  const int sheetWidth = results_ ? (n ? 580 : 1192) : (n ? 595 : 1222);
  sheet_ = CGNew<CGSkDynSheet>(panel, kSigninListId, CG_STATE_ACTIVE, 20 * s, 160 * s, sheetWidth, 180 * s, 1, 20 * s,
                               0, 16 * s);
  if (sheet_) {
    auto* screen = CGNew<CGSkSheetScreen>(sheet_, 0, CG_STATE_ACTIVE);
    auto* vBar = CGNew<CGSkVScrollBar>(sheet_, 0, 0, 0, 0, 0, 0, 20 * s);
    auto* hBar = CGNew<CGSkHScrollBar>(sheet_, 0, 0, 0, 0, 0, 0, 20 * s);
    if (vBar) vBar->CreateParts(1);
    if (hBar) hBar->CreateParts(1);
    // The column titles and the row numbers (from 1) beside the rows.
    CGNew<CGSkSColumn>(sheet_, 0, CG_STATE_ACTIVE, 16 * s);
    CGNew<CGSkSLine>(sheet_, 0, CG_STATE_ACTIVE, 0, 32 * s, 1, CGGetBaseFontSize(), u"", CG_ALIGN_CENTER, 1, nullptr);
    struct SColumn {
      int id;
      unsigned title;
      int width, minimum, maximum;
    };
    const SColumn check[] = {{kSigninListNameId, IDS_HDR_FILE_NAME, 200, 100, 400},
                             {kSigninListSecondId, IDS_SIGNIN_SIGNATURE, 175, 100, 200},
                             {kSigninListInfoId, IDS_SIGNIN_ADDITIONAL_INFO, 200, 100, 400}};
    const SColumn result[] = {{kSigninListNameId, IDS_HDR_FILE_NAME, 200, 100, 400},
                              {kSigninListSecondId, IDS_SIGNIN_RESULT, 375, 100, 400}};
    const SColumn* columns = results_ ? result : check;
    const int count = results_ ? 2 : 3;
    // The columns hang on the screen part of the sheet, so none are made without it. A column that
    // could not be created leaves its slot null, which FillRows checks.
    for (int c = 0; screen && c < count; ++c) {
      const SColumn& col = columns[c];
      const CString title = LoadLangString(col.title);
      auto* labels =
          CGNew<CGSkSLabels>(screen, col.id, CG_STATE_ACTIVE, 1, col.width * s, 1, CGGetBaseFontSize(), title.c_str());
      if (!labels) continue;
      // The signature column keeps 100 to 200 in both modes.
      const int ls = col.id == kSigninListSecondId && !results_ ? 1 : s;
      labels->SetWidthLimits(col.minimum * ls, col.maximum * ls);
      columns_[c] = labels;
    }
    // Comes after the columns, because the rows are written through them.
    FillRows(signinNumber, level);
  }
  if (results_) {
    AddButton(panel, kSigninListOkId, IDS_SIGNIN_CLOSE, n ? 260 : 552, n ? 355 : 710, 100 * s, 25 * s, &ListOk);
  } else {
    AddButton(panel, kSigninListOkId, IDS_STR_GS_OK, n ? 160 : 352, n ? 355 : 710, 100 * s, 25 * s, &ListOk);
    AddButton(panel, kSigninListCancelId, IDS_STR_GS_CANCEL, n ? 360 : 752, n ? 355 : 710, 100 * s, 25 * s,
              &ListCancel);
  }
  // The level name was already copied into its label, so the record is no longer needed.
  SecureZeroObject(record);
  ApplyUiFontToTree(this);
}

// Writes one row per file, in the group's file order. The rows are a snapshot taken during Build
// and do not follow later changes in the group.
void CGSigninListRoot::FillRows(int signinNumber, int level) {
  if (!sheet_ || !group_) return;
  const int count = group_->GetFileCount();
  sheet_->SetRowCount(count);
  for (int i = 0; i < count; ++i) {
    char16_t path[kSigninPathChars]{};
    // A path that cannot be read leaves the name blank but keeps the row, so row and file indexes
    // stay equal.
    const CString name = group_->GetFilePath(i, path) == 0 ? GetPathFileName(CString(path)) : CString();
    if (columns_[0]) columns_[0]->SetRowText(i, name);
    if (results_) {
      int32_t state = 0;
      group_->GetFileLevelState(signinNumber, i, level, &state);
      const unsigned text = state == kLevelSigned     ? IDS_SIGNIN_SUCCEEDED
                            : state == kLevelNotSaved ? IDS_SIGNIN_FAILED
                            : state == kLevelNotAdded ? IDS_SIGNIN_NOT_EXECUTED
                                                      : IDS_SIGNIN_BLANK;
      if (columns_[1]) columns_[1]->SetRowText(i, LoadLangString(text));
    } else {
      bool signable = false;
      int32_t reason = 0;
      group_->CheckSignable(signinNumber, i, level, &signable, &reason);
      if (columns_[1]) columns_[1]->SetRowText(i, LoadLangString(signable ? IDS_SIGNIN_YES : IDS_SIGNIN_NO));
      // Reasons 2 to 5 share one text. A file refused with reason 4 shows "no" and "not
      // registered"; one with reason 6 shows "no" and "no privileges"; a reason outside 1 to 6
      // leaves the column blank.
      const unsigned info = reason == 1                  ? IDS_SIGNIN_ALREADY_SIGNED
                            : reason >= 2 && reason <= 5 ? IDS_SIGNIN_NOT_REGISTERED
                            : reason == 6                ? IDS_SIGNIN_NO_PRIVILEGES
                                                         : IDS_SIGNIN_BLANK;
      if (columns_[2]) columns_[2]->SetRowText(i, LoadLangString(info));
    }
  }
}

// Takes ownership of the root passed in. The derived dialogs differ only in template, root type
// and caption.
CSigninListDlg::CSigninListDlg(int templateId, HWND parent, CGSigninListRoot* root, unsigned captionId)
    : CDialog(templateId, parent), root_(root), captionId_(captionId) {}

CSigninListDlg::~CSigninListDlg() { delete root_; }

bool CSigninListDlg::OnInitDialog() {
  AttachRoot(root_);
  const SIZE size = CGFontSizeType::IsNormal() ? SIZE{650, 464} : SIZE{1364, 868};
  SetClientSize(size.cx, size.cy);
  root_->SetPosSize(0, 0, size.cx, size.cy);
  // The sheet arranges its own parts, so it is laid out once the root has its final size.
  if (CGSkDynSheet* sheet = root_->GetSheet()) sheet->Layout();
  CenterWindow();
  SetCaption(captionId_);
  ApplyUiFont();
  return true;
}

CSigninObjectDlg::CSigninObjectDlg(HWND parent, CGSigninGroup* group, const CString& userName, const CString& comment,
                                   int signinNumber, int level, int verdict)
    : CSigninListDlg(DLG_SIGNIN_CHECK, parent, new CGSigninObjectRoot(CGRootMaster::GetInstance(), group),
                     IDS_SIGNIN_CHECK_CAPTION) {
  // The root is made in the base class arguments, so it can be filled only here, after the base
  // constructor has stored it.
  GetListRoot()->Build(userName, comment, signinNumber, level, verdict);
}

CSigninResultDlg::CSigninResultDlg(HWND parent, CGSigninGroup* group, const CString& userName, const CString& comment,
                                   int signinNumber, int level, int verdict)
    : CSigninListDlg(DLG_SIGNIN_RESULT, parent, new CGSigninResultRoot(CGRootMaster::GetInstance(), group),
                     IDS_SIGNIN_RESULT_CAPTION) {
  // Reads the level states at construction, so this dialog has to be created after the signing has
  // run.
  GetListRoot()->Build(userName, comment, signinNumber, level, verdict);
}

}  // namespace ost
