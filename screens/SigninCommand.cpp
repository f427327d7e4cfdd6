#include "screens/SigninCommand.h"

#include <string>

#include "fileaccess/FileKind.h"
#include "foundation/RecorderText.h"
#include "foundation/Wipe.h"
#include "screens/SigninDialogs.h"
#include "screens/SigninTexts.h"
#include "signature/SigninFile.h"
#include "signature/SigninGroup.h"
#include "signature/kerberos/SigninCodes.h"
#include "ui/framework/RootMaster.h"

namespace ost {

bool SigninCommentsAreUtf8(const CString& path) {
  const std::u16string p(path.c_str());
  if (p.size() >= 4) {
    std::u16string ext = p.substr(p.size() - 4);
    for (char16_t& c : ext)
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (ext == u".TLK") return false;
  }
  switch (FamilyByte(SigninFamilyFlags(path.c_str()))) {
    case 0x11:
    case 0x12:
    case 0x13:
    case 0x14:
    case 0x16:
      return true;
    default:
      return false;
  }
}

// ---- The group port

CSigninGroupPort::CSigninGroupPort(CGSigninGroup* group) : group_(group) {}

CSigninGroupPort::~CSigninGroupPort() = default;

int CSigninGroupPort::Begin(const std::vector<CString>& paths, int& value) {
  if (!group_ || paths.empty()) return kSigninFileMissing;
  std::vector<const char16_t*> list;
  list.reserve(paths.size());
  for (const CString& p : paths) list.push_back(p.c_str());
  int32_t failureLimit = 0;
  const int32_t opened = group_->Open(static_cast<int>(list.size()), list.data(), &failureLimit);
  if (opened != kSigninOk) return opened;
  value = failureLimit;
  utf8_ = SigninCommentsAreUtf8(paths.front());
  closedStates_.clear();
  return kSigninOk;
}

void CSigninGroupPort::GetUser(int userIndex, CString& name, CString& id, uint32_t& rights) {
  char16_t userName[kSigninNameChars]{};
  char16_t userId[kSigninNameChars]{};
  int32_t mask = 0;
  name.Empty();
  id.Empty();
  rights = 0;
  if (group_ && group_->GetUserInfo(userIndex, userName, userId, &mask) == kSigninOk) {
    name = CString(std::u16string(FieldText(userName)));
    rights = static_cast<uint32_t>(mask);
    signinNumber_ = userIndex;
  }
  SecureZeroObject(userId);
}

SSignLevelState CSigninGroupPort::GetLevel(int level) {
  SSigninSignature record{};
  SSignLevelState state{0};
  if (group_ && group_->GetSignature(level, &record)) state.first = record.status;
  SecureZeroObject(record);
  return state;
}

int CSigninGroupPort::GetFileCount() {
  if (!closedStates_.empty()) return static_cast<int>(closedStates_.size());
  return group_ ? group_->GetFileCount() : 0;
}

int CSigninGroupPort::GetFileResult(int file, int level) {
  if (level < 0 || level >= kSigninLevelCount) return -1;
  if (!closedStates_.empty()) {
    if (file < 0 || file >= static_cast<int>(closedStates_.size())) return -1;
    return closedStates_[static_cast<size_t>(file)][static_cast<size_t>(level)];
  }
  int32_t state = -1;
  if (!group_ || group_->GetFileLevelState(signinNumber_, file, level, &state) != kSigninOk) return -1;
  return state;
}

void CSigninGroupPort::Finish() {
  if (!group_ || !group_->IsOpen()) return;
  // The states as signing left them; a file that fails to save as it closes was not saved.
  std::vector<std::array<int32_t, kSigninLevelCount>> states;
  for (int i = 0, n = group_->GetFileCount(); i < n; ++i) {
    std::array<int32_t, kSigninLevelCount> s{};
    CGSigninFile* f = group_->GetFile(i);
    for (int level = 0; level < kSigninLevelCount; ++level) s[level] = f ? f->GetLevelState(level) : kLevelNotAdded;
    if (f && f->IsOpen() && f->Close() != kSigninOk)
      for (int32_t& v : s)
        if (v == kLevelSigned) v = kLevelNotSaved;
    states.push_back(s);
  }
  group_->CloseFiles();
  closedStates_ = std::move(states);
}

void CSigninGroupPort::Release() {
  if (group_) {
    Finish();
    group_->Dispose();
    group_ = nullptr;
  }
  delete this;
}

void CSigninGroupPort::RemoveWorkFolder() {
  if (group_) group_->DeleteWorkFolder();
}

CSigninGroupPort* CreateSigninGroupPort(int kind) {
  CGCore* parent = CGRootMaster::GetInstance();
  CGSigninGroup* group = kind == 1 ? static_cast<CGSigninGroup*>(CreateSigninBatchGroup(parent))
                                   : static_cast<CGSigninGroup*>(CreateSigninContinousGroup(parent));
  if (!group) return nullptr;
  return new CSigninGroupPort(group);
}

// ---- The dialog calls

SAuthenticateResult CSigninCommandDialogs::ShowAuthenticate(ISigninGroupPort& group, int formatClass,
                                                            int failureLimit) {
  SAuthenticateResult result;
  auto* port = dynamic_cast<CSigninGroupPort*>(&group);
  if (!port || !port->GetGroup()) return result;
  CAuthenticateDlg dialog(owner_, port->GetGroup(), formatClass, failureLimit);
  result.answer = Run(dialog);
  result.userIndex = dialog.GetSignInNumber();
  result.filesChanged = dialog.IsUserDisabled();
  if (result.userIndex >= 0) port->SetSigninNumber(result.userIndex);
  return result;
}

int CSigninCommandDialogs::ShowSignin(ISigninGroupPort& group, const CString& caption, int userIndex, int& level,
                                      CString& texts) {
  auto* port = dynamic_cast<CSigninGroupPort*>(&group);
  if (!port || !port->GetGroup()) return kSigninFailed;
  CSigninDlg dialog(owner_, port->GetGroup(), userIndex, caption, CString(), port->CommentsAreUtf8(),
                    CodePageOfLanguage(0));
  dialog.SetDialogRunner([this](CDialog& check) { return Run(check); });
  const int answer = Run(dialog);
  if (answer == IDCANCEL) return kSigninCancelled;
  if (answer != IDOK) return kSigninFailed;
  port->userName = dialog.GetUserName();
  port->comment = dialog.GetComment();
  port->verdict = dialog.GetVerdict();
  port->level = dialog.GetLevel();
  if (port->level >= 0) level = port->level;
  texts = port->comment;
  return dialog.GetResult();
}

void CSigninCommandDialogs::ShowSigninResult(ISigninGroupPort& group, int userIndex, int level,
                                             const CString& texts) {
  auto* port = dynamic_cast<CSigninGroupPort*>(&group);
  if (!port || !port->GetGroup()) return;
  CSigninResultDlg dialog(owner_, port->GetGroup(), port->userName, texts, userIndex, port->level >= 0 ? port->level : level,
                          port->verdict);
  Run(dialog);
}

}  // namespace ost
