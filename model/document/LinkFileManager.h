// CGLinkFileManager: the link of files of a data document, a child of the document. This is the
// part of the link manager that the document's load, close and command states use: the member
// summaries of the link in their groups (previous and next candidates, the document's own
// members, partner candidates, and the members still to load), the summary of the opened file,
// the numbers of members before and after it, and the searched and incomplete flags. The search
// for members and the joining of files build on it.
#pragma once

#include <cstdint>
#include <functional>

#include "model/document/LinkFileInfo.h"
#include "ui/framework/Core.h"

namespace ost {

enum class ELinkGroup { kPrevious = 0, kNext = 1, kOwn = 2, kPartner = 3, kPending = 4 };
inline constexpr int kLinkGroupCount = 5;

class CGLinkFileManager : public CGCore {
  CG_CLASS(CGLinkFileManager, CGCore)

 public:
  // Takes the opened file's summary (which becomes the first of the document's own members).
  CGLinkFileManager(CGCore* parent, int id, CGLinkFileInfo* opened);

  CGLinkFileInfo* GetOpenedEntry() const { return opened_; }
  // The entry that stands for the opened file from now on (a completed listing of a file that
  // was still growing replaces it); it must be one of the own members or null.
  void SetOpenedEntry(CGLinkFileInfo* entry) { opened_ = entry; }
  // The node holding a group's members as its children.
  CGCore* GetGroup(ELinkGroup group) const { return groups_[static_cast<int>(group)]; }
  int GetEntryCount(ELinkGroup group) const { return GetGroup(group)->GetChildCount(); }
  // Takes a member summary into the group, last.
  void AddEntry(ELinkGroup group, CGLinkFileInfo* info);
  // A member for a downloaded file, to be loaded.
  void AppendPendingMember(CGLinkFileInfo* info) { AddEntry(ELinkGroup::kPending, info); }
  // Every path of every member of every group, with its member.
  void ForEachMemberPath(const std::function<void(const CGLinkFileInfo&, const char16_t*)>& visit) const;
  // More than one file in the link.
  bool HasSeveralFiles() const;

  int GetMembersBefore() const { return before_; }
  int GetMembersAfter() const { return after_; }
  void SetMemberCounts(int before, int after) {
    before_ = before;
    after_ = after;
  }
  int IsSearched() const { return searched_; }
  void SetSearched(int flag) { searched_ = flag; }
  int IsIncomplete() const { return incomplete_; }
  void SetIncomplete(int flag) { incomplete_ = flag; }
  // The first and last data numbers of the other side, recorded for a partner document; -1
  // when none is paired.
  int64_t GetPartnerFirst() const { return partnerFirst_; }
  int64_t GetPartnerLast() const { return partnerLast_; }
  void SetPartnerRange(int64_t first, int64_t last) {
    partnerFirst_ = first;
    partnerLast_ = last;
  }
  bool HasPartnerRange() const { return partnerFirst_ >= 0 && partnerLast_ >= 0; }

  // ---- The state the link search keeps between searches
  // The data numbers of the document's own members, first and last.
  int64_t GetFirstDataNo() const { return firstDataNo_; }
  int64_t GetLastDataNo() const { return lastDataNo_; }
  void SetFirstDataNo(int64_t n) { firstDataNo_ = n; }
  void SetLastDataNo(int64_t n) { lastDataNo_ = n; }
  // The chain's ends: the preceding id of its first file and the own id of its last one.
  const SFAGuid& GetPrecedingEnd() const { return precedingEnd_; }
  const SFAGuid& GetOwnEnd() const { return ownEnd_; }
  void SetPrecedingEnd(const SFAGuid& id) { precedingEnd_ = id; }
  void SetOwnEnd(const SFAGuid& id) { ownEnd_ = id; }
  // Whether files may still join before or after the own members; once 0, they stay 0.
  int IsPreviousAllowed() const { return previousAllowed_; }
  int IsNextAllowed() const { return nextAllowed_; }
  void ForbidPrevious() { previousAllowed_ = 0; }
  void ForbidNext() { nextAllowed_ = 0; }
  // 1 while the own members hold an entry for missing data or one still to be loaded.
  int IsGapPresent() const { return gapPresent_; }
  void SetGapPresent(int flag) { gapPresent_ = flag; }
  // The series tag of the opened file (-1 without one).
  int64_t GetSeriesTag() const { return seriesTag_; }
  // The folder of the opened file (with its trailing separator) and its extension (with the dot).
  const CString& GetFolder() const { return folder_; }
  const CString& GetExtension() const { return extension_; }
  // The first file found of the recording's other series while no partner range is recorded.
  const CString& GetOtherSeriesName() const { return otherSeriesName_; }
  void SetOtherSeriesName(const CString& path) { otherSeriesName_ = path; }
  // The opened file names its predecessor by chain ids.
  bool UsesChainIds() const { return opened_ && opened_->HasContinuationNumber(); }

 private:
  CGLinkFileInfo* opened_;
  CGCore* groups_[kLinkGroupCount];
  int before_ = 0;
  int after_ = 0;
  int searched_ = 0;
  int incomplete_ = 0;
  int64_t partnerFirst_ = -1;
  int64_t partnerLast_ = -1;
  int64_t firstDataNo_ = 0;
  int64_t lastDataNo_ = 0;
  SFAGuid precedingEnd_{};
  SFAGuid ownEnd_{};
  int previousAllowed_ = 1;
  int nextAllowed_ = 1;
  int gapPresent_ = 0;
  int64_t seriesTag_ = -1;
  CString folder_;
  CString extension_;
  CString otherSeriesName_;
};

}  // namespace ost
