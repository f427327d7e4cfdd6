/*
 * Sets up the link's group nodes, takes the starting state from the opened file's summary and
 * walks the groups for callers. The groups are made first, because AddEntry and the walk use their
 * nodes without a null check. With no opened file the groups stay empty and the members keep their
 * defaults.
 */
#include "model/document/LinkFileManager.h"

#include <new>

#include "platform/PathCompare.h"

namespace ost {

CGLinkFileManager::CGLinkFileManager(CGCore* parent, int id, CGLinkFileInfo* opened)
    : CGCore(parent, id), opened_(opened) {
  for (int g = 0; g < kLinkGroupCount; ++g) {
    groups_[g] = CGNew<CGCore>(this, g);
    if (!groups_[g]) throw std::bad_alloc();
  }
  if (!opened_) return;
  // Everything that may run out of memory comes before the entry is taken: a constructor that
  // throws must leave the entry to its caller.
  if (const char16_t* path = opened_->GetPath(0)) {
    const SPathParts parts = SplitPath(path);
    folder_ = parts.drive + parts.folder;
    extension_ = parts.extension;
  }
  firstDataNo_ = opened_->GetFirstDataNumber();
  lastDataNo_ = opened_->GetLastDataNumber();
  seriesTag_ = opened_->GetFinalValue();
  if (opened_->HasContinuationNumber()) {
    precedingEnd_ = opened_->GetTimeField(0);
    ownEnd_ = opened_->GetTimeField(1);
  }
  // The flags are inverted: a nonzero check closes that side of the link, and no setter opens it
  // again.
  previousAllowed_ = opened_->CheckStartCause() ? 0 : 1;
  nextAllowed_ = opened_->CheckStopCause() ? 0 : 1;
  AddEntry(ELinkGroup::kOwn, opened_);
}

void CGLinkFileManager::AddEntry(ELinkGroup group, CGLinkFileInfo* info) {
  if (info) info->AppendTo(GetGroup(group));
}

void CGLinkFileManager::ForEachMemberPath(
    const std::function<void(const CGLinkFileInfo&, const char16_t*)>& visit) const {
  for (CGCore* group : groups_) {
    for (CGCore* c = group->GetFirstChild(); c; c = c->GetNextSibling()) {
      const auto* info = CGCast<CGLinkFileInfo>(c);
      // A child of another class counts in GetEntryCount but is passed over here.
      if (!info) continue;
      // One member can hold several paths; an index without a path is skipped, so the visitor
      // never gets null.
      for (int i = 0; i < info->GetChildCount(); ++i) {
        if (const char16_t* path = info->GetPath(i)) visit(*info, path);
      }
    }
  }
}

bool CGLinkFileManager::HasSeveralFiles() const { return GetEntryCount(ELinkGroup::kOwn) > 1; }

}  // namespace ost
