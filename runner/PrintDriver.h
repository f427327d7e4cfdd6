// The print-job driver: turns a runner task into a print job with no dialog. It chooses the
// printer (the task's, or the PDF printer for PDF output), sets paper, orientation and colour,
// starts the document under a 10-second watchdog and drives the print-only views page by page.
//
// The application's printer: the one last selected in the process (at first the system's
// default); a task whose printer is not installed prints there.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/CString.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/PrintInfo.h"
#include "runner/Periods.h"

namespace ost {

class CZrViewZezaDurar;
class SZezaDurarParam;

// The driver name that finds the PDF printer.
inline constexpr char16_t kPdfDriverName[] = u"Microsoft Print to PDF";
// How long StartDoc may take before the runner ends itself.
inline constexpr int kStartDocTimeoutMs = 10000;

// The printer calls of a job, between the driver and the printer context; tests put a printer
// that blocks or fails here.
class IPrintDevice {
 public:
  virtual ~IPrintDevice() = default;
  virtual int StartDoc(CDC& dc, const DOCINFOW& doc) { return dc.StartDoc(doc); }
  virtual int StartPage(CDC& dc) { return dc.StartPage(); }
  virtual int EndPage(CDC& dc) { return dc.EndPage(); }
  virtual int EndDoc(CDC& dc) { return dc.EndDoc(); }
  virtual int AbortDoc(CDC& dc) { return dc.AbortDoc(); }
};
// Null returns to the printer context's own calls.
void SetPrintDevice(IPrintDevice* device);

// Ends the process with exit code 0 when StartDoc has not returned within the time-out. Before
// the exit it runs the expiry action (the job's output reservation is removed).
class CAPStartDocWatchdog {
 public:
  ~CAPStartDocWatchdog() { Stop(); }
  void Start(std::function<void()> onExpire, int timeoutMs = kStartDocTimeoutMs);
  // The thread is told and joined; messages posted to the calling thread itself are dropped.
  void Stop();

 private:
  std::thread thread_;
  std::mutex lock_;
  std::condition_variable signal_;
  bool signalled_ = false;
};

// One job's print information, context and document information.
struct SPrintJob {
  CPrintInfo info;
  CDC dc;
  DOCINFOW doc;
};

class CAPPrintDriver {
 public:
  enum EResult { kPrintDone = 0, kPrintFailed = 1 };

  static CAPPrintDriver& GetInstance();

  // Several views over the periods in one job (a list view only over the first period).
  int PrintViews(const SZezaDurarParam& job, const CString& outputPath, const std::vector<CZrViewZezaDurar*>& views,
                 const std::vector<SPeriod>& periods);
  // One report or manual view over the page range the view sets in BeginZezaDurar.
  int PrintView(const SZezaDurarParam& job, const CString& outputPath, CZrViewZezaDurar& view);

  int BeginPrintJob(SPrintJob& print, const SZezaDurarParam& job, const CString& outputPath);
  int CountPages(SPrintJob& print, const SZezaDurarParam& job, const std::vector<CZrViewZezaDurar*>& views,
                 const std::vector<SPeriod>& periods);
  // The first printer whose driver has the name (case ignored); empty for none.
  CString FindPrinterByDriver(const CString& driver);
  // Makes the printer the application's when it is installed.
  bool SelectPrinterByName(const CString& name);
  // Whether the system lists the printer (a print server that does not answer lists none of
  // its printers).
  static bool IsPrinterInstalled(const CString& name);
  // The view framework's rule: printing goes on unless the maximum page is open (0xFFFF) past the
  // first page.
  static void PrepareContinue(CPrintInfo& info);

  // The application's printer.
  CString GetSelectedPrinter() const;
  // The title that names the jobs' documents (the active document's).
  void SetDocumentTitle(const CString& title) { title_ = title; }

 private:
  void SetDrawRect(SPrintJob& print);
  CString selected_;
  CString title_;
};

}  // namespace ost
