// CPrintInfo: the record of one print job that a printable screen reads while it prints, shaped
// like the MFC class: the page range of the print dialog, the page being printed, the area to
// draw in and whether the job is a preview; and what the print dialog is to show and answered
// (platform/gdi/PrintDialog.h).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "platform/gdi/GdiTypes.h"

namespace ost {

// Flags of the print dialog (PRINTDLG::Flags).
inline constexpr uint32_t PD_PAGENUMS = 0x00000002;
inline constexpr uint32_t PD_NOPAGENUMS = 0x00000008;
inline constexpr uint32_t PD_PRINTSETUP = 0x00000040;
inline constexpr uint32_t PD_ENABLEPRINTHOOK = 0x00001000;

// What the user confirmed with OK in the print dialog: the printer, its job settings and the
// page choice (all pages, or the From and To boxes as typed).
struct SPrintDialogAnswer {
  CString printer;
  DEVMODEW mode;
  bool pageRange = false;
  CString fromText;
  CString toText;
  // The file a printer that writes files writes to (empty: its own default).
  CString outputFile;
};

// The print dialog's hook: the character limit of the From and To boxes (0: none), and the check
// of an OK press, which answers true to keep the dialog open.
struct SPrintDialogHook {
  int pageBoxChars = 0;
  std::function<bool(const SPrintDialogAnswer&)> onOk;
};

struct CPrintInfo {
  void SetMinPage(uint32_t page) { minPage_ = page; }
  void SetMaxPage(uint32_t page) { maxPage_ = page; }
  uint32_t GetMinPage() const { return minPage_; }
  uint32_t GetMaxPage() const { return maxPage_; }
  // The page range the dialog answered: From and To, or min and max for all pages.
  uint32_t GetFromPage() const { return fromPage_; }
  uint32_t GetToPage() const { return toPage_; }
  void SetPageRange(uint32_t from, uint32_t to) {
    fromPage_ = from;
    toPage_ = to;
  }

  // The page being printed (1 for the first).
  uint32_t m_nCurPage = 1;
  // The printable area of the page in device units.
  RECT m_rectDraw{};
  bool m_bPreview = false;
  // A screen clears it to end the job before the last page.
  bool m_bContinuePrinting = true;

  // The print dialog: its flags (PD_*), its hook (used with PD_ENABLEPRINTHOOK), and the printer
  // and settings it was opened with and answered.
  uint32_t m_dialogFlags = 0;
  SPrintDialogHook m_dialogHook;
  CString m_printer;
  DEVMODEW m_mode;
  CString m_outputFile;

 private:
  uint32_t minPage_ = 1;
  uint32_t maxPage_ = 0xFFFF;
  uint32_t fromPage_ = 1;
  uint32_t toPage_ = 0xFFFF;
};

}  // namespace ost
