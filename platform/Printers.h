// The installed printers: the stand-in for EnumPrinters over the local printers and printer
// connections, and the spooler the printer contexts of those printers send their jobs to.
//
// The program lists printers only through IPrinterList. The system's list is the CUPS
// destinations (a destination with an instance is named "name/instance"), the default
// destination first, followed by our own PDF printer, "Microsoft Print to PDF", which the print
// code draws on a PDF surface and which exists on every machine. A queue's papers are its
// "media-supported" names that the PWG table below maps to Windows paper codes; other media are
// left out. A job for a queue is made when its document starts, receives the whole PDF when it
// ends (with its media, orientation-requested and print-color-mode) and is cancelled when it is
// aborted. CUPS never asks anyone for a password: its password callback answers none. Every
// request goes over a connection of its own, made within 5 s and given up after 5 s without an
// answer: a print server that does not answer makes the list hold only the PDF printer (and is
// not asked again for 30 s), never holds the caller. Tests install a FakePrinterList.
#pragma once

#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/CString.h"

namespace ost {

inline constexpr const char16_t* kPdfPrinterName = u"Microsoft Print to PDF";

// One row of the PWG media to Windows paper-code table (sizes in tenths of a millimetre,
// portrait).
struct SPwgPaper {
  const char* pwg;
  int16_t code;  // DMPAPER_*
  const char16_t* name;
  int widthTenthsMm;
  int heightTenthsMm;
};
const std::vector<SPwgPaper>& PwgPaperTable();
// Null for a medium or code outside the table.
const SPwgPaper* FindPwgPaper(std::string_view media);
const SPwgPaper* FindPaperByCode(int16_t code);

// What a queue's job carries besides its document.
struct SPrintJobOptions {
  int16_t paper = 0;         // DMPAPER_*
  bool landscape = false;    // orientation-requested 4, else 3
  bool color = true;         // print-color-mode "color" or "monochrome"
};

class IPrinterList {
 public:
  virtual ~IPrinterList() = default;
  // The names of the installed printers, in the system's order.
  virtual std::vector<CString> PrinterNames() = 0;
  // The paper codes of a printer's media that the table maps, in the printer's order.
  virtual std::vector<int16_t> PrinterPaperCodes(const CString& printer) { return {}; }
  // A job on a queue; its id, 0 when the queue refused it.
  virtual int CreateJob(const CString& printer, const CString& title, const SPrintJobOptions& options) { return 0; }
  // The job's one document, a PDF; false when the spooler did not take it.
  virtual bool SendDocument(const CString& printer, int job, const CString& name, const std::vector<uint8_t>& pdf) {
    return false;
  }
  virtual void CancelJob(const CString& printer, int job) {}
};

// The CUPS destinations and the PDF printer. Without a CUPS server only the PDF printer is listed.
class CCupsPrinterList final : public IPrinterList {
 public:
  std::vector<CString> PrinterNames() override;
  std::vector<int16_t> PrinterPaperCodes(const CString& printer) override;
  int CreateJob(const CString& printer, const CString& title, const SPrintJobOptions& options) override;
  bool SendDocument(const CString& printer, int job, const CString& name, const std::vector<uint8_t>& pdf) override;
  void CancelJob(const CString& printer, int job) override;
};

// The jobs this process made on system queues, in the order made, so that a program asked to end
// can cancel those of its unfinished work: a job made and never finished would otherwise stay
// held in the queue. NoteQueueJob is called by whoever made a job (the printer contexts'
// StartDoc); QueueJobCount tells how many were made so far, and CancelQueueJobsFrom cancels, on
// the implementation in use, the jobs from that index on that it has not cancelled yet, and
// answers how many it asked to cancel. Safe from any thread.
void NoteQueueJob(const CString& printer, int job);
size_t QueueJobCount();
int CancelQueueJobsFrom(size_t first);

// The implementation in use: the one given to SetSystemPrinterList, else a CCupsPrinterList.
IPrinterList& SystemPrinterList();
// Sets the implementation (null returns to CUPS); it must outlive its use.
void SetSystemPrinterList(IPrinterList* list);

// A fixed list for tests.
class FakePrinterList final : public IPrinterList {
 public:
  explicit FakePrinterList(std::vector<CString> names = {}) : names_(std::move(names)) {}
  std::vector<CString> PrinterNames() override {
    std::lock_guard lock(lock_);
    return names_;
  }
  void SetNames(std::vector<CString> names) {
    std::lock_guard lock(lock_);
    names_ = std::move(names);
  }

 private:
  std::mutex lock_;
  std::vector<CString> names_;
};

}  // namespace ost
