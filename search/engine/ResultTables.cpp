#include "search/engine/ResultTables.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

namespace ost {

namespace {

// A new row object sharing the offered file's record.
CGFileInfo* ShareOf(const CGFileInfo& file) {
  CGFileInfo* share = CGFileInfo::Create();
  if (!CGCheckAlloc(share, u" (search results)")) return nullptr;
  share->ShareRecord(file);
  return share;
}

// The bytes of the keys that match files to links and links to partners: the raw recording
// start, then the folder's UTF-16 units, then (when `tag` is given) the series tag. False when
// there is no recording start, which matches nothing.
bool GroupKey(const uint8_t* start, const CString& folder, std::string* key) {
  if (!start) return false;
  key->assign(reinterpret_cast<const char*>(start), found_record::kTimeSize);
  key->append(reinterpret_cast<const char*>(folder.c_str()), folder.str().size() * sizeof(char16_t));
  return true;
}

bool LinkKey(const uint8_t* start, const CString& folder, int64_t tag, std::string* key) {
  if (!GroupKey(start, folder, key)) return false;
  // The start and the tag have fixed sizes, so the folder's units are told apart from both.
  key->append(reinterpret_cast<const char*>(&tag), sizeof tag);
  return true;
}

CString FolderOf(const IFileInfo& info) {
  CString folder;
  info.GetFolder(&folder);
  return folder;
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
  CGLinkInfo* link = FindIndexedLink(*share);
  if (!link) {
    link = CGLinkInfo::Create();
    if (!CGCheckAlloc(link, u" (search results)")) {
      share->Dispose();
      return;
    }
    link->AppendTo(this);
    std::string key;
    if (LinkKey(share->RecordField(found_record::kRecordingStart, found_record::kTimeSize), FolderOf(*share),
                share->GetSeriesTag(), &key)) {
      linkIndex_.emplace(std::move(key), link);
    }
  }
  link->AddFile(share);
  indexedChildren_ = GetChildCount();
}

void CGLinkViewTable::DeleteChildren() {
  ForgetLinkIndex();
  CGSearchTable::DeleteChildren();
}

void CGLinkViewTable::ForgetLinkIndex() {
  linkIndex_.clear();
  linkIndexCurrent_ = false;
}

CGLinkInfo* CGLinkViewTable::FindIndexedLink(const CGFileInfo& file) {
  std::string key;
  if (!LinkKey(file.RecordField(found_record::kRecordingStart, found_record::kTimeSize), FolderOf(file),
               file.GetSeriesTag(), &key)) {
    return nullptr;
  }
  if (!linkIndexCurrent_ || indexedChildren_ != GetChildCount()) {
    // Every file of a link came in with the link's keys, so its first known file gives them.
    linkIndex_.clear();
    std::string linkKey;
    for (CGCore* n = GetFirstChild(); n; n = n->GetNextSibling()) {
      auto* link = CGCast<CGLinkInfo>(n);
      if (link && LinkKey(link->RecordingStartBytes(), FolderOf(*link), link->GetSeriesTag(), &linkKey)) {
        linkIndex_.emplace(linkKey, link);
      }
    }
    linkIndexCurrent_ = true;
    indexedChildren_ = GetChildCount();
  }
  const auto it = linkIndex_.find(key);
  return it == linkIndex_.end() ? nullptr : it->second;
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
  ForgetLinkIndex();  // the passes cut links and insert new ones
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
  ForgetLinkIndex();
  rows_.clear();
  // The links in child order, and for each the later links of its group (the same recording
  // start and folder), also in child order.
  std::vector<CGLinkInfo*> links;
  for (CGCore* n = GetFirstChild(); n; n = n->GetNextSibling()) {
    if (auto* link = CGCast<CGLinkInfo>(n)) links.push_back(link);
  }
  std::unordered_map<std::string, std::vector<uint32_t>> groups;
  // Each link's group (the map's values stay where they are as it grows) and place in it.
  std::vector<std::pair<const std::vector<uint32_t>*, size_t>> place(links.size(), {nullptr, 0});
  std::vector<int64_t> tags(links.size());
  std::string key;
  for (size_t i = 0; i < links.size(); ++i) {
    tags[i] = links[i]->GetSeriesTag();
    if (!GroupKey(links[i]->RecordingStartBytes(), FolderOf(*links[i]), &key)) continue;
    std::vector<uint32_t>& group = groups[key];
    place[i] = {&group, group.size()};
    group.push_back(static_cast<uint32_t>(i));
  }
  rows_.reserve(links.size());
  for (size_t i = 0; i < links.size(); ++i) {
    CGLinkInfo* p = links[i];
    if (p->IsPaired()) continue;
    bool partnered = false;
    if (const std::vector<uint32_t>* group = place[i].first) {
      for (size_t k = place[i].second + 1; k < group->size(); ++k) {
        // The group shares the recording start and folder: what is left of IsPartner.
        const uint32_t j = (*group)[k];
        CGLinkInfo* q = links[j];
        if (tags[j] != tags[i] && p->Overlaps(*q)) {
          rows_.emplace_back(p, q);
          q->SetPaired(1);
          partnered = true;
        }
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
