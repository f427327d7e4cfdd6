#include "runner/ZezaDurarApp.h"

#include <sys/stat.h>

#include <cstdio>

#include "app/TSVReportDocs.h"
#include "export/convert/Convertors.h"
#include "model/document/BatchGroups.h"
#include "model/document/DataDoc.h"
#include "model/lists/DocumentLists.h"
#include "model/opelog/LogManager.h"
#include "model/params/AppSettings.h"
#include "model/params/ZezaDurarParam.h"
#include "platform/TextCodec.h"
#include "platform/window/MessageQueue.h"
#include "reports/documents/RMVDocument.h"
#include "reports/text/TSVFormat.h"
#include "runner/MainFrameZezaDurar.h"
#include "runner/PrintViews.h"
#include "runner/TextPrintViews.h"
#include "runner/ViewerDocZezaDurar.h"
#include "reports/text/TSVHandler.h"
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

class CDataFileDocument : public IRunnerDocument {
 public:
  explicit CDataFileDocument(std::unique_ptr<CViewerDocZezaDurar> doc) : doc_(std::move(doc)) {}
  // The base's close gives the batch group up when no other document holds it.
  ~CDataFileDocument() override { doc_->OnCloseDocument(); }
  CString GetDeviceModel() const override { return doc_->GetDataDoc()->GetModelName(); }
  CGDataDoc* GetDataDoc() const override { return doc_->GetDataDoc(); }

 private:
  std::unique_ptr<CViewerDocZezaDurar> doc_;
};

// A report or manual-sample file in the shell's document of its template (139, 138). Nothing of
// it goes back to the profile: the runner's jobs choose their own channel names.
class CReportFileDocument : public IRunnerDocument {
 public:
  explicit CReportFileDocument(std::unique_ptr<CKtvwTSVDocBase> doc) : doc_(std::move(doc)) {}
  CString GetDeviceModel() const override { return doc_->GetReportDocument()->m_model; }
  CGDataDoc* GetDataDoc() const override { return nullptr; }
  CGRMVDocument* GetReportDocument() const override { return doc_->GetReportDocument(); }

 private:
  std::unique_ptr<CKtvwTSVDocBase> doc_;
};

}  // namespace

CString FindTaskFileSwitch(const std::vector<CString>& arguments) {
  for (const CString& argument : arguments) {
    CString text = argument;
    if (!text.IsEmpty() && (text[0] == u'/' || text[0] == u'-')) text = text.Mid(1);
    if (text.GetLength() < 4 || text.Left(4).CompareNoCase(u"APC=") != 0) continue;
    CString value = text.Mid(4);
    CString unquoted;
    for (int i = 0; i < value.GetLength(); ++i) {
      if (value[i] != u'"') unquoted += value[i];
    }
    return unquoted;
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

std::unique_ptr<IRunnerDocument> CRunnerDocuments::OpenDocumentFile(const CString& path) {
  if (!IsRegularFile(path)) return nullptr;
  switch (GetZezaDurarFileKind(path.c_str())) {
    case 0: {
      auto doc = std::make_unique<CViewerDocZezaDurar>();
      doc->SetAddToRecent(0);
      // A file that did not load is dropped as it is, as the document manager drops it.
      if (!doc->GetDataDoc() || !doc->OnOpenDocument(path)) return nullptr;
      return std::make_unique<CDataFileDocument>(std::move(doc));
    }
    case 1:
    case 2: {
      std::unique_ptr<CKtvwTSVDocBase> doc;
      if (GetZezaDurarFileKind(path.c_str()) == 1)
        doc = std::make_unique<CKtvwTSVReportDoc>();
      else
        doc = std::make_unique<CKtvwTSVManualDoc>();
      if (!doc->GetReportDocument() || !doc->OnOpenDocument(path)) return nullptr;
      return std::make_unique<CReportFileDocument>(std::move(doc));
    }
    default:
      // No template takes the file.
      return nullptr;
  }
}

CKtvwZezaDurar::CKtvwZezaDurar() = default;

CKtvwZezaDurar::~CKtvwZezaDurar() {
  notifier_.Detach();
  CAPPrtCvtTaskManager::GetInstance().SetDocuments(nullptr);
  SetDataDocCommandHost(nullptr);
  SetDataDocLists(nullptr);
  SetDataDocApplication(nullptr);
  SetZezaDurarViewErrorSink(nullptr);
  delete master_;
}

bool CKtvwZezaDurar::InitInstance(const std::vector<CString>& arguments) {
  master_ = new CGRootMaster(nullptr, 0);
  master_->CreateManagers();
  batches_ = new CGBatchGroupMgr(master_, 0);
  SetDataDocApplication(this);
  SetDataDocCommandHost(this);
  SetDataDocLists(&GetDocumentLists());
  SetZezaDurarViewErrorSink([this](int code) { ShowErrorMessage(code); });
  InstallGraphRootPorts();

  const CString taskFile = FindTaskFileSwitch(arguments);
  autoPrint_ = !taskFile.IsEmpty();

  CAPPrtCvtTaskManager& manager = CAPPrtCvtTaskManager::GetInstance();
  manager.SetDocuments(&documents_);
  manager.SetFinished([] { PostQuitMessage(0); });
  if (!notifier_.Attach()) return false;
  notifier_.AddListener(&manager);
  if (manager.ReadTaskFile(taskFile)) {
    // The task's language where this system knows it; an unknown one keeps the one in use.
    if (manager.GetLanguageId() != 0) SetThreadUILanguage(manager.GetLanguageId());
    const SLocaleFormats formats = LocaleFormatsOf(GetThreadLocale());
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
