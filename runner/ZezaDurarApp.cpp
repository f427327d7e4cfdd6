#include "runner/ZezaDurarApp.h"


#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <new>

#include "app/startup/CommandLine.h"
#include "app/startup/Language.h"
#include "app/documents/TSVReportDocs.h"
#include "app/documents/ViewerDoc.h"
#include "export/convert/ConvertPorts.h"
#include "export/convert/Convertors.h"
#include "foundation/lang/LangStrings.h"
#include "foundation/lang/LanguageManager.h"
#include "model/document/BatchGroups.h"
#include "model/document/DataDoc.h"
#include "model/lists/DocumentLists.h"
#include "model/opelog/LogManager.h"
#include "model/params/AppSettings.h"
#include "model/params/ZezaDurarParam.h"
#include "platform/PathCompare.h"
#include "platform/Process.h"
#include "platform/TextCodec.h"
#include "platform/window/MessageQueue.h"
#include "reports/documents/RMVDocument.h"
#include "runner/DocTemplatesZezaDurar.h"
#include "runner/MainFrameZezaDurar.h"
#include "runner/PrintViews.h"
#include "screens/GraphRoot.h"
#include "screens/ListRoot.h"
#include "service/FileChecks.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

// IDCANCEL: a question nobody is there to answer is answered "no".
constexpr int kAnswerCancel = 2;

bool IsRegularFile(const CString& path) {
  struct stat st;
  return ::stat(Utf16ToUtf8(path.view()).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

CKtvwZezaDurar* g_app = nullptr;

// A document the application's templates hold, closed through them when the answer goes.
class CTemplateDocument : public IRunnerDocument {
 public:
  CTemplateDocument(CKtvwZezaDurar& app, CDocument* document) : app_(app), document_(document) {}
  ~CTemplateDocument() override { app_.CloseDocument(document_); }
  // A data document's device type, a report or manual-sample file's "Model"; empty for any
  // other document.
  CString GetDeviceModel() const override {
    if (CGDataDoc* data = GetDataDoc()) return data->GetModelName();
    if (auto* report = dynamic_cast<const CKtvwTSVDocBase*>(document_))
      return report->GetReportDocument() ? report->GetReportDocument()->m_model : CString();
    return CString();
  }
  CGDataDoc* GetDataDoc() const override {
    auto* viewer = dynamic_cast<const CViewerDocBase*>(document_);
    return viewer ? viewer->GetDataDoc() : nullptr;
  }
  CDocument* GetDocument() const override { return document_; }

 private:
  CKtvwZezaDurar& app_;
  CDocument* document_;
};

// The folder of the program file, without a trailing separator.
CString ModuleFolder() {
  const std::string path = GetProgramPath();
  const size_t slash = path.rfind('/');
  return CString(Utf8ToUtf16(slash == std::string::npos ? std::string(".") : path.substr(0, slash)));
}

CString CurrentFolder() {
  char path[4096];
  return getcwd(path, sizeof path) ? CString(Utf8ToUtf16(path)) : CString(u"/");
}

}  // namespace

CString FindTaskFileSwitch(const std::vector<CString>& arguments) {
  for (const CString& argument : arguments) {
    CString text = argument;
    if (!text.IsEmpty() && (text[0] == u'/' || text[0] == u'-')) text = text.Mid(1);
    if (text.GetLength() < 4 || text.Left(4).CompareNoCase(u"APC=") != 0) continue;
    // The value as it comes: a path may hold quotes of its own, so only one pair around the
    // whole value (a command line composed for a shell) is taken off.
    const CString value = text.Mid(4);
    const int length = value.GetLength();
    if (length >= 2 && value[0] == u'"' && value[length - 1] == u'"') return value.Mid(1, length - 2);
    return value;
  }
  return CString();
}

SLocaleFormats LocaleFormatsOf(LCID locale) {
  switch (locale & 0x3FF) {
    case 0x07:
    case 0x19: return {3, 1};
    case 0x0C:
    case 0x10: return {2, 1};
    case 0x09: return {1, 0};
    default: return {0, 0};
  }
}

bool StartZezaDurarLanguage(const std::string& textPath, bool textInstalled) {
  CMLLanguageManager* languages = CMLLanguageManager::GetInstance();
  languages->SetFilePath(CString(Utf8ToUtf16(textPath)).c_str());
  languages->SetStoreInProfile(1);
  languages->SetLanguageMenuBuilder(nullptr);
  // The language asked for, taken before a failed start falls back to the system's.
  LANGID asked = languages->GetProfileLangId();
  if (asked == 0) asked = GetSystemDefaultLangID();
  const bool loaded = languages->Initialize();
  // English is built in: asked for with no language text installed, nothing failed.
  const bool builtInWithoutText = !textInstalled && PRIMARYLANGID(asked) == LANG_ENGLISH;
  if (!loaded && !builtInWithoutText) {
    // The language file's message, answered at once: nobody is there to read a box. The path is
    // written as it is, never used as a format.
    std::fprintf(stderr, "OstZezaDurar: Failed to load external resource file %s!\nDefault language settings will be used!\n",
                 textPath.c_str());
  }
  return loaded;
}

std::unique_ptr<IRunnerDocument> CRunnerDocuments::OpenDocumentFile(const CString& path) {
  if (!g_app) return nullptr;
  CDocument* document = g_app->OpenDocumentFile(path);
  if (!document) return nullptr;
  return std::make_unique<CTemplateDocument>(*g_app, document);
}

CDocument* CKtvwZezaDurar::OpenDocumentFile(const CString& path) {
  // Memory running out while the file opens (std::bad_alloc) fails this file's task as a file
  // that cannot be opened; the runner goes on with the next.
  try {
    if (!IsRegularFile(path)) return nullptr;
    // The runner shows one document at a time: one already open for the path is the answer.
    for (CDocument* open : docs_.Documents())
      if (PathsEqual(open->GetPathName(), path)) return open;
    const int slash = path.ReverseFind(u'/');
    currentFolder_ = slash < 0 ? CString(u".") : slash == 0 ? CString(u"/") : path.Left(slash);
    // A file no template opens is only null: no box, no message to the frame.
    return docs_.OpenDocumentFile(path, false).document;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

CKtvwZezaDurar::CKtvwZezaDurar() = default;

CKtvwZezaDurar::~CKtvwZezaDurar() {
  notifier_.Detach();
  CAPPrtCvtTaskManager::GetInstance().SetDocuments(nullptr);
  // The views hold the documents, the documents their batch groups under the root master.
  CMainFrameZezaDurar::GetInstance().CloseDocument();
  CMainFrameZezaDurar::GetInstance().ReleaseStatisticsPanel();
  docs_.CloseAllDocuments();
  if (g_app == this) g_app = nullptr;
  SetDataDocCommandHost(nullptr);
  SetDataDocLists(nullptr);
  SetDataDocApplication(nullptr);
  SetZezaDurarViewErrorSink(nullptr);
  delete master_;
  // The language state of the process goes with the application.
  CMLLanguageManager::DeleteInstance();
  SetThreadLocale(LOCALE_USER_DEFAULT);
  SetThreadUILanguage(0);
}

bool CKtvwZezaDurar::InitInstance(const std::vector<CString>& arguments) {
  // The locale the process was started in sets the dates and numbers of the output.
  const LCID startLocale = GetThreadLocale();
  master_ = new CGRootMaster(nullptr, 0);
  master_->CreateManagers();
  batches_ = new CGBatchGroupMgr(master_, 0);
  SetDataDocApplication(this);
  SetDataDocCommandHost(this);
  SetDataDocLists(&GetDocumentLists());
  SetZezaDurarViewErrorSink([this](int code) { ShowErrorMessage(code); });
  InstallGraphRootPorts();

  // The command line: the task file and the program, data and work folders.
  CKtvwCmdLineInfo info(ModuleFolder(), CurrentFolder());
  info.ParseArguments(arguments);
  const CString taskFile = FindTaskFileSwitch(arguments);
  autoPrint_ = !taskFile.IsEmpty();

  // The profile of its own: the product family from the built-in texts (no language file is
  // read yet) and the runner's title.
  identity_ = LoadProgramIdentity();
  CString family(u"QUMBRAX+ STANDARD");
  LoadLangString(801, &family);
  identity_.productFamily = family;
  identity_.productName = kZezaDurarProductTitle;
  profile_ = std::make_unique<CWinAppProfile>(kZezaDurarProductTitle);
  profile_->SetRegistryKey(kZezaDurarRegistryKey);
  profile_->SetProfileName((family + u"\\" + kZezaDurarProductTitle).c_str());

  // The viewer's language pack, in the language the profile keeps.
  pack_ = LoadLanguagePack(Utf16ToUtf8(info.programFolder.str()), GetPrivateDataFolder());
  languageLoaded_ = StartZezaDurarLanguage(pack_.textPath, pack_.installed);
  ApplyUiLanguage(languageLoaded_, {});

  RegisterZezaDurarTemplates(docs_);
  g_app = this;
  ReadCommentPrintSettings(*profile_, identity_, commentPrint_);
  ApplyCommentPrintSettings(commentPrint_);

  CAPPrtCvtTaskManager& manager = CAPPrtCvtTaskManager::GetInstance();
  manager.SetDocuments(&documents_);
  manager.SetFinished([] { PostQuitMessage(0); });
  if (!notifier_.Attach()) return false;
  notifier_.AddListener(&manager);
  if (manager.ReadTaskFile(taskFile)) {
    // The task's language when the language pack has it; otherwise the profile's stays.
    CMLLanguageManager* languages = CMLLanguageManager::GetInstance();
    const LANGID before = languages->GetCurrentLangId();
    if (languageLoaded_ && languages->SwitchLanguage(manager.GetLanguageId()) && languages->GetCurrentLangId() != before)
      ApplyUiLanguage(languageLoaded_, {});
    const SLocaleFormats formats = LocaleFormatsOf(startLocale);
    SetDateFormat(formats.dateFormat);
    SetDecimalPointType(formats.decimalPoint);
    notifier_.Post(kTaskNotifyStart);
  } else {
    notifier_.Post(kTaskNotifyAbort);
  }
  return true;
}

int CKtvwZezaDurar::Run() {
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
  return 0;
}

CGCommonDoc* CKtvwZezaDurar::FindTopDataDoc() const {
  return CMainFrameZezaDurar::GetInstance().GetStatisticsDocument();
}

bool CKtvwZezaDurar::IsStatisticsAvailable() const { return GetStatisticsPanelPort() != nullptr; }

int CKtvwZezaDurar::ShowErrorMessage(int code) {
  std::fprintf(stderr, "OstZezaDurar: error %d\n", code);
  return 0;
}

int CKtvwZezaDurar::AskQuestion(const CString& text, const CString& caption, uint32_t type) {
  std::fprintf(stderr, "OstZezaDurar: %s: %s\n", Utf16ToUtf8(caption.view()).c_str(), Utf16ToUtf8(text.view()).c_str());
  return kAnswerCancel;
}

int CKtvwZezaDurar::GetOperationLogCount(const CGDataDoc& doc) const {
  const auto* log = CGCast<CGLogManager>(doc.FindChildByClass(&CGLogManager::kClassDesc));
  return log ? log->GetLogCount() : 0;
}

SSavedWindowLayout CKtvwZezaDurar::GetCurrentLayout(const CGDataDoc& doc) const {
  SSavedWindowLayout layout;
  const CMainFrameZezaDurar& frame = CMainFrameZezaDurar::GetInstance();
  if (frame.GetActiveDataDocument() == &doc) frame.GetWindowLayout(layout);
  return layout;
}

void CKtvwZezaDurar::PlaceView(CGDataDoc& doc, int kind, const WINDOWPLACEMENT&) {
  // The frame's windows are never shown: the view of the kind is opened or made active.
  static constexpr int kBits[] = {1, 4, 2, kPrintAlarmList};
  CMainFrameZezaDurar& frame = CMainFrameZezaDurar::GetInstance();
  if (frame.GetActiveDataDocument() == &doc && kind >= 0 && kind < 4) frame.OpenViews(kBits[kind]);
}

void CKtvwZezaDurar::ApplyFrameLayout(CGDataDoc& doc, const SSavedWindowLayout& layout) {
  CMainFrameZezaDurar& frame = CMainFrameZezaDurar::GetInstance();
  if (frame.GetActiveDataDocument() == &doc) frame.ApplyWindowLayout(layout);
}

IDocConvertor* CKtvwZezaDurar::CreateConvertor(CGDataDoc& doc, int fileType) { return CreateDocConvertor(doc, fileType); }

}  // namespace ost
