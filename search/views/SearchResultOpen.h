// Opening what a search found: a file of the File List, a link of the Link List or the two links
// of a dual-interval row become document windows of the viewer, turned to the group of the
// first channel that matches the channel condition and to the searched time range.
//
// Documents open through the application (ILinkShell::OpenDocumentFile); a link's further files
// are joined by the opened document's own link operations. The frame's document lookup by path
// stands behind ISearchOpenFrame so that the tests put a scripted frame in its place.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/PreciseTime.h"
#include "model/params/Conditions.h"
#include "platform/CString.h"

namespace ost {

class CGDataDoc;
class CGLinkInfo;
class CGSearchTable;
class IFileInfo;

// Error-box codes of the opening.
inline constexpr int kErrorCannotReadFile = 3;
inline constexpr int kErrorLinkPartlyShown = 32;
// The changes the opened document tells its views.
inline constexpr int kNotifyChannelPlace = 10;
inline constexpr int kNotifyTimeRange = 4;
// The end of the dialog after a result was opened.
inline constexpr int kSearchOpenedResult = 1;  // IDOK

// What the opening asks of the main frame besides the link shell.
class ISearchOpenFrame {
 public:
  virtual ~ISearchOpenFrame() = default;
  // Whether a document window shows the path; by default the open data documents are asked.
  virtual bool FindOpenDocumentByPath(const char16_t* path);
};

ISearchOpenFrame& GetSearchOpenFrame();
void SetSearchOpenFrame(ISearchOpenFrame* frame);

// The range the searched time shows: the earlier of the two stored times to the later; with the
// boundaries excluded from the start's first millisecond on to the end less one second, else to
// the end's minute's last second, both ends with their fractions (0.001, 0.999); a range that
// came out backwards is turned round.
void SearchedTimeRange(const CFileSearchCondManager& conditions, SPreciseTime& start, SPreciseTime& end);

// The first channel of the file whose field of the mode (0 channel number, 1 tag number, 2 tag
// comment) contains the text, letters of either case; an empty text takes the first channel.
// -1 when none does.
int FindConditionChannel(const IFileInfo& file, int mode, const CString& text);

class CSearchResultOpener {
 public:
  explicit CSearchResultOpener(CFileSearchCondManager& conditions) : conditions_(conditions) {}

  // The toggles of the Link View: "Show integrated link view" (on: a link is joined through the
  // document's own link) and "Show dual interval integrated link view" (rows of link pairs).
  void SetLinkModes(bool integrated, bool dual) {
    integrated_ = integrated;
    dual_ = dual;
  }
  // Stores the view's conditions before anything opens; ends the dialog after an open.
  void SetSaveConditions(std::function<void()> save) { saveConditions_ = std::move(save); }
  void SetEndDialog(std::function<void(int)> end) { endDialog_ = std::move(end); }
  int IsReportingLinkConflicts() const { return reportLinkConflicts_; }

  // The row of the page in front: a file of the file table, or a link row of a link table.
  void OpenResult(CGSearchTable* table, int64_t row, bool linkView);
  // Each true on success.
  bool OpenFile(const IFileInfo& file);
  bool OpenLink(const CGLinkInfo& link);
  // The active window's data document turned to the conditions' channel and time.
  void PositionOpenedDocument(const IFileInfo& file);
  // True when the group, the Y-axis channel or the channel name mode changed.
  bool SelectConditionChannel(const IFileInfo& file, CGDataDoc& doc);

 private:
  // The active window's document modified and the dialog ended.
  void FinishOpen();

  CFileSearchCondManager& conditions_;
  bool integrated_ = false;
  bool dual_ = false;
  int reportLinkConflicts_ = 1;
  std::function<void()> saveConditions_;
  std::function<void(int)> endDialog_;
};

}  // namespace ost
