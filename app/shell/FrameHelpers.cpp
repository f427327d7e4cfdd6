// The helpers over the one main frame: its dialogs, path lookup, status bar and work files.
#include "app/shell/FrameHelpers.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/shell/FrameHost.h"
#include "foundation/lang/LangStrings.h"
#include "model/params/PrintParam.h"
#include "platform/CFile.h"
#include "platform/TextCodec.h"
#include "platform/frame/DocManager.h"
#include "platform/frame/MenuBar.h"
#include "platform/frame/ToolBar.h"
#include "platform/window/Monitors.h"

namespace ost {
namespace {

struct SFrameHelpers {
  IFrameHost* frame = nullptr;
  std::unique_ptr<CMarkInfoDlgEx> markDialog;
  MarkInfoDialogMaker markMaker;
  PrintSettingDialogMaker printMaker;
};

SFrameHelpers& Helpers() {
  static SFrameHelpers helpers;
  return helpers;
}

HWND FrameWindow() { return Helpers().frame ? Helpers().frame->Window() : nullptr; }

}  // namespace

void SetMainFrame(IFrameHost* frame) {
  SFrameHelpers& h = Helpers();
  if (h.frame == frame) return;
  // The frame's dialog goes with the frame that owned it.
  h.markDialog.reset();
  h.frame = frame;
}

IFrameHost* GetMainFrame() { return Helpers().frame; }

// ---- The print settings dialog

void SetPrintSettingDialogMaker(PrintSettingDialogMaker maker) { Helpers().printMaker = std::move(maker); }

int ShowPrintSettingDialog(SPrintParam& param) {
  SFrameHelpers& h = Helpers();
  if (!h.frame || !h.printMaker) return 0;
  std::unique_ptr<IPrintSettingDialog> dialog = h.printMaker(FrameWindow());
  if (!dialog) return 0;
  // The dialog edits a copy: a cancelled run, or one that ends some other way, leaves the
  // caller's record as it was even where the dialog writes while it runs.
  SPrintParam edited = param;
  dialog->SetPrintParam(&edited);
  if (dialog->DoModal() != IDOK) return 0;
  dialog->StorePrintParam();
  param = edited;
  return 1;
}

// ---- The mark information dialog

void SetMarkInfoDialogMaker(MarkInfoDialogMaker maker) { Helpers().markMaker = std::move(maker); }

int ShowMarkInfoDialog(const CString& text, int allGroups, int type, int showTime, int mode) {
  SFrameHelpers& h = Helpers();
  if (!h.frame) return 0;
  h.markDialog.reset();
  h.markDialog = h.markMaker ? h.markMaker(FrameWindow(), mode) : std::make_unique<CMarkInfoDlgEx>(FrameWindow(), mode);
  if (!h.markDialog) return 0;
  SMarkDialogValues values;
  values.text = text;
  values.allGroups = allGroups != 0;
  values.type = type;
  values.showTime = showTime;
  values.append = mode != 0;
  h.markDialog->SetSettings(values);
  return h.markDialog->DoModal();
}

int ShowMarkInfoDialog(unsigned textId, int allGroups, int type, int showTime, int mode) {
  CString text;
  LoadLangString(textId, &text);
  return ShowMarkInfoDialog(text, allGroups, type, showTime, mode);
}

CMarkInfoDlgEx* GetMarkInfoDialog() { return Helpers().markDialog.get(); }

int CFrameMarkDialog::ShowMarkDialog(SMarkDialogValues& values) {
  if (ShowMarkInfoDialog(values.text, values.allGroups ? 1 : 0, values.type, values.showTime, values.append ? 1 : 0) !=
      IDOK)
    return 0;
  CMarkInfoDlgEx* dialog = GetMarkInfoDialog();
  if (!dialog) return 0;
  dialog->GetSettings(values);
  return 1;
}

// ---- Documents and the status bar

CDocument* FindOpenDocumentByPath(const char16_t* path, const CGCommonDoc* excluded) {
  if (!path || !*path || !Helpers().frame) return nullptr;
  return Helpers().frame->FindDocumentByPath(path, excluded);
}

void SetStatusBarText(const CString& text) {
  if (Helpers().frame) Helpers().frame->SetStatusBarText(text);
}

// ---- The commands' work files

CTemporaryDocumentFile::~CTemporaryDocumentFile() {
  if (!path_.IsEmpty()) CFile::Remove(path_.c_str());
}

bool CTemporaryDocumentFile::Create(const std::string& folder, const char16_t* extension) {
  if (folder.empty() || !extension) return false;
  std::string base = folder;
  if (base.back() != '/') base += '/';
  // The work file's own extension ".tmp" is the one replaced.
  std::string pattern = base + "~!~XXXXXX.tmp";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) return false;
  ::close(fd);
  const std::string made(name.data());
  const CString madePath(Utf8ToUtf16(made));
  const CString target(Utf8ToUtf16(made.substr(0, made.size() - 4)) + std::u16string(extension));
  if (!CFile::Rename(madePath.c_str(), target.c_str())) {
    CFile::Remove(madePath.c_str());
    return false;
  }
  path_ = target;
  return true;
}

void PlaceToolWindowBesideFrame(HWND frame, HWND window) {
  RECT f{}, w{};
  if (!frame || !window || !GetWindowRect(frame, &f) || !GetWindowRect(window, &w)) return;
  constexpr int kGap = 4;
  const int width = w.right - w.left, height = w.bottom - w.top;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  int x = 0;
  int y = f.top;
  if (f.right + kGap + width <= screenWidth) {
    x = f.right + kGap;
  } else if (f.left - kGap - width >= 0) {
    x = f.left - kGap - width;
  } else {
    // No room beside: inside the frame's right edge, below its menu bar and tool bars.
    x = std::max(0, int(f.right) - width - kGap);
    y = f.top + kMenuBarHeight + 2 * kToolBarHeight + kGap;
  }
  if (screenHeight > 0) y = std::max(0, std::min(y, screenHeight - height));
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace ost
