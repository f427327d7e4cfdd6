// What the data document asks of the parts of the program around it, each behind an interface
// with a harmless process-wide default, so that the model stands without the shell, the lists
// and the readers' front end, and tests put recording stand-ins in their place:
// - IDataDocApplication: the application object and its main frame (error box, out-of-memory
//   flag, print mode, the active and open documents, the batch groups, the progress dialog, the
//   status bar, document numbers, the save question, the profile, installed programs).
// - IDataDocLists: the operation log and the alarm, event and control lists of a document,
//   which live above the document (model/lists installs the real ones).
// - IReaderOpener: how a document opens and closes the reader of a data file (OpenFileAccess
//   and CloseFileAccess unless replaced).
// Each setter takes a pointer that must outlive its use; null returns to the default.
#pragma once

#include <cstdint>
#include <vector>

#include "fileaccess/IFileAccess.h"
#include "platform/CString.h"

namespace ost {

class CGBatchGroupMgr;
class CGCommonDoc;
class CGZRFileDownloadMgr;
class CGCore;
class CGDataDoc;
class CWinAppProfile;
class IProgressHolder;

// A file of the data server after the last member of a server document's link, as the
// next-file query answers it.
struct SServerFileRecord {
  int64_t firstDataNumber = 0;
  int32_t dataCount = 0;
  int64_t startSeconds = 0;
  double startFraction = 0.0;
  int64_t endSeconds = 0;
  double endFraction = 0.0;
  int32_t startCause = 0;  // common cause codes
  int32_t stopCause = 0;
  int64_t fileSize = 0;
  int32_t continuation = -1;
  CString path;  // the downloaded copy; empty when the record names no file
};

// States of the next-file query.
inline constexpr int kServerFileReturned = 0;
inline constexpr int kServerNoFile = 2;

// Codes of the main frame's error box that the document shows.
inline constexpr int kErrorInsufficientMemory = 0;
inline constexpr int kErrorCannotWrite = 2;
inline constexpr int kErrorCannotRead = 3;
inline constexpr int kErrorFileStatusAbnormal = 76;

class IDataDocApplication {
 public:
  virtual ~IDataDocApplication() = default;
  // The error box of a code; answers the button (0 when none was shown).
  virtual int ShowErrorMessage(int code) { return 0; }
  // The same with a text that stands in for the code's message (a message with its own values).
  virtual int ShowErrorMessageText(int code, const CString& text) { return ShowErrorMessage(code); }
  virtual void SetOutOfMemory(bool set) { outOfMemory_ = set; }
  virtual bool IsOutOfMemory() const { return outOfMemory_; }
  // Print or convert mode (no boxes from documents, no recent files).
  virtual bool IsPrintMode() const { return false; }
  // The framework document of the active window.
  virtual CGCommonDoc* GetActiveDocument() const { return nullptr; }
  // The data document of the topmost display or event window.
  virtual CGCommonDoc* FindTopDataDoc() const { return nullptr; }
  // Every open data document (the data documents among the root master's children).
  virtual std::vector<CGDataDoc*> GetOpenDataDocs() const;
  virtual CGBatchGroupMgr* GetBatchGroupMgr() { return nullptr; }
  // Runs the progress dialog for the holder on the progress thread.
  virtual void ShowProgressDialog(IProgressHolder& holder) {}
  virtual void SetStatusText(const CString& text) {}
  // The document number (file id) of a path, registered with a parent program; 0 for none.
  virtual int ActivateOrForwardFile(const char16_t* path, CGCommonDoc* doc) { return 0; }
  virtual void NotifyFrameDocumentClosed(int number, CGCommonDoc* doc) {}
  // Whether the main frame has received a close request (save questions then offer Yes and No).
  virtual bool HasCloseRequest() const { return false; }
  // A question box: IDYES, IDNO or IDCANCEL.
  virtual int AskQuestion(const CString& text, const CString& caption, uint32_t type);
  // The profile of the application (the newest one alive unless replaced).
  virtual CWinAppProfile* GetProfile();
  // Whether the configuration program of a kind is installed.
  virtual bool IsFileServerAvailable(int kind) { return false; }
  // The path of that configuration program; empty when it is not installed.
  virtual CString GetFileServerExePath(int kind) { return CString(); }
  // The file name of that configuration program (the language edition it would start); empty
  // when it is not installed.
  virtual CString GetConfiguratorProgramName(int kind) { return CString(); }
  // Whether the window layout stored for the document differs from the main frame's.
  virtual bool IsWindowLayoutChanged(CGDataDoc& doc) { return false; }
  // The graph root's displayed time range and Y-axis state into the document's current group.
  virtual void StoreGraphStateToGroup(CGDataDoc& doc, CGCore& graphRoot) {}
  // Asks the data server, through a server document's download manager, for the next file
  // after the given time of the link's last member: 0 with state kServerFileReturned and the
  // record, 0 with state kServerNoFile when there is none, another value on failure.
  virtual int QueryNextServerFile(CGZRFileDownloadMgr& manager, int64_t afterSeconds, int32_t afterMs,
                                  SServerFileRecord& record, int& state) {
    state = kServerNoFile;
    return 0;
  }

 private:
  bool outOfMemory_ = false;
};

IDataDocApplication& GetDataDocApplication();
void SetDataDocApplication(IDataDocApplication* application);

class IDataDocLists {
 public:
  virtual ~IDataDocLists() = default;
  // The reader answered the operation-log count: the document's log manager (made when absent)
  // reads (or re-reads) the log. 1 done.
  virtual int LoadOperationLog(CGDataDoc& doc, IFileAccess& reader) { return 1; }
  // The reader has no operation log: an existing log manager goes.
  virtual void DeleteOperationLog(CGDataDoc& doc) {}
  // The alarm list is made and built; the event list, the control loops and the control alarm
  // and action summaries when the reader answers their counts.
  virtual void BuildLists(CGDataDoc& doc, IFileAccess& reader) {}
  // The lists' default sorts, once.
  virtual void PrepareListSorts(CGDataDoc& doc) {}
};

IDataDocLists& GetDataDocLists();
void SetDataDocLists(IDataDocLists* lists);

class IReaderOpener {
 public:
  virtual ~IReaderOpener() = default;
  virtual IFileAccess* Open(const char16_t* path) = 0;
  virtual void Close(IFileAccess* reader) = 0;
};

IReaderOpener& GetReaderOpener();
void SetReaderOpener(IReaderOpener* opener);

// The kinds of view root a document may hold (graph, sheet, circular, list): the screens give
// their root classes at start; a document finds its roots among its children by them.
enum class EViewRoot { kGraph = 0, kSheet = 1, kCircular = 2, kList = 3 };
struct CGClassDesc;
void SetViewRootClass(EViewRoot kind, const CGClassDesc* kindDesc);
const CGClassDesc* GetViewRootClass(EViewRoot kind);

}  // namespace ost
