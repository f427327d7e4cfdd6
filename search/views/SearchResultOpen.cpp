/*
 * Opens the file or link behind a result row and sets the new document to what was searched for.
 * OpenResult finds the row's file or links and saves the conditions, then OpenFile or OpenLink
 * either raises a document that already shows the files or opens new ones through the link shell.
 * Only newly opened documents are positioned: the matching channel's group is selected and the
 * searched time range shown. Both paths end in FinishOpen, which closes the search through a
 * callback. The document positioned is the active one, so positioning has to follow the opening
 * directly.
 */
#include "search/views/SearchResultOpen.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "model/document/DataDoc.h"
#include "model/document/DataDocLink.h"
#include "model/document/DocumentPorts.h"
#include "model/document/Groups.h"
#include "platform/TextCodec.h"
#include "screens/GraphRoot.h"
#include "search/engine/FileInfo.h"
#include "search/engine/LinkInfo.h"
#include "search/engine/ResultTables.h"

namespace ost {

namespace {

ISearchOpenFrame gDefaultFrame;
// Not owned: an installed frame must outlive its use here, and setting null brings back the
// default one.
ISearchOpenFrame* gFrame = nullptr;

// A non-empty path that names an existing file, not a folder.
bool IsExistingFile(const CString& path) {
  if (path.IsEmpty()) return false;
  std::error_code error;
  // The error_code form does not throw, so a path that cannot be examined simply counts as no
  // file.
  const std::filesystem::file_status status = std::filesystem::status(Utf16ToUtf8(path.view()), error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// An IFileInfo that is not a CGFileInfo gives an empty path, which IsExistingFile turns down.
CString PathOf(const IFileInfo& file) {
  CString path;
  if (const auto* found = dynamic_cast<const CGFileInfo*>(&file)) found->GetPath(&path);
  return path;
}

CGDataDoc* ActiveDataDoc() { return CGCast<CGDataDoc>(GetDataDocApplication().GetActiveDocument()); }

// The link's files as runs of consecutive files: the index of each run's first member and its
// length. The link hands out each run by its last member.
std::vector<std::pair<int, int>> FileRuns(const CGLinkInfo& link) {
  std::vector<std::pair<CGFileInfo*, int>> segments;
  link.GetSegments(segments);
  std::vector<std::pair<int, int>> runs;
  // Run lengths of 3 and 2 give (0, 3) and (3, 2). An entry with a count of 0 or less is dropped
  // without moving the index.
  int first = 0;
  for (const auto& [end, count] : segments) {
    if (count <= 0) continue;
    runs.emplace_back(first, count);
    first += count;
  }
  return runs;
}

}  // namespace

bool ISearchOpenFrame::FindOpenDocumentByPath(const char16_t* path) {
  for (CGDataDoc* doc : GetDataDocApplication().GetOpenDataDocs())
    if (doc && doc->IsSamePath(path)) return true;
  return false;
}

ISearchOpenFrame& GetSearchOpenFrame() { return gFrame ? *gFrame : gDefaultFrame; }
void SetSearchOpenFrame(ISearchOpenFrame* frame) { gFrame = frame; }

// The stored times may come in either order. For 600 and 1200 the range is 600.000 to 1259.999, or
// 600.001 to 1199.999 with the boundaries excluded.
void SearchedTimeRange(const CFileSearchCondManager& conditions, SPreciseTime& start, SPreciseTime& end) {
  const int64_t a = conditions.GetStartTime();
  const int64_t b = conditions.GetEndTime();
  start = SPreciseTime{std::min(a, b), 0.0};
  end = SPreciseTime{std::max(a, b), 0.999};
  if (conditions.GetBoundaryTimeExcluded()) {
    start.fraction = 0.001;
    end.seconds -= 1;
  } else {
    // Takes in the whole closing minute, since the condition's times are set to the minute.
    end.seconds += 59;
  }
  // Excluding the boundaries of two equal times turns the range round: 600 and 600 give 600.001 to
  // 599.999, and the swap restores the order.
  const bool backwards = start.seconds > end.seconds || (start.seconds == end.seconds && start.fraction > end.fraction);
  if (backwards) std::swap(start, end);
}

// Answers the first channel whose field contains the text, ignoring case, so "t1" finds "PT100".
// An empty text matches the first channel, and -1 means no match or no channels. A mode other than
// 1 or 2 searches the channel name.
int FindConditionChannel(const IFileInfo& file, int mode, const CString& text) {
  CString wanted = text;
  wanted.MakeUpper();
  const int count = file.GetChannelCount();
  for (int i = 0; i < count; ++i) {
    if (wanted.IsEmpty()) return i;
    SFoundChannel channel{};
    file.GetChannel(i, &channel);
    const char16_t* field = mode == 1 ? channel.tag : mode == 2 ? channel.comment : channel.name;
    // The field need not be NUL-terminated. The size of the name array bounds all three fields, so
    // neither of the others may be shorter.
    CString value(field, static_cast<int>(WideLength(field, std::size(channel.name))));
    value.MakeUpper();
    if (value.Find(wanted.c_str()) >= 0) return i;
  }
  return -1;
}

void CSearchResultOpener::OpenResult(CGSearchTable* table, int64_t row, bool linkView) {
  if (!table || row < 0) return;
  if (!linkView) {
    // The file table's rows are its children.
    if (row >= table->GetItemCount()) return;
    IFileInfo* file = table->GetItem(static_cast<int>(row));
    if (!file) return;
    // Reached only once the row is known to name a file, so a stale or out-of-range row saves
    // nothing. It comes before the open because a successful open ends the dialog.
    if (saveConditions_) saveConditions_();
    OpenFile(*file);
    return;
  }
  auto* links = CGCast<CGLinkViewTable>(table);
  if (!links) return;
  CGLinkInfo* first = nullptr;
  CGLinkInfo* second = nullptr;
  if (dual_) {
    // The dual view shows one row per pair of links.
    if (row >= links->GetRowCount()) return;
    links->GetRow(static_cast<size_t>(row), &first, &second);
  } else {
    // Otherwise one row per link, in the table's order: a pair's two links are two rows.
    if (row >= links->GetItemCount()) return;
    first = CGCast<CGLinkInfo>(links->GetChild(static_cast<int>(row)));
  }
  if (!first) return;
  if (saveConditions_) saveConditions_();
  if (!dual_) {
    OpenLink(*first);
    return;
  }
  // A pair: a conflict of either link is told once, after both were tried.
  reportLinkConflicts_ = 0;
  // The second link is tried even when the first failed, and a missing second link is no failure.
  bool failed = !OpenLink(*first);
  if (second && !OpenLink(*second)) failed = true;
  if (failed) GetDataDocApplication().ShowErrorMessage(kErrorLinkPartlyShown);
  // Restored so that a link opened singly reports its own conflict again.
  reportLinkConflicts_ = 1;
}

// A file that is already open is only brought to the front and keeps its channel and time range.
// When the shell cannot open the file, the answer is false without a message from here.
bool CSearchResultOpener::OpenFile(const IFileInfo& file) {
  const CString path = PathOf(file);
  if (!IsExistingFile(path)) {
    GetDataDocApplication().ShowErrorMessage(kErrorCannotReadFile);
    return false;
  }
  ILinkShell& shell = GetLinkShell();
  if (GetSearchOpenFrame().FindOpenDocumentByPath(path.c_str())) {
    shell.BringDocumentToFront(path.c_str());
  } else {
    if (!shell.OpenDocumentFile(path.c_str())) return false;
    PositionOpenedDocument(file);
  }
  FinishOpen();
  return true;
}

bool CSearchResultOpener::OpenLink(const CGLinkInfo& link) {
  IDataDocApplication& application = GetDataDocApplication();
  std::vector<CString> paths;
  // Every member is checked before anything is opened, so one missing file refuses the whole link
  // and leaves no document half loaded.
  for (int i = 0; i < link.GetMemberCount(); ++i) {
    const CGFileInfo* member = link.GetMember(i);
    CString path;
    if (member) member->GetPath(&path);
    if (!IsExistingFile(path)) {
      application.ShowErrorMessage(kErrorCannotReadFile);
      return false;
    }
    paths.push_back(path);
  }
  ILinkShell& shell = GetLinkShell();
  // The first open document that shows any of the files decides.
  for (CGDataDoc* doc : application.GetOpenDataDocs()) {
    if (!doc) continue;
    // For a link of three files, a document showing two of them is a conflict and one showing all
    // three is raised. A document that holds further files besides the three still counts as
    // showing the link.
    const size_t held =
        static_cast<size_t>(std::count_if(paths.begin(), paths.end(), [&](const CString& p) { return doc->IsSamePath(p); }));
    if (held == 0) continue;
    if (held < paths.size()) {
      if (reportLinkConflicts_) application.ShowErrorMessage(kErrorLinkPartlyShown);
      return false;
    }
    shell.BringDocumentToFront(doc->GetFullPath().c_str());
    FinishOpen();
    return true;
  }
  bool opened = false;
  for (const auto& [first, count] : FileRuns(link)) {
    if (first < 0 || static_cast<size_t>(first + count) > paths.size()) break;
    CGDataDoc* doc = shell.OpenDocumentFile(paths[static_cast<size_t>(first)].c_str());
    // A run that cannot be opened is passed over and the later runs are still tried.
    if (!doc) continue;
    bool joined = true;
    // The opened document already has the run's first file, so only the other count - 1 are added.
    // In integrated mode the document finds them itself; otherwise it gets them as a list: for the
    // run (3, 3) it opens path 3 and is handed paths 4 and 5.
    if (integrated_) {
      if (count == 1)
        doc->ReloadLinkFiles();
      else
        joined = doc->AddNextLinkedFiles(count - 1) != 0;
    } else if (count > 1) {
      const std::vector<CString> further(paths.begin() + first + 1, paths.begin() + first + count);
      joined = doc->AddNextFromList(further) != 0;
      doc->SetLinkSearched(0);
    }
    if (const CGFileInfo* member = link.GetMember(first)) PositionOpenedDocument(*member);
    opened = true;
    // A failed join stops the remaining runs, but the document already opened stays, and the link
    // still counts as opened.
    if (!joined) break;
  }
  if (!opened) return false;
  FinishOpen();
  return true;
}

void CSearchResultOpener::PositionOpenedDocument(const IFileInfo& file) {
  CGDataDoc* doc = ActiveDataDoc();
  if (!doc) return;
  // Views are notified only if the channel selection changed something.
  if (SelectConditionChannel(file, *doc)) doc->Notify(kNotifyChannelPlace, nullptr);
  if (!conditions_.GetTimeCondUse()) return;
  auto* root = CGCast<CGGraphRoot>(doc->GetGraphRoot());
  if (!root) return;
  SPreciseTime start, end;
  SearchedTimeRange(conditions_, start, end);
  root->ShowTimeRange(&start, &end, false);
  doc->Notify(kNotifyTimeRange, nullptr);
}

// Answers whether anything shown has changed. Groups are tried in order and the first one that
// holds the channel wins; a null group ends the search.
bool CSearchResultOpener::SelectConditionChannel(const IFileInfo& file, CGDataDoc& doc) {
  if (!conditions_.GetChCondUse()) return false;
  const int mode = conditions_.GetChMode();
  CString text = conditions_.GetChNo();
  text.Trim();
  bool changed = false;
  SYAxisParam& axes = doc.GetDisplayParams().GetYAxisParam();
  const int channel = FindConditionChannel(file, mode, text);
  CGGroupDataManager* groups = doc.GetGroupDataManager();
  if (channel >= 0 && groups) {
    for (int g = 0; g < kDisplayGroupCount; ++g) {
      const CGZRGroupData* group = groups->GetGroup(g);
      if (!group) break;
      std::array<SGroupPlaceState, kPlaceCount> states{};
      int stateCount = 0;
      int settingCount = 0;
      group->GetChannelInfoLists(kPlaceCount, states.data(), stateCount, 0, nullptr, settingCount);
      // Only the first stateCount entries were filled, so the search must stop there: the zeroed
      // rest would match channel 0.
      const auto held = std::find_if(states.begin(), states.begin() + stateCount,
                                     [&](const SGroupPlaceState& s) { return s.carried == channel; });
      if (held == states.begin() + stateCount) continue;
      if (groups->GetCurrentGroupIndex() != g) {
        groups->SetCurrentGroupIndex(g);
        changed = true;
      }
      int32_t legend = 0;
      int32_t place = -1;
      axes.GetGroupAxis(g, legend, place);
      if (place != held->channelNumber) {
        // The first value stays as it is.
        axes.SetGroupAxis(g, legend, held->channelNumber);
        changed = true;
      }
      break;
    }
  }
  // The naming mode follows the condition even when no channel matched, but tags and comments are
  // used only if the document has them.
  const bool supported = mode == 0 || (mode == 1 && doc.HasTagNumbers()) || (mode == 2 && doc.HasTagComments());
  if (supported && axes.GetChannelNameMode() != mode) {
    axes.SetChannelNameMode(mode);
    doc.SetModifiedFlag(true);
    changed = true;
  }
  return changed;
}

// The modified flag is set first, while the document just opened or raised is the active one. For
// a pair this runs once for each link that opens.
void CSearchResultOpener::FinishOpen() {
  if (CGCommonDoc* active = GetDataDocApplication().GetActiveDocument()) active->SetModifiedFlag(true);
  if (endDialog_) endDialog_(kSearchOpenedResult);
}

}  // namespace ost
