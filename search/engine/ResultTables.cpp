#include "search/engine/ResultTables.h"

#include <algorithm>
#include <cstring>

namespace ost {

namespace {

// A new row object sharing the offered file's record.
CGFileInfo* ShareOf(const CGFileInfo& file) {
  CGFileInfo* share = CGFileInfo::Create();
  if (!CGCheckAlloc(share, u" (search results)")) return nullptr;
  share->ShareRecord(file);
  return share;
}

}  // namespace

IFileInfo* AsFileInfo(CGCore* node) {
  if (auto* file = CGCast<CGFileInfo>(node)) return file;
  if (auto* link = CGCast<CGLinkInfo>(node)) return link;
  return nullptr;
}

void FilterChildren(CGCore* node, const CGCondCore* condition) {
  for (CGCore* child = node->GetFirstChild(); child;) {
    CGCore* next = child->GetNextSibling();
    const IFileInfo* info = AsFileInfo(child);
    if (!info || (condition && !condition->Matches(info))) child->Dispose();
    child = next;
  }
}

void CGFileViewTable::Add(const CGFileInfo* file) {
  if (!file) return;
  if (CGFileInfo* share = ShareOf(*file)) share->AppendTo(this);
}

void CGLinkViewTable::Add(const CGFileInfo* file) {
  if (!file) return;
  CGFileInfo* share = ShareOf(*file);
  if (!share) return;
  CGLinkInfo* link = FindLink(*share);
  if (!link) {
    link = CGLinkInfo::Create();
    if (!CGCheckAlloc(link, u" (search results)")) {
      share->Dispose();
      return;
    }
    link->AppendTo(this);
  }
  link->AddFile(share);
}

CGLinkInfo* CGLinkViewTable::FindLink(const CGFileInfo& file) const {
  const uint8_t* start = file.RecordField(found_record::kRecordingStart, found_record::kTimeSize);
  CString folder;
  file.GetFolder(&folder);
  const int64_t tag = file.GetSeriesTag();
  for (CGCore* n = GetFirstChild(); n; n = n->GetNextSibling()) {
    auto* link = CGCast<CGLinkInfo>(n);
    if (!link) continue;
    const uint8_t* linkStart = link->RecordingStartBytes();
    if (!start || !linkStart || std::memcmp(start, linkStart, found_record::kTimeSize) != 0) continue;
    CString linkFolder;
    link->GetFolder(&linkFolder);
    if (linkFolder == folder && link->GetSeriesTag() == tag) return link;
  }
  return nullptr;
}

void CGLinkViewTable::LinkAll(bool full) {
  for (CGCore* n = GetFirstChild(); n; n = n->GetNextSibling()) {
    if (auto* link = CGCast<CGLinkInfo>(n)) link->BuildLinks(full);
  }
}

bool CGLinkViewTable::IsPartner(const CGLinkInfo& a, const CGLinkInfo& b) {
  if (&a == &b) return false;
  const uint8_t* startA = a.RecordingStartBytes();
  const uint8_t* startB = b.RecordingStartBytes();
  if (!startA || !startB || std::memcmp(startA, startB, found_record::kTimeSize) != 0) return false;
  CString folderA, folderB;
  a.GetFolder(&folderA);
  b.GetFolder(&folderB);
  return folderA == folderB && a.GetSeriesTag() != b.GetSeriesTag() && a.Overlaps(b);
}

void CGLinkViewTable::BuildRows() {
  rows_.clear();
  for (CGCore* n = GetFirstChild(); n; n = n->GetNextSibling()) {
    auto* p = CGCast<CGLinkInfo>(n);
    if (!p || p->IsPaired()) continue;
    bool partnered = false;
    for (CGCore* m = n->GetNextSibling(); m; m = m->GetNextSibling()) {
      auto* q = CGCast<CGLinkInfo>(m);
      if (q && IsPartner(*p, *q)) {
        rows_.emplace_back(p, q);
        q->SetPaired(1);
        partnered = true;
      }
    }
    if (!partnered) rows_.emplace_back(p, nullptr);
  }
}

void CGLinkViewTable::GetRow(size_t index, CGLinkInfo** first, CGLinkInfo** second) const {
  const Row row = index < rows_.size() ? rows_[index] : Row{nullptr, nullptr};
  if (first) *first = row.first;
  if (second) *second = row.second;
}

int CGLinkViewTable::CompareRows(const Row& a, const Row& b, int key) {
  if (key < 0 || key > 24 || key == kSortFirstDataNo || key == kSortLastDataNo || key == kSortOrderKey) return 0;
  const int first = a.first->CompareTo(*b.first, key, 0);
  const bool firstOnly = (key >= 1 && key <= 4) || (key >= 12 && key <= 17);
  if (firstOnly || first != 0) return first;
  // The second links decide between rows whose first links are equal; a row without one first.
  if (!a.second) return b.second ? -1 : 0;
  if (!b.second) return 1;
  return a.second->CompareTo(*b.second, key, 0);
}

void CGLinkViewTable::SortRows(int key, bool ascending) {
  std::stable_sort(rows_.begin(), rows_.end(), [key, ascending](const Row& a, const Row& b) {
    const int c = CompareRows(a, b, key);
    return ascending ? c < 0 : c > 0;
  });
}

void CGAllLinkViewTable::Finish(const CGCondCore* condition) {
  LinkAll(true);
  FilterChildren(this, condition);
  BuildRows();
}

void CGPartialLinkViewTable::Finish(const CGCondCore* condition) {
  LinkAll(true);
  for (CGCore* n = GetFirstChild(); n;) {
    CGCore* next = n->GetNextSibling();
    if (auto* link = CGCast<CGLinkInfo>(n)) {
      FilterChildren(link, condition);
      if (link->GetChildCount() == 0) link->Dispose();
    }
    n = next;
  }
  LinkAll(false);
  BuildRows();
}

}  // namespace ost
