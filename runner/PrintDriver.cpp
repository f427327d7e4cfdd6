#include "runner/PrintDriver.h"

#include <unistd.h>

#include <atomic>
#include <chrono>

#include "model/params/ZezaDurarParam.h"
#include "platform/Printers.h"
#include "platform/gdi/Printer.h"
#include "platform/window/MessageQueue.h"
#include "runner/OutputNames.h"
#include "runner/PrintViews.h"
#include "zezadurar/AutoPrintSettings.h"

namespace ost {
namespace {

std::atomic<IPrintDevice*> g_device{nullptr};

IPrintDevice& Device() {
  static IPrintDevice direct;
  IPrintDevice* device = g_device.load();
  return device ? *device : direct;
}

// The driver name a printer uses: ours writes PDF files; the others are the system's queues.
CString DriverNameOf(const CString& printer) {
  return printer == CString(kPdfPrinterName) ? CString(kPdfDriverName) : CString();
}

bool IsInstalled(const CString& name) {
  if (name.IsEmpty()) return false;
  for (const CString& printer : SystemPrinterList().PrinterNames())
    if (printer == name) return true;
  return false;
}

// A view's page drawn with the context's state saved and restored around it: the clip, pen,
// brush and font a view's elements leave selected stay with that page (the state outlives the
// page on the device), so the next view's first page starts from the job's own state.
template <typename Draw>
void PrintOnePage(SPrintJob& print, Draw&& draw) {
  const int saved = print.dc.SaveDC();
  draw();
  if (saved > 0) print.dc.RestoreDC(saved);
}

}  // namespace

void SetPrintDevice(IPrintDevice* device) { g_device.store(device); }

// ---- Watchdog

void CAPStartDocWatchdog::Start(std::function<void()> onExpire, int timeoutMs) {
  Stop();
  signalled_ = false;
  thread_ = std::thread([this, onExpire = std::move(onExpire), timeoutMs] {
    std::unique_lock lock(lock_);
    if (signal_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return signalled_; })) return;
    // StartDoc is stuck: the file keeps its running status and the service counts it failed.
    if (onExpire) onExpire();
    ::_exit(0);
  });
}

void CAPStartDocWatchdog::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(lock_);
    signalled_ = true;
  }
  signal_.notify_all();
  thread_.join();
  // Thread messages posted while StartDoc ran (not those of windows) are dropped.
  MSG msg;
  while (PeekMessage(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE)) {
  }
}

// ---- Driver

CAPPrintDriver& CAPPrintDriver::GetInstance() {
  static CAPPrintDriver driver;
  return driver;
}

CString CAPPrintDriver::GetSelectedPrinter() const {
  return selected_.IsEmpty() ? GetDefaultPrinterName() : selected_;
}

CString CAPPrintDriver::FindPrinterByDriver(const CString& driver) {
  for (const CString& printer : SystemPrinterList().PrinterNames())
    if (DriverNameOf(printer).CompareNoCase(driver.c_str()) == 0) return printer;
  return CString();
}

bool CAPPrintDriver::IsPrinterInstalled(const CString& name) { return IsInstalled(name); }

bool CAPPrintDriver::SelectPrinterByName(const CString& name) {
  if (!IsInstalled(name)) return false;
  selected_ = name;
  return true;
}

void CAPPrintDriver::PrepareContinue(CPrintInfo& info) {
  info.m_bContinuePrinting = info.GetMaxPage() != 0xFFFF || info.m_nCurPage == 1;
}

void CAPPrintDriver::SetDrawRect(SPrintJob& print) {
  RECT r{0, 0, print.dc.GetDeviceCaps(HORZRES), print.dc.GetDeviceCaps(VERTRES)};
  print.dc.DPtoLP(&r);
  print.info.m_rectDraw = r;
}

int CAPPrintDriver::BeginPrintJob(SPrintJob& print, const SZezaDurarParam& job, const CString& outputPath) {
  CString printer = job.GetPrinterName();
  CString output;
  if (job.GetTaskType() == kTaskTypePdf) {
    output = outputPath;
    printer = FindPrinterByDriver(kPdfDriverName);
  }
  // A printer that is not installed leaves the application's printer as it was.
  SelectPrinterByName(printer);

  DEVMODEW mode;
  mode.dmOrientation = static_cast<int16_t>(job.GetOrientation());
  mode.dmPaperSize = static_cast<int16_t>(job.GetPaperSize());
  mode.dmColor = job.GetColorMode() != 0 ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
  print.info.m_printer = GetSelectedPrinter();
  print.info.m_mode = mode;
  print.info.m_outputFile = output;
  if (!CreatePrinterDC(print.dc, print.info.m_printer, mode, output)) return kPrintFailed;

  print.doc.lpszDocName = title_;
  print.doc.lpszOutput = output;

  CAPStartDocWatchdog watchdog;
  // A runner that ends itself here leaves no reserved output behind.
  watchdog.Start([output] {
    if (!output.IsEmpty()) ReleaseReservation(output);
  });
  const int jobNumber = Device().StartDoc(print.dc, print.doc);
  watchdog.Stop();
  if (jobNumber < 0) {
    print.dc.DeleteDC();
    return kPrintFailed;
  }
  return kPrintDone;
}

int CAPPrintDriver::CountPages(SPrintJob& print, const SZezaDurarParam& job,
                               const std::vector<CZrViewZezaDurar*>& views, const std::vector<SPeriod>& periods) {
  int total = 0;
  for (CZrViewZezaDurar* view : views) {
    if (view->IsListView()) {
      view->BeginZezaDurar(&print.dc, &print.info, job);
      total += view->GetAutoPageCount(&print.dc);
      continue;
    }
    for (const SPeriod& period : periods) {
      view->SetZezaDurarPeriod(period);
      view->BeginZezaDurar(&print.dc, &print.info, job);
      total += view->GetAutoPageCount(&print.dc);
    }
  }
  return total;
}

int CAPPrintDriver::PrintViews(const SZezaDurarParam& job, const CString& outputPath,
                               const std::vector<CZrViewZezaDurar*>& views, const std::vector<SPeriod>& periods) {
  SPrintJob print;
  if (BeginPrintJob(print, job, outputPath) != kPrintDone) return kPrintFailed;
  print.info.SetMaxPage(static_cast<uint32_t>(CountPages(print, job, views, periods)));
  IPrintDevice& device = Device();
  bool failed = false;
  int k = 1;
  for (CZrViewZezaDurar* view : views) {
    if (failed) break;
    const size_t parts = view->IsListView() ? std::min<size_t>(1, periods.size()) : periods.size();
    for (size_t p = 0; p < parts && !failed; ++p) {
      view->SetZezaDurarPeriod(periods[p]);
      view->BeginZezaDurar(&print.dc, &print.info, job);
      const int pages = view->GetAutoPageCount(&print.dc);
      for (int page = 1; page <= pages; ++page) {
        print.info.m_nCurPage = static_cast<uint32_t>(page);
        PrepareContinue(print.info);
        if (!print.info.m_bContinuePrinting) break;
        SetDrawRect(print);
        if (device.StartPage(print.dc) < 0) {
          failed = true;
          break;
        }
        PrepareContinue(print.info);
        PrintOnePage(print, [&] { view->PrintAutoPage(&print.dc, &print.info, k, job); });
        if (device.EndPage(print.dc) < 0) {
          failed = true;
          break;
        }
        ++k;
      }
      view->EndZezaDurar(&print.dc, &print.info);
    }
  }
  // A document that could not be finished (its file not written) is a failed job too.
  int result = kPrintFailed;
  if (failed) {
    device.AbortDoc(print.dc);
  } else if (k == 1) {
    // Nothing was printed: the document is let go, as ending it would make a blank page (a
    // sheet of paper, or a one-page file). The job itself is done; a file's reservation goes.
    device.AbortDoc(print.dc);
    if (!print.doc.lpszOutput.IsEmpty()) ReleaseReservation(print.doc.lpszOutput);
    result = kPrintDone;
  } else if (device.EndDoc(print.dc) >= 0) {
    result = kPrintDone;
  }
  print.dc.DeleteDC();
  return result;
}

int CAPPrintDriver::PrintView(const SZezaDurarParam& job, const CString& outputPath, CZrViewZezaDurar& view) {
  SPrintJob print;
  if (BeginPrintJob(print, job, outputPath) != kPrintDone) return kPrintFailed;
  view.BeginZezaDurar(&print.dc, &print.info, job);
  IPrintDevice& device = Device();
  const uint32_t first = print.info.GetMinPage();
  const uint32_t last = print.info.GetMaxPage();
  const int step = last < first ? -1 : 1;
  int result = kPrintDone;
  bool ended = false;
  for (uint32_t page = first;; page = static_cast<uint32_t>(static_cast<int64_t>(page) + step)) {
    print.info.m_nCurPage = page;
    PrepareContinue(print.info);
    if (!print.info.m_bContinuePrinting) break;
    SetDrawRect(print);
    if (device.StartPage(print.dc) < 0) {
      result = kPrintFailed;
      break;
    }
    PrepareContinue(print.info);
    PrintOnePage(print, [&] { view.PrintAutoPage(&print.dc, &print.info, static_cast<int>(page), job); });
    if (device.EndPage(print.dc) < 0) {
      result = kPrintFailed;
      break;
    }
    // With the open maximum the walk has no end mark: only the continue rule stops it.
    if (last != 0xFFFF && page == last) break;
    if (page == 0 && step < 0) break;
  }
  if (result != kPrintDone) {
    device.AbortDoc(print.dc);
    ended = true;
  }
  if (!ended && device.EndDoc(print.dc) < 0) result = kPrintFailed;
  view.EndZezaDurar(&print.dc, &print.info);
  print.dc.DeleteDC();
  return result;
}

}  // namespace ost
