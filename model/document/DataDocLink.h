// Joining the files of one recording into a data document: the parts of the program that the
// joining asks besides the document itself, each behind an interface with a harmless
// process-wide default so that tests put scripted stand-ins in their place:
// - CLinkProgress: the progress of adding members, which the application's progress dialog
//   watches (done count, total, cancel flag, caption string, text);
// - ILinkSearch: the link search of a document's link manager (search, search-finished flag,
//   candidate lists from paths, the updates after a member was taken, the partner path) and
//   the wait for it, which keeps the UI queue running and ends after a bound;
// - ILinkShell: the main frame's services the joining uses (posted error boxes, bringing a
//   document to the front, opening a document, the views and the link-file view).
// Each setter takes a pointer that must outlive its use; null returns to the default.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "fileaccess/FileAccessRecords.h"
#include "foundation/Progress.h"
#include "model/document/LinkFileManager.h"
#include "platform/CString.h"

namespace ost {

class CGDataDoc;

// Error-box codes of the joining.
inline constexpr int kErrorTooManyData = 18;
inline constexpr int kErrorNoMemoryForAllFiles = 36;
inline constexpr int kErrorDownloadFailed = 40;
// The caption string of the link progress ("Linking...").
inline constexpr int kLinkingCaptionId = 2906;
// The change told to a superimposed display that uses a document whose members changed.
inline constexpr int kNotifySuperimposedMembers = 298;
// The change told to the views after members were taken in (besides kNotifyGeneral).
inline constexpr int kNotifyMembersAdded = 15;
// The longest the document waits for a link search to report that it finished. A search that
// never sets its flag would otherwise hold the document (and its UI thread) for ever.
inline constexpr int kLinkSearchWaitLimitMs = 30000;

// The progress of adding members. The work stays on the UI thread; the dialog may read the
// holder from its own thread and set the cancel flag, so every field is under the holder's lock.
class CLinkProgress : public CProgressHolderBase {
 public:
  ~CLinkProgress() override { WaitUntilDialogReleased(); }

  // Cancel cleared, the total, done 0, text empty, the caption string.
  void Reset(int64_t total, int captionId);
  // One more done; the step hook (a same-thread dialog) runs after it.
  void Step();
  // Done becomes the total.
  void Finish();
  void SetText(const CString& text);
  int64_t GetDone();
  int64_t GetTotal();
  bool IsCancelled() { return IsCancelRequested(); }
  // Run after every step on the working thread (a dialog without a thread of its own).
  void SetStepHook(std::function<void(CLinkProgress&)> hook) { hook_ = std::move(hook); }

  void GetProgressRange(double& minimum, double& maximum) override;
  void GetProgressPosition(double& position) override;
  void GetProgressTitle(CString& text) override;
  void GetProgressMessage(CDC* dc, CFont* font, int width, CString& text) override;

 private:
  int64_t total_ = 0;
  int64_t done_ = 0;
  int captionId_ = kLinkingCaptionId;
  CString text_;
  std::function<void(CLinkProgress&)> hook_;
};

class ILinkSearch {
 public:
  virtual ~ILinkSearch() = default;
  // Searches the document's folder (or the server's list) again; non-zero when the candidate
  // groups changed.
  virtual int Search(CGDataDoc& doc, CGLinkFileManager& link) { return 0; }
  // Read under the link manager's lock by the waiting document.
  virtual bool IsSearchFinished(CGLinkFileManager& link) { return true; }
  // The paths become the candidates of a side (previous or next); 0 when refused.
  virtual int SetCandidates(CGDataDoc& doc, CGLinkFileManager& link, const std::vector<CString>& paths,
                            ELinkGroup side) {
    return 0;
  }
  // After a member of a side was taken in: the taken entries (a path flagged) leave the side
  // and join the document's own entries, in front for the previous side, behind otherwise.
  virtual void UpdateSide(CGLinkFileManager& link, ELinkGroup side);
  // After a gap was filled: the filled entry is pending no more.
  virtual void UpdateOwn(CGLinkFileManager& link) {}
  // The partner path the search named; empty when none.
  virtual CString GetPartnerPath(CGLinkFileManager& link) { return {}; }
  // The side tests of the link manager: non-zero when it answers the command itself.
  virtual int TestPrevLinkFile(CGLinkFileManager& link) { return 0; }
  virtual int TestNextLinkFile(CGLinkFileManager& link) { return 0; }
  // The first and last data numbers of the partner's side, recorded for the partner.
  virtual void RecordPartnerNumbers(CGLinkFileManager& link, int64_t first, int64_t last) {}

  // The quick header read of a candidate file.
  virtual int32_t ReadCandidateHeader(const char16_t* path, _SFAFileHeader& header);

  // The wait: a milliseconds clock and one turn of the UI queue between two reads of the flag.
  virtual uint32_t NowMs();
  virtual void PumpWhileWaiting();
  virtual int GetWaitLimitMs() { return kLinkSearchWaitLimitMs; }
};

ILinkSearch& GetLinkSearch();
void SetLinkSearch(ILinkSearch* search);

// Polls the search-finished flag, running the UI queue between reads, until it is set (true)
// or the search's wait limit passed (false).
bool WaitForLinkSearch(ILinkSearch& search, CGLinkFileManager& link);

class ILinkShell {
 public:
  virtual ~ILinkShell() = default;
  // Message 0x500 with the code to the main frame (shown later, one at a time).
  virtual void PostErrorMessage(int code);
  virtual void BringDocumentToFront(const char16_t* path) {}
  // Opens a document for the path through the application; the document the main frame then
  // shows as active, or null.
  virtual CGDataDoc* OpenDocumentFile(const char16_t* path) { return nullptr; }
  // The views of the document hear a change.
  virtual void NotifyViews(CGDataDoc& doc, int code) {}
  // A superimposed display that uses the document hears a change.
  virtual void NotifySuperimposed(CGDataDoc& doc, int change) {}
  // The link-file view of the document is redrawn (direction -1) or told the direction of a
  // link command (1 previous, 0 next).
  virtual void UpdateLinkView(CGDataDoc* doc, int direction) {}
  // The server document's download manager: whether it wants the progress dialog, whether it
  // follows a file being recorded, its state (2: that recording is active), and a download of
  // a file by its base name (the file being recorded when `recording`) into the download
  // folder; 0 when downloaded.
  virtual bool DownloadWantsProgress(CGDataDoc& doc);
  virtual bool IsDownloadLogging(CGDataDoc& doc);
  virtual int GetDownloadState(CGDataDoc& doc) { return 0; }
  // Whether the download manager reports a failure of its link with the server.
  virtual bool DownloadFailed(CGDataDoc& doc) { return false; }
  virtual int DownloadFile(CGDataDoc& doc, const CString& baseName, bool recording);
};

ILinkShell& GetLinkShell();
void SetLinkShell(ILinkShell* shell);

}  // namespace ost
