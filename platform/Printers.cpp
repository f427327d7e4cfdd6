#include "platform/Printers.h"

#include <cups/cups.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

#include "platform/TextCodec.h"

namespace ost {
namespace {

std::atomic<IPrinterList*> g_list{nullptr};

// Nobody is there to type a password: CUPS gets none and fails the request instead.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

void SetUpCups() {
  static std::once_flag once;
  std::call_once(once, [] { cupsSetPasswordCB2(NoPassword, nullptr); });
}

// A print server that accepts and never answers must not hold a caller for long: every request
// goes over a connection of its own whose connect and every wait for the server are bounded.
constexpr int kConnectTimeoutMs = 5000;
constexpr double kAnswerTimeoutSeconds = 5.0;
// After a server failed to answer, the next requests of the next while are not sent at all (the
// runner looks the printers up several times for one job).
constexpr int64_t kSilentServerMemoryMs = 30000;

std::atomic<int64_t> g_silentUntilMs{0};

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The wait for the server has taken its time: the request fails.
int GiveUp(http_t*, void*) { return 0; }

// A connection to the configured server, or null when it cannot be made in time or the server
// did not answer a little while ago. Closed when the answer goes.
class CCupsConnection {
 public:
  CCupsConnection() {
    SetUpCups();
    if (NowMs() < g_silentUntilMs.load()) return;
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectTimeoutMs, nullptr);
    if (!http_) {
      NoteSilent();
      return;
    }
    httpSetTimeout(http_, kAnswerTimeoutSeconds, GiveUp, nullptr);
    connectedMs_ = NowMs();
  }
  ~CCupsConnection() {
    if (http_) httpClose(http_);
  }
  CCupsConnection(const CCupsConnection&) = delete;
  CCupsConnection& operator=(const CCupsConnection&) = delete;
  http_t* get() const { return http_; }
  explicit operator bool() const { return http_ != nullptr; }
  // Called after a request failed: one that failed by waiting out the bound means a server that
  // does not answer, left alone for a while.
  void CheckAnswered() {
    if (NowMs() - connectedMs_ >= static_cast<int64_t>(kAnswerTimeoutSeconds * 1000) - 250) NoteSilent();
  }

 private:
  static void NoteSilent() { g_silentUntilMs.store(NowMs() + kSilentServerMemoryMs); }
  http_t* http_ = nullptr;
  int64_t connectedMs_ = NowMs();
};

// The destination of a listed name: "name" or "name/instance".
struct SDestName {
  std::string name;
  std::string instance;
};
SDestName SplitDestName(const CString& printer) {
  const std::string text = Utf16ToUtf8(printer.view());
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return {text, {}};
  return {text.substr(0, slash), text.substr(slash + 1)};
}

}  // namespace

const std::vector<SPwgPaper>& PwgPaperTable() {
  static const std::vector<SPwgPaper> table{
      {"iso_a4_210x297mm", 9, u"A4", 2100, 2970},          {"iso_a3_297x420mm", 8, u"A3", 2970, 4200},
      {"iso_a5_148x210mm", 11, u"A5", 1480, 2100},         {"jis_b4_257x364mm", 12, u"B4 (JIS)", 2570, 3640},
      {"jis_b5_182x257mm", 13, u"B5 (JIS)", 1820, 2570},   {"na_letter_8.5x11in", 1, u"Letter", 2159, 2794},
      {"na_legal_8.5x14in", 5, u"Legal", 2159, 3556},
  };
  return table;
}

const SPwgPaper* FindPwgPaper(std::string_view media) {
  for (const SPwgPaper& p : PwgPaperTable())
    if (media == p.pwg) return &p;
  return nullptr;
}

const SPwgPaper* FindPaperByCode(int16_t code) {
  for (const SPwgPaper& p : PwgPaperTable())
    if (p.code == code) return &p;
  return nullptr;
}

std::vector<CString> CCupsPrinterList::PrinterNames() {
  std::vector<CString> names;
  cups_dest_t* dests = nullptr;
  CCupsConnection http;
  const int count = http ? cupsGetDests2(http.get(), &dests) : 0;
  if (http && count == 0) http.CheckAnswered();
  for (int i = 0; i < count; ++i) {
    if (!dests[i].name) continue;
    std::string name = dests[i].name;
    if (dests[i].instance && *dests[i].instance) name += std::string("/") + dests[i].instance;
    CString wide(Utf8ToUtf16(name));
    // The default destination leads, as the system's default printer does.
    if (dests[i].is_default)
      names.insert(names.begin(), wide);
    else
      names.push_back(wide);
  }
  cupsFreeDests(count, dests);
  names.emplace_back(kPdfPrinterName);
  return names;
}

std::vector<int16_t> CCupsPrinterList::PrinterPaperCodes(const CString& printer) {
  std::vector<int16_t> codes;
  const SDestName dest = SplitDestName(printer);
  CCupsConnection http;
  if (!http) return codes;
  cups_dest_t* d = cupsGetNamedDest(http.get(), dest.name.c_str(), dest.instance.empty() ? nullptr : dest.instance.c_str());
  if (!d) {
    http.CheckAnswered();
    return codes;
  }
  if (cups_dinfo_t* info = cupsCopyDestInfo(http.get(), d)) {
    if (ipp_attribute_t* media = cupsFindDestSupported(http.get(), d, info, CUPS_MEDIA)) {
      for (int i = 0; i < ippGetCount(media); ++i) {
        const char* name = ippGetString(media, i, nullptr);
        const SPwgPaper* paper = name ? FindPwgPaper(name) : nullptr;
        if (paper && std::find(codes.begin(), codes.end(), paper->code) == codes.end()) codes.push_back(paper->code);
      }
    }
    cupsFreeDestInfo(info);
  }
  cupsFreeDests(1, d);
  return codes;
}

int CCupsPrinterList::CreateJob(const CString& printer, const CString& title, const SPrintJobOptions& options) {
  const SDestName dest = SplitDestName(printer);
  CCupsConnection http;
  if (!http) return 0;
  cups_option_t* list = nullptr;
  int count = 0;
  if (const SPwgPaper* paper = FindPaperByCode(options.paper)) count = cupsAddOption(CUPS_MEDIA, paper->pwg, count, &list);
  count = cupsAddOption(CUPS_ORIENTATION, options.landscape ? CUPS_ORIENTATION_LANDSCAPE : CUPS_ORIENTATION_PORTRAIT,
                        count, &list);
  count = cupsAddOption(CUPS_PRINT_COLOR_MODE,
                        options.color ? CUPS_PRINT_COLOR_MODE_COLOR : CUPS_PRINT_COLOR_MODE_MONOCHROME, count, &list);
  const int job = cupsCreateJob(http.get(), dest.name.c_str(), Utf16ToUtf8(title.view()).c_str(), count, list);
  cupsFreeOptions(count, list);
  if (job == 0) http.CheckAnswered();
  return job;
}

bool CCupsPrinterList::SendDocument(const CString& printer, int job, const CString& name,
                                    const std::vector<uint8_t>& pdf) {
  const SDestName dest = SplitDestName(printer);
  CCupsConnection http;
  if (!http) return false;
  if (cupsStartDocument(http.get(), dest.name.c_str(), job, Utf16ToUtf8(name.view()).c_str(), CUPS_FORMAT_PDF, 1) !=
      HTTP_STATUS_CONTINUE) {
    http.CheckAnswered();
    return false;
  }
  const bool written =
      cupsWriteRequestData(http.get(), reinterpret_cast<const char*>(pdf.data()), pdf.size()) == HTTP_STATUS_CONTINUE;
  const bool finished = cupsFinishDocument(http.get(), dest.name.c_str()) == IPP_STATUS_OK;
  if (!written || !finished) http.CheckAnswered();
  return written && finished;
}

void CCupsPrinterList::CancelJob(const CString& printer, int job) {
  CCupsConnection http;
  if (http) cupsCancelJob2(http.get(), SplitDestName(printer).name.c_str(), job, 0);
}

namespace {

struct SQueueJob {
  CString printer;
  int job = 0;
  bool cancelled = false;
};

std::mutex& QueueJobsLock() {
  static std::mutex* lock = new std::mutex();  // never destroyed: a stop may cancel at exit
  return *lock;
}

std::vector<SQueueJob>& QueueJobs() {
  static std::vector<SQueueJob>* jobs = new std::vector<SQueueJob>();
  return *jobs;
}

}  // namespace

void NoteQueueJob(const CString& printer, int job) {
  std::lock_guard lock(QueueJobsLock());
  QueueJobs().push_back(SQueueJob{printer, job, false});
}

size_t QueueJobCount() {
  std::lock_guard lock(QueueJobsLock());
  return QueueJobs().size();
}

int CancelQueueJobsFrom(size_t first) {
  std::vector<SQueueJob> cancel;
  {
    std::lock_guard lock(QueueJobsLock());
    std::vector<SQueueJob>& jobs = QueueJobs();
    for (size_t i = first; i < jobs.size(); ++i) {
      if (jobs[i].cancelled) continue;
      jobs[i].cancelled = true;
      cancel.push_back(jobs[i]);
    }
  }
  // Outside the lock: each cancel is a request to the print server, bounded as every other.
  for (const SQueueJob& j : cancel) SystemPrinterList().CancelJob(j.printer, j.job);
  return static_cast<int>(cancel.size());
}

IPrinterList& SystemPrinterList() {
  static CCupsPrinterList cups;
  IPrinterList* list = g_list.load();
  return list ? *list : cups;
}

void SetSystemPrinterList(IPrinterList* list) { g_list.store(list); }

}  // namespace ost
