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

 private:
  CGLinkFileInfo* opened_;
  CGCore* groups_[kLinkGroupCount];
  int before_ = 0;
  int after_ = 0;
  int searched_ = 0;
  int incomplete_ = 0;
  int64_t partnerFirst_ = -1;
  int64_t partnerLast_ = -1;
};

}  // namespace ost
