/*
 * Keeps a document's path, title and number, and one process-wide pointer to the current document.
 * A path goes through StorePath, which checks and splits it, and then through PassPathToHost,
 * which decides about the recent files; SetPathName allows this only while the path is pending.
 * Activate and Deactivate move the global pointer and tell the two repeater children, and the
 * destructor clears the pointer so that it never outlives its document. The host may be null, and
 * the calls to it are guarded for that.
 */
#include "model/document/CommonDoc.h"

#include "foundation/SystemUtil.h"
#include "foundation/lang/LangStrings.h"
#include "model/document/DocumentPorts.h"
#include "platform/Locale.h"
#include "platform/MessageBox.h"
#include "platform/PathCompare.h"
#include "resources/ResourceIds.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

// Neither pointer is owned. They are cleared together when the current document is destroyed.
CGCommonDoc* g_currentDocument = nullptr;
void* g_activationData = nullptr;

// The constructor cannot report a refusal, so an overlong text becomes empty: a host name of 260
// units counts as no host name.
CString Fitting(const char16_t* text) {
  const CString value(text);
  return value.GetLength() <= kMaxPathUnits ? value : CString();
}

}  // namespace

CGCommonDoc::CGCommonDoc(CGCore* parent, int id, IHostDocument* host, int docNumber, const char16_t* hostName,
                         const char16_t* linkFilePath)
    : CGDocument(parent, id, host),
      host_(host),
      docNumber_(docNumber),
      hostName_(Fitting(hostName)),
      linkFilePath_(Fitting(linkFilePath)) {}

CGCommonDoc::~CGCommonDoc() {
  // The derived part of the document is already gone here, so a virtual call made through this
  // pointer reaches no override below this class.
  GetDataDocApplication().NotifyFrameDocumentClosed(docNumber_, this);
  if (g_currentDocument == this) {
    g_currentDocument = nullptr;
    g_activationData = nullptr;
  }
}

CGCommonDoc* CGCommonDoc::GetCurrentDocument() { return g_currentDocument; }
void* CGCommonDoc::GetActivationData() { return g_activationData; }

bool CGCommonDoc::SetLinkFilePath(const char16_t* path) {
  if (CString(path).GetLength() > kMaxPathUnits) return false;
  linkFilePath_ = path ? path : u"";
  return true;
}

bool CGCommonDoc::StorePath(const char16_t* path) {
  const CString whole(path);
  // Checked before any field is written, so a refused path leaves the old path, its parts and the
  // title as they were.
  if (whole.GetLength() > kMaxPathUnits) return false;
  const SPathParts parts = SplitPath(whole.c_str());
  fullPath_ = whole;
  drive_ = parts.drive;
  folder_ = parts.folder;
  fileName_ = parts.name;
  extension_ = parts.extension;
  // The title ends before the first U+007F in the name, while the stored file name keeps it: "ab",
  // U+007F, "cd" gives the title "ab".
  const int cut = fileName_.Find(u'\x7F');
  title_ = cut >= 0 ? fileName_.Left(cut) : fileName_;
  return true;
}

void CGCommonDoc::PassPathToHost(int addToRecent) {
  // Looks at the stored path, so StorePath has to run first.
  if (!FileExists(fullPath_.c_str()) || HasHostName() || GetDataDocApplication().IsPrintMode()) addToRecent = 0;
  if (IHostDocument* host = GetHostDocument()) host->SetPathName(fullPath_, addToRecent != 0);
}

void CGCommonDoc::SetPathName(const CString& path, int addToRecent) {
  if (!pathPending_ || !StorePath(path.c_str())) return;
  PassPathToHost(addToRecent);
  // Reached only after the path was stored; a refused path stays pending and a later call can
  // still set one.
  pathPending_ = 0;
}

int CGCommonDoc::CloseDocument() {
  SaveParameters();
  return 1;
}

CString CGCommonDoc::GetPathName() const { return drive_ + folder_ + fileName_ + extension_; }

CString CGCommonDoc::GetFolder() const { return WithoutTrailingSeparators(drive_ + folder_); }

bool CGCommonDoc::IsSamePath(const char16_t* path) const { return path && PathsEqual(path, GetPathName().c_str()); }

void CGCommonDoc::RegisterDocNumber() {
  if (docNumber_ == 0) docNumber_ = GetDataDocApplication().ActivateOrForwardFile(fullPath_.c_str(), this);
}

void CGCommonDoc::SetModifiedFlag(bool modified) {
  // For a document with a host name a request to set the flag clears it instead.
  if (IHostDocument* host = GetHostDocument()) host->SetModifiedFlag(HasHostName() ? false : modified);
}

bool CGCommonDoc::IsModified() const {
  const IHostDocument* host = GetHostDocument();
  return host && host->IsModified();
}

int CGCommonDoc::SaveModified() { return AskToSaveChanges(fileName_ + extension_); }

int CGCommonDoc::AskToSaveChanges(const CString& name) {
  CString question = LoadLangString(AFX_IDP_ASK_TO_SAVE);
  // "%1" is the document's name, put in as text: the name is never read as a format.
  question.Replace(u"%1", name.c_str());
  IDataDocApplication& app = GetDataDocApplication();
  // After a close request there is no Cancel, so only a failed save can still keep the document
  // open.
  const uint32_t buttons = app.HasCloseRequest() ? MB_YESNO : MB_YESNOCANCEL;
  const int answer = app.AskQuestion(question, LoadLangString(IDS_PRODUCT_NAME), buttons | MB_ICONQUESTION);
  if (answer == IDCANCEL) return 0;
  if (answer == IDYES) {
    IHostDocument* host = GetHostDocument();
    // Yes without a host counts as a failed save and keeps the document open.
    return host && host->DoSave(fullPath_.c_str()) ? 1 : 0;
  }
  return 1;
}

void CGCommonDoc::NotifyRepeaters(CGCore* data) {
  for (int id : {kRepeaterFirstId, kRepeaterSecondId}) {
    // A child that is missing or of another class is passed over.
    if (auto* repeater = CGCast<CGRepeater>(FindChildById(id))) repeater->OnNotify(kNotifyGeneral, data);
  }
}

void CGCommonDoc::Activate(void* data) {
  // Stored before the early return, so activating the current document again still renews the
  // data, without notifying the repeaters.
  g_activationData = data;
  if (g_currentDocument == this) return;
  g_currentDocument = this;
  NotifyRepeaters(this);
  if (auto* second = CGCast<CGRepeater>(FindChildById(kRepeaterSecondId))) {
    if (CGRoot* owner = second->GetOwner()) owner->Redraw();
  }
}

void CGCommonDoc::Deactivate() {
  g_activationData = nullptr;
  if (g_currentDocument == this) g_currentDocument = nullptr;
  // The repeaters turn to the top data document, even when this document was not the current one.
  NotifyRepeaters(GetDataDocApplication().FindTopDataDoc());
}

}  // namespace ost
