// CLinkFileSearch: the link search that the viewer installs for its documents (SetLinkSearch).
// It finds the other files of a document's recording and sorts them into the groups of the
// document's link manager: the previous and next candidates, the own members (with gap entries
// where data numbers are missing and files marked to fill them), and the files of the
// recording's other series.
//
// Files are joined by data numbers (each file continues the numbers of the one before it) or,
// when the opened file carries chain ids, by the ids that name each file's predecessor. A
// data-server document lists the server's files of its recording instead of a folder; a
// partner document that shows the other series takes its candidates from the first document.
//
// Everything runs on the UI thread, one search at a time. A search over many files shows the
// progress dialog ("Searching..."), which reads the search's progress holder from its own
// thread; the document waits until the dialog let go of it (IsSearchFinished).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/Progress.h"
#include "model/document/DataDoc.h"
#include "model/document/DataDocLink.h"
#include "model/document/LinkFileManager.h"
#include "platform/CString.h"

namespace ost {

// The caption string of a link search ("Searching...").
inline constexpr int kLinkSearchingCaptionId = 2905;
// A folder search of more files than this, or a path search of this many paths or more, shows
// the progress dialog.
inline constexpr int kLinkSearchQuietFiles = 20;
// The source kinds of a link's first entry that choose its searches.
inline constexpr int32_t kLinkSourceFenLogger = 1;
inline constexpr int32_t kLinkSourceFenPlus = 2;

// The progress of one search: candidates handled of the total, the caption and the name of the
// last candidate; under the holder's own lock.
class CLinkSearchProgress : public CProgressHolderBase {
 public:
  ~CLinkSearchProgress() override { WaitUntilDialogReleased(); }

  // Waits until the dialog of an earlier search let go (it closes at its next update, the
  // earlier search having reached its total or been cancelled); then cancel cleared, position 0,
  // the total, the detail empty.
  void Start(int64_t total, int captionId);
  // One more handled; the detail becomes the text.
  void Step(const CString& detail);
  void Step();
  int64_t GetPos();
  int64_t GetTotal();
  CString GetDetail();
  bool IsCancelled() { return IsCancelRequested(); }

  void GetProgressRange(double& minimum, double& maximum) override;
  void GetProgressPosition(double& position) override;
  void GetProgressTitle(CString& text) override;
  void GetProgressMessage(CDC* dc, CFont* font, int width, CString& text) override;

 private:
  int64_t total_ = 0;
  int64_t pos_ = 0;
  int captionId_ = 0;
  CString detail_;
};

class CLinkFileSearch : public ILinkSearch {
 public:
  ~CLinkFileSearch() override;

  // ---- The document's side
  int Search(CGDataDoc& doc, CGLinkFileManager& link) override { return Refresh(doc, link) ? 1 : 0; }
  // True once no progress dialog reads the search any more.
  bool IsSearchFinished(CGLinkFileManager& link) override;
  // The side is chosen by each file's data numbers or ids, not by the caller.
  int SetCandidates(CGDataDoc& doc, CGLinkFileManager& link, const std::vector<CString>& paths,
                    ELinkGroup side) override {
    return SearchPaths(doc, link, paths) ? 1 : 0;
  }
  // The taken entries at the front of the side (a path flagged) join the own members in turn.
  void UpdateSide(CGLinkFileManager& link, ELinkGroup side) override;
  // A filled gap's entry is no longer marked: the gap flag is worked out again.
  void UpdateOwn(CGLinkFileManager& link) override;
  CString GetPartnerPath(CGLinkFileManager& link) override { return link.GetOtherSeriesName(); }
  // Non-zero (the command is refused) once the side may not grow any more.
  int TestPrevLinkFile(CGLinkFileManager& link) override { return link.IsPreviousAllowed() ? 0 : 1; }
  int TestNextLinkFile(CGLinkFileManager& link) override { return link.IsNextAllowed() ? 0 : 1; }
  void RecordPartnerNumbers(CGLinkFileManager& link, int64_t first, int64_t last) override {
    link.SetPartnerRange(first, last);
  }

  // ---- The searches, by the first entry's source kind
  // Looks for the link's files again; the result is also stored as the link's searched flag
  // (false after a cancel).
  bool Refresh(CGDataDoc& doc, CGLinkFileManager& link);
  // Sorts the given paths into the candidates.
  bool SearchPaths(CGDataDoc& doc, CGLinkFileManager& link, const std::vector<CString>& paths);

  // The partner's other-series entries after its first one become the next candidates, in
  // order, while they end beyond this link's range.
  bool RefreshFromPartner(CGLinkFileManager& link, CGLinkFileManager* partner);

  // ---- Taking candidates
  // Moves the first next (previous) candidate to the own members; null when there is none.
  static CGLinkFileInfo* TakeNext(CGLinkFileManager& link);
  static CGLinkFileInfo* TakePrevious(CGLinkFileManager& link);
  // The marked own entry nearest the end, or null; ClearMark unmarks it.
  static CGLinkFileInfo* GetMarkedEntry(const CGLinkFileManager& link);
  static CGLinkFileInfo* ClearMark(CGLinkFileManager& link);

  // ---- Counts of a group
  static int CountMarked(const CGLinkFileManager& link);
  static int CountGaps(const CGLinkFileManager& link, ELinkGroup group);
  static int CountFiles(const CGLinkFileManager& link, ELinkGroup group);
  static bool StartsWithGap(const CGLinkFileManager& link, ELinkGroup group);
  // The own id of the last next candidate; else, of the last own member, its preceding id when
  // it is still growing, else its own id.
  static SFAGuid GetChainEndId(const CGLinkFileManager& link);

  CLinkSearchProgress& GetProgress() { return progress_; }

 private:
  bool FolderSearchByNumbers(CGDataDoc& doc, CGLinkFileManager& link);
  bool PathSearchByNumbers(CGDataDoc& doc, CGLinkFileManager& link, const std::vector<CString>& paths);
  bool SearchByIds(CGDataDoc& doc, CGLinkFileManager& link, const std::vector<CString>* paths);
  bool ServerRefresh(CGDataDoc& doc, CGLinkFileManager& link);
  bool PartnerRefresh(CGDataDoc& doc, CGLinkFileManager& link);

  CLinkSearchProgress progress_;
};

// The viewer's link search, one for the process, installed as every document's (SetLinkSearch);
// the uninstall puts the harmless default back.
CLinkFileSearch& InstallLinkFileSearch();
void UninstallLinkFileSearch();

// The names in a folder whose extension matches the link's (ignoring case; ".TSE" and ".TSEF"
// find each other), in name order ignoring case. Folders named so are listed too, flagged.
struct SLinkFolderName {
  CString name;
  bool folder = false;
};
std::vector<SLinkFolderName> ListLinkFolder(const CString& folder, const CString& extension);

}  // namespace ost
