/*
 * Translates between the document's image keys and the integer keys of the graph's image group.
 * KeyOf gives a key its number on first use and records it both ways: keys_ serves calls from the
 * document, images_ the reports from the group. RemoveAll parks the entries and clears the
 * positions but keeps both maps, so a key has the same number for the life of the bar. A position
 * answered by AddEntry holds only until the next RemoveAll.
 */
#include "screens/GraphImageBar.h"

#include "graph/overlays/NgImageInfo.h"

namespace ost {

namespace {
// Pictures are decoded at their own size; the bar lays them out.
constexpr double kEntryTranslucency = 0.5;
// Entries of one key: the document's key is already unique, so one index serves all.
constexpr int kEntryIndex = 0;
}  // namespace

CGraphImageBar::CGraphImageBar() : group_(std::make_unique<CGNgImageInfoGroup>(nullptr, 0)) {
  // The group keeps this bar's address as the hook's context, so the bar must stay where it was
  // built.
  group_->SetStateHook(&CGraphImageBar::OnEntryState, this);
}

CGraphImageBar::~CGraphImageBar() = default;

void CGraphImageBar::SetImageWindow(IImageWindow* window) {
  window_ = window;
  group_->SetImageWindow(window);
}

void CGraphImageBar::SetChangeCallback(ImageChangeCallback callback, void* context) {
  callback_ = callback;
  context_ = context;
}

void CGraphImageBar::OnEntryState(void* self, int, CGNgImageInfo* entry) {
  auto* bar = static_cast<CGraphImageBar*>(self);
  if (!bar || !entry || !bar->callback_) return;
  const auto it = bar->images_.find(entry->GetKey());
  if (it != bar->images_.end()) bar->callback_(bar->context_, it->second);
}

uint64_t CGraphImageBar::KeyOf(const SImageKey& key) {
  // The size is read before the insertion, so the first key gets 1 and the second 2. Nothing is
  // erased from keys_, so no number is given out twice.
  const auto [it, made] = keys_.try_emplace(key, keys_.size() + 1);
  if (made) images_.emplace(it->second, key);
  return it->second;
}

void CGraphImageBar::RemoveAll() {
  group_->ParkAll();
  added_.clear();
}

int CGraphImageBar::AddEntry(const SImageBarEntry& entry) {
  const std::vector<uint8_t>* picture = entry.picture;
  // An empty picture is passed as null with size 0, and the entry is still added.
  const uint8_t* bytes = picture && !picture->empty() ? picture->data() : nullptr;
  const int64_t size = bytes ? static_cast<int64_t>(picture->size()) : 0;
  CGNgImageInfo* added = group_->AddImage(KeyOf(entry.key), kEntryIndex, entry.messageKind, bytes, size, entry.start,
                                          entry.end, kEntryTranslucency);
  // A failed entry takes up no position, and SetEntryIndex ignores the -1 answered here.
  if (!added) return -1;
  // The position is the order of adding since the last RemoveAll: no walk of the entries.
  added_.push_back(added);
  return static_cast<int>(added_.size()) - 1;
}

void CGraphImageBar::SetEntryIndex(int position, int index) {
  if (position >= 0 && static_cast<size_t>(position) < added_.size()) added_[static_cast<size_t>(position)]->SetNumber(index);
}

std::vector<std::pair<SImageKey, int32_t>> CGraphImageBar::GetStates(const SPreciseTime& from,
                                                                      const SPreciseTime& to) const {
  std::vector<SNgImageId> ids;
  std::vector<int> states;
  group_->GetStates(from, to, ids, states);
  std::vector<std::pair<SImageKey, int32_t>> out;
  for (size_t i = 0; i < ids.size() && i < states.size(); ++i) {
    const auto it = images_.find(ids[i].key);
    if (it != images_.end()) out.emplace_back(it->second, states[i]);
  }
  return out;
}

void CGraphImageBar::SetState(const SImageKey& key, int32_t state) {
  const auto it = keys_.find(key);
  if (it == keys_.end()) return;
  if (CGNgImageInfo* entry = group_->FindEntry(it->second, kEntryIndex, nullptr)) entry->SetState(state);
}

void CGraphImageBar::SetTimeRange(const SPreciseTime& start, const SPreciseTime& end) {
  group_->SetTimeRange(start, end);
}

void CGraphImageBar::Redraw() { group_->NotifyListeners(kNgImageNotifyChanged); }

// A null bar gives null too, since dynamic_cast of a null pointer is null.
CGNgImageInfoGroup* GetGraphImageGroup(IImageMarkBar* bar) {
  auto* graphBar = dynamic_cast<CGraphImageBar*>(bar);
  return graphBar ? graphBar->GetGroup() : nullptr;
}

CGraphImageMarkHost& GetGraphImageMarkHost() {
  static CGraphImageMarkHost host;
  return host;
}

}  // namespace ost
