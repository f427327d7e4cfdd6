#include "dialogs/PrintableDialog.h"

#include <algorithm>

#include "dialogs/AppPrinter.h"
#include "foundation/lang/LangStrings.h"
#include "model/document/CommonDoc.h"
#include "model/document/DocumentPorts.h"
#include "platform/gdi/Printer.h"
#include "ui/framework/Core.h"
#include "ui/framework/Root.h"
#include "ui/framework/ScreenHost.h"

namespace ost {

SPrintPageOrder PrintPageOrder(uint32_t from, uint32_t to, uint32_t minPage, uint32_t maxPage) {
  maxPage = std::max(minPage, maxPage);
  SPrintPageOrder order;
  const uint32_t end = std::clamp(to, minPage, maxPage);
  order.start = std::clamp(from, minPage, maxPage);
  order.step = end >= order.start ? 1 : -1;
  order.stop = end == kAllPagesLimit ? kAllPagesLimit : static_cast<uint32_t>(int64_t(end) + order.step);
  return order;
}

CPrintableDialog* CPrintableDialog::FromElement(const CGRoot* root) {
  return root ? dynamic_cast<CPrintableDialog*>(CDialog::FromHandle(root->GetHostWindow())) : nullptr;
}

int CPrintableDialog::OnPreparePrinting(CPrintInfo* info) {
  if (info->GetMaxPage() < info->GetMinPage()) info->SetMaxPage(info->GetMinPage());
  info->SetPageRange(info->GetMinPage(), info->GetMaxPage());
  return DoAppPrintDialog(GetSafeHwnd(), *info, false) ? 1 : 0;
}

void CPrintableDialog::OnPrepareDC(CDC*, CPrintInfo* info) {
  info->m_bContinuePrinting = info->GetMaxPage() != kAllPagesLimit || info->m_nCurPage == 1;
}

void CPrintableDialog::DoPrint() {
  CPrintInfo info;
  if (!OnPreparePrinting(&info)) return;
  CDC printer;
  if (!CreatePrinterDC(printer, info.m_printer, info.m_mode, info.m_outputFile)) return;

  DOCINFOW doc;
  if (const CGCommonDoc* active = GetDataDocApplication().GetActiveDocument()) doc.lpszDocName = active->GetTitle();

  const HWND mainWindow = CGGetMainWindow();
  // However the job ends: the main window is usable again, a started job that did not finish is
  // aborted, the subclass ends its printing and the screen's print scale comes back.
  struct SEndOfJob {
    CPrintableDialog* dialog;
    CDC* printer;
    CPrintInfo* info;
    HWND mainWindow;
    bool started = false;
    ~SEndOfJob() {
      if (started) printer->AbortDoc();
      if (mainWindow) EnableWindow(mainWindow, true);
      dialog->OnEndPrinting(printer, info);
      CGSetPrintScale(1);
    }
  };
  {
    // The pages are laid out in the Normal font size mode; the mode in force comes back with the
    // end of the job, before any message.
    CGNormalFontSizeScope normal;
    OnBeginPrinting(&printer, &info);
    SEndOfJob end{this, &printer, &info, mainWindow};
    if (mainWindow) EnableWindow(mainWindow, false);
    if (StartJob(printer, doc) <= 0) {
      // The box comes after the job's end: over an enabled main window.
      end.started = false;
    } else {
      end.started = true;
      const SPrintPageOrder order = PrintPageOrder(info.GetFromPage(), info.GetToPage(), info.GetMinPage(),
                                                   info.GetMaxPage());
      uint32_t stop = order.stop;
      bool aborted = false;
      for (info.m_nCurPage = order.start; info.m_nCurPage != stop;) {
        OnPrepareDC(&printer, &info);
        if (!info.m_bContinuePrinting) break;
        info.m_rectDraw = RECT{0, 0, printer.GetDeviceCaps(HORZRES), printer.GetDeviceCaps(VERTRES)};
        if (StartJobPage(printer) < 0) {
          aborted = true;
          break;
        }
        OnPrepareDC(&printer, &info);
        OnPrint(&printer, &info);
        if (order.step > 0) stop = std::min<uint32_t>(stop, info.GetMaxPage() + 1);
        if (EndJobPage(printer) <= 0) break;
        // A backwards range ends below the first page at the latest.
        if (order.step < 0 && info.m_nCurPage == 0) break;
        info.m_nCurPage = static_cast<uint32_t>(int64_t(info.m_nCurPage) + order.step);
      }
      if (!aborted) {
        end.started = false;
        printer.EndDoc();
      }
      return;
    }
  }
  CGMessageBox(LoadLangString(kFailedToStartPrintText).c_str(), nullptr, MB_OK);
}

}  // namespace ost
