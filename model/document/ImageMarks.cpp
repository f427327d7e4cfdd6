/*
 * Holds the document's image marks as one list in order of end data number, plus a map of display
 * states by key, and feeds both to an image bar. AddImages merges a block's marks into the list,
 * and UpdateImageBar then rebuilds the bar from it; adding, removing or shifting marks does not by
 * itself reach the bar. States travel both ways: PullStates copies the bar's states into the map
 * and PushStates writes the map back. Without a bar the list still works and the calls meant for
 * the bar do nothing. The bar itself comes from a replaceable host, whose default is a bar that
 * draws nothing.
 */
#include "model/document/ImageMarks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>

#include "model/document/DataDoc.h"
#include "model/document/EditMarks.h"
#include "ui/framework/FrameworkText.h"

namespace ost {

namespace {

// The image bar without a graph: its entries and their states, nothing drawn.
class CImageBarList : public IImageMarkBar {
 public:
  void RemoveAll() override { entries_.clear(); }
  int AddEntry(const SImageBarEntry& entry) override {
    entries_.push_back({entry.key, entry.end, kImageCompact});
    // The position counts from 0 since the last RemoveAll.
    return static_cast<int>(entries_.size()) - 1;
  }
  void SetEntryIndex(int, int) override {}
  std::vector<std::pair<SImageKey, int32_t>> GetStates(const SPreciseTime& from,
                                                       const SPreciseTime& to) const override {
    std::vector<std::pair<SImageKey, int32_t>> states;
    for (const SEntry& e : entries_) {
      // Only the end time decides, and both bounds are included.
      if (!PreciseTimeLess(e.end, from) && !PreciseTimeGreater(e.end, to)) states.emplace_back(e.key, e.state);
    }
    return states;
  }
  void SetState(const SImageKey& key, int32_t state) override {
    for (SEntry& e : entries_) {
      // The loop runs on after a match, so entries with equal keys stay in step; an unknown key
      // changes nothing.
      if (e.key == key) e.state = state;
    }
  }
  void SetGroupFilter(int32_t) override {}
  void SetTimeRange(const SPreciseTime&, const SPreciseTime&) override {}
  void Redraw() override {}

 private:
  struct SEntry {
    SImageKey key;
    SPreciseTime end;
    int32_t state;
  };
  std::vector<SEntry> entries_;
};

// Not owned; while it is null, GetImageMarkHost answers with its own default host.
IImageMarkHost* g_host = nullptr;

}  // namespace

std::unique_ptr<IImageMarkBar> IImageMarkHost::MakeImageBar() { return std::make_unique<CImageBarList>(); }

IImageMarkHost& GetImageMarkHost() {
  static IImageMarkHost fallback;
  return g_host ? *g_host : fallback;
}

void SetImageMarkHost(IImageMarkHost* host) { g_host = host; }

CImageDataManager::CImageDataManager(CGDataDoc* document, std::unique_ptr<IImageMarkBar> bar)
    : bar_(std::move(bar)), document_(document) {}

void CImageDataManager::AddImage(const CGFileBlock* block, const SImageMarkEntry& entry, int64_t offset) {
  const SImageMarkEntry* one = &entry;
  AddImages(block, std::span<const SImageMarkEntry* const>(&one, 1), offset);
}

void CImageDataManager::AddImages(const CGFileBlock* block, std::span<const SImageMarkEntry* const> entries,
                                  int64_t offset) {
  std::vector<CZRImageData> added;
  added.reserve(entries.size());
  for (const SImageMarkEntry* entry : entries) {
    if (!entry || entry->pictureSize == 0) continue;
    CZRImageData image;
    image.key = SImageKey{block, entry->record.entryValue, entry->record.entryInt};
    image.messageKind = entry->record.cause;
    // Copies no more than the bytes really held: with 100 bytes present, a stated size of 80 takes
    // 80 and a stated size of 120 takes 100.
    image.picture.assign(entry->picture.begin(),
                         entry->picture.begin() + std::min<size_t>(entry->picture.size(), entry->pictureSize));
    image.startDataNumber = AddDataNumbers(entry->startDataNumber, offset);
    image.endDataNumber = AddDataNumbers(entry->endDataNumber, offset);
    image.group = entry->record.groupNumber;
    image.time = entry->record.imageTime;
    std::copy(std::begin(entry->record.user), std::end(entry->record.user), image.user);
    blocks_[image.key] = block;
    added.push_back(std::move(image));
  }
  if (added.empty()) return;
  // One sort, as inserting them one by one would order them: by end, and of equal ends the
  // later added first (so the batch reversed, then sorted stably), the new before the old.
  const auto byEnd = [](const CZRImageData& a, const CZRImageData& b) { return a.endDataNumber < b.endDataNumber; };
  // Example: the list holds ends 10 and 20, and A(20), B(10), C(20) are added. Reversed and sorted
  // they are B, C, A; merged, the order is B, old 10, C, A, old 20, because std::merge takes from
  // its first range on equal ends.
  std::reverse(added.begin(), added.end());
  std::stable_sort(added.begin(), added.end(), byEnd);
  std::vector<CZRImageData> merged;
  merged.reserve(images_.size() + added.size());
  // The merge needs both ranges in ascending end order. The move iterators hand over the pictures
  // instead of copying them, which leaves images_ with emptied elements until the assignment below
  // replaces it.
  std::merge(std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()),
             std::make_move_iterator(images_.begin()), std::make_move_iterator(images_.end()),
             std::back_inserter(merged), byEnd);
  images_ = std::move(merged);
}

// Clears the block from all three containers, so that no key with this block pointer stays behind
// in them. The bar keeps its entries until the next UpdateImageBar.
void CImageDataManager::RemoveImagesOfBlock(const CGFileBlock* block) {
  std::erase_if(images_, [&](const CZRImageData& e) { return e.key.block == block; });
  std::erase_if(blocks_, [&](const auto& entry) { return entry.first.block == block; });
  std::erase_if(states_, [&](const auto& entry) { return entry.first.block == block; });
}

// A negative index throws, while one past the end gives null, so a caller can loop until null. The
// pointer leads into images_ and is good only until images are added or removed.
const CZRImageData* CImageDataManager::GetImage(int index) const {
  if (index < 0) throw CGException(E_INVALIDARG);
  return index < GetImageCount() ? &images_[static_cast<size_t>(index)] : nullptr;
}

// Counts by end number with both bounds included; an image that merely starts in the range does
// not count.
int CImageDataManager::CountImagesInRange(int64_t from, int64_t to) const {
  return static_cast<int>(std::count_if(images_.begin(), images_.end(), [&](const CZRImageData& e) {
    return e.endDataNumber >= from && e.endDataNumber <= to;
  }));
}

bool CImageDataManager::ImageOverlaps(int index, int64_t x, int64_t y) const {
  const CZRImageData* image = GetImage(index);
  if (!image) return false;
  const int64_t lo = std::min(x, y);
  const int64_t hi = std::max(x, y);
  const int64_t s = std::max<int64_t>(image->startDataNumber, 0);
  const int64_t e = image->endDataNumber;
  // Two ranges touch when the distance of their centres is within the sum of their half
  // lengths (in doubled units; in 128 bits, so that no data number overflows it).
  using Wide = __int128;
  auto abs = [](Wide v) { return v < 0 ? -v : v; };
  // Example: image 10 to 20 against 20 to 30 gives 10 + 10 >= |30 - 50|, so they touch; against 25
  // to 30 it gives 10 + 5 >= |30 - 55|, which is false.
  return abs(Wide{e} - s) + abs(Wide{hi} - lo) >= abs(Wide{s} + e - lo - hi);
}

SPreciseTime CImageDataManager::TimeOfDataNumber(int64_t n) const {
  // Without a document the result is -1 seconds, a value callers can get in place of a real time.
  if (!document_) return SPreciseTime{-1, 0.0};
  int64_t seconds = 0;
  int ms = 0;
  document_->GetTimeOfDataNoParts(n, seconds, ms);
  return SPreciseTime{seconds, ms / 1000.0};
}

const CGFileBlock* CImageDataManager::FindBlock(const SImageKey& key) const {
  const auto it = blocks_.find(key);
  return it == blocks_.end() ? nullptr : it->second;
}

void CImageDataManager::UpdateImageBar() {
  if (!bar_ || !document_) return;
  bar_->RemoveAll();
  for (size_t i = 0; i < images_.size(); ++i) {
    const CZRImageData& image = images_[i];
    // An image passes when its group is the filter's, when the filter is -1, or when the image
    // itself has group -1. With filter 2, groups 2 and -1 are shown.
    if (!(groupFilter_ == image.group || groupFilter_ == -1 || image.group == -1)) continue;
    SImageBarEntry entry;
    entry.key = image.key;
    entry.messageKind = image.messageKind;
    // The entry only points at the picture inside images_, so a bar that keeps the pointer must
    // drop it before the list changes.
    entry.picture = &image.picture;
    entry.start = TimeOfDataNumber(image.startDataNumber);
    entry.end = TimeOfDataNumber(image.endDataNumber);
    const int position = bar_->AddEntry(entry);
    // The index is the image's place in images_ plus one, not its place in the bar: if the filter
    // skips the first two images, the third gets position 0 and index 3.
    bar_->SetEntryIndex(position, static_cast<int>(i) + 1);
  }
  // Pulling covers only entries that end within the document's data; pushing then gives every
  // entry with a stored state that state, including those outside this span.
  PullStates();
  PushStates();
  bar_->Redraw();
}

void CImageDataManager::SetGroupFilter(int32_t group) {
  // The filter is remembered even without a bar. Images that UpdateImageBar left out under the old
  // filter are added only when it runs again.
  groupFilter_ = group;
  if (bar_) bar_->SetGroupFilter(group);
}

void CImageDataManager::SetImageWindow(IImageWindow* window) {
  window_ = window;
  if (bar_) bar_->SetImageWindow(window);
}

void CImageDataManager::SetChangeCallback(ImageChangeCallback callback, void* context) {
  if (bar_) bar_->SetChangeCallback(callback, context);
}

void CImageDataManager::SetTimeRange(const SPreciseTime& start, const SPreciseTime& end) {
  if (bar_) bar_->SetTimeRange(start, end);
}

void CImageDataManager::SetAll(int32_t state) {
  if (images_.empty()) return;
  // The map can hold keys that have no image in the list, since SetStates takes any key; they
  // change as well.
  for (auto& [key, value] : states_) value = state;
  // Also the images whose state was never stored (they read as compact).
  for (const CZRImageData& image : images_) states_[image.key] = state;
  PushStates();
}

void CImageDataManager::PullStates() {
  if (!bar_ || !document_) return;
  const SPreciseTime from = TimeOfDataNumber(0);
  const SPreciseTime to = TimeOfDataNumber(document_->GetDataCount() - 1);
  // Keys the bar does not report keep the state they had.
  for (const auto& [key, state] : bar_->GetStates(from, to)) states_[key] = state;
}

void CImageDataManager::PushStates() {
  if (!bar_) return;
  for (const auto& [key, state] : states_) bar_->SetState(key, state);
}

void CImageDataManager::GetImageStatesInRange(int64_t from, int64_t to, std::vector<SImageKey>& keys,
                                              std::vector<int32_t>& states) {
  // Pulled first, so that changes the user made in the bar are in the answer.
  PullStates();
  keys.clear();
  states.clear();
  for (const CZRImageData& image : images_) {
    if (image.endDataNumber < from || image.endDataNumber > to) continue;
    keys.push_back(image.key);
    const auto it = states_.find(image.key);
    states.push_back(it == states_.end() ? kImageCompact : it->second);
  }
}

void CImageDataManager::SetStates(const std::vector<SImageKey>& keys, const std::vector<int32_t>& states) {
  // Pairs the two lists by position; what the longer one has beyond the shorter is ignored.
  for (size_t i = 0; i < keys.size() && i < states.size(); ++i) states_[keys[i]] = states[i];
  PushStates();
}

void CImageDataManager::ShiftFrom(int64_t from, int64_t delta, bool update) {
  for (CZRImageData& image : images_) {
    // The end alone decides, and the image moves whole: with from 100 and delta 50, an image from
    // 80 to 120 becomes 130 to 170.
    if (image.endDataNumber < from) continue;
    image.startDataNumber = AddDataNumbers(image.startDataNumber, delta);
    image.endDataNumber = AddDataNumbers(image.endDataNumber, delta);
  }
  if (update) UpdateImageBar();
}

// No end number lies below INT64_MIN, so no image is skipped.
void CImageDataManager::ShiftAll(int64_t delta, bool update) { ShiftFrom(INT64_MIN, delta, update); }

void CImageDataManager::ShiftByKeys(const std::vector<SImageKey>& keys, int64_t delta, bool update) {
  // As a set, a key given twice still shifts its image once.
  const std::set<SImageKey> shifted(keys.begin(), keys.end());
  for (CZRImageData& image : images_) {
    if (!shifted.contains(image.key)) continue;
    image.startDataNumber = AddDataNumbers(image.startDataNumber, delta);
    image.endDataNumber = AddDataNumbers(image.endDataNumber, delta);
  }
  if (update) UpdateImageBar();
}

std::vector<SSettingImageMark> CImageDataManager::SaveBlockEntries(const CGFileBlock* block, int64_t first,
                                                                   int64_t last) {
  std::vector<SImageKey> keys;
  std::vector<int32_t> states;
  GetImageStatesInRange(first, last, keys, states);
  std::vector<SSettingImageMark> entries;
  for (size_t i = 0; i < keys.size(); ++i) {
    // The range query covers the whole document, so images of other blocks are dropped here.
    if (keys[i].block != block) continue;
    SSettingImageMark entry;
    entry.kind = states[i] == kImageCompact ? 1 : 2;
    // Sub numbers from -32768 to 32767 survive this: -1 becomes 0xFFFF and is stored as -1 again.
    entry.subNumber = static_cast<int16_t>(static_cast<uint16_t>(keys[i].subNumber & 0xFFFF));
    entry.imageNumber = keys[i].imageNumber;
    entries.push_back(entry);
  }
  return entries;
}

// The block's images must already be in the list, with data numbers that do not yet include
// blockStart, because it is added here; a second call would add it again.
void CImageDataManager::LoadBlockEntries(const CGFileBlock* block, const std::vector<SSettingImageMark>& entries,
                                         int64_t blockStart) {
  std::vector<SImageKey> keys;
  std::vector<int32_t> states;
  for (const SSettingImageMark& entry : entries) {
    // Only the low 16 bits of a sub number are stored; they come back sign-extended.
    keys.push_back(SImageKey{block, entry.imageNumber, static_cast<int32_t>(entry.subNumber)});
    states.push_back(entry.kind == 1 ? kImageCompact : kImageNormal);
  }
  if (blockStart != 0) ShiftByKeys(keys, blockStart, false);
  UpdateImageBar();
  // Must follow UpdateImageBar, which pulls the bar's states into the map and could overwrite the
  // loaded ones.
  SetStates(keys, states);
}

}  // namespace ost
