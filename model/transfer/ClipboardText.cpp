#include "model/transfer/ClipboardText.h"

#include <cstring>
#include <new>

#include "model/document/DocumentPorts.h"
#include "model/transfer/TransferPorts.h"
#include "platform/GlobalMemory.h"
#include "platform/window/Clipboard.h"

namespace ost {
namespace {

// The text in a new global block, locked and unlocked again; null when it cannot be had.
HGLOBAL MakeTextBlock(const CString& text) {
  const size_t units = static_cast<size_t>(text.GetLength());
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (units + 1) * sizeof(char16_t));
  if (!block) return nullptr;
  auto* bytes = static_cast<char16_t*>(GlobalLock(block));
  if (!bytes) {
    GlobalFree(block);
    return nullptr;
  }
  if (units) std::memcpy(bytes, text.c_str(), units * sizeof(char16_t));
  bytes[units] = u'\0';
  GlobalUnlock(block);
  return block;
}

}  // namespace

EClipboardCopy CopyTextToClipboard(const std::function<bool(CString& text)>& build) {
  IDataDocApplication& app = GetDataDocApplication();
  if (!OpenClipboard(GetTransferSources().GetClipboardOwner())) {
    app.ShowErrorMessage(kErrorClipboardOpen);
    return EClipboardCopy::kOpenFailed;
  }
  if (!EmptyClipboard()) {
    app.ShowErrorMessage(kErrorClipboardEmpty);
    CloseClipboard();
    return EClipboardCopy::kEmptyFailed;
  }
  EClipboardCopy result = EClipboardCopy::kNothing;
  try {
    CString text;
    if (build(text)) {
      HGLOBAL block = MakeTextBlock(text);
      if (!block) {
        result = EClipboardCopy::kNoMemory;
      } else if (!SetClipboardData(CF_UNICODETEXT, block)) {
        GlobalFree(block);  // the clipboard did not take it
        app.ShowErrorMessage(kErrorClipboardSet);
        result = EClipboardCopy::kSetFailed;
      } else {
        result = EClipboardCopy::kDone;
      }
    }
  } catch (const std::bad_alloc&) {
    // A text that cannot be had puts nothing on the clipboard.
    result = EClipboardCopy::kNoMemory;
  }
  CloseClipboard();
  return result;
}

void DropFinalLineBreak(CString& text) {
  const int n = text.GetLength();
  if (n >= 2 && text[n - 2] == u'\r' && text[n - 1] == u'\n') text.Delete(n - 2, 2);
}

}  // namespace ost
