#include "platform/gdi/PrintDialog.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/gdi/Printer.h"

namespace ost {
namespace {

class CSilentPrintDialog : public IPrintDialog {
 public:
  bool Show(const SPrintDialogRequest&, SPrintDialogAnswer&) override { return false; }
};

IPrintDialog*& Installed() {
  static IPrintDialog* dialog = nullptr;
  return dialog;
}

bool IsListedPrinter(const CString& name) {
  for (const CString& p : EnumPrinterNames())
    if (p == name) return true;
  return false;
}

// What an edit box of `limit` characters lets the user type.
CString Limited(const CString& text, int limit) {
  if (limit <= 0 || text.GetLength() <= limit) return text;
  return text.Left(limit);
}

}  // namespace

IPrintDialog& SystemPrintDialog() {
  static CSilentPrintDialog silent;
  return Installed() ? *Installed() : silent;
}

void SetSystemPrintDialog(IPrintDialog* dialog) { Installed() = dialog; }

int PageBoxNumber(const CString& text) {
  const std::u16string s = text.Left(32).c_str();
  size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
  int64_t value = 0;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    value = value * 10 + (s[i] - u'0');
    if (value > int64_t(INT_MAX) + 1) value = int64_t(INT_MAX) + 1;
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

bool DoPreparePrinting(HWND owner, CPrintInfo& info) {
  SPrintDialogRequest request;
  request.owner = owner;
  request.printer = info.m_printer.IsEmpty() ? GetDefaultPrinterName() : info.m_printer;
  request.mode = info.m_mode;
  request.minPage = info.GetMinPage();
  request.maxPage = info.GetMaxPage();
  request.pageNumbers = (info.m_dialogFlags & PD_NOPAGENUMS) == 0;
  if (info.m_dialogFlags & PD_ENABLEPRINTHOOK) request.hook = info.m_dialogHook;
  SPrintDialogAnswer answer;
  if (!SystemPrintDialog().Show(request, answer) || !IsListedPrinter(answer.printer)) return false;
  info.m_printer = answer.printer;
  info.m_mode = answer.mode;
  info.m_outputFile = answer.outputFile;
  const uint32_t lo = info.GetMinPage();
  const uint32_t hi = std::max(lo, info.GetMaxPage());
  if (answer.pageRange && request.pageNumbers) {
    info.m_dialogFlags |= PD_PAGENUMS;
    auto page = [&](const CString& text) {
      return static_cast<uint32_t>(std::clamp<int64_t>(PageBoxNumber(text), lo, hi));
    };
    const uint32_t from = page(answer.fromText);
    info.SetPageRange(from, std::max(from, page(answer.toText)));
  } else {
    info.m_dialogFlags &= ~PD_PAGENUMS;
    info.SetPageRange(lo, hi);
  }
  return true;
}

bool ShowPrintSetup(HWND owner, CString& printer, DEVMODEW& mode) {
  SPrintDialogRequest request;
  request.owner = owner;
  request.setupOnly = true;
  request.printer = printer.IsEmpty() ? GetDefaultPrinterName() : printer;
  request.mode = mode;
  request.pageNumbers = false;
  SPrintDialogAnswer answer;
  if (!SystemPrintDialog().Show(request, answer) || !IsListedPrinter(answer.printer)) return false;
  printer = answer.printer;
  mode = answer.mode;
  return true;
}

bool CScriptedPrintDialog::Show(const SPrintDialogRequest& request, SPrintDialogAnswer& answer) {
  requests.push_back(request);
  while (next_ < presses_.size()) {
    SPrintDialogAnswer press = presses_[next_++];
    press.fromText = Limited(press.fromText, request.hook.pageBoxChars);
    press.toText = Limited(press.toText, request.hook.pageBoxChars);
    if (request.hook.onOk && request.hook.onOk(press)) {
      ++refused;
      continue;
    }
    answer = press;
    return true;
  }
  return false;
}

}  // namespace ost
