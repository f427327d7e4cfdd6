// CPrintableDialog: the base of the tool dialogs that host one root and print what it shows (the
// statistics panel, the message image window, the file information dialog). DoPrint runs one
// print job on the UI thread, as a view's File > Print does without a preview or a status
// window: the print dialog (the application's printer settings, all pages or a From-To range),
// then begin printing, the pages, end printing. The root lays out and draws everything; a
// subclass forwards the three pure operations to its root (CGRoot::Print, PrintContents,
// EndPrint).
//
// The range: From and To clamped into the root's pages; To below From prints backwards (3..1
// gives 3, 2, 1). A root that states no page count prints one page. The main window is disabled
// while the job runs. A job the printer refuses shows "Could not start print job." (61702); a
// page that cannot start aborts the job (no file is left); a page that cannot end closes the job
// after the pages already finished. The job's name is the title of the active document, empty
// without one. Printing uses the Normal font size mode, and the print scale is 1 again after it.
#pragma once

#include "platform/gdi/DC.h"
#include "platform/gdi/PrintInfo.h"
#include "ui/dialog/Dialog.h"

namespace ost {

class CGRoot;

inline constexpr unsigned kFailedToStartPrintText = 0xF106;  // "Could not start print job."
inline constexpr uint32_t kAllPagesLimit = 0xFFFF;

class CPrintableDialog : public CDialog {
 public:
  using CDialog::CDialog;

  // The whole job, modal and synchronous: nothing when the print dialog is cancelled.
  virtual void DoPrint();
  // The printable dialog whose window hosts the element's root (the Print buttons' target);
  // null when it is none.
  static CPrintableDialog* FromElement(const CGRoot* root);

 protected:
  // After the printer context exists and before the job starts.
  virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info) = 0;
  // At the end, on every path that called OnBeginPrinting.
  virtual void OnEndPrinting(CDC* dc, CPrintInfo* info) = 0;
  // Draws the info's current page.
  virtual void OnPrint(CDC* dc, CPrintInfo* info) = 0;
  // Shows the print dialog; non-zero when printing goes ahead.
  virtual int OnPreparePrinting(CPrintInfo* info);
  // Continue while the page count is stated, or for the first page.
  virtual void OnPrepareDC(CDC* dc, CPrintInfo* info);

  // The printer context's job steps, one place for each.
  virtual int StartJob(CDC& dc, const DOCINFOW& doc) { return dc.StartDoc(doc); }
  virtual int StartJobPage(CDC& dc) { return dc.StartPage(); }
  virtual int EndJobPage(CDC& dc) { return dc.EndPage(); }
};

// The page order of a job: the range From-To clamped into [minimum, maximum]; backwards when To
// is below From. Answers the start, the step (+1 or -1) and the stop value (To plus the step, or
// 65535 when To is 65535).
struct SPrintPageOrder {
  uint32_t start = 1;
  int step = 1;
  uint32_t stop = 2;
};
SPrintPageOrder PrintPageOrder(uint32_t from, uint32_t to, uint32_t minPage, uint32_t maxPage);

}  // namespace ost
