#include "runner/TaskManager.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "foundation/ByteView.h"
#include "platform/Locale.h"
#include "platform/TextCodec.h"
#include "runner/DataFileTask.h"
#include "runner/MainFrameZezaDurar.h"
#include "runner/OutputJournal.h"
#include "runner/PrintDriver.h"
#include "runner/PrtCvtTask.h"
#include "runner/RptFileTask.h"
#include "runner/TextPrintViews.h"
#include "runner/TaskResults.h"
#include "zezadurar/TaskFile.h"

namespace ost {
namespace {

constexpr const char16_t* kAcceptedModels[] = {u"TQ20",   u"TN20",    u"TQ10",   u"TN10",   u"TV10",    u"KT1000",
                                               u"KT1000N", u"KT2000", u"HB1000", u"HN1000", u"Zy10000", u"Zy20000"};

// Reads exactly n bytes at the current position; false on a short read.
bool ReadFully(int fd, uint8_t* data, size_t n, size_t& got) {
  got = 0;
  while (got < n) {
    const ssize_t r = ::read(fd, data + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

}  // namespace

bool IsAcceptedDeviceModel(const CString& model) {
  for (const char16_t* accepted : kAcceptedModels) {
    if (model.CompareNoCase(accepted) == 0) return true;
  }
  return false;
}

CAPPrtCvtTaskManager& CAPPrtCvtTaskManager::GetInstance() {
  static CAPPrtCvtTaskManager manager;
  return manager;
}

CAPPrtCvtTaskManager::CAPPrtCvtTaskManager() : language_(GetSystemDefaultLangID()) {}

CAPPrtCvtTaskManager::~CAPPrtCvtTaskManager() { Close(); }

void CAPPrtCvtTaskManager::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool CAPPrtCvtTaskManager::ReadTaskFile(const CString& path) {
  Close();
  job_.reset();
  const std::string native = Utf16ToUtf8(path.view());
  if (path.IsEmpty() || ::access(native.c_str(), R_OK | W_OK) != 0) return false;
  path_ = path;
  const int fd = ::open(native.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // Exclusive while the runner lives: a file another process holds is not ours to answer.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;

  uint8_t head[kTaskFileItemsOffset];
  size_t got = 0;
  if (!ReadFully(fd_, head, sizeof head, got)) {
    Close();
    return false;
  }
  ByteReader r(head, sizeof head);
  const uint32_t language = r.u32();
  SAPTaskSetting record;
  if (!ParseTaskSetting(r, record)) {
    Close();
    return false;
  }
  const int32_t count = static_cast<int32_t>(r.u32());
  language_ = static_cast<uint16_t>(language & 0xFFFF);

  std::vector<CString> paths;
  // The count is the file's word: each entry is read only while its bytes are there.
  for (int32_t i = 0; i < count; ++i) {
    const off_t at = static_cast<off_t>(kTaskFileItemsOffset + kTaskFileItemSize * static_cast<uint64_t>(i));
    if (::lseek(fd_, at, SEEK_SET) != at) break;
    uint8_t entry[kTaskFileStatusOffset] = {};
    if (!ReadFully(fd_, entry, sizeof entry, got)) break;
    char16_t text[kTaskFileStatusOffset / 2];
    for (size_t k = 0; k < std::size(text); ++k) text[k] = static_cast<char16_t>(entry[2 * k] | (entry[2 * k + 1] << 8));
    paths.emplace_back(text, static_cast<int>(WideLength(text, std::size(text))));
  }
  // An empty list is no task: the file stays open and nothing is written to it.
  if (paths.empty()) return false;
  job_ = std::make_unique<SZezaDurarParam>(record, paths);
  SetOutputList(TaskOutputListPath(path));
  return true;
}

void CAPPrtCvtTaskManager::OnNotify(LPARAM value) {
  if ((value & 0xFFFF) == kTaskNotifyStart && job_ && job_->GetFileCount() > 0 &&
      FirstFileFolderExists(job_->GetFileList().front())) {
    RunTasks();
  }
  if (finished_) finished_();
}

bool CAPPrtCvtTaskManager::FirstFileFolderExists(const CString& path) {
  const int slash = path.ReverseFind(u'/');
  const CString folder = slash < 0 ? CString(u".") : slash == 0 ? CString(u"/") : path.Left(slash);
  struct stat st;
  return ::stat(Utf16ToUtf8(folder.view()).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void CAPPrtCvtTaskManager::RunTasks() {
  const std::vector<CString> files = job_->GetFileList();
  for (size_t i = 0; i < files.size(); ++i) {
    const uint64_t offset = kTaskFileItemsOffset + kTaskFileItemSize * i + kTaskFileStatusOffset;
    BeginJournalFile(i);
    WriteTaskFileWord(offset, kTaskFileRunning);
    int result = kTaskResultCannotOpen;
    // A print task whose printer is not there would go to another printer: it is not printed.
    const bool noPrinter =
        job_->GetTaskType() == kTaskTypePrint && !CAPPrintDriver::IsPrinterInstalled(job_->GetPrinterName());
    if (noPrinter) {
      std::fprintf(stderr, "OstZezaDurar: the printer %s is not available\n",
                   Utf16ToUtf8(job_->GetPrinterName().view()).c_str());
      result = kTaskResultNoPrinter;
    }
    std::unique_ptr<IRunnerDocument> document =
        documents_ && !noPrinter ? documents_->OpenDocumentFile(files[i]) : nullptr;
    if (document) {
      result = kTaskResultFailed;
      if (IsAcceptedDeviceModel(document->GetDeviceModel())) {
        std::unique_ptr<CBasePrtCvtTask> task =
            job_->IsPrintTask() ? CreatePrintTask(files[i], *document) : CreateConvertTask(files[i], *document);
        if (task) result = task->Run();
      }
      // The views hold the document: they go first.
      CMainFrameZezaDurar::GetInstance().CloseDocument();
      document.reset();
    }
    // The result before the status: a runner ended between the two leaves the file running
    // (its outputs removed, run again), never done without a result.
    EndJournalFile([&] {
      WriteTaskFileWord(offset + 4, static_cast<uint32_t>(result));
      WriteTaskFileWord(offset, kTaskFileDone);
    });
  }
}

std::unique_ptr<CBasePrtCvtTask> CAPPrtCvtTaskManager::CreatePrintTask(const CString& path,
                                                                         IRunnerDocument& document) {
  CMainFrameZezaDurar& frame = CMainFrameZezaDurar::GetInstance();
  const int slash = path.ReverseFind(u'/');
  const CString title = slash < 0 ? path : path.Mid(slash + 1);
  // The file's kind chooses the task; the document its template made brings its view.
  CDocument* opened = document.GetDocument();
  if (!opened) return nullptr;
  switch (GetZezaDurarFileKind(path.c_str())) {
    case 0:
      if (!document.GetDataDoc()) return nullptr;
      frame.OpenDocument(*opened, title);
      return std::make_unique<CAPDataFileTask>(path, job_.get(), frame);
    case 1:
      frame.OpenDocument(*opened, title);
      return std::make_unique<CAPRptFileTask>(path, job_.get(), frame);
    case 2:
      frame.OpenDocument(*opened, title);
      return std::make_unique<CAPManualFileTask>(path, job_.get(), frame);
    default:
      return nullptr;
  }
}

std::unique_ptr<CBasePrtCvtTask> CAPPrtCvtTaskManager::CreateConvertTask(const CString& path,
                                                                           IRunnerDocument& document) {
  if (GetZezaDurarFileKind(path.c_str()) != 0) return nullptr;
  return std::make_unique<CAPConvertTask>(path, job_.get(), document.GetDataDoc());
}

void CAPPrtCvtTaskManager::WriteTaskFileWord(uint64_t offset, uint32_t value) {
  if (fd_ < 0) return;
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  // A failed write is left as it is: the service reads whatever the file holds.
  if (::pwrite(fd_, bytes, sizeof bytes, static_cast<off_t>(offset)) == static_cast<ssize_t>(sizeof bytes)) {
    ::fdatasync(fd_);
  }
}

}  // namespace ost
