// The Convert Data ("&Data To...") and File Information ("&About Document...") commands of a
// TLOG document, as its MFC document runs them: the dialog, the checks of the output path, the
// conversion, the error boxes and the hand-over of the written file to the main frame.
//
// The commands work on ITLogDocumentPort, which the TLOG document's host implements over the
// framework document; the error boxes and the main frame are reached through
// GetDataDocApplication().
#pragma once

#include <functional>
#include <memory>

#include "tlog/TLogConvert.h"
#include "tlog/TLogFileInfoDialog.h"

namespace ost {

class CGCommonDoc;
class CTLogFileConvDlg;
class CTLogFileInfoDlg;

// Error box codes of the commands.
inline constexpr int kTLogErrorCannotWrite = 2;
inline constexpr int kTLogErrorDiskFull = 7;
inline constexpr int kTLogErrorFileExists = 11;
inline constexpr int kTLogErrorFolderExists = 12;

class ITLogDocumentPort : public ITLogConvertSource {
 public:
  // The TLOG file's full path.
  virtual CString GetPathName() const = 0;
  // The Convert Data file type (kTLogFile*).
  virtual int GetFileType() const = 0;
  virtual void SetFileType(int type) = 0;
  virtual void SetTimerSelected(int timer, bool selected) = 0;
  // The File Information items of the document.
  virtual void GetInfo(STLogFileInfo& info) const = 0;
  // Takes the print flags and the comment.
  virtual void SetInfo(const STLogFileInfo& info) = 0;
  virtual void SetModifiedFlag(bool modified) = 0;
  // The framework document the main frame is told about; may be null.
  virtual CGCommonDoc* GetCommonDoc() const = 0;
};

// Makes the dialogs the commands show; tests put scripted dialogs in their place.
struct STLogDialogFactory {
  std::function<std::unique_ptr<CTLogFileConvDlg>(HWND owner)> convert;
  std::function<std::unique_ptr<CTLogFileInfoDlg>(HWND owner)> info;
};
// The process-wide factory (not owned); null returns to the real dialogs.
void SetTLogDialogFactory(const STLogDialogFactory* factory);

// Convert Data; true when a file was written and handed to the main frame.
bool RunTLogConvertData(ITLogDocumentPort& doc, HWND owner);
// File Information; true when the user confirmed (the document then holds the new flags and
// comment and is marked modified).
bool RunTLogFileInformation(ITLogDocumentPort& doc, HWND owner);

}  // namespace ost
