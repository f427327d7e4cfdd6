// The process-wide helpers that give every part of the viewer the one main frame's services
// without a pointer to it: the print settings dialog, the mark information dialog, the lookup
// of an open document by its path and the status bar's text. Each uses the frame stored by
// SetMainFrame (the frame's constructor and destructor); without a frame they do nothing and
// answer 0 or null. UI thread only.
//
// The frame's Superimposed display (30505) and Integration Data Open (30002) commands open their
// new documents from an empty work file: made exclusively ("~!~" and six random characters) in
// the user's private data folder, renamed, without replacing anything, to the same name with
// the document's extension, opened, and removed again on every path (CTemporaryDocumentFile).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "model/document/MarkDialog.h"
#include "panels/MarkInfoDialog.h"
#include "platform/CString.h"
#include "ui/dialog/Dialog.h"

namespace ost {

class CDocument;
class CGCommonDoc;
class IFrameHost;
class SPrintParam;

inline constexpr UINT kCmdSuperimposedDisplay = 30505;
inline constexpr UINT kCmdIntegrationDataOpen = 30002;
inline constexpr const char16_t* kFrameTempPrefix = u"~!~";

void SetMainFrame(IFrameHost* frame);
IFrameHost* GetMainFrame();

// ---- The print settings dialog

// The dialog edits the record it is given; the caller's record changes only through
// StorePrintParam, after the user confirmed.
class IPrintSettingDialog {
 public:
  virtual ~IPrintSettingDialog() = default;
  virtual void SetPrintParam(SPrintParam* param) = 0;
  virtual int DoModal() = 0;
  // Writes the dialog's values back into the record it was given.
  virtual void StorePrintParam() = 0;
};
// What makes the frame's dialog (over the frame's window); none: the settings cannot be edited.
using PrintSettingDialogMaker = std::function<std::unique_ptr<IPrintSettingDialog>(HWND owner)>;
void SetPrintSettingDialogMaker(PrintSettingDialogMaker maker);

// Runs the frame's print settings dialog on a copy of the record: 1, with the record taking the
// edited values, when the user confirmed (IDOK); else 0 and the record is unchanged.
int ShowPrintSettingDialog(SPrintParam& param);

// ---- The mark information dialog (dialog 222, "Mark Settings")

// The dialog is the panels' CMarkInfoDlgEx (panels/MarkInfoDialog.h).
using MarkInfoDialogMaker = std::function<std::unique_ptr<CMarkInfoDlgEx>(HWND owner, int mode)>;
// Replaces how the frame makes its mark dialog (an empty maker restores the plain dialog).
void SetMarkInfoDialogMaker(MarkInfoDialogMaker maker);

// The previous dialog goes; a new one, owned by the frame, takes the text and the three values
// (all groups, type, time shown) and runs modally: its answer, 0 without a frame.
int ShowMarkInfoDialog(const CString& text, int allGroups, int type, int showTime, int mode);
// The same with the text of a string id.
int ShowMarkInfoDialog(unsigned textId, int allGroups, int type, int showTime, int mode);
// The dialog of the last ShowMarkInfoDialog (what the user entered), null for none.
CMarkInfoDlgEx* GetMarkInfoDialog();

// The documents' mark dialog port over the frame's dialog: 1 on OK with the user's values.
class CFrameMarkDialog : public IMarkDialog {
 public:
  int ShowMarkDialog(SMarkDialogValues& values) override;
};

// ---- Documents and the status bar

// The open document of the path other than the excluded framework document; null for a null or
// empty path or none.
CDocument* FindOpenDocumentByPath(const char16_t* path, const CGCommonDoc* excluded);
// The status bar's message text.
void SetStatusBarText(const CString& text);

// A tool window (the cursor-value, statistics and file configuration panels) placed beside the
// main frame when it first shows: right of the frame when the screen has room there, else left
// of it, else inside the frame's right edge below its menu bar and tool bars, never over them.
void PlaceToolWindowBesideFrame(HWND frame, HWND window);

// ---- The commands' work files

class CTemporaryDocumentFile {
 public:
  CTemporaryDocumentFile() = default;
  // Removes the file it made, whatever became of the open.
  ~CTemporaryDocumentFile();
  CTemporaryDocumentFile(const CTemporaryDocumentFile&) = delete;
  CTemporaryDocumentFile& operator=(const CTemporaryDocumentFile&) = delete;

  // In `folder` (UTF-8, with or without its trailing '/'): a new empty file made exclusively,
  // then renamed to its name with `extension` in place of its own; false, with nothing left
  // behind, when either fails or the folder is empty.
  bool Create(const std::string& folder, const char16_t* extension);
  const CString& Path() const { return path_; }

 private:
  CString path_;
};

}  // namespace ost
